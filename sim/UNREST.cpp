// Internal unrest: its stages, suppression and outcome.
#include "sim/UNREST.h"

#include <cstring>
#include <string>

#include "engine/VEXILGUI.h"
#include "engine/INTRFAC5.h"
#include "shell/msgbox.h"
#include "sim/simport.h"
#include "engine/timers.h"
#include "shell/sectorscreens.h"
#include "platform/fatal.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "sim/ELECTION.h"
#include "sim/QSTUFF.h"
#include "sim/RELATION.h"
#include "sim/UPKEEP.h"
#include "sim/simwork.h"
#include "platform/crand.h"

// Indexed by stage 1..10. Entry 0 is not reached, because ExecuteUnrestEvent rejects stage 0. Each
// text has one %-s for the country name.
const char* const UnrestDevelopTexts[11] = {
    "",
    "\"Citizens have been meeting privately in %-s to discuss poor government.\"",
    "\"The government of %-s is being criticized by the press.\"",
    "\"There have been scattered demonstrations in %-s.\"",
    "\"Large demonstrations have been reported in %-s.\"",
    "\"We have been tracking several riots taking place in %-s.\"",
    "\"We have been informed that an assassination attempt took place in %-s.\"",
    "\"There have been several instances of organized social violence in %-s.\"",
    "\"There have been several insurgency attempts in %-s.\"",
    "\"There has been a coup attempt in %-s.\"",
    "\"A civil war is starting in %-s.\"",
};

// Shown instead of the develop text when the stage is suppressed, with the same indexing.
const char* const UnrestSuppressTexts[11] = {
    "",
    "\"The government of %-s broke up several private protest meetings.\"",
    "\"The government of %-s intercepted an unfavorable story prior to publication.\"",
    "\"The scattered demonstrations in %-s were dispersed by government officials.\"",
    "\"%-s was able to disperse the huge crowds demonstrating in their capitol.\"",
    "\"The massive riots taking place in %-s were brought under control by government forces.\"",
    "\"%-s thwarted a planned assassination.\"",
    "\"The instances of organized social violence in %-s were put down by government forces.\"",
    "\"Insurgency attempts in %-s were put down by government forces.\"",
    "\"The government of %-s thwarted a coup attempt.\"",
    "\"The government of %-s prevented what could have been a civil war.\"",
};

// Forces the figures that unrest touches back into their ranges. The tests written as !(x >= 0)
// also turn NaN into 0.
static void ClampUnrestFigures(int16_t country, TCountryRecord* c, TCountryNumbers* n)
{
    c->LER = Clamp(c->LER, 0.0, 1.0);
    c->TotalInfluence = Clamp(c->TotalInfluence, 0.0, 100.0);
    c->EconomicInfluence = Clamp(c->EconomicInfluence, 0.0, 100.0);
    c->NuclearInfluence = Clamp(c->NuclearInfluence, 0.0, 100.0);
    c->MilitaryInfluence = Clamp(c->MilitaryInfluence, 0.0, 100.0);
    if (!(c->GNP >= 0)) c->GNP = 0;
    c->PeaceLevel = Clamp(c->PeaceLevel, 1.0, 6.0);
    n->PoliceLevel = Clamp(n->PoliceLevel, 1.0, 4.0);
    n->SocialOutcry = Clamp(n->SocialOutcry, 0.0, 100.0);
    n->PopulationGrowth = (float)Clamp(n->PopulationGrowth, -100.0, 100.0);
    n->GNPGrowth = (float)Clamp(n->GNPGrowth, -100.0, 100.0);
    // 174 is no country either.
    if (!ValidCountry(n->Owner)) n->Owner = country;
    if (!(n->Population >= 0)) n->Population = 0;
    // Ideology letters are kept between A and M.
    if (n->Ideology < 'A') n->Ideology = 'A';
    if (n->Ideology > 'M') n->Ideology = 'M';
    n->Ethic = (float)Clamp(n->Ethic, 1.0, 6.0);
    n->Ambition = (float)Clamp(n->Ambition, 1.0, 6.0);
}

