// The action cinematics on the headless machine: each plays its films to the
// frame it should end on, starts its sounds through the films' frame events,
// and gives the screen back; missing sounds and films are left out without a
// crash; and every media file the executors and the cinematics name is in
// the built game and CD directories.
#include "engine/media_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "shell/ACTCINE.h"
#include "engine/timers.h"
#include "platform/framebuf.h"
#include "platform/headless.h"
#include "platform/crand.h"
#include "platform/fatal.h"
#include "platform/mw_input.h"
#include "engine/INIT.h"
#include "engine/INTRFAC5.h"
#include "shell/gamestate.h"
#include "shell/screenmedia.h"

#include <sys/stat.h>

using namespace media_test;

namespace {

int32_t g_maxActive;
void TrackSamples()
{
    int32_t n = SOS_ActiveSampleCount(SOSUI_DriverHandle);
    if (n > g_maxActive)
        g_maxActive = n;
}

// A key press once the screen shows a given colour at a given place (the
// frame of a fixture film that is on screen).
int g_keyX, g_keyY;
uint8_t g_keyColour;
bool g_keySent;
void KeyOnColour()
{
    if (!g_keySent && MW_ScreenPixels[size_t(g_keyY) * MW_SCREEN_W + g_keyX] == g_keyColour) {
        g_keySent = true;
        Headless_Key(0x011B);
    }
}

constexpr int W = 16, H = 12;
// Frame k of every fixture film is one flat colour, so the screen tells
// which frame was shown last.
uint8_t FrameColour(int k) { return uint8_t(10 + k); }

class ActCine : public MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        ASSERT_EQ(MW_InitGraphics(0), 0);
        GameState = TGameState{};
        GameConfig = TGameConfig{};
        FLC_AllowSkip = 1;
        CurFlic = nullptr;
        std::filesystem::create_directories(dir_ + "/cinema");
        for (int i = 0; i < 256; i++)
            pal_[size_t(3 * i)] = uint8_t(i);
        g_maxActive = 0;
        g_keySent = true;
        Plat_AddPollHook(TrackSamples);
    }
    void TearDown() override
    {
        Plat_RemovePollHook(TrackSamples);
        Plat_RemovePollHook(KeyOnColour);
        MediaTest::TearDown();
    }
    // Frame k in colour base + k.
    void Film(const char* name, int frames, int base = 10)
    {
        std::vector<flcfile::Bytes> f;
        for (int k = 0; k < frames; k++)
            f.push_back(flcfile::Bytes(size_t(W) * H, uint8_t(base + k)));
        WriteFile(Path(std::string("cinema/") + name), flcfile::WriteFlc(W, H, f, &pal_, 20));
    }
    void Sound(const char* name, size_t samples = 4410) { WriteFile(Path(std::string("cinema/") + name), EncodeCmp(Tone(samples))); }
    void AllMedia()
    {
        Film("cinhr.flc", 12);
        Film("cinasdag.flc", 8);
        Film("cinasgun.flc", 8);
        Film("cinaspoi.flc", 4);
        Film("cincoup.flc", 10);
        Film("cinesp1.flc", 6);
        Film("cinesp2.flc", 7);
        Film("cinsab.flc", 110);
        Film("cinsurgs.flc", 80);
        Film("cinpnuk1.flc", 24);
        Film("cinpnuk2.flc", 8);
        Film("cinpnuk3.flc", 40);
        Film("us_nuke.flc", 40);
        for (const char* s : {"cinhr.cmp", "cinasldr.cmp", "cincoup.cmp", "cinesp1.cmp", "cinesp2.cmp", "cinsab1.cmp",
                              "cinsab2.cmp", "cinsab3.cmp", "cinsurg2.cmp", "cinsurgs.cmp", "cinpren.cmp",
                              "cinpren2.cmp", "nukeus1.cmp", "nukeus2.cmp", "nukeus3.cmp"})
            Sound(s);
    }
    uint8_t At(int x, int y) const { return MW_ScreenPixels[size_t(y) * MW_SCREEN_W + x]; }
    // The pixel where a centred fixture film draws.
    uint8_t Centre() const { return At(320 - W / 2, 240 - H / 2); }
    // A key as soon as the centred film shows the given colour.
    void KeyAtCentre(uint8_t colour)
    {
        g_keyX = 320 - W / 2;
        g_keyY = 240 - H / 2;
        g_keyColour = colour;
        g_keySent = false;
        Plat_AddPollHook(KeyOnColour);
    }
    flcfile::Palette pal_ = RampPalette();
};

