// The seven reports' fillers on a small world: what each writes for the
// cases their rules tell apart, worked out by hand from the rules and the
// phrase lines they pick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "advisors/reportfillers.h"
#include "report_fixture.h"
#include "sim/COMBAT.h"
#include "sim/ELECTION.h"
#include "sim/RELATION.h"

namespace fs = std::filesystem;

namespace {

using Reports = ReportWorld;

std::string Phrase(const char* file, int lines, int chars, int n)
{
    std::vector<std::string> v;
    EXPECT_TRUE(ReadPhraseLines(file, lines, chars, &v)) << file;
    return n < (int)v.size() ? v[(size_t)n] : std::string();
}
std::string Chief(int n) { return Phrase("advice0l.fil", 137, 150, n); }
std::string Security(int n) { return Phrase("advice1l.fil", 79, 70, n); }
std::string State(int n) { return Phrase("advice2l.fil", 30, 79, n); }
std::string Defense(int n) { return Phrase("advice3l.fil", 53, 119, n); }
std::string News(int n) { return Phrase("advice4l.fil", 84, 79, n); }
std::string Intel(int n) { return Phrase("advice5l.fil", 44, 149, n); }
std::string Economic(int n) { return Phrase("advice6l.fil", 34, 79, n); }

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t p = 0; (p = text.find(part, p)) != std::string::npos; p += part.size()) ++n;
    return n;
}

// The Chief of Staff's ranking entry of a list ("Poorest", "Most ambitious",
// "Least ethical", "Least peaceful") at a place (1..3): the line's text after
// the list's label.
std::string Ranked(const std::vector<std::string>& lines, const std::string& list, int place)
{
    int seen = 0;
    for (const std::string& l : lines) {
        const size_t at = l.find(list + ":");
        if (at != std::string::npos && ++seen == place) return l.substr(at + list.size() + 1);
    }
    return "(no " + list + " line " + std::to_string(place) + ")";
}
bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// A sabotage of a victim by an attacker, seconds before now.
void AddSabotage(int16_t attacker, int16_t victim, int64_t secondsAgo)
{
    THistoryRec h{};
    h.EventType = ET_COUNTRY_ACTION;
    h.EventCode = ACT_SABOTAGE;
    h.CausedBy = attacker;
    h.HappenedTo = victim;
    h.Time = (int32_t)(GameState.GameSeconds - secondsAgo);
    AddHistory(&h);
}

// ---- Chief of Staff ---------------------------------------------------------------------------

// The election sentence of a Chief of Staff's report: what follows the
// stock sentence before it (one of lines 74..77) on its line, up to the
// quotation's end.
std::string ElectionSentence(const std::vector<std::string>& lines)
{
    for (const std::string& l : lines)
        for (int n = 74; n <= 77; ++n) {
            const size_t at = l.find(Chief(n));
            if (at != std::string::npos) return l.substr(at + Chief(n).size());
        }
    return "(no election sentence)";
}

// The countdown on both sides of each threshold: the day itself reads line
// 78; from 365 days on the years, d / 365 rounded; below that the line of the
// first threshold reached (334 line 80, 304 81, 273 82, 243 83, 212 84, 181
// 85, 151 86, 120 87, 90 88, 54 89, 31 90); below 31 the days themselves.
// The election day of 1996 is Tuesday 5 November; the count runs from the
// day before now.
TEST_F(Reports, ChiefCountsDownToTheElectionAtEachThreshold)
{
    struct Case {
        int Days;
        const char* Text;
    } cases[] = {
        {0, " Election day is here."},                                      // line 78
        {1, " The next presidential election is 1 days from now."},         // line 79, then the days
        {30, " The next presidential election is 30 days from now."},
        {31, " The next presidential election is about a month away."},     // 31: line 90
        {53, " The next presidential election is about a month away."},
        {54, " The next presidential election is less than two months away."}, // 54: line 89
        {89, " The next presidential election is less than two months away."},
        {90, " The next presidential election is three months away."},      // 90: line 88
        {119, " The next presidential election is three months away."},
        {120, " The next presidential election is four months away."},      // 120: line 87
        {150, " The next presidential election is four months away."},
        {151, " The next presidential election is five months away."},      // 151: line 86
        {180, " The next presidential election is five months away."},
        {181, " The next presidential election is six months away."},       // 181: line 85
        {211, " The next presidential election is six months away."},
        {212, " The next presidential election is seven months away."},     // 212: line 84
        {242, " The next presidential election is seven months away."},
        {243, " The next presidential election is eight months away."},     // 243: line 83
        {272, " The next presidential election is eight months away."},
        {273, " The next presidential election is nine months away."},      // 273: line 82
        {303, " The next presidential election is nine months away."},
        {304, " The next presidential election is ten months away."},       // 304: line 81
        {333, " The next presidential election is ten months away."},
        {334, " The next presidential election is eleven months away."},    // 334: line 80
        {364, " The next presidential election is eleven months away."},
        {365, " The next presidential election is 1 years from now."},      // 365 / 365 = 1
        {547, " The next presidential election is 1 years from now."},      // 1.4986, rounded 1
        {400, " The next presidential election is 1 years from now."},      // 1.0959, rounded 1
        {548, " The next presidential election is 2 years from now."},      // 1.5014, rounded 2
        {912, " The next presidential election is 2 years from now."},      // 2.4986
        {913, " The next presidential election is 3 years from now."},      // 2.5014
    };
    for (const Case& c : cases) {
        for (GameState.GameSeconds = 0; DaysToElection() != c.Days; GameState.GameSeconds += 86400)
            ASSERT_LT(GameState.GameSeconds, 3000 * 86400);
        EXPECT_EQ(ElectionSentence(Lines(Report(REPORT_CHIEF_OF_STAFF, 0))), std::string(c.Text) + "\"") << c.Days;
    }
}

TEST_F(Reports, ChiefRankingsLeaveThePlacesTheyCannotFillBlank)
{
    // Only countries 3 and 4 keep their own number in the numbers record.
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryNumbers n = Numbers(i);
        n.Owner = (int16_t)(i == 3 || i == 4 ? i : (i + 1) % NUM_COUNTRIES);
        SetNumbers(i, n);
    }
    Select(5);
    std::vector<std::string> lines = Lines(Report(REPORT_CHIEF_OF_STAFF, 0));
    // Poorest: income 300 + 97 x ((37 i) mod 174): country 3 has 111, 4 has 148.
    EXPECT_TRUE(Has(Ranked(lines, "Poorest", 1), "Country3")) << Ranked(lines, "Poorest", 1);
    EXPECT_TRUE(Has(Ranked(lines, "Poorest", 2), "Country4")) << Ranked(lines, "Poorest", 2);
    EXPECT_TRUE(Blank(Ranked(lines, "Poorest", 3))) << Ranked(lines, "Poorest", 3);
    // No eligible country at all: every pair of every ranking is blank.
    TCountryNumbers n = Numbers(3);
    n.Owner = 0;
    SetNumbers(3, n);
    n = Numbers(4);
    n.Owner = 0;
    SetNumbers(4, n);
    lines = Lines(Report(REPORT_CHIEF_OF_STAFF, 0));
    for (const char* list : {"Poorest", "Most ambitious", "Least ethical", "Least peaceful"})
        for (int place = 1; place <= 3; ++place)
            EXPECT_TRUE(Blank(Ranked(lines, list, place))) << list << " " << place << ": " << Ranked(lines, list, place);
}

TEST_F(Reports, ChiefDisastersOfThePastYearNewestFirst)
{
    THistoryRec h{};
    h.EventType = ET_NATURAL_DISASTER;
    h.EventCode = 2;
    h.CausedBy = h.HappenedTo = 12;
    h.Casualties = 500;
    h.Damage = 125;
    GameState.GameSeconds = 400 * 86400;
    // A second older than a year ends the scan; exactly a year still counts.
    h.Time = GameState.GameSeconds - 365 * 86400 - 1;
    AddHistory(&h);
    h.Time = GameState.GameSeconds - 365 * 86400;
    h.HappenedTo = h.CausedBy = 13;
    AddHistory(&h);
    std::string r = Report(REPORT_CHIEF_OF_STAFF, 0);
    EXPECT_EQ(Count(r, "DATELINE"), 1) << r;
    EXPECT_TRUE(Has(r, "@mRCountry13   DATELINE: Fri Feb  5 09:00:00 1993\n @mS" + Chief(6) +
                           " along the " + Chief(9) + " border of Country13.  There were 500 casualties.  Damage is "
                           "estimated at 12.5 million dollars."))
        << r;
    // Of more than 33 large disasters, the 33 newest; small ones none.
    for (int i = 0; i < 40; ++i) {
        h.HappenedTo = h.CausedBy = (int16_t)(20 + i);
        h.Time = GameState.GameSeconds - 86400 * (40 - i);
        AddHistory(&h);
    }
    h.Casualties = 99;
    h.HappenedTo = 99;
    AddHistory(&h);
    // Caused by another country: the CIA names it.
    h.Casualties = 100;
    h.HappenedTo = 98;
    h.CausedBy = 97;
    AddHistory(&h);
    r = Report(REPORT_CHIEF_OF_STAFF, 0);
    EXPECT_EQ(Count(r, "DATELINE"), 33);
    EXPECT_TRUE(Has(r, "border of Country98.  The CIA has determined that Country97 was responsible for this disaster.  "
                       "There were 100 casualties."));
    EXPECT_TRUE(Has(r, "Country59   DATELINE"));
    EXPECT_FALSE(Has(r, "Country27   DATELINE"));
    EXPECT_FALSE(Has(r, "Country99   DATELINE"));
}

TEST_F(Reports, ChiefSpeaksOfTheUSInItsOwnWords)
{
    Select(US_COUNTRY);
    const std::string us = Report(REPORT_CHIEF_OF_STAFF, 1);
    // The quotation closes with a '"' where another country gets line 102,
    // and the country paragraph takes the U.S. lines.
    EXPECT_TRUE(Has(us, "from now.\"@mYA CLOSER LOOK AT Country162")) << us;
    EXPECT_TRUE(Has(us, Chief(105) + Chief(106) + Chief(108) + "@mS")) << us;
    EXPECT_TRUE(Has(us, "Every capital keeps an eye on Country162. The")) << us;
    EXPECT_FALSE(Has(us, "You asked me about"));
    Select(5);
    const std::string other = Report(REPORT_CHIEF_OF_STAFF, 1);
    EXPECT_TRUE(Has(other, "You asked me about Country5."));
    EXPECT_TRUE(Has(other, "Country5" + Chief(107) + Chief(109) + Chief(110)));
    EXPECT_EQ(RPT_Audit.Missed + RPT_Audit.Leftover, 0);
}

// The printout of the Chief of Staff's report on the U.S. (its '@' codes
// turned into line ends): the rankings give the longest country name whole,
// one entry a line, and the U.S.'s country paragraph reads whole where the
// U.S. takes a bare "." after its name.
TEST_F(Reports, ChiefPrintoutGivesWholeNamesAndWholeSentences)
{
    const std::string longest = "Federal Republic of Yugoslavia";
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        if (i == US_COUNTRY) continue;
        std::free(WORLD_CountryNames[i]);
        WORLD_CountryNames[i] = strdup(longest.c_str());
    }
    setenv("ADVISOR_PRINTOUTS", "1", 1);
    Select(US_COUNTRY);
    Report(REPORT_CHIEF_OF_STAFF, 2);
    std::vector<std::string> printed;
    std::istringstream in(ReadAll(dir / "OutBuf0.prt"));
    for (std::string l; std::getline(in, l);) printed.push_back(l);
    int entries = 0, us = 0;
    for (const char* list : {"Poorest", "Most ambitious", "Least ethical", "Least peaceful"})
        for (int place = 1; place <= 3; ++place) {
            std::string e = Ranked(printed, list, place);
            e.erase(e.find_last_not_of(' ') + 1);
            const bool whole = e.size() > longest.size() && e.compare(e.size() - longest.size(), longest.size(), longest) == 0;
            EXPECT_TRUE(whole || Has(e, " Country162")) << list << " " << place << ": " << e;
            entries += whole;
            us += !whole && Has(e, " Country162");
        }
    // Every place filled: ten by the long name, two (peace, ambition) by the U.S.
    EXPECT_EQ(entries + us, 12);
    EXPECT_GE(entries, 10);
    bool sentence = false;
    for (const std::string& l : printed) sentence |= Has(l, "Every capital keeps an eye on Country162. The Region");
    EXPECT_TRUE(sentence);
    EXPECT_FALSE(Has(ReadAll(dir / "OutBuf0.prt"), "How things go in"));
}

TEST_F(Reports, ChiefListsTheConflictsAndAttacksTouchingOurBloc)
{
    // The U.S. is in bloc 1 (i mod 3 = 1): a war in country 4 counts, one
    // between countries of bloc 0 and 2 does not.
    SaveConflictFile({TConflictRec{1, 0, 4, 2, 0, 0}, TConflictRec{1, 1, 4, 4, 0, 0},
                      TConflictRec{1, 0, 6, 8, 0, 0}, TConflictRec{0, 0, 7, 5, 0, 0}});
    THistoryRec h{};
    h.EventType = ET_COUNTRY_ACTION;
    h.EventCode = ACT_COUP;
    h.CausedBy = 3;
    h.HappenedTo = 10;
    GameState.GameSeconds = 100 * 86400;
    AddPast(h, 20);
    const std::string r = Report(REPORT_CHIEF_OF_STAFF, 0);
    EXPECT_TRUE(Has(r, "@mS    -  Country2 attacked Country4 in the Region0 Region.")) << r;
    EXPECT_EQ(Count(r, " attacked "), 1);
    // The attack entry: line 100, a random pick of 46..48, the victim,
    // line 49, the coup's word (line 51), a pick of 55..57, the attacker,
    // line 58, the victim's region, line 59 and a pick of 60..63.
    EXPECT_TRUE(Has(r, "Country10" + Chief(49) + Chief(51))) << r;
    EXPECT_TRUE(Has(r, "Country3" + Chief(58) + "Region1" + Chief(59))) << r;
}

// The greeting goes by the hour of now: 4..11 morning (line 19), 12..16
// afternoon (20), the rest evening (18).
TEST_F(Reports, ChiefGreetsByTheHour)
{
    const struct {
        int Hour, Line;
    } cases[] = {{3, 18}, {4, 19}, {11, 19}, {12, 20}, {16, 20}, {17, 18}, {23, 18}, {0, 18}};
    for (const auto& c : cases) {
        for (GameState.GameSeconds = 0; LocalHour(ReportNow()) != c.Hour; GameState.GameSeconds += 3600)
            ASSERT_LT(GameState.GameSeconds, 48 * 3600);
        const std::string r = Report(REPORT_CHIEF_OF_STAFF, 0);
        for (int line = 18; line <= 20; ++line)
            EXPECT_EQ(Has(r, Chief(line)), line == c.Line) << c.Hour << " line " << line;
    }
}

