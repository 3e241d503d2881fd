// The 23 country statistics that a traitor case's country clues reveal: the
// target's records they are read from and the line each one shows, shared
// by the clue alerts and the surveillance report.
#pragma once
#include <cstddef>
#include <cstdint>

#include "shell/records.h"

constexpr int STAT_COUNT = 23;
constexpr int STAT_LINE_BYTES = 120;

// The records a statistic line reads: the country, numbers and strategy
// records and the country's 85-byte CIADATA.FIL record.
struct TClueRecords {
    TCountryRecord Country;
    TCountryNumbers Numbers;
    TCountryStrategy Strategy;
    uint8_t Cia[85];
};

// Reads them through the world data store and CIADATA.FIL; a record that
// cannot be had ends the program (markers "VRELL:PICKACLUE(0)" .. "(2)").
void ReadClueRecords(int16_t country, TClueRecords* out);
// The line of statistic i (statistic 2 shows as statistic 3); "" for an
// index outside 0..22.
void FormatStatisticLine(int stat, const TClueRecords& r, char* out, size_t size);
