#pragma once

#include "Isa.h"

// What the per-instruction-set translation units of the floor share; compiled
// with their own -m options, so no inline function here (see sim/StepKernel.h).
// Each runs its mix once for every vector of one step or one draw of the path
// that has its vector width. One a path with a floor (sim/Isa.h's table).
#define RD_DECLARE_FLOOR(enumerator, name, built, offers, needs, draw, floor, ...) \
    namespace floor {                                                            \
    void RunStepArithmetic();                                                    \
    void RunDrawArithmetic();                                                    \
    }
RD_FOR_EACH_PATH(RD_DECLARE_FLOOR)
#undef RD_DECLARE_FLOOR

// The kinds of operation a mix is made of; each path's Run emits one of them.
enum class Operation { kAdd, kMultiply, kWiden, kNarrow, kTruncate, kShift, kLogic };
