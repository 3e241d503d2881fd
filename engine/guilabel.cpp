// Label faces: the pictures of a button that no image archive holds, made
// when its screen is built, in the look of the archive's text buttons: a
// plate with a two-pixel bevel and the label centred line by line, lit
// under the pointer, pressed in and yellow when selected. The game font's
// glyphs are six pixels wide in cells of eight, so a label is laid out six
// pixels a character, as the archive's pictures are, unless its caller
// writes the same words over it in the font's own cells.
#include <cstdlib>
#include <cstring>
#include <map>

#include "engine/VEXILGUI.h"
#include "engine/guiprivate.h"
#include "engine/rleimage.h"
#include "platform/mw.h"

namespace {

struct TLook {
    uint8_t Light, Face, Shadow, Text;
};
// The palette entries of the archive's plain buttons in their three states
// (data/palette/fixed-indices.md, "button faces").
constexpr TLook kLooks[3] = {{6, 11, 232, 23}, {248, 84, 214, 255}, {15, 85, 165, 47}};
constexpr int kLineHeight = 10;

// The faces each labelled button was given, so that a new label frees the
// old one and nothing else.
std::map<const TPushButton*, TRleImage*> g_faces[3];

void DrawLabel(int w, int h, const char* label, int state, int advance)
{
    const TLook& look = kLooks[state];
    const bool pressed = state == 2;
    MW_PenColor(look.Face);
    MW_PaintRect(0, 0, w, h);
    for (int k = 0; k < 2; ++k) {
        MW_PenColor(pressed ? look.Shadow : look.Light);
        MW_PaintRect(k, k, w - k, k + 1);
        MW_PaintRect(k, k, k + 1, h - k);
        MW_PenColor(pressed ? look.Light : look.Shadow);
        MW_PaintRect(k, h - 1 - k, w - k, h - k);
        MW_PaintRect(w - 1 - k, k, w - k, h - k);
    }
    int lines = 1;
    for (const char* p = label; *p; ++p) lines += *p == '\n';
    const int o = pressed ? 1 : 0;
    int y = (h - lines * kLineHeight) / 2 + o;
    MW_PenColor(look.Text);
    MW_FillPattern(MW_PATTERN_CLEAR);
    MW_SetTextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    for (const char* line = label; line; y += kLineHeight) {
        const char* end = std::strchr(line, '\n');
        const int n = end ? int(end - line) : int(std::strlen(line));
        // A glyph stands in the middle of its cell of eight.
        int x = (w - n * advance) / 2 + o - (MW_CharWidth('M') - advance) / 2;
        for (int i = 0; i < n; ++i, x += advance) {
            MW_MoveTo(x, y);
            MW_DrawChar(static_cast<unsigned char>(line[i]));
        }
        line = end ? end + 1 : nullptr;
    }
}

TRleImage* MakeFace(int w, int h, const char* label, int state, int advance)
{
    TMwPortState saved;
    MW_SavePortState(&saved);
    TMwPort* port = NewOffscreenPort(MW_DEVICE_MEMORY, w, h);
    TRleImage* img = nullptr;
    if (port) {
        DrawLabel(w, h, label, state, advance);
        img = RleImageOfPixels(port->Bitmap->Pixels, w, h, port->Bitmap->RowBytes);
    }
    MW_RestorePortState(&saved);
    if (port) {
        MW_CloseBitmap(port->Bitmap);
        std::free(port->Bitmap);
        std::free(port);
    }
    return img;
}

} // namespace

void ForgetButtonLabel(const TPushButton* b)
{
    for (auto& faces : g_faces) faces.erase(b);
}

int SetButtonLabel(TPushButton* b, const char* label, int advance)
{
    if (!b || !label || advance <= 0) return -1;
    TRleImage* faces[3] = {};
    for (int s = 0; s < 3; ++s)
        if (!(faces[s] = MakeFace(b->Head.W, b->Head.H, label, s, advance))) {
            for (TRleImage* f : faces) FreeImage(f);
            return -1;
        }
    TRleImage* own[3] = {};
    for (int s = 0; s < 3; ++s) {
        auto it = g_faces[s].find(b);
        if (it != g_faces[s].end()) own[s] = it->second;
    }
    const bool ours = own[0] == b->NormalImage && own[1] == b->HoverImage && own[2] == b->SelectedImage;
    SetButtonImages(b, faces[0], faces[1], faces[2]);
    if (ours)
        for (TRleImage* f : own) FreeImage(f);
    for (int s = 0; s < 3; ++s) g_faces[s][b] = faces[s];
    return 0;
}
