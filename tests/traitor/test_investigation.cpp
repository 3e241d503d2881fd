// The investigation screens: the statistics a country clue shows, the
// surveillance report, the suspect rows and the cases an advisor appears in,
// the evidence page's dossier text, and the folder, the tracer's menu, the
// investigation mode and the suspect entry driven on the maps sector.
#include "traitor_fixture.h"

#include <fstream>

#include "engine/TEXTBOX.h"
#include "sectors/VORTEX1.h"
#include "sectors/vortex_archive.h"
#include "sectors/sectorbar.h"
#include "shell/sectorscreens.h"
#include "traitor/accuse.h"
#include "traitor/countrystats.h"
#include "traitor/investigate.h"
#include "platform/framebuf.h"
#include "platform/mw.h"
#include "advisors/ADVISOR1.h"
#include "advisors/advport.h"
#include "advisors/gestures.h"

namespace {

constexpr int TARGET = 12;

class Investigation : public TraitorWorld {
protected:
    void SetUp() override
    {
        TraitorWorld::SetUp();
        BuildSectorBar();
        BuildInvestigationControls();
        VRELL_State.Active = 1;
        VRELL_State.CabPos = 2;
        VRELL_State.Phase = 1;
        VRELL_State.ClueBudget = 100;
        GameState.ScreenCode = 201;
        WriteCiaData(87);
        const char* names[6][2] = {{"Helena", "Marsh"}, {"Ivo", "Grant"}, {"Dora", "Wyle"},
                                   {"Otto", "Gale"},    {"Vic", "Oss"},   {"Ed", "Bly"}};
        for (int i = 0; i < CABINET_POSTS; i++) {
            ADV_Cabinet[i]->FirstName = const_cast<char*>(names[i][0]);
            ADV_Cabinet[i]->LastName = const_cast<char*>(names[i][1]);
        }
    }
    void TearDown() override
    {
        for (TWindow* w : {INV_TracerMenuWindow, INV_SurveillanceWindow, VORTEX_InvestigationWindow,
                           VORTEX_EvidenceWindow, VORTEX_SuspectWindow})
            if (w && TestWindowFlags(w, WIN_RUNNING)) CloseWindow(w);
        ForgetInvestigation();
        for (TAdvisorProfile* a : ADV_Cabinet) a->FirstName = a->LastName = nullptr;
        TraitorWorld::TearDown();
    }

    static void WriteCiaData(uint8_t literacy)
    {
        std::vector<uint8_t> cia(size_t(NUM_COUNTRIES) * 85, 0);
        cia[size_t(TARGET) * 85 + 18] = literacy;
        std::ofstream(GAME_DataFileNames[GDF_CIADATA], std::ios::binary)
            .write(reinterpret_cast<const char*>(cia.data()), std::streamsize(cia.size()));
    }
    // A traitor action against the target, queued in days; its new case.
    TVVEvent* NewCase(uint32_t days = 5, int drops = 4)
    {
        TQueueRec q = Entry(ET_PLAYER_ACTION, ACT_ASSASSINATE_LEADER, US_COUNTRY, TARGET, days * 86400u);
        q.VVCaseId = int16_t(drops);
        EXPECT_EQ(AddQueueEntry(&q), 0);
        return VRELL_CaseListTail;
    }
    static void Rows(TVVEvent* c, const uint8_t advisors[3], const uint8_t states[3])
    {
        for (int i = 0; i < 3; i++) {
            c->Suspects[i].Advisor = advisors[i];
            c->Suspects[i].State = states[i];
        }
    }
    static void Reveal(TVVEvent* c, int row, int clue) { c->Suspects[row].UsedClues[clue / 8] |= uint8_t(1 << (clue % 8)); }
    static std::string Text() { return INV_Text ? INV_Text : ""; }
    static bool Open(const TWindow* w) { return w && TestWindowFlags(w, WIN_RUNNING); }
    // Whether the window shows the text at (x, y) of its own in the colour:
    // the pixels of that colour there are those the text itself draws.
    static bool Shows(const TWindow* w, int x, int y, const char* text, uint8_t colour)
    {
        const int left = w->Head.X + x + 1, top = w->Head.Y + y + 1;
        const int right = left + MW_StringWidth(text) + 2, bottom = top + MW_FontHeight();
        auto ink = [&] {
            std::vector<bool> m;
            for (int py = top - 1; py <= bottom; py++)
                for (int px = left - 1; px <= right; px++) m.push_back(MW_ScreenPixels[size_t(py) * 640 + size_t(px)] == colour);
            return m;
        };
        const std::vector<bool> shown = ink();
        std::vector<uint8_t> saved(MW_ScreenPixels, MW_ScreenPixels + 640 * 480);
        MW_BackColor(w->BackColour);
        MW_EraseRect(left - 1, top - 1, right + 1, bottom + 1);
        MW_MoveTo(left, top);
        MW_PenColor(colour);
        std::string line = text;
        DrawString(line.data());
        const bool same = ink() == shown;
        std::copy(saved.begin(), saved.end(), MW_ScreenPixels);
        return same;
    }
    static int State(const void* c) { return GetControlState(static_cast<const TControl*>(c)); }
    // A dossier for the post's advisor: the header, then the lines given.
    static void Dossier(int post, const char* code, const std::vector<std::string>& lines,
                        const std::vector<TClipRange>& entries)
    {
        std::filesystem::create_directories(std::string("advisors/") + code);
        std::ofstream f(std::string("advisors/") + code + "/doss_" + code + ".txt");
        f << lines.size() << "\n";
        for (const std::string& l : lines) f << l << "\n";
        TAdvisorProfile* a = ADV_Cabinet[post];
        std::strcpy(a->FileID, code);
        a->DossierClues.Count = uint8_t(entries.size());
        for (size_t k = 0; k < entries.size(); k++) a->DossierClues.Entries[k] = entries[k];
    }
};

} // namespace

