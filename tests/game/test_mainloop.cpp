// The main loop's own rules, through the installed game started in a child
// and driven by scripted input through its own loop: the pointer's feedback
// on the maps (the crosshair, the country lit after a quarter second of
// rest, the title line, the selection by a press), the command box on the
// left edge and the Event Vortex host panel in the lower left corner with
// the clock they stop and give back, keys on the map and the System Menu's
// sequence, the services of a pass at their times, the Vortex's ambience and
// the click every press sounds. Each row is one thing the player does and
// what the screen and the loop's state show after it. Then presses on the
// command box over the map, on a new world of the game directory.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/INIT.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/cdrom.h"
#include "engine/lowlevel.h"
#include "engine/sosui.h"
#include "game/ENTRANC1.h"
#include "game/NIMBRA.h"
#include "game/debugmenu.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/world_setup.h"
#include "platform/fatal.h"
#include "platform/framebuf.h"
#include "platform/headless.h"
#include "platform/mw.h"
#include "platform/mw_input.h"
#include "sectors/AIDBOX.h"
#include "sectors/CFILL.h"
#include "sectors/mapfilter.h"
#include "sectors/overview.h"
#include "sectors/sectorbar.h"
#include "sectors/sectorservices.h"
#include "sectors/VORTEX1.h"
#include "shell/clock.h"
#include "shell/config.h"
#include "shell/curcountry.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "shell/sectorscreens.h"
#include "shell/status.h"
#include "shell/voicequeue.h"
#include "sim/POPWARN.h"
#include "sim/QSTUFF.h"

namespace fs = std::filesystem;

