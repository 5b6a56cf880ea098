#pragma once

// The straightforward translation of the model, kept as the oracle that the
// fast sim::Step must match bit for bit, and as the baseline the benchmark
// measures it against. It reads sim::current and writes sim::next exactly as
// sim::Step does, then copies next over current.
namespace reference {

// Weighted 3x3 sum around column x, row y of chemical s, every index reduced
// modulo the grid size.
double Laplacian(int s, int x, int y);

// One whole update: Laplacian called for every cell, then one block copy.
void Step();

}  // namespace reference
