// DOS-style paths, files, listings and disk space on a POSIX host.
#include "platform/dos.h"
#include "platform/plat.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// One drive letter's mapping: a host root and the current directory below it. A
// default-constructed Drive is an unmapped letter.
struct Drive {
    bool mapped = false;
    // Records which step mapped the letter: the environment, the drive file, the host's directory
    // as default, or the program. Each is one of the DOS_DRIVE_* values that MapRoot is given.
    int source = DOS_DRIVE_UNMAPPED;
    std::string root;             // absolute host path, no trailing '/' unless "/"
    // Components in their host spelling as Resolve produced them, so JoinHost(root, cwd) names the
    // directory without further lookup.
    std::vector<std::string> cwd; // host names below the root
};

// Free space answers set by tests, per drive; -1 asks the host.
int64_t g_simulatedFree[26] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                               -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
// When nonzero, it replaces DPMI_LARGEST_FREE_BLOCK in Dpmi_GetFreeMemInfo; zero means no
// simulated value is set.
uint32_t g_simulatedLargestBlock = 0;

// Index 0 is A through 25 for Z, as DriveIndex gives.
Drive g_drives[26];
// Set at the start of EnsureInit, so mapping from the environment and the drive file happens once
// until Dos_ResetDrives clears it.
bool g_inited = false;
// Index of the current drive. EnsureInit moves it to the first mapped letter when C is unmapped.
int g_cur = 2; // C

// One directory's names by lower-case spelling; revalidated by the directory's
// identity and modification time, and dropped whenever we change a directory.
struct DirNames {
    // Device, inode and time stamp of the directory as it was read. ReadDir reads again when any
    // of them differs.
    dev_t dev = 0;
    ino_t ino = 0;
    struct timespec mtime {};
    // Names by their lower-case spelling; names that differ only in case in
    // byte order, the first answering.
    std::unordered_map<std::string, std::vector<std::string>> byLower;
};
// Keyed by the host path text that JoinHost built, so two spellings of one directory get separate
// entries.
std::unordered_map<std::string, DirNames> g_dirCache;

// Dos_FileSetChanges.
uint64_t g_fileSetChanges = 0;

// Backslash and slash both separate components.
bool IsSep(char c) { return c == '\\' || c == '/'; }

// ASCII-only folding: bytes outside A..Z, including non-ASCII ones, stay as they are, so
// case-insensitive matching covers only ASCII letters.
std::string Lower(const std::string& s)
{
    std::string r = s;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    return r;
}

std::string Upper(const std::string& s)
{
    std::string r = s;
    for (char& c : r)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
    return r;
}

// Gives 0..25 for either case of a letter and -1 for anything else, which callers treat as no
// drive.
int DriveIndex(char letter)
{
    if (letter >= 'a' && letter <= 'z')
        return letter - 'a';
    if (letter >= 'A' && letter <= 'Z')
        return letter - 'A';
    return -1;
}

