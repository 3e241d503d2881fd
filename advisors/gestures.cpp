// The advisor's gestures, his voice, the interrupt clip's window, his
// scripted cinematics and his stance on an action.
#include "advisors/gestures.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "advisors/ADVISOR2.h"
#include "engine/CINEMA.h"
#include "engine/INIT.h"
#include "engine/INTRFAC5.h"
#include "engine/mediapath.h"
#include "engine/READFLC2.h"
#include "engine/VEXILGUI.h"
#include "engine/rleimage.h"
#include "engine/sosui.h"
#include "engine/timers.h"
#include "platform/crand.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "platform/plat.h"
#include "sectors/sectorbar.h"
#include "shell/gamestate.h"
#include "shell/screenmedia.h"
#include "sim/assess.h"

// Clip numbers whose file name carries '_' in place of the advisor's handedness letter;
// GestureClipPath checks every entry, so order does not matter.
const uint8_t TWO_HANDED_CLIPS[TWO_HANDED_CLIP_COUNT] = {41, 47, 48, 49, 50, 52, 53, 55, 58, 60, 64, 65};
// Indexed by action 0..24 (AdvisorStance refuses any other action) and read only for assessment
// class -1. Example: with Ethic 4.0 or more, action 24 (value 6) gives stance 1 or 2, while action
// 10 (value 2) gives 4 or 5.
const uint8_t STANCE_SEVERITY[25] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 3, 2, 3, 4, 5, 0, 0, 2, 4, 5, 0, 3, 6};

// The single open gesture clip. Set it only through SetGestureFlic, so that idle-flic slot 2
// always names the same clip.
TFlic* ADV_GestureFlic = nullptr;
// The profile and read position of the non-blocking player. StepGesture advances ADV_GestureScript
// past each code it uses, and nullptr means no script is running.
TAdvisorProfile* ADV_GestureProfile = nullptr;
const char* ADV_GestureScript = nullptr;
// SOSClock time at which a wait code (1..25) of the running script ends; 0 means no wait is
// pending. Example: code 5 puts it 1000 ticks ahead.
uint32_t ADV_GestureResume = 0;
// A script's sound cues are kept only while this is 1.
uint8_t ADV_GestureSound = 1;
// The sound cue still waiting for a clip to bind to. StepGesture carries it from one call to the
// next.
int32_t ADV_GestureSoundCue = -1;
// 0 means gestures run. Each pause lowers the count, so nested pauses must each be undone before
// gestures resume.
int8_t ADV_GesturePauseCount = 0;
// Whether the clip was playing when gestures were paused, so that resuming restores it.
uint8_t ADV_GestureWasPlaying = 0;
uint8_t ADV_GesturesOn = 1;
// Ticks of no script and no left press before an idle gesture plays; ADV_IdleGestureDue holds the
// resulting SOSClock time.
int32_t ADV_IdleGestureDelay = 7000;
uint32_t ADV_IdleGestureDue = 7000;
TSampleHandle ADV_Voice = {-1, 255};
// The advisor on screen. StepGesture, FinishGesture and the idle gesture do nothing while this is
// null.
TAdvisorProfile* ADV_CurrentAdvisor = nullptr;

// Keeps the gesture global and idle-flic slot 2 pointing at the same clip, so whatever steps the
// idle flics drives the gesture clip.
static void SetGestureFlic(TFlic* f)
{
    ADV_GestureFlic = f;
    GUI_IdleFlics[2] = f;
}

// With no clip open, this only clears both references.
void CloseGestureFlic()
{
    if (ADV_GestureFlic) CloseFlic(ADV_GestureFlic);
    SetGestureFlic(nullptr);
}

// Drops every global reference to p. Stopping its script also closes its clip, so neither player
// touches p afterwards.
void ForgetAdvisorOnScreen(const TAdvisorProfile* p)
{
    if (!p) return;
    if (ADV_GestureProfile == p) {
        ADV_GestureProfile = nullptr;
        ADV_GestureScript = nullptr;
        CloseGestureFlic();
    }
    if (ADV_CurrentAdvisor == p) ADV_CurrentAdvisor = nullptr;
}

// ---- the gesture file -------------------------------------------------------------------

void GestureClipPath(const TAdvisorProfile* p, int clip, char* out, size_t size)
{
    // A bad advisor code or a clip outside 0..99 gives an empty path, which callers test through
    // path[0]. The range keeps %02d at two digits.
    if (!AdvisorCodeIsSafe(p->FileID) || clip < 0 || clip > 99) {
        if (size) out[0] = 0;
        return;
    }
    bool twoHanded = false;
    for (uint8_t c : TWO_HANDED_CLIPS)
        if (c == clip) twoHanded = true;
    // Example: FileID "ab", clip 7, Handedness 'L', Legs 'S' gives "<AdvisorsDir>ab\ab07_LS.flc".
    // Clip 41 is two-handed and gives "ab41__S.flc".
    std::snprintf(out, size, "%s%s\\%s%02d_%c%c.flc", GameConfig.AdvisorsDir, p->FileID, p->FileID, clip,
                  twoHanded ? '_' : p->Handedness, p->Legs);
}

// A null pool is ignored. Slots never filled are null, because the pool is value-initialised.
void FreeGesturePool(TGesturePool* pool)
{
    if (!pool) return;
    // A pool starts empty and a damaged profile's counts may be anything:
    // every script place is freed, not as many as the counts claim.
    for (char* script : pool->Scripts) std::free(script);
    delete pool;
}

