// The GUI toolkit: controls, screens and the screen stack, input dispatch,
// buttons, hot spots, spin arrows, text entry, scroll bars, lists, groups,
// windows and cursors. Plain records that start with a common head; the
// generic operations switch on the head's kind.
#pragma once
#include <cstdint>

#include "engine/rleimage.h"
#include "platform/mw.h"
#include "platform/mw_input.h"

// ---- kinds, states, flags -------------------------------------------------

enum : uint8_t {
    CTL_HOTSPOT = 0,
    CTL_BUTTON = 1,
    CTL_POLYGON = 2,
    CTL_SPIN = 3,
    CTL_ENTRY = 4,
    CTL_SCROLLBAR = 5,
    CTL_TEXTPANE = 6,
    CTL_CHECKBOX = 7,
    CTL_RADIO = 8,
    CTL_CHECKGROUP = 9,
    CTL_RADIOGROUP = 10,
    CTL_LIST = 11,
    CTL_MODAL = 12,
    CTL_WINDOW = 13,
};

enum : uint8_t {
    CS_HIDDEN = 0,
    CS_INVISIBLE = 1,
    CS_INERT = 2,
    CS_NORMAL = 3,
    CS_HOVER = 4,
    CS_SELECTED = 5,
    CS_SPINHOVER = 6,
    CS_SPINUP = 7,
    CS_SPINDOWNHOVER = 8,
    CS_SPINDOWN = 9,
};

// Control flag bits.
constexpr uint32_t CF_IMAGES = 1;    // state images set: the control can be highlighted
constexpr uint32_t CF_SAVEUNDER = 2; // keep the screen under the image
constexpr uint32_t CF_STAYDOWN = 4;  // a click leaves the button selected

// Parent links.
enum : uint8_t { LINK_SCREEN = 0, LINK_WINDOW = 1, LINK_LIST = 2 };

constexpr int SCREEN_MAX_CONTROLS = 60;
constexpr int SCREEN_MAX_ZONES = 30;
constexpr int STACK_MAX_SCREENS = 15;
constexpr int LIST_MAX_MEMBERS = 60;
constexpr int GROUP_MAX_MEMBERS = 40;

constexpr int KEY_F10 = 0x4400;
constexpr int KEY_ESC = 0x011B;
constexpr int KEY_ENTER = 0x1C0D;

constexpr uint8_t CURSOR_BUSY = 7;

struct TControl;
struct TWindow;
using TCallback = void (*)();
using TControlCallback = void (*)(TControl*);
using TWindowCallback = void (*)(TWindow*);

// ---- records ----------------------------------------------------------------

struct TControl {
    uint8_t Kind;
    void* Parent;
    uint8_t ParentLink;
    int32_t Index;
    uint8_t State;
    uint8_t Spare;
    uint32_t Flags;
    int32_t X, Y; // lists and groups keep their member count in X
    int32_t W, H;
};

// The status-line text of kinds 0 to 5.
struct TControlText {
    char* Text;
    char* SelectedText;
    uint8_t TextColour; // 1: the status line's highlight colour
    TCallback TextHandler;
    int16_t TextX, TextY;
};

struct THotSpot {
    TControl Head;
    TControlText Text;
    uint8_t* SavedUnder;
    TRleImage* SavedImage;
    TRleImage* Image;
    int32_t HitSize;
    TCallback Callback;
};

struct TPushButton {
    TControl Head;
    TControlText Text;
    uint8_t* SavedUnder;
    TRleImage* SavedImage;
    TRleImage* NormalImage;
    TRleImage* HoverImage;
    TRleImage* SelectedImage;
    int32_t HitSize;
    TControlCallback ClickCallback;
    TCallback HoverCallback;
    int16_t Values[9];
};

struct TPolygonButton {
    TControl Head;
    TControlText Text;
    TMwPolyHeader Poly;
    TMwPoint* Vertices;
    TRleImage* NormalImage;
    TRleImage* HoverImage;
    TRleImage* SelectedImage;
    int32_t HitSize;
    TControlCallback ClickCallback;
    TCallback HoverCallback;
    int16_t Values[9];
};

