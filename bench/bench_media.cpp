// Decoder throughput of the media engine: .cmp sound (IMA ADPCM) and FLC
// frames, each beside ffmpeg decoding the same file in the same run when
// ffmpeg is installed. Both sides are timed alike: user CPU time per warm
// pass over the file, taken over many passes, since one pass lands on a
// fast or a slow core (or a busy one) by chance. Ours is the mean of the
// passes after a first, untimed one; ffmpeg's is the difference of its own
// user time (its -benchmark report) between two runs that loop the input a
// different number of times, divided by the passes between them, so that
// its start-up, probing and first pass drop out; its output goes to the
// null muxer. "ours_over_ffmpeg" is our time divided by its time; "passes"
// how many passes each side's figure of an iteration is the mean of. The
// files written go when the benchmark program ends. Figures in the README,
// "Benchmarks".
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "engine/READFLC.h"
#include "engine/READFLC2.h"
#include "engine/adpcm.h"
#include "platform/mw.h"
#include "platform/plat.h"
#include "tools/flcfile.h"

namespace {

bool HaveFfmpeg() { return std::system("ffmpeg -version > /dev/null 2>&1") == 0; }

// A scratch directory for the files given to ffmpeg, removed with all it
// holds when the program ends.
struct TScratch {
    std::string Dir;
    ~TScratch()
    {
        std::error_code ec;
        if (!Dir.empty())
            std::filesystem::remove_all(Dir, ec);
    }
};

std::string TempDir()
{
    static TScratch scratch;
    if (scratch.Dir.empty()) {
        char t[] = "/tmp/vv_bench_XXXXXX";
        if (mkdtemp(t))
            scratch.Dir = t;
    }
    return scratch.Dir;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& b)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

// Ten minutes of a noisy tone as .cmp codes.
const std::vector<uint8_t>& Codes()
{
    static std::vector<uint8_t> codes;
    if (codes.empty()) {
        const size_t n = 22050 * 600;
        std::vector<int16_t> pcm(n);
        uint32_t r = 1;
        for (size_t i = 0; i < n; i++) {
            r = r * 1103515245u + 12345u;
            pcm[i] = int16_t(9000.0 * std::sin(double(i) * 0.07) + double(int(r >> 20) % 2000 - 1000));
        }
        codes.resize((n + 1) / 2);
        TAdpcmState st{};
        st.OutputBits = 16;
        InitAdpcmState(&st);
        st.Source = reinterpret_cast<const uint8_t*>(pcm.data());
        st.Dest = codes.data();
        EncodeAdpcm(&st, int32_t(n * 2));
    }
    return codes;
}

// This thread's user CPU time so far, in seconds.
double UserSeconds()
{
    struct rusage u {};
    ::getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_utime.tv_sec) + double(u.ru_utime.tv_usec) * 1e-6;
}

// Wall time of a pass (what the plain benchmarks report) and its user time.
struct TPass {
    double Wall = 0;
    double User = 0;
};

template <typename F>
TPass TimePass(F pass)
{
    const double u0 = UserSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    pass();
    TPass r;
    r.Wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.User = UserSeconds() - u0;
    return r;
}

void DecodeAllCodes(std::vector<uint8_t>& out)
{
    const std::vector<uint8_t>& codes = Codes();
    TAdpcmState st{};
    st.OutputBits = 16;
    InitAdpcmState(&st);
    st.Source = codes.data();
    st.Dest = out.data();
    // In the stream's pieces: one 10240-byte read at a time.
    for (size_t at = 0; at < codes.size(); at += 10240) {
        size_t n = std::min<size_t>(10240, codes.size() - at);
        DecodeAdpcm(&st, int32_t(4 * n));
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
}

// ffmpeg's user time for a run decoding the input 1 + loops times: the
// "bench: utime=...s" line of its report. The output goes to the null muxer.
double FfmpegUserSeconds(const std::string& input, int loops)
{
    std::string cmd = "ffmpeg -hide_banner -nostats -benchmark -stream_loop " + std::to_string(loops) + " -i " +
                      input + " -f null - 2>&1 >/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return -1.0;
    double utime = -1.0;
    char line[512];
    while (std::fgets(line, sizeof line, p))
        if (const char* at = std::strstr(line, "utime="))
            utime = std::strtod(at + 6, nullptr);
    if (pclose(p) != 0)
        return -1.0;
    return utime;
}

// ffmpeg's user time for one pass over the input: runs of 2 and 2 + passes
// passes, the difference divided by passes. Negative when ffmpeg failed.
double FfmpegPassSeconds(const std::string& input, int passes)
{
    const double few = FfmpegUserSeconds(input, 1), many = FfmpegUserSeconds(input, 1 + passes);
    if (few < 0 || many < 0)
        return -1.0;
    return (many - few) / double(passes);
}

// Our pass and ffmpeg's, side by side, over the benchmark's iterations:
// each side's figure of an iteration is the mean of passes passes.
template <typename F>
void BesideFfmpeg(benchmark::State& state, const std::string& input, int passes, F pass)
{
    pass(); // warm: the file's bytes and the tables in the cache
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        ours += TimePass([&] {
                    for (int i = 0; i < passes; i++)
                        pass();
                }).User /
                double(passes);
        const double t = FfmpegPassSeconds(input, passes);
        if (t < 0) {
            state.SkipWithError("ffmpeg did not decode the file");
            return;
        }
        theirs += t;
    }
    const double n = double(state.iterations());
    state.counters["ours_user_s"] = ours / n;
    state.counters["ffmpeg_user_s"] = theirs / n;
    state.counters["ours_over_ffmpeg"] = theirs > 0 ? ours / theirs : 0.0;
    state.counters["passes"] = passes;
}

} // namespace

