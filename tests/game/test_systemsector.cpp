// The system sector as the player meets it, in a child on the real start-up
// and a new world of the data set: every text a page draws (its words, the
// pen's place, alignment and colour), the state the sector opens and closes
// in, the slot window on each page, and the loads and saves each page makes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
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
#include "platform/dos.h"
#include "platform/fatal.h"
#include "platform/framebuf.h"
#include "platform/headless.h"
#include "platform/mw.h"
#include "platform/mw_input.h"
#include "platform/plat.h"
#include "sectors/hubcalls.h"
#include "sectors/sectorbar.h"
#include "shell/clock.h"
#include "shell/config.h"
#include "shell/gamestate.h"
#include "shell/budget.h"
#include "shell/cabinet.h"
#include "shell/records.h"
#include "shell/curcountry.h"
#include "shell/vrellstate.h"
#include "shell/sectorscreens.h"
#include "sim/QSTUFF.h"
#include "sim/savedworld.h"
#include "sim/simport.h"
#include "shell/sectorscreens.h"
#include "shell/screenmedia.h"
#include "shell/status.h"
#include "shell/voicequeue.h"
#include "game/gameover.h"
#include "game/startmenu.h"
#include "player_run.h"
#include "script_run.h"
#include "tests/hang_guard.h"
#include "world_run.h"

