// What every fuzzing harness shares: a scratch directory that is drive C and
// the current directory, the headless machine, the input written there as a
// file, and the game's ends (OopsExit, ExitProgram) brought back to the
// harness, which checks that the reader ended the game only where its rules
// say it may.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>

#include "engine/READFLC.h"
#include "engine/sosui.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "platform/mw_input.h"
#include "platform/plat.h"
#include "platform/sos.h"

namespace fuzz {

// An end of the game met while a reader ran.
struct TEnded {
    int Status;
    std::string Marker; // OopsExit's marker; empty for ExitProgram
};

[[noreturn]] inline void ThrowEnd(int status, const char* marker)
{
    throw TEnded{status, marker ? marker : ""};
}

inline std::string& ScratchDir()
{
    static std::string dir;
    return dir;
}

// The scratch directory as drive C and the current directory, the headless
// machine with its display, mouse and event queue; every end of the game
// comes back to the harness.
inline void StartMachine()
{
    if (!ScratchDir().empty()) return;
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : "/tmp";
    std::string tmpl = base + "/vv_fuzz_XXXXXX";
    if (!mkdtemp(tmpl.data())) std::abort();
    ScratchDir() = tmpl;
    if (chdir(tmpl.c_str()) != 0) std::abort();
    Dos_ResetDrives();
    if (Dos_MapDrive('C', tmpl.c_str()) != 0) std::abort();
    Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
    if (Plat_Init() != 0) std::abort();
    MW_InitGraphics(0);
    MW_InitMouse(0x31);
    MW_OpenEventQueue();
    SetEndHook(ThrowEnd);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(ScratchDir(), ec);
    });
}

// The sound kit on the headless card and the media layer, once.
inline void StartSound()
{
    static bool started = false;
    if (started) return;
    StartMachine();
    if (InitSound(SOS_DETECTED_DRIVER_ID, 0x220, 5, 5, 22050, 0, 102400, 10240) != 0) std::abort();
    InitMedia();
    SetMasterVolume(0x7FFF);
    // The sound that seeds name: half a second of ADPCM bytes.
    FILE* f = std::fopen("s.cmp", "wb");
    if (!f) std::abort();
    for (int i = 0; i < 5500; ++i) std::fputc(0x5A ^ (i & 7), f);
    std::fclose(f);
    started = true;
}

inline void WriteInput(const char* name, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// Runs the reader. An end of the game is allowed only with one of the
// markers (or error codes) its rules name for bad data; any other end is a
// fault of the reader and stops the fuzzing.
template <class F>
void Run(F body, std::initializer_list<const char*> markers = {}, std::initializer_list<int> codes = {})
{
    try {
        body();
    } catch (const TEnded& e) {
        for (const char* m : markers)
            if (!e.Marker.empty() && e.Marker == m) return;
        for (int c : codes)
            if (e.Marker.empty() && e.Status == c) return;
        std::fprintf(stderr, "the reader ended the game where it may not: status %d, marker \"%s\"\n", e.Status,
                     e.Marker.c_str());
        std::abort();
    }
}

// Reads little-endian numbers off the front of the input, for harnesses that
// take a few settings before the file itself.
struct TInput {
    const uint8_t* Data;
    size_t Size;
    uint32_t Take(int bytes)
    {
        uint32_t v = 0;
        for (int i = 0; i < bytes && Size > 0; ++i, ++Data, --Size) v |= uint32_t(*Data) << (8 * i);
        return v;
    }
};

} // namespace fuzz
