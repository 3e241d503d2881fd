// The world factbook: sections cut from an entry, the entries of the data
// set's files found through the index, the hard-data panel's rows, and the
// screen's pane and scroll bar played with scripted clicks.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/READFLC.h"
#include "engine/TEXTBOX.h"
#include "engine/VEXILGUI.h"
#include "engine/gameconfig.h"
#include "sectors/FACTBOOK.h"
#include "sectors/hubcalls.h"
#include "sectors/sectorservices.h"
#include "shell/sectorscreens.h"
#include "sector_world.h"

namespace {
std::string Section(const char* entry, int k)
{
    char* s = GetFactbookSection(entry, int16_t(k));
    if (!s) return "<null>";
    std::string out = s;
    std::free(s);
    return out;
}

// A small entry in the files' layout: colour-coded marker lines, headings
// on lines of their own, sub-headings behind markers whose fourth character
// is blank.
const char* const kEntry = "@mRRURITANIA\n"
                           "@mRGeography\n"
                           "@mYArea:\n"
                           "@mS  total area:\n"
                           "  1,000 sq km\n"
                           "@mS  land area:\n"
                           "  900 sq km\n"
                           "@mS  comparative area:\n"
                           "  slightly smaller\n"
                           "  than Rhode Island\n"
                           "@mYClimate:\n"
                           "@mS\n"
                           "  temperate; the Terrain: is hilly\n"
                           "@mYTerrain:\n"
                           "  mountains\n"
                           "@mYFlag:\n"
                           "  red\n";

TEST(FactbookSection, CutsEachKindOfSectionAsTheGameReadsIt)
{
    struct Case {
        int heading;
        const char* want;
    } cases[] = {
        // A sub-heading runs past the blank-marked markers, naming each part
        // in capitals, up to the next heading's marker.
        {0, "1,000 sq km  LAND AREA:  900 sq km  COMPARATIVE AREA:  slightly smaller than Rhode Island"},
        {1, "900 sq km  COMPARATIVE AREA:  slightly smaller than Rhode Island"},
        {2, "slightly smaller than Rhode Island"},
        // A heading: the marker line right after it is skipped.
        {3, "temperate; the Terrain: is hilly"},
        // A plain text search: "Terrain:" is first found inside the climate
        // line, so its section is the next one's text.
        {4, "mountains"},
        // The last section has no end marker.
        {23, "<null>"},
        // Not in the entry at all.
        {5, "<null>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Section(kEntry, c.heading), c.want) << FACTBOOK_Headings[c.heading];
}

// Headings in capitals with markers inside their sections, as the files
// have them under "Exports:" and "Labor force:".
const char* const kMarkedEntry = "@mRFREEDONIA\n"
                                 "@mREconomy\n"
                                 "@mYExports:\n"
                                 "@mS  commodities:\n"
                                 "  textiles,\n"
                                 "  footwear\n"
                                 "@mS  partners:\n"
                                 "  Sylvania 45%\n"
                                 "@mYLabor force:\n"
                                 "  1.2 million\n"
                                 "@mS  by occupation:\n"
                                 "  farming 60%\n"
                                 "@mYLand use:\n"
                                 "@mS  arable land:\n"
                                 "  22.7%\n"
                                 "@mS\n"
                                 "  (1993 est.)\n"
                                 "@mS  permanent crops:\n"
                                 "  2.7%\n"
                                 "@mYReligions:\n"
                                 "  Muslim 70%\n"
                                 "@mYFlag:\n";

TEST(FactbookSection, AHeadingInCapitalsEndsAtAnyMarker)
{
    struct Case {
        int heading;
        const char* want;
    } cases[] = {
        // The marker line under the heading is skipped, name and all; the
        // next marker ends the section although its fourth character is a
        // blank; the two lines join with one blank.
        {24, "textiles, footwear"},
        {19, "1.2 million"},
        // A sub-heading runs past "@mS  " markers but stops at "@mS" with a
        // line end for its fourth character.
        {6, "22.7%"},
        {7, "2.7%"},
        {18, "Muslim 70%"},
        // The last heading has no section after it.
        {23, "<null>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Section(kMarkedEntry, c.heading), c.want) << FACTBOOK_Headings[c.heading];
}

TEST(FactbookSection, IsCutAt250Characters)
{
    std::string entry = "@mYClimate:\n";
    for (int i = 0; i < 40; ++i) entry += "  0123456789\n";
    entry += "@mYTerrain:\n";
    const std::string s = Section(entry.c_str(), 3);
    ASSERT_EQ(s.size(), 250u);
    // Lines of ten digits joined by one blank: 11 characters a line.
    EXPECT_EQ(s.substr(0, 22), "0123456789 0123456789 ");
    EXPECT_EQ(Section(nullptr, 3), "<null>");
    EXPECT_EQ(Section(entry.c_str(), 31), "<null>");
}

TEST(FactbookNames, EstimatesAndFiguresNameTheirClass)
{
    struct Case {
        double v;
        const char *ethic, *ambition, *police;
    } cases[] = {
        {0.0, "Non-Ranked", "Unknown", "Non-Ranked"},
        {0.49, "Non-Ranked", "Unknown", "Non-Ranked"},
        {0.5, "Treacherous", "Reserved", "Free Society"},
        {2.4, "Corrupt", "Active", "Mostly Free"},
        {4.0, "Cooperative", "Forceful", "Closed"},
        {6.49, "Selfless", "Ruthless", "Non-Ranked"},
        // Figures outside the tables take the table's first name.
        {6.5, "Non-Ranked", "Unknown", "Non-Ranked"},
        {-3.0, "Non-Ranked", "Unknown", "Non-Ranked"},
        {std::nan(""), "Non-Ranked", "Unknown", "Non-Ranked"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(FactbookEthicName(c.v), c.ethic) << c.v;
        EXPECT_STREQ(FactbookAmbitionName(c.v), c.ambition) << c.v;
        EXPECT_STREQ(FactbookPoliceName(c.v), c.police) << c.v;
    }
    char out[32];
    CopyTrimmed(out, "Wary    ");
    EXPECT_STREQ(out, "Wary");
    CopyTrimmed(out, "   ");
    EXPECT_STREQ(out, "");
}

class Factbook : public SectorWorld {
protected:
    void SetUp() override
    {
        SectorWorld::SetUp();
        std::filesystem::create_directories(dir / "cia");
        for (const char* f : FACTBOOK_Files)
            std::filesystem::copy_file(std::filesystem::path(VV_GAMEDIR) / "cia" / f, dir / "cia" / f);
        std::snprintf(GameConfig.DataDir, sizeof GameConfig.DataDir, "%s", "");
        WriteCia();
    }
    // CIADATA.FIL: country c's estimates are ethic c % 7, police c % 5 and
    // ambition (c + 1) % 7.
    void WriteCia()
    {
        std::string bytes(174 * 85, '\0');
        for (int c = 0; c < 174; ++c) {
            const float ethic = float(c % 7), ambition = float((c + 1) % 7);
            const double police = c % 5;
            std::memcpy(&bytes[c * 85 + 64], &ethic, 4);
            std::memcpy(&bytes[c * 85 + 73], &police, 8);
            std::memcpy(&bytes[c * 85 + 81], &ambition, 4);
        }
        std::ofstream(dir / "CIADATA.FIL", std::ios::binary) << bytes;
    }
    static std::string Entry(int country)
    {
        char* t = LoadFactbookEntry(int16_t(country));
        std::string s = t ? t : "<null>";
        std::free(t);
        return s;
    }
};

TEST_F(Factbook, EveryCountrysEntryIsFoundWithEverySection)
{
    // First and last countries of each file, by their title lines.
    EXPECT_EQ(Entry(0).rfind("@mRAFGHANISTAN\n", 0), 0u);
    EXPECT_EQ(Entry(55).rfind("@mRGABON\n", 0), 0u);
    EXPECT_EQ(Entry(117).rfind("@mROMAN\n", 0), 0u);
    EXPECT_EQ(Entry(173).rfind("@mRZIMBABWE\n", 0), 0u);
    EXPECT_EQ(Entry(174), "<null>");
    EXPECT_EQ(Entry(-1), "<null>");
    for (int c = 0; c < 174; ++c) {
        const std::string e = Entry(c);
        // One entry only: its own closing marker ends it.
        EXPECT_EQ(e.substr(e.size() - 4), "@mR\n") << c;
        for (int k = 0; k < FACTBOOK_HEADINGS; ++k) {
            const std::string s = Section(e.c_str(), k);
            EXPECT_NE(s, "<null>") << c << " " << FACTBOOK_Headings[k];
            EXPECT_LE(s.size(), 250u);
        }
    }
    // The population of the starting world: 3.3 million in Albania, shrinking
    // 0.6% a year (the 1993-2000 average the world tables hold).
    EXPECT_EQ(Section(Entry(1).c_str(), 10), "3,300,000 (1 January 1993), growth rate -0.6% (1992)");
}

TEST_F(Factbook, EveryHeadingIsFirstFoundOnItsOwnLine)
{
    // The game finds a heading by a plain search of the entry: the first hit
    // must be the heading's own line, or the section shown is another's.
    for (int c = 0; c < 174; ++c) {
        const std::string e = Entry(c);
        for (int k = 0; k < FACTBOOK_HEADINGS; ++k) {
            const std::string h = FACTBOOK_Headings[k];
            const size_t at = e.find(h);
            ASSERT_NE(at, std::string::npos) << c << " " << h;
            const size_t from = e.rfind('\n', at) + 1; // npos + 1 is the start
            const std::string line = e.substr(from, e.find('\n', at) - from);
            EXPECT_TRUE(line == "@mY" + h || line == "@mS  " + h) << c << " " << line;
        }
    }
}

TEST_F(Factbook, EntriesAreWholeProfiles)
{
    // Entries of 300 to 630 lines, as the files the index was made for;
    // a few small territories and islands have less to tell, never under 160.
    int whole = 0;
    for (int c = 0; c < 174; ++c) {
        const int lines = FACTBOOK_Index[c].Last - FACTBOOK_Index[c].First + 1;
        EXPECT_GE(lines, 160) << c;
        EXPECT_LE(lines, 630) << c;
        whole += lines >= 300 && lines <= 630;
        // The index counts the lines the entry has.
        const std::string e = Entry(c);
        EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), lines) << c;
    }
    EXPECT_GE(whole, 174 * 85 / 100);
    // The parts of the profiles beyond the game's headings, in a large
    // country's entry (India).
    const std::string india = Entry(70);
    for (const char* h : {"@mRGovernment\n", "@mYExecutive branch:\n", "@mYLegislative branch:\n",
                          "@mYJudicial branch:\n", "@mREconomy\n", "@mRCommunications\n", "@mYRailroads:\n",
                          "@mYPorts:\n", "@mYAirports:\n", "@mRDefense Forces\n", "@mYBranches:\n",
                          "@mYBackground:\n"})
        EXPECT_NE(india.find(h), std::string::npos) << h;
}

TEST_F(Factbook, PanelSetsEstimatesBesideTheCurrentFigures)
{
    SelectCountry(12);
    TCountryNumbers n;
    DecodeCountryNumbers(CUR_NumbersRec, &n);
    n.PopulationGrowth = 0.025f;
    n.GNPGrowth = -0.0125f;
    n.Ethic = 4.6f;     // Honest
    n.Ambition = 0.2f;  // Unknown
    n.PoliceLevel = 2;  // Mostly Free
    EncodeCountryNumbers(&n, CUR_NumbersRec);
    TCountryRecord r;
    DecodeCountryRecord(CUR_CountryRec, &r);
    r.DefenseShare = 3.5f;
    EncodeCountryRecord(&r, CUR_CountryRec);
    char v[FACTBOOK_PANEL_ROWS][FACTBOOK_VALUE_CHARS];
    ASSERT_TRUE(FormatHardData(12, v));
    EXPECT_STREQ(v[1], "      2.50%");
    EXPECT_STREQ(v[3], "     -1.25%");
    EXPECT_STREQ(v[5], "      3.50%");
    // Country 12's estimates: ethic 5, ambition 6, police 2.
    EXPECT_STREQ(v[6], "Honest / Honest");
    EXPECT_STREQ(v[7], "Ruthless / Unknown");
    EXPECT_STREQ(v[8], "Mostly Free / Mostly Free");
    // Country 14: ethic estimate 0 and police estimate 4.
    ASSERT_TRUE(FormatHardData(14, v));
    EXPECT_STREQ(v[6], "Non-Ranked / Honest");
    EXPECT_STREQ(v[8], "Closed / Mostly Free");

    std::filesystem::remove(dir / "CIADATA.FIL");
    EXPECT_FALSE(FormatHardData(12, v));
}

class FactbookScreen : public Factbook {
protected:
    void SetUp() override
    {
        Factbook::SetUp();
        std::filesystem::create_directories(dir / "vexflics");
        for (const char* f : {"vv_bkgd.flc", "cia_exit.flc"})
            std::filesystem::copy_file(std::filesystem::path(VV_GAMEDIR) / "vexflics" / f, dir / "vexflics" / f);
        GameState.MusicOn = 0;
        GameState.SoundsOn = 0;
        GameState.CurrentCountry = 70;
        BuildFactbookButtons();
        ASSERT_NE(FACTBOOK_Screen, nullptr);
        FactbookScreenOpen();
    }
    void TearDown() override
    {
        FactbookScreen_CLOSE();
        Unshare(FACTBOOK_Screen);
        FACTBOOK_Screen = nullptr;
        FACTBOOK_ScrollBar = nullptr;
        Factbook::TearDown();
    }
    void Play(const std::string& script)
    {
        Script(script);
        RunLoop();
    }
    static std::string PaneLine(int i)
    {
        char b[TEXTBOX_LINE_BYTES + 1];
        int colour = 0;
        GetPaneLine(FACTBOOK_Pane, i, &colour, b);
        return b;
    }
};

TEST_F(FactbookScreen, OpensOnTheSelectedCountrysEntry)
{
    EXPECT_EQ(GameState.ScreenCode, 301);
    EXPECT_EQ(GameState.ClockIsRunning, 0);
    ASSERT_NE(FACTBOOK_Pane, nullptr);
    EXPECT_NE(PaneLine(0).find("INDIA"), std::string::npos);
    EXPECT_EQ(FACTBOOK_Pane->FirstVisible, 0);
    // The bar's range: the lines that can come first.
    EXPECT_EQ(FACTBOOK_ScrollBar->Maximum, FACTBOOK_Pane->LineCount - FACTBOOK_Pane->VisibleLines + 1);
    EXPECT_EQ(FACTBOOK_Pane->VisibleLines, 18);
    // Every line of the entry fits the pane's width: none is wrapped again.
    EXPECT_EQ(FACTBOOK_Pane->LineCount, FACTBOOK_Index[70].Last - FACTBOOK_Index[70].First + 1);
    // The entry's part titles (R) take the screen's fourth code colour, 4;
    // headings (Y) and sub-headings (S) keep the toolkit's.
    int colour = -1;
    char b[TEXTBOX_LINE_BYTES + 1];
    GetPaneLine(FACTBOOK_Pane, 0, &colour, b);
    EXPECT_EQ(colour, 4) << b;
}

TEST_F(FactbookScreen, ArrowsScrollALineAndTheTrackASection)
{
    // The lower arrow (610, 201 + 194 - 15): one line down.
    Play("wait 30\nclick 617 388\n");
    EXPECT_EQ(FACTBOOK_Pane->FirstVisible, 1);
    Play("wait 30\nclick 617 206\n");
    EXPECT_EQ(FACTBOOK_Pane->FirstVisible, 0);
    // The track below the thumb: the next heading ("@mY" lines) comes first.
    Play("wait 30\nclick 617 330\n");
    const int first = FACTBOOK_Pane->FirstVisible;
    EXPECT_GT(first, 0);
    EXPECT_NE(PaneLine(first).find("Location:"), std::string::npos) << PaneLine(first);
    EXPECT_EQ(FACTBOOK_ScrollBar->Position, first + 1);
    Play("wait 30\nclick 617 330\n");
    EXPECT_NE(PaneLine(FACTBOOK_Pane->FirstVisible).find("Area:"), std::string::npos);
    // Section by section until the thumb has left the top of the track (the
    // track under it is the thumb's own place on a long entry).
    int before = FACTBOOK_Pane->FirstVisible;
    while (FACTBOOK_Pane->FirstVisible < FACTBOOK_Pane->LineCount / 3) {
        before = FACTBOOK_Pane->FirstVisible;
        Play("wait 30\nclick 617 370\n");
        ASSERT_GT(FACTBOOK_Pane->FirstVisible, before);
    }
    // Above the thumb: back to the section before.
    Play("wait 30\nclick 617 220\n");
    EXPECT_EQ(FACTBOOK_Pane->FirstVisible, before);

}

TEST_F(FactbookScreen, ClosingLetsTheClockRunAndFreesTheEntry)
{
    GameState.LegendMode = 5;
    MAP_CountryColour[12] = 7;
    FactbookScreen_CLOSE();
    EXPECT_EQ(GameState.LegendMode, 0);
    EXPECT_EQ(MAP_CountryColour[12], 0);
    EXPECT_EQ(FACTBOOK_Pane, nullptr);
    EXPECT_EQ(FACTBOOK_Text, nullptr);
    EXPECT_EQ(GameState.ClockIsRunning, 1);
    EXPECT_EQ(PANE_Colours[6], 254) << "the fourth code colour back for the other panes";
    FactbookScreenOpen(); // the fixture closes it again
}
} // namespace
