// The assessment of a proposed action between two countries, the record
// every advisor judgement and the presidential impact rating start from.
#pragma once
#include <cstdint>

// The action preview values of EstimateActionSuccess, in Forecast.
enum : int { FORECAST_AID_LEVERAGE = 0, FORECAST_INFLUENCE_EDGE = 1, FORECAST_AID_GIVEN = 2, FORECAST_ANXIETY = 3 };

struct TActionAssessment {
    int32_t ActionCode;
    int32_t Acting;
    int32_t Target;
    int32_t RelActingTarget; // relation levels 1..7
    int32_t RelUSActing;
    int32_t RelUSTarget;
    double Forecast[4];
    int32_t SuccessPercent; // 100 for the trade codes
    int32_t Direction;      // 1 friendly, 0 neutral, -1 hostile
    int32_t ActionClass;    // severity 0..6
    int32_t StanceClass;    // -2, -1, 1, 2, or 3 (a nuclear strike the advisors may refuse)
};

// Direction and severity of action codes 0..24 (the trade codes 8..11 take
// their direction from the trade status).
extern const int8_t ASSESS_Direction[25];
extern const int8_t ASSESS_ActionClass[25];

// The direction of a trade action from the pair's present trade status
// (1 Blocked .. 4 Most-Favored): 1 when the action raises it, 0 when it is
// already there, -1 when it lowers it.
int32_t TradeDirection(int16_t code, int16_t presentStatus);
// The stance class of a direction and the relation of the acting and the
// target country, with the exception of a nuclear strike.
int32_t StanceClassOf(int16_t code, int32_t direction, int32_t relActingTarget);

// Fills the record for codes 0..24 and returns its ActionClass; a code
// outside 0..24 fills the relations only and returns 0.
int32_t AssessAction(int16_t code, int16_t acting, int16_t target, TActionAssessment* out);