static void BM_AdpcmDecode(benchmark::State& state)
{
    std::vector<uint8_t> out(Codes().size() * 4);
    for (auto _ : state)
        DecodeAllCodes(out);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}
BENCHMARK(BM_AdpcmDecode)->Unit(benchmark::kMillisecond);

static void BM_AdpcmBesideFfmpeg(benchmark::State& state)
{
    if (!HaveFfmpeg()) {
        state.SkipWithError("ffmpeg is not installed");
        return;
    }
    // ffmpeg reads this coding as its KVAG codec: high nibble first.
    const std::vector<uint8_t>& codes = Codes();
    std::vector<uint8_t> kvag = {'K', 'V', 'A', 'G'};
    for (int i = 0; i < 4; i++)
        kvag.push_back(uint8_t(codes.size() >> (8 * i)));
    for (int i = 0; i < 4; i++)
        kvag.push_back(uint8_t(22050u >> (8 * i)));
    kvag.push_back(0);
    kvag.push_back(0);
    for (uint8_t c : codes)
        kvag.push_back(uint8_t((c >> 4) | (c << 4)));
    std::string file = TempDir() + "/bench.kvag";
    WriteBytes(file, kvag);
    std::vector<uint8_t> out(codes.size() * 4);
    BesideFfmpeg(state, file, 8, [&] { DecodeAllCodes(out); });
    std::remove(file.c_str());
}
BENCHMARK(BM_AdpcmBesideFfmpeg)->Iterations(3)->Unit(benchmark::kMillisecond);

namespace {

// A full-screen animation of 120 frames with moving content.
std::string FlcFile()
{
    static std::string path;
    if (path.empty()) {
        const int w = 640, h = 480, n = 120;
        std::vector<flcfile::Bytes> frames;
        for (int k = 0; k < n; k++) {
            flcfile::Bytes f(size_t(w) * h);
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++) {
                    int band = ((x + 4 * k) / 32 + (y + 2 * k) / 24) & 7;
                    f[size_t(y) * w + x] = uint8_t(band * 30 + ((x * y + k) % 5 == 0 ? 7 : 0));
                }
            frames.push_back(std::move(f));
        }
        flcfile::Palette pal(768);
        for (int i = 0; i < 768; i++)
            pal[size_t(i)] = uint8_t(i * 7);
        path = TempDir() + "/bench.flc";
        WriteBytes(path, flcfile::WriteFlc(w, h, frames, &pal, 66));
    }
    return path;
}

TFlic* OpenBenchFlic()
{
    Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
    Plat_Init();
    BuildVideoRows(MW_ScreenBitmap());
    return OpenFlic(FlcFile().c_str(), FLC_PRELOAD, 0, 0.0f);
}

void DecodeAllFrames(TFlic* f)
{
    for (int i = 0; i <= f->Header.Frames; i++) {
        const TFlicFrame& fr = f->Frames[i];
        DecodeFrame(f, fr.Header, fr.Data);
    }
    benchmark::ClobberMemory();
}

} // namespace

static void BM_FlcDecode(benchmark::State& state)
{
    TFlic* f = OpenBenchFlic();
    if (!f) {
        state.SkipWithError("the animation did not open");
        return;
    }
    for (auto _ : state)
        DecodeAllFrames(f);
    state.counters["frames_per_s"] =
        benchmark::Counter(double(f->Header.Frames + 1) * double(state.iterations()), benchmark::Counter::kIsRate);
    CloseFlic(f);
}
BENCHMARK(BM_FlcDecode)->Unit(benchmark::kMillisecond);

// A pass over the animation takes some tens of milliseconds: one alone
// moved the ratio by a fifth from run to run, the mean of this many holds it.
constexpr int kFlcPasses = 40;

static void BM_FlcBesideFfmpeg(benchmark::State& state)
{
    if (!HaveFfmpeg()) {
        state.SkipWithError("ffmpeg is not installed");
        return;
    }
    TFlic* f = OpenBenchFlic();
    if (!f) {
        state.SkipWithError("the animation did not open");
        return;
    }
    BesideFfmpeg(state, FlcFile(), kFlcPasses, [f] { DecodeAllFrames(f); });
    CloseFlic(f);
}
BENCHMARK(BM_FlcBesideFfmpeg)->Iterations(3)->Unit(benchmark::kMillisecond);
