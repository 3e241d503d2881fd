// Palette fades step by step, the master volume fading with them, and the
// cursor pattern files.
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/READFLC.h"
#include "engine/lowlevel.h"
#include "engine/sosui.h"
#include "platform/dos.h"
#include "platform/mw.h"
#include "platform/plat.h"
#include "engine/INIT.h"
#include "shell/gamestate.h"

namespace {

// Palette entries 0 and 1 (red) and the master volume after every palette
// write during a fade.
std::vector<int> g_red0, g_red1, g_volume;
uint32_t g_serial;
void WatchPalette()
{
    if (MW_PaletteSerial == g_serial) return;
    g_serial = MW_PaletteSerial;
    g_red0.push_back(MW_Palette[0].red >> 8);
    g_red1.push_back(MW_Palette[1].red >> 8);
    g_volume.push_back(DBASE_MasterVolume);
}

class Fades : public ::testing::Test {
protected:
    void SetUp() override
    {
        Plat_Shutdown();
        Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
        ASSERT_EQ(Plat_Init(), 0);
        ASSERT_EQ(MW_InitGraphics(0), 0);
        ASSERT_EQ(InitSound(SOS_DETECTED_DRIVER_ID, 0x220, 5, 5, 22050, 0, 102400, 10240), 0);
        OpenSOSClock();
        GameConfig = TGameConfig{};
        g_red0.clear();
        g_red1.clear();
        g_volume.clear();
        g_serial = MW_PaletteSerial;
    }
    void TearDown() override
    {
        Plat_RemovePollHook(WatchPalette);
        CloseSOSClock();
        ShutdownSound();
        MW_StopGraphics();
        Plat_Shutdown();
    }
};

TEST_F(Fades, FadeInReachesTheTargetExactly)
{
    uint8_t target[768] = {};
    target[0] = 255;
    target[3] = 1;
    uint32_t start = SOSClock;
    Plat_AddPollHook(WatchPalette);
    FadePaletteIn(target, 16);
    WatchPalette();
    ASSERT_EQ(g_red0.size(), 16u);
    EXPECT_EQ(g_red0.back(), 255);
    for (size_t i = 1; i < g_red0.size(); ++i) EXPECT_GE(g_red0[i], g_red0[i - 1]);
    // A component of 1 stays 0 for 15 steps and arrives in the last.
    for (size_t i = 0; i < 15; ++i) EXPECT_EQ(g_red1[i], 0) << i;
    EXPECT_EQ(g_red1[15], 1);
    // About 16 x FadeDelayTicks.
    EXPECT_GE(SOSClock - start, 16u * 15u);
    EXPECT_LT(SOSClock - start, 16u * 15u + 16u * 16u);
}

TEST_F(Fades, FadeOutToBlackWithTheVolume)
{
    uint8_t pal[768];
    for (int i = 0; i < 768; ++i) pal[i] = static_cast<uint8_t>(i);
    SetPalette8(pal);
    SetMasterVolume(32000);
    GameConfig.FadeSound = 1;
    FadePaletteOut(FadeSteps);
    TMwPaletteEntry e[256];
    MW_ReadPalette(0, 256, e);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(e[i].red | e[i].green | e[i].blue, 0) << i;
    EXPECT_EQ(DBASE_MasterVolume, 0);
    EXPECT_EQ(GameConfig.FadeSound, 0);

    // Without the flag the volume is left alone.
    SetPalette8(pal);
    SetMasterVolume(12345);
    FadePaletteOut(4);
    EXPECT_EQ(DBASE_MasterVolume, 12345);
}

TEST_F(Fades, FadeOutLowersTheVolumeAtEachStep)
{
    uint8_t pal[768];
    for (int i = 0; i < 768; ++i) pal[i] = 200;
    SetPalette8(pal);
    SetMasterVolume(32767);
    GameConfig.FadeSound = 1;
    g_serial = MW_PaletteSerial;
    Plat_AddPollHook(WatchPalette);
    FadePaletteOut(5);
    WatchPalette();
    // Step s of 5 sets (5 - s) x 32767 / 5, in whole numbers, with its
    // palette: 32767, 26213 (131068 / 5), 19660 (98301 / 5), 13106
    // (65534 / 5); the last step's 6553 gives way at once to the 0 after
    // the fade, before anything is heard of it.
    EXPECT_EQ(g_volume, (std::vector<int>{32767, 26213, 19660, 13106, 0}));
    EXPECT_EQ(g_red0.back(), 0);
    EXPECT_EQ(GameConfig.FadeSound, 0);
}

TEST_F(Fades, NoStepsMeansAtOnce)
{
    uint8_t target[768];
    for (int i = 0; i < 768; ++i) target[i] = 200;
    FadePaletteIn(target, 0);
    FadePaletteIn(target, -3);
    TMwPaletteEntry e[256];
    MW_ReadPalette(0, 256, e);
    EXPECT_EQ(e[10].green >> 8, 200);
    FadePaletteOut(0);
    MW_ReadPalette(0, 256, e);
    EXPECT_EQ(e[10].green, 0);
}

TEST_F(Fades, SavedPaletteComesBack)
{
    uint8_t pal[768];
    for (int i = 0; i < 768; ++i) pal[i] = static_cast<uint8_t>(255 - i % 256);
    SetPalette8(pal);
    SavePalette();
    EXPECT_EQ(SavedPalette[0], 255);
    EXPECT_EQ(SavedPalette[767], pal[767]);
    FadePaletteOut(2);
    RestorePalette();
    TMwPaletteEntry e[256];
    MW_ReadPalette(0, 256, e);
    EXPECT_EQ(e[0].red, 255 * 256);
}

class CursorFiles : public Fades {
protected:
    void SetUp() override
    {
        Fades::SetUp();
        old_ = std::filesystem::current_path();
        dir_ = std::filesystem::temp_directory_path() / ("vv_cursor_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
        Dos_ResetDrives();
    }
    void TearDown() override
    {
        std::filesystem::current_path(old_);
        Dos_ResetDrives();
        std::filesystem::remove_all(dir_);
        Fades::TearDown();
    }
    std::string Write(const char* name, const std::string& text)
    {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return name; // cursor files are named relative to the game's directory
    }
    static bool Bit(int image, int row, int x)
    {
        return (CURSOR_Images[2].Image[image].Rows[row * 4 + x / 8] >> (7 - x % 8)) & 1;
    }
    std::filesystem::path dir_, old_;
};

using CursorFilesDeathTest = CursorFiles;

TEST_F(CursorFilesDeathTest, AMissingFileEndsTheProgram)
{
    EXPECT_EXIT(NewCursor(0, 32, 32, 0, "nofile.txt", 0, 0), ::testing::ExitedWithCode(1), "");
    std::ifstream in(dir_ / "OOPS.txt");
    std::string marker;
    std::getline(in, marker);
    EXPECT_EQ(marker, "INIT:NEWCURSOR(0)");
}

TEST_F(CursorFiles, RowsReadCharacterByCharacter)
{
    // 8 x 3: row 0 full; row 1 is short (its line end and the next line
    // are read as its last characters); row 2 starts with blanks, which are
    // skipped as white space after the row before.
    std::string file = Write("c.txt",
                             "XX  XX..\n"
                             "X  X\n"
                             "XXX\n"
                             "  X.......\n");
    NewCursor(2, 8, 3, 2, file.c_str(), 1, 1);
    const TCursorImage& x = CURSOR_Images[2].Image[0];
    EXPECT_EQ(x.Header.Width, 8);
    EXPECT_EQ(x.Header.RowBytes, 4);
    EXPECT_EQ(x.Header.Bits, 1);
    EXPECT_EQ(x.Rows[0], 0xCC); // XX..XX..
    EXPECT_EQ(CURSOR_Images[2].Image[1].Rows[0], 0x30);
    // Row 1: "X  X", '\n', "XXX" -> X at 0, 3, 5, 6, 7; blanks at 1, 2.
    EXPECT_EQ(x.Rows[4], 0x97);
    EXPECT_EQ(CURSOR_Images[2].Image[1].Rows[4], 0x60);
    // "  X......." loses its blanks: row 2 begins "X......."
    EXPECT_EQ(x.Rows[8], 0x80);
    EXPECT_TRUE(Bit(0, 2, 0));
    EXPECT_FALSE(Bit(1, 2, 0));
}

} // namespace
