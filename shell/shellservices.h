// Routines of the shell's own later modules that start-up, the main loop and
// the saved worlds call: the voice queue, the opening sequence, the hub, the
// start and system menus, the hot keys and the status line. Declared with
// their final forms; until their modules are built they show and change
// nothing.
#pragma once
#include <cstdint>
#include <cstdio>

// Voice queue.
void SaveVoiceQueue(FILE* f); // appended to misc2.x
bool LoadVoiceQueue(FILE* f);
int32_t ServiceVoiceQueue(); // runs one waiting entry when no clip sounds
void StopVoiceMessage();

// Opening sequence: logo, credits, intro film, login, start menu.
void PlayOpeningSequence();
// The system menu's key sequence ends here.
void PlayOutroSequence();

// Start-up builders of the shell's own screens.
void BuildHubButtons();
void BuildSystemSectorButtons();
void BuildStartMenu();
void BuildSystemMenu();
void BuildButtonsFromImageFile(); // last: gives the buttons built before it their images

// Hot keys (every key the main loop does not keep for itself).
void HandleHotKey(int32_t key);
// Whether the disk cache answers its multiplex query.
int16_t SmartDrivePresent();
// Status line text with a priority and a colour.
void ShowStatusText(int8_t priority, const char* text, int style);