// Returns 1 when the gestures are loaded (now or earlier) and 0 otherwise. The whole file is read
// into memory, then five labelled sections are parsed in a fixed order.
int LoadAdvisorGestures(TAdvisorProfile* p)
{
    if (p->GesturesLoaded) return 1;
    char path[80];
    AdvisorTextPath(path, sizeof path, "gest", p->FileID);
    // An empty path from AdvisorTextPath counts as a missing file.
    FILE* f = path[0] ? Dos_fopen(path, "rt") : nullptr;
    if (!f) return 0;
    std::string text;
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
    std::fclose(f);

    // Section k must carry label k, and the pool parsed under it becomes GesturePools[k].
    static const char* const labels[ADV_GESTURE_POOLS] = {"MOST OPEN:", "NEUTRAL:", "MOST CLOSED:", "AT REST:",
                                                           "GREETING:"};
    std::istringstream in(text);
    TGesturePool* pools[ADV_GESTURE_POOLS] = {};
    bool ok = true;
    for (int k = 0; ok && k < ADV_GESTURE_POOLS; k++) {
        std::string line;
        // The label line: the section's name and its three list sizes.
        while (std::getline(in, line) && line.find_first_not_of(" \t\r") == std::string::npos) {}
        std::string rest;
        const std::string want = labels[k];
        const size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.compare(at, want.size(), want) != 0) {
            ok = false;
            break;
        }
        long a = -1, b = -1, c = -1;
        // Example: "NEUTRAL: 3 2 1" gives counts 3, 2 and 1, so six scripts follow.
        std::istringstream sizes(line.substr(at + want.size()));
        // A section can hold only so many scripts; a file that says more is broken.
        if (!(sizes >> a >> b >> c) || a < 0 || b < 0 || c < 0 || a + b + c > GESTURE_POOL_SCRIPTS) {
            ok = false;
            break;
        }
        // An allocation failure is treated like a broken file.
        TGesturePool* pool = new (std::nothrow) TGesturePool{};
        if (!pool) {
            ok = false;
            break;
        }
        pool->FirstCount = int32_t(a);
        pool->SecondCount = int32_t(b);
        pool->ThirdCount = int32_t(c);
        // The pool is recorded before its scripts are read, so the cleanup also frees a
        // half-filled pool.
        pools[k] = pool;
        // Each script is a count n followed by n numbers. Each number is stored as its low byte
        // read as signed, so -41 stays -41 and the players take its absolute value. n may be 0,
        // which gives an empty script.
        for (long i = 0; ok && i < a + b + c; i++) {
            long n = -1;
            if (!(in >> n) || n < 0 || n > GESTURE_SCRIPT_CODES) {
                ok = false;
                break;
            }
            std::string script;
            for (long j = 0; j < n; j++) {
                long v;
                if (!(in >> v)) {
                    ok = false;
                    break;
                }
                script += char(int8_t(v));
            }
            // Running out of memory here ends the game through OopsExit, not through the
            // parse-failure path.
            char* copy = strdup(script.c_str());
            if (!copy) OopsExit("ADVISOR2:LOADADVISORGESTURES(3)");
            pool->Scripts[i] = copy;
        }
        // The rest of the last script's line; a section without scripts
        // has none, and the next line is the next label.
        if (a + b + c > 0) std::getline(in, rest);
    }
    if (!ok) {
        // A gesture file that breaks its format leaves the advisor without gestures.
        for (TGesturePool* pool : pools) FreeGesturePool(pool);
        return 0;
    }
    // Pools are installed only after all five sections parse, so the profile never holds a partial
    // set.
    for (int k = 0; k < ADV_GESTURE_POOLS; k++) p->GesturePools[k] = pools[k];
    p->GesturesLoaded = 1;
    return 1;
}

// ---- the two players ---------------------------------------------------------------------

namespace {

// The stop markers of a cue that cannot be bound: a plain clip, codes 30
// to 32, code 33.
constexpr const char* kOopsPlain = "ADVISOR2:DOGESTURE(0)";
constexpr const char* kOopsToFrame = "ADVISOR2:DOGESTURE(1)";
constexpr const char* kOopsLoop = "ADVISOR2:DOGESTURE(2)";

// The next operand of a script; the terminator is not consumed.
int Operand(const char*& c)
{
    // At the terminator this returns -1 without advancing, so a truncated script cannot read past
    // its end.
    if (!*c) return -1;
    return int8_t(*c++);
}

// Opens gesture clip n as ADV_GestureFlic with the pending speed and sound
// cue; a clip that does not open is skipped (the script goes on). oops names
// the command whose cue cannot be bound to its clip.
TFlic* OpenGestureClip(const TAdvisorProfile* p, int clip, int* speed, int* cue, const char* oops)
{
    // Only one gesture clip is ever open. A pending speed or cue is used up only when a clip
    // actually opens; if the clip fails to open, both stay pending for the next clip.
    CloseGestureFlic();
    char path[160];
    GestureClipPath(p, clip, path, sizeof path);
    TFlic* f = path[0] ? OpenFlic(path, FLC_PRELOAD, 0, 0.0f) : nullptr;
    if (!f) {
        if (GameState.DebugLogsOn) {
            char line[200];
            std::snprintf(line, sizeof line, "CANNOT FIND GESTURE: %s", path);
            WriteFlcLog(line, 0);
        }
        return nullptr;
    }
    SetGestureFlic(f);
    if (*speed != -1) {
        SetFlicSpeed(f, *speed);
        *speed = -1;
    }
    if (*cue != -1) {
        // The voice sample is bound to start at frame *cue of this clip. A binding that fails ends
        // the game with the caller's marker.
        if (!AddFrameEvent(f, *cue, FLCEV_STARTSAMPLE, nullptr, 255, SampleHandleSlot(&ADV_Voice))) OopsExit(oops);
        *cue = -1;
    }
    SetFlicPosition(f, p->GestureX, p->GestureY);
    return f;
}

// Codes 31 and 32 give the open clip the pending speed and cue.
void ApplyToOpenClip(int* speed, int* cue)
{
    // Follows the same rules as OpenGestureClip for the clip already open. Callers check
    // ADV_GestureFlic first.
    if (*speed != -1) {
        SetFlicSpeed(ADV_GestureFlic, *speed);
        *speed = -1;
    }
    if (*cue != -1) {
        if (!AddFrameEvent(ADV_GestureFlic, *cue, FLCEV_STARTSAMPLE, nullptr, 255, SampleHandleSlot(&ADV_Voice)))
            OopsExit(kOopsToFrame);
        *cue = -1;
    }
}

} // namespace

