// The aid budget window, the major-power aid chart and the aid editing routines.
#include "sectors/AIDWIN.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/INTRFAC5.h"
#include "engine/VEXILGUI.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "sectors/AIDBOX.h"
#include "sectors/sectorservices.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "sim/simworld.h"

int16_t SelectedAidKind = 0;
int16_t AidBudgetKind = 0;
void* AIDWIN_SavedUnder = nullptr;

namespace {
// The whole window with its outermost frame, inclusive from (99,145) to (300,369). The saved
// screen image and its restore both use this rectangle, so it must match the outer Frame drawn in
// ShowAidBudgetWindow.
const TRect16 WINDOW_AREA{99, 145, 300, 369};

// Inclusive rectangles on the kit's half-open ones.
void Frame(int l, int t, int r, int b, int colour)
{
    MW_PenColor(colour);
    MW_FrameRect(l, t, r + 1, b + 1);
}
void Erase(int l, int t, int r, int b)
{
    MW_BackColor(0);
    MW_EraseRect(l, t, r + 1, b + 1);
}
void Text(int x, int y, const char* text, int colour, int align)
{
    MW_SetTextAlign(align, MW_ALIGN_BASELINE);
    DrawText(int16_t(x), int16_t(y), text, int16_t(colour));
}
// Any kind outside 0..AIDBOX_KINDS-1 falls back to kind 0, so the title table, the budget-line
// table and the asset record's aid rows are never indexed out of range.
int KindOf(int16_t k) { return k >= 0 && k < AIDBOX_KINDS ? k : 0; }
} // namespace

void DrawAidMoney(double dollars)
{
    TMwPortState saved;
    MW_SavePortState(&saved);
    HideCursor();
    char number[32], line[40];
    // The cutoff is 10^12 dollars: 5×10^11 shows as 500,000M and 2×10^12 as 2,000B. The quotient
    // is truncated and held at the int32 maximum before FormatDollars, so a huge sum cannot
    // overflow the conversion.
    const bool billions = dollars > 1000000.0 * 1000000.0;
    const double q = std::trunc(dollars / (billions ? 1000000000.0 : 1000000.0));
    FormatDollars(int32_t(q > 2147483647.0 ? 2147483647.0 : q), number);
    std::snprintf(line, sizeof line, "%s%c", number, billions ? 'B' : 'M');
    MW_SetTextAlign(MW_ALIGN_RIGHT, MW_ALIGN_TOP);
    MW_FillPattern(MW_PATTERN_SOLID);
    MW_BackColor(0);
    // Clear the readout's place, then write the money.
    MW_EraseRect(85 - 8 * 14, 347, 86, 357);
    MW_PenColor(255);
    MW_MoveTo(85, 347);
    MW_DrawString(line);
    ShowCursor();
    MW_RestorePortState(&saved);
}

