// Paths of media files. Names that come out of data files (.cin scripts,
// frame-event files) are taken only as relative paths below the game's
// directories; everything is opened through the platform's DOS path mapping.
#pragma once
#include <cstdio>
#include <string>

// Opens a DOS-style path (backslashes, any letter case) for reading or
// writing; a path beginning with '/' is a host path made by the program
// itself (CD_CacheDir is one) and is opened as it is.
FILE* OpenMediaFile(const char* dosPath, const char* mode);

// A name from a data file: not empty, not absolute, no drive letter, no "..".
bool MediaRelativeIsSafe(const char* text);

// A single file name without any directory part.
bool MediaNameIsPlain(const char* name);

// A configured directory inside the game's directory, as a host path ending
// in '/'; empty when the text is empty, a root, names the game's directory
// itself or leaves it. A relative one is made when missing; one named with
// its drive or from the root must exist and lie below the game's directory.
std::string SafeGameSubdir(const char* dosDir);
