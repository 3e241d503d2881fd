// What the player sees and hears while a routine of the hub runs, taken at
// every poll of its waits: the palette's brightness each time it changes
// (with the tick it changed at), the master volume's falls, the busy
// pointer, and the kit's tracking and whether the pointer followed the mouse
// when the routine first waited. Shared by the hub's tests, which run the
// game in a child and report these as fields.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/sosui.h"
#include "game/game_run.h"
#include "platform/headless.h"
#include "platform/mw.h"
#include "platform/plat.h"
#include "platform/plat_backend.h"

namespace hubwatch {

struct TSeen {
    std::vector<long> Brightness;
    std::vector<uint32_t> Ticks; // when each brightness began
    int32_t LowestVolume = INT32_MAX;
    int32_t StartVolume = 0;
    int Falls = 0; // times the master volume went below where it started
    bool Below = false;
    bool Busy = false;
    // The tracking at the first poll (taken only when asked: the probe
    // moves the mouse).
    bool ProbeTracking = false;
    struct TTracking {
        int Kit = -1, Follows = -1;
    } FirstTracking;
};
inline TSeen g_seen;

inline long PaletteSum()
{
    TMwPaletteEntry p[256];
    MW_ReadPalette(0, 256, p);
    long sum = 0;
    for (const TMwPaletteEntry& e : p) sum += (e.red >> 8) + (e.green >> 8) + (e.blue >> 8);
    return sum;
}

// Whether the pointer follows the mouse: the mouse moved aside and back.
inline bool PointerFollows()
{
    int mx = 0, my = 0;
    MW_MouseAt(&mx, &my);
    const int tx = mx == 300 ? 310 : 300, ty = my == 250 ? 260 : 250;
    Headless_MoveMouse(tx, ty);
    int nx = 0, ny = 0, cx = 0, cy = 0;
    MW_MouseAt(&nx, &ny);
    MW_CursorPosition(&cx, &cy);
    Headless_MoveMouse(mx, my);
    return cx == nx && cy == ny;
}

// The kit's tracking flag and whether the pointer follows the mouse.
inline TSeen::TTracking Tracking() { return {int(GUI_TrackKitCursor), int(PointerFollows())}; }

// As the fields "<when>.kit" and "<when>.follows" ("kit" and "follows"
// without a when).
inline gamerun::TFields TrackingFields(const std::string& when, TSeen::TTracking t)
{
    const std::string at = when.empty() ? "" : when + ".";
    return {{at + "kit", t.Kit}, {at + "follows", t.Follows}};
}
inline gamerun::TFields TrackingFields(const std::string& when) { return TrackingFields(when, Tracking()); }

inline void Watch()
{
    const long b = PaletteSum();
    if (g_seen.Brightness.empty() || g_seen.Brightness.back() != b) {
        g_seen.Brightness.push_back(b);
        g_seen.Ticks.push_back(SOSClock);
    }
    g_seen.LowestVolume = std::min(g_seen.LowestVolume, DBASE_MasterVolume);
    const bool below = DBASE_MasterVolume < g_seen.StartVolume;
    if (below && !g_seen.Below) ++g_seen.Falls;
    g_seen.Below = below;
    g_seen.Busy = g_seen.Busy || GUI_CursorShape == CURSOR_BUSY;
    if (g_seen.ProbeTracking && g_seen.FirstTracking.Kit < 0) g_seen.FirstTracking = Tracking();
}

inline void StartWatching(bool probeTracking = false)
{
    g_seen = TSeen{};
    g_seen.ProbeTracking = probeTracking;
    g_seen.StartVolume = DBASE_MasterVolume;
    Plat_AddPollHook(Watch);
}
inline void StopWatching() { Plat_RemovePollHook(Watch); }

// From the darkest palette seen on, the picture only grows brighter.
inline bool OnlyRisesFromBlack()
{
    const auto& b = g_seen.Brightness;
    const auto darkest = std::min_element(b.begin(), b.end());
    return darkest != b.end() && *darkest == 0 && std::is_sorted(darkest, b.end());
}

// Whether the screen went black at any poll.
inline bool WentBlack()
{
    const auto& b = g_seen.Brightness;
    return std::find(b.begin(), b.end(), 0L) != b.end();
}

// How long the screen stood black before it was first lit again (-1: it
// never went black, or never came back).
inline int BlackTicks()
{
    const auto& b = g_seen.Brightness;
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i] == 0)
            return i + 1 < b.size() ? int(g_seen.Ticks[i + 1] - g_seen.Ticks[i]) : -1;
    return -1;
}

} // namespace hubwatch