// stat follows symbolic links, so a link to a directory counts as a directory.
bool IsDir(const std::string& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Adds '/' only when the path doesn't already end in one. For example, root "/" with {"a","b"}
// gives "/a/b", not "//a/b".
std::string JoinHost(const std::string& root, const std::vector<std::string>& comps)
{
    std::string p = root;
    for (const std::string& c : comps) {
        if (p.empty() || p.back() != '/')
            p += '/';
        p += c;
    }
    return p;
}

// Drops every cached list and bumps the change counter, so callers of Dos_FileSetChanges see that
// their view may be stale.
void ForgetDirs()
{
    g_dirCache.clear();
    ++g_fileSetChanges;
}

// Returns the cached list while the directory's device, inode and time stamp still match;
// otherwise it reads the directory again and replaces the entry. The pointer refers into
// g_dirCache and stays meaningful until that entry is replaced or erased.
const DirNames* ReadDir(const std::string& dir)
{
    struct stat st;
    // A missing path or a non-directory gives null, so Resolve treats every name below it as
    // absent.
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return nullptr;
    auto it = g_dirCache.find(dir);
    // The comparison goes down to nanoseconds, so a change within the same second still forces a
    // new read where the filesystem records nanoseconds.
    if (it != g_dirCache.end() && it->second.dev == st.st_dev && it->second.ino == st.st_ino &&
        it->second.mtime.tv_sec == st.st_mtim.tv_sec && it->second.mtime.tv_nsec == st.st_mtim.tv_nsec)
        return &it->second;
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return nullptr;
    DirNames names;
    names.dev = st.st_dev;
    names.ino = st.st_ino;
    // The time comes from the stat taken before reading, so a change made during the read leaves a
    // later time on disk and forces another read next time.
    names.mtime = st.st_mtim;
    while (struct dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..")
            continue;
        // Sorted insertion keeps each group in byte order. For example, "README" and "readme"
        // share the key "readme", with "README" first because 'R' sorts before 'r'.
        std::vector<std::string>& v = names.byLower[Lower(n)];
        v.insert(std::lower_bound(v.begin(), v.end(), n), n);
    }
    ::closedir(d);
    // Replaces any stale entry for this path and returns the stored copy.
    return &(g_dirCache[dir] = std::move(names));
}

// The program's own change of one name of a directory keeps the directory's
// list (read again in full it would cost as much as the change, for every
// file a save renames): the name goes in or out and the list takes the
// directory's new time stamp.
void NoteName(const std::string& dir, const std::string& name, bool present)
{
    // Without a cached list there is nothing to keep; the next ReadDir reads the directory fresh.
    auto it = g_dirCache.find(dir);
    if (it == g_dirCache.end())
        return;
    struct stat st;
    // If the path now names another directory (a different device or inode), the list is dropped
    // instead of patched.
    if (::stat(dir.c_str(), &st) != 0 || st.st_dev != it->second.dev || st.st_ino != it->second.ino) {
        g_dirCache.erase(it);
        return;
    }
    const std::string key = Lower(name);
    std::vector<std::string>& v = it->second.byLower[key];
    // lower_bound within the group both keeps byte order and finds an exact-spelling match.
    auto pos = std::lower_bound(v.begin(), v.end(), name);
    const bool there = pos != v.end() && *pos == name;
    if (present && !there)
        v.insert(pos, name);
    else if (!present && there)
        v.erase(pos);
    // An emptied group is removed so that lookups of that key report the name as absent.
    if (v.empty())
        it->second.byLower.erase(key);
    // Adopting the directory's new time stamp makes ReadDir accept the patched list instead of
    // reading the directory again.
    it->second.mtime = st.st_mtim;
}

// Case-insensitive lookup: any spelling finds the byte-order-first host name of its key and writes
// it to *actual. It returns false when the directory can't be read or has no such name.
bool LookupName(const std::string& dir, const std::string& name, std::string* actual)
{
    const DirNames* names = ReadDir(dir);
    if (!names)
        return false;
    auto f = names->byLower.find(Lower(name));
    if (f == names->byLower.end())
        return false;
    *actual = f->second.front();
    return true;
}

// Keeps the process's working directory equal to the current drive's current directory, so host
// calls with relative paths see the same place. A failing chdir is ignored.
void SyncHostCwd()
{
    const Drive& d = g_drives[g_cur];
    if (d.mapped)
        (void)!::chdir(JoinHost(d.root, d.cwd).c_str());
}

// realpath resolves links, so the result compares directly with roots, which MapRoot also stores
// resolved. Returns empty when getcwd fails.
std::string HostCwd()
{
    char host[PATH_MAX];
    if (!::getcwd(host, sizeof host))
        return {};
    char real[PATH_MAX];
    return ::realpath(host, real) ? std::string(real) : std::string(host);
}

// A drive starts in the host's current directory when that lies inside its
// root, else at the root.
void CwdFromHost(Drive& d)
{
    d.cwd.clear();
    std::string hostCwd = HostCwd();
    // For root "/" the prefix tested below becomes just "/", so every absolute directory lies
    // inside.
    std::string root = d.root == "/" ? "" : d.root;
    // The prefix includes the '/', so root "/games" doesn't claim "/gamesx". For example, root
    // "/games" with host directory "/games/vv/data" gives rest "vv/data" and cwd {"vv","data"}.
    if (hostCwd.empty() || hostCwd == d.root || hostCwd.compare(0, root.size() + 1, root + "/") != 0)
        return;
    std::string rest = hostCwd.substr(root.size() + 1);
    size_t s = 0;
    // Splits on '/' and skips empty pieces from doubled slashes; s may reach one past the end, so
    // the last piece is still taken.
    while (s <= rest.size()) {
        size_t e = rest.find('/', s);
        if (e == std::string::npos)
            e = rest.size();
        if (e > s)
            d.cwd.push_back(rest.substr(s, e - s));
        s = e + 1;
    }
}

// Stores the root resolved through realpath so later comparisons with realpath results match. A
// missing or non-directory root leaves the drive as it was and returns false.
bool MapRoot(int i, const char* hostRoot, int source)
{
    char real[PATH_MAX];
    if (!::realpath(hostRoot, real) || !IsDir(real))
        return false;
    g_drives[i].mapped = true;
    g_drives[i].source = source;
    g_drives[i].root = real;
    // The current directory restarts at the root; callers that want the host's place call
    // CwdFromHost afterwards.
    g_drives[i].cwd.clear();
    return true;
}

// The drive file of the host's current directory: "X=/host/dir" lines, for
// the letters not mapped yet. Relative host paths are not taken.
void ReadDriveFile()
{
    // The name is relative, so the file is looked up in the host's current directory at first
    // initialisation.
    FILE* f = std::fopen(DOS_DRIVE_FILE_NAME, "rb");
    if (!f)
        return;
    char line[PATH_MAX + 8];
    while (std::fgets(line, sizeof line, f)) {
        size_t n = std::strlen(line);
        // Strips LF and CR, so a file with DOS line ends maps the same.
        while (n && (line[n - 1] == '\n' || line[n - 1] == '\r'))
            line[--n] = 0;
        int i = DriveIndex(line[0]);
        // Only lines of the form letter, '=', absolute path are taken. Letters already mapped, by
        // the environment or by an earlier line, keep their mapping.
        if (i < 0 || line[1] != '=' || line[2] != '/' || g_drives[i].mapped)
            continue;
        // A root that doesn't resolve to a directory is skipped silently.
        MapRoot(i, line + 2, DOS_DRIVE_FILE);
    }
    std::fclose(f);
}

// The order sets priority: VV_DRIVE_<letter> variables first, then the drive file for letters
// still free, then the host's current directory for C.
void EnsureInit()
{
    if (g_inited)
        return;
    g_inited = true;
    for (int i = 0; i < 26; ++i) {
        // var[9] is the letter slot, after the nine characters of "VV_DRIVE_".
        char var[] = "VV_DRIVE_A";
        var[9] = (char)('A' + i);
        const char* v = std::getenv(var);
        if (v && *v)
            MapRoot(i, v, DOS_DRIVE_ENV);
    }
    ReadDriveFile();
    if (!g_drives[2].mapped) {
        std::string hostCwd = HostCwd();
        if (!hostCwd.empty())
            MapRoot(2, hostCwd.c_str(), DOS_DRIVE_DEFAULT);
    }
    // C stays current when it is mapped. Otherwise the lowest mapped letter becomes current; with
    // none mapped, g_cur stays at C and Resolve fails with ENOENT.
    g_cur = 2;
    if (!g_drives[2].mapped)
        for (int i = 0; i < 26; ++i)
            if (g_drives[i].mapped) {
                g_cur = i;
                break;
            }
    // Only the current drive starts inside the host's current directory; other drives start at
    // their roots.
    if (g_drives[g_cur].mapped)
        CwdFromHost(g_drives[g_cur]);
}

// Result of Resolve: the drive, the host spelling of each component below its root, whether the
// last one existed, and the joined host path.
struct Resolved {
    int drive = -1;
    std::vector<std::string> comps;
    // Becomes false once a component is taken as spelled because no such name exists, and it stays
    // false for the rest of the walk.
    bool lastExists = true;
    std::string host;
};

// The resolved file's name came or went: its directory's list follows.
void NoteResolved(const Resolved& r, bool present)
{
    // The counter moves even for the drive root, where there is no parent list to patch.
    ++g_fileSetChanges;
    if (r.comps.empty())
        return;
    // All components but the last: the parent directory.
    std::vector<std::string> dir(r.comps.begin(), r.comps.end() - 1);
    NoteName(JoinHost(g_drives[r.drive].root, dir), r.comps.back(), present);
}

// Splits off the drive and walks the components. With create, a missing last
// component is taken as spelled.
bool Resolve(const char* path, int mode, Resolved* r)
{
    // Every path-taking call reaches initialisation through here.
    EnsureInit();
    if (!path) {
        errno = EINVAL;
        return false;
    }
    const char* p = path;
    int drive = g_cur;
    // A prefix needs a letter and ':'. "C:" alone resolves to drive C's current directory, and
    // "C:\" to its root.
    if (p[0] && p[1] == ':' && DriveIndex(p[0]) >= 0) {
        drive = DriveIndex(p[0]);
        p += 2;
    }
    const Drive& d = g_drives[drive];
    if (!d.mapped) {
        errno = ENOENT;
        return false;
    }
    r->drive = drive;
    // A leading separator starts at the drive root; otherwise the walk starts from the drive's
    // current directory.
    r->comps = IsSep(p[0]) ? std::vector<std::string>{} : d.cwd;
    r->lastExists = true;

    std::vector<std::string> toks;
    std::string cur;
    // Splits on either separator and drops empty tokens, so doubled or trailing separators add
    // nothing.
    for (const char* q = p;; ++q) {
        if (*q == 0 || IsSep(*q)) {
            if (!cur.empty())
                toks.push_back(cur);
            cur.clear();
            if (*q == 0)
                break;
        } else {
            cur += *q;
        }
    }
    for (size_t i = 0; i < toks.size(); ++i) {
        const std::string& t = toks[i];
        if (t == ".")
            continue;
        if (t == "..") {
            // ".." at the root stays at the root.
            if (!r->comps.empty())
                r->comps.pop_back();
            continue;
        }
        std::string actual;
        // Each existing component is replaced by its host spelling, so "SAVES\GAME1.SAV" finds
        // "saves/game1.sav".
        if (LookupName(JoinHost(d.root, r->comps), t, &actual)) {
            r->comps.push_back(actual);
            continue;
        }
        bool last = i + 1 == toks.size();
        // PLACE takes any missing component as spelled. CREATE takes only a missing last
        // component, and only when its parent is an existing directory. Other modes take none.
        if (mode == DOS_RESOLVE_PLACE || (last && mode == DOS_RESOLVE_CREATE && IsDir(JoinHost(d.root, r->comps)))) {
            r->comps.push_back(t);
            r->lastExists = false;
            continue;
        }
        // Any other missing component fails with ENOENT.
        errno = ENOENT;
        return false;
    }
    r->host = JoinHost(d.root, r->comps);
    return true;
}

// Text-mode read: CR LF becomes LF and a Ctrl-Z ends the file.
FILE* OpenTextRead(const std::string& host)
{
    // Reads the whole file first to decide whether it needs translation.
    FILE* f = std::fopen(host.c_str(), "rb");
    if (!f)
        return nullptr;
    std::string data;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.append(buf, n);
    if (std::ferror(f)) {
        std::fclose(f);
        return nullptr;
    }
    // With neither CR nor Ctrl-Z there is nothing to translate, so the host stream itself is
    // rewound and returned.
    if (data.find('\r') == std::string::npos && data.find('\x1a') == std::string::npos) {
        std::rewind(f);
        return f;
    }
    std::fclose(f);
    std::string text;
    text.reserve(data.size());
    for (size_t i = 0; i < data.size(); ++i) {
        char c = data[i];
        if (c == '\x1a')
            break;
        // Only a CR followed by LF is dropped; a lone CR stays. For example, "A\r\nB\r" then
        // Ctrl-Z then "C" gives "A\nB\r".
        if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n')
            continue;
        text += c;
    }
    // Asks for one byte more than the text, so an empty text still asks for a nonzero size. "w+"
    // lets the stream be read back after the rewind.
    FILE* m = ::fmemopen(nullptr, text.size() + 1, "w+");
    if (!m)
        return nullptr;
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), m) != text.size()) {
        std::fclose(m);
        return nullptr;
    }
    std::rewind(m);
    return m;
}

