// The tracer: the traitor introduction, the tutorial messages, the tracer's voice, the alarm bar and the traitor's taunts.
#include "traitor/tracer.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/INIT.h"
#include "engine/READFLC.h"
#include "engine/TEXTBOX.h"
#include "engine/VEXILGUI.h"
#include "engine/gameconfig.h"
#include "engine/timers.h"
#include "platform/crand.h"
#include "platform/mw.h"
#include "shell/cabinet.h"
#include "shell/gamestate.h"
#include "shell/playerhistory.h"
#include "shell/screenmedia.h"
#include "shell/sectorscreens.h"
#include "shell/status.h"
#include "shell/voicequeue.h"
#include "sim/QSTUFF.h"
#include "sim/simport.h"
#include "traitor/VRELL.h"
#include "traitor/vrellcases.h"
#include "traitor/vrellmedia.h"
#include "traitor/vrellplot.h"
#include "traitor/vrellport.h"

// Palette indices of the alarm fill, one for each phase; the entry used is the phase minus one.
const uint8_t VRELL_AlarmColours[3] = {52, 249, 4};

// Phases 1, 2 and 3 take entries 0, 1 and 2. Any other phase, such as 0 or 4, takes entry 2, the
// same colour as phase 3.
uint8_t VrellAlarmColour()
{
    const int p = VRELL_State.Phase;
    return VRELL_AlarmColours[p >= 1 && p <= 3 ? p - 1 : 2];
}

// ---- the introduction --------------------------------------------------------------------

namespace {
// Each step answers true when the player cut the scene short.
struct TIntro {
    // The eight narration clips vv_01.cmp to vv_08.cmp, loaded by PlayVrellIntro. IntroScenes
    // starts them strictly in index order.
    TSampleHandle Clips[8];
    // A sound from the sound directory that plays while the first frame of the first flic fades
    // in. The scenes go on only after it ends.
    TSampleHandle Acclite;
    // The streamed flic that is open at the moment. IntroScenes swaps it from the first file to
    // the second, and PlayVrellIntro closes whatever is left open.
    TFlic* Flic = nullptr;

    // Any nonzero answer from PlayFlic counts as the player cutting the scene short.
    bool Play(int32_t frame) { return PlayFlic(Flic, frame, 0) != 0; }
    // A nonzero answer from the wait counts as a cut, just as in Play.
    bool Wait(TSampleHandle& h) { return WaitSample(&h, 1) != 0; }
    void Start(int k) { StartSample(&Clips[k]); }
};
} // namespace

// Answers true on a cut. Answers false when a flic cannot be opened or when every scene ran to its
// end. Each narration clip is started before its frames play, so voice and picture run together.
// Because of the short-circuit `||`, a cut during the frames skips the wait for the clip.
// PlayVrellIntro ignores the answer and cleans up in all three cases.
static bool IntroScenes(TIntro& s)
{
    const TFlicStreamSetting& fs = GameConfig.FlicSettings[3];
    std::string path = InDir(GameConfig.IntroDir, "vv_intro.flc");
    s.Flic = OpenFlic(path.c_str(), FLC_STREAM, fs.BufferBytes, 2.0f);
    if (!s.Flic) return false;
    RewindFlic(s.Flic);
    // The first frame is stepped with palette writing off, so its colours arrive only through the
    // fade-in below rather than at once. Both flags are put back before any later frame plays.
    FLC_WritePalette = 0;
    FLC_KeepPalette = 1;
    StepStreamedFlic(s.Flic);
    FLC_KeepPalette = 0;
    FLC_WritePalette = 1;
    StartSample(&s.Acclite);
    FadePaletteIn(FLC_PaletteCopy, FadeSteps);
    StartScreenMusic("ice1.cmp");
    if (s.Wait(s.Acclite)) return true;
    if (s.Play(10)) return true;
    s.Start(0);
    if (s.Play(170) || s.Wait(s.Clips[0])) return true;
    if (WaitSeconds(1.04f)) return true;
    s.Start(1);
    if (s.Play(252) || s.Wait(s.Clips[1])) return true;
    s.Start(2);
    if (s.Play(-1) || s.Wait(s.Clips[2])) return true;
    // The first flic is closed before the second one opens. If the second fails to open, s.Flic is
    // null, so PlayVrellIntro skips its own close.
    CloseFlic(s.Flic);
    path = InDir(GameConfig.IntroDir, "vv_intr2.flc");
    s.Flic = OpenFlic(path.c_str(), FLC_STREAM, fs.BufferBytes, 0.0f);
    if (!s.Flic) return false;
    RewindFlic(s.Flic);
    if (s.Play(10)) return true;
    s.Start(3);
    if (s.Play(80) || s.Wait(s.Clips[3])) return true;
    s.Start(4);
    if (s.Play(228) || s.Wait(s.Clips[4])) return true;
    if (WaitSeconds(2.0f)) return true;
    // The alarm strip lights up.
    VRELL_AlarmShown = 1;
    // The strip's picture is preloaded, drawn once at (10, 20) and closed at once. A file that
    // does not open only skips the picture, and the intro continues.
    path = InDir(GameConfig.IntroDir, "vv_alarc.flc");
    if (TFlic* alarm = OpenFlic(path.c_str(), FLC_PRELOAD, 0, 0.0f)) {
        SetFlicPosition(alarm, 10, 20);
        StepFlic(alarm);
        CloseFlic(alarm);
    }
    if (WaitSeconds(1.0f)) return true;
    s.Start(5);
    if (s.Play(335) || s.Wait(s.Clips[5])) return true;
    s.Start(6);
    if (s.Play(370) || s.Wait(s.Clips[6])) return true;
    s.Start(7);
    if (s.Play(-1) || s.Wait(s.Clips[7])) return true;
    return false;
}

