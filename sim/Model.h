#pragma once

namespace sim {

// Gray-Scott parameters. Globals with fixed starting values; nothing changes them.
extern float feed;        // replenishes A towards 1
extern float kill;        // removes B, together with feed
extern float diffusionA;
extern float diffusionB;

// Indexed [row offset + 1][column offset + 1]. As floats the weights sum to
// 2^-26, not 0: a flat neighbourhood of ones has a Laplacian of 2^-26.
extern const float kLaplacianKernel[3][3];

}  // namespace sim
