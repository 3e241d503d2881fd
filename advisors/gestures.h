// The advisor on the office screen moves: short clips of his body strung
// together by gesture scripts from his gesture file, played blocking or
// stepped by the main loop, with the voice started at a chosen frame. Also
// the interrupt clip's window, the scripted cinematics of an advisor and
// his stance on an action, which share the gesture clip and the voice.
#pragma once
#include <cstdint>

#include "engine/READFLC.h"
#include "shell/cabinet.h"

struct TWindow;

enum : int { GESTURE_MOOD = 0, GESTURE_AT_REST = 1, GESTURE_GREETING = 2 };
enum : int { GESTURE_LIST_FIRST = 1, GESTURE_LIST_SECOND = 2, GESTURE_LIST_THIRD = 4 };
// Script codes.
enum : int {
    GS_CLIP_TO_FRAME = 30,
    GS_CONTINUE_TO_FRAME = 31,
    GS_END_CLIP = 32,
    GS_LOOP_CLIP = 33,
    GS_SOUND_CUE = 34,
    GS_CLIP_SPEED = 35,
    GS_STOP_FRAME = 36,
};
constexpr int TWO_HANDED_CLIP_COUNT = 12;
extern const uint8_t TWO_HANDED_CLIPS[TWO_HANDED_CLIP_COUNT];
// Severity by action code 0..24, for the stance.
extern const uint8_t STANCE_SEVERITY[25];

extern TFlic* ADV_GestureFlic; // also element 2 of GUI_IdleFlics
extern TAdvisorProfile* ADV_GestureProfile;
extern const char* ADV_GestureScript; // the next code; none = no script running
extern uint32_t ADV_GestureResume;
extern uint8_t ADV_GestureSound;
extern int32_t ADV_GestureSoundCue;
extern int8_t ADV_GesturePauseCount;
extern uint8_t ADV_GestureWasPlaying;
extern uint8_t ADV_GesturesOn;
extern int32_t ADV_IdleGestureDelay;
extern uint32_t ADV_IdleGestureDue;
extern TSampleHandle ADV_Voice;
extern TAdvisorProfile* ADV_CurrentAdvisor;

// The clip file of a gesture clip number (below 100), advisors\<code>\<code>NN_HL.flc.
void GestureClipPath(const TAdvisorProfile* profile, int clip, char* out, size_t size);

int LoadAdvisorGestures(TAdvisorProfile* profile);
void FreeGesturePool(TGesturePool* pool);
void PlayGesture(TAdvisorProfile* profile, int type, int mask, uint8_t sound, uint8_t blocking);
void DoGesture(TAdvisorProfile* profile, const char* script, uint8_t sound);
void StartGesture(TAdvisorProfile* profile, const char* script, uint8_t sound);
void StepGesture();
void FinishGesture();
// 0 pauses, 1 resumes one pause, 255 resets.
void PauseAdvisorAnimation(uint8_t request);
// Loads a voice clip into ADV_Voice (not started); its active-sample index.
uint8_t SpeakAdvisorClip(const char* file, int start, uint8_t freeFlags);
void TestAdvisor();
// The main loop's step of the gestures on the advisors' screen.
void ServiceAdvisorGestures(uint8_t leftPressed);
// When the gestures act next (a pass with no press): Busy when a step of the
// script is due at the next pass.
struct TWake;
void AdvisorGesturesWake(TWake& wake);
// A profile about to be freed is no longer the one on screen or gesturing.
void ForgetAdvisorOnScreen(const TAdvisorProfile* profile);
// Closes the gesture (or interrupt) clip when one is open.
void CloseGestureFlic();

// ---- the advisor outside the office ------------------------------------------------
// The small window with the advisor's interrupt clip (placement 1 above the
// point, 2 below it, else at the screen's corner); none without the clip.
TWindow* ShowInterruptWindow(TAdvisorProfile* profile, int placement, int x, int y);
void PlayDepartureCinematic(TAdvisorProfile* profile, uint8_t saveScreen);
void PlayVerdictCinematic(const char* code, uint8_t saveScreen, uint8_t guilty);
// kind 0 after a traitor event, 1 after a failed covert discipline, 2 after
// an unmasking or an accusation, 3 a short comment.
void PostAccusationCinematic(const char* code, uint8_t saveScreen, int16_t kind);
// The advisor on screen on the U.S. taking the action against the selected
// country: 1 strongly against .. 5 strongly for; 3 with nobody on screen.
int16_t AdvisorStance(int16_t action);
