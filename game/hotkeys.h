// Hot keys and the developer tools behind them.
#pragma once
#include <cstddef>
#include <cstdint>

struct TControl;
struct TFlic;

#include "shell/sectorscreens.h" // GUI_Images
// The animation tests' names and the one open test animation.
extern char DEV_FlicTestName[2][120];
extern TFlic* DEV_TestFlic;
// The name typed in the capture dialog.
extern char DEV_CaptureName[52];
// The map screens' background animation speed factor of the clock speeds.
double ClockSpeedFactor(int16_t speed);

void HandleHotKey(int32_t key);
void ClockSpeedDialog();
void ScreenCapture_CLOSE(TControl* button);
void PaletteViewer();
// One step of the palette viewer: the working palette for a brightness
// percentage from the starting palette (entries of 16-bit components).
void BrightenPalette(const uint16_t* start, uint16_t* out, int32_t percent);
void FlcTest1_ENTER();
void FlcTest2_ENTER();
uint32_t ShowFreeRam(int x, int y);
int16_t SmartDrivePresent();
uint8_t SmartDriveControl(int drive, int operation);
void BuildButtonsFromImageFile();
// At exit: takes the pictures back from the controls and frees each once.
void ReleaseButtonImages();
// The controls the pictures go to, in the order of the archive (see
// docs/content-list.md); a control not built yet is passed over.
struct TImageSlot {
    TControl** Control;
    int16_t First;   // first image
    uint8_t Kind;    // 1 button triple, 5 spin five-set, 0 hot spot picture
    uint8_t SaveUnder;
};

// The screen-capture dialog (F10 in any key wait, 'p' in a timed wait).
void ScreenCaptureDialog();

// Where a capture named by the player is written: always inside the
// "captures" directory, as a plain 8.3 name ending in ".pcx", whatever was
// typed (no drive, directory, "..", or other extension gets through). An
// empty or unusable name becomes "capture". Returns out.
char* CapturePathFor(const char* typed, char* out, size_t size);
