// Cinematic scripts: every opcode written with AppendCinCommand, saved and
// loaded back byte for byte, run command by command, and a table of broken
// scripts that must end safely.
#include "media_fixture.h"

#include <algorithm>

#include "engine/CINEMA.h"
#include "engine/VEXILGUI.h"
#include "engine/lowlevel.h"
#include "engine/timers.h"
#include "platform/headless.h"
#include "engine/INIT.h"
#include "engine/gameconfig.h"

using namespace media_test;

namespace {

// Writes an 8x8 animation of six frames and a 4410-sample sound under anim/. Skipping is allowed,
// and sound fading on skip is off unless a test turns it on. TearDown frees every flic, sample and
// path slot that a script filled.
class Cin : public MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        std::filesystem::create_directories(dir_ + "/anim");
        WriteFile(Path("anim/a.flc"), flcfile::WriteFlc(8, 8, PatternFrames(8, 8, 6), &pal_, 20));
        WriteFile(Path("anim/s.cmp"), EncodeCmp(Tone(4410)));
        // Only the fixture's copy changes here, after the animation was written with pal_ as it
        // was before. SetPalette8 loads this copy in the skip test.
        for (int i = 0; i < 256; i++)
            pal_[size_t(3 * i)] = uint8_t(i);
        FLC_AllowSkip = 1;
        CIN_FadeSoundOnSkip = 0;
    }
    void TearDown() override
    {
        FreeCinResources();
        MediaTest::TearDown();
    }
    // A script of the given commands: {opcode, slot, value, text}.
    struct Cmd {
        uint8_t op;
        int8_t slot;
        int32_t value;
        const char* text;
    };
    // Each command must append with a result of 1, and CINOP_END closes the script. A capacity of
    // 1024 leaves ample room for these short lists.
    TCinScript* Script(std::initializer_list<Cmd> cmds, int32_t capacity = 1024)
    {
        TCinScript* s = NewCinScript(capacity);
        for (const Cmd& c : cmds)
            EXPECT_EQ(AppendCinCommand(s, c.op, c.slot, c.value, c.text), 1);
        AppendCinCommand(s, CINOP_END, 0, 0, nullptr);
        return s;
    }
    // The fade argument goes to RunCinScript. In the skip test, 1 makes a skipped script fade out,
    // while 0 only ends it.
    void Run(std::initializer_list<Cmd> cmds, uint8_t fade = 0)
    {
        TCinScript* s = Script(cmds);
        RunCinScript(s, fade);
        FreeCinScript(s);
    }
    // Reads all 256 entries back and is true only when every channel of every entry is zero.
    bool PaletteBlack()
    {
        TMwPaletteEntry e[256];
        MW_ReadPalette(0, 256, e);
        for (auto& p : e)
            if (p.red || p.green || p.blue)
                return false;
        return true;
    }
    flcfile::Palette pal_ = RampPalette();
};

// PressLater runs as a poll hook. It injects key 0x011B once SOSClock has passed g_keyAt, and
// g_pressed stops a second press on later polls.
uint32_t g_keyAt;
bool g_pressed;
void PressLater()
{
    if (!g_pressed && SOSClockPassed(g_keyAt)) {
        g_pressed = true;
        Headless_Key(0x011B);
    }
}

} // namespace

