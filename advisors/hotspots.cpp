// The office's general consultation: the advisor's hot spot with its watch
// list and advice text, his recommended action on the selected country,
// and the panel window's "Do It" and "Cancel".
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "advisors/ADVISOR1.h"
#include "advisors/ADVISOR2.h"
#include "advisors/advcalls.h"
#include "advisors/advport.h"
#include "advisors/concerns.h"
#include "advisors/gestures.h"
#include "advisors/standing.h"
#include "engine/INTRFAC5.h"
#include "engine/TEXTBOX.h"
#include "engine/VEXILGUI.h"
#include "platform/crand.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "platform/mw_input.h"
#include "sectors/hubcalls.h"
#include "sectors/sectorbar.h"
#include "sectors/sectorservices.h"
#include "shell/clock.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/msgbox.h"
#include "shell/records.h"
#include "shell/sectorscreens.h"
#include "sim/GENACTON.h"
#include "sim/QSTUFF.h"
#include "sim/RELATION.h"
#include "sim/orders.h"
#include "sim/simport.h"

// Index into the current advisor's Concerns of the concern on show, or -1 for none.
// AdvisorScreen_HOTSPOTS keeps it while it still points at a live entry, so repeated visits show
// the same concern until ResetVisitState clears it. CountrySuggestion can move it to a concern on
// the selected country.
int32_t ADV_ConcernIndex = -1;
// Per-country cache of the worked-out suggestion code, or 255 while not yet worked out. Codes
// 0..25 are actions, 26..30 lower a kind of foreign aid and 31..35 raise one. ResetVisitState
// fills it with 255.
uint8_t ADV_SuggestionCache[174];
// Per-country recipient of an aid suggestion, filled only by the ForAidAdvice path; 255 when
// unset.
uint8_t ADV_SuggestionRecipient[174];
// Suggestion code for the selected country, as read from the cache by CountrySuggestion; -1 when
// there is none.
int32_t ADV_Suggestion = -1;
// Set once a recommendation has been shown; AdvisorScreen_DORECOMMENDED refuses to open without
// it.
uint8_t ADV_SuggestionGiven = 0;
// Set by Do It on the recommended action, even when that action is refused, and cleared by Do It
// on a hot spot. While set, the recommendation cannot be carried out again.
uint8_t ADV_SuggestionCommitted = 0;
// Country, kind and urgency of the hot spot panel. The Advice button and Do It (action 4) read it
// after the panel has been drawn.
THotSpotConcern ADV_HotSpot = {-1, -1, 0};
// Which panel owns the shared window, and so what Do It and Cancel do. 0, 1 and 3 go to the
// top-secret hook, 2 is the recommended action and 4 the hot spot report. 5 is the advice text,
// whose Cancel reopens the report, and 6 makes Cancel go back to the evidence.
uint8_t ADV_DoItAction = 0;

// Indexed by the aid suggestion code minus 26 (decrease) or minus 31 (increase); for example, 33
// gives index 2, "Political".
const char* const ADV_AID_ADVICE_KINDS[5] = {"Nuclear", "Military", "Political", "Economic", "Social"};
// Indexed by concern kind 0..10, in the same order as kKinds, ADV_ConcernPost, ADV_HotSpotHeights
// and ADV_HotSpotFiles.
const char* const ADV_ConcernTitles[11] = {"Military Influence",
                                           "Nuclear Influence",
                                           "Economic Influence",
                                           "High Country Anxiety Levels",
                                           "Military Spending/Defense Rate",
                                           "Military Spending/Defense Rate",
                                           "Military Spending/Defense Rate",
                                           "Military Spending/Defense Rate",
                                           "High Country Ambition and Low Ethic",
                                           "High Country Ambition and Low Ethic",
                                           "Economic Stability"};
// Index into ADV_PostShortNames for the advice heading of each concern kind.
const uint8_t ADV_ConcernPost[11] = {1, 1, 1, 2, 3, 3, 3, 3, 4, 4, 5};
// Panel height per kind. Each height is that kind's watch-list top plus 110, for example 116 + 110
// = 226 for the defense kinds. This leaves room for the heading line, five watch lines and the
// button row.
const int16_t ADV_HotSpotHeights[11] = {216, 216, 216, 216, 226, 226, 226, 226, 216, 216, 206};
// Advice text file per kind, opened from the hotspots folder by ReadHotSpotAdvice.
const char* const ADV_HotSpotFiles[11] = {"hotnsab1.txt", "hotnsab3.txt", "hotnsab5.txt", "hotsos1.txt",
                                          "hotsod1b.txt", "hotsod1b.txt", "hotsod1b.txt", "hotsod1b.txt",
                                          "hotcia1.txt",  "hotcia1.txt",  "hotea1.txt"};

