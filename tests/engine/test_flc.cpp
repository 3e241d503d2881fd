// The FLC reader and player: chunk decoding on tiny hand-built files, the
// palette with its brightness, clipping at the screen's edges, refusals of
// broken files, loop sequencing, frame events, and the streamed ring buffer
// against the preloaded animation.
#include "media_fixture.h"

#include "engine/VEXILGUI.h"
#include "engine/timers.h"
#include "platform/headless.h"
#include "platform/fatal.h"

using namespace media_test;
using flcfile::Bytes;

namespace {

void Put16(Bytes& b, int v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// An FLC file of hand-made frames (each a list of chunks), the last being
// the ring frame.
Bytes BuildFlc(int w, int h, const std::vector<std::vector<std::pair<int, Bytes>>>& frames, int speed = 70,
               int type = 0xAF12, int frameCount = -1)
{
    Bytes file(128, 0);
    size_t second = 0;
    for (size_t i = 0; i < frames.size(); i++) {
        if (i == 1)
            second = file.size();
        Bytes f = flcfile::detail::MakeFrame(frames[i]);
        file.insert(file.end(), f.begin(), f.end());
    }
    assetio::Set32(file, 0, int64_t(file.size()));
    assetio::Set16(file, 4, type);
    assetio::Set16(file, 6, frameCount >= 0 ? frameCount : int(frames.size()) - 1);
    assetio::Set16(file, 8, w);
    assetio::Set16(file, 10, h);
    assetio::Set16(file, 12, 8);
    assetio::Set32(file, 16, speed);
    assetio::Set32(file, 80, 128);
    assetio::Set32(file, 84, int64_t(second ? second : 128));
    return file;
}

Bytes Grab(int x, int y, int w, int h)
{
    Bytes out;
    for (int r = 0; r < h; r++)
        for (int c = 0; c < w; c++)
            out.push_back(MW_ScreenPixels[(y + r) * MW_SCREEN_W + x + c]);
    return out;
}

class Flc : public MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
        FLC_Brightness = 100;
        FLC_WritePalette = 1;
        FLC_KeepPalette = 0;
        FLC_UseEventDir = 0;
    }
    void TearDown() override
    {
        FLC_Brightness = 100;
        FLC_KeepPalette = 0;
        MediaTest::TearDown();
    }
    // Opens a hand-built file and shows its first frame at x, y.
    TFlic* ShowFirst(const Bytes& file, int x, int y, const char* name = "t.flc")
    {
        WriteFile(Path(name), file);
        TFlic* f = OpenFlic(name, FLC_PRELOAD, 0, 0.0f);
        EXPECT_NE(f, nullptr);
        if (f) {
            SetFlicPosition(f, x, y);
            StepFlic(f);
        }
        return f;
    }
};

} // namespace

TEST_F(Flc, ByteRunFillsRowsFromRunsAndLiterals)
{
    Bytes br;
    // Row 0: a run of two 5s, then the literals 7, 8. Row 1: four 9s.
    br.insert(br.end(), {0, 2, 5, 0xFE, 7, 8});
    br.insert(br.end(), {0, 4, 9});
    TFlic* f = ShowFirst(BuildFlc(4, 2, {{{15, br}}, {}}), 10, 20);
    EXPECT_EQ(Grab(10, 20, 4, 2), (Bytes{5, 5, 7, 8, 9, 9, 9, 9}));
    EXPECT_EQ(MW_ScreenPixels[20 * 640 + 14], 0);
    CloseFlic(f);
}

TEST_F(Flc, DeltaFlcSkipsLinesSetsTheLastPixelAndCopiesOrRepeatsWords)
{
    Bytes d;
    Put16(d, 2);          // two lines with packets
    Put16(d, 0xFFFF);     // skip one line
    Put16(d, 0x8000 | 3); // last pixel of the line: colour 3
    Put16(d, 2);          // two packets
    d.insert(d.end(), {1, 1, 0x0A, 0x0B});       // skip 1, copy one word
    d.insert(d.end(), {0, uint8_t(-2), 0x0C, 0x0D}); // repeat a word twice
    Put16(d, 0);          // next line: no packets
    TFlic* f = ShowFirst(BuildFlc(8, 3, {{{7, d}}, {}}), 100, 50);
    EXPECT_EQ(Grab(100, 50, 8, 1), Bytes(8, 0)) << "skipped";
    EXPECT_EQ(Grab(100, 51, 8, 1), (Bytes{0, 0x0A, 0x0B, 0x0C, 0x0D, 0x0C, 0x0D, 3}));
    EXPECT_EQ(Grab(100, 52, 8, 1), Bytes(8, 0));
    CloseFlic(f);
}

TEST_F(Flc, FliCopyAndColor256WithCountZero)
{
    Bytes raw(6);
    for (int i = 0; i < 6; i++)
        raw[size_t(i)] = uint8_t(40 + i);
    Bytes pal;
    Put16(pal, 1);
    pal.insert(pal.end(), {0, 0});
    for (int i = 0; i < 256; i++)
        pal.insert(pal.end(), {uint8_t(i), uint8_t(255 - i), 7});
    FLC_KeepPalette = 1;
    TFlic* f = ShowFirst(BuildFlc(3, 2, {{{4, pal}, {16, raw}}, {}}), 0, 0);
    EXPECT_EQ(Grab(0, 0, 3, 2), raw);
    for (int i : {0, 1, 128, 255}) {
        EXPECT_EQ(MW_Palette[i].red, uint16_t(i * 256)) << i;
        EXPECT_EQ(MW_Palette[i].green, uint16_t((255 - i) * 256)) << i;
        EXPECT_EQ(FLC_PaletteCopy[3 * i], uint8_t(i));
    }
    CloseFlic(f);
}

