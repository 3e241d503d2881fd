// The office's general consultation on the headless screen: the hot spot
// report with its watch list, the hot spot advice window, the recommended
// action and its "Do Recommended Action" panel. Places and sizes are worked
// out from the window's size and the report's lines.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "advisors/ADVISOR1.h"
#include "advisors/adv_fixture.h"
#include "advisors/office_sweep.h"
#include "advisors/shown_text.h"
#include "engine/VEXILGUI.h"
#include "sectors/VORTEX1.h"
#include "sectors/sectorbar.h"
#include "shell/clock.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/msgbox.h"
#include "shell/records.h"
#include "shell/sectorscreens.h"
#include "platform/framebuf.h"
#include "platform/mw.h"
#include "platform/mw_input.h"
#include "sim/simport.h"

namespace {
char kTitle[] = "Dr.", kFirst[] = "Vera", kLast[] = "Kessler";
}

class HotSpotPanel : public AdvWorld {
protected:
    TAdvisorProfile adv{};

    void SetUp() override
    {
        AdvWorld::SetUp();
        CreateAdvisorScreenObjects();
        ASSERT_NE(ADV_Screen, nullptr);
        SelectScreen(GUI_ScreenStack, ADV_ScreenIndex);
        adv.ID = 3;
        adv.CabPos = 4; // the Director of CIA
        std::snprintf(adv.FileID, sizeof adv.FileID, "ixm");
        adv.Title = kTitle;
        adv.FirstName = kFirst;
        adv.LastName = kLast;
        adv.Condition = ADVCOND_IN_OFFICE;
        for (TAdvisorConcern& c : adv.Concerns) c = TAdvisorConcern{CONCERN_END, 0, 0, 0, 0};
        ADV_Cabinet[4] = &adv;
        ADV_CurrentAdvisor = &adv;
        GameState.ADV_ConsultMode = CONSULT_GENERAL;
        GameState.CurrentCountry = 12;
        SetAdvisorMenu(CONSULT_GENERAL);
        OpenWindow(ADV_MenuWindow);
        ResetVisitState();
        SIM_Transcript.clear();
        SIM_TranscriptOn = 1;
    }
    void TearDown() override
    {
        SIM_TranscriptOn = 0;
        SIM_Transcript.clear();
        ADV_CurrentAdvisor = nullptr;
        HoldCabinetPosts(); // the posts as a fresh process has them
        ADV_MenuMode = CONSULT_GENERAL;
        SweepOfficeScreen();
        AdvWorld::TearDown();
    }

    void Concerns(std::initializer_list<TAdvisorConcern> list)
    {
        int i = 0;
        for (const TAdvisorConcern& c : list) adv.Concerns[i++] = c;
    }
    static bool Shown(const TPushButton* b) { return b && GetControlState(&b->Head) != CS_HIDDEN; }
    static bool PanelOpen() { return ADV_HotSpotWindow && ADV_HotSpotWindow->OpenCount > 0; }
    static const TControl& Panel() { return ADV_HotSpotWindow->Head; }
    // The panel draws from one pixel inside its corner.
    static uint8_t At(int x, int y) { return Pixel(Panel().X + 1 + x, Panel().Y + 1 + y); }
    // Pixels of a colour in a box given as the panel draws.
    static int Ink(int x, int y, int w, int h, uint8_t colour)
    {
        int n = 0;
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx) n += At(xx, yy) == colour;
        return n;
    }
    static bool Shows(int x, int y, const char* text, uint8_t colour)
    {
        return WindowShows(ADV_HotSpotWindow, x, y, text, colour);
    }
};

