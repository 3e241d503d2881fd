// The maps sector: its controls, the three views, a map's loading, drawing
// and freeing, the map sounds and the date line.
#include "sectors/MAPVIEW1.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/INIT.h"
#include "engine/INTRFAC5.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/lowlevel.h"
#include "engine/stream.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "platform/mw_input.h"
#include "sectors/AIDBOX.h"
#include "sectors/CFILL.h"
#include "sectors/LEGENDS1.h"
#include "sectors/actquote.h"
#include "sectors/gamedate.h"
#include "sectors/hubcalls.h"
#include "sectors/mapfilter.h"
#include "sectors/mapstats.h"
#include "sectors/overview.h"
#include "sectors/sectorbar.h"
#include "sectors/sectorport.h"
#include "sectors/sectorservices.h"
#include "shell/cabinet.h"
#include "shell/clock.h"
#include "shell/crosshair.h"
#include "shell/curcountry.h"
#include "shell/gamestate.h"
#include "shell/screenmedia.h"
#include "shell/sectorscreens.h"
#include "shell/status.h"
#include "shell/vrellstate.h"
#include "sim/simport.h"

// The table is indexed by map number. LoadMap joins each base name to the maps directory with
// .rle, .loc and .flc. "eu" and "af_ce" each appear twice, so those map numbers load the same
// files.
const char* const MAP_MapFileNames[MAP_COUNT] = {"am_no", "am_ce", "am_so_up", "am_so_lo", "eu",    "eu",
                                                 "me",    "af_no", "af_ce",    "af_so",    "af_ce", "mi_ea",
                                                 "as_ce", "as_so", "as_se",    "as_ne",    "oc",    "wo"};

// The sector's controls stay null until BuildMapSectorButtons creates them, and any creation that
// fails leaves its pointer null.
TPushButton* MAP_ExitButton = nullptr;
TRadioGroup* MAP_ViewGroup = nullptr;
TPushButton* MAP_WorldViewButton = nullptr;
TPushButton* MAP_RegionViewButton = nullptr;
TPushButton* MAP_OverviewButton = nullptr;
TPushButton* MAP_FolderButton = nullptr;
TPushButton* MAP_FilterToggleButton = nullptr;
TPushButton* MAP_OverlayButton = nullptr;
TRadioGroup* MAP_FilterPageGroup = nullptr;
TRadioGroup* MAP_FilterModeGroup = nullptr;
TPushButton* MAP_TargetsButton = nullptr;
TPushButton* MAP_PrevCaseButton = nullptr;
TPushButton* MAP_NextCaseButton = nullptr;
TPushButton* MAP_CountryStatsButton = nullptr;
TPushButton* MAP_USStatsButton = nullptr;
TPushButton* MAP_BeforeButton = nullptr;
TPushButton* MAP_AfterButton = nullptr;
// These are polygon hotspots over the country overview's picture, and they open its statistics
// pages. The map views set them hidden, and the overview sets them invisible.
TPolygonButton* MAP_Quadrants[4] = {};
TWindow* MAP_StatsWindow = nullptr;

TFlic* MAP_PictureFlic = nullptr;
// This is -1 until the first LoadMap. After that it holds the map number actually loaded, once any
// out-of-range number has been replaced by the world map.
int8_t MAP_CurrentMap = -1;
int32_t MAP_LastView = SCREEN_WORLD_VIEW;
// While this is set, the view openers skip their shortcuts for the current screen and always do
// the full opening.
uint8_t MAP_JumpOpening = 0;
// This is set only for the duration of MapScreen_CLOSE.
uint8_t MAP_Closing = 0;
// This makes WorldViewScreenOpen reopen the world view even when it is already shown.
// OpenMapViewFully clears it.
uint8_t MAP_ForceReopen = 0;

