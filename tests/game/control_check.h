// A look at every control a screen shows: each drawn button, radio and check
// box, spin arrows and picture hot spot of the current screen and of every
// open window must have a picture for the state it is in, and where nothing
// lies over it its rectangle on the screen must not be one plain colour or
// only the toolkit's stand-in colours (the framed box, the mark, the fill)
// that a control without a picture gets. No drawn control may lie under
// another drawn after it (a later control of its screen or window, or the
// edge of a window opened over it), and no open window may run past the
// screen.
#pragma once
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "advisors/ADVISOR1.h"
#include "engine/VEXILGUI.h"
#include "game/SYSTEM1.h"
#include "game/debugmenu.h"
#include "game/gameover.h"
#include "game/login.h"
#include "game/startmenu.h"
#include "platform/framebuf.h"
#include "sectors/AIDBOX.h"
#include "sectors/MAPVIEW1.h"
#include "sectors/VORTEX1.h"
#include "sectors/WARROOM.h"
#include "sectors/sectorbar.h"
#include "shell/msgbox.h"
#include "sim/CRISIS.h"
#include "traitor/VRELL.h"
#include "traitor/investigate.h"

namespace controlcheck {

struct TSeen {
    TControl* Control;
    TWindow* Window;    // the open window it sits in, null on the screen itself
    TControl* Group;    // the radio or check group it is a member of, or null
};

inline bool Overlap(const TControl* a, const TControl* b)
{
    return a->X < b->X + b->W && b->X < a->X + a->W && a->Y < b->Y + b->H && b->Y < a->Y + a->H;
}

inline bool Inside(const TControl* a, const TControl* b)
{
    return a->X >= b->X && a->Y >= b->Y && a->X + a->W <= b->X + b->W && a->Y + a->H <= b->Y + b->H;
}

inline bool OffScreen(const TControl* c)
{
    return c->X < 0 || c->Y < 0 || c->X + c->W > MW_SCREEN_W || c->Y + c->H > MW_SCREEN_H;
}

inline std::string Describe(TControl* c)
{
    TControlText* t = ControlTextPart(c);
    std::string help = t && t->Text ? t->Text : "";
    char where[96];
    std::snprintf(where, sizeof where, " at (%d, %d) %d x %d, kind %d, state %d", int(c->X), int(c->Y), int(c->W),
                  int(c->H), int(c->Kind), int(c->State));
    return "\"" + help + "\"" + where;
}

class TWalk {
public:
    std::vector<TSeen> Controls;
    std::vector<TWindow*> OpenWindows;

    void Screen(TScreen* s)
    {
        if (!s) return;
        for (int i = 0; i < s->ControlCount && i < SCREEN_MAX_CONTROLS; ++i) Add(s->Controls[i], nullptr, nullptr);
        for (int i = 0; i < s->ZoneCount && i < SCREEN_MAX_ZONES; ++i)
            Add(reinterpret_cast<TControl*>(s->Zones[i]), nullptr, nullptr);
    }
    // A window that no screen holds (the modal ones); nothing when closed.
    void Window(TWindow* w)
    {
        if (w && !seenWindows_.count(w)) Add(&w->Head, nullptr, nullptr);
    }

private:
    std::set<TWindow*> seenWindows_;
    std::set<TControl*> seen_;

