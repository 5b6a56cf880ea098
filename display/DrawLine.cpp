#include "DrawLine.h"

#include "CScreen.h"

#include <cstdlib>

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

void DrawLine(int x0, int y0, int x1, int y1, CColor colour) {
    const int sx = Sign(x1 - x0);
    const int sy = Sign(y1 - y0);
    const int adx = std::abs(x1 - x0);
    const int ady = std::abs(y1 - y0);
    CColor* const pixels = screen.pixels;
    const int width = screen.width;
    const auto plot = [&](int x, int y) { pixels[x + y * width] = colour; };

    if (ady == 0) {
        // With x0 == x1 the stop value is the start value: nothing is plotted.
        for (int x = x0; x != x1 + sx; x += sx) plot(x, y0);
    } else if (adx == 0) {
        for (int y = y0; y != y1 + sy; y += sy) plot(x0, y);
    } else if (adx >= ady) {
        // The error term moves before the plot, so a step on the minor axis
        // shows from the next pixel on; a tie (err == 0) steps.
        int err = -adx;
        int y = y0;
        for (int x = x0; x != x1 + sx; x += sx) {
            err += 2 * ady;
            plot(x, y);
            if (err >= 0) {
                y += sy;
                err -= 2 * adx;
            }
        }
    } else {
        int err = -ady;
        int x = x0;
        for (int y = y0; y != y1 + sy; y += sy) {
            err += 2 * adx;
            plot(x, y);
            if (err >= 0) {
                x += sx;
                err -= 2 * ady;
            }
        }
    }
}
