// The command-line switches and the vv.cfg and credits.dat readers.
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "shell/cabinet.h"
#include "engine/READFLC.h"
#include "shell/config.h"
#include "shell/gamestate.h"

namespace {
FILE* TextFile(const std::string& text)
{
    FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    return f;
}

struct SwitchCase {
    const char* arg;
    int result;
    void (*check)();
};
} // namespace

TEST(ParseSwitch, TableOfSwitches)
{
    const SwitchCase cases[] = {
        {"/g3", 1, [] { EXPECT_EQ(GameState.GameMode, 3); }},
        {"/G2", 1, [] { EXPECT_EQ(GameState.GameMode, 2); }},
        {"/g9", 1, [] { EXPECT_EQ(GameState.GameMode, 9); }}, // no such mode: a new world makes it 1
        {"/h", 1, [] { EXPECT_EQ(GameState.ShowRoomHotspots, 1); }},
        {"/i4", 1, [] { EXPECT_EQ(GameState.VrellPresetPosition, 4); }},
        {"/i300", 1, [] { EXPECT_EQ(GameState.VrellPresetPosition, -1); }},
        {"/m", 1, [] { EXPECT_EQ(GameState.MusicOn, 0); }},
        {"/n2", 1, [] { EXPECT_EQ(GameState.VrellPresetNumber, 2); }},
        {"/p2", 1, [] { EXPECT_EQ(GameState.VrellPresetPhase, 2); }},
        {"/p", 1, [] { EXPECT_EQ(GameState.VrellPresetPhase, 0); }}, // a missing number reads 0
        {"/t", 1, [] { EXPECT_EQ(GameState.IntrusionTimeLimit, 0); }},
        {"/x", 1, [] { EXPECT_EQ(GameState.SoundsOn, 0); EXPECT_EQ(DBASE_SoundOn, 0); }},
        {"/$", 1, [] { EXPECT_EQ(GameState.SmartDriveReadCache, 0); }},
        {"/d4", 1, [] { EXPECT_EQ(GameState.GameMode, 1); }},
        {"/s", 1, [] { EXPECT_EQ(GameState.SkipIntros, 1); EXPECT_EQ(GameState.DevDebugMenu, 0); }},
        {"/sunflowers", 1,
         [] {
             EXPECT_EQ(GameState.DevFlicTests, 1);
             EXPECT_EQ(GameState.DevScreenCapture, 1);
             EXPECT_EQ(GameState.DevPaletteViewer, 1);
             EXPECT_EQ(GameState.DevDebugMenu, 1);
             EXPECT_EQ(GameState.SkipIntros, 0);
         }},
        {"/Sunflowers", 1, [] { EXPECT_EQ(GameState.SkipIntros, 1); EXPECT_EQ(GameState.DevDebugMenu, 0); }},
        {"/c012345", 1,
         [] {
             EXPECT_EQ(ADV_CabinetFromSwitch, 1);
             for (int i = 0; i < 6; ++i) EXPECT_EQ(ADV_CabinetPoolIndex[i], i);
         }},
        {"/c01x345", 1, [] { EXPECT_EQ(ADV_CabinetFromSwitch, 0); }},
        {"/c123", 1, [] { EXPECT_EQ(ADV_CabinetFromSwitch, 0); }},
        {"/q", 1, [] { EXPECT_EQ(GameState.GameMode, 1); }},
        {"g3", -1, [] { EXPECT_EQ(GameState.GameMode, 1); }},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.arg);
        GameState = TGameState{};
        GameConfig = TGameConfig{};
        ADV_CabinetFromSwitch = 0;
        DBASE_SoundOn = 1;
        EXPECT_EQ(ParseSwitch(c.arg), c.result);
        c.check();
    }
    DBASE_SoundOn = 1;
}

