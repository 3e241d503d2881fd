// vv.cfg as the installer writes and reads it: the worked example, the CD
// rate test and the memory rule, the checks before writing, and an old file
// taken over at start.
#include "install_fixture.h"

#include <algorithm>
#include <cerrno>

using namespace install_test;

namespace {

const char* const kGolden = VV_TEST_DIR "/golden/vv_example.cfg";

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    size_t s = 0;
    while (s < text.size()) {
        size_t e = text.find('\n', s);
        if (e == std::string::npos)
            e = text.size();
        out.push_back(text.substr(s, e - s));
        s = e + 1;
    }
    return out;
}

class ConfigFile : public InstallTest {
protected:
    void SetUp() override
    {
        InstallTest::SetUp();
        // The films the rate test reads, much shorter than the reads.
        WriteText(D() / "intro/intro16.flc", std::string(3000, 'i'));
        WriteText(D() / "vexflics/adviro_e.flc", std::string(1000, 'a'));
        WriteText(D() / "vexflics/vv_enter.flc", std::string(1000, 'v'));
        fs::create_directories(C() / "VV");
    }
    void Save()
    {
        SaveAndExit(INSTALL_MainMenu, 5);
    }
    std::string Written() const { return ReadText(C() / "VV/vv.cfg"); }
};

} // namespace

TEST(ConfigRules, TheWorkedExample)
{
    // Defaults, Recommended, the CD in D, 512,000 bytes a second, no card and
    // plenty of memory.
    ResetInstaller();
    INSTALL_CdRate = 512000;
    INSTALL_StreamBufferBytes = StreamBufferBytesFor(INSTALL_CdRate);
    INSTALL_StreamBufferMs = INSTALL_StreamBufferBytes * 1000 / INSTALL_CdRate;
    EXPECT_EQ(FormatConfigFile(StreamRamFor(24576000)), ReadText(kGolden));
}

TEST(ConfigRules, StreamBufferFromTheRateAndFromTheMemory)
{
    struct RateCase {
        int32_t rate, bytes;
    };
    for (const RateCase& c : {RateCase{0, 10240}, RateCase{511999, 10240}, RateCase{512000, 15360},
                              RateCase{614399, 15360}, RateCase{614400, 20480}, RateCase{0x7FFFFFFF, 20480}})
        EXPECT_EQ(StreamBufferBytesFor(c.rate), c.bytes) << c.rate;

    struct RamCase {
        uint32_t free, stream;
    };
    const RamCase ram[] = {
        {24576000, 12288000}, {24575999, 15871999}, {12288000, 3584000}, {12287999, 3072000},
        {9216000, 3072000},   {9215999, 1536000},   {8192000, 1536000},  {8191999, 1024000},
        {4096000, 1024000},   {0, 1024000},
        // More than 2 GiB free is plenty, not a negative number.
        {0x80000000u, 12288000}, {0xFFFFFFFFu, 12288000}};
    for (const RamCase& c : ram)
        EXPECT_EQ(StreamRamFor(c.free), c.stream) << c.free;
}

TEST_F(ConfigFile, TimedReadsCountTheBytesReallyRead)
{
    // Virtual time stands still during a read: a millisecond is counted.
    EXPECT_EQ(TimeCdRead("D:\\intro\\intro16.flc", 3072000), 3000000);
    EXPECT_EQ(TimeCdRead("D:\\vexflics\\adviro_e.flc", 500), 500000);
    EXPECT_EQ(TimeCdRead("D:\\vexflics\\missing.flc", 1000), -2);
    End();
}

