// The traitor state: vrell.txt, the power figures and the traitor day, the
// saved traitor block byte for byte, a damaged block refused, the reset.
#include "traitor_fixture.h"

#include <fstream>

#include "platform/fatal.h"

using VrellState = TraitorWorld;

namespace {
void WriteText(const char* name, const std::string& text) { std::ofstream(name) << text; }

std::vector<uint8_t> Saved()
{
    FILE* f = std::tmpfile();
    SaveVexilVrell(f);
    std::vector<uint8_t> b(size_t(std::ftell(f)));
    std::rewind(f);
    if (!b.empty()) {
        EXPECT_EQ(std::fread(b.data(), 1, b.size(), f), b.size());
    }
    std::fclose(f);
    return b;
}

void Load(const std::vector<uint8_t>& b)
{
    FILE* f = std::tmpfile();
    std::fwrite(b.data(), 1, b.size(), f);
    std::rewind(f);
    LoadVexilVrell(f);
    std::fclose(f);
}

int32_t I32At(const std::vector<uint8_t>& b, size_t at) { return GetI32(&b[at]); }
int16_t I16At(const std::vector<uint8_t>& b, size_t at) { return GetI16(&b[at]); }
} // namespace

TEST_F(VrellState, TheParameterFileFillsTheTableRowByRow)
{
    std::string text;
    for (int row = 0; row < 4; row++) {
        for (int i = 0; i < 23; i++) text += std::to_string(row * 30 + i - 20) + (i < 22 ? ",   " : "\n");
    }
    WriteText("vrell.txt", text);
    LoadVrellValues();
    EXPECT_EQ(VRELL_Values[0][0], -20);
    EXPECT_EQ(VRELL_Values[0][22], 2);
    EXPECT_EQ(VRELL_Values[2][5], 45);
    EXPECT_EQ(VRELL_Values[3][22], 92);

    // A short file leaves the rest of the table as it was; a value is one
    // signed byte.
    std::memcpy(VRELL_Values, VRELL_BuiltInValues, sizeof VRELL_Values);
    WriteText("vrell.txt", "200, 1, 2\n");
    LoadVrellValues();
    EXPECT_EQ(VRELL_Values[0][0], -56);
    EXPECT_EQ(VRELL_Values[0][2], 2);
    EXPECT_EQ(VRELL_Values[0][3], VRELL_BuiltInValues[0][3]);
    EXPECT_EQ(VRELL_Values[3][8], 5);
}

TEST_F(VrellState, AMissingParameterFileEndsTheProgram)
{
    std::remove("vrell.txt");
    EXPECT_EXIT(LoadVrellValues(), ::testing::ExitedWithCode(OOPS_EXIT_STATUS), "");
}

// One traitor day: 86400 x (LER x 100 x Popularity / 30) / (Phase x Influence).
TEST_F(VrellState, TheTraitorDayFollowsThePresidentAndTheTraitor)
{
    struct Case {
        const char* what;
        double ler;
        float popularity;
        int16_t phase;
        float influence;
        int32_t click;
    } cases[] = {
        {"equal powers: a game day", 0.5, 30, 1, 50, 86400},
        {"a President twice as strong", 0.5, 60, 1, 50, 172800},
        {"phase 2 doubles the traitor", 0.5, 30, 2, 50, 43200},
        {"a strong traitor", 0.8, 45, 3, 90, 38400},
        {"a President of no standing: at least a second", 0.0, 30, 1, 50, 1},
        {"no popularity", 0.5, 0, 1, 50, 1},
        {"a traitor of no influence counts as 1", 0.5, 30, 1, 0, 4320000},
    };
    for (const Case& c : cases) {
        CUR_USSummary->LER = c.ler;
        GameState.Popularity = c.popularity;
        VRELL_State.Phase = c.phase;
        VRELL_State.CabPos = 2;
        ADV_Cabinet[2]->Influence = c.influence;
        EXPECT_EQ(VrellClick(), c.click) << c.what;
    }
    // The delays never run past the queue's times: 127 traitor days of
    // 86400 x 100 x 100 / 30 = 28,800,000 s each (3.66e9 s) from the game's
    // start pass 2106 and are held at the queue's last time.
    CUR_USSummary->LER = 1.0;
    GameState.Popularity = 100;
    ADV_Cabinet[2]->Influence = 1;
    VRELL_State.Phase = 1;
    EXPECT_EQ(VrellDelayTime(127), QUEUE_LAST_TIME);
    EXPECT_EQ(VrellDelayTime(1), Now() + uint32_t(VrellClick()));
}

