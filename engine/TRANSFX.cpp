// Tiled and banded screen transitions and the framed box.
#include "engine/TRANSFX.h"

#include "platform/crand.h"
#include "platform/plat.h"

#include <vector>

// The three lines DrawAccessBox stacks in the box, top to bottom.
const char* const TRANSFX_AccessLines[3] = {"A C C E S S I N G", "N I M B R A", "N E T W O R K"};

namespace {

// Copies the rectangle from source to the same coordinates on the screen bitmap; the corners are
// narrowed to int16_t for the TMwRect.
void CopyToScreen(const TMwBitmap* source, int left, int top, int right, int bottom)
{
    TMwRect r = {(int16_t)left, (int16_t)top, (int16_t)right, (int16_t)bottom};
    MW_CopyBits(source, MW_ScreenBitmap(), &r, left, top, nullptr);
}

} // namespace

void TileTransition(const TMwBitmap* source, const TMwRect* rect, int order)
{
    // Null inputs and empty or inverted rectangles return at once, which also keeps cols and rows
    // at least 1 for the division and modulo below.
    if (!source || !rect || rect->Right <= rect->Left || rect->Bottom <= rect->Top)
        return;
    if (order < TRANSFX_COLUMNS_LEFT_TO_RIGHT || order > TRANSFX_RANDOM)
        return;
    // Rounds up, so a partial tile at the edge still counts: a width of 100 gives (100 + 39) / 40
    // = 3 columns, the last cut to 20 pixels below.
    const int cols = (rect->Right - rect->Left + TRANSFX_TILE_W - 1) / TRANSFX_TILE_W;
    const int rows = (rect->Bottom - rect->Top + TRANSFX_TILE_H - 1) / TRANSFX_TILE_H;

    // Tile numbers in drawing order; tile t is column t / rows, row t % rows.
    std::vector<int> tiles;
    tiles.reserve((size_t)(cols * rows));
    switch (order) {
    case TRANSFX_COLUMNS_LEFT_TO_RIGHT:
    // Random order starts from the column order and is shuffled after the switch.
    case TRANSFX_RANDOM:
        for (int c = 0; c < cols; ++c)
            for (int r = 0; r < rows; ++r)
                tiles.push_back(c * rows + r);
        break;
    case TRANSFX_COLUMNS_RIGHT_TO_LEFT:
        for (int c = cols - 1; c >= 0; --c)
            for (int r = 0; r < rows; ++r)
                tiles.push_back(c * rows + r);
        break;
    case TRANSFX_ROWS_TOP_TO_BOTTOM:
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                tiles.push_back(c * rows + r);
        break;
    case TRANSFX_ROWS_BOTTOM_TO_TOP:
        for (int r = rows - 1; r >= 0; --r)
            for (int c = 0; c < cols; ++c)
                tiles.push_back(c * rows + r);
        break;
    }
    if (order == TRANSFX_RANDOM)
        for (int i = (int)tiles.size() - 1; i > 0; --i) {
            int j = Crt_Rand() % (i + 1);
            std::swap(tiles[(size_t)i], tiles[(size_t)j]);
        }

    for (int t : tiles) {
        // Decodes the tile number: with rows = 3, tile 7 is column 7 / 3 = 2 and row 7 % 3 = 1.
        int left = rect->Left + (t / rows) * TRANSFX_TILE_W;
        int top = rect->Top + (t % rows) * TRANSFX_TILE_H;
        // Clips the last column and row to the rectangle's right and bottom edges.
        int right = left + TRANSFX_TILE_W < rect->Right ? left + TRANSFX_TILE_W : rect->Right;
        int bottom = top + TRANSFX_TILE_H < rect->Bottom ? top + TRANSFX_TILE_H : rect->Bottom;
        CopyToScreen(source, left, top, right, bottom);
        // Yields after every tile so the frame is shown before the next tile is copied.
        Plat_Yield();
    }
}

void WipeStatusArea(const TMwBitmap* source, const TMwRect* area, int style)
{
    if (!source || !area || area->Right <= area->Left || area->Bottom <= area->Top)
        return;
    if (style == TRANSFX_WIPE_HALVES) {
        // With Top 0 and Bottom 351, mid is 175, so the bottom half gets the extra line.
        int mid = area->Top + (area->Bottom - area->Top) / 2;
        CopyToScreen(source, area->Left, area->Top, area->Right, mid);
        Plat_Yield();
        CopyToScreen(source, area->Left, mid, area->Right, area->Bottom);
        Plat_Yield();
    } else if (style == TRANSFX_WIPE_BANDS) {
        // The last band is clipped to the area's bottom: 350 lines give 10 full bands.
        for (int top = area->Top; top < area->Bottom; top += TRANSFX_BAND_LINES) {
            int bottom = top + TRANSFX_BAND_LINES < area->Bottom ? top + TRANSFX_BAND_LINES : area->Bottom;
            CopyToScreen(source, area->Left, top, area->Right, bottom);
            Plat_Yield();
        }
    }
}

void DrawAccessBox(int x, int y, int textColour, int frameColour)
{
    TMwPortState saved;
    // The raster op, dash, pen, pattern and alignment are changed below; the saved state is put
    // back at the end.
    MW_SavePortState(&saved);
    const int lineH = MW_FontHeight() + 6;
    int textW = 0;
    for (const char* line : TRANSFX_AccessLines) {
        int w = MW_StringWidth(line);
        if (w > textW)
            textW = w;
    }
    // The box is 16 pixels wider than the widest line on each side, and three line heights plus 24
    // tall.
    const int w = textW + 32, h = 3 * lineH + 24;
    // Integer halves place the box's top-left so (x, y) is its centre; an odd width leaves the
    // extra pixel on the right.
    const int left = x - w / 2, top = y - h / 2;

    MW_RasterOp(MW_OP_REPLACE);
    MW_PenDash(0);
    MW_PenColor(0);
    MW_PaintRect(left, top, left + w, top + h);
    MW_PenColor(frameColour);
    MW_FrameRect(left, top, left + w, top + h);
    // The inner frame is inset 3 pixels on every side, giving the double frame.
    MW_FrameRect(left + 3, top + 3, left + w - 3, top + h - 3);
    MW_PenColor(textColour);
    MW_FillPattern(MW_PATTERN_CLEAR);
    // Centre alignment makes each MoveTo x the middle of its line, so every line is centred on the
    // box.
    MW_SetTextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
    for (int i = 0; i < 3; ++i) {
        // Text starts 12 pixels below the box top, and each line sits 3 pixels down inside its
        // lineH-high row.
        MW_MoveTo(x, top + 12 + i * lineH + 3);
        MW_DrawString(TRANSFX_AccessLines[i]);
    }
    MW_RestorePortState(&saved);
}