// The lines of the statistics, worked out from the table of figures: levels
// are the value plus a half, truncated.
TEST_F(Investigation, EachStatisticShowsItsLine)
{
    TClueRecords r{};
    r.Country.QualityOfLife = 0.4567;
    r.Country.LER = 0.5;
    r.Country.PeaceLevel = 5.5;
    r.Country.NuclearWeaponsLevel = 3;
    r.Numbers.PoliceLevel = 2.5;
    r.Numbers.PopulationGrowth = 0.0123f;
    r.Numbers.Ambition = 4.4f;
    r.Numbers.Ethic = 1.6f;
    r.Numbers.SocialOutcry = 12.25;
    r.Strategy.MilitaryThreatAnxiety = 3.5;
    r.Cia[18] = 87;
    struct Case {
        int stat;
        const char* line;
    } cases[] = {
        {0, "Quality of Life =  45.67"},     {1, "Police State = Restricted   "},
        {2, "Literacy = 87.00%"},            {3, "Literacy = 87.00%"},
        {4, "Pop Growth Rate =   1.230000%"}, {9, "Ambition = Forceful  "},
        {10, "Ethic = Corrupt"},             {11, "LER =   0.50"},
        {12, "Peace/War Level = Righteous    "}, {15, "Nuclear Weapon = Exploded Bomb"},
        {20, "Military Threat =   3.50"},    {22, "Social Outcry =  12.25"},
        {23, ""},                            {-1, ""},
    };
    for (const Case& c : cases) {
        char line[STAT_LINE_BYTES];
        FormatStatisticLine(c.stat, r, line, sizeof line);
        EXPECT_STREQ(line, c.line) << c.stat;
    }
}

// The report lists the revealed statistics of the case's target under its
// header; statistic 2, set at creation, is an empty line, so a fresh case
// still shows the header.
TEST_F(Investigation, TheSurveillanceReportListsTheRevealedStatistics)
{
    TCountryRecord cr = Country(TARGET);
    cr.LER = 0.25;
    SetCountry(TARGET, cr);
    TVVEvent* c = NewCase();
    char text[INV_TEXT_BYTES];
    SurveillanceText(c, nullptr, text, sizeof text);
    EXPECT_STREQ(text, "@mRNimbraNetwork Filter Data:\n@mS\n");
    c->UsedStats |= (1u << 3) | (1u << 11);
    SurveillanceText(c, nullptr, text, sizeof text);
    EXPECT_STREQ(text, "@mRNimbraNetwork Filter Data:\n@mS\n@mSLiteracy = 87.00%\n@mSLER =   0.25\n");
    c->UsedStats = 0;
    SurveillanceText(c, nullptr, text, sizeof text);
    EXPECT_STREQ(text, "@mSNo Clues Found.\n");
}

// A row shows its advisor once known, confirmed or named by the player
// (the named post's advisor, right or wrong), else "Advisor Unknown".
TEST_F(Investigation, SuspectRowsNameTheKnownAndTheNamed)
{
    TVVEvent* c = NewCase();
    const uint8_t advisors[3] = {0, 2, 4};
    const uint8_t states[3] = {SUSPECT_KNOWN, 5, SUSPECT_UNKNOWN};
    Rows(c, advisors, states);
    char t[200];
    SuspectRowText(c, 0, t, sizeof t);
    EXPECT_STREQ(t, "1. Helena Marsh, WHC");
    SuspectRowText(c, 1, t, sizeof t);
    EXPECT_STREQ(t, "2. Ed Bly, EA");
    SuspectRowText(c, 2, t, sizeof t);
    EXPECT_STREQ(t, "Advisor Unknown");
    c->Suspects[2].State = SUSPECT_CONFIRMED;
    SuspectRowText(c, 2, t, sizeof t);
    EXPECT_STREQ(t, "3. Vic Oss, CIA");
}

// The cases an advisor appears in: a row he holds known or confirmed, or a
// row the player named with his post; only cases whose target was found.
TEST_F(Investigation, CasesWithASuspectAreFoundBothWays)
{
    TVVEvent* a = NewCase(3);
    TVVEvent* b = NewCase(4);
    TVVEvent* c = NewCase(5);
    const uint8_t adv[3] = {1, 3, 5};
    const uint8_t knownFirst[3] = {SUSPECT_KNOWN, SUSPECT_UNKNOWN, SUSPECT_UNKNOWN};
    const uint8_t namedThird[3] = {SUSPECT_UNKNOWN, SUSPECT_UNKNOWN, 1};
    const uint8_t unknown[3] = {SUSPECT_UNKNOWN, SUSPECT_UNKNOWN, SUSPECT_UNKNOWN};
    Rows(a, adv, knownFirst);
    Rows(b, adv, unknown);
    Rows(c, adv, namedThird);
    a->TargetFound = b->TargetFound = c->TargetFound = 1;

    EXPECT_EQ(FindSuspectSlot(a, 1), 0);
    EXPECT_EQ(FindSuspectSlot(c, 1), 2) << "named with post 1 in row 2";
    EXPECT_EQ(FindSuspectSlot(b, 1), 255);
    EXPECT_EQ(FindSuspectSlot(a, 3), 255) << "an unknown row does not count";

    int8_t row = -1;
    EXPECT_EQ(NextCaseWithSuspect(nullptr, 1, &row), a);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(NextCaseWithSuspect(b, 1, &row), c);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(NextCaseWithSuspect(c->Next, 1, &row), a) << "past the end from the first again";
    EXPECT_EQ(PrevCaseWithSuspect(nullptr, 1, &row), c);
    EXPECT_EQ(PrevCaseWithSuspect(b, 1, &row), a);
    EXPECT_EQ(NextCaseWithSuspect(nullptr, 4, &row), nullptr);

    // A case whose target is not found is passed over.
    a->TargetFound = 0;
    EXPECT_EQ(NextCaseWithSuspect(nullptr, 1, &row), c);
    // A single matching case is found again from its successor.
    EXPECT_EQ(NextCaseWithSuspect(c->Next, 1, &row), c);
}

