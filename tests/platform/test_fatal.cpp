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

TEST(Fatal, OopsExitWritesItsMarkerToTheFileAndTheTerminal)
{
    char tmpl[] = "/tmp/vv_oops_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    Dos_ResetDrives();
    EXPECT_EXIT(OopsExit("ADVISORSCREENOPEN(10)"), ::testing::ExitedWithCode(OOPS_EXIT_STATUS),
                "ADVISORSCREENOPEN\\(10\\)\n");
    fs::current_path(old);
    Dos_ResetDrives();
    std::ifstream in(dir / "OOPS.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "ADVISORSCREENOPEN(10)\n");
    fs::remove_all(dir);
}
