// A game at rest rests: on the hub and on the world map, with no input, the
// main loop lets virtual time pass to its next service's time instead of
// making a pass every millisecond, and the game goes exactly as it goes
// polling (a poll hook of the test's own keeps it polling): the clock steps
// once a second, the screen ends the same, at the same time. So it does with
// its music, in the game as a player installs it: the loop wakes where a
// half of the music's stream has played out, and the music sounds the same
// to the frame, also when it is read from the CD (the Minimum install). On
// the Event Vortex its greeting, its music and the random sounds of its
// ambience sound at their own times as they do polling. With the player's
// input between the rests (a pointer that rests on a country, a press, the
// command box and the host corner) it goes the same at every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/cdrom.h"
#include "engine/sosui.h"
#include "engine/stream.h"
#include "game/ENTRANC1.h"
#include "game/NIMBRA.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/world_setup.h"
#include "platform/framebuf.h"
#include "platform/headless.h"
#include "platform/plat.h"
#include "platform/sos.h"
#include "sectors/CFILL.h"
#include "sectors/VORTEX1.h"
#include "sectors/sectorbar.h"
#include "sectors/sectorservices.h"
#include "shell/config.h"
#include "shell/gamestate.h"
#include "shell/screenmedia.h"
#include "shell/voicequeue.h"
#include "tests/hang_guard.h"

