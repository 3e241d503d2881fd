// Installs the built routines of the upper layers into the lower layers' hooks.
#include "game/wiring.h"

#include "advisors/ADVISOR2.h"
#include "advisors/SCANDALS.h"
#include "advisors/advcalls.h"
#include "advisors/staffreport.h"
#include "advisors/advport.h"
#include "advisors/concerns.h"
#include "advisors/interrupts.h"
#include "advisors/standing.h"
#include "engine/VEXILGUI.h"
#include "game/ENTRANC1.h"
#include "game/CLOSEUP.h"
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
#include "sim/COMBAT.h"
#include "sim/POPWARN.h"
#include "sim/simport.h"

// The simulation names the post, an unused second advisor, the reason and the flags.
static void RemoveAdvisorOfPost(int16_t post, int16_t, int16_t reason, int16_t flags) { RemoveAdvisor(post, reason, flags); }
static void CheckInterrupt(int16_t poolId) { CheckAdvisorInterrupt(poolId); }
static void OpenMaps() { MapsJumpPoint_CLICK(nullptr); }
static void OpenAdvisors() { AdvisorsJumpPoint_CLICK(nullptr); }
static void PauseAnimation(int16_t request) { PauseAdvisorAnimation(uint8_t(request)); }

// The background animation of some screens stands still with the game clock.
static int BackgroundFlicRuns() { return GameState.ClockIsRunning || !GameState.FlicFollowsClock; }

// The advisor whose profile the advisors' screen uses: the one consulted last.
static const char* CurrentAdvisorCode() { return AdvisorFileCode(ADV_LastConsultedSlot); }

void WireLayers()
{
    SetExitHandler(CloseUpProgram);

    GUI_CaptureHook = ScreenCaptureDialog;
    GUI_BackgroundFlicRuns = BackgroundFlicRuns;

    SHELL_Port = TShellPort{};
    SHELL_Port.RefreshWarFigures = RefreshWarFigures;
    SHELL_Port.ClearStaffReportResult = ClearStaffReportResult;
    SHELL_Port.ShowPendingPopularityChange = ShowPendingPopularityChange;
    SHELL_Port.FormatCountryTitle = FormatCountryTitle;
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
    SIM_Port.RemoveAdvisor = RemoveAdvisorOfPost;
    SIM_Port.ReviveAdvisors = ReviveAdvisors;
    SIM_Port.SaveCabinet = SaveCabinet;
    SIM_Port.LoadCabinet = LoadCabinet;
    SIM_Port.OnTroopIncrease = OnTroopIncrease;

    ADV_Port = TAdvisorPort{};
    ADV_Port.LeaveSector = LeaveSector;
    ADV_Port.OpenMapsSector = OpenMaps;
    ADV_Port.OpenAdvisorsSector = OpenAdvisors;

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
    SECTOR_Port.CurrentAdvisorCode = CurrentAdvisorCode;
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
}
