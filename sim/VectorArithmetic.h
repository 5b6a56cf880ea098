#pragma once

namespace sim {

// The arithmetic that `vectors` vectors of a hot loop do (one vector: kLanes
// cells of both chemicals), one operation of each kind counted per vector
// instruction it takes. Loads, stores and shuffles are left out, so a CPU's
// time for a mix with every operation independent is a lower bound for the
// loop, not a prediction (the benchmark times it with no memory and no
// dependences).
struct VectorArithmetic {
    int vectors = 1;          // the vectors of cells that the counts cover
    int additions = 0;        // double additions and subtractions
    int multiplications = 0;  // double multiplications
    int widenings = 0;        // float to double
    int narrowings = 0;       // double to float, rounded
    int truncations = 0;      // double to 32-bit integer, truncated
    int shifts = 0;           // 32-bit integer lanes shifted
    int logic = 0;            // 32-bit integer lanes ANDed, ORed, added or compared
};

}  // namespace sim