// Ties in a ranking go to the larger total influence. Ambition 0.5 + 0.25
// (i mod 23) tops at 6.0 for 22, 45, 68, 91, 114, 137, 160, whose total
// influence 0.1 + 0.05 ((11 i) mod 40) is 0.2, 0.85, 1.5, 0.15, 0.8, 1.45,
// 0.1: the most ambitious are 68, 137, 45, each "boundless" (ambition 6
// takes phrase 8 - 6). Peace level 1 + (i mod 6) is lowest, 1, for every
// sixth country; the U.S. (18.5) leads them, then 18 and 138 (2.0 each,
// kept in number order).
TEST_F(Reports, ChiefBreaksRankingTiesByInfluence)
{
    const std::vector<std::string> lines = Lines(Report(REPORT_CHIEF_OF_STAFF, 0));
    const char* ambitious[3] = {"Country68", "Country137", "Country45"};
    const char* peaceful[3] = {"Country162", "Country18", "Country138"};
    for (int k = 0; k < 3; ++k) {
        const std::string a = Ranked(lines, "Most ambitious", k + 1);
        EXPECT_TRUE(Has(a, std::string(" ") + ambitious[k] + " ")) << a;
        EXPECT_TRUE(Has(a, " boundless ")) << a;
        const std::string p = Ranked(lines, "Least peaceful", k + 1);
        EXPECT_TRUE(Has(p, std::string(" ") + peaceful[k] + " ")) << p;
    }
    // Everyone at ambition 5 ("aggressive", phrase 8 - 5): the U.S. (18.5)
    // leads, then influence 2.05 for (11 i) mod 40 = 39: 29 and 69.
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryNumbers n = Numbers(i);
        n.Ambition = 5.0f;
        SetNumbers(i, n);
    }
    const std::vector<std::string> again = Lines(Report(REPORT_CHIEF_OF_STAFF, 0));
    const char* five[3] = {"Country162", "Country29", "Country69"};
    for (int k = 0; k < 3; ++k) {
        const std::string a = Ranked(again, "Most ambitious", k + 1);
        EXPECT_TRUE(Has(a, " aggressive ") && Has(a, std::string(" ") + five[k] + " ")) << a;
    }
}

// The ambition word is phrase 8 - n for the ambition n rounded (6 is
// "boundless" at 2, 0 is "content" at 8); a value past either end of 0..6
// takes the word of that end.
TEST_F(Reports, ChiefNamesEveryAmbitionFromBoundlessToContent)
{
    struct Case {
        float Ambition;
        const char* Word;
    } cases[] = {{0.0f, " content "},   // 8 - 0
                 {0.4f, " content "},   // rounds to 0
                 {0.6f, " timid "},     // rounds to 1: 8 - 1 = 7
                 {1.0f, " timid "},     // 8 - 1
                 {3.0f, " steady "},    // 8 - 3 = 5
                 {6.0f, " boundless "}, // 8 - 6 = 2
                 {-1.0f, " content "},  // below the scale: its lower end
                 {7.0f, " boundless "}}; // above it: its upper end
    for (const Case& c : cases) {
        for (int i = 0; i < NUM_COUNTRIES; ++i) {
            TCountryNumbers n = Numbers(i);
            n.Ambition = c.Ambition;
            SetNumbers(i, n);
        }
        const std::vector<std::string> lines = Lines(Report(REPORT_CHIEF_OF_STAFF, 0));
        for (int place = 1; place <= 3; ++place) {
            const std::string a = Ranked(lines, "Most ambitious", place);
            EXPECT_TRUE(Has(a, c.Word)) << c.Ambition << " place " << place << ": " << a;
        }
    }
}

// Unrest: social actions of stage 4 to 9 in countries of the U.S.'s bloc
// (i mod 3 = 1), each country once, in number order; in the second round
// a friend at stage 4 alone is listed, friends at stages 3 and 10 are not.
TEST_F(Reports, ChiefListsUnrestOfStagesFourToNineAmongOurFriends)
{
    GameState.GameSeconds = 100 * 86400;
    struct Event {
        int16_t Country, Stage;
    };
    const struct {
        std::vector<Event> Events;
        std::string Text;
        int Listed;
    } rounds[] = {{{{7, 9}, {4, 4}, {10, 3}, {13, 10}, {5, 6}, {4, 5}},
                   "@mS    -  Country4 (Region0 region). @mS    -  Country7 (",
                   2},
                  {{{7, 4}, {10, 3}, {13, 10}}, "@mS    -  Country7 (Region0 region). ", 1}};
    for (const auto& round : rounds) {
        std::ofstream("event.run", std::ios::binary).flush();
        THistoryRec h{};
        h.EventType = ET_SOCIAL_ACTION;
        for (const Event& e : round.Events) {
            h.HappenedTo = h.CausedBy = e.Country;
            h.EventCode = e.Stage;
            AddPast(h, 10);
        }
        const std::string r = Report(REPORT_CHIEF_OF_STAFF, 0);
        EXPECT_TRUE(Has(r, round.Text)) << r;
        EXPECT_EQ(Count(r, " region). "), round.Listed) << r;
    }
}

// The attack scan takes the first record older than a year and stops
// there; attacks on countries outside the U.S.'s bloc (1) are left out. The
// conflict's attacker is the first attacking participant of its theatre.
TEST_F(Reports, ChiefAttackScanEndsWithTheFirstOlderRecord)
{
    GameState.GameSeconds = 800 * 86400;
    const struct {
        int16_t Attacker, Victim;
        int64_t DaysAgo;
    } attacks[] = {{6, 16, 500}, {5, 13, 400}, {8, 11, 30}, {3, 10, 20}};
    for (const auto& a : attacks) {
        TCountryRecord c = Country(a.Victim);
        c.Bloc = a.Victim == 11 ? 2 : 1;
        SetCountry(a.Victim, c);
        AddSabotage(a.Attacker, a.Victim, a.DaysAgo * 86400);
    }
    SaveConflictFile({TConflictRec{1, 0, 4, 2, 0, 0}, TConflictRec{1, 0, 4, 8, 0, 0}, TConflictRec{1, 1, 4, 4, 0, 0}});
    const std::string r = Report(REPORT_CHIEF_OF_STAFF, 0);
    EXPECT_TRUE(Has(r, "Country10" + Chief(49) + Chief(50))) << r;
    EXPECT_TRUE(Has(r, "Country13" + Chief(49) + Chief(50))) << r;
    EXPECT_FALSE(Has(r, "Country16 ")) << r;
    EXPECT_FALSE(Has(r, "Country11 ")) << r; // bloc 2
    EXPECT_TRUE(Has(r, "Country2 attacked Country4")) << r;
    EXPECT_FALSE(Has(r, "Country8 attacked")) << r;
}

// The disaster-aid paragraph speaks of the newest disaster of the selected
// country in the past year; one dated after now is passed over.
TEST_F(Reports, ChiefOffersAidForTheNewestDisasterOfTheSelectedCountry)
{
    GameState.GameSeconds = 400 * 86400;
    THistoryRec h{};
    h.EventType = ET_NATURAL_DISASTER;
    h.HappenedTo = h.CausedBy = 5;
    h.Casualties = 10;
    const struct {
        int16_t Code;
        double DaysAgo;
    } disasters[] = {{0, 100}, {2, 10}, {4, -2}};
    for (const auto& d : disasters) {
        h.EventCode = d.Code;
        AddPast(h, d.DaysAgo);
    }
    std::string r = Report(REPORT_CHIEF_OF_STAFF, 0);
    EXPECT_TRUE(Has(r, "@mS\"Country5 could use our ")) << r;
    EXPECT_TRUE(Has(r, " " + Chief(15) + ", which happened on ")) << r;
    EXPECT_FALSE(Has(r, Chief(13) + ", which")) << r;
    EXPECT_FALSE(Has(r, Chief(17) + ", which")) << r;
    Select(6);
    r = Report(REPORT_CHIEF_OF_STAFF, 0);
    EXPECT_FALSE(Has(r, "could use our")) << r;
}

// Poorest: the lowest income first, an equal income behind the one already
// listed whatever its influence, and only countries with people. Incomes
// are 300 and more here; countries 7 and 40 get 50, country 9 gets 60.
TEST_F(Reports, ChiefPoorestKeepsEqualIncomesInNumberOrderAndNeedsPeople)
{
    for (int i : {7, 40, 9}) {
        TCountryRecord c = Country(i);
        c.PerCapitaIncome = i == 9 ? 60.0 : 50.0;
        if (i == 40) c.TotalInfluence = 50.0;
        SetCountry(i, c);
    }
    Select(5);
    std::vector<std::string> lines = Lines(Report(REPORT_CHIEF_OF_STAFF, 0));
    const std::string first[3] = {"$50 ", "$50 ", "$60 "}, named[3] = {" Country7 ", " Country40 ", " Country9 "};
    for (int k = 0; k < 3; ++k) {
        const std::string p = Ranked(lines, "Poorest", k + 1);
        EXPECT_TRUE(Has(p, first[k]) && Has(p, named[k])) << k + 1 << ": " << p;
    }
    // Without people country 7 is not ranked: 40, 9, then country 0 ($300).
    TCountryNumbers n = Numbers(7);
    n.Population = 0;
    SetNumbers(7, n);
    lines = Lines(Report(REPORT_CHIEF_OF_STAFF, 0));
    const std::string again[3] = {" Country40 ", " Country9 ", " Country0 "};
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(Has(Ranked(lines, "Poorest", k + 1), again[k])) << k + 1 << ": " << Ranked(lines, "Poorest", k + 1);
}

// The ranking words go by the figure rounded to the nearest whole number:
// ethic 0.4 is 0, "ruthless"; 0.6 and 1.4 are 1, "unscrupulous"; everyone
// else is at 3 or more.
TEST_F(Reports, ChiefNamesEthicsByTheNearestWholeNumber)
{
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryNumbers n = Numbers(i);
        n.Ethic = i == 11 ? 0.4f : i == 8 ? 0.6f : i == 20 ? 1.4f : 3.0f + 0.01f * (float)(i % 50);
        SetNumbers(i, n);
    }
    const std::vector<std::string> lines = Lines(Report(REPORT_CHIEF_OF_STAFF, 0));
    const struct {
        const char* Name;
        const char* Word;
    } places[3] = {{" Country11 ", " ruthless "}, {" Country8 ", " unscrupulous "}, {" Country20 ", " unscrupulous "}};
    for (int k = 0; k < 3; ++k) {
        const std::string e = Ranked(lines, "Least ethical", k + 1);
        EXPECT_TRUE(Has(e, places[k].Name) && Has(e, places[k].Word)) << k + 1 << ": " << e;
    }
}

// The grade of the approval rating is the first threshold it reaches (90,
// 75, 60, 50, 40, 30, 20; below 20 the last line), for both grade lines.
TEST_F(Reports, ChiefGradesPopularityAtEachThreshold)
{
    const struct {
        float Popularity;
        int Line;
        const char* Shown;
    } cases[] = {{90.0f, 64, "90"}, {89.9f, 65, "90"}, {75.0f, 65, "75"}, {74.9f, 66, "75"}, {60.0f, 66, "60"},
                 {50.0f, 67, "50"}, {40.0f, 68, "40"}, {30.0f, 69, "30"}, {20.0f, 70, "20"}, {19.9f, 71, "20"}};
    for (const auto& c : cases) {
        GameState.Popularity = c.Popularity;
        const std::string r = Report(REPORT_CHIEF_OF_STAFF, 0);
        EXPECT_TRUE(Has(r, Chief(c.Line) + "  Your approval rating stands at " + c.Shown + " percent. " +
                               Chief(c.Line + 50)))
            << c.Popularity;
    }
}

// A conflict that starts this very second is under way (its start is not
// after now); one a second later is not yet. Both theatres, 4 and 7, are
// of our bloc.
TEST_F(Reports, ChiefConflictStartingNowIsListed)
{
    GameState.GameSeconds = 100 * 86400;
    const uint32_t now = uint32_t(GAME_EPOCH + GameState.GameSeconds);
    SaveConflictFile({TConflictRec{1, 0, 4, 2, now, 0}, TConflictRec{1, 0, 7, 5, now + 1, 0}});
    const std::string r = Report(REPORT_CHIEF_OF_STAFF, 0);
    EXPECT_TRUE(Has(r, "@mS    -  Country2 attacked Country4 in the Region0 Region.")) << r;
    EXPECT_EQ(Count(r, " attacked "), 1) << r;
}

// The attack scan goes back through the first record older than a year,
// that one included: an attack exactly a year old is inside the year, so
// the scan goes on to the one a second older and stops after it; the one
// before that is never reached. Victims 10, 16 and 13 are of our bloc.
TEST_F(Reports, ChiefAttackScanTakesAYearOldAttackAndTheFirstOlderOne)
{
    GameState.GameSeconds = 800 * 86400;
    AddSabotage(5, 13, 400 * 86400);
    AddSabotage(6, 16, 365 * 86400 + 1);
    AddSabotage(3, 10, 365 * 86400);
    const std::string r = Report(REPORT_CHIEF_OF_STAFF, 0);
    EXPECT_TRUE(Has(r, "Country10" + Chief(49) + Chief(50))) << r;
    EXPECT_TRUE(Has(r, "Country16" + Chief(49) + Chief(50))) << r;
    EXPECT_FALSE(Has(r, "Country13" + Chief(49))) << r;
}

// An earthquake's magnitude is its HowBad figure x 2 + 6: 0.75 gives 7.5,
// 0 gives 6.0 (both leave the location at 0, line 9).
TEST_F(Reports, ChiefEarthquakeMeasuresTwiceItsFigurePlusSix)
{
    GameState.GameSeconds = 400 * 86400;
    const struct {
        float HowBad;
        const char* Magnitude;
    } cases[] = {{0.75f, "7.5"}, {0.0f, "6.0"}};
    for (const auto& c : cases) {
        std::ofstream("event.run", std::ios::binary).flush();
        THistoryRec h{};
        h.EventType = ET_NATURAL_DISASTER;
        h.EventCode = 1;
        h.CausedBy = h.HappenedTo = 12;
        h.Casualties = 300;
        h.Damage = 80;
        h.HowBad = c.HowBad;
        AddPast(h, 10);
        const std::string r = Report(REPORT_CHIEF_OF_STAFF, 0);
        EXPECT_TRUE(Has(r, std::string("@mSAn earthquake measuring ") + c.Magnitude +
                               " on the Richter scale just occurred along the " + Chief(9) +
                               " border of Country12.  There were 300 casualties.  Damage is estimated at 8.0 million "
                               "dollars."))
            << r;
    }
}