namespace {

// Clock state saved by RememberClockAndPointer and restored by CloseAdvisorPanel.
uint8_t g_panelClockWasRunning = 0;
// Pointer position saved with the clock. CloseAdvisorPanel moves the pointer back here, except in
// the branches that send it to the first menu button instead.
int g_panelMouseX = 0, g_panelMouseY = 0;

// Gives an empty string for an out-of-range index or a missing name, so the text calls never
// receive null.
const char* CountryName(int c)
{
    return c >= 0 && c < NUM_COUNTRIES && WORLD_CountryNames[c] ? WORLD_CountryNames[c] : "";
}

void RefreshHoverHere() { RefreshHover(GUI_ScreenStack); }

// Entries of ADV_MenuButtons may be null and are skipped.
void HideMenuButtons()
{
    for (TPushButton* b : ADV_MenuButtons)
        if (b) SetButtonState(b, CS_HIDDEN);
}

// Keeps the pointer inside the window, inset pixels in from each edge. For a window at X 50 and
// 540 wide with inset 5, the x limits are 55..585.
void ConfineTo(const TWindow* w, int inset)
{
    MW_SetMouseLimits(w->Head.X + inset, w->Head.Y + inset, w->Head.X + w->Head.W - inset,
                      w->Head.Y + w->Head.H - inset);
}

// Every panel reuses ADV_HotSpotWindow. It is resized and recoloured here but not moved, so
// callers that need another position move it themselves.
void OpenPanel(int w, int h, int colours)
{
    TWindow* win = ADV_HotSpotWindow;
    ResizeControl(&win->Head, w, h);
    SetWindowColours(win, colours);
    OpenWindow(win);
}

void PanelText(int x, int y, const char* text, int colour) { WindowText(ADV_HotSpotWindow, x, y, text, colour); }

// Draws the rule from x 14 to (W - 28) * 7 / 8, which is 448 for a 540-wide panel.
void PanelRule(int y, int colour)
{
    TWindow* w = ADV_HotSpotWindow;
    WindowLine(w, 14, y, (w->Head.W - 28) * 7 / 8, y, colour);
}

// A button placed with draw false must be drawn later by the caller; the Advice button is drawn
// after the report so its label sits on top.
void PlaceButton(TPushButton* b, int x, int y, bool draw)
{
    MoveControl(&b->Head, x, y);
    if (draw) DrawControl(&b->Head, CS_NORMAL);
}

// Shows the advisor's line in quotes in a message box for the configured number of seconds, and
// records it in the transcript with an "office: " prefix.
void Quoted(const char* text)
{
    std::string s = std::string("\"") + text + "\"";
    TranscriptLine("office: " + s);
    ShowMessageBox(s.c_str(), float(GameState.MessageSeconds), 20, 5);
}

// The hot spot report's lines of one concern kind.
struct THotSpotKind {
    const char* Heading;
    const char* Reason1;
    const char* Reason2;
    int WatchY;
    const char* WatchLabel;
};
// Indexed by concern kind 0..10. WatchLabel is also used for the other countries on the watch
// list, each under its own kind.
const THotSpotKind kKinds[11] = {
    {"NSA Staff Report:", "Their Military Influence", nullptr, 106, "Military Influence"},
    {"NSA Staff Report:", "Their Nuclear Influence", nullptr, 106, "Nuclear Influence"},
    {"NSA Staff Report:", "Their Economic Influence", nullptr, 106, "Economic Influence"},
    {"SoS Staff Report:", "High Anxiety Levels in a country", "important to U.S. strategic interests.", 106,
     "High Anxiety level"},
    {"SoD Staff Report:", "Defense Rate spending for their military", "is higher than U.S. and over $1 billion.", 116,
     "Defense Spending"},
    {"SoD Staff Report:", "Defense Rate spending for their military", "is higher than the world average", 116,
     "Defense Spending"},
    {"SoD Staff Report:", "Military Spending (total $ spent) is", "greater than the U.S.", 116, "Military Spending"},
    {"SoD Staff Report:", "Regional Stability", nullptr, 96, "In War"},
    {"CIA Staff Report:", "Their High Ambition and Low Ethic Levels", nullptr, 106, "Potential Terrorism"},
    {"CIA Staff Report:", "Their High Ambition and Low Ethic Levels", nullptr, 106, "Terrorism"},
    {"EA Staff Report:", "Their Economic Stability", nullptr, 96, "PC GNP"},
};
// Index 0..6 as chosen by Word, for the ethic level.
const char* const kEthicWords[7] = {"Non-Ranked ", "Treacherous", "Corrupt", "Wary", "Cooperative", "Honest", "Selfless"};
// Ambition words are padded to ten characters.
const char* const kAmbitionWords[7] = {"Unknown   ", "Reserved  ", "Active    ", "Assertive ",
                                       "Forceful  ", "Aggressive", "Ruthless  "};

// Rounds half up and then clamps to 0..6. For example, 3.6 gives trunc(4.1) = 4, "Cooperative",
// and -2 gives trunc(-1.5) = -1, which clamps to 0.
const char* Word(const char* const* words, float v)
{
    const int i = int(std::trunc(v + 0.5f));
    return words[std::clamp(i, 0, 6)];
}

} // namespace