// Saves the event mask, pauses the background flic and fades out. It then frees the automatic
// sample slots, loads the nine clips, runs the scenes and finally restores all of this. The master
// volume is read first and set again after each fade-out and stream stop, so later sound plays at
// the level it had before.
void PlayVrellIntro()
{
    const int mask = MW_GetEventMask();
    FlushEvents(-2);
    const uint8_t flic = PauseBackgroundFlic();
    const int32_t master = DBASE_MasterVolume;
    GameConfig.FadeSound = 1;
    FadePaletteOut(64);
    StopSoundStream(0, 0);
    FreeAllSamples(DBASE_FIRST_AUTO_SLOT);
    SetMasterVolume(master);
    HideCursor();
    ClearWholeScreen();
    TIntro s;
    // The name uses k + 1, so the files run from vv_01.cmp to vv_08.cmp. The fixed "0" in the
    // format gives two digits only for single-digit numbers.
    for (int k = 0; k < 8; k++) {
        ClearSampleHandle(&s.Clips[k]);
        char name[16];
        std::snprintf(name, sizeof name, "vv_0%d.cmp", k + 1);
        LoadSample(&s.Clips[k], 1, InDir(GameConfig.IntroDir, name).c_str(), 0, 0, SF_FREESAMPLE | SF_FREEDATA);
    }
    ClearSampleHandle(&s.Acclite);
    LoadSample(&s.Acclite, 1, InDir(GameConfig.SoundDir, "acclite.cmp").c_str(), 0, 0, SF_FREESAMPLE | SF_FREEDATA);
    TranscriptLine("traitor introduction");
    // The answer is ignored: the cleanup below runs the same way whether the intro finished, was
    // cut short or failed to open a flic.
    IntroScenes(s);
    // The end, also of a scene cut short.
    if (s.Flic) CloseFlic(s.Flic);
    // Every handle is stopped, including clips that a cut left unstarted.
    for (TSampleHandle& h : s.Clips) StopSample(&h, 0);
    StopSample(&s.Acclite, 0);
    MW_SetEventMask(mask);
    GameConfig.FadeSound = 1;
    FadePaletteOut(64);
    StopSoundStream(0, 0);
    SetMasterVolume(master);
    ResumeBackgroundFlic(flic);
    ShowCursor();
}

// ---- the tutorial messages ------------------------------------------------------------------

