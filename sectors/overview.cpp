// The country overview's picture and the executive action summary.
#include "sectors/overview.h"

#include <cstring>

#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/rleimage.h"
#include "engine/sosui.h"
#include "engine/timers.h"
#include "platform/fatal.h"
#include "sectors/MAPVIEW1.h"
#include "sectors/hubcalls.h"
#include "sectors/mapstats.h"
#include "sectors/sectorport.h"
#include "shell/config.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/msgbox.h"
#include "shell/status.h"
#include "sim/RELATION.h"
#include "sim/simworld.h"

// The piece index of "Quads.rle", written by the generator that makes it.
const TQuadsPiece QUADS_PIECES[QUADS_PIECE_COUNT] = {
#include "quadspieces.inc"
};

// Per-category levels of the country on show, written by BuildCity and read by StatsPageGroup. A
// fallout entry of 255 means no fallout, the value FalloutClass gives for none.
uint8_t CITY_Levels[CITY_LEVELS] = {0, 255, 0, 0, 0, 0};

// SUM_Active is set while the executive action summary is on screen; SUM_ShowBefore chooses the
// kept figures over the current ones.
uint8_t SUM_Active = 0;
uint8_t SUM_ShowBefore = 0;
int16_t SUM_Outcome = 0;
int16_t SUM_ActionCode = 0;
int16_t SUM_Country = -1;
int32_t SUM_ReturnScreen = SCREEN_WORLD_VIEW;
// Kept records in two slots: PreservePreActionState fills [0] for the actor and [1] for the
// target. Readers pick slot 0 when the US is shown and slot 1 otherwise.
uint8_t SUM_CountryRecs[2][COUNTRY_REC_BYTES];
uint8_t SUM_NumbersRecs[2][NUMBERS_REC_BYTES];
uint8_t SUM_StrategyRecs[2][STRATEGY_REC_BYTES];
uint8_t SUM_WorldRec[WORLD_REC_BYTES];
int16_t SUM_Fallout[2] = {};
double SUM_TopInfluence = 0;
float SUM_Popularity = 0;
int16_t SUM_RelationBefore = 0, SUM_RelationAfter = 0;
// One flag per action code 0..25; RunSummarySequence plays the advisor's comment only for codes
// marked 1.
const uint8_t SUM_COMMENTED[26] = {1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 0, 0};

namespace {

// The advisor voice handle outlives RunSummarySequence, so its second clip plays on until
// StopSummarySound.
TSampleHandle g_voice;

// Counts the bounds at or below the value; with ascending bounds this is the level, 0..N.
// GNPLevel(60000) passes 12500, 25000 and 50000, giving 3.
template <size_t N> int16_t CountBounds(double value, const double (&bounds)[N])
{
    int16_t n = 0;
    for (double b : bounds)
        if (b <= value) ++n;
    return n;
}

// The total influence of the world's first major power, read now.
double TopInfluenceNow(const char* marker)
{
    // Offset 158 of the world record holds the top power's country index. A missing record, a bad
    // index or a failed read ends the program with the caller's marker.
    const int16_t top = WORLD_Record ? GetI16(WORLD_Record + 158) : int16_t(-1);
    uint8_t rec[COUNTRY_REC_BYTES];
    if (top < 0 || top >= NUM_COUNTRIES || !ReadDataRecord(COUNTRY_FILE, rec, top)) OopsExit(marker);
    return GetF64(rec + 32);
}

// A raw byte comparison, so any bit change counts, even one too small to show in a mark.
bool Differs(const uint8_t* a, const uint8_t* b, int at, int bytes) { return std::memcmp(a + at, b + at, size_t(bytes)) != 0; }

int KeptIndex() { return GameState.CurrentCountry == US_COUNTRY ? 0 : 1; }

// Pieces out of range or unreadable are skipped. The pixmap starts at screen y 80, so each piece's
// screen y is moved up by 80.
void DrawPiece(TPixmap* pix, int index)
{
    if (index < 0 || index >= QUADS_PIECE_COUNT) return;
    const TQuadsPiece& p = QUADS_PIECES[index];
    TRleImage* img = ReadArchiveImage(p.Offset);
    if (!img) return;
    DrawRleIntoPixmap(pix, img, p.X, p.Y - 80);
    FreeImage(img);
}

} // namespace

