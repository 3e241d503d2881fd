// Installs the built routines of the upper layers into the lower layers' hooks.
#include "game/wiring.h"

#include "advisors/ADVISOR1.h"
#include "advisors/ADVISOR2.h"
#include "advisors/SCANDALS.h"
#include "advisors/advcalls.h"
#include "advisors/staffreport.h"
#include "advisors/advport.h"
#include "advisors/concerns.h"
#include "advisors/interrupts.h"
#include "advisors/standing.h"
#include "engine/VEXILGUI.h"
#include "game/CLOSEUP.h"
#include "game/ENTRANC1.h"
#include "game/gameover.h"
#include "game/hotkeys.h"
#include "game/prescinema.h"
#include "platform/fatal.h"
#include "sectors/CFILL.h"
#include "sectors/MAPVIEW1.h"
#include "sectors/actquote.h"
#include "sectors/VORTEX1.h"
#include "sectors/overview.h"
#include "sectors/sectorport.h"
#include "shell/cabinet.h"
#include "sectors/ACTPANEL.h"
#include "sectors/BUDGET1.h"
#include "sectors/WARORDER.h"
#include "sectors/WARROOM.h"
#include "shell/gamestate.h"
#include "shell/shellport.h"
#include "shell/vrellstate.h"
#include "traitor/topsecret.h"
#include "sim/COMBAT.h"
#include "sim/POPWARN.h"
#include "sim/simport.h"
#include "traitor/vrellcalls.h"
#include "traitor/vrellcases.h"

// The traitor game's routines the simulation reaches, in the forms its port
// gives them.
static void TraitorSeed(int16_t acting, int16_t victim, int32_t parent, int16_t amount)
{
    // Passes the arguments through unchanged to HandleSeedEspionage.
    HandleSeedEspionage(acting, victim, parent, amount);
}
// Fills out with three suspects for the given traitor and code.
static void TraitorPickSuspects(uint8_t traitor, int16_t code, uint8_t out[3]) { PickSuspects(traitor, code, out); }
// Ignores the third argument; the colour is asked from VrellAlarmColour on every call.
static void TraitorAlarmBar(int16_t clear, int16_t fill, int16_t) { DrawVrellAlarm(clear, fill, VrellAlarmColour()); }
static void TraitorTracerMessage(int16_t n) { ShowTracerMessage(n); }
// Returns 0.0 when there is no traitor profile, instead of reading through a null pointer.
static double TraitorAdvisorPower()
{
    const TAdvisorProfile* t = TraitorProfile();
    return t ? t->CurrentPower : 0.0;
}
// Reads one fixed entry of VRELL_Values and computes nothing.
static int8_t TraitorPopularityFactor() { return VRELL_Values[0][22]; }

// The simulation names the post, an unused second advisor, the reason and the flags.
static void RemoveAdvisorOfPost(int16_t post, int16_t, int16_t reason, int16_t flags) { RemoveAdvisor(post, reason, flags); }
static void CheckInterrupt(int16_t poolId) { CheckAdvisorInterrupt(poolId); }
// Calls the click handler with no control, as a direct jump rather than a click.
static void OpenMaps() { MapsJumpPoint_CLICK(nullptr); }
// The Vortex names a case by its number.
static void CancelCaseClueDrop(int16_t caseId) { CancelClueDrop(FindVVEvent(caseId)); }
static uint32_t TraitorPhaseStart() { return VRELL_State.PhaseStart; }
// Does nothing unless a traitor removal is pending, so the sector layer may call it at any time.
static void RemovePendingTraitor()
{
    if (ADV_TraitorRemovalPending) RemoveTraitor();
}
static void OpenAdvisors() { AdvisorsJumpPoint_CLICK(nullptr); }
// Narrows the request to uint8_t, so values outside 0..255 wrap (256 becomes 0).
static void PauseAnimation(int16_t request) { PauseAdvisorAnimation(uint8_t(request)); }

// The background animation of some screens stands still with the game clock.
static int BackgroundFlicRuns() { return GameState.ClockIsRunning || !GameState.FlicFollowsClock; }

// The advisor whose profile the advisors' screen uses: the one consulted last.
static const char* CurrentAdvisorCode() { return AdvisorFileCode(ADV_LastConsultedSlot); }