TEST_F(Flc, PalettePacketsLandAtTheirIndexAndStopAtTwoHundredFiftySix)
{
    std::memset(FLC_PaletteCopy, 0xEE, sizeof FLC_PaletteCopy);
    Bytes pal;
    Put16(pal, 2);
    pal.insert(pal.end(), {10, 2, 1, 2, 3, 4, 5, 6});  // colours 10 and 11
    pal.insert(pal.end(), {238, 10});                  // colour 250 and nine beyond 255
    for (int i = 0; i < 10; i++)
        pal.insert(pal.end(), {100, 100, 100});
    FLC_KeepPalette = 1;
    TFlic* f = ShowFirst(BuildFlc(1, 1, {{{4, pal}}, {}}), 0, 0);
    EXPECT_EQ(FLC_PaletteCopy[29], 0xEE);
    EXPECT_EQ(Bytes(FLC_PaletteCopy + 30, FLC_PaletteCopy + 36), (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(FLC_PaletteCopy[36], 0xEE);
    EXPECT_EQ(FLC_PaletteCopy[3 * 255], 100);
    EXPECT_EQ(MW_Palette[11].blue, 6 * 256);
    CloseFlic(f);
}

TEST_F(Flc, BrightnessScalesByTheBrightestComponentAndNeverCompounds)
{
    struct Case {
        uint8_t brightness;
        Bytes in, out;
    };
    const Case cases[] = {
        {100, {100, 50, 0}, {100, 50, 0}},
        {150, {100, 50, 0}, {150, 75, 0}},
        {200, {200, 100, 0}, {255, 127, 0}},
        {50, {200, 100, 0}, {100, 50, 0}},
        {150, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        FLC_Brightness = c.brightness;
        Bytes pal;
        Put16(pal, 1);
        pal.insert(pal.end(), {5, 1});
        pal.insert(pal.end(), c.in.begin(), c.in.end());
        // Three frames that all carry the colour: looping shows it again and again.
        TFlic* f = ShowFirst(BuildFlc(1, 1, {{{4, pal}}, {}, {}}), 0, 0);
        SetFlicLoops(f, -1);
        for (int round = 0; round < 6; round++) {
            if (f->CurFrame == 0 || round == 0) {
                EXPECT_EQ(MW_Palette[5].red, uint16_t(c.out[0] * 256)) << int(c.brightness);
                EXPECT_EQ(MW_Palette[5].green, uint16_t(c.out[1] * 256)) << int(c.brightness);
                EXPECT_EQ(MW_Palette[5].blue, uint16_t(c.out[2] * 256)) << int(c.brightness);
            }
            SetFlicFrame(f, 0);
            StepFlic(f);
        }
        CloseFlic(f);
    }
}

TEST_F(Flc, DecodingIsClippedToTheScreen)
{
    std::vector<Bytes> frames = PatternFrames(20, 10, 2);
    flcfile::Palette pal = RampPalette();
    Bytes file = flcfile::WriteFlc(20, 10, frames, &pal);
    Bytes raw(200, 77);
    Bytes copy = BuildFlc(20, 10, {{{16, raw}}, {}});
    struct Place {
        int x, y;
    };
    for (const Bytes* fl : {&file, &copy}) {
        for (Place p : {Place{630, 475}, Place{-5, -5}, Place{-30, 100}, Place{700, 500}, Place{635, -3}}) {
            std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
            TFlic* f = ShowFirst(*fl, p.x, p.y);
            ASSERT_NE(f, nullptr);
            SetFlicLoops(f, 0);
            f->IsPlaying = 1;
            while (f->IsPlaying)
                StepFlic(f);
            // What lies on the screen is drawn; nothing wraps into another row.
            if (p.x == 630 && p.y == 475) {
                EXPECT_NE(MW_ScreenPixels[475 * 640 + 630], 0);
                EXPECT_EQ(MW_ScreenPixels[476 * 640 + 0], 0);
            }
            if (p.x == -5 && p.y == -5) {
                EXPECT_NE(MW_ScreenPixels[0], 0);
                EXPECT_EQ(MW_ScreenPixels[639], 0);
                EXPECT_EQ(MW_ScreenPixels[479 * 640 + 639], 0);
            }
            CloseFlic(f);
        }
    }
}

TEST_F(Flc, BrokenFilesAreRefused)
{
    std::vector<Bytes> frames = PatternFrames(8, 8, 3);
    Bytes good = flcfile::WriteFlc(8, 8, frames, nullptr);
    struct Case {
        const char* what;
        Bytes file;
        int openCode;
    };
    Bytes fli = good;
    assetio::Set16(fli, 4, 0xAF11);
    Bytes many = good;
    assetio::Set16(many, 6, 1000);
    Bytes shortHead(good.begin(), good.begin() + 100);
    Bytes badFrame = good;
    assetio::Set16(badFrame, 128 + 4, 0x1234);
    Bytes hugeFrame = good;
    assetio::Set32(hugeFrame, 128, 0x7FFFFFF0);
    Bytes cut(good.begin(), good.end() - 5);
    const Case cases[] = {
        {"an FLI file", fli, FLC_ERR_NOTFLC},
        {"more frames than the table holds", many, FLC_ERR_NOTFLC},
        {"a short header", shortHead, FLC_ERR_READ},
        {"a bad frame type", badFrame, FLC_OK},
        {"a frame larger than the file", hugeFrame, FLC_OK},
    };
    for (const Case& c : cases) {
        WriteFile(Path("bad.flc"), c.file);
        TFlic probe{};
        int r = OpenFlicFile(&probe, "bad.flc");
        EXPECT_EQ(r, c.openCode) << c.what;
        if (r == FLC_OK)
            CloseFlicFile(&probe);
        EXPECT_EQ(probe.Handle, nullptr) << c.what;
        EXPECT_EQ(OpenFlic("bad.flc", FLC_PRELOAD, 0, 0.0f), nullptr) << c.what;
    }
    EXPECT_EQ(OpenFlic("missing.flc", FLC_PRELOAD, 0, 0.0f), nullptr);
    // A frame whose data the file does not hold ends the program with the
    // reader's report.
    WriteFile(Path("cut.flc"), cut);
    EXPECT_EXIT(OpenFlic("cut.flc", FLC_PRELOAD, 0, 0.0f), ::testing::ExitedWithCode(OOPS_EXIT_STATUS),
                "");
}

namespace {
// An end of the program taken back as an exception, so the test goes on.
struct TEnd {
    int status;
    std::string marker;
};
[[noreturn]] void ThrowEnd(int status, const char* marker) { throw TEnd{status, marker ? marker : ""}; }
} // namespace

TEST_F(Flc, SizeClaimsAreBoundedByTheFile)
{
    Bytes good = flcfile::WriteFlc(32, 32, PatternFrames(32, 32, 3), nullptr);
    // A header claiming two gigabytes: the buffers follow what the file holds.
    Bytes big = good;
    assetio::Set32(big, 0, 0x7FFFFF00);
    WriteFile(Path("big.flc"), big);
    TFlic* s = OpenFlic("big.flc", FLC_STREAM, 0x7FFFFFFF, 0.0f);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->RingSize, int32_t(good.size()));
    EXPECT_EQ(s->WholeFile, 1);
    CloseFlic(s);
    // ... and a first frame claiming 1.8 GB under it is refused, not allocated.
    Bytes hugeFrame = big;
    assetio::Set32(hugeFrame, 128, 0x70000000);
    WriteFile(Path("huge.flc"), hugeFrame);
    EXPECT_EQ(OpenFlic("huge.flc", FLC_PRELOAD, 0, 0.0f), nullptr);

    // A claim just big enough for the header and the largest frame: the
    // whole-file buffer holds one frame and a little, and the second frame
    // must not be written past it. The file is broken: the preload says so.
    int32_t largest = 0;
    for (size_t at = 128; at + 4 <= good.size();) {
        int32_t n = int32_t(good[at] | good[at + 1] << 8 | good[at + 2] << 16 | good[at + 3] << 24);
        largest = std::max(largest, n);
        at += size_t(n);
    }
    ASSERT_GT(largest, 128) << "the frames must be larger than the header for the case to bite";
    Bytes shortClaim = good;
    assetio::Set32(shortClaim, 0, 128 + largest);
    WriteFile(Path("short.flc"), shortClaim);
    s = OpenFlic("short.flc", FLC_STREAM, 1 << 20, 1.0f); // time to preload every frame
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->WholeFile, 1);
    SetEndHook(ThrowEnd);
    std::string marker;
    try {
        RewindFlic(s);
    } catch (const TEnd& e) {
        marker = e.marker;
    }
    SetEndHook(nullptr);
    EXPECT_EQ(marker, "READFLC2:PRELOADBUFFER");
    CloseFlic(s);
}

TEST_F(Flc, ChunksThatRunPastTheirFrameAreNotRead)
{
    // A BYTE_RUN whose runs claim more than the chunk holds, a DELTA_FLC
    // cut short, and a palette packet count far too large.
    Bytes br{0, 0x80};
    Bytes d;
    Put16(d, 100);
    Put16(d, 5);
    Bytes pal;
    Put16(pal, 300);
    pal.insert(pal.end(), {0, 0, 1, 2});
    TFlic* f = ShowFirst(BuildFlc(50, 50, {{{15, br}, {7, d}, {4, pal}}, {}}), 0, 0);
    ASSERT_NE(f, nullptr);
    CloseFlic(f);
}

TEST_F(Flc, UnknownAndBlackChunksEndTheProgram)
{
    Bytes stamp(10, 1);
    WriteFile(Path("stamp.flc"), BuildFlc(4, 4, {{{18, stamp}}, {}}));
    EXPECT_EXIT(
        {
            TFlic* f = OpenFlic("stamp.flc", FLC_PRELOAD, 0, 0.0f);
            StepFlic(f);
        },
        ::testing::ExitedWithCode(OOPS_EXIT_STATUS), "");
    WriteFile(Path("black.flc"), BuildFlc(4, 4, {{{13, {}}}, {}}));
    EXPECT_EXIT(
        {
            TFlic* f = OpenFlic("black.flc", FLC_PRELOAD, 0, 0.0f);
            StepFlic(f);
        },
        ::testing::ExitedWithCode(OOPS_EXIT_STATUS), "");
}

TEST_F(Flc, PreloadedFramesMatchTheWriterAndTheReferenceReader)
{
    std::vector<Bytes> frames = PatternFrames(64, 48, 6);
    flcfile::Palette pal = RampPalette();
    Bytes file = flcfile::WriteFlc(64, 48, frames, &pal, 40);
    flcfile::Flc ref;
    std::string err;
    ASSERT_TRUE(flcfile::ReadFlc(file, ref, &err)) << err;
    WriteFile(Path("anim.flc"), file);
    TFlic* f = OpenFlic("anim.flc", FLC_PRELOAD, 0, 0.0f);
    ASSERT_NE(f, nullptr);
    SetFlicPosition(f, 33, 17);
    SetFlicLoops(f, 1);
    for (int i = 0; i <= 6; i++) {
        ASSERT_EQ(f->CurFrame, i);
        StepFlic(f);
        EXPECT_EQ(Grab(33, 17, 64, 48), ref.frames[size_t(i)]) << "frame " << i;
    }
    EXPECT_EQ(f->CurFrame, 1) << "after the ring frame the animation goes on at 1";
    EXPECT_EQ(f->NextStepTime, SOSClock + 40);
    CloseFlic(f);
}

TEST_F(Flc, MatchesAnIndependentDecoder)
{
    if (std::system("ffmpeg -version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffmpeg is not installed";
    std::vector<Bytes> frames = PatternFrames(40, 30, 5);
    flcfile::Palette pal = RampPalette();
    Bytes file = flcfile::WriteFlc(40, 30, frames, &pal, 50);
    WriteFile(Path("ff.flc"), file);
    std::string cmd = "ffmpeg -v error -y -i " + Path("ff.flc") + " -f rawvideo -pix_fmt rgb24 " + Path("ff.rgb");
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    Bytes theirs = ReadFile(Path("ff.rgb"));
    const size_t frameBytes = 40 * 30 * 3;
    ASSERT_GE(theirs.size(), 5 * frameBytes);
    TFlic* f = OpenFlic("ff.flc", FLC_PRELOAD, 0, 0.0f);
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < 5; i++) {
        StepFlic(f);
        Bytes mine;
        for (uint8_t px : Grab(0, 0, 40, 30)) {
            mine.push_back(uint8_t(MW_Palette[px].red >> 8));
            mine.push_back(uint8_t(MW_Palette[px].green >> 8));
            mine.push_back(uint8_t(MW_Palette[px].blue >> 8));
        }
        EXPECT_EQ(mine, Slice(theirs, size_t(i) * frameBytes, frameBytes)) << "frame " << i;
    }
    CloseFlic(f);
}

TEST_F(Flc, LoopSettingsSequenceTheFrames)
{
    Bytes file = flcfile::WriteFlc(4, 4, PatternFrames(4, 4, 10), nullptr, 25);
    WriteFile(Path("ten.flc"), file);
    struct Case {
        int32_t loops;
        size_t steps;
        std::vector<int> shown;
        bool stillPlaying;
    };
    std::vector<int> once, twiceMore, forever;
    for (int i = 0; i <= 9; i++)
        once.push_back(i);
    for (int i = 0; i <= 10; i++)
        twiceMore.push_back(i);
    for (int r = 0; r < 2; r++)
        for (int i = 1; i <= 10; i++)
            twiceMore.push_back(i);
    forever = twiceMore;
    forever.insert(forever.end(), {1, 2, 3});
    const Case cases[] = {
        {0, 40, once, false},
        {2, 60, twiceMore, false},
        {-1, forever.size(), forever, true},
    };
    for (const Case& c : cases) {
        TFlic* f = OpenFlic("ten.flc", FLC_PRELOAD, 0, 0.0f);
        ASSERT_EQ(SetFlicLoops(f, c.loops), 0);
        f->IsPlaying = 1;
        std::vector<int> shown;
        for (size_t s = 0; s < c.steps && f->IsPlaying; s++) {
            shown.push_back(f->CurFrame);
            StepFlic(f);
        }
        EXPECT_EQ(shown, c.shown) << "loops " << c.loops;
        EXPECT_EQ(f->IsPlaying != 0, c.stillPlaying) << "loops " << c.loops;
        CloseFlic(f);
    }
    TFlic* f = OpenFlic("ten.flc", FLC_PRELOAD, 0, 0.0f);
    EXPECT_EQ(SetFlicLoops(f, -2), -1);
    SetFlicLastFrame(f, -1);
    EXPECT_EQ(f->LastFrame, 9);
    SetFlicLastFrame(f, 5000);
    EXPECT_EQ(f->LastFrame, 10) << "never past the ring frame";
    SetFlicSpeed(f, 200);
    StepFlic(f);
    EXPECT_EQ(f->NextStepTime, SOSClock + 200);
    CentreFlic(f, 100, 2);
    EXPECT_EQ(f->X, 48);
    EXPECT_EQ(f->Y, 0);
    CloseFlic(f);
}

TEST_F(Flc, FrameEventFileIsReadWithItsBoundsAndDirectory)
{
    WriteFile(Path("anim.flc"), flcfile::WriteFlc(4, 4, PatternFrames(4, 4, 4), nullptr));
    const char* events =
        "10\n"
        "1 0 2 boom.cmp\n"
        "1 1 3 2\n"
        "2 14 2 1 3 2\n"       // dropped; reading goes on from the rest of its line
        "-1 5 speech.cmp\n"
        "3 2 20\n"              // sample index out of range: dropped
        "3 0 99 big.cmp\n"      // data slot out of range: dropped
        "-2 11 200\n"
        "0 0 1 ..\\..\\etc\\passwd\n" // leaves the game's directories: dropped
        "2 12 7 8\n";
    WriteFile(Path("anim.snd"), Bytes(events, events + std::strlen(events)));
    TFlic* f = OpenFlic("anim.flc", FLC_PRELOAD, 0, 0.0f);
    FLC_UseEventDir = 1;
    FLC_EventDir = "intro\\";
    ASSERT_EQ(LoadFrameEvents(f, "ANIM.SND"), 1);
    FLC_UseEventDir = 0;
    const TFrameEvent* e = f->Frames[1].Events;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Opcode, FLCEV_LOADSOUND);
    EXPECT_EQ(e->A, 8);
    EXPECT_STREQ(e->Name, "intro\\boom.cmp");
    ASSERT_NE(e->Next, nullptr);
    EXPECT_EQ(e->Next->Opcode, FLCEV_NEWSAMPLE);
    EXPECT_EQ(e->Next->A, 8);
    EXPECT_EQ(e->Next->B, 3);
    ASSERT_NE(f->BeforeEvents, nullptr);
    EXPECT_STREQ(f->BeforeEvents->Name, "intro\\speech.cmp");
    ASSERT_NE(f->AfterEvents, nullptr);
    EXPECT_EQ(f->AfterEvents->A, 200);
    EXPECT_EQ(f->Frames[3].Events, nullptr);
    EXPECT_EQ(f->Frames[0].Events, nullptr);
    ASSERT_NE(f->Frames[2].Events, nullptr);
    EXPECT_EQ(f->Frames[2].Events->Opcode, 1) << "the rest of the dropped record's line";
    EXPECT_EQ(f->Frames[2].Events->A, 8);
    EXPECT_EQ(f->Frames[2].Events->B, 3);
    ASSERT_NE(f->Frames[2].Events->Next, nullptr);
    EXPECT_EQ(f->Frames[2].Events->Next->Opcode, 12);
    EXPECT_EQ(LoadFrameEvents(f, "none.snd"), 0);
    EXPECT_EQ(AddFrameEvent(f, 5, 0, nullptr, 0, 0), nullptr) << "no frame 5";
    CloseFlic(f);
}

TEST_F(Flc, FrameEventsStartSoundsAndSpeechOnce)
{
    std::vector<uint8_t> cmp = EncodeCmp(Tone(4000));
    WriteFile(Path("boom.cmp"), cmp);
    WriteFile(Path("talk.cmp"), EncodeCmp(Tone(30000)));
    WriteFile(Path("anim.flc"), flcfile::WriteFlc(4, 4, PatternFrames(4, 4, 4), nullptr, 30));
    TFlic* f = OpenFlic("anim.flc", FLC_PRELOAD, 0, 0.0f);
    AddFrameEvent(f, 0, FLCEV_LOADSOUND, "boom.cmp", 6, 255);
    AddFrameEvent(f, 0, FLCEV_NEWSAMPLE, nullptr, 6, 3);
    AddFrameEvent(f, 1, FLCEV_STARTSAMPLE, nullptr, 255, 3);
    AddFrameEvent(f, 2, FLCEV_STARTSAMPLE, nullptr, 255, 255); // a sound that never loaded
    AddFrameEvent(f, 2, FLCEV_STARTSAMPLE, nullptr, 255, 9);   // an empty slot
    AddFrameEvent(f, 2, FLCEV_OPENSTREAM, "talk.cmp", 255, 255);
    AddFrameEvent(f, 3, FLCEV_STARTSTREAM, nullptr, 255, 255);
    SOSUI_StreamLoop = 1; // left set by earlier music
    SetFlicLoops(f, 0);
    f->IsPlaying = 1;
    StepFlic(f);
    ASSERT_NE(DBASE_ActiveSamples[3], nullptr);
    EXPECT_EQ(DBASE_ActiveSamples[3]->SampleHandle, NULL_SAMPLE_HANDLE);
    StepFlic(f);
    EXPECT_NE(DBASE_ActiveSamples[3]->SampleHandle, NULL_SAMPLE_HANDLE) << "started at frame 1";
    StepFlic(f);
    EXPECT_EQ(SOSUI_StreamLoop, 0) << "speech of a frame event does not loop";
    StepFlic(f);
    EXPECT_EQ(SOSUI_Stream.Playing, 1);
    RunMillis(3000, [] { RunIdleTasks(); });
    EXPECT_EQ(SOSUI_Stream.Playing, 0) << "played once and ended";
    CloseFlic(f);
}

// A sample made from a slot that was then freed and loaded with another
// sound points at the freed sound: starting it must be refused, not handed
// to the mixer (which would read the freed buffer).
TEST_F(Flc, ASampleOfAFreedAndReloadedSlotIsNotStarted)
{
    WriteFile(Path("boom.cmp"), EncodeCmp(Tone(4000)));
    WriteFile(Path("talk.cmp"), EncodeCmp(Tone(8000)));
    WriteFile(Path("anim.flc"), flcfile::WriteFlc(4, 4, PatternFrames(4, 4, 2), nullptr, 30));
    const std::string events = "5\n-1 0 0 boom.cmp\n-1 1 0 0\n-1 4 0\n-1 0 0 talk.cmp\n-1 2 0\n";
    WriteFile(Path("reload.evt"), Bytes(events.begin(), events.end()));
    TFlic* f = OpenFlic("anim.flc", FLC_PRELOAD, 0, 0.0f);
    ASSERT_EQ(LoadFrameEvents(f, "reload.evt"), 1);
    RunBeforeEvents(f);
    ASSERT_NE(DBASE_SampleData[6], nullptr) << "the second sound is in the slot";
    ASSERT_NE(DBASE_ActiveSamples[0], nullptr);
    EXPECT_EQ(DBASE_ActiveSamples[0]->SampleHandle, -1) << "refused";
    EXPECT_EQ(ActiveSampleCount(), 0);
    const TSampleHandle h{DBASE_ActiveSamples[0]->Serial, 0};
    EXPECT_EQ(StartSample(&h), 6);
    RunMillis(300, [] {});

    // A sample made from the new sound plays.
    const TSampleHandle fresh{DBASE_ActiveSamples[NewActiveSample(1, 6, 0)]->Serial, 1};
    EXPECT_EQ(StartSample(&fresh), 0);
    EXPECT_EQ(ActiveSampleCount(), 1);
    CloseFlic(f);
    FreeAllSamples(0);
}

// ---------------------------------------------------------------------------
// Streamed animations

namespace {

std::vector<Bytes> PlayFrames(TFlic* f, int count)
{
    std::vector<Bytes> shown;
    for (int i = 0; i < count && f->IsPlaying; i++) {
        // The way the idle service works: fill a little, step when due.
        int guard = 0;
        while (!SOSClockPassed(f->NextStepTime) && guard++ < 1000) {
            FillBuffer(f);
            Plat_AdvanceMicros(1000);
        }
        StepStreamedFlic(f);
        shown.push_back(Grab(0, 0, f->Header.Width, f->Header.Height));
    }
    return shown;
}

} // namespace

TEST_F(Flc, StreamedThroughASmallRingShowsExactlyThePreloadedFrames)
{
    std::vector<Bytes> frames = PatternFrames(96, 64, 12);
    Bytes file = flcfile::WriteFlc(96, 64, frames, nullptr, 20);
    WriteFile(Path("s.flc"), file);

    TFlic* p = OpenFlic("s.flc", FLC_PRELOAD, 0, 0.0f);
    SetFlicLoops(p, 1);
    p->IsPlaying = 1;
    std::vector<Bytes> want;
    int32_t largest = 0;
    for (int i = 0; i < 40 && p->IsPlaying; i++) {
        largest = std::max(largest, p->Frames[p->CurFrame].Header->Size);
        StepFlic(p);
        want.push_back(Grab(0, 0, 96, 64));
    }
    CloseFlic(p);

    FLC_FillStep = 512;
    for (int32_t ring : {largest + 16, 2 * largest + 100, int32_t(file.size())}) {
        std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
        TFlic* s = OpenFlic("s.flc", FLC_STREAM, ring, 0.05f);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->WholeFile, ring >= int32_t(file.size()) ? 1 : 0);
        SetFlicLoops(s, 1);
        RewindFlic(s);
        s->IsPlaying = 1;
        s->NextStepTime = SOSClock;
        std::vector<Bytes> got = PlayFrames(s, 40);
        EXPECT_EQ(got.size(), want.size()) << "ring " << ring;
        for (size_t i = 0; i < std::min(got.size(), want.size()); i++)
            EXPECT_EQ(got[i], want[i]) << "ring " << ring << " step " << i;
        EXPECT_FALSE(s->IsPlaying);
        if (s->WholeFile) {
            EXPECT_EQ(s->CurFrameToLoad, -1) << "the whole animation stayed in memory";
        }
        CloseFlic(s);
    }
    FLC_FillStep = 10240;
}