const char* const TRACER_MessageTexts[4][2] = {
    {"    If we're going to catch this VexilVrell you're going to have to use the tools I've set up for you. Learn "
     "how to use the \"Potential VexilVrell Targets\" filter. It is located to the left of the normal Filter "
     "buttons. Over the course of any investigation I will attempt to narrow down the possible countries which "
     "might be targeted by our close friend. It is encrypted and should be safe to use.",
     "    Keep track of how you are doing by checking the Virtual Host for your stats. To reach the Virtual Host, "
     "move your cursor to the lower left-hand corner of the screen and the Virtual Host will appear "
     "automatically."},
    {"    If you believe you know which country the VexilVrell may strike next, go to the Event Vortex and select "
     "that country using the Country Locator. Move forward or backward in time until you line up the Event Icon "
     "in the red circle. Click on the Event Icon for information about this event. Keep doing this until you are "
     "satisfied you have enough information.",
     nullptr},
    {"    When you have found a VexilVrell target country you need to begin an investigation to build a list of "
     "suspects. As multiple VexilVrell events happen, the investigations will start to reveal which advisors were "
     "involved in all of the suspicious events. This will point us straight to our suspected VexilVrell. Make "
     "sure you enter your suspects to fully utilize the NimbraNetwork.",
     nullptr},
    {"    Before you accuse your suspected VexilVrell, get as much background information as you can on your "
     "advisors. Be sure to check their Advisor Status in the Advisor Menu to see how they compare to your stats "
     "in the Virtual Host. Get familiar with the Top Secret Menu. This is where you will bring down the "
     "VexilVrell.",
     "    Our Communications from now on will be restricted to vital information. It is getting too dangerous on "
     "the NimbraNetwork for these entries. I'll be in touch. Good hunting."},
};

// Formats the text into at most 25 lines, 402 wide. The window is as wide as the longest line
// times 8 plus 28, and 10 pixels per line plus 50 high. For example, 12 lines with the longest at
// 50 characters give a window of 428 by 170. The window stays open until a key or click. The lines
// are freed even when no window could be made.
static void TracerWindow(const char* text, TSampleHandle* sound)
{
    char* lines[25] = {};
    const int32_t n = FormatTextBox(text, lines, 25, 402);
    const int w = LongestLine(lines, n) * 8 + 28;
    TWindow* win = NewWindow(0, 0, w, 10 * n + 50, 0, nullptr, nullptr);
    if (win) {
        SetWindowFlags(win, WIN_CENTRE);
        SetWindowColours(win, 3);
        OpenWindow(win);
        StartSample(sound);
        HideCursor();
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
        WindowText(win, 14, 14, "Tracer Data - Encrypted Link  (Your Eyes Only)", 4);
        // The title's underline covers seven eighths of the inner width. With w = 428 the inner
        // width is 400, so the line runs from 14 to 350.
        WindowLine(win, 14, 24, 7 * (w - 28) / 8, 24, 4);
        for (int32_t i = 0; i < n; i++) WindowText(win, 14, 36 + 10 * i, lines[i], 20);
        ShowCursor();
        WaitKeyOrClick(0);
        CloseWindow(win);
        FreeWindow(win);
    }
    FreeTextBoxLines(lines, 25);
}

// Message n maps to one player flag bit. The flag is set before the windows open, so a message
// that has started showing counts as seen. The function answers 1 only after the last window
// closes. The shared sound is faded if it is still playing and is always stopped.
int16_t ShowTracerMessage(int16_t n)
{
    if (n < 1 || n > 4) return 0;
    static const uint8_t bits[4] = {PLAYER_TRACER_MSG1, PLAYER_TRACER_MSG2, PLAYER_TRACER_MSG3, PLAYER_TRACER_MSG4};
    const uint8_t bit = bits[n - 1];
    // A message already seen answers 0 before any sound is loaded.
    if (INIT_Player.Flags & bit) return 0;
    FadeOutVoiceMessage();
    TSampleHandle sound;
    ClearSampleHandle(&sound);
    LoadSample(&sound, 1, InDir(GameConfig.SoundDir, "int1.cmp").c_str(), 0, 0, SF_FREESAMPLE | SF_FREEDATA);
    SetPlayerFlag(bit);
    TranscriptLine("tracer message " + std::to_string(n));
    TracerWindow(TRACER_MessageTexts[n - 1][0], &sound);
    // Messages 2 and 3 have a null second text, so they show a single window.
    if (TRACER_MessageTexts[n - 1][1]) TracerWindow(TRACER_MessageTexts[n - 1][1], &sound);
    if (IsSampleHandleSet(&sound) && !IsSampleDone(&sound)) FadeSample(&sound, 1000, 10);
    StopSample(&sound, 0);
    return 1;
}

// Builds a pending timer record for the queue, with the message number carried in ActingCountry. A
// negative delay is raised to 0, so the message is due at once. VVCaseId is -1, so
// RecomputeVrellAlarm never takes this entry for the alarm.
void QueueTracerMessage(int16_t n, int32_t seconds)
{
    TQueueRec q{};
    q.timevalue = QueueTimeAfter(VrellNow(), seconds > 0 ? seconds : 0);
    q.EventType = ET_VV_TIMER;
    q.eventcode = VVT_TRACER_MESSAGE;
    q.ActingCountry = n;
    q.VictimCountry = -1;
    q.RecordStatus = RS_PENDING;
    q.oldambition = 1.0f;
    q.oldethic = 6.0f;
    std::memset(q.WhoKnew, 0xFF, 3);
    q.Parent = -1;
    q.Probability = 1.0;
    q.VVCaseId = -1;
    AddQueueEntry(&q);
}