namespace {

// ---- building -----------------------------------------------------------------------

void Add(TControl* c)
{
    // A null control is skipped rather than added.
    if (c) AddScreenControl(MAP_SectorScreen, c);
}

TPushButton* Button(int state, int x, int y, int w, int h, const char* help, TControlCallback click,
                    bool highlightText = false)
{
    TPushButton* b = NewPushButton(state, x, y, w, h, nullptr, nullptr, click);
    if (!b) return nullptr;
    // The help text is set only when one is given, and highlightText switches the label colour to
    // 1.
    if (help) SetControlText(&b->Head, help, 301, 40);
    if (highlightText) SetControlTextColour(&b->Head, 1);
    return b;
}

void Exit_CLICK(TControl*) { CallHook(SECTOR_Port.Hub_CLICK, nullptr); }
void Folder_CLICK(TControl* c) { CallHook(SECTOR_Port.InvestigationFolder_CLICK, c); }
void WorldView_CLICK(TControl*) { WorldViewScreenOpen(); }
void RegionalView_CLICK(TControl*) { RegionalViewScreenOpen(); }
void Overview_CLICK(TControl*) { CountryOverviewScreenOpen(); }

TRadioGroup* Group(int count, const int* xs, int y, int w, int h, TControlCallback click)
{
    TRadioGroup* g = NewRadioGroup();
    if (!g) return nullptr;
    for (int i = 0; i < count; ++i) {
        // Only the first button starts selected, and the whole group starts hidden.
        TPushButton* b = Button(i == 0 ? CS_SELECTED : CS_NORMAL, xs[i], y, w, h, nullptr, click, true);
        if (b) AddRadioButton(g, b);
    }
    SetControlState(&g->Head, CS_HIDDEN);
    return g;
}

TPolygonButton* Quadrant(const char* help, int x, int y, int w, int h, const int (*v)[2], TControlCallback click)
{
    TPolygonButton* p = NewPolygonButton(CS_HIDDEN, x, y, w, h, 4, nullptr, nullptr, click);
    if (!p) return nullptr;
    // The four vertices are copied from the table row by row.
    for (int i = 0; i < 4; ++i) SetPolygonVertex(p, i, v[i][0], v[i][1]);
    SetControlText(&p->Head, help, 301, 40);
    return p;
}

// ---- drawing helpers -------------------------------------------------------------------

TScreen* SectorScreen() { return MAP_SectorScreen; }

void SelectSectorScreen()
{
    // The function searches the stack for the sector screen's position rather than assuming it,
    // and selects nothing when the screen is absent.
    if (!GUI_ScreenStack) return;
    for (int i = 0; i < GUI_ScreenStack->Count; ++i)
        if (GetStackScreen(GUI_ScreenStack, i) == MAP_SectorScreen) {
            SelectScreen(GUI_ScreenStack, i);
            return;
        }
}

void SelectMapsJumpPoint() { SelectJumpBarButton(JUMP_MAPS); }

bool AlarmRaised() { return VRELL_State.Active && VRELL_State.AlarmRaised; }

// The alarm bar of a raised alarm, filled in its phase's colour.
void DrawAlarmBarIfRaised()
{
    if (!AlarmRaised()) return;
    static const int16_t kPhaseColours[3] = {52, 249, 4};
    // A phase outside 1..3 is drawn in the first phase's colour. VRELL_AlarmShown is set before
    // the hook draws the bar.
    const int phase = VRELL_State.Phase >= 1 && VRELL_State.Phase <= 3 ? VRELL_State.Phase : 1;
    VRELL_AlarmShown = 1;
    CallHook(SIM_Port.DrawVrellAlarm, int16_t(0), int16_t(1), kPhaseColours[phase - 1]);
}

void ShowMapPicture()
{
    // Rewinding to frame 0 before a single step shows the map's first picture again, covering
    // whatever was painted over it.
    SetFlicFrame(MAP_PictureFlic, 0);
    StepFlic(MAP_PictureFlic);
}

void PaintFalloutShades()
{
    if (!WORLD_Fallout) return;
    // A country whose fallout level gives shade 0 is left unpainted.
    for (int16_t c = 0; c < NUM_COUNTRIES; ++c)
        if (uint8_t shade = FalloutShade(WORLD_Fallout[c])) PaintCountry(c, shade);
}

} // namespace

void ReleaseHighlightAreas()
{
    FreeScreenArea(MAP_SelectedArea);
    FreeScreenArea(MAP_HoverArea);
    // The pointers are cleared so that later code cannot use the freed areas.
    MAP_SelectedArea = nullptr;
    MAP_HoverArea = nullptr;
}

