/*
 * Turns SDL's queued events into the button masks, pointer position and quit flag of the global
 * `input`, and keeps a stopwatch on SDL's performance counter. Poll starts pressed and released
 * afresh on each call, while held, the position and quit carry over. StartTimer must come before
 * ElapsedMs, because start is 0 until then.
 */
#include "CInput.h"

#include "CSDL.h"

CInput input;

namespace {

constexpr std::uint8_t kLeftBit = 1u << 0;
constexpr std::uint8_t kRightBit = 1u << 1;

std::uint8_t ButtonBit(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return kLeftBit;
        case SDL_BUTTON_RIGHT: return kRightBit;
        // A zero bit changes no mask, whether Poll ORs it in or clears it from held.
        default: return 0;
    }
}

}  // namespace

void CInput::Poll() {
    pressed = 0;
    released = 0;
    SDL_Event event;
    while (sdl.PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                pressed |= ButtonBit(event.button.button);
                held |= ButtonBit(event.button.button);
                // Every button, the middle one too, marks where the pointer was.
                x = event.button.x;
                y = event.button.y;
                break;
            case SDL_MOUSEBUTTONUP:
                // A click drained whole in one Poll sets its bit in both pressed and released but
                // leaves held clear.
                released |= ButtonBit(event.button.button);
                held &= static_cast<std::uint8_t>(~ButtonBit(event.button.button));
                break;
            case SDL_MOUSEMOTION:
                // After a left or right press in this same Poll the press position stays.
                if (pressed == 0) {
                    x = event.motion.x;
                    y = event.motion.y;
                }
                break;
            default:
                break;
        }
    }
}

void CInput::StartTimer() { start = sdl.GetPerformanceCounter(); }

float CInput::ElapsedMs() {
    const std::uint64_t now = sdl.GetPerformanceCounter();
    return MillisecondsBetween(start, now, sdl.GetPerformanceFrequency());
}

void CInput::Delay(std::uint32_t ms) { sdl.Delay(ms); }

float MillisecondsBetween(std::uint64_t start, std::uint64_t now, std::uint64_t frequency) {
    // Unsigned subtraction survives a wrap: start 2^64 - 10 and now 5 give 15 ticks.
    const float ticks = static_cast<float>(now - start);
    return static_cast<float>(ticks * 1000.0 / static_cast<double>(frequency));
}
