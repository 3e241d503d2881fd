// The advisor's gestures: clip names, the pick of a script by mood and
// lists, the asynchronous player stepped as the main loop steps it, the
// pause under dialogs, and the voice of an advisor without gestures.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "adv_fixture.h"
#include "engine/sosui.h"
#include "engine/timers.h"
#include "sectors/sectorbar.h"
#include "tools/cmpfile.h"
#include "tools/flcfile.h"

namespace {

class Gestures : public AdvWorld {
protected:
    void SetUp() override
    {
        AdvWorld::SetUp();
        char path[80];
        AdvisorTextPath(path, sizeof path, "prof", "orv");
        p = LoadAdvisor(path, 2, 't');
        ADV_CurrentAdvisor = p;
        GameState.ScreenCode = 701;
    }
    void TearDown() override
    {
        ADV_CurrentAdvisor = nullptr;
        FreeAdvisor(p);
        AdvWorld::TearDown();
    }
    // A clip of 4 x 4 frames, where the gesture player opens it.
    void WriteClipFrames(int clip, const std::vector<assetio::Bytes>& frames, int speed)
    {
        char path[160];
        GestureClipPath(p, clip, path, sizeof path);
        std::string host = path;
        for (char& c : host)
            if (c == '\\') c = '/';
        assetio::Palette pal(768, 0);
        WriteText(host, std::string());
        assetio::WriteWholeFile(host, flcfile::WriteFlc(4, 4, frames, &pal, speed));
    }
    void WriteClip(int clip, int frames)
    {
        WriteClipFrames(clip, std::vector<assetio::Bytes>(size_t(frames), assetio::Bytes(16, 3)), 10);
    }
    // A pool of one-code scripts: script i of a list waits code (list x 10 + i + 1).
    static TGesturePool* Pool(int first, int second, int third, int base)
    {
        TGesturePool* pool = new TGesturePool{};
        pool->FirstCount = first, pool->SecondCount = second, pool->ThirdCount = third;
        int n = 0;
        for (int list = 0; list < 3; list++)
            for (int i = 0; i < (list == 0 ? first : list == 1 ? second : third); i++) {
                char s[2] = {char(base + list * 5 + i + 1), 0};
                pool->Scripts[n++] = strdup(s);
            }
        return pool;
    }
    void Pools(TGesturePool* (&pools)[ADV_GESTURE_POOLS])
    {
        for (int k = 0; k < ADV_GESTURE_POOLS; k++) {
            FreeGesturePool(p->GesturePools[k]);
            p->GesturePools[k] = pools[k];
        }
    }
    // The wait code the picked script starts with (its ticks / 200).
    int Picked()
    {
        const int code = ADV_GestureScript ? int((ADV_GestureResume - SOSClock) / 200) : 0;
        ADV_GestureScript = nullptr;
        ADV_GestureResume = 0;
        return code;
    }
    TAdvisorProfile* p = nullptr;
};

TEST_F(Gestures, ClipNamesCarryTheHandsAndTheLegs)
{
    char path[160];
    GestureClipPath(p, 41, path, sizeof path);
    EXPECT_STREQ(path, "advisors\\orv\\orv41__C.flc");
    p->Handedness = 'L';
    GestureClipPath(p, 42, path, sizeof path);
    EXPECT_STREQ(path, "advisors\\orv\\orv42_LC.flc");
    // The twelve clips of both hands, and their neighbours of one.
    for (int clip = 40; clip <= 75; clip++) {
        static const std::set<int> twoHanded = {41, 47, 48, 49, 50, 52, 53, 55, 58, 60, 64, 65};
        char want[40];
        std::snprintf(want, sizeof want, "advisors\\orv\\orv%02d_%cC.flc", clip, twoHanded.count(clip) ? '_' : 'L');
        GestureClipPath(p, clip, path, sizeof path);
        EXPECT_STREQ(path, want);
    }
}

// Code 33 plays its clip once and then as many times more as it says: a
// clip of four frames with two more loops shows as long as three plays.
TEST_F(Gestures, ALoopedClipPlaysItsExtraLoops)
{
    WriteClip(40, 4);
    auto played = [&](int8_t loops) {
        const char script[] = {33, 40, char(loops), 0};
        const uint32_t before = SOSClock;
        DoGesture(p, script, 0);
        EXPECT_EQ(ADV_GestureFlic, nullptr) << "closed once played";
        return SOSClock - before;
    };
    const uint32_t once = played(0);
    ASSERT_GT(once, 0u);
    const uint32_t thrice = played(2);
    EXPECT_GT(thrice, once * 5 / 2);
    EXPECT_LT(thrice, once * 7 / 2);
}

// The interrupt clip of 20 x 10 stands 4 pixels right of the given point
// (100, 200) in a window 4 pixels wider each way, 28 x 18: above the point
// for placement 1, the clip's foot 4 above it (y 200 - 14); below it for
// placement 2 (y 204); in the screen's corner for any other.
TEST_F(Gestures, TheInterruptClipsWindowStandsByItsPoint)
{
    std::vector<assetio::Bytes> frames(2, assetio::Bytes(20 * 10, 3));
    assetio::Palette pal(768, 0);
    assetio::WriteWholeFile("advisors/orv_rupt.flc", flcfile::WriteFlc(20, 10, frames, &pal, 10));
    struct Case {
        int placement, clipX, clipY;
    } cases[] = {{1, 104, 186}, {2, 104, 204}, {0, 0, 0}};
    for (const Case& c : cases) {
        TWindow* w = ShowInterruptWindow(p, c.placement, 100, 200);
        ASSERT_NE(w, nullptr) << "placement " << c.placement;
        EXPECT_EQ(w->Head.X, c.clipX - 4) << "placement " << c.placement;
        EXPECT_EQ(w->Head.Y, c.clipY - 4) << "placement " << c.placement;
        EXPECT_EQ(w->Head.W, 28);
        EXPECT_EQ(w->Head.H, 18);
        ASSERT_NE(ADV_GestureFlic, nullptr);
        EXPECT_TRUE(ADV_GestureFlic->IsPlaying);
        CloseWindow(w);
        FreeWindow(w);
        CloseGestureFlic();
    }
}

// The codes at the edges of their ranges, as the stepped player meets them:
// 1 and 25 wait 200 and 5000 ticks, 40 and 75 play their clips, 26, 39 and
// 76 are passed over and the script ends.
TEST_F(Gestures, EachCodeAtTheEdgeOfItsRange)
{
    WriteClip(40, 3);
    WriteClip(75, 3);
    struct Case {
        int8_t code;
        uint32_t wait;
        int clip; // 0: nothing plays
    } cases[] = {{1, 200, 0}, {25, 5000, 0}, {40, 0, 40}, {75, 0, 75}, {26, 0, 0}, {39, 0, 0}, {76, 0, 0}};
    for (const Case& c : cases) {
        const char script[] = {char(c.code), 0};
        ADV_GestureResume = 0;
        StartGesture(p, script, 0);
        EXPECT_EQ(ADV_GestureResume, c.wait ? SOSClock + c.wait : 0u) << "code " << int(c.code);
        EXPECT_EQ(ADV_GestureFlic != nullptr, c.clip != 0) << "code " << int(c.code);
        EXPECT_EQ(ADV_GestureScript != nullptr, c.wait != 0 || c.clip != 0) << "code " << int(c.code);
        ADV_GestureScript = nullptr;
        ADV_GestureResume = 0;
        CloseGestureFlic();
    }
}

// Pools 1, 2 and 3 for the mood levels 0, 1 and 2: a ratio of exactly a
// third (1 of 3) is level 1, two thirds level 0.
TEST_F(Gestures, TheMoodChoosesThePools)
{
    TGesturePool* pools[ADV_GESTURE_POOLS] = {Pool(1, 0, 0, 0), Pool(1, 0, 0, 5), Pool(1, 0, 0, 10), Pool(1, 0, 0, 15),
                                             Pool(1, 0, 0, 20)};
    Pools(pools);
    p->GestureMatrix[0] = {1, 1};
    p->GestureMatrix[1] = {2, 1};
    p->GestureMatrix[2] = {3, 1};
    p->MoodMax = 3;
    const std::map<int, int> expected = {{3, 1}, {2, 1}, {1, 6}, {0, 11}};
    for (auto [mood, code] : expected) {
        p->Mood = int8_t(mood);
        PlayGesture(p, GESTURE_MOOD, GESTURE_LIST_FIRST, 0, 0);
        EXPECT_EQ(Picked(), code) << "mood " << mood;
    }
    PlayGesture(p, GESTURE_AT_REST, GESTURE_LIST_FIRST, 0, 0);
    EXPECT_EQ(Picked(), 16);
    PlayGesture(p, GESTURE_GREETING, GESTURE_LIST_FIRST, 0, 0);
    EXPECT_EQ(Picked(), 21);
}

// Mask 6 on lists of 2, 3 and 4 picks among the 7 of the second and third;
// mask 2 among the 3 of the second; a row of three pools of 3, 3 and 3
// gives each of the nine the same chance.
TEST_F(Gestures, TheMaskIncludesTheListsItNames)
{
    TGesturePool* pools[ADV_GESTURE_POOLS] = {Pool(2, 3, 4, 0), Pool(3, 0, 0, 1), Pool(3, 0, 0, 2), Pool(1, 0, 0, 3),
                                             Pool(1, 0, 0, 4)};
    Pools(pools);
    p->Mood = p->MoodMax;
    p->GestureMatrix[0] = {1, 1};
    std::map<int, int> seen;
    Crt_Srand(8);
    for (int i = 0; i < 700; i++) {
        PlayGesture(p, GESTURE_MOOD, GESTURE_LIST_SECOND | GESTURE_LIST_THIRD, 0, 0);
        seen[Picked()]++;
    }
    EXPECT_EQ(seen.size(), 7u);
    for (auto [code, n] : seen) {
        EXPECT_GE(code, 6) << "a script of the first list";
        EXPECT_NEAR(n, 100, 40) << code;
    }
    seen.clear();
    for (int i = 0; i < 300; i++) {
        PlayGesture(p, GESTURE_MOOD, GESTURE_LIST_SECOND, 0, 0);
        seen[Picked()]++;
    }
    EXPECT_EQ(seen.size(), 3u);
    p->GestureMatrix[0] = {1, 3};
    TGesturePool* three[ADV_GESTURE_POOLS] = {Pool(3, 0, 0, 0), Pool(3, 0, 0, 5), Pool(3, 0, 0, 10), Pool(1, 0, 0, 15),
                                             Pool(1, 0, 0, 20)};
    Pools(three);
    seen.clear();
    for (int i = 0; i < 900; i++) {
        PlayGesture(p, GESTURE_MOOD, GESTURE_LIST_FIRST, 0, 0);
        seen[Picked()]++;
    }
    EXPECT_EQ(seen.size(), 9u);
    for (auto [code, n] : seen) EXPECT_NEAR(n, 100, 40) << code;
}

// Codes 36, 10, 44, 45: clip 44 stops at frame 10 and stays open; clip 45
// then closes it and plays whole.
TEST_F(Gestures, TheStopFrameHoldsTheNextClipOpen)
{
    WriteClip(44, 20);
    WriteClip(45, 20);
    const char script[] = {36, 10, 44, 45, 0};
    StartGesture(p, script, 0);
    ASSERT_NE(ADV_GestureFlic, nullptr);
    EXPECT_EQ(ADV_GestureFlic->LastFrame, 10);
    EXPECT_EQ(ADV_GestureFlic->IsPlaying, 1);
    ADV_GestureFlic->IsPlaying = 0; // the idle tasks played it to its stop frame
    ServiceAdvisorGestures(0);
    ASSERT_NE(ADV_GestureFlic, nullptr);
    EXPECT_EQ(ADV_GestureFlic->LastFrame, ADV_GestureFlic->Header.Frames - 1);
    ADV_GestureFlic->IsPlaying = 0;
    ServiceAdvisorGestures(0);
    EXPECT_EQ(ADV_GestureScript, nullptr);
    EXPECT_EQ(ADV_GestureFlic, nullptr);
    EXPECT_EQ(ADV_IdleGestureDue, SOSClock + uint32_t(ADV_IdleGestureDelay));
}

// A clip that is missing is passed over: no wait for a key, and the script
// goes on at the main loop's next step.
TEST_F(Gestures, AMissingClipNeitherBlocksNorStallsTheScript)
{
    const char script[] = {70, 3, 0};
    StartGesture(p, script, 0);
    EXPECT_EQ(ADV_GestureFlic, nullptr);
    ServiceAdvisorGestures(0);
    EXPECT_NE(ADV_GestureResume, 0u) << "on to the wait";
    SOSClock = ADV_GestureResume + 1;
    ServiceAdvisorGestures(0);
    ServiceAdvisorGestures(0);
    EXPECT_EQ(ADV_GestureScript, nullptr);
}

TEST_F(Gestures, PausesNestAndTheResetEndsThem)
{
    PauseAdvisorAnimation(0);
    PauseAdvisorAnimation(0);
    PauseAdvisorAnimation(1);
    EXPECT_EQ(ADV_GesturePauseCount, -1);
    EXPECT_EQ(ADV_GesturesOn, 0);
    PauseAdvisorAnimation(255);
    EXPECT_EQ(ADV_GesturesOn, 1);
    PauseAdvisorAnimation(1);
    EXPECT_EQ(ADV_GesturePauseCount, 0) << "a resume at 0 changes nothing";
    // While paused the main loop starts no idle gesture.
    PauseAdvisorAnimation(0);
    ADV_NervousGestures = 1;
    SOSClock = ADV_IdleGestureDue + 1;
    ServiceAdvisorGestures(0);
    EXPECT_EQ(ADV_GestureScript, nullptr);
    PauseAdvisorAnimation(255);
    ADV_NervousGestures = 0;
}

// An advisor without gestures still speaks: the voice starts with the
// gesture that cannot be played.
TEST_F(Gestures, AnAdvisorWithoutGesturesIsNotMute)
{
    assetio::WriteWholeFile("voice.cmp", cmpfile::Encode(std::vector<int16_t>(22050, 1000)));
    DBASE_SoundOn = 1;
    for (TGesturePool*& pool : p->GesturePools) {
        FreeGesturePool(pool);
        pool = nullptr;
    }
    p->GesturesLoaded = 0;
    SpeakAdvisorClip("voice.cmp", 0, SF_FREESAMPLE | SF_FREEDATA);
    ASSERT_TRUE(IsSampleHandleSet(&ADV_Voice));
    EXPECT_TRUE(IsSampleDone(&ADV_Voice)) << "loaded, not started";
    PlayGesture(p, GESTURE_MOOD, GESTURE_LIST_SECOND, 1, 1);
    EXPECT_FALSE(IsSampleDone(&ADV_Voice));
    StopSample(&ADV_Voice, 0);
    ClearSampleHandle(&ADV_Voice);
}

// The label's three sizes are the first, second and third list in that
// order; the scripts follow in file order, first list first, each a count
// and that many codes kept as signed bytes.
TEST_F(Gestures, TheGestureFileFillsThePoolsListByList)
{
    for (TGesturePool*& pool : p->GesturePools) {
        FreeGesturePool(pool);
        pool = nullptr;
    }
    p->GesturesLoaded = 0;
    WriteText("advisors/orv/gest_orv.txt", "MOST OPEN: 1 2 3\n"
                                           "1 41\n2 42 43\n1 44\n3 -30 45 -1\n1 46\n2 5 47\n"
                                           "NEUTRAL: 0 0 1\n1 48\n"
                                           "MOST CLOSED: 0 0 0\n"
                                           "AT REST: 2 0 0\n1 49\n1 50\n"
                                           "GREETING: 0 1 0\n1 51\n");
    ASSERT_EQ(LoadAdvisorGestures(p), 1);
    ASSERT_EQ(p->GesturesLoaded, 1);
    const TGesturePool* open = p->GesturePools[POOL_MOST_OPEN];
    EXPECT_EQ(open->FirstCount, 1);
    EXPECT_EQ(open->SecondCount, 2);
    EXPECT_EQ(open->ThirdCount, 3);
    const std::vector<std::string> scripts = {{41}, {42, 43}, {44}, {-30, 45, -1}, {46}, {5, 47}};
    for (size_t i = 0; i < scripts.size(); i++) EXPECT_EQ(std::string(open->Scripts[i]), scripts[i]) << i;
    EXPECT_EQ(open->Scripts[6], nullptr);
    EXPECT_EQ(p->GesturePools[POOL_NEUTRAL]->ThirdCount, 1);
    EXPECT_EQ(std::string(p->GesturePools[POOL_NEUTRAL]->Scripts[0]), std::string{48});
    EXPECT_EQ(p->GesturePools[POOL_MOST_CLOSED]->FirstCount + p->GesturePools[POOL_MOST_CLOSED]->SecondCount, 0);
    EXPECT_EQ(std::string(p->GesturePools[POOL_AT_REST]->Scripts[1]), std::string{50});
    EXPECT_EQ(p->GesturePools[POOL_GREETING]->SecondCount, 1);
    EXPECT_EQ(std::string(p->GesturePools[POOL_GREETING]->Scripts[0]), std::string{51});
    // Loaded once: a later call keeps the pools it has.
    WriteText("advisors/orv/gest_orv.txt", "");
    EXPECT_EQ(LoadAdvisorGestures(p), 1);
    EXPECT_EQ(p->GesturePools[POOL_MOST_OPEN], open);
}

// Codes 34, 5, 41: with sound the voice is set to start on frame 5 of clip
// 41, a cue that waits across a wait code; without sound, and with no cue,
// the clip carries no event and the voice stays silent.
TEST_F(Gestures, TheSoundCueStartsTheVoiceOnItsFrame)
{
    WriteClip(41, 12);
    assetio::WriteWholeFile("voice.cmp", cmpfile::Encode(std::vector<int16_t>(22050, 1000)));
    DBASE_SoundOn = 1;
    const uint8_t slot = SpeakAdvisorClip("voice.cmp", 0, SF_FREESAMPLE | SF_FREEDATA);
    ASSERT_NE(slot, 255);
    auto cues = [] {
        std::vector<int> frames;
        for (int f = 0; ADV_GestureFlic && f <= ADV_GestureFlic->Header.Frames; f++)
            for (const TFrameEvent* e = ADV_GestureFlic->Frames[f].Events; e; e = e->Next)
                if (e->Opcode == FLCEV_STARTSAMPLE) frames.push_back(f);
        return frames;
    };
    const char waiting[] = {34, 5, 3, 41, 0};
    StartGesture(p, waiting, 1);
    EXPECT_EQ(ADV_GestureSoundCue, 5);
    SOSClock = ADV_GestureResume + 1;
    ServiceAdvisorGestures(0);
    ASSERT_NE(ADV_GestureFlic, nullptr);
    EXPECT_EQ(cues(), std::vector<int>{5});
    EXPECT_EQ(ADV_GestureFlic->Frames[5].Events->B, slot);
    EXPECT_EQ(ADV_GestureSoundCue, -1) << "the cue is used once";
    const char direct[] = {34, 5, 41, 0};
    StartGesture(p, direct, 0);
    ASSERT_NE(ADV_GestureFlic, nullptr);
    EXPECT_TRUE(cues().empty()) << "played without sound";
    const char plain[] = {41, 0};
    StartGesture(p, plain, 1);
    EXPECT_TRUE(cues().empty()) << "no cue in the script";
    ADV_GestureScript = nullptr;
    CloseGestureFlic();
    // The blocking player: the voice starts as the clip passes frame 5.
    DoGesture(p, direct, 0);
    EXPECT_TRUE(IsSampleDone(&ADV_Voice)) << "silent without sound";
    DoGesture(p, direct, 1);
    EXPECT_FALSE(IsSampleDone(&ADV_Voice)) << "the voice speaks";
    StopSample(&ADV_Voice, 0);
    ClearSampleHandle(&ADV_Voice);
}

// With idle gestures on, a press puts the next one off by the whole delay
// even when it was due; the blocking player's wait code 3 waits 600 ticks.
TEST_F(Gestures, APressPutsTheIdleGestureOffAndAWaitCountsTwoHundredTicksAStep)
{
    ADV_NervousGestures = 1;
    SOSClock = ADV_IdleGestureDue + 50;
    ServiceAdvisorGestures(1);
    EXPECT_EQ(ADV_GestureScript, nullptr);
    EXPECT_EQ(ADV_IdleGestureDue, SOSClock + uint32_t(ADV_IdleGestureDelay));
    ADV_NervousGestures = 0;
    const char wait[] = {3, 0};
    const uint32_t before = SOSClock;
    DoGesture(p, wait, 0);
    EXPECT_GE(SOSClock - before, 600u);
    EXPECT_LT(SOSClock - before, 800u);
}

// A sound cue for frame 50 of a clip of 12 frames cannot be bound: the stop
// names the command that opened or continued the clip, a plain clip (0),
// codes 30 to 32 (1), code 33 (2), in both players.
TEST_F(Gestures, ACueThatCannotBeBoundNamesItsCommand)
{
    WriteClip(41, 12);
    struct Case {
        std::vector<char> script;
        const char* marker;
    } cases[] = {{{34, 50, 41, 0}, "DOGESTURE\\(0\\)"},
                 {{34, 50, 30, 41, -1, 0}, "DOGESTURE\\(1\\)"},
                 {{30, 41, 3, 34, 50, 31, 6, 0}, "DOGESTURE\\(1\\)"},
                 {{30, 41, 3, 34, 50, 32, 0}, "DOGESTURE\\(1\\)"},
                 {{34, 50, 33, 41, 1, 0}, "DOGESTURE\\(2\\)"}};
    for (const Case& c : cases) {
        const char* script = c.script.data();
        EXPECT_EXIT(DoGesture(p, script, 1), ::testing::ExitedWithCode(OOPS_EXIT_STATUS), c.marker) << c.marker;
        // The stepped player meets the cue at the command it ends its step on.
        EXPECT_EXIT(
            {
                StartGesture(p, script, 1);
                for (int i = 0; i < 4 && ADV_GestureScript; i++) {
                    if (ADV_GestureFlic) ADV_GestureFlic->IsPlaying = 0;
                    ServiceAdvisorGestures(0);
                }
            },
            ::testing::ExitedWithCode(OOPS_EXIT_STATUS), c.marker)
            << c.marker;
    }
}

// An idle gesture due on an advisor whose rest pool has an empty first list
// plays nothing; the next try waits out the whole delay (7000 ticks), so
// the main loop may rest until then.
TEST_F(Gestures, AnEmptyRestListTriesAgainAfterTheWholeDelay)
{
    TGesturePool* pools[ADV_GESTURE_POOLS] = {Pool(1, 0, 0, 0), Pool(1, 0, 0, 5), Pool(1, 0, 0, 10), Pool(0, 2, 0, 15),
                                             Pool(1, 0, 0, 20)};
    Pools(pools);
    ADV_NervousGestures = 1;
    SOSClock = ADV_IdleGestureDue + 1;
    ServiceAdvisorGestures(0);
    EXPECT_EQ(ADV_GestureScript, nullptr);
    EXPECT_EQ(ADV_GestureFlic, nullptr);
    EXPECT_EQ(ADV_IdleGestureDue, SOSClock + 7000u);
    TWake wake;
    AdvisorGesturesWake(wake);
    EXPECT_FALSE(wake.Busy);
    EXPECT_TRUE(wake.Any);
    EXPECT_GE(int32_t(wake.Tick - SOSClock), 7000);
    ADV_NervousGestures = 0;
}

// The test dialog's improvised script ends at its first 0 as every script
// does: "3 0 25" waits 3 x 200 = 600 ticks and no more, where "3 25" waits
// 600 + 25 x 200 = 5600.
TEST_F(Gestures, AnImprovisedScriptEndsAtItsFirstZero)
{
    struct Case {
        const char* codes;
        uint32_t ticks;
    } cases[] = {{"3 0 25", 600}, {"3 25", 5600}, {"0 25", 0}};
    for (const Case& c : cases) {
        // The Improv Script entry at (305, 175), then OK at (110, 230).
        Script(std::string("wait 50\nclick 320 185\nwait 50\ntype ") + c.codes + "\nkey Enter\nwait 50\nclick 114 234\n");
        const uint32_t before = SOSClock;
        TestAdvisor();
        const uint32_t took = SOSClock - before;
        // The dialog itself takes about 150 ms, some 150 ticks.
        EXPECT_GE(took, c.ticks) << c.codes;
        EXPECT_LT(took, c.ticks + 600) << c.codes;
        EXPECT_TRUE(Headless_ScriptFinished());
    }
}

} // namespace

