#pragma once

namespace sim {

inline constexpr int kGridSize = 400;

enum Chemical { kA = 0, kB = 1 };

// Concentrations of A and B: plane A first, then plane B, each row-major.
// Element [s][y][x] is chemical s in row y, column x.
using Field = float[2][kGridSize][kGridSize];

// The state shown and read by Step, and the state Step writes. Both are fixed
// static storage for the whole run. Step stores each new cell into both, so
// that after a step they hold the same state with no copy from one to the other.
extern Field current;
extern Field next;

// The block of B that seeds the pattern, rows and columns first..last inclusive.
struct Square {
    int first;
    int last;
};
inline constexpr Square SeedSquare{195, 204};

// A = 1 and B = 0 everywhere, then B = 1 inside SeedSquare.
void InitialState(Field& field);

}  // namespace sim
