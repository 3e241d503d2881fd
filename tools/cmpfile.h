// .cmp sounds: headerless 4-bit IMA ADPCM at 22050 Hz, made and read with the
// engine's codec. Header-only so that the tests use the tools' own code.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/adpcm.h"
#include "tools/assetio.h"

namespace cmpfile {

constexpr int CMP_RATE = 22050;

// Linear resampling to the game's rate.
inline std::vector<int16_t> Resample(const std::vector<int16_t>& pcm, int rate) {
    if (rate == CMP_RATE || pcm.empty() || rate <= 0) return pcm;
    size_t n = size_t(double(pcm.size()) * CMP_RATE / rate);
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) * rate / CMP_RATE;
        size_t a = size_t(t);
        size_t b = a + 1 < pcm.size() ? a + 1 : a;
        double f = t - double(a);
        out[i] = int16_t(pcm[a] * (1 - f) + pcm[b] * f);
    }
    return out;
}

// Whole bytes only: an odd sample count gets one silent sample at the end.
inline assetio::Bytes Encode(std::vector<int16_t> pcm) {
    if (pcm.size() & 1) pcm.push_back(0);
    assetio::Bytes in;
    for (int16_t s : pcm) assetio::Put16(in, s);
    assetio::Bytes codes(size_t(AdpcmCodeBytes(int32_t(pcm.size()))));
    TAdpcmState st{};
    InitAdpcmState(&st);
    st.OutputBits = 16;
    st.Source = in.data();
    st.Dest = codes.data();
    if (!in.empty()) EncodeAdpcm(&st, int32_t(in.size()));
    return codes;
}

inline std::vector<int16_t> Decode(const assetio::Bytes& codes) {
    assetio::Bytes out(codes.size() * 4);
    TAdpcmState st{};
    InitAdpcmState(&st);
    st.OutputBits = 16;
    st.Source = codes.data();
    st.Dest = out.data();
    if (!codes.empty()) DecodeAdpcm(&st, int32_t(out.size()));
    std::vector<int16_t> pcm(codes.size() * 2);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(assetio::Get16s(&out[2 * i]));
    return pcm;
}

} // namespace cmpfile
