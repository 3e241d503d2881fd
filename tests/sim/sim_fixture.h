// A small world for the simulation's tests: every data file of 174 countries
// in a scratch directory, plain figures that a test changes where it needs,
// the headless toolkit for the messages and questions, and a seeded draw.
#pragma once
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/gui_fixture.h"
#include "shell/msgbox.h"
#include "platform/crand.h"
#include "platform/dos.h"
#include "shell/budget.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "sim/CALCS.h"
#include "sim/QSTUFF.h"
#include "sim/simworld.h"
#include "tests/scoped_zone.h"

// Test fixture that writes a plain world into a scratch directory, loads it, and gives tests
// copy-edit-write access to country, world and region records plus a way to run due queue entries;
// SetUp must run before any accessor, since the files and buffers exist only after it.
class SimWorld : public GuiTest {
protected:
    // dir is this test's scratch directory; oldCwd is the working directory that TearDown goes
    // back to before deleting dir.
    std::filesystem::path dir, oldCwd;
    // The calendar keeps the game's local time: its own zone, not the machine's.
    testzone::ScopedZone zone_;

    void SetUp() override
    {
        GuiTest::SetUp();
        GameState = TGameState{};
        oldCwd = std::filesystem::current_path();
        // The process id and test name keep concurrent runs and different tests in separate
        // directories, and remove_all clears anything left by an earlier run of the same test.
        dir = std::filesystem::temp_directory_path() /
              ("vv_sim_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        // The drives and the data store are reset after the directory change and before any data
        // file is written or read.
        Dos_ResetDrives();
        ResetDataStore();
        // std::filesystem::copy_file throws if a source file is missing or the target already
        // exists, so a missing game file fails SetUp.
        for (const char* f : {"appact.fil", "cadjs.txt", "condemn1.txt", "condemn2.txt", "nucdsc01.txt"})
            std::filesystem::copy_file(std::filesystem::path(VV_GAMEDIR) / f, dir / f);
        ForgetCountryAdjectives();
        WriteWorld();
        // The U.S. budget in force as the world's figures give it: defense
        // spending as every country's share of GNP, foreign aid as the
        // world's rule for it.
        std::fill(std::begin(EnactedBudget), std::end(EnactedBudget), 0.0);
        EnactedBudget[LEVER_DEFENSE] = MilitarySpendingFromGNP(1000.0, 0.05f);
        // 1000 x 100000 x 0.00084 gives 84,000.
        EnactedBudget[LEVER_FOREIGN] = 1000.0 * 100000 * 0.00084;
        // The lever copy and the opening copy start equal to the enacted budget, so the three
        // agree until a test changes one.
        std::copy(EnactedBudget, EnactedBudget + LEVER_COUNT, BudgetLevers);
        std::copy(EnactedBudget, EnactedBudget + LEVER_COUNT, BUDGET_OpeningCopy);
        AllocateCurrentBuffers();
        // Read only after WriteWorld, so WORLD_Record holds the figures just written.
        ReadDataRecord(WORLD_FILE, WORLD_Record, 0);
        BuildRegions();
        // Names come from strdup, such as "Country7" for index 7; TearDown frees them with free.
        for (int i = 0; i < NUM_COUNTRIES; ++i) WORLD_CountryNames[i] = strdup(("Country" + std::to_string(i)).c_str());
        QSTUFF_QueueCount = 0;
        SortQueue();
        ClearPendingPopularity();
        GameState.MessageSeconds = 5; // auto-pilot: questions take the scripted answer
        GameState.AnimationsOn = 0;
        GameState.Popularity = 50.0f;
        GameState.NextEventId = 0;
        VORTEX_ConfirmAnswer = 1;
        // A fixed seed makes the draws repeat from run to run unless a test reseeds.
        Crt_Srand(12345);
    }
    void TearDown() override
    {
        // Each name pointer and the region buffer is set to null after it is freed, so the next
        // SetUp starts from null pointers.
        for (auto& n : WORLD_CountryNames) {
            std::free(n);
            n = nullptr;
        }
        std::free(WORLD_RegionMembers);
        WORLD_RegionMembers = nullptr;
        FreeCurrentBuffers();
        ResetDataStore();
        // The old directory is restored before dir is removed, so the process does not keep
        // working in a deleted directory.
        std::filesystem::current_path(oldCwd);
        Dos_ResetDrives();
        std::filesystem::remove_all(dir);
        GuiTest::TearDown();
    }


    // Ten countries a region, the rest in region 16.
    void BuildRegions()
    {
        std::vector<TRegionBlock> blocks(NUM_REGIONS);
        for (int c = 0; c < NUM_COUNTRIES; ++c) {
            // Country 35 goes to region 3; every country whose c / 10 reaches NUM_REGIONS is put
            // in the last region.
            int r = c / 10 < NUM_REGIONS ? c / 10 : NUM_REGIONS - 1;
            blocks[r].Members.push_back({(int16_t)c, 'C'});
        }
        InstallRegions(blocks);
    }
    // The resident region lists made of these blocks, in place of any before.
    static void InstallRegions(std::vector<TRegionBlock> blocks)
    {
        // Each block gets the same three header bytes before encoding, and any header the caller
        // set is overwritten.
        for (auto& b : blocks) b.Head[0] = 0x40, b.Head[1] = b.Head[2] = 0;
        std::vector<uint8_t> bytes = EncodeRegionMembers(blocks);
        // The previous buffer is released first, and free of a null pointer does nothing; the byte
        // count is stored with the new buffer.
        std::free(WORLD_RegionMembers);
        WORLD_RegionMembers = (uint8_t*)std::malloc(bytes.size());
        std::memcpy(WORLD_RegionMembers, bytes.data(), bytes.size());
        WORLD_RegionMembersBytes = (int32_t)bytes.size();
    }

    static void WriteFile(const char* name, const std::vector<uint8_t>& b)
    {
        // Mode "wb" replaces any file of that name with exactly the bytes in b.
        FILE* f = std::fopen(name, "wb");
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }

    void WriteWorld()
    {
        // Every buffer starts zeroed, so the asset and region files stay all zero and any field
        // not set below is zero.
        std::vector<uint8_t> c(NUM_COUNTRIES * COUNTRY_REC_BYTES), n(NUM_COUNTRIES * NUMBERS_REC_BYTES),
            m(NUM_COUNTRIES * MORENUMS_REC_BYTES), s(NUM_COUNTRIES * STRATEGY_REC_BYTES),
            a(NUM_COUNTRIES * ASSET_REC_BYTES), r(NUM_REGIONS * REGION_REC_BYTES), w(WORLD_REC_BYTES);
        // All countries get the same figures; the only difference is Owner, which is each
        // country's own index.
        for (int i = 0; i < NUM_COUNTRIES; ++i) {
            TCountryRecord cr{};
            cr.GNP = 1000.0;
            cr.TotalInfluence = 2.0;
            cr.MilitaryInfluence = 2.0;
            cr.EconomicInfluence = 2.0;
            cr.PeaceLevel = 3.0;
            cr.LER = 0.5;
            cr.MilitaryEfficiency = 1.0;
            cr.StrategicBase = 1.0;
            cr.DefenseShare = 0.05f;
            cr.NuclearWeaponsLevel = 0;
            EncodeCountryRecord(&cr, &c[i * COUNTRY_REC_BYTES]);
            TCountryNumbers nr{};
            nr.PoliceLevel = 2.0;
            nr.SocialOutcry = 20.0;
            nr.Population = 1.0e7;
            nr.GNPGrowth = 0.02f;
            nr.Manpower = 100000;
            nr.Ethic = 3.0f;
            nr.Ideology = 'C';
            nr.Ambition = 3.0f;
            nr.Owner = (int16_t)i;
            EncodeCountryNumbers(&nr, &n[i * NUMBERS_REC_BYTES]);
            TCountryMoreNums mr{};
            for (auto& t : mr.TradeStatus) t = 3;
            EncodeCountryMoreNums(&mr, &m[i * MORENUMS_REC_BYTES]);
            TCountryStrategy sr{};
            sr.SocialThreatAnxiety = sr.EconomicThreatAnxiety = sr.PoliticalThreatAnxiety = 30.0;
            sr.MilitaryThreatAnxiety = sr.NuclearThreatAnxiety = 30.0;
            sr.IntelligenceBudget = 100.0;
            EncodeCountryStrategy(&sr, &s[i * STRATEGY_REC_BYTES]);
        }
        TWorldRecord wr{};
        // The world totals are 174 times the per-country GNP of 1000 and the 100,000 used as each
        // country's strength.
        wr.WorldGNP = 174000.0;
        wr.WorldMilitaryStrength = 174.0 * 100000.0;
        wr.WorldPeaceLevel = 3.0f;
        wr.WorldEthicFactor = 3.0;
        wr.MaxIncomeOfEconomies = 20000.0;
        for (int i = 0; i < NUM_MAJOR_POWERS; ++i) {
            // Slot 0 holds the U.S., and slot i holds country 100 + i, so slot 1 is country 101.
            wr.MajorPowers[i] = (int16_t)(i == 0 ? US_COUNTRY : 100 + i);
            wr.DominantMilitaryGroup[i] = -1;
            wr.TeamLeaders[i] = -1;
        }
        EncodeWorldRecord(&wr, w.data());
        WriteFile("country.run", c);
        WriteFile("numbers.fil", n);
        WriteFile("morenums.fil", m);
        WriteFile("strategy.run", s);
        WriteFile("asset.run", a);
        WriteFile("region.run", r);
        WriteFile("world.run", w);
        // contig.fil is all zero, so no country has neighbours until SetNeighbours writes a list.
        WriteFile("contig.fil", std::vector<uint8_t>(NUM_COUNTRIES * NEIGHBOUR_LIST_BYTES));
    }

    // Record access for the tests: a record of a resident data file decoded,
    // or encoded over its stored bytes (unnamed bytes kept).
    static constexpr int MAX_REC_BYTES = 512;
    // The size check and the read are EXPECTs, so a failure is recorded and the decode still runs.
    template <typename Rec>
    static Rec Get(int file, int i, void (*decode)(const uint8_t*, Rec*))
    {
        uint8_t b[MAX_REC_BYTES];
        EXPECT_LE(DataRecordBytes(file), MAX_REC_BYTES);
        EXPECT_NE(ReadDataRecord(file, b, i), nullptr);
        Rec r;
        decode(b, &r);
        return r;
    }
    // The stored bytes are read first and the encoder writes over them, so bytes the encoder does
    // not touch are written back unchanged.
    template <typename Rec>
    static void Put(int file, int i, const Rec& r, void (*encode)(const Rec*, uint8_t*))
    {
        uint8_t b[MAX_REC_BYTES];
        ReadDataRecord(file, b, i);
        encode(&r, b);
        WriteDataRecord(file, b, i);
    }
    // A country's records edited in place.
    void Set(int c, const std::function<void(TCountryRecord&)>& f)
    {
        TCountryRecord r = Country(c);
        f(r);
        SetCountry(c, r);
    }
    void SetN(int c, const std::function<void(TCountryNumbers&)>& f)
    {
        TCountryNumbers n = Numbers(c);
        f(n);
        SetNumbers(c, n);
    }
    // Country c's neighbours in contig.fil.
    static void SetNeighbours(int c, std::vector<int16_t> list)
    {
        // Mode "r+b" keeps the file's other records; country c's list starts at c x
        // NEIGHBOUR_LIST_BYTES, so country 3's list is written at 3 x NEIGHBOUR_LIST_BYTES.
        FILE* f = std::fopen("contig.fil", "r+b");
        ASSERT_NE(f, nullptr);
        TNeighbourList n{};
        n.Count = (int16_t)list.size();
        for (size_t i = 0; i < list.size(); ++i) n.Countries[i] = list[i];
        uint8_t b[NEIGHBOUR_LIST_BYTES];
        EncodeNeighbourList(&n, b);
        std::fseek(f, c * NEIGHBOUR_LIST_BYTES, SEEK_SET);
        std::fwrite(b, 1, sizeof b, f);
        std::fclose(f);
    }
    // Each getter and setter pairs one data file with its own decoder or encoder through Get and
    // Put.
    TCountryRecord Country(int i) { return Get(COUNTRY_FILE, i, DecodeCountryRecord); }
    void SetCountry(int i, const TCountryRecord& r) { Put(COUNTRY_FILE, i, r, EncodeCountryRecord); }
    TCountryNumbers Numbers(int i) { return Get(NUMBERS_FILE, i, DecodeCountryNumbers); }
    void SetNumbers(int i, const TCountryNumbers& r) { Put(NUMBERS_FILE, i, r, EncodeCountryNumbers); }
    TCountryStrategy Strategy(int i) { return Get(STRATEGY_FILE, i, DecodeCountryStrategy); }
    void SetStrategy(int i, const TCountryStrategy& s) { Put(STRATEGY_FILE, i, s, EncodeCountryStrategy); }
    TCountryAssets Assets(int i) { return Get(ASSET_FILE, i, DecodeCountryAssets); }
    void SetAssets(int i, const TCountryAssets& a) { Put(ASSET_FILE, i, a, EncodeCountryAssets); }
    TCountryMoreNums More(int i) { return Get(MORENUMS_FILE, i, DecodeCountryMoreNums); }
    void SetMore(int i, const TCountryMoreNums& m) { Put(MORENUMS_FILE, i, m, EncodeCountryMoreNums); }
    TRegionRecord Region(int r) { return Get(REGION_FILE, r, DecodeRegionRecord); }
    void SetRegion(int r, const TRegionRecord& g) { Put(REGION_FILE, r, g, EncodeRegionRecord); }

    // The entry falls due inSeconds after the current game time (an hour by default); it is
    // pending, has probability 1 and no parent, and all three WhoKnew bytes are 0xFF.
    static TQueueRec Entry(int type, int code, int acting, int victim, uint32_t inSeconds = 3600)
    {
        TQueueRec q{};
        q.timevalue = (uint32_t)(GAME_EPOCH + GameState.GameSeconds) + inSeconds;
        q.EventType = (int16_t)type;
        q.eventcode = (int16_t)code;
        q.ActingCountry = (int16_t)acting;
        q.VictimCountry = (int16_t)victim;
        q.RecordStatus = RS_PENDING;
        q.oldambition = 3.0f;
        q.oldethic = 3.0f;
        q.Parent = -1;
        q.Probability = 1.0;
        q.VVCaseId = -1;
        std::memset(q.WhoKnew, 0xFF, 3);
        return q;
    }

    // The entries of a type in the queue, in the queue's order.
    static std::vector<TQueueRec> Queued(int type)
    {
        std::vector<TQueueRec> out;
        for (int i = 0; i < QSTUFF_QueueCount; ++i)
            if (QSTUFF_Queue[i].EventType == type) out.push_back(QSTUFF_Queue[i]);
        return out;
    }
    // Runs every due entry as the calendar's pump does.
    void Pump()
    {
        // Each pass looks only at entry 0 and stops when the queue is empty or that entry's time
        // is still ahead; the 5000 limit ends the loop if running entries keeps producing due
        // ones.
        for (int guard = 0; guard < 5000 && QSTUFF_QueueCount > 0; ++guard) {
            if (QSTUFF_Queue[0].timevalue > (uint32_t)(GAME_EPOCH + GameState.GameSeconds)) break;
            ExecuteQueueEntry(0);
        }
    }
};