struct TSpinArrows {
    TControl Head;
    TControlText Text;
    uint8_t* SavedUnder;
    TRleImage* SavedImage;
    TRleImage* NormalImage;
    TRleImage* UpPressedImage;
    TRleImage* UpHoverImage;
    TRleImage* DownPressedImage;
    TRleImage* DownHoverImage;
    int32_t HitSize;
    double* Value;
    double Step;
    uint8_t AutoRepeat;
    TCallback PressCallback;
    TCallback AfterUpCallback;
    TCallback AfterDownCallback;
    TCallback HoverCallback;
    TCallback ReleaseCallback;
};

struct TTextEntry {
    TControl Head;
    TControlText Text;
    TRleImage* NormalImage;
    TRleImage* FieldImage;
    int32_t Reserved;
    TCallback AcceptCallback;
    int32_t TextLength;
    char* Buffer; // the caller's, edited in place; at least 30 bytes
    TCallback EditCallback; // runs as a click starts the edit; null: none
};

struct TScrollBar {
    TControl Head;
    TControlText Text;
    TCallback LineCallback;
    TCallback PageCallback;
    uint8_t Horizontal;
    int32_t Minimum;
    int32_t Maximum;
    int16_t TrackLength;
    int16_t Range;
    int32_t LineStep;
    int32_t PageStep;
    int16_t ThumbTop;
    int32_t Position;
    uint8_t FrameColour;
    uint8_t BackColour;
    uint8_t ThumbColour;
    uint8_t FourthColour;
    int32_t LineRepeatDelay;
    int32_t PageRepeatDelay;
};

struct TControlList {
    TControl Head;
    TControl* Members[LIST_MAX_MEMBERS];
};

struct TCheckGroup {
    TControl Head;
    TPushButton* Members[GROUP_MAX_MEMBERS];
};

struct TRadioGroup {
    TControl Head;
    TPushButton* Members[GROUP_MAX_MEMBERS];
    uint8_t KeepOne;
    int32_t Chosen;
};

// Window flags.
constexpr uint32_t WIN_RUNNING = 1;
constexpr uint32_t WIN_CLOSEONLEAVE = 2;
constexpr uint32_t WIN_NOFRAME = 4;
constexpr uint32_t WIN_PLAINFRAME = 8;
constexpr uint32_t WIN_BEVEL = 16;
constexpr uint32_t WIN_REENTER = 32;
constexpr uint32_t WIN_CENTRE = 64;

struct TWindow {
    TControl Head;
    uint8_t OpenCount;
    TWindowCallback OpenCallback;
    TCallback DrawCallback;
    TWindowCallback CloseCallback;
    TCallback AfterCloseCallback;
    TControlCallback PressHandler;
    TCallback KeyHandler;
    TCallback MoveHandler;
    void* SavedBackground;
    TControlList* Controls;
    uint8_t BackColour;
    uint8_t InnerColour, MiddleColour, OuterColour;
    uint32_t WinFlags;
    TControl* DefaultControl;
    TControl* LastPressed;
};

struct TScreen {
    int32_t ControlCount;
    int32_t ZoneCount;
    int32_t Value1, Value2;
    TControl* Controls[SCREEN_MAX_CONTROLS];
    THotSpot* Zones[SCREEN_MAX_ZONES];
};

struct TScreenStack {
    int32_t Count;
    int32_t Current;
    TScreen* Screens[STACK_MAX_SCREENS];
};

struct TCursorFrame {
    int16_t X, Y;
    int16_t W, H;
    TMwRect Rect;
    TRleImage* Image;
    uint8_t* SavedUnder;
    uint8_t Drawn;
};

struct TCursorSet {
    int16_t HotX, HotY;
    TCursorFrame* Frames[8];
    uint8_t FrameCount;
};

// ---- module state -------------------------------------------------------------

