// The one game-state record and the installation's configuration, with
// their fixed initial values. Other subsystems keep their own fields here too.
#pragma once
#include <cstdint>

constexpr int NUM_COUNTRIES = 174;
constexpr int US_COUNTRY = 162;
constexpr int NUM_REGIONS = 17;
constexpr int32_t GAME_EPOCH = 725896800; // 1 January 1993 14:00:00 UTC

struct TGameState {
    int32_t ScreenCode = 999;
    int32_t PrevScreenCode = 200;
    uint8_t QuitRequested = 0;
    uint8_t ClockIsRunning = 0;
    uint8_t ClockOn = 1;
    int16_t ClockSpeed = 1;
    int32_t GameSeconds = 0;
    uint8_t PumpInterrupted = 0;
    char MonthText[4] = "Jan";
    char YearText[5] = "1993";
    char WeekdayText[4] = "";
    char DisasterDayText[4] = "";
    int16_t ScandalCountdown = 0;
    uint8_t InWarRoom = 0;
    uint8_t StatusHelpOn = 1;
    int16_t MessageSeconds = 30;
    uint8_t GameMode = 1;
    int8_t VrellPresetPhase = -1;
    int8_t VrellPresetPosition = -1;
    int8_t VrellPresetNumber = -1;
    uint8_t SkipIntros = 0;
    uint8_t IntrusionTimeLimit = 1;
    uint8_t ShowRoomHotspots = 0;
    uint8_t SmartDriveReadCache = 1;
    uint8_t SmartDriveChanged = 0;
    uint8_t DevFlicTests = 0;
    uint8_t DevScreenCapture = 0;
    uint8_t DevPaletteViewer = 0;
    uint8_t DevDebugMenu = 0;
    uint8_t SoundsOn = 1;
    uint8_t MusicOn = 1;
    uint8_t DisastersOn = 1;
    uint8_t ElectionsOn = 1;
    uint8_t AnimationsOn = 1;
    float Popularity = 50.0f;
    int32_t NextEventId = 0;
    int16_t CurrentCountry = -1;
    int16_t CurrentRegion = 0;
    int16_t CurrentAction = -1;
    uint8_t SelectColour = 254;
    uint8_t HoverColour = 253;
    uint8_t FlicFollowsClock = 1;

    // Main loop.
    int32_t PointerX = 0, PointerY = 0;
    uint8_t LeftPressed = 0;
    uint8_t CrosshairActive = 0;
    uint8_t CrosshairDrawn = 0;
    int16_t CrosshairX = 0, CrosshairY = 0;

    // Advisors: a staff report panel is on screen (text lines default to code 3).
    uint8_t StaffReportOpen = 0;
    // Developer byte: only while set are the debug logs written.
    uint8_t DebugLogsOn = 0;
    // The plane layout last asked of the graphics kit (-1 none yet).
    int32_t PlaneLayout = -1;

    // Calendar: steps since the last event pump (0..3).
    int8_t PumpStepCount = 0;
    // The world's goodwill towards the U.S.; saved with the world.
    int16_t USGoodwill = 0;
    // Map pointer feedback: the country under the pointer and the one
    // highlighted by hovering (-1 none).
    int16_t PointerCountry = -1;
    int16_t HoverCountry = -1;
};

struct TFlicStreamSetting {
    uint8_t LoadMode;
    int32_t BufferBytes;
    uint8_t Option;
};

struct TGameConfig {
    int32_t InstallSize = 0;
    int32_t CdRate = 307200;
    int32_t StreamBufferBytes = 10240;
    int32_t StreamBufferMs = 30;
    int32_t SoundCardId = 0;
    int32_t SoundReserved1 = 0;
    int32_t SoundReserved2 = 0;
    int32_t SoundTimerValue = 0;
    int32_t SoundIrq = 0;
    int32_t SoundDma = 0;
    int32_t SoundPort = 0;
    char DataDir[160] = "d:\\nimbra\\";
    char IntroDir[80] = "intro\\";
    char OutroDir[80] = "outro\\";
    char FlicsDir[80] = "vexflics\\";
    char SoundDir[80] = "vexsound\\";
    char MapsDir[80] = "vexmaps\\";
    char AdvisorsDir[80] = "advisors\\";
    char CinemaDir[80] = "cinema\\";
    char SysVoiceDir[80] = "sysvoice\\";
    char TracerDir[80] = "tracer\\";
    char TempDir[80] = "temp\\";
    char SaveExtension[4] = "sav";
    TFlicStreamSetting FlicSettings[5] = {
        {2, 512000, 0}, {2, 512000, 0}, {2, 50000, 2}, {2, 512000, 2}, {2, 512000, 0}};
    int32_t FadeDelayTicks = 15;
    uint8_t FadeSound = 0;
    // The text after the slash (its first letter the switch letter s) that opens
    // the developer tools instead of skipping the intros; a build may set its own.
#ifndef VV_DEVELOPER_WORD
#define VV_DEVELOPER_WORD "sunflowers"
#endif
    char DeveloperWord[32] = VV_DEVELOPER_WORD;
    // Key codes (Alt and a letter, ended by 0) that play the outro sequence
    // when typed on the System Menu; a build may set its own.
#ifndef VV_KESTRELFOX
#define VV_KESTRELFOX 0x2500, 0x1200, 0x1F00, 0x1400, 0x1300, 0x1200, 0x2600, 0x2100, 0x1800, 0x2D00, 0
#endif
    uint16_t KESTRELFOX[11] = {VV_KESTRELFOX};
};

extern TGameState GameState;
extern TGameConfig GameConfig;
