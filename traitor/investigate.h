// The player's tools against the traitor: the investigation folder and the
// tracer's menu, the NimbraNetwork surveillance report, the investigation
// mode with its suspect rows, the suspect entry, the evidence page and the
// accusation summary of the advisors' office.
#pragma once
#include <cstdint>

#include "shell/vrellstate.h"

struct TAdvisorProfile;
struct TControl;
struct TPushButton;
struct TRadioGroup;
struct TScrollBar;
struct TTextPane;
struct TWindow;

// The event of the shown case, from its queue entry or history record.
struct TInvEventData {
    int32_t Type;
    int32_t Code;
    int16_t Acting;
    int16_t Victim;
    uint32_t Time; // GAME_EPOCH + game seconds, on the queue's scale
};

constexpr int INV_TEXT_BYTES = 10240;

extern TVVEvent* INV_CurrentCase;
extern int8_t INV_SelectedRow;
extern TInvEventData INV_EventData;
extern TAdvisorProfile* INV_EvidenceAdvisor;
extern char* INV_Text; // INV_TEXT_BYTES, allocated when needed
extern TTextPane* INV_TextPane;

// The windows and controls (the investigation, evidence and suspect windows
// themselves are made bare by the sector bar).
extern TWindow* INV_TracerMenuWindow;
extern TPushButton* INV_TracerMenuItems[2];
extern TPushButton* INV_TracerMenuClose;
extern TWindow* INV_SurveillanceWindow;
extern TPushButton* INV_SurveillancePrev;
extern TPushButton* INV_SurveillanceNext;
extern TPushButton* INV_SurveillanceClose;
extern TScrollBar* INV_ClueScroll;
extern TRadioGroup* INV_RowGroup;
extern TPushButton* INV_RowButtons[3];
extern TPushButton* INV_EvidenceButton;
extern TPushButton* INV_SuspectNameButton;
extern TPushButton* INV_JumpButton;
extern TPushButton* INV_StopButton;
extern TPushButton* INV_InvestigateButton;
extern TPushButton* INV_PrevEventButton;
extern TPushButton* INV_NextEventButton;
extern TPushButton* INV_ExitButton;
extern TScrollBar* INV_EvidenceScroll;
extern TPushButton* INV_SummaryButton;
extern TPushButton* INV_EvidencePrev;
extern TPushButton* INV_EvidenceNext;
extern TPushButton* INV_EvidenceExit;
extern TRadioGroup* INV_SuspectGroup;
extern TPushButton* INV_SuspectButtons[7]; // 0 "Unknown", k + 1 cabinet post k
extern TPushButton* INV_SuspectClose;
// The tracer menu offers the investigation mode (a case's target was found).
extern uint8_t INV_Investigable;

// Forgets the shown case, the texts and what the windows keep while they are
// up (a new or loaded world, and between tests).
void ForgetInvestigation();
// Start-up: the controls of the five windows, added to the screens that
// show them (the maps sector, the Event Vortex, the advisors' office).
void BuildInvestigationControls();

void InvestigationFolder_CLICK(TControl* c);
void OpenTracerMenu();
void TracerInvestigationMenu();
void TracerMenu_SELECT(TControl* c);
void TracerMenu_CLOSE(TControl* c);

void SurveillanceCall(int16_t open);
void ShowSurveillanceOf(TVVEvent* c);
void Surveillance_PREVIOUS(TControl* c);
void Surveillance_NEXT(TControl* c);
void Surveillance_CLOSE(TControl* c);
void ClueScroll_CLICK();
void EvidenceScroll_CLICK();

void OpenInvestigationMode(TVVEvent* c, int16_t redraw);
void SuspectRow_SELECT(TControl* c);
void InvestigateSuspect(TControl* c);
void StopInvestigation(TControl* c);
void JumpToEventInVortex(TControl* c);
void ContinueInvestigation(TControl* c);
void InvestigationMode_NEXT(TControl* c);
void InvestigationMode_PREVIOUS(TControl* c);
void InvestigationMode_EVIDENCE(TControl* c);
void EnterSuspectName(TControl* c);
void SuspectName_CLOSE(TControl* c);

// The row 0..2 in which the case holds the cabinet post (named there by the
// player, or a known or confirmed suspect), 255 for none.
uint8_t FindSuspectSlot(const TVVEvent* c, int slot);
// From the case given (the first or last when null), the next or previous
// case with a found target and a row for the post, walking the list once
// more from its end; null when none.
TVVEvent* NextCaseWithSuspect(TVVEvent* c, int slot, int8_t* row);
TVVEvent* PrevCaseWithSuspect(TVVEvent* c, int slot, int8_t* row);

void InvestigationEvidence(int16_t pointerTarget);
void Evidence_PREVIOUS(TControl* c);
void Evidence_NEXT(TControl* c);
void CloseAccusationSummary(TControl* c);
void AccusationSummary(TControl* c);
// The Top Secret menu's "View Evidence".
void ViewEvidence_CLICK();
// "Cancel" on the accusation summary: the evidence of the first case in
// which the advisor on screen is a suspect.
void BackToEvidence();

// ---- the texts -------------------------------------------------------------------------

// The surveillance report's text of a case whose target's records are given
// (null: the records are read).
struct TClueRecords;
void SurveillanceText(const TVVEvent* c, const TClueRecords* records, char* text, int size);
// The report's status line of a case: a case that happened is in damage
// control even when it had been stopped.
const char* SurveillanceStatus(const TVVEvent* c);
// The evidence page's text of a suspect row for an advisor's dossier; a text
// that would not fit ends at the last whole line that does.
void EvidenceText(const TVVEvent* c, int row, const TAdvisorProfile* advisor, char* text, int size);
// The shown line of a suspect row: "1. <full name>, <post>" or "Advisor Unknown".
void SuspectRowText(const TVVEvent* c, int row, char* out, int size);
// The short post names, "WHC" .. "EA".
extern const char* const INV_PostNames[6];
// The event of a case, and its target country (-1 when the case's entry or
// record is gone).
TInvEventData CaseEventData(const TVVEvent* c);
