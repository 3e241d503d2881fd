// The traitor game's routines the game flow calls, and the taunt clips.
#include "traitor/vrellcalls.h"

#include "platform/crand.h"

// Raised by StartVrellGame. Nothing in this file reads or clears it.
uint8_t VRELL_IntroPending = 0;
int16_t VRELL_DoubleClueWeight = 180;
TVVEvent* VRELL_CaseTail = nullptr;
int16_t VRELL_ClosedCases = 0;
uint8_t INTRUDE_SoundFill = 0;

// Empty here: it plays no scene and changes no state.
void PlayVrellIntro() {}
// Only marks the introduction as pending.
void StartVrellGame() { VRELL_IntroPending = 1; }
// Leaves the list untouched, and nothing is freed.
void FreeVVEventList(TVVEvent*) {}

// Eight lists back to back, each a count byte followed by that many clip numbers. The lists start
// at offsets 0, 15, 25, 31, 34, 41, 46 and 48.
const uint8_t VRELL_TauntCategories[] = {
    14, 2, 3, 7, 10, 15, 16, 18, 19, 20, 22, 23, 26, 27, 28,
    9,  3, 7, 8, 10, 12, 13, 20, 24, 25,
    5,  3, 6, 7, 10, 14,
    2,  9, 16,
    6,  1, 7, 8, 17, 19, 24,
    4,  2, 5, 11, 28,
    1,  4,
    1,  21,
};
uint32_t VRELL_TauntUsed[VRELL_TAUNT_CATEGORIES];
const char* const VRELL_TauntFlicPrefixes[10] = {"or", "i", "d", "o", "v", "ew", "e", "s", "y", "h"};

// Skips each earlier list by its count plus one. Categories outside 0 to 7 answer null.
const uint8_t* TauntCategoryList(int16_t category)
{
    if (category < 0 || category >= VRELL_TAUNT_CATEGORIES) return nullptr;
    const uint8_t* list = VRELL_TauntCategories;
    for (int k = 0; k < category; k++) list += 1 + list[0];
    return list;
}

// Resets the category's mask once every clip was spoken, then marks and answers a random unspoken
// clip number.
int16_t ChooseTauntClip(int16_t category)
{
    const uint8_t* list = TauntCategoryList(category);
    if (!list || list[0] == 0) return -1;
    const int n = list[0];
    uint32_t& used = VRELL_TauntUsed[category];
    int left = 0;
    for (int i = 0; i < n; i++)
        if (!(used & (1u << i))) left++;
    if (left == 0) {
        used = 0;
        left = n;
    }
    int pick = RandomRange(0, int16_t(left - 1));
    for (int i = 0; i < n; i++) {
        if (used & (1u << i)) continue;
        if (pick-- == 0) {
            used |= 1u << i;
            return list[1 + i];
        }
    }
    return -1; // not reached: pick is below the count of unused clips
}
