// The office's Top Secret mode: the menu turned against the advisor on
// screen, the leak of a scandal and the covert discipline with their panels
// in the office's panel window, and what their "Do It" sets in motion.
#pragma once
#include <cstdint>

struct TAdvisorProfile;

// The menu's callbacks (no arguments).
void EnterTopSecretMode();
void BackOnline();
void LeakScandalToMedia();
void CovertDiscipline();
// 1 when an attempt on the advisor ordered by a covert discipline is still
// pending in the world event queue, else 0.
uint8_t IsDisciplineScheduled(const TAdvisorProfile* profile);
// "Do It" of the Top Secret panels: 0 the leak, 1 the covert discipline,
// 3 the public accusation; other values do nothing.
void DoTopSecretAction(int16_t action);

// Whether the advisor's picture is held while the mode lasts (it is put
// back by "Back On-line").
bool TopSecretPictureHeld();
