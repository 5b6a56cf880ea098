/*
 * Paints the simulation's current field into the canvas, by a vector kernel or cell by cell
 * through Channel. The pixel buffer must exist before the first draw; main creates it ahead of its
 * loop.
 */
#include "DrawField.h"

#include "CScreen.h"
#include "Channel.h"
#include "DrawFieldKernel.h"
#include "DrawFieldPaths.h"
#include "Field.h"

namespace {

using namespace sim;

void DrawPortable() {
    for (int y = 0; y < kGridSize; ++y) {
        for (int x = 0; x < kGridSize; ++x) {
            // The field is indexed row first, while SetPixel takes x first.
            screen.SetPixel(x, y, CColor(Channel(current[kA][y][x]), 0,
                                         Channel(current[kB][y][x]), 255));
        }
    }
}

}  // namespace

void DrawFieldWith(Isa isa) {
    static_assert(sizeof(CColor) == 4, "the vector paths write ARGB8888 words");
    switch (isa) {
#if RD_X86_PATHS
        case Isa::kAvx512:
            avx512::DrawField(current, screen.pixels, screen.width);
            return;
        case Isa::kAvx2:
            avx2::DrawField(current, screen.pixels, screen.width);
            return;
#endif
        case Isa::kAvx512Logic:
            avx512_logic::DrawField(current, screen.pixels, screen.width);
            return;
        // kPortable lands here, as do kAvx2 and kAvx512 when RD_X86_PATHS is 0.
        default:
            DrawPortable();
            return;
    }
}

void DrawField() { DrawFieldWith(BestIsa()); }
