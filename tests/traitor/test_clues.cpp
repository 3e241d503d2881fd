// The clues of the traitor's cases: the statistic lines, the weighted pick
// that never repeats, the second statistic after the event, the drops
// counted down and rescheduled, and the tutorial messages of the first case.
#include "traitor_fixture.h"

#include <bit>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/gameconfig.h"
#include "engine/TEXTBOX.h"
#include "platform/framebuf.h"
#include "platform/plat.h"
#include "sectors/FACTBOOK.h"
#include "traitor/clues.h"
#include "traitor/countrystats.h"

namespace {
// The frame as it stood at the first poll from a given time on: the alert
// windows wait for the player, and the picture is taken while they do.
std::vector<uint8_t> g_shot;
uint64_t g_shotAt = 0;
void TakeShot()
{
    if (g_shot.empty() && Plat_NowMicros() >= g_shotAt)
        g_shot.assign(MW_ScreenPixels, MW_ScreenPixels + MW_SCREEN_W * MW_SCREEN_H);
}
uint8_t Shot(int x, int y) { return g_shot[size_t(y) * MW_SCREEN_W + size_t(x)]; }
// Whether the colour is in the half-open rectangle of the shot.
bool ShotHas(int x0, int y0, int x1, int y1, uint8_t colour)
{
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            if (Shot(x, y) == colour) return true;
    return false;
}

class Clues : public TraitorWorld {
protected:
    void SetUp() override
    {
        TraitorWorld::SetUp();
        ResetClueRun();
        SIM_TranscriptOn = 1;
        SIM_Transcript.clear();
        Script(Clicks(300));
        // The CIA figures: literacy at byte 18 of each 85-byte record.
        std::vector<uint8_t> cia(NUM_COUNTRIES * 85, 0);
        for (int c = 0; c < NUM_COUNTRIES; c++) cia[size_t(c) * 85 + 18] = uint8_t(c % 100);
        WriteFile("CIADATA.FIL", cia);
        // The factbook's entries, in the game directory's cia folder.
        std::filesystem::create_directories(dir / "cia");
        for (const char* f : FACTBOOK_Files)
            std::filesystem::copy_file(std::filesystem::path(VV_GAMEDIR) / "cia" / f, dir / "cia" / f);
        std::snprintf(oldDataDir, sizeof oldDataDir, "%s", GameConfig.DataDir);
        GameConfig.DataDir[0] = 0;
    }
    char oldDataDir[sizeof GameConfig.DataDir] = {};
    void TearDown() override
    {
        SIM_TranscriptOn = 0;
        std::snprintf(GameConfig.DataDir, sizeof GameConfig.DataDir, "%s", oldDataDir);
        TraitorWorld::TearDown();
    }
    // A traitor action against victim, due in hours, with drops planned.
    TVVEvent* MakeCase(int victim, uint32_t hours, int drops)
    {
        VRELL_State.Active = 1;
        VRELL_State.CabPos = 0;
        TQueueRec q = Entry(ET_PLAYER_ACTION, ACT_ESPIONAGE, US_COUNTRY, victim, hours * 3600u);
        q.VVCaseId = int16_t(drops);
        EXPECT_EQ(AddQueueEntry(&q), 0);
        return FindVVEvent(NewestVrellCase());
    }
    static void Patch(int file, int country, int offset, const void* bytes, size_t n)
    {
        uint8_t b[COUNTRY_REC_BYTES > NUMBERS_REC_BYTES ? COUNTRY_REC_BYTES : NUMBERS_REC_BYTES];
        ASSERT_TRUE(ReadDataRecord(file, b, country));
        std::memcpy(b + offset, bytes, n);
        WriteDataRecord(file, b, country);
    }
    static void WriteText(const char* name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }
    static int Count(const std::string& what)
    {
        int n = 0;
        for (size_t at = 0; (at = SIM_Transcript.find(what, at)) != std::string::npos; ++at) n++;
        return n;
    }
};
} // namespace