// The evidence page: a known row says so alone; otherwise the revealed
// dossier entries, numbered in their order, each line of an entry after the
// first indented, a blank line after each.
TEST_F(Investigation, TheEvidenceListsTheRevealedDossierEntries)
{
    Dossier(4, "vos", {"line one", "line two", "line three", "line four", "line five"},
            {{1, 2}, {3, 1}, {4, 2}});
    TVVEvent* c = NewCase();
    const uint8_t adv[3] = {4, 1, 3};
    const uint8_t st[3] = {SUSPECT_UNKNOWN, SUSPECT_KNOWN, SUSPECT_UNKNOWN};
    Rows(c, adv, st);
    char text[INV_TEXT_BYTES];
    EvidenceText(c, 1, ADV_Cabinet[1], text, sizeof text);
    EXPECT_STREQ(text, "Suspect involvement KNOWN.\n");
    EvidenceText(c, 0, ADV_Cabinet[4], text, sizeof text);
    EXPECT_STREQ(text, "@mSNo Clues Found.\n");
    Reveal(c, 0, 0);
    Reveal(c, 0, 2);
    EvidenceText(c, 0, ADV_Cabinet[4], text, sizeof text);
    EXPECT_STREQ(text, "@mY1. line one\n@mY     line two\n@mY\n@mY2. line four\n@mY     line five\n@mY\n");
    c->Suspects[0].State = SUSPECT_CONFIRMED;
    EvidenceText(c, 0, ADV_Cabinet[4], text, sizeof text);
    EXPECT_EQ(std::string(text).rfind("@mSSuspect involvement CONFIRMED.\n@mY1. line one\n", 0), 0u);
}

// A dossier line longer than any read buffer is still one line: the
// entries after it keep their places, and the shown line is cut.
TEST_F(Investigation, ALongDossierLineShiftsNothing)
{
    Dossier(4, "vos", {std::string(300, 'x'), "after"}, {{1, 1}, {2, 1}});
    TVVEvent* c = NewCase();
    const uint8_t adv[3] = {4, 1, 3};
    const uint8_t st[3] = {SUSPECT_CONFIRMED, SUSPECT_KNOWN, SUSPECT_UNKNOWN};
    Rows(c, adv, st);
    Reveal(c, 0, 1);
    char text[INV_TEXT_BYTES];
    EvidenceText(c, 0, ADV_Cabinet[4], text, sizeof text);
    EXPECT_STREQ(text, "@mSSuspect involvement CONFIRMED.\n@mY1. after\n@mY\n");
    Reveal(c, 0, 0);
    EvidenceText(c, 0, ADV_Cabinet[4], text, sizeof text);
    EXPECT_EQ(std::string(text).find("@mY1. " + std::string(119, 'x') + "\n"), 34u);
}

// Fifty revealed entries of many long lines do not fit the page's text: it
// ends at the last whole line that fits, inside its buffer.
TEST_F(Investigation, AnEvidenceTextTooLongForThePageIsCutAtALine)
{
    std::vector<std::string> lines(250, std::string(119, 'd'));
    std::vector<TClipRange> entries;
    for (int k = 0; k < 50; k++) entries.push_back({uint8_t(1 + 5 * k), 5});
    Dossier(4, "vos", lines, entries);
    TVVEvent* c = NewCase();
    const uint8_t adv[3] = {4, 1, 3};
    const uint8_t st[3] = {SUSPECT_UNKNOWN, SUSPECT_KNOWN, SUSPECT_UNKNOWN};
    Rows(c, adv, st);
    for (int k = 0; k < 50; k++) Reveal(c, 0, k);
    std::vector<char> text(INV_TEXT_BYTES + 64, '#');
    EvidenceText(c, 0, ADV_Cabinet[4], text.data(), INV_TEXT_BYTES);
    const std::string s(text.data());
    EXPECT_LT(s.size(), size_t(INV_TEXT_BYTES));
    EXPECT_GT(s.size(), size_t(INV_TEXT_BYTES) - 140);
    EXPECT_EQ(s.back(), '\n');
    EXPECT_EQ(text[INV_TEXT_BYTES], '#') << "nothing written past the page's text";
}

// The folder with no case shows the notice and gives the map back; with
// cases but none found the menu offers only the report; the clock stays
// stopped while the menu is up.
TEST_F(Investigation, TheFolderOpensTheTracersMenu)
{
    MAP_MapZone = NewHotSpot(CS_INVISIBLE, 11, 64, 501, 271, nullptr);
    ASSERT_NE(MAP_MapZone, nullptr);
    Script("wait 50\nclick 320 240\n");
    InvestigationFolder_CLICK(nullptr);
    EXPECT_FALSE(Open(INV_TracerMenuWindow));
    EXPECT_EQ(State(MAP_MapZone), CS_INVISIBLE);
    EXPECT_EQ(GameState.ClockIsRunning, 1);

    TVVEvent* c = NewCase();
    InvestigationFolder_CLICK(nullptr);
    ASSERT_TRUE(Open(INV_TracerMenuWindow));
    EXPECT_EQ(INV_TracerMenuWindow->Head.H, 104);
    EXPECT_EQ(INV_TracerMenuClose->Head.Y - INV_TracerMenuWindow->Head.Y, 63);
    EXPECT_EQ(State(INV_TracerMenuItems[1]), CS_HIDDEN);
    EXPECT_EQ(State(MAP_MapZone), CS_HIDDEN);
    EXPECT_EQ(GameState.ClockIsRunning, 0);
    TracerMenu_CLOSE(nullptr);
    EXPECT_FALSE(Open(INV_TracerMenuWindow));
    EXPECT_EQ(State(MAP_MapZone), CS_INVISIBLE);
    EXPECT_EQ(GameState.ClockIsRunning, 1);

    c->TargetFound = 1;
    InvestigationFolder_CLICK(nullptr);
    EXPECT_EQ(INV_TracerMenuWindow->Head.H, 124);
    EXPECT_EQ(INV_TracerMenuClose->Head.Y - INV_TracerMenuWindow->Head.Y, 83);
    EXPECT_GE(State(INV_TracerMenuItems[1]), CS_NORMAL);
    TracerMenu_SELECT(&INV_TracerMenuItems[1]->Head);
    EXPECT_TRUE(Open(VORTEX_InvestigationWindow));
    EXPECT_EQ(INV_CurrentCase, c);
    ContinueInvestigation(nullptr);
    EXPECT_FALSE(Open(VORTEX_InvestigationWindow));
    EXPECT_TRUE(Open(INV_TracerMenuWindow));
    TracerMenu_CLOSE(nullptr);
    EXPECT_EQ(State(MAP_MapZone), CS_INVISIBLE);
    EXPECT_EQ(GameState.ClockIsRunning, 1);

    // Nothing outside a traitor game.
    VRELL_State.Active = 0;
    InvestigationFolder_CLICK(nullptr);
    EXPECT_FALSE(Open(INV_TracerMenuWindow));
    FreeHotSpot(MAP_MapZone);
    MAP_MapZone = nullptr;
}

