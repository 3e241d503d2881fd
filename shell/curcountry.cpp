// The current-country working set, the U.S. summary and the world look-ups.
#include "shell/curcountry.h"
#include "shell/shellport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/cabinet.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "shell/datastore.h"
#include "shell/sectorscreens.h"

uint8_t* CUR_AssetBackup = nullptr;
uint8_t* WORLD_Record = nullptr;
uint8_t* CUR_RegionRec = nullptr;
uint8_t* CUR_CountryRec = nullptr;
uint8_t* CUR_NumbersRec = nullptr;
uint8_t* CUR_MoreNumsRec = nullptr;
uint8_t* CUR_AssetRec = nullptr;
TUSSummary* CUR_USSummary = nullptr;
double* CUR_USBudget = nullptr;
uint8_t* CUR_StrategyRec = nullptr;
uint8_t SelectWriteBack = 1;
int16_t CUR_LoadedCountry = -1;

int16_t* WORLD_Fallout = nullptr;
uint8_t* WORLD_RegionMembers = nullptr;
int32_t WORLD_RegionMembersBytes = 0;
char* WORLD_CountryNames[NUM_COUNTRIES];
char* WORLD_RegionNames[NUM_REGIONS];

namespace {
// Zero-filled allocation that ends the program with error 99 on failure, so callers never get
// null.
void* Cleared(size_t bytes)
{
    void* p = std::calloc(1, bytes);
    if (!p) ExitProgram(99);
    return p;
}

// Checks the low bound before the high one, so the value ends at hi if lo is greater than hi.
template <typename T> void Clamp(T& v, T lo, T hi)
{
    if (v < lo) v = lo;
    if (v > hi) v = hi;
}
template <typename T> void AtLeast(T& v, T lo)
{
    if (v < lo) v = lo;
}

// The U.S. figures the summary mirrors, in both directions.
void SummaryFromRecords(TUSSummary* s, const TCountryRecord& c, const TCountryNumbers& n,
                        const TCountryStrategy& st)
{
    // Copies influence and quality figures from the country record, the five aid budgets from the
    // strategy, and ethic and ideology from the numbers. RecordsFromSummary copies the same fields
    // back.
    s->LER = c.LER;
    s->TotalInfluence = c.TotalInfluence;
    s->MilitaryInfluence = c.MilitaryInfluence;
    s->EconomicInfluence = c.EconomicInfluence;
    s->QualityOfLife = c.QualityOfLife;
    s->MilitaryAidBudget = st.MilitaryAidBudget;
    s->EconomicAidBudget = st.EconomicAidBudget;
    s->HumanitarianAidBudget = st.HumanitarianAidBudget;
    s->NuclearAidBudget = st.NuclearAidBudget;
    s->IntelligenceAidBudget = st.IntelligenceAidBudget;
    s->Ethic = n.Ethic;
    s->Ideology = n.Ideology;
}

void RecordsFromSummary(const TUSSummary* s, TCountryRecord& c, TCountryNumbers& n,
                        TCountryStrategy& st)
{
    c.LER = s->LER;
    c.TotalInfluence = s->TotalInfluence;
    c.MilitaryInfluence = s->MilitaryInfluence;
    c.EconomicInfluence = s->EconomicInfluence;
    c.QualityOfLife = s->QualityOfLife;
    st.MilitaryAidBudget = s->MilitaryAidBudget;
    st.EconomicAidBudget = s->EconomicAidBudget;
    st.HumanitarianAidBudget = s->HumanitarianAidBudget;
    st.NuclearAidBudget = s->NuclearAidBudget;
    st.IntelligenceAidBudget = s->IntelligenceAidBudget;
    n.Ethic = s->Ethic;
    n.Ideology = s->Ideology;
}
} // namespace