// ---- levels --------------------------------------------------------------------------

int16_t GNPLevel(double gnp)
{
    static const double kBounds[] = {12500, 25000, 50000, 110000, 330000, 1000000, 3000000, 9000000, 25000000, 100000000};
    return CountBounds(gnp, kBounds);
}

int16_t PerCapitaLevel(double income)
{
    static const double kBounds[] = {200, 400, 600, 800, 1000, 2000, 4000, 8000, 16000, 50000};
    return CountBounds(income, kBounds);
}

int16_t MilitaryLevel(double spending)
{
    // Six bounds give levels 0..6, while the picture has pieces 0..5 and the sounds have 6 groups,
    // so level 6 reuses the last of each.
    static const double kBounds[] = {1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
    return CountBounds(spending, kBounds);
}

int16_t ManpowerLevel(uint32_t manpower)
{
    // With a first bound of 1, any manpower at all gives at least level 1; the top level is 12.
    static const double kBounds[] = {1, 2000, 5000, 10000, 25000, 50000, 100000, 200000, 400000, 1100000, 2000000, 5000000};
    return CountBounds(double(manpower), kBounds);
}

int16_t InfluenceLevel(double ti)
{
    // The last bound, 101, is reached only by a total influence of 101 or more, and BuildCity
    // draws no influence piece for that level 10.
    static const double kBounds[] = {0.01, 0.02, 0.03, 0.04, 0.07, 0.15, 0.31, 0.5, 2.5, 101};
    return CountBounds(ti, kBounds);
}

uint8_t FalloutClass(int16_t fallout)
{
    // No fallout gives 255. Fallout 1..9 is class 0, 10..19 is class 1, and 20 or more is class 2.
    if (fallout <= 0) return 255;
    return fallout < 10 ? 0 : fallout < 20 ? 1 : 2;
}

// ---- the picture ----------------------------------------------------------------------

void ChangedQuadrants(const uint8_t* c, const uint8_t* n, const uint8_t* s, bool isUS, double topInfluence,
                      bool changed[4])
{
    // Each flag says whether any figure behind that page differs from its kept copy. The offsets
    // and sizes match those StatsPageRows reads, plus byte 197 on the military page. The relation
    // test uses SUM_RelationAfter, which OfferActionSummary sets and page 3's rows refresh.
    const int k = isUS ? 0 : 1;
    const uint8_t* kc = SUM_CountryRecs[k];
    const uint8_t* kn = SUM_NumbersRecs[k];
    const uint8_t* ks = SUM_StrategyRecs[k];
    auto cd = [&](int at, int bytes) { return Differs(c, kc, at, bytes); };
    auto nd = [&](int at, int bytes) { return Differs(n, kn, at, bytes); };
    auto sd = [&](int at) { return Differs(s, ks, at, 8); };
    const bool relation = SUM_RelationAfter != SUM_RelationBefore;
    changed[0] = cd(16, 8) || nd(40, 4) || sd(24);
    changed[1] = cd(112, 8) || cd(145, 8) || cd(198, 4) || cd(193, 2) || cd(96, 8) || cd(197, 1) || nd(44, 4) ||
                 nd(48, 4) || nd(53, 4) || nd(52, 1) || sd(8) || sd(0) || relation;
    changed[2] = cd(120, 8) || cd(145, 8) || cd(177, 8) || nd(0, 8) || nd(24, 8) || nd(36, 4) || nd(16, 8) ||
                 nd(40, 4) || sd(32);
    // Popularity counts only for the US, and a change in the top power's total influence also
    // marks the influence quadrant.
    changed[3] = (isUS && GameState.Popularity != SUM_Popularity) || cd(169, 8) || cd(32, 8) || cd(88, 8) ||
                 cd(68, 8) || cd(56, 8) || cd(112, 8) || nd(0, 8) || nd(48, 4) || nd(53, 4) || nd(52, 1) || sd(16) ||
                 topInfluence != SUM_TopInfluence || relation;
}

// before selects the kept records, fallout and top influence. Otherwise it uses the current
// records, the world's fallout for the current country (0 when unknown) and a top influence read
// now.
void BuildCity(int16_t before)
{
    const int16_t cur = GameState.CurrentCountry;
    const uint8_t *country, *numbers;
    int16_t fallout;
    double topInfluence;
    if (before) {
        const int k = KeptIndex();
        country = SUM_CountryRecs[k];
        numbers = SUM_NumbersRecs[k];
        fallout = SUM_Fallout[k];
        topInfluence = SUM_TopInfluence;
    } else {
        country = CUR_CountryRec;
        numbers = CUR_NumbersRec;
        fallout = WORLD_Fallout && cur >= 0 && cur < NUM_COUNTRIES ? WORLD_Fallout[cur] : 0;
        topInfluence = TopInfluenceNow("MAPVIEW1:BUILDCITY(0)");
    }
    const int16_t gnp = GNPLevel(GetF64(country + 16));
    const int16_t perCapita = PerCapitaLevel(GetF64(country + 120));
    const int16_t military = MilitaryLevel(GetF64(country + 112));
    const int16_t manpower = ManpowerLevel(GetU32(numbers + 44));
    const int16_t influence = InfluenceLevel(GetF64(country + 32));
    // All six levels are stored before drawing, so the statistics pages and their sounds follow
    // the picture last built, including a before view.
    CITY_Levels[CITY_MANPOWER] = uint8_t(manpower);
    CITY_Levels[CITY_FALLOUT] = FalloutClass(fallout);
    CITY_Levels[CITY_INFLUENCE] = uint8_t(influence);
    CITY_Levels[CITY_PER_CAPITA] = uint8_t(perCapita);
    CITY_Levels[CITY_GNP] = uint8_t(gnp);
    CITY_Levels[CITY_MILITARY] = uint8_t(military);

    // The picture area is grabbed from the screen at y 80 into a 640 by 321 pixmap. Two areas are
    // blacked out, pieces are drawn over them, and the result is put back in one step.
    TPixmap* pix = NewPixmap(640, 321);
    if (!pix) return;
    GrabPixmap(pix, 0, 80);
    FillPixmapRect(pix, 0, 47, 562, 357, 0);
    FillPixmapRect(pix, 242, 0, 624, 48, 0);
    // A missing archive leaves the pieces out.
    const bool archive = OpenImageArchive("Quads.rle", "rb", 0) == 0;
    if (archive) {
        // Change overlays come first, and only in the summary's after view, so the level pieces
        // land on top of them.
        if (SUM_Active && !before) {
            bool changed[4];
            ChangedQuadrants(CUR_CountryRec, CUR_NumbersRec, CUR_StrategyRec, cur == US_COUNTRY, topInfluence,
                             changed);
            for (int q = 0; q < 4; ++q)
                if (changed[q]) DrawPiece(pix, QUADS_OVERLAYS + q);
        }
        // A level past its table draws the table's last piece.
        DrawPiece(pix, QUADS_GNP + std::min<int>(gnp, 9));
        // Military level 6 is drawn as piece 5. A nuclear level of 0 or less draws nothing, and
        // levels 1..6 map to pieces 0..5.
        DrawPiece(pix, QUADS_MILITARY + std::min<int>(military, 5));
        const int16_t nuclear = GetI16(country + 193);
        if (nuclear > 0) DrawPiece(pix, QUADS_NUCLEAR + std::min<int>(nuclear, 6) - 1);
        // Manpower pieces accumulate: level 3 draws pieces 0, 1, 2 and 3, and even level 0 draws
        // piece 0.
        for (int m = 0; m <= std::min<int>(manpower, 11); ++m) DrawPiece(pix, QUADS_MANPOWER + m);
        if (influence <= 9) DrawPiece(pix, QUADS_INFLUENCE + influence);
        DrawPiece(pix, QUADS_PER_CAPITA + std::min<int>(perCapita, 9));
        if (CITY_Levels[CITY_FALLOUT] != 255) DrawPiece(pix, QUADS_FALLOUT + CITY_Levels[CITY_FALLOUT]);
    }
    HideCursor();
    PutPixmap(pix, 0, 80);
    // The picture's black ground reaches under the jump bar: the bar comes back over it.
    if (VORTEX_JumpBar && GetControlState(&VORTEX_JumpBar->Head) >= CS_INERT) DrawRadioGroup(VORTEX_JumpBar);
    ShowCursor();
    FreePixmap(pix);
    // The archive is closed only if it was opened.
    if (archive) CloseImageArchive();
}

// ---- the summary ---------------------------------------------------------------------

int16_t PreservePreActionState(int16_t actor, int16_t target)
{
    // Each read fills slot 0 for the actor and slot 1 for the target, and any failed read ends the
    // program with its marker. The marks and overlays later compare against what is stored here,
    // together with the popularity, relation, fallout and top influence of this moment.
    if (!ReadDataRecord(COUNTRY_FILE, SUM_CountryRecs[0], actor) || !ReadDataRecord(COUNTRY_FILE, SUM_CountryRecs[1], target))
        OopsExit("MAPVIEW1:PRESERVEPREACTIONSTATE(1)");
    if (!ReadDataRecord(NUMBERS_FILE, SUM_NumbersRecs[0], actor) || !ReadDataRecord(NUMBERS_FILE, SUM_NumbersRecs[1], target))
        OopsExit("MAPVIEW1:PRESERVEPREACTIONSTATE(3)");
    if (!ReadDataRecord(STRATEGY_FILE, SUM_StrategyRecs[0], actor) ||
        !ReadDataRecord(STRATEGY_FILE, SUM_StrategyRecs[1], target))
        OopsExit("MAPVIEW1:PRESERVEPREACTIONSTATE(5)");
    if (WORLD_Record) std::memcpy(SUM_WorldRec, WORLD_Record, WORLD_REC_BYTES);
    SUM_TopInfluence = TopInfluenceNow("MAPVIEW1:PRESERVEPREACTIONSTATE(6)");
    SUM_Fallout[0] = WORLD_Fallout ? WORLD_Fallout[actor] : 0;
    SUM_Fallout[1] = WORLD_Fallout ? WORLD_Fallout[target] : 0;
    SUM_Popularity = GameState.Popularity;
    SUM_RelationBefore = RelationLevel(actor, target);
    return SUM_RelationBefore;
}

// Nothing happens in the war room or when the player declines. Otherwise the summary opens in its
// before view on the overview screen, showing the US when usFlag is set and the country otherwise.
void OfferActionSummary(int16_t country, uint8_t usFlag, int16_t outcome, int16_t code)
{
    if (GameState.InWarRoom) return;
    if (!AskYesNo("\"Do you wish to see an Executive Action Summary?\"")) return;
    SUM_ActionCode = code;
    SUM_Country = country;
    // The summary shows on the maps sector's screen: the screen on show is
    // left first, as a jump to the maps sector leaves it.
    const int32_t from = GameState.ScreenCode;
    // A screen outside the maps range is left through the port hook first; since its code is not a
    // maps screen, the summary later returns to MAP_LastView.
    if (from < SCREEN_WORLD_VIEW || from > SCREEN_COUNTRY_VIEW) CallHook(SECTOR_Port.LeaveSectorForMaps);
    SelectCountry(usFlag ? US_COUNTRY : country);
    // The after relation is taken here, country against US; the before one came from
    // PreservePreActionState.
    SUM_RelationAfter = RelationLevel(country, US_COUNTRY);
    SUM_Active = 1;
    SUM_Outcome = outcome;
    SUM_ShowBefore = 1;
    SUM_ReturnScreen = from >= SCREEN_WORLD_VIEW && from <= SCREEN_COUNTRY_VIEW ? from : MAP_LastView;
    CountryOverviewScreenOpen();
}

void RunSummarySequence()
{
    // After a wait, the summary switches to the after view and redraws the picture.
    WaitTicks(1000, nullptr);
    SUM_ShowBefore = 0;
    BuildCity(0);
    // The advisor comments only when a country other than the US is shown and the action code is
    // in range and flagged in SUM_COMMENTED.
    if (GameState.CurrentCountry != US_COUNTRY && SUM_ActionCode >= 0 && SUM_ActionCode < 26 &&
        SUM_COMMENTED[SUM_ActionCode]) {
        const char* code = CallHook(SECTOR_Port.CurrentAdvisorCode);
        if (code && code[0]) {
            char path[200];
            // The comment clip is sf1 for a nonzero outcome and sf2 otherwise. Its path is
            // AdvisorsDir, the code, a backslash, then the code again.
            std::snprintf(path, sizeof path, "%s%s\\%ssf%d.cmp", GameConfig.AdvisorsDir, code, code, SUM_Outcome ? 1 : 2);
            ClearSampleHandle(&g_voice);
            if (LoadSample(&g_voice, 1, path, 0, 1, 0) == 0) {
                FlushEvents(10);
                // This first clip is waited for before going on. The ar1 clip after it is only
                // started, and StopSummarySound ends it.
                WaitSample(&g_voice, 1);
                StopSample(&g_voice, 0);
                FlushEvents(-1);
            }
            std::snprintf(path, sizeof path, "%s%s\\%sar1.cmp", GameConfig.AdvisorsDir, code, code);
            ClearSampleHandle(&g_voice);
            LoadSample(&g_voice, 1, path, 0, 1, 0);
        }
    }
}

void EndActionSummary() {}

void StopSummarySound()
{
    // Stops the voice if one is set, and leaves the handle cleared either way.
    if (IsSampleHandleSet(&g_voice)) StopSample(&g_voice, 0);
    ClearSampleHandle(&g_voice);
}

// ---- the overview's buttons -----------------------------------------------------------

void BeforeButton_CLICK(TControl*)
{
    // A click on the view already shown does nothing, so the picture is not built twice.
    if (SUM_ShowBefore) return;
    SUM_ShowBefore = 1;
    BuildCity(1);
}

void AfterButton_CLICK(TControl*)
{
    if (!SUM_ShowBefore) return;
    SUM_ShowBefore = 0;
    BuildCity(0);
}

void ShowCountryStats(int16_t country)
{
    // Keeps the current before or after view when switching countries.
    SelectCountry(country);
    BuildCity(SUM_ShowBefore);
}

void CountryStats_CLICK(TControl*)
{
    // Acts only from the US view, and only when the summary's country is another, valid one.
    if (GameState.CurrentCountry == US_COUNTRY && SUM_Country != US_COUNTRY && SUM_Country >= 0)
        ShowCountryStats(SUM_Country);
}

void USStats_CLICK(TControl*)
{
    if (GameState.CurrentCountry != US_COUNTRY) ShowCountryStats(US_COUNTRY);
}

void CountryStats_HELP()
{
    char text[100];
    // With no summary country the text is just " Statistics".
    std::snprintf(text, sizeof text, "%s Statistics", SUM_Country >= 0 ? CountryName(SUM_Country) : "");
    ShowStatusText(1, text, 1);
}
