// The two ends of the program: OopsExit's marker file and ExitProgram's
// error report, each run in a child process.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/INTRFAC5.h"
#include "engine/VEXILGUI.h"
#include "game/e2e_fixture.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/framebuf.h"
#include "platform/headless.h"
#include "platform/mw.h"
#include "platform/plat.h"
#include "game/CLOSEUP.h"
#include "shell/gamestate.h"
#include "tests/scoped_zone.h"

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
    // The error log dates its entries in the game's zone, not the machine's.
    testzone::ScopedZone zone_;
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

    // The date is the game's own: 31 days on, Monday 1 February 1993.
    GameState.GameSeconds = 31 * 86400;
    EXPECT_EXIT(ExitProgram(2), ::testing::ExitedWithCode(2), "");
    log = ReadAll(dir_ / "ERRLOG.OUT");
    const std::string last = ": second line\n\r";
    ASSERT_GT(log.size(), 24 + last.size());
    const std::string entry = log.substr(log.size() - 24 - last.size());
    EXPECT_EQ(entry.substr(0, 10), "Mon Feb  1") << entry;
    EXPECT_EQ(entry.substr(20, 4), "1993") << entry;
    EXPECT_EQ(entry.substr(24), last);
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

// The error screen as its texts should lie: each centred on its x at its
// baseline in colour 255 over the black of the faded screen (x, y, text).
struct TPlaced {
    int X, Y;
    std::string Text;
};
std::vector<uint8_t> ErrorScreen(const std::vector<TPlaced>& texts)
{
    MW_BackColor(0);
    MW_EraseRect(0, 0, MW_SCREEN_W, MW_SCREEN_H);
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_BASELINE);
    for (const TPlaced& t : texts) DrawText(int16_t(t.X), int16_t(t.Y), t.Text.c_str(), 255);
    return std::vector<uint8_t>(MW_ScreenPixels, MW_ScreenPixels + MW_SCREEN_W * MW_SCREEN_H);
}

// A white 16 x 16 pointer at (300, 240), shown, as the game's pointer stands
// on whatever screen the error comes.
void ShowWhitePointer()
{
    std::vector<uint8_t> shape(sizeof(TMwImageHeader) + 16 * 2, 0xFF);
    TMwImageHeader h{16, 16, 0, 0, 2, 1, 1};
    std::memcpy(shape.data(), &h, sizeof h);
    MW_DefineCursor(0, 0, 0, shape.data(), shape.data());
    MW_SelectCursor(0);
    MW_SetCursorColors(255, 255);
    MW_MoveCursor(300, 240);
    while (MW_CursorLevel() < 0) MW_ShowCursor();
}