void AllocateCurrentBuffers()
{
    // Every buffer starts cleared. CUR_USBudget holds five doubles.
    CUR_AssetBackup = (uint8_t*)Cleared(ASSET_REC_BYTES);
    WORLD_Record = (uint8_t*)Cleared(WORLD_REC_BYTES);
    CUR_RegionRec = (uint8_t*)Cleared(REGION_REC_BYTES);
    CUR_CountryRec = (uint8_t*)Cleared(COUNTRY_REC_BYTES);
    CUR_NumbersRec = (uint8_t*)Cleared(NUMBERS_REC_BYTES);
    CUR_MoreNumsRec = (uint8_t*)Cleared(MORENUMS_REC_BYTES);
    CUR_AssetRec = (uint8_t*)Cleared(ASSET_REC_BYTES);
    CUR_USBudget = (double*)Cleared(5 * sizeof(double));
    CUR_StrategyRec = (uint8_t*)Cleared(STRATEGY_REC_BYTES);
    CUR_USSummary = (TUSSummary*)Cleared(sizeof(TUSSummary));
    // Marks the buffers as holding no country, so SelectCountry writes back none of these cleared
    // bytes.
    CUR_LoadedCountry = -1;
}

void FreeCurrentBuffers()
{
    // Frees in the reverse of the allocation order. Each pointer is set to null, so a second call
    // frees only null pointers, which std::free ignores.
    void** blocks[] = {(void**)&CUR_USSummary,  (void**)&CUR_StrategyRec, (void**)&CUR_USBudget,
                       (void**)&CUR_AssetRec,   (void**)&CUR_MoreNumsRec, (void**)&CUR_NumbersRec,
                       (void**)&CUR_CountryRec, (void**)&CUR_RegionRec,   (void**)&WORLD_Record,
                       (void**)&CUR_AssetBackup};
    for (void** b : blocks) {
        std::free(*b);
        *b = nullptr;
    }
    CUR_LoadedCountry = -1;
}

void SelectCountry(int16_t country)
{
    // Runs the hook that clears the staff report result on every selection, including a selection
    // of -1.
    CallHook(SHELL_Port.ClearStaffReportResult);
    // A screen that set CurrentCountry itself leaves the buffers holding the
    // country loaded before: they go back to that country's records.
    if (GameState.CurrentCountry != -1 && SelectWriteBack && CUR_LoadedCountry != -1)
        StoreCurrentCountry(CUR_LoadedCountry);
    // With -1, CurrentCountry is cleared and the buffers keep the last country's bytes.
    // CUR_LoadedCountry still names that country.
    GameState.CurrentCountry = country;
    if (country != -1) {
        LoadCurrentCountry(country);
        LoadCurrentRegion(country);
    }
}

