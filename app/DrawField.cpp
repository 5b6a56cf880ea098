#include "DrawField.h"

#include "CScreen.h"
#include "Channel.h"
#include "Field.h"

void DrawField() {
    using namespace sim;
    for (int y = 0; y < kGridSize; ++y) {
        for (int x = 0; x < kGridSize; ++x) {
            screen.SetPixel(x, y, CColor(Channel(current[kA][y][x]), 0,
                                         Channel(current[kB][y][x]), 255));
        }
    }
}
