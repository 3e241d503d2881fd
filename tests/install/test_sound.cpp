// The sound set-up: the card and value lists, the status line, automatic and
// chosen-card detection on the kit's null device, and the sound test.
#include "install_fixture.h"

#include <cmath>

#include "engine/adpcm.h"
#include "platform/sos_mixer.h"

using namespace install_test;

namespace {

// A .cmp file of a tone, seconds long, written by the project's encoder.
std::string ToneCmp(double seconds)
{
    std::vector<int16_t> pcm(size_t(seconds * 22050));
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t(8000 * std::sin(2.0 * M_PI * 440.0 * double(i) / 22050.0));
    std::string codes(size_t(AdpcmCodeBytes(int32_t(pcm.size()))), '\0');
    TAdpcmState st{};
    st.OutputBits = 16;
    InitAdpcmState(&st);
    st.Source = reinterpret_cast<const uint8_t*>(pcm.data());
    st.Dest = reinterpret_cast<uint8_t*>(codes.data());
    EncodeAdpcm(&st, int32_t(pcm.size() * 2));
    return codes;
}

class SoundSetup : public InstallTest {
protected:
    void SetUp() override
    {
        InstallTest::SetUp();
        Start();
    }
    void OpenList(TMenuBox* list)
    {
        CloseMenuBox(INSTALL_MainMenu);
        DrawMenuBox(list);
        SelectMenuItem(list, 2);
    }
};

} // namespace

TEST_F(SoundSetup, ListsRotateThroughAllTheirEntries)
{
    // Item i shows entry (start + i - 2) modulo the length; after a full turn
    // the first entries are back.
    OpenList(INSTALL_CardList);
    EXPECT_EQ(RowAt(11, 16, 19), "Sound Blaster 8-bit");
    EXPECT_EQ(RowAt(15, 16, 13), "MV PAS 16-bit");
    SelectMenuItem(INSTALL_CardList, 7);
    MenuEnter();
    EXPECT_EQ(INSTALL_CardListStart, 1);
    // Scrolled up one line, the new fifth name printed below.
    EXPECT_EQ(RowAt(11, 16, 23), "Sound Blaster Pro 8-bit");
    EXPECT_EQ(RowAt(14, 16, 13), "MV PAS 16-bit");
    EXPECT_EQ(RowAt(15, 16, 16), "AdLib Gold 8-bit");
    EXPECT_EQ(FindMenuItem(INSTALL_CardList, 6)->Text, "AdLib Gold 8-bit");
    EXPECT_EQ(Selected(), "More sound cards.") << "the selection stays";
    EXPECT_EQ(Attr(16, 16), 0x70);
    for (int i = 1; i < INSTALL_CARD_COUNT; ++i)
        MenuEnter();
    EXPECT_EQ(INSTALL_CardListStart, 0);
    EXPECT_EQ(FindMenuItem(INSTALL_CardList, 2)->Text, "Sound Blaster 8-bit");
    EXPECT_EQ(RowAt(11, 16, 19), "Sound Blaster 8-bit");
    // Near the end the names wrap round to the table's start.
    INSTALL_CardListStart = 29;
    SelectMenuItem(INSTALL_CardList, 7);
    MenuEnter();
    EXPECT_EQ(FindMenuItem(INSTALL_CardList, 2)->Text, "Yamaha 8-bit");
    EXPECT_EQ(FindMenuItem(INSTALL_CardList, 4)->Text, "Sound Blaster 8-bit");

    // The value lists the same way: 15 ports, 14 IRQs, 10 DMA channels.
    struct List {
        TMenuBox* box;
        int32_t* start;
        int count;
        const char* first;
        const char* seventh;
    };
    const List lists[] = {{INSTALL_IoList, &INSTALL_IoListStart, 15, "IO: 200h", "IO: 260h"},
                          {INSTALL_IrqList, &INSTALL_IrqListStart, 14, "IRQ:  2", "IRQ:  8"},
                          {INSTALL_DmaList, &INSTALL_DmaListStart, 10, "DMA:  0", "DMA:  6"}};
    for (const List& l : lists) {
        CloseMenuBox(INSTALL_CardList);
        OpenList(l.box);
        EXPECT_EQ(FindMenuItem(l.box, 2)->Text, l.first);
        EXPECT_EQ(FindMenuItem(l.box, 8)->Text, l.seventh);
        SelectMenuItem(l.box, 9);
        for (int i = 0; i < l.count; ++i)
            MenuEnter();
        EXPECT_EQ(*l.start, 0) << l.first;
        EXPECT_EQ(RowAt(11, 21, int(std::strlen(l.first))), l.first);
        CloseMenuBox(l.box);
    }
    // Entry k is port 200h + 16 k below 10, 260h + 16 k from 10 on.
    const struct {
        int k;
        int32_t port;
    } ports[] = {{0, 0x200}, {9, 0x290}, {10, 0x300}, {14, 0x340}};
    for (const auto& e : ports) EXPECT_EQ(IoListEntry(e.k), e.port) << e.k;
    // From entry 10 the ports go on at 300h; the last is 340h.
    OpenList(INSTALL_IoList);
    INSTALL_IoListStart = 9;
    SelectMenuItem(INSTALL_IoList, 9);
    MenuEnter();
    EXPECT_EQ(FindMenuItem(INSTALL_IoList, 2)->Text, "IO: 300h");
    EXPECT_EQ(FindMenuItem(INSTALL_IoList, 6)->Text, "IO: 340h");
    EXPECT_EQ(FindMenuItem(INSTALL_IoList, 7)->Text, "IO: 200h");
    EXPECT_EQ(RowAt(17, 21, 8), "IO: 210h") << "the new last entry, printed after the scroll";
    End();
}

