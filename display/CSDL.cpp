#include "CSDL.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

CSDL sdl;

namespace {

// SDL reports failure as a non-zero status or a null handle.
bool Failed(int status) { return status != 0; }
bool Failed(const void* handle) { return handle == nullptr; }

// Whether SDL settled on a video driver that shows nothing on screen. SDL
// falls back to "offscreen" by itself when no display can be reached; "dummy"
// only ever comes when asked for, but it is just as invisible.
bool InvisibleVideoDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr &&
           (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool Named(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value != nullptr && value[0] != '\0';
}

bool VideoDriverRequested() { return Named("SDL_VIDEODRIVER"); }
bool RenderDriverRequested() { return Named("SDL_RENDER_DRIVER"); }

// Whether libwayland would give up before it tries any socket: handed none
// (WAYLAND_SOCKET), it looks for the display's socket in XDG_RUNTIME_DIR
// unless WAYLAND_DISPLAY is a path, and refuses a runtime directory that is
// unset or not a path, printing a line of its own on standard error. So it
// goes in a container, from cron or after su.
bool WaylandCannotConnect() {
    if (SDL_getenv("WAYLAND_SOCKET") != nullptr) return false;
    const char* display = SDL_getenv("WAYLAND_DISPLAY");
    if (display != nullptr && display[0] == '/') return false;
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    return runtime == nullptr || runtime[0] != '/';
}

// SDL tries its video drivers in its own order and takes the first that
// works. Where Wayland's cannot work, SDL is given that same list without it,
// so that libwayland's line never comes beside the program's own; the
// driver SDL ends up with is the one it would have taken anyway. Nothing
// reads the hint once SDL has picked its driver. `drivers` keeps the list
// given, or is left empty.
void LeaveOutWaylandWhereItCannotConnect(char (&drivers)[256]) {
    if (!WaylandCannotConnect()) return;
    bool hasWayland = false;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (std::strcmp(driver, "wayland") == 0) {
            hasWayland = true;
            continue;
        }
        if (drivers[0] != '\0') SDL_strlcat(drivers, ",", sizeof drivers);
        // Longer than any SDL has: leave SDL to its own list rather than cut it.
        if (SDL_strlcat(drivers, driver, sizeof drivers) >= sizeof drivers) {
            drivers[0] = '\0';
            return;
        }
    }
    // Over an empty SDL_VIDEODRIVER too, which asks for no driver either.
    if (hasWayland) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers, SDL_HINT_OVERRIDE);
    } else {
        drivers[0] = '\0';
    }
}

// Whether SDL_Init failed because none of the video drivers SDL would pick
// by itself could start. SDL 2 then falls back to "offscreen", which the
// check after SDL_Init catches; SDL 3, and so sdl2-compat, never takes
// offscreen or dummy unasked and fails instead, with "No available video
// device", or "<list> not available" for a list in the hint: the one given
// above, or an empty SDL_VIDEODRIVER, which SDL 3 takes as a list of none.
bool NoVideoDriverStarted(const char* givenDrivers) {
    const char* error = SDL_GetError();
    if (std::strcmp(error, "No available video device") == 0) return true;
    const char* list = givenDrivers[0] != '\0' ? givenDrivers : SDL_getenv("SDL_VIDEODRIVER");
    if (list == nullptr) return false;
    const std::size_t length = std::strlen(list);
    return std::strncmp(error, list, length) == 0 &&
           std::strcmp(error + length, " not available") == 0;
}

void SetNoDisplayError() {
    SDL_SetError("no reachable display server: run it in a desktop session or point "
                 "DISPLAY or WAYLAND_DISPLAY at a running one");
}

}  // namespace

template <typename Result>
Result CSDL::Check(Result result, const char* name) {
    if (Failed(result)) Fail(name);
    return result;
}

