#include "DrawFieldTestPaths.h"

#include "CScreen.h"
#include "DrawFieldKernel.h"

#include <cstddef>

namespace {

#define RD_TEST_DRAW_ENTRY(enumerator, name, built, offers, needs, draw, ...) \
    RD_IF_TESTED(built, &draw::DrawField),
constexpr void (*kDraws[])(const sim::Field&, void*, int) = {RD_FOR_EACH_PATH(RD_TEST_DRAW_ENTRY)};
#undef RD_TEST_DRAW_ENTRY

}  // namespace

void DrawFieldWithAny(sim::Isa isa) {
    kDraws[static_cast<std::size_t>(isa)](sim::current, screen.pixels, screen.width);
}
