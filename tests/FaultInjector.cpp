// The SDL fault injector (see FaultInjector.h). Each stand-in forwards to the
// real function unless it is the call chosen to fail. On Linux the real one is
// the one behind this library, found with dlsym(RTLD_NEXT). On Windows this
// library is a SDL2.dll of its own that forwards every other export to the
// real DLL under another name (RD_REAL_SDL_DLL), where GetProcAddress finds
// the real ones of these. SDL's own functions used here are looked up the
// same way: on Windows a plain call would import them from SDL2.dll, itself.
#include "FaultInjector.h"

#include <SDL.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

#ifdef _WIN32

void* Lookup(const char* name) {
    static const HMODULE real = LoadLibraryA(RD_REAL_SDL_DLL);
    return real ? reinterpret_cast<void*>(GetProcAddress(real, name)) : nullptr;
}

// What GetFileType says of the standard handle: Windows has no descriptor
// kinds to match Linux's beyond these.
const char* DescriptorKind(int fd) {
    const DWORD standard[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    const HANDLE handle = GetStdHandle(standard[fd]);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return "closed";
    switch (GetFileType(handle)) {
        case FILE_TYPE_DISK: return "file";
        case FILE_TYPE_PIPE: return "pipe";
        default: return "other";
    }
}

#else

void* Lookup(const char* name) { return dlsym(RTLD_NEXT, name); }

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

#endif

template <typename Function>
Function* Real(const char* name) {
    void* symbol = Lookup(name);
    if (!symbol) {
        std::fprintf(stderr, "fault injector: no real %s\n", name);
        std::abort();
    }
    return reinterpret_cast<Function*>(symbol);
}

void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Report(const char* format, ...) {
    const char* path = std::getenv(fault::kReport);
    if (!path) return;
    // Binary: in text mode Windows would end the lines in CR LF.
    std::FILE* file = std::fopen(path, "ab");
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
    static const auto setError = Real<decltype(SDL_SetError)>("SDL_SetError");
    const char* error = std::getenv(fault::kError);
    setError("%s", error ? error : "injected failure");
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
    static const auto getHint = Real<decltype(SDL_GetHint)>("SDL_GetHint");
    static const auto getHintBoolean = Real<decltype(SDL_GetHintBoolean)>("SDL_GetHintBoolean");
    // SDL itself turns vsync on when the hint is set and true, whatever the flags say.
    const char* hint = getHint(SDL_HINT_RENDER_VSYNC);
    const bool hintAsksForVsync = hint && *hint && getHintBoolean(SDL_HINT_RENDER_VSYNC, SDL_TRUE);
    Report("renderer vsync-flag=%d vsync-hint=%d", (flags & SDL_RENDERER_PRESENTVSYNC) ? 1 : 0,
           hintAsksForVsync ? 1 : 0);
    return FailsNow("SDL_CreateRenderer") ? nullptr : real(window, index, flags);
}

int SDL_GetRendererInfo(SDL_Renderer* renderer, SDL_RendererInfo* info) {
    static const auto real = Real<decltype(SDL_GetRendererInfo)>("SDL_GetRendererInfo");
    return FailsNow("SDL_GetRendererInfo") ? -1 : real(renderer, info);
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
