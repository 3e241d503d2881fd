// The office's opinions: the advisor's spoken confidential opinion on the
// action the President considers, the written staff situation analysis,
// and his opinion and recommended reaction on a world event.
#pragma once
#include <cstdint>
#include <string>

#include "shell/cabinet.h"

// The nuclear-strike answers of each pool character: whether his strongest
// answers are refusals, and three clip names.
struct TNuclearOpinion {
    uint8_t Refuses;
    const char* Clips[3];
};
extern const TNuclearOpinion ADV_NuclearOpinions[ADVISOR_POOL_SIZE];

// The event the office judges in the event modes: the event browsed to in
// the Event Vortex, a queued one (Past 0) or one of the history (Past 1).
struct TJudgedEvent {
    uint8_t Valid;
    uint8_t Past;
    int16_t Type, Code, Acting, Victim;
};
// The browsed vortex event's figures; Valid 0 when none is browsed.
TJudgedEvent BrowsedVortexEvent();

// The voice clip of the confidential opinion for a stance 1..5.
void OpinionClipPath(const TAdvisorProfile* profile, int16_t action, int16_t stance, char* out, size_t size);
// The list mask of the opinion's gesture for a stance.
int OpinionGestureMask(int16_t stance);
// The range of a success estimate: "unknown", "0 - 8%", "92 - 100%" ...
void SuccessRangeText(int32_t percent, char* out, size_t size);

void AdvisorScreen_OPINION();
void AdvisorScreen_ANALYSIS();
void AdvisorScreen_EVENTOPINION();
void AdvisorScreen_RETALIATION();
void AdvisorScreen_DORETALIATION();
// The reaction given and committed in the event modes are forgotten.
void ResetOpinionState();
// The texts of the event modes (the recommendation also prepares the
// reaction: its action code, target and warheads).
std::string EventOpinionText(int16_t type, int16_t code, int16_t acting, int16_t victim);
std::string EventRecommendationText(int16_t type, int16_t code, int16_t acting, int16_t victim);