// ---- National Security -----------------------------------------------------------------------

TEST_F(Reports, SecurityOfTheUSHasNoAssessment)
{
    Select(US_COUNTRY);
    const std::string r = Report(REPORT_NATIONAL_SECURITY, 2);
    EXPECT_FALSE(Has(r, "ASSESSMENT OF"));
    EXPECT_TRUE(Has(r, "@mYNATIONAL SECURITY REPORT @mS@mYALLIANCES")) << r.substr(0, 200);
    EXPECT_EQ(RPT_Audit.Missed + RPT_Audit.Leftover, 0);
}

// The first country but the U.S. whose relation to the U.S., drawn under
// the reports' seed, is friendly (4 and over) or not.
int16_t FirstCountryByRelation(bool friendly)
{
    for (int16_t i = 0; i < NUM_COUNTRIES; ++i) {
        if (i == US_COUNTRY) continue;
        Crt_Srand(4242);
        if ((RelationLevel(US_COUNTRY, i) >= 4) == friendly) return i;
    }
    return -1;
}

TEST_F(Reports, SecurityListsEveryThreatThatReachesTheLargest)
{
    // A friendly country whose every threat figure is 0: each reaches the
    // largest (0), so all six words are listed.
    const int16_t c = FirstCountryByRelation(true);
    ASSERT_GE(c, 0);
    TCountryStrategy s = Strategy(c);
    s.SocialThreatAnxiety = s.EconomicThreatAnxiety = s.PoliticalThreatAnxiety = 0;
    s.MilitaryThreatAnxiety = s.NuclearThreatAnxiety = 0;
    SetStrategy(c, s);
    TCountryNumbers n = Numbers(c);
    n.SocialOutcry = 0;
    SetNumbers(c, n);
    Select(c);
    Crt_Srand(4242);
    const std::string r = Report(REPORT_NATIONAL_SECURITY, 2);
    EXPECT_TRUE(Has(r, Security(26) + Security(14) + ", " + Security(17) + ", " + Security(27) + ", " +
                           Security(15) + ", " + Security(28) + ", and " + Security(29) + Security(30)))
        << r.substr(0, 600);
}

// The largest threat is held at 50: a friend's military 80 and social 60
// anxieties both reach it, the others (10) do not; a social 49.5 falls
// short of it.
TEST_F(Reports, SecurityHoldsTheLargestThreatAtFifty)
{
    const int16_t c = FirstCountryByRelation(true);
    ASSERT_GE(c, 0);
    const struct {
        double Social;
        std::string Threats;
    } cases[] = {{60, Security(14) + ", " + Security(28)}, {49.5, Security(14)}};
    for (const auto& k : cases) {
        TCountryStrategy s = Strategy(c);
        s.MilitaryThreatAnxiety = 80;
        s.SocialThreatAnxiety = k.Social;
        s.EconomicThreatAnxiety = s.PoliticalThreatAnxiety = s.NuclearThreatAnxiety = 10;
        SetStrategy(c, s);
        TCountryNumbers n = Numbers(c);
        n.SocialOutcry = 10;
        SetNumbers(c, n);
        Select(c);
        Crt_Srand(4242);
        const std::string r = Report(REPORT_NATIONAL_SECURITY, 2);
        EXPECT_TRUE(Has(r, Security(26) + k.Threats + Security(30))) << k.Social << ": " << r.substr(0, 600);
    }
}

// A rival is weak when each of its military, economic and nuclear figures
// is at most a tenth of ours and its ambition at most 4.5 (ours: 25, 22
// and 40). A military figure of 2.0 or exactly 2.5 is weak; 3.0 is a
// strength; an ambition of exactly 4.5 is still weak and no strength but
// named in the second list; 5.0 is a strength. A social outcry of 50 takes
// line 23 in place of line 61.
TEST_F(Reports, SecurityCallsARivalWeakBelowATenthOfUs)
{
    const int16_t c = FirstCountryByRelation(false);
    ASSERT_GE(c, 0);
    const std::string lines19to22 = Security(19) + Security(20) + Security(21) + Security(22);
    const std::string weak = Security(7) + Security(8) + Security(9) + Security(10) + Security(11) + lines19to22;
    struct Case {
        double military;
        float ambition;
        std::string want;
        double outcry = 10;
    } cases[] = {
        {2.0, 3.0f, weak + Security(61) + Security(24)},
        {2.5, 3.0f, weak + Security(61) + Security(24)},
        {2.0, 3.0f, weak + Security(23) + Security(24), 50},
        {2.5, 5.0f,
         Security(7) + Security(8) + Security(12) + Security(13) + Security(16) + Security(18) + lines19to22 +
             Security(16) + Security(24)},
        {3.0, 4.5f,
         Security(7) + Security(8) + Security(12) + Security(13) + Security(14) + Security(18) + lines19to22 +
             Security(14) + ", " + Security(16) + Security(24)},
        {2.0, 4.5f, weak + Security(16) + Security(24)},
        {3.0, 3.0f,
         Security(7) + Security(8) + Security(12) + Security(13) + Security(14) + Security(18) + lines19to22 +
             Security(14) + Security(24)},
    };
    for (const Case& k : cases) {
        const double military = k.military;
        TCountryNumbers n = Numbers(c);
        n.Ambition = k.ambition;
        n.SocialOutcry = k.outcry;
        SetNumbers(c, n);
        TCountryRecord r = Country(c);
        r.MilitaryInfluence = military;
        r.EconomicInfluence = 1.0;
        r.NuclearInfluence = 0.0;
        SetCountry(c, r);
        Crt_Srand(4242);
        ASSERT_LE(RelationLevel(US_COUNTRY, c), 3);
        Select(c);
        Crt_Srand(4242);
        const std::string text = Report(REPORT_NATIONAL_SECURITY, 2);
        EXPECT_TRUE(Has(text, k.want)) << military << " " << k.ambition << text.substr(0, 900);
    }
}

TEST_F(Reports, SecurityFigureSheetRoundsAtTheTenth)
{
    TCountryStrategy s = Strategy(5);
    s.SocialThreatAnxiety = 99.96;  // reaches 100 with the 0.05: the sheet's own word
    s.EconomicThreatAnxiety = 45.27; // 45.32, cut: 45.3%
    SetStrategy(5, s);
    Select(5);
    const std::vector<std::string> lines = Lines(Report(REPORT_NATIONAL_SECURITY, 2));
    bool found = false;
    for (const std::string& l : lines)
        if (l.rfind("  Social anxiety", 0) == 0) {
            found = true;
            EXPECT_EQ(l.substr(28, 6), Security(44).substr(0, 6));
            EXPECT_EQ(l.substr(63, 6), " 45.3%") << l;
        }
    EXPECT_TRUE(found);
}

TEST_F(Reports, SecurityRanksTheCountryWithItsOrdinal)
{
    // Ten (then twenty) countries above the selected one, the rest below.
    for (int k : {10, 20}) {
        for (int i = 0; i < NUM_COUNTRIES; ++i) {
            TCountryRecord c = Country(i);
            c.TotalInfluence = i < k ? 5.0 + i : i == 50 ? 1.0 : 0.5;
            SetCountry(i, c);
        }
        Select(50);
        const std::string r = Report(REPORT_NATIONAL_SECURITY, 2);
        const std::string rank = k == 10 ? "11" + Security(70) : "21" + Security(67);
        EXPECT_TRUE(Has(r, "Country50" + Security(58) + rank + Security(59) + "1.000%")) << r;
        // The largest leads, the first of the smallest trails.
        EXPECT_TRUE(Has(r, "Country" + std::to_string(k - 1) + Security(57)));
        EXPECT_TRUE(Has(r, "Country" + std::to_string(k) + Security(60) + "0.5000%"));
    }
}

// The first country but the U.S. at a relation level with the U.S., drawn
// under the reports' seed.
int16_t FirstCountryAtLevel(int16_t level)
{
    for (int16_t i = 0; i < NUM_COUNTRIES; ++i) {
        if (i == US_COUNTRY) continue;
        Crt_Srand(4242);
        if (RelationLevel(US_COUNTRY, i) == level) return i;
    }
    return -1;
}

// An entry of the leader lists: line 74 and the category's line, the name
// written over their first '#'.
std::string LeaderEntry(int category, const std::string& name)
{
    std::string s = Security(74) + Security(category);
    const size_t p = s.find('#');
    if (p + name.size() > s.size()) s.resize(p + name.size(), ' ');
    return s.replace(p, name.size(), name);
}

// Relation level 4 is friendly: the assessment lists threats (lines 25,
// 26), and the country is no hostile member of its region even with the
// region's largest military figure (4.9; the others are at most 3.1).
TEST_F(Reports, SecurityCountsRelationFourAmongFriends)
{
    const int16_t c = FirstCountryAtLevel(4);
    ASSERT_GE(c, 0);
    TCountryRecord rec = Country(c);
    rec.MilitaryInfluence = 4.9;
    SetCountry(c, rec);
    Crt_Srand(4242);
    ASSERT_EQ(RelationLevel(US_COUNTRY, c), 4);
    Select(c);
    Crt_Srand(4242);
    const std::string r = Report(REPORT_NATIONAL_SECURITY, 2);
    EXPECT_TRUE(Has(r, Security(3) + Security(25) + Security(26))) << r.substr(0, 600);
    EXPECT_FALSE(Has(r, LeaderEntry(14, WORLD_CountryNames[c]))) << r;
}

// Ambitious members of the region (region 0: countries 0..9): ambition
// above 4.5, the larger total influence first, an equal one behind the
// member listed before it. Country 3 at exactly 4.5 is left out.
TEST_F(Reports, SecurityListsTheRegionsAmbitiousByInfluence)
{
    for (int i = 0; i < 10; ++i) {
        TCountryNumbers n = Numbers(i);
        n.Ambition = i == 3 ? 4.5f : i == 4 || i == 6 ? 5.0f : i == 8 ? 6.0f : 1.0f;
        SetNumbers(i, n);
        TCountryRecord c = Country(i);
        c.TotalInfluence = i == 3 ? 4.0 : i == 8 ? 3.0 : i == 4 || i == 6 ? 2.0 : 0.5;
        SetCountry(i, c);
    }
    Select(2);
    Crt_Srand(4242);
    const std::string r = Report(REPORT_NATIONAL_SECURITY, 2);
    EXPECT_TRUE(Has(r, LeaderEntry(16, "Country8") + LeaderEntry(16, "Country4") + LeaderEntry(16, "Country6")))
        << r;
    EXPECT_FALSE(Has(r, LeaderEntry(16, "Country3"))) << r;
}

// The bloc's leader: team 1 is led by the U.S., team 2 by country 101
// (bloc = number mod 3); a country of team 0 has no bloc.
TEST_F(Reports, SecurityNamesTheLeaderOfTheCountrysBloc)
{
    const struct {
        int16_t Country;
        std::string Text;
    } cases[] = {{US_COUNTRY, Security(35) + Security(36)},
                 {101, Security(35) + Security(36)},
                 {5, Security(37) + "Country101"},
                 {4, Security(37) + "Country162"},
                 {3, Security(34)}};
    for (const auto& c : cases) {
        Select(c.Country);
        Crt_Srand(4242);
        const std::string r = Report(REPORT_NATIONAL_SECURITY, 2);
        EXPECT_TRUE(Has(r, c.Text)) << c.Country << ": " << r.substr(0, 900);
    }
}

// The figure sheet's percentages from 99.95 on reach 100 with the added
// 0.05 and show line 44's word; 99.94 shows 99.9%. Amounts of thirteen
// digits take line 71 ("Tri").
TEST_F(Reports, SecuritySheetTurnsToItsWordAtAHundredAndToTrillions)
{
    TCountryStrategy s = Strategy(5);
    s.SocialThreatAnxiety = 99.95;
    s.EconomicThreatAnxiety = 99.94;
    SetStrategy(5, s);
    TCountryRecord c = Country(5);
    c.MilitarySpending = 2.5e12;
    SetCountry(5, c);
    Select(5);
    const std::string r = Report(REPORT_NATIONAL_SECURITY, 2);
    bool found = false;
    for (const std::string& l : Lines(r))
        if (l.rfind("  Social anxiety", 0) == 0) {
            found = true;
            EXPECT_EQ(l.substr(28, 6), Security(44).substr(0, 6)) << l;
            EXPECT_EQ(l.substr(63, 6), " 99.9%") << l;
        }
    EXPECT_TRUE(found);
    EXPECT_TRUE(Has(r, "$2.5" + Security(71))) << r;
}

// Equal largest influences: the first country leads. The smallest country
// gets no rank sentence, only the closing line 60.
TEST_F(Reports, SecurityInfluenceTiesGoToTheFirstAndTheSmallestHasNoRank)
{
    for (int i : {3, 9, 60}) {
        TCountryRecord c = Country(i);
        c.TotalInfluence = i == 60 ? 0.01 : 30.0;
        SetCountry(i, c);
    }
    Select(60);
    const std::string r = Report(REPORT_NATIONAL_SECURITY, 2);
    EXPECT_TRUE(Has(r, "Country3" + Security(57))) << r;
    EXPECT_TRUE(Has(r, "Country60" + Security(60))) << r;
    EXPECT_FALSE(Has(r, "Country60" + Security(58))) << r;
}

// The world view ranks the regions by military influence; on equal figures
// the lower region number goes first (regions 3 and 12 at 50, above all).
TEST_F(Reports, SecurityWorldViewKeepsEqualRegionsInNumberOrder)
{
    for (int g : {3, 12}) {
        TRegionRecord rg = Region(g);
        rg.MilitaryInfluenceTotal = 50.0;
        SetRegion(g, rg);
    }
    const std::vector<std::string> lines = Lines(Report(REPORT_NATIONAL_SECURITY, 0));
    auto at = [&](const std::string& name) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(name + " ", 0) == 0) return i;
        return lines.size();
    };
    EXPECT_LT(at("Region3"), at("Region12"));
    EXPECT_LT(at("Region12"), at("Region16"));
    EXPECT_LT(at("Region16"), lines.size());
}

// The region's powers (region 0's is country 0): a member that is not one
// of them gets line 38 and the list; the power itself gets neither line 38
// nor the region's blank list (lines 39, 40).
TEST_F(Reports, SecurityListsTheRegionsPowers)
{
    const std::string list = Security(41) + Security(42) + Security(43) + "         Country0";
    for (int16_t c : {(int16_t)5, (int16_t)0}) {
        Select(c);
        Crt_Srand(4242);
        const std::string r = Report(REPORT_NATIONAL_SECURITY, 2);
        EXPECT_EQ(Has(r, Security(38)), c == 5) << c;
        EXPECT_TRUE(Has(r, list)) << c << ": " << r;
    }
}