    void Add(TControl* c, TWindow* in, TControl* group)
    {
        if (!c || seen_.count(c)) return;
        seen_.insert(c);
        switch (c->Kind) {
        case CTL_WINDOW:
        case CTL_MODAL: {
            TWindow* w = reinterpret_cast<TWindow*>(c);
            seenWindows_.insert(w);
            if (w->OpenCount == 0 || GetControlState(c) == CS_HIDDEN) return;
            OpenWindows.push_back(w);
            if (w->Controls)
                for (int i = 0; i < w->Controls->Head.X && i < LIST_MAX_MEMBERS; ++i)
                    Add(w->Controls->Members[i], w, nullptr);
            return;
        }
        case CTL_LIST: {
            TControlList* l = reinterpret_cast<TControlList*>(c);
            for (int i = 0; i < l->Head.X && i < LIST_MAX_MEMBERS; ++i) Add(l->Members[i], in, nullptr);
            return;
        }
        case CTL_RADIOGROUP:
        case CTL_CHECKGROUP: {
            // Both keep their members in the same place.
            TRadioGroup* g = reinterpret_cast<TRadioGroup*>(c);
            for (int i = 0; i < g->Head.X && i < GROUP_MAX_MEMBERS; ++i) Add(&g->Members[i]->Head, in, c);
            return;
        }
        default: Controls.push_back({c, in, group});
        }
    }
};

// The picture the control shows in its state; false for a kind that has
// none to show.
inline bool HasPicture(TControl* c, int state, bool* pictured)
{
    switch (c->Kind) {
    case CTL_BUTTON:
    case CTL_CHECKBOX:
    case CTL_RADIO: {
        TPushButton* b = reinterpret_cast<TPushButton*>(c);
        *pictured = (state == CS_HOVER ? b->HoverImage : state == CS_SELECTED ? b->SelectedImage : b->NormalImage);
        return true;
    }
    case CTL_SPIN: {
        TSpinArrows* s = reinterpret_cast<TSpinArrows*>(c);
        *pictured = s->NormalImage && s->UpPressedImage && s->UpHoverImage && s->DownPressedImage && s->DownHoverImage;
        return true;
    }
    case CTL_HOTSPOT: *pictured = reinterpret_cast<THotSpot*>(c)->Image; return true;
    case CTL_POLYGON: {
        TPolygonButton* p = reinterpret_cast<TPolygonButton*>(c);
        *pictured = p->NormalImage;
        return true;
    }
    default: return false;
    }
}

// The faults of the frame on show: one line each.
inline std::vector<std::string> Faults(const std::string& shot)
{
    TWalk walk;
    if (GUI_ScreenStack && GUI_ScreenStack->Current >= 0 && GUI_ScreenStack->Current < GUI_ScreenStack->Count)
        walk.Screen(GUI_ScreenStack->Screens[GUI_ScreenStack->Current]);
    // Windows that sit on no screen, and those of other screens opened over
    // this one.
    for (int i = 0; GUI_ScreenStack && i < GUI_ScreenStack->Count; ++i) {
        TScreen* s = GUI_ScreenStack->Screens[i];
        for (int k = 0; s && k < s->ControlCount && k < SCREEN_MAX_CONTROLS; ++k)
            if (s->Controls[k] && (s->Controls[k]->Kind == CTL_WINDOW || s->Controls[k]->Kind == CTL_MODAL))
                walk.Window(reinterpret_cast<TWindow*>(s->Controls[k]));
    }
    for (TWindow* w : {DEV_EntryWindow, LOGIN_Window, SYSTEM_SlotWindow, GAMEOVER_ProfileWindow,
                       GAMEOVER_NewWorldWindow, START_LevelWindow, MAP_StatsWindow, VORTEX_DetailsWindow,
                       VORTEX_HistoryWindow, AIDBOX_AidWindow, AIDBOX_ActionDialog, WAR_TroopWindow, WAR_ReportWindow,
                       VORTEX_VirtualHostWindow, VORTEX_InvestigationWindow, VORTEX_EvidenceWindow,
                       VORTEX_SuspectWindow, VORTEX_ConfirmWindow, VORTEX_NoticeWindow, INV_TracerMenuWindow,
                       INV_SurveillanceWindow, VRELL_DebugDialog, ADV_MenuWindow, ADV_StaffReportWindow,
                       ADV_HotSpotWindow, VORTEX_CrisisWindows.Option, VORTEX_CrisisWindows.Foreign,
                       VORTEX_CrisisWindows.Own})
        walk.Window(w);

    std::vector<std::string> faults;
    if (std::getenv("VV_CONTROL_CENSUS"))
        for (TWindow* w : walk.OpenWindows) faults.push_back(shot + ": open window" + Describe(&w->Head));
    for (TWindow* w : walk.OpenWindows)
        if (OffScreen(&w->Head)) faults.push_back(shot + ": window" + Describe(&w->Head) + " runs past the screen");
    // The drawn controls, in the order they are drawn: a screen's before
    // any open window, a window's own after the window.
    std::vector<size_t> drawn;
    for (size_t i = 0; i < walk.Controls.size(); ++i) {
        bool pictured = false;
        const int state = GetControlState(walk.Controls[i].Control);
        if (state >= CS_INERT && HasPicture(walk.Controls[i].Control, state, &pictured)) drawn.push_back(i);
    }
    auto layer = [&](TWindow* w) {
        if (!w) return 0;
        auto at = std::find(walk.OpenWindows.begin(), walk.OpenWindows.end(), w);
        return 1 + int(at - walk.OpenWindows.begin());
    };
    for (size_t a = 0; a < drawn.size(); ++a) {
        const TSeen& under = walk.Controls[drawn[a]];
        // The members of one group are drawn as one cluster.
        for (size_t b = a + 1; b < drawn.size(); ++b) {
            const TSeen& over = walk.Controls[drawn[b]];
            if (over.Window == under.Window && !(under.Group && over.Group == under.Group) &&
                Overlap(under.Control, over.Control))
                faults.push_back(shot + ": " + Describe(under.Control) + " lies under " + Describe(over.Control));
        }
        // A window opened over a control hides all of it (what it is for) or
        // none; a hot zone's picture is a strip of the screen a window may
        // reach into.
        if (under.Control->Kind == CTL_HOTSPOT) continue;
        for (TWindow* w : walk.OpenWindows)
            if (layer(w) > layer(under.Window) && Overlap(under.Control, &w->Head) && !Inside(under.Control, &w->Head))
                faults.push_back(shot + ": " + Describe(under.Control) + " lies partly under the window" +
                                 Describe(&w->Head));
    }
    for (const TSeen& seen : walk.Controls) {
        TControl* c = seen.Control;
        const int state = GetControlState(c);
        if (state < CS_INERT) continue;
        bool pictured = false;
        if (!HasPicture(c, state, &pictured)) continue;
        if (!pictured) {
            faults.push_back(shot + ": " + Describe(c) + " has no picture");
            continue;
        }
        // A control whose pictures were given is lit under the pointer.
        if (c->Kind != CTL_HOTSPOT && !(c->Flags & CF_IMAGES))
            faults.push_back(shot + ": " + Describe(c) + " is never lit under the pointer");
        // What lies under another open window is not looked at.
        bool covered = false;
        for (TWindow* w : walk.OpenWindows)
            if (w != seen.Window && Overlap(c, &w->Head)) covered = true;
        if (covered) continue;
        const int inset = c->W > 6 && c->H > 6 ? 2 : 0;
        const int x0 = std::max(0, c->X + inset), y0 = std::max(0, c->Y + inset);
        const int x1 = std::min(MW_SCREEN_W, c->X + c->W - inset), y1 = std::min(MW_SCREEN_H, c->Y + c->H - inset);
        std::set<int> colours;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) colours.insert(MW_ScreenPixels[y * MW_SCREEN_W + x]);
        if (colours.empty()) continue;
        bool standIn = true;
        for (int k : colours) standIn = standIn && (k == GUI_FillColour || k == GUI_FrameColour || k == GUI_MarkColour);
        if (colours.size() == 1)
            faults.push_back(shot + ": " + Describe(c) + " shows one colour, " + std::to_string(*colours.begin()));
        else if (standIn)
            faults.push_back(shot + ": " + Describe(c) + " shows only the stand-in colours of a control without a picture");
    }
    return faults;
}

