#pragma once

#include <SDL.h>

#include <cstdint>

// The one door to SDL. Calls the program cannot survive failing are checked
// here and nowhere else: a failure prints "Error in <method> : <SDL error>"
// to standard output and exits with status 1. The rest forward unchecked.
class CSDL {
public:
    // Checked.
    int Init(Uint32 flags);
    SDL_Window* CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags);
    SDL_Renderer* CreateRenderer(SDL_Window* window, int index, Uint32 flags);
    int SetRenderDrawColor(SDL_Renderer* renderer, int r, int g, int b, int a);
    int RenderClear(SDL_Renderer* renderer);
    SDL_Texture* CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h);
    int UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch);
    int RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                   const SDL_Rect* destination);

    // Unchecked: failure here is harmless or cannot be reported. Without its
    // surface (null) SetWindowIcon does nothing: the window keeps no icon.
    bool SetHint(const char* name, const char* value);
    SDL_Surface* CreateRGBSurfaceWithFormatFrom(void* pixels, int w, int h, int depth, int pitch,
                                                Uint32 format);
    void SetWindowIcon(SDL_Window* window, SDL_Surface* icon);
    void FreeSurface(SDL_Surface* surface);
    void DestroyWindow(SDL_Window* window);
    void DestroyRenderer(SDL_Renderer* renderer);
    void DestroyTexture(SDL_Texture* texture);
    void RenderPresent(SDL_Renderer* renderer);
    void Quit();
    void Delay(std::uint32_t ms);
    int PollEvent(SDL_Event* event);
    std::uint64_t GetPerformanceCounter();
    std::uint64_t GetPerformanceFrequency();

    // Prints the failure line for `name` with SDL's error text, then exit(1).
    // Nothing is released first: the process is going away.
    [[noreturn]] void Fail(const char* name);

private:
    template <typename Result>
    Result Check(Result result, const char* name);
};

extern CSDL sdl;