// In the regional view the U.S. among its region's powers takes line 49
// (its own style) before its name.
TEST_F(Reports, SecurityMarksTheUSAmongTheRegionsPowers)
{
    Select(US_COUNTRY);
    TRegionRecord g = Region(GameState.CurrentRegion);
    g.RegionalDominantGroup[0] = US_COUNTRY;
    g.RegionalDominantGroup[1] = -1;
    SetRegion(GameState.CurrentRegion, g);
    const std::string r = Report(REPORT_NATIONAL_SECURITY, 1);
    EXPECT_TRUE(Has(r, Security(53) + Security(54) + Security(49) + "Country162")) << r;
}

// In the world view's blocs the U.S. under another leader takes line 49
// (its own style) before its name: country 4 leads team 1 here.
TEST_F(Reports, SecurityMarksTheUSInAnotherLeadersBloc)
{
    uint8_t b[WORLD_REC_BYTES];
    ReadDataRecord(WORLD_FILE, b, 0);
    TWorldRecord w;
    DecodeWorldRecord(b, &w);
    w.TeamLeaders[0] = 4;
    EncodeWorldRecord(&w, b);
    WriteDataRecord(WORLD_FILE, b, 0);
    ReadDataRecord(WORLD_FILE, WORLD_Record, 0);
    Select(5);
    const std::string r = Report(REPORT_NATIONAL_SECURITY, 0);
    EXPECT_TRUE(Has(r, Security(65) + "Country4" + Security(47) + Security(48))) << r;
    EXPECT_TRUE(Has(r, Security(49) + "Country162")) << r;
}

// ---- State --------------------------------------------------------------------------------------

TEST_F(Reports, StateOfTheUSLeavesTheAidFiguresOut)
{
    Select(US_COUNTRY);
    const std::string us = Report(REPORT_STATE, 2);
    Select(5);
    const std::string other = Report(REPORT_STATE, 2);
    EXPECT_EQ(Count(other, "OUR FAIR SHARE"), 2);
    EXPECT_EQ(Count(us, "OUR FAIR SHARE"), 1);
    EXPECT_EQ(us.find('|'), std::string::npos);
    // The mean anxiety is shown once for the U.S., twice for another.
    EXPECT_TRUE(Has(us, "Their mean threat anxiety is")) << us.substr(0, 300);
    EXPECT_FALSE(Has(us, "among our own"));
    EXPECT_TRUE(Has(other, "among our own"));
}

TEST_F(Reports, StateNamesTheLargestAnxietiesAndTheirValues)
{
    TCountryStrategy s = Strategy(5);
    s.SocialThreatAnxiety = s.EconomicThreatAnxiety = s.PoliticalThreatAnxiety = 37.5;
    s.MilitaryThreatAnxiety = s.NuclearThreatAnxiety = 37.5;
    SetStrategy(5, s);
    Select(5);
    std::string r = Report(REPORT_STATE, 0);
    // All equal: the first in order, then the second.
    EXPECT_TRUE(Has(r, State(0) + " (37.5%), then by " + State(1) + " (37.5%)")) << r.substr(0, 400);
    // From 100 on, line 28 stands in the field's place and the text closes up.
    s.MilitaryThreatAnxiety = 250.0;
    SetStrategy(5, s);
    r = Report(REPORT_STATE, 0);
    EXPECT_TRUE(Has(r, State(3) + " (" + State(28) + "), then by " + State(0) + " (37.5%)")) << r.substr(0, 400);
    // Mean (37.5 x 4 + 250) / 5 = 80.0.
    EXPECT_TRUE(Has(r, "is 80.0%, against"));
}

TEST_F(Reports, StateAidOfAKindNotReceivedIsZero)
{
    TCountryStrategy s = Strategy(7);
    s.HumanitarianAidNeed = 0;
    s.EconomicAidNeed = 3.0e7;
    SetStrategy(7, s);
    Select(7);
    const std::vector<std::string> lines = Lines(Report(REPORT_STATE, 0));
    int rows = 0;
    for (const std::string& l : lines) {
        if (l.rfind("  Humanitarian", 0) == 0) {
            ++rows;
            EXPECT_EQ(l.substr(19, 22), "      $0          $0  ") << l;
        }
        // Strategic importance 1.2 (0.5 + 0.1 x (7 mod 9)) of the world's
        // sum less the U.S.'s 0.5: suggested = 6e9 / (sum - 0.5) x 1.2.
        if (l.rfind("  Economic", 0) == 0) {
            ++rows;
            double sum = 0;
            for (int i = 0; i < NUM_COUNTRIES; ++i) sum += (float)(0.5 + 0.1 * (i % 9));
            const double suggested = 6.0e9 / (sum - (float)(0.5 + 0.1 * (162 % 9))) * (float)(0.5 + 0.1 * 7);
            EXPECT_EQ(l.substr(19, 10), " $30.0 Mil") << l;
            EXPECT_EQ(l.substr(31, 10), MoneyFieldText(suggested)) << l;
        }
    }
    EXPECT_EQ(rows, 2);
}

// The two lines of an aid kind's places in the State report's ranking of
// our bloc's receivers.
std::vector<std::string> AidPlaces(const std::vector<std::string>& lines, const std::string& kind)
{
    std::vector<std::string> places;
    for (size_t i = 0; i + 2 < lines.size(); ++i)
        if (lines[i].rfind(kind, 0) == 0 && lines[i].size() < kind.size() + 3)
            for (size_t k = 1; k <= 2; ++k) places.push_back(lines[i + k]);
    return places;
}


// The aid ranking of our bloc (team 1: the U.S. and the countries whose
// number leaves 1 when divided by 3, 1 .. 172). A candidate whose key
// passes the best's makes the best the second; one whose key equals the
// best's takes the second place. Only the U.S. receives military aid (the
// others' numbers are not multiples of 6): it leads and Country1, the
// first, follows it. Nobody receives intelligence or nuclear aid: every key
// is 0, Country1 stays the best and the last candidate, 172, is second.
TEST_F(Reports, StateRanksOurBlocsAidReceiversWithTiesToTheLast)
{
    Select(5);
    const std::vector<std::string> lines = Lines(Report(REPORT_STATE, 0));
    auto places = [&](const std::string& kind) {
        std::vector<std::string> names;
        for (const std::string& l : AidPlaces(lines, kind)) names.push_back(l.substr(0, 22));
        return names;
    };
    const std::vector<std::string> military = places("Military"), intelligence = places("Intelligence"),
                                   nuclear = places("Nuclear");
    const std::string first = "  Country1            ", last = "  Country172          ";
    EXPECT_EQ(military, (std::vector<std::string>{"  Country162          ", first}));
    EXPECT_EQ(intelligence, (std::vector<std::string>{first, last}));
    EXPECT_EQ(nuclear, (std::vector<std::string>{first, last}));
}

// Anxieties and the social outcry of exactly 100 already show line 28 (the
// mean of five 100s too); all equal, Social is the largest, Economic next.
TEST_F(Reports, StateShowsItsWordFromExactlyAHundred)
{
    TCountryStrategy s = Strategy(5);
    s.SocialThreatAnxiety = s.EconomicThreatAnxiety = s.PoliticalThreatAnxiety = 100.0;
    s.MilitaryThreatAnxiety = s.NuclearThreatAnxiety = 100.0;
    SetStrategy(5, s);
    TCountryNumbers n = Numbers(5);
    n.SocialOutcry = 100.0;
    SetNumbers(5, n);
    Select(5);
    const std::string r = Report(REPORT_STATE, 0);
    EXPECT_TRUE(Has(r, "is " + State(28) + ", against")) << r.substr(0, 400);
    EXPECT_TRUE(Has(r, State(0) + " (" + State(28) + "), then by " + State(1) + " (" + State(28) + ")"))
        << r.substr(0, 400);
    EXPECT_EQ(Count(r, State(28)), 4) << r.substr(0, 600);
    // A total influence of exactly 100 stands in its five columns as " 100%".
    auto standing = [](const std::string& text) {
        for (const std::string& l : Lines(text))
            if (l.rfind("Country5 ", 0) == 0) return l;
        return std::string();
    };
    const std::string before = standing(r);
    const size_t col = before.find(" 0.8%");
    ASSERT_NE(col, std::string::npos) << before;
    TCountryRecord c = Country(5);
    c.TotalInfluence = 100.0;
    SetCountry(5, c);
    Select(5);
    EXPECT_EQ(standing(Report(REPORT_STATE, 0)).substr(col, 5), " 100%");
}

// Another country's mean anxiety is set against ours; the U.S.'s own
// report gives its mean once. Country 5: (15 + 30 + 55 + 60 + 25) / 5 = 37;
// the U.S.: (22 + 21 + 29 + 37 + 26) / 5 = 27, its largest military 37.0,
// then political 29.0.
TEST_F(Reports, StateSetsTheMeanAnxietyAgainstOurs)
{
    Select(5);
    EXPECT_TRUE(Has(Report(REPORT_STATE, 0), "Their mean threat anxiety is 37.0%, against 27.0% among our own."));
    Select(US_COUNTRY);
    const std::string us = Report(REPORT_STATE, 0);
    EXPECT_TRUE(Has(us, "Their mean threat anxiety is 27.0%")) << us.substr(0, 400);
    EXPECT_TRUE(Has(us, State(3) + " (37.0%), then by " + State(2) + " (29.0%)")) << us.substr(0, 400);
}

// A member of our bloc with a total influence of exactly 0.01 is still a
// candidate of the aid ranking: country 4 (bloc 1) with military aid of
// $120 Mil on a GNP of $100,000 leads the U.S. (the only other receiver).
// Nobody receives intelligence aid: Country1 leads it with $0 and is
// suggested $0.
TEST_F(Reports, StateAidRankingTakesInfluenceFromAHundredthAndSuggestsNothingForNoAid)
{
    TCountryRecord c = Country(4);
    c.TotalInfluence = 0.01;
    c.GNP = 1.0;
    SetCountry(4, c);
    TCountryStrategy s = Strategy(4);
    s.MilitaryAidNeed = 1.2e8;
    SetStrategy(4, s);
    Select(5);
    const std::vector<std::string> lines = Lines(Report(REPORT_STATE, 0));
    const std::vector<std::string> military = AidPlaces(lines, "Military"), intelligence = AidPlaces(lines, "Intelligence");
    ASSERT_EQ(military.size(), 2u);
    EXPECT_EQ(military[0].substr(0, 22), "  Country4            ");
    EXPECT_EQ(military[1].substr(0, 22), "  Country162          ");
    ASSERT_EQ(intelligence.size(), 2u);
    EXPECT_TRUE(Has(intelligence[0], "  Country1 ") && Has(intelligence[0], "$0          $0")) << intelligence[0];
}

// The country view names the relation level with its line: level 7 is line
// 18.
TEST_F(Reports, StateNamesTheHighestRelationLevel)
{
    const int16_t c = FirstCountryAtLevel(7);
    ASSERT_GE(c, 0);
    Select(c);
    Crt_Srand(4242);
    const std::string r = Report(REPORT_STATE, 2);
    EXPECT_TRUE(Has(r, "7" + State(11) + State(18))) << r;
}

// A bloc byte with its high bit set names the same team: 0x82 is team 2,
// led by country 101, as bloc 2 is.
TEST_F(Reports, StateTeamLeaderIgnoresTheBlocsHighBit)
{
    Select(5);
    const std::string plain = Report(REPORT_STATE, 2);
    TCountryRecord c = Country(5);
    c.Bloc = 0x82;
    SetCountry(5, c);
    Select(5);
    const std::string high = Report(REPORT_STATE, 2);
    EXPECT_TRUE(Has(plain, "Country101")) << plain;
    EXPECT_EQ(high, plain);
}

// The regional view ranks the members by strategic importance (0.5 + 0.1 x
// (i mod 9) for countries 0..9), equal ones in member order: 0 before 9.
// The world view ranks the regions by their members' sum: region 0's
// members at 9.0 and every other country at 0.5 put region 0 first.
TEST_F(Reports, StateRanksMembersAndRegionsByImportance)
{
    Select(5);
    std::vector<std::string> lines = Lines(Report(REPORT_STATE, 1));
    size_t i = 0;
    while (i < lines.size() && lines[i] != "MEMBERS OF THE REGION") ++i;
    ASSERT_LT(i + 10, lines.size());
    const char* order[10] = {"Country8 ", "Country7 ", "Country6 ", "Country5 ", "Country4 ",
                             "Country3 ", "Country2 ", "Country1 ", "Country0 ", "Country9 "};
    for (int k = 0; k < 10; ++k) EXPECT_EQ(lines[i + 1 + k].rfind(order[k], 0), 0u) << lines[i + 1 + k];
    for (int c = 0; c < NUM_COUNTRIES; ++c) {
        TCountryRecord rec = Country(c);
        rec.StrategicImportance = c < 10 ? 9.0f : 0.5f;
        SetCountry(c, rec);
    }
    Select(5);
    std::vector<std::string> regions;
    for (const std::string& l : Lines(Report(REPORT_STATE, 0)))
        if (l.rfind("Region", 0) == 0) regions.push_back(l);
    // The selected country's region line, then the table.
    ASSERT_EQ(regions.size(), 1u + NUM_REGIONS);
    EXPECT_EQ(regions[1].rfind("Region0 ", 0), 0u) << regions[1];
    EXPECT_TRUE(Has(regions[1], " 90.0 ")) << regions[1];
}

// ---- Defense ------------------------------------------------------------------------------------

TEST_F(Reports, DefenseRanksTheCountryInItsRegion)
{
    // Region 0 holds countries 0..9; military influence 0.2 + 0.1 x
    // ((13 i) mod 30): country 6 has 1.0, the best of them; 2 has 2.8.
    Select(2);
    std::string r = Report(REPORT_DEFENSE, 1);
    // Ratings of 0..9: 0.2 1.5 2.8 1.1 2.4 0.7 2.0 0.3 1.6 2.9: country 2 is
    // second; spending (1 + (17 i) mod 90) million, 1 18 35 52 69 86 14 30
    // 47 64: 35 is sixth; manpower grows with the number: eighth.
    EXPECT_TRUE(Has(r, "Country2 ranks  2 of 10 in its region in military rating,  6 in military spending and  8 in manpower."))
        << r.substr(0, 600);
    // The best of its region is first.
    TCountryRecord c = Country(2);
    c.MilitaryInfluence = 3.0;
    SetCountry(2, c);
    r = Report(REPORT_DEFENSE, 1);
    EXPECT_TRUE(Has(r, "Country2 ranks  1 of 10")) << r.substr(0, 600);
}