// Reached through TDosFind::handle: created by Dos_FindFirst, walked by Dos_FindNext, freed by
// Dos_FindClose. The whole listing is taken at FindFirst, so later directory changes aren't seen.
struct FindState {
    std::vector<TDosFind> entries;
    size_t next = 0;
};

// Matches pattern p against name n, ignoring ASCII case. A '*' matches any run, even an empty one,
// by trying the rest of the pattern at each later position of the name.
bool GlobMatch(const char* p, const char* n)
{
    for (;;) {
        if (*p == 0)
            return *n == 0;
        if (*p == '*') {
            // Consecutive stars act as one, and a trailing star matches whatever remains.
            while (*p == '*')
                ++p;
            if (*p == 0)
                return true;
            for (const char* s = n;; ++s) {
                if (GlobMatch(p, s))
                    return true;
                if (*s == 0)
                    return false;
            }
        }
        if (*p == '?') {
            // A '?' past the end of the name matches nothing, as in DOS.
            ++p;
            if (*n)
                ++n;
            continue;
        }
        char a = *p, b = *n;
        if (a >= 'A' && a <= 'Z')
            a = (char)(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = (char)(b - 'A' + 'a');
        if (a != b)
            return false;
        ++p;
        ++n;
    }
}

// Splits at the last dot, with no dot giving an empty extension. For names, "." and ".." stay
// whole instead of splitting into base "" or ".".
void SplitExt(const std::string& s, std::string* base, std::string* ext, bool isName)
{
    if (isName && (s == "." || s == "..")) {
        *base = s;
        ext->clear();
        return;
    }
    size_t dot = s.rfind('.');
    if (dot == std::string::npos) {
        *base = s;
        ext->clear();
    } else {
        *base = s.substr(0, dot);
        *ext = s.substr(dot + 1);
    }
}

// Copies an entry into the caller's record but keeps the caller's handle, since stored entries
// carry none.
bool FillFind(TDosFind* dst, const TDosFind& src)
{
    void* h = dst->handle;
    *dst = src;
    dst->handle = h;
    return true;
}

// Called before each writing step when set; a nonzero answer refuses the step.
TDosStepHook g_stepHook = nullptr;

// False when the hook refuses the step.
bool StepAllowed(int step, const char* path)
{
    // A null path reaches the hook as empty text; a refusal sets EIO.
    if (g_stepHook && g_stepHook(step, path ? path : "") != 0) {
        errno = EIO;
        return false;
    }
    return true;
}

// The headless machine (virtual time, scripted input) runs the tests and the
// data tools, whose files need not outlive a power cut: the host's sync is
// left out there, while the step itself is still taken for the hook.
bool HostSyncSkipped() { return Plat_IsHeadless(); }

// Disk cache stand-in state.
bool g_cachePresent = false;
// Cache status per drive: bit 0x80 set means reading is off and 0x40 means writing is off, as
// Dos_DiskCacheControl sets them.
uint8_t g_cacheStatus[26] = {};

} // namespace

// ---- drive table -------------------------------------------------------------

