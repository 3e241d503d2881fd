// The Event Vortex screen: opening and closing it, its images and sounds,
// the ambient sounds of the main loop, and the tracer's decoy report.
#include "sectors/VORTEX1.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/INIT.h"
#include "engine/INTRFAC5.h"
#include "engine/READFLC.h"
#include "engine/READFLC2.h"
#include "engine/TEXTBOX.h"
#include "engine/VEXILGUI.h"
#include "engine/gameconfig.h"
#include "engine/rleimage.h"
#include "engine/timers.h"
#include "platform/crand.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "sectors/sectorbar.h"
#include "shell/clock.h"
#include "shell/curcountry.h"
#include "shell/gamestate.h"
#include "shell/screenmedia.h"
#include "shell/sectorscreens.h"
#include "shell/status.h"
#include "shell/voicequeue.h"
#include "shell/vrellstate.h"
#include "sim/CRISIS.h"
#include "sim/QSTUFF.h"
#include "sim/simport.h"
#include "sim/simworld.h"

// Loads and frees the Event Vortex screen's five sounds and its button and icon images, which
// share one image archive, opens and closes the screen, plays its random ambient sounds and shows
// the tracer's decoy report. VortexScreenOpen selects the screen, loads sounds, buttons and icons,
// draws the background, bars and controls, sets the time origin, selects country and region, plots
// events and fades the palette in. VortexScreen_CLOSE stops the ambient channel, frees that same
// media and restarts the clock that opening stopped. The ambience calls act only while the screen
// code is 100 and share VORTEX_NextSoundTime with the opening, which schedules the first sound.
const char* const VORTEX_SoundNames[5] = {"vordata1.cmp", "vordata2.cmp", "vordata3.cmp", "vordata4.cmp",
                                          "vorradio.cmp"};
// 255 marks an empty slot; LoadVortexSounds stores whatever LoadSoundData returns, and
// FreeVortexSounds frees only slots other than 255.
uint8_t VORTEX_SoundSlots[5] = {255, 255, 255, 255, 255};
TSampleHandle VORTEX_SoundChannel = {-1, 255};
// The SOSClock time from which ServiceVortexAmbience plays the next sound; each delay is drawn
// from VORTEX_SoundDelayMin to VORTEX_SoundDelayMax, such as 5000 to 8000 after the last.
uint32_t VORTEX_NextSoundTime = 0;
int16_t VORTEX_SoundDelayMin = 5000, VORTEX_SoundDelayMax = 8000;
TRleImage* VORTEX_Buttons[13] = {};
TRleImage* VORTEX_Icons[30] = {};

static const char kArchive[] = "vortex.rle";
// The largest blocks the two loads read at once.
constexpr int32_t BUTTON_BLOCK = 95493;
constexpr int32_t ICON_BLOCK = 80956;

// ---- media --------------------------------------------------------------------------------

void LoadVortexSounds()
{
    char path[200];
    for (int i = 0; i < 5; ++i) {
        // The path is the configured sound folder followed by the name, cut short by snprintf past
        // 199 characters.
        std::snprintf(path, sizeof path, "%s%s", GameConfig.SoundDir, VORTEX_SoundNames[i]);
        VORTEX_SoundSlots[i] = LoadSoundData(255, 1, path, 0);
    }
}

void FreeVortexSounds()
{
    // Every slot is reset to 255, loaded or not, so a second call frees nothing twice.
    for (uint8_t& slot : VORTEX_SoundSlots) {
        if (slot != 255) FreeSoundData(slot, 1);
        slot = 255;
    }
}

// Gives a button its normal, hover and selected images by index into VORTEX_Buttons; CF_IMAGES is
// toggled, so it is tested first to leave it on rather than flip it off. A null button is skipped.
static void GiveButtonImages(TPushButton* b, int normal, int hover, int selected)
{
    if (!b) return;
    SetButtonImages(b, VORTEX_Buttons[normal], VORTEX_Buttons[hover], VORTEX_Buttons[selected]);
    if (!TestControlFlags(&b->Head, CF_IMAGES)) ToggleControlFlags(&b->Head, CF_IMAGES);
}