namespace {
namespace fs = std::filesystem;

// Every string drawn while noting: its words, the pen (where the code put
// it), the alignment (h/v), the colour and "clear" when drawn without a
// background.
std::vector<std::string> g_drawn;
bool g_noting = false;
void NoteText(const TMwPort* port, const TMwRect*, const char* text, int length)
{
    // Only what the slot pages and the sector draw: not the screens they
    // lead to.
    const int32_t code = GameState.ScreenCode;
    if (!g_noting || ((code < SCREEN_SYSTEM_MENU || code > SCREEN_SIM_OPTIONS) && code != 902 && code != 1002)) return;
    char line[200];
    std::snprintf(line, sizeof line, "%.*s|%d,%d|%d/%d|%d%s", length, text, int(port->PenPos.X), int(port->PenPos.Y),
                  int(port->AlignH), int(port->AlignV), int(port->PenColor),
                  port->FillPattern == MW_PATTERN_CLEAR ? "|clear" : "");
    g_drawn.push_back(line);
}
std::vector<std::string> Drawn()
{
    std::vector<std::string> out;
    out.swap(g_drawn);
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

std::string Mouse()
{
    int x = 0, y = 0, b = 0;
    MW_ReadMouse(&x, &y, &b);
    return std::to_string(x) + "," + std::to_string(y);
}

// The system door on show in a new world, the clock standing: where the
// player enters the sector from.
void ToTheSystemDoor()
{
    HUB_EntranceScreen = SCREEN_SYSTEM_DOOR;
    JumpToEntrance();
    scriptrun::RunScript("wait 3000\nmove 300 300\n");
}

void Put(std::ofstream& r, const std::vector<std::string>& lines)
{
    for (const std::string& l : lines) r << l << "\n";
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

// The background picture's own palette, as its first frame gives it.
std::vector<uint16_t> BackgroundPalette()
{
    const std::vector<uint16_t> shown = DisplayPalette();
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
    std::vector<TMwPaletteEntry> back;
    for (size_t i = 0; i < shown.size(); i += 3) back.push_back({shown[i], shown[i + 1], shown[i + 2]});
    MW_WritePalette(0, 256, back.data());
    return own;
}

// The lists and buttons the menu shows.
std::string MenuShown()
{
    std::ostringstream o;
    o << "lists " << int(SYSTEM_OptionsList->Head.State) << " " << int(SYSTEM_SlotList->Head.State) << " menu";
    for (TPushButton* b : SYSTEM_MenuButtons) o << " " << int(b->Head.State);
    return o.str();
}

// Whether the pointer showed as the sector's background picture was drawn.
TFlicCoverHook g_openCoverHook = nullptr;
int g_backgroundPointer = -1; // -1 not drawn, 0 hidden, 1 shown
int WatchBackground(const TFlic* flic, TFlicCover* covers, int max)
{
    if (flic->Name && std::strstr(flic->Name, "vv_bkgd.flc")) g_backgroundPointer = MW_CursorLevel() == 0;
    return g_openCoverHook ? g_openCoverHook(flic, covers, max) : 0;
}

[[noreturn]] void OpenCloseChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(11);
    hangguard::Arm(120, 125);
    MW_SetTextHook(NoteText);
    std::ofstream r(result);

    // Without its background picture the sector shows on the erased screen.
    const std::string background = std::string(GameConfig.FlicsDir) + "vv_bkgd.flc";
    Dos_rename(background.c_str(), (background + "_").c_str());
    ToTheSystemDoor();
    MW_BackColor(7); // another background colour, as other screens may leave it
    EnterDoor_CLICK(nullptr);
    r << "bare ink " << Ink(0, 50, 140, 470) << "\n";
    MapsJumpPoint_CLICK(nullptr);
    scriptrun::RunScript("wait 3000\nmove 300 300\n");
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
    Put(r, Drawn());
    r << "background drawn with the pointer shown " << g_backgroundPointer << " shown after "
      << (MW_CursorLevel() == 0) << "\n";
    r << "first seen black " << g_opening.Black << " then the background's palette "
      << (DisplayPalette() == BackgroundPalette()) << "\n";
    TScreenStack* st = GUI_ScreenStack;
    r << "screen " << GameState.ScreenCode << " stack " << st->Current << "\n";
    TControlText* exitText = ControlTextPart(&HUB_SectorExit->Head);
    r << "exit " << int(HUB_SectorExit->Head.State) << " " << (exitText && exitText->Text ? exitText->Text : "-")
      << "\n";
    r << MenuShown() << "\n";
    r << "clock " << int(GameState.ClockIsRunning) << " flic follows " << int(GameState.FlicFollowsClock)
      << " call buttons " << int(ADV_CallButtonsShown) << "\n";
    r << "palette writes " << int(FLC_WritePalette) << " keep " << int(FLC_KeepPalette) << "\n";
    r << "cursor " << int(GUI_CursorShape) << " set " << int(GUI_CursorCurrentSet) << "\n";
    r << "saved area " << (SYSTEM_SavedArea != nullptr) << "\n";
    r << "pointer " << Mouse() << " status " << StatusText << "\n";
    r << "icon " << (CurFlic && CurFlic->Name ? std::strrchr(CurFlic->Name, '\\') + 1 : "-") << " "
      << (CurFlic ? CurFlic->X : -1) << "," << (CurFlic ? CurFlic->Y : -1) << "\n";
    r << "music " << MUSIC_LastFile << "\n";
    if (VOICE_QueueCount > 0) {
        const TVoiceQueueEntry& v = VOICE_Queue[0];
        const std::string want = std::string(GameConfig.SysVoiceDir) + "sysin9.cmp";
        r << "voice " << (v.Text && want == v.Text ? "sysin9.cmp" : v.Text ? v.Text : "-") << " " << v.Kind << " "
          << int(v.Flags) << " " << int(v.Priority) << " " << v.Arg << " " << v.Arg2 << " of " << VOICE_QueueCount
          << "\n";
    }

    // Out by the jump bar to the maps: the sector's close.
    scriptrun::RunScript("wait 2000\nclick 574 24\nwait 8000\nmove 300 300\n");
    r << "left for " << GameState.ScreenCode << " clock " << int(GameState.ClockIsRunning) << " flic follows "
      << int(GameState.FlicFollowsClock) << " saved area " << (SYSTEM_SavedArea != nullptr) << "\n";

    // Left from the options page and from the load page by the jump bar:
    // the sector opens again on its menu.
    for (void (*page)(TControl*) : {SimOptions_CLICK, LoadWorldMenu_CLICK}) {
        SystemJumpPoint_CLICK(nullptr);
        page(nullptr);
        r << "on page " << GameState.ScreenCode << " " << MenuShown() << "\n";
        MapsJumpPoint_CLICK(nullptr);
        SystemJumpPoint_CLICK(nullptr);
        r << "again " << GameState.ScreenCode << " " << MenuShown() << "\n";
        MapsJumpPoint_CLICK(nullptr);
    }
    r.close();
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
// (100, 75)-(527, 479), and just outside it.
const int kMarks[][2] = {{100, 300}, {527, 300}, {300, 75}, {300, 479}, {99, 300}, {300, 74}};
void PutMarks()
{
    MW_PenColor(77);
    for (const auto& m : kMarks) MW_SetPixel(m[0], m[1]);
}
std::string Marks()
{
    std::string out = "marks";
    for (const auto& m : kMarks) out += MW_GetPixel(m[0], m[1]) == 77 ? " kept" : " gone";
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

// A page of the sector as it is drawn: its texts, its slot buttons' places,
// the instruction line read for it and what is shown.
void NotePage(std::ofstream& r, const char* what, void (*open)())
{
    r << "page " << what << "\n";
    PutMarks();
    Drawn();
    g_noting = true;
    open();
    g_noting = false;
    Put(r, Drawn());
    r << Marks() << "\n";
    // The page's own buttons (those of the other pages share their rows).
    const int32_t code = GameState.ScreenCode;
    r << "drawn "
      << DrawnOver(code == SCREEN_SYSTEM_MENU  ? Heads(SYSTEM_MenuButtons)
                   : code == SCREEN_SIM_OPTIONS ? Heads(SYSTEM_OptionButtons)
                                                : Heads(SYSTEM_SlotButtons))
      << "\n";
    r << "shown: options " << int(SYSTEM_OptionsList->Head.State) << " slots " << int(SYSTEM_SlotList->Head.State)
      << " group " << int(SYSTEM_SlotGroup->Head.State) << " menu";
    for (TPushButton* b : SYSTEM_MenuButtons) r << " " << int(b->Head.State);
    r << "\n";
    if (GameState.ScreenCode != SCREEN_SIM_OPTIONS && GameState.ScreenCode != SCREEN_SYSTEM_MENU) {
        r << "buttons";
        for (TPushButton* b : SYSTEM_SlotButtons) r << " " << b->Head.X << "," << b->Head.Y;
        r << "\ninstructions " << std::strlen(SYSTEM_Instructions) << " " << std::string(SYSTEM_Instructions, 0, 12)
          << "\n";
    }
}

[[noreturn]] void PagesChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(11);
    hangguard::Arm(120, 125);
    MW_SetTextHook(NoteText);
    std::ofstream r(result);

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
    NotePage(r, "load", [] { LoadWorldMenu_CLICK(nullptr); });
    NotePage(r, "menu", SystemPage_BACK);
    NotePage(r, "save", [] { SaveWorldMenu_CLICK(nullptr); });
    SystemPage_BACK();
    NotePage(r, "scenarios", [] {
        GameState.ScreenCode = SCREEN_LOAD_SCENARIO;
        OpenSlotPage();
    });
    SystemPage_BACK();
    NotePage(r, "options", [] { SimOptions_CLICK(nullptr); });
    SystemPage_BACK();
    // Without its instruction file the load page reads none.
    Dos_remove("loadinst.txt");
    NotePage(r, "load without instructions", [] { LoadWorldMenu_CLICK(nullptr); });
    SystemPage_BACK();
    // Without their list every scenario reads "< empty >", their files there
    // or not.
    Dos_remove("scenario.txt");
    NotePage(r, "scenarios without their list", [] {
        GameState.ScreenCode = SCREEN_LOAD_SCENARIO;
        OpenSlotPage();
    });
    r.close();
    ExitProgram(0); // the game's own end: the leak check looks at what the run left
}

// The slot window as the player sees it while it stands: caught at the
// first pass of a wait once it opened (as its draw routine ends, the
// pointer placed) and at its last (where the player's pointer could go
// meanwhile), and how long it stood.
struct TWindowSeen {
    bool Open = false;
    std::string First, Last;
    uint64_t OpenedAt = 0, Stood = 0;
} g_window;

std::string WindowState()
{
    TWindow* w = SYSTEM_SlotWindow;
    int l = 0, t = 0, rr = 0, b = 0;
    MW_GetMouseLimits(&l, &t, &rr, &b);
    std::ostringstream o;
    o << "window " << w->Head.X << "," << w->Head.Y << " " << w->Head.W << "x" << w->Head.H << " entry "
      << int(SYSTEM_SlotEntry->Head.State) << " action " << int(SYSTEM_SlotAction->Head.State) << " at "
      << SYSTEM_SlotAction->Head.X << "," << SYSTEM_SlotAction->Head.Y << " cancel "
      << int(SYSTEM_SlotCancel->Head.State) << " at " << SYSTEM_SlotCancel->Head.X << "," << SYSTEM_SlotCancel->Head.Y
      << " group " << int(SYSTEM_SlotGroup->Head.State) << " pointer " << Mouse() << " within " << l << "," << t
      << "-" << rr << "," << b << " colours " << GUI_FrameColour << " " << GUI_TextColour;
    return o.str();
}

// Colour-4 pixels on rows 224, 225 and 226 between x 100 and 400.
std::string Rule()
{
    std::string out = "rule";
    for (int y = 224; y <= 226; ++y) {
        int n = 0;
        for (int x = 100; x <= 400; ++x) n += MW_GetPixel(x, y) == 4;
        out += " " + std::to_string(n);
    }
    return out;
}

void WatchWindow()
{
    const bool open = SYSTEM_SlotWindow && SYSTEM_SlotWindow->OpenCount > 0;
    if (open && !g_window.Open) {
        g_window.Open = true;
        g_window.First = WindowState() + " " + Rule();
        g_window.OpenedAt = Plat_NowMicros();
    }
    // The entry's frame as it stands at the end (its top left corner).
    if (open)
        g_window.Last = WindowState() + " entry's corner " +
                        std::to_string(MW_GetPixel(SYSTEM_SlotEntry->Head.X, SYSTEM_SlotEntry->Head.Y));
    if (!open && g_window.Open) {
        g_window.Open = false;
        g_window.Stood = (Plat_NowMicros() - g_window.OpenedAt) / 1000000; // whole seconds
    }
}

// After the slot window: what it left behind.
std::string AfterWindow()
{
    int l = 0, t = 0, rr = 0, b = 0;
    MW_GetMouseLimits(&l, &t, &rr, &b);
    std::ostringstream o;
    o << "after: group " << int(SYSTEM_SlotGroup->Head.State) << " chosen " << SYSTEM_SlotGroup->Chosen
      << " within " << l << "," << t << "-" << rr << "," << b << " colours " << GUI_FrameColour << " "
      << GUI_TextColour << " slot " << int(SelectedGame) << " text " << SYSTEM_SlotText << " screen "
      << GameState.ScreenCode;
    return o.str();
}

// What one step drew and what the slot window showed meanwhile.
template <class F> void NoteStep(std::ofstream& r, const char* what, F step, bool timed = false, bool echo = true)
{
    r << "step " << what << "\n";
    g_window = TWindowSeen{};
    Drawn();
    g_noting = true;
    step();
    g_noting = false;
    for (const std::string& l : Drawn())
        // The status line's help left out, and where asked the entry's echo
        // of the keys typed (drawn in colour 5 while it is edited).
        if (l.find("|301,40|") == std::string::npos && (echo || l.find("|119,271|0/3|5") == std::string::npos))
            r << l << "\n";
    if (!g_window.First.empty())
        r << "first " << g_window.First << "\nlast " << g_window.Last << "\n";
    if (timed) r << "stood " << g_window.Stood << "\n";
    r << AfterWindow() << std::endl;
}

bool DrawnAs(TControl* c, int state);

[[noreturn]] void WindowChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(11);
    hangguard::Arm(300, 125);
    MW_SetTextHook(NoteText);
    Plat_AddPollHook(WatchWindow);
    std::ofstream r(result);
    GameState.MessageSeconds = 5; // messages close by themselves
    if (SaveAGame(2, "Second term") != 0) std::_Exit(4);
    WriteText("savegame.txt", "< empty >\nSecond term\n< empty >\n< empty >\n< empty >\n< empty >\n< empty >\n"
                              "< empty >\n< empty >\n");
    Dos_remove("queue.sav");
    ToTheSystemDoor();
    EnterDoor_CLICK(nullptr);
    r << "frame colour " << GUI_FrameColour << "\n";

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
    NoteStep(r, "autosave missing", [] {
        scriptrun::RunScript("move 164 114\nwait 500\nclick 164 114\nwait 6000\n" + s_back);
    });
    r << "pressed " << DrawnAs(&SYSTEM_MenuButtons[0]->Head, CS_SELECTED) << "\n";
    if (SaveAGame(AUTOSAVE_SLOT) != 0) std::_Exit(5);
    const int32_t saved = GameState.GameSeconds;
    GameState.GameSeconds += 86400;
    NoteStep(r, "autosave", [] {
        Headless_SetScript("wait 1000\nmove 600 450\nwait 500\nmove 610 460\n");
        AutoSave_CLICK(&SYSTEM_MenuButtons[0]->Head);
    }, true);
    r << "loaded " << (GameState.GameSeconds == saved) << " told " << int(SYSTEM_LastLoadOK) << "\n";
    scriptrun::RunScript("wait 3000\nmove 300 300\n");

    // Back in the sector: a slot on each page, its window closed by Cancel.
    SystemJumpPoint_CLICK(nullptr);
    scriptrun::RunScript("wait 1000\nmove 300 300\n");
    LoadWorldMenu_CLICK(nullptr);
    // Slot 2 (its button 150, 115, 29 x 28); Cancel is the load window's
    // first button (114, 294, 58 x 26).
    NoteStep(r, "load page, slot 2", [] { scriptrun::RunScript("click 164 129\nwait 1500\nclick 143 307\nwait 500\nmove 300 300\n"); });
    SystemPage_BACK();
    SaveWorldMenu_CLICK(nullptr);
    // Slot 3 (150, 155); the rule under the heading, then Cancel, the save
    // window's second button (181, 294).
    NoteStep(r, "save page, slot 3", [] { scriptrun::RunScript("click 164 169\nwait 1500\nclick 210 307\nwait 500\nmove 300 300\n"); });
    SystemPage_BACK();
    GameState.ScreenCode = SCREEN_LOAD_SCENARIO;
    OpenSlotPage();
    NoteStep(r, "scenario page, slot 1", [] { SlotButton_CLICK(&SYSTEM_SlotButtons[0]->Head); });
    r.close();
    ExitProgram(0); // the game's own end: the leak check looks at what the run left
}

// savegame.txt as it stands, its lines joined by "/".
std::string SlotList()
{
    std::ifstream in("savegame.txt", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {}), out;
    for (char c : text) out += c == '\n' ? '/' : c;
    return out;
}

// The world in play, as a load must leave it.
std::string World()
{
    int coloured = 0;
    for (uint8_t c : MAP_CountryColour) coloured += c != 0;
    int occurred = 0;
    for (int i = 0; i < QSTUFF_QueueCount; ++i) occurred += QSTUFF_Queue[i].RecordStatus == RS_OCCURRED;
    std::ostringstream o;
    o << "world: seconds +" << (GameState.GameSeconds - worldrun::AfterStartUp().GameSeconds) << " country "
      << GameState.CurrentCountry << " hover " << GameState.HoverCountry << " loaded " << CUR_LoadedCountry
      << " coloured " << coloured << " occurred " << occurred << " LER " << (CUR_USSummary->LER >= 0 ? "set" : "-1")
      << " cursor " << int(GUI_CursorShape);
    return o.str();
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
    int l = 0, t = 0, r = 0, b = 0;
    MW_GetMouseLimits(&l, &t, &r, &b);
    g_limitsAtResult = std::to_string(l) + "," + std::to_string(t) + "-" + std::to_string(r) + "," + std::to_string(b);
}

// The budget's first input against the U.S. record loaded: its GNP x 100000.
std::string GnpInput()
{
    TCountryRecord us;
    DecodeCountryRecord(CUR_CountryRec, &us);
    return BUDGET_Inputs[0] == us.GNP * 100000.0 ? "from the records" : std::to_string(BUDGET_Inputs[0]);
}

// What a load step left: the window's controls, and whether the result
// window's place (100, 200, 150 x 78) shows again what stood there before
// (but for the slot buttons' column, x 150 to 178, where the slot chosen
// was drawn).
std::string AfterLoad(const std::vector<uint8_t>& before)
{
    bool same = true;
    for (int y = 200; y <= 278; ++y)
        for (int x = 100; x <= 250; ++x)
            if (x < 150 || x > 178) same &= before[size_t(y * MW_SCREEN_W + x)] == MW_ScreenPixels[y * MW_SCREEN_W + x];
    std::ostringstream o;
    o << "controls " << int(SYSTEM_SlotEntry->Head.State) << " " << int(SYSTEM_SlotAction->Head.State) << " "
      << int(SYSTEM_SlotCancel->Head.State) << " result's place as before " << same;
    return o.str();
}

[[noreturn]] void ActionsChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(11);
    hangguard::Arm(300, 125);
    MW_SetTextHook(NoteText);
    Plat_AddPollHook(WatchWindow);
    std::ofstream r(result);
    SIM_TranscriptOn = 1;
    WriteText("savegame.txt", "< empty >\n< empty >\n< empty >\n< empty >\nLost term\n< empty >\n< empty >\n"
                              "< empty >\n< empty >\nTenth\n");
    // An entry of the queue already carried out: a load purges it.
    if (QSTUFF_QueueCount == 0) std::_Exit(6);
    QSTUFF_Queue[0].RecordStatus = RS_OCCURRED;
    ToTheSystemDoor();
    EnterDoor_CLICK(nullptr);
    SaveWorldMenu_CLICK(nullptr);
    r << World() << "\n";

    // Slot 3: the entry clicked (its "< empty >" gives way), the name typed,
    // Enter, Save (the window's first button, 114, 294, 57 x 25).
    std::string typing = "click 164 169\nwait 800\nclick 250 274\nwait 300\ntype Ada's world\nkey Enter\nwait 300\n";
    static std::string s_script;
    s_script = typing + "click 142 306\nwait 5000\nmove 300 300\n";
    Dos_SetStepHook(SeeActionAtDisk);
    NoteStep(r, "save slot 3", [] { scriptrun::RunScript(s_script); }, false, false);
    Dos_SetStepHook(nullptr);
    r << "pressed at the disk " << g_pressedAtDisk << " cursor " << g_cursorAtDisk << "\n";
    r << "list " << SlotList() << "\nbutton " << GetControlText(&SYSTEM_SlotButtons[2]->Head) << "\n";
    r << "controls " << int(SYSTEM_SlotEntry->Head.State) << " " << int(SYSTEM_SlotAction->Head.State) << " "
      << int(SYSTEM_SlotCancel->Head.State) << "\n";
    std::string own;
    r << "own " << (SlotDescription(3, &own) == SLOT_NAMED ? own : "-") << " " << World() << "\n";
    r << "label alone " << LabelAlone(2, "Ada's world") << " slots drawn " << DrawnOver(Heads(SYSTEM_SlotButtons))
      << "\n";

    // Slot 4 saved under "< empty >": refused.
    NoteStep(r, "save slot 4 unnamed", [] { scriptrun::RunScript("click 164 209\nwait 800\nclick 142 306\nwait 5000\nmove 300 300\n"); });
    r << "list " << SlotList() << "\nfiles " << int(SaveSlotExists("4")) << "\n";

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
    NoteStep(r, "save slot 7, its files waiting", [] { scriptrun::RunScript(s_script); }, false, false);
    Dos_SetStepHook(nullptr);
    r << "list " << SlotList() << "\n";
    s_script = "click 164 369\nwait 800\nclick 250 274\nwait 300\ntype Eighth\nkey Enter\nwait 300\n"
               "click 142 306\nwait 12000\nmove 300 300\n";
    Dos_SetStepHook(FailListWrite);
    NoteStep(r, "save slot 8, the list not written", [] { scriptrun::RunScript(s_script); }, false, false);
    Dos_SetStepHook(nullptr);
    r << "list " << SlotList() << "\nbutton " << GetControlText(&SYSTEM_SlotButtons[7]->Head) << "\n";

    // Slot 6: the entry clicked, left empty and accepted: "< empty >" comes
    // back, then Cancel (181, 294).
    NoteStep(r, "entry left empty", [] { scriptrun::RunScript("click 164 289\nwait 800\nclick 250 274\nwait 300\nkey Enter\nwait 300\nclick 210 307\nwait 500\nmove 300 300\n"); });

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
    r << World() << "\n";
    std::vector<uint8_t> before(MW_ScreenPixels, MW_ScreenPixels + MW_SCREEN_W * MW_SCREEN_H);
    g_pressedAtDisk = -1;
    Dos_SetStepHook(SeeActionAtDisk);
    Plat_AddPollHook(SeeLimitsAtResult);
    NoteStep(r, "load slot 3", [] { scriptrun::RunScript("click 164 169\nwait 800\nclick 209 306\nwait 5000\nmove 300 300\n"); });
    Dos_SetStepHook(nullptr);
    Plat_RemovePollHook(SeeLimitsAtResult);
    r << World() << "\n" << AfterLoad(before) << " pressed at the disk " << g_pressedAtDisk << " cursor " << g_cursorAtDisk
      << " gnp input " << GnpInput() << " mouse at the result " << g_limitsAtResult << "\n";
    GameState.GameSeconds += 86400;
    before.assign(MW_ScreenPixels, MW_ScreenPixels + MW_SCREEN_W * MW_SCREEN_H);
    NoteStep(r, "load slot 5", [] { scriptrun::RunScript("click 164 249\nwait 800\nclick 209 306\nwait 5000\nmove 300 300\n"); });
    r << World() << "\n" << AfterLoad(before) << "\n";
    r.close();
    ExitProgram(0); // the game's own end: the leak check looks at what the run left
}

// Sound data held from the first slot the game hands out on its own (6).
int HeldSounds()
{
    int n = 0;
    for (int i = DBASE_FIRST_AUTO_SLOT; i < DBASE_DATA_SLOTS; ++i) n += DBASE_SampleData[i] != nullptr;
    return n;
}

[[noreturn]] void OptionsChild(const fs::path& dir, const fs::path& result)
{
    // Sound on, music off ("/m").
    worldrun::StartGame(dir, {"/m"});
    worldrun::NewWorld(11);
    const TGameState& start = worldrun::AfterStartUp();
    GameState.ElectionsOn = start.ElectionsOn;
    GameState.ClockOn = start.ClockOn;
    GameState.DisastersOn = start.DisastersOn;
    GameState.AnimationsOn = start.AnimationsOn;
    GameState.MessageSeconds = start.MessageSeconds;
    GameState.SoundsOn = start.SoundsOn;
    GameState.MusicOn = start.MusicOn;
    hangguard::Arm(300, 125);
    MW_SetTextHook(NoteText);
    std::ofstream r(result);
    ToTheSystemDoor();
    EnterDoor_CLICK(nullptr);
    Drawn();
    g_noting = true;
    scriptrun::RunScript("wait 1000\nclick 164 274\nwait 1000\nmove 600 470\n");
    g_noting = false;
    for (const std::string& l : Drawn())
        if (l.find("|301,40|") == std::string::npos) r << l << "\n";
    // Each option's button (150, 140 + 40 i, 29 wide) clicked on its left
    // or its right column (150 or 178): its line drawn anew.
    for (int i = 0; i < 7; ++i) {
        if (i == 5) {
            const std::string sound = std::string(GameConfig.SoundDir) + "m_ctous.cmp";
            r << "held sound slot " << int(LoadSoundData(255, 1, sound.c_str(), 0)) << "\n";
        }
        const int y = 154 + 40 * i;
        Drawn();
        g_noting = true;
        const std::string at = std::to_string(i % 2 ? 178 : 150) + " " + std::to_string(y);
        scriptrun::RunScript("move " + at + "\nwait 500\nclick " + at + "\nwait 500\nmove 600 470\n");
        g_noting = false;
        for (const std::string& l : Drawn())
            if (l.find("|190," + std::to_string(y - 4) + "|") != std::string::npos || l.find("|301,40|") != std::string::npos)
                r << l << "\n";
        r << "settings " << int(GameState.ElectionsOn) << int(GameState.ClockOn) << int(GameState.DisastersOn)
          << int(GameState.AnimationsOn) << " " << GameState.MessageSeconds << " " << int(GameState.SoundsOn)
          << int(DBASE_SoundOn) << int(GameState.MusicOn) << " held " << HeldSounds() << "\n";
    }
    r.close();
    ExitProgram(0); // the game's own end: the leak check looks at what the run left
}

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
bool PaletteBlack()
{
    TMwPaletteEntry p[256];
    MW_ReadPalette(0, 256, p);
    for (const TMwPaletteEntry& e : p)
        if (e.red | e.green | e.blue) return false;
    return true;
}

// The departure film as it first shows: whose it is and what stands then;
// whether the pointer showed on any of its frames.
struct TDeparture {
    bool Armed = false, PointerShown = false, ShownInFade = false;
    std::string Film;
    uint64_t Palette = 0, Last = 0; // the System Menu's, before the sequence; the last seen
    int Steps = 0, Volume = 0;      // palettes seen in the fade; the lowest volume then
} g_departure;
// Before the film, while the palette fades from the System Menu's: whether
// the pointer showed, how many palettes were shown and how low the volume
// went.
void WatchFade()
{
    const uint64_t now = PaletteHash();
    if (!g_departure.Armed || !g_departure.Film.empty() || now == g_departure.Palette) return;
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
    if (departure && g_departure.Film.empty()) {
        std::ostringstream o;
        o << (std::strrchr(flic->Name, '\\') ? std::strrchr(flic->Name, '\\') + 1 : flic->Name) << " faded "
          << PaletteBlack() << " music " << int(SOSUI_Stream.Playing) << " volume " << DBASE_MasterVolume << " icon "
          << (CurFlic ? int(CurFlic->IsPlaying) : -1);
        g_departure.Film = o.str();
    }
    return g_coverHook ? g_coverHook(flic, covers, max) : 0;
}

[[noreturn]] void OutroChild(const fs::path& dir, const fs::path& result)
{
    // A Gambit with sound and music.
    worldrun::StartGame(dir, {});
    worldrun::NewWorld(11, 3);
    hangguard::Arm(600, 125);
    std::ofstream r(result);
    ShowCursor(); // shown, as the login leaves it
    g_coverHook = FLC_CoverHook;
    FLC_CoverHook = WatchDeparture;
    Plat_AddPollHook(WatchFade);
    ToTheSystemDoor();
    EnterDoor_CLICK(nullptr);
    scriptrun::RunScript("wait 5000\nmove 300 300\n");
    // KESTRELFOX as Alt keys, typed on the System Menu.
    const std::string sequence = "key Alt+K\nkey Alt+E\nkey Alt+S\nkey Alt+T\nkey Alt+R\nkey Alt+E\nkey Alt+L\n"
                                 "key Alt+F\nkey Alt+O\nkey Alt+X\nwait 1000\nmove 300 300\n";
    for (int post : {0, 5, -1}) {
        VRELL_State.CabPos = int8_t(post);
        SetMasterVolume(90);
        const uint64_t screen = ScreenHash(), palette = PaletteHash();
        r << "post " << post << " advisor " << (post >= 0 ? ADV_Cabinet[post]->FileID : "-") << "\n";
        g_departure = TDeparture{};
        g_departure.Palette = palette;
        g_departure.Volume = DBASE_MasterVolume;
        g_departure.Armed = true;
        scriptrun::RunScript(sequence);
        g_departure.Armed = false;
        r << "film " << (g_departure.Film.empty() ? "none" : g_departure.Film) << " pointer during "
          << g_departure.PointerShown << " or in the fade before " << g_departure.ShownInFade << "\n";
        r << "fade " << g_departure.Steps << " steps, the volume with it " << (g_departure.Volume < 90) << "\n";
        r << "after: screen " << (ScreenHash() == screen) << " palette " << (PaletteHash() == palette) << " volume "
          << DBASE_MasterVolume << " pointer " << (MW_CursorLevel() == 0) << " icon "
          << (CurFlic ? int(CurFlic->IsPlaying) : -1) << " music " << MUSIC_LastFile << " "
          << int(SOSUI_Stream.Playing) << " screen " << GameState.ScreenCode << "\n";
    }
    r.close();
    ExitProgram(0); // the game's own end: the leak check looks at what the run left
}

// The other screens' slot pages, in the installed game: the start menu's
// (902) and the game-over screen's (1002).
[[noreturn]] void SaveThirdChild(const fs::path& result)
{
    playerrun::StartAsPlayer(1);
    std::ofstream r(result);
    r << "saved " << SaveAGame(3, "Third term") << "\n";
    WriteText("savegame.txt", "< empty >\n< empty >\nThird term\n< empty >\n< empty >\n< empty >\n< empty >\n"
                              "< empty >\n< empty >\n");
    r.close();
    ExitProgram(0); // the game's own end: the leak check looks at what the run left
}

// Marks of colour 77: inside the start menu's page area (0, 78)-(640, 480),
// and on the game-over page's (0, 108)-(640, 480) and above it.
const int kPageMarks[][2] = {{0, 300}, {5, 120}, {5, 100}, {639, 479}};
void PutPageMarks()
{
    MW_PenColor(77);
    for (const auto& m : kPageMarks) MW_SetPixel(m[0], m[1]);
}
std::string PageMarks()
{
    std::string out = "marks";
    for (const auto& m : kPageMarks) out += " " + std::to_string(MW_GetPixel(m[0], m[1]));
    return out;
}

// A page of another screen opened by its button: the slots' texts and
// places, what is left of the screen left of the slot buttons.
void NoteOtherPage(std::ofstream& r, TPushButton* const (&menu)[5], int button)
{
    PutPageMarks();
    Drawn();
    g_noting = true;
    playerrun::ClickOn(&menu[button]->Head);
    playerrun::RunFor(3000);
    g_noting = false;
    for (const std::string& l : Drawn())
        if (l.find("|301,40|") == std::string::npos) r << l << "\n";
    r << "page " << GameState.ScreenCode << " chosen " << SYSTEM_SlotGroup->Chosen << " " << PageMarks() << " menu";
    for (TPushButton* b : menu) r << " " << int(b->Head.State);
    r << "\nbuttons";
    for (TPushButton* b : SYSTEM_SlotButtons) r << " " << b->Head.Y;
    r << "\n";
}

// Slot 3 chosen on the page on show and loaded: where the game lands.
void LoadThird(std::ofstream& r)
{
    Headless_SetScript("wait 800\nclick 209 306\n");
    playerrun::ClickOn(&SYSTEM_SlotButtons[2]->Head);
    playerrun::RunFor(8000);
    r << "landed " << GameState.ScreenCode << " status help " << int(GameState.StatusHelpOn) << " slots "
      << int(SYSTEM_SlotGroup->Head.State) << " saved area " << (SYSTEM_SavedArea != nullptr) << "\n";
}

[[noreturn]] void OtherPagesChild(const fs::path& result)
{
    playerrun::StartAsPlayer(0);
    MW_SetTextHook(NoteText);
    std::ofstream r(result);
    // The start menu's "Load Saved World".
    NoteOtherPage(r, START_Buttons, 3);
    LoadThird(r);
    // The player's own exit from the system sector: the game-over screen
    // with the pointer shown; its "Load a Saved World".
    scriptrun::RunScript("click 574 106\nwait 9000\nmove 300 300\n");
    playerrun::ClickOn(&SYSTEM_MenuButtons[4]->Head);
    playerrun::RunUntil([] { return GameState.ScreenCode == 1000; }, 120000);
    playerrun::RunFor(3000);
    r << "game over " << GameState.ScreenCode << " pointer " << (MW_CursorLevel() == 0) << " status help "
      << int(GameState.StatusHelpOn) << "\n";
    NoteOtherPage(r, GAMEOVER_Buttons, 3);
    LoadThird(r);
    r.close();
    ExitProgram(0); // the game's own end: the leak check looks at what the run left
}

// The list of saved worlds as the next start finds it and leaves it.
std::string g_listBefore;
[[noreturn]] void MendChild(const fs::path& dir, const fs::path& result)
{
    std::ofstream r(result);
    if (!g_listBefore.empty()) {
        fs::current_path(dir);
        WriteText("savegame.txt", g_listBefore);
    }
    worldrun::StartGame(dir);
    if (g_listBefore.empty()) {
        // The worlds: slot 1 named "Own one", slot 4 whole but its
        // description lost.
        worldrun::NewWorld(11);
        if (SaveAGame(1, "Own one") != 0 || SaveAGame(4, "Own four") != 0) std::_Exit(4);
        Dos_remove("descript.4");
    }
    r << SlotList() << "\n";
    r.close();
    ExitProgram(0); // the game's own end: the leak check looks at what the run left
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
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    int status = -1;
    const std::vector<std::string> lines = worldrun::LinesOfChild(VV_GAMEDIR, "sysopen", OpenCloseChild, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "bare ink 0",
                         "Load Most Recent Auto Save|190,110|0/1|50|clear",
                         "Load a Saved World|190,150|0/1|50|clear",
                         "Save this World|190,190|0/1|50|clear",
                         "Simulation Options|190,270|0/1|50|clear",
                         "Exit VexilVrell|190,310|0/1|50|clear",
                         // the status line emptied, then the help of the
                         // jump point under the pointer
                         "System Menu|301,40|1/0|20",
                         "System Menu Jump Point (includes Program Exit)|301,40|1/0|20",
                         // the pointer hidden while the sector draws its
                         // screen, shown once it stands drawn
                         "background drawn with the pointer shown 0 shown after 1",
                         // the palette faded in from black to the background's
                         "first seen black 1 then the background's palette 1",
                         "screen 501 stack 5",
                         "exit 1 System Menu Exit",
                         "lists 0 0 menu 3 3 3 3 3",
                         "clock 0 flic follows 0 call buttons 0",
                         "palette writes 1 keep 0",
                         "cursor 0 set 0",
                         "saved area 1",
                         "pointer 574,106 status System Menu Jump Point (includes Program Exit)",
                         "icon sys_exit.flc 587,434",
                         "music outro.cmp",
                         "voice sysin9.cmp -1 0 1 -1 -1 of 1",
                         "left for 201 clock 1 flic follows 1 saved area 0",
                         "on page 505 lists 3 0 menu 0 0 0 0 0",
                         "again 501 lists 0 0 menu 3 3 3 3 3",
                         "on page 502 lists 0 3 menu 0 0 0 0 0",
                         "again 501 lists 0 0 menu 3 3 3 3 3",
                     }));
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
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    int status = -1;
    const std::vector<std::string> lines = worldrun::LinesOfChild(VV_GAMEDIR, "syspages", PagesChild, &status);
    ASSERT_EQ(status, 0);
    const std::string cut = "A world described in forty-five character"; // its first 40 characters
    const std::string buttons = "buttons 150,75 150,115 150,155 150,195 150,235 150,275 150,315 150,355 150,395";
    auto slots = [](const std::vector<std::string>& texts) {
        std::vector<std::string> out;
        for (size_t i = 0; i < texts.size(); ++i)
            out.push_back(texts[i] + "|190," + std::to_string(85 + 40 * i) + "|0/1|50|clear");
        return out;
    };
    const std::vector<std::string> saved = slots({"< empty >", "Slot 2 own", "< empty >", "damaged description",
                                                  "< empty >", "Listed sixth", cut.substr(0, 40), "Eighth",
                                                  "< empty >"});
    std::vector<std::string> want;
    auto add = [&](std::vector<std::string> more) { want.insert(want.end(), more.begin(), more.end()); };
    const char* marks = "marks gone gone gone gone kept kept";
    add({"page load"});
    add(saved);
    add({marks, "drawn 111111111", "shown: options 0 slots 3 group 3 menu 0 0 0 0 0",
         buttons, "instructions 250 LLLLLLLLLLLL"});
    // Back on the menu: its five labels again, the buttons shown.
    add({"page menu", "Load Most Recent Auto Save|190,110|0/1|50|clear", "Load a Saved World|190,150|0/1|50|clear",
         "Save this World|190,190|0/1|50|clear", "Simulation Options|190,270|0/1|50|clear",
         "Exit VexilVrell|190,310|0/1|50|clear",
         // the pointer on the button of the page left, its help shown
         "Load a Saved World|301,40|1/0|20", marks, "drawn 11111",
         "shown: options 0 slots 0 group 3 menu 3 4 3 3 3"});
    add({"page save"});
    add(saved);
    add({marks, "drawn 111111111", "shown: options 0 slots 3 group 3 menu 0 0 0 0 0",
         buttons, "instructions 19 Save: choose"});
    add({"page scenarios"});
    add(slots({"First scenario", cut.substr(0, 40), "< empty >", "Fourth", "< empty >", "< empty >", "< empty >",
               "< empty >", "< empty >"}));
    add({marks, "drawn 111111111", "shown: options 0 slots 3 group 3 menu 0 0 0 0 0",
         buttons, "instructions 14 Scenarios he"});
    add({"page options",
         // the pointer on the sector's exit, its help shown
         "System Menu Exit|301,40|1/0|20",
         "Turn Elections off    (currently ON)|190,150|0/1|4|clear",
         "Turn Clock on        (currently OFF)|190,190|0/1|50|clear",
         "Turn Disasters off    (currently ON)|190,230|0/1|4|clear",
         "Turn Animations on   (currently OFF)|190,270|0/1|50|clear",
         "Turn Auto-Pilot off   (currently ON)|190,310|0/1|4|clear",
         "Turn Sounds on       (currently OFF)|190,350|0/1|50|clear",
         "Turn Music off        (currently ON)|190,390|0/1|4|clear",
         marks, "drawn 1111111", "shown: options 3 slots 0 group 3 menu 0 0 0 0 0"});
    add({"page load without instructions"});
    add(saved);
    add({marks, "drawn 111111111", "shown: options 0 slots 3 group 3 menu 0 0 0 0 0",
         buttons, "instructions 0 "});
    add({"page scenarios without their list"});
    add(slots(std::vector<std::string>(9, "< empty >")));
    add({marks, "drawn 111111111", "shown: options 0 slots 3 group 3 menu 0 0 0 0 0",
         buttons, "instructions 14 Scenarios he"});
    EXPECT_EQ(lines, want);
    for (size_t i = 0; i < lines.size() && i < want.size(); ++i) EXPECT_EQ(lines[i], want[i]) << i;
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
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    int status = -1;
    const std::vector<std::string> lines = worldrun::LinesOfChild(VV_GAMEDIR, "syswindow", WindowChild, &status);
    ASSERT_EQ(status, 0);
    const std::string closed = "after: group 3 chosen -1 within 0,0-639,479 colours 255 255 ";
    const std::vector<std::string> want = {
        "frame colour 255", // as the sector leaves it
        "step autosave missing",
        "A game has not yet been Auto Saved.|180,235|0/3|4",
        closed + "slot 0 text  screen 501",
        "pressed 1",
        "step autosave",
        "LOAD SUCCESSFUL|176,225|1/3|26",
        // the pointer, left on the system jump point, brought inside
        "first window 100,200 150x58 entry 0 action 0 at 114,294 cancel 0 at 181,294 group 0 pointer 249,200 "
        "within 100,200-249,257 colours 255 255 rule 0 0 0",
        "last window 100,200 150x58 entry 0 action 0 at 114,294 cancel 0 at 181,294 group 0 pointer 249,257 "
        "within 100,200-249,257 colours 255 255 entry's corner 15",
        "stood 3",
        closed + "slot 0 text  screen 201",
        "loaded 1 told 1",
        "step load page, slot 2",
        "Load World|115,215|0/3|26",
        "Second term|251,255|1/3|20",
        // the rule: 249 pixels from x 115 to 363 on row 225
        "first window 100,200 300x134 entry 0 action 3 at 181,294 cancel 3 at 114,294 group 0 pointer 143,307 "
        "within 100,200-399,333 colours 5 20 rule 0 249 0",
        "last window 100,200 300x134 entry 0 action 3 at 181,294 cancel 5 at 114,294 group 0 pointer 143,307 "
        "within 100,200-399,333 colours 5 20 entry's corner 0",
        closed + "slot 2 text Second term screen 502",
        "step save page, slot 3",
        "Save World|115,215|0/3|20",
        "Click on text box to edit.|115,245|0/3|20",
        "< empty >|119,271|0/3|20", // the entry (14, 64 of the window) with its text
        "first window 100,200 300x134 entry 3 action 3 at 114,294 cancel 3 at 181,294 group 0 pointer 210,307 "
        "within 100,200-399,333 colours 5 20 rule 0 249 0",
        "last window 100,200 300x134 entry 3 action 3 at 114,294 cancel 5 at 181,294 group 0 pointer 210,307 "
        "within 100,200-399,333 colours 5 20 entry's corner 5",
        closed + "slot 3 text < empty > screen 503",
        "step scenario page, slot 1",
        closed + "slot 3 text < empty > screen 504",
    };
    EXPECT_EQ(lines, want);
    for (size_t i = 0; i < lines.size() && i < want.size(); ++i) EXPECT_EQ(lines[i], want[i]) << i;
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
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    int status = -1;
    const std::vector<std::string> lines = worldrun::LinesOfChild(VV_GAMEDIR, "sysactions", ActionsChild, &status);
    ASSERT_EQ(status, 0);
    const std::string saveWindow = "first window 100,200 300x134 entry 3 action 3 at 114,294 cancel 3 at 181,294 "
                                   "group 0 pointer 210,307 within 100,200-399,333 colours 5 20 rule 0 249 0";
    const std::string loadWindow = "first window 100,200 300x134 entry 0 action 3 at 181,294 cancel 3 at 114,294 "
                                   "group 0 pointer 143,307 within 100,200-399,333 colours 5 20 rule 0 249 0";
    const std::string closed = "after: group 3 chosen -1 within 0,0-639,479 colours 255 255 ";
    const std::string list = "list < empty >/< empty >/Ada's world/< empty >/Lost term/< empty >/< empty >/"
                             "< empty >/< empty >/Tenth/";
    std::vector<std::string> labels;
    for (int i = 0; i < 9; ++i)
        labels.push_back(std::string(i == 2 ? "Ada's world" : "< empty >") + "|190," + std::to_string(85 + 40 * i) +
                         "|0/1|50|clear");
    std::vector<std::string> want = {
        "world: seconds +0 country 162 hover -1 loaded 162 coloured 0 occurred 1 LER set cursor 0",
        "step save slot 3",
        "Save World|115,215|0/3|20",
        "Click on text box to edit.|115,245|0/3|20",
        "< empty >|119,271|0/3|20",
        "SAVE SUCCESSFUL|176,235|1/3|255",
        "                              |190,165|0/1|50|clear",
    };
    want.insert(want.end(), labels.begin(), labels.end());
    const std::vector<std::string> rest = {
        saveWindow,
        "last window 100,200 300x134 entry 3 action 5 at 114,294 cancel 3 at 181,294 group 0 pointer 142,306 "
        "within 100,200-399,333 colours 5 20 entry's corner 5",
        closed + "slot 3 text Ada's world screen 503",
        // Save drawn pressed while the world is written, under the busy
        // cursor (shape 7).
        "pressed at the disk 1 cursor 7",
        list,
        "button Ada's world",
        "controls 0 0 0", // hidden as the window closed
        "own Ada's world world: seconds +0 country 162 hover -1 loaded 162 coloured 0 occurred 1 LER set cursor 0",
        // nothing of the old label left under the new one; the slots drawn again
        "label alone 1 slots drawn 111111111",
        "step save slot 4 unnamed",
        "Save World|115,215|0/3|20",
        "Click on text box to edit.|115,245|0/3|20",
        "< empty >|119,271|0/3|20",
        "SAVE FAILED|176,235|1/3|24",
        saveWindow,
        "last window 100,200 300x134 entry 3 action 5 at 114,294 cancel 3 at 181,294 group 0 pointer 142,306 "
        "within 100,200-399,333 colours 5 20 entry's corner 5",
        closed + "slot 4 text < empty > screen 503",
        list,
        "files 0",
        // Saved with the files waiting for the next start: told so (in the
        // message box's text colour 20) instead of the result window, and
        // listed.
        "step save slot 7, its files waiting",
        "Save World|115,215|0/3|20",
        "Click on text box to edit.|115,245|0/3|20",
        "< empty >|119,271|0/3|20",
        "The world was saved, but some of its files|148,220|0/3|20",
        "could not yet take their places on the hard|148,230|0/3|20",
        "drive.  The save will be completed when|148,240|0/3|20",
        "VexilVrell next starts.|148,250|0/3|20",
        "                              |190,325|0/1|50|clear",
        "< empty >|190,85|0/1|50|clear",
        "< empty >|190,125|0/1|50|clear",
        "Ada's world|190,165|0/1|50|clear",
        "< empty >|190,205|0/1|50|clear",
        "< empty >|190,245|0/1|50|clear",
        "< empty >|190,285|0/1|50|clear",
        "Seventh|190,325|0/1|50|clear",
        "< empty >|190,365|0/1|50|clear",
        "< empty >|190,405|0/1|50|clear",
        saveWindow,
        "last window 100,200 300x134 entry 3 action 5 at 114,294 cancel 3 at 181,294 group 0 pointer 142,306 "
        "within 100,200-399,333 colours 5 20 entry's corner 5",
        closed + "slot 7 text Seventh screen 503",
        "list < empty >/< empty >/Ada's world/< empty >/Lost term/< empty >/Seventh/< empty >/< empty >/",
        // Saved with the list unwritten: the result, the slot named on the
        // page, then the message; the list as it was.
        "step save slot 8, the list not written",
        "Save World|115,215|0/3|20",
        "Click on text box to edit.|115,245|0/3|20",
        "< empty >|119,271|0/3|20",
        "SAVE SUCCESSFUL|176,235|1/3|255",
        "                              |190,365|0/1|50|clear",
        "< empty >|190,85|0/1|50|clear",
        "< empty >|190,125|0/1|50|clear",
        "Ada's world|190,165|0/1|50|clear",
        "< empty >|190,205|0/1|50|clear",
        "< empty >|190,245|0/1|50|clear",
        "< empty >|190,285|0/1|50|clear",
        "Seventh|190,325|0/1|50|clear",
        "Eighth|190,365|0/1|50|clear",
        "< empty >|190,405|0/1|50|clear",
        "The world was saved, but the list of saved|148,215|0/3|20",
        "worlds could not be written to the hard|148,225|0/3|20",
        "drive.  It is written again when VexilVrell|148,235|0/3|20",
        "next starts; make sure the hard drive has|148,245|0/3|20",
        "free space.|148,255|0/3|20",
        saveWindow,
        "last window 100,200 300x134 entry 3 action 5 at 114,294 cancel 3 at 181,294 group 0 pointer 142,306 "
        "within 100,200-399,333 colours 5 20 entry's corner 5",
        closed + "slot 8 text Eighth screen 503",
        "list < empty >/< empty >/Ada's world/< empty >/Lost term/< empty >/Seventh/< empty >/< empty >/",
        "button Eighth",
        "step entry left empty",
        "Save World|115,215|0/3|20",
        "Click on text box to edit.|115,245|0/3|20",
        "< empty >|119,271|0/3|20",
        "                                |119,271|0/3|5", // emptied as it is clicked
        "< empty >|119,271|0/3|20",                     // accepted empty: the mark again
        saveWindow,
        "last window 100,200 300x134 entry 3 action 3 at 114,294 cancel 5 at 181,294 group 0 pointer 210,307 "
        "within 100,200-399,333 colours 5 20 entry's corner 5",
        closed + "slot 6 text < empty > screen 503",
        "world: seconds +518400 country 58 hover 58 loaded 58 coloured 174 occurred 1 LER -1 cursor 0",
        "step load slot 3",
        "Load World|115,215|0/3|26",
        "Ada's world|251,255|1/3|20",
        "LOAD SUCCESSFUL|176,235|1/3|26",
        loadWindow,
        "last window 100,200 300x134 entry 0 action 5 at 181,294 cancel 3 at 114,294 group 0 pointer 209,306 "
        "within 100,200-399,333 colours 5 20 entry's corner 0",
        closed + "slot 3 text Ada's world screen 502",
        "world: seconds +432000 country 162 hover 162 loaded 162 coloured 0 occurred 0 LER set cursor 0",
        // Load drawn pressed while the world is read, under the busy cursor;
        // the mouse free of the slot window once it closed; the window's
        // buttons
        // hidden as it closed; the result window gone, the page under it
        // as it stood.
        "controls 0 0 0 result's place as before 1 pressed at the disk 1 cursor 7 gnp input from the records "
        "mouse at the result 0,0-639,479",
        "step load slot 5",
        "Load World|115,215|0/3|26",
        "< empty >|251,255|1/3|20",
        "LOAD FAILED|176,235|1/3|24",
        loadWindow,
        "last window 100,200 300x134 entry 0 action 5 at 181,294 cancel 3 at 114,294 group 0 pointer 209,306 "
        "within 100,200-399,333 colours 5 20 entry's corner 0",
        closed + "slot 5 text < empty > screen 502",
        "world: seconds +518400 country 162 hover 162 loaded 162 coloured 0 occurred 0 LER set cursor 0",
        "controls 0 0 0 result's place as before 1",
    };
    want.insert(want.end(), rest.begin(), rest.end());
    EXPECT_EQ(lines, want);
    for (size_t i = 0; i < lines.size() && i < want.size(); ++i) EXPECT_EQ(lines[i], want[i]) << i;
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
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    int status = -1;
    const std::vector<std::string> lines = worldrun::LinesOfChild(VV_GAMEDIR, "sysoptions", OptionsChild, &status);
    ASSERT_EQ(status, 0);
    // The settings as the game starts: elections, clock, disasters,
    // animations and sounds on (1), Message Seconds 32767 (Auto-Pilot off),
    // music off by "/m".
    std::vector<std::string> want = {
        "Turn Elections off    (currently ON)|190,150|0/1|4|clear",
        "Turn Clock off        (currently ON)|190,190|0/1|4|clear",
        "Turn Disasters off    (currently ON)|190,230|0/1|4|clear",
        "Turn Animations off   (currently ON)|190,270|0/1|4|clear",
        "Turn Auto-Pilot on   (currently OFF)|190,310|0/1|50|clear",
        "Turn Sounds off       (currently ON)|190,350|0/1|4|clear",
        "Turn Music on        (currently OFF)|190,390|0/1|50|clear",
    };
    const struct {
        const char *before, *after, *settings;
    } toggles[] = {
        // elections, clock, disasters, animations; Message Seconds; sounds,
        // the sample layer, music; sound data held
        {"Turn Elections off    (currently ON)", "Turn Elections on    (currently OFF)", "0111 32767 110 held 0"},
        {"Turn Clock off        (currently ON)", "Turn Clock on        (currently OFF)", "0011 32767 110 held 0"},
        {"Turn Disasters off    (currently ON)", "Turn Disasters on    (currently OFF)", "0001 32767 110 held 0"},
        {"Turn Animations off   (currently ON)", "Turn Animations on   (currently OFF)", "0000 32767 110 held 0"},
        {"Turn Auto-Pilot on   (currently OFF)", "Turn Auto-Pilot off   (currently ON)", "0000 5 110 held 0"},
        {"Turn Sounds off       (currently ON)", "Turn Sounds on       (currently OFF)", "0000 5 000 held 0"},
        {"Turn Music on        (currently OFF)", "Turn Music off        (currently ON)", "0000 5 001 held 0"},
    };
    for (int i = 0; i < 7; ++i) {
        const auto& t = toggles[i];
        const bool on = std::string(t.after).find("(currently ON)") != std::string::npos;
        if (i == 5) want.push_back("held sound slot 6");
        want.push_back(std::string(t.before) + "|301,40|1/0|20"); // the pointer's help
        want.push_back(std::string(t.after) + "|190," + std::to_string(150 + 40 * i) + "|0/1|" + (on ? "4" : "50") +
                       "|clear");
        want.push_back(std::string(t.after) + "|301,40|1/0|20"); // the help rebuilt at once
        want.push_back("System Menu Exit|301,40|1/0|20");        // the pointer moved away, onto the exit
        want.push_back(std::string("settings ") + t.settings);
    }
    EXPECT_EQ(lines, want);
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
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    int status = -1;
    const std::vector<std::string> lines = worldrun::LinesOfChild(VV_GAMEDIR, "sysoutro", OutroChild, &status);
    ASSERT_EQ(status, 0);
    // The cabinet's posts 0 (Chief of Staff) and 5 hold ewb and hux in this
    // world.
    const std::string after = "after: screen 1 palette 1 volume 90 pointer 1 icon 1 music outro.cmp 1 screen 501";
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "post 0 advisor ewb",
                         "film ewb_acc.flc faded 1 music 0 volume 90 icon 0 pointer during 0 or in the fade before 0",
                         "fade 64 steps, the volume with it 1",
                         after,
                         "post 5 advisor hux",
                         "film hux_acc.flc faded 1 music 0 volume 90 icon 0 pointer during 0 or in the fade before 0",
                         "fade 64 steps, the volume with it 1",
                         after,
                         "post -1 advisor -",
                         "film none pointer during 0 or in the fade before 0",
                         "fade 0 steps, the volume with it 0",
                         after,
                     }));
}