// Each cinematic with the return flag clear ends on its film's last frame
// (the screen is not given back) and has started sounds on the way.
TEST_F(ActCine, EachCinematicEndsOnItsLastFrameWithItsSounds)
{
    AllMedia();
    struct Case {
        const char* name;
        void (*play)();
        bool centred;
        uint8_t lastFrame;
    } cases[] = {
        {"HumanRights", [] { HumanRights(0); }, false, FrameColour(11)},
        {"CoupCinematic", [] { CoupCinematic(0); }, false, FrameColour(9)},
        {"Espionage", [] { Espionage(0); }, true, FrameColour(6)},
        {"Sabotage", [] { Sabotage(0); }, false, FrameColour(102)},
        {"SurgStrike", [] { SurgStrike(0); }, true, FrameColour(79)},
        {"Nuke abroad", [] { NuclearStrikeCinematic(0, 129, 1.0e6); }, true, FrameColour(39)},
        {"Nuke on the U.S.", [] { NuclearStrikeCinematic(0, US_COUNTRY, 1.0e6); }, true, FrameColour(39)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
        g_maxActive = 0;
        c.play();
        EXPECT_EQ(c.centred ? Centre() : At(0, 0), c.lastFrame);
        EXPECT_GT(g_maxActive, 0);
        EXPECT_EQ(DBASE_PlayCount, 0) << "every local sample is stopped";
        EXPECT_EQ(GameState.StatusHelpOn, 1);
    }
}

// The assassination draws one of three scenes; the poison scene shows only
// its first frame, the others run their two rounds to the last frame.
TEST_F(ActCine, AssassinationShowsOneOfItsThreeScenes)
{
    AllMedia();
    std::set<uint8_t> seen;
    for (int i = 0; i < 24; i++) {
        std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
        g_maxActive = 0;
        AssassinationCinematic(0);
        seen.insert(At(0, 0));
        EXPECT_GT(g_maxActive, 0);
    }
    // The dagger and rifle films end on their ring frame (frame 0 again, the
    // loop's second round); the poison still is frame 0 as well.
    EXPECT_EQ(seen, std::set<uint8_t>{FrameColour(0)});
}

// With the return flag set, the screen, palette and the background
// animation's state come back.
TEST_F(ActCine, ReturnFlagGivesTheScreenBack)
{
    AllMedia();
    for (int i = 0; i < 640 * 480; i += 7)
        MW_ScreenPixels[i] = 77;
    TMwPaletteEntry before[256];
    for (int i = 0; i < 256; i++)
        before[i] = {uint16_t(i << 8), uint16_t((255 - i) << 8), uint16_t((i / 2) << 8)};
    MW_WritePalette(0, 256, before);
    HumanRights(1);
    EXPECT_EQ(MW_ScreenPixels[0], 77);
    EXPECT_EQ(MW_ScreenPixels[7 * 100], 77);
    EXPECT_EQ(MW_ScreenPixels[1], 0);
    TMwPaletteEntry after[256];
    MW_ReadPalette(0, 256, after);
    EXPECT_EQ(after[200].red >> 8, 200);
    EXPECT_EQ(after[200].green >> 8, 55);
}

// The music that played before a film plays again after it when the film
// gives the screen back, asked for again with everything it was asked for
// with: type 2, its folder and file, and a fade of 0.5 s in 10 steps (the
// accusation room's, unlike the screens' 1.0 s in 20). Without the return
// flag it stays stopped. Before any music was asked for there is none to
// start again.
TEST_F(ActCine, TheMusicBeforeAFilmPlaysAgainWhenTheFilmGivesTheScreenBack)
{
    AllMedia();
    std::filesystem::create_directories(dir_ + "/music");
    WriteFile(Path("music/theme.cmp"), EncodeCmp(Tone(88200)));
    struct stat theme {};
    ASSERT_EQ(::stat(Path("music/theme.cmp").c_str(), &theme), 0);
    // The stream's file is the theme's.
    auto playsTheme = [&] {
        struct stat st {};
        return SOSUI_Stream.Playing && SOSUI_Stream.File && ::fstat(::fileno(SOSUI_Stream.File), &st) == 0 &&
               st.st_ino == theme.st_ino && st.st_dev == theme.st_dev;
    };
    GameState.MusicOn = 1;
    MUSIC_LastFadeSteps = -999; // as the game starts: nothing asked for yet
    HumanRights(1);
    EXPECT_FALSE(SOSUI_Stream.Playing) << "no music was asked for before";

    StartSoundStream(2, "music\\", "theme.cmp", 0.5f, 10);
    ASSERT_TRUE(playsTheme());
    for (uint8_t back : {1, 0}) {
        SCOPED_TRACE(int(back));
        HumanRights(back);
        EXPECT_EQ(playsTheme(), back == 1);
        EXPECT_EQ(MUSIC_LastType, 2);
        EXPECT_STREQ(MUSIC_LastDir, "music\\");
        EXPECT_STREQ(MUSIC_LastFile, "theme.cmp");
        EXPECT_FLOAT_EQ(MUSIC_LastFadeSeconds, 0.5f);
        EXPECT_EQ(MUSIC_LastFadeSteps, 10);
    }
    StopSoundStream(0, 0);
    MUSIC_LastFadeSteps = -999;
}

// A skip during the first espionage film goes straight to the closing steps:
// the second film is never shown.
TEST_F(ActCine, SkipInFirstEspionageFilmEndsTheScene)
{
    Film("cinesp1.flc", 60);
    Film("cinesp2.flc", 7, 200);
    KeyAtCentre(FrameColour(5));
    Espionage(0);
    EXPECT_TRUE(g_keySent);
    uint8_t shown = Centre();
    EXPECT_GE(shown, FrameColour(5));
    EXPECT_LT(shown, FrameColour(59)) << "the first film was cut short, the second never shown";
}

// Missing sounds are left out: the films still play to their end, no frame
// event names sample 255, nothing crashes.
TEST_F(ActCine, MissingSoundsAreLeftOut)
{
    Film("cinhr.flc", 12);
    Film("cinsab.flc", 110);
    Film("cinsurgs.flc", 80);
    Film("cinpnuk1.flc", 24);
    Film("cinpnuk2.flc", 8);
    Film("cinpnuk3.flc", 40);
    HumanRights(0);
    EXPECT_EQ(At(0, 0), FrameColour(11));
    Sabotage(0);
    EXPECT_EQ(At(0, 0), FrameColour(102));
    SurgStrike(0);
    EXPECT_EQ(Centre(), FrameColour(79));
    NuclearStrikeCinematic(0, 5, 1000);
    EXPECT_EQ(Centre(), FrameColour(39));
    EXPECT_EQ(g_maxActive, 0);
}

// A film that does not open ends the scene through its closing steps; with
// sound switched off nothing is loaded either.
TEST_F(ActCine, MissingFilmsEndTheSceneQuietly)
{
    Sound("cinhr.cmp");
    Sound("cincoup.cmp");
    Sound("nukeus1.cmp");
    for (auto play : {+[] { HumanRights(1); }, +[] { CoupCinematic(1); }, +[] { Espionage(1); }, +[] { Sabotage(1); },
                      +[] { SurgStrike(1); }, +[] { AssassinationCinematic(1); },
                      +[] { NuclearStrikeCinematic(1, US_COUNTRY, 5); }, +[] { NuclearStrikeCinematic(1, 3, 5); }})
        play();
    EXPECT_EQ(DBASE_PlayCount, 0);
    AllMedia();
    DBASE_SoundOn = 0;
    CoupCinematic(0);
    EXPECT_EQ(At(0, 0), FrameColour(9));
    EXPECT_EQ(g_maxActive, 0);
    DBASE_SoundOn = 1;
}

// The death toll: negative deaths count as positive, zero deaths never
// count and show "0 Dead" once the film has stopped.
TEST_F(ActCine, DeathCounterShowsTheExactToll)
{
    AllMedia();
    struct Case {
        double deaths;
        const char* text;
    } cases[] = {{0, "0 Dead"}, {-2500, nullptr}, {1.0e6, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deaths);
        ACT_LastCounterText[0] = 0;
        NuclearStrikeCinematic(0, 40, c.deaths);
        char expect[48];
        char number[40];
        FormatScaledNumber(c.deaths < 0 ? -c.deaths : c.deaths, number);
        std::snprintf(expect, sizeof expect, "%s Dead", number);
        EXPECT_STREQ(ACT_LastCounterText, expect);
        if (c.text) {
            EXPECT_STREQ(ACT_LastCounterText, c.text);
        }
    }
}

// Human rights: after its film the scene holds its sound 5.0 s, stops it
// and waits 0.5 s more, so it lasts at least 5500 units beyond the film.
TEST_F(ActCine, HumanRightsHoldsFiveAndAHalfSecondsAfterItsFilm)
{
    AllMedia();
    uint32_t t = SOSClock;
    HumanRights(0);
    EXPECT_GE(SOSClock - t, 5000u + 500u);
}

// The toll stands centred on (300, 400), its top row at 400, in colour 164
// for a strike on the United States and 245 for any other victim.
TEST_F(ActCine, TheTollIsDrawnInTheVictimsColourUnderTheFilm)
{
    AllMedia();
    const struct {
        int16_t victim;
        uint8_t colour;
    } cases[] = {{US_COUNTRY, 164}, {40, 245}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.victim);
        NuclearStrikeCinematic(0, c.victim, 300);
        int x1 = MW_SCREEN_W, x2 = -1, y1 = MW_SCREEN_H, y2 = -1;
        for (int y = 0; y < MW_SCREEN_H; ++y)
            for (int x = 0; x < MW_SCREEN_W; ++x)
                if (At(x, y) == c.colour) {
                    x1 = std::min(x1, x);
                    x2 = std::max(x2, x);
                    y1 = std::min(y1, y);
                    y2 = std::max(y2, y);
                }
        ASSERT_GE(x2, 0) << "no text in the colour";
        EXPECT_LT(x1, 300);
        EXPECT_GT(x2, 300);
        EXPECT_LE(std::abs((x1 + x2) / 2 - 300), 8) << x1 << ".." << x2;
        EXPECT_GE(y1, 400);
        EXPECT_LT(y1, 400 + 8) << "the text hangs from row 400";
        EXPECT_LT(y2, 400 + 40);
    }
}