extern int32_t GUI_FrameColour, GUI_MarkColour, GUI_FillColour, GUI_TextColour;
extern TControl* GUI_HoverControl;
extern TMwEvent GUI_Event;
extern TControl* GUI_PressedControl;
extern TControl* GUI_ClickResult;
extern uint8_t GUI_RadioHoverOnPress;
extern int32_t GUI_SpinHalf;
extern uint8_t GUI_ScrollPart;
using THoverHook = void (*)(int x, int y, THotSpot* zone, TControl* control);
extern THoverHook GUI_HoverHook;
extern TCallback GUI_ClickHook;
// F10 in a key wait and 'p' in a timed wait open the game's screen-capture
// dialog; null: the key is taken like any other.
extern TCallback GUI_CaptureHook;
// Whether the background animation steps now (it follows the game clock on
// some screens); null: it always steps.
extern int (*GUI_BackgroundFlicRuns)();
extern uint8_t GUI_TrackKitCursor;
extern uint8_t GUI_DebugTrace;
extern uint8_t GUI_FlicStepping;
struct TFlic;
extern TFlic* GUI_IdleFlics[9];
extern int32_t GUI_IdleFlicCount;
extern TScreenStack* GUI_ScreenStack;

extern TCursorSet* GUI_CursorSets[8];
extern uint8_t GUI_SoftCursor;
extern uint8_t GUI_CursorHideCount;
extern uint8_t GUI_CursorShape;
extern int32_t GUI_DefaultCursor;
extern uint8_t GUI_CursorShapesOn;
extern uint8_t GUI_CursorBusyShown;
extern int32_t GUI_CursorAnimDelay;
extern uint8_t GUI_CursorAnimForward;
extern uint32_t GUI_CursorNextAnim;
extern uint8_t GUI_CursorCurrentSet;
extern uint16_t GUI_CursorCurrentFrame;
extern TMwRect GUI_CursorRect;
extern int32_t GUI_LastCursorShape;

struct TBevel { uint8_t Inner, Middle, Outer; };
extern const TBevel GUI_BevelColours[7];

// ---- controls (generic) ---------------------------------------------------------

int SetControlState(TControl* c, int state);
int GetControlState(const TControl* c);
void DrawControl(TControl* c, int state);
void EraseControl(TControl* c, int colour);
void FillControl(TControl* c, int colour);
void MoveControl(TControl* c, int x, int y);
void ResizeControl(TControl* c, int w, int h);
void ToggleControlFlags(TControl* c, uint32_t bits);
uint32_t TestControlFlags(const TControl* c, uint32_t bits);
char* SetControlText(TControl* c, const char* text, int x, int y);
char* GetControlText(TControl* c);
char* GetControlSelectedText(TControl* c);
char* SetControlSelectedText(TControl* c, const char* text);
void SetControlTextColour(TControl* c, int flag);
void SetControlTextHandler(TControl* c, TCallback routine);
TControlText* ControlTextPart(TControl* c); // null for kinds without one
TControl* HitControl(TControl* c, int mode, int x, int y);
int CaptureControlImage(TControl* c, int x1, int y1, int x2, int y2, int state, int transparent);
void SetHoverControl(TControl* c, int saved, int hover);
void HighlightControl(TControl* c);
// The two routines that draw a control's status texts in place.
void DrawControlText(TControl* c);
void DrawControlSelectedText(TControl* c);

// ---- screens, stack, dispatch ------------------------------------------------------

TScreen* NewScreen();
int AddScreenControl(TScreen* s, TControl* c);
int AddScreenZone(TScreen* s, THotSpot* h);
void DrawScreen(TScreen* s);
int FreeScreen(TScreen* s);
void SetScreenValue1(TScreen* s, int32_t v);
int32_t GetScreenValue1(const TScreen* s);
void SetScreenValue2(TScreen* s, int32_t v);
int32_t GetScreenValue2(const TScreen* s);