// Twenty-two picks reveal each statistic but the second once; the weight
// left falls by 10 each time; then nothing is left to pick.
TEST_F(Clues, PicksNeverRepeatAndNeverTakeTheSkippedStatistic)
{
    TVVEvent* c = MakeCase(20, 10, 2);
    ASSERT_NE(c, nullptr);
    std::set<int> seen;
    for (int k = 0; k < 22; k++) {
        int32_t left = -1;
        const int16_t i = PickAClue(c, 20, nullptr, &left);
        ASSERT_GE(i, 0);
        EXPECT_NE(i, STAT_NEVER_PICKED);
        EXPECT_TRUE(seen.insert(i).second) << "statistic " << i << " twice";
        EXPECT_EQ(left, 10 * (21 - k));
        EXPECT_TRUE(c->UsedStats >> i & 1u);
    }
    int32_t left = -1;
    EXPECT_EQ(PickAClue(c, 20, nullptr, &left), -1);
    EXPECT_EQ(left, 0);
}

// Before the event one statistic a drop; after it a second one once 17 or
// fewer remain (weight left below 180); a drop counts down and the next is
// scheduled only with the hold flag.
TEST_F(Clues, CountryDropsShowOneStatisticBeforeTheEventAndTwoLateAfter)
{
    TVVEvent* c = MakeCase(20, 100, 3);
    ASSERT_NE(c, nullptr);
    const int16_t id = int16_t(c->CaseId);
    const uint8_t dropsBefore = c->DropsLeft;
    HandleClueDrop(CLUE_COUNTRY, id, 1, -1, 1);
    EXPECT_EQ(__builtin_popcount(c->UsedStats), 2); // the skipped one and one pick
    EXPECT_EQ(c->DropsLeft, dropsBefore - 1);
    EXPECT_EQ(Pending(ET_CLUE_DROP, CLUE_COUNTRY).size(), 1u) << "the next country clue is scheduled";
    EXPECT_EQ(Count("clue: country: "), 1);
    // Still pending with 18 left: the pick leaves 17 (170, below 180), yet
    // one statistic, the event not having happened.
    c->UsedStats = 4u | 1u | 2u | 8u | 16u;
    const uint32_t pending = c->UsedStats;
    HandleClueDrop(CLUE_COUNTRY, id, 1, -1, 0);
    EXPECT_EQ(__builtin_popcount(c->UsedStats ^ pending), 1);

    // After the event (a history record): with 20 left, one pick leaves 19:
    // weight 190, not below 180, so one statistic.
    THistoryRec h{};
    h.Time = GameState.GameSeconds;
    h.EventType = ET_PLAYER_ACTION;
    h.EventCode = ACT_ESPIONAGE;
    h.CausedBy = US_COUNTRY;
    h.HappenedTo = 20;
    h.EventId = -1;
    h.VVCaseId = id;
    AddHistory(&h);
    ASSERT_EQ(c->Status, VVEVENT_HAPPENED);
    // Its queue entry is spent (a pending one would take the case back).
    QSTUFF_Queue[FindQueueEntryOfVVEvent(id)].RecordStatus = RS_ABORTED;
    c->UsedStats = 4u | 1u | 2u; // statistics 0 and 1 revealed: 20 pickable left
    const uint32_t before = c->UsedStats;
    HandleClueDrop(CLUE_COUNTRY, id, 1, -1, 0);
    EXPECT_EQ(__builtin_popcount(c->UsedStats ^ before), 1);
    // 19 left: the first pick leaves 18 (180, not below 180), still one.
    const uint32_t before1 = c->UsedStats;
    HandleClueDrop(CLUE_COUNTRY, id, 1, -1, 0);
    EXPECT_EQ(__builtin_popcount(c->UsedStats ^ before1), 1);
    // 18 left: the first pick leaves 17 (170 < 180), so a second one.
    const uint32_t before2 = c->UsedStats;
    HandleClueDrop(CLUE_COUNTRY, id, 1, -1, 0);
    EXPECT_EQ(__builtin_popcount(c->UsedStats ^ before2), 2);
    EXPECT_EQ(Pending(ET_CLUE_DROP, CLUE_COUNTRY).size(), 1u) << "drops without the hold flag schedule nothing";
}