// The windows' titles stand at (14, 14) in colour 70 on the country view
// and 249 elsewhere, their rule in colour 4 from 14 to (320 - 28) x 7 / 8 =
// 255 on the tracer's menu, 320 wide. (A window draws from its first pixel
// inside the frame's outer line.)
TEST_F(Investigation, TheTitleTakesTheCountryViewsColour)
{
    MAP_MapZone = NewHotSpot(CS_INVISIBLE, 11, 64, 501, 271, nullptr);
    ASSERT_NE(MAP_MapZone, nullptr);
    NewCase();
    for (int32_t screen : {203, 201}) {
        GameState.ScreenCode = screen;
        InvestigationFolder_CLICK(nullptr);
        ASSERT_TRUE(Open(INV_TracerMenuWindow)) << screen;
        const int x = INV_TracerMenuWindow->Head.X + 1, y = INV_TracerMenuWindow->Head.Y + 1;
        const uint8_t want = screen == 203 ? 70 : 249, other = screen == 203 ? 249 : 70;
        int title = 0, wrong = 0;
        for (int yy = y + 14; yy < y + 23; yy++)
            for (int xx = x + 14; xx < x + 14 + 8 * 20; xx++) {
                title += MW_GetPixel(xx, yy) == want;
                wrong += MW_GetPixel(xx, yy) == other;
            }
        EXPECT_GT(title, 20) << screen;
        EXPECT_EQ(wrong, 0) << screen;
        EXPECT_NE(MW_GetPixel(x + 13, y + 24), 4) << screen;
        EXPECT_EQ(MW_GetPixel(x + 14, y + 24), 4) << screen;
        EXPECT_EQ(MW_GetPixel(x + 255, y + 24), 4) << screen;
        EXPECT_NE(MW_GetPixel(x + 256, y + 24), 4) << screen;
        TracerMenu_CLOSE(nullptr);
    }
    FreeHotSpot(MAP_MapZone);
    MAP_MapZone = nullptr;
}

// The report pages through every case, wrapping at both ends, and its close
// gives the pane its colours back and the menu again.
TEST_F(Investigation, TheReportPagesThroughTheCases)
{
    TVVEvent* a = NewCase(3);
    TVVEvent* b = NewCase(4);
    const uint8_t colour3 = PANE_Colours[3], colour6 = PANE_Colours[6];
    InvestigationFolder_CLICK(nullptr);
    TracerMenu_SELECT(&INV_TracerMenuItems[0]->Head);
    ASSERT_TRUE(Open(INV_SurveillanceWindow));
    EXPECT_EQ(INV_CurrentCase, a);
    EXPECT_EQ(PANE_Colours[3], 20);
    EXPECT_EQ(PANE_Colours[6], 5);
    Surveillance_NEXT(nullptr);
    EXPECT_EQ(INV_CurrentCase, b);
    Surveillance_NEXT(nullptr);
    EXPECT_EQ(INV_CurrentCase, a);
    Surveillance_PREVIOUS(nullptr);
    EXPECT_EQ(INV_CurrentCase, b);
    EXPECT_EQ(State(INV_ClueScroll), CS_HIDDEN) << "two lines fit the pane";
    // All 23 statistics: the header and 23 lines in a pane of 8 lines.
    b->UsedStats = (1u << 23) - 1;
    ShowSurveillanceOf(b);
    ASSERT_NE(INV_TextPane, nullptr);
    EXPECT_EQ(INV_TextPane->LineCount, 24);
    EXPECT_EQ(State(INV_ClueScroll), CS_NORMAL);
    EXPECT_EQ(INV_ClueScroll->Maximum, 24 - 8 + 1);
    Surveillance_CLOSE(nullptr);
    EXPECT_EQ(PANE_Colours[3], colour3);
    EXPECT_EQ(PANE_Colours[6], colour6);
    EXPECT_FALSE(Open(INV_SurveillanceWindow));
    EXPECT_TRUE(Open(INV_TracerMenuWindow));
    TracerMenu_CLOSE(nullptr);
}

// Investigating a row marks it; leaving the window drops its first suspect
// clue half an interval later; stopping calls that drop off, so that
// investigating again never runs two drops. Tracer message 4 is queued on
// every press while unseen.
TEST_F(Investigation, InvestigatingASuspectSchedulesItsClues)
{
    TVVEvent* c = NewCase(5, 4);
    c->TargetFound = 1;
    OpenInvestigationMode(c, 1);
    ASSERT_TRUE(Open(VORTEX_InvestigationWindow));
    EXPECT_EQ(INV_SelectedRow, 2) << "the first row not known (phase 1: rows 0 and 1 known)";
    EXPECT_EQ(State(INV_RowButtons[0]), CS_HIDDEN);
    EXPECT_GE(State(INV_RowButtons[2]), CS_NORMAL);

    InvestigateSuspect(nullptr);
    EXPECT_EQ(c->CurSuspect, 2);
    InvestigateSuspect(nullptr);
    EXPECT_EQ(Pending(ET_VV_TIMER, VVT_TRACER_MESSAGE).size(), 2u);

    const uint32_t now = Now();
    c->NextDropTime = 0;
    ContinueInvestigation(nullptr);
    std::vector<TQueueRec> drops = Pending(ET_CLUE_DROP, CLUE_SUSPECT);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].timevalue, now + c->ClueInterval / 2);
    EXPECT_EQ(drops[0].VictimCountry, 2);
    EXPECT_EQ(c->NextDropTime, now + c->ClueInterval / 2);

    OpenInvestigationMode(c, 1);
    StopInvestigation(nullptr);
    EXPECT_EQ(c->CurSuspect, VVEVENT_NO_SUSPECT);
    EXPECT_EQ(c->NextDropTime, 0u);
    EXPECT_TRUE(Pending(ET_CLUE_DROP, CLUE_SUSPECT).empty());
    InvestigateSuspect(nullptr);
    ContinueInvestigation(nullptr);
    EXPECT_EQ(Pending(ET_CLUE_DROP, CLUE_SUSPECT).size(), 1u);
    TracerMenu_CLOSE(nullptr);
}