// First the system voice plays to its end and is stopped, then there is a half-second pause. After
// that the tracer clip is started and left playing in the caller's handle. RandomRange(1, 18)
// picks the clip: 1 to 11 give trancl1 to trancl11, and 12 to 18 give traver1 to traver7. For
// example, 14 gives traver3.cmp.
void PlayTracerVoice(TSampleHandle* handle)
{
    FadeOutVoiceMessage();
    TSampleHandle sys;
    ClearSampleHandle(&sys);
    LoadSample(&sys, 1, InDir(GameConfig.SysVoiceDir, "systrac1.cmp").c_str(), 0, 1, SF_FREESAMPLE | SF_FREEDATA);
    ShowVoiceSource(6);
    const int16_t n = RandomRange(1, 18);
    char name[24];
    if (n > 11) std::snprintf(name, sizeof name, "traver%d.cmp", n - 11);
    else std::snprintf(name, sizeof name, "trancl%d.cmp", n);
    ClearSampleHandle(handle);
    LoadSample(handle, 1, InDir(GameConfig.TracerDir, name).c_str(), 0, 0, SF_FREESAMPLE | SF_FREEDATA);
    WaitSample(&sys, 0);
    StopSample(&sys, 0);
    WaitSeconds(0.5f);
    StartSample(handle);
}

// ---- the alarm bar ------------------------------------------------------------------------------

int32_t VrellAlarmWidth(uint32_t now)
{
    // ALARM_FULL always answers 64. ALARM_EMPTY, or a deadline of 0 (no deadline), answers 0.
    // Otherwise the fill is 64 times the share of the window from AlarmStart to AlarmDeadline that
    // has passed, held within 0 to 64. The arithmetic is done in 64 bits, so a time before the
    // start gives a negative value instead of wrapping. For example, start 1000, deadline 1800 and
    // now 1400 give 64 × 400 / 800 = 32.
    const TVrellState& s = VRELL_State;
    if (s.AlarmMode == ALARM_FULL) return 64;
    if (s.AlarmMode == ALARM_EMPTY || s.AlarmDeadline == 0) return 0;
    const int64_t window = int64_t(s.AlarmDeadline) - s.AlarmStart;
    // A window without length is over at once.
    if (window <= 0) return 64;
    int64_t w = 64 * (int64_t(now) - s.AlarmStart) / window;
    if (w < 0) w = 0;
    return int32_t(w > 64 ? 64 : w);
}

// Blanks the rectangle from x 15 to 79, which is exactly the 64 pixels of a full fill. Nothing is
// drawn before the introduction has raised VRELL_AlarmShown.
void ClearVrellAlarmBar()
{
    if (!VRELL_AlarmShown) return;
    HideCursor();
    MW_PenColor(0);
    MW_PaintRect(15, 32, 79, 44);
    ShowCursor();
}

// The alarm strip's picture in the button images.
constexpr int ALARM_STRIP_IMAGE = 13;

// With clear set, it redraws the strip's picture at (3, 24) and blanks the bar. With fill set, it
// paints from x 15 to 15 plus the current width; for example, a width of 32 paints x 15 to 47. A
// width of 0 paints nothing. The colour is cut to 8 bits.
void DrawVrellAlarm(int16_t clear, int16_t fill, int16_t colour)
{
    if (!VRELL_AlarmShown) return;
    HideCursor();
    if (clear) {
        // The strip's picture around the bar.
        if (GUI_Images[ALARM_STRIP_IMAGE]) DrawRleImage(GUI_Images[ALARM_STRIP_IMAGE], 3, 24);
        MW_PenColor(0);
        MW_PaintRect(15, 32, 79, 44);
    }
    if (fill) {
        const int32_t w = VrellAlarmWidth(VrellNow());
        if (w > 0) {
            MW_PenColor(uint8_t(colour));
            MW_PaintRect(15, 32, 15 + w, 44);
        }
    }
    ShowCursor();
}