namespace {

// The two highlight areas taken anew under the selected and the hovered
// country (none while the overlay shows the mode's colours).
void RetakeHighlightAreas()
{
    ReleaseHighlightAreas();
    // With the overlay shown, no areas are taken, although the old ones were still released.
    if (MAP_FilterShown) return;
    // -1 means there is no selected or no hovered country.
    if (GameState.CurrentCountry != -1) MAP_SelectedArea = SaveCountryArea(GameState.CurrentCountry);
    if (GameState.HoverCountry != -1) MAP_HoverArea = SaveCountryArea(GameState.HoverCountry);
}

void PaintHighlights()
{
    if (GameState.CurrentCountry != -1) PaintCountry(GameState.CurrentCountry, GameState.SelectColour);
    // The hover colour is painted after the selection, so a country that is both shows the hover
    // colour.
    if (GameState.HoverCountry != -1) PaintCountry(GameState.HoverCountry, GameState.HoverColour);
}

bool CrosshairOff()
{
    const bool drawn = GameState.CrosshairDrawn != 0;
    // The same call with mode 2 takes the crosshair down here and puts it back in CrosshairBack.
    // The returned flag makes the second call happen only when the crosshair was up.
    if (drawn) DrawMapCrosshair(GameState.CrosshairX, GameState.CrosshairY, 2);
    return drawn;
}

void CrosshairBack(bool drawn)
{
    if (drawn) DrawMapCrosshair(GameState.CrosshairX, GameState.CrosshairY, 2);
}

// The third filter mode button names the regional view's own mode there.
void NameThirdModeButton(bool regional)
{
    // Only page 0 of the filter panel carries this button. Head.X holds the group's member count,
    // as the loops in BuildMapSectorButtons use it, so a group of two or fewer members is left
    // alone.
    if (!MAP_FilterPageGroup || !MAP_FilterModeGroup || GetRadioIndex(MAP_FilterPageGroup) != 0) return;
    if (MAP_FilterModeGroup->Head.X > 2) {
        SetControlText(&MAP_FilterModeGroup->Members[2]->Head,
                       regional ? "Regional Powers" : "Social/Human Aid Hunger", 301, 40);
        SetButtonLabel(MAP_FilterModeGroup->Members[2],
                       regional ? FILTER_REGIONAL_POWERS_LABEL : FILTER_MODE_LABELS[0][2]);
    }
}

void SetGroupState(TRadioGroup* g, int state)
{
    if (g) SetControlState(&g->Head, state);
}

void SetViewButtons(TPushButton* chosen)
{
    SetRadioSelection(MAP_ViewGroup, chosen);
    // The other view buttons return to normal, which undoes the inert state set by the previous
    // opening.
    for (TPushButton* b : {MAP_WorldViewButton, MAP_RegionViewButton, MAP_OverviewButton})
        if (b && b != chosen) SetButtonState(b, CS_NORMAL);
}

// A switch between the world and the regional view stays on the screen.
void SwitchMapView(int32_t code, TPushButton* button, int16_t map, bool regional)
{
    // Unlike OpenMapViewFully, this does no fade, no background redraw and no new music. LoadMap
    // keeps the highlights, and the filter overlay is turned off only after the map has loaded.
    SetViewButtons(button);
    DrawControl(&button->Head, CS_SELECTED);
    SetButtonState(button, CS_INERT);
    GameState.ScreenCode = MAP_LastView = code;
    GameState.MAP_ViewKind = regional ? 1 : 0;
    LoadMap(map, 1);
    MAP_FilterShown = 0;
    NameThirdModeButton(regional);
}

void StartSectorMusic(const char* file) { StartScreenMusic(file); }

// Back from the advisors after "Get Advice": the command box opens again
// where the player left it, with the clock stopped.
void ReopenActionBox()
{
    SetClockRunning(0);
    if (AIDBOX_AidWindow) OpenWindow(AIDBOX_AidWindow);
    if (AIDBOX_ActionDialog) OpenWindow(AIDBOX_ActionDialog);
    // The advisers' consult mode is also reset to general.
    GameState.ADV_ConsultMode = CONSULT_GENERAL;
}

// The full opening of a map view.
void OpenMapViewFully(int32_t code, TPushButton* button, int16_t map, bool regional)
{
    // The steps run in this order: the music fades over 20 steps, the old map is freed, and the
    // sector screen is brought forward; then each control is set for a map view before anything is
    // drawn.
    MAP_ForceReopen = 0;
    StopSoundStream(1.0f, 20);
    FreeMap();
    SelectSectorScreen();

    SetControlState(&MAP_ExitButton->Head, CS_INVISIBLE);
    if (VORTEX_VirtualHostCorner) SetControlState(&VORTEX_VirtualHostCorner->Head, CS_INVISIBLE);
    if (VORTEX_JumpBar) SetControlState(&VORTEX_JumpBar->Head, CS_NORMAL);
    // The call buttons stay hidden while the filter panel is open.
    if (MAP_CallButtonGroup) SetControlState(&MAP_CallButtonGroup->Head, MAP_FilterPanelOpen ? CS_HIDDEN : CS_NORMAL);
    SetViewButtons(button);
    SetControlState(&MAP_MapZone->Head, CS_INVISIBLE);
    SetControlState(&MAP_EdgeZone->Head, CS_INVISIBLE);
    for (TPushButton* b : {MAP_CountryStatsButton, MAP_USStatsButton, MAP_BeforeButton, MAP_AfterButton})
        SetButtonState(b, CS_HIDDEN);
    for (TPolygonButton* q : MAP_Quadrants) SetPolygonState(q, CS_HIDDEN);
    // The investigation folder shows only while an alarm is raised.
    SetButtonState(MAP_FolderButton, AlarmRaised() ? CS_NORMAL : CS_HIDDEN);

    SetClockRunning(1);
    // With palette writes off and the palette kept, the background and map pictures draw without
    // changing the colours until FadePaletteIn near the end.
    FLC_WritePalette = 0;
    FLC_KeepPalette = 1;
    HideCursor();
    SetCursorShape(0);
    SetCursorColours(2, 23);

    char path[200];
    std::snprintf(path, sizeof path, "%s%s", GameConfig.FlicsDir, "vv_bkgd.flc");
    // The background picture is drawn once and then closed again.
    if (TFlic* f = OpenFlic(path, FLC_PRELOAD, 0, 0.0f)) {
        StepFlic(f);
        CloseFlic(f);
    }

    GameState.ScreenCode = MAP_LastView = code;
    static const TFlicRect kExitIconClip = {560, 430, 614, 461};
    // The exit icon's animation is clipped to its box at the lower right, 54 by 31 pixels.
    SetFlicClip(&kExitIconClip);
    StartExitIcon("map_exit.flc", 585, 430);

    SaveUnderCallButtons();
    DrawScreen(SectorScreen());
    SelectMapsJumpPoint();
    ADV_CallButtonsShown = MAP_FilterPanelOpen ? 0 : 1;
    DrawControl(&button->Head, CS_SELECTED);
    SetButtonState(button, CS_INERT);
    if (!MAP_FilterPanelOpen) {
        DrawControl(&MAP_FilterToggleButton->Head, CS_NORMAL);
        DrawControl(&MAP_OverlayButton->Head, CS_NORMAL);
    }
    DrawAlarmBarIfRaised();
    const bool backToBox = ReturnToActionBox != 0;
    // When coming back to the action box, the map loads before the fade-in and the command boxes
    // reopen. ReopenActionBox stops the clock that was started above. In every other case the map
    // loads after the fade-in.
    if (backToBox) {
        GameState.MAP_ViewKind = regional ? 1 : 0;
        LoadMap(map, 0);
        if (!MAP_FilterShown && GameState.CurrentCountry != -1)
            MAP_SelectedArea = SaveCountryArea(GameState.CurrentCountry);
        if (GameState.CurrentCountry != -1) PaintCountry(GameState.CurrentCountry, GameState.SelectColour);
        // In the world view, the aid box's exit and commit controls are hidden.
        if (!regional)
            for (TControl* c : {AIDBOX_ExitButton, AIDBOX_CommitButton})
                if (c) SetControlState(c, CS_HIDDEN);
        ReopenActionBox();
    }

    DrawGameDate(1);
    // Pointer placement depends on the path. Returning to the box leaves the pointer alone. A jump
    // opening of the world view puts it on the jump bar's Maps button, when the bar has that many
    // members. The regional view restores the stored pointer position.
    if (backToBox) {
    } else if (MAP_JumpOpening && !regional && VORTEX_JumpBar && VORTEX_JumpBar->Head.X > JUMP_MAPS)
        MoveMouseToControl(&VORTEX_JumpBar->Members[JUMP_MAPS]->Head);
    else if (regional)
        MoveMouseTo(GameState.PointerX, GameState.PointerY);

    StatusText[0] = 0;
    RefreshHover(GUI_ScreenStack);
    FLC_KeepPalette = 0;
    FLC_WritePalette = 1;
    FadePaletteIn(FLC_PaletteCopy, FadeSteps);

    if (!backToBox) {
        GameState.MAP_ViewKind = regional ? 1 : 0;
        LoadMap(map, 0);
        // With the overlay on, its legend is drawn again over the new map.
        if (MAP_FilterShown) FilterLegend_DRAW();
        HideCursor();
        ReleaseHighlightAreas();
        if (!MAP_FilterShown && GameState.CurrentCountry != -1)
            MAP_SelectedArea = SaveCountryArea(GameState.CurrentCountry);
        if (GameState.CurrentCountry != -1) PaintCountry(GameState.CurrentCountry, GameState.SelectColour);
        ShowCursor();
    }
    // The pointer hidden for the drawing comes back whoever opened the view:
    // from the overview's buttons no crosshair take-down would show it.
    ShowCursor();

    ReturnToActionBox = 0;
    NameThirdModeButton(regional);
    StartSectorMusic("rmapicon.cmp");
}

// Leaving the country overview for a map view: music and picture fade first.
void FadeOutOfOverview(int musicSteps)
{
    // A positive step count fades the music out; zero stops it at once. The world view passes 10
    // and the regional view passes 0.
    if (musicSteps > 0) StopSoundStream(1.0f, musicSteps);
    else StopSoundStream(0.0f, 0);
    FadePaletteOut(FadeSteps);
}

} // namespace

