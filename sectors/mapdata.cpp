// The maps sector's reads of CIADATA.FIL and of its text tables, and the
// level names of the statistics.
#include "sectors/mapdata.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/dos.h"
#include "platform/fatal.h"
#include "shell/datastore.h"
#include "shell/records.h"
#include "sim/RELATION.h"

// Data comes straight from GetDataFile; a null result ends the program with the caller's fatal
// code before any record can be read.
TLegendFile::TLegendFile(int fileId, int16_t fatal) : Id(fileId), Data(GetDataFile(fileId))
{
    if (!Data) ExitProgram(fatal);
}

// Releases under the same id that was acquired. Copying is deleted, so each file taken is released
// exactly once.
TLegendFile::~TLegendFile() { ReleaseDataFile(Id, 0); }

// The offset is country × this file's record size; for example, country 3 with 100-byte records
// starts at byte 300. The caller must keep the country within the file.
const uint8_t* TLegendFile::Record(int country) const
{
    return Data + size_t(country) * size_t(DataRecordBytes(Id));
}

// Each table is listed from level 6 down, because LevelName reads names[6 - level]. The trailing
// blanks pad the captions and Trimmed removes them.
const char* const PEACE_WAR_NAMES[7] = {"Righteous    ", "Just Peace   ", "Uneasy Peace ", "Low Conflict ",
                                        "Limited War  ", "Total War    ", "Non-Ranked   "};
const char* const POLICE_NAMES[5] = {"Unknown", "Free Society ", "Mostly Free  ", "Restricted   ",
                                     "Closed       "};
const char* const NUCLEAR_NAMES[7] = {"Global Strike Reach",   "Macro-Region Strike Reach", "Regional Strike Reach",
                                      "Exploded Bomb",         "Begun Weapons Program",     "Nuclear Energy Plant ",
                                      "No Nuclear Power "};
const char* const ETHIC_NAMES[7] = {"Selfless", "Honest", "Cooperative", "Wary", "Corrupt", "Treacherous",
                                    "Non-Ranked "};
const char* const AMBITION_NAMES[7] = {"Ruthless  ", "Aggressive", "Forceful  ", "Assertive ",
                                       "Active    ", "Reserved  ", "Unknown   "};

// The file is appended in 4096-byte chunks until fread returns 0, so both end of file and a read
// error stop the loop with true. out is cleared only after the open succeeds, so a failed open
// leaves it as it was.
bool ReadCiaData(std::vector<uint8_t>* out)
{
    FILE* f = Dos_fopen(GAME_DataFileNames[GDF_CIADATA], "rb");
    if (!f) return false;
    out->clear();
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
    std::fclose(f);
    return true;
}

float TCiaDataRecord::EthicEstimate() const { return GetF32(Bytes + CIA_ETHIC_ESTIMATE); }
double TCiaDataRecord::PoliceEstimate() const { return GetF64(Bytes + CIA_POLICE_ESTIMATE); }
float TCiaDataRecord::AmbitionEstimate() const { return GetF32(Bytes + CIA_AMBITION_ESTIMATE); }

bool CiaRecordOf(const std::vector<uint8_t>& cia, int16_t country, TCiaDataRecord* out)
{
    // Record n needs bytes up to (n+1) × 85. A 170-byte file holds countries 0 and 1; country 2
    // would need 255 bytes, so it fails, and a negative country fails too.
    if (country < 0 || size_t(country + 1) * CIA_RECORD_BYTES > cia.size()) return false;
    std::memcpy(out->Bytes, cia.data() + size_t(country) * CIA_RECORD_BYTES, CIA_RECORD_BYTES);
    return true;
}

uint8_t CiaLiteracy(const std::vector<uint8_t>& cia, int16_t country)
{
    TCiaDataRecord r;
    return CiaRecordOf(cia, country, &r) ? r.Literacy() : 0;
}

bool ReadTextLines(const char* path, int count, int maxLen, std::vector<std::string>* out)
{
    FILE* f = Dos_fopen(path, "rt");
    if (!f) return false;
    // Every slot starts empty, so lines missing at the end of the file stay "".
    out->assign(size_t(count), std::string());
    for (int i = 0; i < count; ++i) {
        std::string line;
        int c;
        bool cut = false;
        while ((c = std::fgetc(f)) != EOF && c != '\n') {
            // Any byte below 32 ends the kept part but reading goes on to the newline, so the next
            // line still starts in the right place. For example, "ABC\r\n" keeps "ABC"; a tab also
            // cuts.
            if (c < 32) cut = true;
            if (!cut && int(line.size()) < maxLen) line.push_back(char(c));
        }
        (*out)[size_t(i)] = line;
        // Once the file runs out, the loop stops and the remaining slots keep their empty strings.
        if (c == EOF) break;
    }
    std::fclose(f);
    return true;
}

const char* IdeologyName(char letter)
{
    const int i = IdeologyIndex(letter);
    return i < 0 ? "Unknown" : IdeologyNames[i];
}

const char* RelationName(int level) { return level >= 1 && level <= 7 ? RelationNames[level - 1] : ""; }

int LevelOf(double value, int top)
{
    // NaN is the only value that is unequal to itself; it maps to level 0.
    if (!(value == value)) return 0; // not a number
    // Rounds half up: 2.5 becomes 3 and 2.49 becomes 2. Negative values clamp to 0 and values past
    // top clamp to top, so 7.2 with top 6 gives 6.
    const double l = std::trunc(value + 0.5);
    return l < 0 ? 0 : l > top ? top : int(l);
}

const char* LevelName(const char* const names[7], int level)
{
    if (level < 0) level = 0;
    if (level > 6) level = 6;
    // Level 6 reads names[0] and level 0 reads names[6]; for example, ethic level 5 gives
    // "Honest".
    return names[6 - level];
}

// Levels 0, 5 and anything else fall back to index 0.
const char* PoliceName(int level) { return level >= 1 && level <= 4 ? POLICE_NAMES[level] : POLICE_NAMES[0]; }

std::string Trimmed(const char* name)
{
    // A null name gives an empty string. Only spaces are cut, not tabs.
    std::string s = name ? name : "";
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
