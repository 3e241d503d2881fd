// DOS paths on the host: case-insensitive lookup and creation, case clashes,
// drive letters and per-drive directories, listings, text mode, free space and
// the DPMI and disk-cache stand-ins.
#include "platform/dos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// mkdtemp replaces the six X characters in place with a unique suffix and creates the directory
// with mode 0700. On failure the helper returns an empty string, which SetUp rejects before any
// chdir or mapping uses it.
std::string MakeTempDir()
{
    // The template is a writable array because mkdtemp rewrites its last six characters; a pointer
    // to a string literal could not be modified.
    char tmpl[] = "/tmp/vv_dos_XXXXXX";
    const char* d = mkdtemp(tmpl);
    return d ? d : "";
}

// Deletes depth first: every entry except "." and ".." is either recursed into or unlinked, and
// then the emptied directory is removed. Every failure is ignored, so TearDown always reaches the
// second tree.
void RemoveTree(const std::string& path)
{
    if (DIR* d = opendir(path.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n == "." || n == "..")
                continue;
            std::string p = path + "/" + n;
            struct stat st;
            // lstat does not follow links, so a symbolic link to a directory is unlinked as a link
            // instead of being entered and emptied. If lstat fails, the entry falls through to
            // unlink.
            if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                RemoveTree(p);
            else
                unlink(p.c_str());
        }
        closedir(d);
    }
    // This runs even when opendir failed, so a path that never existed only produces an ignored
    // error.
    rmdir(path.c_str());
}

// Writes bytes straight through the host, bypassing the Dos_ layer. Tests use it to lay out exact
// host spellings, case clashes included, that the layer must then find. ASSERT_NE here returns
// only from this helper, not from the calling test.
void WriteHost(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

// Reads 256-byte chunks until fread returns 0. Through a text-mode Dos_fopen stream the result is
// what the layer delivers after its line-end handling.
std::string ReadAll(FILE* f)
{
    std::string s;
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    return s;
}

// Lists names exactly as the host stores them, sorted by byte order and without "." and "..", so a
// test can check which spelling a Dos_ call created or kept.
std::vector<std::string> HostNames(const std::string& dir)
{
    std::vector<std::string> v;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (strcmp(e->d_name, ".") && strcmp(e->d_name, ".."))
                v.push_back(e->d_name);
        closedir(d);
    }
    std::sort(v.begin(), v.end());
    return v;
}

// Drive C is a fresh directory (the current one), drive D another (the "CD").
class DosPaths : public ::testing::Test {
protected:
    // The host directory is saved for TearDown. The drive table is reset before mapping, so no
    // drive mapped by an earlier test carries over.
    void SetUp() override
    {
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        savedCwd_ = buf;
        c_ = MakeTempDir();
        d_ = MakeTempDir();
        ASSERT_FALSE(c_.empty());
        ASSERT_FALSE(d_.empty());
        // The host process starts in drive C's root, matching the "C:\" that Dos_getcwd is later
        // expected to report.
        ASSERT_EQ(chdir(c_.c_str()), 0);
        Dos_ResetDrives();
        ASSERT_EQ(Dos_MapDrive('C', c_.c_str()), 0);
        ASSERT_EQ(Dos_MapDrive('D', d_.c_str()), 0);
    }
    // Drives are reset first. The host directory is then restored before the trees are deleted,
    // because after Dos_SelectDrive the process may be standing inside d_/INTRO.
    void TearDown() override
    {
        Dos_ResetDrives();
        (void)!chdir(savedCwd_.c_str());
        RemoveTree(c_);
        RemoveTree(d_);
    }
    // savedCwd_ is the host directory from before the test; c_ and d_ are the host roots of drives
    // C and D.
    std::string savedCwd_, c_, d_;
};

} // namespace

