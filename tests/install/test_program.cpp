// The built installer run headless as a player starts it: twice in a row,
// in the game's own directory, without its CD, and with a machine it cannot
// set up.
#include "program_fixture.h"

#include <algorithm>
#include <set>

using namespace program_test;

namespace {

// From the main menu: the destination typed, "Install VexilVrell now.", and
// back to the main menu.
std::string InstallTo(const std::string& dest)
{
    return Keys({"Enter", "Down", "Enter"}) + TypeLine(dest) + Keys({"Enter", "Down", "Down", "Enter", "Down", "Enter"});
}
// "Setup sound.", the automatic detection (a key for its message) and back.
const std::string kAutoDetect = Keys({"Down", "Enter", "Enter", "Enter", "Down", "Down", "Down", "Enter"});
// From the main menu's first item.
const std::string kSave = Keys({"Down", "Down", "Down", "Enter"});
const std::string kLeave = Keys({"Down", "Down", "Enter"});
// From "Install VexilVrell now.": back to the main menu and out.
const std::string kBackAndLeave = Keys({"Down", "Enter"}) + kLeave;

std::string Shot(const fs::path& file) { return "wait 200\nshot " + file.string() + "\n"; }

// Printed lines joined again by blanks.
std::string Unwrapped(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    size_t s = 0;
    while (s < text.size()) {
        size_t e = text.find('\n', s);
        out.push_back(text.substr(s, e - s));
        if (e == std::string::npos)
            break;
        s = e + 1;
    }
    return out;
}

} // namespace

TEST_F(ProgramTest, ASecondRunKeepsTheSettingsOfTheFirst)
{
    // Installed into C:\GAME with the sound set up, then started on the CD
    // again and saved at once: the card and the CD's rate are still there.
    const Env env = {{"VV_DRIVE_C", Hd().string()}};
    Result first = RunHeadless(InstallerProgram(), Cd(), env, InstallTo("C:\\GAME") + kAutoDetect + kSave);
    ASSERT_EQ(first.status, 0) << first.out;
    const fs::path cfg = Hd() / "GAME/vv.cfg";
    const std::vector<std::string> before = Lines(Slurp(cfg));
    ASSERT_EQ(before.size(), 19u) << Slurp(cfg);
    EXPECT_EQ(before[2].substr(0, 7), "0xe017 ");
    fs::last_write_time(cfg, fs::last_write_time(cfg) - std::chrono::hours(1));
    const auto old = fs::last_write_time(cfg);

    Result second = RunHeadless(InstallerProgram(), Cd(), env, Shot(Root() / "second.txt") + kSave);
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_NE(second.out.find("Type \"VV\" to play."), std::string::npos) << second.out;
    EXPECT_NE(fs::last_write_time(cfg), old) << "saved again";
    const std::vector<std::string> after = Lines(Slurp(cfg));
    ASSERT_EQ(after.size(), 19u);
    // The last lines follow the free memory of the moment.
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 14),
              std::vector<std::string>(before.begin(), before.begin() + 14));
    const std::vector<std::string> screen = Lines(Slurp(Root() / "second.txt"));
    ASSERT_GE(screen.size(), 4u);
    EXPECT_NE(screen[2].find("VexilVrell Directory: C:\\GAME"), std::string::npos) << screen[2];
    EXPECT_NE(screen[3].find("Sound Card: Sound Blaster 16 16-bit"), std::string::npos) << screen[3];
}