TEST_F(Flc, RingRoomWrapsToTheStartAndKnowsAFullBuffer)
{
    WriteFile(Path("r.flc"), flcfile::WriteFlc(8, 8, PatternFrames(8, 8, 3), nullptr));
    TFlic* s = OpenFlic("r.flc", FLC_STREAM, 100000, 0.0f);
    ASSERT_NE(s, nullptr);
    s->RingSize = 100;
    s->RingEnd = s->RingStart + 99;
    ResetFlicStream(s);
    EXPECT_EQ(RingHasRoom(s, 100), 1);
    EXPECT_EQ(RingHasRoom(s, 101), 0);
    // Written up to 90, read position at 40: 30 bytes fit only at the start.
    s->Back = s->RingStart + 90;
    s->Front = s->RingStart + 40;
    s->Held = 50;
    EXPECT_EQ(RingHasRoom(s, 30), 1);
    EXPECT_EQ(s->Back, s->RingStart);
    EXPECT_EQ(RingHasRoom(s, 41), 0);
    // Read position at the start: no wrap.
    s->Back = s->RingStart + 90;
    s->Front = s->RingStart;
    EXPECT_EQ(RingHasRoom(s, 30), 0);
    EXPECT_EQ(s->Back, s->RingStart + 90);
    // Full: front and back meet with bytes held.
    s->Back = s->Front = s->RingStart + 20;
    EXPECT_EQ(RingHasRoom(s, 1), 0);
    CloseFlic(s);
}