// Must run before the clock is stopped; otherwise the saved state would always be "stopped", and
// closing the panel would leave the clock off.
void RememberClockAndPointer()
{
    g_panelClockWasRunning = GameState.ClockIsRunning;
    int buttons = 0;
    MW_ReadMouse(&g_panelMouseX, &g_panelMouseY, &buttons);
}

// Clears the chosen concern, the suggestion, the radio choice and both flags. Both caches are
// refilled with 255, so CountrySuggestion works each country out afresh.
void ResetVisitState()
{
    ADV_ConcernIndex = -1;
    ADV_Suggestion = -1;
    if (ADV_ActionChoice) SetRadioSelection(ADV_ActionChoice, nullptr);
    ADV_SuggestionGiven = 0;
    ADV_SuggestionCommitted = 0;
    std::memset(ADV_SuggestionCache, 255, sizeof ADV_SuggestionCache);
    std::memset(ADV_SuggestionRecipient, 255, sizeof ADV_SuggestionRecipient);
    ResetOpinionState();
}

// ---- hot spots --------------------------------------------------------------------------------

void AdvisorScreen_HOTSPOTS()
{
    // Stops the running gesture and pauses the animation. Every exit path below resumes it, either
    // here or through CloseAdvisorPanel.
    TAdvisorProfile* p = ADV_CurrentAdvisor;
    if (!p) return;
    FinishGesture();
    PauseAdvisorAnimation(0);
    GUI_HoverControl = nullptr;
    DrawControl(&ADV_MenuButtons[0]->Head, CS_NORMAL);
    RememberClockAndPointer();
    SetClockRunning(0);

    int32_t country = -1, kind = -1;
    uint8_t urgency = 0;
    // An agenda item takes precedence over the concern list. Opening it marks it discussed, or
    // discussed late once the game time has passed its DueTime.
    if (TAgendaItem* item = p->CurrentItem) {
        country = item->Country;
        kind = item->Kind;
        urgency = item->Urgency;
        item->State = uint32_t(GAME_EPOCH + GameState.GameSeconds) > item->DueTime ? AGENDA_DISCUSSED_LATE
                                                                                   : AGENDA_DISCUSSED;
    } else {
        // A new concern is picked only when the remembered index is out of range or points at the
        // end marker. Each pick counts one more TimesRaised.
        if (ADV_ConcernIndex < 0 || ADV_ConcernIndex >= ADV_CONCERNS ||
            p->Concerns[ADV_ConcernIndex].Country == CONCERN_END) {
            const int n = ConcernCount(p);
            ADV_ConcernIndex = -1;
            if (n > 0) {
                ADV_ConcernIndex = PickConcern(p, n);
                p->Concerns[ADV_ConcernIndex].TimesRaised++;
            }
        }
        if (ADV_ConcernIndex >= 0) {
            const TAdvisorConcern& c = p->Concerns[ADV_ConcernIndex];
            country = c.Country;
            kind = c.Kind;
            urgency = c.Urgency;
        }
    }
    // Kind must be 0..10 because every per-kind table has 11 entries; with no usable concern the
    // advisor says so and the panel does not open.
    if (country < 0 || country >= NUM_COUNTRIES || kind < 0 || kind > 10) {
        Quoted("Nothing, at the moment, is of major concern.");
        RefreshHoverHere();
        PauseAdvisorAnimation(1);
        return;
    }
    // Remembered for the Advice button and for Do It, which need it after this function returns.
    ADV_HotSpot = THotSpotConcern{country, kind, urgency};
    // The virtual host's corner stays as it is: the pointer is held in the
    // panel, and closing a hot spot does not give the shared corner back.
    for (TPushButton* b : {ADV_HotSpotCancel, ADV_HotSpotDoIt, ADV_HotSpotAdvice}) SetButtonState(b, CS_HIDDEN);
    // The picture and the menu are hidden under the panel; CloseAdvisorPanel shows them again
    // according to ADV_MenuMode.
    SetButtonState(ADV_PictureButton, CS_HIDDEN);
    HideMenuButtons();
    // Do It on this panel selects the hot spot country.
    ADV_DoItAction = 4;
    OpenPanel(540, ADV_HotSpotHeights[kind], 4);
    TWindow* w = ADV_HotSpotWindow;
    // The button row sits 40 pixels above the bottom of the panel.
    const int by = w->Head.Y + w->Head.H - 40;
    PlaceButton(ADV_HotSpotCancel, w->Head.X + 14, by, true);
    PlaceButton(ADV_HotSpotAdvice, w->Head.X + w->Head.W - 71, by, false);
    HotSpots(p, kind, country, urgency);
    // Do It is offered only when the hot spot is not already the selected country, since selecting
    // it would change nothing.
    if (country != GameState.CurrentCountry) {
        PlaceButton(ADV_HotSpotDoIt, w->Head.X + 81, by, true);
        HideCursor();
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
        DrawText(int16_t(ADV_HotSpotDoIt->Head.X + ADV_HotSpotDoIt->Head.W + 5), int16_t(by + 6),
                 "Go To Hot Spot Country", 20);
        ShowCursor();
    }
    DrawControl(&ADV_HotSpotAdvice->Head, CS_NORMAL);
    HideCursor();
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_MIDDLE);
    DrawText(int16_t(ADV_HotSpotAdvice->Head.X + ADV_HotSpotAdvice->Head.W / 2),
             int16_t(ADV_HotSpotAdvice->Head.Y + ADV_HotSpotAdvice->Head.H / 2), "Advice", 20);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    ShowCursor();
    // Holds the pointer in the panel until CloseAdvisorPanel resets the limits to the full screen.
    ConfineTo(w, 5);
    MoveMouseToControl(&ADV_HotSpotCancel->Head);
}