TEST_F(SoundSetup, ChoosingCardAndValuesSetsTheStatusLine)
{
    // Row 1 by its first id; its timer value is row 1's number of sc.txt.
    OpenList(INSTALL_CardList);
    Press({"Down", "Enter"});
    EXPECT_EQ(INSTALL_SoundCardId, 0xE00F);
    EXPECT_EQ(INSTALL_SoundTimerValue, 101);
    EXPECT_EQ(INSTALL_CurrentBox, INSTALL_SettingsMenu);
    // Entry k of the port list is 200h + 16 k: the fourth item shows 230h.
    Press({"Enter", "Down", "Down", "Down", "Enter"});
    EXPECT_EQ(INSTALL_SoundPort, 0x230);
    EXPECT_EQ(INSTALL_CurrentBox, INSTALL_IoList) << "the list stays open";
    // Back (the list's last item), then IRQ 7 (the sixth item) ...
    Press({"Down", "Down", "Down", "Down", "Down", "Enter", "Down", "Enter"});
    Press({"Down", "Down", "Down", "Down", "Down", "Enter"});
    EXPECT_EQ(INSTALL_SoundIrq, 7);
    // ... and DMA 1 (the second item).
    Press({"Down", "Down", "Down", "Enter", "Down", "Down", "Enter", "Down", "Enter"});
    EXPECT_EQ(INSTALL_SoundDma, 1);
    const std::string line = "Sound Card: Sound Blaster Pro 8-bit                  IO:230h IRQ:07 DMA:01";
    EXPECT_EQ(FormatSoundStatusLine(), line);
    EXPECT_EQ(RowAt(4, 2, 74), line);
    // The name is padded to 41 characters; the port is lower-case hex.
    INSTALL_SoundPort = 0x2a0;
    EXPECT_EQ(FormatSoundStatusLine().substr(53), "IO:2a0h IRQ:07 DMA:01");
    // Card id 0 shows the fixed line whatever else is set.
    INSTALL_SoundCardId = 0;
    EXPECT_EQ(FormatSoundStatusLine(),
              "Sound Card: Needs to be installed.                   IO:000h IRQ:00 DMA:00");
    End();
}

