// A fatal stop: the marker goes into OOPS.txt and onto the terminal, and the
// program ends with a failing status.
#include "platform/fatal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/dos.h"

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

// A pool run dry: the terminal names it after the marker, the file is as
// for any stop.
TEST(Fatal, APoolRunDryIsNamedOnTheTerminalOnly)
{
    ExpectOops([] { OopsExitPool("ENTRANC1:JUMPTOENTRANCE(0)", "sample handle"); },
               "ENTRANC1:JUMPTOENTRANCE\\(0\\): no free sample handle\n", "ENTRANC1:JUMPTOENTRANCE(0)");
}
