// The installer's drive letters on the host: hard disk, CD and start place.
#include "install/drivemap.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "install/INSTALL.h"
#include "platform/dos.h"

namespace {

bool IsFile(const std::string& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& p)
{
    struct stat st;
    return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool HoldsCd(const std::string& dir) { return IsFile(dir + "/" + INSTALL_CD_MARKER); }

// An installed game's folder: the installer wrote its record there before
// copying (or its settings, when saved). It holds copies of the CD's root
// files, the marker among them, but it is not the CD. An installation made
// before the record was written is still known by c:\vv.inf naming it.
bool HoldsGame(const std::string& dir)
{
    if (IsFile(dir + "/" + INSTALL_RECORD_NAME) || IsFile(dir + "/vv.cfg") || IsFile(dir + "/" + DOS_DRIVE_FILE_NAME))
        return true;
    FILE* inf = Dos_IsPlainFile("c:\\vv.inf") ? Dos_fopen("c:\\vv.inf", "rt") : nullptr;
    if (!inf)
        return false;
    char line[PATH_MAX] = "";
    const bool read = std::fgets(line, sizeof line, inf) != nullptr;
    std::fclose(inf);
    line[std::strcspn(line, " \t\r\n")] = 0;
    char host[PATH_MAX], real[PATH_MAX], here[PATH_MAX];
    return read && line[0] && Dos_ResolvePath(line, host, sizeof host, DOS_RESOLVE_EXISTING) == 0 &&
           ::realpath(host, real) && ::realpath(dir.c_str(), here) && std::strcmp(real, here) == 0;
}

// A drive the environment names must be there: without it the game would go
// somewhere the user did not ask for.
bool EnvironmentDrivesExist()
{
    for (char d = 'A'; d <= 'Z'; ++d) {
        const std::string var = std::string("VV_DRIVE_") + d;
        const char* v = std::getenv(var.c_str());
        if (v && *v && !IsDirectory(v)) {
            INSTALL_StartError = var + " names " + v + ", which is not a folder.";
            return false;
        }
    }
    return true;
}

// sc.txt lies in a folder no drive reaches because the CD's marker file is
// missing there (else that folder would be drive D).
void BlameMissingMarker(const std::string& start, const std::string& programDir)
{
    for (const std::string& dir : {start, programDir.empty() ? std::string() : programDir + "/../cd"})
        if (!dir.empty() && IsFile(dir + "/sc.txt") && !HoldsCd(dir)) {
            char real[PATH_MAX];
            INSTALL_StartError = std::string("Cannot find ") + INSTALL_CD_MARKER +
                                 ", the VexilVrell CD's marker file, in " +
                                 (::realpath(dir.c_str(), real) ? real : dir.c_str()) + ".";
            return;
        }
}

} // namespace

std::string SetUpInstallerDrives(const std::string& programDir)
{
    char buf[PATH_MAX];
    std::string start = ::getcwd(buf, sizeof buf) ? buf : ".";
    if (!EnvironmentDrivesExist())
        return start;
    // The first look at the drive table reads the environment and the drive
    // file of this directory.
    Dos_CurrentDrive();
    if (Dos_DriveSource('C') == DOS_DRIVE_DEFAULT || Dos_DriveSource('C') == DOS_DRIVE_UNMAPPED) {
        const char* home = std::getenv("HOME");
        if (home && IsDirectory(home))
            Dos_MapDrive('C', home);
    }
    // Only a folder holding the marker is the CD. The CD beside the program
    // stands in only when the installer was started outside any CD or game
    // folder: a folder with sc.txt is the one the player meant.
    const bool startHasSetup = IsFile(start + "/sc.txt");
    if (Dos_DriveSource('D') == DOS_DRIVE_UNMAPPED) {
        std::string beside = programDir + "/../cd";
        if (HoldsCd(start) && !HoldsGame(start))
            Dos_MapDrive('D', start.c_str());
        else if (!startHasSetup && !programDir.empty() && HoldsCd(beside))
            Dos_MapDrive('D', beside.c_str());
    }
    // As after booting, every drive stands at its root ...
    for (char d = 'A'; d <= 'Z'; ++d)
        if (Dos_DriveRoot(d))
            Dos_chdir((std::string(1, d) + ":\\").c_str());
    // ... and the installer starts where its sc.txt is.
    char dos[PATH_MAX];
    if (startHasSetup && Dos_HostToDosPath(start.c_str(), dos, sizeof dos) == 0) {
        Dos_SelectDrive(dos[0]);
        Dos_chdir(dos);
        return start;
    }
    if (const char* cd = Dos_DriveRoot('D'); cd && IsFile(std::string(cd) + "/sc.txt")) {
        Dos_SelectDrive('D');
        return cd;
    }
    if (Dos_HostToDosPath(start.c_str(), dos, sizeof dos) == 0) {
        Dos_SelectDrive(dos[0]);
        Dos_chdir(dos);
    }
    BlameMissingMarker(start, programDir);
    return start;
}
