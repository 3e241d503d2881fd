// DOS, DPMI and run-time file services on a POSIX host.
//
// The game names files the DOS way: backslash paths, optional drive letters,
// any letter case. Here every such path is mapped onto the host:
//   - a drive table gives each mapped letter a host directory as its root;
//     each drive keeps its own current directory, as DOS does;
//   - each path component is looked up case-insensitively, so "queue.s0" and
//     "QUEUE.S0" are one file; a name that exists in any case is reused when a
//     file is created; a new name is created as spelled;
//   - when two host files differ only in case, the name that sorts first
//     (byte order) is the one every spelling reaches;
//   - ".." never climbs above a drive's root.
// Both '\' and '/' separate components.
//
// Drives: VV_DRIVE_<letter> (for instance VV_DRIVE_C=/home/me/vv,
// VV_DRIVE_D=/media/cd) is read on first use; then the drive file
// (DOS_DRIVE_FILE_NAME) in the host's current directory maps the letters the
// environment left alone. The installer writes that file into the game's
// directory, so the game finds the drives the installation used; it plays the
// part of the DOS machine's own drive set-up. Dos_MapDrive changes the table
// at run time. Without any mapping for C, drive C is the host's current
// directory at first use. The current drive starts as C (or the first mapped letter); its
// current directory is the host's current directory when that lies inside the
// drive's root, else the root. Changing the current drive or its directory
// also changes the host process's current directory, so plain relative host
// paths keep meaning the same place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// ---- drive table -----------------------------------------------------------
// hostRoot must be an existing directory; null unmaps the drive. 0 or -1.
int Dos_MapDrive(char letter, const char* hostRoot);
// The host root of a drive, or null when the letter is not mapped.
const char* Dos_DriveRoot(char letter);
// Forget every mapping and read the environment again on next use (tests).
void Dos_ResetDrives();

// Where a drive's mapping came from.
enum DosDriveSource : int {
    DOS_DRIVE_UNMAPPED = 0,
    DOS_DRIVE_DEFAULT = 1, // drive C as the host's current directory
    DOS_DRIVE_ENV = 2,     // VV_DRIVE_<letter>
    DOS_DRIVE_FILE = 3,    // the drive file
    DOS_DRIVE_PROGRAM = 4, // Dos_MapDrive
};
int Dos_DriveSource(char letter);

// The drive file: one line per drive, "<letter>=<absolute host directory>"
// (the form of the environment variables); other lines are ignored.
constexpr const char* DOS_DRIVE_FILE_NAME = "drives.cfg";
// Writes every mapped drive to the file (a DOS path), whole or not at all
// (Dos_ReplaceFile). 0, or -1 when it cannot be written completely.
int Dos_WriteDriveFile(const char* dosPath);
// The text Dos_WriteDriveFile writes.
std::string Dos_DriveFileText();

// The DOS path ("D:\INTRO") of a host path that lies inside a mapped drive
// (the drive with the deepest root holding it; names as the host spells
// them). 0, or -1 when no drive holds it or out is too small.
int Dos_HostToDosPath(const char* hostPath, char* out, size_t outSize);

// The current drive as an upper-case letter.
char Dos_CurrentDrive();
// Selects a drive (letter in either case). 0, or -1 when it is not mapped.
int Dos_SelectDrive(char letter);

// ---- paths -----------------------------------------------------------------
enum DosResolveMode : int {
    DOS_RESOLVE_EXISTING = 0, // every component must exist
    DOS_RESOLVE_CREATE = 1,   // all but the last must exist; the last may be new
    // The place the path names whether or not it is there: the part that
    // exists with its links followed, the rest as spelled.
    DOS_RESOLVE_PLACE = 2,
};
// Maps a DOS path to a host path. 0, or -1 with errno set (ENOENT for a missing
// component or unmapped drive, ENAMETOOLONG when out is too small).
int Dos_ResolvePath(const char* dosPath, char* out, size_t outSize, int mode);

// ---- files -----------------------------------------------------------------
// 1 when the path names a regular file (not a directory, pipe or device) whose
// real place, links followed, lies inside its drive's root; else 0.
int Dos_IsPlainFile(const char* path);

