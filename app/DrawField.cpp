/*
 * Picks a draw kernel by instruction set from a table of function pointers and runs it on the
 * current field and the screen's buffer; the portable kernel goes cell by cell.
 */
#include "DrawField.h"

#include "CScreen.h"
#include "Channel.h"
#include "DrawFieldKernel.h"
#include "DrawFieldPaths.h"
#include "Field.h"

#include <cstddef>

namespace portable {

void DrawField(const sim::Field& field, void* pixels, int width) {
    CColor* const canvas = static_cast<CColor*>(pixels);
    for (int y = 0; y < sim::kGridSize; ++y) {
        for (int x = 0; x < sim::kGridSize; ++x) {
            // With width 400, the cell at x = 3, y = 2 lands at index 803.
            canvas[x + y * width] = CColor(Channel(field[sim::kA][y][x]), 0,
                                           Channel(field[sim::kB][y][x]), 255);
        }
    }
}

}  // namespace portable

namespace {

#define RD_DRAW_ENTRY(enumerator, name, built, offers, needs, draw, ...) \
    RD_IF_PROGRAM(built, &draw::DrawField),
// Indexed by the value of sim::Isa, so the entries must keep the enumerators' order.
constexpr DrawKernel kDraws[] = {RD_FOR_EACH_PATH(RD_DRAW_ENTRY)};
#undef RD_DRAW_ENTRY

}  // namespace

void DrawFieldWith(DrawKernel kernel) {
    static_assert(sizeof(CColor) == 4, "the vector paths write ARGB8888 words");
    kernel(sim::current, screen.pixels, screen.width);
}

void DrawFieldWith(sim::Isa isa) { DrawFieldWith(kDraws[static_cast<std::size_t>(isa)]); }

void DrawField() { DrawFieldWith(sim::BestIsa()); }
