// Fuzzing harness: an FLC animation streamed through its ring buffer. The
// input's first bytes choose the ring's size (from a few bytes to more than
// the file, so both the ring and the whole-file buffer are taken), the fill
// step and the loop count; the rest is the file. The animation is preloaded
// and played twice round, filled between frames as the main loop does.
#include "fuzz/fuzz_common.h"

#include "engine/READFLC.h"
#include "engine/READFLC2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartMachine();
    fuzz::TInput in{data, size};
    const int32_t ring = int32_t(in.Take(3) % (1 << 20));
    const int32_t step = 16 + int32_t(in.Take(2) % 16384);
    const int loops = int(in.Take(1) % 3);
    fuzz::WriteInput("in.flc", in.Data, in.Size);
    fuzz::Run([&] {
        FLC_FillStep = step;
        TFlic* flic = OpenFlic("in.flc", FLC_STREAM, ring, 0.0f);
        if (!flic) return;
        struct Closer {
            TFlic* f;
            ~Closer() { CloseFlic(f); }
        } closer{flic};
        SetFlicLoops(flic, loops);
        RewindFlic(flic);
        flic->IsPlaying = 1;
        for (int shown = 0; flic->IsPlaying && shown < 3 * (flic->Header.Frames + 2); ++shown) {
            FillBuffer(flic);
            flic->NextStepTime = 0;
            StepStreamedFlic(flic);
            FillBuffer(flic);
        }
    },
              {"READFLC2:PRELOADBUFFER", "READFLC2:FINISHLOADINGFRAME", "READFLC:DECODEFRAME(BLACK)",
               "READFLC:DECODEFRAME(1)"});
    FLC_FillStep = 10240;
    return 0;
}
