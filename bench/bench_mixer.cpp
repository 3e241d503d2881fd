// The sound kit's mixer: one second of output with the game's busiest load
// (ten samples and the stream) must take a small fraction of a second, since
// the audio thread holds the kit's lock while it mixes.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/plat.h"
#include "platform/sos.h"

static void BM_MixOneSecond(benchmark::State& state)
{
    const int voices = (int)state.range(0);
    Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
    Plat_Init();
    SOS_DigitalInit(nullptr, 0);
    TSosHardware hw{0x220, 5, 5, 0};
    TSosInitDriver init{};
    init.bufferSize = 4096;
    init.allocate = 1;
    init.sampleRate = (int32_t)SOS_MIX_RATE;
    HSOS drv = -1;
    SOS_DigitalDriverInit(SOS_DETECTED_DRIVER_ID, &hw, &init, &drv);
    SOS_MixSetManual(true);

    std::vector<int16_t> pcm(SOS_MIX_RATE);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = (int16_t)((i * 37) % 20000 - 10000);
    std::vector<TSampleStart> recs(voices);
    for (TSampleStart& r : recs) {
        r = TSampleStart{};
        r.data = pcm.data();
        r.length = (uint32_t)(pcm.size() * 2);
        r.volume = 0x6000;
        r.flags = SOS_SF_16BIT | SOS_SF_VOLUME | SOS_SF_REPEAT;
        r.repeat = -1;
        SOS_StartSample(drv, &r);
    }
    std::vector<int16_t> out(1024);
    for (auto _ : state) {
        for (uint32_t done = 0; done < SOS_MIX_RATE; done += 1024)
            SOS_MixRender(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * SOS_MIX_RATE);
    SOS_MixSetManual(false);
    SOS_DigitalDriverShutdown(drv, 1, 1);
    SOS_DigitalShutdown();
}
BENCHMARK(BM_MixOneSecond)->Arg(1)->Arg(11)->Unit(benchmark::kMicrosecond);