TEST_F(SoundSetup, AChoiceAfterTheListTurnedTakesTheEntryShown)
{
    // Item i of a list turned to start t shows entry (t + i - 2) modulo the
    // list's length; choosing it takes that entry into the status line.
    struct Pick {
        TMenuBox** box;
        int32_t* start;
        int more; // the "More ..." item
        int turned;
        int item;
        const char* shown;
        int column; // of the status line's part it changes
        const char* status;
    };
    const Pick picks[] = {
        // Entry 24 of 32; then entry (30 + 3) mod 32 = 1, past the wrap.
        // The name is padded to 41 characters before the port.
        {&INSTALL_CardList, &INSTALL_CardListStart, 7, 20, 6, "Gravis Ultrasound Max 16-bit", 14,
         "Gravis Ultrasound Max 16-bit             IO"},
        {&INSTALL_CardList, &INSTALL_CardListStart, 7, 30, 5, "Sound Blaster Pro 8-bit", 14,
         "Sound Blaster Pro 8-bit                  IO"},
        // Entry 13: 260h + 16 x 13 = 330h; entry (14 + 6) mod 15 = 5: 250h.
        {&INSTALL_IoList, &INSTALL_IoListStart, 9, 12, 3, "IO: 330h", 55, "IO:330h"},
        {&INSTALL_IoList, &INSTALL_IoListStart, 9, 14, 8, "IO: 250h", 55, "IO:250h"},
        // Entry 1: IRQ 3; entry 11: IRQ 13.
        {&INSTALL_IrqList, &INSTALL_IrqListStart, 9, 13, 4, "IRQ:  3", 63, "IRQ:03"},
        {&INSTALL_IrqList, &INSTALL_IrqListStart, 9, 5, 8, "IRQ: 13", 63, "IRQ:13"},
        // Entry 2; entry 9.
        {&INSTALL_DmaList, &INSTALL_DmaListStart, 9, 9, 5, "DMA:  2", 70, "DMA:02"},
        {&INSTALL_DmaList, &INSTALL_DmaListStart, 9, 3, 8, "DMA:  9", 70, "DMA:09"},
    };
    for (const Pick& p : picks) {
        TMenuBox* list = *p.box;
        CloseMenuBox(INSTALL_CurrentBox);
        DrawMenuBox(list);
        SelectMenuItem(list, p.more);
        for (int t = 0; t < 40 && *p.start != p.turned; ++t)
            Press({"Enter"});
        ASSERT_EQ(*p.start, p.turned) << p.shown;
        for (int up = p.more; up > p.item; --up)
            Press({"Up"});
        EXPECT_EQ(RowAt(list->Row + p.item - 1, list->Column + 1, int(std::strlen(p.shown))), p.shown) << p.shown;
        Press({"Enter"});
        EXPECT_EQ(RowAt(4, p.column, int(std::strlen(p.status))), p.status) << p.shown;
    }
    End();
}

