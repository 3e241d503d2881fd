// The choice of a taunt clip: a random clip of the category among those not
// spoken yet, all of them again once every one was.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "platform/crand.h"
#include "traitor/vrellcalls.h"

namespace {

// Reads a category's list as a count byte followed by that many clip numbers, and returns the
// clips as ints so they compare directly with the expected table.
std::vector<int> Clips(int16_t category)
{
    const uint8_t* list = TauntCategoryList(category);
    return std::vector<int>(list + 1, list + 1 + list[0]);
}

// Counts set bits by clearing the lowest one on each pass: 0x2A becomes 0x28, then 0x20, then 0,
// so the result is 3.
int Bits(uint32_t v)
{
    int n = 0;
    for (; v; v &= v - 1) n++;
    return n;
}

class Taunts : public ::testing::Test {
protected:
    // VRELL_TauntUsed is global and shared by every test, so it is cleared on both sides to keep
    // one test's marks out of the next.
    void SetUp() override { std::memset(VRELL_TauntUsed, 0, sizeof VRELL_TauntUsed); }
    void TearDown() override { std::memset(VRELL_TauntUsed, 0, sizeof VRELL_TauntUsed); }
};

TEST_F(Taunts, CategoriesAreFoundBySkippingTheListsBeforeThem)
{
    const std::vector<std::vector<int>> table = {
        {2, 3, 7, 10, 15, 16, 18, 19, 20, 22, 23, 26, 27, 28},
        {3, 7, 8, 10, 12, 13, 20, 24, 25},
        {3, 6, 7, 10, 14},
        {9, 16},
        {1, 7, 8, 17, 19, 24},
        {2, 5, 11, 28},
        {4},
        {21},
    };
    for (int k = 0; k < VRELL_TAUNT_CATEGORIES; k++) EXPECT_EQ(Clips(int16_t(k)), table[size_t(k)]) << k;
    // A category below zero or past the last one has no list, and choosing a clip from it gives -1
    // rather than a clip.
    EXPECT_EQ(TauntCategoryList(-1), nullptr);
    EXPECT_EQ(TauntCategoryList(8), nullptr);
    EXPECT_EQ(ChooseTauntClip(8), -1);
    EXPECT_EQ(ChooseTauntClip(-1), -1);
}

// The draw counts the clips still unused from the list's start: the k-th of
// them is taken, whatever clips were spoken before it.
TEST_F(Taunts, TheDrawPicksAmongTheUnusedClipsInListOrder)
{
    struct Case {
        const char* name;
        int16_t category;
        uint32_t usedBefore;
    };
    const Case cases[] = {
        {"fresh category", 0, 0},
        {"partly used", 1, 0x07},          // the first three spoken
        {"scattered", 0, 0x2A55},          // every other one, and more
        {"one left", 4, 0x3E},             // only entry 0 left
        {"all used: the list starts over", 3, 0x3},
        {"category 3, one of two used", 3, 0x1},
        {"single clip, fresh", 6, 0},
        {"single clip, used", 7, 0x1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(VRELL_TauntUsed, 0, sizeof VRELL_TauntUsed);
        const std::vector<int> clips = Clips(c.category);
        // One bit per clip in the list: for category 3's two clips, all is 0x3.
        const uint32_t all = (1u << clips.size()) - 1;
        // A mask that covers every clip means the list starts over, so the expected state is
        // empty: category 3 with 0x3 gives 0, while category 4's 0x3E leaves only entry 0.
        const uint32_t before = (c.usedBefore & all) == all ? 0 : c.usedBefore;
        std::vector<int> unused;
        for (size_t i = 0; i < clips.size(); i++)
            if (!(before & (1u << i))) unused.push_back(int(i));
        for (uint32_t seed = 1; seed <= 40; seed++) {
            // Reseeding before both draws makes this RandomRange call match the single draw
            // ChooseTauntClip makes, so k is the position among the unused clips it must take.
            Crt_Srand(seed);
            const int k = RandomRange(0, int16_t(unused.size() - 1));
            Crt_Srand(seed);
            VRELL_TauntUsed[c.category] = c.usedBefore;
            const int16_t clip = ChooseTauntClip(c.category);
            const int entry = unused[size_t(k)];
            ASSERT_EQ(clip, clips[size_t(entry)]) << "seed " << seed;
            // The expected mask is the prior state (after any restart) plus the chosen entry's
            // bit.
            EXPECT_EQ(VRELL_TauntUsed[c.category], before | (1u << entry)) << "seed " << seed;
        }
        // The other categories are left alone.
        for (int other = 0; other < VRELL_TAUNT_CATEGORIES; other++)
            if (other != c.category) {
                EXPECT_EQ(VRELL_TauntUsed[other], 0u) << other;
            }
    }
}

TEST_F(Taunts, EveryClipOnceBeforeAnyRepeats)
{
    Crt_Srand(7);
    for (int16_t k = 0; k < VRELL_TAUNT_CATEGORIES; k++) {
        SCOPED_TRACE(k);
        const std::vector<int> clips = Clips(k);
        // Three rounds check that the list restarts more than once; within a round the mask gains
        // exactly one bit per draw, up to the list's length.
        for (int round = 0; round < 3; round++) {
            std::multiset<int> spoken;
            for (size_t i = 0; i < clips.size(); i++) {
                spoken.insert(ChooseTauntClip(k));
                EXPECT_EQ(Bits(VRELL_TauntUsed[k]), int(i + 1));
            }
            EXPECT_EQ(spoken, std::multiset<int>(clips.begin(), clips.end())) << "round " << round;
        }
    }
}

TEST_F(Taunts, AfterBothClipsOfCategoryThreeEitherMayComeAgain)
{
    std::set<int> third;
    for (uint32_t seed = 1; seed <= 60; seed++) {
        Crt_Srand(seed);
        VRELL_TauntUsed[3] = 0;
        const int a = ChooseTauntClip(3), b = ChooseTauntClip(3);
        EXPECT_EQ(std::set<int>({a, b}), std::set<int>({9, 16}));
        const int c = ChooseTauntClip(3);
        // The third draw starts over, leaving one bit; across 60 seeds, both clips appear as that
        // third draw, so the last clip spoken is not excluded.
        EXPECT_EQ(Bits(VRELL_TauntUsed[3]), 1) << "the list started over";
        third.insert(c);
    }
    EXPECT_EQ(third, std::set<int>({9, 16}));
}

} // namespace
