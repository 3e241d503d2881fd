// Long sessions on the installed game: one round of play repeated many times
// in one run, every pool's count (platform/pools.h) written after each round
// by the script's "pools" command and held against the counts after the
// first round. A screen that keeps a sound slot, a sample, an animation, a
// window, a control, a saved screen area or a file after it has closed shows
// as a count that grows from round to round, long before the pool runs out.
#pragma once
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/e2e_fixture.h"

namespace e2e {

// The round's marker for its number, in the names of the shots it takes.
inline constexpr const char* kRoundMark = "{round}";

// The run's script: the login and a new world (login), the clock stopped (so that no
// world event's message takes a click meant for a screen), setup (from the
// hub at the maps door), then the round `rounds` times, the counts written
// to pools_N.txt after round N, and the end. Round N's text has N in place
// of each kRoundMark.
inline std::string RoundsScript(const std::string& login, const std::string& setup, const std::string& round,
                                int rounds)
{
    std::ostringstream s;
    s << "wait 20000\n" << login << "key c\nwait 500\nkey 0\nwait 8000\n" << setup;
    for (int n = 1; n <= rounds; ++n) {
        std::string text = round;
        const std::string mark = kRoundMark;
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
            text.replace(at, mark.size(), std::to_string(n));
        s << "# round " << n << "\n" << text << "\npools pools_" << n << ".txt\n";
    }
    s << "wait 500\nquit\n";
    return s.str();
}

// The counts a "pools" command wrote to the file; empty when it never ran.
inline std::map<std::string, long> PoolCounts(const fs::path& file)
{
    std::map<std::string, long> counts;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const size_t sp = line.rfind(' ');
        if (sp != std::string::npos) counts[line.substr(0, sp)] = std::stol(line.substr(sp + 1));
    }
    return counts;
}

// The counts written after round n; empty when the run never got there.
inline std::map<std::string, long> PoolCountsAfter(const fs::path& shots, int round)
{
    return PoolCounts(shots / ("pools_" + std::to_string(round) + ".txt"));
}

// Every pool whose count after a later round differs from the first
// round's, as "round N: POOL went from A to B", the first round of each pool
// only; a round with no counts ends the list.
inline std::vector<std::string> PoolDrift(const fs::path& shots, int rounds)
{
    std::vector<std::string> drift;
    const auto first = PoolCountsAfter(shots, 1);
    if (first.empty()) return {"round 1: no counts (the game ended before)"};
    std::map<std::string, bool> named;
    for (int n = 2; n <= rounds; ++n) {
        auto now = PoolCountsAfter(shots, n);
        if (now.empty()) {
            drift.push_back("round " + std::to_string(n) + ": no counts (the game ended before)");
            break;
        }
        for (const auto& [pool, count] : now) {
            const auto was = first.find(pool);
            const long base = was == first.end() ? 0 : was->second;
            if (count != base && !named[pool]) {
                named[pool] = true;
                drift.push_back("round " + std::to_string(n) + ": " + pool + " went from " + std::to_string(base) +
                                " to " + std::to_string(count));
            }
        }
    }
    return drift;
}

// Plays the rounds on a fresh installed copy (the game started with the
// switches) and expects a clean end with every pool's count steady from the
// first round on.
class LongSession : public EndToEnd {
protected:
    static constexpr int kRounds = 20;
    void PlayRounds(const std::string& setup, const std::string& round, int limitSeconds,
                    const std::string& login = kLoginAndNewWorld, const std::vector<std::string>& switches = {"/s"})
    {
        const int rc = game_->ExecGame(RoundsScript(login, setup, round, kRounds), switches, limitSeconds);
        ASSERT_NE(rc, -1) << "the game did not end within its time";
        ExpectCleanEnd(rc);
        std::string list;
        for (const std::string& d : PoolDrift(shots_, kRounds)) list += "\n  " + d;
        EXPECT_TRUE(list.empty()) << "what a round takes and does not give back:" << list;
    }
};

} // namespace e2e