TEST_F(SoundSetup, EveryCardOfTheListIsChosenByItsFirstDriver)
{
    // The 32 cards in list order: the driver a choice takes, the card's other
    // driver (none: 0xFFFF), and its name in the list and the status line.
    struct Card {
        int32_t first, second;
        const char* name;
    };
    const Card cards[INSTALL_CARD_COUNT] = {
        {0xE000, 0xE001, "Sound Blaster 8-bit"},        {0xE00F, 0xE001, "Sound Blaster Pro 8-bit"},
        {0xE002, 0xFFFF, "Sound Master II 8-bit"},      {0xE003, 0xE005, "MV PAS 8-bit"},
        {0xE004, 0xE006, "MV PAS 16-bit"},              {0xE009, 0xE007, "AdLib Gold 8-bit"},
        {0xE00A, 0xE008, "AdLib Gold 16-bit"},          {0xE00B, 0xE00C, "Microsoft 8-bit"},
        {0xE00D, 0xE00E, "Microsoft 16-bit"},           {0xE010, 0xFFFF, "Sound Source PC 8-bit"},
        {0xE011, 0xFFFF, "Sound Source Tandy 8-bit"},   {0xE012, 0xFFFF, "General Port 8-bit"},
        {0xE014, 0xFFFF, "Sierra 8-bit"},               {0xE015, 0xE016, "Sound Blaster 16 8-bit"},
        {0xE017, 0xE018, "Sound Blaster 16 16-bit"},    {0xE019, 0xE01A, "ESS AudioDrive 8-bit"},
        {0xE01B, 0xE01C, "ESS AudioDrive 16-bit"},      {0xE01D, 0xE01E, "SoundScape 8-bit"},
        {0xE01F, 0xE020, "SoundScape 16-bit"},          {0xE021, 0xFFFF, "RAP10 8-bit"},
        {0xE022, 0xFFFF, "RAP10 16-bit"},               {0xE023, 0xE024, "Gravis Ultrasound 8-bit"},
        {0xE025, 0xE026, "Gravis Ultrasound 16-bit"},   {0xE027, 0xE028, "Gravis Ultrasound Max 8-bit"},
        {0xE029, 0xE02A, "Gravis Ultrasound Max 16-bit"}, {0xE02B, 0xE02C, "WaveJammer 8-bit"},
        {0xE02D, 0xE02E, "WaveJammer 16-bit"},          {0xE02F, 0xE030, "Tempocs 8-bit"},
        {0xE031, 0xE032, "Tempocs 16-bit"},             {0xE090, 0xFFFF, "Speech Thing 8-bit"},
        {0xE106, 0xFFFF, "Yamaha 8-bit"},               {0xE107, 0xFFFF, "Internal Speaker 8-bit"},
    };
    OpenList(INSTALL_CardList);
    for (int k = 0; k < INSTALL_CARD_COUNT; ++k) {
        const Card& c = cards[k];
        const int len = int(std::strlen(c.name));
        // Turned k times, the list's first line is card k.
        EXPECT_EQ(RowAt(11, 16, len + 1), std::string(c.name) + " ") << k;
        SelectMenuItem(INSTALL_CardList, 2);
        MenuEnter();
        EXPECT_EQ(INSTALL_SoundCardId, c.first) << k;
        EXPECT_EQ(INSTALL_SoundTimerValue, 100 + k) << k;
        EXPECT_EQ(RowAt(4, 14, len + 1), std::string(c.name) + " ") << k;
        // The other driver is the same card (the first card holding it).
        if (c.second != 0xFFFF) {
            EXPECT_EQ(FindCardRow(c.second), c.second == 0xE001 ? 0 : k) << k;
        }
        CloseMenuBox(INSTALL_SettingsMenu);
        DrawMenuBox(INSTALL_CardList);
        SelectMenuItem(INSTALL_CardList, 7);
        MenuEnter();
    }
    End();
}

