// The IMA ADPCM decoder and encoder of .cmp sounds.
#include "engine/adpcm.h"

namespace {

const int16_t kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

const uint16_t kStepTable[89] = {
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
    const uint8_t* src = st->Source;
    uint8_t* dst = st->Dest;
    for (int32_t i = 0; i < samples; i++) {
        unsigned code;
        if (st->NibbleCounter & 1) {
            code = st->CurByte >> 4;
        } else {
            st->CurByte = *src++;
            code = st->CurByte & 15;
        }
        ApplyCode(st, code);
        int32_t p = st->Predictor;
        if (wide) {
            *dst++ = uint8_t(p & 0xFF);
            *dst++ = uint8_t((p >> 8) & 0xFF);
        } else {
            *dst++ = uint8_t(((p >> 8) & 0xFF) ^ 0x80);
        }
    }
    st->Source = src;
    st->Dest = dst;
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
