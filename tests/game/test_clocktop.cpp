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
#include <map>
#include <string>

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
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/office_walk.h"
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

namespace {

using gameplay::ClickNow;
using gamerun::Row;

// The clock's top, 7 February 2106 06:28:13 UTC, and the queue's last time
// a second after it: 4294967293 and 4294967294 seconds since 1970.
constexpr uint32_t kTop = 4294967293u;
constexpr uint32_t kLast = 4294967294u;
// Two days before the top: 4294967293 - 172800.
constexpr uint32_t kMoved = 4294794493u;

uint32_t Now() { return uint32_t(GAME_EPOCH + GameState.GameSeconds); }

struct TPlay {
    gameplay::TOfficeWalk walk; // its At also when a window was first seen
    std::map<std::string, long> seen;
} g_play;

void Next(int step) { g_play.walk.Next(step); }
bool After(uint64_t ms) { return g_play.walk.After(ms); }
bool Shown(const TPushButton* b) { return b && b->Head.State != CS_HIDDEN; }

// The office as a player goes through it, each step once the screen has
// settled: the advisors' door, the rooms of the advisor not yet greeted
// and out again, the hot spot gone to, the recommended action heard.
void Play()
{
    TPlay& p = g_play;
    const int32_t code = GameState.ScreenCode;
    const bool panel = Shown(ADV_HotSpotCancel);
    if (p.walk.BreakIn()) {
        p.seen["intruded"] = ADV_CurrentAdvisor->CabPos;
        return;
    }
    switch (p.walk.Step) {
    case gameplay::TOfficeWalk::kInTheRooms: // out again by the exit
        if (code == SCREEN_INTRUSION_ROOM && After(4000) && GUI_CursorShape != CURSOR_BUSY && Shown(INTRUDE_ExitButton)) {
            p.seen["entered"] = 1;
            ClickNow(&INTRUDE_ExitButton->Head);
            Next(4);
        }
        break;
    case 4: // the office again, the advisor clicked to greet
        if (code == SCREEN_ADVISORS_OFFICE && ADV_CurrentAdvisor && After(8000)) {
            p.seen["back"] = 1;
            if (!ADV_Greeted) ClickNow(&ADV_PictureButton->Head);
            Next(5);
        }
        break;
    case 5: // Hot Spots
        if (ADV_Greeted && After(8000)) {
            ClickNow(&ADV_MenuButtons[0]->Head);
            Next(6);
        }
        break;
    case 6: // "Go To Hot Spot Country", then the panel shut
    case 7:
        if (!panel) {
            p.walk.At = Plat_NowMicros();
        } else if (After(1500) && ADV_DoItAction == 4) {
            if (p.walk.Step == 6 && Shown(ADV_HotSpotDoIt)) {
                p.seen["hotSpot"] = ADV_HotSpot.Country;
                ClickNow(&ADV_HotSpotDoIt->Head);
                Next(7);
            } else if (p.walk.Step == 7) {
                ClickNow(&ADV_HotSpotCancel->Head);
                Next(8);
            }
        }
        break;
    case 8: // Recommended Action for the hot spot's country
        if (!panel && After(2000)) {
            p.seen["current"] = GameState.CurrentCountry;
            ClickNow(&ADV_MenuButtons[2]->Head);
            Next(9);
        }
        break;
    case 9: // the recommendation read, then a key
        if (SIM_Transcript.find("recommendation: ") == std::string::npos) {
            p.walk.At = Plat_NowMicros();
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
// and the queue's last time: rows "<when>: <what>", 1 where it holds, -1
// where there is nothing to tell.
void ReportTimes(const std::string& when, int office, int caller, uint32_t alarmAt)
{
    // The advice heard in the office: given with the clock standing two
    // days before the top, due five days on.
    const TRecommendation* rec = ADV_Cabinet[office]->Recommendations;
    Row(when + ": advice")
        .Set("given at the move", rec ? long(rec->GivenTime == kMoved) : -1)
        .Set("due at the last", rec ? long(rec->Deadline == kLast) : -1);
    // The rooms left while the clock stood.
    Row(when + ": intrusion").Set("at the move", ADV_Cabinet[office]->LastIntrusion == kMoved);
    // The caller's item: raised on the way to the top, due 48 to 72 hours
    // on, past the last time; not overdue.
    const TAgendaItem* item = ADV_Cabinet[caller]->Agenda;
    Row(when + ": item")
        .Set("raised on the way", item ? long(item->RaisedTime > kMoved && item->RaisedTime <= kTop) : -1)
        .Set("due at the last", item ? long(item->DueTime == kLast) : -1)
        .Set("state", item ? long(item->State) : -1);
    // The review at the top: at least two days on for any advisor.
    int reviewed = 0;
    for (const TAdvisorProfile* p : ADV_Cabinet) reviewed += p->NextReviewTime == kLast;
    Row(when + ": reviews").Set("at the last", reviewed);
    // The traitor's first case, made when the alarm went off: due after it,
    // its next clue drop between the alarm and the last time; the alarm's
    // deadline too, and the phase's start, at the latest the clock's.
    const TVVEvent* c = VRELL_CaseListHead;
    const TVrellState& s = VRELL_State;
    Row(when + ": case")
        .Set("due", c ? long(c->EventTime > alarmAt && c->EventTime <= kLast) : -1)
        .Set("drop", c ? long(c->NextDropTime == 0 || (c->NextDropTime >= alarmAt && c->NextDropTime <= kLast)) : -1)
        .Set("alarm", s.AlarmDeadline > alarmAt && s.AlarmDeadline <= kLast && s.AlarmStart >= alarmAt)
        .Set("phase", s.PhaseStart >= uint32_t(GAME_EPOCH) && s.PhaseStart <= kTop);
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
    Row(when + ": queue").Set("all ahead", pending > 0 && ahead == pending).Set("calls", calls > 0);
}

// Where the child could not go on: the row "stopped".
void Stop(const char* why) { Row("stopped").Set("why", why); }

void TopChild()
{
    std::remove("PREZLOG.FIL");
    // Login as "Ada"; the start menu's VexilVrell Gambit.
    gameplay::StartAsPlayer(0, {"/s"}, 900);
    SIM_TranscriptOn = 1;
    gameplay::RunScript(gameplay::NewWorldClick(3) + gameplay::Wait(20000));
    if (GameState.GameMode != MODE_GAMBIT) return Stop("no Gambit");
    const int caller = MoveToTheTop();
    if (caller < 0) return Stop("no alarm or no call queued to move");

    // The game's own main loop until the office is done (five minutes of
    // the headless clock at most).
    Plat_AddPollHook(Play);
    gameplay::RunUntil([] { return g_play.walk.Step >= 11; }, 300000);
    Plat_RemovePollHook(Play);
    {
        Row office("office");
        for (const auto& [k, v] : g_play.seen) office.Set(k, v);
        office.Set("step", g_play.walk.Step);
    }
    if (g_play.walk.Step < 11) return Stop("the office was not done");
    const int officePost = int(g_play.seen["intruded"]);
    if (officePost == VRELL_State.CabPos || officePost == caller) return Stop("the office was the traitor's or the caller's");

    // The clock runs an hour a tick up to its top, a click every tenth of a
    // second for every window that waits (the tracer's, the clue's alert).
    std::string clicks;
    for (int i = 0; i < 5000; ++i) clicks += "wait 100\nclick 320 240\n";
    gameplay::LoadScript(clicks);
    GameState.ClockOn = 1;
    GameState.ClockIsRunning = 1;
    GameState.ClockSpeed = 1;
    uint32_t alarmAt = 0;
    for (int h = 0; h < 60 && Now() < kTop; ++h) {
        ClockHour();
        if (!alarmAt && VRELL_State.AlarmRaised) alarmAt = Now();
    }
    ClockHour(); // the clock stays at its top
    Row("top").Set("at the top", Now() == kTop).Set("date", GameDateText());
    Row("alarm").Set("after the move", alarmAt > kMoved);

    // The traitor is removed: his successor drawn, the cabinet reviewed.
    RemoveTraitor();

    std::snprintf(SYSTEM_SlotText, sizeof SYSTEM_SlotText, "%s", "At the top");
    const int16_t saved = SaveWorldToSlot(3);
    Row("saved").Set("rc", saved);
    ReportTimes("saved", officePost, caller, alarmAt);
    if (saved != 0) return; // what the world holds is reported: the parent tells what failed
    // The clock an hour back, so that the load is seen to give it.
    GameState.GameSeconds -= 3600;
    const int16_t loaded = LoadWorldFromSlot(3);
    Row("loaded").Set("rc", loaded).Set("at the top", Now() == kTop);
    if (loaded != 0) return;
    ReportTimes("loaded", officePost, caller, alarmAt);
    // A day more at the top, saved and loaded again.
    for (int h = 0; h < 24; ++h) ClockHour();
    const bool atTop = Now() == kTop;
    const int16_t savedOn = SaveWorldToSlot(4);
    Row("a day on").Set("at the top", atTop).Set("saved", savedOn).Set("loaded", LoadWorldFromSlot(4));
}

class ClockTop : public gamerun::InstalledGameTest {};

} // namespace

TEST_F(ClockTop, AWorldTwoDaysShortOfTheTopPlaysUpToItSavesAndLoads)
{
    const gamerun::TReport rep = game_.Run(TopChild);
    ASSERT_FALSE(rep.Has("stopped")) << rep("stopped", "why") << " at the office's step " << rep("office", "step");
    EXPECT_ROW(rep, "office", {{"entered", 1}, {"back", 1}, {"heard", 1}, {"current", rep("office", "hotSpot")}});
    // The clock stops at its top: Sunday 7 February 2106, 01:28:13 in the
    // calendar's US Eastern time.
    EXPECT_ROW(rep, "top", "at the top=1|date=Sun Feb  7 01:28:13 2106");
    EXPECT_ROW(rep, "alarm", "after the move=1");
    // The save's read-back takes every stored time; the load gives the
    // clock back at its top.
    EXPECT_ROW(rep, "saved", "rc=0");
    EXPECT_ROW(rep, "loaded", "rc=0|at the top=1");
    for (const std::string when : {"saved", "loaded"}) {
        EXPECT_ROW(rep, when + ": advice", "given at the move=1|due at the last=1");
        EXPECT_ROW(rep, when + ": intrusion", "at the move=1");
        // Raised on the way, due at the last time, still open (state 0).
        EXPECT_ROW(rep, when + ": item", "raised on the way=1|due at the last=1|state=0");
        EXPECT_ROW(rep, when + ": reviews", "at the last=6");
        EXPECT_ROW(rep, when + ": case", "due=1|drop=1|alarm=1|phase=1");
        EXPECT_ROW(rep, when + ": queue", "all ahead=1|calls=1");
    }
    EXPECT_ROW(rep, "a day on", "at the top=1|saved=0|loaded=0");
}