// ---- the sector's controls ----------------------------------------------------------

void BuildMapSectorButtons()
{
    // The controls are built only once; later calls return at once.
    if (MAP_SectorScreen) return;
    TScreen* s = NewScreen();
    if (!s || !GUI_ScreenStack) return;
    // The sector's screen is the third of the stack, after the hub's and the
    // Event Vortex's.
    while (GUI_ScreenStack->Count < MAP_STACK_INDEX) {
        TScreen* filler = NewScreen();
        if (!filler || PushScreen(GUI_ScreenStack, filler) != 0) return;
    }
    if (PushScreen(GUI_ScreenStack, s) != 0) return;
    MAP_SectorScreen = s;
    // The controls every sector screen carries come first.
    AddSectorBar(s);
    AddSectorWindows(s);

    // The exit button is an invisible hit area of 70 by 75 pixels around the exit icon.
    MAP_ExitButton = Button(CS_INVISIBLE, 570, 405, 70, 75, MAP_EXIT_HELP, Exit_CLICK);
    Add(&MAP_ExitButton->Head);
    // There is an invisible strip 5 pixels wide at the left edge and an invisible zone over the
    // map. The map zone's help names the country under the pointer.
    MAP_EdgeZone = NewHotSpot(CS_INVISIBLE, 0, 0, 5, 400, nullptr);
    if (MAP_EdgeZone) AddScreenZone(s, MAP_EdgeZone);
    MAP_MapZone = NewHotSpot(CS_INVISIBLE, 11, 64, 501, 271, nullptr);
    if (MAP_MapZone) {
        SetControlTextHandler(&MAP_MapZone->Head, MapZone_HELP);
        AddScreenZone(s, MAP_MapZone);
    }

    MAP_ViewGroup = NewRadioGroup();
    MAP_WorldViewButton = Button(CS_SELECTED, 570, 142, 48, 47, "World View", WorldView_CLICK);
    MAP_RegionViewButton = Button(CS_NORMAL, 593, 200, 25, 24, "Regional View", RegionalView_CLICK);
    MAP_OverviewButton = Button(CS_NORMAL, 563, 234, 64, 27, "Country Overview", Overview_CLICK);
    for (TPushButton* b : {MAP_WorldViewButton, MAP_RegionViewButton, MAP_OverviewButton})
        if (MAP_ViewGroup && b) AddRadioButton(MAP_ViewGroup, b);
    Add(&MAP_ViewGroup->Head);

    MAP_FolderButton = Button(CS_HIDDEN, 575, 272, 46, 34, "Investigation Folder", Folder_CLICK);
    Add(&MAP_FolderButton->Head);
    MAP_FilterToggleButton = Button(CS_NORMAL, 150, 430, 17, 17, "Filter Toggle", FilterToggle, true);
    Add(&MAP_FilterToggleButton->Head);
    MAP_OverlayButton = Button(CS_NORMAL, 150, 450, 17, 17, "Display Filter Overlay", FilterOverlay_CLICK, true);
    Add(&MAP_OverlayButton->Head);

    static const int kPageX[FILTER_PAGES] = {202, 247, 292, 337, 382};
    MAP_FilterPageGroup = Group(FILTER_PAGES, kPageX, 410, 29, 28, FilterPage_CLICK);
    // The labelling loop runs over the member count the group actually holds, in Head.X.
    for (int i = 0; MAP_FilterPageGroup && i < MAP_FilterPageGroup->Head.X; ++i) {
        SetControlText(&MAP_FilterPageGroup->Members[i]->Head, FILTER_PAGE_NAMES[i], 301, 40);
        SetButtonLabel(MAP_FilterPageGroup->Members[i], FILTER_PAGE_LABELS[i]);
    }
    Add(&MAP_FilterPageGroup->Head);
    static const int kModeX[FILTER_MODES_PER_PAGE] = {174, 219, 264, 309, 354, 399};
    MAP_FilterModeGroup = Group(FILTER_MODES_PER_PAGE, kModeX, 440, 39, 39, FilterMode_CLICK);
    // The mode buttons start with page 0's help texts and labels.
    for (int i = 0; MAP_FilterModeGroup && i < MAP_FilterModeGroup->Head.X; ++i) {
        SetControlText(&MAP_FilterModeGroup->Members[i]->Head, FILTER_MODE_HELP[0][i], 301, 40);
        SetButtonLabel(MAP_FilterModeGroup->Members[i], FILTER_MODE_LABELS[0][i]);
    }
    Add(&MAP_FilterModeGroup->Head);
    MAP_TargetsButton = Button(CS_HIDDEN, 100, 440, 39, 39, "Possible VexilVrell Targets", TargetsButton_CLICK);
    SetButtonLabel(MAP_TargetsButton, "TAR-\nGETS");
    Add(&MAP_TargetsButton->Head);
    MAP_PrevCaseButton = Button(CS_HIDDEN, 385, 342, 47, 22, "Previous VexilVrell Event", PrevCase_CLICK);
    Add(&MAP_PrevCaseButton->Head);
    MAP_NextCaseButton = Button(CS_HIDDEN, 432, 342, 31, 22, "Next VexilVrell Event", NextCase_CLICK);
    Add(&MAP_NextCaseButton->Head);

    MAP_CountryStatsButton = Button(CS_HIDDEN, 107, 65, 17, 17, nullptr, CountryStats_CLICK);
    // This button's help comes from a handler rather than from fixed text.
    if (MAP_CountryStatsButton) SetControlTextHandler(&MAP_CountryStatsButton->Head, CountryStats_HELP);
    Add(&MAP_CountryStatsButton->Head);
    MAP_USStatsButton = Button(CS_HIDDEN, 107, 86, 17, 17, "United States Statistics", USStats_CLICK);
    SetButtonLabel(MAP_USStatsButton, "US");
    Add(&MAP_USStatsButton->Head);
    MAP_BeforeButton = Button(CS_HIDDEN, 127, 65, 39, 39, "Display Country Before Event", BeforeButton_CLICK);
    SetButtonLabel(MAP_BeforeButton, "PRE");
    Add(&MAP_BeforeButton->Head);
    MAP_AfterButton = Button(CS_HIDDEN, 169, 65, 39, 39, "Display Country After Event", AfterButton_CLICK);
    SetButtonLabel(MAP_AfterButton, "POST");
    Add(&MAP_AfterButton->Head);

    static const int kRear[4][2] = {{112, 0}, {220, 29}, {104, 68}, {0, 25}};
    static const int kRight[4][2] = {{116, 0}, {261, 38}, {147, 93}, {0, 39}};
    static const int kFront[4][2] = {{169, 0}, {361, 73}, {190, 155}, {0, 48}};
    static const int kLeft[4][2] = {{163, 0}, {222, 24}, {53, 72}, {0, 43}};
    // Each quadrant takes its four vertices from the matching table.
    MAP_Quadrants[0] = Quadrant("Rear Quadrant", 177, 174, 221, 69, kRear, StatsPage_REAR);
    MAP_Quadrants[1] = Quadrant("Right Quadrant", 281, 203, 262, 94, kRight, StatsPage_RIGHT);
    MAP_Quadrants[2] = Quadrant("Front Quadrant", 67, 223, 362, 156, kFront, StatsPage_FRONT);
    MAP_Quadrants[3] = Quadrant("Left Quadrant", 14, 199, 223, 73, kLeft, StatsPage_LEFT);
    for (TPolygonButton* q : MAP_Quadrants) Add(&q->Head);

    MAP_StatsWindow = NewWindow(120, 120, 400, 240, 0, nullptr, nullptr);
    if (MAP_StatsWindow) {
        // The statistics window is added to the screen hidden.
        SetControlState(&MAP_StatsWindow->Head, CS_HIDDEN);
        Add(&MAP_StatsWindow->Head);
    }
}

