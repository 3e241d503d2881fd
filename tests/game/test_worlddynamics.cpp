// The chain that leads a computer country to war, counted over the years of
// one seed from the starting world with nobody at the controls: every step of
// the weekly choice (who acts, the ethic draw, the class, the column of peace
// and relation, the row, the change by strength) and what the queue executor
// did with every attack that came due. The figures of docs/world-dynamics.md;
// the long run is on request:
//
//   VV_BACKEND=headless ./bin/test_game --gtest_also_run_disabled_tests
//       --gtest_filter='WorldDynamics.DISABLED_*'
//
// (VV_CHAIN_SEED and VV_CHAIN_YEARS choose another seed or length.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/game_run.h"
#include "game/world_setup.h"
#include "sim/simwork.h"

namespace {
namespace fs = std::filesystem;

// The counts of one year (or of one country over the run).
struct TChain {
    int Turns = 0;        // passes that found an actor
    int Skipped = 0;      // passes 1 and 2 that the world's peace draw left out
    int NoVictim = 0;     // actors that found no victim
    int Principled = 0;   // the ethic draw: only actions 0..7 follow
    int Class[5] = {};    // the class drawn by the others
    int WarColumn = 0;    // class 0 in a column that gives the attack rows weight (1..3)
    int AttackRows = 0;   // an attack row drawn: the strategy considers war
    int ArmedRows = 0;    // a surgical strike or troop deployment row drawn
    int NuclearRows = 0;  // the nuclear strike row drawn
    int Attacks = 0;      // attacks queued (the row's attack kept)
    int ToRebels = 0;     // armed rows turned into arms to rebels: weaker than the victim
    int ToSabotage = 0;   // armed rows turned into sabotage: weak, in a team, no neighbour
    int Abandoned = 0;    // attacks the executor dropped: ambition fell or ethic rose since planning
    int Ally = 0;         // attacks an ally of the victim stopped
    int Postponed = 0;    // attacks waiting for troops (a deployment and a new attack two weeks on)
    int Invasions = 0;    // attacks carried out that started or joined a war
    int Exercises = 0;    // attacks carried out without troops in reach
    int WarsBegun = 0;    // theatres that became active
};

void Add(TChain* into, const TChoiceTrace& t)
{
    if (t.Actor < 0) {
        ++into->Skipped;
        return;
    }
    ++into->Turns;
    if (t.Victim < 0) {
        ++into->NoVictim;
        return;
    }
    if (t.Principled) {
        ++into->Principled;
        return;
    }
    if (t.Class >= 0 && t.Class < 5) ++into->Class[t.Class];
    if (t.Class == 0 && t.Column >= 1 && t.Column <= 3) ++into->WarColumn;
    if (t.RowAction == ACT_ATTACK) ++into->AttackRows;
    if (t.RowAction == ACT_SURGICAL_STRIKE || t.RowAction == ACT_DEPLOY_TROOPS) ++into->ArmedRows;
    if (t.RowAction == ACT_NUCLEAR_STRIKE) ++into->NuclearRows;
    const bool armed = t.RowAction == ACT_ATTACK || t.RowAction == ACT_SURGICAL_STRIKE || t.RowAction == ACT_DEPLOY_TROOPS;
    if (t.Code == ACT_ATTACK) ++into->Attacks;
    if (armed && t.Code == ACT_ARMS_TO_REBELS) ++into->ToRebels;
    if (armed && t.Code == ACT_SABOTAGE) ++into->ToSabotage;
}

void AddExecution(TChain* into, int16_t outcome, int16_t result)
{
    switch (outcome) {
    case EXEC_ABANDONED: ++into->Abandoned; break;
    case EXEC_ALLY_STEPPED_IN: ++into->Ally; break;
    case EXEC_POSTPONED: ++into->Postponed; break;
    case EXEC_CARRIED_OUT: ++(result == 1 ? into->Invasions : into->Exercises); break;
    default: break;
    }
}

// The counts as fields of a row.
gamerun::TFields Fields(const TChain& c)
{
    return {{"turns", c.Turns},           {"skipped", c.Skipped},
            {"noVictim", c.NoVictim},     {"principled", c.Principled},
            {"class0", c.Class[0]},       {"class1", c.Class[1]},
            {"class2", c.Class[2]},       {"class3", c.Class[3]},
            {"class4", c.Class[4]},       {"warColumn", c.WarColumn},
            {"attackRows", c.AttackRows}, {"armedRows", c.ArmedRows},
            {"nuclearRows", c.NuclearRows}, {"attacks", c.Attacks},
            {"toRebels", c.ToRebels},     {"toSabotage", c.ToSabotage},
            {"abandoned", c.Abandoned},   {"ally", c.Ally},
            {"postponed", c.Postponed},   {"invasions", c.Invasions},
            {"exercises", c.Exercises},   {"warsBegun", c.WarsBegun}};
}

TChain g_year;
std::map<int, TChain> g_country;

void OnChoice(const TChoiceTrace& t)
{
    Add(&g_year, t);
    if (t.Actor >= 0) Add(&g_country[t.Actor], t);
}

void OnExecution(const TQueueRec& q, int16_t outcome, int16_t result)
{
    if (q.EventType != ET_COUNTRY_ACTION || q.eventcode != ACT_ATTACK) return;
    AddExecution(&g_year, outcome, result);
    AddExecution(&g_country[q.ActingCountry], outcome, result);
}

// The child: the years of one seed, a row "year" a year and a row
// "country" a country.
void RunChain(uint32_t seed, int years)
{
    worldsetup::StartGame(fs::current_path());
    worldsetup::NewWorld(seed);
    GameState.ElectionsOn = 0;
    GENACTON_TraceHook = OnChoice;
    QSTUFF_TraceHook = OnExecution;
    std::map<int, std::pair<float, double>> start; // ethic, peace level in 1993
    auto figures = [](int c, float* ethic, double* peace, double* mi) {
        uint8_t b[256];
        TCountryRecord cr;
        TCountryNumbers n;
        ReadDataRecord(COUNTRY_FILE, b, c);
        DecodeCountryRecord(b, &cr);
        ReadDataRecord(NUMBERS_FILE, b, c);
        DecodeCountryNumbers(b, &n);
        *ethic = n.Ethic;
        *peace = cr.PeaceLevel;
        *mi = cr.MilitaryInfluence;
    };
    for (int c = 0; c < NUM_COUNTRIES; ++c) {
        float e;
        double p, m;
        figures(c, &e, &p, &m);
        start[c] = {e, p};
    }
    std::set<int> theatres = worldsetup::ActiveTheatres();
    std::string month = GameState.MonthText, year = GameState.YearText;
    int done = 0;
    while (done < years) {
        worldsetup::RunDays(1);
        GAME_EndReason = 0;
        if (month == GameState.MonthText) continue;
        month = GameState.MonthText;
        std::set<int> now = worldsetup::ActiveTheatres();
        for (int t : now)
            if (!theatres.count(t)) ++g_year.WarsBegun;
        theatres = now;
        if (year == GameState.YearText) continue;
        // The major powers (the first pass's actors): their mean ethic and peace level.
        const TWorldRecord w = GetWorld();
        double ethic = 0, peace = 0;
        for (int16_t c : w.MajorPowers) {
            float e;
            double p, m;
            figures(c, &e, &p, &m);
            ethic += e / (double)NUM_MAJOR_POWERS;
            peace += p / (double)NUM_MAJOR_POWERS;
        }
        gamerun::Row("year")
            .Set("year", year)
            .Set("worldPeace", w.WorldPeaceLevel)
            .Set("majorEthic", ethic)
            .Set("majorPeace", peace)
            .Set(Fields(g_year));
        year = GameState.YearText;
        g_year = TChain{};
        ++done;
    }
    for (const auto& [c, chain] : g_country) {
        float e;
        double p, m;
        figures(c, &e, &p, &m);
        gamerun::Row("country")
            .Set("country", c)
            .Set("name", WORLD_CountryNames[c])
            .Set("ethic1993", start[c].first)
            .Set("peace1993", start[c].second)
            .Set("ethicEnd", e)
            .Set("peaceEnd", p)
            .Set("militaryInfluence", m)
            .Set(Fields(chain));
    }
    GENACTON_TraceHook = nullptr;
    QSTUFF_TraceHook = nullptr;
}

// The rows of that name as a table: the fields' names, then each row's values.
void PrintTable(const gamerun::TReport& rep, const std::string& name)
{
    const std::vector<const gamerun::TReportRow*> rows = rep.All(name);
    auto line = [](const gamerun::TReportRow& r, bool keys) {
        std::string text;
        for (const gamerun::TField& f : r.Fields) text += (text.empty() ? "" : "\t") + (keys ? f.Key : f.Value);
        std::printf("%s\n", text.c_str());
    };
    if (!rows.empty()) line(*rows[0], true);
    for (const gamerun::TReportRow* r : rows) line(*r, false);
}

class WorldDynamics : public gamerun::GameDirTest {};

TEST_F(WorldDynamics, DISABLED_TheWarChainOfOneSeed)
{
    const char* s = std::getenv("VV_CHAIN_SEED");
    const char* y = std::getenv("VV_CHAIN_YEARS");
    const uint32_t seed = s ? (uint32_t)std::strtoul(s, nullptr, 10) : 7u;
    const int years = y ? std::atoi(y) : 50;
    const gamerun::TReport rep = game_.Run([&] { RunChain(seed, years); });
    std::printf("seed %u, %d years; the major powers' ethic and peace at the end of each year\n", seed, years);
    PrintTable(rep, "year");
    std::printf("each country's ethic and peace in 1993 and at the end\n");
    PrintTable(rep, "country");
}
} // namespace