// Each port is first reset to a value-initialised struct, then its hooks are set. Each reset must
// stay ahead of every assignment to that port: SIM_Port, ADV_Port and SECTOR_Port are filled in
// several groups further down, and a later reset would throw those hooks away. This must run
// before any layer calls through a port.
void WireLayers()
{
    // CloseUpProgram becomes the handler run at program exit.
    SetExitHandler(CloseUpProgram);

    GUI_CaptureHook = ScreenCaptureDialog;
    // The GUI engine asks this hook whether background animation may advance.
    GUI_BackgroundFlicRuns = BackgroundFlicRuns;

    SHELL_Port = TShellPort{};
    SHELL_Port.RefreshWarFigures = RefreshWarFigures;
    SHELL_Port.ClearStaffReportResult = ClearStaffReportResult;
    SHELL_Port.ShowPendingPopularityChange = ShowPendingPopularityChange;
    SHELL_Port.FormatCountryTitle = FormatCountryTitle;
    // The shell gets the one-argument CheckInterrupt wrapper, not CheckAdvisorInterrupt itself.
    SHELL_Port.CheckAdvisorInterrupt = CheckInterrupt;

    SIM_Port = TSimPort{};
    SIM_Port.IsMapScreen = IsMapScreen;
    SIM_Port.RedrawMap = RedrawMap;
    SIM_Port.BuildCity = BuildCity;
    SIM_Port.PlayMapSound = PlayMapSound;
    SIM_Port.PreservePreActionState = PreservePreActionState;
    SIM_Port.OfferActionSummary = OfferActionSummary;
    SIM_Port.ShowActionQuote = ShowActionQuote;
    SIM_Port.DrawGameDate = DrawGameDate;
    SIM_Port.PaintCountry = PaintCountry;
    SIM_Port.SaveCountryArea = SaveCountryArea;
    SIM_Port.RestoreCountryArea = RestoreCountryArea;
    // The simulation calls the presidency cinematics with the return-to-game flag.
    SIM_Port.ReElectedCinematic = ReElectedCinematic;
    SIM_Port.LostElectionCinematic = LostElectionCinematic;
    SIM_Port.RemovedFromOfficeCinematic = RemovedFromOfficeCinematic;
    SIM_Port.AssassinatePlayer = AssassinatePlayer;
    SIM_Port.ApplyAdviceOutcome = ApplyAdviceOutcome;
    SIM_Port.AdvisorScandal = AdvisorScandal;
    SIM_Port.PresidentScandal = PresidentScandal;
    SIM_Port.CovertDisciplineResult = CovertDisciplineResult;
    SIM_Port.AttemptAssassination = AttemptAssassination;
    SIM_Port.UpdateAdvisorConcerns = UpdateAdvisorConcerns;
    SIM_Port.CountOverdueAgenda = CountOverdueAgenda;
    // The simulation's four-argument form goes through the RemoveAdvisorOfPost wrapper.
    SIM_Port.RemoveAdvisor = RemoveAdvisorOfPost;
    SIM_Port.ReviveAdvisors = ReviveAdvisors;
    SIM_Port.SaveCabinet = SaveCabinet;
    SIM_Port.LoadCabinet = LoadCabinet;
    SIM_Port.SavedCabinetReads = SavedCabinetReads;
    SIM_Port.OnTroopIncrease = OnTroopIncrease;

    ADV_Port = TAdvisorPort{};
    ADV_Port.LeaveSector = LeaveSector;
    // The advisors reach the maps and advisors sectors through wrappers that call the jump-point
    // clicks with no control.
    ADV_Port.OpenMapsSector = OpenMaps;
    ADV_Port.OpenAdvisorsSector = OpenAdvisors;
    ADV_Port.InitPhase2 = InitPhase2;
    ADV_Port.InitPhase3 = InitPhase3;
    ADV_Port.EnterVrellPhase = EnterVrellPhase;
    ADV_Port.EndVrellGame = EndVrellGame;
    ADV_Port.JumpToIntrusion = JumpToIntrusion;
    ADV_Port.EnterTopSecretMode = EnterTopSecretMode;
    ADV_Port.BackOnline = BackOnline;
    ADV_Port.LeakScandalToMedia = LeakScandalToMedia;
    ADV_Port.CovertDiscipline = CovertDiscipline;
    ADV_Port.DoTopSecretAction = DoTopSecretAction;

    // SIM_Port is not reset again here; these hooks join those set after the reset at 633.
    SIM_Port.EventDetails = EventDetails;
    SIM_Port.EventDetails_CLOSE = EventDetails_CLOSE;
    SIM_Port.FinishEventDetails = FinishEventDetails;

    SECTOR_Port = TSectorPort{};
    SECTOR_Port.VortexJumpPoint_CLICK = VortexJumpPoint_CLICK;
    SECTOR_Port.MapsJumpPoint_CLICK = MapsJumpPoint_CLICK;
    SECTOR_Port.FactBookJumpPoint_CLICK = FactBookJumpPoint_CLICK;
    SECTOR_Port.BudgetJumpPoint_CLICK = BudgetJumpPoint_CLICK;
    SECTOR_Port.SystemJumpPoint_CLICK = SystemJumpPoint_CLICK;
    SECTOR_Port.WarRoomJumpPoint_CLICK = WarRoomJumpPoint_CLICK;
    SECTOR_Port.AdvisorsJumpPoint_CLICK = AdvisorsJumpPoint_CLICK;
    SECTOR_Port.Hub_CLICK = SectorExit_CLICK;
    SECTOR_Port.LeaveSectorForMaps = LeaveSectorForMaps;
    // Sectors take the advisor code through CurrentAdvisorCode, the advisor consulted last.
    SECTOR_Port.CurrentAdvisorCode = CurrentAdvisorCode;
    SECTOR_Port.AdvisorsLocate = AdvisorsLocate;
    // More simulation hooks, added to the same SIM_Port.
    SIM_Port.MonthlyAdjustments = MonthlyAdjustments;
    SIM_Port.EndOfYearWarning = EndOfYearWarning;
    SIM_Port.ResolveAllyGambit = ResolveAllyGambitHook;
    SIM_Port.ResolveSurrenderDemand = ResolveSurrenderDemand;
    SIM_Port.GetUSWarState = GetUSWarState;
    SIM_Port.SettleOccupation = SettleOccupation;
    SIM_Port.ShowWarRoomActions = ShowWarRoomActions;
    SIM_Port.DrawLerTechReadout = DrawLerTechReadout;
    SIM_Port.ProjectBudgetEconomy = ProjectBudgetEconomy;
    SECTOR_Port.AdvisorCallButton_CLICK = AdvisorCallButton_CLICK;
    SECTOR_Port.PauseAdvisorAnimation = PauseAnimation;
    SECTOR_Port.Interrupt_ACCEPT = Interrupt_ACCEPT;
    SECTOR_Port.Interrupt_DECLINE = Interrupt_DECLINE;
    SECTOR_Port.Interrupt_CLOSE = Interrupt_CLOSE;
    SECTOR_Port.OpenInvestigationMode = OpenInvestigationMode;
    SECTOR_Port.InvestigationFolder_CLICK = InvestigationFolder_CLICK;
    // The sector layer gets the guarded wrapper, which removes the traitor only when a removal is
    // pending.
    SECTOR_Port.RemovePendingTraitor = RemovePendingTraitor;
    SECTOR_Port.CancelClueDrop = CancelCaseClueDrop;
    SECTOR_Port.VrellPhaseStart = TraitorPhaseStart;
    // ADV_Port keeps the hooks from the reset at 663; these two are added to them.
    ADV_Port.ViewEvidence = ViewEvidence_CLICK;
    ADV_Port.BackToEvidence = BackToEvidence;

    // TraitorTracerMessage is installed in both the shell port and the simulation port.
    SHELL_Port.ShowTracerMessage = TraitorTracerMessage;
    SHELL_Port.LoadVrellValues = LoadVrellValues;
    SIM_Port.PickSuspects = TraitorPickSuspects;
    SIM_Port.BuildEventClueList = BuildEventClueList;
    SIM_Port.RecomputeVrellAlarm = RecomputeVrellAlarm;
    SIM_Port.UpdateVVEvent = UpdateVVEvent;
    SIM_Port.FindVVEvent = FindVVEvent;
    SIM_Port.RecordStoppedVrellEvent = RecordStoppedVrellEvent;
    SIM_Port.GetVrellTargetState = GetVrellTargetState;
    SIM_Port.AdvanceVrellPlot = AdvanceVrellPlot;
    SIM_Port.PlayVrellTaunt = PlayVrellTaunt;
    SIM_Port.NukeAid = NukeAid;
    SIM_Port.NukeLevelIncrease = NukeLevelIncrease;
    SIM_Port.NukeUnitedStates = NukeUnitedStates;
    SIM_Port.HandleSeedEspionage = TraitorSeed;
    SIM_Port.TriggerVrellAlarm = TriggerVrellAlarm;
    // EnterVrellPhase is reachable from the simulation as well as from the advisors.
    SIM_Port.EnterVrellPhase = EnterVrellPhase;
    SIM_Port.ShowTracerMessage = TraitorTracerMessage;
    SIM_Port.PresidentCurrentPower = PresidentCurrentPower;
    SIM_Port.VrellPower = VrellPower;
    SIM_Port.VrellAdvisorCurrentPower = TraitorAdvisorPower;
    SIM_Port.VrellPopularityFactor = TraitorPopularityFactor;
    SIM_Port.ScheduleClueDrop = ScheduleClueDrop;
    SIM_Port.HandleClueDrop = HandleClueDrop;
    SIM_Port.NewestVrellCase = NewestVrellCase;
    // The alarm bar goes through TraitorAlarmBar, which supplies the colour itself.
    SIM_Port.DrawVrellAlarm = TraitorAlarmBar;
    SIM_Port.SaveVexilVrell = SaveVexilVrell;
    SIM_Port.LoadVexilVrell = LoadVexilVrell;
    SIM_Port.SavedVrellReads = SavedVrellReads;
    SIM_Port.ResetVrellState = ResetVrellState;

    // The traitor game's port gets the level cinematics. It also shares LeaveSector and the
    // jump-point clicks that the advisor and sector ports use.
    VRELL_Port = TVrellPort{};
    VRELL_Port.TracerIntro = TracerIntro;
    VRELL_Port.LevelOneDoneCinematic = LevelOneDoneCinematic;
    VRELL_Port.LevelTwoDoneCinematic = LevelTwoDoneCinematic;
    VRELL_Port.LevelThreeDoneCinematic = LevelThreeDoneCinematic;
    VRELL_Port.LeaveSector = LeaveSector;
    VRELL_Port.MapsJumpPoint_CLICK = MapsJumpPoint_CLICK;
    VRELL_Port.AdvisorsJumpPoint_CLICK = AdvisorsJumpPoint_CLICK;
    VRELL_Port.ShowGameOver = ShowGameOver;
}
