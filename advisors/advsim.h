// What the world simulation calls in the advisors: suspects' outcomes,
// leadership hits, scandals, the covert discipline and the assessment of a
// proposed action.
#pragma once
#include <cstdint>

void ApplyAdviceOutcome(int16_t outcome, int16_t country, int16_t code);
void ApplyLeadershipHit(uint32_t time, int32_t parent, int32_t eventId, double probability, int16_t caseId,
                        int16_t percent, int16_t acting, int16_t victim);
void AdvisorScandal(const char* fileName, int16_t advisorId, int16_t severity);
void PresidentScandal(const char* fileName, int16_t advisorId, int16_t kind, int16_t severity);
void CovertDisciplineResult(int16_t advisorId);
void QueuePresidentScandal(int8_t advisorId, int16_t kind, int16_t severity, int16_t minDays, int16_t maxDays);
// The advisor's three-letter file code of a cabinet post, "" when vacant.
const char* AdvisorFileCode(int16_t post);

struct TActionAssessment {
    int16_t Code, Acting, Target;
    int16_t RelActingTarget, RelUSActing, RelUSTarget;
    double AidLeverage, InfluenceEdge, AidGiven, Anxiety;
    int16_t SuccessPercent;
    int16_t Direction, ActionClass, StanceClass;
};
void AssessAction(int16_t code, int16_t acting, int16_t target, TActionAssessment* out);