namespace {

using gameplay::Click;
using gameplay::Idle;
using gameplay::Move;
using gameplay::Play;
using gamerun::Row;

// The presses of these rows: 50 ms on the spot, held 50 ms.
constexpr gameplay::TClickTiming kQuick{50, 50};

// ---- the map as the child sees it ---------------------------------------------------

constexpr int16_t AFGHANISTAN = 0, BRAZIL = 19, FRANCE = 53, GERMANY = 58, US = 162;
constexpr int MAP_W = 640, MAP_H = 480;

// The countries the rows name, by the letter the rows use.
const std::map<char, int16_t> kCountries = {{'A', AFGHANISTAN}, {'B', BRAZIL}, {'F', FRANCE}, {'G', GERMANY}, {'U', US}};

struct TMapSeen {
    std::vector<int16_t> Owner;   // the country under each screen point of the map, -1 for none
    std::vector<uint8_t> Plain;   // the screen as the view opened
    std::map<char, std::pair<int, int>> At; // a point well inside each country, and 'S' the sea
} g_map;

int16_t OwnerAt(int x, int y) { return g_map.Owner[size_t(y) * MAP_W + size_t(x)]; }

// Where the crosshair's lines lie, as far as the loop says one is drawn.
bool OnCrosshair(int x, int y)
{
    return GameState.CrosshairDrawn && (x == GameState.CrosshairX || y == GameState.CrosshairY);
}

// The map of the view on show: who owns each point, the picture, and the
// points the rows aim at (the middle of each country's longest run; for the
// sea a point whose neighbourhood of 6 pixels is all sea).
void SeeTheMap()
{
    g_map.Owner.assign(size_t(MAP_W) * MAP_H, -1);
    for (int y = MapRect.Top; y < MapRect.Bottom; ++y)
        for (int x = MapRect.Left; x < MapRect.Right; ++x) g_map.Owner[size_t(y) * MAP_W + size_t(x)] = CountryAtPoint(int16_t(x), int16_t(y));
    g_map.Plain.assign(MW_ScreenPixels, MW_ScreenPixels + MAP_W * MAP_H);
    g_map.At.clear();
    for (const auto& [tag, c] : kCountries) {
        int x = 0, y = 0;
        if (gameplay::LongestRunMiddle(c, &x, &y)) g_map.At[tag] = {x, y};
    }
    for (int y = MapRect.Top + 20; y < MapRect.Bottom - 20 && !g_map.At.count('S'); y += 3)
        for (int x = MapRect.Left + 20; x < MapRect.Right - 20; x += 3) {
            bool sea = true;
            for (int dy = -6; dy <= 6 && sea; ++dy)
                for (int dx = -6; dx <= 6 && sea; ++dx) sea = OwnerAt(x + dx, y + dy) == -1;
            if (sea) {
                g_map.At['S'] = {x, y};
                break;
            }
        }
}
// A point whose eight neighbours lie in its own country: the country's
// fill and its rows agree there.
bool Inland(int x, int y)
{
    const int16_t c = OwnerAt(x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (OwnerAt(x + dx, y + dy) != c) return false;
    return true;
}

// How a country stands on the screen, off the crosshair's lines: "hover"
// all in the hover colour, "select" all in the selection colour; under a
// filter overlay or the war room's troop display "own" all in its colour
// of the mode; else "plain" in neither (and "same" when as the view opened
// it); "mixed", or "off" when the map does not show it.
std::string CountryLooks(int16_t c)
{
    int n = 0, hover = 0, select = 0, same = 0, own = 0;
    for (int y = MapRect.Top; y < MapRect.Bottom; ++y)
        for (int x = MapRect.Left; x < MapRect.Right; ++x) {
            if (OwnerAt(x, y) != c || OnCrosshair(x, y) || !Inland(x, y)) continue;
            const uint8_t p = MW_ScreenPixels[y * MAP_W + x];
            ++n;
            hover += p == GameState.HoverColour;
            select += p == GameState.SelectColour;
            same += p == g_map.Plain[size_t(y) * MAP_W + size_t(x)];
            own += p == MAP_CountryColour[c];
        }
    if (n == 0) return "off";
    if (hover == n) return "hover";
    if (select == n) return "select";
    if (MAP_FilterShown || WARROOM_TroopDisplay) return own == n ? "own" : "mixed";
    if (hover == 0 && select == 0) return same == n ? "same" : "plain";
    return "mixed";
}

// The troop deployment legend's note, as last drawn.
std::string g_legend;
std::string g_readout;
void NoteText(const TMwPort*, const TMwRect*, const char* text, int length)
{
    const std::string t(text, size_t(length));
    if (t.find("troops outside") != std::string::npos || t.find("Troop Deployment") != std::string::npos) g_legend = t;
    // The war room's readout: the first LER label drawn since the row began.
    if (g_readout.empty() && t.find("LER:") != std::string::npos) g_readout = t.substr(t.find_first_not_of(' '));
}

std::string Point(char tag)
{
    const auto it = g_map.At.find(tag);
    return it == g_map.At.end() ? "move 0 0\n" : Move(it->second.first, it->second.second);
}
// A point dx to the right of a country's point.
std::string PointBy(char tag, int dx)
{
    const auto it = g_map.At.find(tag);
    return it == g_map.At.end() ? "move 0 0\n" : Move(it->second.first + dx, it->second.second);
}
std::string ClickAt(char tag, int settle = 1000)
{
    const auto it = g_map.At.find(tag);
    return it == g_map.At.end() ? "" : Click(it->second.first, it->second.second, settle, kQuick);
}

// The present figures of the selected country move on (as a month's turn
// moves them) while its overview is on show.
void SetCurrentMilitary(double spending) { PutF64(CUR_CountryRec + 112, spending); }

// ---- the rows --------------------------------------------------------------------------

struct TRow {
    const char* Name;
    std::function<std::string()> Input;
    std::string Expect; // "name=value" fields joined by '|'
    bool NewView = false; // the row opens another view: the map is seen anew after it
};

// Where things are on the map screens (the middle of each control).
constexpr int kWorldX = 594, kWorldY = 165, kRegionalX = 605, kRegionalY = 212, kOverviewX = 595, kOverviewY = 247;

std::vector<TRow> Rows()
{
    return {
        // Onto Germany for less than a quarter second: nothing lit, the
        // crosshair at the pointer in place of the hidden cursor.
        {"world: onto Germany for 0.2 s", [] { return Point('G') + Idle(200); },
         "screen=201|hover=-1|pointer=-1|current=162|G=same|U=select|active=1|drawn=1|at=pointer|cursor=hidden"},
        // A quarter second of rest lights it in the hover colour and names
        // it with its region on the status line; the crosshair stands.
        {"world: resting on Germany", [] { return Idle(300); },
         "hover=58|pointer=58|G=hover|U=select|status=Germany / Western Europe|drawn=1|at=pointer"},
        // Another country takes the light; Germany's own pixels come back.
        {"world: onto France, resting", [] { return Point('F') + Idle(600); },
         "hover=53|pointer=53|G=same|F=hover|U=select|status=France / Western Europe|drawn=1|at=pointer"},
        // Country 0 is lit and put back as any other: from it onto the
        // sea, onto a button, onto another country.
        {"world: onto Afghanistan, resting", [] { return Point('A') + Idle(600); },
         "hover=0|pointer=0|A=hover|F=same|U=select"},
        {"world: from Afghanistan onto the sea, resting", [] { return Point('S') + Idle(600); },
         "hover=-1|pointer=-1|A=same|U=select|status=United States / North America"},
        {"world: resting on Afghanistan, then onto the world view's button",
         [] { return Point('A') + Idle(600) + Move(kWorldX, kWorldY) + Idle(100); },
         "hover=-1|pointer=-1|A=same|U=select|active=0|cursor=shown"},
        // A move in popularity holds its line on the status bar for three
        // seconds; a country lit meanwhile is named at once all the same.
        {"world: onto Brazil, a move in popularity, resting",
         [] {
             Play(Point('B') + Idle(50));
             ShowPopularityChange(SOSClock, -1, 0, 1.0, -1, 3, -1, -1);
             return Idle(600);
         },
         "hover=19|B=hover|status=Brazil / Northern South America"},
        {"world: resting on Afghanistan, then on Germany", [] { return Point('A') + Idle(600) + Point('G') + Idle(600); },
         "hover=58|pointer=58|A=same|G=hover|U=select|status=Germany / Western Europe"},
        // The command box opened over the map keeps the light where it is;
        // leaving the box for the sea takes it off.
        {"world: the left edge with Germany lit", [] { return Move(2, 200) + Idle(1500); },
         "box=1|hover=58|G=hover"},
        {"world: from the box onto the world view's button", [] { return Move(kWorldX, kWorldY) + Idle(600); },
         "box=0|hover=-1|pointer=-1|G=same|U=select|cursor=shown"},
        // Aid changed in the box over the world map: the map stays as it is
        // when the box closes (only the country overview is built again).
        {"world: the box, humanitarian aid one up, off the box",
         [] {
             return Move(2, 200) + Idle(1500) + Move(40, 100) + Idle(500) + Click(61, 72, 500, kQuick) +
                    Move(kWorldX, kWorldY) + Idle(1000);
         },
         "screen=201|box=0|G=same|F=same|B=same|U=select"},
        // Onto the sea: the light goes, the selected country stays lit and
        // is named again.
        {"world: onto the sea, resting", [] { return Point('S') + Idle(600); },
         "hover=-1|pointer=-1|F=same|G=same|U=select|status=United States / North America|drawn=1|at=pointer"},
        // From a lit country onto a button: the light goes at once, the
        // crosshair gives way to the cursor.
        {"world: resting on Brazil, then onto the world view's button",
         [] { return Point('B') + Idle(600) + Move(kWorldX, kWorldY) + Idle(100); },
         "hover=-1|pointer=-1|B=same|U=select|active=0|drawn=0|cursor=shown"},
        // A press at once on a country selects it: lit in the selection
        // colour and named; the United States' picture comes back.
        {"world: a quick press on Germany", [] { return ClickAt('G', 300); },
         "current=58|hover=-1|pointer=-1|G=select|U=plain|status=Germany / Western Europe|active=1|drawn=1|at=pointer"},
        // The selected country is never lit as hovered.
        {"world: resting on Germany, the selected country", [] { return Idle(600); },
         "current=58|hover=-1|pointer=-1|G=select"},
        // A press on the sea selects nothing.
        {"world: a press on the sea", [] { return ClickAt('S', 600); },
         "current=58|hover=-1|pointer=-1|G=select|status=Germany / Western Europe"},
        // A press on France while Brazil is lit: France is selected, Brazil
        // and Germany come back as they were.
        {"world: resting on Brazil, then a press on France",
         [] { return Point('B') + Idle(600) + ClickAt('F', 600); },
         "current=53|hover=-1|pointer=-1|B=same|G=same|F=select|status=France / Western Europe"},
        // Germany lit and named, then a move in popularity takes the status
        // line for three seconds: a press where the pointer rests selects
        // Germany and names it again at once.
        {"world: resting on Germany, a move in popularity, a press",
         [] {
             Play(Point('G') + Idle(600));
             ShowPopularityChange(SOSClock, -1, 0, 1.0, -1, 3, -1, -1);
             return "press\nwait 50\nrelease\n" + Idle(600);
         },
         "current=58|G=select|F=same|status=Germany / Western Europe"},
        {"world: a press on France again", [] { return ClickAt('F', 600); },
         "current=53|F=select|G=same|status=France / Western Europe"},
        // The regional view shows the crosshair too.
        {"regional view of Western Europe", [] { return Click(kRegionalX, kRegionalY, 4000, kQuick); },
         "screen=202|current=53|active=0|cursor=shown", true},
        {"regional: resting on Germany", [] { return Point('G') + Idle(600); },
         "screen=202|hover=58|G=hover|F=select|active=1|drawn=1|at=pointer|cursor=hidden|status=Germany / Western Europe"},
        // A step within the lit country: the crosshair follows the pointer.
        {"regional: a step within Germany", [] { return PointBy('G', 2) + Idle(600); },
         "hover=58|G=hover|drawn=1|at=pointer|cursor=hidden"},
        {"regional: onto the sea, resting", [] { return Point('S') + Idle(600); },
         "hover=-1|pointer=-1|G=same|F=select|status=France / Western Europe|drawn=1|at=pointer"},
        // The overview shows no map: no crosshair, the cursor stays.
        {"overview", [] { return Click(kOverviewX, kOverviewY, 5000, kQuick) + Move(300, 200) + Idle(600); },
         "screen=203|active=0|drawn=0|cursor=shown", true},
        // Aid changed in the box over the overview: the picture is built
        // again from the present figures, the cursor shown again after it.
        // France's military spending has fallen under ten million since the
        // picture was drawn: its city stands on the lowest of the military's
        // seven rungs (bounds 1e7 .. 1e12).
        {"overview: the box, humanitarian aid one up, off the box",
         [] {
             SetCurrentMilitary(5e6);
             return Move(2, 200) + Idle(1500) + Move(40, 100) + Idle(500) + Click(61, 72, 500, kQuick) +
                    Move(300, 200) + Idle(1000);
         },
         "screen=203|box=0|cursor=shown|military=0"},
        // The box opened and left with no aid changed: the picture stays as
        // drawn, though the spending has since risen to five trillion (the
        // top rung, 6).
        {"overview: the box opened and left unchanged",
         [] {
             SetCurrentMilitary(5e12);
             return Move(2, 200) + Idle(1500) + Move(300, 200) + Idle(1000);
         },
         "screen=203|box=0|cursor=shown|military=0"},
        {"world again", [] { return Click(kWorldX, kWorldY, 4000, kQuick); }, "screen=201|current=53", true},
        // The filter panel: the left edge opens no command box under it.
        {"world: the filter panel", [] { return Click(158, 438, 2000, kQuick); }, "panel=1|box=0"},
        {"world: the pointer at the left edge under the filter panel", [] { return Move(2, 200) + Idle(1000); },
         "panel=1|box=0"},
        // Under a colouring mode's overlay a light goes by repainting the
        // country in its colour of the mode.
        {"world: a colouring mode", [] { return Click(238, 459, 1500, kQuick); }, "filter=1|colours=changed"},
        {"world: resting on Germany under the overlay", [] { return Point('G') + Idle(600); },
         "hover=58|G=hover|F=own|B=own|colours=kept"},
        {"world: onto Brazil under the overlay", [] { return Point('B') + Idle(600); }, "hover=19|G=own|B=hover|F=own"},
        {"world: onto the sea under the overlay", [] { return Point('S') + Idle(600); },
         "hover=-1|pointer=-1|G=own|B=own|F=select|status=France / Western Europe"},
        {"world: a press on Germany under the overlay", [] { return ClickAt('G', 600); },
         "current=58|G=select|F=own|B=own|status=Germany / Western Europe|colours=kept"},
        // Country 0 is a country as any other.
        {"world: a press on Afghanistan under the overlay", [] { return ClickAt('A', 600); }, "current=0|A=select|G=own"},
        {"world: a press on Germany under the overlay again", [] { return ClickAt('G', 600); }, "current=58|A=own|G=select"},
        {"world: the filter panel closed", [] { return Click(158, 438, 2000, kQuick); }, "panel=0"},
        // The war room's map takes the crosshair, the light and the press.
        {"war room", [] { return Click(538, 86, 8000, kQuick); }, "screen=601", true},
        {"war room: resting on Brazil", [] { return Point('B') + Idle(600); },
         "screen=601|hover=19|B=hover|active=1|drawn=1|at=pointer|cursor=hidden|status=Brazil / Northern South America"},
        // A press selects and shows the country's LER and Tech, or the
        // United States' alone (" U.S. LER:" first).
        {"war room: a press on Brazil", [] { return ClickAt('B', 1000); }, "current=19|B=select|hover=-1|readout=LER:"},
        {"war room: a press on the United States", [] { return ClickAt('U', 1000); },
         "current=162|U=select|B=same|readout=U.S. LER:"},
        {"war room: a press on Brazil again", [] { return ClickAt('B', 1000); }, "current=19|B=select|U=same|readout=LER:"},
        // Under the peace filter a press selects as on a filter overlay; the
        // colours stay the filter's.
        {"war room: the peace filter", [] { return Click(554, 279, 2000, kQuick) + "key Enter\n" + Idle(2000); },
         "troops=1|second=0|B=select"},
        {"war room: a press on France under the peace filter", [] { return ClickAt('F', 1000); },
         "current=53|F=select|B=own|colours=kept|legend=|readout="},
        // Under the troop movement filter the map is recoloured for the
        // troops of the country selected: the United States' abroad.
        {"war room: the troop movement filter",
         [] { return Click(604, 279, 2000, kQuick) + "key Enter\n" + Idle(2000); },
         "troops=1|second=1"},
        {"war room: a press on the United States under the troop movement filter", [] { return ClickAt('U', 1000); },
         "current=162|U=select|legend=The United States has no troops outside its borders.|status=United States / North America"},
        // The jump bar's CIA World FactBook point (21 x 26 at 600, 31), and
        // the sector's exit (48 x 40 at 587, 434) back to its door.
        {"war room: the FactBook's jump point", [] { return Click(610, 44, 8000, kQuick); }, "screen=301"},
        {"FactBook: the exit", [] { return Click(611, 454, 8000, kQuick); }, "screen=300"},
    };
}
// The map child: each row's input, then what the screen and the loop show.
void MapChild()
{
    gameplay::StartAsPlayer(1);
    // The world waits: no event of its own comes between the rows.
    GameState.ClockOn = 0;
    GameState.ClockIsRunning = 0;
    MW_SetTextHook(NoteText);
    Play(Click(320, 290, 9000, kQuick)); // the maps door: the world view
    Play(Move(560, 300) + Idle(600));
    SeeTheMap();
    Row("start").Set("screen", GameState.ScreenCode).Set("sea", g_map.At.count('S'));
    std::string colours; // the countries' colours as the row before left them
    for (const TRow& row : Rows()) {
        g_readout.clear();
        Play(row.Input());
        {
            Row r(row.Name);
            r.Set("screen", GameState.ScreenCode)
                .Set("hover", GameState.HoverCountry)
                .Set("pointer", GameState.PointerCountry)
                .Set("current", GameState.CurrentCountry)
                .Set("status", StatusText)
                .Set("active", GameState.CrosshairActive)
                .Set("drawn", GameState.CrosshairDrawn)
                .Set("at", GameState.CrosshairX == GameState.PointerX && GameState.CrosshairY == GameState.PointerY
                               ? "pointer"
                               : "elsewhere")
                .Set("cursor", MW_CursorLevel() < 0 ? "hidden" : "shown");
            for (const auto& [tag, c] : kCountries) r.Set(std::string(1, tag), CountryLooks(c));
            const std::string now(reinterpret_cast<const char*>(MAP_CountryColour), sizeof MAP_CountryColour);
            r.Set("filter", MAP_FilterShown)
                .Set("panel", MAP_FilterPanelOpen)
                .Set("box", AIDBOX_AidWindowShown)
                .Set("troops", WARROOM_TroopDisplay)
                .Set("second", WARROOM_TroopDisplayKind2)
                .Set("colours", now == colours ? "kept" : "changed")
                .Set("legend", g_legend)
                .Set("readout", g_readout)
                .Set("military", CITY_Levels[CITY_MILITARY]);
            colours = now;
        }
        if (row.NewView) {
            Play(Move(560, 300) + Idle(600));
            SeeTheMap();
        }
    }
    ExitProgram(0);
}

// ---- the command box and the host panel -----------------------------------------------

// The command box on the left edge (5 x 400 at 0, 0, 96 wide while open)
// and the Event Vortex host panel on the lower left corner (90 x 120 at 0,
// 407), on the world map: each stops the clock and gives it back as it
// found it when the pointer leaves.
void ClockRunning() { SetClockRunning(1); }
void ClockStopped() { SetClockRunning(0); }

// A point of the host corner with no control over it.
int g_cornerX = 45, g_cornerY = 440;
std::string ToCorner() { return Move(g_cornerX, g_cornerY); }

struct TBoxRow {
    const char* Name;
    std::string Input;
    std::string Expect;
    void (*Before)() = nullptr;
};

std::vector<TBoxRow> BoxRows()
{
    return {
        {"clock running: the left edge", Move(2, 200) + Idle(1500), "box=1|host=0|running=0", ClockRunning},
        // Onto the box's own controls, inside the widened zone: it stays.
        {"clock running: onto the box's controls", Move(60, 100) + Idle(1000), "box=1|host=0|running=0"},
        // The host corner closes the box first, giving the clock back, then
        // opens the panel, which stops it again.
        {"clock running: from the box onto the host corner", ToCorner() + Idle(1500),
         "box=0|host=1|running=0|cursor=shown|active=0"},
        {"clock running: back on the map", Move(300, 200) + Idle(1500), "box=0|host=0|running=1"},
        {"clock stopped: the left edge", Move(2, 200) + Idle(1500), "box=1|host=0|running=0", ClockStopped},
        {"clock stopped: from the box onto the host corner", ToCorner() + Idle(1500),
         "box=0|host=1|running=0|cursor=shown|active=0"},
        {"clock stopped: back on the map", Move(300, 200) + Idle(1500), "box=0|host=0|running=0"},
        {"clock running: the host corner from the map", ToCorner() + Idle(1500),
         "box=0|host=1|running=0|cursor=shown|active=0", ClockRunning},
        {"clock running: from the host corner onto the map", Move(300, 200) + Idle(1500), "box=0|host=0|running=1"},
        {"clock running: the left edge again", Move(2, 200) + Idle(1500), "box=1|running=0"},
        {"clock running: off the box onto the map", Move(300, 200) + Idle(1500), "box=0|running=1"},
    };
}

void BoxChild()
{
    gameplay::StartAsPlayer(1);
    GameState.ClockOn = 0;
    GameState.ClockIsRunning = 0;
    Play(Click(320, 290, 9000, kQuick)); // the maps door: the world view
    // The clock runs a game hour a second over an empty queue: nothing of
    // the world's own comes between the rows.
    QSTUFF_QueueCount = 0;
    GameState.ClockSpeed = 1;
    GameState.ClockOn = 1;
    gameplay::HostCornerPoint(&g_cornerX, &g_cornerY);
    Row("start").Set("screen", GameState.ScreenCode);
    for (const TBoxRow& row : BoxRows()) {
        if (row.Before) row.Before();
        Play(row.Input);
        Row(row.Name)
            .Set("box", AIDBOX_AidWindowShown)
            .Set("host", VirtualHostOpen)
            .Set("running", GameState.ClockIsRunning)
            .Set("on", GameState.ClockOn)
            .Set("cursor", MW_CursorLevel() < 0 ? "hidden" : "shown")
            .Set("active", GameState.CrosshairActive);
    }
    ExitProgram(0);
}

// ---- keys on the map and the System Menu's sequence -------------------------------------

// On the map a key takes the crosshair down and puts it back where it
// stood, the mouse with it; on the System Menu the secret sequence of Alt
// keys plays the traitor's departure film (its "_acc" animation), a key that
// breaks it goes to the hot keys and the sequence starts over.

// How often the game opened a file whose name ends so, by its own list of
// the files it opened.
int Opened(const char* ending)
{
    std::ifstream in(std::getenv("VV_FILE_LOG"));
    int n = 0;
    const std::string end = ending;
    for (std::string line; std::getline(in, line);) {
        for (char& ch : line) ch = char(std::tolower((unsigned char)ch));
        n += line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
    }
    return n;
}

std::string Keys(const std::vector<const char*>& keys)
{
    std::string s;
    for (const char* k : keys) s += gameplay::Key(k) + gameplay::Wait(300);
    return s + Idle(3000);
}
std::string KeysAndMoves(const std::vector<const char*>& keys)
{
    std::string s;
    int x = 300;
    for (const char* k : keys) s += gameplay::Key(k) + gameplay::Wait(150) + Move(x += 7, 250) + gameplay::Wait(150);
    return s + Idle(3000);
}
const std::vector<const char*> kSequence = {"Alt+K", "Alt+E", "Alt+S", "Alt+T", "Alt+R",
                                            "Alt+E", "Alt+L", "Alt+F", "Alt+O", "Alt+X"};

void ClockAtThree() { GameState.ClockSpeed = 3; }
void ScreenCaptureOn() { GameState.DevScreenCapture = 1; }
// Sequences a build may set: three keys, and eleven with no end mark (the
// tenth key ends it whatever the eleventh holds).
void ThreeKeySequence()
{
    const uint16_t keys[11] = {uint16_t(Headless_KeyCode("Alt+A")), uint16_t(Headless_KeyCode("Alt+B")),
                               uint16_t(Headless_KeyCode("Alt+C")), 0, uint16_t(Headless_KeyCode("Alt+D"))};
    std::memcpy(GameConfig.KESTRELFOX, keys, sizeof keys);
}
void ElevenKeySequence()
{
    for (int i = 0; i < 11; ++i) GameConfig.KESTRELFOX[i] = uint16_t(Headless_KeyCode(kSequence[i % 10]));
}

struct TKeyRow {
    const char* Name;
    std::string Input;
    std::string Expect;
    void (*Before)() = nullptr;
};

std::vector<TKeyRow> KeyRows()
{
    std::vector<const char*> broken = {"Alt+K", "Alt+E", "c", "1"};
    std::vector<const char*> again = {"Alt+K"};
    again.insert(again.end(), kSequence.begin(), kSequence.end());
    return {
        // The clock dialog by its key over the map: the crosshair and the
        // mouse stand where they stood, the cursor hidden once under it, and
        // shown again off the map.
        {"world: the pointer on the map, C then 1", Move(300, 200) + Idle(600) + Keys({"c", "1"}),
         "screen=201|speed=1|drawn=1|crosshair=300,200|mouse=300,200|level=-1|active=1", ClockAtThree},
        {"world: off the map", Move(560, 300) + Idle(600), "drawn=0|level=0|active=0"},
        // The developer's screen capture (F10) leaves the mouse in the corner;
        // the loop brings it back under the crosshair. Its window's button,
        // pressed, took the hover off the map meanwhile: the cursor is still
        // hidden only once, and shown off the map.
        {"world: the pointer on the map, F10, its window closed, Space",
         Move(250, 150) + Idle(600) + gameplay::Key("F10") + gameplay::Wait(500) + Click(115, 245, 500, kQuick) +
             Keys({"Space"}),
         "screen=201|drawn=1|crosshair=250,150|mouse=250,150|level=-1|active=1", ScreenCaptureOn},
        {"world: off the map after F10", Move(560, 300) + Idle(600), "drawn=0|level=0|active=0"},
        {"world: the jump bar's system point", Click(574, 106, 8000, kQuick), "screen=501|departure=0"},
        // The first keys typed on the System Menu since the start.
        {"System Menu: the sequence", Keys(kSequence), "screen=501|departure=1"},
        // A key that breaks the sequence reaches the hot keys: C the clock
        // dialog, 1 its answer. The sequence then starts from its first key.
        {"System Menu: Alt+K, Alt+E, then C and 1", Keys(broken), "screen=501|departure=0|speed=1", ClockAtThree},
        {"System Menu: the sequence again", Keys(kSequence), "departure=1"},
        // Mouse moves between its keys are no keys: the sequence holds.
        {"System Menu: the sequence, the mouse moved between its keys", KeysAndMoves(kSequence), "departure=1"},
        {"System Menu: Alt+K, Alt+E alone", Keys({"Alt+K", "Alt+E"}), "departure=0"},
        // After two keys of it, a first key breaks the sequence as any other.
        {"System Menu: Alt+K, then the sequence", Keys(again), "departure=1"},
        {"System Menu: a sequence of three keys", Keys({"Alt+A", "Alt+B", "Alt+C"}), "departure=1", ThreeKeySequence},
        {"System Menu: a sequence of eleven keys, ten typed", Keys(kSequence), "departure=1", ElevenKeySequence},
    };
}

void KeysChild()
{
    gameplay::StartAsPlayer(3); // the Gambit: a traitor to leave
    GameState.ClockOn = 0;
    GameState.ClockIsRunning = 0;
    Play(Click(320, 290, 9000, kQuick)); // the maps door: the world view
    Row("start").Set("screen", GameState.ScreenCode);
    const TGameConfig shipped = GameConfig;
    for (const TKeyRow& row : KeyRows()) {
        const int departures = Opened("_acc.flc");
        if (row.Before) row.Before();
        Play(row.Input);
        int x = 0, y = 0;
        MW_CursorPosition(&x, &y);
        Row(row.Name)
            .Set("screen", GameState.ScreenCode)
            .Set("departure", Opened("_acc.flc") - departures)
            .Set("speed", GameState.ClockSpeed)
            .Set("drawn", GameState.CrosshairDrawn)
            .Set("crosshair", std::to_string(GameState.CrosshairX) + "," + std::to_string(GameState.CrosshairY))
            .Set("mouse", std::to_string(x) + "," + std::to_string(y))
            .Set("level", MW_CursorLevel())
            .Set("active", GameState.CrosshairActive);
        GameState.ClockOn = 0;
    }
    GameConfig = shipped;
    ExitProgram(0);
}


// ---- the services of a pass --------------------------------------------------------------

// The services of a pass, each at its own time: the CD transfer one piece
// every StreamBufferMs - 24 ticks, the developer's readouts, the voice queue
// one clip after another.
struct TWatch {
    // The CD transfer: the ticks from the request to its first piece and
    // between the pieces moved, each distinct gap once, and the most pieces
    // moved in one tick.
    uint32_t QueuedAt = 0;
    int64_t First = -1;
    int32_t LastBytes = -1;
    uint32_t LastPiece = 0;
    std::set<uint32_t> Gaps;
    int PiecesThisTick = 0, MostInATick = 0;
    uint32_t Tick = 0;
    bool Done = false;
    // The readouts drawn: the free memory's times and where each was put.
    std::vector<uint32_t> Readouts;
    std::string MemoryText, PixelText;
    int MemoryLeft = 0, MemoryTop = 0, MemoryWidth = 0, PixelLeft = 0, PixelTop = 0;
    // The voice queue: entries taken, taken while a clip sounded, and the
    // longest wait from a clip's end to the next entry's start.
    int32_t LastCount = 0;
    uint8_t LastSounding = 0;
    int Taken = 0, TakenWhileSounding = 0;
    uint64_t EndedAt = 0, LongestGap = 0;
    int32_t Volume = -1; // the start volume of the last clip heard
} g_watch;

void WatchServices()
{
    TWatch& w = g_watch;
    if (CD_CurRequest && CD_CurRequest->BytesDone != w.LastBytes) {
        if (SOSClock != w.Tick) w.Tick = SOSClock, w.PiecesThisTick = 0;
        w.MostInATick = std::max(w.MostInATick, ++w.PiecesThisTick);
        if (w.LastBytes > 0) w.Gaps.insert(SOSClock - w.LastPiece);
        else w.First = SOSClock - w.QueuedAt;
        w.LastBytes = CD_CurRequest->BytesDone;
        w.LastPiece = SOSClock;
    }
    if (VOICE_QueueCount < w.LastCount) {
        ++w.Taken;
        w.TakenWhileSounding += w.LastSounding;
        if (w.EndedAt) w.LongestGap = std::max(w.LongestGap, Plat_NowMicros() - w.EndedAt);
        w.EndedAt = 0;
    }
    if (w.LastSounding && !VOICE_Sounding) w.EndedAt = Plat_NowMicros();
    if (VOICE_Sounding && VOICE_Handle.Index < DBASE_ACTIVE_SLOTS)
        if (const TActiveSample* s = DBASE_ActiveSamples[VOICE_Handle.Index]; s && s->Start) w.Volume = s->Start->volume;
    w.LastCount = VOICE_QueueCount;
    w.LastSounding = VOICE_Sounding;
}

void NoteReadout(const TMwPort*, const TMwRect* cells, const char* text, int length)
{
    const std::string t(text, size_t(length));
    if (cells->Top == 2 && !t.empty() && std::isdigit((unsigned char)t[0])) {
        g_watch.Readouts.push_back(SOSClock);
        g_watch.MemoryText = t;
        g_watch.MemoryLeft = cells->Left, g_watch.MemoryTop = cells->Top, g_watch.MemoryWidth = cells->Right - cells->Left;
    }
    if (t.rfind("(", 0) == 0 && t.find(") = ") != std::string::npos) {
        g_watch.PixelText = t;
        g_watch.PixelLeft = cells->Left, g_watch.PixelTop = cells->Top;
    }
}

// The finished request is the caller's to release.
void CdDone(TCDRequest* r)
{
    g_watch.Done = true;
    ReleaseCDRequest(r);
}

// A file of eight transfer pieces, queued as the game queues music for memory.
void QueueTransfer(int32_t streamBufferMs)
{
    GameConfig.StreamBufferMs = streamBufferMs;
    std::ofstream("cdpiece.bin", std::ios::binary) << std::string(size_t(CD_TransferSize) * 8, 'x');
    g_watch.QueuedAt = SOSClock;
    QueueCDRequest(nullptr, "cdpiece.bin", 0, -1, CDF_TOMEMORY | CDF_ALLOCBUFFER, int8_t(-128), nullptr, CdDone);
}
void TransferEvery400() { QueueTransfer(424); }
void TransferEvery401() { QueueTransfer(425); }

// The free-memory readout over a blotted corner of the screen, which its
// blanking takes away.
void FreeMemoryReadout()
{
    TMwPortState saved;
    MW_SavePortState(&saved);
    MW_PenColor(9);
    MW_PaintRect(270, 0, 370, 14);
    MW_RestorePortState(&saved);
    // A background colour left set by what drew last: the readout blanks
    // its strip in black all the same.
    MW_BackColor(9);
    DEV_ShowFreeMemory = 1;
}
void PixelReadout() { DEV_ShowPixel = 1; }

const char* const kClip = "C:\\VV\\sysvoice\\sysadv1.cmp";
void TwoClips()
{
    QueueVoiceMessage(kClip, VOICE_CLIP, 0, 0, 0, -1);
    QueueVoiceMessage(kClip, VOICE_CLIP, 0, 0, 0, -1);
}
// A clip for when the clock runs, while it stands: the queue goes idle.
void ClipForTheClock()
{
    SetClockRunning(0);
    QueueVoiceMessage(kClip, VOICE_CLIP, VOICE_CLOCK_ONLY, 0, 0, -1);
}
void ClockStarts() { SetClockRunning(1); }
// The queue empty a while, then a clip for the running clock.
void ClipForTheRunningClock() { QueueVoiceMessage(kClip, VOICE_CLIP, VOICE_CLOCK_ONLY, 0, 0, -1); }

struct TServiceRow {
    const char* Name;
    std::string Input;
    std::string Expect;
    void (*Before)() = nullptr;
};

std::vector<TServiceRow> ServiceRows()
{
    return {
        // The first piece at the first pass after the request, one step of
        // the clock (8 ticks) on; then 424 - 24: a piece every 400 ticks.
        {"the CD transfer at 424", Idle(5000), "first=8|gaps=400|most=1|done=1", TransferEvery400},
        // 425 - 24 = 401 ticks: the first tick past them, 408.
        {"the CD transfer at 425", Idle(5000), "first=8|gaps=408|most=1|done=1", TransferEvery401},
        // Every 3000 ticks the largest free block, centred at (320, 2) over a
        // blanked strip from x 280 to 360, 12 high.
        {"the free memory readout", Idle(10000), "readouts=4|gaps=3000|memory=ok|centred=1|memoryTop=2|blank=1",
         FreeMemoryReadout},
        // The pointer's place and the colour there, at (10, 440).
        {"the pixel readout", Move(561, 300) + Move(560, 300) + Idle(300), "pixel=ok|pixelLeft=10|pixelTop=440",
         PixelReadout},
        // Clips one after another: the next taken at once when the first has
        // ended, never while it sounds. A sound from a file starts at the
        // full volume, 32767, the presses' clicks before it notwithstanding.
        {"two clips", Idle(8000), "taken=2|whileSounding=0|prompt=1|started=0|volume=32767", TwoClips},
        {"a clip for the clock while it stands", Idle(3000), "taken=0|idle=1", ClipForTheClock},
        {"the clock started", Idle(5000), "taken=1|idle=0", ClockStarts},
        {"a clip for the running clock after a quiet while", Idle(3000) + Idle(5000), "taken=1",
         ClipForTheRunningClock},
    };
}

void ServicesChild()
{
    gameplay::StartAsPlayer(1, {"/s", "/m"}); // no music: only the row's own sounds
    GameState.ClockOn = 0;
    GameState.ClockIsRunning = 0;
    Play(Click(320, 290, 9000, kQuick)); // the maps door: the world view
    Play(Move(560, 300) + Idle(600));
    QSTUFF_QueueCount = 0;
    GameState.ClockSpeed = 1;
    GameState.ClockOn = 1;
    MW_SetTextHook(NoteReadout);
    Plat_AddPollHook(WatchServices);
    Row("start").Set("screen", GameState.ScreenCode);
    for (const TServiceRow& row : ServiceRows()) {
        g_watch = TWatch{};
        g_watch.LastCount = VOICE_QueueCount;
        TMwPortState before{}, after{};
        if (row.Before) row.Before();
        MW_SavePortState(&before);
        Play(row.Input);
        MW_SavePortState(&after);
        const TWatch& w = g_watch;
        std::string gaps;
        for (uint32_t g : w.Gaps) gaps += (gaps.empty() ? "" : ",") + std::to_string(g);
        for (size_t i = 1; i < w.Readouts.size(); ++i) {
            const std::string g = std::to_string(w.Readouts[i] - w.Readouts[i - 1]);
            if (gaps.find(g) == std::string::npos) gaps += (gaps.empty() ? "" : ",") + g;
        }
        // The strip around the readout's text is blank.
        bool blank = !w.Readouts.empty();
        for (int y = 0; y < 12 && blank; ++y)
            for (int x = 280; x < 360 && blank; ++x) {
                const bool text = x >= w.MemoryLeft && x < w.MemoryLeft + w.MemoryWidth && y >= 2;
                if (!text && (MW_GetPixel(x, y) & 0xFF) != 0) blank = false;
            }
        char pixel[48];
        std::snprintf(pixel, sizeof pixel, "(560, 300) = %d    ", MW_GetPixel(560, 300) & 0xFF);
        Row(row.Name)
            .Set("first", w.First)
            .Set("gaps", gaps)
            .Set("most", w.MostInATick)
            .Set("done", w.Done)
            .Set("readouts", w.Readouts.size())
            .Set("memory", w.MemoryText == std::to_string(LargestFreeBlock()) ? "ok" : w.MemoryText)
            .Set("centred", w.MemoryLeft == 320 - MW_StringWidth(w.MemoryText.c_str()) / 2)
            .Set("memoryTop", w.MemoryTop)
            .Set("blank", blank)
            .Set("pixel", w.PixelText == pixel ? "ok" : w.PixelText)
            .Set("pixelLeft", w.PixelLeft)
            .Set("pixelTop", w.PixelTop)
            .Set("port", std::memcmp(&before, &after, sizeof before) == 0 ? "kept" : "changed")
            // A transfer left half done would reach the next row.
            .Set("pending", CD_CurRequest || CD_QueueCount)
            .Set("taken", w.Taken)
            .Set("whileSounding", w.TakenWhileSounding)
            .Set("prompt", w.LongestGap < 5000)
            .Set("started", VOICE_Started)
            .Set("idle", VOICE_Idle)
            .Set("volume", w.Volume);
        DEV_ShowFreeMemory = DEV_ShowPixel = 0;
    }
    ExitProgram(0);
}

// ---- the Event Vortex's ambient sounds ---------------------------------------------------

// Each ambient sound the kit started (a sample of one of the Vortex's five
// preloaded sounds), by serial, and the ticks at which they started.
std::set<int32_t> g_ambientSeen;
std::vector<uint32_t> g_ambientAt;
void WatchAmbience()
{
    for (const TActiveSample* s : DBASE_ActiveSamples) {
        if (!s || s->SampleHandle == NULL_SAMPLE_HANDLE || s->SampleHandle == -1) continue;
        bool ambient = false;
        for (uint8_t slot : VORTEX_SoundSlots) ambient = ambient || (slot != 255 && s->DataSlot == slot);
        if (ambient && g_ambientSeen.insert(s->Serial).second) g_ambientAt.push_back(SOSClock);
    }
}

// The ambient sounds heard over a stretch: how many, and whether each came
// 5000 to 8000 ticks after the one before (the first after the start),
// give or take the clock's step of 8 ticks.
gamerun::TFields Ambience(uint32_t from)
{
    bool spaced = true;
    for (uint32_t at : g_ambientAt) {
        spaced = spaced && at - from >= 5000 && at - from <= 8008;
        from = at;
    }
    return {{"ambient", g_ambientAt.size()}, {"spaced", spaced}};
}

void AmbienceChild()
{
    gameplay::StartAsPlayer(1, {"/s", "/m"});
    GameState.ClockOn = 0;
    GameState.ClockIsRunning = 0;
    Plat_AddPollHook(WatchAmbience);
    uint32_t from = SOSClock;
    Play(Idle(17000)); // the maps door
    Row("door").Set("screen", GameState.ScreenCode).Set(Ambience(from));
    Play(Click(320, 40, 100, kQuick)); // the hub's top: up to the Vortex
    g_ambientAt.clear();
    from = SOSClock;
    Play(Idle(17000));
    Row("vortex").Set("screen", GameState.ScreenCode).Set(Ambience(from)).Set("cursor", int(GUI_CursorShape));
    ExitProgram(0);
}

// ---- the click on every press ---------------------------------------------------------

// Every sample the kit started during a row, by serial: its data slot, the
// volume it started at and whether it plays the slot's own sound.
struct TSounded {
    uint8_t Slot;
    int32_t Volume;
    bool SlotsSound;
};
std::map<int32_t, TSounded> g_sounded;
void WatchSounds()
{
    for (const TActiveSample* s : DBASE_ActiveSamples) {
        if (!s || s->SampleHandle == NULL_SAMPLE_HANDLE || s->SampleHandle == -1 || g_sounded.count(s->Serial)) continue;
        const TSampleData* d = s->DataSlot < DBASE_DATA_SLOTS ? DBASE_SampleData[s->DataSlot] : nullptr;
        g_sounded[s->Serial] = {s->DataSlot, s->Start ? s->Start->volume : -1,
                                d && s->Start && s->Start->data == d->Sound};
    }
}

// A press given through the toolkit's wait for a key or a click, which
// takes it from the main loop and sounds it through the click hook. Any
// answer but a click's (-1) ends the child, naming it.
void PressInTheWait()
{
    gameplay::LoadScript(gameplay::Wait(100) + "press\n");
    if (const int got = WaitKeyOrClick(0); got != -1) {
        Row("the toolkit's wait").Set("answer", got);
        std::_Exit(1);
    }
    Play(gameplay::Wait(50) + "release\n");
}

// A press on the sea while the kit already plays the ten sounds it can
// (ten of a long clip); then they stop.
void PressWhileTenSound()
{
    TSampleHandle ten[10];
    for (TSampleHandle& h : ten) ClearSampleHandle(&h);
    for (TSampleHandle& h : ten)
        LoadSample(&h, 1, kClip, 0, 1, 0);
    Play(Click(g_map.At['S'].first, g_map.At['S'].second, 100, kQuick));
    for (TSampleHandle& h : ten) StopSample(&h, SF_FREESAMPLE | SF_FREEDATA);
}

std::string Presses(int n, int apart)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "press\n" + gameplay::Wait(apart / 2) + "release\n" + gameplay::Wait(apart / 2);
    return s;
}

struct TClickRow {
    const char* Name;
    std::function<void()> Do;
    const char* Expect;                       // with the click to play
    const char* Silent = "clicks=0|sounds=0"; // with none
};

// Each row ends a second after its last press: every click has sounded and
// the reaper has given its sample back.
std::vector<TClickRow> ClickRows()
{
    const auto sea = [](int settle) { return Click(g_map.At['S'].first, g_map.At['S'].second, settle, kQuick); };
    return {
        // One press on the map's sea, where nothing else sounds: one click,
        // the slot's own sound, at 8191.
        {"a press in the main loop", [sea] { Play(sea(1000)); }, "clicks=1|sounds=1|slots=0|volumes=8191|own=1"},
        // The toolkit's wait takes the press: one click all the same.
        {"a press in the toolkit's wait", [] { PressInTheWait(); Play(Idle(1000)); },
         "clicks=1|sounds=1|slots=0|volumes=8191|own=1"},
        // Twenty presses 20 ms apart, faster than the reaper's half second:
        // finished clicks are reaped when all sixteen samples are taken, and
        // every press still clicks.
        {"twenty quick presses in the main loop",
         [] { Play(Move(g_map.At['S'].first, g_map.At['S'].second) + Presses(20, 20) + Idle(1000)); },
         "clicks=20|sounds=20|slots=0|volumes=8191|own=1"},
        // The kit plays all it can: the click cannot start and its sample
        // is given back at once.
        {"a press while ten sounds play", [] { PressWhileTenSound(); Play(Idle(1000)); }, "clicks=0|sounds=10",
         "clicks=0"},
        // The slot's sound outlives them all: the next press clicks again.
        {"a press after them", [sea] { Play(sea(1000)); }, "clicks=1|sounds=1|slots=0|volumes=8191|own=1"},
    };
}

// The game with its click (or without it: with /x or with mouse1.cmp
// gone), each row's presses, what sounded and what is left after them.
void ClickChild(std::vector<std::string> switches)
{
    switches.insert(switches.begin(), {"/s", "/m"}); // no music: only the presses' own sounds
    gameplay::StartAsPlayer(1, switches);
    GameState.ClockOn = 0;
    GameState.ClockIsRunning = 0;
    // The click's slot holds mouse1.cmp of the sound folder, decoded.
    const TSampleData* click = DBASE_SampleData[CLICK_SOUND_SLOT];
    int32_t bytes = 0;
    uint8_t* decoded = LoadAdpcmFile((std::string(GameConfig.SoundDir) + "mouse1.cmp").c_str(), 16, &bytes);
    const bool file = click && decoded && click->Length == bytes && std::memcmp(click->Sound, decoded, size_t(bytes)) == 0;
    if (decoded) FreeSampleBuffer(decoded, bytes);
    const uint8_t* sound = click ? click->Sound : nullptr;
    const uint32_t generation = click ? click->Generation : 0;
    Row("start").Set("loaded", click != nullptr).Set("file", file);
    Play(Click(320, 290, 9000, kQuick)); // the maps door: the world view
    Play(Move(560, 300) + Idle(600));
    SeeTheMap();
    Plat_AddPollHook(WatchSounds);
    const auto list = [](const std::set<int>& v) {
        std::string t;
        for (int x : v) t += (t.empty() ? "" : ",") + std::to_string(x);
        return t;
    };
    for (const TClickRow& row : ClickRows()) {
        g_sounded.clear();
        DBASE_DefaultVolume = 1234; // the click gives back the full volume
        row.Do();
        std::set<int> slots, volumes;
        int clicks = 0, own = 1;
        for (const auto& [serial, s] : g_sounded) {
            slots.insert(s.Slot);
            volumes.insert(s.Volume);
            clicks += s.Slot == CLICK_SOUND_SLOT;
            own &= s.SlotsSound;
        }
        int records = 0;
        for (const TActiveSample* s : DBASE_ActiveSamples) records += s != nullptr;
        const TSampleData* now = DBASE_SampleData[CLICK_SOUND_SLOT];
        Row(row.Name)
            .Set("clicks", clicks)
            .Set("sounds", g_sounded.size())
            .Set("slots", list(slots))
            .Set("volumes", list(volumes))
            .Set("own", own)
            .Set("default", DBASE_DefaultVolume)
            .Set("records", records)
            .Set("listed", DBASE_PlayCount)
            .Set("voices", ActiveSampleCount())
            .Set("kept", now == click && (!now || (now->Sound == sound && now->Generation == generation)))
            .Set("screen", GameState.ScreenCode);
    }
    Plat_RemovePollHook(WatchSounds);
    ExitProgram(0);
}

// ---- presses on the command box over the map ------------------------------------------

// A new world's map, started in the child: the main loop then plays each
// script to its end.
void StartOnTheMap()
{
    worldsetup::StartGame(fs::current_path());
    worldsetup::NewWorld(19930101);
    JumpToEntrance();
    MapsJumpPoint_CLICK(nullptr);
}

// A country lit at the map's west end, then the left edge: the command box
// slides over it, and the country stays the one under the pointer. A press
// on an empty point of the box over that country is a press on the box, not
// on the map: nothing is selected.
void BoxPressChild()
{
    StartOnTheMap();
    const auto play = gameplay::LoopUntilCtrlQ;
    const int16_t current = GameState.CurrentCountry;
    play(Move(2, 200) + gameplay::Wait(500));
    // Inside the open box: a point of a country other than the selected one,
    // with no control of the box over it, off the edge zone's first 5 pixels.
    int x0 = -1, y0 = -1;
    int16_t c = -1;
    for (int y = MapRect.Top + 2; y < 398 && x0 < 0; ++y)
        for (int x = 12; x < 94 && x0 < 0; ++x) {
            const int16_t k = CountryAtPoint(int16_t(x), int16_t(y));
            if (k < 0 || k == current || FindControlAt(GUI_ScreenStack, x, y)) continue;
            bool inland = true;
            for (int d = -2; d <= 2 && inland; ++d)
                inland = CountryAtPoint(int16_t(x + d), int16_t(y)) == k && CountryAtPoint(int16_t(x), int16_t(y + d)) == k;
            if (inland) x0 = x, y0 = y, c = k;
        }
    Row("point").Set("found", x0 >= 0);
    if (x0 < 0) return;
    play(Move(300, 200) + gameplay::Wait(300) + Move(x0, y0) + gameplay::Wait(400));
    const int16_t lit = GameState.HoverCountry;
    play(Move(2, y0) + gameplay::Wait(500) + Move(x0, y0) + gameplay::Wait(50) + "press\n" + gameplay::Wait(50) +
         "release\n" + gameplay::Wait(300));
    Row("press")
        .Set("country", c)
        .Set("lit", lit)
        .Set("box", AIDBOX_AidWindowShown)
        .Set("pointer", GameState.PointerCountry)
        .Set("before", current)
        .Set("current", GameState.CurrentCountry);
}

// The map's pixels, as a hash.
uint64_t MapPixels()
{
    uint64_t h = 1469598103934665603ull;
    for (int y = MapRect.Top; y < MapRect.Bottom; ++y)
        for (int x = MapRect.Left; x < MapRect.Right; ++x) h = (h ^ MW_ScreenPixels[y * MW_SCREEN_W + x]) * 1099511628211ull;
    return h;
}

// The command box open on the left edge, then the pointer straight onto a
// point of the sea right of it (no country lights there): the box closes and
// the crosshair comes on; then off the map, the crosshair goes. Its line
// runs across the whole map, through where the box stood.
void BoxCrosshairChild()
{
    StartOnTheMap();
    const auto play = gameplay::LoopUntilCtrlQ;
    // Off the map: a point below it with neither the map nor the edge under it.
    int qx = -1, qy = -1;
    for (int y = MapRect.Bottom + 2; y < 470 && qx < 0; ++y)
        for (int x = 200; x < 500 && qx < 0; ++x) {
            THotSpot* z = FindZoneAt(GUI_ScreenStack, x, y);
            if ((!z || (z != MAP_MapZone && z != MAP_EdgeZone)) && !FindControlAt(GUI_ScreenStack, x, y)) qx = x, qy = y;
        }
    // The sea, well right of the box (96 wide) and within its rows.
    int px = -1, py = -1;
    for (int y = 150; y < 380 && px < 0; y += 3)
        for (int x = 150; x < 400 && px < 0; x += 3) {
            bool sea = FindZoneAt(GUI_ScreenStack, x, y) == MAP_MapZone;
            for (int d = -4; d <= 4 && sea; ++d)
                sea = CountryAtPoint(int16_t(x + d), int16_t(y)) == -1 && CountryAtPoint(int16_t(x), int16_t(y + d)) == -1;
            if (sea) px = x, py = y;
        }
    Row("points").Set("off", qx >= 0).Set("sea", px >= 0);
    if (qx < 0 || px < 0) return;
    play(Move(qx, qy) + gameplay::Wait(300));
    const uint64_t before = MapPixels();
    play(Move(2, py) + gameplay::Wait(500));
    const int open = AIDBOX_AidWindowShown;
    play(Move(px, py) + gameplay::Wait(300));
    const int box = AIDBOX_AidWindowShown, on = GameState.CrosshairActive;
    play(Move(qx, qy) + gameplay::Wait(300));
    Row("box")
        .Set("open", open)
        .Set("box", box)
        .Set("crosshair", on)
        .Set("offMap", GameState.CrosshairActive)
        .Set("same", MapPixels() == before);
}

// ---- the runs and their checks --------------------------------------------------------

// A row the report must hold, with the fields it must have.
struct TExpect {
    std::string Name, Expect;
};
template <class R> std::vector<TExpect> Expected(const std::vector<R>& rows)
{
    std::vector<TExpect> out;
    for (const R& r : rows) out.push_back({r.Name, r.Expect});
    return out;
}
std::vector<TExpect> SilentClicks()
{
    std::vector<TExpect> out;
    for (const TClickRow& r : ClickRows()) out.push_back({r.Name, r.Silent});
    return out;
}

// The fields every row of the click runs holds: the default volume given
// back, every sample given back, the click's slot as it was loaded, the map.
const char* const kClickAfter = "default=32767|records=0|listed=0|voices=0|kept=1|screen=201";

// One child run of the installed game: its start row and its table of rows.
struct TMapRun {
    const char* Name;
    std::function<void()> Child;
    const char* Start;
    std::function<std::vector<TExpect>()> Rows;
    const char* Always = "";     // fields every row holds
    bool WithoutTheClick = false; // the CD's sound folder without mouse1.cmp
};

// A run is named by its test's name in gtest's messages.
void PrintTo(const TMapRun& run, std::ostream* os) { *os << run.Name; }

const TMapRun kMapRuns[] = {
    {"TheCommandBoxAndTheHostPanelGiveTheClockBackAsTheyFoundIt", BoxChild, "screen=201",
     [] { return Expected(BoxRows()); }},
    {"KeysOnTheMapAndTheSystemMenusSequence", KeysChild, "screen=201", [] { return Expected(KeyRows()); }},
    // The readouts give the port back as they found it; no transfer is left
    // half done.
    {"TheServicesOfAPassKeepTheirTimes", ServicesChild, "screen=201", [] { return Expected(ServiceRows()); },
     "port=kept|pending=0"},
    // The child ends through the game's own exit: nothing leaked.
    {"TheCountryUnderThePointerIsLitNamedAndSelected", MapChild, "screen=201|sea=1",
     [] { return Expected(Rows()); }},
    // Every press clicks: the main loop's and the toolkit's wait's alike play
    // mouse1.cmp, loaded at start-up into its slot, at 8191 of 32767, and
    // leave the default volume at 32767. Quick presses never run out of
    // samples, and the slot's sound stays for the next press once a click is
    // given back.
    {"EveryPressClicksFromTheClickSoundsSlot", [] { ClickChild({}); }, "loaded=1|file=1",
     [] { return Expected(ClickRows()); }, kClickAfter},
    // With the sound off, or mouse1.cmp gone from the sound folder, a press
    // plays nothing and the game goes on as before.
    {"NoClickToPlayPlaysNothing_TheSoundOff", [] { ClickChild({"/x"}); }, "loaded=0|file=0", SilentClicks,
     kClickAfter},
    {"NoClickToPlayPlaysNothing_Mouse1Gone", [] { ClickChild({}); }, "loaded=0|file=0", SilentClicks, kClickAfter,
     true},
};

class MainLoopMap : public gamerun::InstalledGameTest, public ::testing::WithParamInterface<TMapRun> {
protected:
    // The game's drive D becomes a CD as built but for its sound folder's
    // mouse1.cmp (the rest linked to the built one).
    void CdWithoutTheClick()
    {
        const fs::path built = gamerun::BuildDir() / "cd", cd = game_.Root / "cd";
        fs::create_directories(cd / "vexsound");
        for (const auto& e : fs::directory_iterator(built))
            if (e.path().filename() != "vexsound") fs::create_symlink(e.path(), cd / e.path().filename());
        for (const auto& e : fs::directory_iterator(built / "vexsound"))
            if (e.path().filename() != "mouse1.cmp") fs::create_symlink(e.path(), cd / "vexsound" / e.path().filename());
        gamerun::SetDrive(game_.Dir, 'D', cd);
    }
    // The file the test took away is the test's own miss, not the layout's.
    void ForgetTheClicksMiss() { gamerun::ForgetInFileLog(game_.FileLog, "mouse1.cmp"); }
};

class MainLoopPress : public gamerun::GameDirTest {};

} // namespace