TEST(SoundCardRows, ARowIsFoundByEitherOfItsIdsTheFirstRowWinning)
{
    struct Case {
        int32_t id;
        int row;
    };
    // 0xE001 is the second id of rows 0 and 1: row 0 is taken. 0xFFFF marks
    // a row without a second driver and is no card's id.
    const Case cases[] = {{0xE000, 0}, {0xE001, 0}, {0xE00F, 1}, {0xE017, 14}, {0xE018, 14},
                          {0xE107, 31}, {0xFFFF, -1}, {0, -1}, {0xE050, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(FindCardRow(c.id), c.row) << std::hex << c.id;
}

TEST_F(SoundSetup, AutomaticDetectionTakesTheCardTheKitFinds)
{
    Type({"Enter"}); // for the wait after the message
    AutoDetectSound(INSTALL_SoundMenu, 2);
    // The kit's device answers as a Sound Blaster 16 at 220h, IRQ 5, DMA 5.
    EXPECT_EQ(INSTALL_SoundCardId, 0xE017);
    EXPECT_EQ(INSTALL_SoundPort, 0x220);
    EXPECT_EQ(INSTALL_SoundIrq, 5);
    EXPECT_EQ(INSTALL_SoundDma, 5);
    EXPECT_EQ(INSTALL_SoundTimerValue, 114);
    EXPECT_EQ(RowAt(4, 2, 74), "Sound Card: Sound Blaster 16 16-bit                  IO:220h IRQ:05 DMA:05");
    EXPECT_EQ(Row(18), std::string(80, ' ')) << "the message went with the key";
    EXPECT_EQ(BIOS_KeyReady(), 0);
    EXPECT_EQ(SOSUI_DetectionStarted, 1);
    End();
    EXPECT_EQ(SOSUI_DetectionStarted, 0) << "the end closes the detection service";
}

TEST_F(SoundSetup, DetectionSaysWhetherAnythingWillBeHeard)
{
    // The kit answers for the card either way; only an audio device is heard.
    struct Case {
        bool device;
        const char* words;
    };
    const Case cases[] = {{false, "No sound device was found: the game will play without sound."},
                          {true, "A sound device has been SUCCESSFULLY detected."}};
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (const Case& c : cases) {
        Out_PreferSdl(c.device);
        if (c.device && !SOS_AudioDevicePresent()) {
            Out_PreferSdl(false);
            GTEST_SKIP() << "no SDL audio device, not even the dummy one";
        }
        for (int item : {2, 0}) { // the chosen card's detection, then the automatic one
            INSTALL_SoundCardId = 0xE00F;
            ClearMessageRows();
            MessageWatch watch;
            Type({"Enter"});
            if (item == 2)
                DetectSelectedCard(INSTALL_DetectMenu, 2);
            else
                AutoDetectSound(INSTALL_SoundMenu, 2);
            EXPECT_TRUE(MessageWatch::Saw(c.words)) << item;
            if (!c.device) {
                EXPECT_FALSE(MessageWatch::Saw("SUCCESSFULLY")) << item;
            }
            EXPECT_NE(INSTALL_SoundCardId, 0) << "the game can start either way";
        }
    }
    Out_PreferSdl(false);
    End();
}

TEST_F(SoundSetup, DetectingTheChosenCard)
{
    // A chosen card with chosen settings: the kit finds it and the settings
    // stay as chosen.
    INSTALL_SoundCardId = 0xE00F;
    INSTALL_SoundPort = 0x240;
    INSTALL_SoundIrq = 7;
    INSTALL_SoundDma = 1;
    OpenList(INSTALL_DetectMenu);
    Run({"Enter", "Enter"});
    EXPECT_EQ(INSTALL_SoundCardId, 0xE00F);
    EXPECT_EQ(INSTALL_SoundPort, 0x240);
    EXPECT_EQ(INSTALL_SoundIrq, 7);
    EXPECT_EQ(INSTALL_SoundTimerValue, 101);
    EXPECT_EQ(INSTALL_CurrentBox, INSTALL_SoundMenu);
    EXPECT_EQ(Selected(), "Auto detect sound card & settings.");

    // No card chosen: both looks fail, the card stays none and the settings
    // as they were.
    INSTALL_SoundCardId = 0;
    CloseMenuBox(INSTALL_SoundMenu);
    OpenList(INSTALL_DetectMenu);
    ASSERT_EQ(Headless_SetScript("wait 50\nkey Enter\nwait 3600000\nquit\n"), 0);
    Press({"Enter"});
    EXPECT_EQ(INSTALL_SoundCardId, 0);
    EXPECT_EQ(INSTALL_SoundPort, 0x240);
    EXPECT_EQ(INSTALL_CurrentBox, INSTALL_SoundMenu);
    End();
}

TEST_F(SoundSetup, TheErrorOfAFailedDetectionWaitsForAKey)
{
    INSTALL_SoundCardId = 0;
    // Seen before the key comes: the script types it half a second later.
    ASSERT_EQ(Headless_SetScript("wait 500\nkey Enter\nwait 3600000\nquit\n"), 0);
    const uint64_t start = Plat_NowMicros();
    DetectSelectedCard(INSTALL_DetectMenu, 2);
    EXPECT_GE(Plat_NowMicros() - start, 500000u);
    // Blanked at column 8 for 64 characters afterwards.
    EXPECT_EQ(RowAt(18, 8, 64), std::string(64, ' '));
    End();
}

namespace {
// Every text row 18 held while the installer waited, untrimmed, each once.
std::vector<std::string> g_row18;
void LookAtRow18()
{
    const std::string r = Row(18);
    if (r != std::string(80, ' ') && (g_row18.empty() || g_row18.back() != r))
        g_row18.push_back(r);
}
bool Row18Held(int column, const std::string& text)
{
    for (const std::string& r : g_row18)
        if (r.compare(size_t(column - 1), text.size(), text) == 0 &&
            (size_t(column - 1) + text.size() == r.size() || r[size_t(column - 1) + text.size()] == ' '))
            return true;
    return false;
}
} // namespace

TEST_F(SoundSetup, TheDetectMenuDetectsOnlyWhenAskedAndSaysWhenItFails)
{
    // "Use the selected card, no questions asked." detects nothing; a failed
    // detection of the chosen card says so at column 8 until a key.
    INSTALL_SoundCardId = 0xE00F;
    INSTALL_SoundPort = 0x240;
    OpenList(INSTALL_DetectMenu);
    ClearMessageRows();
    g_row18.clear();
    Plat_AddPollHook(LookAtRow18);
    Run({"Down", "Enter"});
    EXPECT_TRUE(g_row18.empty()) << g_row18.front();
    EXPECT_EQ(SOSUI_DetectionStarted, 0);
    EXPECT_EQ(INSTALL_CurrentBox, INSTALL_SoundMenu);
    EXPECT_EQ(Selected(), "Auto detect sound card & settings.");

    INSTALL_SoundCardId = 0; // no card: both looks fail
    CloseMenuBox(INSTALL_SoundMenu);
    OpenList(INSTALL_DetectMenu);
    Run({"Enter", "Enter"});
    Plat_RemovePollHook(LookAtRow18);
    EXPECT_TRUE(Row18Held(8, "An ERROR occurred during auto detection. Try a different card."));
    EXPECT_EQ(Row(18), std::string(80, ' '));
    EXPECT_EQ(INSTALL_CurrentBox, INSTALL_SoundMenu);
    End();
}

TEST_F(SoundSetup, ADetectedDeviceIsAnnouncedAtColumnSeventeen)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Out_PreferSdl(true);
    if (!SOS_AudioDevicePresent()) {
        Out_PreferSdl(false);
        GTEST_SKIP() << "no SDL audio device, not even the dummy one";
    }
    INSTALL_SoundCardId = 0xE00F;
    ClearMessageRows();
    g_row18.clear();
    Plat_AddPollHook(LookAtRow18);
    ASSERT_EQ(Headless_SetScript("wait 50\nkey Enter\nwait 3600000\nquit\n"), 0);
    DetectSelectedCard(INSTALL_DetectMenu, 2);
    Plat_RemovePollHook(LookAtRow18);
    Out_PreferSdl(false);
    EXPECT_TRUE(Row18Held(17, "A sound device has been SUCCESSFULLY detected."));
    End();
}

class SoundTestItem : public SoundSetup {};

TEST_F(SoundTestItem, WithoutACardItAsksForOneAtColumnTen)
{
    ClearMessageRows();
    g_row18.clear();
    Plat_AddPollHook(LookAtRow18);
    // The key comes later: the words stand while the installer waits.
    ASSERT_EQ(Headless_SetScript("wait 50\nkey Enter\nwait 3600000\nquit\n"), 0);
    SoundTest(INSTALL_SoundMenu, 4);
    Plat_RemovePollHook(LookAtRow18);
    EXPECT_TRUE(Row18Held(10, "Cannot find Sound Card. Have you selected your Sound Card?"));
    End();
}


TEST_F(SoundTestItem, WithoutACardItSaysSo)
{
    Type({"Enter"});
    SoundTest(INSTALL_SoundMenu, 4);
    EXPECT_EQ(INSTALL_SoundStarted, 0);
    EXPECT_EQ(SOSUI_DriverLoaded, 0);
    EXPECT_EQ(RowAt(18, 10, 65), std::string(65, ' '));
    End();
}

TEST_F(SoundTestItem, PlaysTheGreetingFromTheCdOnTheNullDevice)
{
    WriteText(D() / "advisors/dwy/dwygr1.cmp", ToneCmp(0.5));
    INSTALL_SoundCardId = 0xE017;
    INSTALL_SoundTimerValue = 45;
    ClearMessageRows();
    SOS_MixCaptureStart();
    const uint64_t start = Plat_NowMicros();
    SoundTest(INSTALL_SoundMenu, 4);
    const uint64_t took = Plat_NowMicros() - start;
    SOS_MixCaptureStop();
    EXPECT_EQ(INSTALL_SoundStarted, 1);
    EXPECT_EQ(SOSUI_DriverLoaded, 1) << "the layer stays up until the end";
    EXPECT_GE(took, 500000u);
    EXPECT_LT(took, 1000000u);
    const int16_t* frames = nullptr;
    size_t n = SOS_MixCaptured(&frames);
    int peak = 0;
    for (size_t i = 0; i < n; ++i)
        peak = std::max(peak, std::abs(int(frames[i])));
    EXPECT_GT(peak, 4000) << "the tone was mixed";
    EXPECT_EQ(SOS_ActiveSampleCount(SOSUI_DriverHandle), 0);
    // Nothing was heard, and the installer says so until the next key.
    EXPECT_NE(Row(18).find("No sound device was found: the sound test cannot be heard."), std::string::npos);
    EXPECT_EQ(INSTALL_MessagePending, 1);
    End();
    EXPECT_EQ(SOSUI_DriverLoaded, 0);
}

TEST_F(SoundTestItem, TheSampleComesFromTheSourceDrive)
{
    std::string e = MakeTempDir("cde");
    ASSERT_EQ(Dos_MapDrive('E', e.c_str()), 0);
    WriteText(fs::path(e) / "advisors/dwy/dwygr1.cmp", ToneCmp(0.3));
    INSTALL_SourcePath = "E:\\";
    INSTALL_SoundCardId = 0xE017;
    SOS_MixCaptureStart();
    SoundTest(INSTALL_SoundMenu, 4);
    SOS_MixCaptureStop();
    EXPECT_EQ(INSTALL_TestSample, "E:\\advisors\\dwy\\dwygr1.cmp");
    const int16_t* frames = nullptr;
    EXPECT_GT(SOS_MixCaptured(&frames), size_t(0.3 * 22050));
    // Missing there: the test ends silently.
    fs::remove_all(e);
    ClearMessageRows();
    SoundTest(INSTALL_SoundMenu, 4);
    EXPECT_EQ(Row(18), std::string(80, ' '));
    End();
}

TEST_F(SoundTestItem, ASampleThatNeverEndsCannotKeepItWaiting)
{
    WriteText(D() / "advisors/dwy/dwygr1.cmp", ToneCmp(0.5));
    INSTALL_SoundCardId = 0xE017;
    // The mixer is held: the sample never ends. The wait gives up after the
    // sample's length and two seconds.
    SOS_MixSetManual(true);
    const uint64_t start = Plat_NowMicros();
    SoundTest(INSTALL_SoundMenu, 4);
    const uint64_t took = Plat_NowMicros() - start;
    EXPECT_GE(took, 2500000u);
    EXPECT_LT(took, 2600000u);
    EXPECT_EQ(SOS_ActiveSampleCount(SOSUI_DriverHandle), 0) << "stopped when the wait gave up";
    SOS_MixSetManual(false);
    End();
}