// Writes one country's three records back. Each record is read first and encoded onto the bytes
// just read. Any read or write failure ends the program with that file's code 320, 321 or 322.
static void WriteUnrestRecords(int16_t country, const TCountryRecord& c, const TCountryNumbers& n,
                               const TCountryStrategy& s)
{
    uint8_t cb[COUNTRY_REC_BYTES], nb[NUMBERS_REC_BYTES], sb[STRATEGY_REC_BYTES];
    if (!ReadDataRecord(COUNTRY_FILE, cb, country)) ExitProgram(320);
    EncodeCountryRecord(&c, cb);
    if (WriteDataRecord(COUNTRY_FILE, cb, country) != DATA_OK) ExitProgram(320);
    if (!ReadDataRecord(NUMBERS_FILE, nb, country)) ExitProgram(321);
    EncodeCountryNumbers(&n, nb);
    if (WriteDataRecord(NUMBERS_FILE, nb, country) != DATA_OK) ExitProgram(321);
    if (!ReadDataRecord(STRATEGY_FILE, sb, country)) ExitProgram(322);
    EncodeCountryStrategy(&s, sb);
    if (WriteDataRecord(STRATEGY_FILE, sb, country) != DATA_OK) ExitProgram(322);
}

// A government falls: a new one is drawn; an unfriendly new ideology leaves
// the team.
static void Fall(TCountryRecord* c, TCountryNumbers* n, int16_t region)
{
    // The Bloc stays when the ideology is unchanged, or when IdeologyAffinity of the new ideology
    // and the old one is friendly.
    char kept = n->Ideology;
    DrawNewGovernment(0, n, region);
    if (n->Ideology != kept && IdeologyAffinity(n->Ideology, kept) != AFF_FRIENDLY) c->Bloc = 0;
}

