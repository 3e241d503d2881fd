// Hot spots, push buttons (also check boxes and radio buttons) and polygon
// buttons.
#include <cstdlib>

#include "engine/VEXILGUI.h"
#include "engine/guiprivate.h"
#include "engine/INTRFAC5.h"
#include "engine/lowlevel.h"

// ---- shared ----------------------------------------------------------------------

bool HitBox(const TControl* c, int size, int x, int y)
{
    // A box of the hit size centred on the point against (x, y)-(x+w, y+h).
    int bx = x - size / 2, by = y - size / 2;
    // Edges at X + W and Y + H count as outside. For example, with X 0, W 10 and size 1, a point
    // at x 10 misses, while size 5 at x 11 gives a box from 9 to 14 and hits. A larger HitSize
    // lets points just outside the control count.
    return bx < c->X + c->W && bx + size > c->X && by < c->Y + c->H && by + size > c->Y;
}

int PollGuiEvent()
{
    TMwEvent ev;
    // With no event waiting, GUI_Event keeps the last event stored.
    if (!GetEvent(0, &ev)) return 0;
    GUI_Event = ev;
    return 1;
}

void WaitForRelease(bool idle)
{
    // GUI_Event is never cleared, so this returns at once when the last stored event already has
    // the button-up bit.
    while (!(GUI_Event.Type & MW_EVENT_BUTTON_UP)) {
        if (idle) RunIdleTasks();
        PollGuiEvent(); // an empty poll lets time pass
    }
}

static void FreeTexts(TControlText* t)
{
    FreeMemory(t->Text);
    FreeMemory(t->SelectedText);
    // The pointers are cleared after freeing so they do not refer to released memory.
    t->Text = t->SelectedText = nullptr;
}

static void InitHead(TControl* c, uint8_t kind, int state, int x, int y, int w, int h)
{
    // Every control starts unparented, linked to the screen, with index -1 and no flags; grouping
    // code sets these later.
    c->Kind = kind;
    c->Parent = nullptr;
    c->ParentLink = LINK_SCREEN;
    c->Index = -1;
    c->State = static_cast<uint8_t>(state);
    c->Spare = 0;
    c->Flags = 0;
    c->X = x;
    c->Y = y;
    c->W = w;
    c->H = h;
}

void InitControlHead(TControl* c, uint8_t kind, int state, int x, int y, int w, int h)
{
    InitHead(c, kind, state, x, y, w, h);
}

// Captures the rectangle (the control's own when x1 is -1) and files it in
// the archive; returns the size mismatch bits.
TRleImage* CaptureForControl(TControl* c, int* x1, int* y1, int* x2, int* y2, int transparent, int* bits)
{
    // x1 of -1 selects the control's own rectangle, and the other three coordinates are then
    // replaced whatever was passed.
    if (*x1 == -1) {
        *x1 = c->X;
        *y1 = c->Y;
        *x2 = c->X + c->W;
        *y2 = c->Y + c->H;
    }
    *bits = 0;
    // Bit 1 marks a width that differs from the control's and bit 2 a height; for example, W 40
    // captured from x 0 to 50 sets bit 1. Callers add bit 4 when they do not keep the image.
    if (*x2 - *x1 != c->W) *bits |= 1;
    if (*y2 - *y1 != c->H) *bits |= 2;
    // A captured image is added to the archive as well as returned.
    TRleImage* img = CaptureRleImage(*x1, *y1, *x2, *y2, transparent);
    if (img) AppendArchiveImage(img);
    return img;
}

static void StoreImage(TRleImage** slot, TRleImage* img)
{
    // Storing the same image again does not free it.
    if (*slot != img) FreeImage(*slot);
    *slot = img;
}

// ---- hot spots -----------------------------------------------------------------------

THotSpot* NewHotSpot(int state, int x, int y, int w, int h, TCallback callback)
{
    // calloc leaves the images, the saved-under area and the texts null.
    auto* hs = static_cast<THotSpot*>(std::calloc(1, sizeof(THotSpot)));
    if (!hs) return nullptr;
    InitHead(&hs->Head, CTL_HOTSPOT, state, x, y, w, h);
    // A hit size of 1 tests a single point.
    hs->HitSize = 1;
    hs->Callback = callback;
    // Each New call takes from GUI_ControlPool, and the matching Free call gives back.
    PoolTake(GUI_ControlPool);
    return hs;
}

