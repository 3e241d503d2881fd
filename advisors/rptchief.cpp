// The Chief of Staff's staff report: the world briefing on one template.
#include <cstdio>
#include <string>
#include <vector>

#include "advisors/reportfields.h"
#include "advisors/reportfillers.h"
#include "advisors/staffreport.h"
#include "engine/INTRFAC5.h"
#include "platform/crand.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "sim/COMBAT.h"
#include "sim/ELECTION.h"
#include "sim/QSTUFF.h"

namespace {

// A tail behind an '&' shorter than this is split off for insertion; a longer one gets no
// insertion.
constexpr int32_t LIMIT = 4000;
constexpr int16_t SPLIT_CODE = 375;
constexpr int MAX_DISASTERS = 33;
constexpr int64_t YEAR_SECONDS = 365LL * 86400;

// Loaded at the start of FillChiefOfStaffReport and cleared at its end. Outside that window, Line
// and Pick return empty text.
std::vector<std::string> L; // advice0l.fil

const std::string& Line(int n) { return PhraseLine(L, n); }

// One of count lines from first, drawn at random.
const std::string& Pick(int first, int count)
{
    int16_t k = RandomRange(0, (int16_t)(count - 1));
    return Line(first + k);
}

void Insert(const std::string& text) { InsertAtMark(text, LIMIT, SPLIT_CODE); }
void InsertName() { InsertCountryName(LIMIT, SPLIT_CODE); }
bool ValidCountry(int c) { return c >= 0 && c < NUM_COUNTRIES; }
// The number is not checked; callers pass ValidCountry numbers or loop counters.
const TReportCountryRow& Row(int c) { return RPT_CountryRows[c]; }

const char* RegionOf(int c)
{
    // The region comes from Whole[0] of the country's row. An invalid country gives "".
    return ValidCountry(c) ? ReportRegionName(Row(c).Whole[0]) : "";
}

// ---- rankings ----------------------------------------------------------------------

struct TPlace {
    // -1 marks an empty slot. Offer fills empty slots before comparing.
    int16_t Country = -1;
    double Key = 0;
};

// Keeps the best three; ahead(a, b) says whether a goes before b.
template <typename Ahead>
void Offer(TPlace top[3], int16_t c, double key, Ahead ahead)
{
    // The slot goes to the first place that is empty or that c beats. Lower places shift down and
    // the third drops off. Strict comparisons keep earlier, lower-numbered countries ahead on
    // ties.
    for (int i = 0; i < 3; ++i) {
        if (top[i].Country < 0 || ahead(c, key, top[i])) {
            for (int j = 2; j > i; --j) top[j] = top[j - 1];
            top[i] = TPlace{c, key};
            return;
        }
    }
}

void FillRankings()
{
    TPlace poorest[3], ambitious[3], unethical[3], unpeaceful[3];
    auto lower = [](int16_t, double key, const TPlace& p) { return key < p.Key; };
    // Equal figures: the larger total influence goes first.
    auto byInfluence = [](int16_t c, const TPlace& p) { return Row(c).Value[0] > Row(p.Country).Value[0]; };
    auto higherOrMore = [&](int16_t c, double key, const TPlace& p) {
        return key > p.Key || (key == p.Key && byInfluence(c, p));
    };
    auto lowerOrMore = [&](int16_t c, double key, const TPlace& p) {
        return key < p.Key || (key == p.Key && byInfluence(c, p));
    };
    for (int16_t c = 0; c < NUM_COUNTRIES; ++c) {
        const TReportCountryRow& r = Row(c);
        // Only rows with a positive Value[2] whose Whole[1] equals their own number take part.
        if (!(r.Value[2] > 0) || r.Whole[1] != c) continue;
        // Ranked by lowest Value[1], highest Figure[1], lowest Figure[0] and lowest Value[3]
        // respectively.
        Offer(poorest, c, r.Value[1], lower);
        Offer(ambitious, c, r.Figure[1], higherOrMore);
        Offer(unethical, c, r.Figure[0], lowerOrMore);
        Offer(unpeaceful, c, r.Value[3], lowerOrMore);
    }
    auto pair = [](const TPlace& p, int width, auto putValue) {
        // An empty slot blanks both of its '#' fields, so later pairs still fill the right
        // columns.
        if (p.Country < 0) {
            BlankFields(2);
            return;
        }
        putValue(p.Key);
        PutCountryName(p.Country, width);
    };
    auto dollars = [](double v) { PutDollars(v); };
    auto ambition = [](double v) { PickAdvicePhrase(v, 1); };
    auto ethic = [](double v) { PickAdvicePhrase(v, 10); };
    auto peace = [](double v) { PickAdvicePhrase(v, 19); };
    // Each name ends its line, as wide as the longest country name, so that
    // no name is cut.
    constexpr int kNameWidth = 30;
    // Pairs are interleaved (poorest 1, ambitious 1, poorest 2 and so on) to follow the template's
    // rows.
    for (int i = 0; i < 3; ++i) {
        pair(poorest[i], kNameWidth, dollars);
        pair(ambitious[i], kNameWidth, ambition);
    }
    for (int i = 0; i < 3; ++i) {
        pair(unethical[i], kNameWidth, ethic);
        pair(unpeaceful[i], kNameWidth, peace);
    }
}

// ---- the year's events --------------------------------------------------------------------

struct TYearScan {
    int AidCode = -1;
    int64_t AidTime = 0;
    std::vector<THistoryRec> Disasters; // newest first
    bool Unrest[NUM_COUNTRIES] = {};
};

TYearScan ScanYear(const std::vector<THistoryRec>& history, int64_t now, uint8_t usBloc)
{
    TYearScan s;
    // The walk runs newest first and stops at the first record older than a year. Records must be
    // in time order for the later ones to be reached.
    for (size_t i = history.size(); i-- > 0;) {
        const THistoryRec& h = history[i];
        const int64_t t = (int64_t)h.Time + GAME_EPOCH;
        if (t < now - YEAR_SECONDS) break;
        if (t > now) continue;
        if (h.EventType == ET_NATURAL_DISASTER) {
            // The aid paragraph uses the newest disaster in the current country, whatever its
            // casualties.
            if (h.HappenedTo == GameState.CurrentCountry && s.AidCode < 0) {
                s.AidCode = h.EventCode;
                s.AidTime = t;
            }
            // Datelines need at least 100 casualties, and no more than 33 are kept.
            if (ValidCountry(h.HappenedTo) && h.Casualties >= 100 && (int)s.Disasters.size() < MAX_DISASTERS)
                s.Disasters.push_back(h);
        } else if (h.EventType == ET_SOCIAL_ACTION && h.EventCode >= 4 && h.EventCode <= 9 &&
                   ValidCountry(h.HappenedTo) && Row(h.HappenedTo).Bloc == usBloc) {
            // Several actions in one country count as one unrest line.
            s.Unrest[h.HappenedTo] = true;
        }
    }
    return s;
}

std::string ConflictLines(int64_t now, uint8_t usBloc)
{
    std::vector<TConflictRec> recs = LoadConflictFile();
    std::string text;
    size_t i = 0;
    while (i < recs.size()) {
        const TConflictRec& r = recs[i];
        // Inactive or future records are skipped one at a time, so the next record of the same
        // theatre can start its group.
        if (r.Status != CONFLICT_ACTIVE || (int64_t)r.StartDate > now) {
            ++i;
            continue;
        }
        int16_t attacker = -1;
        size_t j = i;
        // Records of one theatre run consecutively. The attacker is the first attacking
        // participant in the run, and i then jumps past the whole run.
        for (; j < recs.size() && recs[j].Theatre == r.Theatre; ++j)
            if (attacker < 0 && recs[j].Side == SIDE_ATTACKING) attacker = recs[j].Participant;
        i = j;
        if (!ValidCountry(r.Theatre) || !ValidCountry(attacker)) continue;
        // A conflict is listed only when its theatre or its attacker is in the US bloc.
        if (Row(r.Theatre).Bloc != usBloc && Row(attacker).Bloc != usBloc) continue;
        char line[256];
        std::snprintf(line, sizeof line, "@mS    -  %s attacked %s in the %s Region.", ReportCountryName(attacker),
                      ReportCountryName(r.Theatre), RegionOf(r.Theatre));
        text += line;
    }
    return text.empty() ? Line(96) : text;
}

std::string DisasterAid(const TYearScan& s)
{
    if (s.AidCode < 0 || s.AidCode > 4) return std::string();
    std::string text;
    if (GameState.CurrentCountry == US_COUNTRY) {
        text = Line(98);
    } else {
        text = "@mS\"";
        text += ReportCountryName(GameState.CurrentCountry);
        text += " could use our ";
        text += Pick(38, 2);
    }
    text += " " + Line(13 + s.AidCode) + ", which happened on " + LocalDateText(s.AidTime, false) + ".  ";
    text += Line(40);
    text += Pick(41, 3);
    text += Line(44) + Line(45) + Line(97);
    return text;
}

int AttackWordLine(int code)
{
    switch (code) {
    case ACT_SABOTAGE: return 50;
    case ACT_COUP: return 51;
    case ACT_ASSASSINATE_LEADER: return 52;
    case ACT_SURGICAL_STRIKE: return 54;
    case ACT_ATTACK: return 53;
    default: return -1;
    }
}

std::string AlliedAttacks(const std::vector<THistoryRec>& history, int64_t now, uint8_t usBloc)
{
    std::string text;
    // An entry is added only when it is shorter than the budget left, but its length is subtracted
    // either way. With 100 left, an entry of 120 is skipped, the budget falls to -20, and the walk
    // ends.
    int32_t budget = 17004;
    bool any = false;
    for (size_t i = history.size(); i-- > 0 && budget >= 1;) {
        const THistoryRec& h = history[i];
        const bool last = (int64_t)h.Time + GAME_EPOCH < now - YEAR_SECONDS;
        const int word = AttackWordLine(h.EventCode);
        if ((h.EventType == ET_COUNTRY_ACTION || h.EventType == ET_PLAYER_ACTION) && word >= 0 &&
            ValidCountry(h.HappenedTo) && ValidCountry(h.CausedBy) && Row(h.HappenedTo).Bloc == usBloc) {
            const bool us = h.HappenedTo == US_COUNTRY;
            std::string e;
            if (us) {
                e = Line(99);
            } else {
                e = Line(100);
                e += Pick(46, 3);
                e += ReportCountryName(h.HappenedTo);
                e += Line(49);
            }
            e += Line(word);
            e += Pick(55, 3);
            e += ReportCountryName(h.CausedBy);
            e += Line(58);
            e += RegionOf(h.HappenedTo);
            if (us) {
                e += Line(101);
                e += ReportCountryName(h.CausedBy);
                e += ".";
            } else {
                e += Line(59);
                e += Pick(60, 4);
            }
            if ((int32_t)e.size() < budget) {
                text += e;
                any = true;
            }
            budget -= (int32_t)e.size();
        }
        // The first record older than a year is still examined before the walk stops.
        if (last) break;
    }
    if (any) text += Line(97);
    return text;
}

std::string UnrestLines(const TYearScan& s)
{
    std::string text;
    for (int c = 0; c < NUM_COUNTRIES; ++c)
        if (s.Unrest[c]) {
            char line[256];
            std::snprintf(line, sizeof line, "@mS    -  %s (%s region). ", ReportCountryName(c), RegionOf(c));
            text += line;
        }
    return text.empty() ? Line(96) : text;
}

int GradeLine(int first, double popularity)
{
    static const double kThresholds[7] = {90, 75, 60, 50, 40, 30, 20};
    // Thresholds run downward. Popularity 65 gives first+2, and anything below 20 gives first+7.
    for (int i = 0; i < 7; ++i)
        if (popularity >= kThresholds[i]) return first + i;
    return first + 7;
}

std::string ElectionText()
{
    const int d = DaysToElection();
    if (d == 0) return Line(78);
    std::string text = Line(79);
    char buf[64];
    if (d >= 365) {
        // Rounded to whole years, so 500 days gives "1 years from now".
        std::snprintf(buf, sizeof buf, "%i years from now", (int)(d / 365.0 + 0.5));
        return text + buf;
    }
    static const int kThresholds[11] = {334, 304, 273, 243, 212, 181, 151, 120, 90, 54, 31};
    for (int i = 0; i < 11; ++i)
        if (d >= kThresholds[i]) return text + Line(80 + i);
    std::snprintf(buf, sizeof buf, "%i days from now", d);
    return text + buf;
}

void CountryParagraph()
{
    const bool us = GameState.CurrentCountry == US_COUNTRY;
    const std::string region = RegionOf(GameState.CurrentCountry);
    // Each call fills the next '&' in order, so this sequence must match the template paragraph.
    // The US path makes 16 calls and the other 17.
    InsertName();
    if (!us) InsertName();
    Insert(region);
    if (us) Insert(Line(105));
    else InsertName();
    Insert(Line(us ? 106 : 107));
    Insert(Line(us ? 108 : 109));
    Insert(us ? std::string() : Line(110));
    InsertName();
    InsertName();
    Insert(Pick(91, 2));
    InsertName();
    Insert(us ? std::string(".") : Line(111));
    Insert(region);
    if (us) Insert(Line(112));
    else InsertName();
    InsertName();
    InsertName();
    Insert(Pick(93, 2));
}

std::string Datelines(const TYearScan& s)
{
    if (s.Disasters.empty()) return Line(95);
    std::string text;
    for (const THistoryRec& h : s.Disasters) {
        int where = DisasterLocation(h);
        if (where < 0 || where > 3) where = 0;
        const std::string word = Line(9 + where);
        const char* victim = ReportCountryName(h.HappenedTo);
        char place[512];
        if (h.TextIndices[4] != 0)
            std::snprintf(place, sizeof place, "in the %-s portion of %s.", word.c_str(), victim);
        else
            std::snprintf(place, sizeof place, "along the %-s border of %s.", word.c_str(), victim);
        std::string location = place;
        const std::string date = LocalDateText((int64_t)h.Time + GAME_EPOCH, true);
        char line[1400];
        // Code 1 prints a magnitude of HowBad*2+6, so 0.7 gives 7.4. Damage is divided by ten and
        // shown as millions.
        if (h.EventCode == 1) {
            std::snprintf(line, sizeof line,
                          "@mR%s   DATELINE: %s @mSAn earthquake measuring %.1f on the Richter scale just occurred "
                          "%-s  There were %li casualties.  Damage is estimated at %.1f million dollars.",
                          victim, date.c_str(), h.HowBad * 2.0 + 6.0, location.c_str(), (long)h.Casualties,
                          h.Damage / 10.0);
        } else {
            // The CIA sentence is added when another valid country caused the disaster.
            if (h.CausedBy != h.HappenedTo && ValidCountry(h.CausedBy)) {
                char cia[256];
                std::snprintf(cia, sizeof cia, "  The CIA has determined that %-s was responsible for this disaster.",
                              ReportCountryName(h.CausedBy));
                location += cia;
            }
            const int code = h.EventCode >= 0 && h.EventCode <= 4 ? h.EventCode : 0;
            std::snprintf(line, sizeof line,
                          "@mR%s   DATELINE: %s @mS%-s %-s  There were %li casualties.  Damage is estimated at %.1f "
                          "million dollars.",
                          victim, date.c_str(), Line(4 + code).c_str(), location.c_str(), (long)h.Casualties,
                          h.Damage / 10.0);
        }
        // A dateline is added only if it still fits below 30000 bytes with the report and the
        // datelines so far. A shorter later line may still fit after a long one is skipped.
        if ((int64_t)std::string(line).size() < 30000 - (int64_t)(RPT_Text.size() + text.size())) text += line;
    }
    return text;
}

} // namespace

