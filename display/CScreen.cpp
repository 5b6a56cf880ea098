#include "CScreen.h"

#include "CSDL.h"

#include <algorithm>
#include <cstring>

CScreen screen;

void CScreen::Open(const char* title, int width, int height) {
    sdl.Init(SDL_INIT_TIMER | SDL_INIT_VIDEO);
    this->width = width;
    this->height = height;
    window = sdl.CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                              height, SDL_WINDOW_SHOWN);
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