void LoadCurrentCountry(int16_t n)
{
    if (n == -1) return;
    // Set before the reads, so the store later writes back to this index even if a read ends the
    // program part way.
    CUR_LoadedCountry = n;
    if (!ReadDataRecord(COUNTRY_FILE, CUR_CountryRec, n)) ExitProgram(57);
    if (!ReadDataRecord(NUMBERS_FILE, CUR_NumbersRec, n)) ExitProgram(59);
    if (!ReadDataRecord(MORENUMS_FILE, CUR_MoreNumsRec, n)) ExitProgram(60);
    if (!ReadDataRecord(ASSET_FILE, CUR_AssetRec, n)) ExitProgram(60);
    if (!ReadDataRecord(STRATEGY_FILE, CUR_StrategyRec, n)) ExitProgram(62);
    // The asset backup is the record exactly as read, taken before any change.
    std::memcpy(CUR_AssetBackup, CUR_AssetRec, ASSET_REC_BYTES);

    TCountryRecord c;
    TCountryNumbers num;
    TCountryStrategy st;
    DecodeCountryRecord(CUR_CountryRec, &c);
    DecodeCountryNumbers(CUR_NumbersRec, &num);
    DecodeCountryStrategy(CUR_StrategyRec, &st);

    // The summary takes the figures as read, before the clamps.
    if (n == US_COUNTRY) {
        SummaryFromRecords(CUR_USSummary, c, num, st);
        // The budget slots follow the summary's order: military, economic, humanitarian, nuclear,
        // intelligence.
        CUR_USBudget[0] = CUR_USSummary->MilitaryAidBudget;
        CUR_USBudget[1] = CUR_USSummary->EconomicAidBudget;
        CUR_USBudget[2] = CUR_USSummary->HumanitarianAidBudget;
        CUR_USBudget[3] = CUR_USSummary->NuclearAidBudget;
        CUR_USBudget[4] = CUR_USSummary->IntelligenceAidBudget;
    }

    // The clamped figures are encoded back into the buffers, so the buffers hold corrected bytes
    // while the files still hold the old ones until StoreCurrentCountry. For example, a PeaceLevel
    // of 0 becomes 1 and an Ideology of 'Z' becomes 'M'.
    Clamp(c.LER, 0.0, 1.0);
    Clamp(c.TotalInfluence, 0.0, 100.0);
    Clamp(c.EconomicInfluence, 0.0, 100.0);
    Clamp(c.NuclearInfluence, 0.0, 100.0);
    Clamp(c.MilitaryInfluence, 0.0, 100.0);
    AtLeast(c.GNP, 0.0);
    Clamp(st.NuclearThreatAnxiety, 0.0, 100.0);
    Clamp(st.MilitaryThreatAnxiety, 0.0, 100.0);
    Clamp(st.PoliticalThreatAnxiety, 0.0, 100.0);
    Clamp(st.EconomicThreatAnxiety, 0.0, 100.0);
    Clamp(st.SocialThreatAnxiety, 0.0, 100.0);
    Clamp(c.PeaceLevel, 1.0, 6.0);
    Clamp(num.PoliceLevel, 1.0, 4.0);
    Clamp(num.SocialOutcry, 0.0, 100.0);
    Clamp(num.PopulationGrowth, -100.0f, 100.0f);
    Clamp(num.GNPGrowth, -100.0f, 100.0f);
    // An owner outside 0..NUM_COUNTRIES-1 becomes the country itself. For example, an owner of 174
    // loaded for country 5 becomes 5.
    if (num.Owner < 0 || num.Owner >= NUM_COUNTRIES) num.Owner = n;
    AtLeast(num.Population, 0.0);
    Clamp(num.Ambition, 0.0f, 6.0f);
    Clamp(num.Ethic, 1.0f, 6.0f);
    Clamp(num.Ideology, 'A', 'M');
    EncodeCountryRecord(&c, CUR_CountryRec);
    EncodeCountryNumbers(&num, CUR_NumbersRec);
    EncodeCountryStrategy(&st, CUR_StrategyRec);

    if (GameState.InWarRoom) {
        // In the war room, loading a country clears the current action and retitles the troop
        // caption.
        GameState.CurrentAction = -1;
        if (!WARROOM_TroopDisplay) CallHook(SHELL_Port.RefreshWarFigures);
        // snprintf truncates to the caption's size. A missing name gives "Troops in " with nothing
        // after it.
        std::snprintf(WARROOM_TroopCaption, sizeof WARROOM_TroopCaption, "Troops in %s",
                      WORLD_CountryNames[n] ? WORLD_CountryNames[n] : "");
    }
}

