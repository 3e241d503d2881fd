// What every fuzzing harness shares: a scratch directory that is drive C and
// the current directory, the headless machine, the input written there as a
// file, and the game's ends (OopsExit, ExitProgram) brought back to the
// harness, which checks that the reader ended the game only where its rules
// say it may. What an ended reader held would go with the ended game's
// process: those blocks alone are kept out of the leak checks.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/READFLC.h"
#include "engine/sosui.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "platform/mw_input.h"
#include "platform/plat.h"
#include "platform/sos.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VV_FUZZ_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(VV_FUZZ_ASAN)
#define VV_FUZZ_ASAN 1
#endif

#ifdef VV_FUZZ_ASAN
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
extern "C" void __lsan_ignore_object(const void*);
#endif

namespace fuzz {

#ifdef VV_FUZZ_ASAN
// The blocks made while a reader runs and not yet freed: a table of their
// own (the hooks may not allocate) and the order they came in. Only the
// harness's thread records.
struct TLiveBlocks {
    static constexpr size_t SIZE = size_t(1) << 18;
    static constexpr size_t MASK = SIZE - 1;
    const volatile void* Slot[SIZE];
    const volatile void* Order[SIZE / 2];
    size_t OrderCount = 0;
    size_t Count = 0;
    std::atomic_flag Lock = ATOMIC_FLAG_INIT;

    static size_t Hash(const volatile void* p) { return size_t((uintptr_t(p) >> 4) * 0x9E3779B97F4A7C15ull >> 46); }
    void Take() { while (Lock.test_and_set(std::memory_order_acquire)) {} }
    void Give() { Lock.clear(std::memory_order_release); }
    size_t Find(const volatile void* p) const
    {
        size_t i = Hash(p);
        while (Slot[i] && Slot[i] != p) i = (i + 1) & MASK;
        return i;
    }
    void Add(const volatile void* p)
    {
        if (OrderCount == SIZE / 2) return;
        const size_t i = Find(p);
        if (Slot[i]) return;
        Slot[i] = p;
        ++Count;
        Order[OrderCount++] = p;
    }
    bool Remove(const volatile void* p)
    {
        size_t hole = Find(p);
        if (!Slot[hole]) return false;
        // Backward-shift deletion keeps every probe chain whole.
        for (size_t j = (hole + 1) & MASK; Slot[j]; j = (j + 1) & MASK)
            if (((j - Hash(Slot[j])) & MASK) >= ((j - hole) & MASK)) Slot[hole] = Slot[j], hole = j;
        Slot[hole] = nullptr;
        --Count;
        return true;
    }
};

inline TLiveBlocks& LiveBlocks()
{
    static TLiveBlocks* blocks = new TLiveBlocks{};
    return *blocks;
}
inline thread_local bool g_recording = false;

inline void OnMalloc(const volatile void* p, size_t)
{
    if (!g_recording || !p) return;
    TLiveBlocks& b = LiveBlocks();
    b.Take();
    b.Add(p);
    b.Give();
}
inline void OnFree(const volatile void* p)
{
    TLiveBlocks& b = LiveBlocks();
    if (!p || b.Count == 0) return;
    b.Take();
    b.Remove(p);
    b.Give();
}

inline void StartRecording()
{
    static bool installed = false;
    if (!installed) {
        (void)LiveBlocks();
        __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
        installed = true;
    }
    g_recording = true;
}
// Stops recording; ignore: the game ended inside the reader, and what it
// made and kept is left to the ending. Otherwise what the reader kept is the
// game's, checked for leaks as everything else.
inline void EndRecording(bool ignore)
{
    g_recording = false;
    TLiveBlocks& b = LiveBlocks();
    b.Take();
    for (size_t i = 0; i < b.OrderCount; ++i)
        if (b.Remove(b.Order[i]) && ignore) __lsan_ignore_object(const_cast<const void*>(b.Order[i]));
    b.OrderCount = 0;
    b.Give();
}
inline void ForgetRecorded() { EndRecording(false); }
inline void IgnoreRecorded() { EndRecording(true); }
#else
inline void StartRecording() {}
inline void ForgetRecorded() {}
inline void IgnoreRecorded() {}
#endif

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
    StartRecording();
    try {
        body();
        ForgetRecorded();
    } catch (const TEnded& e) {
        IgnoreRecorded();
        for (const char* m : markers)
            if (!e.Marker.empty() && e.Marker == m) return;
        for (int c : codes)
            if (e.Marker.empty() && e.Status == c) return;
        std::fprintf(stderr, "the reader ended the game where it may not: status %d, marker \"%s\"\n", e.Status,
                     e.Marker.c_str());
        std::abort();
    }
}

// The harness's seed corpus, each file handed to use once (in name order):
// a harness whose reader needs the rest of the data set takes those files
// from its seeds, which the game's own generators made, so that an input
// changes only the file it is.
template <class F>
void ForEachSeed(F use)
{
#ifdef VV_FUZZ_SEEDS
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(VV_FUZZ_SEEDS))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& p : files) {
        std::ifstream in(p, std::ios::binary);
        const std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        use(b.data(), b.size());
    }
#else
    (void)use;
#endif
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

// The harness's base world, made on its first input: a base that cannot be
// made is a fault of the harness, not of an input.
inline void MakeBaseOnce(void (*make)(), const char* what)
{
    static bool made = false;
    if (made) return;
    try {
        make();
    } catch (const TEnded& e) {
        std::fprintf(stderr, "%s could not be made: %d %s\n", what, e.Status, e.Marker.c_str());
        std::abort();
    }
    made = true;
}

} // namespace fuzz
