// The country statistics of the traitor's clues: reading the target's records
// and the line each statistic shows.
#include "traitor/countrystats.h"

#include <cstdio>
#include <cstring>

#include "engine/INTRFAC5.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "sectors/mapdata.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"

// The record is zeroed, then the country, numbers and strategy records are decoded. Each read
// failure ends the program with its own code. The CIA bytes are read from offset country × sizeof
// Cia.
void ReadClueRecords(int16_t country, TClueRecords* out)
{
    *out = TClueRecords{};
    uint8_t c[COUNTRY_REC_BYTES], n[NUMBERS_REC_BYTES], s[STRATEGY_REC_BYTES];
    if (country < 0 || country >= NUM_COUNTRIES || !ReadDataRecord(COUNTRY_FILE, c, country))
        OopsExit("VRELL:PICKACLUE(0)");
    if (!ReadDataRecord(NUMBERS_FILE, n, country) || !ReadDataRecord(STRATEGY_FILE, s, country))
        OopsExit("VRELL:PICKACLUE(1)");
    DecodeCountryRecord(c, &out->Country);
    DecodeCountryNumbers(n, &out->Numbers);
    DecodeCountryStrategy(s, &out->Strategy);
    FILE* f = Dos_fopen(GAME_DataFileNames[GDF_CIADATA], "rb");
    if (!f) OopsExit("VRELL:PICKACLUE(2)");
    // A file shorter than the record leaves the rest of it zero.
    if (std::fseek(f, long(country) * long(sizeof out->Cia), SEEK_SET) == 0)
        (void)!std::fread(out->Cia, 1, sizeof out->Cia, f);
    std::fclose(f);
}

// A size of 0 writes nothing. An unknown statistic leaves an empty line. money holds the text that
// FormatScaledDollars returns.
void FormatStatisticLine(int stat, const TClueRecords& r, char* out, size_t size)
{
    if (!size) return;
    out[0] = 0;
    char money[64] = "";
    const TCountryRecord& c = r.Country;
    const TCountryNumbers& n = r.Numbers;
    const TCountryStrategy& s = r.Strategy;
    switch (stat) {
    // QualityOfLife is shown as a percentage; for example, 0.4567 prints as " 45.67".
    case 0: std::snprintf(out, size, "Quality of Life = %6.2lf", c.QualityOfLife * 100.0); break;
    case 1: std::snprintf(out, size, "Police State = %s", PoliceName(LevelOf(n.PoliceLevel, 4))); break;
    case 2:
    // Statistics 2 and 3 both print the literacy byte from the CIA record.
    case 3: std::snprintf(out, size, "Literacy = %d.00%%", int(r.Cia[CIA_LITERACY])); break;
    case 4: std::snprintf(out, size, "Pop Growth Rate = %10.6f%%", double(n.PopulationGrowth) * 100.0); break;
    case 5: std::snprintf(out, size, "GNP = %s", FormatScaledDollars(c.GNP * 100000.0, money)); break;
    case 6: std::snprintf(out, size, "PCGNP = %s", FormatScaledDollars(c.PerCapitaIncome, money)); break;
    case 7: std::snprintf(out, size, "GNP Growth Rate = %6.2f", double(n.GNPGrowth)); break;
    case 8: std::snprintf(out, size, "Ideology = %s", IdeologyName(n.Ideology)); break;
    case 9:
        std::snprintf(out, size, "Ambition = %s", LevelName(AMBITION_NAMES, LevelOf(n.Ambition, 6)));
        break;
    case 10: std::snprintf(out, size, "Ethic = %s", LevelName(ETHIC_NAMES, LevelOf(n.Ethic, 6))); break;
    case 11: std::snprintf(out, size, "LER = %6.2lf", c.LER); break;
    case 12:
        std::snprintf(out, size, "Peace/War Level = %s", LevelName(PEACE_WAR_NAMES, LevelOf(c.PeaceLevel, 6)));
        break;
    case 13: std::snprintf(out, size, "Strategic Value = %6.2f", double(c.StrategicImportance)); break;
    case 14:
        std::snprintf(out, size, "Military Spending = %s", FormatScaledDollars(c.MilitarySpending, money));
        break;
    // The nuclear level indexes its names directly, without LevelOf.
    case 15: std::snprintf(out, size, "Nuclear Weapon = %s", LevelName(NUCLEAR_NAMES, c.NuclearWeaponsLevel)); break;
    case 16:
        std::snprintf(out, size, "Nuclear Spending = %s", FormatScaledDollars(c.NuclearSpending, money));
        break;
    case 17: std::snprintf(out, size, "Social Threat = %6.2lf", s.SocialThreatAnxiety); break;
    case 18: std::snprintf(out, size, "Economic Threat = %6.2lf", s.EconomicThreatAnxiety); break;
    case 19: std::snprintf(out, size, "Political Threat = %6.2lf", s.PoliticalThreatAnxiety); break;
    case 20: std::snprintf(out, size, "Military Threat = %6.2lf", s.MilitaryThreatAnxiety); break;
    case 21: std::snprintf(out, size, "Nuclear Threat = %6.2lf", s.NuclearThreatAnxiety); break;
    case 22: std::snprintf(out, size, "Social Outcry = %6.2lf", n.SocialOutcry); break;
    default: break;
    }
}
