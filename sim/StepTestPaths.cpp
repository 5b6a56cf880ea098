/*
 * Runs the step on one chosen path: the Isa value indexes a table of Step functions, so the table
 * must follow the enumerators' order.
 */
#include "StepTestPaths.h"

#include "StepKernel.h"
#include "StepPaths.h"

#include <cstddef>

namespace sim {

namespace {

#define RD_TEST_STEP_ENTRY(enumerator, name, built, ...) RD_IF_TESTED(built, &name::Step),
constexpr void (*kSteps[])(Weights) = {RD_FOR_EACH_PATH(RD_TEST_STEP_ENTRY)};
#undef RD_TEST_STEP_ENTRY

}  // namespace

void StepWithAny(Isa isa) { kSteps[static_cast<std::size_t>(isa)](ReadWeights()); }

}  // namespace sim
