// The world's set-ups for a child that plays the game (tests/README.md): the
// game's own start-up headless, a new world from scenario 0 with a fixed
// seed, game days stepped through the real clock tick, the eve of an
// election, and the world's hash. Shared by the tests' children and the
// simulation benchmarks.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/timers.h"
#include "platform/crand.h"
#include "platform/dos.h"
#include "game/NIMBRA.h"
#include "shell/clock.h"
#include "sim/calendar.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "sim/savedworld.h"
#include "game/startmenu.h"
#include "sim/CALCS.h"
#include "sim/GENACTON.h"
#include "sim/COMBAT.h"
#include "sim/QSTUFF.h"
#include "sim/simport.h"
#include "sim/simrecords.h"
#include "sim/simservices.h"
#include "sim/simworld.h"
#include "sim/ELECTION.h"
#include "tools/headless_game.h"

namespace worldsetup {
namespace fs = std::filesystem;

// A copy of the game directory whose configuration names the sound card the
// headless kit answers as.
fs::path CopyGameDir(const fs::path& gamedir, const std::string& tag);

bool HasGameDir(const fs::path& gamedir);

// The game state as the start-up left it: every run begins from it, so what
// a saved world does not carry (the pump's step count and the like) starts
// the same each time.
TGameState& AfterStartUp();

// The game's start-up in dir, headless, by default without sound or music.
void StartGame(const fs::path& dir, std::vector<std::string> switches = {"/x", "/m"});

// A fresh world as the start menu makes it (the Presidential Simulator
// unless another mode is asked for),
// seeded before it is made, with every switch that changes results pinned:
// auto-pilot answers (the default "no"), no debug logs, the clock at a day a
// tick, no map screen. State that a saved world does not carry starts as in
// a fresh process.
void NewWorld(uint32_t seed, uint8_t mode = 1);

// Game days through the clock tick; stops early when the presidency ends.
// Gives the days run.
int RunDays(int days);

// The theatres with an active conflict record now.
std::set<int> ActiveTheatres();

void Mix(uint64_t& h, const void* p, size_t n);

void MixFile(uint64_t& h, const char* name);

// FNV-1a over the world files as the game would save them, the queue and the
// transcript of messages, questions, answers and clips.
uint64_t HashWorld(std::string* detail = nullptr);

// The eve of the 1996 election, the clock at a day a second: the next day's
// calendar step holds the election, won at this popularity or lost (below 40).
void ElectionEve(float popularity);

// ---- figures in a report ----------------------------------------------------------------

// A figure as a report field's text that reads back as the same double (a
// number set as it is keeps six digits).
std::string Exact(double v);

} // namespace worldsetup
