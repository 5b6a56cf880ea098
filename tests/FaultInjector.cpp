// The SDL fault injector (see FaultInjector.h). Each stand-in forwards to the
// real function, found behind this library with dlsym(RTLD_NEXT), unless it
// is the call chosen to fail.
#include "FaultInjector.h"

#include <SDL.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

template <typename Function>
Function* Real(const char* name) {
    void* symbol = dlsym(RTLD_NEXT, name);
    if (!symbol) {
        std::fprintf(stderr, "fault injector: no %s behind it\n", name);
        std::abort();
    }
    return reinterpret_cast<Function*>(symbol);
}

const char* DescriptorKind(int fd) {
    struct stat status;
    if (fstat(fd, &status) != 0) return errno == EBADF ? "closed" : "other";
    if (S_ISSOCK(status.st_mode)) return "socket";
    if (S_ISFIFO(status.st_mode)) return "pipe";
    if (S_ISREG(status.st_mode)) return "file";
    struct stat null;
    const bool isNull = S_ISCHR(status.st_mode) && stat("/dev/null", &null) == 0 &&
                        status.st_rdev == null.st_rdev;
    if (isNull) return "null";
    return "other";
}

void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Report(const char* format, ...) {
    const char* path = std::getenv(fault::kReport);
    if (!path) return;
    std::FILE* file = std::fopen(path, "a");
    if (!file) return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(file, format, arguments);
    va_end(arguments);
    std::fputc('\n', file);
    std::fclose(file);
}

// True when this call of `function` is the one to fail; it then sets SDL's
// error text and reports the standard descriptors as they are now, before the
// program prints its failure line to one of them.
bool FailsNow(const char* function) {
    const char* chosen = std::getenv(fault::kFunction);
    if (!chosen || std::strcmp(chosen, function) != 0) return false;
    // Only the chosen function is counted, and only one is ever chosen.
    static long calls = 0;
    const char* call = std::getenv(fault::kCall);
    if (++calls != (call ? std::atol(call) : 1)) return false;

    // Looked at before the report file is opened, which could take a closed slot.
    const char* kinds[] = {DescriptorKind(0), DescriptorKind(1), DescriptorKind(2)};
    Report("failed %s call %ld fd0=%s fd1=%s fd2=%s", function, calls, kinds[0], kinds[1],
           kinds[2]);
    const char* error = std::getenv(fault::kError);
    SDL_SetError("%s", error ? error : "injected failure");
    return true;
}

}  // namespace

extern "C" {

int SDL_Init(Uint32 flags) {
    static const auto real = Real<decltype(SDL_Init)>("SDL_Init");
    return FailsNow("SDL_Init") ? -1 : real(flags);
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    static const auto real = Real<decltype(SDL_CreateWindow)>("SDL_CreateWindow");
    return FailsNow("SDL_CreateWindow") ? nullptr : real(title, x, y, w, h, flags);
}

SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
    static const auto real = Real<decltype(SDL_CreateRenderer)>("SDL_CreateRenderer");
    // SDL itself turns vsync on when the hint is set and true, whatever the flags say.
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_VSYNC);
    const bool hintAsksForVsync =
        hint && *hint && SDL_GetHintBoolean(SDL_HINT_RENDER_VSYNC, SDL_TRUE);
    Report("renderer vsync-flag=%d vsync-hint=%d", (flags & SDL_RENDERER_PRESENTVSYNC) ? 1 : 0,
           hintAsksForVsync ? 1 : 0);
    return FailsNow("SDL_CreateRenderer") ? nullptr : real(window, index, flags);
}

int SDL_RenderSetVSync(SDL_Renderer* renderer, int vsync) {
    static const auto real = Real<decltype(SDL_RenderSetVSync)>("SDL_RenderSetVSync");
    Report("set-vsync %d", vsync);
    return real(renderer, vsync);
}

int SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    static const auto real = Real<decltype(SDL_SetRenderDrawColor)>("SDL_SetRenderDrawColor");
    return FailsNow("SDL_SetRenderDrawColor") ? -1 : real(renderer, r, g, b, a);
}

int SDL_RenderClear(SDL_Renderer* renderer) {
    static const auto real = Real<decltype(SDL_RenderClear)>("SDL_RenderClear");
    return FailsNow("SDL_RenderClear") ? -1 : real(renderer);
}

SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h) {
    static const auto real = Real<decltype(SDL_CreateTexture)>("SDL_CreateTexture");
    return FailsNow("SDL_CreateTexture") ? nullptr : real(renderer, format, access, w, h);
}

int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
    static const auto real = Real<decltype(SDL_UpdateTexture)>("SDL_UpdateTexture");
    return FailsNow("SDL_UpdateTexture") ? -1 : real(texture, rect, pixels, pitch);
}

int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                   const SDL_Rect* destination) {
    static const auto real = Real<decltype(SDL_RenderCopy)>("SDL_RenderCopy");
    return FailsNow("SDL_RenderCopy") ? -1 : real(renderer, texture, source, destination);
}

}  // extern "C"
