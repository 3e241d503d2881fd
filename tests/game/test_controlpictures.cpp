// Every control of every screen shows a picture: the game played in a child
// process on a copy of the installed game, through each screen and window a
// player opens, and at each of the script's screenshots every drawn control
// is looked at (control_check.h). A control that lost its picture, or one
// added without one, fails here with its status text and place.
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/NIMBRA.h"
#include "game/e2e_fixture.h"
#include "game/control_check.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/hotkeys.h"
#include "game/opening.h"
#include "platform/headless.h"
#include "platform/plat.h"
#include "engine/TEXTBOX.h"
#include "engine/rleimage.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "shell/cabinet.h"
#include "shell/curcountry.h"
#include "shell/gamestate.h"
#include "shell/playerhistory.h"
#include "shell/vrellstate.h"
#include "sim/QSTUFF.h"
#include "game/queued_order.h"
#include "tests/hang_guard.h"


namespace {

using gamerun::Row;

std::vector<std::string> g_shotNames;
int g_shotsLooked = 0;
// What the run's player brings along, set when the named shot is looked at:
// the Gambit's higher levels opened, the traitor's targets found (as the
// Event Vortex's details of each case would find them).
std::map<std::string, void (*)()> g_atShot;

void Fault(const std::string& what) { Row("fault").Set("what", what); }

// At each screenshot of the script: the faults of the frame on show.
void LookAtShots()
{
    const int shots = Headless_ScriptShotCount();
    while (g_shotsLooked < shots) {
        const std::string name =
            g_shotsLooked < int(g_shotNames.size()) ? g_shotNames[size_t(g_shotsLooked)] : "shot";
        ++g_shotsLooked;
        for (const std::string& f : controlcheck::Faults(name)) Fault(f);
        for (const std::string& f : controlcheck::textcheck::Take(name)) Fault(f);
        if (g_atShot.count(name)) g_atShot[name]();
        Row("looked at").Set("shot", name).Set("screen", GameState.ScreenCode);
    }
}

class ControlPictures : public gamerun::InstalledGameTest {
protected:
    void SetUp() override
    {
        g_shotNames.clear();
        g_shotsLooked = 0;
        g_atShot.clear();
        gamerun::InstalledGameTest::SetUp();
    }

    // The game in a child with the script; its report comes back.
    gamerun::TReport Play(const std::string& script)
    {
        // The shots are written as PNG files, and each is a place to look.
        std::istringstream lines(script);
        std::string text;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("shot ", 0) == 0) {
                g_shotNames.push_back(line.substr(5));
                line += ".png";
            }
            text += line + "\n";
        }
        return game_.Run(
            [&] {
                gameplay::LoadScript(text);
                hangguard::Arm(300, gamerun::CHILD_HUNG); // a run that hangs ends here
                Plat_AddPollHook(LookAtShots);
                MW_SetTextHook(controlcheck::textcheck::Note);
                gameplay::StartUpWith({"/s"});
                PlayOpeningSequence();
                RunMainLoop();
                for (const std::string& f : controlcheck::textcheck::Take("the end")) Fault(f);
                Row("ended");
            },
            {0, {{"VV_SHOT_DIR", game_.Shots.string()}}});
    }

    // Every screenshot was looked at and none showed a blank control.
    void Expect(const gamerun::TReport& rep)
    {
        std::string looked, shots;
        for (const gamerun::TReportRow* r : rep.All("looked at")) looked += r->Find("shot")->Value + " ";
        for (const std::string& name : g_shotNames) shots += name + " ";
        EXPECT_EQ(looked, shots);
        EXPECT_FALSE(rep.Rows.empty() || rep.Rows.back().Name != "ended") << "the run did not end in order";
        std::string faults;
        for (const gamerun::TReportRow* f : rep.All("fault")) faults += f->Find("what")->Value + "\n";
        EXPECT_EQ(faults, "");
    }
};