TEST_F(Flc, RewindAfterPlayingStartsAgainFromTheFirstFrame)
{
    Bytes file = flcfile::WriteFlc(16, 16, PatternFrames(16, 16, 5), nullptr, 20);
    WriteFile(Path("w.flc"), file);
    TFlic* s = OpenFlic("w.flc", FLC_STREAM, 2000, 0.0f);
    ASSERT_NE(s, nullptr);
    SetFlicLoops(s, 0);
    EXPECT_EQ(PlayFlicToEnd(s), 0);
    EXPECT_EQ(s->CurFrame, 4);
    Bytes last = Grab(0, 0, 16, 16);
    EXPECT_EQ(PlayFlicToEnd(s), 0) << "a second play does not stall";
    EXPECT_EQ(Grab(0, 0, 16, 16), last);
    CloseFlic(s);
}

namespace {
std::vector<Bytes> g_shown;
void NoteShownFrame()
{
    Bytes now = Grab(0, 0, 16, 16);
    if (g_shown.empty() || g_shown.back() != now)
        g_shown.push_back(now);
}
} // namespace

TEST_F(Flc, WaitSecondsHoldsTheIdleAnimationStill)
{
    // The idle service keeps the music going during a timed wait but steps
    // no animation; the same idle service outside the wait does.
    WriteFile(Path("i.flc"), flcfile::WriteFlc(8, 8, PatternFrames(8, 8, 5), nullptr, 20));
    TFlic* f = OpenFlic("i.flc", FLC_PRELOAD, 0, 0.0f);
    ASSERT_NE(f, nullptr);
    SetFlicLoops(f, -1);
    f->IsPlaying = 1;
    f->NextStepTime = SOSClock;
    CurFlic = f;
    auto runs = GUI_BackgroundFlicRuns;
    GUI_BackgroundFlicRuns = nullptr;
    FLC_AllowSkip = 0;
    int before = f->CurFrame;
    EXPECT_EQ(WaitSeconds(0.5f), 0);
    EXPECT_EQ(f->CurFrame, before) << "500 ticks of a 20-tick animation, none of them shown";
    EXPECT_EQ(GUI_FlicStepping, 1);
    WaitTicks(100, RunIdleTasks);
    EXPECT_NE(f->CurFrame, before);
    FLC_AllowSkip = 1;
    GUI_BackgroundFlicRuns = runs;
    CurFlic = nullptr;
    CloseFlic(f);
}

