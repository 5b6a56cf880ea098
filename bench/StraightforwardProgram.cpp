#include "StraightforwardProgram.h"

#include "Field.h"
#include "ModelTranslation.h"

namespace straightforward_program {
namespace {

// As a single file has them: constants in sight of the compiler.
struct Constants {
    static constexpr float feed = 0.055f;
    static constexpr float kill = 0.062f;
    static constexpr float diffusionA = 1.0f;
    static constexpr float diffusionB = 0.5f;
    static constexpr float kernel[3][3] = {
        {0.05f, 0.2f, 0.05f},
        {0.2f, -1.0f, 0.2f},
        {0.05f, 0.2f, 0.05f},
    };
};

}  // namespace

void Step() { model_translation::Step<Constants>(); }

}  // namespace straightforward_program