// Login (seen with the name typed, then accepted by Enter), the start
// menu's Presidential Simulator, the hub.
const char* const kLogin = R"(
wait 20000
type Ada
wait 500
shot login
key Enter
wait 3000
shot startmenu
move 164 194
wait 100
press
wait 100
release
wait 20000
move 320 470
wait 500
shot hub
)";

} // namespace

// Through every sector screen and its windows: the Event Vortex with an
// event's details, its history, a crisis and its option, the virtual host;
// the world and regional maps, the filter's pages, the overview and its
// statistics; the aid box and the actions; the war room with its troops and
// report; the factbook, the budget, the system sector with its options and
// slots; the office with its staff report and hot spots; the game over.
std::string SectorScreensScript()
{
    // The crisis option's window is sized by its text: its Do button.
    char* lines[10];
    const int32_t n = FormatTextBox(CrisisDescriptions[CO_PULL_OUT_OPERATIVES], lines, 10, 372);
    FreeTextBoxLines(lines, 10);
    const int optionH = n * 10 + 86, optionY = (480 - optionH) / 2;
    const std::string doIt = std::to_string(120 + 81 + 5) + " " + std::to_string(optionY + optionH - 40 + 5);
    std::string script = std::string(kLogin) + R"(
key c
wait 500
key 0
wait 8000
click 320 40
wait 8000
move 200 420
wait 500
shot vortex
click 310 280
wait 1500
move 500 420
wait 500
shot details
click 92 257
wait 1500
move 500 420
wait 500
shot history
click 50 283
wait 1500
click 92 277
wait 1500
move 500 420
wait 500
shot crisis
click 118 271
wait 1500
move 500 420
wait 500
shot option
click )" + doIt + R"(
wait 1500
key Enter
wait 1500
click 130 300
wait 1500
click 100 305
wait 1500
move 8 460
wait 1500
shot host
move 320 200
wait 1000
click 574 24
wait 8000
move 300 200
wait 500
shot world
move 175 250
wait 1000
press
wait 100
release
wait 3000
click 605 212
wait 4000
move 300 200
wait 500
shot region
click 158 438
wait 2000
move 300 200
wait 500
shot filter
)";
    static const int kPageX[5] = {216, 261, 306, 351, 396};
    for (int p = 0; p < 5; ++p)
        script += "click " + std::to_string(kPageX[p]) + " 424\nwait 1500\nmove 300 200\nwait 500\nshot page" +
                  std::to_string(p) + "\n";
    script += R"(
click 158 438
wait 2000
click 595 247
wait 6000
move 300 420
wait 500
shot overview
click 300 200
wait 2000
shot rearstats
click 300 200
wait 1500
move 2 200
wait 1500
move 40 100
wait 500
shot aidbox
click 36 81
wait 2000
move 300 240
wait 500
shot actions
click 143 345
wait 2000
move 300 240
wait 1500
click 538 86
wait 30000
move 300 200
wait 500
shot warroom
move 175 250
wait 1000
press
wait 100
release
wait 3000
click 219 394
wait 3000
move 300 200
wait 500
shot troops
click 162 286
wait 3000
click 579 322
wait 2000
click 579 322
wait 2000
move 300 420
wait 500
shot warreport
click 137 270
wait 2000
click 610 44
wait 8000
move 300 420
wait 500
shot factbook
click 611 85
wait 8000
move 300 40
wait 500
shot budget
click 574 106
wait 8000
move 300 420
wait 500
shot system
click 164 274
wait 2000
move 300 420
wait 500
shot options
click 611 454
wait 2000
click 164 154
wait 2000
move 300 420
wait 500
shot slots
click 164 89
wait 2000
shot slotwindow
click 209 306
wait 2000
click 611 454
wait 2000
click 538 44
wait 15000
move 300 420
wait 500
shot office
click 420 216
wait 3000
move 300 420
wait 500
shot staffreport
click 589 149
wait 2000
click 420 194
wait 3000
shot hotspots
press
wait 100
release
wait 2000
click 574 106
wait 8000
click 164 314
wait 8000
move 300 40
wait 500
shot gameover
quit
)";
    return script;
}

