// Elections and the watch over a low popularity.
#include "sim/ELECTION.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/VEXILGUI.h"
#include "sim/simport.h"
#include "platform/dos.h"
#include "platform/dtime.h"
#include "platform/fatal.h"
#include "shell/curcountry.h"
#include "shell/gamestate.h"
#include "sim/simwork.h"
#include "platform/crand.h"

void IdleHook() {}

// The 24-character date text of a time on the GAME_EPOCH scale.
static std::string DateText(int64_t t)
{
    TRtTm tm;
    Rt_LocalTimeR((RtTime)t, &tm);
    char out[25];
    Rt_FormatDate24(&tm, out);
    return std::string(out, strnlen(out, 24));
}

int16_t DaysToElection()
{
    // Wide arithmetic: game dates pass the end of 32-bit time in 2038.
    int64_t target = (int64_t)GAME_EPOCH + (int64_t)GameState.GameSeconds - 86400;
    // The election days the count steps through from 1988 on are the same
    // on every call: they are kept, so that a late game does not walk every
    // four years since 1988 again each day. They follow the time zone of
    // the date texts, so a change of TZ starts them afresh.
    struct TStep {
        int64_t T, E; // t after the step, and the election day it leads to
    };
    static std::vector<TStep> steps;
    static std::string zone;
    const char* tz = std::getenv("TZ");
    const std::string z = tz ? std::string("=") + tz : std::string();
    if (steps.empty() || z != zone) {
        zone = z;
        steps.assign(1, TStep{594374400, 594374400}); // Tuesday 1 November 1988, 08:00 UTC
    }
    while (steps.back().E < target) {
        int64_t t = steps.back().T + 126230400; // 1461 days
        if (DateText(t).compare(21, 3, "000") == 0) t -= 86400;
        int64_t e = t;
        while (DateText(e).compare(4, 3, "Nov") != 0) e += 86400;
        while (DateText(e).compare(0, 3, "Tue") != 0) e += 86400;
        steps.push_back(TStep{t, e});
    }
    int64_t e = steps.back().E;
    for (const TStep& s : steps)
        if (s.E >= target) {
            e = s.E;
            break;
        }
    return (int16_t)((e - target) / 86400);
}

void AppendPopDebug(const char* line)
{
    FILE* f = Dos_fopen("popdebug.out", "at");
    if (!f) return;
    std::fputs(line, f);
    std::fclose(f);
}

void CheckElectionDay(uint8_t act)
{
    IdleHook();
    int16_t d = DaysToElection();
    if (!GameState.ElectionsOn || d != 0 || !act) return;
    float p = GameState.Popularity;
    bool won;
    if (p >= 50.0f) {
        won = true;
    } else if (p >= 40.0f) {
        int16_t r = RandomRange(1, 100);
        won = r <= (p - 40.0) * 10.0;
    } else {
        won = false;
    }
    TranscriptLine(won ? "election: re-elected" : "election: lost");
    HideCursor();
    if (won) CallHook(SIM_Port.ReElectedCinematic, 1);
    else CallHook(SIM_Port.LostElectionCinematic, 0);
    // Hidden only while the film plays: a re-elected President plays on.
    ShowCursor();
    // The presidency cannot run past the election of 2092.
    if (DateText((int64_t)GAME_EPOCH + GameState.GameSeconds).compare(21, 3, "092") == 0) ExitProgram(12345);
}

void CheckElectionDay() { CheckElectionDay(1); }

void CheckElectionDayEarlier() { CheckElectionDay(1); }

void DrawElectionDate()
{
    std::string text = DateText((int64_t)GAME_EPOCH + GameState.GameSeconds);
    HideCursor();
    TMwPortState saved;
    MW_SavePortState(&saved);
    MW_BackColor(0);
    MW_EraseRect(107, 46, 497, 58);
    MW_SetTextAlign(MW_ALIGN_CENTER, MW_ALIGN_BASELINE);
    MW_FillPattern(MW_PATTERN_SOLID);
    MW_PenColor(20);
    MW_MoveTo(301, 55);
    MW_DrawString(text.c_str());
    MW_RestorePortState(&saved);
    ShowCursor();
}

int ReadEogLine(int n, char* out, int size)
{
    if (size <= 0) return 0;
    out[0] = 0;
    FILE* f = Dos_fopen("eogdat.fil", "rt");
    if (!f) return 0;
    std::string line;
    int at = 0, c;
    bool found = false;
    while ((c = std::fgetc(f)) != EOF) {
        if (c == '\n') {
            if (at++ == n) {
                found = true;
                break;
            }
            line.clear();
        } else if (c != '\r') {
            line += (char)c;
        }
    }
    if (!found && at == n && !line.empty()) found = true; // a last line without its end
    std::fclose(f);
    if (!found) return 0;
    std::snprintf(out, (size_t)size, "%s", line.c_str());
    return 1;
}

void WatchPopularity()
{
    IdleHook();
    if (GameState.Popularity >= 20.0f) return;
    if (GameState.DebugLogsOn) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "Popularity has just fallen below 15%% to %.1f%%.  Current date & time = %-s.\n\r",
                      (double)GameState.Popularity, GameDateText().c_str());
        AppendPopDebug(line);
        GameState.Popularity = 34.0f;
    }
    int16_t r = RandomRange(1, 100);
    if (r >= 100.0 - GameState.Popularity * 2.0) return;
    double ethic = CUR_USSummary ? CUR_USSummary->Ethic : 0.0;
    double x = ethic * 15.0 + GameState.Popularity + 5.0;
    HideCursor();
    int16_t d = RandomRange(1, 50);
    if (x >= d) {
        TranscriptLine("presidency: removed from office");
        CallHook(SIM_Port.RemovedFromOfficeCinematic, 0);
    } else {
        TranscriptLine("presidency: assassinated");
        GAME_EndReason = US_COUNTRY;
        CallHook(SIM_Port.AssassinatePlayer, 0);
    }
    ShowCursor();
}