// A war concern (kind 7) about another country: the report is 540 x 226,
// its buttons 40 above the bottom ("Cancel" at 14, "Do It" at 81, "Hot Spot
// Advice" at 540 - 71), the rule runs from 14 to (540 - 28) x 7 / 8 = 448,
// and the watch list under y 96 names at most five other countries, each
// under the label of its own concern's kind (its length in characters of 8
// pixels from x 314).
TEST_F(HotSpotPanel, TheReportListsFiveOtherCountriesUnderTheirOwnLabels)
{
    Concerns({{40, CONCERN_IN_WAR, 2, 0, 0},
              {41, CONCERN_MILITARY_INFLUENCE, 1, 0, 0},
              {40, CONCERN_HIGH_ANXIETY, 1, 0, 0},
              {42, CONCERN_POTENTIAL_TERRORISM, 1, 0, 0},
              {43, CONCERN_ECONOMIC_STABILITY, 1, 0, 0},
              {44, CONCERN_MILITARY_SPENDING, 1, 0, 0},
              {45, CONCERN_TERRORISM, 1, 0, 0},
              {46, CONCERN_NUCLEAR_INFLUENCE, 1, 0, 0}});
    // The concern's own country has a name long enough to show if listed.
    std::free(WORLD_CountryNames[40]);
    WORLD_CountryNames[40] = strdup("The United Provinces of the Fortieth");
    ADV_ConcernIndex = 0;
    AdvisorScreen_HOTSPOTS();
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(ADV_DoItAction, 4);
    EXPECT_EQ(ADV_HotSpot.Country, 40);
    EXPECT_EQ(Panel().W, 540);
    EXPECT_EQ(Panel().H, 226);
    const struct {
        const TPushButton* button;
        int x;
    } buttons[] = {{ADV_HotSpotCancel, 14}, {ADV_HotSpotDoIt, 81}, {ADV_HotSpotAdvice, 469}};
    for (const auto& b : buttons) {
        EXPECT_TRUE(Shown(b.button)) << b.x;
        EXPECT_EQ(b.button->Head.X, Panel().X + b.x);
        EXPECT_EQ(b.button->Head.Y, Panel().Y + 186);
    }
    // The rule.
    EXPECT_NE(At(13, 24), 4);
    EXPECT_EQ(At(14, 24), 4);
    EXPECT_EQ(At(448, 24), 4);
    EXPECT_NE(At(449, 24), 4);
    // Five lines of names (the concern's own country left out), none sixth:
    // "Military Influence", "Potential Terrorism", "PC GNP", "Military
    // Spending", "Terrorism".
    const int label[6] = {0, 18, 19, 6, 17, 9};
    for (int j = 1; j <= 5; ++j) {
        EXPECT_GT(Ink(14, 96 + 10 * j, 8 * 11, 10, 20), 10) << "line " << j;
        EXPECT_EQ(Ink(14 + 8 * 12, 96 + 10 * j, 8 * 20, 10, 20), 0) << "line " << j;
        EXPECT_GT(Ink(314 + 8 * (label[j] - 1), 96 + 10 * j, 8, 10, 47), 0) << "line " << j;
        EXPECT_EQ(Ink(314 + 8 * label[j], 96 + 10 * j, 8 * (20 - label[j]), 10, 47), 0) << "line " << j;
    }
    EXPECT_EQ(Ink(14, 156, 8 * 11, 10, 20), 0);
    EXPECT_EQ(Ink(314, 156, 8 * 19, 10, 47), 0);
    AdvisorPanel_CANCEL(&ADV_HotSpotCancel->Head);
    EXPECT_FALSE(PanelOpen());
}