TEST_F(ConfigFile, SavingMeasuresTheCdAndWritesEveryLine)
{
    Start();
    INSTALL_SoundCardId = 0xE017;
    INSTALL_SoundTimerValue = 45;
    INSTALL_SoundIrq = 5;
    INSTALL_SoundDma = 1;
    INSTALL_SoundPort = 0x220;
    const uint64_t start = Plat_NowMicros();
    Save();
    EXPECT_GE(Plat_NowMicros() - start, 8000000u) << "two pauses of four seconds";
    EXPECT_EQ(INSTALL_ExitRequested, 1);
    // Rates 3,000,000, 1,000,000 and 1,000,000 twice: the mean is 1,666,666;
    // the piece 20,480 bytes, 20,480,000 / 1,666,666 = 12 ms apart.
    EXPECT_EQ(INSTALL_CdRate, 1666666);
    EXPECT_NE(Row(18).find("CD-ROM Transfer Rate: 1666666 bytes/sec"), std::string::npos);
    const std::vector<std::string> want = {
        "1", "1666666 20480 12", "0xe017 8192 102400 45 5 1 0x220", "D:\\", "C:\\VV\\temp\\", "D:\\intro\\",
        "D:\\outro\\", "D:\\cinema\\", "C:\\VV\\sysvoice\\", "C:\\VV\\tracer\\", "D:\\vexflics\\",
        "D:\\vexsound\\", "D:\\vexmaps\\", "D:\\advisors\\", "2 12288000 0", "2 12288000 0", "2 12288000 0",
        "2 12288000 0", ""};
    EXPECT_EQ(Lines(Written()), want);
    // The drives of those paths, for the game.
    std::string drives = ReadText(C() / "VV/drives.cfg");
    EXPECT_NE(drives.find("C=" + fs::canonical(C()).string() + "\n"), std::string::npos) << drives;
    EXPECT_NE(drives.find("D=" + fs::canonical(D()).string() + "\n"), std::string::npos) << drives;
    End();
}

TEST_F(ConfigFile, MinimumPointsTheVoicesAtTheCdAndAFailedTestAtTheGamesOwnRate)
{
    fs::remove_all(D() / "intro");
    fs::remove_all(D() / "vexflics");
    Start();
    INSTALL_Size = 0;
    INSTALL_SoundCardId = 0xE017;
    Save();
    std::vector<std::string> lines = Lines(Written());
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[0], "0");
    // Nothing could be timed: the game's own 307,200 bytes a second.
    EXPECT_EQ(lines[1], "307200 10240 33");
    EXPECT_EQ(lines[8], "D:\\sysvoice\\");
    EXPECT_EQ(lines[9], "D:\\tracer\\");
    End();
}

TEST_F(ConfigFile, SavingShowsTheFreeMemoryAndTheRateFourSecondsEach)
{
    // The films longer than their reads: 3,072,000 bytes are read of the
    // intro film's 2,000,000 (all of it), 1,024,000 of each 1,500,000 byte
    // film. Each read counts a millisecond: 2,000,000,000, 1,024,000,000 and
    // 1,024,000,000 bytes a second, twice; the mean is 1,349,333,333.
    WriteText(D() / "intro/intro16.flc", std::string(2000000, 'i'));
    WriteText(D() / "vexflics/adviro_e.flc", std::string(1500000, 'a'));
    WriteText(D() / "vexflics/vv_enter.flc", std::string(1500000, 'v'));
    Dpmi_SimulateLargestFreeBlock(30000000);
    Start();
    INSTALL_SoundCardId = 0xE017;
    const uint64_t start = Plat_NowMicros();
    {
        MessageWatch watch;
        Save();
        const std::vector<std::string> want = {"System RAM: 30000000 bytes",
                                               "CD-ROM Transfer Rate: 1349333333 bytes/sec"};
        std::vector<std::string> seen;
        for (const std::string& t : MessageWatch::Texts())
            if (std::find(want.begin(), want.end(), t) != want.end())
                seen.push_back(t);
        EXPECT_EQ(seen, want);
    }
    EXPECT_GE(Plat_NowMicros() - start, 8000000u);
    EXPECT_LT(Plat_NowMicros() - start, 8500000u);
    ASSERT_EQ(INSTALL_ExitRequested, 1);
    // 20,480 bytes a piece; 20,480,000 / 1,349,333,333 is 0 ms.
    EXPECT_EQ(Lines(Written())[1], "1349333333 20480 0");
    End();
}

