// The walk into an advisor's rooms as a player takes it, for a child's poll
// hook (tests/README.md): from the hub's first door, the maps', a pan to the
// advisors' door, the door entered, and in the office a click beside the
// advisor who has not greeted yet, on the intrusion's hot spot. Each step
// waits for its screen to settle; the tests go on from the rooms with steps
// of their own.
#pragma once
#include <cstdint>
#include <cstring>

#include "advisors/ADVISOR1.h"
#include "engine/VEXILGUI.h"
#include "game/ENTRANC1.h"
#include "platform/headless.h"
#include "platform/plat.h"
#include "sectors/hubcalls.h"
#include "shell/cabinet.h"
#include "shell/gamestate.h"

namespace gameplay {

// Where a walk of a poll hook stands: its step and when the step began.
// Steps below kInTheRooms are the walk's (BreakIn takes them); a test's own
// steps follow from kInTheRooms.
struct TOfficeWalk {
    static constexpr int kInTheRooms = 3;

    int Step = 0;
    uint64_t At = 0;
    // The rooms of the advisor with this file code, his office reached by
    // his call button; by default those of the office's own advisor.
    const char* Advisor = nullptr;
    int HotX = -1, HotY = -1; // where the click beside him went

    void Next(int step)
    {
        Step = step;
        At = Plat_NowMicros();
    }
    bool After(uint64_t ms) const { return Plat_NowMicros() - At >= ms * 1000; }

    // One look of the hook at the walk; true on the look whose click breaks
    // in, the advisor still current (Step is then kInTheRooms).
    bool BreakIn()
    {
        const int32_t code = GameState.ScreenCode;
        switch (Step) {
        case 0: // the maps' door settled: the pan left to the advisors'
            if (code != SCREEN_MAPS_DOOR) {
                At = Plat_NowMicros();
            } else if (After(3000)) {
                Headless_Click(30, 300);
                Next(1);
            }
            return false;
        case 1:
            if (code == SCREEN_ADVISORS_DOOR && After(6000)) {
                Headless_Click(320, 290);
                Next(2);
            }
            return false;
        case 2: {
            const bool settled = code == SCREEN_ADVISORS_OFFICE && After(12000) && ADV_CurrentAdvisor;
            if (settled && Advisor && std::strcmp(ADV_CurrentAdvisor->FileID, Advisor) != 0) {
                for (int i = 0; i < CABINET_POSTS; ++i)
                    if (ADV_Cabinet[i] && std::strcmp(ADV_Cabinet[i]->FileID, Advisor) == 0 && MAP_CallButtonGroup &&
                        MAP_CallButtonGroup->Members[i]) {
                        const TControl* b = &MAP_CallButtonGroup->Members[i]->Head;
                        Headless_Click(b->X + b->W / 2, b->Y + b->H / 2);
                        At = Plat_NowMicros();
                        break;
                    }
                return false;
            }
            if (!settled || ADV_Greeted || !ADV_IntrusionHotSpot) return false;
            // The hot spot lies beside the advisor, wherever his picture stands.
            if (!IntrusionHotSpotPoint(&HotX, &HotY)) return false;
            Headless_Click(HotX, HotY);
            Next(kInTheRooms);
            return true;
        }
        default: return false;
        }
    }
};

} // namespace gameplay
