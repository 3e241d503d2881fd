// Popularity changes, threshold warnings and the weekly popularity update.
#include "sim/POPWARN.h"

#include "engine/lowlevel.h"
#include "engine/gameconfig.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "shell/cabinet.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "shell/msgbox.h"
#include "engine/timers.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "engine/INTRFAC5.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/status.h"
#include "shell/voicequeue.h"
#include "sim/ELECTION.h"
#include "sim/QSTUFF.h"
#include "sim/simport.h"
#include "sim/simwork.h"
#include "shell/vrellstate.h"
#include "platform/crand.h"

int16_t MSG_PopularityColour = 20;

// Indexed by action reason 0 to 25 in ShowPopularityChange. With the U.S. LER at 0.80 and
// popularity at 60 the gap is 20, so a reason-0 change (limit 15) is dropped while a reason-12
// change (limit 60) goes ahead.
const int16_t PopularityLimits[26] = {15, 20, 10, 10, 10, 10, 10, 10, 5, 5, 5, 5, 60,
                                      40, 70, 80, 90, 20, 10, 40, 80, 100, 15, 45, 100, 100};

// Reasons below zero are the crisis and budget cases. Reasons 0 to 25 are action codes, with 25
// worded on its own. Reasons 50 to 52 are the advisor cases, which PopularityChangeText always
// words as a fall.
enum { REASON_CRISIS = -28, REASON_BUDGET = -27, REASON_OUSTED = 50, REASON_RESIGNED = 51, REASON_ACCUSED = 52 };

// Each of the three characters must be a letter or digit; the cast to unsigned char keeps isalnum
// defined for bytes above 127. The path joins GameConfig.AdvisorsDir, the code twice and n, so
// code "abc" with n 3 ends in "abc\abccos3.cmp".
std::string ChiefOfStaffClipPath(const char* code, int n)
{
    if (!code || std::strlen(code) != 3) return "";
    for (int i = 0; i < 3; ++i)
        if (!std::isalnum((unsigned char)code[i])) return "";
    return Fmt("%s%s\\%scos%d.cmp", GameConfig.AdvisorsDir, code, code, n);
}

// A text file's lines without their line ends, each cut to its buffer's size;
// false when the file does not open.
static bool ReadLines(const char* name, int count, const int* maxLen, std::vector<std::string>* out)
{
    // Exactly count lines are always produced: when fgets fails at the end of a short file, line
    // stays empty and an empty string is pushed.
    FILE* f = Dos_fopen(name, "rt");
    if (!f) return false;
    out->clear();
    char buf[512];
    for (int i = 0; i < count; ++i) {
        std::string line;
        if (std::fgets(buf, sizeof buf, f)) {
            line = buf;
            // A line longer than the buffer: drop the rest.
            while (!line.empty() && line.back() != '\n' && std::fgets(buf, sizeof buf, f)) {
                std::string more = buf;
                if (!more.empty() && more.back() == '\n') break;
            }
        }
        // Strips trailing CR and LF. A line holding only line ends gives npos here, and npos + 1
        // wraps to 0, so the whole line is erased.
        line.erase(line.find_last_not_of("\r\n") + 1);
        // A CR or LF left inside the line also ends it, and everything after it is cut.
        if (line.find_first_of("\r\n") != std::string::npos) line.erase(line.find_first_of("\r\n"));
        if ((int)line.size() > maxLen[i]) line.resize((size_t)maxLen[i]);
        out->push_back(line);
    }
    std::fclose(f);
    return true;
}

// The clips of one presentation; an interrupted wait ends it.
struct TClipPlayer {
    // The handle is meaningful only while Loaded is true.
    TSampleHandle Handle{};
    // Interrupted is sticky: once a wait is cut short, Play does nothing for the rest of this
    // player's life, although Start still loads clips.
    bool Loaded = false, Interrupted = false;

