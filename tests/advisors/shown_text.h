// What the office showed, read off the headless screen: a text in one of its
// windows, and the screen as it stood a second into a wait (a message box
// or a confirmation stands five seconds), to be held against the same box
// drawn afresh.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/VEXILGUI.h"
#include "engine/sosui.h"
#include "platform/framebuf.h"
#include "platform/mw.h"
#include "platform/plat.h"

// Whether the window shows exactly this text at x, y of its inside in this
// colour: the line's pixels against the same text written afresh on the
// window's ground (the shown pixels are put back).
inline bool WindowShows(TWindow* w, int x, int y, const char* text, uint8_t colour)
{
    const int width = 8 * int(std::strlen(text)), height = 10;
    const int sx = w->Head.X + 1 + x, sy = w->Head.Y + 1 + y;
    std::vector<uint8_t> shown;
    for (int yy = sy; yy < sy + height; ++yy)
        for (int xx = sx; xx < sx + width; ++xx) shown.push_back(MW_ScreenPixels[yy * MW_SCREEN_W + xx]);
    MW_PenColor(w->BackColour);
    MW_PaintRect(sx, sy, sx + width, sy + height);
    WindowText(w, x, y, text, colour);
    size_t i = 0;
    bool same = true;
    for (int yy = sy; yy < sy + height; ++yy)
        for (int xx = sx; xx < sx + width; ++xx, ++i) {
            same = same && MW_ScreenPixels[yy * MW_SCREEN_W + xx] == shown[i];
            MW_ScreenPixels[yy * MW_SCREEN_W + xx] = shown[i];
        }
    return same;
}

// The screen a second into the first wait after Start(): a poll hook takes
// it once.
struct TWaitShot {
    static TWaitShot& Now()
    {
        static TWaitShot shot;
        return shot;
    }
    uint32_t From = 0;
    std::vector<uint8_t> Screen;
    void (*Note)() = nullptr; // what else to note at that moment

    static void Take()
    {
        TWaitShot& s = Now();
        if (!s.Screen.empty() || SOSClock < s.From + 1000) return;
        s.Screen.assign(MW_ScreenPixels, MW_ScreenPixels + MW_SCREEN_W * MW_SCREEN_H);
        if (s.Note) s.Note();
    }
    static void Start(void (*note)() = nullptr)
    {
        Stop();
        Now().From = SOSClock;
        Now().Note = note;
        Plat_AddPollHook(Take);
    }
    static void Stop()
    {
        Plat_RemovePollHook(Take);
        Now().Screen.clear();
        Now().Note = nullptr;
    }
    // How many pixels of the window's place (its frame one pixel wider and
    // taller) differ between the screen taken and the screen now.
    static int Differ(const TWindow* w)
    {
        const std::vector<uint8_t>& was = Now().Screen;
        if (was.empty()) return -1;
        int n = 0;
        for (int y = w->Head.Y; y <= w->Head.Y + w->Head.H; y++)
            for (int x = w->Head.X; x <= w->Head.X + w->Head.W; x++)
                n += was[size_t(y) * MW_SCREEN_W + size_t(x)] != MW_ScreenPixels[size_t(y) * MW_SCREEN_W + size_t(x)];
        return n;
    }
};