// ---- the views ---------------------------------------------------------------------

void WorldViewScreenOpen()
{
    if (!MAP_SectorScreen) return;
    // Without a jump opening there are three cases. If the world view is already shown and not
    // forced, nothing happens. From the regional view the map switches in place. From the overview
    // the music fades over 10 steps and the palette fades out before the full opening.
    if (!MAP_JumpOpening) {
        if (GameState.ScreenCode == SCREEN_WORLD_VIEW && !MAP_ForceReopen) return;
        if (GameState.ScreenCode == SCREEN_REGION_VIEW) {
            SwitchMapView(SCREEN_WORLD_VIEW, MAP_WorldViewButton, MAP_WORLD, false);
            return;
        }
        if (GameState.ScreenCode == SCREEN_COUNTRY_VIEW) FadeOutOfOverview(10);
    }
    OpenMapViewFully(SCREEN_WORLD_VIEW, MAP_WorldViewButton, MAP_WORLD, false);
}

void RegionalViewScreenOpen()
{
    if (!MAP_SectorScreen) return;
    if (!MAP_JumpOpening) {
        // From either map view, including the regional view itself, the current region's map is
        // loaded in place. LoadMap turns an out-of-range region into the world map.
        if (GameState.ScreenCode == SCREEN_WORLD_VIEW || GameState.ScreenCode == SCREEN_REGION_VIEW) {
            SwitchMapView(SCREEN_REGION_VIEW, MAP_RegionViewButton, GameState.CurrentRegion, true);
            return;
        }
        if (GameState.ScreenCode == SCREEN_COUNTRY_VIEW) FadeOutOfOverview(0);
    }
    OpenMapViewFully(SCREEN_REGION_VIEW, MAP_RegionViewButton, GameState.CurrentRegion, true);
}

