// The advisors' side of the simulation comes with the advisors. Until then
// outcomes and scandals change nothing; a leadership hit and the assessment
// of an action do what the simulation relies on.
#include "advisors/advsim.h"

#include <cstring>

#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "sim/ACTODDS.h"
#include "sim/QSTUFF.h"
#include "sim/RELATION.h"
#include "shell/INTRFAC5.h"

// An advice outcome changes nothing.
void ApplyAdviceOutcome(int16_t, int16_t, int16_t) {}

// Only percent is used; the other arguments are ignored. A missing U.S. record leaves everything
// unchanged.
void ApplyLeadershipHit(uint32_t, int32_t, int32_t, double, int16_t, int16_t percent, int16_t, int16_t)
{
    uint8_t b[COUNTRY_REC_BYTES];
    if (!ReadDataRecord(COUNTRY_FILE, b, US_COUNTRY)) return;
    TCountryRecord c;
    DecodeCountryRecord(b, &c);
    // The LER is scaled by (percent + 100) / 100: -20 gives x0.8. -150 would give a negative LER,
    // and the next line makes it 0, as it does a NaN.
    c.LER *= (percent + 100) / 100.0;
    if (!(c.LER > 0.0)) c.LER = 0.0;
    EncodeCountryRecord(&c, b);
    WriteDataRecord(COUNTRY_FILE, b, US_COUNTRY);
}

// These three take their arguments and change nothing.
void AdvisorScandal(const char*, int16_t, int16_t) {}
void PresidentScandal(const char*, int16_t, int16_t, int16_t) {}
void CovertDisciplineResult(int16_t) {}

// The advisor ID goes in ActingCountry, the kind in VictimCountry and the severity in HoldAmount.
// The scandal falls due minDays..maxDays whole days after the queue's clock, and the queue is
// sorted after each addition.
void QueuePresidentScandal(int8_t advisorId, int16_t kind, int16_t severity, int16_t minDays, int16_t maxDays)
{
    TQueueRec q{};
    int16_t days = RandomRange(minDays, maxDays);
    q.timevalue = (uint32_t)(GAME_EPOCH + GameState.GameSeconds) + (uint32_t)days * 86400u;
    q.EventType = ET_SCANDAL;
    q.eventcode = 0;
    q.ActingCountry = advisorId;
    q.VictimCountry = kind;
    q.RecordStatus = RS_PENDING;
    q.oldambition = 1.0f;
    q.oldethic = 6.0f;
    q.HoldAmount = severity;
    std::memset(q.WhoKnew, 0xFF, 3);
    q.Parent = -1;
    q.Probability = 1.0;
    q.VVCaseId = -1;
    AddQueueEntry(&q);
    SortQueue();
}

// Every post gets the empty code.
const char* AdvisorFileCode(int16_t) { return ""; }

void AssessAction(int16_t code, int16_t acting, int16_t target, TActionAssessment* out)
{
    // The record is zeroed first, so Direction, ActionClass and StanceClass stay 0. The four
    // factors that EstimateActionSuccess fills become the last four doubles.
    std::memset(out, 0, sizeof *out);
    out->Code = code;
    out->Acting = acting;
    out->Target = target;
    out->RelActingTarget = RelationLevel(acting, target);
    out->RelUSActing = RelationLevel(US_COUNTRY, acting);
    out->RelUSTarget = RelationLevel(US_COUNTRY, target);
    double f[4] = {0, 0, 0, 0};
    out->SuccessPercent = EstimateActionSuccess(acting, target, code, 1, f);
    out->AidLeverage = f[0];
    out->InfluenceEdge = f[1];
    out->AidGiven = f[2];
    out->Anxiety = f[3];
}