    void Start(int n)
    {
        // Any clip still loaded is stopped first, so the single handle is never loaded twice.
        Stop();
        TranscriptLine(Fmt("clip: cos%d", n));
        std::string path = ChiefOfStaffClipPath(AdvisorFileCode(POST_CHIEF_OF_STAFF), n);
        // An advisor code that fails ChiefOfStaffClipPath's check leaves Loaded false, and Wait
        // then returns at once.
        if (path.empty()) return;
        // Loaded becomes true only when LoadSample reports 0. A failed load is silent.
        Loaded = LoadSample(&Handle, 1, path.c_str(), 0, 1, 3) == 0;
    }
    void Wait()
    {
        // A nonzero result from WaitSample counts as the player cutting the presentation short.
        if (Loaded && WaitSample(&Handle, 1) != 0) Interrupted = true;
    }
    void Play(int n)
    {
        // After an interruption, every remaining clip of the presentation is skipped.
        if (Interrupted) return;
        Start(n);
        Wait();
    }
    void Stop()
    {
        // Loaded is cleared even when nothing was loaded, so Stop can be called any number of
        // times.
        if (Loaded) StopSample(&Handle, 0);
        Loaded = false;
    }
};

// Rule P: the clip on the popularity level, played by chance.
static void PopularityClip(TClipPlayer& clips, float old)
{
    // The band is chosen by the new popularity. Above 50, clip 18 plays when a draw from 0 to 99
    // is below 50. Above 30, clip 17 may play. At 30 or below, a clip from 14 upward always plays.
    float p = GameState.Popularity;
    if (p > 50.0f) {
        int16_t d = RandomRange(0, 99);
        if (d < 50) clips.Play(18);
    } else if (p > 30.0f) {
        // A fall from above 50 into the 30 to 50 band always plays clip 17. Otherwise it plays
        // only when a draw from 0 to 99 is below 75.
        bool play = old > 50.0f;
        if (!play) {
            int16_t d = RandomRange(0, 99);
            play = d < 75;
        }
        if (play) clips.Play(17);
    } else {
        // Clip 16 can be drawn only when popularity has reached exactly 0.
        int16_t n = p == 0.0f ? RandomRange(14, 16) : RandomRange(14, 15);
        clips.Play(n);
    }
}

// Rule P inside the larger presentation: always played.
static void PopularityClipAlways(TClipPlayer& clips)
{
    // The bands match PopularityClip, but no draw decides whether a clip plays.
    float p = GameState.Popularity;
    if (p > 50.0f) clips.Play(18);
    else if (p > 30.0f) clips.Play(17);
    else {
        // Here clip 16 can be drawn whenever popularity is above 0; at exactly 0 only 14 or 15 is
        // drawn.
        int16_t n = p > 0.0f ? RandomRange(14, 16) : RandomRange(14, 15);
        clips.Play(n);
    }
}

// A victim that fails ValidCountry prints as an empty name.
static std::string VictimName(int16_t victim) { return ValidCountry(victim) ? CountryName(victim) : ""; }