// Each kind's report in the words of its table, on a concern about country
// 40 with one other concern (country 41) on the watch list. The figures are
// the concern country's fields as written below: F56 1.25 reads "1.25"
// (%.2lf), the U.S. military influence 0.5 "0.5000" (%6.4lf), F68 2.5 "2.50",
// F88 3.75 "3.75", the U.S. economic influence 0.25 "0.2500", F153 4.5
// "4.50%", F112 2.5e6 "$2,500K" and F120 3.7e9 "$3,700M" (one step below
// their size, whole part); ethic 1.5 + 0.5 = 2 "Corrupt" and ambition
// 3.2 + 0.5 = 3.7, truncated 3, "Assertive ".
TEST_F(HotSpotPanel, EachKindsReportReadsAsItsTable)
{
    struct Line {
        int x, y;
        const char* text;
        uint8_t colour;
    };
    struct Case {
        uint8_t kind;
        int height, watchY;
        const char* heading;
        std::vector<Line> lines; // reasons (colour 20) and figures (colour 47)
        const char* label;
    };
    const Case cases[] = {
        {0, 216, 106, "NSA Staff Report:",
         {{206, 56, "Their Military Influence", 20},
          {14, 76, "Their Military Influence is 1.25.", 47},
          {14, 86, "U.S. Military Influence is 0.5000.", 47}},
         "Military Influence"},
        {1, 216, 106, "NSA Staff Report:",
         {{206, 56, "Their Nuclear Influence", 20}, {14, 76, "Their Nuclear Influence is 2.50.", 47}},
         "Nuclear Influence"},
        {2, 216, 106, "NSA Staff Report:",
         {{206, 56, "Their Economic Influence", 20},
          {14, 76, "Their Economic Influence is 3.75.", 47},
          {14, 86, "U.S. Economic Influence is 0.2500.", 47}},
         "Economic Influence"},
        {3, 216, 106, "SoS Staff Report:",
         {{206, 56, "High Anxiety Levels in a country", 20},
          {206, 66, "important to U.S. strategic interests.", 20},
          {14, 86, "High Anxieties, and has high Strategic Value.", 47}},
         "High Anxiety level"},
        {4, 226, 116, "SoD Staff Report:",
         {{206, 56, "Defense Rate spending for their military", 20},
          {206, 66, "is higher than U.S. and over $1 billion.", 20},
          {14, 86, "Their Defense Rate is 4.50%.", 47}},
         "Defense Spending"},
        {5, 226, 116, "SoD Staff Report:",
         {{206, 56, "Defense Rate spending for their military", 20},
          {206, 66, "is higher than the world average", 20},
          {14, 86, "Their Defense Rate is 4.50%.", 47}},
         "Defense Spending"},
        {6, 226, 116, "SoD Staff Report:",
         {{206, 56, "Military Spending (total $ spent) is", 20},
          {206, 66, "greater than the U.S.", 20},
          {14, 86, "Their Military Spending is $2,500K.", 47}},
         "Military Spending"},
        {7, 226, 96, "SoD Staff Report:",
         {{206, 56, "Regional Stability", 20}, {14, 76, "A war is currently taking place here.", 47}},
         "In War"},
        {8, 216, 106, "CIA Staff Report:",
         {{206, 56, "Their High Ambition and Low Ethic Levels", 20},
          {14, 76, "Their Ethic Level is Corrupt", 47},
          {14, 86, "Their Ambition Level is Assertive ", 47}},
         "Potential Terrorism"},
        {9, 216, 106, "CIA Staff Report:",
         {{206, 56, "Their High Ambition and Low Ethic Levels", 20},
          {14, 76, "Their Ethic Level is Corrupt", 47},
          {14, 86, "Their Ambition Level is Assertive ", 47}},
         "Terrorism"},
        {10, 206, 96, "EA Staff Report:",
         {{206, 56, "Their Economic Stability", 20}, {14, 76, "Per Capita Income = $3,700M", 47}},
         "PC GNP"},
    };
    uint8_t rec[COUNTRY_REC_BYTES] = {}, num[NUMBERS_REC_BYTES] = {};
    ASSERT_NE(ReadDataRecord(COUNTRY_FILE, rec, 40), nullptr);
    ASSERT_NE(ReadDataRecord(NUMBERS_FILE, num, 40), nullptr);
    PutF64(rec + 56, 1.25);
    PutF64(rec + 68, 2.5);
    PutF64(rec + 88, 3.75);
    PutF64(rec + 112, 2.5e6);
    PutF64(rec + 120, 3.7e9);
    PutF32(rec + 153, 4.5f);
    PutF32(num + 48, 1.5f);
    PutF32(num + 53, 3.2f);
    ASSERT_EQ(WriteDataRecord(COUNTRY_FILE, rec, 40), DATA_OK);
    ASSERT_EQ(WriteDataRecord(NUMBERS_FILE, num, 40), DATA_OK);
    TUSSummary us{};
    us.MilitaryInfluence = 0.5;
    us.EconomicInfluence = 0.25;
    TUSSummary* const kept = CUR_USSummary;
    CUR_USSummary = &us;
    std::free(WORLD_CountryNames[40]);
    WORLD_CountryNames[40] = strdup("Ruritania");
    std::free(WORLD_CountryNames[41]);
    WORLD_CountryNames[41] = strdup("Grand Fenwick");
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        Concerns({{40, c.kind, 2, 0, 0}, {41, c.kind, 1, 0, 0}, {CONCERN_END, 0, 0, 0, 0}});
        ResetVisitState();
        ADV_ConcernIndex = 0;
        AdvisorScreen_HOTSPOTS();
        ASSERT_TRUE(PanelOpen());
        EXPECT_EQ(Panel().H, c.height);
        EXPECT_TRUE(Shows(14, 14, c.heading, 50));
        EXPECT_TRUE(Shows(150, 14, "Global Hot Spots", 20));
        EXPECT_TRUE(Shows(14, 36, "Primary Concern:", 5));
        EXPECT_TRUE(Shows(150, 36, "Ruritania", 20));
        EXPECT_TRUE(Shows(14, 56, "Our Reason For Concern:", 5));
        for (const Line& l : c.lines) EXPECT_TRUE(Shows(l.x, l.y, l.text, l.colour)) << l.text;
        EXPECT_TRUE(Shows(14, c.watchY, "Watch List of Other Countries", 50));
        EXPECT_TRUE(Shows(314, c.watchY, "Reason For Concern", 50));
        EXPECT_TRUE(Shows(14, c.watchY + 10, "1. Grand Fenwick", 20));
        EXPECT_TRUE(Shows(314, c.watchY + 10, c.label, 47));
        AdvisorPanel_CANCEL(&ADV_HotSpotCancel->Head);
    }
    CUR_USSummary = kept;
}

