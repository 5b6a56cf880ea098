#pragma once

#include "CColor.h"

#include <SDL.h>

// The window canvas: a window, its renderer, one ARGB8888 texture and a pixel
// buffer in main memory that is written freely and uploaded once per Present.
class CScreen {
public:
    int width;
    int height;
    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    CColor* pixels = nullptr;  // width * height, row-major; null until CreateBuffer

    // Initialises SDL and opens the window, with the program's icon, and an
    // accelerated renderer (no vsync).
    void Open(const char* title, int width, int height);
    // Creates the texture and the pixel buffer, every word zero (alpha 0 too).
    void CreateBuffer();
    // With a buffer: fills it and leaves the renderer alone until Present.
    // Without one: clears the renderer itself.
    void Clear(CColor colour);
    // Uploads the buffer (if any), copies it onto the whole window and presents.
    void Present();
    // Releases everything in reverse order of creation, then shuts SDL down.
    void Close();

    // No bounds checks: 0 <= x < width, 0 <= y < height, and a buffer, are the caller's duty.
    int Index(int x, int y) const { return x + y * width; }
    void SetPixel(int x, int y, CColor colour) { pixels[Index(x, y)] = colour; }
    CColor GetPixel(int x, int y) const { return pixels[Index(x, y)]; }
};

extern CScreen screen;
