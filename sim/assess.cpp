// The assessment of a proposed action.
#include "sim/assess.h"

#include <cstring>

#include "shell/gamestate.h"
#include "sim/ACTODDS.h"
#include "sim/RELATION.h"

void AssessAction(int16_t code, int16_t acting, int16_t target, TActionAssessment* out)
{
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
