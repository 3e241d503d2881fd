// What the simulation ends with when a file fails it: each action executor's
// own codes for a record that does not read and for a history file that does
// not open, and the codes of the war files; and the tables the simulation
// starts from.
#include "sim_fixture.h"

#include "platform/fatal.h"
#include "sim/ACTIONS.h"
#include "sim/COMBAT.h"
#include "sim/GENACTON.h"

namespace {

struct TEnd {
    int status;
};
[[noreturn]] void ThrowEnd(int status, const char*) { throw TEnd{status}; }

// The peace levels as the program starts, before any test moves them.
const std::vector<int16_t> kPeaceAtStart(RegionPeaceLevels, RegionPeaceLevels + NUM_REGIONS);

using TExecutor = int16_t (*)(uint32_t, int32_t, int32_t, double, uint8_t*, int16_t, int16_t, int16_t, int16_t,
                              int16_t, uint16_t, uint8_t);

class FileEnds : public SimWorld {
protected:
    void SetUp() override
    {
        SimWorld::SetUp();
        SetEndHook(ThrowEnd);
    }
    void TearDown() override
    {
        SetEndHook(nullptr);
        SimWorld::TearDown();
    }
    // The ExitProgram code the call ends with; 0 when it returns.
    template <class F>
    int EndOf(F call)
    {
        try {
            call();
        } catch (const TEnd& e) {
            return e.status;
        }
        return 0;
    }
};

} // namespace

TEST(SimTables, RegionPeaceLevelsStartAtTheirListedValues)
{
    const std::vector<int16_t> listed = {5, 3, 3, 4, 5, 4, 4, 3, 3, 3, 1, 2, 2, 3, 3, 3, 4};
    EXPECT_EQ(kPeaceAtStart, listed);
}

TEST_F(FileEnds, EachExecutorEndsAFailedReadWithItsOwnCode)
{
    // (The strategy records are read first by the threat anxieties, which
    // end with their own code: the executors' strategy codes are reached only
    // for countries in no region, below.)
    struct Case {
        const char* what;
        TExecutor run;
        int16_t code;
        int file;
        int end;
    } cases[] = {
        {"diplomatic, assets", ExecuteDiplomaticEvent, ACT_SOCIAL_REFORM, ASSET_FILE, 208},
        {"diplomatic, more numbers", ExecuteDiplomaticEvent, ACT_SOCIAL_REFORM, MORENUMS_FILE, 212},
        {"economic, assets", ExecuteEconomicEvent, ACT_MOST_FAVORED_NATION, ASSET_FILE, 209},
        {"economic, more numbers", ExecuteEconomicEvent, ACT_MOST_FAVORED_NATION, MORENUMS_FILE, 210},
        {"covert, assets", ExecuteCovertEvent, ACT_SABOTAGE, ASSET_FILE, 209},
        {"military, more numbers", ExecuteMilitaryEvent, ACT_ATTACK, MORENUMS_FILE, 210},
        {"military, assets", ExecuteMilitaryEvent, ACT_ATTACK, ASSET_FILE, 209},
    };
    for (const Case& c : cases) {
        const std::string name = DATA_FileNames[c.file];
        std::filesystem::rename(name, name + ".away");
        uint8_t who[3] = {255, 255, 255};
        int32_t id = GameState.NextEventId++;
        EXPECT_EQ(EndOf([&] { c.run(GAME_EPOCH, -1, id, 1.0, who, -1, US_COUNTRY, 7, c.code, 0, 0, 0); }), c.end)
            << c.what;
        std::filesystem::rename(name + ".away", name);
    }
}

