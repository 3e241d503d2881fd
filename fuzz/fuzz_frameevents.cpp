// Fuzzing harness: a frame-event file read for a small animation and every
// event list run, with sounds loaded, started, restarted and freed as the
// file says, then the animation played through with its events.
#include "fuzz/fuzz_common.h"

#include <vector>

#include "engine/READFLC.h"
#include "engine/sosui.h"
#include "engine/stream.h"

namespace {
// A 4 x 4 animation of three empty frames and the ring frame.
std::vector<uint8_t> TinyFlc()
{
    std::vector<uint8_t> f(128 + 4 * 16, 0);
    auto put16 = [&](size_t at, int v) { f[at] = uint8_t(v); f[at + 1] = uint8_t(v >> 8); };
    auto put32 = [&](size_t at, int v) { put16(at, v & 0xFFFF); put16(at + 2, (v >> 16) & 0xFFFF); };
    put32(0, int(f.size()));
    put16(4, 0xAF12);
    put16(6, 3);
    put16(8, 4);
    put16(10, 4);
    put16(12, 8);
    put32(16, 10);
    put32(80, 128);
    put32(84, 144);
    for (int i = 0; i < 4; ++i) {
        put32(128 + 16 * i, 16);
        put16(128 + 16 * i + 4, 0xF1FA);
    }
    return f;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartSound();
    static const std::vector<uint8_t> flc = TinyFlc();
    fuzz::WriteInput("tiny.flc", flc.data(), flc.size());
    fuzz::WriteInput("in.evt", data, size);
    fuzz::Run([] {
        TFlic* flic = OpenFlic("tiny.flc", FLC_PRELOAD, 0, 0.0f);
        if (!flic) std::abort();
        LoadFrameEvents(flic, "in.evt");
        RunFrameEvents(flic->BeforeEvents);
        for (int f = 0; f <= flic->Header.Frames; ++f) {
            RunFrameEvents(flic->Frames[f].Events);
            Plat_AdvanceMicros(30000);
        }
        RunFrameEvents(flic->AfterEvents);
        SetFlicLoops(flic, 1);
        flic->IsPlaying = 1;
        for (int step = 0; step < 12 && flic->IsPlaying; ++step) {
            flic->NextStepTime = 0;
            StepFlic(flic);
            Plat_AdvanceMicros(20000);
        }
        CloseFlic(flic);
        // A stream the events left open goes with the scene, as the next
        // scene's opening would close it: its second half's address lies
        // unaligned in the kit's packed record, where the leak check of
        // the run's end does not find it.
        CloseStream();
        FreeAllSamples(0);
    });
    return 0;
}