namespace {
namespace fs = std::filesystem;
using gamerun::Row;
using gamerun::TGame;
using gamerun::TReport;

// Kept polling: a poll hook of the test's own ends every rest.
void Watching() {}

// The screen's pixels, as a hash.
uint64_t Pixels()
{
    uint64_t screen = 1469598103934665603ull;
    worldsetup::Mix(screen, MW_ScreenPixels, sizeof MW_ScreenPixels);
    return screen;
}

// The same child polling and resting, side by side, each in a game folder of
// its own; the two reports.
std::pair<TReport, TReport> PolledAndRested(TGame& polled, TGame& rested, const std::function<void(bool)>& child)
{
    TGame::TChild p = polled.Start([&] { child(true); });
    TGame::TChild r = rested.Start([&] { child(false); });
    TReport a = polled.Wait(p);
    TReport b = rested.Wait(r);
    return {std::move(a), std::move(b)};
}

// Resting, the game goes as it goes polling: each of the rows holds the
// same fields (those named, or all the polled run wrote).
void ExpectAsPolled(const TReport& rested, const TReport& polled, const std::vector<std::string>& rows,
                    const std::vector<std::string>& keys = {})
{
    for (const std::string& name : rows) {
        const gamerun::TReportRow* p = polled.Find(name);
        if (!p) {
            ADD_FAILURE() << "no row \"" << name << "\" in the polled run; its rows: " << polled.Names();
            continue;
        }
        gamerun::TFields want;
        for (const gamerun::TField& f : p->Fields)
            if (keys.empty() || std::find(keys.begin(), keys.end(), f.Key) != keys.end()) want.push_back(f);
        EXPECT_TRUE(gamerun::RowIs(rested, name, want)) << "resting, as polling";
    }
}

constexpr int IDLE_SECONDS = 20;

// A new world on the hub or the map, the main loop for the idle seconds.
void IdleChild(bool onMap, bool watched)
{
    worldsetup::StartGame(fs::current_path());
    worldsetup::NewWorld(19930101);
    GameState.ClockSpeed = 1;
    JumpToEntrance();
    if (onMap) MapsJumpPoint_CLICK(nullptr);
    if (watched) Plat_AddPollHook(Watching);
    gameplay::LoadScript(gameplay::Wait(IDLE_SECONDS * 1000) + "quit\n");
    const uint64_t t0 = Plat_NowMicros();
    const uint32_t presents0 = Headless_PresentCount();
    const int32_t seconds0 = GameState.GameSeconds;
    RunMainLoop();
    Row("rest")
        .Set("us", Plat_NowMicros() - t0)
        .Set("clock", SOSClock)
        .Set("hours", (GameState.GameSeconds - seconds0) / 3600)
        .Set("pixels", Pixels())
        .Set("screen", GameState.ScreenCode)
        .Set("presents", Headless_PresentCount() - presents0);
}

TEST(GameAtRest, RestsOnTheHubAndTheMapAsItWouldGoPolling)
{
    for (bool onMap : {false, true}) {
        SCOPED_TRACE(onMap ? "world map" : "hub");
        TGame polled(TGame::GameDir, onMap ? "map_polled" : "hub_polled");
        TGame rested(TGame::GameDir, onMap ? "map_rested" : "hub_rested");
        ASSERT_TRUE(polled.Ready && rested.Ready) << polled.Why;
        const auto [p, r] = PolledAndRested(polled, rested, [onMap](bool watched) { IdleChild(onMap, watched); });
        EXPECT_ROW(r, "rest", {{"screen", onMap ? 201 : 200}});
        ExpectAsPolled(r, p, {"rest"}, {"us", "clock", "hours", "pixels", "screen"});
        // On the map the clock runs at a game hour a real second (its first
        // step a second after the screen opened); before a door it stands.
        if (onMap) {
            EXPECT_GE(r.Number("rest", "hours"), IDLE_SECONDS - 1);
        }
        // Polling, every millisecond is a pass (each shows the frame twice);
        // resting, a pass comes when a service acts: the hover test every
        // quarter second, the clock every second, the door's film frames.
        EXPECT_GT(p.Number("rest", "presents"), IDLE_SECONDS * 1900);
        EXPECT_LT(r.Number("rest", "presents"), IDLE_SECONDS * 100);
    }
}

// The child on a copy of the installed game: started as a player starts it
// (music and sounds on), a new world, the hub, the world map or the Event
// Vortex for the idle seconds with the mix captured from before the screen's
// music starts.
// REST_CD_CHANGE: the hub, its music read from a slow drive, then other
// music asked for while the hub's is still being read; REST_CD_AFTER: the
// same long after the hub's music was read whole.
enum TRestScreen { REST_HUB, REST_MAP, REST_VORTEX, REST_CD_CHANGE, REST_CD_AFTER };
const char* const REST_SCREEN_NAMES[] = {"hub", "world map", "Event Vortex", "music asked for while other music is read",
                                         "music asked for after the last was read"};

// The Event Vortex's music, asked for from the slow drive.
const char* const kAskedMusic = "vorscre.cmp";
// The slow drive's buffer time: the CD is served every 476 ms.
constexpr int kSlowBufferMs = 500;

void MusicChild(TRestScreen where, bool watched, int seconds)
{
    gameplay::StartUpWith({"/s"});
    worldsetup::AfterStartUp() = GameState;
    worldsetup::NewWorld(19930101);
    GameState.ClockSpeed = 1;
    SOS_MixCaptureStart();
    JumpToEntrance();
    if (where == REST_MAP) MapsJumpPoint_CLICK(nullptr);
    if (where == REST_VORTEX) VortexJumpPoint_CLICK(nullptr);
    if (watched) Plat_AddPollHook(Watching);
    size_t askedAt = 0; // the frame of the mix at which the music was asked for
    if (where == REST_CD_CHANGE || where == REST_CD_AFTER) {
        // A drive that reads the stream's buffer in half a second. Two
        // seconds in, the hub's music still being read, the Event Vortex's
        // music is asked for: the hub's request is dropped and the new one
        // waits for the CD's next service time. Or twenty seconds in, the
        // hub's music read long since, its stream stopped: the CD's service
        // time has long come.
        const bool after = where == REST_CD_AFTER;
        GameConfig.StreamBufferMs = kSlowBufferMs;
        gameplay::LoopUntilCtrlQ(gameplay::Wait(after ? 20000 : 2000));
        Row("asked").Set("reading", CD_CurRequest != nullptr);
        if (after) StopSoundStream(0, 0);
        askedAt = SOS_MixCaptured(nullptr);
        StartScreenMusic(kAskedMusic);
    }
    gameplay::LoadScript(gameplay::Wait(seconds * 1000) + "quit\n");
    hangguard::Arm(300, gamerun::CHILD_HUNG);
    const uint64_t t0 = Plat_NowMicros();
    const uint32_t presents0 = Headless_PresentCount();
    RunMainLoop();
    const int16_t* heard = nullptr;
    const size_t frames = SOS_MixCaptured(&heard);
    uint64_t sound = 1469598103934665603ull;
    worldsetup::Mix(sound, heard, frames * sizeof *heard);
    uint64_t loud = 0;
    for (size_t i = 0; i < frames; ++i) loud += uint64_t(heard[i] < 0 ? -heard[i] : heard[i]);
    // The first sound after the music was asked for, in ms from then; -1 for none.
    int64_t first = -1;
    for (size_t i = askedAt; i < frames && first < 0; ++i)
        if (heard[i] != 0) first = int64_t(i - askedAt) * 1000 / SOS_MIX_RATE;
    Row("rest")
        .Set("us", Plat_NowMicros() - t0)
        .Set("clock", SOSClock)
        .Set("pixels", Pixels())
        .Set("screen", GameState.ScreenCode)
        .Set("presents", Headless_PresentCount() - presents0)
        .Set("sound", sound)
        .Set("frames", frames)
        .Set("loudness", frames ? loud / frames : 0)
        .Set("playing", SOSUI_Stream.Playing)
        .Set("ambience", VORTEX_NextSoundTime)
        .Set("heard", first);
}

TEST(GameAtRest, RestsWithItsMusicOnTheHubAndTheMapAsItWouldGoPolling)
{
    for (TRestScreen where : {REST_HUB, REST_MAP}) {
        const bool onMap = where == REST_MAP;
        SCOPED_TRACE(REST_SCREEN_NAMES[where]);
        TGame polled(TGame::Installed, onMap ? "map_polled" : "hub_polled");
        TGame rested(TGame::Installed, onMap ? "map_rested" : "hub_rested");
        ASSERT_TRUE(polled.Ready && rested.Ready) << polled.Why;
        const auto [p, r] = PolledAndRested(polled, rested, [where](bool watched) {
            MusicChild(where, watched, IDLE_SECONDS);
        });
        // The music plays on to the end, and is heard (a mean level well
        // above silence) the same, frame for frame.
        EXPECT_ROW(r, "rest", {{"screen", onMap ? 201 : 200}, {"playing", 1}});
        EXPECT_GT(r.Number("rest", "loudness"), 100);
        ExpectAsPolled(r, p, {"rest"}, {"us", "clock", "pixels", "screen", "sound", "frames"});
        // Polling, a pass every millisecond; resting, the passes of the
        // silent screen (the hover test, the clock, the door's film frames)
        // and a few for the music: its fade-in's 20 steps of 50 ms, and a
        // half's end (every 2.3 s) and its refill.
        EXPECT_GT(p.Number("rest", "presents"), IDLE_SECONDS * 1900);
        EXPECT_LT(r.Number("rest", "presents"), IDLE_SECONDS * 100);
    }
}

// On the Minimum install the hub's music is read from the CD while the
// loop rests: each of the CD's transfers is serviced at its time, so it
// sounds as it does polling.
TEST(GameAtRestWithInput, ItsMusicFromTheCDSoundsAsItWouldPolling)
{
    TGame polled(TGame::InstalledMinimum, "polled"), rested(TGame::InstalledMinimum, "rested");
    ASSERT_TRUE(polled.Ready && rested.Ready) << polled.Why;
    const auto [p, r] = PolledAndRested(polled, rested, [](bool watched) { MusicChild(REST_HUB, watched, 10); });
    EXPECT_ROW(r, "rest", "screen=200");
    EXPECT_GT(r.Number("rest", "loudness"), 100);
    ExpectAsPolled(r, p, {"rest"}, {"us", "clock", "screen", "sound", "frames"});
}

// On the Event Vortex the loop rests between its services too: the
// greeting queued as the screen opens, its music, and its ambience, a random
// sound every 5 to 8 seconds, each at its own time. Polling or resting, the
// same sounds are heard to the frame and the next sound is drawn at the same
// time.
TEST(GameAtRest, RestsOnTheEventVortexAsItWouldGoPolling)
{
    TGame polled(TGame::Installed, "polled"), rested(TGame::Installed, "rested");
    ASSERT_TRUE(polled.Ready && rested.Ready) << polled.Why;
    const auto [p, r] = PolledAndRested(polled, rested, [](bool watched) {
        MusicChild(REST_VORTEX, watched, IDLE_SECONDS);
    });
    EXPECT_ROW(r, "rest", "screen=100|playing=1");
    EXPECT_GT(r.Number("rest", "loudness"), 100);
    ExpectAsPolled(r, p, {"rest"}, {"us", "clock", "pixels", "screen", "sound", "frames", "ambience"});
    // In 20 seconds at least two of the ambience's sounds came (one every 5
    // to 8 seconds): the next is drawn from the last one's time, within 8
    // seconds of the end.
    const double end = r.Number("rest", "clock"), next = r.Number("rest", "ambience");
    EXPECT_GT(next, end);
    EXPECT_LE(next - end, 8000);
    // Polling, a pass every millisecond; resting, far fewer.
    EXPECT_GT(p.Number("rest", "presents"), IDLE_SECONDS * 1900);
    EXPECT_LT(r.Number("rest", "presents"), IDLE_SECONDS * 1000);
}

// From a slow drive the CD is served at its own times while the loop rests:
// music asked for while other music is being read, or after it was read,
// starts at the same frame as it does polling.
TEST(GameAtRestWithInput, MusicAskedForFromASlowCDSoundsAsItWouldPolling)
{
    for (TRestScreen where : {REST_CD_CHANGE, REST_CD_AFTER}) {
        SCOPED_TRACE(REST_SCREEN_NAMES[where]);
        const bool after = where == REST_CD_AFTER;
        TGame polled(TGame::InstalledMinimum, after ? "after_polled" : "change_polled");
        TGame rested(TGame::InstalledMinimum, after ? "after_rested" : "change_rested");
        ASSERT_TRUE(polled.Ready && rested.Ready) << polled.Why;
        const auto [p, r] = PolledAndRested(polled, rested, [where](bool watched) { MusicChild(where, watched, 15); });
        EXPECT_ROW(r, "asked", {{"reading", !after}});
        EXPECT_ROW(r, "rest", "playing=1");
        EXPECT_GT(r.Number("rest", "loudness"), 100);
        ExpectAsPolled(r, p, {"asked", "rest"}, {"us", "clock", "screen", "sound", "frames", "heard"});
    }
}

// Asked for long after the last transfer, the CD's service time has come:
// the first pass reads the request's first piece (the stream buffer's bytes
// of the installer's settings) at once, then one every 476 units, 480 at the
// clock's steps of 8; the read after the last whole piece ends the file and
// starts the music at volume 0. Its fade-in's first step, 50 units on (56),
// makes it heard: at 960 units a second of the mix. Were the first piece read
// a service time later, it would be heard 480 units late.
TEST(GameAtRestWithInput, MusicAskedForFromASlowCDIsReadAtOnceAfterAQuietTime)
{
    TGame game(TGame::InstalledMinimum);
    ASSERT_TRUE(game.Ready) << game.Why;
    const TReport rep = game.Run([] { MusicChild(REST_CD_AFTER, false, 7); });
    // Line 2 of the installed settings: the CD's rate, the stream buffer's bytes, its time.
    std::ifstream cfg(game.Dir / "vv.cfg");
    std::string line;
    std::getline(cfg, line);
    long rate = 0, piece = 0;
    cfg >> rate >> piece;
    ASSERT_GT(piece, 0) << "no stream buffer in " << (game.Dir / "vv.cfg");
    const long bytes = long(fs::file_size(gamerun::BuildDir() / "cd" / "music" / kAskedMusic));
    const long service = (kSlowBufferMs - 24 + 7) / 8 * 8, fadeStep = 56;
    const long started = bytes / piece * service;
    EXPECT_ROW(rep, "asked", "reading=0");
    EXPECT_ROW(rep, "rest", {{"heard", (started + fadeStep) * 1000 / 960}});
}

// ---- with the player's input between the rests -----------------------------------------

constexpr int16_t US = 162, GERMANY = 58, FRANCE = 53;

// The steps of the player, each ended by a Ctrl+Q, which ends the loop
// there; the next step's loop goes on from the same state.
struct TStep {
    const char* Name;
    std::string Input;
};

std::vector<TStep> Steps(const std::string& germany, const std::string& corner, const std::string& france)
{
    using gameplay::Wait;
    return {
        {"resting on Germany, not yet a quarter second", Wait(10) + germany + Wait(240)},
        {"past the quarter second", Wait(30)},
        {"a press", "press\n" + Wait(50) + "release\n" + Wait(300)},
        {"the left edge, past a clock step", gameplay::Move(2, 200) + Wait(1500)},
        {"back on the map, off the box's widened zone", france + Wait(5)},
        {"the host corner", corner + Wait(300)},
        {"back on the map, on France", france + Wait(300)},
        {"three seconds of rest", Wait(3000)},
        {"six popularity notices queued", Wait(20)},
    };
}

void StepsChild(bool watched)
{
    worldsetup::StartGame(fs::current_path());
    worldsetup::NewWorld(19930101);
    GameState.ClockSpeed = 1;
    JumpToEntrance();
    MapsJumpPoint_CLICK(nullptr);
    int gx = 0, gy = 0, fx = 0, fy = 0, hx = 0, hy = 0;
    const bool found = gameplay::LongestRunMiddle(GERMANY, &gx, &gy) && gameplay::LongestRunMiddle(FRANCE, &fx, &fy) &&
                       gameplay::HostCornerPoint(&hx, &hy);
    Row("points").Set("found", found).Set("france", std::to_string(fx) + "," + std::to_string(fy));
    if (!found) return;
    if (watched) Plat_AddPollHook(Watching);
    const std::vector<TStep> steps = Steps(gameplay::Move(gx, gy), gameplay::Move(hx, hy), gameplay::Move(fx, fy));
    const uint64_t t0 = Plat_NowMicros();
    const int32_t seconds0 = GameState.GameSeconds;
    for (const TStep& s : steps) {
        // The notices a month's end queues: no change of popularity waits,
        // so they show nothing; one is taken a pass.
        if (&s == &steps.back())
            for (int i = 0; i < 6; ++i) QueueVoiceMessage(nullptr, VOICE_POPULARITY, 0, 0, 0, 0);
        gameplay::LoopUntilCtrlQ(s.Input);
        Row(s.Name)
            .Set("us", Plat_NowMicros() - t0)
            .Set("clock", SOSClock)
            .Set("hours", (GameState.GameSeconds - seconds0) / 3600)
            .Set("hover", GameState.HoverCountry)
            .Set("pointer", GameState.PointerCountry)
            .Set("current", GameState.CurrentCountry)
            .Set("active", GameState.CrosshairActive)
            .Set("drawn", GameState.CrosshairDrawn)
            .Set("crosshair", std::to_string(GameState.CrosshairX) + "," + std::to_string(GameState.CrosshairY))
            .Set("box", AIDBOX_AidWindowShown)
            .Set("host", VirtualHostOpen)
            .Set("running", GameState.ClockIsRunning)
            .Set("pixels", Pixels())
            .Set("pointerAt", std::to_string(GameState.PointerX) + "," + std::to_string(GameState.PointerY))
            .Set("queue", VOICE_QueueCount)
            .Set("clockDue", TIMER_Slots[TIMER_CLOCK_SLOT])
            .Set("hoverDue", TIMER_Slots[0]) // the hover timer
            .Set("busy", MainLoopWake().Busy);
    }
}

TEST(GameAtRestWithInput, GoesStepByStepAsItWouldGoPolling)
{
    TGame polled(TGame::GameDir, "polled"), rested(TGame::GameDir, "rested");
    ASSERT_TRUE(polled.Ready && rested.Ready) << polled.Why;
    const auto [p, r] = PolledAndRested(polled, rested, StepsChild);
    ASSERT_ROW(r, "points", "found=1");
    std::vector<std::string> names;
    for (const TStep& s : Steps("", "", "")) names.push_back(s.Name);
    ExpectAsPolled(r, p, names);
    const auto step = [&](int n) { return names[size_t(n - 1)]; };
    // A country is lit only after the pointer rested on it a quarter
    // second; the player's own country is the one selected at the start.
    EXPECT_ROW(r, step(1), {{"hover", -1}, {"current", US}});
    EXPECT_ROW(r, step(2), {{"hover", GERMANY}, {"pointer", GERMANY}});
    // The press on the lit country selects it; the hover marks go.
    EXPECT_ROW(r, step(3), {{"current", GERMANY}, {"hover", -1}, {"pointer", -1}});
    // The left edge opens the command box, stops the clock and puts the
    // cursor back in place of the crosshair.
    EXPECT_ROW(r, step(4), "box=1|running=0|active=0|drawn=0");
    // Back on the map the box closes and gives the clock back, whose step
    // came due while the box was open: it steps at once; with no move after,
    // the crosshair comes on and is drawn where the pointer is.
    EXPECT_EQ(r.Number(step(5), "hours"), r.Number(step(4), "hours") + 1);
    EXPECT_ROW(r, step(5), {{"box", 0}, {"running", 1}, {"active", 1}, {"drawn", 1},
                            {"crosshair", r("points", "france")}});
    // The host corner opens the host panel, off the map: no crosshair.
    EXPECT_ROW(r, step(6), "host=1|active=0");
    // Back on the map the panel closes and France is lit after its rest.
    EXPECT_ROW(r, step(7), {{"host", 0}, {"hover", FRANCE}, {"current", GERMANY}, {"drawn", 1}});
    // The clock runs a game hour a real second while nothing else happens:
    // three more hours in the last three seconds.
    EXPECT_EQ(r.Number(step(8), "hours") - r.Number(step(7), "hours"), 3);
    // The voice queue takes one notice a pass, a pass a millisecond: the
    // six are gone within the twenty milliseconds.
    EXPECT_ROW(r, step(9), "queue=0");
}

} // namespace
