// Fuzzing harness: the world's record files (country.run, numbers.fil,
// morenums.fil, strategy.run, asset.run, region.run, world.run) read through
// the data store, resident and by record, decoded, and made the current
// country's working set. The input's first byte chooses the file.
#include "fuzz/fuzz_common.h"
#include "fuzz/fuzz_world.h"

#include <vector>

#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartMachine();
    static bool ready = false;
    if (!ready) {
        AllocateCurrentBuffers();
        fuzz::MakeRegions();
        ready = true;
    }
    fuzz::TInput in{data, size};
    const uint32_t pick = in.Take(1);
    const int id = int(pick % 7); // COUNTRY_FILE .. WORLD_FILE
    const bool resident = (pick & 0x80) != 0;
    ResetDataStore();
    // The other files of the set cleared, so that only the fuzzed one varies.
    fuzz::WriteClearWorld();
    fuzz::WriteInput(DATA_FileNames[id], in.Data, in.Size);
    // A record that cannot be read ends the game with the file's own code.
    fuzz::Run([&] {
        if (resident)
            for (int f = COUNTRY_FILE; f <= REGION_FILE; ++f) (void)MakeDataFileResident(f);
        // Every record as the codecs read it, past the end too.
        std::vector<uint8_t> rec((size_t)DataRecordBytes(id));
        for (int i : {0, 1, 5, US_COUNTRY, NUM_COUNTRIES - 1, NUM_COUNTRIES, NUM_REGIONS, 40000}) {
            if (!ReadDataRecord(id, rec.data(), i)) continue;
            switch (id) {
            case COUNTRY_FILE: { TCountryRecord r; DecodeCountryRecord(rec.data(), &r); break; }
            case NUMBERS_FILE: { TCountryNumbers r; DecodeCountryNumbers(rec.data(), &r); break; }
            case MORENUMS_FILE: { TCountryMoreNums r; DecodeCountryMoreNums(rec.data(), &r); break; }
            case STRATEGY_FILE: { TCountryStrategy r; DecodeCountryStrategy(rec.data(), &r); break; }
            case ASSET_FILE: { TCountryAssets r; DecodeCountryAssets(rec.data(), &r); break; }
            case REGION_FILE: { TRegionRecord r; DecodeRegionRecord(rec.data(), &r); break; }
            default:
                if (i == 0) std::memcpy(WORLD_Record, rec.data(), WORLD_REC_BYTES);
                TWorldRecord w;
                DecodeWorldRecord(rec.data(), &w);
                break;
            }
        }
        // The records made the current country's, the U.S. with its summary.
        for (int16_t c : {int16_t(0), int16_t(US_COUNTRY), int16_t(NUM_COUNTRIES - 1)}) {
            SelectCountry(c);
            (void)MajorPowerSlot(c);
        }
        StoreCurrentCountry(GameState.CurrentCountry);
        GameState.CurrentCountry = -1;
        CUR_LoadedCountry = -1;
    },
              {}, {57, 59, 60, 62});
    return 0;
}