void SetHotSpotSaveUnder(THotSpot* h)
{
    if (h) h->Head.Flags |= CF_SAVEUNDER;
}

int SetHotSpotState(THotSpot* h, int state) { return SetControlState(reinterpret_cast<TControl*>(h), state); }
int GetHotSpotState(const THotSpot* h) { return GetControlState(reinterpret_cast<const TControl*>(h)); }

void CallHotSpot(THotSpot* h)
{
    if (h && h->Callback) h->Callback();
}

THotSpot* HitHotSpot(THotSpot* h, int mode, int x, int y)
{
    // Hot spots answer only the hover pass, mode 0. The callback runs as soon as the point is
    // inside, and hidden hot spots never hit.
    if (!h || mode != 0 || GetControlState(&h->Head) == CS_HIDDEN) return nullptr;
    if (!HitBox(&h->Head, h->HitSize, x, y)) return nullptr;
    if (h->Callback) h->Callback();
    return h;
}

void SaveUnderHotSpot(THotSpot* h)
{
    if (!h) return;
    // The previous save is dropped first. A new one is made only for a selected hot spot with an
    // image, so in any other state Restore does nothing.
    FreeScreenArea(h->SavedUnder);
    h->SavedUnder = nullptr;
    h->SavedImage = nullptr;
    if (h->Head.State == CS_SELECTED && h->Image) {
        h->SavedUnder = SaveUnderImage(h->Image, h->Head.X, h->Head.Y);
        h->SavedImage = h->Image;
    }
}

void RestoreUnderHotSpot(THotSpot* h)
{
    if (h && h->SavedUnder && h->SavedImage)
        RestoreUnderImage(h->SavedImage, h->Head.X, h->Head.Y, h->SavedUnder);
}

void DrawHotSpot(THotSpot* h)
{
    // States at or below CS_INVISIBLE draw nothing. The cursor is hidden and the pen state saved
    // for the drawing, and both are restored afterwards.
    if (!h || GetControlState(&h->Head) <= CS_INVISIBLE) return;
    TracePrint(300, 445, "HOT_PLOT1", 0);
    TMwPortState saved;
    MW_SavePortState(&saved);
    HideCursor();
    TracePrint(300, 445, "HOT_PLOT2", 0);
    if (h->Image) {
        if (h->Head.Flags & CF_SAVEUNDER) {
            TracePrint(300, 445, "HOT_PLOT3", 0);
            // The background under the previous drawing is put back before saving under the new
            // one, so the next draw can undo this one.
            RestoreUnderHotSpot(h);
            SaveUnderHotSpot(h);
        }
        TracePrint(300, 445, "HOT_PLOT4", 0);
        DrawRleImage(h->Image, h->Head.X, h->Head.Y);
    } else {
        TracePrint(300, 445, "HOT_PLOT5", 0);
        MW_PenColor(static_cast<uint8_t>(GUI_FrameColour));
        MW_PenDash(4);
        MW_FrameRect(h->Head.X, h->Head.Y, h->Head.X + h->Head.W - 1, h->Head.Y + h->Head.H - 1);
        // The dash is reset so later drawing is solid.
        MW_PenDash(0);
    }
    ShowCursor();
    MW_RestorePortState(&saved);
    TracePrint(300, 445, "HOT_PLOT6", 0);
}

int CaptureHotSpotImage(THotSpot* h, int x1, int y1, int x2, int y2, int state, int transparent)
{
    if (!h) return -1;
    int bits;
    TRleImage* img = CaptureForControl(&h->Head, &x1, &y1, &x2, &y2, transparent, &bits);
    // A hot spot keeps only its selected image. A capture for any other state is freed and bit 4
    // is set.
    if (state == CS_SELECTED) StoreImage(&h->Image, img);
    else {
        bits |= 4;
        FreeImage(img);
    }
    return bits;
}

