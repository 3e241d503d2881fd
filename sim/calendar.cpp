// The clock tick, the calendar's daily to yearly rules and the event pump.
#include "sim/calendar.h"
#include "sim/simport.h"

#include "shell/clock.h"
#include "shell/gamestate.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "shell/cabinet.h"
#include "engine/VEXILGUI.h"
#include "shell/msgbox.h"
#include "engine/timers.h"
#include "shell/crosshair.h"
#include "shell/curcountry.h"
#include "shell/records.h"
#include "sim/savedworld.h"
#include "sim/CALCS.h"
#include "sim/COMBAT.h"
#include "sim/ELECTION.h"
#include "sim/GENACTON.h"
#include "sim/UPKEEP.h"
#include "sim/POPWARN.h"
#include "sim/simservices.h"
#include "shell/vrellstate.h"
#include "platform/crand.h"
#include "platform/dos.h"

void (*CALENDAR_TraceHook)(const char* rule) = nullptr;

namespace {
// Names each rule as the calendar calls it, so its order can be checked.
void Note(const char* rule)
{
    if (CALENDAR_TraceHook) CALENDAR_TraceHook(rule);
}

const char* const LOW_DISK_WARNING =
    "----WARNING!---- Available Hard drive space is DANGEROUSLY LOW! Save game and exit immediately! "
    "Make sure there is at least 2,000,000 bytes of free space before running again......";
constexpr int32_t DECOY_BASE_SECONDS = 3024000; // 35 days
constexpr int64_t LOW_DISK_MARGIN = 500000;
const char* const AUTOSAVE_FAILED =
    "----WARNING!---- The monthly Auto Save FAILED: this month's world was not saved, and the most recent "
    "Auto Save is an older one.  Check the free space of the hard drive and save the world yourself.";

bool Same(const char* stored, const char* now, size_t n) { return std::strncmp(stored, now, n) == 0; }

void Busy() { SetCursorShape(CURSOR_BUSY); }
void Normal() { SetCursorShape(0); }

} // namespace

// A major power other than the U.S., drawn from the world record's fifteen.
int16_t RandomMajorPower()
{
    int16_t powers[NUM_MAJOR_POWERS];
    bool other = false;
    for (int i = 0; i < NUM_MAJOR_POWERS; ++i) {
        powers[i] = WORLD_Record ? GetI16(WORLD_Record + 158 + 2 * i) : 0;
        if (powers[i] != US_COUNTRY) other = true;
    }
    if (!other) return -1;
    int16_t country;
    do {
        int16_t slot = RandomRange(0, 14);
        country = powers[slot];
    } while (country == US_COUNTRY);
    return country;
}

