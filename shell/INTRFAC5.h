// Helpers every subsystem shares: the random draw, the number and money
// formats, country lookups, drawing that keeps the mouse cursor intact, the
// rectangle helpers and the weekly popularity update.
#pragma once
#include <cstdint>

struct TRect16 {
    int16_t Left, Top, Right, Bottom; // all four edges inclusive
};

// lo..hi. Each call is one draw of the run-time generator: write every draw
// as a statement of its own so the order of draws never depends on the compiler.
int16_t RandomRange(int16_t lo, int16_t hi);

char* FormatShortDollars(int16_t amount, char* buffer);
char* FormatShortNumber(int16_t value, char* buffer);
char* FormatDollars(int32_t amount, char* buffer);
char* FormatNumber(int32_t value, char* buffer);
char* FormatScaledDollars(double value, char* buffer);
char* FormatScaledNumber(double value, char* buffer);

int16_t MajorPowerSlot(int16_t country);
int16_t CountryRegion(int16_t country);

void DrawText(int16_t x, int16_t y, const char* text, int16_t colour);
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void ClipToRect(const TRect16* r);
void EraseRect(const TRect16* r);
void PaintRect(const TRect16* r);
void ScrollRect(const TRect16* r, int16_t dx, int16_t dy);
int32_t RectImageBytes(const TRect16* r);
void SaveRectImage(const TRect16* r, void* buffer);
void RestoreRectImage(const TRect16* r, const void* buffer);
void SetPlaneLayout(int32_t layout, void* bitmap);

void UpdatePopularity(int32_t parent);
