// Cabinet Wars from the data set's starting world: as the game weeks pass
// the advisors watch the world and keep asking for the President, each
// interrupt raising an item from his concerns and making his call button
// blink; in the Presidential Simulator they never do.
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "advisors/ADVISOR2.h"
#include "advisors/concerns.h"
#include "advisors/interrupts.h"
#include "game/world_run.h"
#include "shell/voicequeue.h"

namespace {
namespace fs = std::filesystem;

// The child: start-up, a new world of the mode, 42 days with the voice
// queue served after each (the main loop's way); the items the advisors
// raised, the blinks begun and the concerns of the week go to the result.
[[noreturn]] void Run(const fs::path& dir, const fs::path& result, uint8_t mode)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(7, mode);
    int blinks = 0, concerns = 0;
    for (int day = 0; day < 42; ++day) {
        worldrun::RunDays(1);
        for (int k = 0; k < 8 && VOICE_QueueCount > 0; ++k) {
            ServiceVoiceQueue();
            StopVoiceMessage();
        }
        for (int s = 0; s < CABINET_POSTS; ++s)
            if (ADV_CallBlink[s].BlinksLeft == 20) {
                ++blinks;
                ADV_CallBlink[s].BlinksLeft = 0;
            }
    }
    int items = 0;
    for (const TAdvisorProfile* p : ADV_Cabinet) {
        for (const TAgendaItem* a = p->Agenda; a; a = a->Next) ++items;
        concerns += ConcernCount(p);
    }
    std::ofstream(result) << items << " " << blinks << " " << concerns << " " << int(ADV_Active) << "\n";
    std::_Exit(0);
}

struct Outcome {
    int items = -1, blinks = -1, concerns = -1, active = -1;
};

Outcome RunMode(uint8_t mode)
{
    Outcome o;
    const fs::path dir = worldrun::CopyGameDir(VV_GAMEDIR, "cabinetwars" + std::to_string(mode));
    const fs::path result = fs::temp_directory_path() / ("vv_cabinetwars_" + std::to_string(::getpid()) + ".txt");
    fs::remove(result);
    const fs::path old = fs::current_path();
    EXPECT_EXIT(Run(dir, result, mode), ::testing::ExitedWithCode(0), "");
    fs::current_path(old);
    Dos_ResetDrives();
    std::ifstream(result) >> o.items >> o.blinks >> o.concerns >> o.active;
    fs::remove(result);
    fs::remove_all(dir);
    return o;
}

TEST(CabinetWars, AdvisorsRaiseTheirConcernsAsTheWeeksPass)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const Outcome wars = RunMode(2);
    EXPECT_EQ(wars.active, 1);
    EXPECT_GT(wars.concerns, 40) << "every post but the Chief of Staff's watches many countries";
    EXPECT_GE(wars.items, 3) << "six advisors asking every few days for six weeks";
    EXPECT_EQ(wars.blinks, wars.items) << "every item raised made its call button blink";
    const Outcome simulator = RunMode(1);
    EXPECT_EQ(simulator.active, 0);
    EXPECT_EQ(simulator.items, 0);
    EXPECT_EQ(simulator.blinks, 0);
}

} // namespace