// A found target ends its country clues; a case with no drops left takes
// the alarm's extra drop without wrapping; a closed case's drop is ignored.
TEST_F(Clues, DropsThatHaveNothingToDo)
{
    TVVEvent* c = MakeCase(20, 100, 2);
    ASSERT_NE(c, nullptr);
    const int16_t id = int16_t(c->CaseId);
    c->TargetFound = 1;
    const uint32_t used = c->UsedStats;
    HandleClueDrop(CLUE_COUNTRY, id, 1, -1, 1);
    EXPECT_EQ(c->UsedStats, used);
    EXPECT_EQ(c->DropsLeft, 2);
    EXPECT_EQ(Count("clue: "), 0);

    c->TargetFound = 0;
    c->DropsLeft = 0;
    HandleClueDrop(CLUE_COUNTRY, id, 1, -1, 1);
    EXPECT_EQ(c->DropsLeft, 0);
    EXPECT_EQ(c->NextDropTime, 0u);
    EXPECT_TRUE(Pending(ET_CLUE_DROP, CLUE_COUNTRY).empty());

    HandleClueDrop(CLUE_COUNTRY, 999, 1, -1, 1);
    HandleClueDrop(CLUE_SUSPECT, id, 1, -1, 1); // no suspect under investigation
    EXPECT_EQ(Count("clue: "), 1);
}

// Case 0's first drop shows tracer message 1 to a new player, its second
// queues message 2 a half or a third of the interval ahead; a player who has
// seen them gets neither.
TEST_F(Clues, TheFirstCasesDropsTeachTheTracerMessages)
{
    TVVEvent* c = MakeCase(20, 100, 4);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->CaseId, 0);
    HandleClueDrop(CLUE_COUNTRY, 0, 1, -1, 0);
    EXPECT_TRUE(INIT_Player.Flags & PLAYER_TRACER_MSG1);
    EXPECT_EQ(Count("tracer message 1"), 1);
    HandleClueDrop(CLUE_COUNTRY, 0, 1, -1, 0);
    std::vector<TQueueRec> t = Pending(ET_VV_TIMER, VVT_TRACER_MESSAGE);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].ActingCountry, 2);
    const uint32_t in = t[0].timevalue - Now();
    EXPECT_TRUE(in == c->ClueInterval / 2 || in == c->ClueInterval / 3) << in;
    // Over many runs of the program: a half or a third, both, nothing else.
    std::set<uint32_t> divisors;
    for (uint32_t k = 1; k <= 24; k++) {
        for (int i = 0; i < QSTUFF_QueueCount; i++)
            if (QSTUFF_Queue[i].EventType == ET_VV_TIMER) QSTUFF_Queue[i].RecordStatus = RS_ABORTED;
        ResetClueRun();
        INIT_Player.Flags = PLAYER_TRACER_MSG1;
        c->UsedStats = 4u;
        c->UsedFactbook = 0;
        Crt_Srand(k * 7919u + 17u);
        HandleClueDrop(CLUE_COUNTRY, 0, 1, -1, 0);
        HandleClueDrop(CLUE_COUNTRY, 0, 1, -1, 0);
        t = Pending(ET_VV_TIMER, VVT_TRACER_MESSAGE);
        ASSERT_EQ(t.size(), 1u) << k;
        const uint32_t after = t[0].timevalue - Now();
        ASSERT_GT(after, 0u);
        EXPECT_EQ(c->ClueInterval / (c->ClueInterval / after), after) << k;
        divisors.insert(c->ClueInterval / after);
    }
    EXPECT_EQ(divisors, (std::set<uint32_t>{2, 3}));
    INIT_Player.Flags = 0;

    ResetClueRun();
    QSTUFF_QueueCount = 0;
    INIT_Player.Flags |= PLAYER_TRACER_MSG1 | PLAYER_TRACER_MSG2;
    SIM_Transcript.clear();
    HandleClueDrop(CLUE_COUNTRY, 0, 1, -1, 0);
    HandleClueDrop(CLUE_COUNTRY, 0, 1, -1, 0);
    EXPECT_EQ(Count("tracer message"), 0);
    EXPECT_TRUE(Pending(ET_VV_TIMER, VVT_TRACER_MESSAGE).empty());
}