TEST_F(Flc, AMusicRefillStepsADueAnimationBeforeItReads)
{
    // A refill of a 102400-byte half reads two 10240-byte chunks, stepping
    // the due animations before each read: the first read steps frame 0,
    // the second finds the next frame 20 ticks away. One step in all.
    WriteFile(Path("theme.cmp"), EncodeCmp(Tone(100000, 200.0)));
    WriteFile(Path("r.flc"), flcfile::WriteFlc(8, 8, PatternFrames(8, 8, 5), nullptr, 20));
    ASSERT_EQ(OpenStreamFile("theme.cmp", 16), 0);
    ToggleStreamFlags(0x180);
    ASSERT_NE(StartStream(), -1);
    TFlic* f = OpenFlic("r.flc", FLC_PRELOAD, 0, 0.0f);
    ASSERT_NE(f, nullptr);
    SetFlicLoops(f, -1);
    f->IsPlaying = 1;
    f->NextStepTime = SOSClock;
    RunMillis(10); // past the first step time
    TFlic* list[3] = {nullptr, f, nullptr};
    int before = f->CurFrame;
    SOSUI_Stream.Refilled = 0;
    RunStreamPump(list, 3);
    EXPECT_EQ(SOSUI_Stream.Refilled, 1);
    EXPECT_EQ(f->CurFrame, before + 1);
    StopStream();
    CloseStream();
    CloseFlic(f);
}

