// The drive table's own set-up: the drive file an installation leaves beside
// the game, host paths told back as DOS paths, plain files inside a drive,
// and the free space and memory answers tests can set.
#include "platform/dos.h"
#include "platform/textscr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The string's buffer is edited in place by mkdtemp. canonical gives the resolved absolute path,
// the form these tests compare with drive roots and DOS-path answers.
std::string TempDir(const char* tag)
{
    std::string t = std::string("/tmp/vv_drv_") + tag + "_XXXXXX";
    char* d = mkdtemp(t.data());
    return d ? fs::canonical(d).string() : std::string();
}

class DriveSetUp : public ::testing::Test {
protected:
    // Every VV_DRIVE_A to VV_DRIVE_Z value is saved and unset so that host settings cannot map
    // drives. TearDown restores them.
    void SetUp() override
    {
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        saved_ = buf;
        game_ = TempDir("game");
        hd_ = TempDir("hd");
        cd_ = TempDir("cd");
        for (char d = 'A'; d <= 'Z'; ++d) {
            std::string var = std::string("VV_DRIVE_") + d;
            if (const char* v = std::getenv(var.c_str()))
                savedEnv_.emplace_back(var, v);
            unsetenv(var.c_str());
        }
        ASSERT_EQ(chdir(game_.c_str()), 0);
        Dos_ResetDrives();
    }
    // The directories are deleted only after the host process has left them.
    void TearDown() override
    {
        Dos_ResetDrives();
        for (const auto& [k, v] : savedEnv_)
            setenv(k.c_str(), v.c_str(), 1);
        (void)!chdir(saved_.c_str());
        for (const std::string& d : {game_, hd_, cd_})
            fs::remove_all(d);
    }
    std::string saved_, game_, hd_, cd_;
    std::vector<std::pair<std::string, std::string>> savedEnv_;
};

} // namespace

TEST_F(DriveSetUp, TheDriveFileMapsWhatTheEnvironmentLeavesAlone)
{
    // The game started in its directory below the hard disk's root.
    fs::create_directories(hd_ + "/VV");
    ASSERT_EQ(chdir((hd_ + "/VV").c_str()), 0);
    // The file has C and D mappings, one CR LF line end, a "#" note, a relative path, a bare
    // letter and a missing directory. Only C and D come out mapped.
    std::ofstream(hd_ + "/VV/drives.cfg") << "C=" << hd_ << "\nD=" << cd_ << "\r\n# a note\nE=relative\nq\nF=/no/such/dir\n";
    std::string other = TempDir("env");
    setenv("VV_DRIVE_D", other.c_str(), 1);
    // SetUp reset the drive table before this chdir and before the file existed. The file is
    // therefore read after the reset, from the directory current at the first query.
    EXPECT_EQ(Dos_DriveSource('C'), DOS_DRIVE_FILE);
    EXPECT_STREQ(Dos_DriveRoot('C'), hd_.c_str());
    EXPECT_EQ(Dos_DriveSource('D'), DOS_DRIVE_ENV) << "the environment comes first";
    EXPECT_STREQ(Dos_DriveRoot('D'), other.c_str());
    EXPECT_EQ(Dos_DriveSource('E'), DOS_DRIVE_UNMAPPED);
    EXPECT_EQ(Dos_DriveSource('F'), DOS_DRIVE_UNMAPPED);
    char cwd[256];
    ASSERT_NE(Dos_getcwd(cwd, sizeof cwd), nullptr);
    // The host directory hd_/VV lies below C's root, so the DOS current directory starts as C:\VV.
    EXPECT_STREQ(cwd, "C:\\VV") << "the game stands in its own directory on drive C";
    unsetenv("VV_DRIVE_D");
    fs::remove_all(other);

    // Without a file, drive C is the current directory; a mapping made by the
    // program says so.
    Dos_ResetDrives();
    ASSERT_EQ(chdir(game_.c_str()), 0);
    // Without a drive file, C is the current host directory and reports DOS_DRIVE_DEFAULT.
    EXPECT_EQ(Dos_DriveSource('C'), DOS_DRIVE_DEFAULT);
    ASSERT_EQ(Dos_MapDrive('D', cd_.c_str()), 0);
    EXPECT_EQ(Dos_DriveSource('D'), DOS_DRIVE_PROGRAM);
}

TEST_F(DriveSetUp, AWrittenDriveFileGivesTheSameDrivesBack)
{
    ASSERT_EQ(Dos_MapDrive('C', hd_.c_str()), 0);
    ASSERT_EQ(Dos_MapDrive('D', cd_.c_str()), 0);
    ASSERT_EQ(Dos_mkdir("C:\\VV"), 0);
    ASSERT_EQ(Dos_WriteDriveFile("C:\\VV\\drives.cfg"), 0);
    std::ifstream in(hd_ + "/VV/drives.cfg");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // One "letter=root" line per mapped drive, each ending in LF only.
    EXPECT_EQ(text, "C=" + hd_ + "\nD=" + cd_ + "\n");

    Dos_ResetDrives();
    ASSERT_EQ(chdir((hd_ + "/VV").c_str()), 0);
    // After the reset the written file, found from hd_/VV, gives back the same roots.
    EXPECT_STREQ(Dos_DriveRoot('C'), hd_.c_str());
    EXPECT_STREQ(Dos_DriveRoot('D'), cd_.c_str());
    // An unmapped drive cannot hold the file.
    EXPECT_EQ(Dos_WriteDriveFile("Q:\\drives.cfg"), -1);
}

