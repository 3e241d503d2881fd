// Fuzzing harness: a saved world's voice queue read back, then served as
// the main loop serves it (clips looked up and played, entries dropped).
#include "fuzz/fuzz_common.h"

#include "shell/voicequeue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartSound();
    fuzz::WriteInput("in.vq", data, size);
    fuzz::Run([] {
        FILE* f = std::fopen("in.vq", "rb");
        if (!f) std::abort();
        const bool loaded = LoadVoiceQueue(f);
        std::fclose(f);
        if (loaded)
            for (int i = 0; i < 8 && VOICE_QueueCount > 0; ++i) {
                ServiceVoiceQueue();
                Plat_AdvanceMicros(100000);
                StopVoiceMessage();
            }
        PurgeVoiceQueue(255);
        FreeAllSamples(0);
    });
    return 0;
}