// The blocking player returns only when the script ends. Codes 1..25 wait 200 ticks per unit (3
// waits 600), and 40..75 play that clip. Other codes set the speed, sound cue or stop frame for
// the next clip, or act on the open clip. Unknown codes are skipped.
void DoGesture(TAdvisorProfile* p, const char* script, uint8_t sound)
{
    if (!p || !p->GesturesLoaded || !script) return;
    int S = -1, Q = -1, F = -1;
    const char* c = script;
    while (*c) {
        // Negative codes act like their absolute values.
        const int code = std::abs(int(int8_t(*c++)));
        if (code >= 1 && code <= 25) {
            WaitTicks(uint32_t(code) * 200u, nullptr);
        } else if (code >= 40 && code <= 75) {
            if (TFlic* f = OpenGestureClip(p, code, &S, &Q, kOopsPlain)) {
                // With no stop frame set, the clip plays to its end and closes. With one set, it
                // plays to that frame and stays open for a later continue or end code.
                if (F == -1) {
                    PlayFlicToEnd(f);
                    CloseGestureFlic();
                } else {
                    PlayFlic(f, F, 0);
                    F = -1;
                }
            }
        } else if (code == GS_CLIP_TO_FRAME) {
            const int n = std::abs(Operand(c)), s = Operand(c);
            if (TFlic* f = OpenGestureClip(p, n, &S, &Q, kOopsToFrame)) PlayFlic(f, s, 0);
        } else if (code == GS_CONTINUE_TO_FRAME) {
            const int s = Operand(c);
            // Without an open clip the operand is still consumed and nothing plays.
            if (ADV_GestureFlic) {
                ApplyToOpenClip(&S, &Q);
                PlayFlic(ADV_GestureFlic, s, 0);
            }
        } else if (code == GS_END_CLIP) {
            if (ADV_GestureFlic) {
                ApplyToOpenClip(&S, &Q);
                PlayFlic(ADV_GestureFlic, -1, 0);
                CloseGestureFlic();
            }
        } else if (code == GS_LOOP_CLIP) {
            const int n = std::abs(Operand(c)), k = Operand(c);
            if (TFlic* f = OpenGestureClip(p, n, &S, &Q, kOopsLoop)) {
                // A negative loop count is clamped to 0.
                PlayFlicRange(f, -1, -1, std::max(0, k));
                CloseGestureFlic();
            }
        } else if (code == GS_SOUND_CUE) {
            const int q = Operand(c);
            // With sound off the operand is still consumed, so the script stays aligned.
            if (sound == 1) Q = q;
        } else if (code == GS_CLIP_SPEED) {
            S = Operand(c);
        } else if (code == GS_STOP_FRAME) {
            F = Operand(c);
        }
    }
    // Closes any clip that a to-frame code left open.
    CloseGestureFlic();
}

// Records the script and steps it once at once, so its first wait or clip starts now. The cue from
// any earlier script is discarded.
void StartGesture(TAdvisorProfile* p, const char* script, uint8_t sound)
{
    if (!p || !p->GesturesLoaded) return;
    ADV_GestureProfile = p;
    ADV_GestureScript = script;
    ADV_GestureSound = sound;
    ADV_GestureSoundCue = -1;
    StepGesture();
}