void ShowAidBudgetWindow(uint8_t saveUnder)
{
    const int kind = KindOf(SelectedAidKind);
    // With saveUnder set, any image already held is freed and the screen under the window is
    // captured again; a redraw with saveUnder 0 keeps the earlier image. A failed capture ends the
    // program with code 54.
    if (saveUnder) {
        FreeScreenArea(AIDWIN_SavedUnder);
        AIDWIN_SavedUnder = SaveScreenArea(&WINDOW_AREA);
        if (!AIDWIN_SavedUnder) ExitProgram(54);
    }
    TMwPortState saved;
    MW_SavePortState(&saved);
    HideCursor();
    MW_FillPattern(MW_PATTERN_CLEAR);
    // Four nested frames, colour 6 innermost out to colour 11, fill the three pixels between the
    // erased panel and WINDOW_AREA's edge.
    Erase(102, 148, 297, 366);
    Frame(102, 148, 297, 366, 6);
    Frame(101, 147, 298, 367, 9);
    Frame(100, 146, 299, 368, 9);
    Frame(99, 145, 300, 369, 11);
    const int16_t c = GameState.CurrentCountry;
    char name[32] = "";
    // The name is cut to 21 characters and left empty for an out-of-range country, in which case
    // the message below takes the place of the money and the chart.
    if (c >= 0 && c < NUM_COUNTRIES) std::snprintf(name, sizeof name, "%.21s", CountryName(c));
    Text(199, 159, name, 20, MW_ALIGN_CENTER);
    Text(199, 169, AID_KIND_TITLES[kind], 4, MW_ALIGN_CENTER);
    Frame(152, 190, 244, 250, 235);
    if (c < 0 || c >= NUM_COUNTRIES) {
        Text(108, 262, "The selected country", 4, MW_ALIGN_LEFT);
        Text(108, 272, "is invalid or has no", 4, MW_ALIGN_LEFT);
        Text(108, 282, "information available.", 4, MW_ALIGN_LEFT);
    } else {
        // With no U.S. budget table the readout shows 0. The amounts and powers are copied into
        // locals because DrawAidChart sorts its arrays in place.
        DrawAidMoney(CUR_USBudget ? CUR_USBudget[AID_BUDGET_LINE[kind]] : 0);
        TCountryAssets a;
        DecodeCountryAssets(CUR_AssetBackup, &a);
        TWorldRecord w;
        DecodeWorldRecord(WORLD_Record, &w);
        int16_t amounts[15], countries[15];
        for (int i = 0; i < 15; ++i) {
            amounts[i] = a.Aid[kind][i];
            countries[i] = w.MajorPowers[i];
        }
        DrawAidChart(amounts, countries);
    }
    ShowCursor();
    MW_RestorePortState(&saved);
    // AidBudgetShown and AidBudgetKind record that the window is up and which kind it shows;
    // CloseAidBudgetWindow clears only the first.
    AidBudgetShown = 1;
    AidBudgetKind = int16_t(kind);
}

void CloseAidBudgetWindow()
{
    // Only a window opened with a saved image is restored; the pointer is nulled so a second close
    // does nothing but clear the flag.
    if (AIDWIN_SavedUnder) {
        HideCursor();
        RestoreRectImage(&WINDOW_AREA, AIDWIN_SavedUnder);
        ShowCursor();
        FreeScreenArea(AIDWIN_SavedUnder);
        AIDWIN_SavedUnder = nullptr;
    }
    AidBudgetShown = 0;
}

void SortAidList(int16_t amounts[15], int16_t countries[15])
{
    // At most 15 passes, and a pass with no swap ends early. Example: leading amounts 5, 9, 9
    // followed by zeros become 9, 9, 5 after the first pass, and the second pass stops it.
    for (int pass = 0; pass < 15; ++pass) {
        bool swapped = false;
        for (int i = 0; i + 1 < 15; ++i)
            if (amounts[i + 1] > amounts[i]) {
                std::swap(amounts[i], amounts[i + 1]);
                std::swap(countries[i], countries[i + 1]);
                swapped = true;
            }
        if (!swapped) break;
    }
}