// A skip during the frame-33 playback stops the film at once; the counter
// still shows the toll and the scene ends.
TEST_F(ActCine, SkipAtTheLastNukeFilmStillShowsTheToll)
{
    Film("cinpnuk3.flc", 200);
    Film("us_nuke.flc", 40, 220);
    Sound("nukeus1.cmp", 22050 * 30);
    Sound("nukeus2.cmp");
    Sound("nukeus3.cmp", 22050 * 30);
    // Frame 10 of the second film, before its frame 33.
    KeyAtCentre(220 + 10);
    ACT_LastCounterText[0] = 0;
    NuclearStrikeCinematic(0, US_COUNTRY, 300);
    EXPECT_TRUE(g_keySent);
    EXPECT_EQ(std::string(ACT_LastCounterText), "300 Dead");
    EXPECT_GE(Centre(), 220 + 10);
    EXPECT_LE(Centre(), 220 + 12) << "the film stopped at once";
}

// ---------------------------------------------------------------------------
// What a scene does over time, seen from the poll hook at every step: the
// film's frames at one pixel, palette entry 255 (red 255 before the scene and
// in every fixture film), the sounds started and the master volume.

struct TSceneLog {
    int X = 0, Y = 0;
    uint8_t Pixel = 0;
    uint32_t FirstFrame = 0, LastFrame = 0; // when a film frame (colour >= 10) was first / last put up
    bool FilmSeen = false;
    std::vector<std::pair<uint32_t, uint8_t>> Reds; // each change of entry 255's red
    uint8_t Red = 255;
    uint32_t LastSound = 0; // the last step a sample was heard
    std::map<int32_t, std::pair<int32_t, uint8_t>> Starts; // serial -> (decoded bytes, pixel when started)
    std::vector<std::pair<uint32_t, int32_t>> Volumes; // each change of the master volume
    int32_t Volume = 0;
    bool HelpWhilePlaying = false, PointerWhilePlaying = false;
    std::set<uint8_t> Colours;   // every colour shown at the pixel
    uint8_t RedAtFirstFrame = 0; // entry 255's red when the first frame went up
    std::map<uint8_t, uint32_t> FirstSeen; // colour -> when first shown
};
TSceneLog g_log;

void LogScene()
{
    TSceneLog& l = g_log;
    const uint32_t t = SOSClock;
    uint8_t px = MW_ScreenPixels[size_t(l.Y) * MW_SCREEN_W + l.X];
    if (px != l.Pixel) {
        l.Pixel = px;
        l.Colours.insert(px);
        l.FirstSeen.emplace(px, t);
        if (px >= 10) {
            if (!l.FilmSeen) {
                l.FirstFrame = t;
                TMwPaletteEntry first;
                MW_ReadPalette(255, 1, &first);
                l.RedAtFirstFrame = uint8_t(first.red >> 8);
            }
            l.FilmSeen = true;
            l.LastFrame = t;
        }
    }
    TMwPaletteEntry e;
    MW_ReadPalette(255, 1, &e);
    if (uint8_t(e.red >> 8) != l.Red) {
        l.Red = uint8_t(e.red >> 8);
        l.Reds.push_back({t, l.Red});
    }
    if (DBASE_MasterVolume != l.Volume) {
        l.Volume = DBASE_MasterVolume;
        l.Volumes.push_back({t, l.Volume});
    }
    if (SOS_ActiveSampleCount(SOSUI_DriverHandle) > 0)
        l.LastSound = t;
    for (TActiveSample* a : DBASE_ActiveSamples)
        if (a && a->SampleHandle != NULL_SAMPLE_HANDLE && !l.Starts.count(a->Serial)) {
            int32_t bytes = a->DataSlot < DBASE_DATA_SLOTS && DBASE_SampleData[a->DataSlot]
                                ? DBASE_SampleData[a->DataSlot]->Length
                                : -1;
            l.Starts[a->Serial] = {bytes, px};
        }
    if (px >= 10) {
        l.HelpWhilePlaying |= GameState.StatusHelpOn != 0;
        l.PointerWhilePlaying |= MW_CursorLevel() >= 0;
    }
}

