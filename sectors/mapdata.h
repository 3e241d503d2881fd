// What the maps sector reads besides the world data store: the statistics
// file CIADATA.FIL, short text tables, and the name tables of the
// statistics shared by the legends and the statistics pages.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A whole world data file held while a legend reads it and released
// unchanged; the program ends with the legend's number when it cannot be had.
struct TLegendFile {
    int Id;
    uint8_t* Data;
    TLegendFile(int fileId, int16_t fatal);
    ~TLegendFile();
    TLegendFile(const TLegendFile&) = delete;
    TLegendFile& operator=(const TLegendFile&) = delete;
    const uint8_t* Record(int country) const;
};

// CIADATA.FIL: one record of 85 bytes per country.
constexpr int CIA_RECORD_BYTES = 85;
constexpr int CIA_LITERACY = 18;          // uint8: literacy in percent
constexpr int CIA_ETHIC_ESTIMATE = 64;    // float32, 1..6
constexpr int CIA_POLICE_ESTIMATE = 73;   // float64, 1..4
constexpr int CIA_AMBITION_ESTIMATE = 81; // float32, 1..6
// A country's record, read raw; the fields the game reads are named.
struct TCiaDataRecord {
    uint8_t Bytes[CIA_RECORD_BYTES];
    uint8_t Literacy() const { return Bytes[CIA_LITERACY]; }
    float EthicEstimate() const;
    double PoliceEstimate() const;
    float AmbitionEstimate() const;
};
static_assert(sizeof(TCiaDataRecord) == CIA_RECORD_BYTES, "CIADATA.FIL's record");
// The whole file; false when it cannot be read.
bool ReadCiaData(std::vector<uint8_t>* out);
// Country n's record (at byte 85 x n) of the whole file; false when the file
// ends before it.
bool CiaRecordOf(const std::vector<uint8_t>& cia, int16_t country, TCiaDataRecord* out);
// A country's literacy percentage; 0 (no figure) for a record the file lacks.
uint8_t CiaLiteracy(const std::vector<uint8_t>& cia, int16_t country);

// count lines of at most maxLen characters, each cut at its first control
// character (the rest of a longer line is dropped); lines the file lacks
// are empty. False when the file does not open.
bool ReadTextLines(const char* path, int count, int maxLen, std::vector<std::string>* out);

// The names of the statistics' levels, as the legends caption them: by
// Peace/War level 6..0, police level 1..4, nuclear level 6..0, ethic and
// ambition level 6..0 (the first name is level 6; none below).
extern const char* const PEACE_WAR_NAMES[7];
extern const char* const POLICE_NAMES[5]; // index 0: no level ("Unknown")
extern const char* const NUCLEAR_NAMES[7];
extern const char* const ETHIC_NAMES[7];
extern const char* const AMBITION_NAMES[7];
// The name of an ideology letter (sim/RELATION.h); "Unknown" for none.
const char* IdeologyName(char letter);
// The name of a relation level 1..7; "" outside.
const char* RelationName(int level);
// The level of a real value: the value plus 0.5, truncated, held to 0..top.
int LevelOf(double value, int top);
// The name of a level 0..6 in a table of seven whose first name is level 6
// (a level outside is held to the ends).
const char* LevelName(const char* const names[7], int level);
// The police name of a level 1..4; "Unknown" for any other.
const char* PoliceName(int level);
// The name with its trailing blanks cut.
std::string Trimmed(const char* name);