TEST_F(DriveSetUp, HostPathsToldAsDosPaths)
{
    fs::create_directories(hd_ + "/Games/VV");
    fs::create_directories(cd_ + "/intro");
    ASSERT_EQ(Dos_MapDrive('C', hd_.c_str()), 0);
    ASSERT_EQ(Dos_MapDrive('D', cd_.c_str()), 0);
    // A drive inside another: the deeper root wins.
    ASSERT_EQ(Dos_MapDrive('E', (hd_ + "/Games").c_str()), 0);
    struct Case {
        std::string host;
        const char* dos;
    };
    // hd_/Games lies under both C and E; the longer root E wins, so hd_/Games/VV becomes "E:\VV".
    const Case cases[] = {{hd_, "C:\\"}, {cd_ + "/intro", "D:\\intro"}, {hd_ + "/Games/VV", "E:\\VV"},
                          {hd_ + "/Games", "E:\\"}};
    for (const Case& c : cases) {
        char out[512];
        ASSERT_EQ(Dos_HostToDosPath(c.host.c_str(), out, sizeof out), 0) << c.host;
        EXPECT_STREQ(out, c.dos) << c.host;
    }
    char out[512];
    // game_ lies under no mapped root. A missing path also fails, and "D:\" needs four bytes with
    // its end.
    EXPECT_EQ(Dos_HostToDosPath(game_.c_str(), out, sizeof out), -1) << "on no drive";
    EXPECT_EQ(Dos_HostToDosPath((hd_ + "/missing").c_str(), out, sizeof out), -1);
    EXPECT_EQ(Dos_HostToDosPath(cd_.c_str(), out, 3), -1) << "too small for D:\\ and its end";
}

TEST_F(DriveSetUp, PlainFilesAreRegularAndStayInsideTheirDrive)
{
    ASSERT_EQ(Dos_MapDrive('D', cd_.c_str()), 0);
    std::ofstream(cd_ + "/a.txt") << "a";
    std::ofstream(game_ + "/secret.txt") << "s";
    fs::create_directories(cd_ + "/dir");
    ASSERT_EQ(mkfifo((cd_ + "/pipe").c_str(), 0600), 0);
    fs::create_symlink(cd_ + "/a.txt", cd_ + "/inside");
    fs::create_symlink(game_ + "/secret.txt", cd_ + "/outside");
    struct Case {
        const char* path;
        int plain;
    };
    // A plain file is a regular file whose target stays inside its drive's root. The link to a.txt
    // passes, while the link out of the drive, the pipe, the directory, a missing name and an
    // unmapped drive all give 0.
    const Case cases[] = {{"D:\\A.TXT", 1},  {"D:\\inside", 1}, {"D:\\outside", 0}, {"D:\\pipe", 0},
                          {"D:\\dir", 0},    {"D:\\none", 0},   {"Q:\\a.txt", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Dos_IsPlainFile(c.path), c.plain) << c.path;
}

TEST_F(DriveSetUp, SimulatedFreeSpaceAndMemory)
{
    ASSERT_EQ(Dos_MapDrive('C', hd_.c_str()), 0);
    // 26214400 is 25 × 1048576. GetDiskFree's three fields must multiply back to exactly that
    // figure.
    Dos_SimulateDiskFree('C', 26214400);
    EXPECT_EQ(Dos_DiskFreeBytes64('C'), 26214400);
    TDosDiskFree df;
    ASSERT_EQ(Dos_GetDiskFree('C', &df), 0);
    EXPECT_EQ(uint64_t(df.availClusters) * df.sectorsPerCluster * df.bytesPerSector, 26214400u);
    Dos_SimulateDiskFree('C', int64_t(1) << 40);
    EXPECT_EQ(Dos_DiskFreeBytes64('C'), int64_t(1) << 40);
    EXPECT_EQ(Dos_DiskFreeBytes32('C'), 0xFFFFFFFFu) << "clamped for the 32-bit callers";
    // -1 drops the set value, so the answer is no longer 1 << 40.
    Dos_SimulateDiskFree('C', -1);
    EXPECT_NE(Dos_DiskFreeBytes64('C'), int64_t(1) << 40);

    uint32_t info[12];
    Dpmi_SimulateLargestFreeBlock(4096000);
    Dpmi_GetFreeMemInfo(info);
    EXPECT_EQ(info[0], 4096000u);
    // 0 drops the set block size, and the constant answers again.
    Dpmi_SimulateLargestFreeBlock(0);
    Dpmi_GetFreeMemInfo(info);
    EXPECT_EQ(info[0], DPMI_LARGEST_FREE_BLOCK);

    int rows = 0, cols = 0;
    // The test expects -1 from the terminal-size query because it runs with no terminal.
    EXPECT_EQ(GR_TerminalSize(&rows, &cols), -1) << "headless there is no terminal";
}