TEST_F(ControlPictures, EverySectorScreenAndWindowShowsItsControls)
{
    QueueOurOrder(game_.Dir);
    Expect(Play(SectorScreensScript()));
}

// The same with the longest names of the data set wherever a name goes:
// every country named as the longest, "Federal Republic of Yugoslavia"
// (30 characters), every region as the longest, "West and Central Africa"
// (23). Every text that names them stays inside its window or button.
TEST_F(ControlPictures, TheLongestNamesStayInsideTheirBoxes)
{
    QueueOurOrder(game_.Dir);
    g_atShot["login"] = [] {
        auto longest = [](char** names, int n) {
            char* best = names[0];
            for (int i = 1; i < n; ++i)
                if (names[i] && std::strlen(names[i]) > std::strlen(best)) best = names[i];
            return best;
        };
        char* country = longest(WORLD_CountryNames, NUM_COUNTRIES);
        char* region = longest(WORLD_RegionNames, NUM_REGIONS);
        for (char*& name : WORLD_CountryNames) name = country;
        for (char*& name : WORLD_RegionNames) name = region;
    };
    Expect(Play(SectorScreensScript()));
}

// The advisor's recommendation on Brazil, picked on the world map: its
// panel, wider than the office's other ones, on the screen whole.
TEST_F(ControlPictures, TheRecommendationShowsWholeOnTheScreen)
{
    g_atShot["recommend"] = [] {
        if (!ADV_HotSpotWindow || ADV_HotSpotWindow->OpenCount == 0 || ADV_HotSpotWindow->Head.W != 600)
            Fault("recommend: the recommendation's panel is not on show");
    };
    const std::string script = std::string(kLogin) + e2e::kBrazilOnTheWorldView + R"(
click 538 44
wait 15000
click 420 238
wait 4000
shot recommend
key Space
wait 3000
move 300 420
wait 500
shot office
quit
)";
    Expect(Play(script));
    EXPECT_EQ(e2e::CompareShot(game_.Shots / "recommend.png", "e2e_adv_recommendation"), "");
}

// An action chosen in the command box and put to its advisor ("Get
// Advice"): the office's menu of the action, "Confidential Opinion" and
// "Staff Situation Analysis", each at x 35 of the 230-wide menu: the first
// inside the frame, the second into it as the game draws it (the only text
// the check lets run past a frame, docs/quirks.md).
TEST_F(ControlPictures, TheActionsAdvisorShowsHisMenu)
{
    const std::string script = std::string(kLogin) + e2e::kBrazilOnTheWorldView + R"(
move 2 200
wait 1500
move 40 100
wait 500
click 36 81
wait 2000
click 125 98
wait 1000
click 284 345
wait 25000
move 300 420
wait 500
shot actionmenu
quit
)";
    g_atShot["actionmenu"] = [] {
        if (!ADV_MenuWindow || ADV_MenuWindow->OpenCount == 0 || ADV_MenuMode != CONSULT_ACTION)
            Fault("actionmenu: the action's menu is not on show");
        if (controlcheck::textcheck::g_recordedOverruns == 0)
            Fault("actionmenu: \"Staff Situation Analysis\" is not drawn at x 35");
    };
    Expect(Play(script));
}