void ReleaseSaveUnder(TControl* c)
{
    if (!c) return;
    uint8_t** saved = nullptr;
    TRleImage** image = nullptr;
    // Only hot spots, push-style buttons and spin arrows have a saved area. The area is freed
    // without being put back on screen.
    switch (c->Kind) {
    case CTL_HOTSPOT:
        saved = &reinterpret_cast<THotSpot*>(c)->SavedUnder;
        image = &reinterpret_cast<THotSpot*>(c)->SavedImage;
        break;
    case CTL_BUTTON:
    case CTL_CHECKBOX:
    case CTL_RADIO:
        saved = &reinterpret_cast<TPushButton*>(c)->SavedUnder;
        image = &reinterpret_cast<TPushButton*>(c)->SavedImage;
        break;
    case CTL_SPIN:
        saved = &reinterpret_cast<TSpinArrows*>(c)->SavedUnder;
        image = &reinterpret_cast<TSpinArrows*>(c)->SavedImage;
        break;
    default: return;
    }
    FreeScreenArea(*saved);
    *saved = nullptr;
    *image = nullptr;
}

int FreeHotSpot(THotSpot* h)
{
    if (!h) return -1;
    // The hover pointer is cleared so it never refers to a freed control.
    if (GUI_HoverControl == &h->Head) GUI_HoverControl = nullptr;
    FreeScreenArea(h->SavedUnder);
    FreeImage(h->Image);
    FreeTexts(&h->Text);
    PoolGive(GUI_ControlPool);
    FreeMemory(h);
    return 0;
}

// ---- push buttons -------------------------------------------------------------------------

TPushButton* NewPushButton(int state, int x, int y, int w, int h, TRleImage* normal, TRleImage* selected,
                           TControlCallback click)
{
    auto* b = static_cast<TPushButton*>(std::calloc(1, sizeof(TPushButton)));
    if (!b) return nullptr;
    InitHead(&b->Head, CTL_BUTTON, state, x, y, w, h);
    b->NormalImage = normal;
    b->SelectedImage = selected;
    b->HitSize = 1;
    b->ClickCallback = click;
    // Values all start at -1; the hover image is null from calloc.
    for (auto& v : b->Values) v = -1;
    PoolTake(GUI_ControlPool);
    return b;
}

void SetButtonCallbacks(TPushButton* b, TControlCallback click, TCallback hover)
{
    if (!b) return;
    b->ClickCallback = click;
    b->HoverCallback = hover;
}

void SetButtonImages(TPushButton* b, TRleImage* normal, TRleImage* hover, TRleImage* selected)
{
    if (!b) return;
    // The saved area matches the old image's shape, so it goes before the images change. The old
    // images are not freed here.
    ReleaseSaveUnder(&b->Head);
    b->NormalImage = normal;
    b->HoverImage = hover;
    b->SelectedImage = selected;
    b->Head.Flags |= CF_IMAGES;
}

void SetButtonSaveUnder(TPushButton* b)
{
    if (b) b->Head.Flags |= CF_SAVEUNDER;
}

int SetButtonState(TPushButton* b, int state) { return SetControlState(reinterpret_cast<TControl*>(b), state); }
int GetButtonState(const TPushButton* b) { return GetControlState(reinterpret_cast<const TControl*>(b)); }

static TRleImage* ButtonImageFor(const TPushButton* b, int state)
{
    // An inert button shows its normal image; states without a case get null and fall back to
    // drawn boxes.
    switch (state) {
    case CS_INERT:
    case CS_NORMAL: return b->NormalImage;
    case CS_HOVER: return b->HoverImage;
    case CS_SELECTED: return b->SelectedImage;
    default: return nullptr;
    }
}

void SaveUnderButton(TPushButton* b)
{
    if (!b) return;
    FreeScreenArea(b->SavedUnder);
    b->SavedUnder = nullptr;
    b->SavedImage = nullptr;
    int s = b->Head.State;
    // Only normal, hover and selected buttons with an image for that state get a saved area.
    TRleImage* img = (s == CS_NORMAL || s == CS_HOVER || s == CS_SELECTED) ? ButtonImageFor(b, s) : nullptr;
    if (img) {
        b->SavedUnder = SaveUnderImage(img, b->Head.X, b->Head.Y);
        b->SavedImage = img;
    }
}

void RestoreUnderButton(TPushButton* b)
{
    if (b && b->SavedUnder && b->SavedImage) RestoreUnderImage(b->SavedImage, b->Head.X, b->Head.Y, b->SavedUnder);
}

void DropButtonSaveUnder(TPushButton* b)
{
    ReleaseSaveUnder(reinterpret_cast<TControl*>(b));
}