// A hot spot in the selected country offers no "Do It" and no "Go To Hot
// Spot Country" beside it (5 pixels right of the button, 6 below its top).
TEST_F(HotSpotPanel, AHotSpotInTheSelectedCountryOffersNoWayThere)
{
    Concerns({{12, CONCERN_HIGH_ANXIETY, 2, 0, 0}});
    ADV_ConcernIndex = 0;
    AdvisorScreen_HOTSPOTS();
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(Panel().H, 216);
    EXPECT_FALSE(Shown(ADV_HotSpotDoIt));
    EXPECT_TRUE(Shown(ADV_HotSpotCancel));
    EXPECT_EQ(Ink(81 + 57 + 5, 216 - 40 + 6, 8 * 22, 10, 20), 0);
    AdvisorPanel_CANCEL(&ADV_HotSpotCancel->Head);

    Concerns({{13, CONCERN_HIGH_ANXIETY, 2, 0, 0}});
    ResetVisitState();
    ADV_ConcernIndex = 0;
    AdvisorScreen_HOTSPOTS();
    ASSERT_TRUE(PanelOpen());
    EXPECT_TRUE(Shown(ADV_HotSpotDoIt));
    EXPECT_GT(Ink(81 + 57 + 5, 216 - 40 + 6, 8 * 22, 10, 20), 50);
    AdvisorPanel_CANCEL(&ADV_HotSpotCancel->Head);
}

// Without a current item or a concern of this visit the advisor draws one
// of the concerns never raised, by weight, and counts it raised: a concern
// raised once is left out of the next visit's draw. With no concern at all
// he has nothing to show.
TEST_F(HotSpotPanel, TheDrawnConcernIsCountedAndLeftOutNextTime)
{
    Concerns({{40, CONCERN_IN_WAR, 2, 100, 0}, {41, CONCERN_HIGH_ANXIETY, 2, 10, 0}, {42, CONCERN_IN_WAR, 2, 0, 0}});
    AdvisorScreen_HOTSPOTS();
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(ADV_ConcernIndex, 0);
    EXPECT_EQ(ADV_HotSpot.Country, 40);
    EXPECT_EQ(adv.Concerns[0].TimesRaised, 1);
    AdvisorPanel_CANCEL(&ADV_HotSpotCancel->Head);

    ResetVisitState();
    AdvisorScreen_HOTSPOTS();
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(ADV_ConcernIndex, 1);
    EXPECT_EQ(ADV_HotSpot.Country, 41);
    EXPECT_EQ(adv.Concerns[1].TimesRaised, 1);
    EXPECT_EQ(adv.Concerns[0].TimesRaised, 1);
    AdvisorPanel_CANCEL(&ADV_HotSpotCancel->Head);

    Concerns({{CONCERN_END, 0, 0, 0, 0}});
    ResetVisitState();
    AdvisorScreen_HOTSPOTS();
    EXPECT_FALSE(PanelOpen());
    EXPECT_NE(SIM_Transcript.find("office: \"Nothing, at the moment, is of major concern.\""), std::string::npos)
        << SIM_Transcript;
}