void PickAdvicePhrase(double value, int16_t cls)
{
    // Rounded half away from zero: 2.4 gives 2 and -2.6 gives -3.
    const int n = (int)(value < 0 ? value - 0.5 : value + 0.5);
    // Class 1 maps n = 0..6 to offsets 8..2, and other classes map it to cls+6..cls. Class 10 with
    // n = 2 reads offset 14.
    int index = cls == 1 ? cls + 7 - n : cls + 6 - n;
    FILE* f = Dos_fopen("Advice0x.idx", "rb");
    if (!f) ExitProgram(407);
    uint8_t offsets[27 * 4] = {};
    size_t got = std::fread(offsets, 1, sizeof offsets, f);
    std::fclose(f);
    // A value outside its scale takes the nearest phrase of the scale; the
    // ambition scale (0..6) lies one offset further on than the others.
    const int lo = cls == 1 ? cls + 1 : cls, hi = cls == 1 ? cls + 7 : cls + 6;
    if (index < lo) index = lo;
    if (index > hi) index = hi;
    // An offset beyond what the index file actually held ends the program.
    if ((size_t)(index + 1) * 4 > got) ExitProgram(407);
    const int32_t at = GetI32(offsets + index * 4);
    FILE* p = Dos_fopen("Advice0x.fil", "rb");
    if (!p) ExitProgram(407);
    char phrase[20] = {};
    // A negative offset or failed seek leaves the phrase empty, and PutFieldText then only blanks
    // the '#'.
    if (at >= 0 && std::fseek(p, at, SEEK_SET) == 0) {
        size_t n2 = std::fread(phrase, 1, 19, p);
        phrase[n2] = 0;
    }
    std::fclose(p);
    std::string s(phrase);
    size_t cut = 0;
    while (cut < s.size() && (unsigned char)s[cut] >= 32) ++cut;
    PutFieldText(s.substr(0, cut));
}

