#pragma once

// Colours every cell of the simulation into the canvas' pixel buffer:
// red from A, blue from B, green 0, opaque.
void DrawField();
