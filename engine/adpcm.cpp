// The IMA ADPCM decoder and encoder of .cmp sounds.
#include "engine/adpcm.h"

#include <algorithm>

namespace {

constexpr int16_t kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

constexpr uint16_t kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// One code applied to the state: the decoder's update, which the encoder
// repeats so that both stay in step.
inline void ApplyCode(TAdpcmState* st, unsigned code)
{
    int32_t step = st->Step;
    int32_t diff = step >> 3;
    if (code & 4) diff += step;
    if (code & 2) diff += step >> 1;
    if (code & 1) diff += step >> 2;
    if (code & 8) diff = -diff;
    st->Difference = diff;
    int32_t p = st->Predictor + diff;
    if (p > 32767) p = 32767;
    else if (p < -32768) p = -32768;
    st->Predictor = p;
    int32_t idx = int32_t(st->StepIndex) + kIndexTable[code & 15];
    if (idx < 0) idx = 0;
    else if (idx > 88) idx = 88;
    st->StepIndex = uint16_t(idx);
    st->Step = kStepTable[idx];
    st->CurCode = uint16_t(code);
    st->NibbleCounter++;
}

// The decoder's update for every step index and code, worked out once: the
// difference times 256, and the next step index in the low byte. A sample
// then costs one look-up instead of the sums and the index's clamp.
struct TDecodeTable {
    int32_t Entry[89 * 16];
};

constexpr TDecodeTable MakeDecodeTable()
{
    TDecodeTable t{};
    for (int s = 0; s < 89; ++s)
        for (int code = 0; code < 16; ++code) {
            int32_t step = kStepTable[s];
            int32_t diff = step >> 3;
            if (code & 4) diff += step;
            if (code & 2) diff += step >> 1;
            if (code & 1) diff += step >> 2;
            if (code & 8) diff = -diff;
            int32_t idx = std::clamp<int32_t>(s + kIndexTable[code], 0, 88);
            t.Entry[s * 16 + code] = diff * 256 + idx;
        }
    return t;
}

constexpr TDecodeTable kDecode = MakeDecodeTable();

// The decoder with its state in locals: the output bytes may alias the
// state, so working on it in place would reload it after every sample.
template <bool Wide>
void DecodeSamples(TAdpcmState* st, int32_t samples)
{
    const uint8_t* src = st->Source;
    uint8_t* dst = st->Dest;
    int32_t p = st->Predictor, idx = st->StepIndex, diff = st->Difference;
    unsigned cur = st->CurByte, code = st->CurCode;
    int32_t nibbles = st->NibbleCounter;
    auto apply = [&](unsigned c) {
        const int32_t e = kDecode.Entry[idx * 16 + int32_t(c)];
        diff = e >> 8;
        p = std::clamp(p + diff, -32768, 32767);
        idx = e & 255;
        if constexpr (Wide) {
            dst[0] = uint8_t(p & 0xFF);
            dst[1] = uint8_t((p >> 8) & 0xFF);
            dst += 2;
        } else {
            *dst++ = uint8_t(((p >> 8) & 0xFF) ^ 0x80);
        }
    };
    int32_t left = samples;
    if ((nibbles & 1) && left > 0) {
        code = cur >> 4;
        apply(code);
        ++nibbles;
        --left;
    }
    for (int32_t pairs = left / 2; pairs > 0; --pairs) {
        cur = *src++;
        apply(cur & 15);
        code = cur >> 4;
        apply(code);
    }
    if (left & 1) {
        cur = *src++;
        code = cur & 15;
        apply(code);
    }
    nibbles += left;
    st->Source = src;
    st->Dest = dst;
    st->Predictor = p;
    st->StepIndex = uint16_t(idx);
    st->Step = kStepTable[idx];
    st->Difference = diff;
    st->CurByte = uint16_t(cur);
    st->CurCode = uint16_t(code);
    st->NibbleCounter = nibbles;
}

} // namespace

void InitAdpcmState(TAdpcmState* st)
{
    st->StepIndex = 0;
    st->Step = kStepTable[0];
    st->Predictor = 0;
    st->NibbleCounter = 0;
    st->Difference = 0;
    st->CurByte = 0;
    st->CurCode = 0;
}

int32_t DecodeAdpcm(TAdpcmState* st, int32_t n)
{
    if (n <= 0) return n < 0 ? 0 : n;
    const bool wide = st->OutputBits == 16;
    int32_t samples = wide ? n / 2 : n;
    if (samples == 0) return n;
    // The first code through the plain update, which takes the stored step
    // as it is; from then on step and index agree, as the table has them.
    unsigned code;
    if (st->NibbleCounter & 1) {
        code = st->CurByte >> 4;
    } else {
        const uint8_t* src = st->Source;
        st->CurByte = *src;
        st->Source = src + 1;
        code = st->CurByte & 15;
    }
    ApplyCode(st, code);
    const int32_t p = st->Predictor;
    uint8_t* dst = st->Dest;
    if (wide) {
        dst[0] = uint8_t(p & 0xFF);
        dst[1] = uint8_t((p >> 8) & 0xFF);
        st->Dest = dst + 2;
        DecodeSamples<true>(st, samples - 1);
    } else {
        dst[0] = uint8_t(((p >> 8) & 0xFF) ^ 0x80);
        st->Dest = dst + 1;
        DecodeSamples<false>(st, samples - 1);
    }
    return n;
}

int32_t EncodeAdpcm(TAdpcmState* st, int32_t n)
{
    if (n <= 0) return n < 0 ? 0 : n;
    const bool wide = st->OutputBits == 16;
    int32_t samples = wide ? n / 2 : n;
    const uint8_t* src = st->Source;
    uint8_t* dst = st->Dest;
    for (int32_t i = 0; i < samples; i++) {
        int32_t sample;
        if (wide) {
            sample = int16_t(uint16_t(src[0] | (src[1] << 8)));
            src += 2;
        } else {
            sample = (int32_t(*src++) - 128) * 256;
        }
        int32_t diff = sample - st->Predictor;
        unsigned code = 0;
        if (diff < 0) {
            code = 8;
            diff = -diff;
        }
        int32_t step = st->Step;
        if (diff >= step) {
            code |= 4;
            diff -= step;
        }
        step >>= 1;
        if (diff >= step) {
            code |= 2;
            diff -= step;
        }
        step >>= 1;
        if (diff >= step) code |= 1;
        if (st->NibbleCounter & 1) {
            // Completes the byte begun by the previous code.
            st->CurByte = uint16_t((st->CurByte & 15) | (code << 4));
            dst[-1] = uint8_t(st->CurByte);
        } else {
            st->CurByte = uint16_t(code);
            *dst++ = uint8_t(code);
        }
        ApplyCode(st, code);
    }
    st->Source = src;
    st->Dest = dst;
    return n;
}
