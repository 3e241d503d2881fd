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

} // namespace controlcheck
