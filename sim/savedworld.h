// Saved worlds and scenarios: a slot is the set of working files named in
// filelist.xfr under the slot's extension plus misc, misc2, fallflag,
// advisors, vrell and queue files. Slots "0".."9", 99 the monthly autosave
// (extension SaveExtension); scenarios "S0".."S9" are installed into slot 0.
//
// Saving is all or nothing: every file of the slot is first written under a
// temporary name and only renamed into place once the whole slot is written,
// so a failed save leaves the previous one as it was. Loading checks the
// whole slot and copies it beside the working files before the world in play
// is touched, so a refused or failed load leaves that world as it was.
#pragma once
#include <cstdint>

constexpr int16_t AUTOSAVE_SLOT = 99;
constexpr int32_t MISC_FILE_BYTES = 409;
constexpr int32_t MISC2_FIXED_BYTES = 70;
constexpr int32_t FALLFLAG_FILE_BYTES = 348;
constexpr int MISC_BUDGET_FIGURES = 45;
constexpr int FILELIST_LINE_MAX = 78;
constexpr int SCENLIST_LINE_MAX = 68;

struct TPresidencyStart {
    float Ethic, Ambition, Popularity, LER;
    double QualityOfLife, WorldQualityOfLife;
    float WorldPeaceLevel;
};
// Set by the new world, saved with it.
extern TPresidencyStart PresidencyStart;
extern double QualityOfLifeScale;

// 0 saved; -1 bad slot; 1 filelist.xfr missing; 2 the slot could not be
// written whole (the previous save is kept).
int16_t SaveAGame(int16_t slot);
// 0 loaded; -1 bad slot; 4 the slot is incomplete or broken; 1 filelist.xfr
// missing; 2 a saved file could not be copied back (the world in play is kept).
int16_t LoadAGame(int16_t slot);
// 0 installed into slot 0; -1 n not 0..9; 4 scenario incomplete; 1
// scenlist.xfr missing; 2 a file was not copied (slot 0 is kept).
int16_t LoadAScenario(int16_t n);
// 0 copied; 1 a file did not open or a write failed; 3 no memory.
int16_t CopyGameFile(const char* source, const char* destination);
int32_t SaveGameBytes();
// 1 when every file of the saved world under the suffix exists.
uint8_t SaveSlotExists(const char* suffix);

// The slot's file extension ("0".."9" or SaveExtension); false for a bad slot.
bool SlotExtension(int16_t slot, char out[8]);
