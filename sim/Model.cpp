/*
 * Defines the rates and neighbour weights that each step reads afresh.
 */
#include "Model.h"

namespace sim {

float feed = 0.055f;
float kill = 0.062f;
float diffusionA = 1.0f;
float diffusionB = 0.5f;

const float kLaplacianKernel[3][3] = {
    {0.05f, 0.2f, 0.05f},
    {0.2f, -1.0f, 0.2f},
    {0.05f, 0.2f, 0.05f},
};

}  // namespace sim
