// A fatal stop: the speaker beeps, the marker goes into OOPS.txt and onto
// the terminal, and the program ends with a failing status.
#include "platform/fatal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/framebuf.h"
#include "platform/headless.h"
#include "platform/plat.h"
#include "platform/sos.h"

#include <png.h>

namespace fs = std::filesystem;

namespace {
// Runs the stop in a scratch directory: what the terminal shows must match
// terminal; OOPS.txt holds the marker alone, as one line.
void ExpectOops(void (*stop)(), const char* terminal, const char* marker)
{
    char tmpl[] = "/tmp/vv_oops_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    Dos_ResetDrives();
    EXPECT_EXIT(stop(), ::testing::ExitedWithCode(OOPS_EXIT_STATUS), terminal);
    fs::current_path(old);
    Dos_ResetDrives();
    std::ifstream in(dir / "OOPS.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(marker) + "\n");
    fs::remove_all(dir);
}
} // namespace

TEST(Fatal, OopsExitWritesItsMarkerToTheFileAndTheTerminal)
{
    ExpectOops([] { OopsExit("ADVISORSCREENOPEN(10)"); }, "ADVISORSCREENOPEN\\(10\\)\n", "ADVISORSCREENOPEN(10)");
}

namespace {
// At the stop's end: the speaker's sound as the mixer made it, told on the
// terminal as its length and its count of waves (each a run of high
// samples).
void TellBeep()
{
    const int16_t* frames = nullptr;
    const size_t n = SOS_MixCaptured(&frames);
    int waves = 0;
    for (size_t i = 0; i < n; ++i) waves += frames[i] > 0 && (i == 0 || frames[i - 1] <= 0);
    std::fprintf(stderr, "beep: %zu frames, %d waves\n", n, waves);
}
} // namespace

// Before it writes the marker the stop beeps at 1040 Hz for 100 ms: 2205
// frames of the 22050 Hz mix holding 104 waves.
TEST(Fatal, OopsExitBeepsAt1040HzFor100Ms)
{
    ExpectOops(
        [] {
            Plat_Shutdown();
            Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
            if (Plat_Init() != 0) std::_Exit(3);
            SOS_MixCaptureStart();
            std::atexit(TellBeep);
            OopsExit("NIMBRA:MAIN(0)");
        },
        "beep: 2205 frames, 104 waves\n", "NIMBRA:MAIN(0)");
}

// A pool run dry: the terminal names it after the marker, the file is as
// for any stop.
TEST(Fatal, APoolRunDryIsNamedOnTheTerminalOnly)
{
    ExpectOops([] { OopsExitPool("ENTRANC1:JUMPTOENTRANCE(0)", "sample handle"); },
               "ENTRANC1:JUMPTOENTRANCE\\(0\\): no free sample handle\n", "ENTRANC1:JUMPTOENTRANCE(0)");
}

// In a window the stop is shown there too, as DOS text mode showed it: the
// marker and what caused it on the text screen's first row, until the
// player answers (the script's shot is taken while it waits). The file
// keeps the marker alone; the terminal gets the same line as the window.
TEST(Fatal, InAWindowTheMarkerAndItsCauseWaitOnTheTextScreen)
{
    char tmpl[] = "/tmp/vv_oops_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    Dos_ResetDrives();
    Plat_Shutdown();
    Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
    ASSERT_EQ(Plat_Init(), 0);
    ASSERT_EQ(Plat_OpenDisplay(), 0);
    ASSERT_EQ(Headless_SetScript("wait 200\nshot oops.png\nkey a\n"), 0);
    EXPECT_EXIT(OopsExitBecause("INTRUDE:MOVETOCLUE(1)", "vexflics\\clue_bkg.flc: No such file or directory"),
                ::testing::ExitedWithCode(OOPS_EXIT_STATUS),
                "INTRUDE:MOVETOCLUE\\(1\\): vexflics.clue_bkg.flc: No such file or directory\n");
    fs::current_path(old);
    Dos_ResetDrives();
    std::ifstream in(dir / "OOPS.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "INTRUDE:MOVETOCLUE(1)\n");
    // The shot against the text screen drawn here with the same line.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / "oops.png").c_str())) << "a shot taken while it waits";
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> shot(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, shot.data(), 0, nullptr));
    ASSERT_EQ(shot.size(), size_t(MW_SCREEN_W * MW_SCREEN_H * 3));
    Con_Show();
    Con_Write("INTRUDE:MOVETOCLUE(1): vexflics\\clue_bkg.flc: No such file or directory\n");
    EXPECT_EQ(Con_Row(0), "INTRUDE:MOVETOCLUE(1): vexflics\\clue_bkg.flc: No such file or directory");
    int differ = 0;
    for (int i = 0; i < MW_SCREEN_W * MW_SCREEN_H; ++i)
        differ += shot[size_t(i) * 3] != (MW_ScreenPixels[i] == 7 ? 0xAA : 0);
    EXPECT_EQ(differ, 0);
    Plat_Shutdown();
    fs::remove_all(dir);
}