bool* g_bgMoved = nullptr;
void WatchBackground()
{
    // Anything drawn at the background animation's place while the film runs.
    if (g_log.FilmSeen && MW_ScreenPixels[600] >= 180)
        *g_bgMoved = true;
}

std::vector<std::pair<uint32_t, std::string>> g_texts; // each toll text, when drawn
uint32_t g_frame33 = 0;
uint8_t g_pauseColour = 0; // frame 33 of the film the toll runs under
std::vector<uint8_t> g_tollFont;   // the font file the toll must be drawn in
bool g_tollInOtherFont = false;
bool IsFont(const std::vector<uint8_t>& file)
{
    const void* f = MW_GetFont();
    return f && !file.empty() && std::memcmp(f, file.data(), file.size()) == 0;
}
void WatchToll()
{
    if (ACT_LastCounterText[0] && !IsFont(g_tollFont))
        g_tollInOtherFont = true;
    if (MW_ScreenPixels[size_t(240 - H / 2) * MW_SCREEN_W + 320 - W / 2] == g_pauseColour && g_frame33 == 0)
        g_frame33 = SOSClock;
    if (ACT_LastCounterText[0] && (g_texts.empty() || g_texts.back().second != ACT_LastCounterText))
        g_texts.push_back({SOSClock, ACT_LastCounterText});
}

class ActCineLog : public ActCine {
protected:
    // The fixture films' palette, put up before each scene.
    static void RampUp()
    {
        TMwPaletteEntry p[256];
        for (int i = 0; i < 256; i++)
            p[i] = {uint16_t(i << 8), uint16_t((255 - i) << 8), uint16_t(((i * 7) & 0xFF) << 8)};
        MW_WritePalette(0, 256, p);
    }
    static uint8_t Red255()
    {
        TMwPaletteEntry e;
        MW_ReadPalette(255, 1, &e);
        return uint8_t(e.red >> 8);
    }
    void TearDown() override
    {
        Plat_RemovePollHook(LogScene);
        ActCine::TearDown();
    }
    // Logs one scene, watching the pixel at (x, y).
    void Run(void (*play)(), bool centred)
    {
        g_log = TSceneLog{};
        g_log.X = centred ? 320 - W / 2 : 0;
        g_log.Y = centred ? 240 - H / 2 : 0;
        g_log.Pixel = At(g_log.X, g_log.Y);
        g_log.Volume = DBASE_MasterVolume;
        RampUp();
        Plat_AddPollHook(LogScene);
        play();
        Plat_RemovePollHook(LogScene);
    }
    // The first change of the palette after the given time: the closing fade's first step.
    uint32_t FadeAfter(uint32_t t) const
    {
        for (const auto& r : g_log.Reds)
            if (r.first > t)
                return r.first;
        return 0;
    }
};

// A sound of n samples decodes to 2n bytes: each file of a scene has its own
// length, so the sample started tells which file it was.
constexpr size_t SoundSamples(int k) { return size_t(2000 * (k + 1)); }

// Each scene's sounds start on the frames its table gives them: the pixel
// shown when the sample starts is that frame's colour (frame k of a film of
// base b is b + k).
TEST_F(ActCineLog, EachSoundStartsOnItsFrame)
{
    const char* files[] = {"cinhr.cmp",   "cinasldr.cmp", "cincoup.cmp",  "cinesp1.cmp",  "cinesp2.cmp",
                           "cinsab1.cmp", "cinsab2.cmp",  "cinsab3.cmp",  "cinsurg2.cmp", "cinsurgs.cmp",
                           "cinpren.cmp", "cinpren2.cmp", "nukeus1.cmp",  "nukeus2.cmp",  "nukeus3.cmp"};
    for (int k = 0; k < int(std::size(files)); k++)
        Sound(files[k], SoundSamples(k));
    Film("cinhr.flc", 12);
    Film("cinasdag.flc", 8);
    Film("cincoup.flc", 10);
    Film("cinesp1.flc", 6);
    Film("cinesp2.flc", 7, 100);
    Film("cinsab.flc", 110);
    Film("cinsurgs.flc", 80);
    Film("cinpnuk1.flc", 24);
    Film("cinpnuk2.flc", 8, 100);
    Film("cinpnuk3.flc", 40, 150);
    Film("us_nuke.flc", 40, 200);
    struct Case {
        const char* name;
        void (*play)();
        bool centred;
        std::multiset<std::pair<std::string, int>> sounds; // file, colour of its frame
        std::vector<int> shown = {};                         // first and last frames of each film
    } cases[] = {
        {"HumanRights", [] { HumanRights(0); }, false, {{"cinhr.cmp", 10}}},
        {"Assassination", [] { Crt_Srand(0); AssassinationCinematic(0); }, false, {{"cinasldr.cmp", 10}}},
        {"Coup", [] { CoupCinematic(0); }, false, {{"cincoup.cmp", 10}}},
        // The first film carries the second film's sound and the other way round.
        {"Espionage", [] { Espionage(0); }, true, {{"cinesp2.cmp", 10}, {"cinesp1.cmp", 100}}, {10, 15, 100, 106}},
        {"Sabotage", [] { Sabotage(0); }, false, {{"cinsab1.cmp", 10 + 10}, {"cinsab2.cmp", 10 + 64}, {"cinsab3.cmp", 10 + 92}}},
        // One blast heard at frames 59, 64, 68 and 70.
        {"SurgStrike", [] { SurgStrike(0); }, true,
         {{"cinsurg2.cmp", 10}, {"cinsurgs.cmp", 10 + 59}, {"cinsurgs.cmp", 10 + 64}, {"cinsurgs.cmp", 10 + 68},
          {"cinsurgs.cmp", 10 + 70}}},
        {"Nuke abroad", [] { NuclearStrikeCinematic(0, 40, 300); }, true,
         {{"cinpren.cmp", 10 + 3}, {"cinpren2.cmp", 10 + 19}, {"nukeus1.cmp", 150}},
         {10, 33, 100, 107, 150, 189}}, // three films
        {"Nuke on the U.S.", [] { NuclearStrikeCinematic(0, US_COUNTRY, 300); }, true,
         {{"nukeus1.cmp", 150}, {"nukeus2.cmp", 200}, {"nukeus3.cmp", 200 + 33}},
         {150, 189, 200, 239}}, // two films
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
        Run(c.play, c.centred);
        std::multiset<std::pair<std::string, int>> heard;
        for (const auto& [serial, s] : g_log.Starts) {
            std::string file = "?";
            for (int k = 0; k < int(std::size(files)); k++)
                if (s.first == int32_t(2 * SoundSamples(k)))
                    file = files[k];
            heard.insert({file, s.second});
        }
        EXPECT_EQ(heard, c.sounds);
        for (int colour : c.shown)
            EXPECT_TRUE(g_log.Colours.count(uint8_t(colour))) << "frame colour " << colour;
        // Every sound the scene loaded is given back, the blasts' data too.
        for (int slot = 0; slot < DBASE_DATA_SLOTS; slot++)
            EXPECT_EQ(DBASE_SampleData[slot], nullptr) << "data slot " << slot;
    }
}

