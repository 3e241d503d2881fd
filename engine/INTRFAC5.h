// Helpers every subsystem shares: the number and money formats, drawing
// that keeps the mouse cursor intact, the rectangle helpers and the game font.
#pragma once
#include <cstdint>

struct TRect16 {
    int16_t Left, Top, Right, Bottom; // all four edges inclusive
};

char* FormatShortDollars(int16_t amount, char* buffer);
char* FormatShortNumber(int16_t value, char* buffer);
char* FormatDollars(int32_t amount, char* buffer);
char* FormatNumber(int32_t value, char* buffer);
char* FormatScaledDollars(double value, char* buffer);
char* FormatScaledNumber(double value, char* buffer);

void DrawText(int16_t x, int16_t y, const char* text, int16_t colour);
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void ClipToRect(const TRect16* r);
void EraseRect(const TRect16* r);
void PaintRect(const TRect16* r);
void ScrollRect(const TRect16* r, int16_t dx, int16_t dy);
int32_t RectImageBytes(const TRect16* r);
void SaveRectImage(const TRect16* r, void* buffer);
void RestoreRectImage(const TRect16* r, const void* buffer);
// A block for a saved screen area (RectImageBytes of its rectangle, or the
// pixels under a shape), counted in the "saved screen areas" pool until it
// is freed; null without memory.
void* NewScreenArea(int32_t bytes);
// Frees a block of NewScreenArea; null is harmless.
void FreeScreenArea(void* area);
// A NewScreenArea block holding the rectangle's pixels; null without memory.
void* SaveScreenArea(const TRect16* r);
void SetPlaneLayout(int32_t layout, void* bitmap);

// Reads at most 4000 bytes of a font file and makes it the current font;
// null (the current font stays) when nothing usable was read.
void* LoadGameFont(const char* path);
constexpr int GAME_FONT_MAX = 4000;
extern void* GAME_FontBlock;
