// The country overview's picture, composed of pieces of "Quads.rle" chosen by
// the country's levels, and the executive action summary: the state kept
// before the player's action, the offer after it, and the overview's buttons.
#pragma once
#include <cstdint>

#include "shell/records.h"

struct TControl;

// The levels of a country: the number of bounds at or below the value.
int16_t GNPLevel(double gnp);
int16_t PerCapitaLevel(double income);
int16_t MilitaryLevel(double spending);
int16_t ManpowerLevel(uint32_t manpower);
int16_t InfluenceLevel(double totalInfluence);
// 0 for fallout 1..9, 1 for 10..19, 2 for 20 and more, 255 without fallout.
uint8_t FalloutClass(int16_t fallout);

// The levels kept by BuildCity for the statistics pages' city sounds.
enum { CITY_MANPOWER, CITY_FALLOUT, CITY_INFLUENCE, CITY_PER_CAPITA, CITY_GNP, CITY_MILITARY, CITY_LEVELS };
extern uint8_t CITY_Levels[CITY_LEVELS];

// The pieces of the picture, in groups of the archive's order.
struct TQuadsPiece {
    int32_t Offset;
    int16_t X, Y;
};
enum {
    QUADS_OVERLAYS = 0,    // 4: rear, right, front, left
    QUADS_GNP = 4,         // 10
    QUADS_MILITARY = 14,   // 6
    QUADS_NUCLEAR = 20,    // 6: levels 1..6
    QUADS_PER_CAPITA = 26, // 10
    QUADS_MANPOWER = 36,   // 12, drawn from 0 up to the level
    QUADS_INFLUENCE = 48,  // 10
    QUADS_FALLOUT = 58,    // 3
    QUADS_PIECE_COUNT = 61,
};
extern const TQuadsPiece QUADS_PIECES[QUADS_PIECE_COUNT];

// The summary's state.
extern uint8_t SUM_Active;
extern uint8_t SUM_ShowBefore;
extern int16_t SUM_Outcome;
extern int16_t SUM_ActionCode;
extern int16_t SUM_Country;      // also the overview's country outside a summary
extern int32_t SUM_ReturnScreen; // the screen the summary was offered on
// Index 0 the acting country (the U.S. for the player's actions), 1 the target.
extern uint8_t SUM_CountryRecs[2][COUNTRY_REC_BYTES];
extern uint8_t SUM_NumbersRecs[2][NUMBERS_REC_BYTES];
extern uint8_t SUM_StrategyRecs[2][STRATEGY_REC_BYTES];
extern uint8_t SUM_WorldRec[WORLD_REC_BYTES];
extern int16_t SUM_Fallout[2];
extern double SUM_TopInfluence;
extern float SUM_Popularity;
extern int16_t SUM_RelationBefore, SUM_RelationAfter;
// One flag per action code 0..25: the advisor comments the outcome.
extern const uint8_t SUM_COMMENTED[26];

// Keeps both countries' records before an executive action; returns the
// relation level kept.
int16_t PreservePreActionState(int16_t actor, int16_t target);
// Offers the summary after an action; opens the overview when the player agrees.
void OfferActionSummary(int16_t country, uint8_t usFlag, int16_t outcome, int16_t code);
// The summary's voice sequence, run by the overview's opening in summary mode.
void RunSummarySequence();
// Called when the summary is left (it does nothing); the summary's voice stops.
void EndActionSummary();
void StopSummarySound();
// Composes and shows the picture: the kept records when before is set.
void BuildCity(int16_t before);
// The quadrants (0 rear, 1 right, 2 front, 3 left) whose figures differ
// between the kept records and the present ones.
void ChangedQuadrants(const uint8_t* country, const uint8_t* numbers, const uint8_t* strategy, bool isUS,
                      double topInfluence, bool changed[4]);

void BeforeButton_CLICK(TControl* c);
void AfterButton_CLICK(TControl* c);
void CountryStats_CLICK(TControl* c);
void USStats_CLICK(TControl* c);
void ShowCountryStats(int16_t country);
void CountryStats_HELP();
