// The system sector as the player meets it, in a child on the real start-up
// and a new world of the data set: every text a page draws (its words, the
// pen's place, alignment and colour), the state the sector opens and closes
// in, the slot window on each page, and the loads and saves each page makes.
//
// The child writes, for each step, a row "<step>, text <n>" for each text
// drawn (words, pen, align, colour, clear), "<step>, texts" with their
// count, and rows of what the step left, named for it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/VEXILGUI.h"
#include "engine/READFLC.h"
#include "engine/READFLC2.h"
#include "engine/stream.h"
#include "engine/sosui.h"
#include "engine/INTRFAC5.h"
#include "engine/timers.h"
#include "game/ENTRANC1.h"
#include "game/SYSTEM1.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/gameover.h"
#include "game/startmenu.h"
#include "game/world_setup.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "platform/framebuf.h"
#include "platform/mw.h"
#include "platform/mw_input.h"
#include "platform/plat.h"
#include "sectors/hubcalls.h"
#include "sectors/sectorbar.h"
#include "shell/budget.h"
#include "shell/cabinet.h"
#include "shell/clock.h"
#include "shell/config.h"
#include "shell/curcountry.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "shell/screenmedia.h"
#include "shell/sectorscreens.h"
#include "shell/status.h"
#include "shell/voicequeue.h"
#include "shell/vrellstate.h"
#include "sim/QSTUFF.h"
#include "sim/savedworld.h"
#include "sim/simport.h"
#include "tests/hang_guard.h"