// An error's end as the window shows it, drawn over a screen faded to black:
// " PROGRAM ERROR " (baseline 22), the message (175), the cause under it (190)
// and " press a key to exit " (300) in white until a key, each centred on its
// x (319, 312 for the last) whatever alignment the screen left, and the
// pointer hidden; then the console's lines on the text screen until a press.
// Without a cause its line stays empty; with one the log has it in brackets
// after the message. Without errmsgs.txt " ERROR MESSAGE MISSING " stands
// where the message goes and the message is empty.
TEST_F(CloseupDeathTest, AnErrorIsShownInTheWindowAndWaitsForThePlayerTwice)
{
    Dpmi_SimulateLargestFreeBlock(123456);
    struct Case {
        bool messages;
        const char* cause;
        const char* logged;
        const char* message; // as drawn at (319, 175)
    };
    const Case cases[] = {
        {true, "", ": third line\n\r", "third line"},
        {true, "vexmaps\\wo.flc: No such file or directory",
         ": third line (vexmaps\\wo.flc: No such file or directory)\n\r", "third line"},
        {false, "", ": \n\r", " ERROR MESSAGE MISSING "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cause) + (c.messages ? "" : " no errmsgs.txt"));
        std::filesystem::remove(dir_ / "ERRLOG.OUT");
        std::filesystem::remove(dir_ / "errmsgs.txt");
        if (c.messages) WriteMessages("first line\nsecond line\nthird line\n");
        const TMwPaletteEntry black[256] = {};
        MW_WritePalette(0, 256, black);
        ASSERT_EQ(Headless_SetScript("wait 100\nshot screen.png\nkey Space\nwait 100\nshot text.png\nclick 5 5\n"), 0);
        const char* cause = c.cause;
        EXPECT_EXIT(
            {
                // The screen before left the text aligned its own way.
                MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
                ShowWhitePointer();
                if (*cause) ExitProgramBecause(3, cause);
                ExitProgram(3);
            },
            ::testing::ExitedWithCode(3), "");
        const std::string log = ReadAll(dir_ / "ERRLOG.OUT");
        ASSERT_GT(log.size(), 24u);
        EXPECT_EQ(log.substr(24), c.logged);

        int w = 0, h = 0;
        const std::vector<uint8_t> screen = e2e::ReadPng(dir_ / "screen.png", &w, &h);
        ASSERT_EQ(screen.size(), size_t(640 * 480 * 4)) << "a shot while the message waits";
        auto white = [&](int y1, int y2) {
            int n = 0;
            for (int y = y1; y <= y2; ++y)
                for (int x = 0; x < 640; ++x) {
                    const uint8_t* p = &screen[(size_t(y) * 640 + x) * 4];
                    n += p[0] == 255 && p[1] == 255 && p[2] == 255;
                }
            return n;
        };
        // A line's glyphs lie from 8 rows above its baseline to 1 below.
        EXPECT_GT(white(14, 23), 40) << "PROGRAM ERROR";
        EXPECT_GT(white(167, 176), 40) << "the message";
        EXPECT_GT(white(292, 301), 40) << "press a key to exit";
        if (*cause)
            EXPECT_GT(white(182, 191), 40) << "the cause";
        else
            EXPECT_EQ(white(182, 191), 0) << "no cause";
        EXPECT_EQ(white(0, 479), white(14, 23) + white(167, 176) + white(182, 191) + white(292, 301));
        // Pixel for pixel the texts at their places, and nothing else: no
        // pointer over them.
        std::vector<TPlaced> texts = {{319, 22, " PROGRAM ERROR "}, {312, 300, " press a key to exit "},
                                      {319, 175, c.message}};
        if (*cause) texts.push_back({319, 190, cause});
        const std::vector<uint8_t> want = ErrorScreen(texts);
        int differ = 0;
        for (int i = 0; i < 640 * 480; ++i) {
            const uint8_t* p = &screen[size_t(i) * 4];
            differ += (p[0] == 255 && p[1] == 255 && p[2] == 255) != (want[size_t(i)] == 255);
        }
        EXPECT_EQ(differ, 0);

        // The text screen: the console's lines as this process draws them.
        std::string text = "\n- ERROR -\n" + log.substr(0, 24) + "\n" + (c.messages ? "third line" : "") + "\n";
        if (*cause) text += std::string(cause) + "\n";
        text += "\nLargest Available Block of Memory = 123456 bytes\n\nPress A Key...\n";
        const std::vector<uint8_t> shot = e2e::ReadPng(dir_ / "text.png", &w, &h);
        ASSERT_EQ(shot.size(), size_t(640 * 480 * 4)) << "a shot while the text waits";
        Con_Show();
        Con_Write(text.c_str());
        EXPECT_EQ(Con_Row(1), "- ERROR -");
        differ = 0;
        for (int i = 0; i < 640 * 480; ++i) differ += (shot[size_t(i) * 4] == 0xAA) != (MW_ScreenPixels[i] == 7);
        EXPECT_EQ(differ, 0);
        Con_Reset();
    }
    Dpmi_SimulateLargestFreeBlock(0);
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
    // A line is read up to 255 characters: the rest of a longer one is read
    // as the next line.
    WriteMessages(std::string(300, 'a') + "\nbeta\n");
    const std::string longer[] = {std::string(255, 'a'), std::string(45, 'a'), "beta"};
    for (int16_t code = 1; code <= 3; ++code) {
        EXPECT_TRUE(ReadErrorMessage(code, msg, sizeof msg));
        EXPECT_EQ(msg, longer[code - 1]) << code;
    }
}

} // namespace