// The suspect under investigation yields his dossier clues one a drop, each
// followed by the next half an interval later; with a budget below 100 the
// drop after the last clue names him, with 100 or more a dry dossier ends
// the row's investigation with the data-retrieval text.
TEST_F(Clues, SuspectDropsRevealTheDossierThenConfirmOrGiveUp)
{
    std::filesystem::create_directories("advisors/orv");
    WriteText("advisors/orv/doss_orv.txt", "3\nFirst clue line\nSecond clue\n  continued\n");
    static char first[] = "Anna", last[] = "Orvell";
    TAdvisorProfile* a = ADV_Cabinet[0];
    a->FirstName = first;
    a->LastName = last;
    a->DossierClues.Count = 2;
    a->DossierClues.Entries[0] = {1, 1};
    a->DossierClues.Entries[1] = {2, 2};
    struct Budget {
        int budget;
        const char* last; // what the drop after the two clues shows
        uint8_t state;    // the row's state after it
    } budgets[] = {{2, "clue: suspect: It was Anna Orvell.", SUSPECT_CONFIRMED},
                   {100, "clue: suspect: Data retrieval attempts are proving unsuccessful", SUSPECT_KNOWN}};
    for (const Budget& b : budgets) {
        ResetVrellState();
        QSTUFF_QueueCount = 0;
        SIM_Transcript.clear();
        VRELL_State.ClueBudget = uint8_t(b.budget);
        TVVEvent* c = MakeCase(20, 100, 0);
        ASSERT_NE(c, nullptr);
        int row = 0;
        while (c->Suspects[row].Advisor != 0) row++;
        c->Suspects[row].State = SUSPECT_KNOWN;
        c->CurSuspect = uint8_t(row);
        const int16_t id = int16_t(c->CaseId);
        HandleClueDrop(CLUE_SUSPECT, id, 1, -1, 0);
        HandleClueDrop(CLUE_SUSPECT, id, 1, -1, 0);
        EXPECT_EQ(Count("clue: suspect: First clue line"), 1) << b.budget;
        EXPECT_EQ(Count("clue: suspect: Second clue\ncontinued"), 1) << b.budget;
        EXPECT_EQ(c->Suspects[row].UsedClues[0], 3);
        EXPECT_EQ(c->Suspects[row].CluesLeft, b.budget - 2);
        // Each clue schedules the next (the test hands the drops over
        // itself, so both stay in the queue), half an interval ahead.
        std::vector<TQueueRec> next = Pending(ET_CLUE_DROP, CLUE_SUSPECT);
        ASSERT_EQ(next.size(), 2u);
        EXPECT_EQ(next[1].VictimCountry, row);
        EXPECT_EQ(next[1].timevalue, Now() + c->ClueInterval / 2);
        HandleClueDrop(CLUE_SUSPECT, id, 1, -1, 0);
        EXPECT_EQ(Count(b.last), 1) << SIM_Transcript;
        EXPECT_EQ(c->Suspects[row].State, b.state);
        EXPECT_EQ(c->CurSuspect, VVEVENT_NO_SUSPECT);
        EXPECT_EQ(c->NextDropTime, 0u);
        // A drop queued for another row, whose investigation was stopped,
        // neither shows nor counts anything for this one.
        const int other = (row + 1) % 3;
        const int8_t before = c->Suspects[row].CluesLeft;
        const size_t shownBefore = SIM_Transcript.size();
        c->CurSuspect = uint8_t(row);
        HandleClueDrop(CLUE_SUSPECT, id, 1, int16_t(other), 1);
        EXPECT_EQ(SIM_Transcript.size(), shownBefore);
        EXPECT_EQ(c->Suspects[row].CluesLeft, before);
        c->CurSuspect = VVEVENT_NO_SUSPECT;
        // The row's investigation is over: a late drop shows nothing.
        const size_t shown = SIM_Transcript.size();
        c->CurSuspect = uint8_t(row);
        HandleClueDrop(CLUE_SUSPECT, id, 1, -1, 0);
        EXPECT_EQ(SIM_Transcript.size(), shown);
        EXPECT_EQ(c->Suspects[row].CluesLeft, -1);
    }
}