int Dos_MapDrive(char letter, const char* hostRoot)
{
    // Initialising first means environment and drive-file mappings can't later override a mapping
    // made here.
    EnsureInit();
    int i = DriveIndex(letter);
    if (i < 0) {
        errno = EINVAL;
        return -1;
    }
    // A null root unmaps the letter, even the current drive.
    if (!hostRoot) {
        g_drives[i] = Drive{};
        ++g_fileSetChanges;
        return 0;
    }
    if (!MapRoot(i, hostRoot, DOS_DRIVE_PROGRAM)) {
        errno = ENOENT;
        return -1;
    }
    // Remapping the current drive puts it at the host's current directory when that lies inside
    // the new root, and the process directory follows.
    if (i == g_cur) {
        CwdFromHost(g_drives[i]);
        SyncHostCwd();
    }
    ++g_fileSetChanges;
    return 0;
}

const char* Dos_DriveRoot(char letter)
{
    EnsureInit();
    int i = DriveIndex(letter);
    if (i < 0 || !g_drives[i].mapped)
        return nullptr;
    return g_drives[i].root.c_str();
}

int Dos_DriveSource(char letter)
{
    EnsureInit();
    int i = DriveIndex(letter);
    return i < 0 || !g_drives[i].mapped ? DOS_DRIVE_UNMAPPED : g_drives[i].source;
}

std::string Dos_DriveFileText()
{
    EnsureInit();
    std::string text;
    for (int i = 0; i < 26; ++i) {
        const Drive& d = g_drives[i];
        if (!d.mapped)
            continue;
        // A root that a line cannot hold is left out rather than cut.
        if (d.root.find_first_of("\n\r") != std::string::npos)
            continue;
        text += (char)('A' + i);
        text += '=';
        text += d.root;
        text += '\n';
    }
    return text;
}

// The text has the form ReadDriveFile reads. It is written through a temporary file and a rename.
int Dos_WriteDriveFile(const char* dosPath)
{
    const std::string text = Dos_DriveFileText();
    return Dos_ReplaceFile(dosPath, text.data(), text.size());
}

// Picks the mapped drive whose root is the longest prefix of the resolved host path, then writes
// the rest with backslashes.
int Dos_HostToDosPath(const char* hostPath, char* out, size_t outSize)
{
    EnsureInit();
    char real[PATH_MAX];
    if (!hostPath || !::realpath(hostPath, real)) {
        errno = ENOENT;
        return -1;
    }
    std::string host = real;
    int best = -1;
    size_t bestLen = 0;
    for (int i = 0; i < 26; ++i) {
        const Drive& d = g_drives[i];
        if (!d.mapped)
            continue;
        // The prefix includes the '/', so root "/data" doesn't claim "/database"; root "/"
        // contains everything.
        bool inside = host == d.root || d.root == "/" || host.compare(0, d.root.size() + 1, d.root + "/") == 0;
        // The longest root wins. With C at "/home/u" and D at "/home/u/games", "/home/u/games/x"
        // becomes "D:\x".
        if (inside && (best < 0 || d.root.size() > bestLen)) {
            best = i;
            bestLen = d.root.size();
        }
    }
    if (best < 0) {
        errno = ENOENT;
        return -1;
    }
    std::string rest = host.size() > bestLen ? host.substr(bestLen) : std::string();
    // For root "/" the whole host path is kept, because cutting bestLen (1) would lose the leading
    // separator. For example, "/etc/x" gives "C:\etc\x" when C's root is "/".
    if (g_drives[best].root == "/")
        rest = host;
    std::string dos;
    dos += (char)('A' + best);
    dos += ':';
    for (char c : rest)
        dos += c == '/' ? '\\' : c;
    // Guarantees a backslash after the colon; the drive root itself becomes "X:\".
    if (dos.size() == 2)
        dos += '\\';
    else if (dos[2] != '\\')
        dos.insert(dos.begin() + 2, '\\');
    // Room is needed for the terminator too; a buffer that is too small gives ENAMETOOLONG and
    // leaves out untouched.
    if (dos.size() + 1 > outSize) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(out, dos.c_str(), dos.size() + 1);
    return 0;
}

// Returns to the unstarted state: the next call maps drives again from the environment and the
// drive file. Simulated free space is cleared, but the simulated memory block and the cache setup
// stay.
void Dos_ResetDrives()
{
    for (Drive& d : g_drives)
        d = Drive{};
    g_inited = false;
    g_cur = 2;
    ForgetDirs();
    for (int64_t& b : g_simulatedFree)
        b = -1;
}

char Dos_CurrentDrive()
{
    EnsureInit();
    return (char)('A' + g_cur);
}

int Dos_SelectDrive(char letter)
{
    EnsureInit();
    int i = DriveIndex(letter);
    if (i < 0 || !g_drives[i].mapped) {
        errno = ENOENT;
        return -1;
    }
    // Selecting a drive moves the process directory to that drive's current directory.
    g_cur = i;
    SyncHostCwd();
    ++g_fileSetChanges;
    return 0;
}

// ---- paths ---------------------------------------------------------------------

namespace {
// The real place of a host path: its deepest part that exists with links
// followed (into *existing), and the rest as given.
std::string RealPlace(const std::string& host, std::string* existing)
{
    // Strips one trailing component at a time until realpath succeeds. For example, "/link/new/f"
    // with only /link existing (a link to /real) gives existing "/real" and the result
    // "/real/new/f".
    std::string head = host, tail;
    for (;;) {
        char real[PATH_MAX];
        if (::realpath(head.c_str(), real)) {
            *existing = real;
            // When the existing part is "/", the tail already begins with '/', so the "/" is
            // dropped to avoid "//new".
            return (*existing == "/" && !tail.empty() ? std::string() : *existing) + tail;
        }
        const size_t cut = head.find_last_of('/');
        // If nothing resolves even at the top, existing gets what is left and the path comes back
        // unchanged.
        if (cut == std::string::npos || head.size() <= 1) {
            *existing = head;
            return host;
        }
        tail = head.substr(cut) + tail;
        // Cutting at position 0 keeps "/", so the root itself is tried last.
        head.erase(cut == 0 ? 1 : cut);
    }
}
} // namespace

int Dos_ResolvePath(const char* dosPath, char* out, size_t outSize, int mode)
{
    Resolved r;
    if (!Resolve(dosPath, mode, &r))
        return -1;
    // In PLACE mode the answer follows links through the existing part and keeps the rest as
    // spelled.
    if (mode == DOS_RESOLVE_PLACE) {
        std::string existing;
        r.host = RealPlace(r.host, &existing);
    }
    // Room is needed for the terminator; a buffer that is too small gives ENAMETOOLONG.
    if (r.host.size() + 1 > outSize) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(out, r.host.c_str(), r.host.size() + 1);
    return 0;
}

// ---- files -----------------------------------------------------------------------

