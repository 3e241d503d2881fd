// Cabinet Wars from the data set's starting world: as the game weeks pass
// the advisors watch the world and keep asking for the President, each
// interrupt raising an item from his concerns and making his call button
// blink; in the Presidential Simulator they never do.
#include <string>

#include <gtest/gtest.h>

#include "advisors/ADVISOR2.h"
#include "advisors/concerns.h"
#include "advisors/interrupts.h"
#include "game/game_run.h"
#include "game/world_setup.h"
#include "shell/voicequeue.h"

namespace {
namespace fs = std::filesystem;

// The child: start-up, a new world of the mode, 42 days with the voice
// queue served after each (the main loop's way); the items the advisors
// raised, the blinks begun and the concerns of the week.
void SixWeeks(uint8_t mode)
{
    worldsetup::StartGame(fs::current_path());
    worldsetup::NewWorld(7, mode);
    int blinks = 0, concerns = 0;
    for (int day = 0; day < 42; ++day) {
        worldsetup::RunDays(1);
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
    gamerun::Row("six weeks")
        .Set("items", items)
        .Set("blinks", blinks)
        .Set("concerns", concerns)
        .Set("active", ADV_Active);
}

class CabinetWars : public gamerun::GameDirTest {};

TEST_F(CabinetWars, AdvisorsRaiseTheirConcernsAsTheWeeksPass)
{
    const gamerun::TReport wars = game_.Run([] { SixWeeks(2); });
    EXPECT_ROW(wars, "six weeks", "active=1");
    EXPECT_GT(wars.Number("six weeks", "concerns"), 40) << "every post but the Chief of Staff's watches many countries";
    EXPECT_GE(wars.Number("six weeks", "items"), 3) << "six advisors asking every few days for six weeks";
    EXPECT_ROW(wars, "six weeks", {{"blinks", wars("six weeks", "items")}})
        << "every item raised made its call button blink";
    game_.Reset();
    const gamerun::TReport simulator = game_.Run([] { SixWeeks(1); });
    EXPECT_ROW(simulator, "six weeks", "active=0|items=0|blinks=0");
}

} // namespace
