// Working helpers of the war, computer-country and year-end code: whole
// tables taken from the data store and read or written by country, the
// resident world record, checked float-to-integer conversions and guarded
// divisions (no NaN or infinity may reach a record).
#pragma once
#include <cmath>
#include <cstdint>
#include <string>

#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "sim/simworld.h"

constexpr uint8_t TEAM_BITS = 0x7F; // same value as the shared team mask

// Takes a whole data file from the store; ExitProgram(code) when it cannot.
uint8_t* TakeDataFile(int id, int16_t code);

inline TCountryRecord CountryAt(const uint8_t* t, int i)
{
    TCountryRecord r;
    DecodeCountryRecord(t + i * COUNTRY_REC_BYTES, &r);
    return r;
}
inline void PutCountryAt(uint8_t* t, int i, const TCountryRecord& r) { EncodeCountryRecord(&r, t + i * COUNTRY_REC_BYTES); }
inline TCountryNumbers NumbersAt(const uint8_t* t, int i)
{
    TCountryNumbers r;
    DecodeCountryNumbers(t + i * NUMBERS_REC_BYTES, &r);
    return r;
}
inline void PutNumbersAt(uint8_t* t, int i, const TCountryNumbers& r) { EncodeCountryNumbers(&r, t + i * NUMBERS_REC_BYTES); }
inline TCountryStrategy StrategyAt(const uint8_t* t, int i)
{
    TCountryStrategy r;
    DecodeCountryStrategy(t + i * STRATEGY_REC_BYTES, &r);
    return r;
}
inline void PutStrategyAt(uint8_t* t, int i, const TCountryStrategy& r) { EncodeCountryStrategy(&r, t + i * STRATEGY_REC_BYTES); }
inline TCountryAssets AssetsAt(const uint8_t* t, int i)
{
    TCountryAssets r;
    DecodeCountryAssets(t + i * ASSET_REC_BYTES, &r);
    return r;
}
inline void PutAssetsAt(uint8_t* t, int i, const TCountryAssets& r) { EncodeCountryAssets(&r, t + i * ASSET_REC_BYTES); }
inline TCountryMoreNums MoreNumsAt(const uint8_t* t, int i)
{
    TCountryMoreNums r;
    DecodeCountryMoreNums(t + i * MORENUMS_REC_BYTES, &r);
    return r;
}
inline void PutMoreNumsAt(uint8_t* t, int i, const TCountryMoreNums& r) { EncodeCountryMoreNums(&r, t + i * MORENUMS_REC_BYTES); }

// The resident world record (see simworld.h); SaveWorld stores it back and
// also writes world.run.
TWorldRecord GetWorld();
void SaveWorld(const TWorldRecord& w);

inline int TeamOf(uint8_t bloc) { return bloc & TEAM_BITS; }
inline bool ValidCountry(int c) { return c >= 0 && c < NUM_COUNTRIES; }

// Conversions toward zero that saturate at the type's bounds; NaN gives 0.
int32_t TruncI32(double v);
uint32_t TruncU32(double v);
int16_t TruncI16(double v);
// a / b, or the fallback when b is 0 or the quotient is not finite.
inline double SafeDiv(double a, double b, double fallback = 0.0)
{
    if (b == 0.0) return fallback;
    double q = a / b;
    return std::isfinite(q) ? q : fallback;
}
// A finite value, else the fallback (for stores into records).
inline double Finite(double v, double fallback = 0.0) { return std::isfinite(v) ? v : fallback; }
inline double Clamp(double v, double lo, double hi)
{
    if (!(v >= lo)) return lo; // NaN lands on the lower bound
    if (v > hi) return hi;
    return v;
}

// Is FIRSTCALCS set (the developer's data-preparation run)? Logged once.
bool FirstCalcsOn();

// Current game time on the GAME_EPOCH scale (a queue time fits in its
// unsigned 32 bits until 2106).
inline int64_t NowTime() { return (int64_t)GAME_EPOCH + GameState.GameSeconds; }

// The standard 24-character date text of the current game time (US Eastern).
std::string GameDateText();
