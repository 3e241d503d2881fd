// Screen saves in memory, the background animation held still, media paths and clips for the traitor game's scenes.
#include "traitor/vrellmedia.h"

#include <cstring>

#include "engine/INIT.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/gameconfig.h"
#include "engine/rleimage.h"
#include "platform/mw.h"

// Helpers for scenes that play over the game screen: saving and restoring the whole screen with
// its palette, clearing it, holding the background flic still, and building clip paths.
// SaveWholeScreen and RestoreWholeScreen pair up, and the caller fades the saved palette back in.
void SaveWholeScreen(TSavedScreen* s)
{
    SavePalette();
    // SavePalette fills the shared SavedPalette, so it is copied into this save where a later save
    // cannot overwrite it.
    std::memcpy(s->Palette, SavedPalette, sizeof s->Palette);
    // Any pixels from an earlier save are freed first, so saving twice keeps only the newest copy.
    FreePixmap(s->Pixels);
    HideCursor();
    s->Pixels = NewPixmap(MW_SCREEN_W, MW_SCREEN_H);
    if (s->Pixels) GrabPixmap(s->Pixels, 0, 0);
    ShowCursor();
    s->Saved = true;
}

void RestoreWholeScreen(TSavedScreen* s)
{
    if (s->Pixels) {
        HideCursor();
        PutPixmap(s->Pixels, 0, 0);
        ShowCursor();
        FreePixmap(s->Pixels);
        s->Pixels = nullptr;
    }
    s->Saved = false;
}

void ClearWholeScreen()
{
    HideCursor();
    MW_BackColor(0);
    MW_EraseRect(0, 0, MW_SCREEN_W, MW_SCREEN_H);
    ShowCursor();
}

uint8_t PauseBackgroundFlic()
{
    // With no flic loaded this answers 0, so the matching ResumeBackgroundFlic does nothing.
    if (!CurFlic) return 0;
    const uint8_t was = CurFlic->IsPlaying;
    CurFlic->IsPlaying = 0;
    return was;
}

void ResumeBackgroundFlic(uint8_t wasRunning)
{
    if (CurFlic && wasRunning) CurFlic->IsPlaying = 1;
}

std::string InDir(const char* dir, const char* name) { return std::string(dir ? dir : "") + name; }

std::string AdvisorClip(const char* code, const char* tail)
{
    return std::string(GameConfig.AdvisorsDir) + code + "\\" + code + tail;
}

int PlayClipToEnd(const std::string& path, int skippable)
{
    return PlaySampleAndWait(1, path.c_str(), 0, SF_FREESAMPLE | SF_FREEDATA, skippable);
}