// /g takes its number as it comes (a byte); /c takes six digits, each the
// pool index (0..9) of one cabinet post, and nothing else: another
// character, or the text's end before the sixth, would be an index past
// the pool of ten.
TEST(ParseSwitch, GameModeAndCabinetTexts)
{
    const uint8_t kept[6] = {4, 8, 3, 5, 1, 6}; // the cabinet when no switch sets one
    const struct {
        const char* arg;
        int mode;        // GameMode after the switch; 1 before it
        bool cabinet;    // the switch set the cabinet
        uint8_t pool[6]; // the pool indexes after the switch
    } cases[] = {
        {"/g1", 1, false, {4, 8, 3, 5, 1, 6}},
        {"/g3", 3, false, {4, 8, 3, 5, 1, 6}},
        {"/g0", 0, false, {4, 8, 3, 5, 1, 6}},
        {"/g4", 4, false, {4, 8, 3, 5, 1, 6}},
        {"/g255", 255, false, {4, 8, 3, 5, 1, 6}},
        {"/g256", 1, false, {4, 8, 3, 5, 1, 6}}, // beyond the byte: left as it was
        {"/g-1", 1, false, {4, 8, 3, 5, 1, 6}},
        {"/g", 0, false, {4, 8, 3, 5, 1, 6}},  // no number reads 0
        {"/gx", 0, false, {4, 8, 3, 5, 1, 6}}, // nor does a letter
        {"/c012345", 1, true, {0, 1, 2, 3, 4, 5}},
        {"/C987654", 1, true, {9, 8, 7, 6, 5, 4}},
        {"/c0123456", 1, true, {0, 1, 2, 3, 4, 5}}, // a seventh is not read
        {"/c01234", 1, false, {4, 8, 3, 5, 1, 6}},  // five: the sixth would be the text's end
        {"/c", 1, false, {4, 8, 3, 5, 1, 6}},
        {"/c01x345", 1, false, {4, 8, 3, 5, 1, 6}}, // 'x' - '0' = 72
        {"/c01234:", 1, false, {4, 8, 3, 5, 1, 6}}, // ':' - '0' = 10, one past the pool
        {"/c/12345", 1, false, {4, 8, 3, 5, 1, 6}}, // '/' - '0' = 255
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg);
        GameState = TGameState{};
        ADV_CabinetFromSwitch = 0;
        std::memcpy(ADV_CabinetPoolIndex, kept, sizeof kept);
        EXPECT_EQ(ParseSwitch(c.arg), 1);
        EXPECT_EQ(GameState.GameMode, c.mode);
        EXPECT_EQ(ADV_CabinetFromSwitch, c.cabinet ? 1 : 0);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(ADV_CabinetPoolIndex[i], c.pool[i]) << "post " << i;
    }
    ADV_CabinetFromSwitch = 0;
    std::memcpy(ADV_CabinetPoolIndex, kept, sizeof kept);
    GameState = TGameState{};
}

TEST(ParseSwitch, DeveloperWordIsASetting)
{
    GameState = TGameState{};
    GameConfig = TGameConfig{};
    // The word is the whole text after the slash, its switch letter included.
    std::snprintf(GameConfig.DeveloperWord, sizeof GameConfig.DeveloperWord, "%s", "secret");
    ParseSwitch("/sunflowers");
    EXPECT_EQ(GameState.DevDebugMenu, 0);
    EXPECT_EQ(GameState.SkipIntros, 1);
    ParseSwitch("/secret");
    EXPECT_EQ(GameState.DevDebugMenu, 1);
    // An empty word opens nothing.
    GameState = TGameState{};
    GameConfig.DeveloperWord[0] = 0;
    ParseSwitch("/s");
    EXPECT_EQ(GameState.DevDebugMenu, 0);
    GameConfig = TGameConfig{};
}

TEST(ParseSwitch, QuestionMarkPrintsUsageAndEnds)
{
    std::string usage;
    for (const char* line : GAME_UsageLines) usage += line;
    EXPECT_EXIT(ParseSwitch("?x"), ::testing::ExitedWithCode(0), "");
    testing::internal::CaptureStdout();
    EXPECT_EXIT(
        {
            ParseSwitch("?");
        },
        ::testing::ExitedWithCode(0), "");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(usage.substr(0, 37), "/c<######>   Cabinet Members Desired\n");
    EXPECT_NE(usage.find("/$           Turn off Smartdrive Read Caching\n"), std::string::npos);
}