namespace {

// The path as the program named it, made whole: its drive, the drive's
// current directory, "." and ".." taken out; names as spelled.
std::string WholeDosPath(const char* path)
{
    // Pure text with no host lookup, so missing names appear as spelled. For example, with C's
    // current directory {"saves"}, "..\DATA\x.dat" becomes "C:\DATA\x.dat".
    EnsureInit();
    const char* p = path;
    int drive = g_cur;
    if (p[0] && p[1] == ':' && DriveIndex(p[0]) >= 0) {
        drive = DriveIndex(p[0]);
        p += 2;
    }
    std::vector<std::string> comps = IsSep(p[0]) ? std::vector<std::string>{} : g_drives[drive].cwd;
    std::string cur;
    for (const char* q = p;; ++q) {
        if (*q == 0 || IsSep(*q)) {
            if (cur == "..") {
                if (!comps.empty())
                    comps.pop_back();
            } else if (!cur.empty() && cur != ".") {
                comps.push_back(cur);
            }
            cur.clear();
            if (*q == 0)
                break;
        } else {
            cur += *q;
        }
    }
    std::string out(1, char('A' + drive));
    out += ":";
    for (const std::string& c : comps)
        out += "\\" + c;
    return comps.empty() ? out + "\\" : out;
}

// The test runs' list of opened files: VV_FILE_LOG names a host file that
// gets one line per open, "<mode> <ok|missing> <whole DOS path>".
void NoteOpen(const char* path, const char* mode, bool opened)
{
    // Active only when VV_FILE_LOG is set and non-empty; a log that can't be opened is skipped
    // silently.
    const char* log = std::getenv("VV_FILE_LOG");
    if (!log || !*log || !path)
        return;
    FILE* f = std::fopen(log, "a");
    if (!f)
        return;
    // Only the mode's first letter is logged.
    std::fprintf(f, "%c %s %s\n", mode[0], opened ? "ok" : "missing", WholeDosPath(path).c_str());
    std::fclose(f);
}

FILE* OpenResolved(const char* path, const char* mode)
{
    // Write and append modes may create the last component; read modes need it to exist.
    bool creates = mode[0] == 'w' || mode[0] == 'a';
    Resolved r;
    if (!Resolve(path, creates ? DOS_RESOLVE_CREATE : DOS_RESOLVE_EXISTING, &r))
        return nullptr;
    // A directory can't be opened as a file and gives EISDIR.
    if (r.lastExists && IsDir(r.host)) {
        errno = EISDIR;
        return nullptr;
    }
    bool binary = std::strchr(mode, 'b') != nullptr;
    bool plus = std::strchr(mode, '+') != nullptr;
    // 'x' counts only with 'w'. The name must not already exist under any spelling, and the host
    // open is made exclusive too.
    const bool exclusive = mode[0] == 'w' && std::strchr(mode, 'x') != nullptr;
    if (exclusive && r.lastExists) {
        errno = EEXIST;
        return nullptr;
    }
    // Any mode that can change the file asks the step hook first.
    if ((creates || plus) && !StepAllowed(DOS_STEP_OPEN_WRITE, path))
        return nullptr;
    // Text reads go through CR LF translation. Every other mode opens the host file in binary, so
    // text writes keep LF as written.
    if (mode[0] == 'r' && !binary && !plus)
        return OpenTextRead(r.host);
    std::string m;
    m += mode[0];
    if (plus)
        m += '+';
    m += 'b';
    if (exclusive)
        m += 'x';
    FILE* f = std::fopen(r.host.c_str(), m.c_str());
    // A newly made name patches its directory's cached list; emptying an existing file with 'w'
    // only bumps the change counter.
    if (f && !r.lastExists)
        NoteResolved(r, true);
    else if (f && mode[0] == 'w')
        ++g_fileSetChanges; // emptied
    return f;
}

} // namespace

FILE* Dos_fopen(const char* path, const char* mode)
{
    if (!mode || !*mode) {
        errno = EINVAL;
        return nullptr;
    }
    FILE* f = OpenResolved(path, mode);
    // errno is saved around the log write so callers see the open's own error.
    const int saved = errno;
    NoteOpen(path, mode, f != nullptr);
    errno = saved;
    return f;
}