// "Jump to Event" opens the Event Vortex one week before the event, on the
// day that week earlier begins.
TEST_F(Investigation, TheJumpToTheEventOpensTheVortexAWeekBefore)
{
    TVVEvent* c = NewCase(5, 4);
    c->TargetFound = 1;
    OpenInvestigationMode(c, 1);
    ASSERT_TRUE(Open(VORTEX_InvestigationWindow));
    WriteVortexArchive();
    GameState.MusicOn = 0;
    const uint32_t weekBefore = Now() + 5 * 86400u - 7 * 86400u;
    JumpToEventInVortex(nullptr);
    EXPECT_FALSE(Open(VORTEX_InvestigationWindow));
    EXPECT_EQ(GameState.ScreenCode, 100);
    EXPECT_EQ(GameState.CurrentCountry, TARGET);
    EXPECT_EQ(VORTEX_OriginTime, weekBefore - weekBefore % 86400u);
    FreeVortexButtons();
    FreeVortexIcons();
}

// Leaving without a row under investigation queues no drop: one would find
// no row, stay pending on the case and keep every later drop away.
TEST_F(Investigation, NoDropWithoutASuspectUnderInvestigation)
{
    TVVEvent* c = NewCase(5, 4);
    c->TargetFound = 1;
    c->NextDropTime = 0;
    OpenInvestigationMode(c, 1);
    ContinueInvestigation(nullptr);
    EXPECT_TRUE(Pending(ET_CLUE_DROP, CLUE_SUSPECT).empty());
    EXPECT_EQ(c->NextDropTime, 0u);
    TracerMenu_CLOSE(nullptr);
}

// The suspect entry stores the chosen post in the row, "Unknown" as 255; a
// confirmed row keeps its state.
TEST_F(Investigation, NamingASuspectStoresThePost)
{
    TVVEvent* c = NewCase();
    c->TargetFound = 1;
    OpenInvestigationMode(c, 1);
    INV_SelectedRow = 2;
    EnterSuspectName(nullptr);
    ASSERT_TRUE(Open(VORTEX_SuspectWindow));
    EXPECT_FALSE(Open(VORTEX_InvestigationWindow));
    EXPECT_EQ(GameState.StatusHelpOn, 0);
    SetRadioSelection(INV_SuspectGroup, INV_SuspectButtons[4]); // post 3
    SuspectName_CLOSE(nullptr);
    EXPECT_EQ(c->Suspects[2].State, 3);
    EXPECT_FALSE(Open(VORTEX_SuspectWindow));
    EXPECT_TRUE(Open(VORTEX_InvestigationWindow));
    EXPECT_EQ(GameState.StatusHelpOn, 1);
    EXPECT_EQ(GUI_IdleFlicCount, 3);

    EnterSuspectName(nullptr);
    EXPECT_EQ(GetRadioIndex(INV_SuspectGroup), 4) << "the row's post is chosen at the start";
    SetRadioSelection(INV_SuspectGroup, INV_SuspectButtons[0]);
    SuspectName_CLOSE(nullptr);
    EXPECT_EQ(c->Suspects[2].State, SUSPECT_UNKNOWN);

    c->Suspects[2].State = SUSPECT_CONFIRMED;
    EnterSuspectName(nullptr); // the five-second notice, then closed
    EXPECT_FALSE(Open(VORTEX_SuspectWindow));
    EXPECT_EQ(VORTEX_SuspectWindow->Head.W, 268);
    EXPECT_EQ(VORTEX_SuspectWindow->Head.H, 38);
    EXPECT_EQ(c->Suspects[2].State, SUSPECT_CONFIRMED);
    TracerMenu_CLOSE(nullptr);
}

// Paging the investigation mode visits only cases whose target was found.
TEST_F(Investigation, TheModePagesThroughFoundTargets)
{
    TVVEvent* a = NewCase(3);
    NewCase(4);
    TVVEvent* c = NewCase(5);
    a->TargetFound = c->TargetFound = 1;
    OpenInvestigationMode(a, 1);
    InvestigationMode_NEXT(nullptr);
    EXPECT_EQ(INV_CurrentCase, c);
    InvestigationMode_NEXT(nullptr);
    EXPECT_EQ(INV_CurrentCase, a);
    InvestigationMode_PREVIOUS(nullptr);
    EXPECT_EQ(INV_CurrentCase, c);
    TracerMenu_CLOSE(nullptr);
}

