// The staff report driver on a small world: the template of the kind and
// view, the work tables, the printout, the remembered result and the
// report buffer's limit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "advisors/ADVISOR1.h"
#include "advisors/gestures.h"
#include "advisors/reportfillers.h"
#include "engine/VEXILGUI.h"
#include "sim/COMBAT.h"
#include "report_fixture.h"

namespace fs = std::filesystem;

namespace {

using StaffReport = ReportWorld;

void WriteTemplate(const char* name, const std::string& text)
{
    std::ofstream(name, std::ios::binary) << text;
}

TEST_F(StaffReport, EachKindAndViewReadsItsOwnTemplate)
{
    // The name pattern's seventh character is the kind, the eighth the view.
    EXPECT_EQ(ReportTemplateName("advrpt0w.txt", 3, 2), "advrpt3c.txt");
    EXPECT_EQ(ReportTemplateName("advrpt0w.txt", 6, 1), "advrpt6r.txt");
    EXPECT_EQ(ReportTemplateName("advrpt0w.txt", 0, 1), "advrpt0.txt");
    WriteTemplate("advrpt3r.txt", "@mYregional template");
    WriteTemplate("advrpt3w.txt", "@mYworld template");
    EXPECT_NE(Report(REPORT_DEFENSE, 1).find("regional template"), std::string::npos);
    EXPECT_NE(Report(REPORT_DEFENSE, 0).find("world template"), std::string::npos);
}

// Posts 0..3 ask for the report of their own number, posts 4 and 5 for the
// next one: kind 4, the news, is asked for by no post.
TEST_F(StaffReport, EachPostAsksForItsKind)
{
    const int16_t kinds[6] = {REPORT_CHIEF_OF_STAFF, REPORT_NATIONAL_SECURITY, REPORT_STATE,
                              REPORT_DEFENSE,        REPORT_CIA,               REPORT_ECONOMIC};
    for (int16_t post = 0; post < 6; ++post) EXPECT_EQ(ReportKindOfPost(post), kinds[post]) << post;
}

TEST_F(StaffReport, AShorterTemplateLeavesNothingOfTheLastReportBehind)
{
    WriteTemplate("advrpt3w.txt", "@mY" + std::string(3000, 'x'));
    Report(REPORT_DEFENSE, 0);
    WriteTemplate("advrpt3w.txt", "@mYshort");
    const std::string second = Report(REPORT_DEFENSE, 0);
    EXPECT_EQ(second.find('x'), std::string::npos);
}

TEST_F(StaffReport, TheNewsStartsFromAnEmptyText)
{
    const std::string news = Report(REPORT_NEWS, 2);
    // It opens with its own title, nothing of a template.
    EXPECT_EQ(news.rfind("@mYNEWS SUMMARY OF ONE COUNTRY", 0), 0u) << news.substr(0, 80);
}

TEST_F(StaffReport, TheStateTallyIsSetAgainOnEveryStateBuild)
{
    Report(REPORT_STATE, 0);
    const int16_t first[3] = {RPT_WorldCounts[0], RPT_WorldCounts[1], RPT_WorldCounts[2]};
    Report(REPORT_STATE, 0);
    EXPECT_EQ(RPT_WorldCounts[1], first[1]);
    // The table's sum: 2+1+2+4+1+3+1+1+1+1+22+53+1+5+1+1.
    EXPECT_EQ(RPT_WorldCounts[1], 100);
    EXPECT_EQ(RPT_Tally[170], 0);
    EXPECT_EQ(RPT_Tally[171], 5);
    EXPECT_EQ(RPT_Tally[173], 1);
    // Strategic weights 1 + i mod 4 (sum 433) and bonus bytes i mod 3 (sum 174).
    EXPECT_EQ(RPT_WorldCounts[0], 433);
    EXPECT_EQ(RPT_WorldCounts[2], 174);
}

// The strategic weights are summed with the running sum cut to a whole
// number after every addition: 174 weights of 1.5 give 174, not 261.
TEST_F(StaffReport, TheWorldsWeightsAreCutAfterEveryAddition)
{
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        TCountryRecord c = Country(i);
        c.StrategicWeight = 1.5;
        SetCountry(i, c);
    }
    Report(REPORT_STATE, 0);
    EXPECT_EQ(RPT_WorldCounts[0], 174);
}

