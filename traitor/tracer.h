// The tracer of T.R.A.C.E.: the traitor introduction, the four one-time
// tutorial messages, the tracer's voice, the alarm bar in the top left corner
// of the sector screens, and the traitor's taunts in the advisors' voices.
#pragma once
#include <cstdint>

#include "engine/READFLC.h"

struct TAdvisorProfile;


// The alarm bar's colour by phase 1..3.
extern const uint8_t VRELL_AlarmColours[3];
// The colour of the current phase.
uint8_t VrellAlarmColour();

// The tutorial texts (messages 1 and 4 have a second window).
extern const char* const TRACER_MessageTexts[4][2];

void PlayVrellIntro();
// 0 when message n (1..4) was already seen or n is out of range; otherwise
// shows it once for this player and answers 1.
int16_t ShowTracerMessage(int16_t n);
// The message comes due seconds from now, through the voice queue.
void QueueTracerMessage(int16_t n, int32_t seconds);
// Starts the tracer's voice for an alert; the tracer clip goes into the
// handle, which the caller stops.
void PlayTracerVoice(TSampleHandle* handle);

// The bar; the fill is the part of the window from AlarmStart to the deadline
// that has passed.
void DrawVrellAlarm(int16_t clear, int16_t fill, int16_t colour);
// The width of the fill, 0..64, for the time given.
int32_t VrellAlarmWidth(uint32_t now);
// Paints the bar's rectangle black (while the bar may be drawn).
void ClearVrellAlarmBar();
void SetVrellAlarm(uint32_t time);
void RecomputeVrellAlarm();

// The traitor's taunts, spoken in the advisors' voices: eight categories,
// stored one after another, each a count byte followed by that many clip
// numbers N of "<code>vvt<N>.cmp".
constexpr int VRELL_TAUNT_CATEGORIES = 8;
extern const uint8_t VRELL_TauntCategories[];
// Bit i of a category: its list entry i was spoken. Cleared at every phase
// start.
extern uint32_t VRELL_TauntUsed[VRELL_TAUNT_CATEGORIES];
// The file-name prefix of each pool character's taunt pictures.
extern const char* const VRELL_TauntFlicPrefixes[10];
// The count byte of a category's list (the clips follow it); null outside 0..7.
const uint8_t* TauntCategoryList(int16_t category);
// Picks one clip of the category at random among those not spoken yet (all
// of them again once every one was) and marks it spoken. -1 for no category.
int16_t ChooseTauntClip(int16_t category);
void PlayVrellTaunt(int16_t category, int16_t leadIn);
void PlayAdvisorTaunt(TAdvisorProfile* profile, int16_t category);
