// A world two days short of the clock's top, played on in the installed
// game: the real start-up in a child on a copy of the installation, a new
// VexilVrell Gambit begun from the start menu, and the world moved to
// Friday 5 February 2106 06:28:13 UTC (the clock stops at its top, Sunday 7
// February 06:28:13, two seconds short of the queue's 32-bit times). In the
// advisors' office the player breaks into the advisor's rooms and leaves,
// goes to a hot spot and asks for the recommended action; then the clock
// runs up to its top: the traitor's alarm goes off with its first case and
// its clue drops, and an advisor calls with an item of his agenda; the
// traitor is removed and the whole cabinet starts a review. The world is
// saved as the save page saves it and loaded as the load page loads it,
// plays on at the top and saves again. Every time it stores lies between
// the moment it was worked out and the queue's last time: none wrapped
// into the past. The child reports and the parent checks.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "advisors/ADVISOR1.h"
#include "advisors/ADVISOR2.h"
#include "advisors/SCANDALS.h"
#include "advisors/advcalls.h"
#include "advisors/standing.h"
#include "engine/VEXILGUI.h"
#include "engine/sosui.h"
#include "engine/timers.h"
#include "game/ENTRANC1.h"
#include "game/NIMBRA.h"
#include "game/SYSTEM1.h"
#include "game/e2e_fixture.h"
#include "game/opening.h"
#include "game/script_run.h"
#include "game/startmenu.h"
#include "platform/headless.h"
#include "platform/plat.h"
#include "shell/gamestate.h"
#include "shell/voicequeue.h"
#include "shell/vrellstate.h"
#include "sim/QSTUFF.h"
#include "sim/calendar.h"
#include "sim/simport.h"
#include "sim/simwork.h"
#include "traitor/INTRUDE.h"
#include "traitor/vrellplot.h"
#include "tests/hang_guard.h"

namespace fs = std::filesystem;

