// The news summary report: the datelines of the past two years' events of the
// selected country and of the major powers or the region's members.
#include <cstdio>
#include <string>
#include <vector>

#include "advisors/reportfields.h"
#include "advisors/reportfillers.h"
#include "advisors/staffreport.h"
#include "platform/fatal.h"
#include "shell/curcountry.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "sim/QSTUFF.h"

namespace {

// The scan ends at the first record dated more than 730 days before now.
constexpr int64_t SCAN_DAYS = 730;
// Each record's time is moved 360 seconds earlier before it is compared with the window.
constexpr int64_t EARLY_SECONDS = 360;

std::vector<std::string> L;                        // advice4l.fil
std::vector<std::string> Openings, Middles, Stages; // the five named files
std::vector<std::string> Verbs, Disasters, ActionList;

const std::string& Line(int n) { return PhraseLine(L, n); }
bool ValidCountry(int c) { return c >= 0 && c < NUM_COUNTRIES; }
const TReportCountryRow& Row(int c) { return RPT_CountryRows[c]; }

// Reads the phrase file named on the given base line. A failed read ends the program with code
// 372.
std::vector<std::string> NamedFile(int line, int count, int maxChars)
{
    std::vector<std::string> v;
    if (!ReadPhraseLines(Line(line).c_str(), count, maxChars, &v)) ExitProgram(372);
    return v;
}

// The low seven bits select a team from 1 to 15, whose leader is read at offset 186 + 2 * team.
// For example, bloc 0x83 gives team 3 and offset 192. An out-of-range team, a missing world record
// or an invalid leader gives -1.
int16_t TeamLeader(uint8_t bloc)
{
    const int team = bloc & 0x7F;
    if (team < 1 || team > 15 || !WORLD_Record) return -1;
    const int16_t l = GetI16(WORLD_Record + 186 + 2 * team);
    return ValidCountry(l) ? l : (int16_t)-1;
}

bool ActsLikeCAEG(char ideology)
{
    return ideology == 'A' || ideology == 'C' || ideology == 'E' || ideology == 'G';
}

// The stage's ending of an unrest dateline.
std::string StageEnding(const THistoryRec& h)
{
    const bool us = h.HappenedTo == US_COUNTRY;
    const bool result = h.ResultCode != 0;
    const char ideology = (char)Row(h.HappenedTo).Mark;
    const std::string x = Line(26) + Line(27) + Line(28);
    auto stageFour = [&]() { return Line(26) + (result ? Line(29) + Line(30) : Line(31) + Line(32)); };
    switch (h.EventCode) {
    case 1: return x + "2%.";
    case 2:
    case 3: return x + "5%.";
    case 4: return x + "10%." + stageFour();
    case 5: return us ? Line(26) + Line(33) : x + "15%." + stageFour();
    case 6:
        if (us) return Line(26) + Line(33) + Line(35);
        // Code 6 branches on whether there was a result and on whether the ideology mark is A, C,
        // E or G.
        return Line(26) + Line(34) + Line(26) +
               (result ? Line(36) + (ActsLikeCAEG(ideology) ? Line(37) : Line(40))
                       : Line(38) + (ActsLikeCAEG(ideology) ? Line(39) : Line(41) + Line(42)));
    case 7: return us ? Line(26) + Line(33) : x + "15%.";
    case 8: {
        if (us) {
            std::string s = Line(33);
            if (s.size() >= 4) s.replace(s.size() - 4, 2, "50");
            return Line(26) + s;
        }
        const bool ace = ideology == 'A' || ideology == 'C' || ideology == 'E';
        return x + "50%." + Line(26) + (ace && !result ? Line(43) + Line(44) : Line(29) + Line(30));
    }
    // Code 9 has no ending for the US or when there was a result.
    case 9: return us || result ? std::string() : Line(26) + Line(45) + Line(46);
    case 10: return us ? Line(26) + Line(47) : Line(26) + Line(48) + Line(49);
    default: return std::string();
    }
}

std::string DisasterPlace(const THistoryRec& h)
{
    int where = DisasterLocation(h);
    if (where < 0 || where > 4) where = 0;
    const std::string word = PhraseLine(Disasters, 5 + where);
    const char* victim = ReportCountryName(h.HappenedTo);
    char buf[512];
    // A nonzero fifth text index places the disaster inside the country; otherwise it is along a
    // border.
    if (h.TextIndices[4] != 0)
        std::snprintf(buf, sizeof buf, "in the %-s portion of %s.", word.c_str(), victim);
    else
        std::snprintf(buf, sizeof buf, "along the %-s border of %s.", word.c_str(), victim);
    return buf;
}

// The dateline of a record for a country it concerns: as victim, or as
// actor of an action when it is not the victim. Empty when none.
std::string Dateline(const THistoryRec& h, int16_t subject)
{
    // Record times are kept relative to GAME_EPOCH.
    const std::string date = LocalDateText((int64_t)h.Time + GAME_EPOCH, true);
    const std::string head = Line(h.HappenedTo == US_COUNTRY ? 74 : 75);
    const char* victim = ReportCountryName(h.HappenedTo);
    const char* actor = ReportCountryName(h.CausedBy);
    const std::string result = h.ResultCode == 0 || h.ResultCode == 1 ? Line(17 + h.ResultCode) : std::string();
    char buf[1600];
    // The victim branch is tried first. A record whose victim is the subject but whose type is
    // none of the three handled gives an empty string, even if the subject also caused it.
    if (h.HappenedTo == subject && ValidCountry(subject)) {
        if (h.EventType == ET_SOCIAL_ACTION) {
            // The stage phrase is indexed by EventCode - 1, while StageEnding switches on
            // EventCode itself.
            std::snprintf(buf, sizeof buf, "%s   DATELINE: %s @mS%s%s%s", victim, date.c_str(),
                          PhraseLine(Openings, h.TextIndices[0]).c_str(), PhraseLine(Middles, h.TextIndices[1]).c_str(),
                          PhraseLine(Stages, h.EventCode - 1).c_str());
            return head + buf + StageEnding(h);
        }
        if (h.EventType == ET_NATURAL_DISASTER) {
            std::string place = DisasterPlace(h);
            if (h.EventCode == 1) {
                // The magnitude is HowBad * 2 + 6, so 0.7 prints 7.4. Damage is kept in tenths of
                // millions, so 125 prints 12.5.
                std::snprintf(buf, sizeof buf,
                              "%s   DATELINE: %s @mSAn earthquake measuring %.1f on the Richter scale just occurred "
                              "%-s@mSThere were %li casualties.  Damage is estimated at %.1f million dollars.",
                              victim, date.c_str(), h.HowBad * 2.0 + 6.0, place.c_str(), (long)h.Casualties,
                              h.Damage / 10.0);
            } else {
                // Blame is added only when a valid country other than the victim caused the
                // disaster.
                if (ValidCountry(h.CausedBy) && h.CausedBy != h.HappenedTo)
                    place += std::string("  The CIA has determined that ") + actor +
                             " was responsible for this disaster.";
                std::snprintf(buf, sizeof buf,
                              "%s   DATELINE: %s @mS%-s %-s@mSThere were %li casualties.  Damage is estimated at "
                              "%.1f million dollars.",
                              victim, date.c_str(), PhraseLine(Disasters, h.EventCode).c_str(), place.c_str(),
                              (long)h.Casualties, h.Damage / 10.0);
            }
            return head + buf;
        }
        if ((h.EventType == ET_COUNTRY_ACTION || h.EventType == ET_PLAYER_ACTION) && ValidCountry(h.CausedBy)) {
            std::snprintf(buf, sizeof buf, "%s   DATELINE: %s @mS%s has %s %s.  The result was %s.", victim,
                          date.c_str(), actor, PhraseLine(Verbs, h.EventCode).c_str(), victim, result.c_str());
            return head + buf;
        }
        return std::string();
    }
    // As actor, only actions count. With an invalid victim, the phrase comes from ActionList
    // instead of Verbs.
    if (h.CausedBy == subject && ValidCountry(subject) &&
        (h.EventType == ET_COUNTRY_ACTION || h.EventType == ET_PLAYER_ACTION)) {
        if (ValidCountry(h.HappenedTo))
            std::snprintf(buf, sizeof buf, "%s   DATELINE: %s @mS%s has %s %s.  The result was %s.", actor,
                          date.c_str(), actor, PhraseLine(Verbs, h.EventCode).c_str(), victim, result.c_str());
        else
            std::snprintf(buf, sizeof buf, "%s   DATELINE: %s @mS%s has tried to %s.  The result was %s.", actor,
                          date.c_str(), actor, PhraseLine(ActionList, h.EventCode).c_str(), result.c_str());
        return head + buf;
    }
    return std::string();
}

// One block per major power or region member, holding its text and its character allowance. Closed
// is set once a dateline failed to fit.
struct TBlock {
    int16_t Country;
    std::string Text;
    int32_t Budget;
    bool Closed;
};

} // namespace