// Outside the office the evidence page shows the row's own advisor: a known
// row reads "Suspect involvement KNOWN." alone, a confirmed one the line and
// his revealed dossier entries. The page is 246 high, in the maps' colours
// (set 3) also over the Vortex; on the maps it hides the map's controls and
// its exit gives them back and reopens the investigation mode.
TEST_F(Investigation, TheEvidenceOfARowOnTheMapsAndTheVortex)
{
    Dossier(1, "ixm", {"alpha", "beta", "gamma"}, {{1, 1}, {2, 2}});
    TVVEvent* c = NewCase();
    c->TargetFound = 1;
    const uint8_t adv[3] = {1, 1, 3};
    const uint8_t st[3] = {SUSPECT_KNOWN, SUSPECT_CONFIRMED, SUSPECT_UNKNOWN};
    Rows(c, adv, st);
    Reveal(c, 1, 1);
    TPushButton* exitButton = MAP_ExitButton;
    MAP_ExitButton = NewPushButton(CS_NORMAL, 600, 440, 30, 30, nullptr, nullptr, nullptr);
    ASSERT_NE(MAP_ExitButton, nullptr);

    OpenInvestigationMode(c, 1);
    INV_SelectedRow = 0;
    InvestigationMode_EVIDENCE(nullptr);
    ASSERT_TRUE(Open(VORTEX_EvidenceWindow));
    EXPECT_FALSE(Open(VORTEX_InvestigationWindow));
    EXPECT_EQ(INV_EvidenceAdvisor, ADV_Cabinet[1]);
    EXPECT_EQ(Text(), "Suspect involvement KNOWN.\n");
    EXPECT_EQ(VORTEX_EvidenceWindow->Head.H, 246);
    EXPECT_EQ(VORTEX_EvidenceWindow->InnerColour, GUI_BevelColours[3].Inner);
    EXPECT_EQ(State(MAP_ExitButton), CS_HIDDEN);
    CloseAccusationSummary(nullptr);
    EXPECT_FALSE(Open(VORTEX_EvidenceWindow));
    EXPECT_EQ(INV_Text, nullptr);
    EXPECT_EQ(State(MAP_ExitButton), CS_NORMAL);
    EXPECT_TRUE(Open(VORTEX_InvestigationWindow));

    INV_SelectedRow = 1;
    InvestigationMode_EVIDENCE(nullptr);
    EXPECT_EQ(Text(), "@mSSuspect involvement CONFIRMED.\n@mY1. beta\n@mY     gamma\n@mY\n");
    CloseAccusationSummary(nullptr);
    TracerMenu_CLOSE(nullptr);

    GameState.ScreenCode = 100;
    OpenInvestigationMode(c, 1);
    EXPECT_EQ(VORTEX_InvestigationWindow->Head.H, 304);
    EXPECT_EQ(VORTEX_InvestigationWindow->InnerColour, GUI_BevelColours[6].Inner);
    INV_SelectedRow = 0;
    InvestigationMode_EVIDENCE(nullptr);
    ASSERT_TRUE(Open(VORTEX_EvidenceWindow));
    EXPECT_EQ(VORTEX_EvidenceWindow->Head.H, 246);
    EXPECT_EQ(VORTEX_EvidenceWindow->InnerColour, GUI_BevelColours[3].Inner);
    CloseAccusationSummary(nullptr);
    EXPECT_TRUE(Open(VORTEX_InvestigationWindow));
    FreeButton(MAP_ExitButton);
    MAP_ExitButton = exitButton;
}

// In the office the evidence pages go through every found case in which the
// advisor on screen is a suspect; the summary's "Cancel" comes back to the
// first of them, not to the page shown before, and leaves the clock stopped.
// The office made by the test below, held for the rest of the run.
TScreen* g_keptOffice = nullptr;

TEST_F(Investigation, TheOfficePagesTheEvidenceOfItsAdvisor)
{
    CreateAdvisorScreenObjects();
    GameState.ScreenCode = SCREEN_ADVISORS_OFFICE;
    ADV_MenuMode = CONSULT_TOPSECRET;
    Dossier(4, "vos", {"first clue", "second clue"}, {{1, 1}, {2, 1}});
    ADV_CurrentAdvisor = ADV_Cabinet[4];
    TVVEvent* a = NewCase(3);
    TVVEvent* other = NewCase(4);
    TVVEvent* b = NewCase(5);
    const uint8_t adv[3] = {1, 4, 3};
    const uint8_t st[3] = {SUSPECT_KNOWN, SUSPECT_CONFIRMED, SUSPECT_UNKNOWN};
    const uint8_t none[3] = {SUSPECT_KNOWN, SUSPECT_UNKNOWN, SUSPECT_UNKNOWN};
    Rows(a, adv, st);
    Rows(other, adv, none);
    Rows(b, adv, st);
    Reveal(b, 1, 1);
    a->TargetFound = other->TargetFound = b->TargetFound = 1;

    ViewEvidence_CLICK();
    ASSERT_TRUE(Open(VORTEX_EvidenceWindow));
    EXPECT_EQ(INV_CurrentCase, a);
    EXPECT_EQ(INV_SelectedRow, 1);
    EXPECT_EQ(VORTEX_EvidenceWindow->Head.H, 276);
    EXPECT_EQ(INV_EvidenceExit->Head.Y - VORTEX_EvidenceWindow->Head.Y, 100 + 106 + 30);
    EXPECT_EQ(Text(), "@mSSuspect involvement CONFIRMED.\n@mSNo Clues Found.\n");
    Evidence_NEXT(nullptr);
    EXPECT_EQ(INV_CurrentCase, b);
    EXPECT_EQ(Text(), "@mSSuspect involvement CONFIRMED.\n@mY1. second clue\n@mY\n");
    Evidence_NEXT(nullptr);
    EXPECT_EQ(INV_CurrentCase, a) << "past the last from the first again";
    Evidence_PREVIOUS(nullptr);
    EXPECT_EQ(INV_CurrentCase, b);

    GameState.ClockIsRunning = 1;
    GameState.Popularity = 30;
    AccusationSummary(nullptr);
    EXPECT_FALSE(Open(VORTEX_EvidenceWindow));
    EXPECT_EQ(INV_Text, nullptr);
    EXPECT_TRUE(Open(ADV_HotSpotWindow));
    EXPECT_EQ(ADV_DoItAction, 6);
    // The President's power, LER 0.5 x 100 x popularity 30 / 30 = 50, shown
    // as a third of itself; no breach of the advisor's firewall.
    EXPECT_TRUE(Shows(ADV_HotSpotWindow, 54, 46, "30%  President", 20));
    EXPECT_TRUE(Shows(ADV_HotSpotWindow, 256, 46, "17%  President", 20));
    EXPECT_TRUE(Shows(ADV_HotSpotWindow, 54, 106, "NO", 20));
    EXPECT_FALSE(Shows(ADV_HotSpotWindow, 54, 106, "YES", 20));
    ADV_Port.BackToEvidence = BackToEvidence;
    AdvisorPanel_CANCEL(nullptr);
    ADV_Port = TAdvisorPort{};
    EXPECT_FALSE(Open(ADV_HotSpotWindow));
    EXPECT_EQ(GameState.ClockIsRunning, 0);
    EXPECT_TRUE(Open(VORTEX_EvidenceWindow));
    EXPECT_EQ(INV_CurrentCase, a);
    CloseAccusationSummary(nullptr);
    EXPECT_FALSE(Open(VORTEX_EvidenceWindow));

    // A breached firewall reads "YES".
    ADV_Cabinet[4]->FirewallBreached = 1;
    AccusationSummary(nullptr);
    ASSERT_TRUE(Open(ADV_HotSpotWindow));
    EXPECT_TRUE(Shows(ADV_HotSpotWindow, 54, 106, "YES", 20));
    EXPECT_FALSE(Shows(ADV_HotSpotWindow, 54, 106, "NO", 20));
    ADV_Cabinet[4]->FirewallBreached = 0;
    AdvisorPanel_CANCEL(nullptr);
    EXPECT_FALSE(Open(ADV_HotSpotWindow));

    // Without an advisor on screen nothing opens.
    ADV_CurrentAdvisor = nullptr;
    ViewEvidence_CLICK();
    EXPECT_FALSE(Open(VORTEX_EvidenceWindow));
    // The office's screen leaves the stack that the fixture frees; its
    // controls stay made (held here) for the rest of the run, and the next
    // test that wants an office makes its own on its own stack.
    g_keptOffice = ADV_Screen;
    GUI_ScreenStack->Screens[ADV_ScreenIndex] = nullptr;
    ADV_Screen = nullptr;
    ADV_ScreenIndex = -1;
    ADV_MenuMode = CONSULT_GENERAL;
}

