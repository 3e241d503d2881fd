// IMA ADPCM codec of the .cmp sound files: headerless, mono, 4-bit codes, the
// first sample of a byte in its low nibble, starting from predictor 0 and step
// index 0. The loaders, the stream and the CD transfer share it.
#pragma once
#include <cstdint>

struct TAdpcmState {
    const uint8_t* Source;    // next byte to read (advanced by every call)
    uint8_t* Dest;            // next byte to write (advanced by every call)
    int32_t CompressedSize;   // kept for the callers; the codec ignores it
    int32_t DecompressedSize; // kept for the callers; the codec ignores it
    int32_t NibbleCounter;    // odd: the next code is the current byte's high nibble
    int32_t Predictor;        // last sample, -32768..32767
    int32_t Difference;       // scratch
    uint16_t CurByte;
    uint16_t CurCode;
    uint16_t Step;
    uint16_t StepIndex;       // 0..88
    int16_t OutputBits;       // 16 or 8
};

void InitAdpcmState(TAdpcmState* st);

// Decodes n output bytes (n/2 samples at 16 bits, n at 8 bits) from Source to
// Dest. 16 bits: signed little-endian; 8 bits: unsigned. Returns n.
int32_t DecodeAdpcm(TAdpcmState* st, int32_t n);

// The matching encoder: n input bytes (16-bit signed little-endian samples, or
// unsigned 8-bit ones when OutputBits is 8) from Source into codes at Dest,
// the first code of a pair in the low nibble. A lone last code leaves its
// byte's high nibble 0; the next call completes that byte. Returns n.
int32_t EncodeAdpcm(TAdpcmState* st, int32_t n);

// Bytes of codes that EncodeAdpcm writes for a given number of samples.
inline int32_t AdpcmCodeBytes(int32_t samples) { return (samples + 1) / 2; }