// Consumes codes until one must be waited on (a delay or a clip start) or the script ends.
// Modifier codes keep the loop going. S and F start afresh on every call; only the cue is carried
// between calls.
void StepGesture()
{
    if (!ADV_CurrentAdvisor || !ADV_GestureProfile) return;
    TAdvisorProfile* p = ADV_GestureProfile;
    int S = -1, F = -1, Q = ADV_GestureSoundCue;
    auto keepCue = [&] { ADV_GestureSoundCue = Q; };
    // Opens clip n, lets prepare set where it stops, and starts it.
    auto play = [&](int n, const char* oops, auto&& prepare) {
        if (TFlic* f = OpenGestureClip(p, n, &S, &Q, oops)) {
            prepare(f);
            f->IsPlaying = 1;
        }
    };
    while (ADV_GestureScript) {
        // Taken by reference so that each read, including Operand, moves the stored position.
        const char*& c = ADV_GestureScript;
        if (!*c) {
            CloseGestureFlic();
            ADV_GestureScript = nullptr;
            // The end of the script starts the idle delay again.
            ADV_IdleGestureDue = SOSClock + uint32_t(ADV_IdleGestureDelay);
            break;
        }
        const int code = std::abs(int(int8_t(*c++)));
        if (code >= 1 && code <= 25) {
            // Stepping resumes once SOSClock passes this time, through ServiceAdvisorGestures or
            // FinishGesture.
            ADV_GestureResume = SOSClock + uint32_t(code) * 200u;
            break;
        }
        if (code >= 40 && code <= 75) {
            play(code, kOopsPlain, [&](TFlic* f) {
                if (F != -1) SetFlicLastFrame(f, F);
            });
            break;
        }
        if (code == GS_CLIP_TO_FRAME) {
            const int n = std::abs(Operand(c)), s = Operand(c);
            play(n, kOopsToFrame, [&](TFlic* f) { SetFlicLastFrame(f, s); });
            break;
        }
        if (code == GS_CONTINUE_TO_FRAME || code == GS_END_CLIP) {
            // Ending a clip means continuing it to frame -1.
            const int s = code == GS_END_CLIP ? -1 : Operand(c);
            if (ADV_GestureFlic) {
                ApplyToOpenClip(&S, &Q);
                SetFlicLastFrame(ADV_GestureFlic, s);
                ADV_GestureFlic->IsPlaying = 1;
            }
            break;
        }
        if (code == GS_LOOP_CLIP) {
            const int n = std::abs(Operand(c)), k = Operand(c);
            play(n, kOopsLoop, [&](TFlic* f) { SetFlicLoops(f, k); });
            break;
        }
        if (code == GS_SOUND_CUE) {
            const int q = Operand(c);
            if (ADV_GestureSound == 1) Q = q;
        } else if (code == GS_CLIP_SPEED) {
            S = Operand(c);
        } else if (code == GS_STOP_FRAME) {
            F = Operand(c);
        }
    }
    // Stores the cue that no clip took.
    keepCue();
}

// Picks a random script from the lists enabled by mask and plays it blocking or not. An empty
// choice only starts the voice.
void PlayGesture(TAdvisorProfile* p, int type, int mask, uint8_t sound, uint8_t blocking)
{
    if (!p) return;
    // An advisor without gestures still speaks: the voice starts at once.
    if (!p->GesturesLoaded) {
        if (sound) StartSample(&ADV_Voice);
        return;
    }
    auto included = [mask](const TGesturePool* pool) {
        if (!pool) return 0;
        return (mask & GESTURE_LIST_FIRST ? pool->FirstCount : 0) + (mask & GESTURE_LIST_SECOND ? pool->SecondCount : 0) +
               (mask & GESTURE_LIST_THIRD ? pool->ThirdCount : 0);
    };
    TGesturePool* pool = nullptr;
    int total = 0, r = 0;
    if (type == GESTURE_MOOD) {
        // Example: Mood 5 of MoodMax 10 gives ratio 0.5 and level 1. A ratio below 0.333 gives
        // level 2, and MoodMax of 0 or less counts as ratio 1.0 (level 0).
        const double ratio = p->MoodMax > 0 ? double(p->Mood) / double(p->MoodMax) : 1.0;
        const int level = ratio < 0.333 ? 2 : ratio < 0.666 ? 1 : 0;
        const TClipRange& m = p->GestureMatrix[level];
        // First is 1-based and clamped to the pools, and at least one pool is used. Example: First
        // 2 and Count 2 give pools 1 and 2.
        const int first = std::clamp(int(m.First), 1, ADV_GESTURE_POOLS) - 1;
        const int last = std::min(ADV_GESTURE_POOLS, first + std::max(1, int(m.Count)));
        for (int k = first; k < last; k++) total += included(p->GesturePools[k]);
        if (total > 0) {
            // One draw over the summed sizes picks the pool by subtracting each size in turn.
            // Example: sizes 3 and 4 with r=5 give the second pool, with r=2.
            r = RandomRange(0, int16_t(total - 1));
            for (int k = first; k < last; k++) {
                const int size = included(p->GesturePools[k]);
                if (r < size) {
                    pool = p->GesturePools[k];
                    break;
                }
                r -= size;
            }
        }
    } else if (type == GESTURE_AT_REST || type == GESTURE_GREETING) {
        pool = p->GesturePools[type == GESTURE_AT_REST ? POOL_AT_REST : POOL_GREETING];
        total = included(pool);
        if (total > 0) r = RandomRange(0, int16_t(total - 1));
    }
    // Unknown types, empty pools and masks that select nothing all fall through here.
    if (total == 0 || !pool) {
        StartSample(&ADV_Voice);
        return;
    }
    // r indexes the enabled lists in order: first, second, third. Example: mask first|third,
    // counts 2,3,4 and r=4 give Scripts[2+3+2].
    const char* script = nullptr;
    if ((mask & GESTURE_LIST_FIRST) && r < pool->FirstCount) script = pool->Scripts[r];
    else if (mask & GESTURE_LIST_FIRST) r -= pool->FirstCount;
    if (!script) {
        if ((mask & GESTURE_LIST_SECOND) && r < pool->SecondCount) script = pool->Scripts[pool->FirstCount + r];
        else if (mask & GESTURE_LIST_SECOND) r -= pool->SecondCount;
    }
    if (!script && (mask & GESTURE_LIST_THIRD) && r < pool->ThirdCount)
        script = pool->Scripts[pool->FirstCount + pool->SecondCount + r];
    if (!script) return;
    // Blocking runs the whole script here; otherwise it is stepped later by the service calls.
    if (blocking) DoGesture(p, script, sound);
    else StartGesture(p, script, sound);
}