void StoreCurrentCountry(int16_t n)
{
    if (n == -1) return;
    // For the U.S., the summary's figures replace the decoded record fields before the write.
    // Edits made through CUR_USSummary therefore win over edits made to the raw buffers.
    if (n == US_COUNTRY) {
        TCountryRecord c;
        TCountryNumbers num;
        TCountryStrategy st;
        DecodeCountryRecord(CUR_CountryRec, &c);
        DecodeCountryNumbers(CUR_NumbersRec, &num);
        DecodeCountryStrategy(CUR_StrategyRec, &st);
        RecordsFromSummary(CUR_USSummary, c, num, st);
        EncodeCountryRecord(&c, CUR_CountryRec);
        EncodeCountryNumbers(&num, CUR_NumbersRec);
        EncodeCountryStrategy(&st, CUR_StrategyRec);
    }
    // Writes go in the order country, asset, numbers, morenums, strategy. A failure stops the
    // program with its own error number, so records written earlier stay written.
    if (WriteDataRecord(COUNTRY_FILE, CUR_CountryRec, n) != DATA_OK) ExitProgram(64);
    if (WriteDataRecord(ASSET_FILE, CUR_AssetRec, n) != DATA_OK) ExitProgram(65);
    if (WriteDataRecord(NUMBERS_FILE, CUR_NumbersRec, n) != DATA_OK) ExitProgram(66);
    if (WriteDataRecord(MORENUMS_FILE, CUR_MoreNumsRec, n) != DATA_OK) ExitProgram(67);
    if (WriteDataRecord(STRATEGY_FILE, CUR_StrategyRec, n) != DATA_OK) ExitProgram(68);
}

void LoadCurrentRegion(int16_t n)
{
    // The region is the first one whose core lists the country (see CountryRegion).
    GameState.CurrentRegion = CountryRegion(n);
    // A country that is no core member of any region has no region record.
    if (GameState.CurrentRegion < 0 || GameState.CurrentRegion >= NUM_REGIONS) ExitProgram(57);
    if (!ReadDataRecord(REGION_FILE, CUR_RegionRec, GameState.CurrentRegion)) ExitProgram(57);
}

// Decodes one country's four records and copies the chosen figures into a zeroed snapshot.
// otherSlot picks the trade-status entry toward the other country.
static void SnapshotHalf(TCountrySnapshot* h, const uint8_t* countryBytes, const uint8_t* numberBytes,
                         const uint8_t* strategyBytes, const uint8_t* moreBytes, int16_t otherSlot)
{
    TCountryRecord c;
    TCountryNumbers n;
    TCountryStrategy s;
    TCountryMoreNums m;
    DecodeCountryRecord(countryBytes, &c);
    DecodeCountryNumbers(numberBytes, &n);
    DecodeCountryStrategy(strategyBytes, &s);
    DecodeCountryMoreNums(moreBytes, &m);
    *h = TCountrySnapshot{};
    h->QualityOfLife = c.QualityOfLife;
    h->NuclearThreatAnxiety = s.NuclearThreatAnxiety;
    h->MilitaryThreatAnxiety = s.MilitaryThreatAnxiety;
    h->PoliticalThreatAnxiety = s.PoliticalThreatAnxiety;
    h->EconomicThreatAnxiety = s.EconomicThreatAnxiety;
    h->SocialThreatAnxiety = s.SocialThreatAnxiety;
    h->PerCapitaIncome = c.PerCapitaIncome;
    h->HumanitarianAidReceived = m.HumanitarianAidReceived;
    h->GNP = c.GNP;
    h->GNPGrowth = n.GNPGrowth;
    h->IntelligenceBudget = s.IntelligenceBudget;
    h->MilitarySpending = c.MilitarySpending;
    h->MilitaryEfficiency = c.MilitaryEfficiency;
    h->MilitaryStrength = c.MilitaryStrength;
    h->MilitaryInfluence = c.MilitaryInfluence;
    h->NuclearSpending = c.NuclearSpending;
    h->NuclearStrength = c.NuclearStrength;
    h->NuclearInfluence = c.NuclearInfluence;
    h->LER = c.LER;
    h->SocialOutcry = n.SocialOutcry;
    h->SocialProgramShare = m.SocialProgramShare;
    h->AuxFigure = m.AuxFigure;
    h->Manpower = n.Manpower;
    h->Population = n.Population;
    h->IdeologyStanding = c.IdeologyStanding;
    h->Ambition = n.Ambition;
    h->Ethic = n.Ethic;
    h->Ideology = n.Ideology;
    // A slot outside 0..NUM_MAJOR_POWERS-1 gives a trade status of 0 rather than reading outside
    // the array.
    h->TradeStatus = (otherSlot >= 0 && otherSlot < NUM_MAJOR_POWERS) ? m.TradeStatus[otherSlot] : 0;
    h->PoliceLevel = n.PoliceLevel;
    h->PeaceLevel = c.PeaceLevel;
    h->EconomicInfluence = c.EconomicInfluence;
    h->TotalInfluence = c.TotalInfluence;
    h->StrategicImportance = c.StrategicImportance;
    h->NuclearWeaponsLevel = c.NuclearWeaponsLevel;
}

