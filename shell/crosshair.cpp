// The map's XOR crosshair.
#include "shell/crosshair.h"

#include "engine/VEXILGUI.h"
#include "platform/mw.h"
#include "shell/gamestate.h"
#include "shell/sectorscreens.h"

// Draws a horizontal line across the whole map width and a vertical line down its whole height,
// both through (x, y), with pen colour 255 and the given raster op. It draws nothing unless the
// map zone exists with hot spot state 1 and the point lies inside MapRect. Afterwards it sets
// raster op 0 and pen colour 47.
void DrawMapCrosshair(int16_t x, int16_t y, int16_t rasterOp)
{
    if (!MAP_MapZone || GetHotSpotState(MAP_MapZone) != 1) return;
    if (x < MapRect.Left || x >= MapRect.Right || y < MapRect.Top || y >= MapRect.Bottom) return;
    MW_PenColor(255);
    MW_RasterOp(rasterOp);
    MW_MoveTo(MapRect.Left, y);
    MW_LineTo(MapRect.Right, y);
    MW_MoveTo(x, MapRect.Top);
    MW_LineTo(x, MapRect.Bottom);
    MW_RasterOp(0);
    MW_PenColor(47);
}

void RemoveCrosshair()
{
    // A second draw with raster op 2 at the stored point removes the crosshair.
    DrawMapCrosshair(GameState.CrosshairX, GameState.CrosshairY, 2);
    GameState.CrosshairDrawn = 0;
}

void TakeCrosshairDown()
{
    // Acts only when the crosshair is both drawn and active.
    if (!(GameState.CrosshairDrawn && GameState.CrosshairActive)) return;
    RemoveCrosshair();
    // The pointer's position becomes the crosshair's stored place.
    GameState.CrosshairX = (int16_t)GameState.PointerX;
    GameState.CrosshairY = (int16_t)GameState.PointerY;
    GameState.CrosshairActive = 0;
    ShowCursor();
}
