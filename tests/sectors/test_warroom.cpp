// The war room's readouts, action panel and troop spin arrows, and the
// command box's spin pacing.
#include "sectors/AIDBOX.h"
#include "sectors/WARORDER.h"
#include "sectors/WARROOM.h"
#include "sim/COMBAT.h"
#include "sector_world.h"

namespace {
TEST(WarRoomReadout, TechIsSpendingPerSoldierInThousandsAndAtLeastOne)
{
    struct Case {
        double spending;
        uint32_t manpower;
        int32_t tech;
    };
    for (Case c : {Case{5.0e9, 100000, 50}, Case{5.0e9, 0, 1}, Case{50.0e6, 100000, 1}, Case{0, 100, 1},
                   Case{1.999e6, 1, 1999}})
        EXPECT_EQ(TechReadout(c.spending, c.manpower), c.tech) << c.spending << " / " << c.manpower;
}

class TroopSpin : public ::testing::Test {
protected:
    void Hold(bool up, int repeats, uint32_t total)
    {
        for (int i = 0; i < repeats; ++i) StepTroopLevel(up, total);
    }
    void Press(bool up)
    {
        WAR_SpinStep = up ? 1 : -1;
        WAR_SpinDelay = 200;
        WAR_SpinRepeats = 0;
    }
};

TEST_F(TroopSpin, TheUpperHalfStopsAtTheUSTroopTotal)
{
    WAR_TroopLevel = 5000;
    Press(true);
    StepTroopLevel(true, 5000);
    EXPECT_EQ(WAR_TroopLevel, 5000);
}

TEST_F(TroopSpin, HeldArrowsSpeedUpOnTheirSchedule)
{
    WAR_TroopLevel = 0;
    Press(true);
    Hold(true, 9, 1000000);
    EXPECT_EQ(WAR_SpinStep, 1);
    Hold(true, 1, 1000000); // repeat 10: x 5, delay 100
    EXPECT_EQ(WAR_SpinStep, 5);
    EXPECT_EQ(WAR_SpinDelay, 100);
    Hold(true, 30, 1000000); // repeat 40: x 2, delay 25
    EXPECT_EQ(WAR_SpinStep, 10);
    EXPECT_EQ(WAR_SpinDelay, 25);
    Hold(true, 60, 1000000); // repeat 100: x 2
    EXPECT_EQ(WAR_SpinStep, 20);
    // Each repeat adds the step in force, then speeds up: 10 x 1 + 30 x 5 + 60 x 10.
    EXPECT_EQ(WAR_TroopLevel, 760);
}

TEST_F(TroopSpin, HoldingTheLowerHalfSlowsDownNearZero)
{
    // From 120 the steps go no faster than 10 while the level is at 100 or
    // more, then 1 at a time; the level never goes below 0.
    WAR_TroopLevel = 120;
    Press(false);
    WAR_SpinStep = -50;
    StepTroopLevel(false, 1000);
    EXPECT_EQ(WAR_TroopLevel, 70) << "the step taken, then bounded";
    EXPECT_EQ(WAR_SpinStep, -1);
    EXPECT_EQ(WAR_SpinDelay, 200);
    WAR_TroopLevel = 120;
    WAR_SpinStep = -10;
    StepTroopLevel(false, 1000);
    EXPECT_EQ(WAR_TroopLevel, 110);
    EXPECT_EQ(WAR_SpinStep, -10);
    StepTroopLevel(false, 1000);
    StepTroopLevel(false, 1000);
    EXPECT_EQ(WAR_TroopLevel, 90);
    EXPECT_EQ(WAR_SpinStep, -1);
    WAR_TroopLevel = 0;
    StepTroopLevel(false, 1000);
    EXPECT_EQ(WAR_TroopLevel, 0);
}

// After a step down, the level reached bounds the next step: below 100 one
// at a time and slow, below 500 ten and faster, then 25, 50, 100, 500 and
// 1000 up to the bands' ends at 1000, 5000, 10000, 50000 and 100000.
TEST_F(TroopSpin, TheLowerHalfsStepIsBoundedByTheLevelReached)
{
    struct Case {
        int32_t reached, step, delay;
    };
    const Case cases[] = {
        {99, -1, 200},       {100, -10, 100},     {499, -10, 100},     {500, -25, 40},
        {999, -25, 40},      {1000, -50, 40},     {4999, -50, 40},     {5000, -100, 40},
        {9999, -100, 40},    {10000, -500, 40},   {49999, -500, 40},   {50000, -1000, 40},
        {99999, -1000, 40},  {100000, -5000, 40},
    };
    for (const Case& c : cases) {
        Press(false);
        WAR_SpinDelay = 40; // kept from the bands of 500 on
        WAR_SpinStep = -5000;
        WAR_TroopLevel = c.reached + 5000;
        StepTroopLevel(false, 1000000);
        EXPECT_EQ(WAR_TroopLevel, c.reached);
        EXPECT_EQ(WAR_SpinStep, c.step) << c.reached;
        EXPECT_EQ(WAR_SpinDelay, c.delay) << c.reached;
    }
}

TEST(AidSpinPace, StepsGrowOnTheirScheduleAndStayBounded)
{
    int32_t step = 1;
    int32_t seen[5] = {};
    for (int n = 1; n <= 5000; ++n) {
        step = AidSpinStepAfter(step, n);
        if (n == 10) seen[0] = step;
        if (n == 40) seen[1] = step;
        if (n == 100) seen[2] = step;
        if (n == 250) seen[3] = step;
        if (n == 4100) seen[4] = step;
    }
    EXPECT_EQ(seen[0], 5);
    EXPECT_EQ(seen[1], 10);
    EXPECT_EQ(seen[2], 25);
    EXPECT_EQ(seen[3], 50);
    // 25000 x 1.3 is held at 30000, within the amounts' 16 bits.
    EXPECT_EQ(seen[4], 30000);
    EXPECT_EQ(AidSpinStepAfter(-25000, 4100), -30000);
}
} // namespace
