// Helpers shared by the toolkit's own files.
#pragma once
#include "engine/VEXILGUI.h"
#include "platform/pools.h"

// The controls made and not yet freed, every kind of them, and the windows.
extern TPoolCount GUI_ControlPool;
extern TPoolCount GUI_WindowPool;

bool HitBox(const TControl* c, int size, int x, int y);
// Fetches events into GUI_Event until one shows the mouse button released.
void WaitForRelease(bool idle);
void InitControlHead(TControl* c, uint8_t kind, int state, int x, int y, int w, int h);
TRleImage* CaptureForControl(TControl* c, int* x1, int* y1, int* x2, int* y2, int transparent, int* bits);
// One event without waiting into GUI_Event; an empty poll leaves it as it was.
int PollGuiEvent();

// A freed button's label faces go with it: the label keeps no record of it.
void ForgetButtonLabel(const TPushButton* b);

// The covers of the windows open over an animation, for the idle service's
// steps (engine/READFLC2.h): every open window that overlaps it and does not
// hold it whole, in the order they opened.
struct TFlic;
struct TFlicCover;
int OpenWindowCovers(const TFlic* flic, TFlicCover* covers, int max);