void FrameButton(TPushButton* b, int colour)
{
    // Buttons with a selected image show selection through that image, so only image-less buttons
    // get this frame in the given colour.
    if (!b || b->SelectedImage) return;
    TMwPortState saved;
    MW_SavePortState(&saved);
    HideCursor();
    MW_PenColor(static_cast<uint8_t>(colour));
    MW_FrameRect(b->Head.X, b->Head.Y, b->Head.X + b->Head.W - 1, b->Head.Y + b->Head.H - 1);
    ShowCursor();
    MW_RestorePortState(&saved);
}

int DrawButton(TPushButton* b)
{
    if (!b) return -1;
    int state = GetControlState(&b->Head);
    // States below CS_INERT are not drawn and return -1.
    if (state < CS_INERT) return -1;
    TMwPortState saved;
    MW_SavePortState(&saved);
    HideCursor();
    const int x = b->Head.X, y = b->Head.Y, w = b->Head.W, h = b->Head.H;
    if (TRleImage* img = ButtonImageFor(b, state)) {
        if (b->Head.Flags & CF_SAVEUNDER) {
            RestoreUnderButton(b);
            SaveUnderButton(b);
        }
        DrawRleImage(img, x, y);
    } else {
        MW_PenColor(static_cast<uint8_t>(GUI_FillColour));
        MW_PaintRect(x, y, x + w - 1, y + h - 1);
        MW_PenColor(static_cast<uint8_t>(GUI_FrameColour));
        MW_FrameRect(x, y, x + w - 1, y + h - 1);
        // Without images, a selected radio button gets an inner square inset by 2; for example, a
        // 10-pixel-wide box is marked from x + 2 to x + 8. A selected check box gets a cross from
        // corner to corner.
        if (state == CS_SELECTED && b->Head.Kind == CTL_RADIO) {
            MW_PenColor(static_cast<uint8_t>(GUI_MarkColour));
            MW_PaintRect(x + 2, y + 2, x + w - 2, y + h - 2);
        } else if (state == CS_SELECTED && b->Head.Kind == CTL_CHECKBOX) {
            MW_PenColor(static_cast<uint8_t>(GUI_MarkColour));
            MW_MoveTo(x + 1, y + 1);
            MW_LineTo(x + w - 2, y + h - 2);
            MW_MoveTo(x + w - 2, y + 1);
            MW_LineTo(x + 1, y + h - 2);
        }
    }
    ShowCursor();
    MW_RestorePortState(&saved);
    return 0;
}

int CaptureButtonImage(TPushButton* b, int x1, int y1, int x2, int y2, int state, int transparent)
{
    if (!b) return -1;
    int bits;
    TRleImage* img = CaptureForControl(&b->Head, &x1, &y1, &x2, &y2, transparent, &bits);
    // Only normal, hover and selected images are kept. Any other state frees the capture and sets
    // bit 4.
    switch (state) {
    case CS_NORMAL: StoreImage(&b->NormalImage, img); break;
    case CS_HOVER: StoreImage(&b->HoverImage, img); break;
    case CS_SELECTED: StoreImage(&b->SelectedImage, img); break;
    default:
        bits |= 4;
        FreeImage(img);
        break;
    }
    return bits;
}

int ClickButton(TPushButton* b)
{
    if (!b) return -1;
    if (b->ClickCallback) b->ClickCallback(&b->Head);
    return 0;
}

static TControl* ClickResultOr(TControl* c)
{
    // A callback may set GUI_ClickResult to change which control the hit reports. It is consumed
    // on reading, so it applies to one hit only.
    if (GUI_ClickResult) {
        TControl* r = GUI_ClickResult;
        GUI_ClickResult = nullptr;
        return r;
    }
    return c;
}

