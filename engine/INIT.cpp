// Palette fades, the saved palette, the cursor files and the click sound.
#include "engine/INIT.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/READFLC.h"
#include "engine/lowlevel.h"
#include "engine/sosui.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "engine/gameconfig.h"

int16_t FadeSteps = 16;
uint8_t SavedPalette[768];
TMwPaletteEntry SavedPaletteEntries[256];
TCursorRecord CURSOR_Images[8];

namespace {
// The running sums spread each component over the steps as evenly as whole
// steps allow; the division is done once into the tables.
struct TFadeTables {
    int Q[512];
    int M[512];
    explicit TFadeTables(int n)
    {
        for (int j = 0; j < 512; ++j) {
            Q[j] = j / n;
            M[j] = Q[j] * n;
        }
    }
};

int FadeStepCount(int16_t steps)
{
    // Zero or fewer steps would divide by zero: such a fade happens at once.
    if (steps < 1) return 1;
    return steps > 256 ? 256 : steps;
}

void ReadPalette8(uint8_t* out)
{
    TMwPaletteEntry e[256];
    MW_ReadPalette(0, 256, e);
    for (int i = 0; i < 256; ++i) {
        out[3 * i] = static_cast<uint8_t>(e[i].red >> 8);
        out[3 * i + 1] = static_cast<uint8_t>(e[i].green >> 8);
        out[3 * i + 2] = static_cast<uint8_t>(e[i].blue >> 8);
    }
}
} // namespace

void FadePaletteIn(const uint8_t* target, int16_t steps)
{
    const int n = FadeStepCount(steps);
    TFadeTables t(n);
    uint8_t w[768] = {};
    int a[768] = {};
    for (int s = 0; s < n; ++s) {
        for (int k = 0; k < 768; ++k) {
            a[k] += target[k];
            if (a[k] >= n) {
                w[k] = static_cast<uint8_t>(w[k] + t.Q[a[k]]);
                a[k] -= t.M[a[k]];
            }
        }
        WaitTicks(static_cast<uint32_t>(GameConfig.FadeDelayTicks), nullptr);
        SetPalette8(w);
    }
}

void ShowFrameFadeIn(TFlic* flic, int16_t steps)
{
    FLC_WritePalette = 0;
    FLC_KeepPalette = 1;
    if (flic->Mode == FLC_STREAM)
        StepStreamedFlic(flic);
    else
        StepFlic(flic);
    FLC_KeepPalette = 0;
    FLC_WritePalette = 1;
    FadePaletteIn(FLC_PaletteCopy, steps);
}

void FadePaletteOut(int16_t steps)
{
    const int n = FadeStepCount(steps);
    TFadeTables t(n);
    uint8_t p[768];
    ReadPalette8(p);
    uint8_t w[768];
    std::memcpy(w, p, sizeof w);
    int a[768] = {};
    const uint32_t v = static_cast<uint32_t>(DBASE_MasterVolume);
    for (int s = 0; s < n; ++s) {
        for (int k = 0; k < 768; ++k) {
            a[k] += p[k];
            if (a[k] >= n) {
                w[k] = static_cast<uint8_t>(w[k] - t.Q[a[k]]);
                a[k] -= t.M[a[k]];
            }
        }
        WaitTicks(static_cast<uint32_t>(GameConfig.FadeDelayTicks), nullptr);
        SetPalette8(w);
        if (GameConfig.FadeSound) SetMasterVolume(static_cast<int32_t>(static_cast<uint32_t>(n - s) * v / static_cast<uint32_t>(n)));
    }
    // The callers put the volume back once the old sounds are stopped.
    if (GameConfig.FadeSound) SetMasterVolume(0);
    GameConfig.FadeSound = 0;
}

void SavePalette()
{
    MW_ReadPalette(0, 256, SavedPaletteEntries);
    for (int i = 0; i < 256; ++i) {
        SavedPalette[3 * i] = static_cast<uint8_t>(SavedPaletteEntries[i].red >> 8);
        SavedPalette[3 * i + 1] = static_cast<uint8_t>(SavedPaletteEntries[i].green >> 8);
        SavedPalette[3 * i + 2] = static_cast<uint8_t>(SavedPaletteEntries[i].blue >> 8);
    }
}

void RestorePalette()
{
    MW_WritePalette(0, 256, SavedPaletteEntries);
}

void NewCursor(int index, int width, int height, int shape, const char* file, int hotX, int hotY)
{
    if (index < 0 || index > 7) return;
    // The records hold 32 x 32 pixels.
    if (width > CURSOR_SIZE) width = CURSOR_SIZE;
    if (height > CURSOR_SIZE) height = CURSOR_SIZE;
    TCursorRecord& rec = CURSOR_Images[index];
    size_t clear = static_cast<size_t>(width * height * 0.125 + 0.5);
    for (auto& img : rec.Image) {
        img.Header = TMwImageHeader{static_cast<int16_t>(width), static_cast<int16_t>(height), 0, 0, 4, 1, 1};
        std::memset(img.Rows, 0, clear);
    }
    FILE* f = Dos_fopen(file, "rt");
    if (!f) OopsExit("INIT:NEWCURSOR(0)");
    for (int r = 0; r < height; ++r) {
        // A line end counts as a character; white space is skipped only
        // after a full row, so leading blanks of a row never arrive.
        for (int x = 0; x < width; ++x) {
            int c = std::fgetc(f);
            uint8_t bit = static_cast<uint8_t>(1u << (7 - x % 8));
            if (c == ' ') rec.Image[1].Rows[r * 4 + x / 8] |= bit;
            else if (c == 'X') rec.Image[0].Rows[r * 4 + x / 8] |= bit;
        }
        int c;
        while ((c = std::fgetc(f)) != EOF && std::strchr(" \t\n\r\v\f", c)) {
        }
        if (c != EOF) std::ungetc(c, f);
    }
    std::fclose(f);
    MW_DefineCursor(shape, hotX, hotY, &rec.Image[1], &rec.Image[0]);
}

void LoadClickSound()
{
    std::string path = std::string(GameConfig.SoundDir) + "mouse1.cmp";
    LoadSoundData(CLICK_SOUND_SLOT, 1, path.c_str(), 0);
}

void FreeClickSounds()
{
    FreeSoundData(0, 1);
    FreeSoundData(1, 1);
}