// Runs the non-blocking script to its end in place, waiting out each delay and clip with idle
// tasks, so the caller goes on after the gesture. It does nothing while paused, with no advisor,
// or when nothing runs.
void FinishGesture()
{
    if (!ADV_GesturesOn || !ADV_CurrentAdvisor || (!ADV_GestureScript && !ADV_GestureFlic)) return;
    while (ADV_GestureScript) {
        if (ADV_GestureResume != 0) {
            const uint32_t resume = ADV_GestureResume;
            while (!SOSClockPassed(resume - 1)) {
                RunIdleTasks();
                Plat_Yield();
            }
            ADV_GestureResume = 0;
        } else if (ADV_GestureFlic) {
            // A clip that the idle tasks cannot step is taken as finished.
            while (ADV_GestureFlic->IsPlaying && GUI_FlicStepping) {
                RunIdleTasks();
                Plat_Yield();
            }
            // The clip is marked stopped, so the next step opens the next one.
            ADV_GestureFlic->IsPlaying = 0;
        }
        StepGesture();
        if (!ADV_CurrentAdvisor || !ADV_GestureProfile) break;
    }
}

// Request 0 pauses one level deeper and 255 resumes fully. Any other request undoes one pause, but
// only while paused. Example: two pauses give -2, and gestures return only after two resumes.
void PauseAdvisorAnimation(uint8_t request)
{
    if (request == 0) ADV_GesturePauseCount--;
    else if (request == 255) ADV_GesturePauseCount = 0;
    else if (ADV_GesturePauseCount < 0) ADV_GesturePauseCount++;
    else return;
    ADV_GesturesOn = ADV_GesturePauseCount == 0 ? 1 : 0;
    if (!ADV_GestureFlic) return;
    if (ADV_GesturesOn) {
        ADV_GestureFlic->IsPlaying = ADV_GestureWasPlaying;
        ADV_GestureWasPlaying = 0;
    } else {
        // A second pause finds IsPlaying already 0 and keeps the saved flag.
        if (ADV_GestureFlic->IsPlaying) ADV_GestureWasPlaying = 1;
        ADV_GestureFlic->IsPlaying = 0;
    }
}

// Stops and clears the previous voice, so only one plays. The returned slot is what cue binding
// uses.
uint8_t SpeakAdvisorClip(const char* file, int start, uint8_t freeFlags)
{
    if (IsSampleHandleSet(&ADV_Voice)) {
        StopSample(&ADV_Voice, 0);
        ClearSampleHandle(&ADV_Voice);
    }
    LoadSample(&ADV_Voice, 1, file, 0, start, freeFlags);
    return SampleHandleSlot(&ADV_Voice);
}

// Tells the wake scheduler when gestures next need service. This happens only on screen 701 and
// while unpaused: at the idle due time, at the resume time, or at once.
void AdvisorGesturesWake(TWake& wake)
{
    if (GameState.ScreenCode != 701 || !ADV_GesturesOn) return;
    if (!ADV_GestureScript) {
        if (ADV_NervousGestures && ADV_CurrentAdvisor) wake.After(ADV_IdleGestureDue);
        return;
    }
    if (ADV_GestureResume != 0) wake.After(ADV_GestureResume);
    // A script that waits for its animation steps with the animation's own
    // steps; one whose animation has stopped (or has none) steps at once.
    else if (!ADV_GestureFlic || !ADV_GestureFlic->IsPlaying) wake.Busy = true;
}

// Per-frame driver. With no script, a left press postpones the idle gesture; once it is due, a
// silent non-blocking gesture from the first rest list plays. With a script, it steps after a
// delay passes or when the clip has stopped or is missing.
void ServiceAdvisorGestures(uint8_t leftPressed)
{
    if (GameState.ScreenCode != 701 || !ADV_GesturesOn) return;
    if (!ADV_GestureScript) {
        if (!ADV_NervousGestures) return;
        if (leftPressed) {
            ADV_IdleGestureDue = SOSClock + uint32_t(ADV_IdleGestureDelay);
        } else if (SOSClockPassed(ADV_IdleGestureDue) && ADV_CurrentAdvisor) {
            PlayGesture(ADV_CurrentAdvisor, GESTURE_AT_REST, GESTURE_LIST_FIRST, 0, 0);
            // A rest pool that offers nothing waits out another delay.
            if (!ADV_GestureScript) ADV_IdleGestureDue = SOSClock + uint32_t(ADV_IdleGestureDelay);
        }
        return;
    }
    if (ADV_GestureResume != 0) {
        if (SOSClockPassed(ADV_GestureResume)) {
            ADV_GestureResume = 0;
            StepGesture();
        }
    } else if (ADV_GestureFlic && !ADV_GestureFlic->IsPlaying) {
        StepGesture();
    } else if (!ADV_GestureFlic) {
        StepGesture();
    }
}

// ---- the developer's gesture test -----------------------------------------------------------