TControl* HitButton(TPushButton* b, int mode, int x, int y)
{
    if (!b) return nullptr;
    int eff = GetControlState(&b->Head);
    // Hidden and inert buttons are never hit. A hit records the pressed control before anything
    // else runs.
    if (eff == CS_HIDDEN || eff == CS_INERT) return nullptr;
    if (!HitBox(&b->Head, b->HitSize, x, y)) return nullptr;
    GUI_PressedControl = &b->Head;
    // Mode 0 is the hover pass: only the hover callback runs, and the button is not pressed.
    if (mode == 0) {
        if (b->HoverCallback) b->HoverCallback();
        return ClickResultOr(&b->Head);
    }
    switch (b->Head.Kind) {
    case CTL_CHECKBOX:
        HideCursor();
        // A check box toggles through its parent group before the button is released, and idle
        // tasks do not run while it is held.
        ToggleCheckBox(static_cast<TCheckGroup*>(b->Head.Parent), b);
        WaitForRelease(false);
        ShowCursor();
        ClickButton(b);
        break;
    case CTL_RADIO:
        HideCursor();
        // A radio button is selected through its group at once. While it is held, idle tasks keep
        // running.
        SelectRadioButton(static_cast<TRadioGroup*>(b->Head.Parent), b);
        if (GUI_RadioHoverOnPress) SetHoverControl(&b->Head, CS_SELECTED, CS_HOVER);
        WaitForRelease(true);
        ShowCursor();
        ClickButton(b);
        break;
    default: {
        int d = eff;
        // A plain button is drawn selected while held, then redrawn in its earlier state unless
        // CF_STAYDOWN keeps it down. In every branch the click callback runs only after release.
        if (d > 1) DrawControl(&b->Head, CS_SELECTED);
        WaitForRelease(true);
        if (!(b->Head.Flags & CF_STAYDOWN) && d > 1) DrawControl(&b->Head, d);
        ClickButton(b);
        break;
    }
    }
    return ClickResultOr(&b->Head);
}

int FreeButton(TPushButton* b)
{
    if (!b) return -1;
    if (GUI_HoverControl == &b->Head) GUI_HoverControl = nullptr;
    ForgetButtonLabel(b);
    // Screens save under some controls without the flag, so it is not asked.
    FreeScreenArea(b->SavedUnder);
    // One image may serve several states; free each only once.
    TRleImage* imgs[3] = {b->NormalImage, b->HoverImage, b->SelectedImage};
    for (int i = 0; i < 3; ++i) {
        bool seen = false;
        // For example, when the normal and hover images are the same pointer, it is freed at the
        // first index and skipped at the second.
        for (int j = 0; j < i; ++j) seen = seen || imgs[j] == imgs[i];
        if (!seen) FreeImage(imgs[i]);
    }
    FreeTexts(&b->Text);
    PoolGive(GUI_ControlPool);
    FreeMemory(b);
    return 0;
}

// ---- polygon buttons -------------------------------------------------------------------------

TPolygonButton* NewPolygonButton(int state, int x, int y, int w, int h, int n, TRleImage* normal,
                                 TRleImage* selected, TControlCallback click)
{
    // A polygon needs at least one vertex. The vertices start zeroed, and if their allocation
    // fails the button is freed as well.
    if (n < 1) return nullptr;
    auto* p = static_cast<TPolygonButton*>(std::calloc(1, sizeof(TPolygonButton)));
    if (!p) return nullptr;
    p->Vertices = static_cast<TMwPoint*>(std::calloc(static_cast<size_t>(n), sizeof(TMwPoint)));
    if (!p->Vertices) {
        std::free(p);
        return nullptr;
    }
    InitHead(&p->Head, CTL_POLYGON, state, x, y, w, h);
    p->Poly.First = 0;
    p->Poly.Last = static_cast<int16_t>(n - 1);
    // The bounds are inclusive, running from (x, y) to (x + w - 1, y + h - 1).
    p->Poly.Bounds = TMwRect{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + w - 1),
                             static_cast<int16_t>(y + h - 1)};
    p->NormalImage = normal;
    p->SelectedImage = selected;
    p->HitSize = 1;
    p->ClickCallback = click;
    for (auto& v : p->Values) v = -1;
    PoolTake(GUI_ControlPool);
    return p;
}

int SetPolygonVertex(TPolygonButton* p, int i, int vx, int vy)
{
    if (!p || i < 0 || i > p->Poly.Last) return 0;
    // Coordinates are given relative to the control and stored absolute. For example, with the
    // control at (100, 50), vertex (10, 5) is stored as (110, 55); moving the control later does
    // not move them. An index outside 0..Last returns 0.
    p->Vertices[i].X = static_cast<int16_t>(vx + p->Head.X);
    p->Vertices[i].Y = static_cast<int16_t>(vy + p->Head.Y);
    return 1;
}

void SetPolygonCallbacks(TPolygonButton* p, TControlCallback click, TCallback hover)
{
    if (!p) return;
    p->ClickCallback = click;
    p->HoverCallback = hover;
}

