#include "shell/hotkeys.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/dos.h"

// Comes with the hot keys; until then the capture keys do nothing.
void ScreenCaptureDialog() {}

char* CapturePathFor(const char* typed, char* out, size_t size)
{
    const char* name = typed ? typed : "";
    // Only the last path component counts.
    for (const char* p = name; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    char base[9] = {};
    size_t n = 0;
    for (const char* p = name; *p && *p != '.' && n < 8; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (std::isalnum(c) || c == '_' || c == '-') base[n++] = static_cast<char>(c);
    }
    if (n == 0) std::strcpy(base, "capture");
    Dos_mkdir("captures"); // may exist already
    std::snprintf(out, size, "captures\\%s.pcx", base);
    return out;
}