TEST_F(VrellState, AWorldWithoutTheTraitorGameSavesTwoBytesAndLoadsTheResetState)
{
    VRELL_State.Active = 0;
    EXPECT_EQ(Saved(), (std::vector<uint8_t>{0, 0}));
    VRELL_State.AlarmRaised = 1;
    VRELL_State.Phase = 3;
    VRELL_AlarmShown = 1;
    Load({0, 0});
    EXPECT_EQ(VRELL_State.AlarmRaised, 0);
    EXPECT_EQ(VRELL_State.Phase, 1);
    EXPECT_EQ(VRELL_State.CabPos, -1);
    EXPECT_EQ(VRELL_AlarmShown, 0);
}

TEST_F(VrellState, TheTraitorBlockHasItsFieldsAtTheirOffsets)
{
    TVrellState& s = VRELL_State;
    s.Active = 1;
    s.CabPos = 4;
    s.Phase = 2;
    s.PhaseStart = GAME_EPOCH + 123;
    s.Number = 2;
    s.AlarmRaised = 1;
    s.NukeStep = 3;
    s.AlarmDeadline = GAME_EPOCH + 999;
    s.AssassinationList[0] = 17;
    s.NumCountries_AssassinationRegion = 1;
    s.CoupCountry = 33;
    s.NuclearRegion = 11;
    s.NukeRecipients[1] = 44;
    s.NumNukeRecipients = 2;
    s.RoomClueMarks[9] = 7;
    s.EventLimit = -1;
    s.SeedLead[2] = 6;
    s.ClueBudget = 2;
    s.StopAttempts = 5;
    VRELL_Values[2][22] = 77;
    const std::vector<uint8_t> b = Saved();
    ASSERT_EQ(b.size(), 1101u);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 1);
    EXPECT_EQ(b[2], 4);
    EXPECT_EQ(I16At(b, 3), 2);
    EXPECT_EQ(I32At(b, 5), GAME_EPOCH + 123);
    EXPECT_EQ(I16At(b, 9), 2);
    EXPECT_EQ(I32At(b, 14), 180);
    EXPECT_EQ(b[18], 1);
    EXPECT_EQ(I32At(b, 19), 3);
    EXPECT_EQ(I32At(b, 27), GAME_EPOCH + 999);
    EXPECT_EQ(I16At(b, 48), 17);
    EXPECT_EQ(I16At(b, 200), 1);
    EXPECT_EQ(I16At(b, 360), 33);
    EXPECT_EQ(I16At(b, 512), 11);
    EXPECT_EQ(I16At(b, 520), 44);
    EXPECT_EQ(I16At(b, 866), 2);
    EXPECT_EQ(I16At(b, 868), -1);
    EXPECT_EQ(b[991], 7);
    EXPECT_EQ(I32At(b, 997), -1);
    EXPECT_EQ(I32At(b, 1009), 6);
    EXPECT_EQ(b[1015], 2);
    EXPECT_EQ(b[1016], uint8_t(VRELL_Values[0][0]));
    EXPECT_EQ(b[1016 + 68], 77);
    EXPECT_EQ(I32At(b, 1089), 5);
}

