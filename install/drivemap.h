// The drives the installer sees: the hard disk as drive C, the CD as drive
// D, and the place it starts from, as a DOS machine would have them.
#pragma once
#include <string>

// Maps the drives the environment and the drive file left unmapped: C is the
// home directory; D is the CD, that is the current directory when it holds
// the CD marker file and is no installed game's folder (one with the
// installer's record vv.inf, vv.cfg or the drive file, or the one c:\vv.inf
// names), else, when the current directory holds no sc.txt, the
// data set's CD directory beside the program (programDir/../cd). The
// installer then starts where sc.txt is: in the current directory, or else
// at the CD's root. Every other drive's current directory is its root.
// Returns the host directory the installer starts in. A VV_DRIVE_<letter>
// naming no folder, or sc.txt found only in a folder that lacks the CD's
// marker file (so no drive reaches it), sets INSTALL_StartError.
std::string SetUpInstallerDrives(const std::string& programDir);