// A rank counts the members strictly below: country 2 tied with country 9
// for the best rating has 8 below it and ranks 10 - 8 = 2, and so does
// country 9; tied with country 0 for the worst it has none below, 10.
TEST_F(Reports, DefenseRanksCountriesTiedWithOthersTogetherBelow)
{
    const double best = Country(9).MilitaryInfluence, worst = Country(0).MilitaryInfluence;
    TCountryRecord c = Country(2);
    c.MilitaryInfluence = best;
    SetCountry(2, c);
    Select(2);
    std::string r = Report(REPORT_DEFENSE, 1);
    EXPECT_TRUE(Has(r, "Country2 ranks  2 of 10 in its region in military rating")) << r.substr(0, 600);
    Select(9);
    r = Report(REPORT_DEFENSE, 1);
    EXPECT_TRUE(Has(r, "Country9 ranks  2 of 10 in its region in military rating")) << r.substr(0, 600);
    c.MilitaryInfluence = worst;
    SetCountry(2, c);
    Select(2);
    r = Report(REPORT_DEFENSE, 1);
    EXPECT_TRUE(Has(r, "Country2 ranks 10 of 10 in its region in military rating")) << r.substr(0, 600);
    Select(0);
    r = Report(REPORT_DEFENSE, 1);
    EXPECT_TRUE(Has(r, "Country0 ranks 10 of 10 in its region in military rating")) << r.substr(0, 600);
}

// In the country overview the Defense build sums the selected country's
// military aid (asset values 45..59) and nuclear aid (60..74), in millions:
// 15 x 7 = 105 gives "$105 Mil", 15 x 3 = 45 gives "$45.0 Mil".
TEST_F(Reports, DefenseSumsTheCountrysMilitaryAndNuclearAid)
{
    TCountryAssets a = Assets(5);
    for (int k = 0; k < NUM_MAJOR_POWERS; ++k) {
        a.Aid[AID_INTELLIGENCE][k] = 0;
        a.Aid[AID_MILITARY][k] = 7;
        a.Aid[AID_NUCLEAR][k] = 3;
        a.EspionageSpent[k] = 0;
    }
    SetAssets(5, a);
    const std::string r = Report(REPORT_DEFENSE, 2);
    EXPECT_TRUE(Has(r, "$105 Mil")) << r;
    EXPECT_TRUE(Has(r, "$45.0 Mil")) << r;
}

TEST_F(Reports, DefenseComparesSpendingPerSoldierWithOurs)
{
    // Equal spending per soldier: line 1, our figure first.
    TCountryRecord c = Country(5);
    TCountryNumbers n = Numbers(5);
    c.MilitarySpending = 2.9e11;
    n.Manpower = 20000 + 1500 * 162;
    SetCountry(5, c);
    SetNumbers(5, n);
    Select(5);
    const std::string r = Report(REPORT_DEFENSE, 2);
    const std::string perSoldier = InsertMoneyTextOf(2.9e11 / (20000.0 + 1500.0 * 162));
    std::string line1 = Defense(1);
    line1.replace(line1.find('&'), 1, perSoldier);
    line1.replace(line1.find('&'), 1, perSoldier);
    EXPECT_TRUE(Has(r, line1)) << r.substr(0, 500);
    Select(US_COUNTRY);
    const std::string us = Report(REPORT_DEFENSE, 2);
    EXPECT_TRUE(Has(us, "OUR OWN FORCES: Country162"));
    EXPECT_TRUE(Has(us, "We have 263,000 men under arms and spend $1.1 Mil on each of them.")) << us.substr(0, 400);
}

TEST_F(Reports, DefenseListsConflictsAndTroopsAbroad)
{
    GameState.GameSeconds = 30 * 86400;
    const uint32_t now = uint32_t(GAME_EPOCH + GameState.GameSeconds);
    SaveConflictFile({
        TConflictRec{1, 0, 40, 41, now - 86400, 0},  // a war of three participants
        TConflictRec{1, 1, 40, 40, now - 86400, 0},
        TConflictRec{0, 2, 40, 42, now - 86400, 0},
        TConflictRec{1, 0, 50, 51, now + 86400, 0},  // not begun yet
        TConflictRec{0, 0, 60, 61, now - 86400, 0},  // over
    });
    SaveTroopFile({
        TTroopRec{0, 101, 30, 500, 400, 0, 0, 0},
        TTroopRec{0, 101, 31, 1234567, 2000000, 3000, 0, 0},
        TTroopRec{RECORD_ENDED, 102, 32, 9000, 0, 0, 0, 0}, // deleted: not a deployment
        TTroopRec{0, 5, 33, 9000, 0, 0, 0, 0},              // not a major power
    });
    const std::string r = Report(REPORT_DEFENSE, 0);
    EXPECT_EQ(Count(r, "Conflict started on"), 1);
    EXPECT_TRUE(Has(r, "@mY\"Country40\"  Conflict started on Sat Jan 30 09:00:00 1993," + Defense(49) +
                           "@mS                  Country41 is " + Defense(50) +
                           "@mS                  Country40 is " + Defense(51) +
                           "@mS                  Country42 is " + Defense(51)))
        << r;
    EXPECT_TRUE(Has(r, Defense(7) + "        " + std::string(47, '-') + "(1)"));
    const std::vector<std::string> lines = Lines(r);
    std::vector<std::string> troops;
    for (const std::string& l : lines)
        if (l.find("Country30") != std::string::npos || l.find("Country31") != std::string::npos ||
            l.find("Country32") != std::string::npos || l.find("Country33") != std::string::npos)
            troops.push_back(l);
    ASSERT_EQ(troops.size(), 2u) << r;
    // Owner, location, strength, build-to (only when above), dead (only above 0).
    EXPECT_EQ(troops[0].substr(0, 62), "Country101          Country30             .500                ");
    EXPECT_EQ(troops[1].substr(0, 62), "                    Country31            1,235   2,000       3");
    EXPECT_TRUE(Has(r, Defense(7) + Defense(7)));
}

// Ties in spending and manpower rank together below, as ratings do:
// country 2 at country 9's spending ($64 Mil) has six members below it
// (1, 18, 52, 13, 30, 47) and ranks 4; at its manpower (33,500) eight
// below, rank 2.
TEST_F(Reports, DefenseRanksSpendingAndManpowerTiesTogetherBelow)
{
    TCountryRecord c = Country(2);
    c.MilitarySpending = Country(9).MilitarySpending;
    SetCountry(2, c);
    TCountryNumbers n = Numbers(2);
    n.Manpower = Numbers(9).Manpower;
    SetNumbers(2, n);
    Select(2);
    const std::string r = Report(REPORT_DEFENSE, 1);
    EXPECT_TRUE(Has(r, "Country2 ranks  2 of 10 in its region in military rating,  4 in military spending and  2 in "
                       "manpower."))
        << r.substr(0, 600);
}

// Line 3 ("not") only for a country outside the ten of the highest rating:
// country 5 at 20.0 is second to the U.S.; country 6 (2.0) is below the
// six at 3.1 and the three first at 3.0.
TEST_F(Reports, DefenseSaysNotOnlyOutsideTheTenStrongest)
{
    TCountryRecord c = Country(5);
    c.MilitaryInfluence = 20.0;
    SetCountry(5, c);
    const std::string tenth = Defense(3) + " one of the world's ten strongest";
    for (int16_t country : {(int16_t)5, (int16_t)6}) {
        Select(country);
        const std::string r = Report(REPORT_DEFENSE, 0);
        EXPECT_EQ(Has(r, "Country" + std::to_string(country) + " is") && Has(r, tenth), country == 6)
            << r.substr(0, 600);
    }
}

// A conflict that starts this very second is listed; one a second later
// is not yet. A target equal to the troops' strength leaves its field blank.
TEST_F(Reports, DefenseListsAConflictStartingNowAndATargetOnlyAboveStrength)
{
    GameState.GameSeconds = 30 * 86400;
    const uint32_t now = uint32_t(GAME_EPOCH + GameState.GameSeconds);
    SaveConflictFile({TConflictRec{1, 0, 40, 41, now, 0}, TConflictRec{1, 0, 50, 51, now + 1, 0}});
    SaveTroopFile({TTroopRec{0, 101, 30, 500, 500, 0, 0, 0}});
    const std::string r = Report(REPORT_DEFENSE, 0);
    EXPECT_EQ(Count(r, "Conflict started on"), 1) << r;
    EXPECT_TRUE(Has(r, "@mY\"Country40\"  Conflict started on")) << r;
    bool found = false;
    for (const std::string& l : Lines(r))
        if (Has(l, "Country30")) {
            found = true;
            EXPECT_EQ(l.substr(0, 62), "Country101          Country30             .500                ") << l;
        }
    EXPECT_TRUE(found);
}

// The nuclear weapons level's name (lines 23..29 for 6..0) and second word
// (lines 30..35 for 6, 5, 3, 2, 1, 0; none for 4), in the selected
// country's column.
TEST_F(Reports, DefenseNamesEveryNuclearLevel)
{
    const struct {
        int16_t Level;
        int Name, Word;
    } cases[] = {{6, 23, 30}, {5, 24, 31}, {4, 25, -1}, {3, 26, 32}, {2, 27, 33}, {1, 28, 34}, {0, 29, 35}};
    for (const auto& c : cases) {
        TCountryRecord rec = Country(5);
        rec.NuclearWeaponsLevel = c.Level;
        SetCountry(5, rec);
        Select(5);
        const std::vector<std::string> lines = Lines(Report(REPORT_DEFENSE, 2));
        size_t i = 0;
        while (i + 1 < lines.size() && lines[i].rfind("  Weapons ", 0) != 0) ++i;
        ASSERT_LT(i + 1, lines.size());
        const std::string word = c.Word < 0 ? std::string() : Defense(c.Word);
        EXPECT_EQ(lines[i].substr(22, 9), FixedWidth(Defense(c.Name), 9)) << c.Level << ": " << lines[i];
        EXPECT_EQ(lines[i + 1].substr(22, 9), FixedWidth(word, 9)) << c.Level << ": " << lines[i + 1];
    }
}

// The region's members by military rating, largest first (ratings of 0..9:
// 0.2 1.5 2.8 1.1 2.4 0.7 2.0 0.3 1.6 2.9, of 15.5 in all: country 9 has
// 18.7%); the nuclear share is of the region's nuclear total, the 1.5 each
// of countries 0 and 7: 50.0% each.
TEST_F(Reports, DefenseRegionalViewRanksMembersByRating)
{
    Select(5);
    const std::vector<std::string> lines = Lines(Report(REPORT_DEFENSE, 1));
    size_t i = 0;
    while (i < lines.size() && lines[i] != "MEMBERS OF THE REGION") ++i;
    const char* order[10] = {"Country9", "Country2", "Country4", "Country6", "Country8",
                             "Country1", "Country3", "Country5", "Country7", "Country0"};
    ASSERT_LT(i + 10, lines.size());
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(lines[i + 1 + k].substr(0, lines[i + 1 + k].find(' ')), order[k]) << lines[i + 1 + k];
    EXPECT_TRUE(Has(lines[i + 1], "18.7%")) << lines[i + 1];
    EXPECT_TRUE(Has(lines[i + 9], " 50.0% ")) << lines[i + 9];
    EXPECT_TRUE(Has(lines[i + 10], " 50.0% ")) << lines[i + 10];
}

// The region's spending per soldier is its spending over its manpower:
// region 0 spends 1 + 18 + 35 + 52 + 69 + 86 + 13 + 30 + 47 + 64 = $415 Mil
// on a manpower of 1,000,000: $415.
TEST_F(Reports, DefenseRegionsSpendingPerSoldierIsItsSpendingOverItsManpower)
{
    Select(5);
    int rows = 0;
    for (const std::string& l : Lines(Report(REPORT_DEFENSE, 2)))
        if (l.rfind("  Per soldier", 0) == 0) {
            ++rows;
            EXPECT_EQ(l.substr(33, 5), "$415 ") << l;
        }
    EXPECT_EQ(rows, 1);
}

// The world view ranks the regions by their members' summed rating: with
// region 0's ten members at 9.0 (90.0 in all) and every other country but
// the U.S. at 0.5, region 0 leads the table.
TEST_F(Reports, DefenseWorldViewRanksRegionsByTheirRating)
{
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        if (i == US_COUNTRY) continue;
        TCountryRecord c = Country(i);
        c.MilitaryInfluence = i < 10 ? 9.0 : 0.5;
        SetCountry(i, c);
    }
    Select(5);
    std::vector<std::string> regions;
    for (const std::string& l : Lines(Report(REPORT_DEFENSE, 0)))
        if (l.rfind("Region", 0) == 0) regions.push_back(l);
    // The selected country's region line, then the table.
    ASSERT_GE(regions.size(), 2u + NUM_REGIONS - 1);
    EXPECT_EQ(regions[1].substr(0, 27), "Region0               90.0%") << regions[1];
}

// ---- Intelligence ------------------------------------------------------------------------------

TEST_F(Reports, IntelligenceGradesTheAmbition)
{
    struct Case {
        float Ambition;
        int Grade;
        std::string Remark;
    } cases[] = {{5.0f, 1, Intel(7)}, {4.0f, 2, " "}, {4.5f, 1, " "}, {0.0f, 6, Intel(8)}, {5.5f, 0, Intel(7)},
                 // Above 3, 2 and 1 the grades 2, 3 and 4; at each the next one down.
                 {3.25f, 2, Intel(8)}, {3.0f, 3, Intel(8)}, {2.25f, 3, Intel(8)}, {2.0f, 4, Intel(8)},
                 {1.25f, 4, Intel(8)}, {1.0f, 5, Intel(8)}, {0.25f, 5, Intel(8)}};
    for (const Case& c : cases) {
        TCountryNumbers n = Numbers(5);
        n.Ambition = c.Ambition;
        SetNumbers(5, n);
        Select(5);
        const std::string r = Report(REPORT_CIA, 2);
        std::string remark = Intel(10), closing = Intel(11);
        remark.replace(remark.find('&'), 1, c.Remark);
        closing.replace(closing.find('&'), 1, "Country5");
        EXPECT_TRUE(Has(r, "on a scale of six." + Intel(c.Grade) + Intel(9) + remark + closing))
            << c.Ambition << r.substr(0, 300);
    }
}

// The selected country's line under the threat anxieties is in the U.S.'s
// style (U) for the U.S., in the selected country's (Y) for any other, in
// every view.
TEST_F(Reports, IntelligenceShowsTheSelectedCountrysLineInItsOwnStyle)
{
    for (int16_t view = 0; view <= 2; ++view)
        for (int16_t c : {(int16_t)US_COUNTRY, (int16_t)5}) {
            Select(c);
            const std::string want = std::string(c == US_COUNTRY ? "NUCLEAR@mU" : "NUCLEAR@mY") +
                                     ReportCountryName(c) + " ";
            EXPECT_TRUE(Has(Report(REPORT_CIA, view), want)) << "view " << view << ": " << want;
        }
}

