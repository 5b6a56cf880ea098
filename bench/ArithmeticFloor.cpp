/*
 * Keeps a step mix and a draw mix for each path in a table indexed by instruction set, and calls
 * the one the loop asks for.
 */
#include "ArithmeticFloor.h"

#include "ArithmeticFloorKernel.h"

#include <cstddef>

namespace {

struct FloorEntry {
    void (*step)();
    void (*draw)();
};

#define RD_FLOOR_ENTRY(enumerator, name, built, offers, needs, draw, floor, floorBuilt) \
    {RD_IF_PROGRAM(floorBuilt, &floor::RunStepArithmetic),                             \
     RD_IF_PROGRAM(floorBuilt, &floor::RunDrawArithmetic)},
constexpr FloorEntry kFloors[] = {RD_FOR_EACH_PATH(RD_FLOOR_ENTRY)};
#undef RD_FLOOR_ENTRY

const FloorEntry& Floor(sim::Isa isa) { return kFloors[static_cast<std::size_t>(isa)]; }

}  // namespace

// Testing step alone covers draw too, since both pointers hang on the same floorBuilt.
bool HasFloor(sim::Isa isa) { return sim::InProgram(isa) && Floor(isa).step != nullptr; }

void RunFloor(sim::Isa isa, Loop loop) { (loop == Loop::kStep ? Floor(isa).step : Floor(isa).draw)(); }
