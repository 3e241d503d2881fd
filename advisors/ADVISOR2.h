// The advisor characters: a profile read from its text file, stored into a
// saved world and read back, the small per-advisor text files (passwords,
// clues, dossier), and the cabinet of six posts filled from the pool of ten
// (drawn, loaded, ranked, taken out of office, revived, refilled, saved).
#pragma once
#include <cstdint>
#include <string>
#include <cstdio>

#include "shell/cabinet.h"

// The advisors act on their own (Cabinet Wars and the Gambit): while 0 their
// traits, standings, interrupts, agenda penalties and advice outcomes rest.
extern uint8_t ADV_Active;

// Load kinds of LoadAdvisor: only a text profile is read.
constexpr char ADV_TEXT_PROFILE = 't';
constexpr uint8_t STORED_PROFILE_MARK = 0;
constexpr int ADV_CLUE_BYTES = 1000;        // clue and dossier texts with their terminator
constexpr int ADV_PASSWORD_CHARS = 28;      // a password line
constexpr int ADV_CLUE_LINE_CHARS = 998;
constexpr int ADV_DOSSIER_LINE_CHARS = 119;

// The system voice sysvoice\sysadv<N>.cmp that announces pool character 0..9.
extern const uint8_t ADV_PoolVoiceNumber[ADVISOR_POOL_SIZE];
// The advisors' folder of the text files: "advisors\<code>\<name>_<code>.txt".
constexpr const char* ADV_TEXT_DIR = "advisors\\";

// A file code may name folders and files: three letters or digits.
bool AdvisorCodeIsSafe(const char* code);
// "advisors\<code>\<stem>_<code>.txt"; empty when the code is unsafe.
void AdvisorTextPath(char* out, size_t size, const char* stem, const char* code);

// ---- the profile ------------------------------------------------------------------
// A new profile from the text file for a cabinet slot (kind 't' or 'T');
// none for another kind. Marks the pool entry in the cabinet and prepares
// the slot's call button. A missing or broken file ends the program.
TAdvisorProfile* LoadAdvisor(const char* path, int16_t slot, char kind);
void SaveAdvisor(FILE* f, const TAdvisorProfile* profile);
// A new profile from a saved world; broken data ends the program.
TAdvisorProfile* ReadAdvisor(FILE* f);
// Frees a profile with everything it owns (a held post is left alone).
void FreeAdvisor(TAdvisorProfile* profile);
int AddAdvisorBias(TAdvisorProfile* profile, int8_t a, int8_t b, int8_t c, int8_t d);
// Fills n candidates of 31 bytes and returns the index of the real one.
uint8_t BuildPasswordList(const char* path, char (*out)[ADV_PASSWORD_BYTES], int n);
// Clue line k into out (ADV_CLUE_BYTES): of the room clues, or of the others.
void PullRoomClue(const TAdvisorProfile* profile, int16_t k, uint8_t fromRooms, char* out);
// Dossier clue k into out (ADV_CLUE_BYTES): its lines joined by line ends.
void PullDossierClue(const TAdvisorProfile* profile, int16_t k, char* out);
int8_t AdvisorMoodMax(const TAdvisorProfile* profile);
float AdvisorPower(const TAdvisorProfile* profile);
int8_t AdvisorCondition(int16_t slot);

// ---- the cabinet --------------------------------------------------------------------
void ChooseCabinet();
void LoadCabinetProfiles();
// Fills the slot with a new character of its gender and returns the new
// profile (the caller frees the old one); none when the pool holds no free
// character of that gender, and the slot keeps its advisor.
TAdvisorProfile* ReplaceAdvisor(int16_t slot);
enum : int16_t {
    REMOVE_SHOW_TEXT = 1,
    REMOVE_CINEMATIC = 2,
    REMOVE_NO_PALETTE = 4,
    REMOVE_NO_SCREEN = 8,
    REMOVE_NO_BUTTON = 16,
};
// reason 1 killed, 2 resigned, 3 scandal.
// Line n (1..10) of scandal.txt, the text of a departure; empty outside
// the file. A missing file ends the program.
std::string ScandalLine(int16_t n);
// The message of a departure: a line of scandal.txt drawn from 1..10 for
// reason 3, else the resignation or the death under the full name.
std::string DepartureText(TAdvisorProfile* profile, int16_t reason);
void RemoveAdvisor(int16_t slot, int16_t reason, int16_t flags);
void ReviveAdvisors();
void ReviveAdvisor(int16_t slot);
void RankCabinet();
void SaveCabinet(FILE* f);
void LoadCabinet(FILE* f);
// Whether advisors.x decodes whole, with every stored time on the game's
// scale and none of a moment past later than now (the saved world's clock,
// on the queue's scale); reads the file and changes nothing.
bool SavedCabinetReads(FILE* f, uint32_t now);
// The look of a slot's call button for a condition (size and images).
void SetCallButtonLook(int16_t slot, int8_t condition);

// A row of a ranking: a country (or slot) and its key.
struct TCountryKey {
    int32_t Country;
    double Key;
};
constexpr double EXCLUDED_KEY = -1.7e308;
void SortCountryKeys(TCountryKey* rows, int count, int descending);
