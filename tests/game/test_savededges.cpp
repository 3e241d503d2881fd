// A world that loads saves a world that loads: the game's start-up and a new
// world in a child, then for every figure of misc.x a slot holding it at
// each edge of its range (and a few past an edge, as an earlier build could
// save them): the slot loads, the budget opens on it, a month goes by, the
// world is saved and loaded again, and every figure the budget shows and
// every figure saved is a number within its range.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/INIT.h"
#include "engine/timers.h"
#include "game/ENTRANC1.h"
#include "game/game_run.h"
#include "game/world_setup.h"
#include "sectors/BUDGET1.h"
#include "shell/budget.h"
#include "shell/gamestate.h"
#include "sim/calendar.h"
#include "sim/savedworld.h"

namespace {
namespace fs = std::filesystem;

constexpr double kGnpMax = 1.0e24, kMoney = 1.0e26, kDebt = 1.0e29, kTax = 0.999, kSpend = 99999.0e9;

// The ranges, worked out from the rules: what a long game reaches at its
// extremes. Each budget figure by its place among the 45 of misc.x (offset
// 49 + 8 i).
struct TRange {
    const char* Name;
    std::vector<int> Figures;
    double Lo, Hi;
};
const TRange kRanges[] = {
    {"GNP base", {0}, 0.0, kGnpMax},
    {"current growth", {1}, -100.0, 100.0},
    {"popularity input", {2}, 0.0, 1.0},
    // Levers, enacted lines and the opening copy: taxes 0..0.999.
    {"tax line", {3, 4, 5, 6, 11, 18, 20, 24, 27, 28, 29, 30}, 0.0, kTax},
    // ... spending 0..99,999 billion.
    {"spending line", {7, 8, 9, 10, 14, 15, 16, 17, 31, 32, 33, 34}, 0.0, kSpend},
    {"projected popularity", {12}, -1201.0, 1201.0},
    {"national debt", {13}, -kDebt, 0.0},
    {"tax factor", {19, 22}, -3.0, 3.0},
    {"projected spending", {21}, 0.0, 4 * kSpend},
    {"income or deficit", {23, 25, 26, 40, 41, 44}, -kMoney, kMoney},
    {"popularity drift", {35}, -10000.0, 10000.0},
    {"rate drift", {36, 39, 43}, -1.0, 1.0},
    {"tax base", {37, 38}, 0.05, 0.15},
    {"projected growth", {42}, -1.0, 3.0},
};

// One slot: the figure at offset At of misc.x set to Value.
struct TEdge {
    std::string What;
    size_t At;
    char Type; // 'u' uint32, 'f' float32, 'd' float64, 's' int16
    double Value;
    bool EmptyQueue = false; // the new world's entries would be a century overdue
};

std::vector<TEdge> Edges()
{
    std::vector<TEdge> edges = {
        {"clock at its top", 0, 'u', 4294967293.0 - GAME_EPOCH, true},
        {"popularity 0", 4, 'f', 0.0},
        {"popularity 100", 4, 'f', 100.0},
        {"quality-of-life scale at the new world's", 8, 'd', 23134.4},
        {"quality-of-life scale at its top", 8, 'd', kGnpMax},
        {"goodwill 0", 16, 's', 0.0},
        {"goodwill 32767", 16, 's', 32767.0},
        // Past an edge: a deep debt, an income line of 1e30, a
        // growth of 72,260 %: they load held.
        {"national debt of -1e30", 49 + 8 * 13, 'd', -1.0e30},
        {"personal income of 1e30", 49 + 8 * 26, 'd', 1.0e30},
        {"projected growth of 722.6", 49 + 8 * 42, 'd', 722.6},
    };
    for (const TRange& r : kRanges)
        for (int i : r.Figures)
            for (double v : {r.Lo, r.Hi})
            {
                std::ostringstream name;
                name << r.Name << " " << i << " at " << v;
                edges.push_back({name.str(), size_t(49 + 8 * i), 'd', v});
            }
    return edges;
}

template <class T> void PutAt(std::vector<uint8_t>& b, size_t at, T v) { std::memcpy(&b[at], &v, sizeof v); }
template <class T> T GetAt(const std::vector<uint8_t>& b, size_t at)
{
    T v;
    std::memcpy(&v, &b[at], sizeof v);
    return v;
}

std::vector<uint8_t> ReadBytes(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
void WriteBytes(const char* name, const std::vector<uint8_t>& b)
{
    std::ofstream(name, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(b.data()), b.size());
}

// What is out of its range, as "name=value" after each other; "none" when
// nothing is.
struct TOutOfRange {
    std::string Text;
    void Check(const char* what, double v, double lo, double hi)
    {
        if (!(v >= lo && v <= hi)) {
            std::ostringstream o;
            o << (Text.empty() ? "" : " ") << what << "=" << v;
            Text += o.str();
        }
    }
    std::string Said() const { return Text.empty() ? "none" : Text; }
};

// The budget opened: what its panel and its totals show.
std::string OpenBudgetAndCheck()
{
    TOutOfRange out;
    BudgetJumpPoint_CLICK(nullptr);
    if (GameState.ScreenCode != SCREEN_BUDGET) out.Text = "budget not open";
    double f[4];
    BudgetPanelFigures(f);
    // Current growth x 100; (12 drifts + projected growth) x 100: (12 x 1 +
    // 3) x 100 at most; popularity 0..100 and its projection 0..99.9.
    out.Check("shown growth", f[0], -10000.0, 10000.0);
    out.Check("shown projected growth", f[1], -1300.0, 1500.0);
    out.Check("shown popularity", f[2], 0.0, 100.0);
    out.Check("shown projected popularity", f[3], 0.0, 99.9);
    out.Check("shown income", BUDGET_Income.Total, -kMoney, kMoney);
    out.Check("shown spending", BUDGET_Income.Spending, 0.0, 4 * kSpend);
    out.Check("shown deficit", BUDGET_Income.Deficit, -kMoney, kMoney);
    for (double v : {BUDGET_Income.Personal, BUDGET_Income.Corporate, BUDGET_Income.Sales, BUDGET_Income.Tariff})
        out.Check("shown tax income", v, -kMoney, kMoney);
    LeaveSector(FadeSteps, 1);
    return out.Said();
}

// Every figure of a saved misc.x within its range.
std::string CheckSaved(const std::vector<uint8_t>& m)
{
    if (m.size() != 409) return "misc of " + std::to_string(m.size()) + " bytes";
    TOutOfRange out;
    out.Check("clock", GetAt<uint32_t>(m, 0), 0.0, 4294967293.0 - GAME_EPOCH);
    out.Check("popularity", GetAt<float>(m, 4), 0.0, 100.0);
    out.Check("quality-of-life scale", GetAt<double>(m, 8), 23134.4, kGnpMax);
    out.Check("goodwill", GetAt<int16_t>(m, 16), 0.0, 32767.0);
    for (const TRange& r : kRanges)
        for (int i : r.Figures) out.Check(r.Name, GetAt<double>(m, size_t(49 + 8 * i)), r.Lo, r.Hi);
    return out.Said();
}

class SavedEdges : public gamerun::GameDirTest {};

} // namespace

TEST_F(SavedEdges, ASlotAtEveryEdgeLoadsOpensTheBudgetRunsAMonthAndSavesASlotThatLoads)
{
    const gamerun::TReport rep = game_.Run([&] {
        worldsetup::StartGame(game_.Dir);
        worldsetup::NewWorld(31);
        gamerun::Row("base").Set("saved", SaveAGame(3));
        // Saved before manifests: the slot is checked by its sizes alone.
        std::remove("manifest.3");
        std::remove("descript.3");
        const std::vector<uint8_t> base = ReadBytes("misc.3"), queue = ReadBytes("queue.3");
        for (const TEdge& e : Edges()) {
            std::vector<uint8_t> m = base;
            switch (e.Type) {
            case 'u': PutAt(m, e.At, uint32_t(e.Value)); break;
            case 'f': PutAt(m, e.At, float(e.Value)); break;
            case 's': PutAt(m, e.At, int16_t(e.Value)); break;
            default: PutAt(m, e.At, e.Value); break;
            }
            WriteBytes("misc.3", m);
            WriteBytes("queue.3", e.EmptyQueue ? std::vector<uint8_t>() : queue);
            gamerun::Row row(e.What);
            row.Set("loaded", LoadAGame(3)).Set("budget", OpenBudgetAndCheck());
            // A month: one tick of 31 days of the clock, the calendar's step.
            GameState.ClockOn = 1;
            GameState.ClockSpeed = 744;
            SetClockRunning(1);
            SetTimer(TIMER_CLOCK_SLOT, 0.0f);
            ClockTick();
            GameState.ClockSpeed = 24;
            row.Set("saved", SaveAGame(4)).Set("loaded again", LoadAGame(4)).Set("budget again", OpenBudgetAndCheck());
            row.Set("saved figures", CheckSaved(ReadBytes("misc.4")));
        }
    });
    EXPECT_ROW(rep, "base", "saved=0");
    // Loaded, saved and loaded again, nothing out of range on the budget's
    // screen or in the slot saved.
    struct TWant {
        std::string Name;
        const char* Expect = "loaded=0|budget=none|saved=0|loaded again=0|budget again=none|saved figures=none";
    };
    std::vector<TWant> table;
    for (const TEdge& e : Edges()) table.push_back({e.What});
    gamerun::ExpectTable(rep, table);
}