// The VexilVrell Gambit at level two, where the traitor's alarm is up from
// the start: the level access window, the maps with the investigation
// folder, the tracer's menu, the surveillance report, the investigation
// mode with its evidence and suspect windows; the advisors' office, its Top
// Secret menu and the intrusion into the advisor's computer.
TEST_F(ControlPictures, TheTraitorGamesScreensShowTheirControls)
{
    g_atShot["startmenu"] = [] { INIT_Player.Flags |= PLAYER_LEVEL2_OPEN | PLAYER_LEVEL3_OPEN; };
    g_atShot["maps"] = [] {
        for (TVVEvent* e = VRELL_CaseListHead; e; e = e->Next) e->TargetFound = 1;
    };
    const std::string script = R"(
wait 20000
type Ada
key Enter
wait 500
move 143 297
wait 3000
shot startmenu
move 164 114
wait 100
press
wait 100
release
wait 2000
move 400 340
wait 500
shot levelaccess
click 128 291
wait 20000
key c
wait 500
key 0
wait 8000
click 320 290
wait 8000
move 300 200
wait 500
shot maps
click 598 289
wait 3000
shot tracer
click 182 222
wait 3000
shot surveillance
click 343 355
wait 1500
click 304 355
wait 1500
click 162 353
wait 3000
click 182 242
wait 3000
shot investigation
click 142 262
wait 3000
shot evidence
click 92 342
wait 3000
click 142 282
wait 3000
shot suspect
click 137 426
wait 3000
shot investigation2
click 162 376
wait 3000
shot tracer2
click 202 273
wait 3000
move 300 200
wait 500
shot maps2
click 538 44
wait 15000
move 300 420
wait 500
shot office
click 560 420
wait 10000
move 300 420
wait 500
shot intrusion
click 475 245
wait 5000
move 100 420
wait 500
shot terminal
click 600 457
wait 10000
click 310 260
wait 12000
click 420 314
wait 3000
move 300 420
wait 500
shot topsecret
click 420 216
wait 2000
shot leak
click 112 203
wait 3000
click 420 238
wait 2000
shot accusation
click 112 213
wait 3000
click 420 314
wait 3000
move 300 420
wait 500
shot backonline
quit
)";
    Expect(Play(script));
}

// ---- the archive's pictures, control by control -----------------------------------------

namespace {

// The index of a picture in the archive's array, -1 for none, -2 for one
// of the control's own (a label face).
int ArchiveIndex(const TRleImage* im)
{
    for (int i = 0; im && i < VV_IMAGE_COUNT; ++i)
        if (GUI_Images[i] == im) return i;
    return im ? -2 : -1;
}

// Every control of every screen of the stack and of every window the game
// builds, once each: list and group members included.
struct TEveryControl {
    std::set<TControl*> Seen;
    std::vector<TControl*> Controls;
    void Add(TControl* c)
    {
        if (!c || !Seen.insert(c).second) return;
        if (c->Kind == CTL_WINDOW || c->Kind == CTL_MODAL) {
            TWindow* w = reinterpret_cast<TWindow*>(c);
            for (int i = 0; w->Controls && i < w->Controls->Head.X && i < LIST_MAX_MEMBERS; ++i)
                Add(w->Controls->Members[i]);
        } else if (c->Kind == CTL_LIST) {
            TControlList* l = reinterpret_cast<TControlList*>(c);
            for (int i = 0; i < l->Head.X && i < LIST_MAX_MEMBERS; ++i) Add(l->Members[i]);
        } else if (c->Kind == CTL_RADIOGROUP || c->Kind == CTL_CHECKGROUP) {
            TRadioGroup* g = reinterpret_cast<TRadioGroup*>(c);
            for (int i = 0; i < g->Head.X && i < GROUP_MAX_MEMBERS; ++i) Add(&g->Members[i]->Head);
        } else {
            Controls.push_back(c);
        }
    }
};

// One row per control holding pictures of the archive: the set as its
// indices in the control's order (a button's normal, hover and selected;
// spin arrows' normal, upper pressed, upper hover, lower pressed, lower
// hover; a hot spot's one), its kind and whether it lights up and saves the
// screen under it.
void ArchiveCensus()
{
    TEveryControl all;
    for (int i = 0; i < GUI_ScreenStack->Count; ++i)
        if (TScreen* s = GUI_ScreenStack->Screens[i]) {
            for (int k = 0; k < s->ControlCount && k < SCREEN_MAX_CONTROLS; ++k) all.Add(s->Controls[k]);
            for (int k = 0; k < s->ZoneCount && k < SCREEN_MAX_ZONES; ++k) all.Add(&s->Zones[k]->Head);
        }
    for (TWindow* w : {DEV_EntryWindow, LOGIN_Window, SYSTEM_SlotWindow, GAMEOVER_ProfileWindow,
                       GAMEOVER_NewWorldWindow, START_LevelWindow, MAP_StatsWindow, VORTEX_DetailsWindow,
                       VORTEX_HistoryWindow, AIDBOX_AidWindow, AIDBOX_ActionDialog, WAR_TroopWindow, WAR_ReportWindow,
                       VORTEX_VirtualHostWindow, VORTEX_InvestigationWindow, VORTEX_EvidenceWindow,
                       VORTEX_SuspectWindow, VORTEX_ConfirmWindow, VORTEX_NoticeWindow, INV_TracerMenuWindow,
                       INV_SurveillanceWindow, VRELL_DebugDialog, ADV_MenuWindow, ADV_StaffReportWindow,
                       ADV_HotSpotWindow, VORTEX_CrisisWindows.Option, VORTEX_CrisisWindows.Foreign,
                       VORTEX_CrisisWindows.Own})
        if (w) all.Add(&w->Head);
    for (TControl* c : all.Controls) {
        std::vector<const TRleImage*> pictures;
        std::string kind;
        if (c->Kind == CTL_BUTTON || c->Kind == CTL_RADIO || c->Kind == CTL_CHECKBOX) {
            const TPushButton* b = reinterpret_cast<TPushButton*>(c);
            pictures = {b->NormalImage, b->HoverImage, b->SelectedImage};
            kind = "button";
        } else if (c->Kind == CTL_SPIN) {
            const TSpinArrows* s = reinterpret_cast<TSpinArrows*>(c);
            pictures = {s->NormalImage, s->UpPressedImage, s->UpHoverImage, s->DownPressedImage, s->DownHoverImage};
            kind = "spin arrows";
        } else if (c->Kind == CTL_HOTSPOT) {
            pictures = {reinterpret_cast<THotSpot*>(c)->Image};
            kind = "hot spot";
        } else {
            continue;
        }
        std::string set;
        bool archive = false;
        for (const TRleImage* im : pictures) {
            const int i = ArchiveIndex(im);
            archive = archive || i >= 0;
            set += (set.empty() ? "" : " ") + std::to_string(i);
        }
        if (archive)
            Row("control")
                .Set("pictures", set)
                .Set("kind", kind)
                .Set("lit", (c->Flags & CF_IMAGES) != 0)
                .Set("save under", (c->Flags & CF_SAVEUNDER) != 0);
    }
}

} // namespace

