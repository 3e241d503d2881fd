// The built game run headless through the VexilVrell Gambit: the start
// menu's Gambit at level one, the advisors' office in its Top Secret mode,
// a scandal leaked and a covert discipline ordered against the advisor (a
// second one refused), back on line, and the world saved for its queue to
// be read.
#include "game/e2e_fixture.h"

#include "shell/gamestate.h"
#include "sim/QSTUFF.h"
#include "sim/simrecords.h"

using namespace e2e;

namespace {

std::vector<TQueueRec> ReadQueue(const fs::path& p)
{
    std::vector<TQueueRec> v;
    const std::string bytes = ReadText(p);
    for (size_t at = 0; at + QUEUE_REC_BYTES <= bytes.size(); at += QUEUE_REC_BYTES) {
        TQueueRec q;
        DecodeQueueRec(reinterpret_cast<const uint8_t*>(bytes.data() + at), &q);
        v.push_back(q);
    }
    return v;
}

// Pixels of a rectangle that differ between two shots of one size.
int Differ(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += std::memcmp(&a[size_t(y * w + x) * 4], &b[size_t(y * w + x) * 4], 3) != 0;
    return n;
}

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
# save into slot 1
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
    int rc = RunGame(dir_, Script(script), shots_, "/s", 300);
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