// Draws the report into the panel already opened at the kind's height. Terrorism kinds read the
// numbers record, high anxiety reads no record, and every other kind reads the country record. A
// failed read ends the program.
void HotSpots(TAdvisorProfile*, int32_t kind, int32_t country, uint8_t)
{
    if (country < 0 || country >= NUM_COUNTRIES || kind < 0 || kind > 10) return;
    // Formats the title of the selected country, which can differ from the hot spot country.
    FormatCountryTitle(GameState.CurrentCountry);
    uint8_t rec[COUNTRY_REC_BYTES] = {}, num[NUMBERS_REC_BYTES] = {};
    if (kind == CONCERN_POTENTIAL_TERRORISM || kind == CONCERN_TERRORISM) {
        if (!ReadDataRecord(NUMBERS_FILE, num, country)) OopsExit("ADVISOR1:HOTSPOTS(2)");
    } else if (kind != CONCERN_HIGH_ANXIETY) {
        if (!ReadDataRecord(COUNTRY_FILE, rec, country)) OopsExit("ADVISOR1:HOTSPOTS(0)");
    }
    const THotSpotKind& k = kKinds[kind];
    HideCursor();
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    PanelText(14, 14, k.Heading, 50);
    PanelText(150, 14, "Global Hot Spots", 20);
    PanelRule(24, 4);
    PanelText(14, 36, "Primary Concern:", 5);
    PanelText(150, 36, CountryName(country), 20);
    PanelText(14, 56, "Our Reason For Concern:", 5);
    PanelText(206, 56, k.Reason1, 20);
    if (k.Reason2) PanelText(206, 66, k.Reason2, 20);
    char line[120], money[40];
    // Without the U.S. summary both U.S. figures show as 0.
    const double usMilitary = CUR_USSummary ? CUR_USSummary->MilitaryInfluence : 0.0;
    const double usEconomic = CUR_USSummary ? CUR_USSummary->EconomicInfluence : 0.0;
    switch (kind) {
    case CONCERN_MILITARY_INFLUENCE:
        std::snprintf(line, sizeof line, "Their Military Influence is %.2lf.", GetF64(rec + 56));
        PanelText(14, 76, line, 47);
        std::snprintf(line, sizeof line, "U.S. Military Influence is %6.4lf.", usMilitary);
        PanelText(14, 86, line, 47);
        break;
    case CONCERN_NUCLEAR_INFLUENCE:
        std::snprintf(line, sizeof line, "Their Nuclear Influence is %.2lf.", GetF64(rec + 68));
        PanelText(14, 76, line, 47);
        break;
    case CONCERN_ECONOMIC_INFLUENCE:
        std::snprintf(line, sizeof line, "Their Economic Influence is %.2lf.", GetF64(rec + 88));
        PanelText(14, 76, line, 47);
        std::snprintf(line, sizeof line, "U.S. Economic Influence is %6.4lf.", usEconomic);
        PanelText(14, 86, line, 47);
        break;
    case CONCERN_HIGH_ANXIETY: PanelText(14, 86, "High Anxieties, and has high Strategic Value.", 47); break;
    case CONCERN_DEFENSE_SPENDING:
    case CONCERN_DEFENSE_RATE:
        // The record holds a float; it is widened to double for the format.
        std::snprintf(line, sizeof line, "Their Defense Rate is %.2lf%%.", double(GetF32(rec + 153)));
        PanelText(14, 86, line, 47);
        break;
    case CONCERN_MILITARY_SPENDING:
        std::snprintf(line, sizeof line, "Their Military Spending is %s.", FormatScaledDollars(GetF64(rec + 112), money));
        PanelText(14, 86, line, 47);
        break;
    case CONCERN_IN_WAR: PanelText(14, 76, "A war is currently taking place here.", 47); break;
    case CONCERN_POTENTIAL_TERRORISM:
    case CONCERN_TERRORISM:
        std::snprintf(line, sizeof line, "Their Ethic Level is %s", Word(kEthicWords, GetF32(num + 48)));
        PanelText(14, 76, line, 47);
        std::snprintf(line, sizeof line, "Their Ambition Level is %s", Word(kAmbitionWords, GetF32(num + 53)));
        PanelText(14, 86, line, 47);
        break;
    // Kind 10, economic stability, shows the per-capita income.
    default:
        std::snprintf(line, sizeof line, "Per Capita Income = %s", FormatScaledDollars(GetF64(rec + 120), money));
        PanelText(14, 76, line, 47);
        break;
    }
    PanelText(14, k.WatchY, "Watch List of Other Countries", 50);
    PanelText(314, k.WatchY, "Reason For Concern", 50);
    const TAdvisorProfile* p = ADV_CurrentAdvisor;
    int j = 0;
    // Lists at most five other concerns in list order, stops at the end marker and skips concerns
    // on the hot spot country. j counts only the rows shown, so the numbers have no gaps. With
    // concerns A, HOT, B the list reads "1. A" and "2. B".
    for (int i = 0; p && i < ADV_CONCERNS && p->Concerns[i].Country != CONCERN_END && j < 5; i++) {
        const TAdvisorConcern& c = p->Concerns[i];
        if (c.Country == country) continue;
        j++;
        std::snprintf(line, sizeof line, "%d. %s", j, CountryName(c.Country));
        PanelText(14, k.WatchY + 10 * j, line, 20);
        // Each country under the label of its own concern.
        PanelText(314, k.WatchY + 10 * j, kKinds[std::min<int>(c.Kind, 10)].WatchLabel, 47);
    }
    ShowCursor();
}

