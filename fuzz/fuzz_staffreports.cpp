// Fuzzing harness: a staff report built on a plain world from its files.
// The input's first byte chooses the file it replaces (a report template,
// one of the phrase files, the Chief of Staff's phrase index and phrases,
// the news report's action list or the history file), the next two the
// report's kind and view; the file follows. The rest of the data set comes
// from the seeds.
#include "fuzz/fuzz_common.h"
#include "fuzz/fuzz_plainworld.h"

#include <string>
#include <vector>

#include "advisors/reportfields.h"
#include "advisors/staffreport.h"
#include "platform/crand.h"
#include "shell/shellport.h"

namespace {
const char* const FILES[] = {
    "advrpt0.txt",  "advrpt1c.txt", "advrpt1r.txt", "advrpt1w.txt", "advrpt2c.txt", "advrpt2r.txt",
    "advrpt2w.txt", "advrpt3c.txt", "advrpt3r.txt", "advrpt3w.txt", "advrpt5c.txt", "advrpt5r.txt",
    "advrpt5w.txt", "advrpt6c.txt", "advrpt6r.txt", "advrpt6w.txt", "advicel.fil",  "advice0l.fil",
    "advice1l.fil", "advice2l.fil", "advice3l.fil", "advice4l.fil", "advice5l.fil", "advice6l.fil",
    "ideolgyl.fil", "newsopen.fil", "newsmid.fil",  "newsstag.fil", "newsverb.fil", "newsdisa.fil",
    "Advice0x.idx", "Advice0x.fil", "ActLst.fil",   "event.run"};
constexpr int FILE_COUNT = int(sizeof FILES / sizeof FILES[0]);

std::vector<uint8_t> g_base[FILE_COUNT];

void Prepare()
{
    fuzz::MakePlainWorld();
    fuzz::ForEachSeed([](const uint8_t* data, size_t size) {
        if (size < 3) return;
        const int f = data[0] % FILE_COUNT;
        if (g_base[f].empty()) g_base[f].assign(data + 3, data + size);
    });
    for (int f = 0; f < FILE_COUNT; ++f) fuzz::WriteInput(FILES[f], g_base[f].data(), g_base[f].size());
    SHELL_Port = TShellPort{};
    SHELL_Port.ClearStaffReportResult = ClearStaffReportResult;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartSound();
    static bool ready = false;
    if (!ready) {
        Prepare();
        ready = true;
    }
    fuzz::TInput in{data, size};
    const int file = int(in.Take(1) % FILE_COUNT);
    const int16_t kind = int16_t(in.Take(1) % REPORT_KINDS);
    GameState.MAP_ViewKind = int16_t(1 + in.Take(1) % 3);
    GameState.CurrentCountry = int16_t((size * 7) % NUM_COUNTRIES);
    Crt_Srand(uint32_t(size));
    fuzz::WriteInput(FILES[file], in.Data, in.Size);
    // A missing phrase or mark ends the game with the report's own codes.
    fuzz::Run([&] { GenerateStaffReport(kind); }, {},
              {99, 350, 354, 360, 365, 370, 372, 373, 380, 407, 430, 431});
    fuzz::WriteInput(FILES[file], g_base[file].data(), g_base[file].size());
    return 0;
}