TEST_F(Cin, EveryOpcodeHasItsSizeAndSurvivesSaveAndLoad)
{
    struct Case {
        uint8_t op;
        int8_t slot;
        int32_t value;
        const char* text;
        int32_t bytes;
    };
    // The bytes column counts the opcode plus its operands. A text operand adds its characters and
    // a closing zero. For example, OPENFLIC with "a.flc" is 5 characters plus opcode, slot, value
    // byte and terminator, 9 bytes in all.
    const Case cases[] = {
        {CINOP_OPENFLIC, 0, 3, "a.flc", 5 + 4},  {CINOP_STREAMFLIC, 1, 3, "a.flc", 9},
        {CINOP_STREAMFLICHALF, 2, -1, "b", 5},   {CINOP_STARTFLIC, 0, 300, nullptr, 4},
        {CINOP_PRELOADFLIC, 1, 1000, nullptr, 6}, {CINOP_CLOSEFLIC, 1, 0, nullptr, 2},
        {CINOP_FLICLOOPS, 0, -1, nullptr, 3},    {CINOP_PLAYFLIC, 0, -1, nullptr, 4},
        {CINOP_STEPFADEIN, 0, 16, nullptr, 3},   {CINOP_FLICSPEED, 0, 70, nullptr, 6},
        {CINOP_FADEIN, 16, 0, nullptr, 2},       {CINOP_FADEOUT, 32, 0, nullptr, 2},
        {CINOP_LOADSAMPLE, 2, 3, "acclite.cmp", 11 + 4}, {CINOP_FREESAMPLE, 2, 0, nullptr, 2},
        {CINOP_STARTSAMPLE, 2, 255, nullptr, 3}, {CINOP_WAITSAMPLE, 0, 1, nullptr, 3},
        {CINOP_SAMPLEVOLUME, 0, 0x4000, nullptr, 6}, {CINOP_WAIT, 0, 2000, nullptr, 5},
        {CINOP_SETPATH, 4, 0, "advisors\\", 9 + 3}, {CINOP_FREEPATH, 4, 0, nullptr, 2},
        {CINOP_END, 0, 0, nullptr, 1},
    };
    TCinScript* s = NewCinScript(1024);
    // An empty script is already 4 bytes long: the length field that the broken-script cases build
    // with len.
    ASSERT_EQ(CinScriptLength(s), 4);
    int32_t expect = 4;
    for (const Case& c : cases) {
        ASSERT_EQ(AppendCinCommand(s, c.op, c.slot, c.value, c.text), 1);
        expect += c.bytes;
        EXPECT_EQ(CinScriptLength(s), expect) << "opcode " << int(c.op);
    }
    // Opcode 21 is not in the table. The call still returns 1 but adds no bytes.
    EXPECT_EQ(AppendCinCommand(s, 21, 0, 0, nullptr), 1) << "appends nothing";
    EXPECT_EQ(CinScriptLength(s), expect);
    // Operand layout of one command: the departure scene's sound with the
    // path slot as value.
    const uint8_t* b = s->Bytes;
    // The offset of LOADSAMPLE is the 4-byte length plus the bytes of the twelve commands before
    // it, in the table's order. Its slot follows at +1, its path-slot value at +2, and the name
    // from +3.
    size_t load = 4 + 9 + 9 + 5 + 4 + 6 + 2 + 3 + 4 + 3 + 6 + 2 + 2;
    EXPECT_EQ(b[load], CINOP_LOADSAMPLE);
    EXPECT_EQ(b[load + 1], 2);
    EXPECT_EQ(b[load + 2], 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(b + load + 3), "acclite.cmp");

    // Saved under a lower-case name and loaded under upper case. The file holds exactly the
    // script's length, nothing more.
    ASSERT_EQ(SaveCinScript(s, "scene.cin"), 0);
    TCinScript* back = LoadCinScript("SCENE.CIN");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(back->Bytes, back->Bytes + CinScriptLength(back)),
              std::vector<uint8_t>(s->Bytes, s->Bytes + expect));
    EXPECT_EQ(ReadFile(Path("scene.cin")).size(), size_t(expect));
    FreeCinScript(back);
    FreeCinScript(s);

    // A capacity of 6 fits one 5-byte wait, but not a second, which would need 10 bytes.
    TCinScript* tiny = NewCinScript(6);
    EXPECT_EQ(AppendCinCommand(tiny, CINOP_WAIT, 0, 10, nullptr), 1);
    EXPECT_EQ(AppendCinCommand(tiny, CINOP_WAIT, 0, 10, nullptr), 0) << "beyond its capacity";
    FreeCinScript(tiny);
}