int CSDL::Init(Uint32 flags) {
    // A driver the user named (the headless runs name dummy) is honoured.
    const bool chosenBySdl = (flags & SDL_INIT_VIDEO) != 0 && !VideoDriverRequested();
    char givenDrivers[256] = "";
    if (chosenBySdl) LeaveOutWaylandWhereItCannotConnect(givenDrivers);
    const int status = SDL_Init(flags);
    if (Failed(status)) {
        // With nothing named, the same line under every SDL when no display
        // can be reached.
        if (chosenBySdl && NoVideoDriverStarted(givenDrivers)) SetNoDisplayError();
        Fail("CSDL::Init");
    }
    // Left to itself on a machine with no display, SDL 2 picks the offscreen
    // driver and the program runs invisibly for ever, which looks like a hang.
    if (chosenBySdl && InvisibleVideoDriver()) {
        SetNoDisplayError();
        Fail("CSDL::Init");
    }
    return status;
}

SDL_Window* CSDL::CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    return Check(SDL_CreateWindow(title, x, y, w, h, flags), "CSDL::CreateWindow");
}

SDL_Renderer* CSDL::CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
    SDL_Renderer* renderer =
        Check(SDL_CreateRenderer(window, index, flags), "CSDL::CreateRenderer");
    SDL_RendererInfo info;
    Check(SDL_GetRendererInfo(renderer, &info), "CSDL::CreateRenderer");
    // SDL 2 fails when no renderer has the flags asked for; sdl2-compat hands
    // back its software renderer instead (the dummy video driver has nothing
    // else), and the program would draw on unaccelerated. A renderer named in
    // SDL_RENDER_DRIVER is taken as it comes, as SDL 2 takes it.
    if ((flags & SDL_RENDERER_ACCELERATED) != 0 && (info.flags & SDL_RENDERER_ACCELERATED) == 0 &&
        !RenderDriverRequested()) {
        SDL_SetError("no accelerated renderer (SDL offers %s); "
                     "set SDL_RENDER_DRIVER to force a render driver",
                     info.name);
        Fail("CSDL::CreateRenderer");
    }
    return renderer;
}

int CSDL::SetRenderDrawColor(SDL_Renderer* renderer, int r, int g, int b, int a) {
    return Check(SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(r), static_cast<Uint8>(g),
                                        static_cast<Uint8>(b), static_cast<Uint8>(a)),
                 "CSDL::SetRenderDrawColor");
}

int CSDL::RenderClear(SDL_Renderer* renderer) {
    return Check(SDL_RenderClear(renderer), "CSDL::RenderClear");
}

SDL_Texture* CSDL::CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h) {
    return Check(SDL_CreateTexture(renderer, format, access, w, h), "CSDL::CreateTexture");
}

int CSDL::UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
    return Check(SDL_UpdateTexture(texture, rect, pixels, pitch), "CSDL::UpdateTexture");
}

int CSDL::RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                     const SDL_Rect* destination) {
    return Check(SDL_RenderCopy(renderer, texture, source, destination), "CSDL::RenderCopy");
}

// At SDL's normal priority: the same hint in the environment wins.
bool CSDL::SetHint(const char* name, const char* value) {
    return SDL_SetHint(name, value) == SDL_TRUE;
}

SDL_Surface* CSDL::CreateRGBSurfaceWithFormatFrom(void* pixels, int w, int h, int depth, int pitch,
                                                  Uint32 format) {
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, depth, pitch, format);
}
void CSDL::SetWindowIcon(SDL_Window* window, SDL_Surface* icon) { SDL_SetWindowIcon(window, icon); }
void CSDL::FreeSurface(SDL_Surface* surface) { SDL_FreeSurface(surface); }
void CSDL::DestroyWindow(SDL_Window* window) { SDL_DestroyWindow(window); }
void CSDL::DestroyRenderer(SDL_Renderer* renderer) { SDL_DestroyRenderer(renderer); }
void CSDL::DestroyTexture(SDL_Texture* texture) { SDL_DestroyTexture(texture); }
void CSDL::RenderPresent(SDL_Renderer* renderer) { SDL_RenderPresent(renderer); }
void CSDL::Quit() { SDL_Quit(); }
void CSDL::Delay(std::uint32_t ms) { SDL_Delay(ms); }
int CSDL::PollEvent(SDL_Event* event) { return SDL_PollEvent(event); }
std::uint64_t CSDL::GetPerformanceCounter() { return SDL_GetPerformanceCounter(); }
std::uint64_t CSDL::GetPerformanceFrequency() { return SDL_GetPerformanceFrequency(); }

void CSDL::Fail(const char* name) {
    std::printf("Error in %s : %s\n", name, SDL_GetError());
    std::exit(1);
}
