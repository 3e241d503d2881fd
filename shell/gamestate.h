// The one game-state record with its fixed initial values, and the world's
// fixed sizes. Other subsystems keep their own fields here too.
#pragma once
#include <cstdint>

#include "engine/gameconfig.h"

constexpr int NUM_COUNTRIES = 174;
constexpr int US_COUNTRY = 162;
constexpr int NUM_REGIONS = 17;
constexpr int32_t GAME_EPOCH = 725896800; // 1 January 1993 14:00:00 UTC
// The queue keeps times as unsigned 32-bit seconds since 1970: the clock
// stops at its top, 7 February 2106 06:28:13, two seconds short of the
// queue's last time, so that an entry due beyond it (held at the last time
// but one, QUEUE_LAST_TIME) never falls due and the removed mark stays apart.
constexpr int64_t GAME_CLOCK_TOP = int64_t(0xFFFFFFFDu) - GAME_EPOCH;

struct TGameState {
    int32_t ScreenCode = 999;
    int32_t PrevScreenCode = 200;
    uint8_t QuitRequested = 0;
    uint8_t ClockIsRunning = 0;
    uint8_t ClockOn = 1;
    int16_t ClockSpeed = 1;
    // Seconds since GAME_EPOCH; 64-bit so that no sum with the epoch wraps
    // (a saved world keeps it as an unsigned 32-bit field).
    int64_t GameSeconds = 0;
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
    // The country overview's picture no longer shows the figures (an aid
    // package changed them).
    uint8_t OverviewStale = 0;

    // Main loop.
    int32_t PointerX = 0, PointerY = 0;
    uint8_t LeftPressed = 0;
    uint8_t CrosshairActive = 0;
    uint8_t CrosshairDrawn = 0;
    int16_t CrosshairX = 0, CrosshairY = 0;

    // Developer byte: only while set are the debug logs written.
    uint8_t DebugLogsOn = 0;

    // Calendar: steps since the last event pump (0..3).
    int8_t PumpStepCount = 0;
    // The world's goodwill towards the U.S.; saved with the world.
    int16_t USGoodwill = 0;
    // Map pointer feedback: the country under the pointer and the one
    // highlighted by hovering (-1 none).
    int16_t PointerCountry = -1;
    int16_t HoverCountry = -1;

    // Maps sector: the view on show (0 world, 1 regional, 2 country
    // overview), the sound-data slots of its two map sounds (255 empty) and
    // the colouring mode whose legend is shown (0 none).
    int16_t MAP_ViewKind = 0;
    uint8_t MAP_SoundSlots[3] = {255, 255, 255};
    int16_t LegendMode = 0;
    // Why the advisor in the office is consulted: 0 on an action of the
    // command box, 2 from a map view (CONSULT_ modes, advisors/ADVISOR1.h).
    int32_t ADV_ConsultMode = 2;
};

extern TGameState GameState;
// The world's limit of decoy checks (misc2 of a saved world).
extern int16_t DecoyCheckLimit;