// fopen with a DOS path and a run-time mode ("r", "rb", "rt", "w", "wb",
// "w+b", "a", "at", "r+b" ...; "wbx" creates the file only when it is not
// there, else fails with EEXIST). Modes without 'b' are text modes: a text-mode
// read sees CR LF as LF and stops at a Ctrl-Z; writes are stored as given.
// With VV_FILE_LOG naming a host file, every call appends a line to it:
// the mode's first letter, "ok" or "missing" and the path made whole
// ("r ok D:\ADVISORS\orv\orv_secr.flc"); the test runs list with it every
// file the game opens.
FILE* Dos_fopen(const char* path, const char* mode);
int Dos_remove(const char* path);                  // files only; 0 or -1
int Dos_rename(const char* from, const char* to);  // fails when 'to' exists
// Renames in one step, replacing 'to' when it exists. 0 or -1.
int Dos_Replace(const char* from, const char* to);
int Dos_mkdir(const char* path);                   // fails when it exists
int Dos_rmdir(const char* path);

// Changes the current directory of the drive the path names (the current
// drive is not changed). 0 or -1.
int Dos_chdir(const char* path);
// "C:\VV\TEMP" (upper case, no trailing backslash except at the root); null
// with errno ERANGE when buf is too small.
char* Dos_getcwd(char* buf, size_t size);

enum : uint8_t {
    DOS_A_NORMAL = 0x00,
    DOS_A_RDONLY = 0x01,
    DOS_A_HIDDEN = 0x02,
    DOS_A_SYSTEM = 0x04,
    DOS_A_SUBDIR = 0x10,
    DOS_A_ARCH = 0x20,
};

struct TDosStat {
    int64_t size;    // bytes; 0 for a directory
    uint8_t attrib;  // DOS_A_SUBDIR for a directory, DOS_A_ARCH for a file
    int64_t mtime;   // seconds since 1970 (UTC)
};
int Dos_stat(const char* path, TDosStat* st); // 0 or -1

// ---- durable writes -----------------------------------------------------------
// Flushes the stream and asks the host to put its data on the disk. 0 or -1.
// On the headless machine (tests and data tools) the host's sync is left out;
// the step is taken all the same.
int Dos_fsync(FILE* f);
// Puts the names of the directory that holds the path on the disk (files
// created, renamed or removed there). 0 or -1.
int Dos_SyncDir(const char* path);

// Gives the file the bytes whole or not at all: they are written and synced
// under the name followed by '~', which then replaces the file in one step,
// and the directory is synced. 0; or -1 when a step failed, with no
// temporary file left and the old file as it was (unless only the last
// step, the directory's sync, failed: the new file is then in place).
int Dos_ReplaceFile(const char* path, const void* data, size_t bytes);
// The same for several files that belong together: every temporary file is
// written and synced before the first replaces its file, so a failed write
// (a full disk) leaves all of them as they were. 0 or -1 (only a failed
// rename, after the writes, can leave the files before it replaced).
int Dos_ReplaceFiles(int count, const char* const paths[], const void* const data[], const size_t bytes[]);
// The same with temporary files of this process's own ("<name>.<pid>~",
// made only where no file has that name): two programs replacing the same
// files at once never write into one temporary file. On failure errno tells
// why (ENOSPC, EROFS, EACCES ...).
int Dos_ReplaceFilesOwnTemps(int count, const char* const paths[], const void* const data[], const size_t bytes[]);

// Every step that changes a file on disk passes the step hook first:
// opening a file for writing (creating or emptying it), syncing a file or a
// directory, renaming and removing. A hook that answers nonzero makes the
// step fail (errno EIO) without taking it. Null (the default) lets all pass.
enum TDosStep : int {
    DOS_STEP_OPEN_WRITE = 0,
    DOS_STEP_SYNC = 1,
    DOS_STEP_RENAME = 2,
    DOS_STEP_REMOVE = 3,
};
using TDosStepHook = int (*)(int step, const char* path);
void Dos_SetStepHook(TDosStepHook hook);

// Moves on with every change of the files' names or sizes the program makes
// through these calls, but for writes into a file that was there (an update
// or an append): a file created, emptied, replaced, renamed or removed, a
// directory made or removed, another current directory or drive. A figure
// worked out from the files can be kept while it stands still.
uint64_t Dos_FileSetChanges();