namespace {

// The clock's top, 7 February 2106 06:28:13 UTC, and the queue's last time
// a second after it: 4294967293 and 4294967294 seconds since 1970.
constexpr uint32_t kTop = 4294967293u;
constexpr uint32_t kLast = 4294967294u;
// Two days before the top: 4294967293 - 172800.
constexpr uint32_t kMoved = 4294794493u;

uint32_t Now() { return uint32_t(GAME_EPOCH + GameState.GameSeconds); }

struct TPlay {
    int step = 0;
    uint64_t at = 0; // when the step began, or the window was first seen
    std::map<std::string, long> seen;
} g_play;

void Next(int step)
{
    g_play.step = step;
    g_play.at = Plat_NowMicros();
}
bool After(uint64_t ms) { return Plat_NowMicros() - g_play.at >= ms * 1000; }
bool Shown(const TPushButton* b) { return b && b->Head.State != CS_HIDDEN; }
void ClickOn(const TControl& c) { Headless_Click(c.X + c.W / 2, c.Y + c.H / 2); }

// The office as a player goes through it, each step once the screen has
// settled: the advisors' door, the rooms of the advisor not yet greeted
// and out again, the hot spot gone to, the recommended action heard.
void Play()
{
    TPlay& p = g_play;
    const int32_t code = GameState.ScreenCode;
    const bool panel = Shown(ADV_HotSpotCancel);
    switch (p.step) {
    case 0: // the hub's first door: pan to the advisors' door
        if (code == SCREEN_MAPS_DOOR && After(3000)) {
            Headless_Click(30, 300);
            Next(1);
        } else if (code != SCREEN_MAPS_DOOR) {
            p.at = Plat_NowMicros();
        }
        break;
    case 1:
        if (code == SCREEN_ADVISORS_DOOR && After(6000)) {
            Headless_Click(320, 290);
            Next(2);
        }
        break;
    case 2: // the office, its advisor waiting to be clicked: beside him
        if (code == SCREEN_ADVISORS_OFFICE && After(12000) && ADV_CurrentAdvisor && !ADV_Greeted && ADV_IntrusionHotSpot)
            for (int y = 40; y < 400 && p.step == 2; y += 20)
                for (int x = 20; x < 520 && p.step == 2; x += 20)
                    if (FindControlAt(GUI_ScreenStack, x, y) == &ADV_IntrusionHotSpot->Head) {
                        p.seen["intruded"] = ADV_CurrentAdvisor->CabPos;
                        Headless_Click(x, y);
                        Next(3);
                    }
        break;
    case 3: // in the rooms: out again by the exit
        if (code == SCREEN_INTRUSION_ROOM && After(4000) && GUI_CursorShape != CURSOR_BUSY && Shown(INTRUDE_ExitButton)) {
            p.seen["entered"] = 1;
            ClickOn(INTRUDE_ExitButton->Head);
            Next(4);
        }
        break;
    case 4: // the office again, the advisor clicked to greet
        if (code == SCREEN_ADVISORS_OFFICE && ADV_CurrentAdvisor && After(8000)) {
            p.seen["back"] = 1;
            if (!ADV_Greeted) ClickOn(ADV_PictureButton->Head);
            Next(5);
        }
        break;
    case 5: // Hot Spots
        if (ADV_Greeted && After(8000)) {
            ClickOn(ADV_MenuButtons[0]->Head);
            Next(6);
        }
        break;
    case 6: // "Go To Hot Spot Country", then the panel shut
    case 7:
        if (!panel) {
            p.at = Plat_NowMicros();
        } else if (After(1500) && ADV_DoItAction == 4) {
            if (p.step == 6 && Shown(ADV_HotSpotDoIt)) {
                p.seen["hotSpot"] = ADV_HotSpot.Country;
                ClickOn(ADV_HotSpotDoIt->Head);
                Next(7);
            } else if (p.step == 7) {
                ClickOn(ADV_HotSpotCancel->Head);
                Next(8);
            }
        }
        break;
    case 8: // Recommended Action for the hot spot's country
        if (!panel && After(2000)) {
            p.seen["current"] = GameState.CurrentCountry;
            ClickOn(ADV_MenuButtons[2]->Head);
            Next(9);
        }
        break;
    case 9: // the recommendation read, then a key
        if (SIM_Transcript.find("recommendation: ") == std::string::npos) {
            p.at = Plat_NowMicros();
        } else if (After(1500)) {
            p.seen["heard"] = 1;
            Headless_Key(uint16_t(Headless_KeyCode("Space")));
            Next(10);
        }
        break;
    case 10:
        if (After(3000)) Next(11);
        break;
    default: break;
    }
}

// The world moved to two days before the clock's top, as an edited slot
// would give it: the calendar's texts of that day; the queue's century of
// overdue entries gone but for the traitor's alarm, now two hours ahead,
// and one advisor's next call, an hour ahead, from an advisor eager to
// speak. The clock stands while the player is in the office, and no random
// scandal takes an advisor away in these days.
int MoveToTheTop()
{
    GameState.GameSeconds = int64_t(kMoved) - GAME_EPOCH;
    const std::string today = GameDateText();
    std::snprintf(GameState.WeekdayText, 4, "%s", today.substr(0, 3).c_str());
    std::snprintf(GameState.MonthText, 4, "%s", today.substr(4, 3).c_str());
    std::snprintf(GameState.YearText, 5, "%s", today.substr(20, 4).c_str());
    GameState.ClockOn = 0;
    GameState.ScandalCountdown = 27;
    GameState.MessageSeconds = 2;

    // The office opens on the advisor consulted last; the traitor, removed
    // at the end, sits at another post, and so does the caller.
    const int office = ADV_LastConsultedSlot;
    if (VRELL_State.CabPos == office) VRELL_State.CabPos = int8_t((office + 1) % CABINET_POSTS);
    int caller = -1;
    for (int s = 0; s < CABINET_POSTS && caller < 0; ++s)
        if (s != VRELL_State.CabPos && s != office && ADV_Cabinet[s]->Condition == ADVCOND_IN_OFFICE) caller = s;
    TQueueRec alarm{}, call{};
    bool haveAlarm = false, haveCall = false;
    for (int i = 0; i < QSTUFF_QueueCount; ++i) {
        const TQueueRec& q = QSTUFF_Queue[i];
        if (q.RecordStatus != RS_PENDING) continue;
        if (q.EventType == ET_VV_TIMER && q.eventcode == VVT_ALARM) alarm = q, haveAlarm = true;
        if (q.EventType == ET_ADVISOR_INTERRUPT && caller >= 0 && q.ActingCountry == ADV_Cabinet[caller]->ID)
            call = q, haveCall = true;
    }
    if (!haveAlarm || !haveCall) return -1;
    QSTUFF_QueueCount = 0;
    for (TQueueRec& q : QSTUFF_Queue) q.timevalue = QUEUE_REMOVED;
    alarm.timevalue = kMoved + 7200;
    call.timevalue = kMoved + 3600;
    if (AddQueueEntry(&alarm) != 0 || AddQueueEntry(&call) != 0) return -1;

    TAdvisorProfile* a = ADV_Cabinet[caller];
    a->Ambition = a->Ego = 6.0f;
    a->Influence = a->Leadership = a->Popularity = 100.0f;
    RecomputeAdvisor(a); // a power of 100: his will (36 + 100) beats any roll of 1..100
    return caller;
}

// An hour of the clock as the main loop gives it: the tick, then the voice
// queue, which carries an advisor's call to his check.
void ClockHour()
{
    SetTimer(TIMER_CLOCK_SLOT, 0.0f);
    ClockTick();
    if (!VOICE_Sounding) {
        if (VOICE_Started) StopVoiceMessage();
        if (VOICE_QueueCount > 0 && !VOICE_Idle) ServiceVoiceQueue();
    }
}

// Every time the world stores, each against the moment it was worked out
// and the queue's last time; the lines name what was found.
void ReportTimes(std::ofstream& r, const std::string& tag, int office, int caller, uint32_t alarmAt)
{
    // The advice heard in the office: given with the clock standing two
    // days before the top, due five days on.
    const TRecommendation* rec = ADV_Cabinet[office]->Recommendations;
    r << tag << "advice " << (rec ? long(rec->GivenTime == kMoved) : -1) << " "
      << (rec ? long(rec->Deadline == kLast) : -1) << "\n";
    // The rooms left while the clock stood.
    r << tag << "intrusion " << long(ADV_Cabinet[office]->LastIntrusion == kMoved) << "\n";
    // The caller's item: raised on the way to the top, due 48 to 72 hours
    // on, past the last time; not overdue.
    const TAgendaItem* item = ADV_Cabinet[caller]->Agenda;
    r << tag << "item "
      << (item ? long(item->RaisedTime > kMoved && item->RaisedTime <= kTop) : -1) << " "
      << (item ? long(item->DueTime == kLast) : -1) << " " << (item ? long(item->State) : -1) << "\n";
    // The review at the top: at least two days on for any advisor.
    int reviewed = 0;
    for (const TAdvisorProfile* p : ADV_Cabinet) reviewed += p->NextReviewTime == kLast;
    r << tag << "reviews " << reviewed << "\n";
    // The traitor's first case, made when the alarm went off: due after it,
    // its next clue drop between the alarm and the last time; the alarm's
    // deadline too, and the phase's start, at the latest the clock's.
    const TVVEvent* c = VRELL_CaseListHead;
    const TVrellState& s = VRELL_State;
    r << tag << "case "
      << (c ? long(c->EventTime > alarmAt && c->EventTime <= kLast) : -1) << " "
      << (c ? long(c->NextDropTime == 0 || (c->NextDropTime >= alarmAt && c->NextDropTime <= kLast)) : -1) << " "
      << long(s.AlarmDeadline > alarmAt && s.AlarmDeadline <= kLast && s.AlarmStart >= alarmAt) << " "
      << long(s.PhaseStart >= uint32_t(GAME_EPOCH) && s.PhaseStart <= kTop) << "\n";
    // The queue: every pending entry due from the move on, none past the
    // last time; the advisors' calls among them.
    int pending = 0, ahead = 0, calls = 0;
    for (int i = 0; i < QSTUFF_QueueCount; ++i) {
        const TQueueRec& q = QSTUFF_Queue[i];
        if (q.RecordStatus != RS_PENDING) continue;
        ++pending;
        ahead += q.timevalue >= kMoved && q.timevalue <= kLast;
        calls += q.EventType == ET_ADVISOR_INTERRUPT;
    }
    r << tag << "queue " << long(pending > 0 && ahead == pending) << " " << long(calls > 0) << "\n";
}

[[noreturn]] void TopChild(const fs::path& result)
{
    std::ofstream r(result);
    auto end = [&](int status) {
        r.close();
        std::fflush(stdout);
        std::_Exit(status);
    };
    char a0[] = "vv", a1[] = "/s";
    char* argv[] = {a0, a1, nullptr};
    // Login as "Ada"; the start menu's VexilVrell Gambit.
    if (Headless_SetScript("wait 20000\ntype Ada\nkey Enter\nwait 500\nmove 143 297\nwait 3000\n") != 0) end(123);
    hangguard::Arm(900, 125); // a run that hangs ends here
    StartUp(2, argv);
    SIM_TranscriptOn = 1;
    PlayOpeningSequence();
    scriptrun::RunScript("click 164 114\nwait 20000\n");
    if (GameState.GameMode != MODE_GAMBIT) end(2);
    const int caller = MoveToTheTop();
    if (caller < 0) end(3);

    // The game's own main loop until the office is done (five minutes of
    // the headless clock at most).
    Plat_AddPollHook(Play);
    const uint64_t until = Plat_NowMicros() + 300000000ull;
    while (g_play.step < 11 && Plat_NowMicros() < until) {
        const TWake wake = MainLoopWake();
        const bool idle = MainLoopPass();
        Plat_Poll();
        if (!idle || wake.Busy) continue;
        if (wake.Any) RestUntilTick(wake.Tick, PLAT_YIELD_STEP_US);
        else Plat_Rest(Plat_NowMicros() + 100000, PLAT_YIELD_STEP_US);
    }
    Plat_RemovePollHook(Play);
    for (const auto& [k, v] : g_play.seen) r << k << " " << v << "\n";
    r << "step " << g_play.step << "\n";
    if (g_play.step < 11) end(4);
    const int office = int(g_play.seen["intruded"]);
    if (office == VRELL_State.CabPos || office == caller) end(6);

    // The clock runs an hour a tick up to its top, a click every tenth of a
    // second for every window that waits (the tracer's, the clue's alert).
    std::string clicks;
    for (int i = 0; i < 5000; ++i) clicks += "wait 100\nclick 320 240\n";
    if (Headless_SetScript(clicks.c_str()) != 0) end(5);
    GameState.ClockOn = 1;
    GameState.ClockIsRunning = 1;
    GameState.ClockSpeed = 1;
    uint32_t alarmAt = 0;
    for (int h = 0; h < 60 && Now() < kTop; ++h) {
        ClockHour();
        if (!alarmAt && VRELL_State.AlarmRaised) alarmAt = Now();
    }
    ClockHour(); // the clock stays at its top
    r << "top " << long(Now() == kTop) << " " << GameDateText() << "\n";
    r << "alarm " << long(alarmAt > kMoved) << "\n";

    // The traitor is removed: his successor drawn, the cabinet reviewed.
    RemoveTraitor();

    std::snprintf(SYSTEM_SlotText, sizeof SYSTEM_SlotText, "%s", "At the top");
    const int16_t saved = SaveWorldToSlot(3);
    r << "saved " << saved << "\n";
    ReportTimes(r, "", office, caller, alarmAt);
    if (saved != 0) end(0); // what the world holds is reported: the parent tells what failed
    // The clock an hour back, so that the load is seen to give it.
    GameState.GameSeconds -= 3600;
    const int16_t loaded = LoadWorldFromSlot(3);
    r << "loaded " << loaded << " " << long(Now() == kTop) << "\n";
    if (loaded != 0) end(0);
    ReportTimes(r, "loaded.", office, caller, alarmAt);
    // A day more at the top, saved and loaded again.
    for (int h = 0; h < 24; ++h) ClockHour();
    r << "on " << long(Now() == kTop) << " " << SaveWorldToSlot(4) << " " << LoadWorldFromSlot(4) << "\n";
    r.close();
    std::fflush(stdout);
    std::_Exit(0);
}

class ClockTop : public e2e::InstalledGameTest {};

} // namespace

