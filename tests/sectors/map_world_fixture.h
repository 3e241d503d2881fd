// A small world (the shell's test world) with a map on which every country
// is a two-pixel run of its own row, so that what a colouring mode painted
// can be read back country by country; the country names; and CIADATA.FIL.
#pragma once
#include <cstring>
#include <string>

#include "sector_fixture.h"
#include "sectors/CFILL.h"
#include "shell/shell_fixture.h"

class MapWorldTest : public ShellWorldTest {
protected:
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
        MapFileBuilder::Fill fill;
        MapFileBuilder::Rows rows;
        for (int c = 0; c < NUM_COUNTRIES; ++c) {
            fill.Add(c, 2, {2, uint8_t(c), 3, 2, 0});
            rows.Add(64 + c, {{11, 2, uint8_t(c)}});
        }
        WriteBytes("map.rle", fill.Bytes());
        WriteBytes("map.loc", rows.Bytes());
        ASSERT_EQ(LoadMapFillFile("map.rle"), 1);
        ASSERT_EQ(LoadMapRowFile("map.loc"), 1);
        WriteCia([](int c) { return uint8_t(c % 101); });
        std::memset(MAP_CountryColour, 0, sizeof MAP_CountryColour);
    }
    void TearDown() override
    {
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
        std::vector<uint8_t> cia(size_t(NUM_COUNTRIES) * 85);
        for (int c = 0; c < NUM_COUNTRIES; ++c) cia[size_t(c) * 85 + 18] = literacy(c);
        WriteBytes("CIADATA.FIL", cia);
    }

    // Changes records of a data file in place on disk.
    template <typename Fn> void EditCountries(Fn edit)
    {
        std::vector<uint8_t> b = ReadBytes("country.run");
        for (int c = 0; c < NUM_COUNTRIES; ++c) {
            TCountryRecord r;
            DecodeCountryRecord(&b[size_t(c) * COUNTRY_REC_BYTES], &r);
            edit(c, r);
            EncodeCountryRecord(&r, &b[size_t(c) * COUNTRY_REC_BYTES]);
        }
        WriteBytes("country.run", b);
    }
    template <typename Fn> void EditNumbers(Fn edit)
    {
        std::vector<uint8_t> b = ReadBytes("numbers.fil");
        for (int c = 0; c < NUM_COUNTRIES; ++c) {
            TCountryNumbers r;
            DecodeCountryNumbers(&b[size_t(c) * NUMBERS_REC_BYTES], &r);
            edit(c, r);
            EncodeCountryNumbers(&r, &b[size_t(c) * NUMBERS_REC_BYTES]);
        }
        WriteBytes("numbers.fil", b);
    }
    template <typename Fn> void EditStrategies(Fn edit)
    {
        std::vector<uint8_t> b = ReadBytes("strategy.run");
        for (int c = 0; c < NUM_COUNTRIES; ++c) {
            TCountryStrategy r;
            DecodeCountryStrategy(&b[size_t(c) * STRATEGY_REC_BYTES], &r);
            edit(c, r);
            EncodeCountryStrategy(&r, &b[size_t(c) * STRATEGY_REC_BYTES]);
        }
        WriteBytes("strategy.run", b);
    }
    template <typename Fn> void EditMoreNums(Fn edit)
    {
        std::vector<uint8_t> b = ReadBytes("morenums.fil");
        for (int c = 0; c < NUM_COUNTRIES; ++c) {
            TCountryMoreNums r;
            DecodeCountryMoreNums(&b[size_t(c) * MORENUMS_REC_BYTES], &r);
            edit(c, r);
            EncodeCountryMoreNums(&r, &b[size_t(c) * MORENUMS_REC_BYTES]);
        }
        WriteBytes("morenums.fil", b);
    }
};
