// An advisor's traits and standing as they move in play: the two setters
// with their clamps and the recomputation of mood ceiling, power and rank,
// the review targets, the mood evaluation, the agenda items an advisor
// raises and the recommendations he gave, indexed by country.
#pragma once
#include <cstdint>

#include "shell/cabinet.h"

enum : int { TRAIT_ETHIC = 0, TRAIT_AMBITION = 1, TRAIT_HAWKISHNESS = 2, TRAIT_EGO = 3 };
enum : int { STANDING_LEADERSHIP = 0, STANDING_INFLUENCE = 1, STANDING_POPULARITY = 2 };
enum : int16_t { OUTCOME_TAKEN = 0, OUTCOME_CRISIS = 1, OUTCOME_SUCCEEDED = 2, OUTCOME_FAILED = 3 };

extern const int16_t AGENDA_DEFAULT_HOURS[5];
extern const uint8_t REC_RERAISE_CHANCE[5][4];

// The recommendations of one (country, slot), newest first.
struct TRecommendationLink {
    uint8_t ActionCode; // bit 7 may carry a flag and is ignored when matching
    TRecommendation* Recommendation;
    TRecommendationLink* Next;
};
extern TRecommendationLink* ADV_RecommendationIndex[174][CABINET_POSTS];

void SetAdvisorTrait(TAdvisorProfile* profile, int which, float value, uint8_t recompute);
void SetAdvisorStanding(TAdvisorProfile* profile, int which, float value, uint8_t recompute);
void RecomputeAdvisor(TAdvisorProfile* profile);
void StartAdvisorReview(TAdvisorProfile* profile);
void ComputeMoodChange(const TAdvisorProfile* profile, float bonus, float* factor, float* chance);
// hours -1 takes the urgency's default.
TAgendaItem* NewAgendaItem(TAdvisorProfile* profile, uint8_t kind, int16_t hours, int16_t country, int32_t value1,
                           int32_t value2, uint8_t urgency);
int16_t CountOverdueAgenda(TAdvisorProfile* profile, int16_t* overdue);
TRecommendation* NewRecommendation(TAdvisorProfile* profile, uint8_t country, uint8_t code, uint8_t limit,
                                   uint8_t key, int32_t seconds);
TRecommendationLink* IndexRecommendation(TAdvisorProfile* profile, TRecommendation* rec);
void ClearRecommendationIndex();
// Frees the links of one slot for every country.
void FreeRecommendationLinks(int slot);
TRecommendation* ReraiseRecommendation(TAdvisorProfile* profile, int16_t country, uint8_t key);
void ApplyAdviceOutcome(int16_t outcome, int16_t country, int16_t code);
