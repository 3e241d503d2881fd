// The assessment of a proposed action between two countries, the record
// every advisor judgement and the presidential impact rating start from.
#pragma once
#include <cstdint>

struct TActionAssessment {
    int16_t Code, Acting, Target;
    int16_t RelActingTarget, RelUSActing, RelUSTarget;
    double AidLeverage, InfluenceEdge, AidGiven, Anxiety;
    int16_t SuccessPercent;
    int16_t Direction, ActionClass, StanceClass;
};
void AssessAction(int16_t code, int16_t acting, int16_t target, TActionAssessment* out);