// The advice window fits its file: 12 lines of 60 characters make it
// (8 x 60 + 28) x (10 x 12 + 86) = 508 x 206, with "Cancel" 40 above its
// bottom; each line, less its line end, at 36 + 10 j, an empty line left
// empty.
TEST_F(HotSpotPanel, TheAdviceWindowFitsItsFile)
{
    std::string text = "12 60\n";
    for (int j = 0; j < 12; ++j) text += j == 3 ? "\n" : std::string(60, char('A' + j)) + "\n";
    WriteText("hotspots/hotea1.txt", text);
    ADV_HotSpot = THotSpotConcern{40, CONCERN_ECONOMIC_STABILITY, 1};
    HotSpotAdvice(CONCERN_ECONOMIC_STABILITY);
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(ADV_DoItAction, 5);
    EXPECT_EQ(Panel().W, 508);
    EXPECT_EQ(Panel().H, 206);
    EXPECT_TRUE(Shown(ADV_HotSpotCancel));
    EXPECT_FALSE(Shown(ADV_HotSpotDoIt));
    EXPECT_EQ(ADV_HotSpotCancel->Head.X, Panel().X + 14);
    EXPECT_EQ(ADV_HotSpotCancel->Head.Y, Panel().Y + 166);
    for (int j = 0; j < 12; ++j) {
        const int ink = Ink(14, 36 + 10 * j, 8 * 60, 10, 20);
        if (j == 3) EXPECT_EQ(ink, 0) << "line " << j;
        else EXPECT_GT(ink, 100) << "line " << j;
    }
    // "Cancel" goes back to the hot spot report.
    ADV_ConcernIndex = -1;
    Concerns({{40, CONCERN_ECONOMIC_STABILITY, 1, 10, 0}});
    AdvisorPanel_CANCEL(&ADV_HotSpotCancel->Head);
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(ADV_DoItAction, 4);
    EXPECT_EQ(Panel().H, 206);
    AdvisorPanel_CANCEL(&ADV_HotSpotCancel->Head);
}

// The recommendation is worked out once per country and visit: an aid
// suggestion of code 33 reads "Increase U.S. Political Foreign Aid to" the
// recipient, and "Do Recommended Action" then points to the command box
// without a "Do It". Asking again shows the same suggestion.
TEST_F(HotSpotPanel, TheRecommendationIsKeptForTheVisit)
{
    ADV_SuggestionCache[40] = 33;
    ADV_SuggestionRecipient[40] = 50;
    GameState.CurrentCountry = 40;
    for (int ask = 0; ask < 2; ++ask) {
        Script("wait 10\nkey Enter");
        CountrySuggestion();
        EXPECT_EQ(ADV_Suggestion, 33);
        EXPECT_EQ(ADV_SuggestionGiven, 1);
        EXPECT_FALSE(PanelOpen());
    }
    const std::string line = "recommendation: Increase U.S. Political Foreign Aid to Country50\n";
    EXPECT_EQ(SIM_Transcript, line + line);

    AdvisorScreen_DORECOMMENDED();
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(ADV_DoItAction, 2);
    EXPECT_EQ(Panel().W, 540);
    EXPECT_EQ(Panel().H, 94);
    EXPECT_TRUE(Shown(ADV_HotSpotCancel));
    EXPECT_FALSE(Shown(ADV_HotSpotDoIt));
    EXPECT_EQ(ADV_HotSpotCancel->Head.Y, Panel().Y + 55);
    AdvisorPanel_CANCEL(&ADV_HotSpotCancel->Head);

    // The last decrease, 30: social aid.
    ResetVisitState();
    SIM_Transcript.clear();
    ADV_SuggestionCache[40] = 30;
    ADV_SuggestionRecipient[40] = 51;
    Script("wait 10\nkey Enter");
    CountrySuggestion();
    EXPECT_EQ(SIM_Transcript, "recommendation: Decrease U.S. Social Foreign Aid to Country51\n");
}