// The Chief of Staff's region of a country is the region that lists it as a
// core member ('C'); being listed in another region as a member of another
// kind changes nothing: a core member of region 0 keeps region 0 (whose
// name the country paragraph then shows).
TEST_F(StaffReport, OnlyACoreMemberTakesItsRegionInTheChiefsBuild)
{
    std::vector<TRegionBlock> blocks;
    ASSERT_NE(WORLD_RegionMembers, nullptr);
    DecodeRegionMembers(WORLD_RegionMembers, (size_t)WORLD_RegionMembersBytes, NUM_REGIONS, &blocks);
    ASSERT_GT(blocks.size(), 2u);
    ASSERT_GE(blocks[2].Members.size(), 2u);
    // Region 2's first member stays its core member; its second becomes a
    // core member of region 0, listed in region 2 as another kind.
    const int16_t core = blocks[2].Members[0].Country, other = blocks[2].Members[1].Country;
    for (size_t g = 0; g < blocks.size(); ++g)
        for (TRegionMember& m : blocks[g].Members)
            if (m.Country == core || m.Country == other) m.Kind = 'N';
    blocks[2].Members[0].Kind = 'C';
    blocks[0].Members.push_back(TRegionMember{other, 'C'});
    const std::vector<uint8_t> bytes = EncodeRegionMembers(blocks);
    std::free(WORLD_RegionMembers);
    WORLD_RegionMembers = (uint8_t*)std::malloc(bytes.size());
    std::memcpy(WORLD_RegionMembers, bytes.data(), bytes.size());
    WORLD_RegionMembersBytes = (int32_t)bytes.size();
    const struct {
        int16_t Country;
        const char* Region;
    } cases[] = {{core, "Region2"}, {other, "Region0"}};
    for (const auto& c : cases) {
        Select(c.Country);
        const std::string r = Report(REPORT_CHIEF_OF_STAFF, 0);
        const std::string look = "A CLOSER LOOK AT Country" + std::to_string(c.Country) + " (" + c.Region + " Region)";
        EXPECT_NE(r.find(look), std::string::npos) << look << "\n" << r;
    }
}

TEST_F(StaffReport, TheDefenseBuildKeepsTheTenStrongestAndTheWorldsNuclearSpending)
{
    Report(REPORT_DEFENSE, 0);
    // Military influence 0.2 + 0.1 x ((13 i) mod 30), 25 for the U.S.: the
    // six of 3.1 (13 i = 29 mod 30), then the first three of 3.0 (= 28),
    // equal ratings in number order.
    const int16_t ten[10] = {US_COUNTRY, 23, 53, 83, 113, 143, 173, 16, 46, 76};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(RPT_TopTen[i], ten[i]) << i;
    // Nuclear spending of every seventh country, 2.5e6 x (1 + i mod 5), and
    // the U.S.'s 3e10.
    double nuclear = 3.0e10;
    for (int i = 0; i < NUM_COUNTRIES; i += 7) nuclear += 2.5e6 * (1 + i % 5);
    EXPECT_DOUBLE_EQ(RPT_WorldNuclearSpending, nuclear);
}

TEST_F(StaffReport, ViewTwoSlotsStayEmptyInTheOtherViews)
{
    // The regional CIA report's country table is not built: the aid it would
    // sum stays out of the world means, which read only the anxieties.
    Report(REPORT_CIA, 1);
    double social = 0;
    for (int i = 0; i < NUM_COUNTRIES; ++i) social += 10.0 + (i % 50);
    EXPECT_NEAR(RPT_WorldMeans[0], social / 174.0, 1e-9);
    // The Economic report's growth: GNP-weighted, every GNP equal here.
    Report(REPORT_ECONOMIC, 0);
    double growth = 0;
    for (int i = 0; i < NUM_COUNTRIES; ++i) growth += (float)(-0.03 + 0.001 * (i % 70));
    EXPECT_NEAR(RPT_WorldGrowth, growth * 1000.0 * 100000.0 / (174000.0 * 100000.0), 1e-9);
}

// With ADVISOR_PRINTOUTS set, to any value, the report is written to the
// current directory as "OutBuf" + the kind digit (+ the view letter) +
// ".prt".
TEST_F(StaffReport, PrintoutsGoIntoTheCurrentDirectoryWhateverTheVariableSays)
{
    const fs::path prints = dir / "prints";
    fs::create_directories(prints);
    Report(REPORT_DEFENSE, 2);
    EXPECT_FALSE(fs::exists("OutBuf3c.prt")) << "no printout without the variable";
    setenv("ADVISOR_PRINTOUTS", prints.c_str(), 1);
    const std::string shown = Report(REPORT_DEFENSE, 2);
    ASSERT_TRUE(fs::exists(dir / "OutBuf3c.prt"));
    EXPECT_FALSE(fs::exists(prints / "OutBuf3c.prt")) << "the variable's value is not used";
    const std::string printed = ReadAll(dir / "OutBuf3c.prt");
    // Every style code and the two characters after it became two blanks and
    // a line end; the report on screen keeps its codes.
    EXPECT_EQ(printed.find('@'), std::string::npos);
    std::string expect = shown;
    for (size_t p = 0; (p = expect.find('@', p)) != std::string::npos;) expect.replace(p, 3, "  \n");
    EXPECT_EQ(printed, expect);
    EXPECT_NE(shown.find("@mY"), std::string::npos);
    // The Chief of Staff's has no view letter; a second build replaces it.
    Report(REPORT_CHIEF_OF_STAFF, 1);
    EXPECT_TRUE(fs::exists(dir / "OutBuf0.prt"));
    GameState.CurrentCountry = -1;
    Select(US_COUNTRY);
    Report(REPORT_CHIEF_OF_STAFF, 1);
    EXPECT_NE(ReadAll(dir / "OutBuf0.prt").find("At home,"), std::string::npos);
    setenv("ADVISOR_PRINTOUTS", "1", 1);
    Report(REPORT_STATE, 0);
    EXPECT_TRUE(fs::exists(dir / "OutBuf2w.prt"));
}

