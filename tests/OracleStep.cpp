#include "OracleStep.h"

#include "Model.h"
#include "ModelTranslation.h"

namespace oracle {
namespace {

// The program's own parameters, read from its globals at run time.
struct ModelGlobals {
    static inline const float& feed = sim::feed;
    static inline const float& kill = sim::kill;
    static inline const float& diffusionA = sim::diffusionA;
    static inline const float& diffusionB = sim::diffusionB;
    static inline const float (&kernel)[3][3] = sim::kLaplacianKernel;
};

}  // namespace

double Laplacian(int s, int x, int y) { return model_translation::Laplacian<ModelGlobals>(s, x, y); }

void Step() { model_translation::Step<ModelGlobals>(); }

}  // namespace oracle