// Every kind of suggestion reads as its code says: 26..30 decrease and
// 31..35 increase the aid of the kind (code - 26) or (code - 31); a code
// past 35 is no suggestion, and is kept as none.
TEST_F(HotSpotPanel, EachSuggestionCodeReadsAsItsKind)
{
    struct Case {
        uint8_t code;
        const char* text;
        int32_t shown;
        uint8_t cached;
    } cases[] = {
        {26, "Decrease U.S. Nuclear Foreign Aid to Country51", 26, 26},
        {31, "Increase U.S. Nuclear Foreign Aid to Country51", 31, 31},
        {35, "Increase U.S. Social Foreign Aid to Country51", 35, 35},
        {36, "\"No viable recommendation at this time.\"", -1, 255},
    };
    GameState.CurrentCountry = 40;
    for (const Case& c : cases) {
        ResetVisitState();
        SIM_Transcript.clear();
        ADV_SuggestionCache[40] = c.code;
        ADV_SuggestionRecipient[40] = 51;
        Script("wait 10\nkey Enter");
        CountrySuggestion();
        EXPECT_EQ(SIM_Transcript, std::string("recommendation: ") + c.text + "\n") << int(c.code);
        EXPECT_EQ(ADV_Suggestion, c.shown);
        EXPECT_EQ(ADV_SuggestionCache[40], c.cached);
    }
}

// The advisor's current item is the hot spot, and is marked discussed: in
// time up to its due second itself, late after it.
TEST_F(HotSpotPanel, TheCurrentItemIsDiscussedInTimeOrLate)
{
    GameState.GameSeconds = 86400;
    TAgendaItem item{};
    item.Kind = CONCERN_HIGH_ANXIETY;
    item.Country = 13;
    item.Urgency = 2;
    struct Case {
        int32_t dueAfter;
        uint8_t want;
    } cases[] = {{1, AGENDA_DISCUSSED}, {0, AGENDA_DISCUSSED}, {-1, AGENDA_DISCUSSED_LATE}};
    for (const Case& c : cases) {
        item.State = AGENDA_OPEN;
        item.DueTime = uint32_t(int64_t(Now()) + c.dueAfter);
        adv.CurrentItem = &item;
        ResetVisitState();
        AdvisorScreen_HOTSPOTS();
        ASSERT_TRUE(PanelOpen());
        EXPECT_EQ(ADV_HotSpot.Country, 13);
        EXPECT_EQ(item.State, c.want) << "due after " << c.dueAfter;
        AdvisorPanel_CANCEL(&ADV_HotSpotCancel->Head);
    }
    adv.CurrentItem = nullptr;
}

// A recommendation worked out afresh is recorded as advice of five days,
// its limit the integer mean of the advisor's urgencies about the country:
// (1 + 2 + 4) / 3 = 2; the visit's concern becomes the last of them.
TEST_F(HotSpotPanel, AFreshRecommendationIsRecordedWithTheMeanUrgency)
{
    Concerns({{0, CONCERN_IN_WAR, 1, 10, 0}, {7, CONCERN_IN_WAR, 4, 10, 0}, {0, CONCERN_HIGH_ANXIETY, 2, 10, 0},
              {0, CONCERN_IN_WAR, 4, 10, 0}});
    GameState.CurrentCountry = 0;
    Script("wait 10\nkey Enter");
    CountrySuggestion();
    ASSERT_NE(adv.Recommendations, nullptr) << "no action suggested";
    const TRecommendation* r = adv.Recommendations;
    EXPECT_EQ(r->Country, 0);
    EXPECT_EQ(r->ActionCode, ADV_SuggestionCache[0]);
    EXPECT_EQ(r->Limit, 2);
    EXPECT_EQ(r->GivenTime, Now());
    EXPECT_EQ(r->Deadline, Now() + 432000u);
    EXPECT_EQ(ADV_ConcernIndex, 3);
    EXPECT_NE(ADV_RecommendationIndex[0][adv.CabPos], nullptr);
    ClearRecommendationIndex();
    while (adv.Recommendations) {
        TRecommendation* next = adv.Recommendations->Next;
        delete adv.Recommendations;
        adv.Recommendations = next;
    }
}