void FillChiefOfStaffReport()
{
    // Up to 137 lines of at most 150 characters each.
    L = LoadPhraseLines("advice0l.fil", 137, 150, 370);
    std::vector<THistoryRec> history;
    if (!ReadHistoryFile(&history)) ExitProgram(354);
    const int64_t now = ReportNow();
    // The US row's bloc decides which conflicts, attacks and unrest are reported.
    const uint8_t usBloc = Row(US_COUNTRY).Bloc;

    const int hour = LocalHour(now);
    Insert(Line(hour >= 4 && hour <= 11 ? 19 : hour >= 12 && hour <= 16 ? 20 : 18));
    // The '#' fields are filled here between the '&' inserts. Each routine seeks only the first
    // marker of its own kind, so the two kinds do not interfere.
    FillRankings();
    Insert(Pick(21, 3));
    Insert(Pick(24, 3));
    Insert(Pick(27, 2));
    Insert(Pick(29, 2));
    Insert(Pick(31, 3));
    Insert(Pick(34, 4));
    Insert(ConflictLines(now, usBloc));
    const TYearScan year = ScanYear(history, now, usBloc);
    Insert(DisasterAid(year));
    Insert(AlliedAttacks(history, now, usBloc));
    Insert(UnrestLines(year));
    Insert(Line(GradeLine(64, GameState.Popularity)));
    char pop[16];
    // Popularity is rounded to the nearest whole number.
    std::snprintf(pop, sizeof pop, "%i", (int)(GameState.Popularity + 0.5f));
    Insert(pop);
    Insert(Line(GradeLine(114, GameState.Popularity)));
    Insert(Pick(72, 2));
    Insert(Pick(74, 4));
    Insert(ElectionText());
    Insert(GameState.CurrentCountry == US_COUNTRY ? std::string("\"") : Line(102));
    CountryParagraph();
    // The datelines measure the report as it stands at their mark.
    TInsertion last = SplitAtInsertMark(LIMIT, SPLIT_CODE);
    if (last.Split) RPT_Text += Datelines(year);
    EndInsertion(&last);
    // Cleared so the phrase lines do not outlive the build; Line then returns empty text.
    L.clear();
}