// Gives 1 only for a regular file whose link-resolved location lies inside the drive's root, so a
// link leading out of the root gives 0.
int Dos_IsPlainFile(const char* path)
{
    Resolved r;
    if (!Resolve(path, DOS_RESOLVE_EXISTING, &r))
        return 0;
    char real[PATH_MAX];
    struct stat st;
    if (!::realpath(r.host.c_str(), real) || ::stat(real, &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    const std::string& root = g_drives[r.drive].root;
    std::string p = real;
    return root == "/" || p.compare(0, root.size() + 1, root + "/") == 0 ? 1 : 0;
}

int Dos_remove(const char* path)
{
    Resolved r;
    if (!Resolve(path, DOS_RESOLVE_EXISTING, &r))
        return -1;
    // The hook is asked before the directory check, so a refused step fails with EIO even for a
    // directory.
    if (!StepAllowed(DOS_STEP_REMOVE, path))
        return -1;
    // A directory is refused with EACCES.
    if (IsDir(r.host)) {
        errno = EACCES;
        return -1;
    }
    if (::unlink(r.host.c_str()) != 0)
        return -1;
    // After unlink, the name leaves its directory's cached list.
    NoteResolved(r, false);
    return 0;
}

// Works within one drive only, and the target must not exist under any spelling.
int Dos_rename(const char* from, const char* to)
{
    Resolved a, b;
    if (!Resolve(from, DOS_RESOLVE_EXISTING, &a) || !Resolve(to, DOS_RESOLVE_CREATE, &b))
        return -1;
    if (a.drive != b.drive) {
        errno = EXDEV;
        return -1;
    }
    // Both names resolved to one host path, for example "GAME.SAV" for a file spelled game.sav.
    // Nothing is renamed, so the host spelling stays.
    if (a.host == b.host)
        return 0; // the same file under another spelling
    if (b.lastExists) {
        errno = EEXIST;
        return -1;
    }
    if (!StepAllowed(DOS_STEP_RENAME, to))
        return -1;
    if (::rename(a.host.c_str(), b.host.c_str()) != 0)
        return -1;
    NoteResolved(a, false);
    NoteResolved(b, true);
    return 0;
}

// Like Dos_rename, but an existing non-directory target is overwritten by the host rename.
int Dos_Replace(const char* from, const char* to)
{
    Resolved a, b;
    if (!Resolve(from, DOS_RESOLVE_EXISTING, &a) || !Resolve(to, DOS_RESOLVE_CREATE, &b))
        return -1;
    if (a.drive != b.drive) {
        errno = EXDEV;
        return -1;
    }
    if (a.host == b.host)
        return 0;
    if (b.lastExists && IsDir(b.host)) {
        errno = EISDIR;
        return -1;
    }
    if (!StepAllowed(DOS_STEP_RENAME, to))
        return -1;
    if (::rename(a.host.c_str(), b.host.c_str()) != 0)
        return -1;
    NoteResolved(a, false);
    // NoteName adds only an absent spelling, so an overwritten target doesn't appear twice.
    NoteResolved(b, true);
    return 0;
}

// Always flushes the C buffers. The hook sees the step with an empty path; on the headless machine
// the host fsync is skipped and 0 returned.
int Dos_fsync(FILE* f)
{
    if (!f) {
        errno = EINVAL;
        return -1;
    }
    if (std::fflush(f) != 0)
        return -1;
    int fd = ::fileno(f);
    if (fd < 0)
        return -1;
    if (!StepAllowed(DOS_STEP_SYNC, ""))
        return -1;
    if (HostSyncSkipped())
        return 0;
    return ::fsync(fd) == 0 ? 0 : -1;
}

// Syncs the directory holding path: the text up to the last separator, or "X:" for a bare drive
// prefix. For example, "C:\SAVES\A.SAV" gives "C:\SAVES\"; with neither, the empty text resolves
// to the current directory.
int Dos_SyncDir(const char* path)
{
    std::string p = path ? path : "";
    size_t cut = p.find_last_of("\\/");
    std::string dir;
    if (cut != std::string::npos)
        dir = p.substr(0, cut + 1);
    else if (p.size() >= 2 && p[1] == ':' && DriveIndex(p[0]) >= 0)
        dir = p.substr(0, 2);
    Resolved r;
    if (!Resolve(dir.c_str(), DOS_RESOLVE_EXISTING, &r))
        return -1;
    if (!StepAllowed(DOS_STEP_SYNC, dir.c_str()))
        return -1;
    if (HostSyncSkipped())
        return 0;
    // O_DIRECTORY accepts only a directory. Syncing it flushes the directory's entries, such as
    // those a rename just changed.
    int fd = ::open(r.host.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return -1;
    int rc = ::fsync(fd);
    ::close(fd);
    return rc == 0 ? 0 : -1;
}

int Dos_ReplaceFile(const char* path, const void* data, size_t bytes)
{
    // A one-element batch of Dos_ReplaceFiles.
    const char* const paths[] = {path};
    const void* const datas[] = {data};
    const size_t sizes[] = {bytes};
    return Dos_ReplaceFiles(1, paths, datas, sizes);
}

namespace {

// Opens a new temporary file for the path: "<path>~", or with ownNames one
// of this process's own ("<path>.<pid>~"), created only when no file has
// that name yet.
FILE* OpenTempFor(const std::string& path, bool ownNames, std::string* temp)
{
    // The shared name "<path>~" is opened with plain "wb", so an existing one is truncated and
    // reused.
    if (!ownNames) {
        *temp = path + "~";
        return Dos_fopen(temp->c_str(), "wb");
    }
    // Counts across calls, so each try gets a new name. For example, with process id 123,
    // "X.SAV.123~", then "X.SAV.123.1~", then "X.SAV.123.2~".
    static unsigned s_made = 0;
    // Up to 100 names are tried; any error other than an existing name ends the attempt at once.
    for (int tries = 0; tries < 100; ++tries) {
        *temp = path + "." + std::to_string(::getpid()) + (s_made ? "." + std::to_string(s_made) : "") + "~";
        ++s_made;
        FILE* f = Dos_fopen(temp->c_str(), "wbx");
        if (f || errno != EEXIST)
            return f;
    }
    return nullptr;
}

// Works in two phases. First each content goes to its own temporary file, which is written, synced
// and closed. Only when all succeed are the temporaries renamed over their targets in order, each
// rename followed by a directory sync. On failure the remaining temporaries are removed.
int ReplaceFiles(int count, const char* const paths[], const void* const data[], const size_t bytes[], bool ownNames)
{
    // All paths are checked before any file is touched.
    for (int i = 0; i < count; ++i)
        if (!paths[i]) {
            errno = EINVAL;
            return -1;
        }
    std::vector<std::string> temps;
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        std::string temp;
        FILE* f = OpenTempFor(paths[i], ownNames, &temp);
        if (!f) {
            ok = false;
            break;
        }
        temps.push_back(temp);
        // Zero bytes skips fwrite, so the data pointer of an empty file is never read.
        ok = bytes[i] == 0 || std::fwrite(data[i], 1, bytes[i], f) == bytes[i];
        // The sync and close run even after a failed write, so the stream is always closed; ok
        // stays false once it is false.
        ok = Dos_fsync(f) == 0 && ok;
        ok = std::fclose(f) == 0 && ok;
    }
    // Runs only when every temporary was written. Targets replaced before a failing rename stay
    // replaced, and since their temporaries no longer exist, the cleanup's stat skips them.
    for (int i = 0; i < count && ok; ++i)
        ok = Dos_Replace(temps[(size_t)i].c_str(), paths[i]) == 0 && Dos_SyncDir(paths[i]) == 0;
    if (!ok) {
        // errno from the first failure is kept across the cleanup calls.
        int saved = errno;
        TDosStat st;
        for (const std::string& t : temps)
            if (Dos_stat(t.c_str(), &st) == 0)
                Dos_remove(t.c_str());
        errno = saved;
    }
    return ok ? 0 : -1;
}

} // namespace

int Dos_ReplaceFiles(int count, const char* const paths[], const void* const data[], const size_t bytes[])
{
    return ReplaceFiles(count, paths, data, bytes, false);
}

int Dos_ReplaceFilesOwnTemps(int count, const char* const paths[], const void* const data[], const size_t bytes[])
{
    // Each temporary carries the process id and is created exclusively, so processes replacing the
    // same path don't open one temporary.
    return ReplaceFiles(count, paths, data, bytes, true);
}

void Dos_SetStepHook(TDosStepHook hook) { g_stepHook = hook; }

// Bumped on each change to drives, current directories or names; callers compare two readings to
// see whether anything changed.
uint64_t Dos_FileSetChanges() { return g_fileSetChanges; }

int Dos_mkdir(const char* path)
{
    Resolved r;
    if (!Resolve(path, DOS_RESOLVE_CREATE, &r))
        return -1;
    // An existing name, or the drive root itself (no components), fails with EEXIST.
    if (r.lastExists || r.comps.empty()) {
        errno = EEXIST;
        return -1;
    }
    if (::mkdir(r.host.c_str(), 0777) != 0)
        return -1;
    // Making or removing a directory drops every cached list instead of patching one.
    ForgetDirs();
    return 0;
}

int Dos_rmdir(const char* path)
{
    Resolved r;
    if (!Resolve(path, DOS_RESOLVE_EXISTING, &r))
        return -1;
    // A drive root can't be removed.
    if (r.comps.empty()) {
        errno = EACCES;
        return -1;
    }
    // The current directory of a drive cannot be removed.
    if (r.comps == g_drives[r.drive].cwd) {
        errno = EBUSY;
        return -1;
    }
    if (::rmdir(r.host.c_str()) != 0)
        return -1;
    ForgetDirs();
    return 0;
}

int Dos_chdir(const char* path)
{
    Resolved r;
    // An empty path is refused instead of resolving to the current directory.
    if (!path || !*path) {
        errno = ENOENT;
        return -1;
    }
    if (!Resolve(path, DOS_RESOLVE_EXISTING, &r))
        return -1;
    if (!IsDir(r.host)) {
        errno = ENOTDIR;
        return -1;
    }
    // Changes the named drive's current directory even when it isn't the current drive; only the
    // current drive also moves the process directory.
    g_drives[r.drive].cwd = r.comps;
    if (r.drive == g_cur)
        SyncHostCwd();
    ++g_fileSetChanges;
    return 0;
}

char* Dos_getcwd(char* buf, size_t size)
{
    EnsureInit();
    const Drive& d = g_drives[g_cur];
    std::string s;
    s += (char)('A' + g_cur);
    s += ":\\";
    for (size_t i = 0; i < d.cwd.size(); ++i) {
        if (i)
            s += '\\';
        // Names are upper-cased whatever their host spelling: {"saves"} on C gives "C:\SAVES".
        s += Upper(d.cwd[i]);
    }
    // A null buffer, or one too small for the text and its terminator, gives ERANGE.
    if (!buf || s.size() + 1 > size) {
        errno = ERANGE;
        return nullptr;
    }
    std::memcpy(buf, s.c_str(), s.size() + 1);
    return buf;
}

int Dos_stat(const char* path, TDosStat* out)
{
    Resolved r;
    if (!Resolve(path, DOS_RESOLVE_EXISTING, &r))
        return -1;
    struct stat st;
    if (::stat(r.host.c_str(), &st) != 0)
        return -1;
    bool dir = S_ISDIR(st.st_mode);
    // Directories report size 0 and the directory attribute, files the archive attribute; a file
    // the owner can't write also gets read-only.
    out->size = dir ? 0 : (int64_t)st.st_size;
    out->attrib = dir ? DOS_A_SUBDIR : DOS_A_ARCH;
    if (!(st.st_mode & S_IWUSR))
        out->attrib |= DOS_A_RDONLY;
    // Seconds since the epoch as the host gives them.
    out->mtime = (int64_t)st.st_mtime;
    return 0;
}

// ---- directory listing --------------------------------------------------------------

bool Dos_MatchWildcard(const char* pattern, const char* name)
{
    if (!pattern || !name)
        return false;
    std::string pb, pe, nb, ne;
    SplitExt(pattern, &pb, &pe, false);
    SplitExt(name, &nb, &ne, true);
    return GlobMatch(pb.c_str(), nb.c_str()) && GlobMatch(pe.c_str(), ne.c_str());
}

// Splits the pattern into a directory part and a last component, then resolves the directory.
// Every match is collected into a FindState at once; the first is returned here and the rest by
// Dos_FindNext.
int Dos_FindFirst(const char* pattern, uint8_t attrib, TDosFind* find)
{
    if (!pattern || !find) {
        errno = EINVAL;
        return -1;
    }
    // Cleared first, so a failing call leaves no handle for FindNext or FindClose.
    find->handle = nullptr;
    std::string pat = pattern;
    size_t cut = pat.find_last_of("\\/");
    std::string dirPart, last;
    if (cut != std::string::npos) {
        dirPart = pat.substr(0, cut + 1);
        last = pat.substr(cut + 1);
    } else if (pat.size() >= 2 && pat[1] == ':' && DriveIndex(pat[0]) >= 0) {
        dirPart = pat.substr(0, 2);
        last = pat.substr(2);
    } else {
        last = pat;
    }
    // A pattern ending in a separator names no file and fails with ENOENT.
    if (last.empty()) {
        errno = ENOENT;
        return -1;
    }
    Resolved r;
    if (!Resolve(dirPart.c_str(), DOS_RESOLVE_EXISTING, &r))
        return -1;
    if (!IsDir(r.host)) {
        errno = ENOTDIR;
        return -1;
    }
    const DirNames* names = ReadDir(r.host);
    if (!names)
        return -1;
    auto* state = new FindState;
    bool wantDirs = (attrib & DOS_A_SUBDIR) != 0;
    // With the directory attribute, "." and ".." come first, except in a drive root.
    if (wantDirs && !r.comps.empty()) {
        for (const char* dot : {".", ".."}) {
            if (!Dos_MatchWildcard(last.c_str(), dot))
                continue;
            TDosFind e{};
            std::strcpy(e.name, dot);
            e.attrib = DOS_A_SUBDIR;
            state->entries.push_back(e);
        }
    }
    std::vector<std::string> found;
    // One candidate per lower-case key, its first host spelling; names too long for the record's
    // name field are skipped.
    for (const auto& kv : names->byLower) {
        const std::string& n = kv.second.front();
        if (n.size() < sizeof find->name && Dos_MatchWildcard(last.c_str(), n.c_str()))
            found.push_back(n);
    }
    // Byte order for the whole listing, instead of the hash map's order.
    std::sort(found.begin(), found.end());
    for (const std::string& n : found) {
        struct stat st;
        // stat follows links, so vanished entries and broken links are skipped.
        if (::stat((r.host + (r.host == "/" ? "" : "/") + n).c_str(), &st) != 0)
            continue;
        bool dir = S_ISDIR(st.st_mode);
        // Directories appear only when asked for, and anything neither a directory nor a regular
        // file is skipped.
        if (dir ? !wantDirs : !S_ISREG(st.st_mode))
            continue;
        TDosFind e{};
        std::memcpy(e.name, n.c_str(), n.size() + 1);
        e.attrib = dir ? DOS_A_SUBDIR : DOS_A_ARCH;
        if (!(st.st_mode & S_IWUSR))
            e.attrib |= DOS_A_RDONLY;
        e.size = dir ? 0 : (int64_t)st.st_size;
        e.mtime = (int64_t)st.st_mtime;
        state->entries.push_back(e);
    }
    // With no match the state is freed before failing, so there is no handle to close.
    if (state->entries.empty()) {
        delete state;
        errno = ENOENT;
        return -1;
    }
    find->handle = state;
    FillFind(find, state->entries[0]);
    state->next = 1;
    return 0;
}

int Dos_FindNext(TDosFind* find)
{
    if (!find || !find->handle) {
        errno = EINVAL;
        return -1;
    }
    auto* state = static_cast<FindState*>(find->handle);
    // Past the end this gives ENOENT; the state stays until Dos_FindClose frees it.
    if (state->next >= state->entries.size()) {
        errno = ENOENT;
        return -1;
    }
    FillFind(find, state->entries[state->next++]);
    return 0;
}

void Dos_FindClose(TDosFind* find)
{
    if (!find || !find->handle)
        return;
    delete static_cast<FindState*>(find->handle);
    find->handle = nullptr;
}

// ---- free disk space ------------------------------------------------------------------

int64_t Dos_DiskFreeBytes64(char drive)
{
    EnsureInit();
    // Drive 0 means the current drive, and a letter in either case names one.
    int i = drive == 0 ? g_cur : DriveIndex(drive);
    if (i < 0 || !g_drives[i].mapped)
        return -1;
    // A value set by a test wins over the host's answer.
    if (g_simulatedFree[i] >= 0)
        return g_simulatedFree[i];
    struct statvfs vs;
    if (::statvfs(g_drives[i].root.c_str(), &vs) != 0)
        return -1;
    // f_bavail counts the blocks available to unprivileged users, in units of f_frsize.
    return (int64_t)vs.f_bavail * (int64_t)vs.f_frsize;
}

int64_t Dos_PathFreeBytes64(const char* dosPath)
{
    EnsureInit();
    std::string p = dosPath ? dosPath : "";
    // Without a drive prefix, the current drive is used.
    int i = p.size() >= 2 && p[1] == ':' ? DriveIndex(p[0]) : g_cur;
    if (i < 0 || !g_drives[i].mapped)
        return -1;
    if (g_simulatedFree[i] >= 0)
        return g_simulatedFree[i];
    // The deepest folder of the path that is there: a mount below the
    // drive's root has its own free space.
    Resolved r;
    // PLACE accepts missing components, so a file not yet made still gets the free space of its
    // nearest existing folder.
    if (!Resolve(p.c_str(), DOS_RESOLVE_PLACE, &r))
        return -1;
    std::string existing;
    RealPlace(r.host, &existing);
    struct statvfs vs;
    if (::statvfs(existing.c_str(), &vs) != 0)
        return -1;
    return (int64_t)vs.f_bavail * (int64_t)vs.f_frsize;
}

uint32_t Dos_DiskFreeBytes32(char drive)
{
    int64_t b = Dos_DiskFreeBytes64(drive);
    if (b < 0)
        return 0;
    // Clamped to 32 bits: 5 GiB reports 4294967295, and an unmapped or failing drive reports 0.
    return b > (int64_t)UINT32_MAX ? UINT32_MAX : (uint32_t)b;
}

int Dos_GetDiskFree(char drive, TDosDiskFree* out)
{
    EnsureInit();
    int i = drive == 0 ? g_cur : DriveIndex(drive);
    if (i < 0 || !g_drives[i].mapped)
        return -1;
    // Uses a fixed geometry of 64 sectors of 512 bytes, so a cluster is 32768 bytes. Both counts
    // are capped at 4294967295 / 32768 = 131071, so clusters times cluster size stays within 32
    // bits.
    const uint64_t cluster = 64 * 512;
    const uint64_t maxClusters = UINT32_MAX / cluster;
    uint64_t avail, total;
    if (g_simulatedFree[i] >= 0) {
        // With a simulated amount, the disk's total equals its free space.
        avail = (uint64_t)g_simulatedFree[i] / cluster;
        total = avail;
    } else {
        struct statvfs vs;
        if (::statvfs(g_drives[i].root.c_str(), &vs) != 0)
            return -1;
        // Multiplies before dividing, so partial clusters across blocks aren't lost to rounding.
        avail = (uint64_t)vs.f_bavail * vs.f_frsize / cluster;
        total = (uint64_t)vs.f_blocks * vs.f_frsize / cluster;
    }
    out->availClusters = (uint32_t)std::min(avail, maxClusters);
    out->totalClusters = (uint32_t)std::min(total, maxClusters);
    out->sectorsPerCluster = 64;
    out->bytesPerSector = 512;
    return 0;
}

// ---- environment -------------------------------------------------------------------------

const char* Dos_GetEnv(const char* name) { return name ? std::getenv(name) : nullptr; }

// ---- DPMI ------------------------------------------------------------------------------------

int Dpmi_LockLinearRegion(const void*, uint32_t) { return 1; }
int Dpmi_UnlockLinearRegion(const void*, uint32_t) { return 1; }

int Dpmi_GetFreeMemInfo(uint32_t info[12])
{
    // Every field except the first, the largest free block, is all ones.
    for (int i = 0; i < 12; ++i)
        info[i] = 0xFFFFFFFFu;
    info[0] = g_simulatedLargestBlock ? g_simulatedLargestBlock : DPMI_LARGEST_FREE_BLOCK;
    return 0;
}

void Dpmi_SimulateLargestFreeBlock(uint32_t bytes) { g_simulatedLargestBlock = bytes; }

void Dos_SimulateDiskFree(char drive, int64_t bytes)
{
    int i = DriveIndex(drive);
    // A negative amount restores the host's answer, and a letter outside A..Z is ignored.
    if (i >= 0)
        g_simulatedFree[i] = bytes < 0 ? -1 : bytes;
}

// ---- disk cache stand-in -------------------------------------------------------------------

bool Dos_DiskCachePresent() { return g_cachePresent; }

uint8_t Dos_DiskCacheControl(int drive, int operation)
{
    // Drives are numbered 0..25; any other number gets 0xFF.
    if (drive < 0 || drive >= 26)
        return 0xFF;
    uint8_t& s = g_cacheStatus[drive];
    // An unknown operation leaves the status as it is and only reports it.
    switch (operation) {
    case DOS_CACHE_READ_ON: s &= (uint8_t)~0x80; break;
    case DOS_CACHE_READ_OFF: s |= 0x80; break;
    case DOS_CACHE_WRITE_ON: s &= (uint8_t)~0x40; break;
    case DOS_CACHE_WRITE_OFF: s |= 0x40; break;
    default: break;
    }
    return s;
}

void Dos_DiskCacheSetup(bool present, uint8_t status)
{
    g_cachePresent = present;
    // Every drive gets the same status byte.
    for (uint8_t& s : g_cacheStatus)
        s = status;
}

// The current drive's free space, capped to 32 bits.
uint32_t FreeDiskBytes() { return Dos_DiskFreeBytes32(Dos_CurrentDrive()); }
