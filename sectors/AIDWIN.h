// The aid budget window beside the Foreign Aid window: the money left in the
// U.S. aid budget line of one kind and the chart of what the 15 major powers
// give the selected country; and the aid editing routines of the command box.
#pragma once
#include <cstdint>

// The kind the window shows (set by the aid spins' hover) and the kind it last showed.
extern int16_t SelectedAidKind;
extern int16_t AidBudgetKind;
// The screen under the window, saved when it is first drawn (null while closed).
extern void* AIDWIN_SavedUnder;

void ShowAidBudgetWindow(uint8_t saveUnder);
// Restores the screen under the window and clears AidBudgetShown.
void CloseAidBudgetWindow();
// Sorts both lists together by amount, largest first, and draws the chart.
void DrawAidChart(int16_t amounts[15], int16_t countries[15]);
// Bubble passes over the 15 entries, swapping only on a strictly larger
// next amount (equal amounts keep their order).
void SortAidList(int16_t amounts[15], int16_t countries[15]);
// Each entry's amount into its major power's slot of the block (15 values of
// an asset record); entries of other countries change nothing.
void StoreAidList(int16_t block[15], const int16_t countries[15], const int16_t amounts[15]);
// Discards the package being edited: the stored aid record and the U.S. aid
// budget lines come back.
void UndoAidChanges();
// The money readout under the Foreign Aid window: millions up to 10^12
// dollars, billions above.
void DrawAidMoney(double dollars);