namespace {
// Dialog fields in label order: gesture number, attitude, dialog file, improv script, sound test.
// Each holds up to 31 characters.
char g_testText[5][32];
bool g_testCancelled = false;
TWindow* g_testWindow = nullptr;

void TestDialog_DRAW()
{
    TWindow* w = g_testWindow;
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    static const char* const labels[5] = {"Gesture Script #:", "Attitude:", "Dialog File:", "Improv Script:",
                                          "Sound Test:"};
    // Labels end at x=200 at 8 pixels a character. Example: "Attitude:" (9 characters) starts at
    // x=128.
    for (int i = 0; i < 5; i++) WindowText(w, 200 - int(std::strlen(labels[i])) * 8, 20 + 20 * i, labels[i], 255);
    WindowText(w, 470 - 6 * 8, 130, "CANCEL", 255);
    WindowText(w, 30, 130, "OK", 255);
}
// Toggling WIN_RUNNING ends the dialog and keeps what was typed.
void TestDialog_OK(TControl*) { ToggleWindowFlags(g_testWindow, WIN_RUNNING); }
void TestDialog_CANCEL(TControl*)
{
    // The first four fields are cleared and the cancel flag set; TestAdvisor checks the flag
    // before using any field.
    for (int i = 0; i < 4; i++) g_testText[i][0] = 0;
    g_testCancelled = true;
    ToggleWindowFlags(g_testWindow, WIN_RUNNING);
}

// The voice file named by the dialog: only a plain clip name of the
// advisor's own folder.
bool TestVoicePath(const TAdvisorProfile* p, const char* text, char* out, size_t size)
{
    // Only letters and digits pass, so the name cannot leave the advisor's folder. Example: "12"
    // gives "<AdvisorsDir><FileID>\<FileID>12.cmp".
    if (!AdvisorCodeIsSafe(p->FileID) || !MediaNameIsPlain(text)) return false;
    for (const char* t = text; *t; t++)
        if (!std::isalnum(static_cast<unsigned char>(*t))) return false;
    std::snprintf(out, size, "%s%s\\%s%s.cmp", GameConfig.AdvisorsDir, p->FileID, p->FileID, text);
    return true;
}

void PlayTestScript(TAdvisorProfile* p, const char* voice, const char* script)
{
    if (voice) SpeakAdvisorClip(voice, 0, SF_FREESAMPLE | SF_FREEDATA);
    HideCursor();
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    int i = 0;
    char line[16];
    for (const char* c = script; *c; c++, i++) {
        // Lists each code as a signed number, one row every 10 pixels from y=50. The blank row
        // after them covers what a longer earlier script left.
        std::snprintf(line, sizeof line, "%d    ", int(int8_t(*c)));
        DrawText(40, int16_t(50 + 10 * i), line, 255);
    }
    DrawText(40, int16_t(50 + 10 * i), "      ", 255);
    ShowCursor();
    DoGesture(p, script, 1);
}
} // namespace

// Developer dialog for the current advisor. A sound test wins, then an improv script, then a
// single pool script, then the whole pool. The attitude letters C, N and O choose the pool.
void TestAdvisor()
{
    TAdvisorProfile* p = ADV_CurrentAdvisor;
    if (!p) return;
    // Clears the fields so a previous run's entries are not reused.
    std::memset(g_testText, 0, sizeof g_testText);
    g_testCancelled = false;
    g_testWindow = NewWindow(100, 100, 500, 150, 1, TestDialog_DRAW, nullptr);
    if (!g_testWindow) return;
    for (int i = 0; i < 5; i++) {
        // Entry i at y=15+20i lines up with label row 20+20i.
        TTextEntry* e = NewTextEntry(CS_NORMAL, 205, 15 + 20 * i, 260, 22, nullptr, nullptr, nullptr, g_testText[i]);
        if (e) AddToWindow(g_testWindow, &e->Head);
    }
    if (TPushButton* ok = NewPushButton(CS_NORMAL, 10, 130, 10, 10, nullptr, nullptr, TestDialog_OK))
        AddToWindow(g_testWindow, &ok->Head);
    if (TPushButton* cancel = NewPushButton(CS_NORMAL, 480, 130, 10, 10, nullptr, nullptr, TestDialog_CANCEL))
        AddToWindow(g_testWindow, &cancel->Head);
    OpenWindow(g_testWindow);
    FreeWindow(g_testWindow);
    g_testWindow = nullptr;

    if (!g_testCancelled) {
        if (g_testText[4][0]) {
            // Any sound of the game's own directories, nothing outside them.
            if (MediaRelativeIsSafe(g_testText[4]))
                LoadSample(nullptr, 1, g_testText[4], 0, 1, SF_FREESAMPLE | SF_FREEDATA);
        } else {
            char voice[160];
            const bool haveVoice = TestVoicePath(p, g_testText[2], voice, sizeof voice);
            const char attitude = char(std::toupper(static_cast<unsigned char>(g_testText[1][0])));
            const int poolOf = attitude == 'C' ? POOL_MOST_CLOSED : attitude == 'N' ? POOL_NEUTRAL
                               : attitude == 'O' ? POOL_MOST_OPEN : -1;
            if (g_testText[3][0]) {
                std::string script;
                std::istringstream in(g_testText[3]);
                long v;
                // A 0 ends the script here, as it ends every script.
                while (script.size() < 99 && in >> v && int8_t(v) != 0) script += char(int8_t(v));
                PlayTestScript(p, haveVoice ? voice : nullptr, script.c_str());
            } else if (g_testText[0][0]) {
                const long n = std::strtol(g_testText[0], nullptr, 10);
                const TGesturePool* pool = poolOf >= 0 ? p->GesturePools[poolOf] : nullptr;
                // The number must fall inside the pool's counts and name a loaded script.
                if (pool && n >= 0 && n < pool->FirstCount + pool->SecondCount + pool->ThirdCount && pool->Scripts[n])
                    PlayTestScript(p, haveVoice ? voice : nullptr, pool->Scripts[n]);
            } else if (poolOf >= 0 && p->GesturePools[poolOf]) {
                const TGesturePool* pool = p->GesturePools[poolOf];
                for (int i = 0; i < pool->FirstCount + pool->SecondCount + pool->ThirdCount; i++)
                    if (pool->Scripts[i]) PlayTestScript(p, haveVoice ? voice : nullptr, pool->Scripts[i]);
                ReapSamples();
                WaitKeyOrClick(0);
            }
        }
    }
    // Restarts the idle delay, so an idle gesture does not fire as soon as the test ends.
    ADV_IdleGestureDue = SOSClock + uint32_t(ADV_IdleGestureDelay);
}