// Reads the advice file, whose first line is "count width" and whose following lines are the text.
// A bad first line gives 0 and 0 but still returns true. Read counts the lines actually read,
// which is fewer than LineCount when the file ends early. The result is false only for a bad kind
// or a file that will not open.
bool ReadHotSpotAdvice(int32_t kind, THotSpotText* out)
{
    *out = THotSpotText{};
    if (kind < 0 || kind > 10) return false;
    char path[80];
    std::snprintf(path, sizeof path, "hotspots\\%s", ADV_HotSpotFiles[kind]);
    FILE* f = Dos_fopen(path, "rt");
    if (!f) return false;
    int n = 0, width = 0;
    char line[124];
    if (!std::fgets(line, sizeof line, f) || std::sscanf(line, "%d %d", &n, &width) != 2) n = width = 0;
    // The window must stay on the screen: 27 lines of 67 characters at most.
    out->LineCount = std::clamp(n, 0, HOTSPOT_ADVICE_LINES);
    out->Width = std::clamp(width, 0, 67);
    // Reads at most 119 characters per line into the 124-byte buffer, then strips the line ending.
    while (out->Read < out->LineCount && std::fgets(line, 120, f)) {
        line[std::strcspn(line, "\r\n")] = 0;
        out->Lines[out->Read++] = line;
    }
    std::fclose(f);
    return true;
}

// Replaces the report with its advice text in the same window, sized to the text. Width is 8
// pixels per character plus 28 and height is 10 per line plus 86; at the limits, 67 characters and
// 27 lines, that is 564 by 356.
void HotSpotAdvice(int32_t kind)
{
    if (kind < 0 || kind > 10) return;
    CloseWindow(ADV_HotSpotWindow);
    for (TPushButton* b : {ADV_HotSpotCancel, ADV_HotSpotDoIt, ADV_HotSpotAdvice}) SetButtonState(b, CS_HIDDEN);
    if (VORTEX_VirtualHostCorner) SetHotSpotState(VORTEX_VirtualHostCorner, CS_HIDDEN);
    SetButtonState(ADV_PictureButton, CS_HIDDEN);
    HideMenuButtons();
    if (VORTEX_JumpBar) SetControlState(&VORTEX_JumpBar->Head, CS_HIDDEN);
    THotSpotText advice;
    if (!ReadHotSpotAdvice(kind, &advice)) OopsExit("ADVISOR1:HOTSPOTADVICE(0)");
    const int n = advice.LineCount, width = advice.Width;
    OpenPanel(8 * width + 28, 10 * n + 86, 5);
    // Cancel on this panel reopens the report; ADV_ConcernIndex is unchanged, so it shows the same
    // concern.
    ADV_DoItAction = 5;
    TWindow* w = ADV_HotSpotWindow;
    PlaceButton(ADV_HotSpotCancel, w->Head.X + 14, w->Head.Y + w->Head.H - 40, true);
    HideCursor();
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    char heading[80];
    std::snprintf(heading, sizeof heading, "%s Staff Report re: ", ADV_PostShortNames[ADV_ConcernPost[kind]]);
    PanelText(14, 14, heading, 50);
    // The title follows the heading at 8 pixels per character of the heading.
    PanelText(14 + 8 * int(std::strlen(heading)), 14, ADV_ConcernTitles[kind], 20);
    PanelRule(24, 4);
    // Rows are spaced by line number, so a blank line in the file leaves a gap.
    for (int j = 0; j < advice.Read; j++)
        if (!advice.Lines[j].empty()) PanelText(14, 36 + 10 * j, advice.Lines[j].c_str(), 20);
    ShowCursor();
    ConfineTo(w, 5);
    MoveMouseToControl(&ADV_HotSpotCancel->Head);
}