// ---- directory listing (findfirst / findnext) --------------------------------
// The pattern's last component may hold '*' and '?'. A pattern is matched as
// name and extension apart (split at the last '.'), case-insensitively, so
// "*.*" finds every entry and "*" only names without an extension. Files are
// always listed; directories (and "." and ".." below a root) only when
// attrib has DOS_A_SUBDIR. Entries come in byte order of their host names.
struct TDosFind {
    char name[256];
    uint8_t attrib;
    int64_t size;
    int64_t mtime;
    void* handle; // the listing; released by Dos_FindClose
};
int Dos_FindFirst(const char* pattern, uint8_t attrib, TDosFind* find); // 0 or -1
int Dos_FindNext(TDosFind* find);                                        // 0 or -1 at the end
void Dos_FindClose(TDosFind* find);

// True when the name matches the DOS wildcard pattern (as the listing does).
bool Dos_MatchWildcard(const char* pattern, const char* name);

// ---- free disk space --------------------------------------------------------
// drive: a letter, or 0 for the current drive.
// The free bytes as 64 bits; -1 when the drive is not mapped or cannot be asked.
int64_t Dos_DiskFreeBytes64(char drive);
// Tests: every free-space answer for the drive is the given number of bytes
// (clamped like a real answer) until it is called with -1.
void Dos_SimulateDiskFree(char drive, int64_t bytes);
// The same clamped to 0xFFFFFFFF; 0 when the query fails.
uint32_t Dos_DiskFreeBytes32(char drive);
// The free bytes of the current drive, as the game's space checks read them.
uint32_t FreeDiskBytes();
// The free bytes of the file system that holds the path (a DOS path; its
// deepest folder that exists is asked, so a folder not made yet counts where
// it would be made). -1 when no part of it can be reached. A drive given a
// simulated answer answers so for every path on it.
int64_t Dos_PathFreeBytes64(const char* dosPath);

// The DOS free-space answer. Clusters are 32768 bytes (64 x 512) and the
// counts are clamped so that clusters x sectors x bytes never overflows 32 bits.
struct TDosDiskFree {
    uint32_t totalClusters;
    uint32_t availClusters;
    uint32_t sectorsPerCluster;
    uint32_t bytesPerSector;
};
int Dos_GetDiskFree(char drive, TDosDiskFree* out); // 0 or -1

// ---- environment -------------------------------------------------------------
const char* Dos_GetEnv(const char* name); // null when unset

// ---- DPMI ----------------------------------------------------------------------
// Memory is never paged out from under the mixer here: locking always succeeds.
int Dpmi_LockLinearRegion(const void* address, uint32_t bytes);   // 1
int Dpmi_UnlockLinearRegion(const void* address, uint32_t bytes); // 1

// The largest free block reported to the game: a fixed figure above every
// threshold the game and the installer test (the installer's top step is
// 24,576,000 bytes), so every fast path is taken.
constexpr uint32_t DPMI_LARGEST_FREE_BLOCK = 33554432;
// The 48-byte free-memory information block: field 0 is the largest free
// block, the fields that mean nothing here are 0xFFFFFFFF. Returns 0.
int Dpmi_GetFreeMemInfo(uint32_t info[12]);
// Tests: the largest free block reported from now on (0 puts the fixed
// figure back).
void Dpmi_SimulateLargestFreeBlock(uint32_t bytes);

// ---- disk cache (multiplex 4A10h) stand-in ---------------------------------------
// There is no disk cache to control on the host. By default none answers; a
// test (or a curious developer) can make one present: it then keeps a status
// byte per drive (bit 7 set: read caching off, bit 6 set: write caching off)
// that the operations change, and caches nothing.
enum : int {
    DOS_CACHE_STATUS = 0,
    DOS_CACHE_READ_ON = 1,
    DOS_CACHE_READ_OFF = 2,
    DOS_CACHE_WRITE_ON = 3,
    DOS_CACHE_WRITE_OFF = 4,
};
bool Dos_DiskCachePresent();
// drive 0 = A. Applies the operation and returns the drive's status byte.
uint8_t Dos_DiskCacheControl(int drive, int operation);
// Makes the cache present or absent, every drive starting with the status byte.
void Dos_DiskCacheSetup(bool present, uint8_t status);
