// Installation from the CD: what is copied where for each size, the checks
// before copying, a second installation, and the failures that end it.
#include "install_fixture.h"

#include <cctype>
#include <map>
#include <set>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace install_test;

namespace {

// Every regular file below a directory, as relative paths.
std::set<std::string> FilesBelow(const fs::path& root)
{
    std::set<std::string> out;
    if (!fs::exists(root))
        return out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            out.insert(fs::relative(e.path(), root).string());
    return out;
}

fs::path BuiltCd() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "cd"; }

// The CD as the build lays it out: every file of the built CD under its own
// name, each holding a line that names it.
class CdInstall : public InstallTest {
protected:
    void SetUp() override
    {
        if (!fs::exists(BuiltCd() / INSTALL_CD_MARKER))
            GTEST_SKIP() << "no CD directory built at " << BuiltCd();
        InstallTest::SetUp();
        for (const std::string& f : FilesBelow(BuiltCd()))
            if (f != "sc.txt" && f != INSTALL_CD_MARKER)
                WriteText(D() / f, "content of " + f);
        Dos_SimulateDiskFree('C', 100 * 1024 * 1024);
        Start();
    }

    // "Install & setup VexilVrell." then "Install VexilVrell now.".
    void InstallFromMenu()
    {
        Press({"Enter", "Down", "Down", "Down", "Enter"});
    }

    fs::path Vv() const { return C() / "VV"; }

    // What both sizes install alike.
    void ExpectTheCommonFiles()
    {
        std::set<std::string> got = FilesBelow(Vv());
        // The CD's root, whole.
        for (const auto& e : fs::directory_iterator(D())) {
            if (e.is_regular_file()) {
                EXPECT_TRUE(got.count(e.path().filename().string())) << e.path().filename();
            }
        }
        // Names are written as the lists spell them, their bytes as on the CD.
        for (const char* f : {"music/rmapicon.cmp", "music/intro24.cmp", "intro/VV_01.CMP", "intro/INTRO11.SND",
                              "intro/SYSOPEN7.CMP", "advisors/dwy/doss_dwy.txt", "advisors/dwy/prof_dwy.txt",
                              "advisors/dwy/dwy_glt.cin", "advisors/dwy/dwy_pst.cin", "advisors/yzo/yzo_pst1.cin",
                              "advisors/yzo/yzo_pst2.cin"})
            EXPECT_TRUE(got.count(f)) << f;
        // The interruption films, from advisors\ of the CD into advisors\.
        for (const char* code : {"orv", "ixm", "dwy", "ogw", "vos", "ewb", "elk", "saq", "yzo", "hux"}) {
            const std::string rupt = std::string("advisors/") + code + "_rupt.flc";
            EXPECT_EQ(ReadText(Vv() / rupt), "content of " + rupt);
        }
        // The films, voices, maps and cinematics stay on the CD.
        for (const char* f : {"advisors/dwy/dwy_secr.flc", "advisors/dwy/dwyaa1.cmp", "advisors/dwy/thme_dwy.cmp",
                              "intro/intro11.flc", "vexflics/vv_enter.flc", "vexmaps/af_ce.flc"})
            EXPECT_FALSE(got.count(f)) << f;
        for (const char* d : {"vexflics", "vexsound", "vexmaps", "cinema", "outro", "city", "vvadvis", "cia"})
            EXPECT_FALSE(fs::exists(Vv() / d)) << d;
    }
    // The music files installed.
    std::set<std::string> Music() const
    {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(Vv() / "music"))
            out.insert(e.path().filename().string());
        return out;
    }
};

const std::set<std::string> kBaseMusic = {"rmapicon.cmp", "rciaicon.cmp", "budget.cmp",
                                          "rsysicon.cmp", "warsol.cmp",   "intro24.cmp"};

} // namespace