void HotSpotAdvice_CLICK(TControl*) { HotSpotAdvice(ADV_HotSpot.Kind); }

// ---- the recommended action ------------------------------------------------------------------

void CountrySuggestion()
{
    TAdvisorProfile* p = ADV_CurrentAdvisor;
    if (!p) return;
    // The busy cursor covers waiting for the running gesture to finish.
    SetCursorShape(CURSOR_BUSY);
    FinishGesture();
    PauseAdvisorAnimation(0);
    SetCursorShape(0);
    GUI_HoverControl = nullptr;
    DrawControl(&ADV_MenuButtons[2]->Head, CS_NORMAL);
    const int16_t country = GameState.CurrentCountry;
    // No recommendation is offered for the U.S. itself or for an invalid selection.
    if (country == US_COUNTRY || country < 0 || country >= NUM_COUNTRIES) {
        Quoted("With the United States as the current selected country, I am unable to offer a recommendation. "
               "Please select another country");
        RefreshHoverHere();
        PauseAdvisorAnimation(1);
        return;
    }
    int16_t stakes = 0;
    const int16_t w = AidWarStakes(country, &stakes);
    int u = 0;
    // Urgency is taken from the current concern when it is on this country. Otherwise it is the
    // integer average over all concerns on it, and ADV_ConcernIndex moves to the last of them;
    // urgencies 7 and 4 give 5. With no match the urgency is 0 and the index is left as it was.
    if (ADV_ConcernIndex >= 0 && ADV_ConcernIndex < ADV_CONCERNS && p->Concerns[ADV_ConcernIndex].Country == country) {
        u = p->Concerns[ADV_ConcernIndex].Urgency;
    } else {
        int sum = 0, count = 0;
        for (int i = 0; i < ADV_CONCERNS && p->Concerns[i].Country != CONCERN_END; i++)
            if (p->Concerns[i].Country == country) {
                sum += p->Concerns[i].Urgency;
                count++;
                ADV_ConcernIndex = i;
            }
        u = count ? sum / count : 0;
    }
    // Worked out once per country per visit. The first source is a recommendation the advisor can
    // raise again, then a suggested U.S. action, which is also stored as a new recommendation,
    // then aid advice for the chosen concern. If all three yield nothing the entry stays 255.
    if (ADV_SuggestionCache[country] == 255) {
        if (TRecommendation* r = ReraiseRecommendation(p, country, uint8_t(w))) {
            ADV_SuggestionCache[country] = r->ActionCode;
        } else {
            SetCursorShape(CURSOR_BUSY);
            const TScenarioAdvisor a{p->CabPos, p->StartEthic, p->Ethic, p->Ambition, p->Hawkishness, p->Influence};
            TActionScenario* s = SuggestUSAction(&a, country, int16_t(u), nullptr);
            SetCursorShape(0);
            if (s) {
                ADV_SuggestionCache[country] = s->Kind;
                if (TRecommendation* r = NewRecommendation(p, uint8_t(country), s->Kind, uint8_t(u), uint8_t(w), 432000))
                    IndexRecommendation(p, r);
                FreeScenario(s);
            } else if (ADV_ConcernIndex >= 0) {
                int16_t advice = -1, recipient = -1;
                ForAidAdvice(country, p->Concerns[ADV_ConcernIndex].Kind, w, &advice, &recipient);
                ADV_SuggestionCache[country] = uint8_t(advice);
                ADV_SuggestionRecipient[country] = uint8_t(recipient);
            }
        }
    }
    // The int8_t cast turns 255 into -1. Codes outside -1..35 become -1 and clear the cache entry,
    // so the next call tries again.
    ADV_Suggestion = int8_t(ADV_SuggestionCache[country]);
    if (ADV_Suggestion < -1 || ADV_Suggestion > 35) {
        ADV_Suggestion = -1;
        ADV_SuggestionCache[country] = 255;
    }
    uint8_t usNumbers[NUMBERS_REC_BYTES];
    if (!ReadDataRecord(NUMBERS_FILE, usNumbers, US_COUNTRY)) OopsExit("ADVISOR1:COUNTRYSUGGESTION(0)");
    uint8_t rec[COUNTRY_REC_BYTES] = {};
    // A failed read leaves the record zeroed, so the strategic value shows as 0.00.
    ReadDataRecord(COUNTRY_FILE, rec, country);

    // The panel is wider here than where the office keeps it: it moves left
    // just far enough to stay on the screen, and six pixels down, so that it
    // hides the menu's second button whole instead of its upper half; back
    // where it was when closed.
    TWindow* panel = ADV_HotSpotWindow;
    // The home position is restored after the panel closes.
    const int homeX = panel->Head.X, homeY = panel->Head.Y;
    MoveWindow(panel, std::min(homeX, MW_SCREEN_W - 600), homeY + 6);
    OpenPanel(600, 102, 4);
    char text[200], name[120];
    HideCursor();
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    PanelText(14, 14, "Personal Recommendation re:", 50);
    PanelText(238, 14, CountryName(country), 20);
    PanelRule(24, 4);
    std::snprintf(text, sizeof text, "%s - %s", FormatAdvisorName(p, name, 7), ADV_PostTitles[p->CabPos]);
    PanelText(14, 28, text, 5);
    PanelText(14, 68, "Strategic Value:", 4);
    std::snprintf(text, sizeof text, "%.2f", double(GetF32(rec + 198)));
    PanelText(150, 68, text, 50);
    PanelText(14, 78, "Status with U.S.:", 4);
    const int rel = RelationLevel(US_COUNTRY, country);
    // The relation level is clamped to 1..7 and shifted to index the seven names.
    PanelText(158, 78, RelationNames[std::clamp(rel, 1, 7) - 1], 50);
    // The code range picks the wording. -1 is "none" and 0..25 is an action name. 26..30 is
    // "Decrease" and 31..35 "Increase" of aid kind (code - 26) or (code - 31), to the cached
    // recipient.
    if (ADV_Suggestion == -1) {
        std::snprintf(text, sizeof text, "\"No viable recommendation at this time.\"");
    } else if (ADV_Suggestion <= 25) {
        std::snprintf(text, sizeof text, "%s", ActionNames[ADV_Suggestion]);
    } else {
        const int kind = ADV_Suggestion <= 30 ? ADV_Suggestion - 26 : ADV_Suggestion - 31;
        std::snprintf(text, sizeof text, "%s U.S. %s Foreign Aid to %s", ADV_Suggestion <= 30 ? "Decrease" : "Increase",
                      ADV_AID_ADVICE_KINDS[kind], CountryName(ADV_SuggestionRecipient[country]));
    }
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
    PanelText(270, 48, text, 20);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    ShowCursor();
    TranscriptLine(std::string("recommendation: ") + text);
    // This panel has no buttons: it blocks until a key or click, then closes.
    WaitKeyOrClick(0);
    CloseWindow(panel);
    MoveWindow(panel, homeX, homeY);
    // Enables AdvisorScreen_DORECOMMENDED.
    ADV_SuggestionGiven = 1;
    PauseAdvisorAnimation(1);
    RefreshHoverHere();
}

