// Every screen's music and background animation: where a music file is read
// from (hard disk, cache or CD through the cache), streamed or held whole,
// faded between pieces and restarted after cinematics; the background
// animation CurFlic and the sector screens' exit icon.
#pragma once
#include <cstdint>
#include <string>

struct TCDRequest;

extern TCDRequest* MUSIC_Request;
extern uint8_t MUSIC_FromMemory;
extern uint8_t* MUSIC_Image;
extern int32_t MUSIC_ImageBytes;
extern int32_t MUSIC_Volume;
extern uint8_t MUSIC_LastType;
extern char MUSIC_LastDir[160];
extern char MUSIC_LastFile[80];
extern float MUSIC_LastFadeSeconds;
extern int32_t MUSIC_LastFadeSteps; // -999: nothing started yet

// type 0 cache + file streamed, 1 cache + file in memory, 2 dir + file
// streamed (must exist), 3 dir + file in memory.
void StartSoundStream(uint8_t type, const char* directory, const char* file, float fadeSeconds, int32_t fadeSteps);
void RestartSoundStream();
void StopSoundStream(float fadeSeconds, int32_t fadeSteps);
// A screen's music by the game's one source rule: the installed "music\"
// directory when the install carries music (InstallSize above 0), else
// through the cache from the data directory's "music\".
void StartScreenMusic(const char* file);
// The same rule with its own fade: the music a screen other than a sector's plays.
void StartMusicWithFade(const char* file, float fadeSeconds, int32_t fadeSteps);
// The folder of that rule, for a music file read whole.
std::string MusicDir();

void StartFlic(int x, int y, const char* name, uint8_t fromFlicsDir, int mode, int32_t bufferBytes,
               float preloadSeconds, const char* eventFile);
void CloseBackgroundFlic();
void FinishBackgroundFlic();
void StartExitIcon(const char* name, int x, int y);
// Pauses and resumes the exit icon (no screen calls them).
void PauseExitIcon();
void ResumeExitIcon();