// Countries that are core members of no region have no threat anxieties
// worked out (they need the region), so a strategy file that will not open is
// first met by the executor's own read of the actor's record. (The victim's
// record is read from the same file just after: its codes cannot be reached.)
TEST_F(FileEnds, CountriesInNoRegionMeetTheExecutorsOwnStrategyCode)
{
    std::vector<TRegionBlock> blocks;
    ASSERT_TRUE(DecodeRegionMembers(WORLD_RegionMembers, size_t(WORLD_RegionMembersBytes), NUM_REGIONS, &blocks));
    for (TRegionBlock& b : blocks)
        std::erase_if(b.Members, [](const TRegionMember& m) { return m.Country == US_COUNTRY || m.Country == 7; });
    InstallRegions(blocks);
    ASSERT_EQ(CountryRegion(US_COUNTRY), -1);
    ASSERT_EQ(CountryRegion(7), -1);

    const std::string name = DATA_FileNames[STRATEGY_FILE];
    std::filesystem::rename(name, name + ".away");
    struct Case {
        const char* what;
        TExecutor run;
        int16_t code;
        int end;
    } cases[] = {
        {"diplomatic", ExecuteDiplomaticEvent, ACT_SOCIAL_REFORM, 212},
        {"economic", ExecuteEconomicEvent, ACT_MOST_FAVORED_NATION, 212},
        {"covert", ExecuteCovertEvent, ACT_SABOTAGE, 212},
        {"military", ExecuteMilitaryEvent, ACT_ATTACK, 208},
    };
    for (const Case& c : cases) {
        uint8_t who[3] = {255, 255, 255};
        int32_t id = GameState.NextEventId++;
        EXPECT_EQ(EndOf([&] { c.run(GAME_EPOCH, -1, id, 1.0, who, -1, US_COUNTRY, 7, c.code, 0, 0, 0); }), c.end)
            << c.what;
    }
    std::filesystem::rename(name + ".away", name);
}

TEST_F(FileEnds, AHistoryFileThatWillNotOpenEndsTheExecutorsWith218)
{
    // A directory where EVENT.RUN should be: it cannot be opened to append.
    std::filesystem::remove(DATA_FileNames[EVENT_FILE]);
    std::filesystem::create_directory(DATA_FileNames[EVENT_FILE]);
    struct Case {
        TExecutor run;
        int16_t code;
    } cases[] = {{ExecuteDiplomaticEvent, ACT_SOCIAL_REFORM},
                 {ExecuteEconomicEvent, ACT_MOST_FAVORED_NATION},
                 {ExecuteCovertEvent, ACT_SABOTAGE}};
    for (const Case& c : cases) {
        uint8_t who[3] = {255, 255, 255};
        EXPECT_EQ(EndOf([&] { c.run(GAME_EPOCH, -1, -1, 1.0, who, -1, US_COUNTRY, 7, c.code, 0, 0, 0); }), 218)
            << c.code;
    }
    std::filesystem::remove(DATA_FileNames[EVENT_FILE]);
}

TEST_F(FileEnds, NewWarFilesThatWillNotBeWrittenEndWithTheirOwnCodes)
{
    // A directory in the file's place: the new file cannot take it.
    for (int id : {GDF_CONFLICT, GDF_TROOPS}) {
        std::filesystem::remove(GAME_DataFileNames[id]);
        std::filesystem::create_directory(GAME_DataFileNames[id]);
        std::filesystem::create_directory(std::string(GAME_DataFileNames[id]) + "/keep");
    }
    EXPECT_EQ(EndOf([] { SaveConflictFile({}); }), 699);
    EXPECT_EQ(EndOf([] { SaveTroopFile({}); }), 701);
}

TEST_F(FileEnds, AidWarStakesAreTheUSSidesInAWarOnTheCountrysSoil)
{
    auto rec = [](uint8_t status, uint8_t side, int16_t theatre, int16_t who) {
        return TConflictRec{status, side, theatre, who, 0, 0};
    };
    struct Case {
        const char* what;
        std::vector<TConflictRec> recs;
        int16_t stakes;
    } cases[] = {
        {"no war", {}, 0},
        {"the U.S. attacks there", {rec(1, SIDE_ATTACKING, 40, US_COUNTRY), rec(1, SIDE_DEFENDING, 40, 40)}, 1},
        {"the U.S. defends there", {rec(1, SIDE_ATTACKING, 40, 41), rec(1, SIDE_DEFENDING, 40, US_COUNTRY)}, 2},
        {"the U.S. only watches", {rec(1, SIDE_OBSERVING, 40, US_COUNTRY)}, 0},
        {"the U.S. fights elsewhere", {rec(1, SIDE_ATTACKING, 41, US_COUNTRY)}, 0},
        {"an ended war", {rec(255, SIDE_ATTACKING, 40, US_COUNTRY)}, 0},
        // The country attacking a U.S. team's theatre does not count.
        {"the country attacks", {rec(1, SIDE_ATTACKING, 41, 40), rec(1, SIDE_DEFENDING, 41, 41)}, 0},
    };
    for (const Case& c : cases) {
        SaveConflictFile(c.recs);
        int16_t stakes = -7;
        EXPECT_EQ(AidWarStakes(40, &stakes), c.stakes) << c.what;
        EXPECT_EQ(stakes, c.stakes) << c.what;
    }
}