TEST_F(Cin, CommandsRunOneByOne)
{
    // Path slot 0 is anim\, so OPENFLIC with value 0 finds a.flc there.
    SetCinPath(0, "anim\\");
    // An animation preloaded, started at a frame, its loops and speed.
    Run({{CINOP_OPENFLIC, 0, 0, "a.flc"}, {CINOP_STARTFLIC, 0, 2, nullptr}, {CINOP_FLICLOOPS, 0, 3, nullptr},
         {CINOP_FLICSPEED, 0, 40, nullptr}});
    TFlic* f = CIN_FlicSlots[0];
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Mode, FLC_PRELOAD);
    EXPECT_EQ(f->CurFrame, 2);
    EXPECT_EQ(f->IsPlaying, 1);
    EXPECT_EQ(f->LoopCount, 3);
    EXPECT_EQ(f->Header.Speed, 40);
    // With loops at 0, PLAYFLIC -1 plays from frame 2 to frame 5, the last of the six frames 0 to
    // 5.
    Run({{CINOP_FLICLOOPS, 0, 0, nullptr}, {CINOP_PLAYFLIC, 0, -1, nullptr}});
    EXPECT_EQ(f->CurFrame, 5) << "played to its last frame";
    Run({{CINOP_CLOSEFLIC, 0, 0, nullptr}});
    EXPECT_EQ(CIN_FlicSlots[0], nullptr);

    // A streamed animation: the ring bytes of setting 4, halved for opcode 3.
    Run({{CINOP_STREAMFLIC, 1, 0, "a.flc"}, {CINOP_STREAMFLICHALF, 2, 0, "a.flc"}, {CINOP_PRELOADFLIC, 1, 500, nullptr}});
    ASSERT_NE(CIN_FlicSlots[1], nullptr);
    EXPECT_EQ(CIN_FlicSlots[1]->Mode, FLC_STREAM);
    EXPECT_EQ(CIN_FlicSlots[1]->PreloadTime, 500);
    EXPECT_EQ(CIN_FlicSlots[1]->WholeFile, 1);
    EXPECT_NE(CIN_FlicSlots[1]->Frames[0].Header, nullptr) << "preloaded by the rewind";

    // The first frame shown with the palette kept back, then faded in.
    std::memset(MW_Palette, 0, sizeof MW_Palette);
    Run({{CINOP_STEPFADEIN, 1, 4, nullptr}});
    EXPECT_EQ(FLC_WritePalette, 1);
    EXPECT_EQ(FLC_KeepPalette, 0);
    EXPECT_EQ(FLC_PaletteCopy[3 * 200], 200);
    EXPECT_EQ(MW_Palette[200].red, 200 * 256) << "faded in to the animation's palette";
    Run({{CINOP_FADEOUT, 4, 0, nullptr}});
    EXPECT_TRUE(PaletteBlack());
    Run({{CINOP_FADEIN, 0, 0, nullptr}}); // 0 steps: no division by zero, a cut
    EXPECT_EQ(MW_Palette[200].red, 200 * 256);

    // Sounds: loaded not started, volume, loop count 0 keeps the sample's own.
    Run({{CINOP_LOADSAMPLE, 3, 0, "s.cmp"}, {CINOP_SAMPLEVOLUME, 3, 1234, nullptr}});
    ASSERT_EQ(IsSampleHandleSet(&CIN_SampleSlots[3]), 1);
    TActiveSample* a = DBASE_ActiveSamples[CIN_SampleSlots[3].Index];
    EXPECT_EQ(a->SampleHandle, NULL_SAMPLE_HANDLE);
    EXPECT_EQ(a->Start->volume, 1234);
    EXPECT_EQ(a->FreeFlags, SF_FREESAMPLE | SF_FREEDATA);
    // t is read before STARTSAMPLE, so the wait counts from the sound's start. The bound of 190
    // leaves room below the tone's 0.2 s.
    uint32_t t = SOSClock;
    Run({{CINOP_STARTSAMPLE, 3, 0, nullptr}, {CINOP_WAITSAMPLE, 3, 0, nullptr}});
    EXPECT_EQ(a->Start->flags & SOS_SF_REPEAT, 0u);
    EXPECT_GE(SOSClock - t, 190u) << "waited for the 0.2 s sound";
    Run({{CINOP_FREESAMPLE, 3, 0, nullptr}});
    EXPECT_EQ(IsSampleHandleSet(&CIN_SampleSlots[3]), 0);

    // A path slot of -1 gives no prefix; a file name in the game's directory.
    Run({{CINOP_LOADSAMPLE, 4, -1, "anim\\s.cmp"}});
    EXPECT_EQ(IsSampleHandleSet(&CIN_SampleSlots[4]), 1);

    t = SOSClock;
    Run({{CINOP_WAIT, 0, 250, nullptr}});
    EXPECT_GE(SOSClock - t, 250u);

    // SETPATH stores the text in slot 5, and FREEPATH sets the slot back to null.
    Run({{CINOP_SETPATH, 5, 0, "sounds\\"}});
    ASSERT_NE(CIN_PathSlots[5], nullptr);
    EXPECT_STREQ(CIN_PathSlots[5], "sounds\\");
    Run({{CINOP_FREEPATH, 5, 0, nullptr}});
    EXPECT_EQ(CIN_PathSlots[5], nullptr);

    // After FreeCinResources, every flic, sample and path slot is checked to be empty.
    FreeCinResources();
    for (auto* fl : CIN_FlicSlots)
        EXPECT_EQ(fl, nullptr);
    for (auto& h : CIN_SampleSlots)
        EXPECT_EQ(IsSampleHandleSet(&h), 0);
    for (auto* p : CIN_PathSlots)
        EXPECT_EQ(p, nullptr);
}