std::string PopularityChangeText(const std::vector<std::string>& L, int16_t reason, int16_t victim, int delta,
                                 int size, int level, float old, float now)
{
    // The closing follows the level; level 3, for example, uses L[16].
    const std::string& C = L[13 + (size_t)level];
    const char* q = "\"";
    if (delta < 0 || delta > 0) {
        bool fall = delta < 0;
        const std::string& opening = L[fall ? 0 : 1];
        // A fall of size 2 uses L[5], and a rise of size 2 uses L[10].
        const std::string& phrase = L[(fall ? 3 : 8) + (size_t)size];
        const char* stop = fall ? "." : "!";
        // The whole message sits in double quotes, and %.0f rounds the percentages, so 62.4 prints
        // as 62%.
        std::string head = Fmt("%s%-s %-s from %.0f%% to %.0f%%%s  ", q, opening.c_str(), phrase.c_str(), (double)old,
                               (double)now, stop);
        switch (reason) {
        case REASON_CRISIS:
            return head + Fmt(fall ? "That crisis hurt your popularity.  %-s%s"
                                   : "Americans liked your handling of that crisis.  %-s%s",
                              C.c_str(), q);
        case REASON_BUDGET:
            return head + Fmt(fall ? "Americans are obviously upset by your budget.  %-s%s"
                                   : "Americans must like your handling of the budget.  %-s%s",
                              C.c_str(), q);
        default: break;
        }
        // Action reasons use L[18 + reason], or L[43 + reason] when the U.S. is the victim,
        // followed by the victim's name. Reason 3 against another country, for example, reads
        // L[21].
        if (reason >= 0 && reason <= 25) {
            std::string a;
            if (reason == 25)
                a = fall ? "Citizens are concerned about your troop deployment in "
                         : "Citizens are pleased with your troop deployment in ";
            else
                a = L[(victim == US_COUNTRY ? 43 : 18) + (size_t)reason];
            return head + Fmt("%-s %-s.  %-s%s", a.c_str(), VictimName(victim).c_str(), C.c_str(), q);
        }
        // Any other reason outside 50 to 52 gets a general sentence. The advisor reasons fall
        // through to the block below, which words them as a fall.
        if (reason < 50 || reason > 52)
            return head + Fmt(fall ? "It appears that the public is losing confidence in your abilities.  %-s%s"
                                   : "Americans apparently feel that their lives are improving.  %-s%s",
                              C.c_str(), q);
    }
    // The advisor reasons use the fall's form whatever the change.
    if (reason >= 50 && reason <= 52) {
        const std::string& opening = L[0];
        const std::string& phrase = L[3 + (size_t)size];
        // Reason 52 is the failed accusation, 50 the ouster, and 51 the resignation.
        const char* tail = reason == REASON_ACCUSED
                               ? "It appears that the trial, and resulting failed accusation of your advisor, caused "
                                 "substantial concern among the populace."
                           : reason == REASON_OUSTED
                               ? "It appears that the ouster of your advisor caused substantial concern among the "
                                 "populace."
                               : "It appears that the trial, and subsequent resignation, of your advisor caused "
                                 "substantial concern among the populace.";
        // Unlike the other forms, this one adds no level closing from L[13..17].
        return Fmt("%s%-s %-s from %.0f%% to %.0f%%.  %-s%s", q, opening.c_str(), phrase.c_str(), (double)old,
                   (double)now, tail, q);
    }
    // No change.
    switch (reason) {
    // With no change, the message gives only the current popularity after L[2], then a tab and the
    // reason's sentence.
    case REASON_CRISIS: return Fmt("%sAmericans hardly noticed that crisis.  %-s%s", q, C.c_str(), q);
    case REASON_BUDGET:
        return Fmt("%sAmericans do not feel any differently about your budgetary policies.  %-s%s", q, C.c_str(), q);
    default: break;
    }
    if (reason >= 0 && reason <= 25) {
        std::string a = reason == 25 ? "Americans have ignored your troop deployment in the area around"
                                     : L[(victim == US_COUNTRY ? 43 : 18) + (size_t)reason];
        return Fmt("%s%-s %.0f%%.\t%-s %-s.  %-s%s", q, L[2].c_str(), (double)now, a.c_str(),
                   VictimName(victim).c_str(), C.c_str(), q);
    }
    return Fmt("%s%-s %.0f%%.\tAmericans seem to be waiting for your next move as President.  %-s%s", q,
               L[2].c_str(), (double)now, C.c_str(), q);
}

