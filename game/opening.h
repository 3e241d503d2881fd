// The opening sequence: logo, the two credits pictures, the intro film
// (unless intros are skipped), then the start menu with the login window.
#pragma once
#include "engine/READFLC.h"

extern TSampleHandle AmbientSample;
// The intro film's animations in the order they play.
constexpr int INTRO_FILM_COUNT = 9;
extern const char* const INTRO_Film[INTRO_FILM_COUNT];
// How far the last film got: the index of the last animation opened (-1 none).
extern int INTRO_LastOpened;

void PlayOpeningSequence();
void PlayIntroFilm();
void StopAmbientSample();
// The start volume of a credits sound: percent x 32767 / 100 (integer), kept
// to 0..0x7FFF.
int32_t CreditsVolume(int32_t percent);
