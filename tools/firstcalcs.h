// The data preparation of the starting world: the game's own year end with
// FIRSTCALCS set, run on the world the generator writes from the authored
// tables, and the field-wise merge of the two. Shared by the firstcalcs tool
// and the tests that re-run it.
//
// The run is a whole year end: besides deriving every figure it grows each
// economy and population by a year, damps the growth rates, moves the
// nuclear programmes and takes the police levels from the ethics. A world of
// 1 January 1993 keeps the authored figures, so the prepared world takes
// the fields the tables give (AUTHORED_FIELDS) from the generator and every
// other field from the run.
//
// A year end also reads figures of the year before: the threat anxieties
// weigh the nuclear spending and the aid needs steer the aid the powers hand
// out. The generator has none, so the run goes twice: the first, on the
// authored world, gives those figures (LAST_YEAR_FIELDS) to the second, whose
// results make the files.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/crand.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "game/startmenu.h"

namespace firstcalcs {

// The random opening figures (the LER drawn for each ideology), the cabinet
// and the team joins of a tie come from the game's generator: seeded, so the
// same tables give the same files.
constexpr uint32_t SEED = 19930101;

// The world files a year end writes: scenario file, working file, layout,
// record count.
struct TWorldFile {
    const char* Scenario;
    const char* Working;
    const TRecordLayout* Layout;
    int Records;
};

inline const std::vector<TWorldFile>& WorldFiles()
{
    static const std::vector<TWorldFile> files = {
        {"country.S0", "country.run", &COUNTRY_RECORD_LAYOUT, 174},
        {"numbers.S0", "numbers.fil", &NUMBERS_RECORD_LAYOUT, 174},
        {"morenums.S0", "morenums.fil", &MORENUMS_RECORD_LAYOUT, 174},
        {"strategy.S0", "strategy.run", &STRATEGY_RECORD_LAYOUT, 174},
        {"asset.S0", "asset.run", &ASSET_RECORD_LAYOUT, 174},
        {"region.S0", "region.run", &REGION_RECORD_LAYOUT, 17},
        {"world.S0", "world.run", &WORLD_RECORD_LAYOUT, 1},
    };
    return files;
}

struct TFieldList {
    const char* Layout;
    std::vector<std::string> Fields;
};

// Kept as the generator writes them: the primary figures of the tables and
// the fields no year end computes. (The run would grow GNP and population,
// damp the growth rates, adjust the armies to the defence targets, and move
// the nuclear levels and warheads.)
inline const std::vector<TFieldList>& AuthoredFields()
{
    static const std::vector<TFieldList> fields = {
        {"TCountryRecord",
         {"GNP", "StrategicWeight", "StrategicBase", "StrategicBonus", "PeaceLevel", "NuclearWeaponsLevel"}},
        {"TCountryNumbers",
         {"Population", "StaffReportFigure", "PopulationGrowth", "GNPGrowth", "Manpower", "Ethic", "Ideology",
          "Ambition", "Owner", "Warheads"}},
        {"TCountryMoreNums", {"SocialProgramShare", "AuxFigure"}},
        {"TRegionRecord", {"Unnamed56", "RegionPeaceLevel"}},
        {"TWorldRecord", {"WorldPeaceLevel"}},
    };
    return fields;
}

// Last year's figures that the second run takes from the first.
inline const std::vector<TFieldList>& LastYearFields()
{
    static std::vector<TFieldList> fields;
    if (fields.empty()) {
        TFieldList strategy{"TCountryStrategy", {}};
        for (int k = 0; k < STRATEGY_RECORD_LAYOUT.FieldCount; ++k)
            strategy.Fields.push_back(STRATEGY_RECORD_LAYOUT.Fields[k].Name);
        fields.push_back(strategy);
        fields.push_back({"TCountryRecord", {"TotalInfluence", "MilitaryInfluence", "NuclearInfluence"}});
    }
    return fields;
}

inline int FieldBytes(const TRecordField& f) { return f.Type == FT_CHAR || f.Type == FT_BYTES ? f.Count : FieldTypeBytes(f.Type) * f.Count; }

inline bool Listed(const std::vector<TFieldList>& lists, const TRecordLayout& l, const char* field)
{
    for (const TFieldList& list : lists)
        if (std::strcmp(list.Layout, l.Name) == 0)
            for (const std::string& f : list.Fields)
                if (f == field) return true;
    return false;
}

inline bool IsAuthored(const TRecordLayout& l, const char* field) { return Listed(AuthoredFields(), l, field); }

// Copies the listed fields of every record of `from` into `into` (both whole
// files of one layout).
inline void CopyFields(const std::vector<TFieldList>& lists, const TRecordLayout& l, const std::vector<uint8_t>& from,
                       std::vector<uint8_t>& into)
{
    for (size_t at = 0; at + l.Bytes <= from.size() && at + l.Bytes <= into.size(); at += l.Bytes)
        for (int k = 0; k < l.FieldCount; ++k) {
            const TRecordField& f = l.Fields[k];
            if (Listed(lists, l, f.Name)) std::memcpy(&into[at + f.Offset], &from[at + f.Offset], (size_t)FieldBytes(f));
        }
}

// The second run's input: the authored file carrying last year's figures.
inline std::vector<uint8_t> LastYearInput(const TRecordLayout& l, const std::vector<uint8_t>& authored,
                                          const std::vector<uint8_t>& firstRun)
{
    std::vector<uint8_t> out = authored;
    CopyFields(LastYearFields(), l, firstRun, out);
    return out;
}

// The prepared file: the run's, with the authored fields put back.
inline std::vector<uint8_t> Prepared(const TRecordLayout& l, const std::vector<uint8_t>& authored,
                                     const std::vector<uint8_t>& run)
{
    std::vector<uint8_t> out = run;
    CopyFields(AuthoredFields(), l, authored, out);
    return out;
}

// The data-preparation run in the current directory, after the start-up: a
// new world of the Presidential Simulator (no cabinet acting, no traitor
// game) with FIRSTCALCS set, which ends after writing the working files.
inline void RunYearEnd(uint32_t seed)
{
    GameState.GameMode = 1;
    // Nobody reads the year end's notice: it closes after the auto-pilot's wait.
    GameState.MessageSeconds = 5;
    ::setenv("FIRSTCALCS", "1", 1);
    Crt_Srand(seed);
    const bool made = StartNewWorld();
    ::unsetenv("FIRSTCALCS");
    if (!made) {
        std::fprintf(stderr, "firstcalcs: the new world could not be written\n");
        std::exit(1);
    }
}

} // namespace firstcalcs
