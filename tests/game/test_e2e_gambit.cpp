// The built game run headless through the VexilVrell Gambit: the start
// menu's Gambit at level one; its introduction at the first door, the clock
// run on the maps until the traitor's first actions are carried out and
// their cases opened, an intrusion into the advisor's computer and back;
// the advisors' office in its Top Secret mode, a scandal leaked and a covert
// discipline ordered against the advisor (a second one refused), back on
// line; each run saves its world for the queue and the traitor's block to
// be read.
#include "game/e2e_fixture.h"
#include "game/game_run.h"

#include "shell/gamestate.h"
#include "shell/vrellstate.h"
#include "sim/QSTUFF.h"
#include "sim/simrecords.h"
#include "traitor/VRELL.h"

using namespace e2e;

namespace {

std::vector<TQueueRec> ReadQueue(const fs::path& p)
{
    std::vector<TQueueRec> v;
    const std::string bytes = gamerun::ReadText(p);
    for (size_t at = 0; at + QUEUE_REC_BYTES <= bytes.size(); at += QUEUE_REC_BYTES) {
        TQueueRec q;
        DecodeQueueRec(reinterpret_cast<const uint8_t*>(bytes.data() + at), &q);
        v.push_back(q);
    }
    return v;
}

// The save into slot 1 from the system door's screen, then out.
const char* const kSaveAsGambit = R"(
click 164 194
wait 3000
click 164 89
wait 2000
click 200 274
wait 500
key Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace
type Gambit
key Enter
wait 500
click 142 306
wait 6000
click 611 454
wait 2000
quit
)";

} // namespace

TEST_F(EndToEnd, GambitLevelOneOfficeTopSecretLeaksAndDisciplines)
{
    std::string login = kLoginAndNewWorld;
    login.replace(login.find("move 164 194"), 12, "move 164 114"); // the start menu's Gambit: level one
    std::string script = std::string("wait 20000\n") + login + R"(
# pan left to the advisors' door and enter; a click on the waiting advisor
click 30 300
wait 8000
click 320 290
wait 15000
click 310 260
wait 12000
shot ts_greeted.png
# Top Secret: the leak's panel and its Do It
click 420 314
wait 3000
shot ts_menu.png
click 420 194
wait 2000
shot ts_leak.png
click 179 203
wait 8000
# the covert discipline's panel and its Do It, then a second order refused
click 420 216
wait 2000
shot ts_discipline.png
click 179 273
wait 8000
click 420 216
wait 3000
shot ts_refused.png
key Space
wait 2000
# back on line, out of the office and over to the system door
click 420 314
wait 3000
shot ts_back.png
click 611 454
wait 10000
click 610 300
wait 8000
click 610 300
wait 8000
click 610 300
wait 8000
click 610 300
wait 8000
click 320 290
wait 8000
)" + std::string(kSaveAsGambit);
    int rc = game_->ExecGame(script, {"/s"}, 300);
    ASSERT_NE(rc, -1) << "the game did not end within its time";
    ExpectCleanEnd(rc);
    ASSERT_EQ(FirstLine(dir_ / "savegame.txt"), "Gambit");

    // The saved queue holds one leaked scandal and one covert discipline,
    // both against the advisor on screen, ordered at one moment of the
    // stopped clock: the scandal whole days later, the attempt whole hours.
    std::vector<TQueueRec> queue = ReadQueue(dir_ / "queue.1");
    ASSERT_FALSE(queue.empty());
    std::vector<TQueueRec> leaks, disciplines;
    for (const TQueueRec& q : queue) {
        if (q.RecordStatus != RS_PENDING) continue;
        if (q.EventType == ET_SCANDAL && q.eventcode == 1 && q.ActingCountry == -1) leaks.push_back(q);
        if (q.EventType == ET_ADVISOR_ASSASSINATION && q.eventcode == 0) disciplines.push_back(q);
    }
    ASSERT_EQ(leaks.size(), 1u);
    ASSERT_EQ(disciplines.size(), 1u); // the second order was refused
    EXPECT_EQ(leaks[0].VictimCountry, disciplines[0].VictimCountry);
    EXPECT_GE(leaks[0].VictimCountry, 0);
    EXPECT_LT(leaks[0].VictimCountry, 10);
    const uint32_t start = uint32_t(GAME_EPOCH);
    EXPECT_GE(leaks[0].timevalue, start + 3u * 86400u);
    EXPECT_GE(disciplines[0].timevalue, start + 2u * 86400u);
    const int64_t apart = int64_t(leaks[0].timevalue) - int64_t(disciplines[0].timevalue);
    EXPECT_EQ(apart % 3600, 0);
    EXPECT_GT(apart, -2 * 86400);
    EXPECT_LT(apart, 5 * 86400);

    // The menu turned to Top Secret (its entries differ), the panels opened
    // over the office, and back on line the menu and the advisor are as
    // they were before.
    int w = 0, h = 0;
    std::vector<uint8_t> greeted = ReadPng(shots_ / "ts_greeted.png", &w, &h);
    std::vector<uint8_t> menu = ReadPng(shots_ / "ts_menu.png", &w, &h);
    std::vector<uint8_t> leak = ReadPng(shots_ / "ts_leak.png", &w, &h);
    std::vector<uint8_t> back = ReadPng(shots_ / "ts_back.png", &w, &h);
    for (const auto* shot : {&greeted, &menu, &leak, &back}) ASSERT_EQ(shot->size(), size_t(640 * 480 * 4));
    EXPECT_GT(Differ(greeted, menu, w, 430, 180, 630, 330), 500);
    EXPECT_GT(Differ(menu, leak, w, 70, 115, 470, 231), 400 * 116 / 4);
    EXPECT_EQ(Differ(greeted, back, w, 430, 180, 630, 300), 0);
}