TEST_F(ConfigFile, WithoutTheCdTheOldFilesSourceDriveStays)
{
    WriteText(D() / "vv.cfg", "1\n640000 20480 32\n0xe00f 4096 51200 101 7 1 0x240\nE:\\\nC:\\VV\\temp\\\n");
    fs::remove(D() / INSTALL_CD_MARKER);
    Start();
    EXPECT_EQ(INSTALL_SourcePath, "E:\\");
    EXPECT_EQ(FindMenuItem(INSTALL_InstallMenu, 2)->Text, "Source (CD-ROM) Drive: E:\\");
    EXPECT_EQ(RowAt(18, 28, 24), "VEXILVRELL CD not found.");
    End();
}

TEST_F(ConfigFile, NothingIsWrittenWithoutMemoryTheCdOrTheDirectory)
{
    Start();
    INSTALL_SoundCardId = 0xE017;
    // Exactly 4,096,000 bytes are enough; one less is not.
    Dpmi_SimulateLargestFreeBlock(4095999);
    Save();
    EXPECT_NE(Row(18).find("NOT ENOUGH RAM TO PLAY VEXILVRELL."), std::string::npos);
    EXPECT_FALSE(fs::exists(C() / "VV/vv.cfg"));
    EXPECT_EQ(INSTALL_ExitRequested, 0);

    // A source without the marker: an old file stays as it was.
    Dpmi_SimulateLargestFreeBlock(4096000);
    WriteText(C() / "VV/vv.cfg", "old\n");
    INSTALL_SourcePath = "H:\\";
    Save();
    EXPECT_NE(Row(18).find("ERROR - SOURCE not set to CD-ROM Drive."), std::string::npos);
    EXPECT_EQ(Written(), "old\n");
    EXPECT_EQ(INSTALL_ExitRequested, 0);

    // A destination not made yet: quietly nothing.
    INSTALL_SourcePath = "D:\\";
    INSTALL_DestPath = "C:\\LATER";
    Save();
    EXPECT_EQ(RowAt(18, 27, 25), "System RAM: 4096000 bytes");
    EXPECT_FALSE(fs::exists(C() / "LATER"));
    EXPECT_EQ(INSTALL_ExitRequested, 0);

    INSTALL_DestPath = "C:\\VV";
    Save();
    EXPECT_EQ(INSTALL_ExitRequested, 1);
    EXPECT_EQ(Lines(Written())[14], "2 1024000 0");
    End();
}

TEST_F(ConfigFile, AnOldFileIsTakenOverAndWrittenBackWithoutANewTest)
{
    // In the directory the installer starts in.
    WriteText(D() / "vv.cfg", "0\n640000 20480 32\n0xe00f 4096 51200 101 7 1 0x240\nE:\\\nC:\\GAMES\\VV\\temp\\\n");
    Start();
    EXPECT_EQ(INSTALL_Installed, 1);
    EXPECT_EQ(INSTALL_CdTestPending, 0);
    // The CD search after it finds the CD on D, whatever the file said.
    EXPECT_EQ(INSTALL_SourcePath, "D:\\");
    EXPECT_EQ(INSTALL_DestPath, "C:\\GAMES\\VV");
    EXPECT_EQ(INSTALL_SoundCardId, 0xE00F);
    EXPECT_EQ(INSTALL_SoundPort, 0x240);
    EXPECT_EQ(FindMenuItem(INSTALL_InstallMenu, 2)->Text, "Source (CD-ROM) Drive: D:\\");
    EXPECT_EQ(FindMenuItem(INSTALL_InstallMenu, 3)->Text, "Destination Path: C:\\GAMES\\VV");
    EXPECT_EQ(FindMenuItem(INSTALL_InstallMenu, 4)->Text, "Install Size: Minimum (20 Megabytes)");
    EXPECT_EQ(RowAt(3, 2, 33), "VexilVrell Directory: C:\\GAMES\\VV");
    EXPECT_EQ(RowAt(4, 2, 74), "Sound Card: Sound Blaster Pro 8-bit                  IO:240h IRQ:07 DMA:01");

    // Saved: the measured values come back unchanged and the
    // CD is not timed again.
    fs::create_directories(C() / "GAMES/VV");
    Save();
    ASSERT_EQ(INSTALL_ExitRequested, 1);
    std::vector<std::string> lines = Lines(ReadText(C() / "GAMES/VV/vv.cfg"));
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[1], "640000 20480 32");
    EXPECT_EQ(lines[2], "0xe00f 4096 51200 101 7 1 0x240") << "the reserved values are carried";
    EXPECT_EQ(lines[4], "C:\\GAMES\\VV\\temp\\");
    EXPECT_EQ(lines[8], "D:\\sysvoice\\");
    End();

    // Read back, the file gives the destination typed before.
    fs::copy_file(C() / "GAMES/VV/vv.cfg", D() / "vv.cfg", fs::copy_options::overwrite_existing);
    ASSERT_EQ(Dos_SelectDrive('D'), 0);
    Start();
    EXPECT_EQ(INSTALL_DestPath, "C:\\GAMES\\VV");
    End();
}