// The United States gets no recommendation; nor does a panel open for "Do
// Recommended Action" before one was heard or after it was carried out.
TEST_F(HotSpotPanel, TheMenuRefusesWhatItCannotAnswer)
{
    GameState.CurrentCountry = US_COUNTRY;
    CountrySuggestion();
    EXPECT_EQ(ADV_SuggestionGiven, 0);
    AdvisorScreen_DORECOMMENDED();
    ADV_SuggestionGiven = 1;
    ADV_SuggestionCommitted = 1;
    AdvisorScreen_DORECOMMENDED();
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(SIM_Transcript,
              "office: \"With the United States as the current selected country, I am unable to offer a "
              "recommendation. Please select another country\"\n"
              "office: \"You should first hear my recommended action.\"\n"
              "office: \"We have already committed to this action.\"\n");
}

// The menu's labels stand at x 35 and y 12, 34, 56, 78, 100 and 132 of the
// window: five in colour 50 and the last in colour 4 in the general mode,
// so their tops lie 22, 22, 22 and 22 apart and the last 120 below the
// first; in Top Secret the colours change places.
TEST_F(HotSpotPanel, TheMenuLabelsStandInTheirRowsAndColours)
{
    auto tops = [](uint8_t colour) {
        std::vector<int> rows;
        const TControl& w = ADV_MenuWindow->Head;
        bool inked = false;
        for (int y = 0; y < w.H; y++) {
            bool any = false;
            for (int x = 30; x < 200 && !any; x++) any = Pixel(w.X + x, w.Y + y) == colour;
            if (any && !inked) rows.push_back(y);
            inked = any;
        }
        return rows;
    };
    auto apart = [](const std::vector<int>& rows) {
        std::vector<int> d;
        for (size_t i = 1; i < rows.size(); i++) d.push_back(rows[i] - rows[0]);
        return d;
    };
    const std::vector<int> general50 = tops(50), general4 = tops(4);
    ASSERT_EQ(general50.size(), 5u);
    EXPECT_EQ(apart(general50), (std::vector<int>{22, 44, 66, 88}));
    ASSERT_EQ(general4.size(), 1u);
    EXPECT_EQ(general4[0] - general50[0], 120);
    CloseWindow(ADV_MenuWindow);
    SetAdvisorMenu(CONSULT_TOPSECRET);
    std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
    OpenWindow(ADV_MenuWindow);
    // Outside the traitor game: labels 0, 1 and 5 only.
    const std::vector<int> secret4 = tops(4), secret50 = tops(50);
    ASSERT_EQ(secret4.size(), 2u);
    EXPECT_EQ(secret4[1] - secret4[0], 22);
    ASSERT_EQ(secret50.size(), 1u);
    EXPECT_EQ(secret50[0] - secret4[0], 120);
}

namespace {
// Whether the panel was still open, and the suggestion committed, when the
// answer stood a second.
bool g_panelAtAnswer = false;
uint8_t g_committedAtAnswer = 0;
void NoteThePanel()
{
    g_panelAtAnswer = ADV_HotSpotWindow->OpenCount > 0;
    g_committedAtAnswer = ADV_SuggestionCommitted;
}
} // namespace