TEST_F(Flc, PlayFlicToEndShowsAStreamedAnimationFromItsFirstFrameEveryTime)
{
    // A streamed animation is rewound before it plays: a second play shows
    // frames 0..4 again, not just the last frame it stopped on.
    std::vector<Bytes> frames = PatternFrames(16, 16, 5);
    WriteFile(Path("v.flc"), flcfile::WriteFlc(16, 16, frames, nullptr, 20));
    TFlic* s = OpenFlic("v.flc", FLC_STREAM, 2000, 0.0f);
    ASSERT_NE(s, nullptr);
    SetFlicLoops(s, 0);
    Plat_AddPollHook(NoteShownFrame);
    for (int round = 1; round <= 2; round++) {
        g_shown.clear();
        std::memset(MW_ScreenPixels, 0xEE, sizeof MW_ScreenPixels);
        EXPECT_EQ(PlayFlicToEnd(s), 0);
        NoteShownFrame();
        EXPECT_EQ(g_shown.size(), 6u) << "the cleared screen, then five frames; round " << round;
        for (size_t i = 1; i < std::min<size_t>(g_shown.size(), 6); i++)
            EXPECT_EQ(g_shown[i], frames[i - 1]) << "round " << round << " frame " << i - 1;
    }
    Plat_RemovePollHook(NoteShownFrame);
    CloseFlic(s);
}

namespace {
uint32_t g_keyAt;
bool g_pressed;
void PressLater()
{
    if (!g_pressed && SOSClockPassed(g_keyAt)) {
        g_pressed = true;
        Headless_Key(0x1C0D);
    }
}
} // namespace

TEST_F(Flc, PlayFlicToEndIsCutShortByAKey)
{
    WriteFile(Path("k.flc"), flcfile::WriteFlc(8, 8, PatternFrames(8, 8, 5), nullptr, 100));
    TFlic* f = OpenFlic("k.flc", FLC_PRELOAD, 0, 0.0f);
    SetFlicLoops(f, -1);
    // A key pressed before playback is drained; one during it ends it.
    Headless_Key(0x011B);
    Plat_AdvanceMicros(1000);
    FLC_AllowSkip = 1;
    g_keyAt = SOSClock + 300;
    g_pressed = false;
    Plat_AddPollHook(PressLater);
    int result = PlayFlicToEnd(f);
    Plat_RemovePollHook(PressLater);
    EXPECT_TRUE(g_pressed);
    EXPECT_EQ(result, 1);
    // The skip stops the wait, not the animation, and takes the key it stopped on.
    EXPECT_EQ(f->IsPlaying, 1);
    TMwEvent ev;
    EXPECT_EQ(GetEvent(0, &ev), 0);
    CloseFlic(f);
}

