// The map's crosshair, drawn in XOR over the map where the pointer rests.
#pragma once
#include <cstdint>

// The map crosshair (raster operation 2 draws and removes it).
void DrawMapCrosshair(int16_t x, int16_t y, int16_t rasterOp);
// Draws it once more at its place, which removes it.
void RemoveCrosshair();
// Before a rule works: the crosshair comes off and the cursor is shown.
void TakeCrosshairDown();
