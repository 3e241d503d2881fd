// Fuzzing harness: the sample database driven by the input, as frame events
// and cinematic scripts drive it: sounds loaded into slots and samples,
// started (also while they play), stopped, looped, reaped and freed while
// the mixer runs. The input is a count n, n two-byte operations, then the
// .cmp sound they use.
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartSound();
    fuzz::TInput in{data, size};
    const int n = int(in.Take(1) % 48);
    uint8_t ops[48][2] = {};
    for (int i = 0; i < n; ++i) {
        ops[i][0] = uint8_t(in.Take(1));
        ops[i][1] = uint8_t(in.Take(1));
    }
    fuzz::WriteInput("in.cmp", in.Data, in.Size);
    fuzz::Run([&] {
        TSampleHandle h[4];
        for (TSampleHandle& x : h) ClearSampleHandle(&x);
        for (int i = 0; i < n; ++i) {
            const uint8_t arg = ops[i][1];
            TSampleHandle* k = &h[arg & 3];
            switch (ops[i][0] % 11) {
            case 0: LoadSample(k, 1, "in.cmp", 0, (arg >> 2) & 1, uint8_t((arg >> 3) & 3)); break;
            case 1: StartSample(k); break;
            case 2: StopSample(k, (arg >> 2) & 3); break;
            case 3: ReapSamples(); break;
            case 4: Plat_AdvanceMicros(uint64_t(arg) * 1000); break;
            case 5: FreeAllSamples(uint8_t(arg % 21)); break;
            case 6: SetSampleLoop(k, int8_t(arg) >> 2); break;
            case 7: {
                uint8_t slot = LoadSoundData(uint8_t(arg % 20 == 19 ? 255 : arg % 20), 1, "in.cmp", 0);
                if (slot != 255 && (arg & 0x80)) FreeSoundData(slot, 1);
                break;
            }
            case 8: LoadSample(k, 2, nullptr, arg % 20, (arg >> 5) & 1, uint8_t((arg >> 6) & 3)); break;
            case 9: SetPlayingSampleVolume(k, int32_t(arg) << 7); break;
            case 10: (void)IsSampleDone(k); break;
            }
        }
        Plat_AdvanceMicros(50000);
        FreeAllSamples(0);
    });
    return 0;
}