void AdvisorScreen_DORECOMMENDED()
{
    FinishGesture();
    PauseAdvisorAnimation(0);
    GUI_HoverControl = nullptr;
    DrawControl(&ADV_MenuButtons[3]->Head, CS_NORMAL);
    // Requires a recommendation that has been heard and not yet carried out.
    if (!ADV_SuggestionGiven || ADV_SuggestionCommitted) {
        Quoted(!ADV_SuggestionGiven ? "You should first hear my recommended action."
                                    : "We have already committed to this action.");
        RefreshHoverHere();
        PauseAdvisorAnimation(1);
        return;
    }
    OpenPanel(540, 94, 4);
    RememberClockAndPointer();
    SetClockRunning(0);
    TWindow* w = ADV_HotSpotWindow;
    PlaceButton(ADV_HotSpotCancel, w->Head.X + 14, w->Head.Y + 55, true);
    // Do It is drawn only for action codes 0..25; aid codes and "none" get only Cancel.
    PlaceButton(ADV_HotSpotDoIt, w->Head.X + 81, w->Head.Y + 55, ADV_Suggestion >= 0 && ADV_Suggestion <= 25);
    if (!(ADV_Suggestion >= 0 && ADV_Suggestion <= 25)) SetButtonState(ADV_HotSpotDoIt, CS_HIDDEN);
    if (ADV_StaffReportButton) SetButtonState(ADV_StaffReportButton, CS_HIDDEN);
    if (VORTEX_VirtualHostCorner) SetHotSpotState(VORTEX_VirtualHostCorner, CS_HIDDEN);
    SetButtonState(ADV_PictureButton, CS_HIDDEN);
    HideMenuButtons();
    ADV_DoItAction = 2;
    HideCursor();
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    PanelText(14, 14, "Do Recommended Action", 50);
    PanelRule(24, 4);
    // Code 13 gets its own label here; aid codes point the player to the command box.
    const char* what = ADV_Suggestion >= 26   ? "Go to Foreign Aid/Action Command Box"
                       : ADV_Suggestion == -1 ? "Nothing"
                       : ADV_Suggestion == 13 ? "Increase Espionage Spending"
                                              : ActionNames[ADV_Suggestion];
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
    PanelText(270, 34, what, 20);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    ShowCursor();
    // A 4-pixel inset here, against 5 on the hot spot panels.
    ConfineTo(w, 4);
    MoveMouseToControl(&ADV_HotSpotCancel->Head);
}

// ---- the panel window's "Do It" and "Cancel" ------------------------------------------------