TEST_F(Reports, IntelligenceSeesComingActionsInTheirWindows)
{
    // The U.S. spends 500 on espionage in country 20 (its slot 0), above the
    // threshold (1 + total influence) x 100 for every country here.
    TCountryAssets a = Assets(20);
    a.EspionageSpent[0] = 500;
    SetAssets(20, a);
    auto queue = [](std::initializer_list<TQueueRec> entries) {
        QSTUFF_QueueCount = 0;
        for (TQueueRec q : entries) QSTUFF_Queue[QSTUFF_QueueCount++] = q;
    };
    TQueueRec attack40 = Entry(ET_COUNTRY_ACTION, ACT_ATTACK, 20, 21, 40 * 86400);
    TQueueRec attack2 = Entry(ET_COUNTRY_ACTION, ACT_ATTACK, 20, 22, 2 * 86400);
    attack2.oldambition = 7.5f;
    attack2.oldethic = -0.5f;
    TQueueRec past = Entry(ET_COUNTRY_ACTION, ACT_ATTACK, 20, 23, 0);
    past.timevalue -= 3600;
    TQueueRec done = Entry(ET_COUNTRY_ACTION, ACT_SABOTAGE, 20, 24, 86400);
    done.RecordStatus = RS_OCCURRED;
    queue({attack40, attack2, past, done});
    const std::string r = Report(REPORT_CIA, 0);
    EXPECT_FALSE(Has(r, "Country21")) << "an attack 40 days ahead is outside every window";
    EXPECT_FALSE(Has(r, "Country23")) << "an entry whose time has passed";
    EXPECT_FALSE(Has(r, "Country24")) << "an entry that is not pending";
    // Known in detail, with the entry's own figures clamped in the queue.
    EXPECT_TRUE(Has(r, "On Jan  3, 1993, ")) << r.substr(0, 600);
    EXPECT_TRUE(Has(r, " Country20 will " + Intel(23) + " Country22 unless the original Country20 ambition of 6.0 is "
                        "lowered, and/or their ethic of -1.00 increases."))
        << r.substr(0, 600);
    EXPECT_EQ(QSTUFF_Queue[1].oldambition, 6.0f);
    EXPECT_EQ(QSTUFF_Queue[1].oldethic, -1.0f);
    EXPECT_EQ(QSTUFF_Queue[0].oldambition, 3.0f) << "an entry not reported is left alone";
}

// Without enough espionage: one sentence per country, however many of its
// entries are seen (the windows of notice: below); nothing to report: line 30.
TEST_F(Reports, IntelligenceNamesSuspicionOncePerCountry)
{
    QSTUFF_QueueCount = 0;
    QSTUFF_Queue[QSTUFF_QueueCount++] = Entry(ET_COUNTRY_ACTION, ACT_SABOTAGE, 30, 31, 5 * 86400);
    QSTUFF_Queue[QSTUFF_QueueCount++] = Entry(ET_COUNTRY_ACTION, ACT_ASSASSINATE_LEADER, 30, 32, 6 * 86400);
    std::string r = Report(REPORT_CIA, 0);
    EXPECT_EQ(Count(r, "There is suspicious activity in Country30" + Intel(12)), 1) << r.substr(0, 600);
    QSTUFF_QueueCount = 0;
    r = Report(REPORT_CIA, 0);
    EXPECT_TRUE(Has(r, Intel(30)));
}

// A warning is known in detail when our espionage in the country is above
// 100 (at 100 it is only suspicious activity), within a window of 45 to 90
// days: 20 days ahead always, 100 days ahead never. Level 3 names line 28.
TEST_F(Reports, IntelligenceReadsAWarningAboveAHundredOfEspionage)
{
    for (uint32_t spent : {100u, 101u}) {
        TCountryAssets a = Assets(20);
        a.EspionageSpent[0] = spent;
        SetAssets(20, a);
        QSTUFF_QueueCount = 0;
        QSTUFF_Queue[QSTUFF_QueueCount++] = Entry(ET_WARNING, 3, 20, 20, 20 * 86400);
        QSTUFF_Queue[QSTUFF_QueueCount++] = Entry(ET_WARNING, 2, 21, 21, 100 * 86400);
        const std::string r = Report(REPORT_CIA, 0);
        EXPECT_FALSE(Has(r, "Country21")) << spent;
        if (spent == 100) {
            EXPECT_TRUE(Has(r, "There is suspicious activity in Country20" + Intel(12))) << r.substr(0, 600);
            EXPECT_FALSE(Has(r, "Warning..."));
        } else {
            EXPECT_TRUE(Has(r, Intel(14) + "Warning...Country20, on Jan 21, 1993, will ")) << r.substr(0, 600);
            EXPECT_TRUE(Has(r, " be performing " + Intel(28) + " buildup.")) << r.substr(0, 600);
            EXPECT_FALSE(Has(r, "suspicious activity"));
        }
    }
}

TEST_F(Reports, IntelligenceShowsAnAnxietyOfExactlyAHundredAsSuch)
{
    TCountryStrategy s = Strategy(5);
    s.SocialThreatAnxiety = 100.0;
    s.EconomicThreatAnxiety = 99.96;
    SetStrategy(5, s);
    Select(5);
    for (const std::string& l : Lines(Report(REPORT_CIA, 2)))
        if (l.rfind("Country5 ", 0) == 0 && l.size() > 40) {
            EXPECT_EQ(l.substr(29, 4), "100%") << l;
            EXPECT_EQ(l.substr(36, 5), "99.9%") << l;
        }
}

// Every entry the report reads has its window of notice, and is seen from a
// second after now up to exactly the window ahead: not when due this very
// second (it is not coming any more) nor an hour past, not a second beyond
// the window. Fixed windows: an envoy, a sabotage and an assassination 30
// days, arms to the rebels 15, peace talks 120. Drawn for every entry, in
// the queue's order: a coup 1..30 days, a surgical strike 1..7, an attack
// 3..30, a warning 45..90; over many seeds the drawn window and nothing else
// decides, and what lies within the shortest window is always seen.
// Without espionage an entry is seen as suspicious activity of its actor
// (countries 30 to 38, one entry each). With espionage of 500 in country 20
// (above its threshold) an entry alone in the queue is told in detail, its
// window the report's first draw and its source words (lines 34..38; a
// warning's lines 40..42) the next; now is 09:00 on 1 January 1993, local
// time. Nothing seen: line 30.
TEST_F(Reports, IntelligenceSeesEachEntryUpToItsWindowOfNotice)
{
    const uint32_t day = 86400;
    const std::string tail = " Country22 unless the original Country20 ambition of 3.0 is lowered, and/or their ethic of "
                             "3.00 increases.";
    const struct {
        const char* What;
        int16_t Type, Code, Lo, Hi; // the window's days: Lo = Hi a fixed one
        const char *LoDate, *HiDate; // the dates Lo and Hi days ahead
        std::string Detail;          // what a detailed action's sentence says after the actor
    } kinds[] = {
        {"envoy", ET_COUNTRY_ACTION, ACT_DIPLOMATIC_ENVOY, 30, 30, "Jan 31, 1993", "Jan 31, 1993",
         " Country20 will " + Intel(15) + " Country22."},
        {"arms to the rebels", ET_COUNTRY_ACTION, ACT_ARMS_TO_REBELS, 15, 15, "Jan 16, 1993", "Jan 16, 1993",
         " Country20 will " + Intel(20) + tail},
        {"sabotage", ET_COUNTRY_ACTION, ACT_SABOTAGE, 30, 30, "Jan 31, 1993", "Jan 31, 1993",
         " Country20 will " + Intel(16) + tail},
        {"assassination", ET_COUNTRY_ACTION, ACT_ASSASSINATE_LEADER, 30, 30, "Jan 31, 1993", "Jan 31, 1993",
         " Country20 will " + Intel(18) + tail},
        {"peace talks", ET_COUNTRY_ACTION, ACT_NEGOTIATE_PEACE, 120, 120, "May  1, 1993", "May  1, 1993",
         " Country20 will " + Intel(19) +
             " Country22 unless the original Country20 ambition of 3.0 is raised, and/or their ethic of 3.00 "
             "decreases."},
        {"coup", ET_COUNTRY_ACTION, ACT_COUP, 1, 30, "Jan  2, 1993", "Jan 31, 1993",
         " Country20 will " + Intel(17) + tail},
        {"surgical strike", ET_COUNTRY_ACTION, ACT_SURGICAL_STRIKE, 1, 7, "Jan  2, 1993", "Jan  8, 1993",
         " Country20 will " + Intel(22) + tail},
        {"attack", ET_COUNTRY_ACTION, ACT_ATTACK, 3, 30, "Jan  4, 1993", "Jan 31, 1993",
         " Country20 will invade" + tail},
        {"warning of level 2", ET_WARNING, 2, 45, 90, "Feb 15, 1993", "Apr  1, 1993", ""},
    };
    auto ahead = [](TQueueRec q, int64_t seconds) {
        q.timevalue = (uint32_t)((int64_t)q.timevalue - 3600 + seconds);
        return q;
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.What);
        const bool drawn = k.Lo != k.Hi;
        // Without espionage: nine entries, each its own actor, each its own
        // window.
        for (uint32_t seed = 1; seed <= (drawn ? 100u : 1u); ++seed) {
            Crt_Srand(seed);
            int64_t window[9];
            for (int64_t& w : window) w = (drawn ? RandomRange(k.Lo, k.Hi) : k.Lo) * int64_t(day);
            const int64_t at[9] = {0,          1,                 k.Lo * int64_t(day), k.Lo * int64_t(day) + 1,
                                   20 * day,   window[5],         window[6] + 1,       -3600,
                                   (k.Hi + 10) * int64_t(day)};
            QSTUFF_QueueCount = 0;
            for (int i = 0; i < 9; ++i)
                QSTUFF_Queue[QSTUFF_QueueCount++] = ahead(Entry(k.Type, k.Code, 30 + i, 40), at[i]);
            Crt_Srand(seed);
            const std::string r = Report(REPORT_CIA, 0);
            for (int i = 0; i < 9; ++i)
                EXPECT_EQ(Has(r, "There is suspicious activity in Country" + std::to_string(30 + i) + Intel(12)),
                          at[i] > 0 && at[i] <= window[i])
                    << "seed " << seed << ", " << at[i] << " s ahead, window " << window[i] / day << " days";
        }
        // In detail, alone in the queue: the window drawn as the row says.
        TCountryAssets a = Assets(20);
        a.EspionageSpent[0] = 500;
        SetAssets(20, a);
        const struct {
            int16_t Window;
            int64_t Ahead;
            const char* Date; // nullptr: not seen
        } rows[] = {
            {k.Lo, 0, nullptr},
            {k.Lo, 1, "Jan  1, 1993"},
            {k.Lo, k.Lo * int64_t(day), k.LoDate},
            {k.Lo, k.Lo * int64_t(day) + 1, nullptr},
            {k.Hi, k.Lo * int64_t(day) + 1, drawn ? k.LoDate : nullptr},
            {k.Hi, k.Hi * int64_t(day), k.HiDate},
            {k.Hi, k.Hi * int64_t(day) + 1, nullptr},
            {k.Hi, (k.Hi + 1) * int64_t(day), nullptr},
        };
        for (const auto& row : rows) {
            uint32_t seed = 1;
            while (drawn) {
                Crt_Srand(seed);
                if (RandomRange(k.Lo, k.Hi) == row.Window) break;
                ++seed;
            }
            Crt_Srand(seed);
            if (drawn) RandomRange(k.Lo, k.Hi);
            const int16_t source = k.Type == ET_WARNING ? RandomRange(0, 2) : RandomRange(0, 4);
            QSTUFF_QueueCount = 0;
            QSTUFF_Queue[QSTUFF_QueueCount++] =
                ahead(Entry(k.Type, k.Code, 20, k.Type == ET_WARNING ? 20 : 22), row.Ahead);
            Crt_Srand(seed);
            const std::vector<std::string> lines = Lines(Report(REPORT_CIA, 0));
            std::string want = "    -  We see no sign of coming trouble."; // line 30
            if (row.Date && k.Type == ET_WARNING)
                want = std::string("    -  Warning...Country20, on ") + row.Date + ", will " + Intel(40 + source) +
                       " be performing " + Intel(27) + " buildup.";
            else if (row.Date)
                want = std::string("    -  On ") + row.Date + ", " + Intel(34 + source) + k.Detail;
            EXPECT_EQ(std::count(lines.begin(), lines.end(), want), 1)
                << "window " << row.Window << ", " << row.Ahead << " s ahead: " << want;
        }
        a.EspionageSpent[0] = 0;
        SetAssets(20, a);
    }
}

// The regional view reports the actions of the region's members (region 0:
// countries 0..9), the country view those of the selected country, the
// world view all.
TEST_F(Reports, IntelligenceViewsTakeTheirOwnActors)
{
    QSTUFF_QueueCount = 0;
    for (int16_t actor : {(int16_t)5, (int16_t)7, (int16_t)30})
        QSTUFF_Queue[QSTUFF_QueueCount++] = Entry(ET_COUNTRY_ACTION, ACT_SABOTAGE, actor, 40, 2 * 86400);
    Select(5);
    const struct {
        int16_t View;
        bool Seen[3];
    } cases[] = {{0, {true, true, true}}, {1, {true, true, false}}, {2, {true, false, false}}};
    for (const auto& c : cases) {
        const std::string r = Report(REPORT_CIA, c.View);
        EXPECT_EQ(Has(r, "suspicious activity in Country5 "), c.Seen[0]) << c.View;
        EXPECT_EQ(Has(r, "suspicious activity in Country7 "), c.Seen[1]) << c.View;
        EXPECT_EQ(Has(r, "suspicious activity in Country30 "), c.Seen[2]) << c.View;
    }
}

// The espionage threshold of an action is (1 + the actor's total influence)
// x 100 rounded: influence 0.125 gives 112.5, 113; spending 113 is not
// above it (suspicious activity), 114 is (known in detail).
TEST_F(Reports, IntelligenceRoundsTheEspionageThreshold)
{
    TCountryRecord c = Country(20);
    c.TotalInfluence = 0.125;
    SetCountry(20, c);
    for (uint32_t spent : {113u, 114u}) {
        TCountryAssets a = Assets(20);
        a.EspionageSpent[0] = spent;
        SetAssets(20, a);
        QSTUFF_QueueCount = 0;
        QSTUFF_Queue[QSTUFF_QueueCount++] = Entry(ET_COUNTRY_ACTION, ACT_SABOTAGE, 20, 21, 2 * 86400);
        const std::string r = Report(REPORT_CIA, 0);
        EXPECT_EQ(Has(r, "suspicious activity in Country20"), spent == 113) << spent;
        EXPECT_EQ(Has(r, " Country20 will " + Intel(16) + " Country21"), spent == 114) << spent;
    }
}

