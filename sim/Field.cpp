/*
 * Defines the two grids and fills whichever one it is passed with the starting state.
 */
#include "Field.h"

namespace sim {

alignas(64) Field current;
alignas(64) Field next;

void InitialState(Field& field) {
    for (int y = 0; y < kGridSize; ++y) {
        for (int x = 0; x < kGridSize; ++x) {
            field[kA][y][x] = 1.0f;
            field[kB][y][x] = 0.0f;
        }
    }
    // Both bounds are inclusive: 195 to 204 seeds 10 by 10 cells.
    for (int y = SeedSquare.first; y <= SeedSquare.last; ++y) {
        for (int x = SeedSquare.first; x <= SeedSquare.last; ++x) field[kB][y][x] = 1.0f;
    }
}

}  // namespace sim