void CloseAdvisorPanel()
{
    // Lifts the pointer confinement back to the full 640 by 480 screen.
    MW_SetMouseLimits(0, 0, 639, 479);
    SetClockRunning(g_panelClockWasRunning);
    for (TPushButton* b : {ADV_HotSpotDoIt, ADV_HotSpotCancel, ADV_HotSpotAdvice}) SetButtonState(b, CS_HIDDEN);
    if (ADV_ActionChoice) SetControlState(&ADV_ActionChoice->Head, CS_HIDDEN);
    CloseWindow(ADV_HotSpotWindow);
    // Menu mode is checked first, then the panel kind. The action mode and the hot spot panel
    // return early with the pointer on the first menu button. The other branches fall through to
    // restore the saved pointer position.
    if (ADV_MenuMode == CONSULT_TOPSECRET) {
        SetAdvisorMenu(ADV_MenuMode);
        if (VORTEX_VirtualHostCorner) SetHotSpotState(VORTEX_VirtualHostCorner, CS_INVISIBLE);
    } else if (ADV_MenuMode == CONSULT_ACTION) {
        SetButtonState(ADV_PictureButton, CS_INVISIBLE);
        // The jump bar comes back only while no interrupt has been accepted.
        if (VORTEX_JumpBar && !ADV_InterruptAccepted) SetControlState(&VORTEX_JumpBar->Head, CS_NORMAL);
        SetAdvisorMenu(ADV_MenuMode);
        ADV_NervousGestures = 1;
        MoveMouseToControl(&ADV_MenuButtons[0]->Head);
        PauseAdvisorAnimation(1);
        return;
    } else if (ADV_DoItAction == 4) {
        SetAdvisorMenu(ADV_MenuMode);
        ADV_NervousGestures = 1;
        GUI_PressedControl = nullptr;
        SetButtonState(ADV_MenuButtons[0], CS_NORMAL);
        MoveMouseToControl(&ADV_MenuButtons[0]->Head);
        if (VORTEX_JumpBar && !ADV_InterruptAccepted) SetControlState(&VORTEX_JumpBar->Head, CS_NORMAL);
        PauseAdvisorAnimation(1);
        return;
    } else {
        SetButtonState(ADV_PictureButton, CS_INVISIBLE);
        SetAdvisorMenu(ADV_MenuMode);
        if (VORTEX_VirtualHostCorner) SetHotSpotState(VORTEX_VirtualHostCorner, CS_INVISIBLE);
        ADV_NervousGestures = 1;
        GUI_PressedControl = nullptr;
    }
    if (VORTEX_JumpBar && !ADV_InterruptAccepted) SetControlState(&VORTEX_JumpBar->Head, CS_NORMAL);
    MoveMouseTo(g_panelMouseX, g_panelMouseY);
    PauseAdvisorAnimation(1);
}

void AdvisorPanel_CANCEL(TControl*)
{
    // Read before closing, since closing goes on to the panel's follow-up, which may open another
    // panel.
    const uint8_t action = ADV_DoItAction;
    CloseAdvisorPanel();
    if (action == 5) AdvisorScreen_HOTSPOTS();
    else if (action == 6 && ADV_CurrentAdvisor) CallHook(ADV_Port.BackToEvidence);
}

void ExecuteRecommendedAction(TControl*)
{
    TAdvisorProfile* p = ADV_CurrentAdvisor;
    switch (ADV_DoItAction) {
    case 0:
    case 1:
    case 3: CallHook(ADV_Port.DoTopSecretAction, int16_t(ADV_DoItAction)); break;
    case 2: {
        // Set before the refusal checks, so a refused recommendation also counts as committed.
        ADV_SuggestionCommitted = 1;
        const int32_t s = ADV_Suggestion;
        CloseAdvisorPanel();
        // No action, aid codes and code 21 are refused with a message instead of being carried
        // out.
        const char* refusal = s == -1   ? "No action was recommended."
                              : s >= 26 ? "Go to Foreign Aid/Action Command Box."
                              : s == 21 ? "This action requires positive Presidential ID. You must go to the War "
                                          "Room to initiate an Attack."
                                        : nullptr;
        if (refusal) {
            ShowMessageBox(refusal, float(GameState.MessageSeconds), 20, 5);
            RefreshHoverHere();
            break;
        }
        SetCursorShape(CURSOR_BUSY);
        // For a nuclear strike the warhead count is the cube of the advisor's hawkishness,
        // truncated; 2.5 gives 15.625, so 15.
        if (s == ACT_NUCLEAR_STRIKE && p) NukeWarheadsChosen = int16_t(std::trunc(p->Hawkishness * p->Hawkishness * p->Hawkishness));
        CommitPlayerAction(GameState.CurrentCountry, int16_t(s));
        SetCursorShape(0);
        break;
    }
    // Selects the hot spot country and reopens the report. It now matches the selection, so Do It
    // is not offered again, and the cleared flag lets the new country's recommendation be carried
    // out.
    case 4: {
        CloseAdvisorPanel();
        ADV_SuggestionCommitted = 0;
        SelectCountry(int16_t(ADV_HotSpot.Country));
        FormatCountryTitle(GameState.CurrentCountry);
        AdvisorScreen_HOTSPOTS();
        break;
    }
    default: break;
    }
}