// Plays out one unrest event. From ethic, police level, stage, intelligence budget and LER it
// decides whether the unrest is suppressed or develops, then applies the stage's effects. It then
// logs a history entry, writes the records back and shows a message when the event is visible. A
// U.S. presidency outcome ends the event early, with no history entry or message.
void ExecuteUnrestEvent(uint32_t time, int32_t, double probability, int16_t caseId, int16_t country, int16_t stage)
{
    SetCursorShape(7);
    // Invalid countries and stages outside 1..10 do nothing.
    if (!ValidCountry(country) || stage < 1 || stage > 10) {
        SetCursorShape(0);
        return;
    }
    uint8_t nb[NUMBERS_REC_BYTES], cb[COUNTRY_REC_BYTES], ub[COUNTRY_REC_BYTES], sb[STRATEGY_REC_BYTES];
    if (!ReadDataRecord(NUMBERS_FILE, nb, country)) ExitProgram(318);
    TCountryNumbers n;
    DecodeCountryNumbers(nb, &n);
    // An occupied country has no unrest of its own.
    if (n.Owner != country) {
        SetCursorShape(0);
        return;
    }
    // The U.S. record is read only for its Bloc, used in the visibility test.
    if (!ReadDataRecord(COUNTRY_FILE, ub, US_COUNTRY)) ExitProgram(317);
    if (!ReadDataRecord(COUNTRY_FILE, cb, country)) ExitProgram(317);
    if (!ReadDataRecord(STRATEGY_FILE, sb, country)) ExitProgram(319);
    TCountryRecord us, c;
    TCountryStrategy s;
    DecodeCountryRecord(ub, &us);
    DecodeCountryRecord(cb, &c);
    DecodeCountryStrategy(sb, &s);
    IdleHook();

    TWorldRecord w = GetWorld();
    // Stages above 4 are shown when the country is at least as influential as the major-power bar
    // or is on the U.S. team.
    bool visible = stage > 4 && (c.TotalInfluence >= w.LastMajorPowerInfluence || TeamOf(c.Bloc) == TeamOf(us.Bloc));
    const bool isUS = country == US_COUNTRY;
    if (visible) {
        CallHook(SIM_Port.PlayMapSound, isUS ? 0 : 1);
        FlashTwoCountries(country, country, -1);
    }
    // Clamps first so that L below is computed from figures within their ranges.
    ClampUnrestFigures(country, &c, &n);

    // The budget is in dollars: any real budget makes the unrest develop
    // (more police, more unrest). Kept as the game has it.
    float L = (float)((n.Ethic + 1.0) * 0.5 * (n.PoliceLevel * 2.0) * stage * (s.IntelligenceBudget / 100.0 + 1.0) *
                      (c.LER + 0.5));
    // The unrest develops when the draw is below L. Ethic 3, police 2, stage 2, zero intelligence
    // budget and LER 0.5 give L = 2*4*2*1*1 = 16, so draws 1..15 develop and 16..100 are
    // suppressed.
    int16_t r = RandomRange(1, 100);
    int16_t result;
    const char* message;
    enum { NONE, ASSASSINATE, REMOVE } presidency = NONE;
    if (r >= L) {
        result = UNREST_SUPPRESSED;
        message = UnrestSuppressTexts[stage];
    } else {
        result = UNREST_DEVELOPED;
        message = UnrestDevelopTexts[stage];
        int16_t region = CountryRegion(country);
        bool fall = false;
        auto draw = []() { return RandomRange(1, 100); };
        // Each stage lowers LER, and some stages can bring the government down. A lower LER makes
        // the falls in later events likelier.
        switch (stage) {
        case 1: c.LER *= 0.996; break;
        case 2:
        case 3: c.LER *= 0.99; break;
        case 4: {
            c.LER *= 0.98;
            int16_t d = draw();
            // Falls when the draw reaches LER*400. LER 0.2 gives 80, so 21 of 100 draws fall.
            // Above LER 0.25 the bar is over 100 and no fall happens.
            if (d >= c.LER * 100.0 * 4.0) fall = true;
            break;
        }
        case 5:
            c.LER *= 0.97;
            // The U.S. government does not fall at this stage.
            if (!isUS) {
                int16_t d = draw();
                if (d >= c.LER * 100.0 * 3.0) fall = true;
            }
            break;
        case 6: {
            c.LER *= 0.97;
            char id = n.Ideology;
            if (isUS) {
                int16_t d = draw();
                // A U.S. assassination needs a first draw of at least ethic*19.6 (ethic 6 gives
                // 117.6, which is never reached). It also needs a second draw of at least
                // (LER+0.5)*100 but no more than 90.
                if (d >= n.Ethic * 19.6) {
                    int16_t d2 = draw();
                    if (d2 >= (c.LER + 0.5) * 100.0 && d2 <= 90) presidency = ASSASSINATE;
                }
            } else if (id == 'A' || id == 'C' || id == 'E' || id == 'G') {
                int16_t d = RandomRange(1, 10);
                if (d >= 6 && id != 'G') {
                    DrawNewGovernment(1, &n, region);
                    result = UNREST_GOVERNMENT_FELL;
                }
            } else {
                int16_t d = draw();
                if (d >= c.LER * 100.0) fall = true;
            }
            break;
        }
        case 7: {
            int16_t d = draw();
            // Stage 7 only lowers LER, on a draw of at least LER*100.
            if (d >= c.LER * 100.0) c.LER *= 0.97;
            break;
        }
        case 8: {
            c.LER *= 0.9;
            char id = n.Ideology;
            if (isUS) {
                int16_t d = draw();
                // Removal needs a draw above (LER+0.5)*100, so only an LER under 0.5 can lead to
                // it.
                if (d > (c.LER + 0.5) * 100.0) presidency = REMOVE;
            } else if (id == 'A' || id == 'C' || id == 'E') {
                int16_t d = draw();
                if (d > (c.LER + 0.5) * 100.0) {
                    DrawNewGovernment(1, &n, region);
                    result = UNREST_GOVERNMENT_FELL;
                }
            }
            break;
        }
        case 9:
        case 10: {
            int16_t d = draw();
            // The draw must be above (LER+0.5)*100: LER 0.3 gives 80, so draws 81..100 succeed.
            // Stage 9 removes a U.S. president and stage 10 assassinates one. Other countries
            // fall.
            if (d > (c.LER + 0.5) * 100.0) {
                if (isUS) presidency = stage == 9 ? REMOVE : ASSASSINATE;
                else fall = true;
            }
            break;
        }
        }
        // A fall draws a new government through Fall, which may clear the Bloc.
        if (fall) {
            Fall(&c, &n, region);
            result = UNREST_GOVERNMENT_FELL;
        }
    }

    // A presidency outcome writes the records and hands over to the hook. No history entry or
    // message follows.
    if (presidency != NONE) {
        if (stage == 6) HideCursor();
        WriteUnrestRecords(country, c, n, s);
        if (presidency == ASSASSINATE) {
            TranscriptLine("presidency: assassinated");
            // Only an assassination sets the end reason, to the U.S. country index.
            GAME_EndReason = US_COUNTRY;
            CallHook(SIM_Port.AssassinatePlayer, 0);
        } else {
            TranscriptLine("presidency: removed from office");
            CallHook(SIM_Port.RemovedFromOfficeCinematic, 0);
        }
        if (stage == 6) ShowCursor();
        return;
    }

    THistoryRec h{};
    // History time is stored relative to GAME_EPOCH.
    h.Time = (uint32_t)(time - (uint32_t)GAME_EPOCH);
    h.EventCode = stage;
    h.CausedBy = country;
    h.HappenedTo = country;
    h.ResultCode = result;
    h.EventType = ET_SOCIAL_ACTION;
    // Random text variants for the history entry, in 0..9 and 0..8.
    int16_t t0 = RandomRange(0, 9);
    int16_t t1 = RandomRange(0, 8);
    h.TextIndices[0] = t0;
    h.TextIndices[1] = t1;
    h.EventId = GameState.NextEventId;
    GameState.NextEventId += 1;
    // All three WhoKnew bytes are set to 255.
    std::memset(h.WhoKnew, 255, 3);
    h.Parent = -1;
    h.Probability = probability;
    h.VVCaseId = caseId;
    AddHistory(&h);

    // Clamps again, because the stage effects and a new government may have moved the figures.
    ClampUnrestFigures(country, &c, &n);
    WriteUnrestRecords(country, c, n, s);
    // When the event hit the country on screen, its region and country data are reloaded so the
    // display picks up the new figures.
    if (country == GameState.CurrentCountry) {
        LoadCurrentRegion(country);
        LoadCurrentCountry(GameState.CurrentCountry);
    }
    if (visible) {
        // The country name fills the text's %-s. Only the low byte of the colour is passed on.
        std::string text = Fmt(message, CountryName(country));
        TranscriptLine("message: " + text);
        ShowMessageBox(text.c_str(), (float)GameState.MessageSeconds,
                       (uint8_t)((isUS ? MSG_USColour : MSG_ForeignColour) & 0xFF), 0);
    }
    IdleHook();
    SetCursorShape(0);
}