// Through the queue executor: a case's country clues come due one after
// another, each scheduling the next, until none are left before the event.
TEST_F(Clues, TheQueueHandsACasesDropsOverUntilNoneAreLeft)
{
    SIM_Port.HandleClueDrop = HandleClueDrop;
    TVVEvent* c = MakeCase(20, 100, 3);
    ASSERT_NE(c, nullptr);
    // An interval of 25 hours, each drop within 9 hours of its turn; the
    // first is scheduled as the traitor's actions schedule theirs.
    EXPECT_EQ(c->ClueInterval, 25u * 3600u);
    ScheduleClueDrop(int16_t(c->CaseId), CLUE_COUNTRY);
    RunUntil(Now() + 95 * 3600u);
    EXPECT_EQ(Count("clue: country: "), 3);
    EXPECT_EQ(c->DropsLeft, 0);
    EXPECT_EQ(c->NextDropTime, 0u);
    EXPECT_TRUE(Pending(ET_CLUE_DROP).empty());
    EXPECT_EQ(__builtin_popcount(c->UsedStats), 4);
}

// The alerts wait for a key or a click: any key closes them, Space as well
// as Enter (outside level one and after the first alerts no remark follows,
// so the window goes at once).
TEST_F(Clues, AnyKeyClosesATraceAlert)
{
    TVVEvent* c = MakeCase(30, 48, 2);
    ASSERT_NE(c, nullptr);
    VRELL_State.Phase = 2;
    VRELL_FirstCountryAlert = VRELL_FirstSuspectAlert = 0;
    for (const char* key : {"Space", "Enter", "Esc", "x"}) {
        Script(std::string("wait 800\nkey ") + key + "\nwait 5000\nclick 320 240\n");
        const uint64_t before = Plat_NowMicros();
        ShowCountryClueAlert(c, "LER =   0.50", nullptr);
        EXPECT_LT(Plat_NowMicros() - before, 2000000u) << key << " left the country alert up";
        Script(std::string("wait 800\nkey ") + key + "\nwait 5000\nclick 320 240\n");
        const uint64_t again = Plat_NowMicros();
        ShowSuspectClueAlert(c, "A line of the dossier.", 0, 30);
        EXPECT_LT(Plat_NowMicros() - again, 2000000u) << key << " left the suspect alert up";
    }
}

