// The world look-ups: a country's major-power slot and its core region.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "shell/curcountry.h"
#include "shell/records.h"

namespace {

TEST(WorldLookups, CountryLookups)
{
    // The world record's major powers at offset 158.
    std::vector<uint8_t> world(WORLD_REC_BYTES, 0);
    const int16_t powers[NUM_MAJOR_POWERS] = {162, 130, 40, 7, 99, 3, 12, 55, 60, 61, 62, 63, 64, 65, 66};
    for (int i = 0; i < NUM_MAJOR_POWERS; ++i) PutI16(world.data() + 158 + 2 * i, powers[i]);
    uint8_t* savedWorld = WORLD_Record;
    WORLD_Record = world.data();
    EXPECT_EQ(MajorPowerSlot(162), 0);
    EXPECT_EQ(MajorPowerSlot(7), 3);
    EXPECT_EQ(MajorPowerSlot(66), 14);
    EXPECT_EQ(MajorPowerSlot(100), -1);
    WORLD_Record = savedWorld;

    // REGIONS.DAT: country 5 is listed in region 0 only as an associate, and
    // as a core member in region 2; an empty block is followed at once by the next.
    std::vector<TRegionBlock> blocks(NUM_REGIONS);
    for (auto& b : blocks) b.Head[0] = 0x40;
    blocks[0].Members = {{4, 'C'}, {5, 'A'}};
    blocks[1].Members = {};
    blocks[2].Members = {{9, 'C'}, {5, 'C'}};
    blocks[3].Members = {{5, 'C'}, {8, 'X'}};
    std::vector<uint8_t> bytes = EncodeRegionMembers(blocks);
    uint8_t* savedMembers = WORLD_RegionMembers;
    int32_t savedBytes = WORLD_RegionMembersBytes;
    WORLD_RegionMembers = bytes.data();
    WORLD_RegionMembersBytes = static_cast<int32_t>(bytes.size());
    struct Case {
        int16_t country;
        int16_t region;
    };
    const Case cases[] = {{4, 0}, {5, 2}, {9, 2}, {8, -1}, {170, -1}};
    for (const Case& c : cases) EXPECT_EQ(CountryRegion(c.country), c.region) << c.country;
    // A file cut short is read only as far as it goes.
    WORLD_RegionMembersBytes = 9;
    EXPECT_EQ(CountryRegion(5), -1);
    WORLD_RegionMembers = savedMembers;
    WORLD_RegionMembersBytes = savedBytes;
}

} // namespace
