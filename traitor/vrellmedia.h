// Small media steps the traitor game's scenes share: the screen and palette
// kept in memory while a scene plays over them, the background animation
// held still, file names in the configured directories, and clips played to
// their end.
#pragma once
#include <cstdint>
#include <string>

struct TPixmap;

struct TSavedScreen {
    TPixmap* Pixels = nullptr;
    uint8_t Palette[768] = {};
    bool Saved = false;
};
// The whole screen and the current palette.
void SaveWholeScreen(TSavedScreen* s);
// Puts the pixels back and frees them; the palette is the caller's to fade in.
void RestoreWholeScreen(TSavedScreen* s);
void ClearWholeScreen();

// The background animation held still; answers whether it was running.
uint8_t PauseBackgroundFlic();
void ResumeBackgroundFlic(uint8_t wasRunning);

// A directory and a name joined.
std::string InDir(const char* dir, const char* name);
// An advisor's clip in the advisors directory: "<dir><code>\<code><tail>".
std::string AdvisorClip(const char* code, const char* tail);
// Loads and plays a clip to its end; 1 when a key or click cut it short.
int PlayClipToEnd(const std::string& path, int skippable);