// ---- outside the office -------------------------------------------------------------------

TWindow* ShowInterruptWindow(TAdvisorProfile* p, int placement, int x, int y)
{
    // Opens the interrupt clip as the gesture clip inside a window that has a 4-pixel frame and
    // returns that window. Placement 1 sits above y, placement 2 sits 4 below, and any other value
    // sits at 0,0. Example: y=300 and height 100 put the clip at y=196.
    if (!p || !AdvisorCodeIsSafe(p->FileID)) return nullptr;
    char path[160];
    std::snprintf(path, sizeof path, "%s%s_rupt.flc", ADV_TEXT_DIR, p->FileID);
    CloseGestureFlic();
    TFlic* f = OpenFlic(path, FLC_PRELOAD, 0, 0.0f);
    if (!f) return nullptr;
    SetGestureFlic(f);
    x += 4;
    if (placement == 1) y -= f->Header.Height + 4;
    else if (placement == 2) y += 4;
    else x = y = 0;
    SetFlicPosition(f, x, y);
    TWindow* w = NewWindow(x - 4, y - 4, f->Header.Width + 8, f->Header.Height + 8, 0, nullptr, nullptr);
    if (!w) {
        CloseGestureFlic();
        return nullptr;
    }
    OpenWindow(w);
    f->IsPlaying = 1;
    // The first frame is drawn now with palette writes held off, then the previous setting comes
    // back.
    const uint8_t write = FLC_WritePalette;
    FLC_WritePalette = 0;
    HideCursor();
    StepFlic(f);
    ShowCursor();
    FLC_WritePalette = write;
    return w;
}

namespace {

// The frame every advisor cinematic shares: the script runs over a dark
// screen (saved and given back when asked) and fades out at its end.
void RunAdvisorCinematic(TCinScript* script, uint8_t saveScreen, bool fadeSound)
{
    // The current flic is held still during the script. Its playing state returns only when the
    // screen was saved.
    HideCursor();
    if (saveScreen) {
        SavePalette();
        SaveScreenRect(nullptr, 0, 0, 639, 479);
    }
    const uint8_t playing = CurFlic ? CurFlic->IsPlaying : 0;
    if (CurFlic) CurFlic->IsPlaying = 0;
    const int32_t volume = DBASE_MasterVolume;
    if (fadeSound) CIN_FadeSoundOnSkip = 1;
    RunCinScript(script, 1);
    CIN_FadeSoundOnSkip = 0;
    if (fadeSound) {
        FreeCinScript(script);
        FreeCinResources();
        StopSoundStream(0, 0);
        SetMasterVolume(volume);
        // Cleared so the script is not freed a second time below.
        script = nullptr;
    }
    if (saveScreen) {
        if (CurFlic) CurFlic->IsPlaying = playing;
        RestorePalette();
        RestoreScreenRect(nullptr, 0, 0, 639, 479);
    }
    ShowCursor();
    if (script) {
        FreeCinScript(script);
        FreeCinResources();
    }
}

// Fills cinematic path slots 0..3, which the commands name by index.
void SetDeparturePaths()
{
    SetCinPath(0, GameConfig.AdvisorsDir);
    SetCinPath(1, GameConfig.SysVoiceDir);
    SetCinPath(2, GameConfig.DataDir);
    SetCinPath(3, GameConfig.SoundDir);
}

} // namespace

void PlayDepartureCinematic(TAdvisorProfile* p, uint8_t saveScreen)
{
    // The ID range guards the ADV_PoolVoiceNumber lookup.
    if (!p || !AdvisorCodeIsSafe(p->FileID) || p->ID < 0 || p->ID >= ADVISOR_POOL_SIZE) return;
    SetDeparturePaths();
    TCinScript* s = NewCinScript(1024);
    if (!s) return;
    char voice[32], clip[32];
    std::snprintf(voice, sizeof voice, "sysadv%d.cmp", ADV_PoolVoiceNumber[p->ID]);
    std::snprintf(clip, sizeof clip, "%s\\%s_acc.flc", p->FileID, p->FileID);
    // Sound effects load from path slot 3, the voice from slot 1, and the clip from the advisor's
    // folder under slot 0. The voice is started only after the effect in slot 0 has finished.
    AppendCinCommand(s, CINOP_LOADSAMPLE, 2, 3, "acckik.cmp");
    AppendCinCommand(s, CINOP_LOADSAMPLE, 0, 3, "acclite.cmp");
    AppendCinCommand(s, CINOP_LOADSAMPLE, 1, 1, voice);
    AppendCinCommand(s, CINOP_STREAMFLIC, 0, 0, clip);
    AppendCinCommand(s, CINOP_PRELOADFLIC, 0, 1000, nullptr);
    AppendCinCommand(s, CINOP_FADEOUT, 16, 0, nullptr);
    AppendCinCommand(s, CINOP_STARTSAMPLE, 0, 0, nullptr);
    AppendCinCommand(s, CINOP_STEPFADEIN, 0, 16, nullptr);
    AppendCinCommand(s, CINOP_STARTSAMPLE, 2, 255, nullptr);
    AppendCinCommand(s, CINOP_WAITSAMPLE, 0, 1, nullptr);
    AppendCinCommand(s, CINOP_FREESAMPLE, 0, 0, nullptr);
    AppendCinCommand(s, CINOP_STARTSAMPLE, 1, 0, nullptr);
    AppendCinCommand(s, CINOP_PLAYFLIC, 0, -1, nullptr);
    AppendCinCommand(s, CINOP_CLOSEFLIC, 0, 0, nullptr);
    AppendCinCommand(s, CINOP_WAITSAMPLE, 1, 1, nullptr);
    AppendCinCommand(s, CINOP_FREESAMPLE, 1, 0, nullptr);
    AppendCinCommand(s, CINOP_WAIT, 0, 2000, nullptr);
    AppendCinCommand(s, CINOP_FREESAMPLE, 2, 0, nullptr);
    AppendCinCommand(s, CINOP_FADEOUT, 32, 0, nullptr);
    AppendCinCommand(s, CINOP_END, 0, 0, nullptr);
    RunAdvisorCinematic(s, saveScreen, false);
}