namespace {
namespace fs = std::filesystem;
using gamerun::Row;
using gameplay::RunScript;

// ---- in the child ----------------------------------------------------------------------

// Every string drawn while noting: its words, the pen (where the code put
// it), the alignment, the colour and whether drawn without a background.
struct TDrawn {
    std::string Words;
    int X, Y, AlignH, AlignV, Colour;
    bool Clear;
    bool At(int x, int y) const { return X == x && Y == y; }
    // The status line's help.
    bool Status() const { return At(301, 40); }
};
std::vector<TDrawn> g_drawn;
bool g_noting = false;
void NoteText(const TMwPort* port, const TMwRect*, const char* text, int length)
{
    // Only what the slot pages and the sector draw: not the screens they
    // lead to.
    const int32_t code = GameState.ScreenCode;
    if (!g_noting || ((code < SCREEN_SYSTEM_MENU || code > SCREEN_SIM_OPTIONS) && code != 902 && code != 1002)) return;
    g_drawn.push_back({std::string(text, size_t(length)), int(port->PenPos.X), int(port->PenPos.Y), int(port->AlignH),
                       int(port->AlignV), int(port->PenColor), port->FillPattern == MW_PATTERN_CLEAR});
}
std::vector<TDrawn> Drawn()
{
    std::vector<TDrawn> out;
    out.swap(g_drawn);
    return out;
}

// The texts a step drew, as its rows "<step>, text <n>" and "<step>, texts".
void WriteTexts(const std::string& step, const std::vector<TDrawn>& texts)
{
    for (size_t i = 0; i < texts.size(); ++i) {
        const TDrawn& t = texts[i];
        Row(step + ", text " + std::to_string(i + 1))
            .Set("words", t.Words)
            .Set("pen", std::to_string(t.X) + "," + std::to_string(t.Y))
            .Set("align", std::to_string(t.AlignH) + "/" + std::to_string(t.AlignV))
            .Set("colour", t.Colour)
            .Set("clear", t.Clear);
    }
    Row(step + ", texts").Set("count", texts.size());
}
template <class Keep> std::vector<TDrawn> Only(const std::vector<TDrawn>& texts, Keep keep)
{
    std::vector<TDrawn> out;
    for (const TDrawn& t : texts)
        if (keep(t)) out.push_back(t);
    return out;
}

// Pixels not of colour 0 in the rectangle (x0, y0)..(x1, y1), edges out.
int Ink(int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += MW_GetPixel(x, y) != 0;
    return n;
}

// The control states as digits, one a control.
template <class T, size_t N> std::string States(T* const (&controls)[N])
{
    std::string out;
    for (T* c : controls) out += std::to_string(int(c->Head.State));
    return out;
}

// A control's place, "x,y".
std::string Place(const TControl& c) { return std::to_string(c.X) + "," + std::to_string(c.Y); }

// The system door on show in a new world, the clock standing: where the
// player enters the sector from.
void ToTheSystemDoor()
{
    HUB_EntranceScreen = SCREEN_SYSTEM_DOOR;
    JumpToEntrance();
    RunScript("wait 3000\nmove 300 300\n");
}

// The display's palette: all black, and its entries.
bool DisplayBlack()
{
    TMwPaletteEntry p[256];
    MW_ReadPalette(0, 256, p);
    for (const TMwPaletteEntry& e : p)
        if (e.red | e.green | e.blue) return false;
    return true;
}
std::vector<uint16_t> DisplayPalette()
{
    TMwPaletteEntry p[256];
    MW_ReadPalette(0, 256, p);
    std::vector<uint16_t> out;
    for (const TMwPaletteEntry& e : p) out.insert(out.end(), {e.red, e.green, e.blue});
    return out;
}
void SetDisplayPalette(const std::vector<uint16_t>& rgb)
{
    std::vector<TMwPaletteEntry> p;
    for (size_t i = 0; i < rgb.size(); i += 3) p.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
    MW_WritePalette(0, 256, p.data());
}

// The palette the player sees as the sector's screen first stands drawn
// (the first pass of a wait once it is the System Menu).
struct TOpening {
    bool Armed = false, Seen = false, Black = false;
} g_opening;
void WatchOpening()
{
    if (!g_opening.Armed || g_opening.Seen || GameState.ScreenCode != SCREEN_SYSTEM_MENU) return;
    g_opening.Seen = true;
    g_opening.Black = DisplayBlack();
}

// The background picture's palette as its first frame shows it now, on a
// display made black: black unless a picture's palette reaches the display.
// The screen and the display's palette are put back.
std::vector<uint16_t> BackgroundPalette()
{
    const std::vector<uint16_t> shown = DisplayPalette();
    SetDisplayPalette(std::vector<uint16_t>(shown.size(), 0));
    const std::string path = std::string(GameConfig.FlicsDir) + "vv_bkgd.flc";
    TFlic* f = OpenFlic(path.c_str(), FLC_PRELOAD, 0, 0.0f);
    if (!f) return {};
    const TRect16 all = {0, 0, 639, 479};
    void* screen = SaveScreenArea(&all);
    StepFlic(f);
    CloseFlic(f);
    const std::vector<uint16_t> own = DisplayPalette();
    RestoreRectImage(&all, screen);
    FreeScreenArea(screen);
    SetDisplayPalette(shown);
    return own;
}

// Whether the pointer showed as the sector's background picture was drawn.
TFlicCoverHook g_openCoverHook = nullptr;
int g_backgroundPointer = -1; // -1 not drawn, 0 hidden, 1 shown
int WatchBackground(const TFlic* flic, TFlicCover* covers, int max)
{
    if (flic->Name && std::strstr(flic->Name, "vv_bkgd.flc")) g_backgroundPointer = MW_CursorLevel() == 0;
    return g_openCoverHook ? g_openCoverHook(flic, covers, max) : 0;
}

// The sector opened from its door and left, and opened again after a page
// left by the jump bar. Rows "without its background", "opened" (and its
// texts), "left for the maps", and for the options and load pages
// "<page>" and "<page>, opened again".
void OpenCloseChild(const fs::path& dir)
{
    worldsetup::StartGame(dir);
    worldsetup::NewWorld(11);
    hangguard::Arm(120, gamerun::CHILD_HUNG);
    MW_SetTextHook(NoteText);

    // Without its background picture the sector shows on the erased screen.
    const std::string background = std::string(GameConfig.FlicsDir) + "vv_bkgd.flc";
    Dos_rename(background.c_str(), (background + "_").c_str());
    ToTheSystemDoor();
    MW_BackColor(7); // another background colour, as other screens may leave it
    EnterDoor_CLICK(nullptr);
    Row("without its background").Set("ink", Ink(0, 50, 140, 470));
    MapsJumpPoint_CLICK(nullptr);
    RunScript("wait 3000\nmove 300 300\n");
    Dos_rename((background + "_").c_str(), background.c_str());

    // From the door as the player comes to it: the clock running, the call
    // buttons shown, a line on the status line, the pointer elsewhere.
    ToTheSystemDoor();
    GameState.ClockOn = 1;
    SetClockRunning(1);
    ADV_CallButtonsShown = 1;
    std::snprintf(StatusText, sizeof StatusText, "%s", "stale");
    PurgeVoiceQueue(255);
    Plat_AddPollHook(WatchOpening);
    g_opening.Armed = true;
    g_openCoverHook = FLC_CoverHook;
    FLC_CoverHook = WatchBackground;
    // The palette kept from another picture, unlike the background's.
    std::memset(FLC_PaletteCopy, 63, sizeof FLC_PaletteCopy);
    ShowCursor(); // shown, as the player walks to the door
    Drawn();
    g_noting = true;
    EnterDoor_CLICK(nullptr);
    g_noting = false;
    g_opening.Armed = false;
    FLC_CoverHook = g_openCoverHook;
    WriteTexts("opened", Drawn());
    {
        Row opened("opened");
        opened.Set("pointer while drawn", g_backgroundPointer)
            .Set("pointer after", MW_CursorLevel() == 0)
            .Set("first seen black", g_opening.Black)
            .Set("background's palette", DisplayPalette() == BackgroundPalette())
            .Set("screen", GameState.ScreenCode)
            .Set("stack", GUI_ScreenStack->Current);
        TControlText* exitText = ControlTextPart(&HUB_SectorExit->Head);
        opened.Set("exit", HUB_SectorExit->Head.State)
            .Set("exit help", exitText && exitText->Text ? exitText->Text : "-")
            .Set("options list", SYSTEM_OptionsList->Head.State)
            .Set("slot list", SYSTEM_SlotList->Head.State)
            .Set("menu", States(SYSTEM_MenuButtons))
            .Set("clock running", GameState.ClockIsRunning)
            .Set("flic follows clock", GameState.FlicFollowsClock)
            .Set("call buttons", ADV_CallButtonsShown)
            .Set("palette kept", FLC_KeepPalette)
            .Set("cursor", GUI_CursorShape)
            .Set("cursor set", GUI_CursorCurrentSet)
            .Set("saved area", SYSTEM_SavedArea != nullptr)
            .Set("pointer", gameplay::PointerText())
            .Set("status", StatusText)
            .Set("icon", CurFlic && CurFlic->Name ? std::strrchr(CurFlic->Name, '\\') + 1 : "-")
            .Set("icon at", std::to_string(CurFlic ? CurFlic->X : -1) + "," + std::to_string(CurFlic ? CurFlic->Y : -1))
            .Set("music", MUSIC_LastFile)
            .Set("voices", VOICE_QueueCount);
        if (VOICE_QueueCount > 0) {
            const TVoiceQueueEntry& v = VOICE_Queue[0];
            const std::string want = std::string(GameConfig.SysVoiceDir) + "sysin9.cmp";
            opened.Set("voice", v.Text && want == v.Text ? "sysin9.cmp" : v.Text ? v.Text : "-")
                .Set("voice kind", v.Kind)
                .Set("voice flags", v.Flags)
                .Set("voice priority", v.Priority)
                .Set("voice args", std::to_string(v.Arg) + "," + std::to_string(v.Arg2));
        }
    }

    // Out by the jump bar to the maps: the sector's close.
    RunScript("wait 2000\nclick 574 24\nwait 8000\nmove 300 300\n");
    Row("left for the maps")
        .Set("screen", GameState.ScreenCode)
        .Set("clock running", GameState.ClockIsRunning)
        .Set("flic follows clock", GameState.FlicFollowsClock)
        .Set("saved area", SYSTEM_SavedArea != nullptr);

    // Left from the options page and from the load page by the jump bar:
    // the sector opens again on its menu.
    const struct {
        const char* name;
        void (*open)(TControl*);
    } pages[] = {{"options page", SimOptions_CLICK}, {"load page", LoadWorldMenu_CLICK}};
    auto shown = [](const std::string& row) {
        Row(row)
            .Set("screen", GameState.ScreenCode)
            .Set("options list", SYSTEM_OptionsList->Head.State)
            .Set("slot list", SYSTEM_SlotList->Head.State)
            .Set("menu", States(SYSTEM_MenuButtons));
    };
    for (const auto& page : pages) {
        SystemJumpPoint_CLICK(nullptr);
        page.open(nullptr);
        shown(page.name);
        MapsJumpPoint_CLICK(nullptr);
        SystemJumpPoint_CLICK(nullptr);
        shown(std::string(page.name) + ", opened again");
        MapsJumpPoint_CLICK(nullptr);
    }
    ExitProgram(0); // the game's own end: the leak check looks at what the run left
}

// Writes a text file whole.
void WriteText(const std::string& name, const std::string& text)
{
    FILE* f = Dos_fopen(name.c_str(), "wb");
    if (!f) std::_Exit(3);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// Every file of the saved world under suffix, as empty files: enough for
// the page's test that the world's files are there.
void TouchSlotFiles(const std::string& suffix)
{
    std::ifstream list("filelist.xfr");
    std::vector<std::string> names = {"misc.", "fallflag."};
    for (std::string l; std::getline(list, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.find('.') != std::string::npos) names.push_back(l.substr(0, l.find('.') + 1));
    }
    for (const std::string& n : names) WriteText(n + suffix, "");
}

// Marks colour 77 on the edges of the area the sector saves as it opens
// (100, 75)-(527, 479), and just outside it; the fields "mark x,y", each
// "kept" or "gone".
const int kMarks[][2] = {{100, 300}, {527, 300}, {300, 75}, {300, 479}, {99, 300}, {300, 74}};
void PutMarks()
{
    MW_PenColor(77);
    for (const auto& m : kMarks) MW_SetPixel(m[0], m[1]);
}
gamerun::TFields Marks()
{
    gamerun::TFields out;
    for (const auto& m : kMarks)
        out.emplace_back("mark " + std::to_string(m[0]) + "," + std::to_string(m[1]),
                         MW_GetPixel(m[0], m[1]) == 77 ? "kept" : "gone");
    return out;
}

// For each control, whether the page drew over the picture saved as the
// sector opened: its rectangle on the screen against the same rectangle of
// that picture ("1" drawn, "0" as the picture has it).
std::string DrawnOver(const std::vector<TControl*>& controls)
{
    static uint8_t shown[sizeof MW_ScreenPixels];
    std::memcpy(shown, MW_ScreenPixels, sizeof shown);
    const TRect16 area = {100, 75, 527, 479};
    RestoreRectImage(&area, SYSTEM_SavedArea);
    std::string out;
    for (TControl* c : controls) {
        bool drawn = false;
        for (int y = c->Y; y < c->Y + c->H; ++y)
            for (int x = c->X; x < c->X + c->W; ++x)
                drawn |= shown[y * MW_SCREEN_W + x] != MW_ScreenPixels[y * MW_SCREEN_W + x];
        out += drawn ? "1" : "0";
    }
    std::memcpy(MW_ScreenPixels, shown, sizeof shown);
    return out;
}
template <class T, size_t N> std::vector<TControl*> Heads(T* const (&buttons)[N])
{
    std::vector<TControl*> out;
    for (T* b : buttons) out.push_back(&b->Head);
    return out;
}

// A page of the sector as it is drawn: its texts, and in the row named for
// it its screen, the marks, which of its own buttons it drew (those of the
// other pages share their rows), what is shown, and on a slot page its
// slot buttons' places and the instruction line read for it.
void NotePage(const char* what, void (*open)())
{
    PutMarks();
    Drawn();
    g_noting = true;
    open();
    g_noting = false;
    WriteTexts(what, Drawn());
    Row row(what);
    const int32_t code = GameState.ScreenCode;
    row.Set("screen", code)
        .Set(Marks())
        .Set("drawn", DrawnOver(code == SCREEN_SYSTEM_MENU    ? Heads(SYSTEM_MenuButtons)
                                : code == SCREEN_SIM_OPTIONS ? Heads(SYSTEM_OptionButtons)
                                                             : Heads(SYSTEM_SlotButtons)))
        .Set("options list", SYSTEM_OptionsList->Head.State)
        .Set("slot list", SYSTEM_SlotList->Head.State)
        .Set("slot group", SYSTEM_SlotGroup->Head.State)
        .Set("menu", States(SYSTEM_MenuButtons));
    if (code != SCREEN_SIM_OPTIONS && code != SCREEN_SYSTEM_MENU) {
        for (int i = 0; i < SLOT_COUNT; ++i)
            row.Set("button " + std::to_string(i + 1), Place(SYSTEM_SlotButtons[i]->Head));
        row.Set("instructions", std::strlen(SYSTEM_Instructions))
            .Set("instructions begin", std::string(SYSTEM_Instructions, 0, 12));
    }
}

// The slot window as the player sees it while it stands: caught at the
// first pass of a wait once it opened (as its draw routine ends, the
// pointer placed) and at its last (where the player's pointer could go
// meanwhile), and how long it stood.
struct TWindowSeen {
    bool Open = false;
    gamerun::TFields First, Last;
    uint64_t OpenedAt = 0, Stood = 0;
} g_window;

std::string Limits()
{
    int l = 0, t = 0, r = 0, b = 0;
    MW_GetMouseLimits(&l, &t, &r, &b);
    return std::to_string(l) + "," + std::to_string(t) + "-" + std::to_string(r) + "," + std::to_string(b);
}

gamerun::TFields WindowState()
{
    const TWindow* w = SYSTEM_SlotWindow;
    return {{"at", Place(w->Head)},
            {"size", std::to_string(w->Head.W) + "x" + std::to_string(w->Head.H)},
            {"entry", SYSTEM_SlotEntry->Head.State},
            {"action", SYSTEM_SlotAction->Head.State},
            {"action at", Place(SYSTEM_SlotAction->Head)},
            {"cancel", SYSTEM_SlotCancel->Head.State},
            {"cancel at", Place(SYSTEM_SlotCancel->Head)},
            {"slot group", SYSTEM_SlotGroup->Head.State},
            {"pointer", gameplay::PointerText()},
            {"within", Limits()},
            {"frame colour", GUI_FrameColour},
            {"text colour", GUI_TextColour}};
}

// Colour-4 pixels on rows 224, 225 and 226 between x 100 and 400.
gamerun::TFields Rule()
{
    gamerun::TFields out;
    for (int y = 224; y <= 226; ++y) {
        int n = 0;
        for (int x = 100; x <= 400; ++x) n += MW_GetPixel(x, y) == 4;
        out.emplace_back("rule " + std::to_string(y), n);
    }
    return out;
}

void WatchWindow()
{
    const bool open = SYSTEM_SlotWindow && SYSTEM_SlotWindow->OpenCount > 0;
    if (open && !g_window.Open) {
        g_window.Open = true;
        g_window.First = WindowState();
        for (const gamerun::TField& f : Rule()) g_window.First.push_back(f);
        g_window.OpenedAt = Plat_NowMicros();
    }
    // The entry's frame as it stands at the end (its top left corner).
    if (open) {
        g_window.Last = WindowState();
        g_window.Last.emplace_back("entry's corner", MW_GetPixel(SYSTEM_SlotEntry->Head.X, SYSTEM_SlotEntry->Head.Y));
    }
    if (!open && g_window.Open) {
        g_window.Open = false;
        g_window.Stood = (Plat_NowMicros() - g_window.OpenedAt) / 1000000; // whole seconds
    }
}

// What one step drew, and the slot window meanwhile: the rows "<step>,
// window first" and "<step>, window last" when it opened, and "<step>":
// whether it opened, how long it stood, and what it left behind.
template <class F> void NoteStep(const std::string& step, F step_, bool echo = true)
{
    g_window = TWindowSeen{};
    Drawn();
    g_noting = true;
    step_();
    g_noting = false;
    // The status line's help left out, and where asked the entry's echo of
    // the keys typed (drawn in colour 5 while it is edited).
    WriteTexts(step, Only(Drawn(), [&](const TDrawn& t) {
                   return !t.Status() && (echo || !(t.At(119, 271) && t.AlignH == 0 && t.AlignV == 3 && t.Colour == 5));
               }));
    const bool opened = !g_window.First.empty();
    if (opened) {
        Row(step + ", window first").Set(g_window.First);
        Row(step + ", window last").Set(g_window.Last);
    }
    Row(step)
        .Set("window opened", opened)
        .Set("stood", g_window.Stood)
        .Set("slot group", SYSTEM_SlotGroup->Head.State)
        .Set("chosen", SYSTEM_SlotGroup->Chosen)
        .Set("within", Limits())
        .Set("frame colour", GUI_FrameColour)
        .Set("text colour", GUI_TextColour)
        .Set("slot", SelectedGame)
        .Set("slot text", SYSTEM_SlotText)
        .Set("screen", GameState.ScreenCode);
}

// Whether a control stands on the screen as drawn afresh in the state given
// (the pixels shown and its state are put back).
bool DrawnAs(TControl* c, int state)
{
    static uint8_t shown[sizeof MW_ScreenPixels];
    std::memcpy(shown, MW_ScreenPixels, sizeof shown);
    const uint8_t was = c->State;
    DrawControl(c, state);
    c->State = was;
    const bool same = std::memcmp(shown, MW_ScreenPixels, sizeof shown) == 0;
    std::memcpy(MW_ScreenPixels, shown, sizeof shown);
    return same;
}

// savegame.txt as it stands, its lines joined by "/".
std::string SlotList()
{
    std::ifstream in("savegame.txt", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {}), out;
    for (char c : text) out += c == '\n' ? '/' : c;
    return out;
}

// The world in play, as a load must leave it, as the row named: its time
// since the start-up, the country chosen, hovered and loaded, the countries
// coloured, the queue's entries carried out, the U.S. summary's LER (set or
// -1) and the cursor.
void WriteWorld(const std::string& name)
{
    int coloured = 0;
    for (uint8_t c : MAP_CountryColour) coloured += c != 0;
    int occurred = 0;
    for (int i = 0; i < QSTUFF_QueueCount; ++i) occurred += QSTUFF_Queue[i].RecordStatus == RS_OCCURRED;
    Row(name)
        .Set("seconds on", GameState.GameSeconds - worldsetup::AfterStartUp().GameSeconds)
        .Set("country", GameState.CurrentCountry)
        .Set("hover", GameState.HoverCountry)
        .Set("loaded", CUR_LoadedCountry)
        .Set("coloured", coloured)
        .Set("occurred", occurred)
        .Set("LER", CUR_USSummary->LER >= 0 ? "set" : "-1")
        .Set("cursor", GUI_CursorShape);
}

// Whether a slot's label stands on the page as it would drawn alone on the
// picture the sector saved as it opened (nothing of an older label left
// under it): its row band, x 185 to 560.
bool LabelAlone(int index, const char* text)
{
    static uint8_t shown[sizeof MW_ScreenPixels];
    std::memcpy(shown, MW_ScreenPixels, sizeof shown);
    const TRect16 area = {100, 75, 527, 479};
    RestoreRectImage(&area, SYSTEM_SavedArea);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_BOTTOM);
    MW_FillPattern(MW_PATTERN_CLEAR);
    DrawText(190, int16_t(85 + 40 * index), text, 50);
    MW_FillPattern(MW_PATTERN_SOLID);
    bool same = true;
    for (int y = 85 + 40 * index - 14; y <= 85 + 40 * index + 2; ++y)
        for (int x = 185; x < 560; ++x) same &= shown[y * MW_SCREEN_W + x] == MW_ScreenPixels[y * MW_SCREEN_W + x];
    std::memcpy(MW_ScreenPixels, shown, sizeof shown);
    return same;
}

// Faults of the file steps: a rename of the slot's misc file, the write of
// the list's new copy.
int FailMiscRename(int step, const char* path)
{
    return step == DOS_STEP_RENAME && std::strstr(path, "misc.7") ? 1 : 0;
}
int FailListWrite(int step, const char* path)
{
    return step == DOS_STEP_OPEN_WRITE && std::strstr(path, "savegame.txt~") ? 1 : 0;
}

// The slot window's action button as its save or load first goes to the
// disk: 1 drawn pressed, 0 not, -1 no disk step; and the cursor then.
int g_pressedAtDisk = -1;
int g_cursorAtDisk = -1;
// The mouse's bounds as the result is shown, the slot window closed.
std::string g_limitsAtResult;
int SeeActionAtDisk(int, const char*)
{
    if (g_pressedAtDisk < 0) {
        g_pressedAtDisk = DrawnAs(&SYSTEM_SlotAction->Head, CS_SELECTED);
        g_cursorAtDisk = GUI_CursorShape;
        g_limitsAtResult.clear();
    }
    return 0;
}
void SeeLimitsAtResult()
{
    if (g_pressedAtDisk < 0 || !g_limitsAtResult.empty() || SYSTEM_SlotWindow->OpenCount != 0) return;
    g_limitsAtResult = Limits();
}

// The budget's first input against the U.S. record loaded: its GNP x 100000.
std::string GnpInput()
{
    TCountryRecord us;
    DecodeCountryRecord(CUR_CountryRec, &us);
    return BUDGET_Inputs[0] == us.GNP * 100000.0 ? "from the records" : std::to_string(BUDGET_Inputs[0]);
}

// The slot window's controls as it left them ("entry", "action", "cancel").
gamerun::TFields Controls()
{
    return {{"entry", SYSTEM_SlotEntry->Head.State},
            {"action", SYSTEM_SlotAction->Head.State},
            {"cancel", SYSTEM_SlotCancel->Head.State}};
}

// Whether the result window's place (100, 200, 150 x 78) shows again what
// stood there before (but for the slot buttons' column, x 150 to 178, where
// the slot chosen was drawn).
bool ResultsPlaceAsBefore(const std::vector<uint8_t>& before)
{
    bool same = true;
    for (int y = 200; y <= 278; ++y)
        for (int x = 100; x <= 250; ++x)
            if (x < 150 || x > 178) same &= before[size_t(y * MW_SCREEN_W + x)] == MW_ScreenPixels[y * MW_SCREEN_W + x];
    return same;
}

// Sound data held from the first slot the game hands out on its own (6).
int HeldSounds()
{
    int n = 0;
    for (int i = DBASE_FIRST_AUTO_SLOT; i < DBASE_DATA_SLOTS; ++i) n += DBASE_SampleData[i] != nullptr;
    return n;
}

// The options, in the order of their buttons.
const char* const kOptions[] = {"Elections", "Clock", "Disasters", "Animations", "Auto-Pilot", "Sounds", "Music"};

uint64_t Hash(const void* data, size_t n)
{
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const uint8_t*>(data)[i]) * 1099511628211ull;
    return h;
}
// The screen but for the exit icon's corner and the status line.
uint64_t ScreenHash()
{
    uint64_t h = 1469598103934665603ull;
    for (int y = 50; y < 430; ++y) h = (h ^ Hash(&MW_ScreenPixels[y * MW_SCREEN_W], 580)) * 1099511628211ull;
    return h;
}
uint64_t PaletteHash()
{
    TMwPaletteEntry p[256];
    MW_ReadPalette(0, 256, p);
    return Hash(p, sizeof p);
}