TEST_F(StaffReport, SelectingACountryForgetsTheShownReport)
{
    GenerateStaffReport(REPORT_STATE);
    EXPECT_GT(ADV_ReportResult.Length, 100);
    EXPECT_EQ(ADV_ReportResult.End, ADV_ReportResult.Start + ADV_ReportResult.Length);
    EXPECT_EQ(ADV_ReportResult.Top, ADV_ReportBuffer);
    Select(7);
    EXPECT_EQ(ADV_ReportResult.Length, 0);
}

TEST_F(StaffReport, TheReportIsCutToItsBufferWhateverItsFillerWrites)
{
    // A year of attacks on our bloc fills the attack list's 17004
    // characters, the disasters fill the datelines up to 30000, and the
    // template's text before its first mark and behind its last one (each
    // within what the driver reads and the marks can take out) surround them.
    // The game is a year and a half old, so none of them predates its start.
    GameState.GameSeconds += 540LL * 86400;
    THistoryRec h{};
    h.EventType = ET_COUNTRY_ACTION;
    h.EventCode = ACT_SABOTAGE;
    h.CausedBy = 2;
    h.HappenedTo = 4; // bloc 1, as the U.S.
    for (int i = 0; i < 220; ++i) AddPast(h, 330.0 - i * 1.5);
    THistoryRec d{};
    d.EventType = ET_NATURAL_DISASTER;
    d.EventCode = 2;
    d.CausedBy = d.HappenedTo = 12;
    d.Casualties = 500;
    d.Damage = 100;
    for (int i = 0; i < 33; ++i) AddPast(d, 100.0 - i);
    // And every conflict touching the bloc gets a line of its own: the attacker
    // is our ally, so no change of the world's blocs takes lines away.
    std::vector<TConflictRec> wars;
    for (int16_t theatre = 1; theatre < NUM_COUNTRIES; theatre += 3) wars.push_back(TConflictRec{1, 0, theatre, 4, 0, 0});
    SaveConflictFile(wars);
    WriteTemplate("advrpt0.txt", std::string(1450, 'y') + std::string(35, '&') + std::string(3500, 'z'));
    const std::string r = Report(REPORT_CHIEF_OF_STAFF, 0);
    EXPECT_GT(RPT_Text.size(), (size_t)ADV_REPORT_BYTES);
    EXPECT_EQ(r.size(), (size_t)ADV_REPORT_BYTES - 1);
    EXPECT_EQ(r.back(), 'z');
}

TEST_F(StaffReport, ATemplateNameOutsideTheGameDirectoryIsRefused)
{
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadPhraseLines("advicel.fil", 28, 73, &lines));
    lines[0] = "../rpt0w.txt";
    {
        std::ofstream out("advicel.fil");
        for (const std::string& l : lines) out << l << "\n";
    }
    std::ofstream(dir.parent_path() / "rpt3c.txt") << "@mYoutside";
    GameState.MAP_ViewKind = 2;
    EXPECT_EXIT(BuildStaffReport(REPORT_DEFENSE), ::testing::ExitedWithCode(99), "");
    fs::remove(dir.parent_path() / "rpt3c.txt");
}

// The office's panel asks for the report of the advisor's post; the CIA
// Director's and the Economic Advisor's posts (4 and 5) pass over the news
// (kind 4) to the CIA's and the economic report.
TEST_F(StaffReport, TheOfficePanelShowsThePostsOwnReport)
{
    GameState.MAP_ViewKind = 0;
    for (int kind = 3; kind <= 6; kind++) WriteTemplate(ReportTemplateName("advrpt0w.txt", kind, 0).c_str(),
                                                        "@mYtemplate of kind " + std::to_string(kind));
    TWindow* w = NewWindow(10, 240, 600, 160, 0, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    TAdvisorProfile advisor{};
    ADV_CurrentAdvisor = &advisor;
    const int want[3] = {3, 5, 6};
    for (int slot = 3; slot <= 5; slot++) {
        advisor.CabPos = int8_t(slot);
        StaffReport_GENERATE(w);
        EXPECT_NE(std::string(ADV_ReportBuffer).find("template of kind " + std::to_string(want[slot - 3])),
                  std::string::npos)
            << "post " << slot << ": " << ADV_ReportBuffer;
        StaffReport_CLOSE(w);
    }
    ADV_CurrentAdvisor = nullptr;
    FreeWindow(w);
}

} // namespace