TEST_F(ProgramTest, StartedInItsOwnDestinationItNeitherInstallsNorSaves)
{
    // The game's directory holds copies of the CD's root files, the marker
    // among them, yet it is never the CD: installing would copy every file
    // onto itself, and a saved drive file naming it as drive D gives a game
    // without its media. Nothing is written, and the last words do not send
    // the player to a game that cannot start.
    struct Case {
        const char* how;
        void (*prepare)(ProgramTest* t);
        Env env;
        std::string install; // from the main menu to the answer of the install
        std::string refusal;
        std::string save; // from "Install VexilVrell now." to the answer of the save
        std::string saveRefusal;
    };
    const std::string again = Keys({"Enter", "Down", "Down", "Down", "Enter", "y"});
    const std::string save = Keys({"Down", "Enter"}) + kSave;
    const Case cases[] = {
        {"the drive file's CD folder is gone", [](ProgramTest* t) { fs::remove_all(t->Cd()); }, {}, again,
         "VEXILVRELL CD not found in Drive D: it holds no vv.cd.", save, "ERROR - SOURCE not set to CD-ROM Drive."},
        {"the drive file names the game's folder as drive D",
         [](ProgramTest* t) {
             Put(t->Hd() / "GAME" / DOS_DRIVE_FILE_NAME,
                 "C=" + t->Hd().string() + "\nD=" + (t->Hd() / "GAME").string() + "\n");
         },
         {}, again, "CANNOT INSTALL: the Source and the Destination are the same folder.", save,
         "ERROR - the Source and the Destination are the same folder."},
        // Installed, never saved: the CD's root files it holds, the marker
        // among them, used to make it the CD, installed from into C:\VV.
        // The installer's record tells, even when c:\vv.inf names another
        // installation since.
        {"no drive file nor settings, the default destination",
         [](ProgramTest* t) {
             fs::remove(t->Hd() / "GAME" / DOS_DRIVE_FILE_NAME);
             fs::remove(t->Hd() / "GAME/vv.cfg");
             Put(t->Hd() / "vv.inf", "C:\\ELSE\n");
         },
         {{"VV_DRIVE_C", Hd().string()}}, Keys({"Enter", "Down", "Down", "Down", "Enter"}),
         "VEXILVRELL CD not found in Drive D: it holds no vv.cd.", save + Keys({"y"}),
         "ERROR - SOURCE not set to CD-ROM Drive."},
        // Made before the installer wrote its record: c:\vv.inf names it.
        {"no record, drive file nor settings",
         [](ProgramTest* t) {
             fs::remove(t->Hd() / "GAME" / DOS_DRIVE_FILE_NAME);
             fs::remove(t->Hd() / "GAME/vv.cfg");
             fs::remove(t->Hd() / "GAME" / INSTALL_RECORD_NAME);
         },
         {{"VV_DRIVE_C", Hd().string()}}, Keys({"Enter", "Down", "Down", "Down", "Enter"}),
         "VEXILVRELL CD not found in Drive D: it holds no vv.cd.", save + Keys({"y"}),
         "ERROR - SOURCE not set to CD-ROM Drive."},
    };
    int n = 0;
    for (const Case& c : cases) {
        fs::remove_all(Hd());
        fs::create_directories(Hd());
        MakeCd();
        Result install = RunHeadless(InstallerProgram(), Cd(), {{"VV_DRIVE_C", Hd().string()}},
                                     InstallTo("C:\\GAME") + kAutoDetect + kSave);
        ASSERT_EQ(install.status, 0) << install.out;
        ASSERT_TRUE(fs::exists(Hd() / "GAME/vv.cd"));
        c.prepare(this);
        const auto before = Snapshot(Hd());

        const fs::path startShot = Root() / ("start" + std::to_string(++n) + ".txt");
        const fs::path shot = Root() / ("refused" + std::to_string(n) + ".txt");
        const fs::path saveShot = Root() / ("notsaved" + std::to_string(n) + ".txt");
        Result r = RunHeadless(InstallerProgram(), Hd() / "GAME", c.env,
                               Shot(startShot) + c.install + Shot(shot) + c.save + "wait 9000\n" + Shot(saveShot));
        EXPECT_EQ(r.status, 0) << c.how << "\n" << r.out;
        EXPECT_EQ(Snapshot(Hd()), before) << c.how;
        const std::vector<std::string> start = Lines(Slurp(startShot));
        ASSERT_GE(start.size(), 18u) << c.how;
        EXPECT_NE(start[17].find("VEXILVRELL CD not found."), std::string::npos) << c.how << "\n" << Slurp(startShot);
        const std::vector<std::string> screen = Lines(Slurp(shot));
        ASSERT_GE(screen.size(), 18u) << c.how;
        EXPECT_NE(screen[17].find(c.refusal), std::string::npos) << c.how << "\n" << Slurp(shot);
        const std::vector<std::string> saved = Lines(Slurp(saveShot));
        ASSERT_GE(saved.size(), 18u) << c.how;
        EXPECT_NE(saved[17].find(c.saveRefusal), std::string::npos) << c.how << "\n" << Slurp(saveShot);
        EXPECT_NE(r.out.find("You must install VexilVrell before you can play."), std::string::npos)
            << c.how << "\n" << r.out;
        EXPECT_EQ(r.out.find("Type \"VV\" to play."), std::string::npos) << c.how;
    }
}