// Line limits follow the layout of PopularityChangeText's L: 88 for the openings, 28 for the size
// phrases, 255 for the closings, 68 for foreign action texts and 72 for U.S. ones.
static const int POPDSC_MAX[68] = {
    88,  88,  88,  28,  28,  28,  28,  28,  28,  28,  28,  28,  28,  255, 255, 255, 255,
    255, 68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,
    68,  68,  68,  68,  68,  68,  68,  68,  68,  72,  72,  72,  72,  72,  72,  72,  72,
    72,  72,  72,  72,  72,  72,  72,  72,  72,  72,  72,  72,  72,  72,  72,  72,  72,
};

bool ReadPopularityTexts(std::vector<std::string>* out)
{
    // The file name is opened through Dos_fopen as given, with no directory prefix.
    return ReadLines("popdsc01.txt", POPULARITY_TEXT_LINES, POPDSC_MAX, out);
}

// Every exit of ShowPopularityChange after the busy cursor (shape 7) has been set comes here,
// which restores cursor 0 and runs IdleHook.
static void Finish()
{
    SetCursorShape(0);
    IdleHook();
}

// Applies a hit, a percentage of current popularity clamped to ±100, and presents it. Any
// whole-point change gets a history record and a status line. A message box with voice clips
// follows only for a change of 5 or more points, or 3 or more in the war room. The third parameter
// is not read.
void ShowPopularityChange(uint32_t time, int32_t parent, int32_t, double probability, int16_t caseId, int16_t hit,
                          int16_t reason, int16_t victim)
{
    // While the Chief of Staff is out of office the change is lost.
    if (ADV_Cabinet[POST_CHIEF_OF_STAFF]->Condition > 0) return;
    FadeOutVoiceMessage();
    SetCursorShape(7);
    double h = hit;
    // In debug mode every hit is logged. A fall that arrives while popularity is below 20 first
    // resets popularity to 50.
    if (GameState.DebugLogsOn) {
        std::string date = GameDateText();
        std::string line =
            reason == REASON_BUDGET
                ? Fmt("%d%% pop hit due to budget. date&time= %-s\n\r", hit, date.c_str())
                : Fmt("%d%% pop hit, reason=%d, victim=%-s, date&time=%-s\n\r", hit, reason,
                      VictimName(victim).c_str(), date.c_str());
        AppendPopDebug(line.c_str());
        if (h < 0 && GameState.Popularity < 20.0f) {
            DrawText(2, 348, "POPULARITY BOOSTED!", 20);
            GameState.Popularity = 50.0f;
        }
    }
    // Popularity is held at 99 before the hit, so any rise at 99 is ignored entirely.
    if (GameState.Popularity > 99.0f) GameState.Popularity = 99.0f;
    if (h > 0 && GameState.Popularity >= 99.0f) return Finish();
    // Only rises are scaled by the Vrell factor, and only while that state is active and its hook
    // is set.
    if (VRELL_State.Active && h > 0 && SIM_Port.VrellPopularityFactor) h *= SIM_Port.VrellPopularityFactor();
    if (h < -100) h = -100;
    if (h > 100) h = 100;
    if (h == 0) return Finish();
    // Rises are scaled by the room left below 100: at 60, a hit of 10 becomes 4. Falls are not
    // scaled.
    if (h > 0) h = h * (100.0 - GameState.Popularity) / 100.0;
    float old = GameState.Popularity;
    uint8_t cb[COUNTRY_REC_BYTES];
    // When the U.S. country record can't be read, the change is dropped with no message.
    if (!ReadDataRecord(COUNTRY_FILE, cb, US_COUNTRY)) return Finish();
    TCountryRecord us;
    DecodeCountryRecord(cb, &us);
    // Action reasons are dropped when popularity and LER × 100 differ by more than that reason's
    // entry in PopularityLimits.
    if (reason >= 0 && reason <= 25 && std::abs(TruncI32(us.LER * 100.0 - old)) > PopularityLimits[reason])
        return Finish();
    // The hit is a percentage of the current value: popularity 60 with h 4 gives 62.4.
    double np = GameState.Popularity * (h + 100.0) / 100.0;
    GameState.Popularity = (float)Clamp(np, 0.0, 100.0);
    // Adding 0.5 before truncating rounds the change to whole points: 62.4 − 60 + 0.5 = 2.9, which
    // gives a delta of 2.
    int delta = TruncI32(GameState.Popularity - old + 0.5);
    if (delta != 0) {
        // Only a change of at least one whole point is recorded. EventId −1 lets AddHistory assign
        // the next id, and all three WhoKnew bytes are set to 255.
        THistoryRec r{};
        // History times count from GAME_EPOCH.
        r.Time = (uint32_t)(time - (uint32_t)GAME_EPOCH);
        r.EventCode = 0;
        r.CausedBy = reason;
        r.HappenedTo = victim;
        r.ResultCode = 1;
        r.EventType = ET_POPULARITY_HIT;
        r.Damage = delta;
        r.EventId = -1;
        std::memset(r.WhoKnew, 255, 3);
        r.Parent = parent;
        r.Probability = probability;
        r.VVCaseId = caseId;
        AddHistory(&r);
        std::string st = Fmt("%s move in Popularity to %.0f%%", delta > 0 ? "Positive" : "Negative",
                             (double)GameState.Popularity);
        TranscriptLine("status: " + st);
        ShowStatusText(1, st.c_str(), 0);
        HoldStatusText(1, 3000);
    }
    TClipPlayer clips;
    int ad = delta < 0 ? -delta : delta;
    // A change under 3 points gets at most one rule-P clip and no message box.
    if (ad < 3) {
        PopularityClip(clips, old);
        clips.Stop();
        return Finish();
    }
    if (ad < 5 && !GameState.InWarRoom) return Finish();

    // The opening clip (2 for a rise, 1 for a fall) starts before the texts are read, so it plays
    // while the box is built.
    if (h > 0) {
        clips.Start(2);
    } else {
        if (VRELL_State.Active) {
            CallHook(SIM_Port.PlayVrellTaunt, 2, 0);
            WaitSeconds(1.0f);
        }
        clips.Start(1);
    }
    std::vector<std::string> L;
    // A missing popdsc01.txt ends the program with code 31.
    if (!ReadPopularityTexts(&L)) ExitProgram(31);
    int size = 0;
    if (delta != 0) {
        // The size comes from the scaled h. For h = 4, 4 / 3 + 0.5 = 1.83, which truncates to size
        // 1. Any h of 10.5 or more reaches the cap of 4.
        int s = std::abs(TruncI32(h / 3.0 + 0.5));
        size = s > 4 ? 4 : s;
    }
    float p = GameState.Popularity;
    // The level comes from the new popularity: 25 gives level 2, and 50 or more gives level 4.
    int level = p < 10 ? 0 : p < 20 ? 1 : p < 30 ? 2 : p < 50 ? 3 : 4;
    std::string text = PopularityChangeText(L, reason, victim, delta, size, level, old, p);
    SetCursorShape(0);
    TranscriptLine("message: " + text);
    TWindow* box = ShowMessageBox(text.c_str(), -100.0f, (uint8_t)(MSG_PopularityColour & 0xFF), 0);
    // The opening clip plays out, or is interrupted, while the box is on screen.
    clips.Wait();
    int second = 0;
    // A second clip depends on the change in points: above 6 one of 11 to 13; 5 or 6 one of 9 to
    // 10; −4 to −6 one of 4 to 5; −7 or below one of 6 to 8. Any other value plays none.
    if (delta > 6) second = RandomRange(11, 13);
    else if (delta >= 5) second = RandomRange(9, 10);
    else if (delta >= -6 && delta <= -4) second = RandomRange(4, 5);
    else if (delta <= -7) second = RandomRange(6, 8);
    if (second) clips.Play(second);
    // Changes of more than 5 points also get the rule-P clip, with no chance draw.
    if (ad > 5) PopularityClipAlways(clips);
    // Each reason below 50 adds clip reason + 19, so action 3, for example, plays clip 22.
    if (reason < 50) clips.Play(reason + 19);
    // The box stays up for GameState.MessageSeconds after the clips, then is closed and freed.
    WaitSeconds((float)GameState.MessageSeconds);
    if (box) {
        CloseWindow(box);
        FreeWindow(box);
    }
    clips.Stop();
    Finish();
}