// The departure film as it first shows: whose it is and what stands then;
// whether the pointer showed on any of its frames.
struct TDeparture {
    bool Armed = false, PointerShown = false, ShownInFade = false;
    std::string Film = "none";
    gamerun::TFields AtFilm;   // what stands as the film first shows
    uint64_t Palette = 0, Last = 0; // the System Menu's, before the sequence; the last seen
    int Steps = 0, Volume = 0;      // palettes seen in the fade; the lowest volume then
} g_departure;
// Before the film, while the palette fades from the System Menu's: whether
// the pointer showed, how many palettes were shown and how low the volume
// went.
void WatchFade()
{
    const uint64_t now = PaletteHash();
    if (!g_departure.Armed || g_departure.Film != "none" || now == g_departure.Palette) return;
    if (MW_CursorLevel() == 0) g_departure.ShownInFade = true;
    if (now != g_departure.Last) ++g_departure.Steps;
    g_departure.Last = now;
    g_departure.Volume = std::min(g_departure.Volume, int(DBASE_MasterVolume));
}
TFlicCoverHook g_coverHook = nullptr;
int WatchDeparture(const TFlic* flic, TFlicCover* covers, int max)
{
    const bool departure = g_departure.Armed && flic->Name && std::strstr(flic->Name, "_acc.flc");
    if (departure) g_departure.PointerShown |= MW_CursorLevel() == 0;
    if (departure && g_departure.Film == "none") {
        g_departure.Film = std::strrchr(flic->Name, '\\') ? std::strrchr(flic->Name, '\\') + 1 : flic->Name;
        g_departure.AtFilm = {{"faded", DisplayBlack()},
                              {"music during", SOSUI_Stream.Playing},
                              {"volume during", DBASE_MasterVolume},
                              {"icon during", CurFlic ? int(CurFlic->IsPlaying) : -1}};
    }
    return g_coverHook ? g_coverHook(flic, covers, max) : 0;
}

// Marks of colour 77: inside the start menu's page area (0, 78)-(640, 480),
// and on the game-over page's (0, 108)-(640, 480) and above it; the fields
// "mark x,y" with the colour each shows.
const int kPageMarks[][2] = {{0, 300}, {5, 120}, {5, 100}, {639, 479}};
void PutPageMarks()
{
    MW_PenColor(77);
    for (const auto& m : kPageMarks) MW_SetPixel(m[0], m[1]);
}
gamerun::TFields PageMarks()
{
    gamerun::TFields out;
    for (const auto& m : kPageMarks)
        out.emplace_back("mark " + std::to_string(m[0]) + "," + std::to_string(m[1]), MW_GetPixel(m[0], m[1]));
    return out;
}

// A page of another screen opened by its button, as the step named: the
// slots' texts, and in its row the page, the slot chosen, the marks, the
// menu's buttons and the slot buttons' rows.
void NoteOtherPage(const char* step, TPushButton* const (&menu)[5], int button)
{
    PutPageMarks();
    Drawn();
    g_noting = true;
    gameplay::LoadScript(gameplay::QuickClickOn(&menu[button]->Head));
    gameplay::RunFor(3000);
    g_noting = false;
    WriteTexts(step, Only(Drawn(), [](const TDrawn& t) { return !t.Status(); }));
    Row row(step);
    row.Set("screen", GameState.ScreenCode).Set("chosen", SYSTEM_SlotGroup->Chosen).Set(PageMarks()).Set("menu",
                                                                                                        States(menu));
    for (int i = 0; i < SLOT_COUNT; ++i)
        row.Set("button " + std::to_string(i + 1) + " y", SYSTEM_SlotButtons[i]->Head.Y);
}

// Slot 3 chosen on the page on show and loaded: where the game lands.
void LoadThird(const char* row)
{
    gameplay::LoadSlotOnPage(3);
    gameplay::RunFor(2000);
    Row(row)
        .Set("screen", GameState.ScreenCode)
        .Set("status help", GameState.StatusHelpOn)
        .Set("slot group", SYSTEM_SlotGroup->Head.State)
        .Set("saved area", SYSTEM_SavedArea != nullptr);
}

// ---- in the test -------------------------------------------------------------------------

// A text as a step draws it: its words, the pen's place, the alignment
// (horizontal/vertical), its colour, and whether drawn without a background.
struct TText {
    std::string Words, Pen, Align;
    int Colour;
    bool Clear;
};
// A label of the sector's pages: at x 190, bottom-aligned, in colour 50 on
// no background.
TText Label(const std::string& words, int y) { return {words, "190," + std::to_string(y), "0/1", 50, true}; }
// A text of the status line.
TText Status(const std::string& words) { return {words, "301,40", "1/0", 20, false}; }
// A text of the slot window or of a message it shows: alignment 0/3, or
// 1/3 where centred on the pen.
TText InWindow(const std::string& words, const std::string& pen, int colour, bool centred = false)
{
    return {words, pen, centred ? "1/3" : "0/3", colour, false};
}

