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
    std::uint64_t start = 0;    // stopwatch mark, set by StartTimer

    // Drains SDL's event queue into the fields above.
    void Poll();
    bool QuitRequested() const { return quit; }

    // Stopwatch on SDL's performance counter.
    void StartTimer();
    float ElapsedMs();  // milliseconds since the latest StartTimer
    void Delay(std::uint32_t ms);
};

// The stopwatch's arithmetic, apart from the counter so that it can be driven
// with chosen readings. The tick count passes through a float, so only its
// leading 24 bits count; the counter may wrap between the two readings.
float MillisecondsBetween(std::uint64_t start, std::uint64_t now, std::uint64_t frequency);

extern CInput input;
