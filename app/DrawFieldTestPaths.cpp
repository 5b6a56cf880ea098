/*
 * Runs the draw for an instruction set through a table of its own, whose order must match the
 * values of sim::Isa.
 */
#include "DrawFieldTestPaths.h"

#include "DrawFieldKernel.h"
#include "DrawFieldPaths.h"

#include <cstddef>

namespace {

#define RD_TEST_DRAW_ENTRY(enumerator, name, built, offers, needs, draw, ...) \
    RD_IF_TESTED(built, &draw::DrawField),
constexpr DrawKernel kDraws[] = {RD_FOR_EACH_PATH(RD_TEST_DRAW_ENTRY)};
#undef RD_TEST_DRAW_ENTRY

}  // namespace

void DrawFieldWithAny(sim::Isa isa) { DrawFieldWith(kDraws[static_cast<std::size_t>(isa)]); }
