// The seven reports' fillers on a small world: what each writes for the
// cases their rules tell apart, worked out by hand from the rules and the
// phrase lines they pick.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// ---- Chief of Staff ---------------------------------------------------------------------------

TEST_F(Reports, ChiefGradesThePopularityAndCountsDownToTheElection)
{
    GameState.Popularity = 89.9f; // below 90: the second grade, shown as 90
    std::string r = Report(REPORT_CHIEF_OF_STAFF, 0);
    EXPECT_TRUE(Has(r, Chief(65) + "  Your approval rating stands at 90 percent. " + Chief(115))) << r;
    // The election day of 1996 is Tuesday 5 November; the count runs from
    // the day before now.
    struct Case {
        int Days;
        std::string Text;
    } cases[] = {{30, Chief(79) + "30 days from now."},
                 {31, Chief(79) + Chief(90) + "."},
                 {334, Chief(79) + Chief(80) + "."},
                 {400, Chief(79) + "1 years from now."},
                 {547, Chief(79) + "1 years from now."},
                 {548, Chief(79) + "2 years from now."},
                 {0, Chief(78) + "."}};
    for (const Case& c : cases) {
        for (GameState.GameSeconds = 0; DaysToElection() != c.Days; GameState.GameSeconds += 86400)
            ASSERT_LT(GameState.GameSeconds, 3000 * 86400);
        r = Report(REPORT_CHIEF_OF_STAFF, 0);
        EXPECT_TRUE(Has(r, c.Text)) << c.Days << ": " << r;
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

// Unrest: social actions of stage 4 to 9 in countries of the U.S.'s bloc
// (i mod 3 = 1), each country once, in number order.
TEST_F(Reports, ChiefListsUnrestOfStagesFourToNineAmongOurFriends)
{
    GameState.GameSeconds = 100 * 86400;
    THistoryRec h{};
    h.EventType = ET_SOCIAL_ACTION;
    const struct {
        int16_t Country, Stage;
    } events[] = {{7, 9}, {4, 4}, {10, 3}, {13, 10}, {5, 6}, {4, 5}};
    for (const auto& e : events) {
        h.HappenedTo = h.CausedBy = e.Country;
        h.EventCode = e.Stage;
        AddPast(h, 10);
    }
    const std::string r = Report(REPORT_CHIEF_OF_STAFF, 0);
    EXPECT_TRUE(Has(r, "@mS    -  Country4 (Region0 region). @mS    -  Country7 (")) << r;
    EXPECT_EQ(Count(r, " region). "), 2) << r;
}

// The attack scan takes the first record older than a year and stops
// there; attacks on countries outside the U.S.'s bloc (1) are left out. The
// conflict's attacker is the first attacking participant of its theatre.
TEST_F(Reports, ChiefAttackScanEndsWithTheFirstOlderRecord)
{
    GameState.GameSeconds = 800 * 86400;
    THistoryRec h{};
    h.EventType = ET_COUNTRY_ACTION;
    h.EventCode = ACT_SABOTAGE;
    const struct {
        int16_t Attacker, Victim;
        double DaysAgo;
    } attacks[] = {{6, 16, 500}, {5, 13, 400}, {8, 11, 30}, {3, 10, 20}};
    for (const auto& a : attacks) {
        TCountryRecord c = Country(a.Victim);
        c.Bloc = a.Victim == 11 ? 2 : 1;
        SetCountry(a.Victim, c);
        h.CausedBy = a.Attacker;
        h.HappenedTo = a.Victim;
        AddPast(h, a.DaysAgo);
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
// anxieties both reach it, the others (10) do not.
TEST_F(Reports, SecurityHoldsTheLargestThreatAtFifty)
{
    const int16_t c = FirstCountryByRelation(true);
    ASSERT_GE(c, 0);
    TCountryStrategy s = Strategy(c);
    s.MilitaryThreatAnxiety = 80;
    s.SocialThreatAnxiety = 60;
    s.EconomicThreatAnxiety = s.PoliticalThreatAnxiety = s.NuclearThreatAnxiety = 10;
    SetStrategy(c, s);
    TCountryNumbers n = Numbers(c);
    n.SocialOutcry = 10;
    SetNumbers(c, n);
    Select(c);
    Crt_Srand(4242);
    const std::string r = Report(REPORT_NATIONAL_SECURITY, 2);
    EXPECT_TRUE(Has(r, Security(26) + Security(14) + ", " + Security(28) + Security(30))) << r.substr(0, 600);
}

// A rival is weak when each of its military, economic and nuclear figures
// is at most a tenth of ours and its ambition at most 4.5 (ours: 25, 22
// and 40). A military figure of 2.0 is weak; 3.0 is a strength; an
// ambition of exactly 4.5 is still weak but named in the second list.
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
    } cases[] = {
        {2.0, 3.0f, weak + Security(61) + Security(24)},
        {2.0, 4.5f, weak + Security(16) + Security(24)},
        {3.0, 3.0f,
         Security(7) + Security(8) + Security(12) + Security(13) + Security(14) + Security(18) + lines19to22 +
             Security(14) + Security(24)},
    };
    for (const Case& k : cases) {
        const double military = k.military;
        TCountryNumbers n = Numbers(c);
        n.Ambition = k.ambition;
        n.SocialOutcry = 10;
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
        for (size_t i = 0; i + 2 < lines.size(); ++i)
            if (lines[i].rfind(kind, 0) == 0 && lines[i].size() < kind.size() + 3)
                for (size_t k = 1; k <= 2; ++k) names.push_back(lines[i + k].substr(0, 22));
        return names;
    };
    const std::vector<std::string> military = places("Military"), intelligence = places("Intelligence"),
                                   nuclear = places("Nuclear");
    const std::string first = "  Country1            ", last = "  Country172          ";
    EXPECT_EQ(military, (std::vector<std::string>{"  Country162          ", first}));
    EXPECT_EQ(intelligence, (std::vector<std::string>{first, last}));
    EXPECT_EQ(nuclear, (std::vector<std::string>{first, last}));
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

// ---- Intelligence ------------------------------------------------------------------------------

TEST_F(Reports, IntelligenceGradesTheAmbition)
{
    struct Case {
        float Ambition;
        int Grade;
        std::string Remark;
    } cases[] = {{5.0f, 1, Intel(7)}, {4.0f, 2, " "}, {4.5f, 1, " "}, {0.0f, 6, Intel(8)}, {5.5f, 0, Intel(7)}};
    for (const Case& c : cases) {
        TCountryNumbers n = Numbers(5);
        n.Ambition = c.Ambition;
        SetNumbers(5, n);
        Select(5);
        const std::string r = Report(REPORT_CIA, 2);
        std::string remark = Intel(10);
        remark.replace(remark.find('&'), 1, c.Remark);
        EXPECT_TRUE(Has(r, "on a scale of six." + Intel(c.Grade) + Intel(9) + remark)) << c.Ambition << r.substr(0, 300);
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

TEST_F(Reports, IntelligenceDrawsAWindowForACoupAndNamesSuspicionOnce)
{
    // Without enough espionage: one sentence per country, however many entries.
    QSTUFF_QueueCount = 0;
    QSTUFF_Queue[QSTUFF_QueueCount++] = Entry(ET_COUNTRY_ACTION, ACT_SABOTAGE, 30, 31, 5 * 86400);
    QSTUFF_Queue[QSTUFF_QueueCount++] = Entry(ET_COUNTRY_ACTION, ACT_ASSASSINATE_LEADER, 30, 32, 6 * 86400);
    QSTUFF_Queue[QSTUFF_QueueCount++] = Entry(ET_COUNTRY_ACTION, ACT_COUP, 33, 34, 20 * 86400);
    Crt_Srand(99);
    std::string r = Report(REPORT_CIA, 0);
    EXPECT_EQ(Count(r, "There is suspicious activity in Country30" + Intel(12)), 1) << r.substr(0, 600);
    // The coup 20 days ahead is seen when the draw of 1..30 for it is 20 or
    // more: the draws are the sabotage's none, the assassination's none,
    // then the coup's.
    Crt_Srand(99);
    const int16_t window = RandomRange(1, 30);
    EXPECT_EQ(Has(r, "activity in Country33"), window >= 20) << window;
    // Nothing to report: line 30.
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

} // namespace