TEST(ConfigFile, ReadsEveryLine)
{
    TGameConfig c;
    FILE* f = TextFile("1\n307200 20480 40\n0x0E016 1 2 3 7 1 0x220\nd:\\\n"
                       "tmp\\\nin\\\nout\\\ncin\\\nsys\\\ntr\\\nflc\\\nsnd\\\nmaps\\\nadv\\\n"
                       "2 100 1\n3 200 0\n2 300 2\n1 400 0\n\n");
    EXPECT_EQ(ReadConfigFile(f, &c), 18);
    std::fclose(f);
    EXPECT_EQ(c.InstallSize, 1);
    EXPECT_EQ(c.StreamBufferBytes, 20480);
    EXPECT_EQ(c.StreamBufferMs, 40);
    EXPECT_EQ(c.SoundCardId, 0xE016);
    EXPECT_EQ(c.SoundPort, 0x220);
    EXPECT_EQ(c.SoundIrq, 7);
    EXPECT_STREQ(c.DataDir, "d:\\");
    EXPECT_STREQ(c.TempDir, "tmp\\");
    EXPECT_STREQ(c.IntroDir, "in\\");
    EXPECT_STREQ(c.AdvisorsDir, "adv\\");
    EXPECT_EQ(c.FlicSettings[0].BufferBytes, 100);
    EXPECT_EQ(c.FlicSettings[1].LoadMode, 3);
    EXPECT_EQ(c.FlicSettings[2].BufferBytes, 50000); // not in the file
    EXPECT_EQ(c.FlicSettings[3].BufferBytes, 300);
    EXPECT_EQ(c.FlicSettings[4].BufferBytes, 400);
}

TEST(ConfigFile, HexPortWithAndWithoutPrefix)
{
    for (const char* line : {"0 0 0 0 5 1 0x220\n", "0 0 0 0 5 1 220\n"}) {
        TGameConfig c;
        FILE* f = TextFile(std::string("0\n1 2 3\n") + line);
        ReadConfigFile(f, &c);
        std::fclose(f);
        EXPECT_EQ(c.SoundPort, 0x220) << line;
    }
}

TEST(ConfigFile, BadLinesKeepTheirDefaults)
{
    TGameConfig c;
    std::string longDir(200, 'x');
    FILE* f = TextFile("one\n"                      // not a number
                       "307200 20480\n"             // too few numbers
                       "0 0 0 0 5 1 0x220 extra\n"  // too many
                       + longDir + "\n"             // longer than DataDir
                       "two words\n"                // a directory with a blank
                       "in\\\n");
    EXPECT_EQ(ReadConfigFile(f, &c), 1);
    std::fclose(f);
    TGameConfig d;
    EXPECT_EQ(c.InstallSize, d.InstallSize);
    EXPECT_EQ(c.CdRate, d.CdRate);
    EXPECT_EQ(c.StreamBufferBytes, d.StreamBufferBytes);
    EXPECT_EQ(c.SoundPort, d.SoundPort);
    EXPECT_STREQ(c.DataDir, d.DataDir);
    EXPECT_STREQ(c.TempDir, d.TempDir);
    EXPECT_STREQ(c.IntroDir, "in\\");
}