void CountryOverviewScreenOpen()
{
    if (!MAP_SectorScreen) return;
    const bool summary = SUM_Active != 0;
    const int32_t screen = GameState.ScreenCode;
    // Leaving a map view, the music and palette fade out first, except on a jump opening.
    if (!MAP_JumpOpening && (screen == SCREEN_WORLD_VIEW || screen == SCREEN_REGION_VIEW)) {
        StopSoundStream(1.0f, 10);
        FadePaletteOut(FadeSteps);
    }
    StopSoundStream(1.0f, 20);
    FreeMap();
    SelectSectorScreen();

    SetControlState(&MAP_ExitButton->Head, CS_INVISIBLE);
    if (VORTEX_VirtualHostCorner) SetControlState(&VORTEX_VirtualHostCorner->Head, CS_INVISIBLE);
    SetGroupState(MAP_FilterPageGroup, CS_HIDDEN);
    SetGroupState(MAP_FilterModeGroup, CS_HIDDEN);
    SetButtonState(MAP_TargetsButton, CS_HIDDEN);
    SetButtonState(MAP_OverlayButton, CS_HIDDEN);
    SetButtonState(MAP_FilterToggleButton, CS_HIDDEN);
    SetButtonState(MAP_PrevCaseButton, CS_HIDDEN);
    SetButtonState(MAP_NextCaseButton, CS_HIDDEN);
    // In the summary, the clock stops and navigation is hidden, leaving the statistics, US, before
    // and after buttons. Otherwise, the summary country is taken from the selection and the before
    // and after buttons are hidden.
    if (summary) {
        SetClockRunning(0);
        ADV_CallButtonsShown = 0;
        SetGroupState(VORTEX_JumpBar, CS_HIDDEN);
        SetGroupState(MAP_CallButtonGroup, CS_HIDDEN);
        SetButtonState(MAP_WorldViewButton, CS_HIDDEN);
        SetButtonState(MAP_RegionViewButton, CS_HIDDEN);
        SetControlState(&MAP_MapZone->Head, CS_HIDDEN);
        SetControlState(&MAP_EdgeZone->Head, CS_HIDDEN);
        for (TPushButton* b : {MAP_CountryStatsButton, MAP_USStatsButton, MAP_BeforeButton, MAP_AfterButton})
            SetButtonState(b, CS_NORMAL);
        SetButtonState(MAP_FolderButton, CS_HIDDEN);
    } else {
        SUM_Country = GameState.CurrentCountry;
        ADV_CallButtonsShown = 1;
        SetGroupState(VORTEX_JumpBar, CS_NORMAL);
        SetGroupState(MAP_CallButtonGroup, CS_NORMAL);
        SetButtonState(MAP_WorldViewButton, CS_NORMAL);
        SetButtonState(MAP_RegionViewButton, CS_NORMAL);
        SetControlState(&MAP_MapZone->Head, CS_HIDDEN);
        SetControlState(&MAP_EdgeZone->Head, CS_INVISIBLE);
        SetButtonState(MAP_CountryStatsButton, CS_NORMAL);
        SetButtonState(MAP_USStatsButton, CS_NORMAL);
        SetButtonState(MAP_BeforeButton, CS_HIDDEN);
        SetButtonState(MAP_AfterButton, CS_HIDDEN);
        SetButtonState(MAP_FolderButton, AlarmRaised() ? CS_NORMAL : CS_HIDDEN);
    }
    for (TPolygonButton* q : MAP_Quadrants) SetPolygonState(q, CS_INVISIBLE);

    FLC_WritePalette = 0;
    FLC_KeepPalette = 1;
    HideCursor();
    SetCursorShape(0);
    SetCursorColours(2, 23);
    MW_BackColor(0);
    // The whole 640 by 480 screen is cleared to colour 0 before the overview is drawn.
    MW_EraseRect(0, 0, 639, 479);
    GameState.ScreenCode = MAP_LastView = SCREEN_COUNTRY_VIEW;
    static const TFlicRect kExitIconClip = {560, 430, 614, 461};
    SetFlicClip(&kExitIconClip);
    StartExitIcon("map_exi3.flc", 585, 430);

    SetRadioSelection(MAP_ViewGroup, MAP_OverviewButton);
    SaveUnderCallButtons();
    DrawScreen(SectorScreen());
    SelectMapsJumpPoint();
    BuildCity(SUM_ShowBefore);
    SetButtonState(MAP_OverviewButton, CS_INERT);
    if (ReturnToActionBox) {
        ReopenActionBox();
        ReturnToActionBox = 0;
    }

    // 2 marks the overview, where the world and regional views use 0 and 1.
    GameState.MAP_ViewKind = 2;
    // In the summary, the pointer goes next to the exit icon started at 585, 430.
    if (summary) MoveMouseTo(590, 445);
    else MoveMouseTo(GameState.PointerX, GameState.PointerY);
    ShowCursor();
    DrawAlarmBarIfRaised();
    DrawGameDate(1);
    StatusText[0] = 0;
    RefreshHover(GUI_ScreenStack);
    // The picture has no caption: the status line opens on its country's
    // title, as the maps name the country under the pointer, and keeps it
    // three seconds (as long as a speaker's name) before the hover help
    // takes the line again.
    FormatCountryTitle(GameState.CurrentCountry);
    ShowStatusText(2, MAP_CountryTitle, 0);
    HoldStatusText(2, 3000);
    FLC_KeepPalette = 0;
    FLC_WritePalette = 1;
    FadePaletteIn(FLC_PaletteCopy, FadeSteps);
    // The summary sequence runs after the fade-in and before the music starts.
    if (summary) RunSummarySequence();
    StartSectorMusic("cview1.cmp");
}

