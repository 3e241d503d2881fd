// The text screen of a fatal end, drawn into the frame with the built-in font.
#include "platform/console.h"

#include <cstdint>
#include <cstring>

#include "platform/framebuf.h"
#include "platform/mw.h"

namespace {
// A cell is 8 x 19 pixels (25 rows fill 475 of the 480): the font's 8 x 10
// glyphs, their blank top row left out, each row drawn twice.
constexpr int CELL_W = 8, CELL_H = 19, TOP = 2;
constexpr uint8_t INK = 7, PAPER = 0;

char g_cells[CON_ROWS][CON_COLS];
int g_row = 0, g_col = 0;
bool g_shown = false;

void DrawCell(int row, int col)
{
    const uint8_t* font = MW_BuiltinFont;
    const int first = font[4], last = font[5], height = font[6];
    const uint8_t* glyphs = font + MW_FONT_HEADER_BYTES + (last - first + 1);
    int ch = static_cast<unsigned char>(g_cells[row][col]);
    if (ch < first || ch > last) ch = last; // the box, as the kit draws it
    const uint8_t* glyph = glyphs + (ch - first) * height;
    const int x0 = col * CELL_W, y0 = TOP + row * CELL_H;
    for (int y = 0; y < CELL_H; ++y) {
        const int r = 1 + y / 2;
        const uint8_t bits = ch == ' ' || r >= height ? 0 : glyph[r];
        uint8_t* out = MW_ScreenPixels + (y0 + y) * MW_SCREEN_W + x0;
        for (int x = 0; x < CELL_W; ++x) out[x] = (bits & (0x80 >> x)) ? INK : PAPER;
    }
}

void DrawAll()
{
    for (int r = 0; r < CON_ROWS; ++r)
        for (int c = 0; c < CON_COLS; ++c) DrawCell(r, c);
}

void NewLine()
{
    g_col = 0;
    if (++g_row < CON_ROWS) return;
    std::memmove(g_cells[0], g_cells[1], sizeof g_cells - sizeof g_cells[0]);
    std::memset(g_cells[CON_ROWS - 1], ' ', CON_COLS);
    g_row = CON_ROWS - 1;
    DrawAll();
}
} // namespace

void Con_Show()
{
    std::memset(g_cells, ' ', sizeof g_cells);
    g_row = g_col = 0;
    g_shown = true;
    std::memset(MW_ScreenPixels, PAPER, sizeof MW_ScreenPixels);
    // Text mode's black and light grey.
    const TMwPaletteEntry black{0, 0, 0}, grey{0xAAAA, 0xAAAA, 0xAAAA};
    MW_WritePalette(PAPER, 1, &black);
    MW_WritePalette(INK, 1, &grey);
}

void Con_Write(const char* text)
{
    if (!g_shown || !text) return;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            NewLine();
        } else if (*p == '\r') {
            g_col = 0;
        } else {
            if (g_col == CON_COLS) NewLine();
            g_cells[g_row][g_col] = *p;
            DrawCell(g_row, g_col);
            ++g_col;
        }
    }
}

bool Con_Shown() { return g_shown; }

void Con_Reset()
{
    g_shown = false;
    g_row = g_col = 0;
}

std::string Con_Row(int row)
{
    if (row < 0 || row >= CON_ROWS) return {};
    std::string s(g_cells[row], CON_COLS);
    const size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}