void PlayVerdictCinematic(const char* code, uint8_t saveScreen, uint8_t guilty)
{
    if (!AdvisorCodeIsSafe(code)) return;
    SetDeparturePaths();
    char path[80];
    // The guilty flag picks the "glt" script, otherwise "inn".
    std::snprintf(path, sizeof path, "%s%s\\%s_%s.cin", ADV_TEXT_DIR, code, code, guilty ? "glt" : "inn");
    TCinScript* s = LoadCinScript(path);
    if (!s) {
        // A script that fails to load still releases the resources.
        FreeCinResources();
        return;
    }
    RunAdvisorCinematic(s, saveScreen, false);
}

void PostAccusationCinematic(const char* code, uint8_t saveScreen, int16_t kind)
{
    if (!AdvisorCodeIsSafe(code)) return;
    // These path slots differ from the departure cinematic's slots.
    SetCinPath(0, GameConfig.DataDir);
    SetCinPath(1, GameConfig.AdvisorsDir);
    SetCinPath(2, GameConfig.SoundDir);
    char voice[160];
    const char* dir = GameConfig.AdvisorsDir;
    // Kind 0 picks one of six taunt numbers, kind 1 picks vvas1 or vvas2, kind 2 picks one of six
    // named clips, and any other kind picks one of two. RandomRange includes both ends.
    switch (kind) {
    case 0: {
        static const int taunts[6] = {3, 7, 8, 9, 13, 21};
        std::snprintf(voice, sizeof voice, "%s%s\\%svvt%d.cmp", dir, code, code, taunts[RandomRange(0, 5)]);
        break;
    }
    case 1: std::snprintf(voice, sizeof voice, "%s%s\\%svvas%d.cmp", dir, code, code, RandomRange(1, 2)); break;
    case 2: {
        static const char* const names[6] = {"vvc1a", "vvc1b", "vvc1c", "gvv3", "gvv4", "gvv5"};
        std::snprintf(voice, sizeof voice, "%s%s\\%s%s.cmp", dir, code, code, names[RandomRange(0, 5)]);
        break;
    }
    default: {
        static const char* const names[2] = {"vvas2", "vvt21"};
        std::snprintf(voice, sizeof voice, "%s%s\\%s%s.cmp", dir, code, code, names[RandomRange(0, 1)]);
        break;
    }
    }
    // The voice is loaded as cinematic sample 0 before the script that plays it.
    LoadCinSample(0, voice);
    char path[80];
    // The advisor "yzo" has two scripts, one of which is chosen at random.
    if (strcasecmp(code, "yzo") == 0)
        std::snprintf(path, sizeof path, "%syzo\\yzo_pst%d.cin", ADV_TEXT_DIR, RandomRange(1, 2));
    else
        std::snprintf(path, sizeof path, "%s%s\\%s_pst.cin", ADV_TEXT_DIR, code, code);
    TCinScript* s = LoadCinScript(path);
    if (!s) {
        FreeCinResources();
        return;
    }
    RunAdvisorCinematic(s, saveScreen, true);
}

// Returns a stance of 1..5 from the action's assessment class and the advisor's Ethic. It returns
// 3 with no advisor, an action outside 0..24, a country out of range, or an unknown class.
int16_t AdvisorStance(int16_t action)
{
    const TAdvisorProfile* p = ADV_CurrentAdvisor;
    const int16_t country = GameState.CurrentCountry;
    if (!p || action < 0 || action > 24 || country < 0 || country >= NUM_COUNTRIES) return 3;
    TActionAssessment a;
    AssessAction(action, US_COUNTRY, country, &a);
    const float E = p->Ethic;
    auto RR = [](int lo, int hi) { return RandomRange(int16_t(lo), int16_t(hi)); };
    switch (a.StanceClass) {
    case 1: return E > 3.5f ? 1 : RR(1, 2);
    case 2: return E > 4.5f ? 5 : RR(4, 5);
    case -1: {
        const int s = STANCE_SEVERITY[action];
        if (E >= 4.0f) return s <= 2 ? RR(4, 5) : s <= 4 ? RR(2, 3) : RR(1, 2);
        if (E <= 2.5f) return 5;
        return s < 5 ? RR(4, 5) : RR(1, 2);
    }
    case -2: return E > 4.0f ? RR(3, 4) : E > 2.5f ? RR(1, 2) : 1;
    case 3: {
        // Example: Ethic 2 and RelActingTarget 1 give v=3, so RR(1,10) returns 5 three times in
        // ten. A negative relation can push v past 10, which always gives 5.
        if (E >= 3.0f || a.RelActingTarget >= 3) return 1;
        const int v = int(5.0f - a.RelActingTarget * E);
        return RR(1, 10) <= v ? 5 : 1;
    }
    default: return 3;
    }
}