namespace {

void ComputerCountriesAct()
{
    int16_t country = RandomMajorPower();
    if (country != -1) Note("GenerateCountryAction"), GenerateCountryAction(country);
}

// A cabinet member other than the Chief of Staff may leave office in a scandal.
void ScandalTest(int base)
{
    bool anyInOffice = false;
    for (int post = 1; post < CABINET_POSTS; ++post)
        if (ADV_Cabinet[post]->Condition == ADVCOND_IN_OFFICE) anyInOffice = true;
    if (!anyInOffice) return;
    double ler = CUR_USSummary ? CUR_USSummary->LER : 0.0;
    int threshold = (int)(100.0 * ler + base);
    int16_t draw = RandomRange(1, 100);
    if (draw <= threshold) return;
    int16_t post;
    do {
        post = RandomRange(1, 5);
    } while (ADV_Cabinet[post]->Condition != ADVCOND_IN_OFFICE);
    if (post != VRELL_State.CabPos) Note("RemoveAdvisor"), CallHook(SIM_Port.RemoveAdvisor, post, -1, 3, 1);
}

// The bytes a saved world needs, as the daily disk check keeps them: worked
// out from the files again only when the program changed the set of files
// since (a save, a load, a war file rewritten); the history's appends in
// between move the figure on as they are written.
struct TKeptSaveBytes {
    bool Valid = false;
    uint64_t Changes = 0;
    int64_t Bytes = 0;
};
TKeptSaveBytes g_saveBytes;

int64_t KeptSaveGameBytes()
{
    const uint64_t changes = Dos_FileSetChanges();
    if (!g_saveBytes.Valid || g_saveBytes.Changes != changes) {
        g_saveBytes.Bytes = SaveGameBytes();
        g_saveBytes.Changes = changes;
        g_saveBytes.Valid = true;
    }
    return g_saveBytes.Bytes;
}

void DailyRules(const char* now)
{
    TakeCrosshairDown();
    Busy();
    const bool war = GameState.InWarRoom != 0;
    if (!war) {
        Note("DrawGameDate"), CallHook(SIM_Port.DrawGameDate, 1);
        Note("CheckElectionDay"), CheckElectionDay();
        for (int post = 0; post < CABINET_POSTS; ++post) {
            int16_t overdue = 0;
            Note("CountOverdueAgenda"), CallHook(SIM_Port.CountOverdueAgenda, ADV_Cabinet[post], &overdue);
        }
        GameState.ScandalCountdown -= 1;
        if (GameState.ScandalCountdown == 0) ScandalTest(50);
        Note("WatchPopularity"), WatchPopularity();
    }
    if (Same(now, "Tue", 3)) {
        if (war) Note("CheckElectionDay"), CheckElectionDay();
        else Note("ComputerCountriesAct"), ComputerCountriesAct();
    } else if (Same(now, "Wed", 3)) {
        if (!war) Note("CompactTroopsFile"), CompactTroopsFile();
    } else if (Same(now, "Thu", 3)) {
        if (!war) Note("RunWarDay"), RunWarDay();
    } else if (Same(now, "Fri", 3)) {
        Note("UpdatePopularity"), UpdatePopularity(-1);
        if (!war && GameState.Popularity < 20.0f) ScandalTest(40);
    }
    if (war) {
        Note("RunWarDay"), RunWarDay();
        Note("CompactTroopsFile"), CompactTroopsFile();
        Note("BuildUpTroops"), BuildUpTroops();
        Note("RefreshWarFigures"), RefreshWarFigures();
    }
    if ((int64_t)FreeDiskBytes() < KeptSaveGameBytes() + LOW_DISK_MARGIN) {
        GameState.ClockOn = 0;
        ShowMessageBox(LOW_DISK_WARNING, 0.0f, 20, 7);
        WaitSeconds(GameState.MessageSeconds);
    }
    std::memcpy(GameState.WeekdayText, now, 3);
    GameState.WeekdayText[3] = 0;
    Normal();
}
} // namespace

void ClockTick()
{
    if (!TimerExpired(TIMER_CLOCK_SLOT)) return;
    // The clock stands at its top rather than run past the queue's times.
    GameState.GameSeconds = std::min<int64_t>(GameState.GameSeconds + GameState.ClockSpeed * 3600, GAME_CLOCK_TOP);
    if (VRELL_AlarmShown && !GameState.InWarRoom && VRELL_State.AlarmDeadline)
        CallHook(SIM_Port.DrawVrellAlarm, 0, 1, 0);
    CalendarStep();
    GameState.PumpInterrupted = 0;
    SetTimer(TIMER_CLOCK_SLOT, 1.0f);
}