TEST_F(VrellState, SaveAndLoadReproduceTheBlockAndTheCaseOrder)
{
    VRELL_State.Active = 1;
    VRELL_State.CabPos = 1;
    InitPhase1();
    for (int i = 0; i < 3; i++) {
        TQueueRec q = Entry(ET_PLAYER_ACTION, ACT_ESPIONAGE, US_COUNTRY, 10 + i, 86400u * (i + 2));
        q.VVCaseId = 4;
        ASSERT_EQ(AddQueueEntry(&q), 0);
    }
    FindVVEvent(1)->TargetFound = 1;
    FindVVEvent(2)->Suspects[1].State = 3;
    const std::vector<uint8_t> before = Saved();
    ASSERT_EQ(before.size(), 1101u + 3 * 130u);
    ResetVrellState();
    EXPECT_EQ(CaseCount(), 0);
    Load(before);
    EXPECT_EQ(Saved(), before);
    // Walking from the head meets them in the order they were saved, and the
    // links run both ways.
    int id = 0;
    const TVVEvent* prev = nullptr;
    for (const TVVEvent* e = VRELL_CaseListHead; e; prev = e, e = e->Next, id++) {
        EXPECT_EQ(e->CaseId, id);
        EXPECT_EQ(e->Prev, prev);
    }
    EXPECT_EQ(id, 3);
    EXPECT_EQ(VRELL_CaseListTail, prev);
    EXPECT_EQ(FindVVEvent(2)->Suspects[1].State, 3);
}

