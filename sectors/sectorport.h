// The one way up out of the sector screens: the routines of the advisors,
// the traitor game and the hub that the sector screens' controls call. The
// game installs them at start-up (game/wiring.cpp); a test installs what it
// needs. A hook left empty does what the comment beside it says.
#pragma once
#include <cstdint>

#include "platform/hook.h"

struct TControl;
struct TWindow;
struct TVVEvent;

struct TSectorPort {
    // ---- the hub ---------------------------------------------------------------
    // The jump points of the jump bar (game/ENTRANC1.cpp). Empty: no jump.
    void (*VortexJumpPoint_CLICK)(TControl* c);
    void (*MapsJumpPoint_CLICK)(TControl* c);
    void (*FactBookJumpPoint_CLICK)(TControl* c);
    void (*BudgetJumpPoint_CLICK)(TControl* c);
    void (*SystemJumpPoint_CLICK)(TControl* c);
    void (*WarRoomJumpPoint_CLICK)(TControl* c);
    void (*AdvisorsJumpPoint_CLICK)(TControl* c);
    // The exit button of a sector screen: back to its door of the hub.
    // Empty: the screen stays.
    void (*Hub_CLICK)(TControl* c);
    // The screen on show is closed as a jump to the maps sector closes it,
    // and the maps sector's screen selected (the executive action summary
    // opens on it from any screen). Empty: nothing is closed.
    void (*LeaveSectorForMaps)();

    // ---- advisors --------------------------------------------------------------
    // A press on one of the six call buttons. Empty: nothing.
    void (*AdvisorCallButton_CLICK)(TControl* c);
    // The advisor's animation paused (0) and resumed (1), nesting. Empty:
    // there is no animation to pause.
    void (*PauseAdvisorAnimation)(int16_t resume);
    // The interrupt window's two buttons and its close. Empty: nothing.
    void (*Interrupt_ACCEPT)(TControl* c);
    void (*Interrupt_DECLINE)(TControl* c);
    void (*Interrupt_CLOSE)(TWindow* w);

    // The file code of the advisor whose profile the advisors' screen uses
    // (the executive summary's comments). Empty: none, no comment.
    const char* (*CurrentAdvisorCode)();
    // The Country Locator's choice on the advisors' screen: the title line
    // and the consultation's status line. Empty: nothing shown.
    void (*AdvisorsLocate)();

    // ---- traitor game ----------------------------------------------------------
    // The investigation window on a case (null: the last one), redrawn when
    // asked. Empty: the investigation does not open.
    void (*OpenInvestigationMode)(TVVEvent* c, int16_t redraw);
    // The maps' "Investigation Folder": the tracer's menu. Empty: nothing.
    void (*InvestigationFolder_CLICK)(TControl* c);
    // The pending suspect clue of a case is called off. Empty: nothing.
    void (*CancelClueDrop)(int16_t caseId);
    // The traitor's removal that waited for the war report to close, when
    // one waits (it opens the maps sector). Empty: nothing waits.
    void (*RemovePendingTraitor)();
    // When the traitor's current phase began (seconds since 1970). Empty: 0,
    // every event counts as of this phase.
    uint32_t (*VrellPhaseStart)();
};
extern TSectorPort SECTOR_Port;