void CalendarStep()
{
    char now[25];
    GameDateText((int64_t)GAME_EPOCH + GameState.GameSeconds, now);
    const char* weekday = now;
    const char* month = now + 4;
    const char* day = now + 8;
    const char* year = now + 20;
    const bool war = GameState.InWarRoom != 0;

    if (!Same(GameState.YearText, year, 4) && !war) {
        TakeCrosshairDown();
        Note("EndOfYearWarning"), CallHook(SIM_Port.EndOfYearWarning);
    }
    if (GameState.ClockOn) {
        GameState.PumpStepCount += 1;
        if (GameState.PumpStepCount > 3 || war) {
            Note("PumpEventQueue"), PumpEventQueue();
            GameState.PumpStepCount = 0;
        }
    }
    if (GameState.PumpInterrupted) return;
    if (!GameState.ClockOn && !war) return;

    // The disaster day passes when its day of the month comes.
    if (!war && GameState.DisasterDayText[0] && !Same(GameState.DisasterDayText, "   ", 3) &&
        Same(GameState.DisasterDayText, day, 2))
        std::snprintf(GameState.DisasterDayText, sizeof GameState.DisasterDayText, "   ");

    if (Same(GameState.WeekdayText, "Sun", 3) && Same(weekday, "Mon", 3)) {
        TakeCrosshairDown();
        Busy();
        if (war) Note("ComputerCountriesAct"), ComputerCountriesAct();
        else Note("BuildUpTroops"), BuildUpTroops();
        Note("UpdateAdvisorConcerns"), CallHook(SIM_Port.UpdateAdvisorConcerns);
        Note("SetupDecoyEvents"), SetupDecoyEvents(1, DECOY_BASE_SECONDS, 0, 6, 0, 23);
        Normal();
    }
    if (!Same(GameState.WeekdayText, weekday, 3)) DailyRules(weekday);

    if (!Same(GameState.MonthText, month, 3)) {
        TakeCrosshairDown();
        Busy();
        if (!war) {
            Note("PurgeQueue"), PurgeQueue();
            Note("MonthlyAdjustments"), CallHook(SIM_Port.MonthlyAdjustments);
            Note("ClampCountryRecords"), ClampCountryRecords();
            Note("MonthlyCountryUpdate"), MonthlyCountryUpdate();
        }
        Note("PostSocialActs"), PostSocialActs();
        if (!war) {
            Note("ReviveAdvisors"), CallHook(SIM_Port.ReviveAdvisors);
            GameState.ScandalCountdown = RandomRange(1, 27);
            if (GameState.DisastersOn) {
                // Padded as the date text pads its day, so days 1 to 9 can match.
                int16_t d = RandomRange(1, 28);
                char text[12];
                std::snprintf(text, sizeof text, "%2d", (int)d);
                std::memcpy(GameState.DisasterDayText, text, 3);
            }
        }
        std::memcpy(GameState.MonthText, month, 3);
        GameState.MonthText[3] = 0;
        Note("SaveAGame"), AutoSaveWorld();
        Normal();
    }
    if (!Same(GameState.YearText, year, 4)) {
        TakeCrosshairDown();
        Busy();
        Note("EndOfYearCalcs"), EndOfYearCalcs();
        std::memcpy(GameState.YearText, year, 4);
        GameState.YearText[4] = 0;
        Normal();
    }
}

void NoteSavedFileGrowth(int64_t bytes)
{
    // A size that could not be told stays so until the files are counted again.
    if (!g_saveBytes.Valid || g_saveBytes.Bytes < 0) return;
    g_saveBytes.Bytes = std::min<int64_t>(g_saveBytes.Bytes + bytes, INT32_MAX);
}

bool AutoSaveWorld()
{
    // The autosave checks the disk as a save of the player's does, and a
    // failed one is told: the most recent autosave is then an older one. One
    // whose commit took place is the most recent, finished at the next load
    // or start-up.
    if (SaveSpaceAvailable()) {
        const int16_t r = SaveAGame(AUTOSAVE_SLOT);
        if (r == 0 || r == SAVE_PENDING) return true;
    }
    TranscriptLine(std::string("message: ") + AUTOSAVE_FAILED);
    ShowMessageBox(AUTOSAVE_FAILED, (float)GameState.MessageSeconds, 20, 7);
    return false;
}

void PumpEventQueue()
{
    if (QSTUFF_Queue[0].timevalue == 0xFFFFFFFFu) return;
    const uint32_t t = (uint32_t)((int64_t)GAME_EPOCH + GameState.GameSeconds);
    const bool running = GameState.ClockOn && GameState.ClockIsRunning;
    if (QSTUFF_Queue[0].timevalue <= t && running && GameState.CrosshairDrawn && GameState.CrosshairActive) {
        RemoveCrosshair();
        GameState.CrosshairActive = 0;
        ShowCursor();
    }
    while (QSTUFF_Queue[0].timevalue <= t && GameState.ClockOn && GameState.ClockIsRunning) {
        // Every call removes the head or marks it occurred (the next call
        // removes that one), so the pump moves on even past neighbours that
        // look alike. A head the executor did not take would be run for ever.
        Note("ExecuteQueueEntry");
        if (!ExecuteQueueEntry(0)) break;
        if (GameState.PumpInterrupted) break;
    }
}