TEST_F(Cin, EmptyScriptDoesNothing)
{
    TCinScript* s = NewCinScript(16);
    uint32_t t = SOSClock;
    // The first run has no commands at all. The second stops at END before the 5000 ms wait, so
    // together they take under 10 units.
    RunCinScript(s, 1);
    AppendCinCommand(s, CINOP_END, 0, 0, nullptr);
    AppendCinCommand(s, CINOP_WAIT, 0, 5000, nullptr); // after the end
    RunCinScript(s, 1);
    EXPECT_LT(SOSClock - t, 10u);
    FreeCinScript(s);
}

TEST_F(Cin, SkippedWaitEndsTheScriptAndFadesOutWithTheSound)
{
    // The full palette and full volume let the fade to black, and the volume's fall to 0, be seen.
    SetPalette8(pal_.data());
    SetMasterVolume(0x7FFF);
    CIN_FadeSoundOnSkip = 1;
    GameConfig.FadeDelayTicks = 15;
    g_pressed = false;
    // The key arrives 400 units in, while the 2500 ms wait is still running.
    g_keyAt = SOSClock + 400;
    Plat_AddPollHook(PressLater);
    uint32_t t = SOSClock;
    // If the script carried on after the skip, the SETPATH would fill slot 0.
    Run({{CINOP_WAIT, 0, 2500, nullptr}, {CINOP_SETPATH, 0, 0, "never\\"}}, 1);
    Plat_RemovePollHook(PressLater);
    EXPECT_TRUE(g_pressed);
    // Cut short at 400, then the standard fade: 16 steps of 15 units each
    // (FadeDelayTicks), 240 units, not the 32 of a cinematic's own fade.
    EXPECT_GE(SOSClock - t, 400u + 16u * 15u);
    EXPECT_LT(SOSClock - t, 400u + 16u * 15u + 40u) << "cut short";
    EXPECT_EQ(CIN_PathSlots[0], nullptr) << "nothing after the skipped command runs";
    EXPECT_TRUE(PaletteBlack());
    EXPECT_EQ(DBASE_MasterVolume, 0) << "the sound faded with the picture";
    // Full volume is restored for the second part and for later tests.
    SetMasterVolume(0x7FFF);

    // Without the flag: it only ends.
    SetPalette8(pal_.data());
    g_pressed = false;
    g_keyAt = SOSClock + 100;
    Plat_AddPollHook(PressLater);
    Run({{CINOP_WAIT, 0, 2500, nullptr}});
    Plat_RemovePollHook(PressLater);
    EXPECT_FALSE(PaletteBlack());
}

TEST_F(Cin, WaitCommandWaitsItsMilliseconds)
{
    // 250 and 2500 milliseconds: WaitSeconds of 0.25 and 2.5, that many
    // SOSClock units, give or take one tick of 8.
    for (int32_t ms : {250, 2500}) {
        uint32_t t = SOSClock;
        Run({{CINOP_WAIT, 0, ms, nullptr}});
        EXPECT_GE(SOSClock - t, uint32_t(ms)) << ms;
        EXPECT_LT(SOSClock - t, uint32_t(ms) + 40u) << ms;
    }
}

