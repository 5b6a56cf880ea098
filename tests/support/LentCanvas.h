#pragma once

#include "CScreen.h"

#include <vector>

namespace test_support {

// Lends the global canvas a buffer of its own for as long as it lives, filled
// with `fill`: no window is needed to draw into a buffer. The canvas is left
// with no buffer afterwards, so that a later draw cannot write into a freed one.
class LentCanvas {
public:
    LentCanvas(int width, int height, CColor fill)
        : pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {
        screen.width = width;
        screen.height = height;
        screen.pixels = pixels.data();
    }
    ~LentCanvas() { screen.pixels = nullptr; }
    LentCanvas(const LentCanvas&) = delete;
    LentCanvas& operator=(const LentCanvas&) = delete;

    std::vector<CColor> pixels;
};

}  // namespace test_support
