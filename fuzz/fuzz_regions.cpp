// Fuzzing harness: REGIONS.DAT read at start-up and walked as the game walks
// it: each country's region, the blocks decoded, each region's countries.
#include "fuzz/fuzz_common.h"

#include <vector>

#include "sectors/VORTEX1.h"
#include "shell/curcountry.h"
#include "shell/records.h"

// REGIONS.DAT is the raw input; reading it must always succeed and keep every byte, whatever it
// holds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartMachine();
    fuzz::WriteInput("REGIONS.DAT", data, size);
    fuzz::Run([&] {
        if (ReadRegionMembers() != 0) std::abort();
        if (size_t(WORLD_RegionMembersBytes) != size) std::abort();
        // Lookups run from -1 to one past each end, so out-of-range countries and regions must
        // still answer within the limits checked.
        for (int16_t c = -1; c <= NUM_COUNTRIES; ++c) {
            int16_t r = CountryRegion(c);
            if (r < -1 || r >= NUM_REGIONS) std::abort();
        }
        std::vector<TRegionBlock> blocks;
        (void)DecodeRegionMembers(WORLD_RegionMembers, size_t(WORLD_RegionMembersBytes), NUM_REGIONS, &blocks);
        if (blocks.size() > size_t(NUM_REGIONS)) std::abort();
        // The list holds one entry per country, so a region must never report more countries than
        // exist.
        int32_t list[NUM_COUNTRIES];
        for (int16_t r = -1; r <= NUM_REGIONS; ++r) {
            int32_t n = GetRegionCountries(r, list);
            if (n < 0 || n > NUM_COUNTRIES) std::abort();
            for (int32_t i = 0; i < n; ++i)
                if (list[i] < 0 || list[i] >= NUM_COUNTRIES) std::abort();
        }
    });
    return 0;
}
