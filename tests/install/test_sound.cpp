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

class SoundTestItem : public SoundSetup {};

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