void FillNewsReport()
{
    // NamedFile reads its file names from L, so L must be loaded before the five files.
    L = LoadPhraseLines("advice4l.fil", 84, 79, 370);
    Openings = NamedFile(0, 11, 40);
    Middles = NamedFile(3, 10, 24);
    Stages = NamedFile(5, 11, 62);
    Verbs = NamedFile(7, 25, 89);
    Disasters = NamedFile(9, 10, 38);
    ActionList = LoadPhraseLines("ActLst.fil", 22, 38, 431);
    std::vector<THistoryRec> history;
    // A failed history read ends the program with code 373.
    if (!ReadHistoryFile(&history)) ExitProgram(373);

    const int16_t view = GameState.MAP_ViewKind;
    const int16_t c = GameState.CurrentCountry;
    const int64_t now = ReportNow();
    // Any view beyond 1 uses the same lines as view 2.
    const int viewLine = view == 0 ? 0 : view == 1 ? 1 : 2;

    RPT_Text.clear();
    RPT_Text += Line(79) + Line(80 + viewLine) + Line(83) + Line(51);
    const int hour = LocalHour(now);
    RPT_Text += Line(hour >= 4 && hour <= 11 ? 53 : hour >= 12 && hour <= 16 ? 54 : 52);
    RPT_Text += Line(55) + Line(56 + viewLine) + Line(59);
    if (view == 2)
        RPT_Text += Line(61) + Line(65) + Line(66) + Line(67) + Line(68) + Line(71) + ReportCountryName(c) + Line(72);
    else
        RPT_Text += Line(60) + ReportCountryName(c) + Line(76) + Line(view == 0 ? 62 : 63) + Line(64) + Line(65) +
                    Line(66) + Line(67);

    std::vector<TBlock> blocks;
    if (view == 0) {
        for (int i = 0; i < NUM_MAJOR_POWERS; ++i) {
            // Major powers are read at offset 158 + 2 * i of the world record; invalid entries get
            // no block. View 2 builds no blocks at all.
            const int16_t p = WORLD_Record ? GetI16(WORLD_Record + 158 + 2 * i) : (int16_t)-1;
            if (ValidCountry(p)) blocks.push_back(TBlock{p, std::string(), 0, false});
        }
    } else if (view == 1 && GameState.CurrentRegion >= 0 && GameState.CurrentRegion < NUM_REGIONS) {
        const TReportRegionRow& g = RPT_RegionRows[GameState.CurrentRegion];
        for (int i = 0; i < g.MemberCount; ++i) blocks.push_back(TBlock{g.Members[i], std::string(), 0, false});
    }
    for (TBlock& b : blocks) {
        // Splits 20000 characters evenly and subtracts 20 per block, so 8 blocks get 2480 each.
        // The loop runs only when blocks is non-empty, so the division is never by zero.
        b.Budget = 20000 / (int32_t)blocks.size() - 20;
        const int16_t leader = TeamLeader(Row(b.Country).Bloc);
        const std::string bloc = Row(b.Country).Bloc != 0 && leader >= 0 ? ReportCountryName(leader) : Line(14);
        char head[256];
        std::snprintf(head, sizeof head, view == 0 ? "@mY%s    TI = %4.1f%c  WTA: %-s " : "@mY%s    TI = %4.1f%c  WTA:  %-s ",
                      std::string(ReportCountryName(b.Country)).substr(0, 19).c_str(), Row(b.Country).Value[0], '%',
                      bloc.c_str());
        b.Text = head;
    }

    char asOf[128];
    std::snprintf(asOf, sizeof asOf, "@mY%s   News as of %s ", ReportCountryName(c), LocalDateText(now, true).c_str());
    RPT_Text += asOf;

    bool own = false, ownClosed = false;
    // Walks the history from newest to oldest. The break on an old record relies on the history
    // being in time order.
    for (size_t i = history.size(); i-- > 0;) {
        const THistoryRec& h = history[i];
        const int64_t t = (int64_t)h.Time + GAME_EPOCH - EARLY_SECONDS;
        if (t < now - SCAN_DAYS * 86400) break;
        if (t > now) continue;
        if (!ownClosed) {
            std::string d = Dateline(h, c);
            if (!d.empty()) {
                // The own section may reach 24000 characters in view 2 and 4000 otherwise. The
                // first dateline that does not fit closes the section for good, even if shorter
                // ones follow.
                const int64_t budget = (view == 2 ? 24000 : 4000) - (int64_t)RPT_Text.size();
                if ((int64_t)d.size() < budget) {
                    RPT_Text += d;
                    own = true;
                } else {
                    ownClosed = true;
                }
            }
        }
        bool open = false;
        // Each open block tests the record on its own. open ends true if any block is still open
        // after this record.
        for (TBlock& b : blocks) {
            if (b.Closed) continue;
            std::string d = Dateline(h, b.Country);
            if (!d.empty()) {
                if ((int32_t)d.size() < b.Budget - (int32_t)b.Text.size())
                    b.Text += d;
                else
                    b.Closed = true;
            }
            open = open || !b.Closed;
        }
        // Stops once neither the own section nor any block can still grow.
        if (ownClosed && !open) break;
    }

    if (!own) RPT_Text += Line(19);
    if (view == 2) {
        RPT_Text += Line(72);
    } else {
        if (view == 0)
            RPT_Text += Line(67) + Line(68) + Line(69) + Line(77) + Line(72);
        else
            RPT_Text += Line(67) + Line(68) + Line(70) + ReportRegionName(GameState.CurrentRegion) + Line(72);
        for (const TBlock& b : blocks) {
            RPT_Text += b.Text;
            if (b.Text.size() < 70) RPT_Text += Line(19);
            RPT_Text += Line(26);
        }
        if (!blocks.empty()) RPT_Text += Line(26);
    }
    L.clear();
}