TEST_F(ConfigFile, AnOddOldFileGivesNoDestinationAndOverrunsNothing)
{
    // The game directory's own file (relative directories, an id without
    // "0x"), then lines far longer than any field.
    struct Case {
        std::string text;
        std::string dest;
        int32_t card;
    };
    const Case cases[] = {
        {"1\n307200 10240 30\ne017 0 0 0 5 5 220\nd:\\\ntemp\\\nintro\\\n", "C:\\VV", 0},
        {"1\n1 2 3\n0xe017 1 2 3 4 5 0x220\n" + std::string(5000, 'D') + "\n" + std::string(5000, 'x') + "\\temp\\\n",
         std::string(5000, 'x'), 0xE017},
        {"1\n1 2 3\n0x0\nD:\\\nmp\\\n", "C:\\VV", 0},
    };
    for (const Case& c : cases) {
        WriteText(D() / "vv.cfg", c.text);
        ASSERT_EQ(Dos_SelectDrive('D'), 0);
        Start();
        EXPECT_EQ(INSTALL_DestPath, c.dest);
        EXPECT_EQ(INSTALL_SoundCardId, c.card);
        EXPECT_EQ(INSTALL_Installed, 1);
        End();
    }
}

TEST_F(ConfigFile, ALongDestinationIsCutInsideItsBoxes)
{
    // C:\ + 30 A + \ + 30 B + \GAME: 69 characters, which ran over the title
    // box's frame onto the sound line. Its middle gives way to "...".
    const std::string dest = "C:\\" + std::string(30, 'A') + "\\" + std::string(30, 'B') + "\\GAME";
    ASSERT_EQ(dest.size(), 69u);
    WriteText(D() / "vv.cfg", "1\n640000 20480 32\n0x0 8192 102400 0 0 0 0x0\nD:\\\n" + dest + "\\temp\\\n");
    Start();
    ASSERT_EQ(INSTALL_DestPath, dest);
    // The title box is 80 wide: 78 inside. "VexilVrell Directory: " (22) + 69
    // = 91 characters: the first 78 - 3 - 37 = 38 (the label, "C:\" and 13
    // A), "...", the last (78 - 3) / 2 = 37 ("A\", 30 B, "\GAME").
    EXPECT_EQ(RowAt(3, 2, 78), "VexilVrell Directory: C:\\" + std::string(13, 'A') + "...A\\" + std::string(30, 'B') +
                                   "\\GAME");
    // The frames stay: blanks on blue.
    EXPECT_EQ(GR_ReadCell(3, 80) & 0x70FF, ' ' | 0x10 << 8);
    EXPECT_EQ(RowAt(4, 2, 35), "Sound Card: Needs to be installed. ");
    // The install menu is 55 wide, 53 inside: "Destination Path: " (18) + 69 =
    // 87: the first 53 - 3 - 25 = 25 ("Destination Path: C:\AAAA"), "...",
    // the last (53 - 3) / 2 = 25 (20 B and "\GAME").
    Press({"Enter"});
    EXPECT_EQ(RowAt(12, 13, 53), "Destination Path: C:\\AAAA..." + std::string(20, 'B') + "\\GAME");
    EXPECT_EQ(GR_ReadCell(12, 66) & 0x70FF, ' ' | 0x10 << 8);
    End();
}