void ShowPendingPopularityChange()
{
    // Nothing happens when no change is pending; otherwise the oldest one is taken off the pending
    // list.
    if (!TakePendingPopularity()) return;
    const TPendingPopularity& p = QSTUFF_PendingPopularity;
    // The stored EventId fills the third parameter, which ShowPopularityChange does not read.
    ShowPopularityChange(p.Time, p.Parent, p.EventId, p.Probability, p.CaseId, p.Percent, p.Reason,
                         p.Country);
}

// All 24 warning lines are capped at 116 characters.
static const int WRNDSC_MAX[24] = {116, 116, 116, 116, 116, 116, 116, 116, 116, 116, 116, 116,
                                   116, 116, 116, 116, 116, 116, 116, 116, 116, 116, 116, 116};

// The level, 1 to 4, picks the wording, and 0 picks a fixed one. warned is the country addressed
// and victim the country named at the end. oldAmbition and oldEthic are the warned country's
// figures from when the warning was planned.
void ShowThresholdWarning(int16_t level, int16_t warned, int16_t victim, float oldAmbition, float oldEthic)
{
    // An out-of-range level or an invalid country shows nothing.
    if (level < 0 || level > 4 || !ValidCountry(warned) || !ValidCountry(victim)) return;
    uint8_t nb[NUMBERS_REC_BYTES];
    // A missing numbers record ends the program with code 37.
    if (!ReadDataRecord(NUMBERS_FILE, nb, warned)) ExitProgram(37);
    TCountryNumbers n;
    DecodeCountryNumbers(nb, &n);
    double dA = (double)oldAmbition - n.Ambition;
    // This is the relative change since the warning was planned. With an old value of 0, a fall
    // counts as a full change and anything else as none. For example, ambition falling from 4 to
    // 3.7 gives dA 0.3 and rA 0.075.
    double rA = oldAmbition == 0 ? (dA > 0 ? 1.0 : 0.0) : std::fabs(dA / oldAmbition);
    double dE = (double)oldEthic - n.Ethic;
    double rE = oldEthic == 0 ? (dE > 0 ? 1.0 : 0.0) : std::fabs(dE / oldEthic);
    // Clearly less ambitious or more ethical since the warning was planned.
    if ((rA > 0.05 || rE > 0.05) && (dA > 0 || dE < 0)) return;
    SetCursorShape(7);
    std::vector<std::string> W;
    // A missing wrndsc01.txt ends the program with code 22.
    if (!ReadLines("wrndsc01.txt", 24, WRNDSC_MAX, &W)) ExitProgram(22);
    int a, b, c;
    switch (level) {
    case 1: a = RandomRange(0, 1); b = RandomRange(4, 5); c = RandomRange(8, 9); break;
    case 2: a = RandomRange(2, 3); b = RandomRange(6, 7); c = RandomRange(10, 11); break;
    case 3: a = RandomRange(12, 13); b = RandomRange(16, 17); c = RandomRange(20, 21); break;
    case 4: a = RandomRange(14, 15); b = RandomRange(18, 19); c = RandomRange(22, 23); break;
    default: a = 0; b = 4; c = 8; break;
    }
    // The sentence reads: part a, the warned country, part b, part c, then the victim.
    std::string text = Fmt("\"%-s %-s.  %-s  %-s %-s.\"", W[(size_t)a].c_str(), CountryName(warned),
                           W[(size_t)b].c_str(), W[(size_t)c].c_str(), CountryName(victim));
    TranscriptLine("warning: " + text);
    // A warning addressed to the U.S. uses colour 20; any other uses MSG_ForeignColour.
    int16_t colour = warned == US_COUNTRY ? 20 : MSG_ForeignColour;
    ShowMessageBox(text.c_str(), (float)GameState.MessageSeconds, (uint8_t)(colour & 0xFF), 0);
    WaitSeconds((float)GameState.MessageSeconds);
    if (VORTEX_NoticeWindow) CloseWindow(VORTEX_NoticeWindow);
    SetCursorShape(0);
    IdleHook();
}