// A block the game could not have written is refused whole: the state stays
// reset rather than indexing with its numbers.
TEST_F(VrellState, ADamagedBlockIsRefused)
{
    VRELL_State.Active = 1;
    VRELL_State.CabPos = 1;
    InitPhase1();
    TQueueRec q = Entry(ET_PLAYER_ACTION, ACT_ESPIONAGE, US_COUNTRY, 12, 86400u);
    q.VVCaseId = 4;
    ASSERT_EQ(AddQueueEntry(&q), 0);
    const std::vector<uint8_t> good = Saved();
    ASSERT_EQ(good.size(), 1231u);
    struct Case {
        const char* what;
        size_t at;
        int16_t value;
        bool word;
    } cases[] = {
        {"cabinet post 9", 2, 9, false},
        {"phase 7", 3, 7, true},
        {"a list of 51", 200, 51, true},
        {"a country 200 in the list", 48, 200, true},
        {"a target state 9", 148, 9, false},
        {"a current target 174", 202, 174, true},
        {"175 nuclear recipients", 866, 175, true},
        {"more cases than the file holds", 1093, 2, true},
        {"a suspect in post 6", 1101 + 17, 6, false},
        {"a suspect state 100", 1101 + 18, 100, false},
        {"a case under investigation in row 3", 1101 + 121, 3, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = good;
        if (c.word) PutI16(&b[c.at], c.value);
        else b[c.at] = uint8_t(c.value);
        EXPECT_FALSE(DecodeVrellBlock(b.data(), long(b.size()))) << c.what;
        EXPECT_EQ(VRELL_State.Active, 0) << c.what;
        EXPECT_EQ(CaseCount(), 0) << c.what;
    }
    EXPECT_TRUE(DecodeVrellBlock(good.data(), long(good.size())));
    EXPECT_EQ(CaseCount(), 1);
    // A short head keeps the reset values of what it lacks.
    EXPECT_TRUE(DecodeVrellBlock(good.data(), 20));
    EXPECT_EQ(VRELL_State.CabPos, 1);
    EXPECT_EQ(VRELL_State.NukeStep, 0);
    EXPECT_EQ(CaseCount(), 0);
}

// The block's times run as the queue's do, unsigned up to its last time
// (4294967294, where the traitor's delays are held): a phase begun past
// January 2038 and an alarm, a case and its next drop at the last time
// load; a time before the game's first second or past the last time is
// refused. The alarm's deadline and a case's next drop may be unset (0).
TEST_F(VrellState, TheBlocksTimesRunToTheQueuesLastTime)
{
    VRELL_State.Active = 1;
    VRELL_State.CabPos = 1;
    InitPhase1();
    TQueueRec q = Entry(ET_PLAYER_ACTION, ACT_ESPIONAGE, US_COUNTRY, 12, 86400u);
    q.VVCaseId = 4;
    ASSERT_EQ(AddQueueEntry(&q), 0);
    const std::vector<uint8_t> good = Saved();
    ASSERT_EQ(good.size(), 1231u);
    const uint32_t last = 4294967294u, epoch = uint32_t(GAME_EPOCH);
    // Offsets of the head (phase start 5, the alarm's deadline, start and
    // midpoint 27, 31, 35) and of the case after it at 1101 (event time + 3,
    // clue interval + 7, next drop + 117).
    const struct {
        const char* what;
        size_t at;
        uint32_t time;
        bool loads;
    } cases[] = {
        {"a phase begun on 19 January 2038 03:14:08", 5, 2147483648u, true},
        {"a phase begun at the clock's top", 5, 4294967293u, true},
        {"a phase begun past the last time", 5, 4294967295u, false},
        {"a phase begun before the game", 5, epoch - 1, false},
        {"no phase start", 5, 0, false},
        {"an alarm due at the last time", 27, last, true},
        {"an alarm due past it", 27, 4294967295u, false},
        {"no alarm", 27, 0, true},
        {"an alarm window begun past January 2038", 31, 2147483648u, true},
        {"an alarm's midpoint past January 2038", 35, 3000000000u, true},
        {"a case due at the last time", 1101 + 3, last, true},
        {"a case due past it", 1101 + 3, 4294967295u, false},
        {"a case's next drop at the last time", 1101 + 117, last, true},
        {"a case's next drop past it", 1101 + 117, 4294967295u, false},
        {"no next drop", 1101 + 117, 0, true},
        {"clues a game apart: from the first second to the last time", 1101 + 7, last - epoch, true},
        {"a second more", 1101 + 7, last - epoch + 1, false},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> b = good;
        PutU32(&b[c.at], c.time);
        EXPECT_EQ(DecodeVrellBlock(b.data(), long(b.size())), c.loads) << c.what;
        EXPECT_EQ(CaseCount(), c.loads ? 1 : 0) << c.what;
        if (c.loads) {
            EXPECT_EQ(Saved(), b) << c.what << ": saved again as loaded";
        }
    }
}

TEST_F(VrellState, ABlockOfAnotherVersionEndsTheProgram)
{
    EXPECT_EXIT(Load({1, 0}), ::testing::ExitedWithCode(OOPS_EXIT_STATUS), "");
}

// A world without the traitor game loaded after one with it keeps nothing
// of it: the alarm, the lists and the investigation are gone.
TEST_F(VrellState, TheResetForgetsTheWholeTraitorGame)
{
    VRELL_State.Active = 1;
    VRELL_State.CabPos = 3;
    VRELL_State.AlarmRaised = 1;
    VRELL_State.NukeStep = 4;
    VRELL_State.AlarmMode = ALARM_FULL;
    VRELL_AlarmShown = 1;
    VRELL_IntroPending = 1;
    InitPhase1();
    TQueueRec q = Entry(ET_PLAYER_ACTION, ACT_ESPIONAGE, US_COUNTRY, 12, 86400u);
    q.VVCaseId = 4;
    ASSERT_EQ(AddQueueEntry(&q), 0);
    ResetVrellState();
    const TVrellState& s = VRELL_State;
    EXPECT_EQ(s.Active, 0);
    EXPECT_EQ(s.CabPos, -1);
    EXPECT_EQ(s.AlarmRaised, 0);
    EXPECT_EQ(s.NukeStep, 0);
    EXPECT_EQ(s.AlarmMode, ALARM_RUNNING);
    EXPECT_EQ(s.NumCountries_AssassinationRegion, 0);
    EXPECT_EQ(s.NextCaseId, 0);
    EXPECT_EQ(VRELL_CaseListHead, nullptr);
    EXPECT_EQ(VRELL_AlarmShown, 0);
    EXPECT_EQ(VRELL_IntroPending, 0);
}

// The end of the traitor game (the last traitor unmasked or gone) takes
// back everything of it: its queued actions and drops, every case, happened
// or not, the alarm and the pending introduction; the next phase change
// will cancel the whole history again.
TEST_F(VrellState, TheEndOfTheTraitorGameForgetsItWhole)
{
    VRELL_State.Active = 1;
    VRELL_State.CabPos = 3;
    VRELL_State.Phase = 2;
    VRELL_State.Number = 2;
    VRELL_State.CoupDone = VRELL_State.AssassinationDone = 1;
    VRELL_State.DoubleClueWeight = 150;
    VRELL_State.AlarmRaised = 1;
    VRELL_State.AlarmMode = ALARM_FULL;
    VRELL_AlarmShown = 1;
    VRELL_IntroPending = 1;
    InitPhase1();
    ASSERT_EQ(VRELL_CancelWholeGame, 0);
    TQueueRec q = Entry(ET_PLAYER_ACTION, ACT_ESPIONAGE, US_COUNTRY, 12, 86400u);
    q.VVCaseId = 2;
    ASSERT_EQ(AddQueueEntry(&q), 0);
    ScheduleClueDrop(0, CLUE_COUNTRY);
    TQueueRec done = Entry(ET_PLAYER_ACTION, ACT_SABOTAGE, US_COUNTRY, 13, 86400u);
    done.VVCaseId = 2;
    ASSERT_EQ(AddQueueEntry(&done), 0);
    UpdateVVEvent(1, 0, VVEVENT_HAPPENED); // a case already carried out
    ASSERT_EQ(CaseCount(), 2);

    EndVrellGame();
    const TVrellState& s = VRELL_State;
    EXPECT_EQ(s.Active, 0);
    EXPECT_EQ(s.CabPos, -1);
    EXPECT_EQ(s.Phase, 1);
    EXPECT_EQ(s.PhaseStart, GAME_EPOCH);
    EXPECT_EQ(s.Number, 1);
    EXPECT_EQ(s.CoupDone, 0);
    EXPECT_EQ(s.AssassinationDone, 0);
    EXPECT_EQ(s.DoubleClueWeight, 180);
    EXPECT_EQ(s.AlarmRaised, 0);
    EXPECT_EQ(s.AlarmMode, ALARM_RUNNING);
    EXPECT_EQ(s.AlarmDeadline, 0);
    EXPECT_EQ(s.DropsPerEvent, 0);
    EXPECT_EQ(VRELL_AlarmShown, 0);
    EXPECT_EQ(VRELL_IntroPending, 0);
    EXPECT_EQ(VRELL_CancelWholeGame, 1);
    EXPECT_EQ(VRELL_CaseListHead, nullptr);
    EXPECT_EQ(VRELL_CaseListTail, nullptr);
    EXPECT_EQ(s.NextCaseId, 0);
    EXPECT_EQ(s.ClosedCases, 0);
    EXPECT_EQ(QSTUFF_QueueCount, 0) << "the actions and their drops are gone";
}

// The developer's traitor window reads the game: the traitor day in game
// days, the phase's actions against its limit, or "NO LIMIT" for a
// negative one.
TEST_F(VrellState, TheDebugWindowShowsTheLimitOrNone)
{
    BuildVrellDebugDialog();
    ASSERT_NE(VRELL_DebugDialog, nullptr);
    VRELL_State.Active = 1;
    VRELL_State.CabPos = 2;
    VRELL_State.EventsThisPhase = 3;
    struct Case {
        int32_t limit;
        const char* line;
    } cases[] = {{4, "# Events This Phase: 3/4"}, {0, "# Events This Phase: 3/0"}, {-1, "# Events This Phase: NO LIMIT"}};
    for (const Case& c : cases) {
        VRELL_State.EventLimit = c.limit;
        VrellDebugDialog_OPEN(VRELL_DebugDialog);
        VrellDebugDialog_CLOSE(VRELL_DebugDialog);
        EXPECT_STREQ(VRELL_DebugLines[5], c.line);
        // LER 0.5, popularity 30, phase 1, influence 50: one game day.
        EXPECT_STREQ(VRELL_DebugLines[4], "VexilVrell Click: 1.00");
    }
}
