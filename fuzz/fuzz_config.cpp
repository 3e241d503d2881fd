// Fuzzing harness: vv.cfg and credits.dat read as the game reads them at
// start-up; the input's first byte chooses the file.
#include "fuzz/fuzz_common.h"

#include "shell/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartMachine();
    fuzz::TInput in{data, size};
    const bool credits = in.Take(1) & 1;
    fuzz::WriteInput("in.txt", in.Data, in.Size);
    fuzz::Run([&] {
        FILE* f = std::fopen("in.txt", "rb");
        if (!f) std::abort();
        int bad = 0;
        if (credits) {
            TCredits c{};
            ReadCreditsFile(f, &c, &bad);
        } else {
            TGameConfig c{};
            ReadConfigFile(f, &c, &bad);
        }
        std::fclose(f);
    });
    return 0;
}