// Painting happens only on the map screen and outside the war room.
static bool PaintingAllowed() { return CallHook(SIM_Port.IsMapScreen) == 1 && !GameState.InWarRoom; }

static void Paint(int16_t country, int16_t colour)
{
    // -1 stands for no country.
    if (country == -1 || !PaintingAllowed()) return;
    HideCursor();
    CallHook(SIM_Port.PaintCountry, country, colour);
    ShowCursor();
}

// Repaints one country with the first option that applies: the selection colour, the hover colour,
// the map filter colour, or the saved screen area.
static void RestoreOne(int16_t country, void* saved)
{
    if (country == -1 || !PaintingAllowed()) return;
    HideCursor();
    if (country == GameState.CurrentCountry) CallHook(SIM_Port.PaintCountry, country, GameState.SelectColour);
    else if (country == GameState.PointerCountry) CallHook(SIM_Port.PaintCountry, country, GameState.HoverColour);
    else if (MAP_FilterShown) CallHook(SIM_Port.PaintCountry, country, MAP_CountryColour[country]);
    else if (saved) CallHook(SIM_Port.RestoreCountryArea, country, saved);
    ShowCursor();
}

// Flashes the first country in colour 50, then the second in colour 2, for 1.5 seconds of waiting
// in all, then restores both. Screen areas are saved only on the map screen with no filter shown,
// since RestoreOne falls back to them only when no selection, hover or filter colour applies.
void FlashTwoCountries(int16_t first, int16_t second, int16_t)
{
    SetCursorShape(7);
    void* saved1 = nullptr;
    void* saved2 = nullptr;
    if (!MAP_FilterShown && CallHook(SIM_Port.IsMapScreen) == 1) {
        if (first != -1) saved1 = CallHook(SIM_Port.SaveCountryArea, first);
        if (second != -1) saved2 = CallHook(SIM_Port.SaveCountryArea, second);
    }
    Paint(first, 50);
    WaitSeconds(0.1f);
    Paint(first, 0);
    WaitSeconds(0.1f);
    Paint(first, 50);
    WaitSeconds(0.1f);
    Paint(second, 2);
    WaitSeconds(0.1f);
    Paint(second, 0);
    WaitSeconds(0.1f);
    Paint(second, 2);
    WaitSeconds(1.0f);
    RestoreOne(first, saved1);
    RestoreOne(second, saved2);
    FreeScreenArea(saved1);
    FreeScreenArea(saved2);
    SetCursorShape(0);
}