void MapScreen_CLOSE()
{
    // While the screen closes, the filter panel is shut through its own toggle, the mouse is freed
    // to the full screen, and each sound slot in use is freed and marked 255, the empty mark that
    // PlayMapSound checks.
    MAP_Closing = 1;
    if (MAP_FilterPanelOpen) FilterToggle(nullptr);
    CloseBackgroundFlic();
    FreeMap();
    SetFlicClip(nullptr);
    MW_SetMouseLimits(0, 0, 639, 479);
    ReleaseHighlightAreas();
    for (uint8_t& slot : GameState.MAP_SoundSlots)
        if (slot != 255) {
            FreeSoundData(slot, 1);
            slot = 255;
        }
    MAP_Closing = 0;
}

// ---- maps -------------------------------------------------------------------------

int16_t LoadMap(int16_t map, int16_t keepHighlights)
{
    // The busy cursor shows and the crosshair is taken down for the duration of the load.
    SetCursorShape(CURSOR_BUSY);
    const bool cross = CrosshairOff();
    // An open aid window closes, its budget window first, and the clock runs again.
    if (AIDBOX_AidWindowShown) {
        if (AidBudgetShown) CloseAidBudgetWindow();
        CloseCommandBox();
        SetClockRunning(1);
    }
    // A country without a region has no map of its own: the world shows it.
    if (map < 0 || map >= MAP_COUNT) map = MAP_WORLD;
    MAP_CurrentMap = int8_t(map);
    ReleaseLegendSaves();

    char path[200];
    // The fill runs, the row file and the picture are each freed before the new one loads from the
    // same base name.
    FreeMapFillFile();
    std::snprintf(path, sizeof path, "%s%s.rle", GameConfig.MapsDir, MAP_MapFileNames[map]);
    LoadMapFillFile(path);
    FreeMapRowFile();
    std::snprintf(path, sizeof path, "%s%s.loc", GameConfig.MapsDir, MAP_MapFileNames[map]);
    LoadMapRowFile(path);
    if (MAP_PictureFlic) MAP_PictureFlic = CloseFlic(MAP_PictureFlic);
    std::snprintf(path, sizeof path, "%s%s.flc", GameConfig.MapsDir, MAP_MapFileNames[map]);
    MAP_PictureFlic = OpenFlic(path, FLC_PRELOAD, 0, 0.0f);
    if (!MAP_PictureFlic) {
        // Any failure to open it, not only memory: the end names the file and
        // what kept it shut, and memory only when that was it.
        const std::string cause = std::string(path) + ": " + FlicOpenError();
        if (FlicOpenErrorCode() == FLC_ERR_NOMEM) std::printf("No RAM for FLIC: %s\n", path);
        else std::printf("Cannot open FLIC: %s\n", cause.c_str());
        std::fflush(stdout);
        // A picture that cannot be opened ends the program with code 1.
        ExitProgramBecause(1, cause.c_str());
    }
    // The picture is marked as playing and placed at the map rectangle's corner before its first
    // frame shows.
    MAP_PictureFlic->IsPlaying = 1;
    SetFlicPosition(MAP_PictureFlic, MapRect.Left, MapRect.Top);
    HideCursor();
    ShowMapPicture();
    // Fallout shades go over the fresh picture, and the frame goes around it.
    PaintFalloutShades();
    DrawMapFrame(0);
    // The saved areas follow the old map's runs: they are no longer good.
    ReleaseHighlightAreas();
    if (keepHighlights) {
        RetakeHighlightAreas();
        PaintHighlights();
    }
    ShowCursor();
    CrosshairBack(cross);
    SetCursorShape(0);
    // Each path that returns gives 1.
    return 1;
}

