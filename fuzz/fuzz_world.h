// What the harnesses of the world's files share: REGIONS.DAT with every
// country a core member of region (country % 17), read as at start-up, and
// the record files of a cleared world.
#pragma once
#include <vector>

#include "fuzz/fuzz_common.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/records.h"

namespace fuzz {
inline void MakeRegions()
{
    std::vector<TRegionBlock> blocks(NUM_REGIONS);
    for (TRegionBlock& b : blocks) b.Head[0] = REGION_BLOCK_HEAD, b.Head[1] = b.Head[2] = 0;
    for (int c = 0; c < NUM_COUNTRIES; ++c) blocks[c % NUM_REGIONS].Members.push_back({int16_t(c), 'C'});
    const std::vector<uint8_t> bytes = EncodeRegionMembers(blocks);
    WriteInput("REGIONS.DAT", bytes.data(), bytes.size());
    if (ReadRegionMembers() != 0) std::abort();
}

// The record files (country.run .. world.run), every record cleared.
inline void WriteClearWorld()
{
    for (int id = COUNTRY_FILE; id <= WORLD_FILE; ++id) {
        std::vector<uint8_t> zero((size_t)DataFileBytes(id));
        WriteInput(DATA_FileNames[id], zero.data(), zero.size());
    }
}
} // namespace fuzz
