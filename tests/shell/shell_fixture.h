// A scratch game directory with a small world: the six resident data files,
// world.run, REGIONS.DAT, filelist.xfr, under the headless platform.
#pragma once
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "shell/cabinet.h"
#include "platform/dos.h"
#include "platform/mw.h"
#include "platform/plat.h"
#include "shell/sectorscreens.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "shell/shellport.h"
#include "shell/vrellstate.h"
#include "tests/scoped_zone.h"

// Every rule a trace hook named, in order.
inline std::vector<std::string>& ServiceCalls()
{
    // A function-local static gives the whole test binary one shared list, built on first use;
    // SetUp clears it so each test sees only its own calls.
    static std::vector<std::string> calls;
    return calls;
}
inline void RecordServiceCall(const char* name) { ServiceCalls().push_back(name); }

// Each test runs in a new directory under the temp directory, with the headless platform, fresh
// game state and a world on disk; TearDown returns to the previous directory and deletes this one.
class ShellWorldTest : public ::testing::Test {
protected:
    std::filesystem::path dir_, old_;
    // The calendar keeps the game's local time: its own zone, not the machine's.
    testzone::ScopedZone zone_;

    void SetUp() override
    {
        old_ = std::filesystem::current_path();
        // The process id and test name keep tests from sharing a directory, and remove_all clears
        // one left over from an earlier run.
        dir_ = std::filesystem::temp_directory_path() /
               ("vv_shell_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
        Dos_ResetDrives();
        // The platform is shut down before the backend is chosen, so Plat_Init starts the headless
        // backend.
        Plat_Shutdown();
        Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
        ASSERT_EQ(Plat_Init(), 0);
        MW_InitGraphics(0);
        GameState = TGameState{};
        GameConfig = TGameConfig{};
        ResetDataStore();
        // Buffers left by an earlier test are freed before new ones are allocated.
        FreeCurrentBuffers();
        AllocateCurrentBuffers();
        std::free(WORLD_Fallout);
        // One zeroed int16_t per country; the previous array is freed first so it is not lost.
        WORLD_Fallout = (int16_t*)std::calloc(NUM_COUNTRIES, sizeof(int16_t));
        for (TAdvisorProfile* a : ADV_Cabinet) a->Condition = ADVCOND_IN_OFFICE;
        ClearVrellState();
        ServiceCalls().clear();
        SHELL_Port = TShellPort{};
        // The world is written last, after the directory change and the store reset, so its files
        // land in this test's directory.
        WriteWorld();
    }
    void TearDown() override
    {
        // The game's state goes back as a fresh process has it: a test
        // started later in this process begins no world of this one's.
        GameState = TGameState{};
        GameConfig = TGameConfig{};
        ResetDataStore();
        FreeCurrentBuffers();
        std::free(WORLD_RegionMembers);
        WORLD_RegionMembers = nullptr;
        WORLD_RegionMembersBytes = 0;
        std::free(WORLD_Fallout);
        WORLD_Fallout = nullptr;
        // The working directory is restored before remove_all, because the directory being removed
        // is the current one.
        std::filesystem::current_path(old_);
        Dos_ResetDrives();
        std::filesystem::remove_all(dir_);
        Plat_Shutdown();
    }

    static void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        FILE* f = std::fopen(name.c_str(), "wb");
        // ASSERT_NE in a void helper returns only from the helper; the calling test keeps running.
        ASSERT_NE(f, nullptr);
        // An empty vector writes nothing and leaves an empty file.
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    static void WriteText(const std::string& name, const std::string& text)
    {
        WriteBytes(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    static std::vector<uint8_t> ReadBytes(const std::string& name)
    {
        std::vector<uint8_t> v;
        FILE* f = std::fopen(name.c_str(), "rb");
        // A file that will not open reads as an empty vector, the same as an empty file; Exists
        // tells the two apart.
        if (!f) return v;
        int c;
        while ((c = std::fgetc(f)) != EOF) v.push_back((uint8_t)c);
        std::fclose(f);
        return v;
    }
    static bool Exists(const std::string& name) { return std::filesystem::exists(name); }

    // Country records with sane figures; every country a core member of
    // region (country % 17); the U.S. among the major powers.
    void WriteWorld()
    {
        // Each buffer is sized for its file and starts zeroed; morenums and strategy are written
        // as they are.
        std::vector<uint8_t> country(DataFileBytes(COUNTRY_FILE)), numbers(DataFileBytes(NUMBERS_FILE)),
            more(DataFileBytes(MORENUMS_FILE)), strategy(DataFileBytes(STRATEGY_FILE)),
            assets(DataFileBytes(ASSET_FILE)), region(DataFileBytes(REGION_FILE)), world(WORLD_REC_BYTES);
        for (int c = 0; c < NUM_COUNTRIES; ++c) {
            TCountryRecord r{};
            r.GNP = 1000 + c;
            r.LER = 0.5;
            r.PeaceLevel = 3;
            r.TotalInfluence = 1;
            // Country c's record goes at byte c * COUNTRY_REC_BYTES, and the numbers and assets
            // follow the same pattern.
            EncodeCountryRecord(&r, &country[c * COUNTRY_REC_BYTES]);
            TCountryNumbers n{};
            n.PoliceLevel = 2;
            n.Ethic = 3;
            n.Ambition = 2;
            n.Ideology = 'A';
            n.Owner = (int16_t)c;
            n.Population = 1e6;
            EncodeCountryNumbers(&n, &numbers[c * NUMBERS_REC_BYTES]);
            // Asset byte i of country c is c + i cut to a byte: for country 250, byte 10 gives
            // 260, stored as 4.
            for (int i = 0; i < ASSET_REC_BYTES; ++i) assets[c * ASSET_REC_BYTES + i] = (uint8_t)(c + i);
        }
        // Region byte i is 3i mod 256: byte 100 holds 44.
        for (int i = 0; i < (int)region.size(); ++i) region[i] = (uint8_t)(i * 3);
        TWorldRecord w{};
        // Slot 0 holds US_COUNTRY; every other slot holds its own index.
        for (int i = 0; i < NUM_MAJOR_POWERS; ++i) w.MajorPowers[i] = (int16_t)(i == 0 ? US_COUNTRY : i);
        EncodeWorldRecord(&w, world.data());
        WriteBytes("country.run", country);
        WriteBytes("numbers.fil", numbers);
        WriteBytes("morenums.fil", more);
        WriteBytes("strategy.run", strategy);
        WriteBytes("asset.run", assets);
        WriteBytes("region.run", region);
        WriteBytes("world.run", world);
        // event.run gets only three bytes; filelist.xfr names the eight .run and .fil files but
        // not REGIONS.DAT.
        WriteBytes("event.run", {1, 2, 3});
        WriteText("filelist.xfr",
                  "country.run\nnumbers.fil\nmorenums.fil\nstrategy.run\nasset.run\nregion.run\nworld.run\n"
                  "event.run\n");
        std::vector<TRegionBlock> blocks(NUM_REGIONS);
        for (int r = 0; r < NUM_REGIONS; ++r) {
            blocks[r].Head[0] = REGION_BLOCK_HEAD;
            blocks[r].Head[1] = blocks[r].Head[2] = 0;
        }
        // Country c joins block c % NUM_REGIONS as a 'C' member, so country NUM_REGIONS + 2 lands
        // in block 2.
        for (int c = 0; c < NUM_COUNTRIES; ++c) blocks[c % NUM_REGIONS].Members.push_back({(int16_t)c, 'C'});
        std::vector<uint8_t> members = EncodeRegionMembers(blocks);
        WriteBytes("REGIONS.DAT", members);
        // The same encoded bytes go both to REGIONS.DAT and into WORLD_RegionMembers, so the file
        // and memory agree.
        std::free(WORLD_RegionMembers);
        WORLD_RegionMembers = (uint8_t*)std::malloc(members.size());
        std::memcpy(WORLD_RegionMembers, members.data(), members.size());
        WORLD_RegionMembersBytes = (int32_t)members.size();
        std::memcpy(WORLD_Record, world.data(), WORLD_REC_BYTES);
    }

    void MakeResident()
    {
        // This walks every file id from COUNTRY_FILE to REGION_FILE in order; the first that fails
        // ends the helper.
        for (int id = COUNTRY_FILE; id <= REGION_FILE; ++id) ASSERT_EQ(MakeDataFileResident(id), DATA_OK);
    }
};