void LoadVortexButtons()
{
    // Frees any images of an earlier load before the array is filled again.
    FreeVortexButtons();
    // The buttons are the archive's first 13 images, read from offset 0; fewer than 13 ends the
    // program.
    if (LoadImageFile(kArchive, VORTEX_Buttons, 0, 13, BUTTON_BLOCK) < 13) OopsExit("VORTEX1:LOADVORTEXBUTTONS");
    GiveButtonImages(VORTEX_PrevButton, 1, 11, 12);
    GiveButtonImages(VORTEX_NextButton, 2, 5, 8);
    GiveButtonImages(VORTEX_BackwardButton, 3, 6, 9);
    GiveButtonImages(VORTEX_ForwardButton, 4, 7, 10);
    // The browse buttons' images are transparent over the background.
    for (TPushButton* b : {VORTEX_PrevButton, VORTEX_NextButton})
        if (b && !TestControlFlags(&b->Head, CF_SAVEUNDER)) SetButtonSaveUnder(b);
}

void FreeVortexButtons()
{
    // Buttons drop their image pointers before the images are freed below, so no button keeps a
    // freed image.
    for (TPushButton* b : {VORTEX_PrevButton, VORTEX_NextButton, VORTEX_BackwardButton, VORTEX_ForwardButton}) {
        if (!b) continue;
        SetButtonImages(b, nullptr, nullptr, nullptr);
        if (TestControlFlags(&b->Head, CF_IMAGES)) ToggleControlFlags(&b->Head, CF_IMAGES);
    }
    for (TPushButton* b : {VORTEX_PrevButton, VORTEX_NextButton})
        if (b) DropButtonSaveUnder(b);
    for (TRleImage*& im : VORTEX_Buttons) {
        FreeImage(im);
        im = nullptr;
    }
}

// Each image starts with its total size as a 4-byte integer, so the icons begin after the 13
// buttons' sizes are summed: sizes 7000 and 8000 put the third image at 15000. An unopened file or
// a size at or under the header or above RLE_MAX_IMAGE_BYTES gives -1.
int32_t VortexIconOffset()
{
    FILE* f = Dos_fopen(kArchive, "rb");
    if (!f) return -1;
    int32_t at = 0;
    for (int i = 0; i < 13; ++i) {
        int32_t total = 0;
        if (std::fseek(f, at, SEEK_SET) != 0 || std::fread(&total, 1, 4, f) != 4 || total <= RLE_HEADER_BYTES ||
            total > RLE_MAX_IMAGE_BYTES) {
            at = -1;
            break;
        }
        at += total;
    }
    std::fclose(f);
    return at;
}

void LoadVortexIcons()
{
    FreeVortexIcons();
    int32_t offset = VortexIconOffset();
    // The 30 icons follow the buttons; no offset or fewer than 30 images ends the program.
    if (offset < 0 || LoadImageFile(kArchive, VORTEX_Icons, offset, 30, ICON_BLOCK) < 30)
        OopsExit("VORTEX1:LOADVORTEXICONS");
}

void FreeVortexIcons()
{
    for (TRleImage*& im : VORTEX_Icons) {
        FreeImage(im);
        im = nullptr;
    }
}

// ---- opening and closing -------------------------------------------------------------------

// The Event Vortex's screen on the stack (its second, made by its builder).
static int VortexStackIndex()
{
    // Falls back to index 1 when there is no stack or VORTEX_Screen is not on it.
    if (GUI_ScreenStack)
        for (int i = 0; i < GUI_ScreenStack->Count; ++i)
            if (GUI_ScreenStack->Screens[i] == VORTEX_Screen) return i;
    return 1;
}