// The alert windows, worked out from the Part: 480 wide and centred; 120
// high for a country clue without a factbook line, 140 + 10 a line with
// one; for a suspect clue 110 + 10 a line, or 120 with "Fragmented
// Data..."; the title in colour 4 on the country view and 249 elsewhere, its
// rule from 14 to 7 (480 - 28) / 8 = 395 in colour 4; the centred line, the
// case id and the clue lines in colour 20, the labels in colour 4.
TEST_F(Clues, TheAlertWindowsStandWhereTheirLinesNeedThem)
{
    TVVEvent* c = MakeCase(20, 100, 2);
    ASSERT_NE(c, nullptr);
    c->CaseId = 37;
    const char* twoLines = "Population: a figure of words that wraps once in the fragment's width.";
    char* wrapped[25] = {};
    const int32_t lines = FormatTextBox(twoLines, wrapped, 25, 402);
    FreeTextBoxLines(wrapped, 25);
    ASSERT_EQ(lines, 2);
    struct Case {
        const char* what;
        int32_t screen;
        bool country;
        const char* line;
        const char* factbook;
        int height;
        uint8_t title, other;
        int textY; // the first line of the clue's own text
    } cases[] = {
        {"country clue on the country view", 203, true, "LER =   0.50", nullptr, 120, 4, 249, 96},
        {"country clue with a fragment", 201, true, "LER =   0.50", twoLines, 160, 249, 4, 126},
        {"suspect clue of two lines", 202, false, twoLines, nullptr, 130, 249, 4, 96},
        {"suspect clue without a line", 203, false, nullptr, nullptr, 120, 4, 249, 96},
    };
    GameState.MessageSeconds = 1;
    Plat_AddPollHook(TakeShot);
    for (const Case& k : cases) {
        g_shot.clear();
        g_shotAt = Plat_NowMicros() + 1500000;
        Headless_MoveMouse(2, 470);
        Script("wait 2000\nclick 320 240\n");
        std::memset(MW_ScreenPixels, 77, sizeof MW_ScreenPixels);
        GameState.ScreenCode = k.screen;
        if (k.country) ShowCountryClueAlert(c, k.line, k.factbook);
        else ShowSuspectClueAlert(c, k.line, 0, 21);
        ASSERT_FALSE(g_shot.empty()) << k.what;
        const int x = 80, y = (480 - k.height) / 2;
        // The window's extent.
        EXPECT_EQ(Shot(x - 1, y + 40), 77) << k.what;
        EXPECT_NE(Shot(x, y + 40), 77) << k.what;
        EXPECT_NE(Shot(x + 479, y + 40), 77) << k.what;
        EXPECT_EQ(Shot(x + 480, y + 40), 77) << k.what;
        EXPECT_EQ(Shot(x + 300, y - 1), 77) << k.what;
        EXPECT_NE(Shot(x + 300, y), 77) << k.what;
        EXPECT_NE(Shot(x + 300, y + k.height - 1), 77) << k.what;
        EXPECT_EQ(Shot(x + 300, y + k.height), 77) << k.what;
        // The title and its rule.
        EXPECT_TRUE(ShotHas(x + 14, y + 14, x + 414, y + 23, k.title)) << k.what;
        EXPECT_FALSE(ShotHas(x + 14, y + 14, x + 414, y + 23, k.other)) << k.what;
        // (A window's drawing coordinates count from its first pixel inside
        // the frame's outer line.)
        EXPECT_NE(Shot(x + 1 + 13, y + 1 + 24), 4) << k.what;
        EXPECT_EQ(Shot(x + 1 + 14, y + 1 + 24), 4) << k.what;
        EXPECT_EQ(Shot(x + 1 + 200, y + 1 + 24), 4) << k.what;
        EXPECT_EQ(Shot(x + 1 + 395, y + 1 + 24), 4) << k.what;
        EXPECT_NE(Shot(x + 1 + 396, y + 1 + 24), 4) << k.what;
        // The centred line, in colour 20, as far right of the middle as left.
        int left = 480, right = -1;
        for (int yy = y + 36; yy < y + 45; yy++)
            for (int xx = x; xx < x + 480; xx++)
                if (Shot(xx, yy) == 20) left = std::min(left, xx - x), right = std::max(right, xx - x);
        ASSERT_GE(right, 0) << k.what;
        EXPECT_LE(std::abs((left + right) / 2 - 240), 4) << k.what << " " << left << ".." << right;
        // "Case ID:" in colour 4 at 14, the id in colour 20 at 86; the
        // heading of the information at 76.
        EXPECT_TRUE(ShotHas(x + 14, y + 56, x + 80, y + 65, 4)) << k.what;
        EXPECT_FALSE(ShotHas(x + 14, y + 56, x + 80, y + 65, 20)) << k.what;
        EXPECT_TRUE(ShotHas(x + 86, y + 56, x + 118, y + 65, 20)) << k.what;
        EXPECT_TRUE(ShotHas(x + 14, y + 76, x + 214, y + 85, 4)) << k.what;
        // The source's label at 86, after five blanks: from x 54 on.
        EXPECT_FALSE(ShotHas(x + 14, y + 86, x + 53, y + 95, 4)) << k.what;
        EXPECT_TRUE(ShotHas(x + 54, y + 86, x + 300, y + 95, 4)) << k.what;
        // The clue's text in colour 20 from x 54, none of it before.
        EXPECT_TRUE(ShotHas(x + 54, k.textY + y, x + 400, k.textY + y + 9, 20)) << k.what;
        EXPECT_FALSE(ShotHas(x + 14, k.textY + y, x + 53, k.textY + y + 9, 20)) << k.what;
        if (k.factbook) {
            // The statistic at 96 and the fragment's label at 116.
            EXPECT_TRUE(ShotHas(x + 54, y + 96, x + 200, y + 105, 20)) << k.what;
            EXPECT_TRUE(ShotHas(x + 54, y + 116, x + 300, y + 125, 4)) << k.what;
            EXPECT_TRUE(ShotHas(x + 54, y + 138, x + 400, y + 146, 20)) << k.what << ": the second line";
        }
        if (!k.country && k.line) {
            EXPECT_TRUE(ShotHas(x + 54, y + 108, x + 400, y + 116, 20)) << k.what << ": the second line";
        }
        // The window is closed and its background put back.
        EXPECT_EQ(MW_ScreenPixels[size_t(y + 40) * MW_SCREEN_W + x + 100], 77) << k.what;
    }
    Plat_RemovePollHook(TakeShot);
}

