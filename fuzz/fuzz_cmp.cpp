// Fuzzing harness: a .cmp sound (headerless IMA ADPCM) loaded into a sample
// slot as the sample database loads one, played, and streamed as music: the
// input's first byte chooses 8 or 16 output bits and the stream's loop.
#include "fuzz/fuzz_common.h"

#include "engine/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartSound();
    fuzz::TInput in{data, size};
    const uint32_t choice = in.Take(1);
    const int bits = (choice & 1) ? 16 : 8;
    fuzz::WriteInput("in.cmp", in.Data, in.Size);
    fuzz::Run([&] {
        TSampleHandle h;
        ClearSampleHandle(&h);
        if (LoadSample(&h, 1, "in.cmp", 0, 1, SF_FREESAMPLE | SF_FREEDATA) == 0) {
            Plat_AdvanceMicros(20000);
            StopSample(&h, SF_FREESAMPLE | SF_FREEDATA);
        }
        if (OpenStreamFile("in.cmp", bits) == 0) {
            SOSUI_StreamLoop = (choice & 2) ? 1 : 0;
            StartStream();
            for (int i = 0; i < 8; ++i) {
                Plat_AdvanceMicros(50000);
                RunStreamPump(nullptr, 0);
            }
            StopStream();
            CloseStream();
            SOSUI_StreamLoop = 0;
        }
        FreeAllSamples(0);
    });
    return 0;
}
