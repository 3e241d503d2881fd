// A world of plain figures for the harnesses whose readers feed the
// simulation's rules or the reports: the record files written and made the
// world in play.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_world.h"
#include "shell/gamestate.h"
#include "sim/simrecords.h"

namespace fuzz {
// A world of plain figures that the simulation's rules can work on (every
// country alike, its own owner, ten countries a region), its records made
// resident as a loaded world has them, names for every country and region.
inline void MakePlainWorld()
{
    // Every record file is built in memory, one record per country (one per region, and a single
    // world record), zero-filled, so any field not set below stays zero, and the asset and region
    // files stay all zero.
    std::vector<uint8_t> c(NUM_COUNTRIES * COUNTRY_REC_BYTES), n(NUM_COUNTRIES * NUMBERS_REC_BYTES),
        m(NUM_COUNTRIES * MORENUMS_REC_BYTES), s(NUM_COUNTRIES * STRATEGY_REC_BYTES),
        a(NUM_COUNTRIES * ASSET_REC_BYTES), r(NUM_REGIONS * REGION_REC_BYTES), w(WORLD_REC_BYTES);
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryRecord cr{};
        cr.GNP = 1000.0 + 10.0 * i;
        // Because (i * 37) % 174 runs from 0 to 173, incomes range from 300 to 300 + 97 * 173 =
        // 17081, under the world's 20000 maximum set below; country 2 gets 300 + 97 * 74 = 7478.
        cr.PerCapitaIncome = 300.0 + 97.0 * ((i * 37) % 174);
        cr.TotalInfluence = cr.MilitaryInfluence = cr.EconomicInfluence = 2.0;
        cr.PeaceLevel = 3.0;
        cr.LER = 0.5;
        cr.MilitaryEfficiency = 1.0;
        cr.StrategicBase = 1.0;
        cr.DefenseShare = 0.05f;
        // The factor 1 + (i * 17) % 90 runs from 1 to 90, so spending lies between 1e6 and 9e7;
        // country 6 gets 1 + 102 % 90 = 13, that is 1.3e7.
        cr.MilitarySpending = 1.0e6 * (1 + (i * 17) % 90);
        EncodeCountryRecord(&cr, &c[size_t(i) * COUNTRY_REC_BYTES]);
        TCountryNumbers nr{};
        nr.PoliceLevel = 2.0;
        nr.SocialOutcry = 20.0;
        nr.Population = 1.0e7;
        nr.GNPGrowth = 0.02f;
        nr.Manpower = 100000;
        nr.Ethic = 3.0f;
        nr.Ideology = 'C';
        nr.Ambition = 3.0f;
        // Every country is its own owner, so ownership changes in the harnesses start from a world
        // where no country holds another.
        nr.Owner = int16_t(i);
        EncodeCountryNumbers(&nr, &n[size_t(i) * NUMBERS_REC_BYTES]);
        TCountryMoreNums mr{};
        for (auto& t : mr.TradeStatus) t = 3;
        EncodeCountryMoreNums(&mr, &m[size_t(i) * MORENUMS_REC_BYTES]);
        TCountryStrategy sr{};
        sr.SocialThreatAnxiety = sr.EconomicThreatAnxiety = sr.PoliticalThreatAnxiety = 30.0;
        sr.MilitaryThreatAnxiety = sr.NuclearThreatAnxiety = 30.0;
        sr.IntelligenceBudget = 100.0;
        EncodeCountryStrategy(&sr, &s[size_t(i) * STRATEGY_REC_BYTES]);
    }
    TWorldRecord wr{};
    wr.WorldGNP = 174000.0;
    wr.WorldMilitaryStrength = 174.0 * 100000.0;
    wr.WorldPeaceLevel = 3.0f;
    wr.WorldEthicFactor = 3.0;
    wr.MaxIncomeOfEconomies = 20000.0;
    for (int i = 0; i < NUM_MAJOR_POWERS; ++i) {
        // Only the first major-power slot is a real country; the others get 100 + i (101, 102,
        // ...), with no dominant group and no team leader.
        wr.MajorPowers[i] = int16_t(i == 0 ? US_COUNTRY : 100 + i);
        wr.DominantMilitaryGroup[i] = -1;
        wr.TeamLeaders[i] = -1;
    }
    EncodeWorldRecord(&wr, w.data());
    const std::pair<int, const std::vector<uint8_t>*> files[] = {
        {COUNTRY_FILE, &c}, {NUMBERS_FILE, &n}, {MORENUMS_FILE, &m}, {STRATEGY_FILE, &s},
        {ASSET_FILE, &a},   {REGION_FILE, &r},  {WORLD_FILE, &w}};
    for (const auto& f : files) WriteInput(DATA_FileNames[f.first], f.second->data(), f.second->size());
    // The neighbour file is all zeros and the event file is written empty.
    const std::vector<uint8_t> contig(NUM_COUNTRIES * NEIGHBOUR_LIST_BYTES);
    WriteInput("contig.fil", contig.data(), contig.size());
    WriteInput(DATA_FileNames[EVENT_FILE], nullptr, 0);
    // The store is reset only after every file is on disk, then the current buffers are allocated
    // before the world record is read into WORLD_Record.
    ResetDataStore();
    AllocateCurrentBuffers();
    ReadDataRecord(WORLD_FILE, WORLD_Record, 0);
    std::vector<TRegionBlock> blocks(NUM_REGIONS);
    for (TRegionBlock& b : blocks) b.Head[0] = REGION_BLOCK_HEAD, b.Head[1] = b.Head[2] = 0;
    // Countries go ten to a region by i / 10; any index past the last region's range is put in the
    // last region.
    for (int i = 0; i < NUM_COUNTRIES; ++i)
        blocks[size_t(i / 10 < NUM_REGIONS ? i / 10 : NUM_REGIONS - 1)].Members.push_back({int16_t(i), 'C'});
    const std::vector<uint8_t> bytes = EncodeRegionMembers(blocks);
    WriteInput("REGIONS.DAT", bytes.data(), bytes.size());
    // A failure here means the encoded blocks were refused, not the fuzz input, so the run stops.
    if (ReadRegionMembers() != 0) std::abort();
    for (int i = 0; i < NUM_COUNTRIES; ++i)
        if (!WORLD_CountryNames[i]) WORLD_CountryNames[i] = strdup(("Country" + std::to_string(i)).c_str());
    for (int i = 0; i < NUM_REGIONS; ++i)
        if (!WORLD_RegionNames[i]) WORLD_RegionNames[i] = strdup(("Region" + std::to_string(i)).c_str());
    GameState.Popularity = 50.0f;
    GameState.MessageSeconds = 0;
    GameState.AnimationsOn = 0;
}
} // namespace fuzz