// ---- texts in their boxes -----------------------------------------------------------

// Every string the game draws, as it is drawn (a text hook of the graphics
// kit): on the screen, one that starts inside an open window (the last
// opened that holds its first cell) lies inside that window's frame, and
// one that starts on a drawn button lies on it; a button's label face
// (drawn off the screen in the face's own size) keeps its letters inside
// the face's two-pixel bevel. Each fault is told once.
namespace textcheck {

struct TBox {
    int X0, Y0, X1, Y1; // edges inside
};
inline bool Within(const TBox& a, const TBox& b) { return a.X0 >= b.X0 && a.Y0 >= b.Y0 && a.X1 <= b.X1 && a.Y1 <= b.Y1; }
inline bool Holds(const TControl* c, int x, int y) { return x >= c->X && y >= c->Y && x < c->X + c->W && y < c->Y + c->H; }
inline std::string Show(const TBox& b)
{
    return "(" + std::to_string(b.X0) + ", " + std::to_string(b.Y0) + ")-(" + std::to_string(b.X1) + ", " +
           std::to_string(b.Y1) + ")";
}

// Inside a window's frame: the bevel's four lines or the plain frame's one
// (drawn one pixel in from the right and bottom edges, as the kit frames a
// rectangle); a window without a frame, its rectangle.
inline TBox Inside(const TWindow* w)
{
    const int x = w->Head.X, y = w->Head.Y, r = x + w->Head.W - 1, b = y + w->Head.H - 1;
    if (w->WinFlags & WIN_NOFRAME) return TBox{x, y, r, b};
    if (w->WinFlags & WIN_PLAINFRAME) return TBox{x + 1, y + 1, r - 2, b - 2};
    if (w->WinFlags & WIN_BEVEL) return TBox{x + 4, y + 4, r - 5, b - 5};
    return TBox{x, y, r, b};
}

inline std::set<std::string> g_faults;

// The one text the game itself draws into a frame, kept as it has it
// (docs/quirks.md): the office menu's "Staff Situation Analysis", 192
// pixels from x 35 of a window 230 wide. Counted, not told as a fault.
inline bool RecordedOverrun(const TWindow* in, const std::string& words)
{
    return in && in == ADV_MenuWindow && words == "Staff Situation Analysis";
}
inline int g_recordedOverruns = 0;

// What a string paints: with the fill pattern clear its letters' set
// pixels, read from the port's font (docs/font-format.md); otherwise its
// whole cells. Empty (X1 < X0) when it sets none.
inline TBox Painted(const TMwPort* port, const TMwRect* cells, const char* text, int length)
{
    const TBox whole{cells->Left, cells->Top, cells->Right - 1, cells->Bottom - 1};
    if (port->FillPattern != MW_PATTERN_CLEAR) return whole;
    const uint8_t* f = port->Font ? port->Font : MW_BuiltinFont;
    const int first = f[4], last = f[5], height = f[6], fallback = f[8];
    const uint8_t* widths = f + MW_FONT_HEADER_BYTES;
    TBox ink{whole.X1 + 1, whole.Y1 + 1, whole.X0 - 1, whole.Y0 - 1};
    int x = whole.X0;
    for (int i = 0; i < length; ++i) {
        int c = uint8_t(text[i]);
        if (c < first || c > last) c = fallback;
        size_t at = MW_FONT_HEADER_BYTES + size_t(last - first + 1);
        for (int k = first; k < c; ++k) at += size_t((widths[k - first] + 7) / 8) * size_t(height);
        const int w = widths[c - first], rowBytes = (w + 7) / 8;
        for (int r = 0; r < height; ++r)
            for (int col = 0; col < w; ++col)
                if ((f[at + size_t(r * rowBytes + (col >> 3))] >> (7 - (col & 7))) & 1) {
                    ink.X0 = std::min(ink.X0, x + col), ink.X1 = std::max(ink.X1, x + col);
                    ink.Y0 = std::min(ink.Y0, whole.Y0 + r), ink.Y1 = std::max(ink.Y1, whole.Y0 + r);
                }
        x += w;
    }
    return ink;
}

// A pushed button of a picture of its own on show, whose rectangle holds (x, y).
inline TControl* ButtonAt(const std::vector<TSeen>& seen, const TWindow* in, int x, int y)
{
    for (const TSeen& s : seen) {
        TControl* c = s.Control;
        if (s.Window != in || (c->Kind != CTL_BUTTON && c->Kind != CTL_CHECKBOX && c->Kind != CTL_RADIO)) continue;
        const int state = GetControlState(c);
        bool pictured = false;
        if (state < CS_NORMAL || !HasPicture(c, state, &pictured) || !pictured) continue;
        if (Holds(c, x, y)) return c;
    }
    return nullptr;
}

// The text hook. VV_TEXT_CENSUS=FILE lists every text the screen gets, with
// the window that holds it, in FILE (to look over what a run draws).
inline void Note(const TMwPort* port, const TMwRect* cells, const char* text, int length)
{
    if (!port || !cells || length <= 0) return;
    const std::string words(text, size_t(length));
    const TBox box = Painted(port, cells, text, length);
    if (box.X1 < box.X0) return;
    if (port != MW_ScreenPort()) {
        const TBox face{2, 2, port->Bitmap->Width - 3, port->Bitmap->Height - 3};
        if (!Within(box, face))
            g_faults.insert("label \"" + words + "\" at " + Show(box) + " runs past its face's bevel " + Show(face));
        return;
    }
    TWindow* open[32];
    const int n = GetOpenWindows(open, 32);
    TWindow* in = nullptr;
    for (int i = n - 1; i >= 0 && !in; --i)
        if (GetControlState(&open[i]->Head) != CS_HIDDEN && Holds(&open[i]->Head, box.X0, box.Y0)) in = open[i];
    TWalk walk;
    if (GUI_ScreenStack && GUI_ScreenStack->Current >= 0 && GUI_ScreenStack->Current < GUI_ScreenStack->Count)
        walk.Screen(GUI_ScreenStack->Screens[GUI_ScreenStack->Current]);
    if (in) walk.Window(in);
    if (std::getenv("VV_TEXT_CENSUS")) {
        static FILE* census = std::fopen(std::getenv("VV_TEXT_CENSUS"), "a");
        std::fprintf(census, "%s %s %s\n", in ? Describe(&in->Head).c_str() : "screen", Show(box).c_str(), words.c_str());
        std::fflush(census);
    }
    if (in && !Within(box, Inside(in)) && RecordedOverrun(in, words))
        ++g_recordedOverruns;
    else if (in && !Within(box, Inside(in)))
        g_faults.insert("\"" + words + "\" at " + Show(box) + " runs past the frame of the window" + Describe(&in->Head) +
                        ", inside " + Show(Inside(in)));
    if (TControl* b = ButtonAt(walk.Controls, in, box.X0, box.Y0)) {
        const TBox face{b->X, b->Y, b->X + b->W - 1, b->Y + b->H - 1};
        if (!Within(box, face)) g_faults.insert("\"" + words + "\" at " + Show(box) + " runs past the button" + Describe(b));
    }
}

// The faults told since the last call, one line each.
inline std::vector<std::string> Take(const std::string& shot)
{
    std::vector<std::string> out;
    for (const std::string& f : g_faults) out.push_back(shot + ": " + f);
    g_faults.clear();
    return out;
}

} // namespace textcheck

} // namespace controlcheck
