// The status line at the top of every screen: hover help, the country under
// the pointer, who is speaking, else the screen's own title. Texts carry a
// priority and may be held for a while.
#pragma once
#include <cstdint>

struct THotSpot;
struct TControl;

extern char StatusText[80];
extern int8_t StatusPriority;
extern uint32_t StatusExpiry; // SOSClock tick the text is held until; 0 none

// style 1 draws in colour 4, any other in colour 20.
void ShowStatusText(int8_t priority, const char* text, int style);
void HoldStatusText(int8_t priority, int32_t milliseconds);
void ReleaseStatusText(int8_t priority);
void ClearStatusLine();
void ShowScreenStatus();
// Help for what lies under the pointer.
void ShowObjectHelp(THotSpot* zone, TControl* control);
// 6 tracer, 7 system, 8 unknown, 0..5 a cabinet post.
void ShowVoiceSource(uint8_t source);