TEST_F(Cin, BrokenScriptsEndSafely)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Prefixes a body with its total length (body + 4) as a little-endian 32-bit field. A 3-byte
    // body gets 7, 0, 0, 0.
    auto len = [](std::vector<uint8_t> body) {
        int32_t n = int32_t(body.size()) + 4;
        std::vector<uint8_t> out(body.size() + 4);
        for (int i = 0; i < 4; ++i) out[size_t(i)] = uint8_t(n >> (8 * i));
        std::copy(body.begin(), body.end(), out.begin() + 4);
        return out;
    };
    // Each case uses a slot past its array (0xFF counts as -1), text or operands that run past the
    // length, an unknown opcode, a path that escapes or is absolute, empty slots, or a sound that
    // fails to load. Since slot 2's "ok" must stay empty too, a refused path ends the script.
    const Case cases[] = {
        {"flic slot 6", len({CINOP_OPENFLIC, 6, 0, 'a', '.', 'f', 'l', 'c', 0})},
        {"negative flic slot", len({CINOP_CLOSEFLIC, 0xFF})},
        {"sample slot 20", len({CINOP_STARTSAMPLE, 20, 0})},
        {"path slot 10", len({CINOP_SETPATH, 10, 'x', 0})},
        {"text without its end", len({CINOP_SETPATH, 1, 'x', 'y'})},
        {"operands past the length", len({CINOP_WAIT, 1, 2})},
        {"unknown opcode", len({33, 0, 0})},
        {"path out of the game", len({CINOP_SETPATH, 1, '.', '.', '\\', 0, CINOP_SETPATH, 2, 'o', 'k', 0})},
        {"absolute name", len({CINOP_LOADSAMPLE, 0, 0xFF, 'c', ':', '\\', 'x', 0})},
        {"empty flic slots", len({CINOP_PLAYFLIC, 3, 0, 0, CINOP_STEPFADEIN, 3, 4, CINOP_PRELOADFLIC, 3, 1, 0, 0, 0,
                                  CINOP_STARTFLIC, 3, 0, 0, CINOP_FLICSPEED, 3, 9, 0, 0, 0, CINOP_END})},
        {"a sound that does not load", len({CINOP_LOADSAMPLE, 0, 0xFF, 'n', 0, CINOP_STARTSAMPLE, 0, 0, CINOP_WAITSAMPLE,
                                            0, 1, CINOP_FREESAMPLE, 0, CINOP_END})},
    };
    for (const Case& c : cases) {
        // The script is built around the case's bytes, with its length from the vector. It is
        // never passed to FreeCinScript, which these bytes were not allocated for.
        TCinScript s{int32_t(c.bytes.size()), const_cast<uint8_t*>(c.bytes.data())};
        uint32_t t = SOSClock;
        RunCinScript(&s, 0);
        // Every case must end within 50 units, so no broken wait or sound wait may hang.
        EXPECT_LT(SOSClock - t, 50u) << c.what;
        for (int i = 1; i < CIN_PATH_SLOTS; i++)
            EXPECT_EQ(CIN_PathSlots[i], nullptr) << c.what << " slot " << i;
        FreeCinResources();
    }

    // Files whose length field does not fit them.
    struct FileCase {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Each length field disagrees with its file: 100 is more than the 5 bytes present, 2 is less
    // than the field itself, one is negative, one is 0x40000000, and one file has only 2 bytes,
    // too few for a field.
    const FileCase files[] = {
        {"longer than the file", {100, 0, 0, 0, 0}},
        {"shorter than itself", {2, 0, 0, 0, 0}},
        {"negative", {0xFF, 0xFF, 0xFF, 0xFF, 0}},
        {"huge", {0, 0, 0, 0x40, 0}},
        {"no length at all", {5, 0}},
    };
    for (const FileCase& f : files) {
        WriteFile(Path("bad.cin"), f.bytes);
        EXPECT_EQ(LoadCinScript("bad.cin"), nullptr) << f.what;
    }
    EXPECT_EQ(LoadCinScript("missing.cin"), nullptr);
    // A file longer than its length field: only the script is read.
    WriteFile(Path("long.cin"), {5, 0, 0, 0, 0, 1, 2, 3, 4});
    // With a length of 5, only the field and one byte are taken, and the four trailing bytes are
    // ignored.
    TCinScript* s = LoadCinScript("long.cin");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(CinScriptLength(s), 5);
    RunCinScript(s, 0);
    FreeCinScript(s);
}

TEST_F(Cin, LoadCinSampleAndPathsFromCode)
{
    // SetCinPath returns 0 on success and 1 for slot 10, which lies outside the path slots.
    EXPECT_EQ(SetCinPath(0, "d:\\nimbra\\"), 0) << "directories from the configuration are taken as they are";
    EXPECT_STREQ(CIN_PathSlots[0], "d:\\nimbra\\");
    EXPECT_EQ(SetCinPath(10, "x"), 1);
    // LoadCinSample returns 0 when the sound loads and 1 when the file is missing.
    EXPECT_EQ(LoadCinSample(0, "anim\\s.cmp"), 0);
    EXPECT_EQ(IsSampleHandleSet(&CIN_SampleSlots[0]), 1);
    EXPECT_EQ(LoadCinSample(1, "missing.cmp"), 1);
    // Loading into a slot that holds a sample gives the old one back first.
    uint8_t old = CIN_SampleSlots[0].Index;
    EXPECT_EQ(LoadCinSample(0, "anim\\s.cmp"), 0);
    // Only one active sample is held after the reload, so the sample loaded first into slot 0 was
    // given back.
    int held = 0;
    for (auto* a : DBASE_ActiveSamples)
        held += a != nullptr;
    EXPECT_EQ(held, 1);
    (void)old;
}