void VortexScreenOpen(uint32_t time, int16_t country, int16_t region)
{
    SelectScreen(GUI_ScreenStack, VortexStackIndex());
    GameState.StatusHelpOn = 1;
    if (MAP_CallButtonGroup) SetControlState(&MAP_CallButtonGroup->Head, CS_NORMAL);
    GameState.PrevScreenCode = GameState.ScreenCode;
    // Code 100 is what the ambience functions test to know this screen is up.
    GameState.ScreenCode = 100;
    VORTEX_ReplotNeeded = 0;

    CloseBackgroundFlic();
    // Palette writes stay off while the screen is drawn and are turned back on just before the
    // fade-in.
    FLC_WritePalette = 0;
    SetCursorColours(2, 23);
    SelectJumpBarButton(JUMP_VORTEX);
    LoadVortexSounds();
    LoadVortexButtons();
    LoadVortexIcons();

    HideCursor();
    MW_BackColor(0);
    MW_EraseRect(0, 0, MW_SCREEN_W, MW_SCREEN_H);
    char path[200];
    std::snprintf(path, sizeof path, "%svor_bkgd.flc", GameConfig.FlicsDir);
    FLC_KeepPalette = 1;
    // One frame of the preloaded background flic is drawn, keeping the palette; if it fails to
    // open the erased black screen stays.
    if (TFlic* f = OpenFlic(path, FLC_PRELOAD, 0, 0.0f)) {
        StepFlic(f);
        CloseFlic(f);
    }
    FLC_KeepPalette = 0;

    SaveUnderCallButtons();
    // Bars are numbered from 1 to VORTEX_SLOTS inclusive.
    for (int bar = 1; bar <= VORTEX_SLOTS; ++bar) DrawSlotBar(bar);
    DrawScreen(VORTEX_Screen);
    if (VORTEX_JumpBar && VORTEX_JumpBar->Head.X > JUMP_VORTEX)
        MoveMouseToControl(&VORTEX_JumpBar->Members[JUMP_VORTEX]->Head);
    SelectJumpBarButton(JUMP_VORTEX);
    StatusText[0] = 0;
    RefreshHover(GUI_ScreenStack);

    // The game clock stays stopped while this screen is open; VortexScreen_CLOSE restarts it.
    SetClockRunning(0);
    ADV_CallButtonsShown = 0;
    SortQueue();

    // Truncates to the start of the day: a time of 90000 gives 86400.
    VORTEX_OriginTime = time - time % 86400u;
    VORTEX_TimeScale = 1;
    if (VORTEX_TimeScaleGroup && VORTEX_WeekButton) SetRadioSelection(VORTEX_TimeScaleGroup, VORTEX_WeekButton);

    // The shown country becomes the selected one the proper way, so that the
    // records of the one shown before are written back under its own number
    // and not under the new one's.
    if (country >= -1 && country < NUM_COUNTRIES && country != GameState.CurrentCountry) SelectCountry(country);
    // Only -1 to NUM_REGIONS - 1 is taken; any other region leaves the current one.
    if (region >= -1 && region < NUM_REGIONS) GameState.CurrentRegion = region;

    VRELL_AlarmShown = 0;
    PlotEvents();
    CallHook(SIM_Port.DrawGameDate, int16_t(0));

    FLC_WritePalette = 1;
    FadePaletteIn(FLC_PaletteCopy, FadeSteps);
    ShowCursor();

    std::snprintf(path, sizeof path, "%ssysin5.cmp", GameConfig.SysVoiceDir);
    QueueVoiceMessage(path, VOICE_CLIP, 0, 1, -1, -1);
    StartScreenMusic("vorscre.cmp");
    // Schedules the first ambient sound.
    VORTEX_NextSoundTime = SOSClock + uint32_t(RandomRange(VORTEX_SoundDelayMin, VORTEX_SoundDelayMax));
}

void VortexScreen_CLOSE()
{
    if (GameState.DebugLogsOn) WriteFlcLog("Enter VortexScreen_CLOSE...\n", 1);
    // Stops any ambient sound still playing before the sounds it comes from are freed.
    if (IsSampleHandleSet(&VORTEX_SoundChannel)) {
        StopSample(&VORTEX_SoundChannel, 0);
        ClearSampleHandle(&VORTEX_SoundChannel);
    }
    FreeVortexSounds();
    FreeVortexButtons();
    FreeVortexIcons();
    SetClockRunning(1);
    if (GameState.DebugLogsOn) WriteFlcLog("Exit VortexScreen_CLOSE...\n", 1);
}