TEST_F(Flc, AnimationWithSoundAndMusicPlaysToItsEndThroughTheIdleService)
{
    WriteFile(Path("hit.cmp"), EncodeCmp(Tone(6000, 800.0)));
    WriteFile(Path("theme.cmp"), EncodeCmp(Tone(40000, 200.0)));
    WriteFile(Path("a.flc"), flcfile::WriteFlc(32, 32, PatternFrames(32, 32, 20), nullptr, 50));
    ASSERT_EQ(OpenStreamFile("theme.cmp", 16), 0);
    ToggleStreamFlags(0x80);
    ToggleStreamFlags(0x100);
    ASSERT_NE(StartStream(), -1);
    TFlic* f = OpenFlic("a.flc", FLC_STREAM, 4000, 0.1f);
    ASSERT_NE(f, nullptr);
    AddFrameEvent(f, 0, FLCEV_LOADSOUND, "hit.cmp", 7, 255);
    AddFrameEvent(f, 0, FLCEV_NEWSAMPLE, nullptr, 7, 4);
    AddFrameEvent(f, 5, FLCEV_STARTSAMPLE, nullptr, 255, 4);
    SetFlicLoops(f, 0);
    RewindFlic(f);
    f->IsPlaying = 1;
    f->NextStepTime = SOSClock;
    CurFlic = f;
    // No game clock holds the background animation back.
    GUI_BackgroundFlicRuns = nullptr;
    uint32_t t = SOSClock;
    while ((f->IsPlaying || SOSUI_Stream.Playing) && SOSClock - t < 30000)
        WaitTicks(5, RunIdleTasks);
    RunMillis(500);
    EXPECT_EQ(f->IsPlaying, 0);
    EXPECT_EQ(f->CurFrame, 19);
    EXPECT_EQ(SOSUI_Stream.Playing, 0);
    TSampleHandle h{DBASE_ActiveSamples[4]->Serial, 4};
    EXPECT_EQ(IsSampleDone(&h), 1);
    CurFlic = nullptr;
    CloseFlic(f);
}

TEST_F(Flc, OpeningSetsOneRoundAndCentringHalvesEachSide)
{
    Bytes file = flcfile::WriteFlc(5, 3, PatternFrames(5, 3, 10), nullptr, 25);
    WriteFile(Path("odd.flc"), file);
    TFlic* f = OpenFlic("odd.flc", FLC_PRELOAD, 0, 0.25f);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->LoopCount, 0);
    EXPECT_EQ(f->LastFrame, 9);     // ten frames 0..9: one round ends on the last picture
    EXPECT_EQ(f->PreloadTime, 250); // trunc(0.25 x 1000)
    struct Case {
        int w, h, x0, y0, x, y;
    };
    const Case cases[] = {
        {100, 10, 0, 0, 48, 4}, // 100/2 - 5/2 = 50 - 2; 10/2 - 3/2 = 5 - 1
        {9, 9, 0, 0, 2, 3},     // 9/2 - 5/2 = 4 - 2; 9/2 - 3/2 = 4 - 1
        {5, 3, 7, 9, 7, 9},     // exactly as wide and as high: left where it was
        {4, 40, 7, 9, 7, 19},   // narrower room: x left; 40/2 - 3/2 = 20 - 1
    };
    for (const Case& c : cases) {
        SetFlicPosition(f, c.x0, c.y0);
        CentreFlic(f, c.w, c.h);
        EXPECT_EQ(f->X, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(f->Y, c.y) << c.w << "x" << c.h;
    }
    // The last frame of a round follows the loop setting: the ring frame (10)
    // whenever the animation goes round again, frame 9 when it plays once.
    struct LastCase {
        int32_t loops, last;
    };
    for (const LastCase& c : {LastCase{-1, 10}, LastCase{2, 10}, LastCase{0, 9}}) {
        SetFlicLoops(f, c.loops);
        SetFlicLastFrame(f, 3);
        SetFlicLastFrame(f, -1);
        EXPECT_EQ(f->LastFrame, c.last) << "loops " << c.loops;
    }
    CloseFlic(f);
    // A ring as large as the file holds all of it; one byte less does not.
    const int32_t size = int32_t(file.size());
    for (int32_t ring : {size, size - 1}) {
        TFlic* s = OpenFlic("odd.flc", FLC_STREAM, ring, 1.5f);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->WholeFile, ring == size ? 1 : 0) << ring;
        EXPECT_EQ(s->PreloadTime, 1500); // trunc(1.5 x 1000)
        CloseFlic(s);
    }
}

TEST_F(Flc, FrameEventsReachTheSoundsWithTheirArgumentsAndTimeTheNextFrame)
{
    WriteFile(Path("boom.cmp"), EncodeCmp(Tone(4000)));
    WriteFile(Path("talk.cmp"), EncodeCmp(Tone(200000)));
    WriteFile(Path("f.flc"), flcfile::WriteFlc(4, 4, PatternFrames(4, 4, 3), nullptr, 40));
    TFlic* f = OpenFlic("f.flc", FLC_PRELOAD, 0, 0.0f);
    ASSERT_NE(f, nullptr);
    AddFrameEvent(f, -1, FLCEV_LOADSOUND, "boom.cmp", 6, 255);
    AddFrameEvent(f, -1, FLCEV_NEWSAMPLE, nullptr, 6, 2);
    AddFrameEvent(f, -1, FLCEV_MASTERVOLUME, nullptr, 0x40, 0x7F);
    AddFrameEvent(f, -1, FLCEV_OPENSTREAM, "talk.cmp", 255, 255);
    RunBeforeEvents(f);
    ASSERT_NE(DBASE_ActiveSamples[2], nullptr);
    EXPECT_EQ(DBASE_ActiveSamples[2]->DataSlot, 6);
    EXPECT_EQ(DBASE_ActiveSamples[2]->FreeFlags, 0) << "the events free it themselves";
    // The driver got argument a; the game's own master volume is left.
    EXPECT_EQ(SOS_SetMasterVolume(SOSUI_DriverHandle, 0x7FFF), 0x40);
    EXPECT_EQ(DBASE_MasterVolume, 0x7FFF);
    // Opened speech plays with its own volume, like every other sample.
    EXPECT_EQ(SOSUI_Stream.Half[0].flags & 0x180, 0x180u);
    EXPECT_EQ(SOSUI_Stream.Half[1].flags & 0x180, 0x180u);

    // Frame 0 fades the speech in and frame 1 out, each over 1.0 s in 20
    // steps: 19 waits of trunc(1.0 / 20 x 1000) = 50 ticks, 950 in all. The
    // next frame is due one delay (40) after the events, not before them.
    AddFrameEvent(f, 0, FLCEV_FADEINSTREAM, nullptr, 255, 255);
    AddFrameEvent(f, 1, FLCEV_FADEOUTSTREAM, nullptr, 255, 255);
    AddFrameEvent(f, 2, FLCEV_FREESAMPLE, nullptr, 255, 2);
    AddFrameEvent(f, 2, FLCEV_FREESOUND, nullptr, 6, 255);
    AddFrameEvent(f, 2, FLCEV_CLOSESTREAM, nullptr, 255, 255);
    SetFlicLoops(f, 0);
    f->IsPlaying = 1;
    uint32_t t = SOSClock;
    StepFlic(f);
    EXPECT_GE(SOSClock - t, 950u);
    EXPECT_LT(SOSClock - t, 950u + 160u);
    EXPECT_EQ(f->NextStepTime, SOSClock + 40);
    EXPECT_EQ(SOSUI_Stream.Playing, 1);
    EXPECT_EQ(SOSUI_Stream.Half[0].volume, 0x7FFF);
    t = SOSClock;
    StepFlic(f);
    EXPECT_GE(SOSClock - t, 950u);
    EXPECT_LT(SOSClock - t, 950u + 160u);
    EXPECT_EQ(f->NextStepTime, SOSClock + 40);
    EXPECT_EQ(SOSUI_Stream.Playing, 0);
    EXPECT_EQ(SOSUI_Stream.Half[0].volume, 0);
    StepFlic(f);
    EXPECT_EQ(DBASE_ActiveSamples[2], nullptr);
    EXPECT_EQ(DBASE_SampleData[6], nullptr);
    EXPECT_EQ(SOSUI_Stream.Half[0].data, nullptr);
    EXPECT_EQ(f->IsPlaying, 0);
    CloseFlic(f);
}