// A detailed item shows the entry's ambition and ethic clamped: below 0
// becomes -1.0, above 6 becomes 6.0; 0 and 3.25 stay. Peace talks end in
// "raised ... decreases", an envoy with the victim's name alone.
TEST_F(Reports, IntelligenceDetailsEachActionWithItsClampedFigures)
{
    TCountryAssets a = Assets(20);
    a.EspionageSpent[0] = 500;
    SetAssets(20, a);
    const struct {
        int16_t Code;
        float Ambition, Ethic;
        std::string Text;
    } cases[] = {
        {ACT_SABOTAGE, -0.5f, 6.5f, "ambition of -1.0 is lowered, and/or their ethic of 6.00 increases."},
        {ACT_SABOTAGE, 6.5f, 3.25f, "ambition of 6.0 is lowered, and/or their ethic of 3.25 increases."},
        {ACT_SABOTAGE, 0.0f, 0.0f, "ambition of 0.0 is lowered, and/or their ethic of 0.00 increases."},
        {ACT_NEGOTIATE_PEACE, 2.0f, 3.0f,
         " Country20 will " + Intel(19) +
             " Country21 unless the original Country20 ambition of 2.0 is raised, and/or their ethic of 3.00 "
             "decreases."},
        {ACT_DIPLOMATIC_ENVOY, 2.0f, 3.0f, " Country20 will " + Intel(15) + " Country21."},
    };
    for (const auto& c : cases) {
        QSTUFF_QueueCount = 0;
        TQueueRec q = Entry(ET_COUNTRY_ACTION, c.Code, 20, 21, 2 * 86400);
        q.oldambition = c.Ambition;
        q.oldethic = c.Ethic;
        QSTUFF_Queue[QSTUFF_QueueCount++] = q;
        const std::string r = Report(REPORT_CIA, 0);
        EXPECT_TRUE(Has(r, c.Text)) << c.Code << " " << c.Ambition << " " << c.Ethic << ": " << r.substr(0, 600);
    }
}

// The region's members by mean anxiety, largest first (region 0: countries
// 0..9 with means 10 17 24 31 30 37 44 20 27 34), and the region's means.
TEST_F(Reports, IntelligenceRanksTheRegionsMembersByMeanAnxiety)
{
    Select(5);
    const std::vector<std::string> lines = Lines(Report(REPORT_CIA, 1));
    size_t i = 0;
    while (i < lines.size() && lines[i] != "MEMBERS OF THE REGION") ++i;
    ASSERT_LT(i + 10, lines.size());
    const char* order[10] = {"Country6 ", "Country5 ", "Country9 ", "Country3 ", "Country4 ",
                             "Country8 ", "Country2 ", "Country7 ", "Country1 ", "Country0 "};
    for (int k = 0; k < 10; ++k) EXPECT_EQ(lines[i + 1 + k].rfind(order[k], 0), 0u) << lines[i + 1 + k];
    EXPECT_TRUE(Has(lines[i + 1], "44.0%")) << lines[i + 1];
    // The region's line: each anxiety the mean over its ten members (social
    // 10..19: 14.5), and the mean of those five.
    bool region = false;
    for (const std::string& l : lines)
        if (l.rfind("Region0 ", 0) == 0) {
            region = true;
            EXPECT_TRUE(Has(l, "27.4%  14.5%  28.5%  38.0%  33.5%  22.5%")) << l;
        }
    EXPECT_TRUE(region);
}

// The world view ranks the regions by their mean anxiety, equal ones in
// number order: region 0's members at 90 lead, the regions at 10 follow
// from the lowest number.
TEST_F(Reports, IntelligenceWorldViewRanksRegionsByMeanAnxiety)
{
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryStrategy s = Strategy(i);
        const double v = i < 10 ? 90.0 : 10.0;
        s.SocialThreatAnxiety = s.EconomicThreatAnxiety = s.PoliticalThreatAnxiety = v;
        s.MilitaryThreatAnxiety = s.NuclearThreatAnxiety = v;
        SetStrategy(i, s);
    }
    Select(5);
    std::vector<std::string> regions;
    for (const std::string& l : Lines(Report(REPORT_CIA, 0)))
        if (l.rfind("Region", 0) == 0) regions.push_back(l);
    // The selected country's region line, then the table.
    ASSERT_EQ(regions.size(), 1u + NUM_REGIONS);
    EXPECT_EQ(regions[1].rfind("Region0 ", 0), 0u) << regions[1];
    EXPECT_TRUE(Has(regions[1], "90.0%")) << regions[1];
    int last = -1;
    for (size_t k = 2; k < regions.size(); ++k)
        if (Has(regions[k], " 10.0% ")) {
            const int g = std::stoi(regions[k].substr(6));
            EXPECT_GT(g, last) << regions[k];
            last = g;
        }
    EXPECT_GE(last, 0);
}

// ---- Economic ---------------------------------------------------------------------------------

TEST_F(Reports, EconomicConcernItsRankAndTheWordsForItsEnds)
{
    struct Case {
        double Quality;
        std::string Concern;
        std::string Rank;
        double Social = 15, Outcry = 10;
    } cases[] = {
        // (1 - 0.5) / 0.5 x 50 = 50: country 5's political (55) and military
        // (60) anxieties are above it, its social (15), economic (30),
        // nuclear (25) and outcry (10) below.
        {0.5, "come to 50.0%  on our scale.", "They rank number 3 of"},
        // A social anxiety of exactly 50 is not above it.
        {0.5, "come to 50.0%  on our scale.", "They rank number 3 of", 50},
        {0.5, "come to 50.0%  on our scale.", "They rank number 4 of", 50.5},
        // So is an outcry of exactly 50.
        {0.5, "come to 50.0%  on our scale.", "They rank number 3 of", 15, 50},
        {0.5, "come to 50.0%  on our scale.", "They rank number 4 of", 15, 50.5},
        // 0 is 100: line 0's first five characters.
        {0.0, "come to " + Economic(0).substr(0, 5) + "  on our scale.", "They rank number 1 of"},
        // (1 - 0.25) / 0.25 x 50 = 150 is held at 100.
        {0.25, "come to " + Economic(0).substr(0, 5) + "  on our scale.", "They rank number 1 of"},
        // 1.0 is no concern: "few" in the field's 19 characters, and last.
        {1.0, "come to few.", "They rank last of"},
        // Above 1.0 the concern would be below nothing: few as well.
        {1.25, "come to few.", "They rank last of"},
    };
    for (const Case& c : cases) {
        TCountryRecord r = Country(5);
        r.QualityOfLife = c.Quality;
        SetCountry(5, r);
        TCountryStrategy st = Strategy(5);
        st.SocialThreatAnxiety = c.Social;
        SetStrategy(5, st);
        TCountryNumbers n = Numbers(5);
        n.SocialOutcry = c.Outcry;
        SetNumbers(5, n);
        Select(5);
        const std::string text = Report(REPORT_ECONOMIC, 0);
        EXPECT_TRUE(Has(text, c.Concern)) << c.Quality << text.substr(0, 400);
        EXPECT_TRUE(Has(text, c.Rank)) << c.Quality << " " << c.Social << " " << c.Outcry << text.substr(0, 400);
    }
}

// The words of a grade, a peace level and its note: ten characters of their
// lines at the mark; a note below 1 leaves a blank.
TEST_F(Reports, EconomicWordsForGradesAndPeaceLevelsByTheirBounds)
{
    auto put = [](auto fill, double v) {
        RPT_Text = "[#         ]";
        fill(v);
        return RPT_Text;
    };
    auto word = [](int line) { return "[" + (Economic(line) + std::string(10, ' ')).substr(0, 10) + "]"; };
    struct Case {
        double v;
        int line;
    };
    for (Case c : {Case{6, 18}, {5, 18}, {4.99, 19}, {4, 19}, {3.99, 20}, {3, 20}, {2.99, 21}, {2, 21}, {1.99, 22},
                   {1, 22}, {0.99, 23}, {0.01, 23}, {0, 24}, {-1, 24}})
        EXPECT_EQ(put(PutPeaceWord, c.v), word(c.line)) << "peace " << c.v;
    for (Case c : {Case{4, 25}, {3, 25}, {2.99, 26}, {2, 26}, {1.99, 27}, {1, 27}})
        EXPECT_EQ(put(PutPeaceNote, c.v), word(c.line)) << "note " << c.v;
    EXPECT_EQ(put(PutPeaceNote, 0.99), "[          ]");
    for (Case c : {Case{6, 8}, {5, 9}, {4, 10}, {3, 11}, {2, 12}, {1, 13}, {0, 14}, {7, 14}, {-1, 14}})
        EXPECT_EQ(put([](double g) { PutGradeWord(int16_t(g)); }, c.v), word(c.line)) << "grade " << c.v;
}

// The comparison of two fractions at a mark (the text ends at the mark):
// equal when both, in thousandths and cut, are the same; a fraction of 1
// or more is line 0.
TEST_F(Reports, EconomicComparesTwoFractionsInThousandths)
{
    struct Case {
        double Current, Previous;
        std::string Text;
    } cases[] = {
        {0.5, 0.5, Economic(3) + "50.0%"},
        {0.5009, 0.5001, Economic(3) + "50.0%"},
        {0.5011, 0.5009, Economic(4) + Economic(6) + "50.0%" + Economic(7) + "50.1%"},
        {0.4, 0.5, Economic(5) + Economic(6) + "50.0%" + Economic(7) + "40.0%"},
        {1.0, 0.95, Economic(4) + Economic(6) + "95.0%" + Economic(7) + Economic(0)},
        {1.2, 1.0, Economic(4) + Economic(6) + Economic(0) + Economic(7) + Economic(0)},
    };
    for (const Case& c : cases) {
        RPT_Text = "[&]#";
        CompareFractions(c.Current, c.Previous);
        EXPECT_EQ(RPT_Text, "[" + c.Text + "]#") << c.Current << " " << c.Previous;
    }
}

// The country view grades ethics rounded by half a point, the members' ends
// cut to whole numbers first. Region 0's ethics are 0.5 + 0.2 x ((3 i) mod
// 27): country 5 has 3.5, graded 4 (Fair, not Wary); the region's mean of
// 2.0 is 2 (Corrupt); the largest, 5.3, is 5 (Honest); the smallest, 0.5,
// is cut to 0 before the half point is added, so no grade (Unranked).
TEST_F(Reports, EconomicGradesEthicsByTheNearestWholeNumber)
{
    Select(5);
    const std::string r = Report(REPORT_ECONOMIC, 2);
    std::string row;
    for (const std::string& l : Lines(r))
        if (Has(l, "Corrupt")) row = l;
    const size_t fair = row.find("Fair      "), corrupt = row.find("Corrupt   "), honest = row.find("Honest    "),
                 unranked = row.find("Unranked");
    ASSERT_NE(fair, std::string::npos) << row;
    EXPECT_LT(fair, corrupt) << row;
    EXPECT_LT(corrupt, honest) << row;
    EXPECT_LT(honest, unranked) << row;
    EXPECT_NE(unranked, std::string::npos) << row;
    EXPECT_FALSE(Has(row, "Wary")) << row;
}

TEST_F(Reports, EconomicOfTheUSLeavesTheComparisonOut)
{
    Select(US_COUNTRY);
    const std::string us = Report(REPORT_ECONOMIC, 0);
    EXPECT_FALSE(Has(us, "At home the quality of life"));
    EXPECT_EQ(us.find('|'), std::string::npos);
    Select(5);
    EXPECT_TRUE(Has(Report(REPORT_ECONOMIC, 0), "At home the quality of life"));
}

// The region's lowest military spending is the least that is not below
// zero: region 0's members spend 1, 18, 35, .. million; country 0 set to
// nothing and country 3 to less than nothing make the lowest $0.
TEST_F(Reports, EconomicLowestMilitarySpendingIsTheLeastNotBelowZero)
{
    for (auto [c, spending] : {std::pair{0, 0.0}, {3, -5.0e6}}) {
        TCountryRecord r = Country(c);
        r.MilitarySpending = spending;
        SetCountry(c, r);
    }
    Select(5);
    std::string row;
    for (const std::string& l : Lines(Report(REPORT_ECONOMIC, 2)))
        if (l.rfind("  Military spending", 0) == 0) row = l;
    ASSERT_GT(row.size(), 58u) << row;
    std::string lowest = row.substr(55);
    lowest.erase(0, lowest.find_first_not_of(' '));
    EXPECT_EQ(lowest.substr(0, 3), "$0 ") << row;
}

TEST_F(Reports, EconomicRegionOfOneMemberIsItsOwnLargestAndSmallest)
{
    // Region 16's list (160..173) cut to country 170 alone.
    std::vector<TRegionBlock> blocks(NUM_REGIONS);
    for (int c = 0; c < 160; ++c) blocks[(size_t)(c / 10)].Members.push_back({(int16_t)c, 'C'});
    blocks[16].Members.push_back({170, 'C'});
    for (auto& b : blocks) b.Head[0] = 0x40, b.Head[1] = b.Head[2] = 0;
    std::vector<uint8_t> bytes = EncodeRegionMembers(blocks);
    std::free(WORLD_RegionMembers);
    WORLD_RegionMembers = (uint8_t*)std::malloc(bytes.size());
    std::memcpy(WORLD_RegionMembers, bytes.data(), bytes.size());
    WORLD_RegionMembersBytes = (int32_t)bytes.size();
    TCountryNumbers n = Numbers(170);
    n.GNPGrowth = 0.025f;
    SetNumbers(170, n);
    Select(170);
    int seen = 0;
    for (const std::string& l : Lines(Report(REPORT_ECONOMIC, 2)))
        if (l.rfind("  Growth", 0) == 0) {
            ++seen;
            // The country, the mean, the largest and the smallest alike.
            EXPECT_EQ(l.substr(22, 44), " 2.5%      " " 2.5%      " " 2.5%      " " 2.5%      ") << l;
        }
    EXPECT_EQ(seen, 1);
}