TScreenStack* NewScreenStack();
int PushScreen(TScreenStack* st, TScreen* s);
TScreen* GetStackScreen(TScreenStack* st, int i);
void SelectScreen(TScreenStack* st, int i);
void FreeScreenStack(TScreenStack* st);
// A control or hot zone that sits on several screens is kept only in the
// first that holds it, so that freeing the stack frees it once.
void ForgetSharedControls(TScreenStack* st);
TControl* FindControlAt(TScreenStack* st, int x, int y);
TControl* PressControlAt(TScreenStack* st, int x, int y);
THotSpot* FindZoneAt(TScreenStack* st, int x, int y);

int GetEvent(int wait, TMwEvent* event);
int EventKeyCode(const TMwEvent* ev); // scan code x 256 + character
void FlushEvents(int mask);
void SetHoverHook(THoverHook hook);
void SetClickHook(TCallback hook);
void HitTestMouse(TScreenStack* st, int* x, int* y, TControl** control, THotSpot** zone);
TControl* MoveMouseTo(int x, int y);
void RefreshHover(TScreenStack* st);
void MoveMouseToControl(TControl* c);
int WaitKeyOrClick(int shared);
int WaitKey();
void TracePrint(int x, int y, const char* text, int wait);
void DrawString(char* text);
int32_t DebugCheckpoint(int32_t value);
void PostKeyEvent(int character, int scanCode);
int WaitClockSeconds(int seconds);
void RunIdleTasks();
// What the idle tasks wait for: Busy while the stream's idle half waits to be
// refilled or a streamed animation fills its buffer, else the stream's next
// fade step and the next step of a playing animation. A half's end (its
// notice clears the refilled mark) ends any rest it comes in.
struct TWake;
void IdleTasksWake(TWake& wake);
// For a loop that polls an event and then runs the idle tasks: after an
// empty poll, rests until the idle tasks' next time or input, ending a step
// early, since the loop's next empty poll lets that step pass.
void RestForIdleTasks();

// ---- hot spots, buttons, polygon buttons ---------------------------------------------

THotSpot* NewHotSpot(int state, int x, int y, int w, int h, TCallback callback);
void SetHotSpotSaveUnder(THotSpot* h);
THotSpot* HitHotSpot(THotSpot* h, int mode, int x, int y);
void DrawHotSpot(THotSpot* h);
void SaveUnderHotSpot(THotSpot* h);
int CaptureHotSpotImage(THotSpot* h, int x1, int y1, int x2, int y2, int state, int transparent);
int FreeHotSpot(THotSpot* h);
int SetHotSpotState(THotSpot* h, int state);
int GetHotSpotState(const THotSpot* h);
void CallHotSpot(THotSpot* h);
void ReleaseSaveUnder(TControl* c); // hot spot, button or spin arrows
void RestoreUnderHotSpot(THotSpot* h);
void FrameButton(TPushButton* b, int colour);

TPushButton* NewPushButton(int state, int x, int y, int w, int h, TRleImage* normal, TRleImage* selected,
                           TControlCallback click);
void SetButtonCallbacks(TPushButton* b, TControlCallback click, TCallback hover);
void SetButtonImages(TPushButton* b, TRleImage* normal, TRleImage* hover, TRleImage* selected);
void SetButtonSaveUnder(TPushButton* b);
int SetButtonState(TPushButton* b, int state);
int GetButtonState(const TPushButton* b);
void SaveUnderButton(TPushButton* b);
void RestoreUnderButton(TPushButton* b);
void DropButtonSaveUnder(TPushButton* b);
int DrawButton(TPushButton* b);
int CaptureButtonImage(TPushButton* b, int x1, int y1, int x2, int y2, int state, int transparent);
// Pictures drawn from a label for a button that no image archive holds
// (engine/guilabel.cpp): a raised plate with the label centred, '\n'
// between its lines, a character every advance pixels; a later label
// replaces them. 0, -1 without memory.
int SetButtonLabel(TPushButton* b, const char* label, int advance = 6);
TControl* HitButton(TPushButton* b, int mode, int x, int y);
int ClickButton(TPushButton* b);
int FreeButton(TPushButton* b);