// Only sets a deadline when there is none, or moves it earlier; a later time is ignored. The start
// is reset to now, so the bar begins empty again. The midpoint is summed in 64 bits: t 3000 with
// now 1000 gives 2000. The bar is then redrawn in the current phase's colour.
void SetVrellAlarm(uint32_t t)
{
    TVrellState& s = VRELL_State;
    if (s.AlarmDeadline == 0 || s.AlarmDeadline > t) {
        const uint32_t now = VrellNow();
        s.AlarmDeadline = t;
        s.AlarmStart = now;
        s.AlarmMidpoint = uint32_t((int64_t(t) + now) / 2);
        DrawVrellAlarm(1, 1, VrellAlarmColour());
    }
}

// After sorting the queue and closing orphaned cases, it takes the first pending entry in queue
// order that is tied to a case. It skips the seed-espionage action and cases marked stopped. A
// case id that is no longer found is not skipped. Unlike SetVrellAlarm, this can move the deadline
// later. The bar is cleared but not redrawn. With no match, the deadline becomes 0, so the bar's
// width reads 0.
void RecomputeVrellAlarm()
{
    SortQueue();
    CloseOrphanedCases();
    TVrellState& s = VRELL_State;
    ClearVrellAlarmBar();
    for (int i = 0; i < QSTUFF_QueueCount; i++) {
        const TQueueRec& q = QSTUFF_Queue[i];
        if (q.RecordStatus != RS_PENDING || q.VVCaseId == -1) continue;
        if (q.EventType == ET_VV_ACTION && q.eventcode == VVC_SEED_ESPIONAGE) continue;
        const TVVEvent* c = FindVVEvent(q.VVCaseId);
        if (c && c->Stopped) continue;
        const uint32_t now = VrellNow();
        s.AlarmDeadline = q.timevalue;
        s.AlarmStart = now;
        s.AlarmMidpoint = uint32_t((int64_t(s.AlarmStart) + s.AlarmDeadline) / 2);
        s.AlarmFlag = 0;
        return;
    }
    s.AlarmDeadline = 0;
}

// ---- taunts -------------------------------------------------------------------------------------

const uint8_t VRELL_TauntCategories[] = {
    14, 2, 3, 7, 10, 15, 16, 18, 19, 20, 22, 23, 26, 27, 28,
    9,  3, 7, 8, 10, 12, 13, 20, 24, 25,
    5,  3, 6, 7, 10, 14,
    2,  9, 16,
    6,  1, 7, 8, 17, 19, 24,
    4,  2, 5, 11, 28,
    1,  4,
    1,  21,
};
// One bitmask per category. The longest list has 14 clips, so 32 bits are enough.
uint32_t VRELL_TauntUsed[VRELL_TAUNT_CATEGORIES];
// Indexed by the profile's ID in PlayAdvisorTaunt. An ID outside 0 to 9 uses the first entry.
const char* const VRELL_TauntFlicPrefixes[10] = {"or", "i", "d", "o", "v", "ew", "e", "s", "y", "h"};

// Skips each earlier list by its count plus one. Category 2 walks from offset 0 to 15 to 25, where
// the count byte is 5.
const uint8_t* TauntCategoryList(int16_t category)
{
    if (category < 0 || category >= VRELL_TAUNT_CATEGORIES) return nullptr;
    const uint8_t* list = VRELL_TauntCategories;
    for (int k = 0; k < category; k++) list += 1 + list[0];
    return list;
}

// Counts the clips not yet spoken. When none are left, it clears the mask and starts over. It then
// takes the pick-th unspoken clip and answers its clip number, not its index. For example,
// category 3 holds 9 and 16: with bit 0 already set, only index 1 is left, so the answer is 16 and
// the mask becomes full. The next call then resets the mask.
int16_t ChooseTauntClip(int16_t category)
{
    const uint8_t* list = TauntCategoryList(category);
    if (!list || list[0] == 0) return -1;
    const int n = list[0];
    uint32_t& used = VRELL_TauntUsed[category];
    int left = 0;
    for (int i = 0; i < n; i++)
        if (!(used & (1u << i))) left++;
    if (left == 0) {
        used = 0;
        left = n;
    }
    int pick = RandomRange(0, int16_t(left - 1));
    for (int i = 0; i < n; i++) {
        if (used & (1u << i)) continue;
        if (pick-- == 0) {
            used |= 1u << i;
            return list[1 + i];
        }
    }
    return -1; // not reached: pick is below the count of unused clips
}

// Builds the tail "vvt<N>.cmp" and hands it to AdvisorClip with the advisor's code.
static std::string TauntClip(const char* code, int16_t n)
{
    char tail[16];
    std::snprintf(tail, sizeof tail, "vvt%d.cmp", n);
    return AdvisorClip(code, tail);
}