TEST_F(ProgramTest, WithoutItsCdNothingIsInstalled)
{
    // The CD's folder without the marker, reachable as C:\CD: the search
    // finds no CD, and "Install VexilVrell now." copies nothing.
    fs::remove(Cd() / INSTALL_CD_MARKER);
    const fs::path shot = Root() / "nocd.txt";
    Result r = RunHeadless(OwnCopy(), Cd(), {{"VV_DRIVE_C", Root().string()}},
                           Keys({"Enter", "Down", "Down", "Down", "Enter"}) + Shot(shot) + kBackAndLeave);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("You must install VexilVrell before you can play."), std::string::npos) << r.out;
    const std::vector<std::string> screen = Lines(Slurp(shot));
    ASSERT_GE(screen.size(), 19u);
    EXPECT_NE(screen[17].find("VEXILVRELL CD not found in Drive D: it holds no vv.cd."), std::string::npos)
        << screen[17];
    EXPECT_NE(screen[18].find("Nothing was installed."), std::string::npos) << screen[18];
    EXPECT_FALSE(fs::exists(Root() / "VV"));
    EXPECT_FALSE(fs::exists(Root() / "vv.inf"));
}

TEST_F(ProgramTest, AMachineItCannotSetUpIsNamed)
{
    // A drive folder the environment names that is not there (it used to
    // install under the home directory), and sc.txt in a folder no drive
    // reaches because the CD's marker is missing there (it used to say
    // "Cannot find sc.txt.").
    struct Case {
        const char* how;
        bool ownCopy;
        Env env;
        std::string says;
    };
    const fs::path nowhere = Root() / "nowhere";
    const Case cases[] = {
        {"drive folder missing", false, {{"VV_DRIVE_C", nowhere.string()}},
         "VV_DRIVE_C names " + nowhere.string() + ", which is not a folder."},
        {"marker missing", true, {{"VV_DRIVE_C", Hd().string()}},
         "Cannot find vv.cd, the VexilVrell CD's marker file, in " + fs::canonical(Cd()).string() + "."},
    };
    for (const Case& c : cases) {
        MakeCd();
        if (c.ownCopy)
            fs::remove(Cd() / INSTALL_CD_MARKER);
        Result r = RunHeadless(c.ownCopy ? OwnCopy() : InstallerProgram(), Cd(), c.env, kLeave);
        EXPECT_EQ(r.status, 1) << c.how << "\n" << r.out;
        // Broken between words for the terminal.
        EXPECT_NE(Unwrapped(r.out).find(c.says), std::string::npos) << c.how << "\n" << r.out;
        EXPECT_EQ(r.out.find("Cannot find sc.txt."), std::string::npos) << c.how;
        EXPECT_TRUE(fs::is_empty(Home())) << c.how;
        EXPECT_TRUE(fs::is_empty(Hd())) << c.how;
    }
}

TEST_F(ProgramTest, AFullDiskAtSavingKeepsTheOldSettings)
{
    // A working installation on a disk of its own, started on the CD again
    // and saved once the disk is full: vv.cfg and the drive file stay as they
    // were (the save used to remove vv.cfg), and the game still starts.
    const bool ownDisk = MountSmallDisk(Hd() / "GAME", "32m");
    const Env env = {{"VV_DRIVE_C", Hd().string()}};
    Result first = RunHeadless(InstallerProgram(), Cd(), env, InstallTo("C:\\GAME") + kAutoDetect + kSave);
    ASSERT_EQ(first.status, 0) << first.out;
    const fs::path cfg = Hd() / "GAME/vv.cfg", drives = Hd() / "GAME" / DOS_DRIVE_FILE_NAME;
    const std::string oldCfg = Slurp(cfg), oldDrives = Slurp(drives);
    ASSERT_EQ(Lines(oldCfg).size(), 19u) << oldCfg;
    ASSERT_FALSE(oldDrives.empty());
    // What the save would change: the drive file names another CD folder.
    fs::rename(Cd(), Root() / "cd2");
    fs::create_directory_symlink(Root() / "cd2", Cd());
    const Env moved = {{"VV_DRIVE_C", Hd().string()}, {"VV_DRIVE_D", (Root() / "cd2").string()}};

    // Without a disk of its own no file may grow past a few bytes.
    if (ownDisk)
        FillDisk(Hd() / "GAME");
    const fs::path shot = Root() / "full.txt";
    Result r = RunHeadless(InstallerProgram(), Cd(), moved, kSave + "wait 9000\n" + (ownDisk ? Shot(shot) : ""),
                           ownDisk ? 0 : 120);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Slurp(cfg), oldCfg);
    EXPECT_EQ(Slurp(drives), oldDrives);
    for (const auto& e : fs::directory_iterator(Hd() / "GAME"))
        EXPECT_NE(e.path().filename().string().back(), '~') << e.path();
    EXPECT_NE(r.out.find("Type \"VV\" to play."), std::string::npos) << r.out;
    if (ownDisk) {
        const std::vector<std::string> screen = Lines(Slurp(shot));
        ASSERT_GE(screen.size(), 18u);
        EXPECT_NE(screen[17].find("ERROR - vv.cfg cannot be written: the disk is full."), std::string::npos)
            << Slurp(shot);
    }
}