TEST_F(ConfigFile, SavingWithoutACardAsksFirst)
{
    // The game refuses to start without a card: the question says so, and
    // only Y writes the file.
    Start();
    const std::string question = "No sound card is chosen: the game will not start. Save anyway (Y/N)?";
    SelectMenuItem(INSTALL_MainMenu, 5);
    {
        MessageWatch watch;
        Run({"Enter", "x", "n"});
        EXPECT_TRUE(MessageWatch::Saw(question));
    }
    EXPECT_FALSE(fs::exists(C() / "VV/vv.cfg"));
    EXPECT_EQ(INSTALL_ExitRequested, 0);
    EXPECT_EQ(Row(18), std::string(80, ' ')) << "the question goes";

    Run({"Enter", "Y"});
    EXPECT_EQ(INSTALL_ExitRequested, 1);
    EXPECT_EQ(Lines(Written())[2], "0x0 8192 102400 0 0 0 0x0");
    End();
}

TEST_F(ConfigFile, ASecondRunFindsTheInstallationsFile)
{
    // Started on the CD again: the file is where c:\vv.inf says the game
    // went, or in the default destination.
    struct Case {
        const char* inf; // null: no vv.inf
        const char* dir;
        const char* dest;
    };
    const Case cases[] = {{"C:\\GAMES\\VV\n", "GAMES/VV", "C:\\GAMES\\VV"}, {nullptr, "VV", "C:\\VV"}};
    for (const Case& c : cases) {
        fs::remove(C() / "vv.inf");
        fs::remove(C() / "VV/vv.cfg");
        if (c.inf)
            WriteText(C() / "vv.inf", c.inf);
        WriteText(C() / c.dir / "vv.cfg", std::string("0\n640000 20480 32\n0xe00f 4096 51200 101 7 1 0x240\nD:\\\n") +
                                              c.dest + "\\temp\\\n");
        ASSERT_EQ(Dos_SelectDrive('D'), 0);
        Start();
        EXPECT_EQ(INSTALL_Installed, 1) << c.dir;
        EXPECT_EQ(INSTALL_DestPath, c.dest);
        EXPECT_EQ(INSTALL_SoundCardId, 0xE00F) << c.dir;
        EXPECT_EQ(INSTALL_CdRate, 640000) << c.dir;
        End();
    }
}

TEST(ConfigRules, AWriteFailureNamesTheSystemsReason)
{
    // Every failed write used to be blamed on a full disk.
    struct Case {
        int err;
        const char* words;
    };
    const Case cases[] = {
        {ENOSPC, "the disk is full"},
        {EFBIG, "the disk is full"}, // no room for the file's size
        {EROFS, "the disk is read-only"},
        {EACCES, "no permission to write there"},
        {EPERM, "no permission to write there"},
        {ENOTDIR, "a file stands where a folder should be"},
        {EIO, "input/output error"}, // the system's own words, lower case
    };
    for (const Case& c : cases)
        EXPECT_EQ(WriteFailureReason(c.err), c.words) << c.err;
}

TEST_F(ConfigFile, ASaveWritesATemporaryFileOfItsOwn)
{
    // Another installer saving into the folder at once has its "vv.cfg~"
    // there: this save neither writes into it nor takes it for its own (two
    // saves used to share that name, and the second was told its disk was
    // full).
    Start();
    INSTALL_SoundCardId = 0xE017;
    WriteText(C() / "VV/vv.cfg~", "another installer's vv.cfg\n");
    Save();
    EXPECT_EQ(INSTALL_ExitRequested, 1) << Row(18);
    EXPECT_EQ(Lines(Written()).size(), 19u);
    EXPECT_EQ(ReadText(C() / "VV/vv.cfg~"), "another installer's vv.cfg\n");
    // Nothing else of this save is left beside them.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(C() / "VV"))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"drives.cfg", "vv.cfg", "vv.cfg~"}));
    End();
}