// ---- the weekly popularity change -------------------------------------------------------

void UpdatePopularity(int32_t parent)
{
    // Both records come back in buffers that the call allocates; each is freed once decoded. A
    // missing record is fatal.
    uint8_t* strategyBytes = ReadDataRecord(STRATEGY_FILE, nullptr, US_COUNTRY);
    if (!strategyBytes) OopsExit("INTRFAC5:UPDATEPOPULARITY(0)");
    uint8_t* numbersBytes = ReadDataRecord(NUMBERS_FILE, nullptr, US_COUNTRY);
    if (!numbersBytes) OopsExit("INTRFAC5:UPDATEPOPULARITY(1)");
    TCountryStrategy strategy;
    TCountryNumbers numbers;
    DecodeCountryStrategy(strategyBytes, &strategy);
    DecodeCountryNumbers(numbersBytes, &numbers);
    FreeMemory(strategyBytes);
    FreeMemory(numbersBytes);

    // Only the nuclear threat anxiety enters, five times over.
    double base = 100.0 - (5.0 * strategy.NuclearThreatAnxiety + numbers.SocialOutcry) / 6.0;
    // Without the U.S. summary, quality of life and LER count as 0.
    double qol = CUR_USSummary ? CUR_USSummary->QualityOfLife : 0.0;
    double ler = CUR_USSummary ? CUR_USSummary->LER : 0.0;
    // Popularity moves 10% of the way toward the mean of QoL × 100, LER × 100 and base. For
    // example, QoL 0.6, LER 0.5, base 70 and popularity 50 give 0.1 × 60 + 0.9 × 50 = 51.
    double target = ((qol * 100.0 + ler * 100.0 + base) / 3.0) * 0.1 + GameState.Popularity * 0.9;
    int16_t swing = RandomRange(1, 7);
    // swing − 4 adds between −3 and +3, so a target of 51 becomes 48 to 54, and the truncated
    // change ranges from −2 to 4.
    double now = target + swing - 4;
    if (now < 0.0) now = 0.0;
    if (now > 100.0) now = 100.0;
    int16_t change = static_cast<int16_t>(std::trunc(now - GameState.Popularity));

    // The change is delivered 1 to 120 hours from now, and QueueTimeAfter caps the time at the
    // queue's last time.
    int16_t hours = RandomRange(1, 120);
    TQueueRec rec{};
    rec.timevalue = QueueTimeAfter(NowTime(), int64_t(hours) * 3600);
    rec.EventType = ET_POPULARITY_HIT;
    rec.eventcode = change;
    rec.ActingCountry = -1;
    rec.VictimCountry = US_COUNTRY;
    rec.RecordStatus = RS_PENDING;
    // The current ambition and ethic fill the fields that QueueEntryPasses requires to lie within
    // 1 to 6.
    rec.oldambition = numbers.Ambition;
    rec.oldethic = numbers.Ethic;
    rec.HoldAmount = 0;
    rec.WhoKnew[0] = rec.WhoKnew[1] = rec.WhoKnew[2] = 0xFF;
    rec.Parent = parent;
    rec.Probability = 1.0;
    rec.VVCaseId = -1;
    rec.CrisisResponses = 0;
    // AddQueueEntry may apply a change worth less than one point at once instead of queuing it.
    AddQueueEntry(&rec);
}