TEST_F(Flc, PlayFlicToEndWithSkippingOffPlaysThroughKeysAndLeavesEveryEvent)
{
    WriteFile(Path("n.flc"), flcfile::WriteFlc(8, 8, PatternFrames(8, 8, 5), nullptr, 100));
    TFlic* f = OpenFlic("n.flc", FLC_PRELOAD, 0, 0.0f);
    ASSERT_NE(f, nullptr);
    SetFlicLoops(f, 0);
    FLC_AllowSkip = 0;
    g_keyAt = SOSClock + 150;
    g_pressed = false;
    Plat_AddPollHook(PressLater);
    uint32_t t = SOSClock;
    int result = PlayFlicToEnd(f);
    Plat_RemovePollHook(PressLater);
    FLC_AllowSkip = 1;
    EXPECT_TRUE(g_pressed);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(f->CurFrame, 4);
    EXPECT_EQ(f->IsPlaying, 0);
    // Frames 0..4, four delays of 100 between them.
    EXPECT_GE(SOSClock - t, 400u);
    EXPECT_EQ(MW_GetEventMask(), 15);
    CloseFlic(f);
}

// Each packet of a line starts where the one before it ended: a repeated
// word covers two pixels per repeat, a copied word two pixels per word.
TEST_F(Flc, DeltaFlcPacketsFollowOneAnotherAlongTheLine)
{
    Bytes d;
    Put16(d, 2);          // two lines with packets
    Put16(d, 3);          // line 0: three packets
    d.insert(d.end(), {1, uint8_t(-2), 0x0C, 0x0D}); // x 1: 0C 0D twice -> x 1..4
    d.insert(d.end(), {1, 1, 0x0A, 0x0B});           // x 4 + 1 = 6: 0A 0B -> x 6, 7
    d.insert(d.end(), {0, uint8_t(-1), 0x05, 0x06}); // x 8: 05 06 -> x 8, 9
    Put16(d, 0xFFFE);     // skip two lines: the next is line 3
    Put16(d, 1);
    d.insert(d.end(), {2, 2, 1, 2, 3, 4}); // x 2: two words -> x 2..5
    TFlic* f = ShowFirst(BuildFlc(10, 4, {{{7, d}}, {}}), 30, 40);
    EXPECT_EQ(Grab(30, 40, 10, 1), (Bytes{0, 0x0C, 0x0D, 0x0C, 0x0D, 0, 0x0A, 0x0B, 0x05, 0x06}));
    EXPECT_EQ(Grab(30, 41, 10, 2), Bytes(20, 0)) << "skipped";
    EXPECT_EQ(Grab(30, 43, 10, 1), (Bytes{0, 0, 1, 2, 3, 4, 0, 0, 0, 0}));
    CloseFlic(f);
}

// The colour index runs on past the colours a packet set: a following
// packet's skip counts from there.
TEST_F(Flc, PalettePacketsContinueAfterTheColoursBeforeThem)
{
    Bytes pal;
    Put16(pal, 3);
    pal.insert(pal.end(), {0, 2, 10, 11, 12, 20, 21, 22}); // colours 0, 1
    pal.insert(pal.end(), {0, 1, 30, 31, 32});             // 0 + 2 + 0: colour 2
    pal.insert(pal.end(), {3, 1, 40, 41, 42});             // 2 + 1 + 3: colour 6
    FLC_KeepPalette = 1;
    std::memset(FLC_PaletteCopy, 0xEE, sizeof FLC_PaletteCopy);
    TFlic* f = ShowFirst(BuildFlc(1, 1, {{{4, pal}}, {}}), 0, 0);
    EXPECT_EQ(Bytes(FLC_PaletteCopy, FLC_PaletteCopy + 9), (Bytes{10, 11, 12, 20, 21, 22, 30, 31, 32}));
    EXPECT_EQ(Bytes(FLC_PaletteCopy + 9, FLC_PaletteCopy + 18), Bytes(9, 0xEE)) << "colours 3..5 untouched";
    EXPECT_EQ(Bytes(FLC_PaletteCopy + 18, FLC_PaletteCopy + 21), (Bytes{40, 41, 42}));
    EXPECT_EQ(MW_Palette[2].red, 30 * 256);
    EXPECT_EQ(MW_Palette[6].blue, 42 * 256);
    CloseFlic(f);
}

// PlayFlic with last frame -1 goes on to the ring frame, so an animation set
// to go round twice more plays all its rounds: 0..10, 1..10, 1..10.
TEST_F(Flc, PlayFlicToTheFrameCountPlaysEveryRound)
{
    WriteFile(Path("r.flc"), flcfile::WriteFlc(4, 4, PatternFrames(4, 4, 10), nullptr, 10));
    TFlic* f = OpenFlic("r.flc", FLC_PRELOAD, 0, 0.0f);
    ASSERT_NE(f, nullptr);
    SetFlicLoops(f, 2);
    uint32_t t = SOSClock;
    EXPECT_EQ(PlayFlic(f, -1, 0), 0);
    EXPECT_EQ(f->LoopCount, 0);
    EXPECT_EQ(f->CurFrame, 10);
    EXPECT_EQ(f->IsPlaying, 0);
    // 31 frames shown, 30 delays of 10 between them.
    EXPECT_GE(SOSClock - t, 300u);
    CloseFlic(f);
}
