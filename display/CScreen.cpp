#include "CScreen.h"

#include "CSDL.h"
#include "WindowIcon.h"

#include <algorithm>
#include <cstring>

CScreen screen;

namespace {

// The compiled-in icon for the window manager's title bar, task bar and
// window switcher. Not on Windows: there SDL gives every window the first
// icon of the .exe's resources, in each size the shell asks for, which one
// picture would replace.
void GiveIcon([[maybe_unused]] SDL_Window* window) {
#ifndef _WIN32
    // SDL only reads the pixels: it keeps a converted copy of its own, so the
    // surface over the constant array goes at once.
    SDL_Surface* icon = sdl.CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(kWindowIcon.pixels), kWindowIcon.width, kWindowIcon.height,
        32, kWindowIcon.width * static_cast<int>(sizeof(std::uint32_t)),
        SDL_PIXELFORMAT_ARGB8888);
    sdl.SetWindowIcon(window, icon);
    sdl.FreeSurface(icon);
#endif
}

}  // namespace

void CScreen::Open(const char* title, int width, int height) {
    sdl.Init(SDL_INIT_TIMER | SDL_INIT_VIDEO);
    this->width = width;
    this->height = height;
    window = sdl.CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                              height, SDL_WINDOW_SHOWN);
    // Before the renderer: when that makes SDL replace the window with one
    // for OpenGL, SDL gives the new one the icon too.
    GiveIcon(window);
    renderer = sdl.CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
}

void CScreen::CreateBuffer() {
    texture = sdl.CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                width, height);
    const int count = width * height;
    pixels = new CColor[count];
    // Default CColors are opaque black; the fresh buffer is meant to be all-zero words.
    std::memset(static_cast<void*>(pixels), 0, sizeof(CColor) * count);
}

void CScreen::Clear(CColor colour) {
    if (pixels) {
        std::fill_n(pixels, width * height, colour);
        return;
    }
    sdl.SetRenderDrawColor(renderer, colour.red, colour.green, colour.blue, colour.alpha);
    sdl.RenderClear(renderer);
}

void CScreen::Present() {
    if (pixels) {
        sdl.UpdateTexture(texture, nullptr, pixels, width * static_cast<int>(sizeof(CColor)));
        sdl.RenderCopy(renderer, texture, nullptr, nullptr);
    }
    sdl.RenderPresent(renderer);
}

void CScreen::Close() {
    if (pixels) {
        delete[] pixels;
        pixels = nullptr;  // no dangling pointer left in the global canvas
        sdl.DestroyTexture(texture);
    }
    sdl.DestroyRenderer(renderer);
    sdl.DestroyWindow(window);
    sdl.Quit();
}
