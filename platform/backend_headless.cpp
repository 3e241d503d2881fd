// The headless backend: no window, virtual time, input from tests and from
// the input script, screenshots as PNG files (the installer's text screen as
// text).
#include "platform/headless.h"

#include "platform/framebuf.h"
#include "platform/plat.h"
#include "platform/plat_backend.h"
#include "platform/textscr.h"

#include <png.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
uint32_t g_presents = 0;

// Resets the presents and the script, then loads the script VV_SCRIPT names; an unset or empty
// VV_SCRIPT runs with no script, and one that fails to load prints its error and makes init fail
// with -1.
int HeadlessInit()
{
    g_presents = 0;
    Headless_ResetScript();
    const char* script = std::getenv("VV_SCRIPT");
    if (script && *script && Headless_LoadScript(script) != 0) {
        std::fprintf(stderr, "VV_SCRIPT: %s\n", Headless_ScriptError().c_str());
        return -1;
    }
    return 0;
}

void HeadlessShutdown() { Headless_ResetScript(); }
int HeadlessOpenDisplay() { return 0; }
void HeadlessCloseDisplay() {}
void HeadlessPump() { Headless_RunDueScript(); }
void HeadlessPresent() { ++g_presents; }
void HeadlessWarp(int, int) {}
void HeadlessConfine(int, int, int, int) {}

// Virtual time jumps to the step at which a yielding wait would have seen
// the time come or the script's next input.
bool HeadlessRest(uint64_t untilUs, uint64_t leadUs)
{
    const uint64_t now = Plat_NowMicros();
    // The rest ends at whichever comes first: the caller's time or the script's next input.
    const uint64_t target = std::min(untilUs, Headless_NextScriptDue());
    // Nothing will ever come: a rest would never end (a yielding wait does
    // not either, but it can be watched).
    if (target <= now || target == UINT64_MAX)
        return false;
    // The wait is rounded up to whole yield steps: were the step 1000 µs, 2500 µs left would give
    // a span of 3000.
    const uint64_t span = (target - now + PLAT_YIELD_STEP_US - 1) / PLAT_YIELD_STEP_US * PLAT_YIELD_STEP_US;
    // A span no longer than the lead is left to the caller's own wait.
    if (span <= leadUs)
        return false;
    // Virtual time moves on by the span less the lead, in rest slices, so the caller's lead is
    // still to come when this returns.
    Plat_PassVirtualTime(span - leadUs, PLAT_REST_SLICE_US);
    if (Plat_DisplayOpen())
        Plat_Present();
    return true;
}
} // namespace

// The operations in the struct's order; the last, the wake-up, is null because no other thread
// waits here.
const PlatBackendOps Plat_HeadlessOps = {
    HeadlessInit, HeadlessShutdown, HeadlessOpenDisplay, HeadlessCloseDisplay,
    HeadlessPump, HeadlessPresent,  HeadlessWarp,        HeadlessConfine, HeadlessRest, nullptr,
};

// Each of the 256 entries becomes three bytes (red, green, blue), each through Plat_Intensity8.
void Plat_PaletteRgb8(const TMwPaletteEntry* pal, uint8_t* rgb768)
{
    for (int i = 0; i < 256; ++i) {
        rgb768[3 * i] = Plat_Intensity8(pal[i].red);
        rgb768[3 * i + 1] = Plat_Intensity8(pal[i].green);
        rgb768[3 * i + 2] = Plat_Intensity8(pal[i].blue);
    }
}

// ---- input ------------------------------------------------------------------

void Headless_MoveMouse(int x, int y) { Plat_InputMouseMotion(x, y); }

void Headless_PressButton(int buttons)
{
    // Doubling walks each bit from the left button up to the middle one, pressing those set in
    // buttons.
    for (int b = MW_BUTTON_LEFT; b <= MW_BUTTON_MIDDLE; b <<= 1)
        if (buttons & b)
            Plat_InputMouseButton(b, true);
}

void Headless_ReleaseButton(int buttons)
{
    for (int b = MW_BUTTON_LEFT; b <= MW_BUTTON_MIDDLE; b <<= 1)
        if (buttons & b)
            Plat_InputMouseButton(b, false);
}

void Headless_Click(int x, int y, int button)
{
    // Move, press and release come with no time passing between them.
    Headless_MoveMouse(x, y);
    Headless_PressButton(button);
    Headless_ReleaseButton(button);
}

void Headless_Key(uint16_t code) { Plat_InputKey(code, 0); }

int Headless_KeyByName(const char* name)
{
    int code = Headless_KeyCode(name);
    // An unknown name sends no key.
    if (code < 0)
        return -1;
    Headless_Key(static_cast<uint16_t>(code));
    return 0;
}

int Headless_Type(const char* text)
{
    std::vector<uint16_t> codes;
    for (const char* p = text; *p; ++p) {
        char one[2] = {*p, 0};
        // A newline is sent as Enter's key word 0x1C0D, scan code 0x1C with the character 0x0D.
        int code = *p == '\n' ? 0x1C0D : Headless_KeyCode(one);
        if (code < 0)
            return -1;
        codes.push_back(static_cast<uint16_t>(code));
    }
    // Keys go out only once every character has a code, so text with an unknown character sends
    // nothing.
    for (uint16_t c : codes)
        Headless_Key(c);
    return 0;
}

void Headless_SetMousePresent(bool present) { Plat_SetMousePresent(present); }

void Headless_StepMillis(uint32_t ms) { Plat_AdvanceMicros(static_cast<uint64_t>(ms) * 1000); }

uint32_t Headless_PresentCount() { return g_presents; }

// ---- screenshots ------------------------------------------------------------

namespace {
// The installer's text screen: its 25 rows as text, one line each.
int SaveTextScreen(const char* path)
{
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return -1;
    // Room for one row and its terminator; rows are read from 1 to GR_TEXT_ROWS.
    char row[GR_TEXT_COLS + 1];
    for (int r = 1; r <= GR_TEXT_ROWS; ++r) {
        GR_ReadRowText(r, row);
        std::fprintf(f, "%s\n", row);
    }
    // The close's result decides, so an error seen only when the file is flushed still gives -1.
    return std::fclose(f) == 0 ? 0 : -1;
}
} // namespace

int Headless_SaveScreenshot(const char* path)
{
    const size_t n = std::strlen(path);
    // A path ending in .txt (longer than the suffix alone) saves the text screen instead of a PNG.
    if (n > 4 && std::strcmp(path + n - 4, ".txt") == 0)
        return SaveTextScreen(path);
    // Static, so the whole frame stays off the stack.
    static uint8_t frame[MW_SCREEN_W * MW_SCREEN_H];
    MW_ComposeFrame(frame);
    uint8_t rgb[768];
    Plat_PaletteRgb8(MW_Palette, rgb);

    FILE* f = std::fopen(path, "wb");
    if (!f)
        return -1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(f);
        return -1;
    }
    // libpng reports an error by jumping back here; the struct is released and the half-written
    // file removed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::remove(path);
        return -1;
    }
    png_init_io(png, f);
    // An 8-bit palette image takes one byte per pixel, so each frame row is written as it is.
    png_set_IHDR(png, info, MW_SCREEN_W, MW_SCREEN_H, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color pal[256];
    for (int i = 0; i < 256; ++i)
        pal[i] = png_color{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
    png_set_PLTE(png, info, pal, 256);
    png_write_info(png, info);
    for (int y = 0; y < MW_SCREEN_H; ++y)
        png_write_row(png, frame + y * MW_SCREEN_W);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0 ? 0 : -1;
}