void RedrawMap()
{
    if (!MAP_PictureFlic) return;
    const bool cross = CrosshairOff();
    HideCursor();
    ShowMapPicture();
    // With the overlay shown, every country is repainted in its recorded colour over the fresh
    // picture, and the fallout shades go over both.
    if (MAP_FilterShown)
        for (int16_t c = 0; c < NUM_COUNTRIES; ++c) PaintCountry(c, MAP_CountryColour[c]);
    PaintFalloutShades();
    // Areas are saved only when the overlay is hidden, but the highlights are painted in both
    // cases.
    if (!MAP_FilterShown) RetakeHighlightAreas();
    else ReleaseHighlightAreas();
    PaintHighlights();
    CrosshairBack(cross);
    ShowCursor();
}

void FreeMap()
{
    if (MAP_PictureFlic) MAP_PictureFlic = CloseFlic(MAP_PictureFlic);
    FreeMapFillFile();
    FreeMapRowFile();
    ReleaseLegendSaves();
}

void DrawMapFrame(int16_t extraBottom)
{
    HideCursor();
    // MapRect holds its right and bottom edges; the kit's rectangles do not.
    for (int k = 0; k < 4; ++k) {
        MW_PenColor(MAP_FRAME_COLOURS[k]);
        MW_FrameRect(MapRect.Left - 1 - k, MapRect.Top - 1 - k, MapRect.Right + 2 + k,
                     MapRect.Bottom + 2 + k + extraBottom);
    }
    ShowCursor();
}

uint8_t FalloutShade(int16_t level)
{
    // A level of 0 or below gives no shade, 1 to 9 the first shade, 10 to 19 the second, and 20 or
    // more the third.
    if (level <= 0) return 0;
    return level < 10 ? MAP_FALLOUT_SHADES[0] : level < 20 ? MAP_FALLOUT_SHADES[1] : MAP_FALLOUT_SHADES[2];
}

void PlayMapSound(int16_t slot)
{
    // Only slots 0 to 2 are played, and 255 marks an empty slot.
    if (slot < 0 || slot > 2) return;
    const uint8_t data = GameState.MAP_SoundSlots[slot];
    if (data == 255) return;
    // Nobody keeps the handle: the sample frees itself when it ends, or at
    // once when the kit has no voice for it.
    TSampleHandle h;
    ClearSampleHandle(&h);
    if (LoadSample(&h, 2, nullptr, data, 1, SF_FREESAMPLE) != 0) StopSample(&h, 1);
}

int16_t IsMapScreen()
{
    const int32_t s = GameState.ScreenCode;
    // This returns 1 for the world view, the regional view and screen code 601.
    return s == SCREEN_WORLD_VIEW || s == SCREEN_REGION_VIEW || s == 601 ? 1 : 0;
}

void DrawGameDate(int16_t clear)
{
    char date[DATE_TEXT_BYTES];
    // The date is the game time counted from GAME_EPOCH. The port state is saved and restored so
    // that the caller's pen, colours and alignment come through unchanged.
    FormatGameDate(date, GAME_EPOCH + GameState.GameSeconds, DATE_SHORT);
    TMwPortState saved;
    MW_SavePortState(&saved);
    HideCursor();
    // The text's cells are painted: the blanks wipe the day before.
    MW_FillPattern(MW_PATTERN_SOLID);
    MW_BackColor(0);
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
    if (clear) DrawText(600, 465, "               ", 255);
    DrawText(600, 465, date, 255);
    ShowCursor();
    MW_RestorePortState(&saved);
}

void MapZone_HELP()
{
    // The pointer's country is used when there is one, and otherwise the selected country.
    const int16_t c = GameState.PointerCountry != -1 ? GameState.PointerCountry : GameState.CurrentCountry;
    FormatCountryTitle(c);
    ShowStatusText(1, MAP_CountryTitle, 1);
}
