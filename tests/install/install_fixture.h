// The installer's tests: the headless machine with a hard disk (drive C) and
// a CD (drive D) in fresh directories, the installer started on the CD with
// its sc.txt and marker, keys typed into the BIOS buffer, and the text screen
// read back.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/sosui.h"
#include "install/INSTALL.h"
#include "platform/bios_kbd.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/plat.h"
#include "platform/sos.h"
#include "platform/textscr.h"

namespace install_test {

namespace fs = std::filesystem;

inline std::string MakeTempDir(const char* tag)
{
    std::string tmpl = std::string("/tmp/vv_") + tag + "_XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    char* d = mkdtemp(buf.data());
    return d ? std::string(d) : std::string();
}

inline void WriteText(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << text;
}

inline std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text of a screen row (80 characters).
inline std::string Row(int row)
{
    char buf[GR_TEXT_COLS + 1];
    GR_ReadRowText(row, buf);
    return buf;
}

// A part of a row, columns counted from 1.
inline std::string RowAt(int row, int col, int len) { return Row(row).substr(size_t(col - 1), size_t(len)); }

inline int Attr(int row, int col) { return GR_ReadCell(row, col) >> 8; }

// The texts that stood on the message rows (18 and 19) while the installer
// ran, in order, each once: for messages a key takes away again.
class MessageWatch {
public:
    MessageWatch()
    {
        Seen().clear();
        Plat_AddPollHook(Look);
    }
    ~MessageWatch() { Plat_RemovePollHook(Look); }
    MessageWatch(const MessageWatch&) = delete;
    MessageWatch& operator=(const MessageWatch&) = delete;
    // Every text seen, trimmed, rows 18 and 19 joined by " | ".
    static const std::vector<std::string>& Texts() { return Seen(); }
    static bool Saw(const std::string& text)
    {
        for (const std::string& t : Seen())
            if (t.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    static std::vector<std::string>& Seen()
    {
        static std::vector<std::string> seen;
        return seen;
    }
    static std::string Trim(const std::string& s)
    {
        size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
        return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
    }
    static void Look()
    {
        char a[GR_TEXT_COLS + 1], b[GR_TEXT_COLS + 1];
        GR_ReadRowText(18, a);
        GR_ReadRowText(19, b);
        std::string t = Trim(a), u = Trim(b);
        if (t.empty() && u.empty())
            return;
        std::string both = u.empty() ? t : t + " | " + u;
        if (Seen().empty() || Seen().back() != both)
            Seen().push_back(both);
    }
};

// The sc.txt of the fixture CD: rate of row k is 100 + k.
inline std::string TimerRatesText()
{
    std::string s;
    for (int k = 0; k < INSTALL_CARD_COUNT; ++k)
        s += std::to_string(100 + k) + "\n";
    return s;
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        savedCwd_ = buf;
        c_ = MakeTempDir("hd");
        d_ = MakeTempDir("cd");
        ASSERT_FALSE(c_.empty());
        ASSERT_FALSE(d_.empty());
        WriteText(fs::path(d_) / "sc.txt", TimerRatesText());
        WriteText(fs::path(d_) / INSTALL_CD_MARKER, "VexilVrell CD\n");
        ASSERT_EQ(chdir(d_.c_str()), 0);
        Dos_ResetDrives();
        ASSERT_EQ(Dos_MapDrive('C', c_.c_str()), 0);
        ASSERT_EQ(Dos_MapDrive('D', d_.c_str()), 0);
        ASSERT_EQ(Dos_SelectDrive('D'), 0);
        Plat_Shutdown();
        Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
        ASSERT_EQ(Plat_Init(), 0);
        // Whatever a test forgets to type, nothing waits for ever: an hour of
        // virtual time later the platform asks the installer to quit.
        ASSERT_EQ(Headless_SetScript("at 3600000\nquit\n"), 0);
        GR_Reset();
        ResetInstaller();
        INSTALL_GameProgram.clear();
    }

    void TearDown() override
    {
        ResetInstaller();
        if (SOSUI_DriverLoaded)
            ShutdownSound();
        if (SOSUI_DetectionStarted)
            CloseSoundDetection();
        SOS_MixSetManual(false);
        GR_Reset();
        Dpmi_SimulateLargestFreeBlock(0);
        Plat_Shutdown();
        Dos_ResetDrives();
        (void)!chdir(savedCwd_.c_str());
        std::error_code ec;
        fs::remove_all(c_, ec);
        fs::remove_all(d_, ec);
    }

    // Starts the installer as InstallMain does, up to its key loop.
    void Start()
    {
        testing::internal::CaptureStdout();
        int r = InstallStart();
        startOutput_ = testing::internal::GetCapturedStdout();
        ASSERT_EQ(r, -1) << startOutput_;
    }

    // Ends it as InstallMain does; the exit status, with what it printed.
    int End()
    {
        testing::internal::CaptureStdout();
        int r = InstallEnd();
        endOutput_ = testing::internal::GetCapturedStdout();
        return r;
    }

    // Keys by name ("Down", "Enter", "y") into the BIOS buffer; the installer
    // reads them when it runs.
    static void Type(std::initializer_list<const char*> names)
    {
        for (const char* n : names)
            ASSERT_EQ(Headless_KeyByName(n), 0) << n;
    }
    // Characters as typed on the keyboard.
    static void TypeText(const char* text) { ASSERT_EQ(Headless_Type(text), 0) << text; }

    // Keys handed to the key loop one at a time (the buffer holds 15).
    static void Press(std::initializer_list<const char*> names)
    {
        for (const char* n : names) {
            ASSERT_EQ(Headless_KeyByName(n), 0) << n;
            InstallKeyStep();
        }
    }

    // Keys typed 5 ms apart while the installer runs its key loop (an item
    // "text:..." types each character of the text), for input longer than
    // the BIOS buffer and for keys that routines reading on their own take.
    static void Run(std::initializer_list<std::string> items)
    {
        std::string script;
        int count = 0;
        for (const std::string& item : items) {
            if (item.rfind("text:", 0) == 0) {
                for (char c : item.substr(5)) {
                    script += "wait 5\ntype ";
                    script += c;
                    script += "\n";
                    ++count;
                }
            } else {
                script += "wait 5\nkey " + item + "\n";
                ++count;
            }
        }
        // The safety: whatever waits for a key gets the quit request at last.
        script += "wait 3600000\nquit\n";
        ASSERT_EQ(Headless_SetScript(script.c_str()), 0) << Headless_ScriptError();
        const uint64_t end = Plat_NowMicros() + uint64_t(count * 5 + 20) * 1000;
        while (Plat_NowMicros() < end && !INSTALL_ExitRequested) {
            InstallKeyStep();
            Plat_Yield();
        }
        InstallKeyStep();
    }

    // The text of the selected item of the current box.
    static std::string Selected()
    {
        if (!INSTALL_CurrentBox || !INSTALL_CurrentBox->SelectedItem)
            return "";
        return INSTALL_CurrentBox->SelectedItem->Text;
    }

    fs::path C() const { return c_; }
    fs::path D() const { return d_; }

    std::string savedCwd_, c_, d_, startOutput_, endOutput_;
};

} // namespace install_test