TEST_F(CdInstall, RecommendedCopiesTheRootTheListsAndTheAdvisorsFiles)
{
    InstallFromMenu();
    ASSERT_EQ(INSTALL_ExitStatus, 0) << INSTALL_FailureText;
    ExpectTheCommonFiles();
    std::set<std::string> music = kBaseMusic;
    music.insert({"IBUDSCR.CMP", "VORSCRE.CMP", "ICE1.CMP", "ICONADV.CMP", "WAROOM.CMP", "OUTRO.CMP", "CVIEW1.CMP",
                  "ACCROOM.CMP"});
    EXPECT_EQ(Music(), music);
    EXPECT_EQ(ReadText(Vv() / "music/ICE1.CMP"), "content of music/ice1.cmp");
    EXPECT_EQ(FilesBelow(Vv() / "tracer"), FilesBelow(D() / "tracer"));
    EXPECT_EQ(FilesBelow(Vv() / "sysvoice"), FilesBelow(D() / "sysvoice"));
    EXPECT_EQ(FilesBelow(Vv() / "hotspots"), FilesBelow(D() / "hotspots"));
    // Every directory is made, the empty ones too.
    for (const char* d : {"temp", "advisors", "hotspots", "music", "tracer", "sysvoice", "intro"})
        EXPECT_TRUE(fs::is_directory(Vv() / d)) << d;
    for (const char* code : {"orv", "ixm", "dwy", "ogw", "vos", "ewb", "elk", "saq", "yzo", "hux"})
        EXPECT_TRUE(fs::is_directory(Vv() / "advisors" / code)) << code;

    EXPECT_EQ(INSTALL_Installed, 1);
    EXPECT_EQ(ReadText(C() / "vv.inf"), "C:\\VV\n");
    EXPECT_EQ(RowAt(3, 2, 27), "VexilVrell Directory: C:\\VV");
    EXPECT_EQ(Row(18), std::string(28, ' ') + "INSTALLATION COMPLETE" + std::string(31, ' '));
    EXPECT_EQ(INSTALL_CurrentBox, INSTALL_InstallMenu);
    EXPECT_EQ(Selected(), "Install VexilVrell now.");
    char cwd[256];
    ASSERT_NE(Dos_getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_STREQ(cwd, "C:\\VV") << "the installation ends in the destination";

    // Without "Exit and save changes." the game has no settings to start with.
    EXPECT_EQ(End(), 0);
    EXPECT_EQ(endOutput_, "You must install VexilVrell before you can play.\n");
}

TEST_F(CdInstall, ACompletedInstallationBeepsTwiceAndItsIntroHoldsTheListedFiles)
{
    SOS_MixCaptureStart();
    InstallFromMenu();
    const int16_t* frames = nullptr;
    const size_t n = SOS_MixCaptured(&frames);
    const std::vector<int16_t> got(frames, frames + n);
    SOS_MixCaptureStop();
    ASSERT_EQ(INSTALL_ExitStatus, 0) << INSTALL_FailureText;
    ASSERT_EQ(Row(18).find("INSTALLATION COMPLETE"), 28u);

    // Two tones of 1043 Hz for 50 ms each, the speaker's square wave, each
    // starting its wave anew: 1102.5 frames of it per tone at 22050 a second.
    std::vector<int16_t> sounding;
    for (int16_t f : got)
        if (f != 0)
            sounding.push_back(f);
    EXPECT_NEAR(double(sounding.size()), 2 * 1102.5, 2.0);
    auto wave = [](size_t k) {
        return 2 * (k * 1043 % SOS_MIX_RATE) < SOS_MIX_RATE ? SOS_SPEAKER_LEVEL : -SOS_SPEAKER_LEVEL;
    };
    const size_t tone = 1100;
    ASSERT_GE(sounding.size(), 2 * tone);
    for (size_t k = 0; k < tone; ++k)
        ASSERT_EQ(sounding[k], wave(k)) << "first tone, frame " << k;
    // The second tone is the last 1102 or 1103 frames.
    bool secondTone = false;
    for (size_t length : {size_t(1102), size_t(1103)}) {
        bool same = true;
        for (size_t k = 0; k < tone && same; ++k)
            same = sounding[sounding.size() - length + k] == wave(k);
        secondTone = secondTone || same;
    }
    EXPECT_TRUE(secondTone) << "the second tone starts its wave anew";

    // The intro files are the installer's list of 38, as far as the CD
    // carries them, each under the list's name.
    const char* const list[] = {
        "VV_01.CMP",   "VV_02.CMP",   "VV_03.CMP",    "VV_04.CMP",    "VV_05.CMP",    "VV_06.CMP",    "VV_07.CMP",
        "VV_08.CMP",   "ICE1.CMP",    "INTRO12.CMP",  "INTRO14.CMP",  "INTRO15.CMP",  "INTRO18.CMP",  "INTRO19.CMP",
        "INTRO2.CMP",  "INTRO20.CMP", "INTRO22.CMP",  "INTRO23.CMP",  "INTRO3.CMP",   "INTRO4.CMP",   "INTRO5.CMP",
        "INTRO8.CMP",  "INTRO9.CMP",  "OUTRO.CMP",    "PANELMU1.CMP", "SYSOPEN1.CMP", "SYSOPEN2.CMP", "SYSOPEN7.CMP",
        "WARSOL.CMP",  "INTRO11.SND", "INTRO12.SND",  "INTRO13.SND",  "INTRO14.SND",  "INTRO16.SND",  "INTRO18.SND",
        "INTRO19.SND", "INTRO20.SND", "INTRO21.SND"};
    std::set<std::string> onCd;
    for (const auto& e : fs::directory_iterator(D() / "intro"))
        onCd.insert(e.path().filename().string());
    std::set<std::string> want;
    for (const char* name : list) {
        std::string lower = name;
        for (char& c : lower)
            c = char(std::tolower((unsigned char)c));
        if (onCd.count(lower))
            want.insert(name);
    }
    EXPECT_GE(want.size(), 20u) << "the built CD carries the intro's files";
    EXPECT_EQ(FilesBelow(Vv() / "intro"), want);
}

TEST_F(CdInstall, MinimumLeavesTheTracerTheSystemVoicesAndTheLargerMusicOnTheCd)
{
    Press({"Enter", "Down", "Down", "Enter", "Enter"}); // Minimum
    ASSERT_EQ(INSTALL_Size, 0);
    Press({"Down", "Enter"});
    ASSERT_EQ(INSTALL_ExitStatus, 0) << INSTALL_FailureText;
    ExpectTheCommonFiles();
    EXPECT_EQ(Music(), kBaseMusic);
    EXPECT_FALSE(fs::exists(Vv() / "tracer"));
    EXPECT_FALSE(fs::exists(Vv() / "sysvoice"));
    End();
}

TEST_F(CdInstall, FreeSpaceEqualToTheNeedIsEnough)
{
    struct Case {
        int size; // 0 Minimum, 1 Recommended
        int64_t free;
        bool installs;
    };
    const Case cases[] = {{1, 26214399, false}, {1, 26214400, true}, {0, 20971519, false}, {0, 20971520, true}};
    for (const Case& c : cases) {
        fs::remove_all(Vv());
        INSTALL_Size = c.size;
        INSTALL_Installed = 0;
        Dos_SimulateDiskFree('C', c.free);
        InstallNow(INSTALL_InstallMenu, 5);
        EXPECT_EQ(fs::exists(Vv()), c.installs) << c.free;
        if (!c.installs) {
            EXPECT_NE(Row(18).find("NOT ENOUGH HARD DRIVE SPACE"), std::string::npos) << c.free;
        }
    }
    // Beyond 4 GiB the free space is still enough (counted in 64 bits).
    fs::remove_all(Vv());
    INSTALL_Installed = 0;
    Dos_SimulateDiskFree('C', int64_t(1) << 33);
    InstallNow(INSTALL_InstallMenu, 5);
    EXPECT_TRUE(fs::exists(Vv() / "cnames.txt"));
    End();
}

TEST_F(CdInstall, ASecondInstallationAsksFirst)
{
    InstallFromMenu();
    ASSERT_TRUE(fs::exists(Vv() / "cnames.txt"));
    fs::remove(Vv() / "cnames.txt");
    // Any other key leaves the question up; "n" copies nothing.
    Run({"Enter", "x", "Esc", "n"});
    EXPECT_FALSE(fs::exists(Vv() / "cnames.txt"));
    EXPECT_EQ(RowAt(18, 28, 25), std::string(25, ' ')) << "the question is taken away";
    Run({"Enter", "Y"});
    EXPECT_TRUE(fs::exists(Vv() / "cnames.txt"));
    EXPECT_NE(Row(18).find("INSTALLATION COMPLETE"), std::string::npos);
    End();
}

TEST_F(CdInstall, ASecondInstallationTakesYesAndNoInEitherCase)
{
    // The answer is the first of Y, y, N, n; the key after it is only a key
    // of the menu again.
    InstallFromMenu();
    ASSERT_TRUE(fs::exists(Vv() / "cnames.txt"));
    struct Case {
        const char* answer;
        const char* after;
        bool copies;
    };
    const Case cases[] = {{"y", "n", true}, {"Y", "n", true}, {"n", "y", false}, {"N", "Y", false}};
    for (const Case& c : cases) {
        fs::remove(Vv() / "cnames.txt");
        MessageWatch watch;
        Run({"Enter", c.answer, c.after});
        EXPECT_TRUE(MessageWatch::Saw("Install VEXILVRELL again?")) << c.answer;
        EXPECT_EQ(fs::exists(Vv() / "cnames.txt"), c.copies) << c.answer;
        EXPECT_EQ(Selected(), "Install VexilVrell now.") << c.answer;
    }
    End();
}

TEST_F(CdInstall, EachAdvisorGetsItsEightTextsAndItsScripts)
{
    // Every advisor's eight texts (doss, prof, accu, room, clue, desc, gest,
    // pass) and its guilt, innocence and post scripts, yzo's post script in
    // two parts; its interruption film beside the folders. Files of other
    // names in the CD's advisor folders stay there.
    const char* const codes[] = {"orv", "ixm", "dwy", "ogw", "vos", "ewb", "elk", "saq", "yzo", "hux"};
    const char* const kinds[] = {"doss", "prof", "accu", "room", "clue", "desc", "gest", "pass"};
    std::set<std::string> want;
    for (const std::string x : codes) {
        std::vector<std::string> files;
        for (const std::string k : kinds)
            files.push_back(x + "/" + k + "_" + x + ".txt");
        files.push_back(x + "/" + x + "_glt.cin");
        files.push_back(x + "/" + x + "_inn.cin");
        if (x == "yzo") {
            files.push_back("yzo/yzo_pst1.cin");
            files.push_back("yzo/yzo_pst2.cin");
            WriteText(D() / "advisors/yzo/yzo_pst.cin", "not yzo's");
        } else {
            files.push_back(x + "/" + x + "_pst.cin");
            WriteText(D() / "advisors" / x / (x + "_pst1.cin"), "only yzo's");
        }
        files.push_back(x + "_rupt.flc");
        for (const std::string& f : files) {
            WriteText(D() / "advisors" / f, "content of advisors/" + f);
            want.insert(f);
        }
        WriteText(D() / "advisors" / x / ("note_" + x + ".txt"), "not listed");
    }
    InstallFromMenu();
    ASSERT_EQ(INSTALL_ExitStatus, 0) << INSTALL_FailureText;
    EXPECT_EQ(FilesBelow(Vv() / "advisors"), want);
    EXPECT_EQ(ReadText(Vv() / "advisors/hux/gest_hux.txt"), "content of advisors/hux/gest_hux.txt");
    End();
}

TEST_F(CdInstall, EachCopyShowsItsSourceCentredOnTheMessageRow)
{
    WriteText(D() / "hotspots/h1.txt", "a hot spot");
    const std::string source = "D:\\hotspots\\h1.txt";
    EXPECT_EQ(CopyOneFile(source, "C:\\h1.txt"), 1);
    EXPECT_EQ(ReadText(C() / "h1.txt"), "a hot spot");
    // 18 characters at column (80 - 18) / 2 = 31, the rest of the row blank.
    EXPECT_EQ(Row(18), std::string(30, ' ') + source + std::string(32, ' '));
    EXPECT_EQ(Attr(18, 31), 0x03);
    End();
}

TEST_F(CdInstall, ADestinationOnADriveThatIsNotThereIsNamed)
{
    // Q: is no drive: the installation and the save each say so (they used
    // to end without a word), and nothing is made.
    INSTALL_DestPath = "Q:\\VV";
    ClearMessageRows();
    InstallNow(INSTALL_InstallMenu, 5);
    // 73 characters at column (80 - 73) / 2 = 3, 74 on row 19 at 3.
    EXPECT_EQ(Row(18), "  CANNOT INSTALL: there is no drive Q: on this machine for the Destination." + std::string(5, ' '));
    EXPECT_EQ(Row(19), "  Nothing was copied: choose the CD as Source Drive, or another Destination." + std::string(4, ' '));
    EXPECT_EQ(INSTALL_ExitRequested, 0);
    EXPECT_EQ(INSTALL_Installed, 0);
    EXPECT_TRUE(fs::is_empty(C()));

    INSTALL_SoundCardId = 0xE017;
    Dpmi_SimulateLargestFreeBlock(16000000);
    SaveAndExit(INSTALL_MainMenu, 5);
    // 65 characters at (80 - 65) / 2 = 7.
    EXPECT_EQ(Row(18), std::string(6, ' ') + "ERROR - there is no drive Q: on this machine for the Destination." +
                           std::string(9, ' '));
    EXPECT_EQ(INSTALL_ExitRequested, 0);
    EXPECT_TRUE(fs::is_empty(C()));
    End();
}

TEST_F(CdInstall, ADirectoryThatCannotBeMadeEndsTheInstallerWithAFailure)
{
    // The destination's parent does not exist; then a file stands where the
    // music directory should be.
    struct Case {
        const char* dest;
        const char* message;
    };
    const Case cases[] = {
        // With the system's reason, broken between words at 80 columns.
        {"C:\\NONE\\VV",
         "INSTALLATION FAILED: the directory C:\\NONE\\VV cannot be created: a folder of its\npath is not there."},
        {"C:\\VV",
         "INSTALLATION FAILED: the directory C:\\VV\\music cannot be created: a file of that\nname is in the way."},
    };
    WriteText(Vv() / "music", "not a directory");
    for (const Case& c : cases) {
        INSTALL_DestPath = c.dest;
        InstallNow(INSTALL_InstallMenu, 5);
        EXPECT_EQ(INSTALL_ExitRequested, 1) << c.dest;
        EXPECT_EQ(INSTALL_Installed, 0) << c.dest;
        EXPECT_EQ(Row(18).find("INSTALLATION COMPLETE"), std::string::npos);
        EXPECT_EQ(End(), 1) << c.dest;
        EXPECT_EQ(endOutput_, std::string(c.message) + "\nYou must install VexilVrell before you can play.\n");
        EXPECT_EQ(Row(1), std::string(80, ' ')) << "the screen is put back";
        ASSERT_EQ(Dos_SelectDrive('D'), 0);
        Start();
    }
    EXPECT_FALSE(fs::exists(C() / "vv.inf"));
    End();
}

TEST_F(CdInstall, AFullDiskIsReportedNeverCompleted)
{
    // A file larger than the disk allows: its write fails half way. The copy
    // of an earlier installation stays as it was.
    WriteText(D() / "zbig.dat", std::string(200000, 'x'));
    WriteText(Vv() / "zbig.dat", "the earlier copy");
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 65536;
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    InstallNow(INSTALL_InstallMenu, 5);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(INSTALL_Installed, 0);
    EXPECT_EQ(INSTALL_ExitRequested, 1);
    EXPECT_EQ(Row(18).find("INSTALLATION COMPLETE"), std::string::npos);
    EXPECT_TRUE(FilesBelow(Vv() / "hotspots").empty()) << "nothing is copied after the failure";
    EXPECT_EQ(ReadText(Vv() / "zbig.dat"), "the earlier copy");
    EXPECT_FALSE(fs::exists(Vv() / "zbig.dat~")) << "the half copy is gone";
    EXPECT_EQ(End(), 1);
    EXPECT_EQ(endOutput_, "INSTALLATION FAILED: C:\\VV\\zbig.dat cannot be written: the disk is full.\n"
                          "You must install VexilVrell before you can play.\n");
}

TEST_F(CdInstall, OnlyPlainFilesOfTheCdAreCopied)
{
    // A pipe would hang the copy; a link out of the CD must not be followed.
    ASSERT_EQ(mkfifo((D() / "pipe.dat").c_str(), 0600), 0);
    std::string outside = MakeTempDir("outside");
    WriteText(fs::path(outside) / "secret.txt", "private");
    fs::create_symlink(fs::path(outside) / "secret.txt", D() / "link.txt");
    fs::create_symlink(D() / "cnames.txt", D() / "inside.txt");
    fs::remove(D() / "music/budget.cmp");
    fs::create_symlink(fs::path(outside) / "secret.txt", D() / "music/budget.cmp");
    InstallNow(INSTALL_InstallMenu, 5);
    EXPECT_EQ(INSTALL_ExitStatus, 0) << INSTALL_FailureText;
    EXPECT_FALSE(fs::exists(Vv() / "pipe.dat"));
    EXPECT_FALSE(fs::exists(Vv() / "link.txt"));
    EXPECT_FALSE(fs::exists(Vv() / "music/budget.cmp"));
    EXPECT_EQ(ReadText(Vv() / "inside.txt"), "content of cnames.txt");
    fs::remove_all(outside);
    End();
}

TEST_F(CdInstall, CopiesOntoTheirOwnSourcesAreRefusedBeforeAnythingIsWritten)
{
    // A destination that is the CD's folder under another name, and one whose
    // files are the CD's own (hard links): writing would empty the sources.
    struct Case {
        const char* why;
        void (*make)(const fs::path& cd, const fs::path& dest);
    };
    const Case cases[] = {
        {"CANNOT INSTALL: the Source and the Destination are the same folder.",
         [](const fs::path& cd, const fs::path& dest) { fs::create_directory_symlink(cd, dest); }},
        {"CANNOT INSTALL: the Destination holds the Source's own files.",
         [](const fs::path& cd, const fs::path& dest) {
             fs::create_directories(dest / "music");
             fs::create_hard_link(cd / "cnames.txt", dest / "cnames.txt");
             fs::create_hard_link(cd / "music/budget.cmp", dest / "music/budget.cmp");
         }},
    };
    static int writes;
    Dos_SetStepHook([](int step, const char*) {
        writes += step != DOS_STEP_SYNC;
        return 0;
    });
    for (const Case& c : cases) {
        fs::remove_all(Vv());
        c.make(D(), Vv());
        writes = 0;
        ClearMessageRows();
        InstallNow(INSTALL_InstallMenu, 5);
        EXPECT_EQ(writes, 0) << c.why;
        EXPECT_EQ(RowAt(18, (80 - (int)std::strlen(c.why)) / 2, (int)std::strlen(c.why)), c.why);
        EXPECT_NE(Row(19).find("Nothing was copied"), std::string::npos) << c.why;
        EXPECT_EQ(INSTALL_Installed, 0) << c.why;
        EXPECT_EQ(INSTALL_ExitRequested, 0) << c.why;
        EXPECT_EQ(ReadText(D() / "cnames.txt"), "content of cnames.txt") << c.why;
        EXPECT_EQ(ReadText(D() / "music/budget.cmp"), "content of music/budget.cmp") << c.why;
        EXPECT_FALSE(fs::exists(D() / "hotspots/hotspots")) << c.why;
    }
    Dos_SetStepHook(nullptr);
    EXPECT_FALSE(fs::exists(C() / "vv.inf"));
    // The next key takes the message away.
    Press({"Down"});
    EXPECT_EQ(Row(19), std::string(80, ' '));
    End();
}

// The data set's CD installed as a player would, in both sizes: every file
// the lists name is copied, byte for byte, and nothing else.
TEST(BuiltCdInstall, EveryListedFileOfTheCdArrivesIntact)
{
    const fs::path cd = BuiltCd();
    if (!fs::exists(cd / INSTALL_CD_MARKER))
        GTEST_SKIP() << "no CD directory built at " << cd;
    auto lower = [](std::string s) {
        for (char& c : s)
            c = char(std::tolower((unsigned char)c));
        return s;
    };
    std::map<std::string, fs::path> onCd; // lower-case relative path -> file
    for (const auto& e : fs::recursive_directory_iterator(cd))
        if (e.is_regular_file())
            onCd[lower(fs::relative(e.path(), cd).string())] = e.path();

    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    for (int size : {0, 1}) {
        SCOPED_TRACE(size ? "Recommended" : "Minimum");
        std::string hd = MakeTempDir("hdfull");
        Dos_ResetDrives();
        ASSERT_EQ(chdir(cd.c_str()), 0);
        ASSERT_EQ(Dos_MapDrive('C', hd.c_str()), 0);
        ASSERT_EQ(Dos_MapDrive('D', cd.c_str()), 0);
        ASSERT_EQ(Dos_SelectDrive('D'), 0);
        Plat_Shutdown();
        Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
        ASSERT_EQ(Plat_Init(), 0);
        GR_Reset();
        ResetInstaller();
        INSTALL_Size = size;
        Dos_SimulateDiskFree('C', int64_t(1) << 32);
        CreateInstallBoxes();
        InstallNow(INSTALL_InstallMenu, 5);
        EXPECT_EQ(INSTALL_ExitStatus, 0) << INSTALL_FailureText;

        // What the lists take from the CD, found case-insensitively as the
        // installer finds it.
        std::map<std::string, fs::path> want; // lower-case installed path -> CD file
        for (const auto& [rel, path] : onCd)
            if (rel.find('/') == std::string::npos || rel.rfind("hotspots/", 0) == 0 ||
                (size && (rel.rfind("tracer/", 0) == 0 || rel.rfind("sysvoice/", 0) == 0)))
                want[rel] = path;
        auto take = [&](const std::string& from, const std::string& to) {
            auto it = onCd.find(lower(from));
            if (it != onCd.end())
                want[lower(to)] = it->second;
        };
        for (const char* m : INSTALL_BaseMusicFiles)
            take(std::string("music/") + m, std::string("music/") + m);
        if (size)
            for (const char* m : INSTALL_MusicFiles)
                take(std::string("music/") + m, std::string("music/") + m);
        for (const char* f : INSTALL_IntroFiles)
            take(std::string("intro/") + f, std::string("intro/") + f);
        for (std::string x : INSTALL_AdvisorCodes) {
            take("advisors/" + x + "_rupt.flc", "advisors/" + x + "_rupt.flc");
            for (std::string k : INSTALL_AdvisorTextKinds)
                take("advisors/" + x + "/" + k + "_" + x + ".txt", "advisors/" + x + "/" + k + "_" + x + ".txt");
            for (std::string kind : {"glt", "inn"})
                take("advisors/" + x + "/" + x + "_" + kind + ".cin",
                     "advisors/" + x + "/" + x + "_" + kind + ".cin");
            if (x == "yzo") {
                for (std::string kind : {"pst1", "pst2"})
                    take("advisors/yzo/yzo_" + kind + ".cin", "advisors/yzo/yzo_" + kind + ".cin");
            } else {
                take("advisors/" + x + "/" + x + "_pst.cin", "advisors/" + x + "/" + x + "_pst.cin");
            }
        }
        std::map<std::string, fs::path> got;
        for (const auto& e : fs::recursive_directory_iterator(fs::path(hd) / "VV"))
            if (e.is_regular_file())
                got[lower(fs::relative(e.path(), fs::path(hd) / "VV").string())] = e.path();
        std::set<std::string> wantNames, gotNames;
        for (const auto& w : want)
            wantNames.insert(w.first);
        for (const auto& g : got)
            gotNames.insert(g.first);
        // Beside the CD's files, the installer's own record of the folder.
        wantNames.insert(INSTALL_RECORD_NAME);
        EXPECT_EQ(gotNames, wantNames);
        // The path, and the mark that every file was written.
        EXPECT_EQ(ReadText(fs::path(hd) / "VV" / INSTALL_RECORD_NAME), "C:\\VV\nfinished\n");
        EXPECT_TRUE(want.count("sc.txt") && want.count("vv.cd") && want.count("country.s0"))
            << "the CD's root carries the game's own files";
        for (const char* code : {"orv", "ixm", "dwy", "ogw", "vos", "ewb", "elk", "saq", "yzo", "hux"})
            EXPECT_TRUE(got.count(std::string("advisors/") + code + "_rupt.flc")) << code;
        for (const auto& [rel, path] : want)
            if (got.count(rel)) {
                EXPECT_EQ(ReadText(got[rel]), ReadText(path)) << rel;
            }
        ResetInstaller();
        Plat_Shutdown();
        Dos_ResetDrives();
        (void)!chdir(saved);
        fs::remove_all(hd);
    }
}

// The films the installer times its reads on are padded on the CD after their
// last frame: the player reads as far as the header's size, which is still
// the film's own, so they show as the game directory's copies do.
TEST(BuiltCdInstall, TimedFilmsAreLongEnoughAndUnchangedUpToTheirSize)
{
    fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    if (!fs::exists(build / "cd" / INSTALL_CD_MARKER) || !fs::exists(build / "gamedir"))
        GTEST_SKIP() << "no CD directory built at " << build;
    const struct {
        const char* rel;
        size_t read;
    } films[] = {{"intro/intro16.flc", 3072000}, {"vexflics/adviro_e.flc", 1024000}, {"vexflics/vv_enter.flc", 1024000}};
    for (const auto& f : films) {
        std::string cd = ReadText(build / "cd" / f.rel), own = ReadText(build / "gamedir" / f.rel);
        ASSERT_GE(own.size(), 128u) << f.rel;
        EXPECT_GE(cd.size(), f.read) << f.rel;
        uint32_t headerSize = uint8_t(cd[0]) | uint8_t(cd[1]) << 8 | uint8_t(cd[2]) << 16 | uint32_t(uint8_t(cd[3])) << 24;
        EXPECT_EQ(headerSize, own.size()) << f.rel;
        EXPECT_EQ(cd.substr(0, own.size()), own) << f.rel;
    }
}