// The chance of a conviction with the built-in weights (V = W = 60), a
// President of popularity 30 and LER 0.5 against an advisor of current
// power 40: 0.6 S + 0.4 E, S = 60 - 10 (phase - 1) + 40 - (40 + rank bonus).
TEST_F(Investigation, TheConvictionChanceWeighsStandingAndEvidence)
{
    SetLER(US_COUNTRY, 0.5);
    TAdvisorProfile* a = ADV_Cabinet[2];
    struct Case {
        int16_t phase, rank, probes, implications, firewall, chance;
    } cases[] = {
        {1, 2, 0, 0, 0, 24},  // S 60, E -10 - 20
        {1, 5, 0, 0, 0, 39},  // S 85
        {1, 1, 5, 5, 1, 65},  // S 35, E 20 + 40 + 50
        {2, 2, 3, 2, 1, 58},  // S 50, E 20 + 40 + 10
        {3, 1, 9, 4, 1, 43},  // S 15, E 85: probes and firewall do not count
        {3, 3, 0, 0, 0, 24},  // S 40, E 0
    };
    for (const Case& c : cases) {
        VRELL_State.Phase = c.phase;
        a->CabinetRank = int8_t(c.rank);
        EXPECT_EQ(ConvictionChance(a, c.probes, c.implications, c.firewall, nullptr), c.chance)
            << c.phase << "/" << c.rank << "/" << c.probes << "/" << c.implications;
    }
    // Counted here: two probes among the advisor's three room clues, one
    // implication by the traitor's own row named with his slot, no breach.
    VRELL_State.Phase = 1;
    a->CabinetRank = 2;
    a->NumRoomClues = 3;
    a->RoomProbes[0] = a->RoomProbes[2] = a->RoomProbes[3] = 1;
    TVVEvent* c = NewCase();
    const uint8_t adv[3] = {0, 2, 3};
    const uint8_t st[3] = {SUSPECT_KNOWN, 2, SUSPECT_UNKNOWN};
    Rows(c, adv, st);
    c->TargetFound = 1;
    int16_t named = -1;
    // E = V/12 + 0 = 5: 36 + 2
    EXPECT_EQ(ConvictionChance(a, -1, -1, -1, &named), 38);
    EXPECT_EQ(named, 1);
}

// The investigate button marks the selected row unless it is confirmed;
// either way it queues tracer message 4 while the player has not seen it,
// and never once he has.
TEST_F(Investigation, TheInvestigateButtonLeavesAConfirmedRowAndQueuesMessageFourUntilSeen)
{
    TVVEvent* c = NewCase(5, 4);
    c->TargetFound = 1;
    const uint8_t adv[3] = {1, 2, 3};
    const uint8_t st[3] = {SUSPECT_KNOWN, SUSPECT_CONFIRMED, SUSPECT_UNKNOWN};
    Rows(c, adv, st);
    c->CurSuspect = VVEVENT_NO_SUSPECT;
    OpenInvestigationMode(c, 1);
    INV_SelectedRow = 1;
    InvestigateSuspect(nullptr);
    EXPECT_EQ(c->CurSuspect, VVEVENT_NO_SUSPECT) << "a confirmed row is not investigated";
    EXPECT_EQ(Pending(ET_VV_TIMER, VVT_TRACER_MESSAGE).size(), 1u);
    INIT_Player.Flags |= PLAYER_TRACER_MSG4;
    INV_SelectedRow = 2;
    InvestigateSuspect(nullptr);
    EXPECT_EQ(c->CurSuspect, 2);
    EXPECT_EQ(Pending(ET_VV_TIMER, VVT_TRACER_MESSAGE).size(), 1u) << "seen: not queued again";
    TracerMenu_CLOSE(nullptr);
}

