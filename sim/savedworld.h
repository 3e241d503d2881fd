// Saved worlds and scenarios: a slot is the set of working files named in
// filelist.xfr under the slot's extension plus misc, misc2, fallflag,
// advisors, vrell and queue files. Slots "0".."9", 99 the monthly autosave
// (extension SaveExtension); scenarios "S0".."S9" are installed into slot 0.
//
// Saving is all or nothing: every new file of the slot, its description
// (descript.x) among them, is written and synced under a temporary name
// ("country.3~") with the new set's manifest beside them; then a commit
// record (commit.x, the names, sizes and checksums of the new files, checked
// by its own checksum) is put in place in one step; from then on the slot is
// the new world: the files take their places and the record becomes the
// slot's manifest (manifest.x). A save stopped before the record leaves the
// old slot; one stopped after it is finished at the next start-up or load
// (by the new set's own manifest when the record is damaged, or lost once
// files of the new set took their places), and before another save into
// the slot: a save finds its slot's last commit finished, or is refused.
// Loading checks
// every file of the slot against its manifest (a slot saved before manifests
// by its sizes; one with a description file needs its manifest) and copies
// it beside the working files before the world in play is touched, so a
// refused or failed load leaves that world as it was; so does every figure
// read back, each within the range the game keeps it in.
#pragma once
#include <cstdint>
#include <string>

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

// A save whose commit took place but whose files could not all take their
// places yet: the slot is the new world, finished at the next start-up or
// load.
constexpr int16_t SAVE_PENDING = 3;

// 0 saved; -1 bad slot; 1 filelist.xfr missing; 2 the slot could not be
// written whole, or its last commit cannot be finished yet (the previous
// save is kept); SAVE_PENDING.
// The description (the player's name for the world; none for the autosave)
// is committed with the slot's files.
int16_t SaveAGame(int16_t slot, const char* description = "");
// 0 loaded; -1 bad slot; 4 the slot is incomplete or broken, or holds a
// figure out of its range; 1 filelist.xfr missing; 2 a saved file could not
// be copied back, a rename among them (the world in play is kept, its
// working files as they were).
int16_t LoadAGame(int16_t slot);
// 0 installed into slot 0; -1 n not 0..9; 4 scenario incomplete; 1
// scenlist.xfr missing; 2 a file was not copied (slot 0 is kept).
int16_t LoadAScenario(int16_t n);
// 0 copied; 1 a file did not open or a write failed; 3 no memory.
int16_t CopyGameFile(const char* source, const char* destination);
int32_t SaveGameBytes();
// 1 when every file of the saved world under the suffix exists.
uint8_t SaveSlotExists(const char* suffix);
enum TSlotName { SLOT_UNNAMED, SLOT_NAMED, SLOT_NAME_DAMAGED };
// The description committed with the slot's files (a stopped commit is
// finished first; one that cannot be finished yet names the world it
// commits): SLOT_NAMED with it in out; SLOT_UNNAMED for a slot whose
// manifest names none (empty, saved before descriptions were, or no
// readable manifest); SLOT_NAME_DAMAGED when the description file is
// missing or not as its manifest records it (the world still loads).
TSlotName SlotDescription(int16_t slot, std::string* out);
// Finishes the saves that were stopped after their commit and removes what
// stopped saves and loads left behind (at start-up).
void SettleSavedWorlds();
// True when the disk holds what a save needs (as the system sector checks).
bool SaveSpaceAvailable();

// The slot's file extension ("0".."9" or SaveExtension); false for a bad slot.
bool SlotExtension(int16_t slot, char out[8]);