// Without the skip switch: the opening, the Gambit at level one, its
// introduction at the maps' door, a month of the clock at two hours a second
// (the executive summaries declined and the tracer's messages closed as they
// come), then the office by the jump bar, a click beside the waiting advisor
// into the intrusion, out of it again, and the save; then the advisor
// greeted and publicly accused from the Top Secret menu. Played on the
// Minimum installation, whose tracer and system voices stay on the CD.
TEST_F(EndToEndMinimum, GambitLevelOneRunsItsPlotIntoCasesAnIntrusionAndAnAccusation)
{
    std::string script = R"(
wait 240000
type Ada
key Enter
wait 500
move 143 297
wait 3000
move 164 114
wait 100
press
wait 100
release
wait 20000
shot g_hub.png
click 320 290
wait 15000
shot g_maps.png
key c
wait 1000
key 2
wait 7000
)";
    for (int i = 0; i < 40; i++) script += "wait 15000\nclick 162 254\nwait 200\nkey Space\n";
    script += R"(
wait 3000
click 537 44
wait 15000
shot g_office.png
click 560 420
wait 10000
shot g_intrusion.png
click 600 457
wait 10000
shot g_back.png
click 573 105
wait 8000
)";
    std::string save = kSaveAsGambit;
    save.erase(save.find("quit"));
    script += save + R"(
