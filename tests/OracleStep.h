#pragma once

// The oracle of the step tests: the model translated line by line
// (ModelTranslation.h), reading the program's own parameters at run time.
// sim::Step and each of its paths must match it bit for bit. It reads
// sim::current and writes sim::next exactly as sim::Step does, then copies
// next over current.
namespace oracle {

// Weighted 3x3 sum around column x, row y of chemical s, every index reduced
// modulo the grid size.
double Laplacian(int s, int x, int y);

// One whole update: Laplacian called for every cell, then one block copy.
void Step();

}  // namespace oracle