TEST(ConfigFile, NumbersTheGameCannotUseAreBadLinesAndTheFirstIsTold)
{
    const std::string good = "1\n307200 20480 40\n0x0E016 1 2 3 7 1 0x220\nd:\\\n"
                             "tmp\\\nin\\\nout\\\ncin\\\nsys\\\ntr\\\nflc\\\nsnd\\\nmaps\\\nadv\\\n"
                             "2 100 1\n3 200 0\n2 300 2\n1 400 0\n";
    struct Case {
        int line;
        const char* text;
    } cases[] = {
        {2, "307200 25601 40"},       // a transfer piece the stream's half cannot take
        {2, "307200 0 40"},           // none at all
        {2, "307200 766509056 30"},   // 731 MB
        {2, "-5 10240 30"},           // a negative rate
        {2, "307200 10240 -1"},       // a negative interval
        {15, "2 2000000000 0"},       // an animation buffer of 2 GB
        {16, "256 512000 0"},         // a load mode past its byte
        {18, "2 -1 0"},
    };
    for (const Case& c : cases) {
        std::string text, line;
        std::istringstream in(good);
        for (int n = 1; std::getline(in, line); ++n) text += (n == c.line ? std::string(c.text) : line) + "\n";
        TGameConfig cfg;
        int bad = -1;
        FILE* f = TextFile(text);
        EXPECT_EQ(ReadConfigFile(f, &cfg, &bad), 17) << c.text;
        std::fclose(f);
        EXPECT_EQ(bad, c.line) << c.text;
        EXPECT_EQ(cfg.StreamBufferBytes, c.line == 2 ? TGameConfig{}.StreamBufferBytes : 20480) << c.text;
    }
    // The largest piece that fits, and a file cut short: its first missing line.
    std::string text = good;
    text.replace(text.find("20480"), 5, "25600");
    TGameConfig cfg;
    int bad = -1;
    FILE* f = TextFile(text);
    EXPECT_EQ(ReadConfigFile(f, &cfg, &bad), 18);
    std::fclose(f);
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(cfg.StreamBufferBytes, 25600);
    f = TextFile("1\n307200 20480 40\n");
    EXPECT_EQ(ReadConfigFile(f, &cfg, &bad), 2);
    std::fclose(f);
    EXPECT_EQ(bad, 3);
}

TEST(ConfigFile, OverlongLineDoesNotSpillIntoTheNext)
{
    TGameConfig c;
    std::string huge(1000, '7');
    FILE* f = TextFile(huge + "\n1 2 3\n");
    EXPECT_EQ(ReadConfigFile(f, &c), 1);
    std::fclose(f);
    EXPECT_EQ(c.InstallSize, 0);
    EXPECT_EQ(c.CdRate, 1);
}

TEST(CreditsFile, ReadsAndRejects)
{
    TCredits cr = GAME_Credits;
    FILE* f = TextFile("32\nSILENCE\n100 4.5\ncredits\\c2.cmp\n80 3\n");
    EXPECT_EQ(ReadCreditsFile(f, &cr), 5);
    std::fclose(f);
    EXPECT_EQ(cr.FadeSteps, 32);
    EXPECT_STREQ(cr.Sound[0], "SILENCE");
    EXPECT_FLOAT_EQ(cr.Seconds[0], 4.5f);
    EXPECT_STREQ(cr.Sound[1], "credits\\c2.cmp");
    EXPECT_EQ(cr.VolumePercent[1], 80);

    // A picture that would stay for ever or a negative time, a fade of
    // absurd length: bad lines, told by number.
    for (const char* text : {"32\nSILENCE\n100 1e30\n", "32\nSILENCE\n100 -1\n", "32\nSILENCE\n100 nan\n",
                             "999999\nSILENCE\n100 4\n"}) {
        TCredits c = GAME_Credits;
        int line = 0;
        f = TextFile(text);
        ReadCreditsFile(f, &c, &line);
        std::fclose(f);
        EXPECT_EQ(line, text[0] == '9' ? 1 : 3) << text;
        if (line == 3) EXPECT_FLOAT_EQ(c.Seconds[0], GAME_Credits.Seconds[0]) << text;
        else EXPECT_EQ(c.FadeSteps, GAME_Credits.FadeSteps) << text;
    }

    TCredits bad = GAME_Credits;
    std::string longName(120, 'n');
    f = TextFile("x\n" + longName + "\nloud 4\n");
    EXPECT_EQ(ReadCreditsFile(f, &bad), 0);
    std::fclose(f);
    EXPECT_EQ(bad.FadeSteps, GAME_Credits.FadeSteps);
    EXPECT_STREQ(bad.Sound[0], GAME_Credits.Sound[0]);
}