// The report's status: "Damage Control" for a case that happened, even one
// a crisis option had stopped; "Stopped", or "Potential future crisis". The
// target's name stands beside the case id only once the target is found.
TEST_F(Investigation, TheReportsStatusAndTheTargetsName)
{
    TVVEvent* c = NewCase();
    const struct {
        uint8_t status, stopped;
        const char* text;
    } cases[] = {{VVEVENT_HAPPENED, 1, "Damage Control         "},
                 {VVEVENT_HAPPENED, 0, "Damage Control         "},
                 {VVEVENT_PENDING, 1, "Stopped                "},
                 {VVEVENT_PENDING, 0, "Potential future crisis"}};
    const uint8_t status = c->Status, stopped = c->Stopped;
    for (const auto& k : cases) {
        c->Status = k.status;
        c->Stopped = k.stopped;
        EXPECT_STREQ(SurveillanceStatus(c), k.text) << int(k.status) << " " << int(k.stopped);
    }
    c->Status = status;
    c->Stopped = stopped;

    auto nameInk = [] {
        const TWindow* w = INV_SurveillanceWindow;
        int ink = 0;
        for (int y = w->Head.Y + 1 + 36; y < w->Head.Y + 1 + 46; y++)
            for (int x = w->Head.X + 1 + 142; x < w->Head.X + 1 + 142 + 8 * 31; x++) ink += MW_GetPixel(x, y) == 20;
        return ink;
    };
    InvestigationFolder_CLICK(nullptr);
    TracerMenu_SELECT(&INV_TracerMenuItems[0]->Head);
    ASSERT_TRUE(Open(INV_SurveillanceWindow));
    EXPECT_EQ(nameInk(), 0);
    c->TargetFound = 1;
    ShowSurveillanceOf(c);
    EXPECT_GT(nameInk(), 20);
    Surveillance_CLOSE(nullptr);
    TracerMenu_CLOSE(nullptr);
}

// The exit buttons' rows: the investigation mode's at 286 on the maps and
// 266 over the Vortex (304 high there); the evidence page's 106 below its
// pane's top, the pane 100 high.
TEST_F(Investigation, TheExitButtonsStandOnTheirRows)
{
    TVVEvent* c = NewCase();
    c->TargetFound = 1;
    const uint8_t adv[3] = {1, 2, 3};
    const uint8_t known[3] = {SUSPECT_KNOWN, SUSPECT_KNOWN, SUSPECT_KNOWN};
    Rows(c, adv, known);
    OpenInvestigationMode(c, 1);
    EXPECT_EQ(INV_ExitButton->Head.Y - VORTEX_InvestigationWindow->Head.Y, 286);
    INV_SelectedRow = 0;
    InvestigationMode_EVIDENCE(nullptr);
    ASSERT_TRUE(Open(VORTEX_EvidenceWindow));
    EXPECT_EQ(INV_EvidenceExit->Head.Y - VORTEX_EvidenceWindow->Head.Y, 206);
    CloseAccusationSummary(nullptr);
    TracerMenu_CLOSE(nullptr);
    GameState.ScreenCode = 100;
    OpenInvestigationMode(c, 1);
    EXPECT_EQ(VORTEX_InvestigationWindow->Head.H, 304);
    EXPECT_EQ(INV_ExitButton->Head.Y - VORTEX_InvestigationWindow->Head.Y, 266);
}

// The other statistics, and the tops of the named scales: money through the
// game's scaled form with thousands commas (GNP counted in units of 100,000:
// 123.45 is $12,345,000, shown in thousands), levels held at their last name.
TEST_F(Investigation, TheOtherStatisticsShowTheirLines)
{
    TClueRecords r{};
    r.Country.GNP = 123.45;
    r.Country.PerCapitaIncome = 950.0;
    r.Country.MilitarySpending = 2.5e9;
    r.Country.NuclearSpending = 0.0;
    r.Country.StrategicImportance = 1.25f;
    r.Country.PeaceLevel = 0.2;
    r.Numbers.PoliceLevel = 3.6;
    r.Numbers.GNPGrowth = 2.5f;
    r.Numbers.Ambition = 6.4f;
    r.Numbers.Ethic = 6.2f;
    r.Strategy.NuclearThreatAnxiety = 4.0;
    r.Strategy.PoliticalThreatAnxiety = 0.75;
    r.Strategy.EconomicThreatAnxiety = 2.25;
    r.Strategy.SocialThreatAnxiety = 1.5;
    struct Case {
        int stat;
        const char* line;
    } cases[] = {
        {1, "Police State = Closed       "},   {5, "GNP = $12,345K"},
        {6, "PCGNP = $950"},                   {7, "GNP Growth Rate =   2.50"},
        {9, "Ambition = Ruthless  "},          {10, "Ethic = Selfless"},
        {12, "Peace/War Level = Non-Ranked   "}, {13, "Strategic Value =   1.25"},
        {14, "Military Spending = $2,500M"},    {16, "Nuclear Spending = $0"},
        {17, "Social Threat =   1.50"},        {18, "Economic Threat =   2.25"},
        {19, "Political Threat =   0.75"},     {21, "Nuclear Threat =   4.00"},
    };
    for (const Case& c : cases) {
        char line[STAT_LINE_BYTES];
        FormatStatisticLine(c.stat, r, line, sizeof line);
        EXPECT_STREQ(line, c.line) << c.stat;
    }
}

// Tracer message 4 follows the first investigation of a suspect one to four
// seconds later, as drawn.
TEST_F(Investigation, MessageFourFollowsOneToFourSecondsLater)
{
    TVVEvent* c = NewCase(5, 4);
    c->TargetFound = 1;
    const uint8_t adv[3] = {1, 2, 3};
    const uint8_t st[3] = {SUSPECT_KNOWN, SUSPECT_UNKNOWN, SUSPECT_UNKNOWN};
    Rows(c, adv, st);
    OpenInvestigationMode(c, 1);
    std::set<uint32_t> delays;
    for (uint32_t k = 1; k <= 40; k++) {
        const uint32_t seed = k * 2654435761u;
        QSTUFF_QueueCount = 0;
        SortQueue();
        Crt_Srand(seed);
        const uint32_t want = uint32_t(RandomRange(1, 4));
        Crt_Srand(seed);
        INV_SelectedRow = 1;
        InvestigateSuspect(nullptr);
        std::vector<TQueueRec> message = Pending(ET_VV_TIMER, VVT_TRACER_MESSAGE);
        ASSERT_EQ(message.size(), 1u);
        EXPECT_EQ(message[0].ActingCountry, 4);
        EXPECT_EQ(message[0].timevalue, Now() + want) << seed;
        delays.insert(want);
    }
    EXPECT_EQ(delays, (std::set<uint32_t>{1, 2, 3, 4}));
    TracerMenu_CLOSE(nullptr);
}