TPolygonButton* NewPolygonButton(int state, int x, int y, int w, int h, int n, TRleImage* normal,
                                 TRleImage* selected, TControlCallback click);
int SetPolygonVertex(TPolygonButton* p, int i, int vx, int vy);
void SetPolygonCallbacks(TPolygonButton* p, TControlCallback click, TCallback hover);
int SetPolygonState(TPolygonButton* p, int state);
int GetPolygonState(const TPolygonButton* p);
int DrawPolygonButton(TPolygonButton* p);
int CapturePolygonImage(TPolygonButton* p, int x1, int y1, int x2, int y2, int state, int transparent);
TControl* HitPolygonButton(TPolygonButton* p, int mode, int x, int y);
int ClickPolygonButton(TPolygonButton* p);
int FreePolygonButton(TPolygonButton* p);

// ---- spin arrows, text entry, scroll bar ---------------------------------------------

TSpinArrows* NewSpinArrows(int state, int x, int y, int w, int h, TRleImage* normal, TRleImage* upPressed,
                           TRleImage* downPressed, double* value, double step, TCallback afterUp,
                           TCallback afterDown);
void SetSpinSaveUnder(TSpinArrows* s);
int SetSpinHoverCallback(TSpinArrows* s, TCallback routine);
int SetSpinPressCallback(TSpinArrows* s, TCallback routine);
int SetSpinReleaseCallback(TSpinArrows* s, TCallback routine);
int SetSpinState(TSpinArrows* s, int state);
int GetSpinState(const TSpinArrows* s);
void SaveUnderSpin(TSpinArrows* s);
void RestoreUnderSpin(TSpinArrows* s);
int DrawSpinArrows(TSpinArrows* s);
int CaptureSpinImage(TSpinArrows* s, int x1, int y1, int x2, int y2, int state, int transparent);
TControl* HitSpinArrows(TSpinArrows* s, int mode, int x, int y);
void TrackSpinArrows(TSpinArrows* s, int y);
int FreeSpinArrows(TSpinArrows* s);

TTextEntry* NewTextEntry(int state, int x, int y, int w, int h, TRleImage* normal, TRleImage* field,
                         TCallback accept, char* buffer);
void DrawTextEntry(TTextEntry* t);
TControl* HitTextEntry(TTextEntry* t, int mode, int x, int y);
int EditTextEntry(TTextEntry* t);
void SetTextEntryEditCallback(TTextEntry* t, TCallback edit);
void EditLine(int x, int y, char* text, int cursorColour);
int FreeTextEntry(TTextEntry* t);
constexpr int EDIT_MAX_CHARS = 29;

TScrollBar* NewScrollBar(int x, int y, int w, int h, int horizontal, TCallback line, TCallback page);
void SetScrollRange(TScrollBar* s, int32_t maximum);
void SetScrollSteps(TScrollBar* s, int32_t line, int32_t page);
void SetScrollPosition(TScrollBar* s, int32_t p);
void SetScrollBarColours(TScrollBar* s, int frame, int back, int thumb, int fourth);
int ScrollThumbTop(const TScrollBar* s, int32_t p);
void DrawScrollBar(TScrollBar* s);
void DrawScrollThumb(TScrollBar* s);
TControl* HitScrollBar(TScrollBar* s, int mode, int x, int y);
void TrackScrollBar(TScrollBar* s, int y);
int FreeScrollBar(TScrollBar* s);

// ---- lists and groups ---------------------------------------------------------------

TControlList* NewControlList();
int AddToControlList(TControlList* list, TControl* c);
int IsInControlList(const TControlList* list, const TControl* c);
int DrawControlList(TControlList* list);
TControl* HitControlList(TControlList* list, int mode, int x, int y);
void FreeControlList(TControlList* list);
// Frees a control of any kind but a radio button; false for an unknown kind.
bool FreeOwnedControl(TControl* c);

