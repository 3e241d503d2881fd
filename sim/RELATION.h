// Relations and ideology judgements of two countries.
#pragma once
#include <cstdint>

enum { AFF_NEUTRAL = 0, AFF_HOSTILE = 1, AFF_FRIENDLY = 2 };
enum {
    REL_ENMITY = 1,
    REL_RIVALRY = 2,
    REL_COMPETITION = 3,
    REL_INDIFFERENCE = 4,
    REL_COOPERATION = 5,
    REL_FRIENDSHIP = 6,
    REL_HARMONY = 7,
};

extern const char IdeologyLetters[13];
extern const char IdeologyNames[12][24];
extern const char* const RelationNames[7];
extern const char HostileIdeologies[12][10];
extern const char FriendlyIdeologies[12][4];

// How ideology x stands in the eyes of ideology y.
int16_t IdeologyAffinity(char x, char y);
// 1..7; draws one random number on one path.
int16_t RelationLevel(int16_t a, int16_t b);
// Index of a letter in IdeologyLetters, -1 when none.
int IdeologyIndex(char letter);