TEST_F(ProgramTest, FreeSpaceIsThatOfTheDestinationsOwnDisk)
{
    // Drive C on the build's disk, its folder SMALL a disk of 8 MB: the 25 MB
    // of a Recommended installation do not fit there, whatever drive C's
    // root has free.
    if (!MountSmallDisk(Hd() / "SMALL", "8m"))
        GTEST_SKIP() << "this machine lets no test mount a file system";
    const fs::path shot = Root() / "space.txt";
    Result r = RunHeadless(InstallerProgram(), Cd(), {{"VV_DRIVE_C", Hd().string()}},
                           Keys({"Enter", "Down", "Enter"}) + TypeLine("C:\\SMALL\\VV") +
                               Keys({"Enter", "Down", "Down", "Enter"}) + Shot(shot) + kBackAndLeave);
    EXPECT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> screen = Lines(Slurp(shot));
    ASSERT_GE(screen.size(), 18u);
    EXPECT_NE(screen[17].find("NOT ENOUGH HARD DRIVE SPACE"), std::string::npos) << Slurp(shot);
    EXPECT_TRUE(fs::is_empty(Hd() / "SMALL"));
}

TEST_F(ProgramTest, ADestinationWithoutADriveIsRefusedBeforeAnythingIsMade)
{
    // "VVREL" used to be made inside the CD's folder, then fail with "cannot
    // be created" and no reason.
    std::set<std::string> before;
    for (const auto& e : fs::recursive_directory_iterator(Root()))
        before.insert(e.path().string());
    const fs::path shot = Root() / "nodrive.txt";
    Result r = RunHeadless(InstallerProgram(), Cd(), {{"VV_DRIVE_C", Hd().string()}},
                           Keys({"Enter", "Down", "Enter"}) + TypeLine("VVREL") +
                               Keys({"Enter", "Down", "Down", "Enter"}) + Shot(shot) + kBackAndLeave);
    EXPECT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> screen = Lines(Slurp(shot));
    ASSERT_GE(screen.size(), 19u);
    EXPECT_NE(screen[17].find("CANNOT INSTALL: the Destination Path needs a drive and a folder, as C:\\VV."),
              std::string::npos)
        << Slurp(shot);
    EXPECT_NE(screen[18].find("Nothing was copied"), std::string::npos) << screen[18];
    for (const auto& e : fs::recursive_directory_iterator(Root())) {
        const std::string name = e.path().filename().string();
        if (name.rfind("script", 0) != 0 && name.rfind("run", 0) != 0 && e.path() != shot) {
            EXPECT_TRUE(before.count(e.path().string())) << e.path() << " was made";
        }
    }
    EXPECT_EQ(r.out.find("cannot be created"), std::string::npos) << r.out;
}

TEST_F(ProgramTest, ACdFolderWithoutItsMarkerIsNotReplacedByAnother)
{
    // Started in a CD folder that lacks vv.cd, the installer beside the
    // build's own CD does not take that one without a word.
    if (!fs::exists(InstallerProgram().parent_path().parent_path() / "cd" / INSTALL_CD_MARKER))
        GTEST_SKIP() << "no CD built beside the installer";
    fs::remove(Cd() / INSTALL_CD_MARKER);
    const fs::path shot = Root() / "nomarker.txt";
    Result r = RunHeadless(InstallerProgram(), Cd(), {{"VV_DRIVE_C", Root().string()}}, Shot(shot) + kLeave);
    EXPECT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> screen = Lines(Slurp(shot));
    ASSERT_GE(screen.size(), 18u);
    EXPECT_NE(screen[17].find("VEXILVRELL CD not found."), std::string::npos) << Slurp(shot);
    EXPECT_EQ(Slurp(shot).find("VEXILVRELL CD found"), std::string::npos);
}