// The tables rank by the largest: among equal figures the first region or
// member comes first for income, the later one for quality of life. Regions
// 3 and 7 have the same GNP, population and quality of life; countries 3 and
// 7 of region 0 the same income and quality of life.
TEST_F(Reports, EconomicTablesBreakTiesTheFirstForIncomeTheLaterForQuality)
{
    for (int g : {3, 7}) {
        TRegionRecord r = Region(g);
        r.GNPTotal = 12000.0;
        r.PopulationTotal = 1.5e8;
        r.RegionQualityOfLife = 0.5;
        SetRegion(g, r);
    }
    for (int c : {3, 7}) {
        TCountryRecord r = Country(c);
        r.PerCapitaIncome = 5000.0;
        r.QualityOfLife = 0.6;
        SetCountry(c, r);
    }
    Select(5);
    struct Case {
        int16_t view;
        std::string first, later;
    } cases[] = {{0, "Region3 ", "Region7 "}, {1, "Country3 ", "Country7 "}};
    for (const Case& c : cases) {
        const std::string text = Report(REPORT_ECONOMIC, c.view);
        // Each shows once in the income table and once in the quality table.
        ASSERT_EQ(Count(text, c.first), 2) << c.view;
        ASSERT_EQ(Count(text, c.later), 2) << c.view;
        EXPECT_LT(text.find(c.first), text.find(c.later)) << "income, view " << c.view;
        EXPECT_LT(text.rfind(c.later), text.rfind(c.first)) << "quality, view " << c.view;
    }
}

// ---- News -----------------------------------------------------------------------------------

TEST_F(Reports, NewsOfTheLastTwoYears)
{
    GameState.GameSeconds = 800 * 86400;
    THistoryRec h{};
    h.EventType = ET_COUNTRY_ACTION;
    h.EventCode = ACT_SABOTAGE;
    h.CausedBy = 6;
    h.HappenedTo = 5;
    h.ResultCode = 1;
    // 730 days and 6 minutes old: the scan ends there.
    h.Time = GameState.GameSeconds - 730 * 86400 - 360;
    AddHistory(&h);
    h.CausedBy = 7;
    h.Time = GameState.GameSeconds - 10 * 86400;
    AddHistory(&h);
    // 6 minutes ahead already counts.
    h.CausedBy = 8;
    h.Time = GameState.GameSeconds + 360;
    AddHistory(&h);
    std::string r = Report(REPORT_NEWS, 2);
    EXPECT_TRUE(Has(r, "Country8 has " + Phrase("newsverb.fil", 25, 89, ACT_SABOTAGE) + " Country5.  The result was " +
                           News(18) + "."))
        << r;
    EXPECT_TRUE(Has(r, "Country7 has"));
    EXPECT_FALSE(Has(r, "Country6 has"));
    // The country view has no subject blocks.
    EXPECT_FALSE(Has(r, "TI = "));
    // A country without news: line 19.
    Select(40);
    r = Report(REPORT_NEWS, 2);
    EXPECT_TRUE(Has(r, " News as of ") && Has(r, News(19))) << r;
    // The world view: a block per major power, line 19 under an empty one.
    r = Report(REPORT_NEWS, 0);
    EXPECT_EQ(Count(r, "TI = "), NUM_MAJOR_POWERS);
}


// Without news every subject's block is its heading alone (under 70
// characters), followed by line 19 and line 26, and line 26 once more ends
// the list. The regional view's subjects are the region's ten members, its
// bloc form with two blanks after "WTA:".
TEST_F(Reports, NewsSubjectsWithoutNewsSayLine19)
{
    Select(5);
    std::string r = Report(REPORT_NEWS, 0);
    EXPECT_EQ(Count(r, "TI = "), NUM_MAJOR_POWERS);
    // The selected country's own listing says line 19 too.
    EXPECT_EQ(Count(r, News(19)), NUM_MAJOR_POWERS + 1) << r;
    EXPECT_EQ(Count(r, " " + News(19) + News(26) + News(26)), 1) << r;
    EXPECT_EQ(Count(r, "WTA:  "), 0);
    r = Report(REPORT_NEWS, 1);
    EXPECT_EQ(Count(r, "TI = "), 10);
    EXPECT_EQ(Count(r, "WTA:  "), 10) << r;
    EXPECT_EQ(Count(r, News(19)), 10 + 1) << r;
}

// An event whose time less 6 minutes is exactly 730 days before now still
// counts.
TEST_F(Reports, NewsCountsAnEventExactlyTwoYearsOld)
{
    GameState.GameSeconds = 800 * 86400;
    THistoryRec h{};
    h.EventType = ET_COUNTRY_ACTION;
    h.EventCode = ACT_SABOTAGE;
    h.CausedBy = 6;
    h.HappenedTo = 5;
    h.ResultCode = 1;
    h.Time = GameState.GameSeconds - 730 * 86400 + 360;
    AddHistory(&h);
    EXPECT_TRUE(Has(Report(REPORT_NEWS, 2), "Country6 has"));
}

// The endings of the unrest datelines by stage, result and the victim's
// ideology (country i has "ABCDEFGHJKLM"[i mod 12]: 0 A, 4 E, 5 F, 6 G);
// X is lines 26, 27, 28. The country view's report ends with the one
// dateline and line 72.
TEST_F(Reports, NewsEndsEachUnrestStageByItsRule)
{
    const std::string x = News(26) + News(27) + News(28);
    std::string us50 = News(33);
    us50.replace(us50.size() - 4, 2, "50");
    const struct {
        int16_t Country, Stage, Result;
        std::string Ending;
    } cases[] = {
        {5, 4, 1, x + "10%." + News(26) + News(29) + News(30)},
        {5, 4, 0, x + "10%." + News(26) + News(31) + News(32)},
        {0, 6, 1, News(26) + News(34) + News(26) + News(36) + News(37)},
        {5, 6, 1, News(26) + News(34) + News(26) + News(36) + News(40)},
        {6, 6, 0, News(26) + News(34) + News(26) + News(38) + News(39)},
        {5, 6, 0, News(26) + News(34) + News(26) + News(38) + News(41) + News(42)},
        {4, 8, 0, x + "50%." + News(26) + News(43) + News(44)},
        {6, 8, 0, x + "50%." + News(26) + News(29) + News(30)},
        {0, 8, 1, x + "50%." + News(26) + News(29) + News(30)},
        {US_COUNTRY, 8, 0, News(26) + us50},
        {5, 9, 0, News(26) + News(45) + News(46)},
        {5, 9, 1, ""},
        {US_COUNTRY, 9, 0, ""},
        {5, 10, 0, News(26) + News(48) + News(49)},
        {US_COUNTRY, 10, 0, News(26) + News(47)},
    };
    GameState.GameSeconds = 100 * 86400;
    for (const auto& c : cases) {
        std::ofstream("event.run", std::ios::binary).flush();
        THistoryRec h{};
        h.EventType = ET_SOCIAL_ACTION;
        h.EventCode = c.Stage;
        h.HappenedTo = h.CausedBy = c.Country;
        h.ResultCode = c.Result;
        AddPast(h, 10);
        Select(c.Country);
        const std::string r = Report(REPORT_NEWS, 2);
        const std::string want = Phrase("newsstag.fil", 11, 62, c.Stage - 1) + c.Ending + News(72);
        EXPECT_TRUE(r.size() >= want.size() && r.compare(r.size() - want.size(), want.size(), want) == 0)
            << c.Country << " stage " << c.Stage << " result " << c.Result << ": " << r;
    }
}

// A subject's block that is shorter than 70 characters holds no news and
// is followed by line 19. The regional view's heading is "@mY", the name,
// "    TI = ", the influence in four columns, "%  WTA:  ", the leader and a
// blank: for Country1, 4 and 7 (team 1) 34 characters and the leader's
// name. A leader's name of 35 gives 69 (line 19 follows), of 36 gives 70.
TEST_F(Reports, NewsBlockUnderSeventyCharactersSaysLine19)
{
    for (size_t length : {35u, 36u}) {
        std::free(WORLD_CountryNames[US_COUNTRY]);
        WORLD_CountryNames[US_COUNTRY] = strdup(std::string(length, 'U').c_str());
        Select(5);
        const std::string r = Report(REPORT_NEWS, 1);
        EXPECT_EQ(Count(r, News(19)), length == 35 ? 10 + 1 : 7 + 1) << length << ": " << r;
    }
}

// The news greeting goes by the local hour: 4..11 line 53, 12..16 line 54,
// the rest line 52.
TEST_F(Reports, NewsGreetsByTheHour)
{
    const struct {
        int Hour, Line;
    } cases[] = {{3, 52}, {4, 53}, {11, 53}, {12, 54}, {16, 54}, {17, 52}};
    for (const auto& c : cases) {
        for (GameState.GameSeconds = 0; LocalHour(ReportNow()) != c.Hour; GameState.GameSeconds += 3600)
            ASSERT_LT(GameState.GameSeconds, 48 * 3600);
        const std::string r = Report(REPORT_NEWS, 2);
        EXPECT_TRUE(Has(r, News(51) + News(c.Line) + News(55))) << c.Hour;
    }
}

// In the world view the selected country's datelines go in while each is
// shorter than 4000 less the report's length: of a hundred alike, the
// listing ends where one more would reach 4000.
TEST_F(Reports, NewsWorldViewKeepsTheCountrysListingUnder4000)
{
    GameState.GameSeconds = 100 * 86400;
    THistoryRec h{};
    h.EventType = ET_COUNTRY_ACTION;
    h.EventCode = ACT_SABOTAGE;
    h.CausedBy = 6;
    h.HappenedTo = 5;
    h.ResultCode = 1;
    for (int i = 0; i < 100; ++i) AddPast(h, 50 - 0.25 * i);
    const std::string r = Report(REPORT_NEWS, 0);
    std::vector<size_t> at;
    for (size_t p = 0; (p = r.find("Country5   DATELINE", p)) != std::string::npos; ++p) at.push_back(p);
    ASSERT_GE(at.size(), 2u);
    ASSERT_LT(at.size(), 100u);
    const size_t each = at[1] - at[0], end = at.back() + each;
    EXPECT_LT(end, 4000u);
    EXPECT_GE(end + each, 4000u);
}

// A disaster that another country caused names it; one of the country's
// own making does not.
TEST_F(Reports, NewsNamesWhoCausedADisaster)
{
    GameState.GameSeconds = 100 * 86400;
    for (int16_t cause : {(int16_t)7, (int16_t)5}) {
        std::ofstream("event.run", std::ios::binary).flush();
        THistoryRec h{};
        h.EventType = ET_NATURAL_DISASTER;
        h.EventCode = 2;
        h.HappenedTo = 5;
        h.CausedBy = cause;
        h.Casualties = 40;
        AddPast(h, 10);
        const std::string r = Report(REPORT_NEWS, 2);
        EXPECT_EQ(Has(r, "  The CIA has determined that Country7 was responsible for this disaster.@mSThere were 40 "
                         "casualties."),
                  cause == 7)
            << r;
        EXPECT_EQ(Count(r, "The CIA has determined"), cause == 7 ? 1 : 0) << r;
    }
}

// A disaster is remembered for the datelines from 100 casualties on; the
// disaster aid paragraph speaks of every kind of disaster, 0 to 4, by its
// line 13 + code.
TEST_F(Reports, ChiefTakesDisastersOfAHundredCasualtiesAndOffersAidForEveryKind)
{
    GameState.GameSeconds = 400 * 86400;
    THistoryRec h{};
    h.EventType = ET_NATURAL_DISASTER;
    h.EventCode = 2;
    h.HappenedTo = h.CausedBy = 12;
    h.Damage = 125;
    for (int32_t casualties : {99, 100}) {
        h.Casualties = casualties;
        AddPast(h, 10);
    }
    std::string r = Report(REPORT_CHIEF_OF_STAFF, 0);
    EXPECT_EQ(Count(r, "DATELINE:"), 1) << r;
    EXPECT_TRUE(Has(r, "There were 100 casualties.")) << r;
    EXPECT_FALSE(Has(r, "There were 99 casualties.")) << r;
    for (int16_t code = 0; code <= 4; ++code) {
        std::ofstream("event.run", std::ios::binary).flush();
        h.EventCode = code;
        h.HappenedTo = h.CausedBy = 5;
        h.Casualties = 10;
        AddPast(h, 10);
        r = Report(REPORT_CHIEF_OF_STAFF, 0);
        EXPECT_TRUE(Has(r, " " + Chief(13 + code) + ", which happened on ")) << code << ": " << r.substr(0, 900);
    }
}

// Each coming action known in detail by its own verb (lines 15..20, 22,
// 23 of advice5l.fil), and the words of its source (34..38) and of a
// warning's likelihood (40..42) each turn up over the seeds.
TEST_F(Reports, IntelligenceNamesEachComingActionByItsVerbAndVariesItsWords)
{
    TCountryAssets a = Assets(20);
    a.EspionageSpent[0] = 500;
    SetAssets(20, a);
    const struct {
        int16_t Code;
        const char* Verb;
    } cases[] = {
        {ACT_DIPLOMATIC_ENVOY, "send a diplomatic envoy to"},        // line 15
        {ACT_SABOTAGE, "carry out sabotage in"},                     // 16
        {ACT_COUP, "try to overthrow the government of"},            // 17
        {ACT_ASSASSINATE_LEADER, "try to assassinate the leader of"}, // 18
        {ACT_NEGOTIATE_PEACE, "open peace talks with"},              // 19
        {ACT_ARMS_TO_REBELS, "send arms to the rebels in"},          // 20
        {ACT_SURGICAL_STRIKE, "strike military targets in"},         // 22
        {ACT_ATTACK, "invade"},                                      // 23
    };
    for (const auto& c : cases) {
        QSTUFF_QueueCount = 0;
        QSTUFF_Queue[QSTUFF_QueueCount++] = Entry(ET_COUNTRY_ACTION, c.Code, 20, 21, 86400);
        const std::string r = Report(REPORT_CIA, 0);
        EXPECT_TRUE(Has(r, " Country20 will " + std::string(c.Verb) + " Country21")) << c.Code << ": " << r.substr(0, 600);
    }
    std::set<std::string> sources, likelihoods;
    for (uint32_t k = 1; k <= 40; ++k) {
        QSTUFF_QueueCount = 0;
        QSTUFF_Queue[QSTUFF_QueueCount++] = Entry(ET_COUNTRY_ACTION, ACT_SABOTAGE, 20, 21, 86400);
        QSTUFF_Queue[QSTUFF_QueueCount++] = Entry(ET_WARNING, 1, 20, 20, 86400);
        Crt_Srand(k * 7919u);
        const std::string r = Report(REPORT_CIA, 0);
        for (int n = 34; n <= 38; ++n)
            if (Has(r, "On Jan  2, 1993, " + Intel(n) + " Country20 will")) sources.insert(Intel(n));
        for (int n = 40; n <= 42; ++n)
            if (Has(r, "Warning...Country20, on Jan  2, 1993, will " + Intel(n) + " be performing")) likelihoods.insert(Intel(n));
    }
    EXPECT_EQ(sources, (std::set<std::string>{"according to our sources,", "our agents report that", "intercepts show that",
                                              "a reliable informant says", "satellite photos suggest"}));
    EXPECT_EQ(likelihoods, (std::set<std::string>{"in all likelihood", "probably", "almost certainly"}));
}

} // namespace