int SetPolygonState(TPolygonButton* p, int state) { return SetControlState(reinterpret_cast<TControl*>(p), state); }
// This returns the raw State field rather than going through GetControlState as the other getters
// do.
int GetPolygonState(const TPolygonButton* p) { return p ? p->Head.State : -1; }

int DrawPolygonButton(TPolygonButton* p)
{
    if (!p || p->Head.State < CS_INERT) return -1;
    HideCursor();
    TRleImage* img = nullptr;
    switch (p->Head.State) {
    case CS_INERT:
    case CS_NORMAL: img = p->NormalImage; break;
    case CS_HOVER: img = p->HoverImage; break;
    case CS_SELECTED: img = p->SelectedImage; break;
    default: break;
    }
    // An image is drawn at the control's corner. Without one, the polygon is filled and framed,
    // and the pen state is saved only for that branch.
    if (img) {
        DrawRleImage(img, p->Head.X, p->Head.Y);
    } else {
        TMwPortState saved;
        MW_SavePortState(&saved);
        MW_PenColor(static_cast<uint8_t>(GUI_FillColour));
        MW_PaintPolygons(1, &p->Poly, p->Vertices);
        MW_PenColor(static_cast<uint8_t>(GUI_FrameColour));
        MW_FramePolygons(1, &p->Poly, p->Vertices);
        MW_RestorePortState(&saved);
    }
    ShowCursor();
    return 0;
}

int CapturePolygonImage(TPolygonButton* p, int x1, int y1, int x2, int y2, int state, int transparent)
{
    if (!p) return -1;
    int bits;
    TRleImage* img = CaptureForControl(&p->Head, &x1, &y1, &x2, &y2, transparent, &bits);
    switch (state) {
    case CS_NORMAL: StoreImage(&p->NormalImage, img); break;
    case CS_HOVER: StoreImage(&p->HoverImage, img); break;
    case CS_SELECTED: StoreImage(&p->SelectedImage, img); break;
    default:
        bits |= 4;
        FreeImage(img);
        break;
    }
    return bits;
}

int ClickPolygonButton(TPolygonButton* p)
{
    if (!p) return -1;
    if (p->ClickCallback) p->ClickCallback(&p->Head);
    return 0;
}

TControl* HitPolygonButton(TPolygonButton* p, int mode, int x, int y)
{
    if (!p || p->Head.State == CS_HIDDEN || p->Head.State == CS_INERT) return nullptr;
    int s = p->HitSize;
    // The hit box is centred on the point; for example, size 1 at (20, 30) gives 20,30 to 21,31.
    // It is tested against the polygon's outline.
    TMwRect box{static_cast<int16_t>(x - s / 2), static_cast<int16_t>(y - s / 2),
                static_cast<int16_t>(x - s / 2 + s), static_cast<int16_t>(y - s / 2 + s)};
    if (!MW_HitPolyline(1, &p->Poly, p->Vertices, &box)) return nullptr;
    GUI_PressedControl = &p->Head;
    if (mode == 0) {
        if (p->HoverCallback) p->HoverCallback();
        return &p->Head;
    }
    int before = p->Head.State;
    // While held, a visible button shows selected. The click callback runs after release, and then
    // the earlier state is restored and drawn.
    if (p->Head.State > CS_INVISIBLE) p->Head.State = CS_SELECTED;
    DrawPolygonButton(p);
    WaitForRelease(false);
    ClickPolygonButton(p);
    if (p->Head.State > CS_INVISIBLE) p->Head.State = static_cast<uint8_t>(before);
    DrawPolygonButton(p);
    return &p->Head;
}

int FreePolygonButton(TPolygonButton* p)
{
    if (!p) return -1;
    if (GUI_HoverControl == &p->Head) GUI_HoverControl = nullptr;
    // Shared images are freed once, as in FreeButton. Polygon buttons keep no saved area, so only
    // the images, the texts and the vertices are released.
    TRleImage* imgs[3] = {p->NormalImage, p->HoverImage, p->SelectedImage};
    for (int i = 0; i < 3; ++i) {
        bool seen = false;
        for (int j = 0; j < i; ++j) seen = seen || imgs[j] == imgs[i];
        if (!seen) FreeImage(imgs[i]);
    }
    FreeTexts(&p->Text);
    FreeMemory(p->Vertices);
    PoolGive(GUI_ControlPool);
    FreeMemory(p);
    return 0;
}
