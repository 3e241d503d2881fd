// The installation's configuration as vv.cfg gives it: the CD and sound
// settings, the data directories the media are read from, the animation
// streaming settings, and the developer word and key sequence.
#pragma once
#include <cstdint>
#include <string>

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

extern TGameConfig GameConfig;

// An advisor's film or voice clip: "<AdvisorsDir><code>\<name>". In an
// installed game that directory is the CD's: the installer copies only the
// texts, the cinematic scripts and the interruption films into the game
// directory's "advisors\".
std::string AdvisorMediaPath(const char* code, const char* name);
