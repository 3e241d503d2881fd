// The advisor pool's voices: each character's espeak-ng voice, pitch, speed
// and form of address, the mastering of a spoken clip and the parallel run
// that speaks a list of clips. Shared by every tool that makes an advisor
// speak, so that a character sounds the same in all of its clips.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetio.h"
#include "tools/cmpfile.h"
#include "tools/parallel.h"
#include "tools/speech.h"

namespace advisorvoices {

// The pool, in pool order, with the voice each character speaks in and the
// way each addresses the President.
struct Character {
    const char* code;
    char gender;
    const char* voice;
    int pitch;
    int speed;
    const char* address;
};
inline const Character kPool[10] = {
    {"orv", 'F', "en-us+f2", 55, 150, "Mister President"},
    {"ixm", 'M', "en-us+m1", 45, 155, "Sir"},
    {"dwy", 'F', "en-us+f4", 50, 160, "Mister President"},
    {"ogw", 'M', "en-us+m2", 40, 145, "Mister President"},
    {"vos", 'M', "en-us+m4", 50, 160, "Sir"},
    {"ewb", 'M', "en-us+m5", 35, 140, "Mister President"},
    {"elk", 'M', "en-us+m6", 55, 165, "Sir"},
    {"saq", 'F', "en-us+f5", 60, 155, "Sir"},
    {"yzo", 'M', "en-us+m7", 45, 150, "Mister President"},
    {"hux", 'F', "en-us+f1", 50, 145, "Mister President"},
};

inline bool Speak(const Character& c, const std::string& text, const std::string& wav)
{
    return speech::SpeakToWav({"-v", c.voice, "-p", std::to_string(c.pitch), "-s", std::to_string(c.speed)}, text, wav);
}

// A short lead-in, the speech brought to a common level, a short tail.
inline assetio::Bytes Master(std::vector<int16_t> pcm)
{
    constexpr int RATE = cmpfile::CMP_RATE;
    int peak = 1;
    for (int16_t s : pcm) peak = std::max(peak, std::abs(int(s)));
    std::vector<int16_t> out(size_t(0.1 * RATE), 0);
    out.reserve(out.size() + pcm.size() + size_t(0.25 * RATE));
    for (int16_t s : pcm) out.push_back(int16_t(std::lround(s * (0.9 * 32767.0 / peak))));
    out.resize(out.size() + size_t(0.25 * RATE), 0);
    return cmpfile::Encode(out);
}

struct Clip {
    const Character* who;
    std::string rel, text;
};

// Speaks the clips on every core and hands each one, mastered, to
// save(rel, bytes); a clip that cannot be spoken (no espeak-ng) is handed
// over as a second of silence. tag names the scratch folder. Returns false
// when any clip had to stay silent.
template <class SaveFn>
bool SpeakClips(const std::vector<Clip>& todo, const std::string& tag, SaveFn save)
{
    namespace fs = std::filesystem;
    fs::path tmp = fs::temp_directory_path() / (tag + "-" + std::to_string(getpid()));
    fs::create_directories(tmp);
    std::atomic<size_t> next{0};
    std::atomic<bool> anySilent{false};
    auto worker = [&] {
        for (size_t i; (i = next++) < todo.size();) {
            std::string wav = (tmp / (std::to_string(i) + ".wav")).string();
            std::vector<int16_t> pcm;
            int rate = 0;
            if (Speak(*todo[i].who, todo[i].text, wav) && assetio::ReadWav(wav, pcm, rate) && rate > 0 && !pcm.empty()) {
                save(todo[i].rel, Master(cmpfile::Resample(pcm, rate)));
            } else {
                anySilent = true;
                save(todo[i].rel, cmpfile::Encode(std::vector<int16_t>(cmpfile::CMP_RATE, 0)));
            }
            std::error_code ec;
            fs::remove(wav, ec);
        }
    };
    parallel::RunOnAllCores(worker);
    std::error_code ec;
    fs::remove_all(tmp, ec);
    return !anySilent;
}

} // namespace advisorvoices
