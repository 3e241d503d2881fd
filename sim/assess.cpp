// The assessment of a proposed action: relations, success estimate,
// direction, severity and stance class.
#include "sim/assess.h"

#include <cstring>

#include "shell/curcountry.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "sim/ACTODDS.h"
#include "sim/RELATION.h"
#include "sim/simworld.h"

// Indexed by action code 0..24; AssessAction never reads entries 8..11, since those trade codes
// take TradeDirection instead.
const int8_t ASSESS_Direction[25] = {1, 1, 1, 1, 1, 1, -1, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, 1, 1, -1, -1, -1, 1, -1, -1};
const int8_t ASSESS_ActionClass[25] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 3, 4, 4, 5, 0, 0, 3, 5, 6, 0, 3, 6};

int32_t TradeDirection(int16_t code, int16_t presentStatus)
{
    // Code 8 wants status 4 and code 11 wants 1; for code 9, status 2 gives 1, status 3 gives 0
    // and status 4 gives -1.
    const int16_t wanted = int16_t(12 - code);
    return presentStatus < wanted ? 1 : presentStatus == wanted ? 0 : -1;
}

int32_t StanceClassOf(int16_t code, int32_t direction, int32_t relActingTarget)
{
    // A relation level above 3 makes the class positive; a hostile direction gives magnitude 1, a
    // friendly or neutral one 2. Direction -1 at level 5 gives 1; direction 0 at level 2 gives -2.
    int32_t s = direction < 0 ? (relActingTarget > 3 ? 1 : -1) : (relActingTarget > 3 ? 2 : -2);
    // The years after a nuclear strike (the advisors' "nuclear shock").
    if (code == 24 && NuclearAftermathYears == 0) {
        float peace = WORLD_Record ? GetF32(WORLD_Record + 302) : 0.0f;
        if (peace > 1.0f || relActingTarget > 2) s = 3;
    }
    return s;
}

int32_t AssessAction(int16_t code, int16_t acting, int16_t target, TActionAssessment* out)
{
    std::memset(out, 0, sizeof *out);
    out->ActionCode = code;
    out->Acting = acting;
    out->Target = target;
    out->RelActingTarget = RelationLevel(acting, target);
    out->RelUSActing = RelationLevel(US_COUNTRY, acting);
    out->RelUSTarget = RelationLevel(US_COUNTRY, target);
    if (code < 0 || code > 24) return 0;
    // For codes 8..11 this figure is read as the present trade status, then replaced by 100.
    out->SuccessPercent = int16_t(EstimateActionSuccess(acting, target, code, 1, out->Forecast));
    if (code >= 8 && code <= 11) {
        out->Direction = TradeDirection(code, int16_t(out->SuccessPercent));
        out->SuccessPercent = 100;
    } else {
        out->Direction = ASSESS_Direction[code];
    }
    out->StanceClass = StanceClassOf(code, out->Direction, out->RelActingTarget);
    out->ActionClass = ASSESS_ActionClass[code];
    return out->ActionClass;
}
