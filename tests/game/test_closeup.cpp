// The two ends of the program: OopsExit's marker file and ExitProgram's
// error report, each run in a child process.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/VEXILGUI.h"
#include "platform/dos.h"
#include "platform/mw.h"
#include "platform/plat.h"
#include "game/CLOSEUP.h"
#include "shell/gamestate.h"

namespace {

std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class Closeup : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_ = std::filesystem::current_path();
        dir_ = std::filesystem::temp_directory_path() /
               ("vv_closeup_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
        Dos_ResetDrives();
        Plat_Shutdown();
        Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
        ASSERT_EQ(Plat_Init(), 0);
        MW_InitGraphics(0);
        MW_InitMouse(0x31);
        MW_OpenEventQueue();
        GameState = TGameState{};
        GUI_ScreenStack = NewScreenStack();
        SetExitHandler(CloseUpProgram);
    }
    void TearDown() override
    {
        if (GUI_ScreenStack) {
            FreeScreenStack(GUI_ScreenStack);
            for (TScreen* screen : GUI_ScreenStack->Screens) std::free(screen);
            std::free(GUI_ScreenStack);
            GUI_ScreenStack = nullptr;
        }
        std::filesystem::current_path(old_);
        Dos_ResetDrives();
        std::filesystem::remove_all(dir_);
        SetExitHandler(nullptr);
        Plat_Shutdown();
    }
    void WriteMessages(const std::string& text)
    {
        std::ofstream out(dir_ / "errmsgs.txt", std::ios::binary);
        out << text;
    }
    std::filesystem::path dir_, old_;
};

using CloseupDeathTest = Closeup;

TEST_F(CloseupDeathTest, OopsExitWritesTheMarkerAndReportsFailure)
{
    EXPECT_EXIT(OopsExit("TEXTBOX:FormatTextBox(0)"), ::testing::ExitedWithCode(OOPS_EXIT_STATUS), "");
    EXPECT_EQ(ReadAll(dir_ / "OOPS.txt"), "TEXTBOX:FormatTextBox(0)\n") << "the marker as one line";
    EXPECT_NE(OOPS_EXIT_STATUS, 0);
}

TEST_F(CloseupDeathTest, ExitProgramLogsTheMessageOfItsCode)
{
    WriteMessages("first line\nsecond line\nthird line\nfourth line\n");
    EXPECT_EXIT(ExitProgram(3), ::testing::ExitedWithCode(3), "");
    std::string log = ReadAll(dir_ / "ERRLOG.OUT");
    // The 24-character date of game second 0, ": ", the message, "\n\r".
    ASSERT_EQ(log.size(), 24u + 2 + 10 + 2) << log;
    EXPECT_EQ(log.substr(0, 3), "Fri");
    EXPECT_EQ(log.substr(20, 4), "1993");
    EXPECT_EQ(log.substr(24), ": third line\n\r");

    // A code beyond the file's lines takes its last line; the log is appended to.
    EXPECT_EXIT(ExitProgram(40), ::testing::ExitedWithCode(40), "");
    log = ReadAll(dir_ / "ERRLOG.OUT");
    EXPECT_NE(log.find(": fourth line\n\r"), std::string::npos) << log;
    EXPECT_NE(log.find(": third line\n\r"), std::string::npos) << log;
}

TEST_F(CloseupDeathTest, ExitProgramWithoutMessagesStillLogs)
{
    EXPECT_EXIT(ExitProgram(7), ::testing::ExitedWithCode(7), "");
    std::string log = ReadAll(dir_ / "ERRLOG.OUT");
    ASSERT_EQ(log.size(), 24u + 2 + 2) << log;
    EXPECT_EQ(log.substr(24), ": \n\r");
}

TEST_F(CloseupDeathTest, QuietAndNormalEndsReportNothing)
{
    WriteMessages("one\n");
    EXPECT_EXIT(ExitProgram(EXIT_QUIET), ::testing::ExitedWithCode(EXIT_QUIET & 0xFF), "");
    EXPECT_EXIT(ExitProgram(0), ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "ERRLOG.OUT"));
}

TEST_F(Closeup, ErrorMessagesByLine)
{
    char msg[256];
    EXPECT_FALSE(ReadErrorMessage(1, msg, sizeof msg));
    EXPECT_STREQ(msg, "");
    WriteMessages("alpha\nbeta\r\ngamma");
    struct Case {
        int16_t code;
        const char* text;
    };
    const Case cases[] = {{1, "alpha"}, {2, "beta"}, {3, "gamma"}, {9, "gamma"}};
    for (const Case& c : cases) {
        EXPECT_TRUE(ReadErrorMessage(c.code, msg, sizeof msg));
        EXPECT_STREQ(msg, c.text) << c.code;
    }
}

} // namespace
