// Media paths: directories joined safely, names from data files checked.
#include "engine/mediapath.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dos.h"

FILE* OpenMediaFile(const char* dosPath, const char* mode)
{
    if (!dosPath || !*dosPath || !mode)
        return nullptr;
    // The game writes its paths with backslashes; a path that begins with '/'
    // is a host path the program made itself (the CD cache directory).
    if (dosPath[0] == '/')
        return std::fopen(dosPath, mode);
    return Dos_fopen(dosPath, mode);
}

namespace {

bool IsSep(char c) { return c == '\\' || c == '/'; }

// Walks the components of a path; false when one of them is "..".
bool HasParentStep(const char* text)
{
    const char* p = text;
    while (*p) {
        while (IsSep(*p))
            p++;
        const char* start = p;
        while (*p && !IsSep(*p))
            p++;
        if (p - start == 2 && start[0] == '.' && start[1] == '.')
            return true;
    }
    return false;
}

bool OnlyDots(const char* text)
{
    for (const char* p = text; *p; p++)
        if (!IsSep(*p) && *p != '.')
            return false;
    return true;
}

} // namespace

bool MediaRelativeIsSafe(const char* text)
{
    if (!text || !*text)
        return false;
    if (IsSep(text[0]))
        return false;
    if (std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':')
        return false;
    return !HasParentStep(text);
}

bool MediaNameIsPlain(const char* name)
{
    if (!name || !*name)
        return false;
    for (const char* p = name; *p; p++)
        if (IsSep(*p) || *p == ':')
            return false;
    return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

namespace {

// An existing directory named with its drive (as the installer writes
// "C:\VV\temp\"), taken only when it lies below the game's directory.
std::string AbsoluteGameSubdir(const char* dosDir)
{
    if (HasParentStep(dosDir))
        return std::string();
    char host[PATH_MAX], game[PATH_MAX], real[PATH_MAX], realGame[PATH_MAX];
    if (Dos_ResolvePath(dosDir, host, sizeof host, DOS_RESOLVE_EXISTING) != 0 ||
        Dos_ResolvePath(".", game, sizeof game, DOS_RESOLVE_EXISTING) != 0)
        return std::string();
    if (!::realpath(host, real) || !::realpath(game, realGame))
        return std::string();
    std::string dir = real, base = realGame;
    if (base != "/")
        base += '/';
    if (dir.size() <= base.size() || dir.compare(0, base.size(), base) != 0)
        return std::string();
    TDosStat st;
    if (Dos_stat(dosDir, &st) != 0 || !(st.attrib & DOS_A_SUBDIR))
        return std::string();
    return dir + '/';
}

} // namespace

std::string SafeGameSubdir(const char* dosDir)
{
    // Only a directory below the game's own: never the game's directory, a
    // root, another drive or anything reached through "..". A path with its
    // drive counts when it leads below the game's directory.
    if (dosDir && *dosDir && !MediaRelativeIsSafe(dosDir))
        return AbsoluteGameSubdir(dosDir);
    if (!MediaRelativeIsSafe(dosDir) || OnlyDots(dosDir))
        return std::string();
    std::string dir = dosDir;
    while (!dir.empty() && IsSep(dir.back()))
        dir.pop_back();
    // Make each missing component in turn.
    for (size_t i = 0; i <= dir.size(); i++) {
        if (i == dir.size() || IsSep(dir[i])) {
            std::string part = dir.substr(0, i);
            if (!part.empty()) {
                TDosStat st;
                if (Dos_stat(part.c_str(), &st) != 0 && Dos_mkdir(part.c_str()) != 0)
                    return std::string();
            }
        }
    }
    TDosStat st;
    if (Dos_stat(dir.c_str(), &st) != 0 || !(st.attrib & DOS_A_SUBDIR))
        return std::string();
    char host[PATH_MAX];
    if (Dos_ResolvePath(dir.c_str(), host, sizeof host, DOS_RESOLVE_EXISTING) != 0)
        return std::string();
    std::string out = host;
    if (out.empty())
        return out;
    if (out.back() != '/')
        out += '/';
    return out;
}