click 537 44
wait 15000
click 310 260
wait 12000
click 420 314
wait 3000
shot g_topsecret.png
click 420 238
wait 2000
shot g_accuse.png
click 179 213
wait 60000
key Space
wait 30000
quit
)";
    int rc = game_->ExecGame(script, {}, 400);
    ASSERT_NE(rc, -1) << "the game did not end within its time";
    ExpectCleanEnd(rc);
    ASSERT_EQ(FirstLine(dir_ / "savegame.txt"), "Gambit");

    // The saved traitor block: a level-one traitor game whose traitor sits
    // in the cabinet, with cases opened by its actions, at least one of
    // them carried out.
    const std::string block = gamerun::ReadText(dir_ / "vrell.1");
    ASSERT_GT(block.size(), size_t(VRELL_BLOCK_HEAD_BYTES));
    EXPECT_EQ((block.size() - VRELL_BLOCK_HEAD_BYTES) % VVEVENT_BYTES, 0u);
    ASSERT_TRUE(DecodeVrellBlock(reinterpret_cast<const uint8_t*>(block.data()), long(block.size())));
    EXPECT_EQ(VRELL_State.Active, 1);
    EXPECT_EQ(VRELL_State.Phase, 1);
    EXPECT_GE(VRELL_State.CabPos, 0);
    EXPECT_LT(VRELL_State.CabPos, 6);
    int cases = 0, happened = 0, clued = 0;
    for (const TVVEvent* e = VRELL_CaseListHead; e; e = e->Next) {
        cases++;
        happened += e->Status == VVEVENT_HAPPENED;
        clued += e->UsedStats != 0 && e->DropsLeft < e->Drops;
    }
    EXPECT_EQ(size_t(cases), (block.size() - VRELL_BLOCK_HEAD_BYTES) / VVEVENT_BYTES);
    EXPECT_GE(cases, 1);
    EXPECT_GE(happened, 1);
    // The tracer's clue drops came in before the actions: a statistic of the
    // target revealed by a drop the case had planned.
    EXPECT_GE(clued, 1);
    ResetVrellState();
    // The history holds a traitor action carried out under its case.
    const std::string history = gamerun::ReadText(dir_ / "event.run");
    int traitorActions = 0, accusations = 0;
    for (size_t at = 0; at + HISTORY_REC_BYTES <= history.size(); at += HISTORY_REC_BYTES) {
        THistoryRec r;
        DecodeHistoryRec(reinterpret_cast<const uint8_t*>(history.data() + at), &r);
        traitorActions += r.VVCaseId >= 0;
        if (r.EventType == 12 && r.EventCode == 1) {
            accusations++;
            EXPECT_GE(r.HappenedTo, 0);
            EXPECT_LT(r.HappenedTo, 10);
        }
    }
    EXPECT_GE(traitorActions, 1);
    // The public accusation from the full Top Secret menu (the alarm is up)
    // was carried out: its history record, and its panel over the office.
    EXPECT_EQ(accusations, 1);
    int w0 = 0, h0 = 0;
    std::vector<uint8_t> topSecret = ReadPng(shots_ / "g_topsecret.png", &w0, &h0);
    std::vector<uint8_t> accuse = ReadPng(shots_ / "g_accuse.png", &w0, &h0);
    ASSERT_EQ(topSecret.size(), size_t(640 * 480 * 4));
    ASSERT_EQ(accuse.size(), topSecret.size());
    EXPECT_GT(Differ(topSecret, accuse, w0, 70, 115, 470, 241), 400 * 126 / 4);
    // The traitor's actions came as the game time went on: the saved clock
    // stands weeks after the start.
    const std::string misc = gamerun::ReadText(dir_ / "misc.1");
    ASSERT_GE(misc.size(), 4u);
    const uint32_t seconds = uint8_t(misc[0]) | uint8_t(misc[1]) << 8 | uint8_t(misc[2]) << 16 | uint32_t(uint8_t(misc[3])) << 24;
    EXPECT_GT(seconds, 7u * 86400u);

    // The intrusion took the whole screen from the office, and its exit
    // brought the office back as it was.
    int w = 0, h = 0;
    std::vector<uint8_t> office = ReadPng(shots_ / "g_office.png", &w, &h);
    std::vector<uint8_t> intrusion = ReadPng(shots_ / "g_intrusion.png", &w, &h);
    std::vector<uint8_t> back = ReadPng(shots_ / "g_back.png", &w, &h);
    for (const auto* shot : {&office, &intrusion, &back}) ASSERT_EQ(shot->size(), size_t(640 * 480 * 4));
    EXPECT_GT(Differ(office, intrusion, w, 0, 0, 640, 480), 640 * 480 / 3);
    EXPECT_EQ(Differ(office, back, w, 0, 60, 640, 420), 0);
}