TEST_F(ProgramTest, TheLastWordsNameTheGameOnlyAfterAWholeInstallation)
{
    // With a working installation in C:\GAME read at start: a failed
    // installation elsewhere, or one left without saving, gives no way to
    // start a game that is not there, and says that the one before is still
    // there (it used to say "You must install VexilVrell before you can
    // play.").
    const Env env = {{"VV_DRIVE_C", Hd().string()}};
    Result first = RunHeadless(InstallerProgram(), Cd(), env, InstallTo("C:\\GAME") + kAutoDetect + kSave);
    ASSERT_EQ(first.status, 0) << first.out;
    ASSERT_NE(first.out.find("Type \"VV\" to play."), std::string::npos) << first.out;
    // "Install VexilVrell now." answered Y, then back to the main menu.
    auto again = [](const std::string& dest) {
        return Keys({"Enter", "Down", "Enter"}) + TypeLine(dest) +
               Keys({"Enter", "Down", "Down", "Enter", "y", "Down", "Enter"});
    };
    struct Case {
        const char* how;
        std::string keys;
        int status;
    };
    const Case cases[] = {
        {"a failed installation", again("C:\\NONE\\VV"), 1},
        {"an installation left without saving", again("C:\\NEW") + kLeave, 0},
    };
    const std::string game = fs::canonical(Hd() / "GAME").string();
    for (const Case& c : cases) {
        Result r = RunHeadless(InstallerProgram(), Cd(), env, c.keys);
        EXPECT_EQ(r.status, c.status) << c.how << "\n" << r.out;
        EXPECT_NE(Unwrapped(r.out).find("The earlier installation in C:\\GAME is still there; to play it:"),
                  std::string::npos)
            << c.how << "\n" << r.out;
        // The way to it: the command that starts it there, or the folder.
        EXPECT_TRUE(r.out.find("cd '" + game + "' && '") != std::string::npos ||
                    r.out.find("The game is in " + game + ".") != std::string::npos)
            << c.how << "\n" << r.out;
        EXPECT_EQ(r.out.find("You must install VexilVrell before you can play."), std::string::npos) << c.how;
        EXPECT_EQ(r.out.find("Type \"VV\" to play."), std::string::npos) << c.how << "\n" << r.out;
    }
}

TEST_F(ProgramTest, SavedWithoutASoundCardTheLastWordsSendNoOneToPlay)
{
    // "Save anyway (Y/N)?" answered Y: vv.cfg holds card 0, with which the
    // game stops at once ("Cannot find Sound Card."); the last words used to
    // say "Type "VV" to play.".
    Result r = RunHeadless(InstallerProgram(), Cd(), {{"VV_DRIVE_C", Hd().string()}},
                           InstallTo("C:\\GAME") + kSave + Keys({"y"}));
    EXPECT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> cfg = Lines(Slurp(Hd() / "GAME/vv.cfg"));
    ASSERT_EQ(cfg.size(), 19u) << r.out;
    EXPECT_EQ(cfg[2].substr(0, 4), "0x0 ");
    EXPECT_NE(Unwrapped(r.out).find("No sound card is chosen, so the game will not start: start the installer again "
                                    "and choose one under \"Setup sound.\"."),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("Type \"VV\" to play."), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("You must install"), std::string::npos) << r.out;
}

TEST_F(ProgramTest, TheStartCommandPastesWhateverThePathsHold)
{
    // Drive C and the program in folders whose names hold quotes, blanks and
    // a dollar sign: the printed command, run by a shell as it stands, starts
    // the game (here a stand-in that notes where it runs) in the game's
    // folder. A quote in the path used to end the quoting.
    const fs::path disk = Root() / "it's \"my\" $HOME disk";
    const fs::path bin = Root() / "o'bin";
    fs::create_directories(disk);
    fs::create_directories(bin);
    std::error_code ec;
    fs::create_hard_link(InstallerProgram(), bin / "install", ec);
    if (ec)
        fs::copy_file(InstallerProgram(), bin / "install");
    const fs::path played = Root() / "played.txt";
    Put(bin / "vv", "#!/bin/sh\npwd -P > '" + played.string() + "'\n");
    fs::permissions(bin / "vv", fs::perms::owner_all);

    Result r = RunHeadless(bin / "install", Cd(), {{"VV_DRIVE_C", disk.string()}},
                           InstallTo("C:\\GAME") + kAutoDetect + kSave);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> lines = Lines(r.out);
    const auto said = std::find(lines.begin(), lines.end(), "Type \"VV\" to play.");
    ASSERT_NE(said, lines.end()) << r.out;
    ASSERT_NE(said + 1, lines.end()) << r.out;
    const std::string command = *(said + 1);
    ASSERT_EQ(command.rfind("cd ", 0), 0u) << command;
    // Pasted into a shell as it stands.
    const pid_t shell = ::fork();
    if (shell == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), (char*)nullptr);
        ::_exit(127);
    }
    int st = -1;
    ASSERT_EQ(::waitpid(shell, &st, 0), shell);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << command;
    EXPECT_EQ(Slurp(played), fs::canonical(disk / "GAME").string() + "\n") << command;
}