TEST_F(DosPaths, OneFileWhateverTheCase)
{
    // No host name matches yet, so the file is created with the spelling given. HostNames later
    // confirms the lower-case "queue.s0".
    FILE* f = Dos_fopen("queue.s0", "wb");
    ASSERT_NE(f, nullptr);
    fputs("first", f);
    fclose(f);
    f = Dos_fopen("QUEUE.S0", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadAll(f), "first");
    fclose(f);
    // Writing under another spelling replaces the same file.
    f = Dos_fopen("Queue.S0", "wb");
    ASSERT_NE(f, nullptr);
    fputs("second", f);
    fclose(f);
    // Only one host entry exists after three spellings, so the "Queue.S0" write replaced the file
    // instead of adding a second one.
    EXPECT_EQ(HostNames(c_), std::vector<std::string>{"queue.s0"});
    // An existing host name in any case is reused, also inside directories.
    ASSERT_EQ(mkdir((c_ + "/Advisors").c_str(), 0777), 0);
    ASSERT_EQ(mkdir((c_ + "/Advisors/ORV").c_str(), 0777), 0);
    // Backslash separators and lower-case components are matched one by one against the existing
    // "Advisors" and "ORV"; only the new last component takes the spelling given.
    f = Dos_fopen("advisors\\orv\\prof_orv.txt", "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_EQ(HostNames(c_ + "/Advisors/ORV"), std::vector<std::string>{"prof_orv.txt"});
    // Appending also finds the existing file.
    f = Dos_fopen("ADVISORS/Orv/PROF_ORV.TXT", "at");
    ASSERT_NE(f, nullptr);
    fputs("x", f);
    fclose(f);
    // The append under an upper-case spelling added no second entry beside "prof_orv.txt".
    EXPECT_EQ(HostNames(c_ + "/Advisors/ORV").size(), 1u);
}

TEST_F(DosPaths, CaseClashResolvesToTheFirstNameInByteOrder)
{
    // The three names differ only in case. Upper-case letters sort before lower-case ones, so
    // "ABC.DAT" comes before "Abc.dat" ('B' is 0x42 against 'b' 0x62), which comes before
    // "abc.dat". Every spelling therefore reaches "ABC.DAT".
    WriteHost(c_ + "/abc.dat", "lower");
    WriteHost(c_ + "/ABC.DAT", "upper");
    WriteHost(c_ + "/Abc.dat", "mixed");
    for (const char* spelling : {"abc.dat", "ABC.DAT", "aBc.DaT"}) {
        char host[4096];
        // DOS_RESOLVE_EXISTING requires every component to exist; on success host receives the
        // full host path.
        ASSERT_EQ(Dos_ResolvePath(spelling, host, sizeof host, DOS_RESOLVE_EXISTING), 0);
        EXPECT_EQ(std::string(host), c_ + "/ABC.DAT") << spelling;
        FILE* f = Dos_fopen(spelling, "rb");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(ReadAll(f), "upper");
        fclose(f);
    }
    // The listing shows the one file every spelling reaches.
    TDosFind fd;
    // The two losing spellings are hidden, so the listing has one entry and Dos_FindNext then
    // reports -1.
    ASSERT_EQ(Dos_FindFirst("*.*", DOS_A_NORMAL, &fd), 0);
    EXPECT_STREQ(fd.name, "ABC.DAT");
    EXPECT_EQ(Dos_FindNext(&fd), -1);
    Dos_FindClose(&fd);
}

TEST_F(DosPaths, DriveLettersAndPerDriveDirectories)
{
    ASSERT_EQ(mkdir((d_ + "/INTRO").c_str(), 0777), 0);
    WriteHost(d_ + "/INTRO/Intro16.FLC", "flic");
    WriteHost(d_ + "/vv.cd", "marker");

    // Expected host paths keep the host's own case, for example "INTRO/Intro16.FLC", whatever case
    // the DOS path uses.
    struct Case {
        const char* dos;
        bool ok;
        std::string host;
    } cases[] = {
        {"D:\\intro\\intro16.flc", true, d_ + "/INTRO/Intro16.FLC"},
        {"d:\\INTRO\\..\\Intro\\.\\INTRO16.flc", true, d_ + "/INTRO/Intro16.FLC"},
        {"D:\\VV.CD", true, d_ + "/vv.cd"},
        {"D:\\..\\..\\vv.cd", true, d_ + "/vv.cd"}, // never above the root
        {"Q:\\anything", false, ""},                // not mapped
        {"D:\\missing\\intro16.flc", false, ""},
    };
    for (const Case& c : cases) {
        char host[4096];
        int r = Dos_ResolvePath(c.dos, host, sizeof host, DOS_RESOLVE_EXISTING);
        EXPECT_EQ(r == 0, c.ok) << c.dos;
        // The host path is compared only when success was both expected and returned, so an
        // unexpected failure is reported once by the check above.
        if (c.ok && r == 0) {
            EXPECT_EQ(std::string(host), c.host) << c.dos;
        }
    }

    // Right after SetUp the current drive is C, standing in its root.
    char cwd[256];
    EXPECT_EQ(Dos_CurrentDrive(), 'C');
    ASSERT_NE(Dos_getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_STREQ(cwd, "C:\\");

    // chdir on another drive sets that drive's directory, not the current drive.
    ASSERT_EQ(Dos_chdir("D:\\intro"), 0);
    EXPECT_EQ(Dos_CurrentDrive(), 'C');
    ASSERT_NE(Dos_getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_STREQ(cwd, "C:\\");
    // "D:" followed by a name, with no backslash, is relative to drive D's remembered directory
    // INTRO, which the chdir above set.
    FILE* f = Dos_fopen("D:intro16.flc", "rb"); // drive-relative
    ASSERT_NE(f, nullptr);
    fclose(f);

    ASSERT_EQ(Dos_SelectDrive('d'), 0);
    ASSERT_NE(Dos_getcwd(cwd, sizeof cwd), nullptr);
    // The directory is reported in its host spelling "INTRO", not as "intro" was given to
    // Dos_chdir.
    EXPECT_STREQ(cwd, "D:\\INTRO");
    // The host process follows the current drive's directory.
    char host[4096];
    ASSERT_NE(getcwd(host, sizeof host), nullptr);
    // Selecting drive D also moves the host process into D's directory, so plain host-relative
    // opens land there too.
    EXPECT_EQ(std::string(host), d_ + "/INTRO");
    f = Dos_fopen("INTRO16.FLC", "rb");
    ASSERT_NE(f, nullptr);
    fclose(f);

    // Selecting an unmapped drive fails and leaves the current drive at D.
    EXPECT_EQ(Dos_SelectDrive('Q'), -1);
    EXPECT_EQ(Dos_CurrentDrive(), 'D');
    EXPECT_EQ(Dos_chdir("D:\\vv.cd"), -1); // not a directory
    EXPECT_EQ(Dos_chdir("\\"), 0);
    ASSERT_NE(Dos_getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_STREQ(cwd, "D:\\");
    // "D:\" needs four bytes with its terminating zero, so a buffer of three gets nullptr.
    EXPECT_EQ(Dos_getcwd(cwd, 3), nullptr); // too small for "D:\" and its zero

    // Remapping a drive at run time.
    ASSERT_EQ(Dos_MapDrive('E', d_.c_str()), 0);
    // Drive letters are accepted in either case. Mapping nullptr removes the mapping, and a host
    // directory that does not exist is refused with -1.
    EXPECT_EQ(std::string(Dos_DriveRoot('e')), d_);
    ASSERT_EQ(Dos_MapDrive('E', nullptr), 0);
    EXPECT_EQ(Dos_DriveRoot('E'), nullptr);
    EXPECT_EQ(Dos_MapDrive('F', (c_ + "/nowhere").c_str()), -1);
}

// The list of opened files names each open's drive and whole path, as the
// program spelled it below the current directory, with what came of it.
TEST_F(DosPaths, TheFileListNamesEveryOpenWithItsDrive)
{
    // Each log line holds the mode letter ("wt" is logged as "w"), ok or missing, and the DOS
    // path. That path is made of the drive's current directory in its host spelling, then the rest
    // as the program wrote it, with "." and "dir\.." folded away. Failed opens and unmapped drives
    // are logged too.
    ASSERT_EQ(mkdir((d_ + "/ADVISORS").c_str(), 0777), 0);
    ASSERT_EQ(mkdir((c_ + "/VV").c_str(), 0777), 0);
    ASSERT_EQ(mkdir((d_ + "/ADVISORS/ORV").c_str(), 0777), 0);
    WriteHost(d_ + "/ADVISORS/orv_rupt.flc", "film");
    // The log is a sibling of drive C's directory, outside both drive trees, so it appears in no
    // listing and must be unlinked by hand at the end.
    const std::string log = c_ + "/../" + c_.substr(c_.rfind('/') + 1) + ".files";
    ASSERT_EQ(setenv("VV_FILE_LOG", log.c_str(), 1), 0);
    ASSERT_EQ(Dos_chdir("C:\\VV"), 0);
    // The current drive stays C, so the relative "advisors\..." below is looked up under C:\VV,
    // not under D's directory.
    ASSERT_EQ(Dos_chdir("D:\\advisors"), 0);
    struct Case {
        const char* path;
        const char* mode;
        bool opens;
    } cases[] = {
        {"D:orv_rupt.flc", "rb", true}, // the drive's own directory
        {"d:\\Advisors\\.\\orv\\..\\ORV_RUPT.FLC", "rb", true},
        {"advisors\\orv\\orv_secr.flc", "rb", false}, // below C:\VV
        {"\\vv.inf", "wt", true},
        {"Q:\\x.txt", "r", false},
    };
    for (const Case& c : cases) {
        FILE* f = Dos_fopen(c.path, c.mode);
        EXPECT_EQ(f != nullptr, c.opens) << c.path;
        if (f)
            fclose(f);
    }
    unsetenv("VV_FILE_LOG");
    // With the variable unset this open is not logged, so the variable is consulted on each open.
    FILE* f = Dos_fopen("\\vv.inf", "rb"); // not listed any more
    ASSERT_NE(f, nullptr);
    fclose(f);
    FILE* l = fopen(log.c_str(), "rb");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(ReadAll(l), "r ok D:\\ADVISORS\\orv_rupt.flc\n"
                          "r ok D:\\Advisors\\ORV_RUPT.FLC\n"
                          "r missing C:\\VV\\advisors\\orv\\orv_secr.flc\n"
                          "w ok C:\\vv.inf\n"
                          "r missing Q:\\x.txt\n");
    fclose(l);
    unlink(log.c_str());
}

TEST_F(DosPaths, CreateRenameRemoveAndDirectories)
{
    ASSERT_EQ(Dos_mkdir("C:\\VV"), 0);
    // The directory already exists in another case, so no second one is made.
    EXPECT_EQ(Dos_mkdir("c:\\vv"), -1); // exists, in another case
    ASSERT_EQ(Dos_chdir("C:\\vv"), 0);
    ASSERT_EQ(Dos_mkdir("temp"), 0);
    EXPECT_EQ(HostNames(c_ + "/VV"), std::vector<std::string>{"temp"});
    // Only the last component is created; a missing parent makes the call fail.
    EXPECT_EQ(Dos_mkdir("nothere\\deeper"), -1); // parent missing

    FILE* f = Dos_fopen("TEMP\\World.Tmp", "wb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    f = Dos_fopen("temp\\other.tmp", "wb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    // A rename onto a different existing file is refused.
    EXPECT_EQ(Dos_rename("temp\\world.tmp", "TEMP\\OTHER.TMP"), -1); // target exists
    // The target is accepted because it differs only in case and so names the same file.
    EXPECT_EQ(Dos_rename("temp\\world.tmp", "temp\\WORLD.TMP"), 0);  // same file
    ASSERT_EQ(Dos_rename("temp\\world.tmp", "temp\\saved.000"), 0);
    EXPECT_EQ(HostNames(c_ + "/VV/temp"), (std::vector<std::string>{"other.tmp", "saved.000"}));

    TDosStat st;
    // An empty file reports size 0, and only directories carry DOS_A_SUBDIR.
    ASSERT_EQ(Dos_stat("Temp\\Saved.000", &st), 0);
    EXPECT_EQ(st.size, 0);
    EXPECT_EQ(st.attrib & DOS_A_SUBDIR, 0);
    ASSERT_EQ(Dos_stat("C:\\VV\\TEMP", &st), 0);
    EXPECT_NE(st.attrib & DOS_A_SUBDIR, 0);
    EXPECT_EQ(Dos_stat("temp\\gone.000", &st), -1);

    // Dos_remove refuses directories. The second removal of SAVED.000 fails because the file is
    // gone. Dos_rmdir refuses a non-empty directory, and refuses C:\VV even once it is empty,
    // because it is drive C's current directory.
    EXPECT_EQ(Dos_remove("temp"), -1); // a directory is not removed as a file
    EXPECT_EQ(Dos_remove("TEMP\\SAVED.000"), 0);
    EXPECT_EQ(Dos_remove("TEMP\\SAVED.000"), -1);
    EXPECT_EQ(Dos_rmdir("temp"), -1); // not empty
    EXPECT_EQ(Dos_remove("temp\\OTHER.tmp"), 0);
    EXPECT_EQ(Dos_rmdir("TEMP"), 0);
    EXPECT_EQ(Dos_rmdir("C:\\VV"), -1); // the current directory
    EXPECT_EQ(Dos_fopen("missing.txt", "rb"), nullptr);
    // A write open does not create the missing parent directory.
    EXPECT_EQ(Dos_fopen("missing\\new.txt", "wb"), nullptr);
}

TEST_F(DosPaths, ReplacingAFileIsOneStepWhateverFails)
{
    ASSERT_EQ(Dos_ReplaceFile("Slots.txt", "first\n", 6), 0);
    // The name that exists in another case is the one replaced.
    ASSERT_EQ(Dos_ReplaceFile("SLOTS.TXT", "second line\n", 12), 0);
    EXPECT_EQ(HostNames(c_), std::vector<std::string>{"Slots.txt"});
    FILE* f = Dos_fopen("slots.txt", "rb");
    ASSERT_NE(f, nullptr);
    char buf[32] = {};
    // The buffer starts zeroed, so the 12 bytes read form a terminated string for the comparison
    // below.
    EXPECT_EQ(fread(buf, 1, sizeof buf, f), 12u);
    fclose(f);
    EXPECT_STREQ(buf, "second line\n");

    // Each step failing in turn (open, sync, rename, directory sync): the old
    // text stays whole and no temporary file is left.
    static int s_fail, s_seen;
    static std::vector<int> s_steps;
    // s_fail picks which hook call fails: 1 is the write open, 2 the sync, 3 the rename and 4 the
    // directory sync.
    for (s_fail = 1; s_fail <= 4; ++s_fail) {
        s_seen = 0;
        Dos_SetStepHook([](int step, const char*) {
            s_steps.push_back(step);
            // The hook answers 1, failing the step, only on the s_fail-th step it sees in this
            // call; every other step gets 0.
            return ++s_seen == s_fail ? 1 : 0;
        });
        EXPECT_EQ(Dos_ReplaceFile("slots.txt", "third\n", 6), -1) << s_fail;
        Dos_SetStepHook(nullptr);
        f = Dos_fopen("slots.txt", "rb");
        ASSERT_NE(f, nullptr);
        std::memset(buf, 0, sizeof buf);
        size_t n = fread(buf, 1, sizeof buf, f);
        fclose(f);
        // A failed directory sync comes after the rename: the new text is in place.
        EXPECT_STREQ(buf, s_fail == 4 ? "third\n" : "second line\n") << s_fail;
        EXPECT_EQ(n, s_fail == 4 ? 6u : 12u);
        // The original spelling "Slots.txt" is kept, and no temporary name is left beside it.
        EXPECT_EQ(HostNames(c_), std::vector<std::string>{"Slots.txt"}) << s_fail;
        // Only the fourth case changed the text, so the 12-byte text is written back.
        if (s_fail == 4) {
            ASSERT_EQ(Dos_ReplaceFile("slots.txt", "second line\n", 12), 0);
        }
    }
    // s_steps accumulates across all four runs; the first step recorded is the write open.
    EXPECT_EQ(s_steps[0], DOS_STEP_OPEN_WRITE);
    // Opening for reading is no step; removing and renaming are.
    s_steps.clear();
    Dos_SetStepHook([](int step, const char*) {
        s_steps.push_back(step);
        return 0;
    });
    // Opening for reading records no step.
    fclose(Dos_fopen("slots.txt", "rb"));
    EXPECT_TRUE(s_steps.empty());
    EXPECT_EQ(Dos_Replace("slots.txt", "other.txt"), 0);
    EXPECT_EQ(Dos_remove("other.txt"), 0);
    Dos_SetStepHook(nullptr);
    // Dos_Replace records one rename step and Dos_remove one remove step, in that order.
    EXPECT_EQ(s_steps, (std::vector<int>{DOS_STEP_RENAME, DOS_STEP_REMOVE}));
}

// Listings are kept between calls: the program's own creations, renames and
// removals bring them up to date name by name, case clashes included, and
// every answer is the one a listing made afresh gives.
TEST_F(DosPaths, OwnChangesKeepTheKeptListingsTrue)
{
    WriteHost(c_ + "/abc.dat", "lower");
    WriteHost(c_ + "/ABC.DAT", "upper");
    TDosStat st;
    ASSERT_EQ(Dos_stat("abc.dat", &st), 0); // the listing is made and kept
    ASSERT_EQ(Dos_mkdir("sub"), 0);
    // The clash's first name goes: the other answers.
    ASSERT_EQ(Dos_remove("Abc.Dat"), 0);
    FILE* f = Dos_fopen("new.tmp", "wb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    ASSERT_EQ(Dos_rename("NEW.TMP", "sub\\Moved.Tmp"), 0);
    // The 5-byte "abc.dat" moves over sub\Moved.Tmp. The expected answers show size 5 under the
    // kept target spelling "Moved.Tmp" and no "abc.dat" left.
    ASSERT_EQ(Dos_Replace("ABC.dat", "SUB\\moved.TMP"), 0);
    f = Dos_fopen("last.tmp", "wb");
    ASSERT_NE(f, nullptr);
    fclose(f);

    // For each name: its stat size, or "-" if stat fails, then its resolved host path. After that
    // come the entries of both listings.
    auto answers = [] {
        std::vector<std::string> out;
        char host[4096];
        for (const char* name : {"abc.dat", "new.tmp", "sub\\moved.tmp", "LAST.TMP"}) {
            TDosStat s{};
            out.push_back(std::string(name) + (Dos_stat(name, &s) == 0 ? " " + std::to_string(s.size) : " -"));
            if (Dos_ResolvePath(name, host, sizeof host, DOS_RESOLVE_EXISTING) == 0) out.back() += std::string(" ") + host;
        }
        for (const char* pattern : {"*.*", "sub\\*.*"}) {
            TDosFind fd;
            for (int r = Dos_FindFirst(pattern, DOS_A_NORMAL, &fd); r == 0; r = Dos_FindNext(&fd))
                out.push_back(std::string(pattern) + " " + fd.name);
            Dos_FindClose(&fd);
        }
        return out;
    };
    const std::vector<std::string> kept = answers();
    const std::vector<std::string> expected = {
        "abc.dat -",
        "new.tmp -",
        "sub\\moved.tmp 5 " + c_ + "/sub/Moved.Tmp",
        "LAST.TMP 0 " + c_ + "/last.tmp",
        "*.* last.tmp",
        "sub\\*.* Moved.Tmp",
    };
    EXPECT_EQ(kept, expected);
    // Listings made afresh agree.
    Dos_ResetDrives();
    // Resetting the drive table drops the kept listings, so after remapping C every lookup lists
    // the host afresh.
    ASSERT_EQ(Dos_MapDrive('C', c_.c_str()), 0);
    EXPECT_EQ(answers(), kept);
}

TEST_F(DosPaths, ListingWithPatterns)
{
    ASSERT_EQ(mkdir((c_ + "/cache").c_str(), 0777), 0);
    ASSERT_EQ(mkdir((c_ + "/cache/sub").c_str(), 0777), 0);
    WriteHost(c_ + "/cache/b.cmp", "12345");
    WriteHost(c_ + "/cache/A.CMP", "1");
    WriteHost(c_ + "/cache/readme", "");

    auto list = [](const char* pattern, uint8_t attrib) {
        std::vector<std::string> v;
        TDosFind fd;
        if (Dos_FindFirst(pattern, attrib, &fd) == 0) {
            do
                v.push_back(fd.name);
            while (Dos_FindNext(&fd) == 0);
            Dos_FindClose(&fd);
        }
        return v;
    };
    using V = std::vector<std::string>;
    // DOS_A_NORMAL leaves out directories, "." and "..". Entries come in byte order, so "A.CMP"
    // precedes "b.cmp"; '.' (0x2E) also precedes letters in the DOS_A_SUBDIR listing.
    EXPECT_EQ(list("CACHE\\*.*", DOS_A_NORMAL), (V{"A.CMP", "b.cmp", "readme"}));
    EXPECT_EQ(list("cache\\*.*", DOS_A_SUBDIR), (V{".", "..", "A.CMP", "b.cmp", "readme", "sub"}));
    EXPECT_EQ(list("cache\\*.CMP", DOS_A_NORMAL), (V{"A.CMP", "b.cmp"}));
    // "*" with no dot matches only names with no extension, here "readme".
    EXPECT_EQ(list("cache\\*", DOS_A_NORMAL), (V{"readme"}));
    EXPECT_EQ(list("cache\\?.cmp", DOS_A_NORMAL), (V{"A.CMP", "b.cmp"}));
    EXPECT_EQ(list("cache\\*.txt", DOS_A_NORMAL), V{});
    EXPECT_EQ(list("nodir\\*.*", DOS_A_NORMAL), V{});
    // A drive root lists no "." or "..", and "C:" without a backslash means C's current directory,
    // here its root.
    EXPECT_EQ(list("*.*", DOS_A_SUBDIR), V{"cache"}); // no "." and ".." at a root
    EXPECT_EQ(list("C:*.*", DOS_A_SUBDIR), V{"cache"});

    TDosFind fd;
    ASSERT_EQ(Dos_FindFirst("C:\\cache\\b.*", DOS_A_NORMAL, &fd), 0);
    EXPECT_EQ(fd.size, 5);
    EXPECT_EQ(fd.attrib & DOS_A_SUBDIR, 0);
    Dos_FindClose(&fd);
    // Dos_FindClose leaves the handle at nullptr.
    EXPECT_EQ(fd.handle, nullptr);

    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "abc", true},           {"*.*", "a.b.c", true},     {"*", "abc", true},
        {"*", "abc.txt", false},        {"*.TXT", "readme.txt", true}, {"FILE????.TXT", "FILE.TXT", true},
        {"?.c", "ab.c", false},         {"a*.d*", "alpha.dat", true},  {"*.s?", "QUEUE.S0", true},
        {"*.s?", "queue.run", false},   {"prof_*.txt", "PROF_ORV.TXT", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Dos_MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(DosPaths, TextModeReadsDosLineEnds)
{
    // The text has CR LF line ends, then a 0x1A byte and trailing bytes.
    WriteHost(c_ + "/cnames.txt", "Afghanistan\r\nAlbania\r\n\x1aJunk after the end");
    FILE* f = Dos_fopen("CNAMES.TXT", "rt");
    ASSERT_NE(f, nullptr);
    // In "rt" mode each CR before LF is dropped and reading stops at 0x1A.
    EXPECT_EQ(ReadAll(f), "Afghanistan\nAlbania\n");
    fclose(f);
    f = Dos_fopen("cnames.txt", "r"); // no 'b': text as well
    ASSERT_NE(f, nullptr);
    char line[80];
    ASSERT_NE(fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "Afghanistan\n");
    fclose(f);
    f = Dos_fopen("cnames.txt", "rb");
    ASSERT_NE(f, nullptr);
    // Binary mode keeps everything: 13 + 9 bytes of lines, 1 byte 0x1A and 18 bytes of trailing
    // text, 41 in all.
    EXPECT_EQ(ReadAll(f).size(), 41u);
    fclose(f);
    // Writes are stored as given, also in text mode.
    f = Dos_fopen("ERRLOG.OUT", "at");
    ASSERT_NE(f, nullptr);
    fputs("date: message\n\r", f);
    fclose(f);
    f = Dos_fopen("errlog.out", "rb");
    ASSERT_NE(f, nullptr);
    // In text mode "\n\r" is stored untranslated.
    EXPECT_EQ(ReadAll(f), "date: message\n\r");
    fclose(f);
    // An empty text file reads as empty.
    WriteHost(c_ + "/empty.txt", "\x1a");
    f = Dos_fopen("empty.txt", "r");
    ASSERT_NE(f, nullptr);
    // A file holding only 0x1A reads as empty.
    EXPECT_EQ(fgetc(f), EOF);
    fclose(f);
}

TEST_F(DosPaths, FreeSpaceNeverOverflows32Bits)
{
    int64_t free64 = Dos_DiskFreeBytes64('C');
    ASSERT_GE(free64, 0);
    // The 32-bit answer for drive 0 is compared with drive C's 64-bit figure, clamped at
    // 0xFFFFFFFF.
    uint32_t free32 = Dos_DiskFreeBytes32(0);
    EXPECT_EQ((int64_t)free32, free64 > 0xFFFFFFFFll ? 0xFFFFFFFFll : free64);
    TDosDiskFree df;
    ASSERT_EQ(Dos_GetDiskFree('c', &df), 0);
    // The game multiplies the three in 32 bits.
    uint64_t product = (uint64_t)df.availClusters * df.sectorsPerCluster * df.bytesPerSector;
    EXPECT_LE(product, 0xFFFFFFFFull);
    // The product fits in 32 bits, so the 32-bit multiplication gives the same value.
    EXPECT_EQ((uint32_t)(df.availClusters * df.sectorsPerCluster * df.bytesPerSector), (uint32_t)product);
    EXPECT_LE(product, (uint64_t)free64);
    // The product may fall below the real free space by less than 32768 bytes. For example, with
    // more than 4 GiB free the minimum is 0xFFFF8000, so the product must exceed 0xFFFF0000 and
    // still stay at most 0xFFFFFFFF.
    EXPECT_GT(product + 32768, std::min<uint64_t>((uint64_t)free64, 0xFFFF8000ull));
    EXPECT_LE(df.availClusters, df.totalClusters);
    // Unmapped drives cannot be asked (the installer's CD search skips them).
    EXPECT_EQ(Dos_DiskFreeBytes64('X'), -1);
    // An unmapped drive gives -1, 0 and -1 from the three queries.
    EXPECT_EQ(Dos_DiskFreeBytes32('X'), 0u);
    EXPECT_EQ(Dos_GetDiskFree('X', &df), -1);
}

TEST(DosServices, EnvironmentDpmiAndDiskCache)
{
    setenv("VV_TEST_TMP", "C:\\TEMP", 1);
    EXPECT_STREQ(Dos_GetEnv("VV_TEST_TMP"), "C:\\TEMP");
    unsetenv("VV_TEST_TMP");
    EXPECT_EQ(Dos_GetEnv("VV_TEST_TMP"), nullptr);

    int x = 0;
    EXPECT_EQ(Dpmi_LockLinearRegion(&x, sizeof x), 1);
    EXPECT_EQ(Dpmi_UnlockLinearRegion(&x, sizeof x), 1);
    uint32_t info[12];
    // The call returns 0 and fills info[0] with the constant block size.
    EXPECT_EQ(Dpmi_GetFreeMemInfo(info), 0);
    EXPECT_EQ(info[0], DPMI_LARGEST_FREE_BLOCK);
    // Above every threshold the game and installer test.
    EXPECT_GE(DPMI_LARGEST_FREE_BLOCK, 24576000u);
    // The constant must also fit in a signed 32-bit int.
    EXPECT_LE(DPMI_LARGEST_FREE_BLOCK, (uint32_t)INT32_MAX);

    Dos_DiskCacheSetup(false, 0);
    EXPECT_FALSE(Dos_DiskCachePresent());
    // Each control call returns the drive's status after the change. Turning reading off sets
    // 0x80, turning writing off also sets 0x40, and the "on" calls clear those bits again.
    Dos_DiskCacheSetup(true, 0x00); // read and write caching on
    EXPECT_TRUE(Dos_DiskCachePresent());
    EXPECT_EQ(Dos_DiskCacheControl(2, DOS_CACHE_STATUS) & 0x40, 0);
    EXPECT_EQ(Dos_DiskCacheControl(2, DOS_CACHE_READ_OFF), 0x80);
    EXPECT_EQ(Dos_DiskCacheControl(2, DOS_CACHE_WRITE_OFF), 0xC0);
    // The status is kept per drive, so drive 3 still shows 0x00.
    EXPECT_EQ(Dos_DiskCacheControl(3, DOS_CACHE_STATUS), 0x00); // other drives untouched
    EXPECT_EQ(Dos_DiskCacheControl(2, DOS_CACHE_READ_ON), 0x40);
    EXPECT_EQ(Dos_DiskCacheControl(2, DOS_CACHE_WRITE_ON), 0x00);
    // Turning the cache off again leaves later tests without one.
    Dos_DiskCacheSetup(false, 0);
}