// "Do It" on the recommended action: every action code up to 25 (troops,
// the last) is ordered; an aid suggestion, 26 to 35, only sends the
// President to the command box; no suggestion (-1) and an attack (21) are
// answered too. The answer is a message box in colour 20 on bevel set 5,
// shown once the panel has closed and the suggestion counts as committed:
// its pixels against the same text shown afresh in such a box.
TEST_F(HotSpotPanel, DoItAnswersWhatItCannotOrderInAMessageBox)
{
    std::filesystem::copy_file(std::filesystem::path(VV_GAMEDIR) / "plyrresp.txt", dir / "plyrresp.txt");
    const char* const aid = "Go to Foreign Aid/Action Command Box.";
    const struct {
        int32_t suggestion;
        const char* answer; // nullptr: the action is ordered
    } cases[] = {
        {-1, "No action was recommended."},
        {ACT_SURGICAL_STRIKE, nullptr}, // 20
        {ACT_ATTACK, "This action requires positive Presidential ID. You must go to the War Room to initiate an "
                     "Attack."},        // 21
        {ACT_DISCOURAGE_NUCLEAR, nullptr}, // 22
        {ACT_DEPLOY_TROOPS, nullptr},   // 25, the last action code
        {26, aid},                      // the first aid code: decrease nuclear aid
        {30, aid},
        {31, aid},
        {35, aid},                      // the last: increase social aid
    };
    GameState.CurrentCountry = 40;
    for (const auto& c : cases) {
        QSTUFF_QueueCount = 0;
        ADV_Suggestion = c.suggestion;
        ADV_SuggestionGiven = 1;
        ADV_SuggestionCommitted = 0;
        AdvisorScreen_DORECOMMENDED();
        ASSERT_TRUE(PanelOpen()) << c.suggestion;
        TWaitShot::Start(NoteThePanel);
        ExecuteRecommendedAction(&ADV_HotSpotDoIt->Head);
        EXPECT_FALSE(PanelOpen()) << c.suggestion;
        EXPECT_EQ(ADV_SuggestionCommitted, 1) << c.suggestion;
        if (!c.answer) {
            ASSERT_EQ(QSTUFF_QueueCount, 1) << c.suggestion;
            EXPECT_EQ(QSTUFF_Queue[0].EventType, ET_PLAYER_ACTION);
            EXPECT_EQ(QSTUFF_Queue[0].eventcode, c.suggestion);
            EXPECT_EQ(QSTUFF_Queue[0].VictimCountry, 40);
            continue;
        }
        EXPECT_EQ(QSTUFF_QueueCount, 0) << c.suggestion;
        ASSERT_FALSE(TWaitShot::Now().Screen.empty()) << c.suggestion << ": no answer was shown";
        EXPECT_FALSE(g_panelAtAnswer) << c.suggestion;
        EXPECT_EQ(g_committedAtAnswer, 1) << c.suggestion;
        TWindow* want = ShowMessageBox(c.answer, -11.0f, 20, 5);
        ASSERT_NE(want, nullptr);
        EXPECT_EQ(TWaitShot::Differ(want), 0) << c.suggestion << ": the box does not read \"" << c.answer << "\"";
        CloseWindow(want);
        FreeWindow(want);
    }
    TWaitShot::Stop();
}

// "Go To Hot Spot Country" takes the office to the country and there
// nothing is committed yet: the recommended action may be done again.
TEST_F(HotSpotPanel, GoingToTheHotSpotCountryCommitsNothingThere)
{
    Concerns({{13, CONCERN_HIGH_ANXIETY, 2, 0, 0}});
    ADV_ConcernIndex = 0;
    ADV_SuggestionCommitted = 1;
    AdvisorScreen_HOTSPOTS();
    ASSERT_TRUE(PanelOpen());
    ASSERT_EQ(ADV_DoItAction, 4);
    ExecuteRecommendedAction(&ADV_HotSpotDoIt->Head);
    EXPECT_EQ(GameState.CurrentCountry, 13);
    EXPECT_EQ(ADV_SuggestionCommitted, 0);
    AdvisorPanel_CANCEL(&ADV_HotSpotCancel->Head);
}

// Closing the "Do Recommended Action" panel gives back the clock as it was
// when the panel opened, running or stopped, and the pointer where it was.
TEST_F(HotSpotPanel, ClosingThePanelGivesBackTheClockAndThePointer)
{
    for (uint8_t running : {0, 1}) {
        SetClockRunning(running);
        MoveMouseTo(200 + running, 420);
        ADV_Suggestion = -1;
        ADV_SuggestionGiven = 1;
        ADV_SuggestionCommitted = 0;
        AdvisorScreen_DORECOMMENDED();
        ASSERT_TRUE(PanelOpen());
        EXPECT_EQ(GameState.ClockIsRunning, 0);
        AdvisorPanel_CANCEL(&ADV_HotSpotCancel->Head);
        EXPECT_FALSE(PanelOpen());
        EXPECT_EQ(GameState.ClockIsRunning, running);
        int x = 0, y = 0, buttons = 0;
        MW_ReadMouse(&x, &y, &buttons);
        EXPECT_EQ(x, 200 + running);
        EXPECT_EQ(y, 420);
    }
}