namespace {
class SystemSectorPlayed : public playerrun::PlayerTest {};
} // namespace

// The slot page on the start menu and on the game-over screen, hand-worked
// from the sector's rules: the menu's five buttons hidden, the page's area
// erased to colour 0 ((0, 78)-(640, 480) on the start menu, (0, 108)-(640,
// 480) after the game-over screen's header), the nine slots at y 75 + 40 i
// with their labels on 85 + 40 i (125 + 40 i and 135 + 40 i on the
// game-over page). A load there closes that screen and opens the maps
// (201) with the slots hidden; after the game-over page the status line's
// help is on again. The player's own exit leads to the game-over screen
// with the pointer shown.
TEST_F(SystemSectorPlayed, TheStartMenusAndTheGameOversLoadPages)
{
    int status = -1;
    const std::vector<std::string> saved =
        playerrun::LinesOfChild(*this, root_ / "third.txt", SaveThirdChild, &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(saved, (std::vector<std::string>{"saved 0"}));
    const std::vector<std::string> lines =
        playerrun::LinesOfChild(*this, root_ / "pages.txt", OtherPagesChild, &status);
    ASSERT_EQ(status, 0);
    std::vector<std::string> want;
    auto page = [&](int labelBase) {
        for (int i = 0; i < 9; ++i)
            want.push_back(std::string(i == 2 ? "Third term" : "< empty >") + "|190," +
                           std::to_string(labelBase + 40 * i) + "|0/1|50|clear");
    };
    page(85);
    // every mark erased to colour 0, the menu hidden
    // each page opens with no slot chosen
    want.insert(want.end(), {"page 902 chosen -1 marks 0 0 0 0 menu 0 0 0 0 0",
                             "buttons 75 115 155 195 235 275 315 355 395",
                             "landed 201 status help 1 slots 0 saved area 0",
                             "game over 1000 pointer 1 status help 0"});
    page(135);
    // the mark at y 100, above the page's area, kept
    want.insert(want.end(), {"page 1002 chosen -1 marks 0 0 77 0 menu 0 0 0 0 0",
                             "buttons 125 165 205 245 285 325 365 405 445",
                             "landed 201 status help 1 slots 0 saved area 0"});
    EXPECT_EQ(lines, want);
}

// At each start savegame.txt is made to name the world each slot holds,
// and left as it stands, byte for byte, where it already does: a slot's
// own description over the list's line, "damaged description" for a whole
// world whose description is lost and that the list calls free.
TEST(SystemSector, EachStartMendsTheListOfSavedWorlds)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const fs::path dir = worldrun::CopyGameDir(VV_GAMEDIR, "sysmend");
    int status = -1;
    g_listBefore.clear();
    worldrun::LinesOfChildIn(dir, "sysmend", MendChild, &status);
    ASSERT_EQ(status, 0);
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
        {"first line stale", list({"Stale first", empty, empty, "Listed four", empty, empty, empty, empty, empty}, "\r\n"),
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
        g_listBefore = c.before;
        const std::vector<std::string> lines = worldrun::LinesOfChildIn(dir, "sysmend", MendChild, &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(lines, (std::vector<std::string>{c.after}));
    }
    g_listBefore.clear();
    fs::remove_all(dir);
}