// After the player's key or click the tracer remarks on the first alert of
// each kind in the run, and in level one on 80 in 100 of the others, keeping
// the window up meanwhile: "trafcl" 5..6 on the first country alert, 3..6
// on the others, 1..2 on a suspect alert.
TEST_F(Clues, TheTracerRemarksOnTheFirstAlertsAndMostlyInLevelOne)
{
    TVVEvent* c = MakeCase(20, 100, 2);
    ASSERT_NE(c, nullptr);
    GameState.MessageSeconds = 2;
    struct Case {
        int16_t phase;
        bool country;
        bool first; // the first alert of its kind in this run
    } cases[] = {{2, true, true},  {2, true, false}, {2, false, true}, {2, false, false},
                 {1, true, false}, {1, true, false}, {1, false, false}, {1, true, false},
                 {1, false, false}, {1, true, false}, {1, true, false}, {1, false, false}};
    int remarks = 0, silent = 0;
    for (uint32_t seed = 1; seed <= 3; seed++)
        for (const Case& k : cases) {
            VRELL_State.Phase = k.phase;
            if (k.first) {
                if (k.country) VRELL_FirstCountryAlert = 1;
                else VRELL_FirstSuspectAlert = 1;
            }
            // The draws, in the order of the Part: the tracer's voice, then
            // in level one the 80 in 100, then the remark's number.
            const uint32_t state = seed * 100 + uint32_t(&k - cases);
            Crt_Srand(state);
            RandomRange(1, 18);
            const bool remark = k.first || (k.phase == 1 && RandomRange(1, 100) <= 80);
            int16_t n = -1;
            if (remark) n = k.country ? (k.first ? RandomRange(5, 6) : RandomRange(3, 6)) : RandomRange(1, 2);
            Crt_Srand(state);
            SIM_Transcript.clear();
            // The click comes after the half second the tracer's voice takes.
            Script("wait 1000\nclick 320 240\n");
            const uint64_t t0 = Plat_NowMicros();
            if (k.country) ShowCountryClueAlert(c, "LER =   0.50", nullptr);
            else ShowSuspectClueAlert(c, "A line.", 0, 21);
            const uint64_t up = Plat_NowMicros() - t0;
            const std::string want = remark ? "tracer: trafcl" + std::to_string(n) + ".cmp\n" : "";
            EXPECT_EQ(Count("tracer: "), remark ? 1 : 0) << SIM_Transcript;
            if (remark) {
                EXPECT_NE(SIM_Transcript.find(want), std::string::npos) << SIM_Transcript;
                EXPECT_GE(up, 3000000u) << "the window stays up while the tracer speaks";
                remarks++;
            } else {
                EXPECT_LT(up, 2500000u);
                silent++;
            }
            EXPECT_EQ(k.country ? VRELL_FirstCountryAlert : VRELL_FirstSuspectAlert, 0);
        }
    EXPECT_GT(remarks, 0);
    EXPECT_GT(silent, 0);
}

