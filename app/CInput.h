#pragma once

#include <cstdint>

// What the user did: whether to quit, and the mouse buttons and pointer.
class CInput {
public:
    // Bit 0 is the left button, bit 1 the right.
    std::uint8_t held = 0;      // buttons down now
    std::uint8_t pressed = 0;   // went down during the latest Poll
    std::uint8_t released = 0;  // went up during the latest Poll
    std::int32_t x = 0;         // last recorded pointer position, window coordinates
    std::int32_t y = 0;
    bool quit = false;          // once set, never cleared
    std::uint64_t start;        // stopwatch mark; zero in the global, which is static

    CInput() {}

    // Drains SDL's event queue into the fields above.
    void Poll();
    bool QuitRequested() const { return quit; }
};

extern CInput input;