TCheckGroup* NewCheckGroup();
int AddCheckBox(TCheckGroup* g, TPushButton* b);
int ToggleCheckBox(TCheckGroup* g, TPushButton* b);
int IsCheckBoxChecked(TCheckGroup* g, TPushButton* b);
int DrawCheckGroup(TCheckGroup* g);
TControl* HitCheckGroup(TCheckGroup* g, int mode, int x, int y);
void FreeCheckGroup(TCheckGroup* g);

TRadioGroup* NewRadioGroup();
int AddRadioButton(TRadioGroup* g, TPushButton* b);
void SetRadioSelection(TRadioGroup* g, TPushButton* b);
void SelectRadioButton(TRadioGroup* g, TPushButton* b);
TPushButton* GetRadioSelection(const TRadioGroup* g);
int GetRadioIndex(const TRadioGroup* g);
int DrawRadioGroup(TRadioGroup* g);
TControl* HitRadioGroup(TRadioGroup* g, int mode, int x, int y);
void FreeRadioGroup(TRadioGroup* g);

// ---- windows -------------------------------------------------------------------------

TWindow* NewWindow(int x, int y, int w, int h, int modal, TCallback draw, TWindowCallback close);
void SetWindowOpenCallback(TWindow* w, TWindowCallback routine);
void SetWindowDrawCallback(TWindow* w, TCallback routine);
void SetWindowCloseCallback(TWindow* w, TWindowCallback routine);
void SetWindowAfterClose(TWindow* w, TCallback routine);
void SetWindowDefaultControl(TWindow* w, TControl* c);
void SetWindowEventHandler(TWindow* w, int type, void* routine);
void SetWindowPressHandler(TWindow* w, TControlCallback routine);
void SetWindowKeyHandler(TWindow* w, TCallback routine);
void SetWindowMoveHandler(TWindow* w, TCallback routine);
void SetWindowFlags(TWindow* w, uint32_t bits);
int TestWindowFlags(const TWindow* w, uint32_t bits);
void ToggleWindowFlags(TWindow* w, uint32_t bits);
void SetWindowColours(TWindow* w, int n);
void SetWindowFrameColours(TWindow* w, int inner, int middle, int outer);
int AddToWindow(TWindow* w, TControl* c);
void MoveWindow(TWindow* w, int x, int y);
void MoveWindowBy(TWindow* w, int dx, int dy);
int OpenWindow(TWindow* w);
// The windows open now, the first opened first; how many were written.
int GetOpenWindows(TWindow** out, int max);
int CloseWindow(TWindow* w);
void RedrawWindow(TWindow* w, int callDraw, int resave);
void ClearWindow(TWindow* w, int colour, int border);
void WindowText(TWindow* w, int x, int y, const char* text, int colour);
void WindowLine(TWindow* w, int x1, int y1, int x2, int y2, int colour);
void HideWindowControls(TWindow* w);
void FreeWindow(TWindow* w);
void DropWindow(TWindow* w);
TControl* HitWindow(TWindow* w, int mode, int x, int y);

// ---- cursors ---------------------------------------------------------------------------

void SetSoftwareCursor(int n);
void HideCursor();
void ShowCursor();
void MoveCursor(int x, int y);
void SetCursorShape(int n);
void SetDefaultCursor(int n);
void SetCursorColours(int foreground, int background);
TCursorFrame* NewCursorFrame(int w, int h);
int DefineCursorSet(int n, int hotX, int hotY, int frameCount, TCursorFrame* first);
int SetCursorSetFrame(int n, int i, TCursorFrame* frame);
void DrawCursorFrame(TCursorFrame* f, int x, int y);
void MoveCursorFrame(TCursorFrame* f, int x, int y);
void EraseCursorFrame(TCursorFrame* f);
void ClearCursorSets();
void FreeCursorSets();
void StepCursorAnimation();
TCursorFrame* CurrentCursorFrame(); // null when no sprite set is defined