// The time from the film's last frame (or the end of a sound the scene
// waits for) to the closing fade: the scene's own waits. Human rights holds
// 5.0 s, stops its sound and waits 0.5 s; the dagger's film 0.5 s; the
// poison's still (its only frame) 4.5 s and then 0.5 s; the coup waits for
// its sound to end, then 0.5 s; espionage 2.0 s; sabotage closes at once;
// the surgical strike 2.0 s (its blast of frame 64 long over). Espionage
// without its second film closes at once. Each fade step waits 15 ticks
// first, so the fade shows its first step within a few dozen ticks.
TEST_F(ActCineLog, EachSceneWaitsItsOwnTimeBeforeClosing)
{
    for (const char* s : {"cinhr.cmp", "cinasldr.cmp", "cinesp1.cmp", "cinesp2.cmp", "cinsab1.cmp", "cinsab2.cmp",
                          "cinsab3.cmp", "cinsurg2.cmp", "cinsurgs.cmp"})
        Sound(s, 1000); // about 45 ms: over before each film's end
    Sound("cincoup.cmp", 22050); // one second: outlasts its film
    Film("cinhr.flc", 12);
    Film("cinasdag.flc", 8);
    Film("cinaspoi.flc", 4);
    Film("cincoup.flc", 10);
    Film("cinesp1.flc", 6);
    Film("cinesp2.flc", 7);
    Film("cinsab.flc", 110);
    Film("cinsurgs.flc", 80);
    struct Case {
        const char* name;
        void (*play)();
        bool centred;
        uint32_t wait;
        bool afterSound = false; // counted from the end of the sound
        bool fadesIn = false;    // the first frame comes up under a fade from black
        int fromColour = -1;     // counted from this frame's colour instead
        uint32_t upTo = 0;       // the bound above, when not the wait + 60
    } cases[] = {
        {"HumanRights", [] { HumanRights(0); }, false, 5500},
        // The first draw after seeding with 0 is 0, with 13 it is 22290:
        // RandomRange (1, 3) = 1 + r / 10922 gives 1 (dagger) and 3 (poison).
        {"Assassination, dagger", [] { Crt_Srand(0); AssassinationCinematic(0); }, false, 500},
        {"Assassination, poison", [] { Crt_Srand(13); AssassinationCinematic(0); }, false, 5000},
        {"Coup", [] { CoupCinematic(0); }, false, 500, true},
        {"Espionage", [] { Espionage(0); }, true, 2000},
        {"Sabotage", [] { Sabotage(0); }, false, 0},
        {"SurgStrike", [] { SurgStrike(0); }, true, 2000, false, true},
        // A blast of 5.0 s: the scene waits for the one of frame 64 to end,
        // 5.0 s after that frame, well past the 2.0 s after the film, and
        // not the one of frame 70 (the mixer is done with a sound up to a
        // buffer, about 0.23 s, before it has been heard out).
        {"SurgStrike, a long blast",
         [] {
             WriteFile("cinema/cinsurgs.cmp", EncodeCmp(Tone(110250)));
             SurgStrike(0);
         },
         true, 5000 - 250, false, true, 10 + 64, 5000 - 100},
        {"Espionage without its second film",
         [] {
             std::filesystem::remove("cinema/cinesp2.flc");
             Espionage(0);
         },
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
        Run(c.play, c.centred);
        ASSERT_TRUE(g_log.FilmSeen);
        uint32_t from = c.afterSound ? std::max(g_log.LastFrame, g_log.LastSound) : g_log.LastFrame;
        if (c.fromColour >= 0)
            from = g_log.FirstSeen[uint8_t(c.fromColour)];
        uint32_t fade = FadeAfter(from);
        ASSERT_NE(fade, 0u) << "no closing fade";
        EXPECT_GE(fade - from, c.wait);
        EXPECT_LT(fade - from, c.upTo ? c.upTo : c.wait + 60);
        EXPECT_EQ(g_log.RedAtFirstFrame < 255, c.fadesIn);
        // A sound waited for is heard to its end: the coup's second, from
        // its film's first frame.
        if (c.afterSound) {
            EXPECT_GE(g_log.LastSound - g_log.FirstFrame, 950u);
        }
    }
}

// After the toll the scene waits for the last film's sound (3.0 s, from
// the film's frame 0) to end before it closes; the assassination stops its
// sound as soon as its film is over.
TEST_F(ActCineLog, SoundsAfterTheLastFilm)
{
    Film("cinpnuk1.flc", 24);
    Film("cinpnuk2.flc", 8);
    Film("cinpnuk3.flc", 40);
    Sound("nukeus1.cmp", 22050 * 3);
    Run(+[] { NuclearStrikeCinematic(0, 40, 300); }, true);
    uint32_t fade = FadeAfter(g_log.LastFrame);
    ASSERT_NE(fade, 0u);
    EXPECT_LT(g_log.LastSound, fade) << "the sound was over before the closing fade";

    // On the U.S. the last film's sound (at its frame 33) outlasts the toll
    // of 200 steps: the scene waits for it before its closing fade.
    Film("us_nuke.flc", 40);
    Sound("nukeus3.cmp", 22050 * 4);
    Run(+[] { NuclearStrikeCinematic(0, US_COUNTRY, 300); }, true);
    fade = FadeAfter(g_log.LastFrame);
    ASSERT_NE(fade, 0u);
    EXPECT_LT(g_log.LastSound, fade) << "the U.S. strike's last sound was over before the closing fade";

    Film("cinasdag.flc", 8);
    Sound("cinasldr.cmp", 22050 * 10);
    Run(+[] { Crt_Srand(0); AssassinationCinematic(0); }, false);
    EXPECT_LT(g_log.LastSound - g_log.LastFrame, 60u);
}

// A key while the coup waits for its sound cuts the wait: the scene closes
// at once instead of after the sound's 5.0 s.
bool g_waitKeySent = false;
void KeyAfterTheFilm()
{
    if (!g_waitKeySent && g_log.FilmSeen && SOSClock > g_log.LastFrame + 300) {
        g_waitKeySent = true;
        Headless_Key(0x011B);
    }
}
TEST_F(ActCineLog, AKeyCutsTheCoupsWaitForItsSound)
{
    Film("cincoup.flc", 10);
    Sound("cincoup.cmp", 22050 * 5);
    g_waitKeySent = false;
    Plat_AddPollHook(KeyAfterTheFilm);
    Run(+[] { CoupCinematic(0); }, false);
    Plat_RemovePollHook(KeyAfterTheFilm);
    ASSERT_TRUE(g_waitKeySent);
    uint32_t fade = FadeAfter(g_log.LastFrame);
    ASSERT_NE(fade, 0u);
    EXPECT_LT(fade - g_log.LastFrame, 300u + 100u);
}

// A film too short for a sound's frame ends the program with the scene's
// marker; without its sounds the same film plays through.
TEST_F(ActCine, AFilmTooShortForItsSoundEndsTheProgram)
{
    Film("cinsab.flc", 50);
    Sabotage(0);
    EXPECT_EQ(At(0, 0), FrameColour(49));
    Film("cinsurgs.flc", 60);
    Sound("cinsurg2.cmp");
    Sound("cinsurgs.cmp");
    EXPECT_EXIT(SurgStrike(0), ::testing::ExitedWithCode(OOPS_EXIT_STATUS), "CINEMA:SURGSTRIKE\\(1\\)");
    Film("cinpnuk3.flc", 40);
    Film("us_nuke.flc", 20);
    Sound("nukeus3.cmp");
    EXPECT_EXIT(NuclearStrikeCinematic(0, US_COUNTRY, 5), ::testing::ExitedWithCode(OOPS_EXIT_STATUS),
                "CINEMA:HUMANRIGHTS\\(0\\)");
}

// Sounds of the screen that have played out still hold their sound data
// until they are cleared away; the scene clears them before it loads its
// own, so its sound is heard even when they held every free data slot.
TEST_F(ActCine, FinishedSoundsAreClearedBeforeTheScenesOwn)
{
    AllMedia();
    Sound("click.cmp", 200);
    const std::string click = Path("cinema/click.cmp");
    for (int i = DBASE_FIRST_AUTO_SLOT; i < DBASE_DATA_SLOTS; i++) {
        TSampleHandle h;
        ClearSampleHandle(&h);
        LoadSample(&h, 1, click.c_str(), 0, 1, SF_FREESAMPLE | SF_FREEDATA);
    }
    int held = 0;
    for (int i = DBASE_FIRST_AUTO_SLOT; i < DBASE_DATA_SLOTS; i++)
        held += DBASE_SampleData[i] != nullptr;
    ASSERT_EQ(held, DBASE_DATA_SLOTS - DBASE_FIRST_AUTO_SLOT);
    Headless_StepMillis(50); // long enough for 200 samples to play out
    g_maxActive = 0;
    HumanRights(0);
    EXPECT_GT(g_maxActive, 0) << "the scene's sound was heard";
}

// The surgical strike opens its film with FLC setting 0, not another.
TEST_F(ActCine, SurgStrikeOpensItsFilmWithSettingZero)
{
    AllMedia();
    for (int i = 1; i < 5; i++)
        GameConfig.FlicSettings[i].LoadMode = 99; // no such mode: nothing opens
    SurgStrike(0);
    EXPECT_EQ(Centre(), FrameColour(79));
}

// Human rights stops its sound 5.0 s after its film, however long the sound.
TEST_F(ActCineLog, HumanRightsStopsItsSoundFiveSecondsAfterItsFilm)
{
    Film("cinhr.flc", 12);
    Sound("cinhr.cmp", 22050 * 10);
    Run(+[] { HumanRights(0); }, false);
    ASSERT_TRUE(g_log.FilmSeen);
    EXPECT_GE(g_log.LastSound - g_log.LastFrame, 5000u);
    EXPECT_LT(g_log.LastSound - g_log.LastFrame, 5000u + 60u);
}

// The surgical strike frees only the blast's sound data it loaded itself:
// without its film, or with sound off, sound data of others stays; with
// slot 0 taken by another sound the blasts still find a free slot and
// are heard.
TEST_F(ActCine, SurgStrikeFreesOnlyItsOwnBlast)
{
    Sound("cinsurgs.cmp");
    Sound("other.cmp");
    std::string other = Path("cinema/other.cmp");
    ASSERT_EQ(LoadSoundData(0, 1, other.c_str(), 0), 0);
    SurgStrike(0); // no film
    EXPECT_NE(DBASE_SampleData[0], nullptr);
    Film("cinsurgs.flc", 80);
    DBASE_SoundOn = 0;
    SurgStrike(0);
    DBASE_SoundOn = 1;
    EXPECT_NE(DBASE_SampleData[0], nullptr);
    g_maxActive = 0;
    SurgStrike(0);
    EXPECT_GT(g_maxActive, 0) << "the blasts were heard";
    EXPECT_NE(DBASE_SampleData[0], nullptr);
    FreeSoundData(0, 1);
}

// The frame every scene shares, on human rights: the palette fades out in 32
// steps before the film and again after it, the volume falling with the
// picture and then put back; the status-line help is off, the pointer hidden
// and the background animation paused while the film plays. With the return
// flag the picture fades back in to the saved palette, and the pointer and
// the animation are as they were; without it the screen stays black, the
// pointer hidden once more and the animation paused.
TEST_F(ActCineLog, TheScenesFrameTakesAndGivesBack)
{
    AllMedia();
    Film("bg.flc", 30, 180);
    for (uint8_t back : {0, 1}) {
        for (int levelBefore : {0, -1}) {
            SCOPED_TRACE(testing::Message() << "return " << int(back) << ", pointer level " << levelBefore);
            GameState.StatusHelpOn = 1;
            SetMasterVolume(0x7FFF);
            while (MW_CursorLevel() < 0)
                MW_ShowCursor();
            if (levelBefore < 0)
                MW_HideCursor();
            // The screen's background animation at the top right, running.
            TFlic* bg = OpenFlic("cinema\\bg.flc", FLC_PRELOAD, 0, 0.0f);
            ASSERT_NE(bg, nullptr);
            bg->X = 600;
            bg->Y = 0;
            bg->IsPlaying = 1;
            CurFlic = bg;
            std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
            MW_ScreenPixels[300 * MW_SCREEN_W + 400] = 77;
            MW_ScreenPixels[300 * MW_SCREEN_W + 0] = 77;
            MW_ScreenPixels[479 * MW_SCREEN_W + 639] = 77;
            MW_BackColor(7); // the screen's own; the scene erases in black
            bool bgMoved = false;
            g_bgMoved = &bgMoved;
            Plat_AddPollHook(WatchBackground);
            Run(back ? +[] { HumanRights(1); } : +[] { HumanRights(0); }, false);
            Plat_RemovePollHook(WatchBackground);
            ASSERT_TRUE(g_log.FilmSeen);
            EXPECT_EQ(Red255(), back ? 255 : 0) << "the palette at the end";
            uint32_t end = std::max(g_log.LastFrame, g_log.LastSound);
            int32_t lowest = 0x7FFF, lowestBefore = 0x7FFF;
            for (const auto& v : g_log.Volumes) {
                if (v.first > end)
                    lowest = std::min(lowest, v.second);
                if (v.first < g_log.FirstFrame)
                    lowestBefore = std::min(lowestBefore, v.second);
            }
            EXPECT_LT(lowestBefore, 0x7FFF / 2) << "the volume falls with the picture before the film";
            EXPECT_LT(lowest, 0x7FFF / 2) << "the volume falls with the picture";
            if (back) {
                // The fade back in shows the fade out's last step: 64 steps
                // down, each darker than the one before.
                int down = 0;
                uint8_t red = 255;
                for (const auto& r : g_log.Reds)
                    if (r.first > end) {
                        down += r.second < red;
                        red = r.second;
                    }
                EXPECT_EQ(down, 64) << "the closing fade's steps";
            }
            EXPECT_EQ(DBASE_MasterVolume, 0x7FFF) << "and is put back";
            EXPECT_FALSE(g_log.HelpWhilePlaying);
            EXPECT_EQ(GameState.StatusHelpOn, 1);
            EXPECT_FALSE(g_log.PointerWhilePlaying);
            EXPECT_EQ(MW_CursorLevel(), back ? levelBefore : levelBefore - 1);
            EXPECT_FALSE(bgMoved) << "the background animation stood still under the film";
            EXPECT_EQ(bg->IsPlaying, back);
            for (auto [x, y] : {std::pair{400, 300}, {0, 300}, {639, 479}})
                EXPECT_EQ(At(x, y), back ? 77 : 0) << "erased in black, or given back: " << x << "," << y;
            CurFlic = nullptr;
            CloseFlic(bg);
        }
    }
    while (MW_CursorLevel() < 0)
        MW_ShowCursor();

    // Without a film the scene is its opening and closing steps: the fade
    // out before the film is seen whole, 32 steps down to black.
    std::filesystem::remove("cinema/cinhr.flc");
    Run(+[] { HumanRights(0); }, false);
    EXPECT_EQ(g_log.Reds.size(), 32u);
    EXPECT_EQ(Red255(), 0);
}

// The death toll counts up in 200 equal steps, each once 5 ticks have
// passed, from the pause at frame 33
// of the last film, to exactly the deaths: 200 deaths show 1, 2, ... 200 and
// nothing beyond. Any number of deaths above 0 (half a death as well) takes
// at least 200 x 5 ticks before the scene can close; 0 deaths do not count
// and "0 Dead" comes up only when the film has stopped. Afterwards every
// event kind is taken again.
TEST_F(ActCineLog, TheTollCountsUpInTwoHundredSteps)
{
    Film("cinpnuk1.flc", 24);
    Film("cinpnuk2.flc", 8);
    Film("cinpnuk3.flc", 40);
    Film("us_nuke.flc", 40, 100);
    // No last sound to wait for: nothing after the toll takes every event
    // kind back in its place.
    for (const char* s : {"cinpren.cmp", "cinpren2.cmp", "nukeus2.cmp"})
        Sound(s, 1000);
    // The game's fonts in the game's directory: the toll in system32, the
    // game's own vv08 back afterwards.
    auto readFile = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    };
    g_tollFont = readFile(std::string(VV_SOURCE_DIR) + "/data/fonts/system32.fnt");
    std::vector<uint8_t> gameFont = readFile(std::string(VV_SOURCE_DIR) + "/data/fonts/vv08.fnt");
    ASSERT_FALSE(g_tollFont.empty());
    ASSERT_FALSE(gameFont.empty());
    WriteFile(Path("system32.fnt"), g_tollFont);
    WriteFile(Path("vv08.fnt"), gameFont);
    struct Case {
        double deaths;
        bool counts;
        int16_t victim = 40;
    } cases[] = {{200, true}, {0.5, true}, {-0.5, true}, {0, false}, {200, true, US_COUNTRY}, {2.0e6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deaths << " deaths in " << c.victim);
        g_pauseColour = c.victim == US_COUNTRY ? 100 + 33 : 10 + 33;
        g_tollInOtherFont = false;
        g_texts.clear();
        g_frame33 = 0;
        ACT_LastCounterText[0] = 0;
        std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
        Plat_AddPollHook(WatchToll);
        static double deaths;
        static int16_t victim;
        deaths = c.deaths;
        victim = c.victim;
        Run(+[] { NuclearStrikeCinematic(0, victim, deaths); }, true);
        Plat_RemovePollHook(WatchToll);
        EXPECT_EQ(MW_GetEventMask(), MW_EVENT_ALL);
        EXPECT_FALSE(g_tollInOtherFont) << "the toll is drawn in system32";
        EXPECT_TRUE(IsFont(gameFont)) << "vv08 is the game's font again";
        if (c.deaths > 1e6) {
            // Above 1,000,000 the count is told in thousands, a shorter text
            // ("1,010 K" after "1,000,000"): the blanks under each step leave
            // nothing of a wider one beside the last.
            ASSERT_EQ(MW_SetFont(g_tollFont.data()), 0);
            const int half = MW_StringWidth(ACT_LastCounterText) / 2;
            ASSERT_EQ(MW_SetFont(gameFont.data()), 0);
            int x1 = MW_SCREEN_W, x2 = -1;
            for (int y = 400; y < 440; y++)
                for (int x = 0; x < MW_SCREEN_W; x++)
                    if (At(x, y) == 245) {
                        x1 = std::min(x1, x);
                        x2 = std::max(x2, x);
                    }
            EXPECT_GE(x1, 300 - half - 1) << ACT_LastCounterText;
            EXPECT_LE(x2, 300 + half + 1) << ACT_LastCounterText;
        }
        // Frame 33 of the last film is colour 43: the count starts there.
        const uint32_t pause = g_frame33;
        ASSERT_NE(pause, 0u);
        uint32_t fade = FadeAfter(std::max(g_log.LastFrame, g_log.LastSound));
        if (c.counts) {
            EXPECT_GE(fade - pause, 200u * 5u);
        } else {
            EXPECT_LT(fade - pause, 200u * 5u);
            ASSERT_EQ(g_texts.size(), 1u);
            EXPECT_EQ(g_texts[0].second, "0 Dead");
            EXPECT_GE(g_texts[0].first, g_log.LastFrame) << "shown once the film has stopped";
        }
        if (c.deaths == 200 && c.victim == 40) {
            // The last toll stands alone on its row: "200 Dead" in the
            // toll's font, centred on (300, 400), top row 400, colour 245,
            // on the black of the erased screen.
            std::vector<uint8_t> shown(MW_ScreenPixels + 400 * MW_SCREEN_W, MW_ScreenPixels + 440 * MW_SCREEN_W);
            std::memset(MW_ScreenPixels + 400 * MW_SCREEN_W, 0, 40 * MW_SCREEN_W);
            ASSERT_EQ(MW_SetFont(g_tollFont.data()), 0);
            MW_BackColor(0);
            MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
            DrawText(300, 400, "200 Dead", 245);
            ASSERT_EQ(MW_SetFont(gameFont.data()), 0);
            EXPECT_TRUE(std::equal(shown.begin(), shown.end(), MW_ScreenPixels + 400 * MW_SCREEN_W))
                << "the toll's row";
        }
        if (c.deaths == 200) {
            SCOPED_TRACE("the steps");
            ASSERT_EQ(g_texts.size(), 200u);
            for (size_t i = 0; i < g_texts.size(); i++)
                EXPECT_EQ(g_texts[i].second, std::to_string(i + 1) + " Dead") << i;
            // The clock moves 8 ticks a run: 5 ticks have passed at the
            // next run, 8 ticks on, for the first step as for every other.
            EXPECT_EQ(g_texts[0].first - pause, 8u) << "the first step";
            for (size_t i = 1; i < g_texts.size(); i++)
                EXPECT_EQ(g_texts[i].first - g_texts[i - 1].first, 8u) << i;
        }
    }
}