// Each run plays its rows in one child; a row's fields are what the screen
// and the loop show after it.
TEST_P(MainLoopMap, Run)
{
    const TMapRun& run = GetParam();
    if (run.WithoutTheClick) CdWithoutTheClick();
    const gamerun::TReport rep = game_.Run(run.Child);
    if (run.WithoutTheClick) ForgetTheClicksMiss();
    EXPECT_ROW(rep, "start", run.Start);
    gamerun::ExpectTable(rep, run.Rows(), run.Always);
}

INSTANTIATE_TEST_SUITE_P(, MainLoopMap, ::testing::ValuesIn(kMapRuns),
                         [](const ::testing::TestParamInfo<TMapRun>& info) { return std::string(info.param.Name); });

// The Event Vortex plays one of its five ambient sounds every 5000 to 8000
// ticks while it is open, and none is heard elsewhere.
TEST_F(MainLoopMap, TheVortexsAmbientSoundsComeOnlyWhileItIsOpen)
{
    const gamerun::TReport rep = game_.Run(AmbienceChild);
    EXPECT_ROW(rep, "door", "screen=200|ambient=0|spaced=1");
    // 17000 ticks from the opening hold two sounds or three; the pan up's
    // arrow gives way to the pointer, cursor 0.
    EXPECT_ROW(rep, "vortex", "screen=100|spaced=1|cursor=0");
    const double heard = rep.Number("vortex", "ambient");
    EXPECT_TRUE(heard == 2 || heard == 3) << "ambient sounds: " << rep("vortex", "ambient");
}

TEST_F(MainLoopPress, APressOnTheCommandBoxOverALitCountrySelectsNothing)
{
    const gamerun::TReport rep = game_.Run(BoxPressChild);
    ASSERT_ROW(rep, "point", "found=1");
    // The country under the box was lit, and is still the one under the
    // pointer with the box open; the player's own country, selected when
    // the world began, stays so.
    const std::string country = rep("press", "country");
    EXPECT_ROW(rep, "press", {{"lit", country}, {"box", 1}, {"pointer", country}, {"before", US}, {"current", US}});
}

TEST_F(MainLoopPress, TheBoxClosedUnderTheCrosshairsLineLeavesTheMapAsItWas)
{
    const gamerun::TReport rep = game_.Run(BoxCrosshairChild);
    ASSERT_ROW(rep, "points", "off=1|sea=1");
    // The box opened on the edge and closed on the sea, the crosshair on
    // there and gone off the map; the map shows what it showed before the
    // box opened, with no trace of the crosshair's line.
    EXPECT_ROW(rep, "box", "open=1|box=0|crosshair=1|offMap=0|same=1");
}
