#pragma once

#include "CColor.h"

// Rasterises the line from (x0, y0) to (x1, y1), both end points included,
// into the pixel buffer of the global `screen`, with integer arithmetic only.
// Both end points must lie inside the canvas and the canvas must have its
// buffer: nothing is clipped or checked. A zero-length line plots nothing.
void DrawLine(int x0, int y0, int x1, int y1, CColor colour);