void DrawAidChart(int16_t amounts[15], int16_t countries[15])
{
    SortAidList(amounts, countries);
    TMwPortState saved;
    MW_SavePortState(&saved);
    HideCursor();
    MW_FillPattern(MW_PATTERN_CLEAR);
    Erase(103, 252, 291, 332);
    // Low and high are taken over the first four entries only, the ones that get bars; after the
    // sort amounts[0] is the largest.
    int lo = amounts[0], hi = amounts[0];
    for (int i = 1; i < 4; ++i) {
        if (amounts[i] < lo) lo = amounts[i];
        if (amounts[i] > hi) hi = amounts[i];
    }
    const int base = int(std::trunc(lo * 0.9 + 0.5));
    const int range = hi - base;
    Erase(153, 191, 243, 249);
    MW_PenColor(38);
    // Five grid lines every 10 pixels from y 200 to 240 inside the erased chart box.
    for (int y = 200; y <= 240; y += 10) MW_Line(153, y, 243, y);
    static const int colours[7] = {20, 26, 2, 4, 50, 50, 50};
    for (int i = 0; i < 7; ++i) {
        // Only the top seven entries are listed. Rows 0..3 start at y 262 in steps of 10, rows
        // 4..6 after a 10-pixel gap: i=3 gives 292, i=4 gives 312.
        const int y = 181 + 10 * i + (i < 4 ? 81 : 91);
        char name[20] = "", money[24];
        if (countries[i] >= 0 && countries[i] < NUM_COUNTRIES) std::snprintf(name, sizeof name, "%.16s", CountryName(countries[i]));
        Text(108, y, name, colours[i], MW_ALIGN_LEFT);
        Text(291, y, FormatShortDollars(amounts[i], money), colours[i], MW_ALIGN_RIGHT);
        if (i < 4) {
            // Bar height is amount*50/hi in integer division, so the largest reaches 50 pixels
            // above y 249; with hi 400 an amount of 100 gives 12. With all four equal or hi not
            // positive, each bar is one pixel.
            const int h = range <= 0 || hi <= 0 ? 1 : amounts[i] * 50 / hi;
            MW_PenColor(colours[i]);
            // Bars are 12 pixels wide (x 158..169 inclusive), 23 apart, in the row's text colour.
            MW_PaintRect(158 + 23 * i, 249 - std::abs(h), 169 + 23 * i + 1, 249 + 1);
        }
    }
    Text(108, 352, "<-- Amount remaining in", 20, MW_ALIGN_LEFT);
    Text(108, 362, "    selected aid budget", 20, MW_ALIGN_LEFT);
    ShowCursor();
    MW_RestorePortState(&saved);
}

void StoreAidList(int16_t block[15], const int16_t countries[15], const int16_t amounts[15])
{
    TWorldRecord w;
    DecodeWorldRecord(WORLD_Record, &w);
    // Each entry's slot is the index of its country among the world record's major powers; the
    // first match wins, so a later duplicate power in MajorPowers is never written.
    for (int i = 0; i < 15; ++i)
        for (int s = 0; s < 15; ++s)
            if (w.MajorPowers[s] == countries[i]) {
                block[s] = amounts[i];
                break;
            }
}

void UndoAidChanges()
{
    const int16_t c = GameState.CurrentCountry;
    // An out-of-range current country leaves the records and the budget as they are.
    if (c < 0 || c >= NUM_COUNTRIES) return;
    // The asset record is reloaded from file (exit 13 on failure) and copied over the backup, so
    // both working copies match the stored record.
    if (!ReadDataRecord(ASSET_FILE, CUR_AssetRec, c)) ExitProgram(13);
    std::memcpy(CUR_AssetBackup, CUR_AssetRec, ASSET_REC_BYTES);
    uint8_t sb[STRATEGY_REC_BYTES];
    // The U.S. strategy record's five aid budgets go both to the budget lines AID_BUDGET_LINE maps
    // each kind to and to the U.S. summary, so the money readout and the summary agree again.
    if (!ReadDataRecord(STRATEGY_FILE, sb, US_COUNTRY)) ExitProgram(14);
    TCountryStrategy s;
    DecodeCountryStrategy(sb, &s);
    CUR_USBudget[AID_BUDGET_LINE[AID_HUMANITARIAN]] = s.HumanitarianAidBudget;
    CUR_USBudget[AID_BUDGET_LINE[AID_ECONOMIC]] = s.EconomicAidBudget;
    CUR_USBudget[AID_BUDGET_LINE[AID_INTELLIGENCE]] = s.IntelligenceAidBudget;
    CUR_USBudget[AID_BUDGET_LINE[AID_MILITARY]] = s.MilitaryAidBudget;
    CUR_USBudget[AID_BUDGET_LINE[AID_NUCLEAR]] = s.NuclearAidBudget;
    CUR_USSummary->MilitaryAidBudget = s.MilitaryAidBudget;
    CUR_USSummary->EconomicAidBudget = s.EconomicAidBudget;
    CUR_USSummary->HumanitarianAidBudget = s.HumanitarianAidBudget;
    CUR_USSummary->NuclearAidBudget = s.NuclearAidBudget;
    CUR_USSummary->IntelligenceAidBudget = s.IntelligenceAidBudget;
}