// ---------------------------------------------------------------------------
// Every media file the simulation and the cinematics ask for is built.

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The build tree of this test binary (bin/ sits beside gamedir/ and cd/).
std::string BuildDir()
{
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    std::filesystem::path p = exe.parent_path().parent_path();
    if (std::filesystem::exists(p / "gamedir") && std::filesystem::exists(p / "cd"))
        return p.string();
    return "";
}

TEST(ActMedia, EveryNamedMediaFileIsBuilt)
{
    std::string build = BuildDir();
    if (build.empty())
        GTEST_SKIP() << "no built game directory beside the test binary";
    std::string src = VV_SOURCE_DIR;
    std::set<std::string> names;
    // Names in quotes, alone or after a directory's %s: "cinhr.flc", "%ssyswarn1.cmp".
    std::regex plain("\"(?:%s)?([A-Za-z0-9_]+\\.(?:flc|cmp))\"");
    std::vector<std::string> files = {src + "/shell/ACTCINE.cpp"};
    for (auto& e : std::filesystem::directory_iterator(src + "/sim"))
        if (e.path().extension() == ".cpp")
            files.push_back(e.path().string());
    std::string all;
    for (const auto& f : files) {
        std::string text = ReadText(f);
        all += text;
        for (std::sregex_iterator it(text.begin(), text.end(), plain), end; it != end; ++it)
            names.insert((*it)[1]);
    }
    ASSERT_GE(names.size(), 29u);
    EXPECT_TRUE(names.count("syswarn1.cmp"));
    std::vector<std::string> paths;
    // The cinematics read from the cinema directory; the executors' one
    // warning voice comes from the system voices.
    for (const auto& n : names)
        paths.push_back((n == "syswarn1.cmp" ? "sysvoice/" : "cinema/") + n);
    // The Chief of Staff's confirmation clip, built as "%s%s\%saa1.cmp" from
    // the advisors directory and the code twice, for everyone in the pool.
    ASSERT_NE(all.find("%saa1.cmp"), std::string::npos);
    for (const char* code : {"orv", "ixm", "dwy", "ogw", "vos", "ewb", "elk", "saq", "yzo", "hux"})
        paths.push_back(std::string("advisors/") + code + "/" + code + "aa1.cmp");
    for (const char* root : {"gamedir", "cd"})
        for (const auto& p : paths) {
            std::string full = build + "/" + root + "/" + p;
            EXPECT_TRUE(std::filesystem::exists(full)) << full;
            EXPECT_GT(std::filesystem::exists(full) ? std::filesystem::file_size(full) : 0u, 0u) << full;
        }
}

} // namespace