TEST_F(ClockTop, AWorldTwoDaysShortOfTheTopPlaysUpToItSavesAndLoads)
{
    const fs::path result = root_ / "top.txt";
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!EnterChild()) std::_Exit(120);
        std::remove("PREZLOG.FIL");
        TopChild(result);
    }
    int st = 0;
    ::waitpid(pid, &st, 0);
    std::map<std::string, std::string> got;
    std::ifstream in(result);
    for (std::string line; std::getline(in, line);) {
        const size_t sp = line.find(' ');
        got[line.substr(0, sp)] = sp == std::string::npos ? "" : line.substr(sp + 1);
    }
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0)
        << "the child ended early with " << (WIFEXITED(st) ? WEXITSTATUS(st) : -1) << " at step " << got["step"];
    EXPECT_EQ(got["entered"], "1");
    EXPECT_EQ(got["back"], "1");
    EXPECT_EQ(got["heard"], "1");
    EXPECT_EQ(got["current"], got["hotSpot"]);
    // The clock stops at its top: Sunday 7 February 2106, 01:28:13 in the
    // calendar's US Eastern time.
    EXPECT_EQ(got["top"], "1 Sun Feb  7 01:28:13 2106");
    EXPECT_EQ(got["alarm"], "1");
    // The save's read-back takes every stored time; the load gives the
    // clock back at its top.
    EXPECT_EQ(got["saved"], "0");
    EXPECT_EQ(got["loaded"], "0 1");
    for (const std::string tag : {"", "loaded."}) {
        SCOPED_TRACE(tag.empty() ? "as saved" : "as loaded");
        EXPECT_EQ(got[tag + "advice"], "1 1");
        EXPECT_EQ(got[tag + "intrusion"], "1");
        // Raised on the way, due at the last time, still open (state 0).
        EXPECT_EQ(got[tag + "item"], "1 1 0");
        EXPECT_EQ(got[tag + "reviews"], "6");
        EXPECT_EQ(got[tag + "case"], "1 1 1 1");
        EXPECT_EQ(got[tag + "queue"], "1 1");
    }
    EXPECT_EQ(got["on"], "1 0 0");
}