// Does nothing while the traitor game is inactive. A roll of 1 to 80 out of 100 hands the taunt to
// PlayAdvisorTaunt for a random cabinet post 0 to 5, with a picture. Otherwise a random pool
// advisor speaks it as voice alone. Nothing is loaded when the pool is empty or the category has
// no clip.
void PlayVrellTaunt(int16_t category, int16_t leadIn)
{
    if (!VRELL_State.Active) return;
    const int16_t r = RandomRange(1, 100);
    if (r <= 80) {
        PlayAdvisorTaunt(CabinetProfile(RandomRange(0, 5)), category);
        return;
    }
    if (ADV_PoolCount <= 0) return;
    const int16_t who = RandomRange(0, int16_t(ADV_PoolCount - 1));
    const int16_t n = ChooseTauntClip(category);
    if (n < 0) return;
    TranscriptLine(std::string("taunt: ") + ADV_Pool[who].FileCode + " vvt" + std::to_string(n));
    TSampleHandle lead, taunt;
    ClearSampleHandle(&lead);
    ClearSampleHandle(&taunt);
    if (leadIn) {
        LoadSample(&lead, 1, InDir(GameConfig.SysVoiceDir, "syslead1.cmp").c_str(), 0, 1,
                   SF_FREESAMPLE | SF_FREEDATA);
        // The lead-in waits 1 to 14 times 500 ticks, running idle tasks meanwhile. For example, a
        // roll of 3 waits 1500 ticks.
        const int16_t pause = RandomRange(1, 14);
        WaitTicks(uint32_t(pause) * 500u, RunIdleTasks);
        SetPlayingSampleVolume(&lead, 0x3FFF);
    }
    LoadSample(&taunt, 1, TauntClip(ADV_Pool[who].FileCode, n).c_str(), 0, 1, SF_FREESAMPLE | SF_FREEDATA);
    WaitSample(&taunt, 1);
    StopSample(&taunt, 0);
    StopSample(&lead, 0);
}

// Turns status help off and pauses the background flic for the taunt, and saves the whole screen
// first. When the picture vvadvis\<prefix><0..21>.flc opens, for example prefix "o" for ID 3 with
// 7 drawn giving o7.flc, it fades that picture in, plays the clip and fades back to the saved
// screen. Without the picture it restores the screen directly. A category with no clip leaves the
// handle cleared, so only the picture shows.
void PlayAdvisorTaunt(TAdvisorProfile* profile, int16_t category)
{
    if (!VRELL_State.Active || !profile) return;
    GameState.StatusHelpOn = 0;
    const uint8_t flic = PauseBackgroundFlic();
    HideCursor();
    TSavedScreen saved;
    SaveWholeScreen(&saved);
    const int16_t n = ChooseTauntClip(category);
    TranscriptLine(std::string("taunt: ") + profile->FileID + " vvt" + std::to_string(n));
    TSampleHandle taunt;
    ClearSampleHandle(&taunt);
    if (n >= 0) LoadSample(&taunt, 1, TauntClip(profile->FileID, n).c_str(), 0, 0, SF_FREESAMPLE | SF_FREEDATA);
    const int prefix = profile->ID >= 0 && profile->ID < 10 ? profile->ID : 0;
    char name[40];
    std::snprintf(name, sizeof name, "vvadvis\\%s%d.flc", VRELL_TauntFlicPrefixes[prefix], RandomRange(0, 21));
    bool shown = false;
    if (TFlic* f = OpenFlic(InDir(GameConfig.DataDir, name).c_str(), FLC_PRELOAD, 0, 0.0f)) {
        if (VOICE_Sounding) FadeSample(&VOICE_Handle, 1000, 10);
        FadePaletteOut(FadeSteps);
        RewindFlic(f);
        ShowFrameFadeIn(f, FadeSteps);
        CloseFlic(f);
        shown = true;
    }
    StartSample(&taunt);
    WaitSample(&taunt, 0);
    StopSample(&taunt, 0);
    if (shown) {
        FadePaletteOut(FadeSteps);
        RestoreWholeScreen(&saved);
        FadePaletteIn(saved.Palette, FadeSteps);
    } else {
        RestoreWholeScreen(&saved);
    }
    ResumeBackgroundFlic(flic);
    RestorePalette();
    ShowCursor();
    GameState.StatusHelpOn = 1;
}