namespace {

// Clips whose frames can be told apart on the screen and in time: every
// frame of clip n is one colour, frame i of it colour base + i.
class GestureClips : public Gestures {
protected:
    void SetUp() override
    {
        Gestures::SetUp();
        // A place of the advisor's own, away from the screen's corner and
        // with x and y apart.
        p->GestureX = 123;
        p->GestureY = 77;
    }
    void TearDown() override
    {
        ADV_GestureScript = nullptr;
        CloseGestureFlic();
        Gestures::TearDown();
    }
    void WriteClip(int clip, int frames, int base, int speed = 10)
    {
        std::vector<assetio::Bytes> f;
        for (int i = 0; i < frames; i++) f.emplace_back(16, uint8_t(base + i));
        WriteClipFrames(clip, f, speed);
    }
    // The colour the clip shows at the advisor's gesture place.
    static int Shown() { return Pixel(123, 77); }
    // Ticks a blocking script takes.
    uint32_t Took(std::vector<char> script)
    {
        script.push_back(0);
        const uint32_t before = SOSClock;
        DoGesture(p, script.data(), 0);
        return SOSClock - before;
    }
    // The idle tasks step the started clip until it stops by itself.
    static void RunClipOut()
    {
        for (int i = 0; i < 100000 && ADV_GestureFlic && ADV_GestureFlic->IsPlaying; i++) {
            RunIdleTasks();
            Plat_Yield();
        }
    }
};

// Every clip stands at the advisor's gesture place: the 4 x 4 clip covers
// x 123..126 and y 77..80 and nothing beside it, in the blocking player
// and in the stepped one.
TEST_F(GestureClips, AClipIsDrawnAtTheAdvisorsGesturePlace)
{
    WriteClip(44, 8, 10);
    const char blocking[] = {30, 44, 2, 0};
    DoGesture(p, blocking, 0);
    auto covers = [](int colour) {
        for (int y = 76; y <= 81; y++)
            for (int x = 122; x <= 127; x++) {
                const bool inside = x >= 123 && x <= 126 && y >= 77 && y <= 80;
                EXPECT_EQ(Pixel(x, y), inside ? colour : 0) << x << "," << y;
            }
    };
    covers(12); // frame 2, where code 30 stopped it
    std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
    const char stepped[] = {44, 0};
    StartGesture(p, stepped, 0);
    ASSERT_NE(ADV_GestureFlic, nullptr);
    EXPECT_EQ(ADV_GestureFlic->X, 123);
    EXPECT_EQ(ADV_GestureFlic->Y, 77);
    RunClipOut();
    covers(17); // the whole clip: its last frame, 7
}

// A stop frame holds the clip there: the picture left on the screen is the
// stop frame's (frame i shows colour 10 + i, clip 45 colour 20 + i), and
// code 31 goes on from it. The blocking player (a spoken rating) and the
// stepped one (stepped by the idle tasks until the clip stops) alike.
TEST_F(GestureClips, AStopFrameHoldsTheClipThere)
{
    WriteClip(44, 8, 10);
    WriteClip(45, 8, 20);
    struct Case {
        std::vector<char> script;
        int shown;
    } cases[] = {
        {{44}, 17},                 // a plain clip plays whole: frame 7
        {{30, 44, 3}, 13},          // code 30 stops at frame 3
        {{36, 3, 44}, 13},          // code 36 stops the next plain clip at 3
        {{30, 44, 2, 31, 5}, 15},   // the clip held at 2 goes on to 5
        {{36, 2, 44, 31, 5}, 15},   // so does one held by code 36
        {{30, 44, 2, 32}, 17},      // and code 32 plays it to its end
        {{36, 3, 44, 45}, 27},      // the stop frame is for the next clip only
        {{30, 44, 3, 45}, 27},      // as is code 30's
    };
    for (const Case& c : cases) {
        std::vector<char> script = c.script;
        script.push_back(0);
        std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
        DoGesture(p, script.data(), 0);
        EXPECT_EQ(Shown(), c.shown) << "blocking, script of " << int(c.script.size()) << " codes from "
                                    << int(c.script[0]);
        EXPECT_EQ(ADV_GestureFlic, nullptr) << "closed at the script's end";
        std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
        StartGesture(p, script.data(), 0);
        for (int step = 0; step < 10 && ADV_GestureScript; step++) {
            RunClipOut();
            if (!ADV_GestureScript[0]) break; // the last clip stays open until the next step
            ServiceAdvisorGestures(0);
        }
        EXPECT_EQ(Shown(), c.shown) << "stepped, script of " << int(c.script.size()) << " codes from "
                                    << int(c.script[0]);
        ADV_GestureScript = nullptr;
        CloseGestureFlic();
    }
}

// Code 33 plays the whole clip and then k more times: the blocking player
// takes (k + 1) / 2 as long for k extra loops as for 1 (a script byte of 0
// ends the script, so 1 is the fewest a script can ask), and the stepped
// player hands its clip the k loops to play.
TEST_F(GestureClips, ALoopedClipPlaysItsExtraLoopsInBothPlayers)
{
    WriteClip(44, 8, 10, 16);
    const uint32_t twice = Took({33, 44, 1});
    ASSERT_GT(twice, 0u);
    ASSERT_EQ(twice % 2, 0u);
    for (int k : {2, 3, 5}) EXPECT_EQ(Took({33, 44, char(k)}), uint32_t(k + 1) * (twice / 2)) << k << " extra loops";
    for (int k : {1, 2, 3}) {
        const char script[] = {33, 44, char(k), 0};
        StartGesture(p, script, 0);
        ASSERT_NE(ADV_GestureFlic, nullptr);
        EXPECT_EQ(ADV_GestureFlic->LoopCount, k);
        EXPECT_EQ(ADV_GestureFlic->IsPlaying, 1);
        ADV_GestureScript = nullptr;
        CloseGestureFlic();
    }
}

// Code 35 gives the next clip command's clip its frame delay. The clip's
// own delay is 16 ticks; at 48 every delay the clip waits is 32 ticks
// longer. Clip 44 has 8 frames: played whole it waits 7 delays, one
// between two frames; stopped at frame 3, 3; continued from frame 2 to 5
// it shows frame 3 at once and waits before 4 and 5, 2; to its end, before
// 4, 5, 6 and 7, 4; the range player of code 33 waits after each of the 8
// frames and the ring frame back to the first, 9 a round, 18 for 1 extra
// loop.
TEST_F(GestureClips, TheClipSpeedIsTheNextClipsFrameDelay)
{
    WriteClip(44, 8, 10, 16);
    WriteClip(45, 8, 20, 16);
    struct Case {
        std::vector<char> script, without; // the same without code 35
        uint32_t delays;                      // delays at 48 rather than 16
    } cases[] = {
        {{35, 48, 44}, {44}, 7},
        {{35, 48, 30, 44, 3}, {30, 44, 3}, 3},
        {{30, 44, 2, 35, 48, 31, 5}, {30, 44, 2, 31, 5}, 2},
        {{30, 44, 2, 35, 48, 32}, {30, 44, 2, 32}, 4},
        {{35, 48, 44, 45}, {44, 45}, 7}, // clip 45 keeps its own delay
        {{35, 48, 33, 44, 1}, {33, 44, 1}, 18},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Took(c.script), Took(c.without) + c.delays * 32) << "script of " << int(c.script.size()) << " codes";
    // The stepped player: the clip carries the delay; it lasts for one clip.
    const char stepped[] = {35, 48, 30, 44, 2, 35, 40, 31, 5, 45, 0};
    StartGesture(p, stepped, 0);
    ASSERT_NE(ADV_GestureFlic, nullptr);
    EXPECT_EQ(ADV_GestureFlic->Header.Speed, 48);
    ADV_GestureFlic->IsPlaying = 0;
    ServiceAdvisorGestures(0);
    EXPECT_EQ(ADV_GestureFlic->Header.Speed, 40) << "code 31 takes it too";
    ADV_GestureFlic->IsPlaying = 0;
    ServiceAdvisorGestures(0);
    ASSERT_NE(ADV_GestureFlic, nullptr);
    EXPECT_EQ(ADV_GestureFlic->Header.Speed, 16) << "clip 45 at its own delay";
}

// A dialog over the office stops the clip; when the last dialog closes the
// clip plays again only if it was playing when the first one opened. A
// clip that had stopped at its stop frame stays there.
TEST_F(GestureClips, AClipStoppedForADialogPlaysAgainOnlyIfItWasPlaying)
{
    WriteClip(44, 8, 10);
    struct Case {
        const char* name;
        bool playing;         // the clip plays when the first pause comes
        std::vector<int> requests;
        std::vector<int> after; // IsPlaying after each request
    } cases[] = {
        {"playing, one dialog", true, {0, 1}, {0, 1}},
        {"stopped, one dialog", false, {0, 1}, {0, 0}},
        {"playing, a dialog over a dialog", true, {0, 0, 1, 1}, {0, 0, 0, 1}},
        {"stopped, a dialog over a dialog", false, {0, 0, 1, 1}, {0, 0, 0, 0}},
        {"playing, the reset", true, {0, 0, 255}, {0, 0, 1}},
        {"stopped, the reset", false, {0, 0, 255}, {0, 0, 0}},
        // A resume with nothing paused changes nothing.
        {"stopped, a resume alone", false, {1}, {0}},
    };
    for (const Case& c : cases) {
        const char script[] = {30, 44, 3, 0};
        StartGesture(p, script, 0);
        ASSERT_NE(ADV_GestureFlic, nullptr);
        if (!c.playing) RunClipOut();
        ASSERT_EQ(ADV_GestureFlic->IsPlaying, c.playing ? 1 : 0) << c.name;
        const int32_t frame = ADV_GestureFlic->CurFrame;
        for (size_t i = 0; i < c.requests.size(); i++) {
            PauseAdvisorAnimation(uint8_t(c.requests[i]));
            EXPECT_EQ(ADV_GestureFlic->IsPlaying, c.after[i]) << c.name << ", request " << i;
            // While it is stopped the idle tasks leave it where it is.
            for (int k = 0; k < 50 && !ADV_GestureFlic->IsPlaying; k++) {
                RunIdleTasks();
                Plat_Yield();
            }
            if (!ADV_GestureFlic->IsPlaying) {
                EXPECT_EQ(ADV_GestureFlic->CurFrame, frame) << c.name;
            }
        }
        EXPECT_EQ(ADV_GesturesOn, 1) << c.name;
        // The clip that played to its stop frame after the dialogs: the next
        // dialog finds it stopped and leaves it so.
        RunClipOut();
        PauseAdvisorAnimation(0);
        PauseAdvisorAnimation(1);
        EXPECT_EQ(ADV_GestureFlic->IsPlaying, 0) << c.name << ", the dialog after";
        EXPECT_EQ(Shown(), 13) << c.name << ": held at frame 3";
        ADV_GestureScript = nullptr;
        CloseGestureFlic();
    }
}

} // namespace
