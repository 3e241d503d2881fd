// Scandals of the advisors and the President, the traitor's attempts on the
// President, leadership hits, the covert discipline of an advisor and the
// traitor's removal: queued as world events and carried out when due.
#pragma once
#include <cstdint>
#include <string>

constexpr int16_t NO_ADVISOR_ID = 666;
constexpr int ADV_ADVISOR_SCANDALS = 15;
constexpr int ADV_PRESIDENT_SCANDALS = 14;

// The texts not yet shown since the program started (1 = not yet shown),
// each with its count; all shown again once every one was.
extern uint8_t ADV_AdvisorScandalUnshown[ADV_ADVISOR_SCANDALS];
extern int16_t ADV_AdvisorScandalCount;
extern uint8_t ADV_PresidentScandalUnshown[ADV_PRESIDENT_SCANDALS];
extern int16_t ADV_PresidentScandalCount;
// The traitor's removal waits for the war room to close.
extern uint8_t ADV_TraitorRemovalPending;

// One row of the President's scandal kinds 1..7: hit = base + RandomRange
// (low, high), the text line of scan_pre.txt.
struct TPresidentScandalKind {
    int8_t Base, Low, High, Line;
};
extern const TPresidentScandalKind PRESIDENT_SCANDAL_TABLE[8];

// Line n (from 1) of a text file of scandals, without its line end and at
// most 749 characters; false when the file does not open.
bool ReadScandalLine(const char* file, int n, std::string* out);
void AdvisorScandal(const char* file, int16_t advisorId, int16_t severity);
void PresidentScandal(const char* file, int16_t advisorId, int16_t kind, int16_t severity);
void QueueAssassinationAttempt(int32_t parent, float chance, int16_t advisorId, int16_t days);
void AttemptAssassination(double chance, int16_t advisorId);
void QueueConsequenceEvent(int32_t parent, int16_t caseId, float probability, int16_t acting, int16_t victim,
                           int16_t code, int16_t minDays, int16_t maxDays, int16_t minHours, int16_t maxHours);
void QueueLeadershipHit(int32_t parent, int16_t caseId, float probability, int16_t acting, int16_t victim,
                        int16_t code, int16_t minDays, int16_t maxDays, int16_t minHours, int16_t maxHours);
void CovertDisciplineResult(int16_t advisorId);
void RemoveTraitor();
// The tracer's three-line window over a dark screen.
void ShowTracerWindow(const char* line1, const char* line2, const char* line3);
// The profile of the advisor with this ID in the cabinet, none when none.
struct TAdvisorProfile;
TAdvisorProfile* AdvisorWithId(int16_t advisorId);
// The traitor's profile, none while there is no traitor.
TAdvisorProfile* TraitorProfile();