// The step drew exactly these texts, in this order.
void ExpectTexts(const gamerun::TReport& rep, const std::string& step, const std::vector<TText>& want)
{
    EXPECT_ROW(rep, step + ", texts", {{"count", want.size()}});
    for (size_t i = 0; i < want.size(); ++i) {
        const TText& t = want[i];
        EXPECT_ROW(rep, step + ", text " + std::to_string(i + 1),
                   {{"words", t.Words}, {"pen", t.Pen}, {"align", t.Align}, {"colour", t.Colour}, {"clear", t.Clear}});
    }
}
std::vector<TText> operator+(std::vector<TText> a, const std::vector<TText>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The menu's five labels, each 10 below its button's top (100, 140, 180,
// 260, 300).
std::vector<TText> MenuLabels()
{
    return {Label("Load Most Recent Auto Save", 110), Label("Load a Saved World", 150), Label("Save this World", 190),
            Label("Simulation Options", 270), Label("Exit VexilVrell", 310)};
}
// The nine slot labels, on y 85 + 40 i.
std::vector<TText> SlotLabels(const std::vector<std::string>& texts)
{
    std::vector<TText> out;
    for (size_t i = 0; i < texts.size(); ++i) out.push_back(Label(texts[i], int(85 + 40 * i)));
    return out;
}

// The sector opened and left once, for every test of its opening.
const gamerun::TReport& OpenCloseRun()
{
    return gamerun::SharedRun("system sector open", gamerun::TGame::GameDir,
                              [] { OpenCloseChild(fs::current_path()); });
}

} // namespace

// Hand-worked from the sector's tables: the five labels at x 190, each 10
// below its button's top (100, 140, 180, 260, 300), bottom-aligned, in
// colour 50 on no background; the exit control invisible (state 1) with
// its help "System Menu Exit"; both lists hidden (0) and the five buttons
// shown (3); the clock stopped, the background animation no longer waiting
// for it, the call buttons gone; the pointer on the system jump point (561,
// 96, 27 x 21: its middle 574, 106); the exit icon "sys_exit.flc" at 587,
// 434; the greeting "sysin9.cmp" first in the voice queue as a clip (-1),
// flags 0, priority 1, arguments -1 and -1; the music "outro.cmp". Leaving
// for the maps gives the clock and the background animation back and frees
// the saved area.
TEST(SystemSector, TheMenuOpensWithItsLabelsAndLeavesAsItFoundTheClock)
{
    const gamerun::TReport& rep = OpenCloseRun();
    // The status line emptied, then the help of the jump point under the
    // pointer.
    ExpectTexts(rep, "opened",
                MenuLabels() + std::vector<TText>{Status("System Menu"),
                                                  Status("System Menu Jump Point (includes Program Exit)")});
    // The pointer hidden while the sector draws its screen, shown once it
    // stands drawn; the palette faded in from black to the background's,
    // which a picture drawn afterwards shows with its own colours, none kept.
    EXPECT_ROW(rep, "opened",
               "pointer while drawn=0|pointer after=1|first seen black=1|background's palette=1|palette kept=0");
    EXPECT_ROW(rep, "opened",
               "screen=501|stack=5|exit=1|exit help=System Menu Exit|options list=0|slot list=0|menu=33333");
    EXPECT_ROW(rep, "opened",
               "clock running=0|flic follows clock=0|call buttons=0|cursor=0|cursor set=0|saved area=1");
    EXPECT_ROW(rep, "opened", "pointer=574,106|status=System Menu Jump Point (includes Program Exit)");
    EXPECT_ROW(rep, "opened", "icon=sys_exit.flc|icon at=587,434|music=outro.cmp");
    EXPECT_ROW(rep, "opened",
               "voices=1|voice=sysin9.cmp|voice kind=-1|voice flags=0|voice priority=1|voice args=-1,-1");
    EXPECT_ROW(rep, "left for the maps", "screen=201|clock running=1|flic follows clock=1|saved area=0");
}

// Without its background picture the sector shows on the screen erased to
// colour 0, whatever background colour another screen left.
TEST(SystemSector, WithoutItsBackgroundTheMenuShowsOnTheErasedScreen)
{
    EXPECT_ROW(OpenCloseRun(), "without its background", "ink=0");
}

// Left from the options page (505) and from the load page (502) by the
// jump bar, the sector opens again on its menu (501): the lists hidden, the
// menu's five buttons shown.
TEST(SystemSector, LeftFromAPageTheSectorOpensAgainOnItsMenu)
{
    const gamerun::TReport& rep = OpenCloseRun();
    EXPECT_ROW(rep, "options page", "screen=505|options list=3|slot list=0|menu=00000");
    EXPECT_ROW(rep, "load page", "screen=502|options list=0|slot list=3|menu=00000");
    for (const char* row : {"options page, opened again", "load page, opened again"})
        EXPECT_ROW(rep, row, "screen=501|options list=0|slot list=0|menu=33333");
}

// The pages of the sector, hand-worked from its tables: the nine slot
// labels at x 190, bottom-aligned on y 85 + 40 i in colour 50 beside the
// buttons at x 150, y 75 + 40 i; each slot's description is its world's own
// where the world keeps one, else the list's line (savegame.txt, or
// scenario.txt for the scenarios) cut to 40 characters, "damaged
// description" where both are lost, "< empty >" where the world's files
// are not all there; the options' lines at y 150 + 40 i, colour 4 while on
// and 50 while off. Each page first puts back the area saved as the sector
// opened ((100, 75)-(527, 479), nothing outside it), and reads the first
// line of its instruction file (at most 250 characters).
TEST(SystemSector, EachPageShowsItsSlotsAndTexts)
{
    gamerun::TGame game(gamerun::TGame::GameDir);
    ASSERT_TRUE(game.Ready) << game.Why;
    const gamerun::TReport rep = game.Run([&] {
        worldsetup::StartGame(game.Dir);
        worldsetup::NewWorld(11);
        hangguard::Arm(120, gamerun::CHILD_HUNG);
        MW_SetTextHook(NoteText);

        // The saved worlds: 2 named by its own description; 4 and 6 whole but
        // their descriptions lost; 7 and 8 saved before descriptions were kept
        // with the world (no manifest, no description); 5 listed but without
        // files.
        for (int slot : {2, 4, 6, 7, 8}) {
            const std::string own = "Slot " + std::to_string(slot) + " own";
            if (SaveAGame(int16_t(slot), own.c_str()) != 0) std::_Exit(4);
        }
        for (int slot : {4, 6, 7, 8}) Dos_remove(("descript." + std::to_string(slot)).c_str());
        for (int slot : {7, 8}) Dos_remove(("manifest." + std::to_string(slot)).c_str());
        const std::string fortyFive = "A world described in forty-five characters!!";
        WriteText("savegame.txt", "< empty >\nListed second\n< empty >\n< empty >\nLost term\nListed sixth\n" +
                                      fortyFive + "\nEighth\r\n< empty >\nTenth\n");
        // The scenarios: 1, 2 and 4 with their files; 3 without.
        for (const char* s : {"S1", "S2", "S4"}) TouchSlotFiles(s);
        WriteText("scenario.txt", "First scenario\n" + fortyFive + "\nThird scenario\nFourth\r\n");
        WriteText("loadinst.txt", std::string(260, 'L') + "\nsecond line\n");
        WriteText("saveinst.txt", "Save: choose a slot\r\nsecond line\n");
        WriteText("sceninst.txt", "Scenarios here\n");

        // The options: elections on, clock off, disasters on, animations off,
        // Auto-Pilot on, sounds off, music on.
        GameState.ElectionsOn = 1;
        GameState.ClockOn = 0;
        GameState.DisastersOn = 1;
        GameState.AnimationsOn = 0;
        GameState.MessageSeconds = 5;
        GameState.SoundsOn = 0;
        GameState.MusicOn = 1;
        BuildOptionTexts();

        ToTheSystemDoor();
        EnterDoor_CLICK(nullptr);
        NotePage("load", [] { LoadWorldMenu_CLICK(nullptr); });
        NotePage("menu", SystemPage_BACK);
        NotePage("save", [] { SaveWorldMenu_CLICK(nullptr); });
        SystemPage_BACK();
        NotePage("scenarios", [] {
            GameState.ScreenCode = SCREEN_LOAD_SCENARIO;
            OpenSlotPage();
        });
        SystemPage_BACK();
        NotePage("options", [] { SimOptions_CLICK(nullptr); });
        SystemPage_BACK();
        // Without its instruction file the load page reads none.
        Dos_remove("loadinst.txt");
        NotePage("load without instructions", [] { LoadWorldMenu_CLICK(nullptr); });
        SystemPage_BACK();
        // Without their list every scenario reads "< empty >", their files there
        // or not.
        Dos_remove("scenario.txt");
        NotePage("scenarios without their list", [] {
            GameState.ScreenCode = SCREEN_LOAD_SCENARIO;
            OpenSlotPage();
        });
        ExitProgram(0); // the game's own end: the leak check looks at what the run left
    });
    const std::string cut = "A world described in forty-five character"; // its first 40 characters
    const std::vector<TText> saved = SlotLabels({"< empty >", "Slot 2 own", "< empty >", "damaged description",
                                                 "< empty >", "Listed sixth", cut.substr(0, 40), "Eighth",
                                                 "< empty >"});
    const std::string marks = "mark 100,300=gone|mark 527,300=gone|mark 300,75=gone|mark 300,479=gone|"
                              "mark 99,300=kept|mark 300,74=kept";
    const std::string slotPage = marks + "|drawn=111111111|options list=0|slot list=3|slot group=3|menu=00000|"
                                         "button 1=150,75|button 2=150,115|button 3=150,155|button 4=150,195|"
                                         "button 5=150,235|button 6=150,275|button 7=150,315|button 8=150,355|"
                                         "button 9=150,395";
    ExpectTexts(rep, "load", saved);
    EXPECT_ROW(rep, "load", "screen=502|instructions=250|instructions begin=LLLLLLLLLLLL|" + slotPage);
    // Back on the menu: its five labels again, the buttons shown, the
    // pointer on the button of the page left, its help shown.
    ExpectTexts(rep, "menu", MenuLabels() + std::vector<TText>{Status("Load a Saved World")});
    EXPECT_ROW(rep, "menu", "screen=501|drawn=11111|options list=0|slot list=0|slot group=3|menu=34333|" + marks);
    ExpectTexts(rep, "save", saved);
    EXPECT_ROW(rep, "save", "screen=503|instructions=19|instructions begin=Save: choose|" + slotPage);
    ExpectTexts(rep, "scenarios",
                SlotLabels({"First scenario", cut.substr(0, 40), "< empty >", "Fourth", "< empty >", "< empty >",
                            "< empty >", "< empty >", "< empty >"}));
    EXPECT_ROW(rep, "scenarios", "screen=504|instructions=14|instructions begin=Scenarios he|" + slotPage);
    // The pointer on the sector's exit, its help shown.
    ExpectTexts(rep, "options",
                {Status("System Menu Exit"),
                 {"Turn Elections off    (currently ON)", "190,150", "0/1", 4, true},
                 {"Turn Clock on        (currently OFF)", "190,190", "0/1", 50, true},
                 {"Turn Disasters off    (currently ON)", "190,230", "0/1", 4, true},
                 {"Turn Animations on   (currently OFF)", "190,270", "0/1", 50, true},
                 {"Turn Auto-Pilot off   (currently ON)", "190,310", "0/1", 4, true},
                 {"Turn Sounds on       (currently OFF)", "190,350", "0/1", 50, true},
                 {"Turn Music off        (currently ON)", "190,390", "0/1", 4, true}});
    EXPECT_ROW(rep, "options", "screen=505|drawn=1111111|options list=3|slot list=0|slot group=3|menu=00000|" + marks);
    ExpectTexts(rep, "load without instructions", saved);
    EXPECT_ROW(rep, "load without instructions", "screen=502|instructions=0|instructions begin=|" + slotPage);
    ExpectTexts(rep, "scenarios without their list", SlotLabels(std::vector<std::string>(9, "< empty >")));
    EXPECT_ROW(rep, "scenarios without their list",
               "screen=504|instructions=14|instructions begin=Scenarios he|" + slotPage);
}

// The slot window, hand-worked from the sector's tables. The autosave's
// button without an autosave says so ("A game has not yet been Auto
// Saved.", colour 4); with one it loads it and tells "LOAD SUCCESSFUL"
// (colour 26) centred at 75, 24 of the window (at 100, 200, 150 x 58: the
// pen at 176, 225), entry and buttons hidden, for three seconds, the pointer
// kept inside the window (100, 200)-(249, 257), then the maps. A slot of the
// load page opens the window at (100, 200), 300 x 134, headed "Load World"
// (colour 26) at 14, 14 (pen 115, 215), the slot's description centred at
// 150, 54 (pen 251, 255) in colour 20, the entry hidden, Load at x + 81 and
// Cancel at x + 14 (both y + 94), the pointer on Cancel's middle (143, 307),
// the slots hidden, frame colour 5 and text colour 20 while it stands (the
// entry's frame drawn in 5, the load window's entry not drawn at all). The
// save page's window: "Save World" in 20 at 14, 14, the rule (14, 24)-(262,
// 24) in colour 4 (row 225), "Click on text box to edit." at 14, 44, the
// entry shown with the slot's text, Save at x + 14 and Cancel at x + 81, the
// pointer on Cancel (210, 307). Cancel closes it: the slots shown again and
// none chosen, the pointer free on the whole screen, the frame colour as it
// was and the text colour 255. A slot of the scenario page opens nothing.
TEST(SystemSector, TheSlotWindowOnEachPage)
{
    gamerun::TGame game(gamerun::TGame::GameDir);
    ASSERT_TRUE(game.Ready) << game.Why;
    const gamerun::TReport rep = game.Run([&] {
        worldsetup::StartGame(game.Dir);
        worldsetup::NewWorld(11);
        hangguard::Arm(300, gamerun::CHILD_HUNG);
        MW_SetTextHook(NoteText);
        Plat_AddPollHook(WatchWindow);
        GameState.MessageSeconds = 5; // messages close by themselves
        if (SaveAGame(2, "Second term") != 0) std::_Exit(4);
        WriteText("savegame.txt", "< empty >\nSecond term\n< empty >\n< empty >\n< empty >\n< empty >\n< empty >\n"
                                  "< empty >\n< empty >\n");
        Dos_remove("queue.sav");
        ToTheSystemDoor();
        EnterDoor_CLICK(nullptr);
        Row("entered").Set("frame colour", GUI_FrameColour);

        // The autosave's button without an autosave; then with one, the pointer
        // pushed to the right and down while its result stands.
        for (const char* name : {"misc.sav", "fallflag.sav"}) Dos_remove(name);
        // Its button (150, 100, 29 x 28) clicked, the message let close by
        // itself, the pointer moved off, back where it stood: the button stays
        // drawn pressed.
        static std::string s_back;
        int px = 0, py = 0;
        MW_CursorPosition(&px, &py);
        s_back = "move " + std::to_string(px) + " " + std::to_string(py) + "\nwait 500\n";
        NoteStep("autosave missing", [] { RunScript("move 164 114\nwait 500\nclick 164 114\nwait 6000\n" + s_back); });
        Row("autosave missing, its button").Set("drawn pressed", DrawnAs(&SYSTEM_MenuButtons[0]->Head, CS_SELECTED));
        if (SaveAGame(AUTOSAVE_SLOT) != 0) std::_Exit(5);
        const int32_t saved = GameState.GameSeconds;
        GameState.GameSeconds += 86400;
        NoteStep("autosave", [] {
            gameplay::LoadScript("wait 1000\nmove 600 450\nwait 500\nmove 610 460\n");
            AutoSave_CLICK(&SYSTEM_MenuButtons[0]->Head);
        });
        Row("autosave, the world").Set("loaded", GameState.GameSeconds == saved).Set("told", SYSTEM_LastLoadOK);
        RunScript("wait 3000\nmove 300 300\n");

        // Back in the sector: a slot on each page, its window closed by Cancel.
        SystemJumpPoint_CLICK(nullptr);
        RunScript("wait 1000\nmove 300 300\n");
        LoadWorldMenu_CLICK(nullptr);
        // Slot 2 (its button 150, 115, 29 x 28); Cancel is the load window's
        // first button (114, 294, 58 x 26).
        NoteStep("load page, slot 2",
                 [] { RunScript("click 164 129\nwait 1500\nclick 143 307\nwait 500\nmove 300 300\n"); });
        SystemPage_BACK();
        SaveWorldMenu_CLICK(nullptr);
        // Slot 3 (150, 155); the rule under the heading, then Cancel, the save
        // window's second button (181, 294).
        NoteStep("save page, slot 3",
                 [] { RunScript("click 164 169\nwait 1500\nclick 210 307\nwait 500\nmove 300 300\n"); });
        SystemPage_BACK();
        GameState.ScreenCode = SCREEN_LOAD_SCENARIO;
        OpenSlotPage();
        NoteStep("scenario page, slot 1", [] { SlotButton_CLICK(&SYSTEM_SlotButtons[0]->Head); });
        ExitProgram(0); // the game's own end: the leak check looks at what the run left
    });
    const std::string closed = "slot group=3|chosen=-1|within=0,0-639,479|frame colour=255|text colour=255|";
    // The load window's controls and the save window's, as they open (the
    // rule under the heading: 249 pixels from x 115 to 363 on row 225).
    const std::string opens = "at=100,200|size=300x134|slot group=0|within=100,200-399,333|frame colour=5|"
                              "text colour=20|";
    const std::string loadOpens = opens + "entry=0|action at=181,294|cancel at=114,294|";
    const std::string saveOpens = opens + "entry=3|action at=114,294|cancel at=181,294|";
    const std::string rule = "rule 224=0|rule 225=249|rule 226=0";
    EXPECT_ROW(rep, "entered", "frame colour=255"); // as the sector leaves it

    ExpectTexts(rep, "autosave missing", {InWindow("A game has not yet been Auto Saved.", "180,235", 4)});
    EXPECT_ROW(rep, "autosave missing", "window opened=0|" + closed + "slot=0|slot text=|screen=501");
    EXPECT_ROW(rep, "autosave missing, its button", "drawn pressed=1");

    ExpectTexts(rep, "autosave", {InWindow("LOAD SUCCESSFUL", "176,225", 26, true)});
    // The pointer, left on the system jump point, brought inside.
    const std::string autosave = "at=100,200|size=150x58|entry=0|action=0|action at=114,294|cancel=0|"
                                 "cancel at=181,294|slot group=0|within=100,200-249,257|frame colour=255|"
                                 "text colour=255|";
    EXPECT_ROW(rep, "autosave, window first", autosave + "pointer=249,200|rule 224=0|rule 225=0|rule 226=0");
    EXPECT_ROW(rep, "autosave, window last", autosave + "pointer=249,257|entry's corner=15");
    EXPECT_ROW(rep, "autosave", "window opened=1|stood=3|" + closed + "slot=0|slot text=|screen=201");
    EXPECT_ROW(rep, "autosave, the world", "loaded=1|told=1");

    ExpectTexts(rep, "load page, slot 2",
                {InWindow("Load World", "115,215", 26), InWindow("Second term", "251,255", 20, true)});
    EXPECT_ROW(rep, "load page, slot 2, window first", loadOpens + "action=3|cancel=3|pointer=143,307|" + rule);
    EXPECT_ROW(rep, "load page, slot 2, window last", loadOpens + "action=3|cancel=5|pointer=143,307|entry's corner=0");
    EXPECT_ROW(rep, "load page, slot 2", "window opened=1|" + closed + "slot=2|slot text=Second term|screen=502");

    // The entry (14, 64 of the window) with its text.
    ExpectTexts(rep, "save page, slot 3",
                {InWindow("Save World", "115,215", 20), InWindow("Click on text box to edit.", "115,245", 20),
                 InWindow("< empty >", "119,271", 20)});
    EXPECT_ROW(rep, "save page, slot 3, window first", saveOpens + "action=3|cancel=3|pointer=210,307|" + rule);
    EXPECT_ROW(rep, "save page, slot 3, window last", saveOpens + "action=3|cancel=5|pointer=210,307|entry's corner=5");
    EXPECT_ROW(rep, "save page, slot 3", "window opened=1|" + closed + "slot=3|slot text=< empty >|screen=503");

    ExpectTexts(rep, "scenario page, slot 1", {});
    EXPECT_ROW(rep, "scenario page, slot 1", "window opened=0|" + closed + "slot=3|slot text=< empty >|screen=504");
}

// The slot window's action, hand-worked from the sector's rules. Saving slot
// 3 under a typed name: "SAVE SUCCESSFUL" centred at 75, 34 of the result
// window at 100, 200 (pen 176, 235) in colour 255; the slot's line of
// savegame.txt becomes the name, every other line (the list's tenth among
// them) kept as it stood; the button takes the name; its label blanked with
// 30 spaces at 190, 165 and the nine labels drawn again. Saving under
// "< empty >": "SAVE FAILED" in 24 and nothing written. A save whose files
// wait for the next start is told so and listed; one whose list cannot be
// written is saved, named on the page and told so. Clicking the entry
// empties its "< empty >"; accepted empty it reads "< empty >" again, drawn
// in text colour 20. Loading slot 3: "LOAD SUCCESSFUL" in 26, the load page
// stays with no slot chosen, the saved world in play with the U.S. chosen
// and hovered and its records loaded, no country coloured, the queue's
// carried-out entry purged and the U.S. summary worked again; slot 5
// (listed, no files): "LOAD FAILED" in 24, the world as it was.
TEST(SystemSector, TheSlotWindowsActionSavesAndLoadsAsItsPageSays)
{
    gamerun::TGame game(gamerun::TGame::GameDir);
    ASSERT_TRUE(game.Ready) << game.Why;
    const gamerun::TReport rep = game.Run([&] {
        worldsetup::StartGame(game.Dir);
        worldsetup::NewWorld(11);
        hangguard::Arm(300, gamerun::CHILD_HUNG);
        MW_SetTextHook(NoteText);
        Plat_AddPollHook(WatchWindow);
        SIM_TranscriptOn = 1;
        WriteText("savegame.txt", "< empty >\n< empty >\n< empty >\n< empty >\nLost term\n< empty >\n< empty >\n"
                                  "< empty >\n< empty >\nTenth\n");
        // An entry of the queue already carried out: a load purges it.
        if (QSTUFF_QueueCount == 0) std::_Exit(6);
        QSTUFF_Queue[0].RecordStatus = RS_OCCURRED;
        ToTheSystemDoor();
        EnterDoor_CLICK(nullptr);
        SaveWorldMenu_CLICK(nullptr);
        WriteWorld("world before");

        // Slot 3: the entry clicked (its "< empty >" gives way), the name typed,
        // Enter, Save (the window's first button, 114, 294, 57 x 25).
        std::string typing =
            "click 164 169\nwait 800\nclick 250 274\nwait 300\ntype Ada's world\nkey Enter\nwait 300\n";
        static std::string s_script;
        s_script = typing + "click 142 306\nwait 5000\nmove 300 300\n";
        Dos_SetStepHook(SeeActionAtDisk);
        NoteStep("save slot 3", [] { RunScript(s_script); }, false);
        Dos_SetStepHook(nullptr);
        std::string own;
        Row("save slot 3, the page")
            .Set("pressed at the disk", g_pressedAtDisk)
            .Set("cursor at the disk", g_cursorAtDisk)
            .Set("list", SlotList())
            .Set("button", GetControlText(&SYSTEM_SlotButtons[2]->Head))
            .Set(Controls())
            .Set("own", SlotDescription(3, &own) == SLOT_NAMED ? own : "-")
            .Set("label alone", LabelAlone(2, "Ada's world"))
            .Set("slots drawn", DrawnOver(Heads(SYSTEM_SlotButtons)));
        WriteWorld("world after save slot 3");

        // Slot 4 saved under "< empty >": refused.
        NoteStep("save slot 4 unnamed",
                 [] { RunScript("click 164 209\nwait 800\nclick 142 306\nwait 5000\nmove 300 300\n"); });
        Row("save slot 4 unnamed, the page").Set("list", SlotList()).Set("files", SaveSlotExists("4"));

        // Slot 7 saved with a rename of its files failing: they take their
        // places at the next start, and the player is told; slot 8 saved with
        // the list's new copy not written: saved, and the player told the list
        // is written at the next start.
        s_script = "click 164 329\nwait 800\nclick 250 274\nwait 300\ntype Seventh\nkey Enter\nwait 300\n"
                   "click 142 306\nwait 12000\nmove 300 300\n";
        // The list cut to its first five lines: the save fills it out to the
        // nine slots.
        WriteText("savegame.txt", "< empty >\n< empty >\nAda's world\n< empty >\nLost term\n");
        Dos_SetStepHook(FailMiscRename);
        NoteStep("save slot 7, its files waiting", [] { RunScript(s_script); }, false);
        Dos_SetStepHook(nullptr);
        Row("save slot 7, its files waiting, the page").Set("list", SlotList());
        s_script = "click 164 369\nwait 800\nclick 250 274\nwait 300\ntype Eighth\nkey Enter\nwait 300\n"
                   "click 142 306\nwait 12000\nmove 300 300\n";
        Dos_SetStepHook(FailListWrite);
        NoteStep("save slot 8, the list not written", [] { RunScript(s_script); }, false);
        Dos_SetStepHook(nullptr);
        Row("save slot 8, the list not written, the page")
            .Set("list", SlotList())
            .Set("button", GetControlText(&SYSTEM_SlotButtons[7]->Head));

        // Slot 6: the entry clicked, left empty and accepted: "< empty >" comes
        // back, then Cancel (181, 294).
        NoteStep("entry left empty", [] {
            RunScript("click 164 289\nwait 800\nclick 250 274\nwait 300\nkey Enter\nwait 300\nclick 210 307\nwait 500\n"
                      "move 300 300\n");
        });

        // The world moves on, another country chosen; the load page's slot 3
        // (Load is the window's second button, 181, 294), then slot 5.
        GameState.GameSeconds += 5 * 86400;
        GameState.CurrentCountry = GameState.HoverCountry = 58;
        LoadCurrentCountry(58);
        std::memset(MAP_CountryColour, 7, sizeof MAP_CountryColour);
        CUR_USSummary->LER = -1;
        // The budget's inputs as an older figure left them (they are saved with
        // the world).
        BUDGET_Inputs[0] = 1;
        // Slot 3 saved again from this world, a day before the load: the load
        // gives the U.S. back whatever country the saved world had chosen, and
        // works the budget's inputs again from the U.S. records.
        if (SaveAGame(3, "Ada's world") != 0) std::_Exit(7);
        GameState.GameSeconds += 86400;
        SystemPage_BACK();
        LoadWorldMenu_CLICK(nullptr);
        WriteWorld("world moved on");
        std::vector<uint8_t> before(MW_ScreenPixels, MW_ScreenPixels + MW_SCREEN_W * MW_SCREEN_H);
        g_pressedAtDisk = -1;
        Dos_SetStepHook(SeeActionAtDisk);
        Plat_AddPollHook(SeeLimitsAtResult);
        NoteStep("load slot 3", [] { RunScript("click 164 169\nwait 800\nclick 209 306\nwait 5000\nmove 300 300\n"); });
        Dos_SetStepHook(nullptr);
        Plat_RemovePollHook(SeeLimitsAtResult);
        WriteWorld("world after load slot 3");
        Row("load slot 3, the page")
            .Set(Controls())
            .Set("result's place as before", ResultsPlaceAsBefore(before))
            .Set("pressed at the disk", g_pressedAtDisk)
            .Set("cursor at the disk", g_cursorAtDisk)
            .Set("gnp input", GnpInput())
            .Set("mouse at the result", g_limitsAtResult);
        GameState.GameSeconds += 86400;
        before.assign(MW_ScreenPixels, MW_ScreenPixels + MW_SCREEN_W * MW_SCREEN_H);
        NoteStep("load slot 5", [] { RunScript("click 164 249\nwait 800\nclick 209 306\nwait 5000\nmove 300 300\n"); });
        WriteWorld("world after load slot 5");
        Row("load slot 5, the page").Set(Controls()).Set("result's place as before", ResultsPlaceAsBefore(before));
        ExitProgram(0); // the game's own end: the leak check looks at what the run left
    });
    const std::string saveWindow = "at=100,200|size=300x134|entry=3|action at=114,294|cancel at=181,294|"
                                   "slot group=0|within=100,200-399,333|frame colour=5|text colour=20|";
    const std::string loadWindow = "at=100,200|size=300x134|entry=0|action at=181,294|cancel at=114,294|"
                                   "slot group=0|within=100,200-399,333|frame colour=5|text colour=20|";
    const std::string saveOpens = saveWindow + "action=3|cancel=3|pointer=210,307|rule 224=0|rule 225=249|rule 226=0";
    const std::string loadOpens = loadWindow + "action=3|cancel=3|pointer=143,307|rule 224=0|rule 225=249|rule 226=0";
    // Save or Load pressed (5), where the pointer clicked it.
    const std::string saved = saveWindow + "action=5|cancel=3|pointer=142,306|entry's corner=5";
    const std::string loaded = loadWindow + "action=5|cancel=3|pointer=209,306|entry's corner=0";
    const std::string closed = "window opened=1|slot group=3|chosen=-1|within=0,0-639,479|frame colour=255|"
                               "text colour=255|";
    const std::string list = "< empty >/< empty >/Ada's world/< empty >/Lost term/< empty >/< empty >/"
                             "< empty >/< empty >/Tenth/";
    const std::vector<TText> saveTexts = {InWindow("Save World", "115,215", 20),
                                          InWindow("Click on text box to edit.", "115,245", 20),
                                          InWindow("< empty >", "119,271", 20)};
    const std::string blank30(30, ' ');

    EXPECT_ROW(rep, "world before",
               "seconds on=0|country=162|hover=-1|loaded=162|coloured=0|occurred=1|LER=set|cursor=0");

    ExpectTexts(rep, "save slot 3",
                saveTexts + std::vector<TText>{InWindow("SAVE SUCCESSFUL", "176,235", 255, true), Label(blank30, 165)} +
                    SlotLabels({"< empty >", "< empty >", "Ada's world", "< empty >", "< empty >", "< empty >",
                                "< empty >", "< empty >", "< empty >"}));
    EXPECT_ROW(rep, "save slot 3, window first", saveOpens);
    EXPECT_ROW(rep, "save slot 3, window last", saved);
    EXPECT_ROW(rep, "save slot 3", closed + "slot=3|slot text=Ada's world|screen=503");
    // Save drawn pressed while the world is written, under the busy cursor
    // (shape 7); the window's controls hidden as it closed; nothing of the
    // old label left under the new one; the slots drawn again.
    EXPECT_ROW(rep, "save slot 3, the page",
               {{"pressed at the disk", 1}, {"cursor at the disk", 7}, {"list", list}, {"button", "Ada's world"},
                {"entry", 0}, {"action", 0}, {"cancel", 0}, {"own", "Ada's world"}, {"label alone", 1},
                {"slots drawn", "111111111"}});
    EXPECT_ROW(rep, "world after save slot 3",
               "seconds on=0|country=162|hover=-1|loaded=162|coloured=0|occurred=1|LER=set|cursor=0");

    ExpectTexts(rep, "save slot 4 unnamed",
                saveTexts + std::vector<TText>{InWindow("SAVE FAILED", "176,235", 24, true)});
    EXPECT_ROW(rep, "save slot 4 unnamed, window first", saveOpens);
    EXPECT_ROW(rep, "save slot 4 unnamed, window last", saved);
    EXPECT_ROW(rep, "save slot 4 unnamed", closed + "slot=4|slot text=< empty >|screen=503");
    EXPECT_ROW(rep, "save slot 4 unnamed, the page", {{"list", list}, {"files", 0}});

    // Saved with the files waiting for the next start: told so (in the
    // message box's text colour 20) instead of the result window, and
    // listed.
    const std::vector<TText> seventh = SlotLabels({"< empty >", "< empty >", "Ada's world", "< empty >", "< empty >",
                                                   "< empty >", "Seventh", "< empty >", "< empty >"});
    ExpectTexts(rep, "save slot 7, its files waiting",
                saveTexts +
                    std::vector<TText>{InWindow("The world was saved, but some of its files", "148,220", 20),
                                       InWindow("could not yet take their places on the hard", "148,230", 20),
                                       InWindow("drive.  The save will be completed when", "148,240", 20),
                                       InWindow("VexilVrell next starts.", "148,250", 20), Label(blank30, 325)} +
                    seventh);
    EXPECT_ROW(rep, "save slot 7, its files waiting, window first", saveOpens);
    EXPECT_ROW(rep, "save slot 7, its files waiting, window last", saved);
    EXPECT_ROW(rep, "save slot 7, its files waiting", closed + "slot=7|slot text=Seventh|screen=503");
    const std::string listed = "< empty >/< empty >/Ada's world/< empty >/Lost term/< empty >/Seventh/< empty >/"
                               "< empty >/";
    EXPECT_ROW(rep, "save slot 7, its files waiting, the page", {{"list", listed}});

    // Saved with the list unwritten: the result, the slot named on the
    // page, then the message; the list as it was.
    ExpectTexts(rep, "save slot 8, the list not written",
                saveTexts + std::vector<TText>{InWindow("SAVE SUCCESSFUL", "176,235", 255, true), Label(blank30, 365)} +
                    SlotLabels({"< empty >", "< empty >", "Ada's world", "< empty >", "< empty >", "< empty >",
                                "Seventh", "Eighth", "< empty >"}) +
                    std::vector<TText>{InWindow("The world was saved, but the list of saved", "148,215", 20),
                                       InWindow("worlds could not be written to the hard", "148,225", 20),
                                       InWindow("drive.  It is written again when VexilVrell", "148,235", 20),
                                       InWindow("next starts; make sure the hard drive has", "148,245", 20),
                                       InWindow("free space.", "148,255", 20)});
    EXPECT_ROW(rep, "save slot 8, the list not written, window first", saveOpens);
    EXPECT_ROW(rep, "save slot 8, the list not written, window last", saved);
    EXPECT_ROW(rep, "save slot 8, the list not written", closed + "slot=8|slot text=Eighth|screen=503");
    EXPECT_ROW(rep, "save slot 8, the list not written, the page", {{"list", listed}, {"button", "Eighth"}});

    // Emptied as it is clicked; accepted empty: the mark again.
    ExpectTexts(rep, "entry left empty",
                saveTexts + std::vector<TText>{InWindow(std::string(32, ' '), "119,271", 5),
                                               InWindow("< empty >", "119,271", 20)});
    EXPECT_ROW(rep, "entry left empty, window first", saveOpens);
    EXPECT_ROW(rep, "entry left empty, window last", saveWindow + "action=3|cancel=5|pointer=210,307|entry's corner=5");
    EXPECT_ROW(rep, "entry left empty", closed + "slot=6|slot text=< empty >|screen=503");

    EXPECT_ROW(rep, "world moved on",
               "seconds on=518400|country=58|hover=58|loaded=58|coloured=174|occurred=1|LER=-1|cursor=0");
    ExpectTexts(rep, "load slot 3",
                {InWindow("Load World", "115,215", 26), InWindow("Ada's world", "251,255", 20, true),
                 InWindow("LOAD SUCCESSFUL", "176,235", 26, true)});
    EXPECT_ROW(rep, "load slot 3, window first", loadOpens);
    EXPECT_ROW(rep, "load slot 3, window last", loaded);
    EXPECT_ROW(rep, "load slot 3", closed + "slot=3|slot text=Ada's world|screen=502");
    EXPECT_ROW(rep, "world after load slot 3",
               "seconds on=432000|country=162|hover=162|loaded=162|coloured=0|occurred=0|LER=set|cursor=0");
    // Load drawn pressed while the world is read, under the busy cursor;
    // the mouse free of the slot window once it closed; the window's
    // buttons hidden as it closed; the result window gone, the page under
    // it as it stood.
    EXPECT_ROW(rep, "load slot 3, the page",
               "entry=0|action=0|cancel=0|result's place as before=1|pressed at the disk=1|cursor at the disk=7|"
               "gnp input=from the records|mouse at the result=0,0-639,479");
    ExpectTexts(rep, "load slot 5",
                {InWindow("Load World", "115,215", 26), InWindow("< empty >", "251,255", 20, true),
                 InWindow("LOAD FAILED", "176,235", 24, true)});
    EXPECT_ROW(rep, "load slot 5, window first", loadOpens);
    EXPECT_ROW(rep, "load slot 5, window last", loaded);
    EXPECT_ROW(rep, "load slot 5", closed + "slot=5|slot text=< empty >|screen=502");
    EXPECT_ROW(rep, "world after load slot 5",
               "seconds on=518400|country=162|hover=162|loaded=162|coloured=0|occurred=0|LER=set|cursor=0");
    EXPECT_ROW(rep, "load slot 5, the page", "entry=0|action=0|cancel=0|result's place as before=1");
}

// The options page as the game starts with sound and without music ("/m"):
// the seven lines built at start-up from the settings then in force, each
// drawn at x 190, y 150 + 40 i, in colour 4 while on and 50 while off, the
// pointer's help on the status line; each button turns its own setting and
// its line offers the other turn, nothing else moving. Auto-Pilot turns
// Message Seconds between 32767 (off) and 5 (on); sound off also tells the
// sample layer and gives back the sound data held from slot 6 on.
TEST(SystemSector, TheOptionsPageAsTheGameStartsAndEachToggle)
{
    gamerun::TGame game(gamerun::TGame::GameDir);
    ASSERT_TRUE(game.Ready) << game.Why;
    // The options page opened, its texts as "opened"; then each option's
    // button pressed, the texts of its line and of the status line as the
    // option's step, and the settings in force in the option's row.
    const gamerun::TReport rep = game.Run([&] {
        // Sound on, music off ("/m").
        worldsetup::StartGame(game.Dir, {"/m"});
        worldsetup::NewWorld(11);
        const TGameState& start = worldsetup::AfterStartUp();
        GameState.ElectionsOn = start.ElectionsOn;
        GameState.ClockOn = start.ClockOn;
        GameState.DisastersOn = start.DisastersOn;
        GameState.AnimationsOn = start.AnimationsOn;
        GameState.MessageSeconds = start.MessageSeconds;
        GameState.SoundsOn = start.SoundsOn;
        GameState.MusicOn = start.MusicOn;
        hangguard::Arm(300, gamerun::CHILD_HUNG);
        MW_SetTextHook(NoteText);
        ToTheSystemDoor();
        EnterDoor_CLICK(nullptr);
        Drawn();
        g_noting = true;
        RunScript("wait 1000\nclick 164 274\nwait 1000\nmove 600 470\n");
        g_noting = false;
        WriteTexts("opened", Only(Drawn(), [](const TDrawn& t) { return !t.Status(); }));
        // Each option's button (150, 140 + 40 i, 29 wide) clicked on its left
        // or its right column (150 or 178): its line drawn anew.
        for (int i = 0; i < 7; ++i) {
            if (i == 5) {
                const std::string sound = std::string(GameConfig.SoundDir) + "m_ctous.cmp";
                Row("held sound").Set("slot", LoadSoundData(255, 1, sound.c_str(), 0));
            }
            const int y = 154 + 40 * i;
            Drawn();
            g_noting = true;
            const std::string at = std::to_string(i % 2 ? 178 : 150) + " " + std::to_string(y);
            RunScript("move " + at + "\nwait 500\nclick " + at + "\nwait 500\nmove 600 470\n");
            g_noting = false;
            WriteTexts(kOptions[i], Only(Drawn(), [&](const TDrawn& t) { return t.At(190, y - 4) || t.Status(); }));
            Row(kOptions[i])
                .Set("elections", GameState.ElectionsOn)
                .Set("clock", GameState.ClockOn)
                .Set("disasters", GameState.DisastersOn)
                .Set("animations", GameState.AnimationsOn)
                .Set("message seconds", GameState.MessageSeconds)
                .Set("sounds", GameState.SoundsOn)
                .Set("sample layer", DBASE_SoundOn)
                .Set("music", GameState.MusicOn)
                .Set("held", HeldSounds());
        }
        ExitProgram(0); // the game's own end: the leak check looks at what the run left
    });
    auto line = [](const char* words, int i, bool on) {
        return TText{words, "190," + std::to_string(150 + 40 * i), "0/1", on ? 4 : 50, true};
    };
    // The settings as the game starts: elections, clock, disasters,
    // animations and sounds on, Message Seconds 32767 (Auto-Pilot off),
    // music off by "/m".
    ExpectTexts(rep, "opened",
                {line("Turn Elections off    (currently ON)", 0, true),
                 line("Turn Clock off        (currently ON)", 1, true),
                 line("Turn Disasters off    (currently ON)", 2, true),
                 line("Turn Animations off   (currently ON)", 3, true),
                 line("Turn Auto-Pilot on   (currently OFF)", 4, false),
                 line("Turn Sounds off       (currently ON)", 5, true),
                 line("Turn Music on        (currently OFF)", 6, false)});
    const struct {
        const char *before, *after, *settings;
    } toggles[] = {
        {"Turn Elections off    (currently ON)", "Turn Elections on    (currently OFF)",
         "elections=0|clock=1|disasters=1|animations=1|message seconds=32767|sounds=1|sample layer=1|music=0"},
        {"Turn Clock off        (currently ON)", "Turn Clock on        (currently OFF)",
         "elections=0|clock=0|disasters=1|animations=1|message seconds=32767|sounds=1|sample layer=1|music=0"},
        {"Turn Disasters off    (currently ON)", "Turn Disasters on    (currently OFF)",
         "elections=0|clock=0|disasters=0|animations=1|message seconds=32767|sounds=1|sample layer=1|music=0"},
        {"Turn Animations off   (currently ON)", "Turn Animations on   (currently OFF)",
         "elections=0|clock=0|disasters=0|animations=0|message seconds=32767|sounds=1|sample layer=1|music=0"},
        {"Turn Auto-Pilot on   (currently OFF)", "Turn Auto-Pilot off   (currently ON)",
         "elections=0|clock=0|disasters=0|animations=0|message seconds=5|sounds=1|sample layer=1|music=0"},
        {"Turn Sounds off       (currently ON)", "Turn Sounds on       (currently OFF)",
         "elections=0|clock=0|disasters=0|animations=0|message seconds=5|sounds=0|sample layer=0|music=0"},
        {"Turn Music on        (currently OFF)", "Turn Music off        (currently ON)",
         "elections=0|clock=0|disasters=0|animations=0|message seconds=5|sounds=0|sample layer=0|music=1"},
    };
    // A sound held from slot 6 before the sounds are turned off.
    EXPECT_ROW(rep, "held sound", "slot=6");
    for (int i = 0; i < 7; ++i) {
        const auto& t = toggles[i];
        SCOPED_TRACE(kOptions[i]);
        const bool on = std::string(t.after).find("(currently ON)") != std::string::npos;
        // The pointer's help, the line turned, the help rebuilt at once, and
        // the pointer moved away, onto the exit.
        ExpectTexts(rep, kOptions[i],
                    {Status(t.before), line(t.after, i, on), Status(t.after), Status("System Menu Exit")});
        EXPECT_ROW(rep, kOptions[i], std::string(t.settings) + "|held=0");
    }
}

// KESTRELFOX typed on the System Menu of a Gambit plays the departure of
// the advisor in the traitor's cabinet post: the screen faded to black in 64
// steps with the sound's volume, the music stopped and the master volume
// as it was before the film starts, the
// exit icon paused and the pointer hidden meanwhile; after it the screen,
// the palette and the volume as they were, the pointer and the icon back,
// and the music "outro.cmp" playing again. Without a traitor's post (-1)
// nothing is played.
TEST(SystemSector, TheSecretSequencePlaysTheTraitorsDeparture)
{
    gamerun::TGame game(gamerun::TGame::GameDir);
    ASSERT_TRUE(game.Ready) << game.Why;
    // KESTRELFOX on the System Menu for each traitor's post; the row "post
    // <n>": the advisor, the film and what stood as it showed, the fade before
    // it, and what stands after.
    const gamerun::TReport rep = game.Run([&] {
        // A Gambit with sound and music.
        worldsetup::StartGame(game.Dir, {});
        worldsetup::NewWorld(11, 3);
        hangguard::Arm(600, gamerun::CHILD_HUNG);
        ShowCursor(); // shown, as the login leaves it
        g_coverHook = FLC_CoverHook;
        FLC_CoverHook = WatchDeparture;
        Plat_AddPollHook(WatchFade);
        ToTheSystemDoor();
        EnterDoor_CLICK(nullptr);
        RunScript("wait 5000\nmove 300 300\n");
        // KESTRELFOX as Alt keys, typed on the System Menu.
        const std::string sequence = "key Alt+K\nkey Alt+E\nkey Alt+S\nkey Alt+T\nkey Alt+R\nkey Alt+E\nkey Alt+L\n"
                                     "key Alt+F\nkey Alt+O\nkey Alt+X\nwait 1000\nmove 300 300\n";
        for (int post : {0, 5, -1}) {
            VRELL_State.CabPos = int8_t(post);
            SetMasterVolume(90);
            const uint64_t screen = ScreenHash(), palette = PaletteHash();
            g_departure = TDeparture{};
            g_departure.Palette = palette;
            g_departure.Volume = DBASE_MasterVolume;
            g_departure.Armed = true;
            RunScript(sequence);
            g_departure.Armed = false;
            Row("post " + std::to_string(post))
                .Set("advisor", post >= 0 ? ADV_Cabinet[post]->FileID : "-")
                .Set("film", g_departure.Film)
                .Set(g_departure.AtFilm)
                .Set("pointer during", g_departure.PointerShown)
                .Set("pointer in the fade", g_departure.ShownInFade)
                .Set("fade steps", g_departure.Steps)
                .Set("volume faded", g_departure.Volume < 90)
                .Set("screen after", ScreenHash() == screen ? "as before" : "changed")
                .Set("palette after", PaletteHash() == palette ? "as before" : "changed")
                .Set("volume after", DBASE_MasterVolume)
                .Set("pointer after", MW_CursorLevel() == 0)
                .Set("icon after", CurFlic ? int(CurFlic->IsPlaying) : -1)
                .Set("music after", MUSIC_LastFile)
                .Set("music playing", SOSUI_Stream.Playing)
                .Set("screen", GameState.ScreenCode);
        }
        ExitProgram(0); // the game's own end: the leak check looks at what the run left
    });
    const std::string after = "screen after=as before|palette after=as before|volume after=90|pointer after=1|"
                              "icon after=1|music after=outro.cmp|music playing=1|screen=501";
    const std::string film = "faded=1|music during=0|volume during=90|icon during=0|pointer during=0|"
                             "pointer in the fade=0|fade steps=64|volume faded=1|";
    // The cabinet's posts 0 (Chief of Staff) and 5 hold ewb and hux in this
    // world.
    EXPECT_ROW(rep, "post 0", "advisor=ewb|film=ewb_acc.flc|" + film + after);
    EXPECT_ROW(rep, "post 5", "advisor=hux|film=hux_acc.flc|" + film + after);
    EXPECT_ROW(rep, "post -1",
               "advisor=-|film=none|pointer during=0|pointer in the fade=0|fade steps=0|volume faded=0|" + after);
}

// The slot page on the start menu and on the game-over screen, hand-worked
// from the sector's rules: the menu's five buttons hidden, the page's area
// erased to colour 0 ((0, 78)-(640, 480) on the start menu, (0, 108)-(640,
// 480) after the game-over screen's header), the nine slots at y 75 + 40 i
// with their labels on 85 + 40 i (125 + 40 i and 135 + 40 i on the
// game-over page). A load there closes that screen and opens the maps
// (201) with the slots hidden; after the game-over page the status line's
// help is on again. The player's own exit leads to the game-over screen
// with the pointer shown.
TEST(SystemSector, TheStartMenusAndTheGameOversLoadPages)
{
    gamerun::TGame game(gamerun::TGame::Installed);
    ASSERT_TRUE(game.Ready) << game.Why;
    const gamerun::TReport saved = game.Run([] {
        gameplay::StartAsPlayer(1);
        Row("saved").Set("rc", SaveAGame(3, "Third term"));
        WriteText("savegame.txt", "< empty >\n< empty >\nThird term\n< empty >\n< empty >\n< empty >\n< empty >\n"
                                  "< empty >\n< empty >\n");
        ExitProgram(0); // the game's own end: the leak check looks at what the run left
    });
    ASSERT_ROW(saved, "saved", "rc=0");
    const gamerun::TReport rep = game.Run([] {
        gameplay::StartAsPlayer(0);
        MW_SetTextHook(NoteText);
        // The start menu's "Load Saved World".
        NoteOtherPage("start menu's page", START_Buttons, 3);
        LoadThird("loaded from the start menu's page");
        // The player's own exit from the system sector: the game-over screen
        // with the pointer shown; its "Load a Saved World".
        RunScript("click 574 106\nwait 9000\nmove 300 300\n");
        gameplay::LoadScript(gameplay::QuickClickOn(&SYSTEM_MenuButtons[4]->Head));
        gameplay::RunUntil([] { return GameState.ScreenCode == 1000; }, 120000);
        gameplay::RunFor(3000);
        Row("game over")
            .Set("screen", GameState.ScreenCode)
            .Set("pointer shown", MW_CursorLevel() == 0)
            .Set("status help", GameState.StatusHelpOn);
        NoteOtherPage("game over's page", GAMEOVER_Buttons, 3);
        LoadThird("loaded from the game over's page");
        ExitProgram(0);
    });
    auto labels = [](int base) {
        std::vector<TText> out;
        for (int i = 0; i < 9; ++i) out.push_back(Label(i == 2 ? "Third term" : "< empty >", base + 40 * i));
        return out;
    };
    auto buttons = [](int top) {
        std::string out;
        for (int i = 0; i < 9; ++i) out += "|button " + std::to_string(i + 1) + " y=" + std::to_string(top + 40 * i);
        return out;
    };
    // Each page opens with no slot chosen, the menu hidden; every mark
    // erased to colour 0 but, on the game-over page, the one at y 100,
    // above the page's area.
    ExpectTexts(rep, "start menu's page", labels(85));
    EXPECT_ROW(rep, "start menu's page",
               "screen=902|chosen=-1|mark 0,300=0|mark 5,120=0|mark 5,100=0|mark 639,479=0|menu=00000" + buttons(75));
    const char* landed = "screen=201|status help=1|slot group=0|saved area=0";
    EXPECT_ROW(rep, "loaded from the start menu's page", landed);
    EXPECT_ROW(rep, "game over", "screen=1000|pointer shown=1|status help=0");
    ExpectTexts(rep, "game over's page", labels(135));
    EXPECT_ROW(rep, "game over's page",
               "screen=1002|chosen=-1|mark 0,300=0|mark 5,120=0|mark 5,100=77|mark 639,479=0|menu=00000" +
                   buttons(125));
    EXPECT_ROW(rep, "loaded from the game over's page", landed);
}

// At each start savegame.txt is made to name the world each slot holds,
// and left as it stands, byte for byte, where it already does: a slot's
// own description over the list's line, "damaged description" for a whole
// world whose description is lost and that the list calls free.
TEST(SystemSector, EachStartMendsTheListOfSavedWorlds)
{
    gamerun::TGame game(gamerun::TGame::GameDir);
    ASSERT_TRUE(game.Ready) << game.Why;
    // The list of saved worlds as the next start finds it (before, unless
    // empty) and leaves it.
    auto start = [&](const std::string& before) {
        return game.Run([&] {
            if (!before.empty()) WriteText("savegame.txt", before);
            worldsetup::StartGame(game.Dir);
            if (before.empty()) {
                // The worlds: slot 1 named "Own one", slot 4 whole but its
                // description lost.
                worldsetup::NewWorld(11);
                if (SaveAGame(1, "Own one") != 0 || SaveAGame(4, "Own four") != 0) std::_Exit(4);
                Dos_remove("descript.4");
            }
            Row("list").Set("text", SlotList());
            ExitProgram(0); // the game's own end: the leak check looks at what the run left
        });
    };
    start("");
    const std::string empty = "< empty >";
    auto list = [&](const std::vector<std::string>& lines, const char* end) {
        std::string out;
        for (const std::string& l : lines) out += l + end;
        return out;
    };
    const std::vector<std::string> named = {"Own one", empty, empty, "Listed four", empty, empty, empty, empty, empty};
    const struct {
        const char* what;
        std::string before, after;
    } cases[] = {
        // Only the first line stale: the list written again, one line each.
        {"first line stale",
         list({"Stale first", empty, empty, "Listed four", empty, empty, empty, empty, empty}, "\r\n"),
         list(named, "/")},
        // Every line names its world (CR LF line ends, a tenth line): kept.
        {"every line right", list(named, "\r\n") + "Tenth\r\n",
         list(named, "\r/") + "Tenth\r/"},
        {"a lost description listed free",
         list({"Own one", empty, empty, empty, empty, empty, empty, empty, empty}, "\n"),
         list({"Own one", empty, empty, "damaged description", empty, empty, empty, empty, empty}, "/")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_ROW(start(c.before), "list", {{"text", c.after}});
    }
}
