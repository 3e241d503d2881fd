// Fuzzing harness: an FLC animation read whole (OpenFlic preloaded) and every
// frame decoded onto the screen.
#include "fuzz/fuzz_common.h"

#include "engine/READFLC.h"
#include "engine/sosui.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartMachine();
    fuzz::WriteInput("in.flc", data, size);
    // A bad frame header or an unknown chunk ends the game, as the reader's
    // rules say; nothing else may.
    fuzz::Run([] {
        TFlic* flic = OpenFlic("in.flc", FLC_PRELOAD, 0, 0.0f);
        if (!flic) return;
        struct Closer {
            TFlic* f;
            ~Closer() { CloseFlic(f); }
        } closer{flic};
        for (int f = 0; f <= flic->Header.Frames; ++f)
            if (flic->Frames[f].Header) DecodeFrame(flic, flic->Frames[f].Header, flic->Frames[f].Data);
    },
              {"READFLC:READFRAMES(0)", "READFLC:READFRAMES(1)", "READFLC:READFRAMES(2)",
               "READFLC:DECODEFRAME(BLACK)", "READFLC:DECODEFRAME(1)"});
    return 0;
}
