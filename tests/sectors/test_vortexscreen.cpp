// The Event Vortex's screen: its images found in vortex.rle, the origin of
// its slots at the opening, the clock it stops and starts, and the country
// it is opened on taken as the selected one.
#include <cstring>
#include <string>
#include <vector>

#include "engine/TEXTBOX.h"
#include "engine/rleimage.h"
#include "sectors/sectorservices.h"
#include "sectors/vortex_fixture.h"
#include "shell/clock.h"
#include "shell/voicequeue.h"
#include "sim/simworld.h"

// The ambient sound playing (the screen's own channel).
extern TSampleHandle VORTEX_SoundChannel;

namespace {

class VortexScreen : public VortexTest {
protected:
    std::vector<int32_t> sizes_;
    void SetUp() override
    {
        VortexTest::SetUp();
        BuildVortexButtons();
        sizes_ = WriteVortexArchive();
        MakeResident();
        SelectWriteBack = 1;
        GameState.MusicOn = 0; // no music files here
    }
    void TearDown() override
    {
        FreeVortexButtons();
        FreeVortexIcons();
        VortexTest::TearDown();
    }
    static double StoredGNP(int16_t country)
    {
        uint8_t b[COUNTRY_REC_BYTES];
        EXPECT_NE(ReadDataRecord(COUNTRY_FILE, b, country), nullptr);
        TCountryRecord r;
        DecodeCountryRecord(b, &r);
        return r.GNP;
    }
};

TEST_F(VortexScreen, IconsStartWhereTheButtonImagesEnd)
{
    int32_t buttons = 0;
    for (int i = 0; i < 13; ++i) buttons += sizes_[size_t(i)];
    EXPECT_EQ(VortexIconOffset(), buttons);
    LoadVortexButtons();
    LoadVortexIcons();
    for (int i = 0; i < 13; ++i) ASSERT_NE(VORTEX_Buttons[i], nullptr);
    for (int i = 0; i < 30; ++i) {
        ASSERT_NE(VORTEX_Icons[i], nullptr);
        EXPECT_EQ(VORTEX_Icons[i]->TotalSize, sizes_[size_t(13 + i)]) << i;
    }
    // The browse and move buttons show their three pictures.
    EXPECT_EQ(VORTEX_PrevButton->NormalImage, VORTEX_Buttons[1]);
    EXPECT_EQ(VORTEX_PrevButton->HoverImage, VORTEX_Buttons[11]);
    EXPECT_EQ(VORTEX_PrevButton->SelectedImage, VORTEX_Buttons[12]);
    EXPECT_EQ(VORTEX_NextButton->HoverImage, VORTEX_Buttons[5]);
    EXPECT_EQ(VORTEX_ForwardButton->SelectedImage, VORTEX_Buttons[10]);
    FreeVortexButtons();
    EXPECT_EQ(VORTEX_PrevButton->NormalImage, nullptr);
}

TEST_F(VortexScreen, OpeningLateInADayStartsTheSlotsAtItsMidnightAndClosingStartsTheClock)
{
    GameState.ScreenCode = 200;
    SetClockRunning(0);
    VORTEX_TimeScale = 0;
    VortexScreenOpen(DAY0 + 2 * DAY + 23 * 3600, US_COUNTRY, 9);
    EXPECT_EQ(GameState.ScreenCode, 100);
    EXPECT_EQ(GameState.PrevScreenCode, 200);
    EXPECT_EQ(VORTEX_OriginTime, DAY0 + 2 * DAY);
    EXPECT_EQ(VORTEX_TimeScale, 1);
    EXPECT_EQ(GetRadioSelection(VORTEX_TimeScaleGroup), VORTEX_WeekButton);
    EXPECT_EQ(GetRadioIndex(VORTEX_JumpBar), JUMP_VORTEX);
    EXPECT_EQ(GameState.ClockIsRunning, 0);
    EXPECT_EQ(GameState.CurrentRegion, 9);
    EXPECT_EQ(GUI_ScreenStack->Screens[GUI_ScreenStack->Current], VORTEX_Screen);
    VortexScreen_CLOSE();
    EXPECT_EQ(GameState.ClockIsRunning, 1); // though it was stopped before
    EXPECT_EQ(VORTEX_Buttons[0], nullptr);
    EXPECT_EQ(VORTEX_Icons[0], nullptr);
}

TEST_F(VortexScreen, TheCountryItOpensOnIsSelectedSoTheOneBeforeKeepsItsRecords)
{
    SelectCountry(5);
    VortexScreenOpen(DAY0, 7, 7);
    EXPECT_EQ(GameState.CurrentCountry, 7);
    // The next selection (the locator's, a map click's) writes the shown
    // country back: country 7 keeps its own figures.
    SelectCountry(9);
    EXPECT_EQ(StoredGNP(7), 1007.0);
    EXPECT_EQ(StoredGNP(5), 1005.0);
    VortexScreen_CLOSE();
}

// While the vortex is on show, an ambient sound falls due every 5000 to
// 8000 ticks; before it is due, nothing changes; off the vortex, nothing.
// (No sound is loaded here: only the timing is seen.)
TEST_F(VortexScreen, TheAmbientSoundsComeEveryFiveToEightThousandTicks)
{
    GameState.ScreenCode = 100;
    for (int i = 0; i < 20; ++i) {
        VORTEX_NextSoundTime = SOSClock;
        ServiceVortexAmbience();
        const uint32_t pause = VORTEX_NextSoundTime - SOSClock;
        EXPECT_GE(pause, 5000u);
        EXPECT_LE(pause, 8000u);
    }
    const uint32_t due = SOSClock + 100;
    VORTEX_NextSoundTime = due;
    ServiceVortexAmbience();
    EXPECT_EQ(VORTEX_NextSoundTime, due);
    GameState.ScreenCode = 200;
    const uint32_t now = SOSClock;
    VORTEX_NextSoundTime = now;
    ServiceVortexAmbience();
    EXPECT_EQ(VORTEX_NextSoundTime, now);
}

// The opening queues the system's greeting in front of the others: the clip
// "sysin5.cmp" of the system voices, played as a named clip, flags 0.
TEST_F(VortexScreen, TheOpeningQueuesTheSystemsGreetingFirst)
{
    ClearVoiceForNewWorld();
    QueueVoiceMessage("waiting.cmp", VOICE_CLIP, 0, 0, -1, -1);
    VortexScreenOpen(DAY0, 7, 7);
    ASSERT_EQ(VOICE_QueueCount, 2);
    EXPECT_EQ(std::string(VOICE_Queue[0].Text), std::string(GameConfig.SysVoiceDir) + "sysin5.cmp");
    EXPECT_EQ(VOICE_Queue[0].Kind, VOICE_CLIP);
    EXPECT_EQ(VOICE_Queue[0].Flags, 0);
    EXPECT_STREQ(VOICE_Queue[1].Text, "waiting.cmp");
    VortexScreen_CLOSE();
    ClearVoiceForNewWorld();
}

// Each of the five ambient sounds is drawn in its turn: with only the first,
// or only the last, loaded, the seeded draws still play it.
TEST_F(VortexScreen, EveryOneOfTheFiveAmbientSoundsIsDrawn)
{
    WriteBytes("amb.cmp", std::vector<uint8_t>(400, 0x80));
    GameState.ScreenCode = 100;
    for (int only : {0, 4}) {
        for (uint8_t& slot : VORTEX_SoundSlots) slot = 255;
        VORTEX_SoundSlots[only] = LoadSoundData(255, 1, "amb.cmp", 0);
        ASSERT_NE(VORTEX_SoundSlots[only], 255);
        int played = 0;
        for (int i = 0; i < 100; ++i) {
            VORTEX_NextSoundTime = SOSClock;
            ServiceVortexAmbience();
            if (IsSampleHandleSet(&VORTEX_SoundChannel)) {
                ++played;
                StopSample(&VORTEX_SoundChannel, 0);
                ClearSampleHandle(&VORTEX_SoundChannel);
            }
        }
        EXPECT_GT(played, 0) << "slot " << only;
        FreeVortexSounds();
    }
    GameState.ScreenCode = 0;
}

// The decoy report of a success: a window 400 wide centred on the screen,
// three lines of text (46 characters of 8 pixels fit its 372) and 110 more
// pixels, so 140 high; the sender's code name "Tracer" at (158, 46) in
// colour 20. The F10 key calls the capture hook while it waits, then ends
// the wait.
std::vector<uint8_t> g_decoyScreen;
void TakeDecoyScreen() { g_decoyScreen.assign(MW_ScreenPixels, MW_ScreenPixels + 640 * 480); }

TEST_F(VortexScreen, TheDecoyReportOfASuccessNamesTracerInAWindowOfItsLines)
{
    std::memset(MW_ScreenPixels, 17, sizeof MW_ScreenPixels);
    GUI_CaptureHook = TakeDecoyScreen;
    Script("wait 30\nkey F10");
    DecoyReport(1);
    GUI_CaptureHook = nullptr;
    ASSERT_EQ(g_decoyScreen.size(), size_t(640 * 480));
    auto at = [](int x, int y) { return g_decoyScreen[size_t(y) * 640 + size_t(x)]; };
    int top = -1, bottom = -1;
    for (int y = 0; y < 480; ++y)
        if (at(320, y) != 17) {
            if (top < 0) top = y;
            bottom = y;
        }
    EXPECT_EQ(bottom - top + 1, 140);
    EXPECT_EQ(top, (480 - 140) / 2);
    EXPECT_NE(at(119, 240), at(120, 240)); // the window's left edge at x 120
    // "Tracer" against the same text written where the window has it.
    TWindow* w = NewWindow(0, 0, 400, 140, 0, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    SetWindowFlags(w, WIN_CENTRE);
    SetWindowColours(w, 6);
    OpenWindow(w);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(w, 158, 46, "Tracer", 20);
    for (int y = w->Head.Y + 46; y < w->Head.Y + 58; ++y)
        for (int x = w->Head.X + 158; x < w->Head.X + 214; ++x)
            ASSERT_EQ(at(x, y), MW_ScreenPixels[size_t(y) * 640 + size_t(x)]) << x << "," << y;
    CloseWindow(w);
    FreeWindow(w);
}

// Both reports against the window written from their rule: 400 wide, ten
// pixels a wrapped line plus 80 (shortage) or 110 (success), bevel 6; the
// heading in 253, the rule from (14, 24) to ((400 x 7 - 196) / 8, 24) =
// (325, 24) in 4, the labels in 5 and their values in 20, the wrapped lines
// from y 66; a success adds its two closing lines ten and twenty pixels
// under the last line's slot (lines x 10 + 76 and + 86).
TEST_F(VortexScreen, TheDecoyReportsStandAsTheirRowsSay)
{
    GameState.CurrentCountry = 10;
    const std::string shortage = std::string("You have insufficient ground operatives and satellite recon to provide "
                                             "accurate data. Current information suspect and unreliable. Increase "
                                             "U.S. Espionage $ in ") +
                                 CountryName(10) + " for a better situation analysis.";
    const std::string success = "U.S. operatives have pierced local firewalls and established ground sites for "
                                "communication and satellite uplink.";
    for (int16_t ok : {int16_t(0), int16_t(1)}) {
        std::memset(MW_ScreenPixels, 17, sizeof MW_ScreenPixels);
        g_decoyScreen.clear();
        GUI_CaptureHook = TakeDecoyScreen;
        Script("wait 30\nkey F10");
        DecoyReport(ok);
        GUI_CaptureHook = nullptr;
        ASSERT_EQ(g_decoyScreen.size(), size_t(640 * 480)) << ok;

        std::vector<char> text((ok ? success : shortage).begin(), (ok ? success : shortage).end());
        text.push_back(0);
        char* lines[10];
        const int32_t n = FormatTextBox(text.data(), lines, 10, 372);
        std::memset(MW_ScreenPixels, 17, sizeof MW_ScreenPixels);
        TWindow* w = NewWindow(0, 0, 400, n * 10 + (ok ? 110 : 80), 0, nullptr, nullptr);
        ASSERT_NE(w, nullptr);
        SetWindowFlags(w, WIN_CENTRE);
        SetWindowColours(w, 6);
        OpenWindow(w);
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
        WindowText(w, 14, 14, "YOUR EYES ONLY", 253);
        WindowLine(w, 14, 24, 325, 24, 4);
        WindowText(w, 14, 36, "Classified Transmission:", 5);
        WindowText(w, 214, 36, "External Source", 20);
        WindowText(w, 14, 46, "Sender Code Name:", 5);
        WindowText(w, 158, 46, "Tracer", 20);
        for (int32_t i = 0; i < n; ++i)
            if (lines[i]) WindowText(w, 14, 66 + 10 * i, lines[i], 20);
        FreeTextBoxLines(lines, 10);
        if (ok) {
            WindowText(w, 14, n * 10 + 76, "Prior information was a false trail.", 20);
            WindowText(w, 14, n * 10 + 86, "Disregard event data.", 20);
        }
        int differ = 0, first = -1;
        for (size_t i = 0; i < g_decoyScreen.size(); ++i)
            if (g_decoyScreen[i] != MW_ScreenPixels[i] && differ++ == 0) first = int(i);
        EXPECT_EQ(differ, 0) << "success " << ok << ", first at " << first % 640 << "," << first / 640;
        CloseWindow(w);
        FreeWindow(w);
    }
}

} // namespace