// A country alert's remark is "trafcl" 5 or 6 after the run's first alert,
// 3 to 6 after the others (in level one, on a draw up to 80); every number
// of its range comes up.
TEST_F(Clues, ACountryAlertsRemarkTakesItsWholeRange)
{
    TVVEvent* c = MakeCase(20, 100, 2);
    ASSERT_NE(c, nullptr);
    GameState.MessageSeconds = 0;
    struct Case {
        bool first;
        std::set<int16_t> range;
    } cases[] = {{true, {5, 6}}, {false, {3, 4, 5, 6}}};
    for (const Case& k : cases) {
        VRELL_State.Phase = k.first ? 2 : 1;
        std::set<int16_t> heard;
        // Seeds far apart: the first draws of neighbouring seeds run alike.
        for (uint32_t i = 1; i <= 24; i++) {
            const uint32_t seed = i * 2654435761u;
            VRELL_FirstCountryAlert = k.first ? 1 : 0;
            Crt_Srand(seed);
            RandomRange(1, 18); // the tracer's voice
            if (!k.first && RandomRange(1, 100) > 80) continue;
            const int16_t n = k.first ? RandomRange(5, 6) : RandomRange(3, 6);
            Crt_Srand(seed);
            SIM_Transcript.clear();
            Script("wait 1000\nclick 320 240\n");
            ShowCountryClueAlert(c, "LER =   0.50", nullptr);
            EXPECT_NE(SIM_Transcript.find("tracer: trafcl" + std::to_string(n) + ".cmp\n"), std::string::npos)
                << SIM_Transcript;
            heard.insert(n);
        }
        EXPECT_EQ(heard, k.range) << k.first;
    }
}

// Each factbook heading is sampled once per case, whether its section was
// found or not: after all 31 the case has no fragment left to give.
TEST_F(Clues, EachFactbookHeadingIsSampledOnce)
{
    TVVEvent* c = MakeCase(20, 100, 2);
    ASSERT_NE(c, nullptr);
    c->UsedFactbook = 0;
    for (int k = 1; k <= 31; k++) {
        std::free(PickFactbookLine(c, 20));
        EXPECT_EQ(std::popcount(c->UsedFactbook), k);
    }
    EXPECT_EQ(c->UsedFactbook, 0x7FFFFFFFu);
    EXPECT_EQ(PickFactbookLine(c, 20), nullptr);
}

// A country's CIA figures are its own 85-byte record of CIADATA.FIL: here
// each country's literacy is its number (below 100).
TEST_F(Clues, TheCiaFiguresAreTheCountrysOwnRecord)
{
    for (int16_t c : {0, 37, 99}) {
        TClueRecords r;
        ReadClueRecords(c, &r);
        char line[STAT_LINE_BYTES];
        FormatStatisticLine(3, r, line, sizeof line);
        EXPECT_EQ(std::string(line), "Literacy = " + std::to_string(c) + ".00%");
    }
}
