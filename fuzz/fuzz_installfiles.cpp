// Fuzzing harness: the installer started on a CD beside an earlier
// installation. The input's first byte chooses the file, the rest is the
// file: 0 the old vv.cfg the installer takes its settings from, 1 sc.txt,
// the sound cards' timer rates. The other file is the data set's, from the
// seeds. The installer starts, draws its menus, names the sound card and
// ends.
#include "fuzz/fuzz_common.h"

#include <cstdio>
#include <string>
#include <vector>

#include "install/INSTALL.h"
#include "platform/headless.h"
#include "platform/textscr.h"

namespace {
const char* const FILES[2] = {"vv.cfg", "sc.txt"};
std::vector<uint8_t> g_base[2];

void Prepare()
{
    fuzz::ForEachSeed([](const uint8_t* data, size_t size) {
        if (size < 1) return;
        const int k = data[0] & 1;
        if (g_base[k].empty()) g_base[k].assign(data + 1, data + size);
    });
    fuzz::WriteInput(INSTALL_CD_MARKER, reinterpret_cast<const uint8_t*>("VexilVrell CD\n"), 14);
    // What the installer prints before its screen opens is of no use here.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartMachine();
    static bool ready = false;
    if (!ready) {
        Prepare();
        ready = true;
    }
    fuzz::TInput in{data, size};
    const int kind = int(in.Take(1) & 1);
    fuzz::WriteInput(FILES[kind], in.Data, in.Size);
    fuzz::WriteInput(FILES[1 - kind], g_base[1 - kind].data(), g_base[1 - kind].size());
    GR_Reset();
    ResetInstaller();
    fuzz::Run([] {
        if (InstallStart() == -1) {
            UpdateSoundStatusLine();
            (void)FormatSoundStatusLine();
            (void)SourceIsCd();
            (void)InstallEnd();
        }
    });
    ResetInstaller();
    return 0;
}
