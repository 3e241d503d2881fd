// A small world (the shell's test world) with a map on which every country
// is a two-pixel run of its own row, so that what a colouring mode painted
// can be read back country by country; the country names; and CIADATA.FIL.
#pragma once
#include <cstring>
#include <string>

#include "sector_fixture.h"
#include "sectors/CFILL.h"
#include "shell/shell_fixture.h"

// Fixture for tests of the country map's colouring modes. SetUp swaps in generated country and
// region names, writes and loads a map with one short run per country, writes CIADATA.FIL and
// clears the country colours. TearDown undoes these steps in reverse order.
class MapWorldTest : public ShellWorldTest {
protected:
    // The name pointers found before SetUp. TearDown frees the strdup copies and puts these back.
    char* savedNames_[NUM_COUNTRIES] = {};
    char* savedRegions_[NUM_REGIONS] = {};

    void SetUp() override
    {
        ShellWorldTest::SetUp();
        for (int c = 0; c < NUM_COUNTRIES; ++c) {
            savedNames_[c] = WORLD_CountryNames[c];
            WORLD_CountryNames[c] = strdup(("Country" + std::to_string(c)).c_str());
        }
        for (int r = 0; r < NUM_REGIONS; ++r) {
            savedRegions_[r] = WORLD_RegionNames[r];
            WORLD_RegionNames[r] = strdup(("Region" + std::to_string(r)).c_str());
        }
        // Country c gets a fill record of 2 pixels with stream {2, c, 3, 2, 0}, and screen row
        // 64+c gets one run at x 11, 2 long. Country 5, for example, covers (11, 69) and (12, 69).
        MapFileBuilder::Fill fill;
        MapFileBuilder::Rows rows;
        for (int c = 0; c < NUM_COUNTRIES; ++c) {
            fill.Add(c, 2, {2, uint8_t(c), 3, 2, 0});
            rows.Add(64 + c, {{11, 2, uint8_t(c)}});
        }
        WriteBytes("map.rle", fill.Bytes());
        WriteBytes("map.loc", rows.Bytes());
        // The assertions need each loader to return 1.
        ASSERT_EQ(LoadMapFillFile("map.rle"), 1);
        ASSERT_EQ(LoadMapRowFile("map.loc"), 1);
        // A literacy value of c % 101 stays within 0..100. Country 150, for example, gets 49.
        WriteCia([](int c) { return uint8_t(c % 101); });
        std::memset(MAP_CountryColour, 0, sizeof MAP_CountryColour);
    }
    void TearDown() override
    {
        // The map files are freed before the names are restored, mirroring the order of SetUp.
        FreeMapFillFile();
        FreeMapRowFile();
        for (int c = 0; c < NUM_COUNTRIES; ++c) {
            std::free(WORLD_CountryNames[c]);
            WORLD_CountryNames[c] = savedNames_[c];
        }
        for (int r = 0; r < NUM_REGIONS; ++r) {
            std::free(WORLD_RegionNames[r]);
            WORLD_RegionNames[r] = savedRegions_[r];
        }
        ShellWorldTest::TearDown();
    }

    // The colour the map shows for a country.
    static uint8_t Painted(int c) { return MW_ScreenPixels[size_t(64 + c) * 640 + 11]; }

    template <typename Fn> void WriteCia(Fn literacy)
    {
        // Each record is 85 bytes and only byte 18 is set. Every other byte stays zero.
        std::vector<uint8_t> cia(size_t(NUM_COUNTRIES) * 85);
        for (int c = 0; c < NUM_COUNTRIES; ++c) cia[size_t(c) * 85 + 18] = literacy(c);
        WriteBytes("CIADATA.FIL", cia);
    }

    // Changes records of a data file in place on disk.
    template <typename Rec, typename Decode, typename Encode, typename Fn>
    void EditRecords(const char* name, size_t bytes, Decode decode, Encode encode, Fn edit)
    {
        // Decodes each of NUM_COUNTRIES records at c*bytes, lets edit change it, and encodes it
        // back to the same offset. The file must already hold NUM_COUNTRIES*bytes bytes.
        std::vector<uint8_t> b = ReadBytes(name);
        for (int c = 0; c < NUM_COUNTRIES; ++c) {
            Rec r;
            decode(&b[size_t(c) * bytes], &r);
            edit(c, r);
            encode(&r, &b[size_t(c) * bytes]);
        }
        WriteBytes(name, b);
    }
    template <typename Fn> void EditCountries(Fn edit)
    {
        EditRecords<TCountryRecord>("country.run", COUNTRY_REC_BYTES, DecodeCountryRecord, EncodeCountryRecord, edit);
    }
    template <typename Fn> void EditNumbers(Fn edit)
    {
        EditRecords<TCountryNumbers>("numbers.fil", NUMBERS_REC_BYTES, DecodeCountryNumbers, EncodeCountryNumbers, edit);
    }
    template <typename Fn> void EditStrategies(Fn edit)
    {
        EditRecords<TCountryStrategy>("strategy.run", STRATEGY_REC_BYTES, DecodeCountryStrategy, EncodeCountryStrategy,
                                      edit);
    }
    template <typename Fn> void EditMoreNums(Fn edit)
    {
        EditRecords<TCountryMoreNums>("morenums.fil", MORENUMS_REC_BYTES, DecodeCountryMoreNums, EncodeCountryMoreNums,
                                      edit);
    }
};