// At start-up the archive's 147 pictures go to the controls built before:
// each set of docs/content-list.md to its controls (a button's triple, the
// spin arrows' five, a hot spot's one), each control with a hover picture
// made one that lights up (flag bit 0), the save-under (flag bit 1) on the
// sector exit, the seven jump points, the command box's category buttons
// and aid spins and the virtual host corner. The same with less free memory
// than the 389983 bytes that reading the archive in one block takes: the
// pictures are then read one by one. At the end each picture is freed once.
TEST_F(ControlPictures, TheArchiveGivesEachControlItsPicturesAndFlags)
{
    struct TUse {
        const char* Kind;
        int Controls, Lit, SaveUnder;
    };
    // By set, in the controls' order; the counts from the archive's table.
    const std::map<std::string, TUse> want = {
        {"0 1 2", {"button", 1, 1, 1}},          // the sector exit
        {"3", {"hot spot", 1, 0, 0}},            // the status line's panel
        {"4 5 6", {"button", 1, 1, 1}},          // jump points: Vortex,
        {"8 9 10", {"button", 1, 1, 1}},         // maps,
        {"12 118 14", {"button", 1, 1, 1}},      // factbook,
        {"15 16 17", {"button", 1, 1, 1}},       // budget,
        {"21 22 23", {"button", 1, 1, 1}},       // war room,
        {"24 25 26", {"button", 1, 1, 1}},       // advisors,
        {"43 44 45", {"button", 1, 1, 1}},       // system
        {"7 7 7", {"button", 1, 1, 0}},          // the maps' filter toggle, one picture in every state,
        {"11 11 11", {"button", 1, 1, 0}},       // the filter overlay,
        {"85 85 85", {"button", 1, 1, 0}},       // the country's statistics,
        {"140 140 140", {"button", 1, 1, 0}},    // the investigation folder
        {"18 19 133", {"button", 1, 1, 0}},      // World View
        {"27 28 29", {"button", 1, 1, 0}},       // Accept Login
        {"30 31 32", {"button", 1, 1, 0}},       // Accept Entry
        {"33", {"hot spot", 1, 0, 1}},           // the virtual host corner
        {"34 35 36", {"button", 6, 6, 0}},       // EXIT
        {"37 38 39", {"button", 9, 9, 0}},       // the slot buttons
        {"40 41 42", {"button", 10, 10, 0}},     // OK
        {"64 65 66", {"button", 7, 7, 0}},       // the options
        {"67 68 69", {"button", 29, 29, 0}},     // the round push button
        {"70 71 72", {"button", 4, 4, 0}},       // CANCEL
        {"73 74 75", {"button", 1, 1, 1}},       // the command box's categories
        {"76 77 78", {"button", 1, 1, 1}},
        {"79 80 81", {"button", 1, 1, 1}},
        {"82 83 84", {"button", 1, 1, 1}},
        {"86 87 88", {"button", 1, 1, 1}},
        {"89 90 91", {"button", 1, 1, 0}},       // Undo, Send,
        {"92 93 94", {"button", 1, 1, 0}},
        {"95 96 97", {"button", 1, 1, 0}},       // the actions dialog's Exit, Commit, Get Advice
        {"98 99 100", {"button", 1, 1, 0}},
        {"101 102 103", {"button", 1, 1, 0}},
        {"95 96 20", {"button", 1, 1, 0}},       // the intrusion's exit
        {"104 105 106", {"button", 7, 7, 0}},    // the actions' lamps
        {"107 108 109 110 111", {"spin arrows", 9, 9, 0}}, // the budget's levers, the troops
        {"112 113 114", {"button", 1, 1, 0}},    // Regional View
        {"115 116 117", {"button", 1, 1, 0}},    // Country Overview
        {"128 129 130 131 132", {"spin arrows", 6, 6, 5}}, // the aid spins and the amount
        {"134 135 136", {"button", 8, 8, 0}},    // RESET
        {"137 138 139", {"button", 4, 4, 0}},    // Next
        {"141 142 143", {"button", 47, 47, 0}},  // the small check button
        {"144 145 146", {"button", 4, 4, 0}},    // Previous
    };
    for (const uint32_t freeBytes : {0u, 389982u}) {
        SCOPED_TRACE(freeBytes ? "389982 bytes free" : "memory enough");
        const gamerun::TReport rep = game_.Run([freeBytes] {
            hangguard::Arm(300, gamerun::CHILD_HUNG); // a run that hangs ends here
            if (freeBytes) Dpmi_SimulateLargestFreeBlock(freeBytes);
            gameplay::StartUpWith({"/s"});
            ArchiveCensus();
            // The game's own end takes the pictures back, each freed once.
            ExitProgram(0);
        });
        std::map<std::string, TUse> got;
        for (const gamerun::TReportRow* r : rep.All("control")) {
            const std::string set = r->Find("pictures")->Value;
            TUse& u = got.emplace(set, TUse{want.count(set) ? want.at(set).Kind : "?", 0, 0, 0}).first->second;
            EXPECT_EQ(r->Find("kind")->Value, u.Kind) << r->Text();
            ++u.Controls;
            u.Lit += r->Find("lit")->Value == "1";
            u.SaveUnder += r->Find("save under")->Value == "1";
        }
        for (const auto& [set, w] : want) {
            const TUse g = got.count(set) ? got.at(set) : TUse{w.Kind, 0, 0, 0};
            EXPECT_EQ(g.Controls, w.Controls) << "pictures " << set;
            EXPECT_EQ(g.Lit, w.Lit) << "pictures " << set << " lit";
            EXPECT_EQ(g.SaveUnder, w.SaveUnder) << "pictures " << set << " saving the screen under";
        }
        for (const auto& [set, g] : got)
            EXPECT_TRUE(want.count(set)) << "pictures " << set << " on " << g.Controls << " controls";
    }
}
