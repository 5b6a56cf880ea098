/*
 * Passes a request for a path's arithmetic floor to the kernel built for its instruction set,
 * choosing the step's or the draw's mix.
 */
#include "ArithmeticFloor.h"

#include "ArithmeticFloorKernel.h"

bool HasFloor(sim::Isa isa) {
    return RD_X86_PATHS && (isa == sim::Isa::kAvx2 || isa == sim::Isa::kAvx512);
}

void RunFloor(sim::Isa isa, Loop loop) {
#if RD_X86_PATHS
    const bool step = loop == Loop::kStep;
    switch (isa) {
        case sim::Isa::kAvx2:
            if (step) {
                floor_avx2::RunStepArithmetic();
            } else {
                floor_avx2::RunDrawArithmetic();
            }
            return;
        case sim::Isa::kAvx512:
            if (step) {
                floor_avx512::RunStepArithmetic();
            } else {
                floor_avx512::RunDrawArithmetic();
            }
            return;
        // Neither has a floor, so nothing runs; callers ask HasFloor first, or they would time an
        // empty call.
        case sim::Isa::kPortable:
        case sim::Isa::kAvx512Logic:
            break;
    }
#endif
    (void)isa;
    (void)loop;
}