void VortexAmbienceWake(TWake& wake)
{
    // Asks the main loop to wake at the next sound time only while this screen is up.
    if (GameState.ScreenCode == 100) wake.At(VORTEX_NextSoundTime);
}

void ServiceVortexAmbience()
{
    // The signed difference keeps the test right across a SOSClock wrap: next 0xFFFFFF00 and clock
    // 0x10 give 0x110, so it is due.
    if (GameState.ScreenCode != 100 || int32_t(SOSClock - VORTEX_NextSoundTime) < 0) return;
    if (IsSampleHandleSet(&VORTEX_SoundChannel)) {
        StopSample(&VORTEX_SoundChannel, 0);
        ClearSampleHandle(&VORTEX_SoundChannel);
    }
    // A sound that did not load is simply not heard this time.
    uint8_t slot = VORTEX_SoundSlots[RandomRange(0, 4)];
    if (slot != 255) LoadSample(&VORTEX_SoundChannel, 2, nullptr, slot, 1, SF_FREESAMPLE);
    // The next time is drawn even when no sound was played.
    VORTEX_NextSoundTime = SOSClock + uint32_t(RandomRange(VORTEX_SoundDelayMin, VORTEX_SoundDelayMax));
}

// ---- the decoy report ----------------------------------------------------------------------

void DecoyReport(int16_t success)
{
    // A zeroed 512-byte buffer; failing to get it ends the program.
    char* text = static_cast<char*>(std::calloc(1, 512));
    if (!text) OopsExit("VORTEX1:DECOYREPORT(0)");
    // Window height beyond the text lines: 110 on success leaves room for the two lines at n * 10
    // + 76 and + 86.
    int base = 80;
    if (success) {
        std::snprintf(text, 512, "%s",
                      "U.S. operatives have pierced local firewalls and established ground sites for communication "
                      "and satellite uplink.");
        base = 110;
    } else {
        std::snprintf(text, 512,
                      "You have insufficient ground operatives and satellite recon to provide accurate data. Current "
                      "information suspect and unreliable. Increase U.S. Espionage $ in %s for a better situation "
                      "analysis.",
                      CountryName(GameState.CurrentCountry));
    }
    char* lines[10];
    // Wraps the text to 372 pixels in at most 10 lines; with 4 lines a success window is 4 * 10 +
    // 110 = 150 high.
    int32_t n = FormatTextBox(text, lines, 10, 372);
    std::free(text);
    TWindow* w = NewWindow(0, 0, 400, n * 10 + base, 0, nullptr, nullptr);
    // Without a window the lines are freed and no report appears.
    if (!w) {
        FreeTextBoxLines(lines, 10);
        return;
    }
    SetWindowFlags(w, WIN_CENTRE);
    SetWindowColours(w, 6);
    HideCursor();
    OpenWindow(w);
    TMwPortState saved;
    // The port state is saved so the alignment change below is undone afterwards.
    MW_SavePortState(&saved);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(w, 14, 14, "YOUR EYES ONLY", 253);
    // For a 400-wide window the rule ends at (2800 - 196) / 8 = 325.
    WindowLine(w, 14, 24, (w->Head.W * 7 - 196) / 8, 24, 4);
    WindowText(w, 14, 36, "Classified Transmission:", 5);
    WindowText(w, 214, 36, "External Source", 20);
    WindowText(w, 14, 46, "Sender Code Name:", 5);
    WindowText(w, 158, 46, "Tracer", 20);
    for (int32_t i = 0; i < n; ++i)
        if (lines[i]) WindowText(w, 14, 66 + 10 * i, lines[i], 20);
    FreeTextBoxLines(lines, 10);
    if (success) {
        WindowText(w, 14, n * 10 + 76, "Prior information was a false trail.", 20);
        WindowText(w, 14, n * 10 + 86, "Disregard event data.", 20);
    }
    MW_RestorePortState(&saved);
    ShowCursor();
    // The report stays up until a key or click, then its window is closed and freed.
    WaitKeyOrClick(0);
    CloseWindow(w);
    FreeWindow(w);
}