void TakeSummarySnapshot(TActionSnapshot* snapshot, const uint8_t* countries, const uint8_t* numbers,
                         const uint8_t* strategies, const uint8_t* moreNums, int16_t firstSlot,
                         int16_t secondSlot)
{
    // The halves cross-reference each other: half 0, from the first records, takes its trade
    // status toward secondSlot. Half 1, from the records at offset one record size, takes its
    // trade status toward firstSlot.
    SnapshotHalf(&snapshot->Half[0], countries, numbers, strategies, moreNums, secondSlot);
    SnapshotHalf(&snapshot->Half[1], countries + COUNTRY_REC_BYTES, numbers + NUMBERS_REC_BYTES,
                 strategies + STRATEGY_REC_BYTES, moreNums + MORENUMS_REC_BYTES, firstSlot);
}

// ---- country look-ups -----------------------------------------------------------------

int16_t MajorPowerSlot(int16_t country)
{
    // The world record holds one int16 country number per major power from byte 158 on. Slot i is
    // at 158 + 2i, so slot 3 is at byte 164. The first match wins.
    if (!WORLD_Record) return -1;
    for (int i = 0; i < NUM_MAJOR_POWERS; ++i)
        if (GetI16(WORLD_Record + 158 + 2 * i) == country) return static_cast<int16_t>(i);
    return -1;
}

int16_t ReadRegionMembers()
{
    // Reads REGIONS.DAT whole. Any earlier block is freed before the new one is allocated.
    FILE* f = Dos_fopen("REGIONS.DAT", "rb");
    if (!f) return 17;
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    std::free(WORLD_RegionMembers);
    WORLD_RegionMembersBytes = 0;
    // Allocates at least one byte, so an empty file still yields a block, with a length of 0.
    WORLD_RegionMembers = (uint8_t*)std::malloc(size > 0 ? (size_t)size : 1);
    if (!WORLD_RegionMembers) {
        std::fclose(f);
        return 18;
    }
    // The length recorded is what fread returned, and CountryRegion walks only that many bytes.
    WORLD_RegionMembersBytes = (int32_t)std::fread(WORLD_RegionMembers, 1, (size_t)(size > 0 ? size : 0), f);
    std::fclose(f);
    return 0;
}

int16_t CountryRegion(int16_t country)
{
    if (!WORLD_RegionMembers) return -1;
    // 17 blocks back to back: 3 bytes, an int16 count, then {int16, kind}
    // per member. The walk stays inside what was read.
    const uint8_t* p = WORLD_RegionMembers;
    const uint8_t* end = WORLD_RegionMembers + WORLD_RegionMembersBytes;
    for (int region = 0; region < NUM_REGIONS; ++region) {
        // Each block needs 5 header bytes plus 3 bytes per member. A block with 2 members takes 11
        // bytes.
        if (end - p < 5) return -1;
        int n = GetI16(p + 3);
        p += 5;
        // A negative count or a block cut short by the file's end ends the search with -1. A
        // member counts only when its kind byte is 'C'.
        if (n < 0 || end - p < 3L * n) return -1;
        for (int k = 0; k < n; ++k, p += 3)
            if (GetI16(p) == country && p[2] == 'C') return static_cast<int16_t>(region);
    }
    return -1;
}
