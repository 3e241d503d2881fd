// Controls, screens and dispatch, driven by scripted input through the
// toolkit's own hit tests and tracking loops.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/TEXTBOX.h"
#include "gui_fixture.h"

namespace {

int g_clicks = 0;
int g_hovers = 0;
int g_zoneA = 0, g_zoneB = 0;
int g_stateSeen = -1;
std::vector<uint32_t> g_stepTimes;

void CountClick(TControl*) { ++g_clicks; }
void CountHover() { ++g_hovers; }
void ZoneA() { ++g_zoneA; }
void ZoneB() { ++g_zoneB; }
void SeeState(TControl* c) { g_stateSeen = c->State; }
void StepTime() { g_stepTimes.push_back(SOSClock); }

// A one-colour opaque image of w x h, captured from a painted scratch area.
TRleImage* SolidImage(int w, int h, uint8_t colour)
{
    for (int y = 400; y < 400 + h; ++y)
        for (int x = 0; x < w; ++x) MW_ScreenPixels[y * MW_SCREEN_W + x] = colour;
    TRleImage* img = CaptureRleImage(0, 400, w, 400 + h, -1);
    for (int y = 400; y < 400 + h; ++y)
        for (int x = 0; x < w; ++x) MW_ScreenPixels[y * MW_SCREEN_W + x] = 0;
    return img;
}

class Controls : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        g_clicks = g_hovers = g_zoneA = g_zoneB = 0;
        g_stateSeen = -1;
        g_stepTimes.clear();
    }
};

TEST_F(Controls, CapacitiesOfScreensAndStack)
{
    TScreen* s = NewScreen();
    std::vector<THotSpot*> made;
    for (int i = 0; i < SCREEN_MAX_CONTROLS; ++i) {
        made.push_back(NewHotSpot(CS_INVISIBLE, i, 0, 1, 1, nullptr));
        ASSERT_EQ(AddScreenControl(s, &made.back()->Head), 0);
    }
    THotSpot* extra = NewHotSpot(CS_INVISIBLE, 0, 0, 1, 1, nullptr);
    EXPECT_EQ(AddScreenControl(s, &extra->Head), -1);
    EXPECT_EQ(s->ControlCount, SCREEN_MAX_CONTROLS);
    for (int i = 0; i < SCREEN_MAX_ZONES; ++i) ASSERT_EQ(AddScreenZone(s, NewHotSpot(CS_INVISIBLE, 0, 0, 1, 1, nullptr)), 0);
    EXPECT_EQ(AddScreenZone(s, extra), -1);
    EXPECT_EQ(s->ZoneCount, SCREEN_MAX_ZONES);
    EXPECT_EQ(FreeScreen(s), 0);
    FreeHotSpot(extra);
    std::free(s);

    // The stack starts with one screen; 15 in all.
    for (int i = 1; i < STACK_MAX_SCREENS; ++i) ASSERT_EQ(PushScreen(GUI_ScreenStack, NewScreen()), 0);
    TScreen* sixteenth = NewScreen();
    EXPECT_EQ(PushScreen(GUI_ScreenStack, sixteenth), -1);
    EXPECT_EQ(GetStackScreen(GUI_ScreenStack, STACK_MAX_SCREENS), nullptr);
    std::free(sixteenth);
}

TEST_F(Controls, FreeScreenStopsAtATextPane)
{
    TScreen* s = NewScreen();
    THotSpot* first = NewHotSpot(CS_INVISIBLE, 0, 0, 1, 1, nullptr);
    TTextPane* pane = NewTextPane(0, 0, 100, 50, "text", 4, 0);
    THotSpot* after = NewHotSpot(CS_INVISIBLE, 0, 0, 1, 1, nullptr);
    AddScreenControl(s, &first->Head);
    AddScreenControl(s, &pane->Head);
    AddScreenControl(s, &after->Head);
    EXPECT_EQ(FreeScreen(s), -1);
    EXPECT_EQ(s->Controls[0], nullptr);      // freed
    EXPECT_EQ(s->Controls[2], &after->Head); // left alone
    FreeTextPane(pane);
    FreeHotSpot(after);
    std::free(s);
}

TEST_F(Controls, ControlsOfAClosedWindowCountAsHidden)
{
    TWindow* w = NewWindow(100, 100, 200, 100, 0, nullptr, nullptr);
    TPushButton* b = NewPushButton(CS_NORMAL, 10, 10, 40, 20, nullptr, nullptr, CountClick);
    AddToWindow(w, &b->Head);
    EXPECT_EQ(b->Head.State, CS_NORMAL);
    EXPECT_EQ(GetControlState(&b->Head), 0);
    DrawControl(&b->Head, CS_SELECTED);
    EXPECT_EQ(b->Head.State, CS_SELECTED);
    EXPECT_EQ(Pixel(110, 110), 0) << "nothing drawn while the window is closed";
    OpenWindow(w);
    EXPECT_EQ(GetControlState(&b->Head), CS_SELECTED);
    CloseWindow(w);
    FreeWindow(w);
}

TEST_F(Controls, MoveControlKeepsANegativeCoordinateAndMovesWindowsWhole)
{
    TPushButton* b = NewPushButton(CS_NORMAL, 10, 20, 5, 5, nullptr, nullptr, nullptr);
    MoveControl(&b->Head, -1, 50);
    EXPECT_EQ(b->Head.X, 10);
    EXPECT_EQ(b->Head.Y, 50);
    FreeButton(b);

    TWindow* w = NewWindow(100, 50, 200, 100, 0, nullptr, nullptr);
    TPushButton* in = NewPushButton(CS_NORMAL, 10, 20, 5, 5, nullptr, nullptr, nullptr);
    AddToWindow(w, &in->Head);
    EXPECT_EQ(in->Head.X, 110);
    EXPECT_EQ(in->Head.Y, 70);
    MoveWindowBy(w, 5, 5);
    EXPECT_EQ(in->Head.X, 115);
    EXPECT_EQ(in->Head.Y, 75);
    MoveControl(&w->Head, 0, -1);
    EXPECT_EQ(in->Head.X, 10);
    EXPECT_EQ(in->Head.Y, 75);
    FreeWindow(w);
}

TEST_F(Controls, HighlightingFollowsThePointerAndSkipsImagelessControls)
{
    TPushButton* a = NewPushButton(CS_NORMAL, 10, 10, 30, 20, nullptr, nullptr, nullptr);
    SetButtonImages(a, SolidImage(30, 20, 3), SolidImage(30, 20, 4), SolidImage(30, 20, 5));
    TPushButton* plain = NewPushButton(CS_NORMAL, 100, 10, 30, 20, nullptr, nullptr, nullptr);
    AddScreenControl(Screen(), &a->Head);
    AddScreenControl(Screen(), &plain->Head);
    DrawScreen(Screen());
    EXPECT_EQ(Pixel(15, 15), 3);

    Script("move 15 15");
    RunLoop();
    EXPECT_EQ(GUI_HoverControl, &a->Head);
    EXPECT_EQ(a->Head.State, CS_HOVER);
    EXPECT_EQ(Pixel(15, 15), 4);

    // Onto a control without state images: the old one is redrawn in its
    // saved state and nothing is highlighted.
    Script("move 105 15");
    RunLoop();
    EXPECT_EQ(GUI_HoverControl, nullptr);
    EXPECT_EQ(a->Head.State, CS_NORMAL);
    EXPECT_EQ(Pixel(15, 15), 3);
}

TEST_F(Controls, PushButtonPressReleaseAndStates)
{
    struct Case {
        int state;
        uint32_t flags;
        bool hits;
        int after;
    };
    const Case cases[] = {
        {CS_NORMAL, 0, true, CS_NORMAL},
        {CS_INERT, 0, false, CS_INERT},      // drawn but not hit
        {CS_HIDDEN, 0, false, CS_HIDDEN},
        {CS_INVISIBLE, 0, true, CS_INVISIBLE},
        {CS_NORMAL, CF_STAYDOWN, true, CS_SELECTED},
    };
    for (const Case& c : cases) {
        g_clicks = g_hovers = 0;
        TPushButton* b = NewPushButton(c.state, 200, 200, 40, 20, nullptr, nullptr, CountClick);
        SetButtonCallbacks(b, CountClick, CountHover);
        b->Head.Flags |= c.flags;
        Screen()->Controls[0] = &b->Head;
        Screen()->ControlCount = 1;
        Script("move 1 1\nwait 2\nmove 210 210\nwait 2\nclick 210 210");
        RunLoop();
        EXPECT_EQ(g_clicks, c.hits ? 1 : 0) << "state " << c.state << " flags " << c.flags;
        EXPECT_EQ(g_hovers > 0, c.hits) << "state " << c.state;
        EXPECT_EQ(b->Head.State, c.after) << "state " << c.state;
        FreeButton(b);
        Screen()->ControlCount = 0;
        Screen()->Controls[0] = nullptr;
        GUI_HoverControl = nullptr;
    }
}

TEST_F(Controls, AButtonPressedWhileHighlightedReturnsToHover)
{
    TPushButton* b = NewPushButton(CS_NORMAL, 50, 50, 40, 20, nullptr, nullptr, SeeState);
    SetButtonImages(b, SolidImage(40, 20, 3), SolidImage(40, 20, 4), SolidImage(40, 20, 5));
    AddScreenControl(Screen(), &b->Head);
    Script("move 60 60\nwait 5\npress\nwait 50\nrelease");
    RunLoop();
    EXPECT_EQ(g_stateSeen, CS_HOVER) << "the click callback runs after the state is put back";
    EXPECT_EQ(b->Head.State, CS_HOVER);
    EXPECT_EQ(Pixel(60, 60), 4);
}

TEST_F(Controls, HotSpotsAnswerHoverButNeverPress)
{
    THotSpot* h = NewHotSpot(CS_INVISIBLE, 300, 300, 20, 20, ZoneA);
    AddScreenControl(Screen(), &h->Head);
    EXPECT_EQ(FindControlAt(GUI_ScreenStack, 305, 305), &h->Head);
    EXPECT_EQ(g_zoneA, 1);
    EXPECT_EQ(PressControlAt(GUI_ScreenStack, 305, 305), nullptr);
    EXPECT_EQ(FindControlAt(GUI_ScreenStack, 330, 305), nullptr);
}

TEST_F(Controls, OverlappingZonesRunOnlyTheFirst)
{
    AddScreenZone(Screen(), NewHotSpot(CS_INVISIBLE, 0, 0, 100, 100, ZoneA));
    AddScreenZone(Screen(), NewHotSpot(CS_INVISIBLE, 50, 50, 100, 100, ZoneB));
    EXPECT_NE(FindZoneAt(GUI_ScreenStack, 60, 60), nullptr);
    EXPECT_EQ(g_zoneA, 1);
    EXPECT_EQ(g_zoneB, 0);
    FindZoneAt(GUI_ScreenStack, 120, 120);
    EXPECT_EQ(g_zoneB, 1);
}

TEST_F(Controls, PolygonButtonIsHitByItsShapeAndReturnsToItsState)
{
    // A triangle in a 60 x 60 box: the box's top-right corner lies outside it.
    TPolygonButton* p = NewPolygonButton(CS_NORMAL, 100, 100, 60, 60, 3, nullptr, nullptr, SeeState);
    SetPolygonVertex(p, 0, 0, 0);
    SetPolygonVertex(p, 1, 0, 59);
    SetPolygonVertex(p, 2, 59, 59);
    EXPECT_EQ(SetPolygonVertex(p, 3, 0, 0), 0);
    AddScreenControl(Screen(), &p->Head);
    EXPECT_EQ(FindControlAt(GUI_ScreenStack, 155, 105), nullptr);
    EXPECT_EQ(FindControlAt(GUI_ScreenStack, 105, 150), &p->Head);

    Script("click 105 150");
    RunLoop();
    EXPECT_EQ(g_stateSeen, CS_SELECTED) << "pressed while its callback runs";
    EXPECT_EQ(p->Head.State, CS_NORMAL);
    EXPECT_EQ(GUI_PressedControl, &p->Head);

    p->Head.State = CS_INERT;
    EXPECT_EQ(FindControlAt(GUI_ScreenStack, 105, 150), nullptr);
}

TEST_F(Controls, CheckBoxesToggleBeforeTheirCallback)
{
    TCheckGroup* g = NewCheckGroup();
    TPushButton* a = NewPushButton(CS_NORMAL, 10, 10, 12, 12, nullptr, nullptr, SeeState);
    TPushButton* b = NewPushButton(CS_SELECTED, 10, 30, 12, 12, nullptr, nullptr, SeeState);
    AddCheckBox(g, a);
    AddCheckBox(g, b);
    EXPECT_EQ(a->Head.Kind, CTL_CHECKBOX);
    EXPECT_EQ(b->Head.Index, 1);
    AddScreenControl(Screen(), &g->Head);
    DrawScreen(Screen());

    Script("click 15 15");
    RunLoop();
    EXPECT_EQ(g_stateSeen, CS_SELECTED);
    EXPECT_EQ(IsCheckBoxChecked(g, a), 1);
    EXPECT_EQ(Pixel(11, 11), GUI_MarkColour) << "a checked box shows its cross";
    Script("click 15 35");
    RunLoop();
    EXPECT_EQ(g_stateSeen, CS_NORMAL);
    EXPECT_EQ(IsCheckBoxChecked(g, b), 0);
}

TEST_F(Controls, RadioGroupsKeepOneChoice)
{
    TRadioGroup* g = NewRadioGroup();
    TPushButton* r[3];
    for (int i = 0; i < 3; ++i) {
        r[i] = NewPushButton(i == 1 ? CS_SELECTED : CS_NORMAL, 10, 10 + 20 * i, 12, 12, nullptr, nullptr, CountClick);
        AddRadioButton(g, r[i]);
    }
    EXPECT_EQ(GetRadioIndex(g), 1) << "a member added selected is the choice";
    AddScreenControl(Screen(), &g->Head);
    DrawScreen(Screen());

    Script("click 15 15");
    RunLoop();
    EXPECT_EQ(GetRadioIndex(g), 0);
    EXPECT_EQ(r[1]->Head.State, CS_NORMAL);
    EXPECT_EQ(GetRadioSelection(g), r[0]);
    EXPECT_EQ(Pixel(13, 13), GUI_MarkColour);

    // Clicking the chosen one keeps it chosen...
    Script("click 15 15");
    RunLoop();
    EXPECT_EQ(GetRadioIndex(g), 0);
    // ...unless the group lets go.
    g->KeepOne = 0;
    Script("click 15 15");
    RunLoop();
    EXPECT_EQ(GetRadioIndex(g), -1);
    EXPECT_EQ(g_clicks, 3);

    // Clearing the choice leaves a hidden chosen member hidden.
    SetRadioSelection(g, r[2]);
    r[2]->Head.State = CS_HIDDEN;
    SetRadioSelection(g, nullptr);
    EXPECT_EQ(GetRadioIndex(g), -1);
    EXPECT_EQ(r[2]->Head.State, CS_HIDDEN);
}

TEST_F(Controls, ImagelessControlsDrawPlainBoxesAndHiddenHotSpotsNothing)
{
    GUI_FillColour = 40;
    GUI_FrameColour = 41;
    GUI_MarkColour = 42;
    std::memset(MW_ScreenPixels, 7, sizeof MW_ScreenPixels);
    TRadioGroup* radios = NewRadioGroup();
    TPushButton* radio = NewPushButton(CS_SELECTED, 100, 100, 12, 12, nullptr, nullptr, nullptr);
    AddRadioButton(radios, radio);
    TCheckGroup* checks = NewCheckGroup();
    TPushButton* check = NewPushButton(CS_SELECTED, 130, 100, 12, 12, nullptr, nullptr, nullptr);
    AddCheckBox(checks, check);
    DrawControl(&radio->Head, CS_SELECTED);
    DrawControl(&check->Head, CS_SELECTED);
    // Both: filled x..x+w-1 and framed. A chosen radio button: the inner
    // rectangle from (x+2, y+2) in the mark colour, so (101, 101) stays fill.
    EXPECT_EQ(Pixel(100, 100), 41);
    EXPECT_EQ(Pixel(101, 101), 40);
    EXPECT_EQ(Pixel(102, 102), 42);
    EXPECT_EQ(Pixel(109, 109), 42);
    // A checked box: a cross from (131, 101) to (140, 110) and from
    // (140, 101) to (131, 110); (135, 101) on the top row is fill.
    EXPECT_EQ(Pixel(130, 100), 41);
    for (auto [x, y] : {std::pair{131, 101}, {140, 110}, {140, 101}, {131, 110}})
        EXPECT_EQ(Pixel(x, y), 42) << x << "," << y;
    EXPECT_EQ(Pixel(135, 101), 40);

    // A hot spot without an image: a dashed frame in the frame colour when
    // shown, nothing at all in state 1 (invisible) or 0.
    THotSpot* shown = NewHotSpot(CS_NORMAL, 200, 100, 20, 10, nullptr);
    THotSpot* unseen = NewHotSpot(CS_INVISIBLE, 200, 150, 20, 10, nullptr);
    THotSpot* hidden = NewHotSpot(CS_HIDDEN, 200, 200, 20, 10, nullptr);
    DrawHotSpot(shown);
    DrawHotSpot(unseen);
    DrawHotSpot(hidden);
    auto framed = [](int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += Pixel(x, y) == 41;
        return n;
    };
    EXPECT_GT(framed(200, 100, 219, 100), 0) << "top edge";
    EXPECT_GT(framed(200, 100, 200, 109), 0) << "left edge";
    EXPECT_EQ(framed(202, 102, 216, 106), 0) << "an empty inside";
    EXPECT_EQ(framed(195, 145, 225, 215), 0) << "states 1 and 0 draw nothing";
    for (THotSpot* h : {shown, unseen, hidden}) AddScreenZone(Screen(), h);
    AddScreenControl(Screen(), &radios->Head);
    AddScreenControl(Screen(), &checks->Head);
    GUI_FillColour = 0;
    GUI_FrameColour = 255;
    GUI_MarkColour = 254;
}

TEST_F(Controls, AWindowOpensCentredInItsBevelledFrame)
{
    std::memset(MW_ScreenPixels, 7, sizeof MW_ScreenPixels);
    TWindow* w = NewWindow(0, 0, 101, 51, 0, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    SetWindowFlags(w, WIN_CENTRE);
    SetWindowFrameColours(w, 61, 62, 63);
    w->BackColour = 50;
    OpenWindow(w);
    // Centred: x = (640 - 101) / 2 = 269, y = (480 - 51) / 2 = 214.
    EXPECT_EQ(w->Head.X, 269);
    EXPECT_EQ(w->Head.Y, 214);
    // The frames (x+k, y+k)-(x+w-1-k, y+h-1-k): k = 0 outer, 1 and 2
    // middle, 3 inner; read on their left edges halfway down (y 239).
    const int left[5] = {63, 62, 62, 61, 50};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(Pixel(269 + k, 239), left[k]) << "frame " << k;
    EXPECT_EQ(Pixel(269 + 50, 214 + 3), 61) << "top of the inner frame";
    // The background covers (x, y)-(x+w, y+h): the last column inside is
    // background, the screen beyond the window is untouched.
    EXPECT_EQ(Pixel(269 + 100, 239), 50);
    EXPECT_EQ(Pixel(268, 239), 7);
    EXPECT_EQ(Pixel(269 + 50, 213), 7);
    CloseWindow(w);
    EXPECT_EQ(Pixel(269 + 50, 239), 7) << "the screen put back";
    FreeWindow(w);
}

TEST_F(Controls, AListInStateZeroAnswersNoHitTest)
{
    TControlList* l = NewControlList();
    TPushButton* b = NewPushButton(CS_NORMAL, 10, 10, 20, 20, nullptr, nullptr, CountClick);
    AddToControlList(l, &b->Head);
    EXPECT_EQ(IsInControlList(l, &b->Head), 1);
    EXPECT_EQ(HitControlList(l, 0, 15, 15), &b->Head);
    l->Head.State = CS_HIDDEN;
    EXPECT_EQ(HitControlList(l, 0, 15, 15), nullptr);
    FreeControlList(l);
    std::free(l);
}

TEST_F(Controls, SpinArrowsRepeatOnTheClock)
{
    double value = 0.0;
    TSpinArrows* s = NewSpinArrows(CS_NORMAL, 400, 100, 20, 40, nullptr, nullptr, nullptr, &value, 0.5, StepTime,
                                   nullptr);
    AddScreenControl(Screen(), &s->Head);
    // Held on the upper half for 2 seconds (about 1920 ticks).
    Script("move 405 105\npress\nwait 2000\nrelease");
    RunLoop();
    EXPECT_DOUBLE_EQ(value, 4.0) << "one step at once, then one after each 250-tick wait";
    EXPECT_EQ(GUI_SpinHalf, CS_SPINUP);
    EXPECT_EQ(s->Head.State, CS_NORMAL);

    // A long hold on the lower half: 10 waits of 250, then 100, then 25.
    g_stepTimes.clear();
    value = 0.0;
    s->AfterDownCallback = StepTime;
    Script("move 405 130\npress\nwait 9000\nrelease");
    RunLoop();
    ASSERT_GT(g_stepTimes.size(), 45u);
    for (size_t i = 1; i < g_stepTimes.size(); ++i) {
        uint32_t gap = g_stepTimes[i] - g_stepTimes[i - 1];
        uint32_t want = i <= 10 ? 250 : i <= 40 ? 100 : 25;
        EXPECT_GE(gap, want) << "step " << i;
        EXPECT_LT(gap, want + 16) << "step " << i;
    }
    EXPECT_LT(value, 0.0);
    EXPECT_EQ(GUI_SpinHalf, CS_SPINDOWN);
}

// Spin arrows with their five pictures light the half under the pointer:
// the upper half (above y + h/2) in state 6 with its upper-hover picture,
// the lower half in state 8 with its lower-hover picture; moving from one
// half to the other redraws, and leaving gives the arrows their state back.
TEST_F(Controls, SpinArrowsLightTheHalfUnderThePointer)
{
    TSpinArrows* s = NewSpinArrows(CS_NORMAL, 400, 100, 20, 40, SolidImage(20, 40, 3), SolidImage(20, 40, 7),
                                   SolidImage(20, 40, 9), nullptr, 1.0, nullptr, nullptr);
    s->UpHoverImage = SolidImage(20, 40, 6);
    s->DownHoverImage = SolidImage(20, 40, 8);
    ToggleControlFlags(&s->Head, CF_IMAGES);
    AddScreenControl(Screen(), &s->Head);
    DrawScreen(Screen());
    const struct {
        int y;
        int state; // and the colour of its picture
    } steps[] = {
        {105, CS_SPINHOVER},     // upper half
        {125, CS_SPINDOWNHOVER}, // lower half (from y 120 = 100 + 40 / 2)
        {119, CS_SPINHOVER},     // the last row of the upper half
        {120, CS_SPINDOWNHOVER}, // the first row of the lower half
    };
    for (const auto& st : steps) {
        SCOPED_TRACE(st.y);
        Script("move 405 " + std::to_string(st.y));
        RunLoop();
        EXPECT_EQ(GUI_HoverControl, &s->Head);
        EXPECT_EQ(s->Head.State, st.state);
        EXPECT_EQ(Pixel(410, 110), st.state);
    }
    Script("move 300 300");
    RunLoop();
    EXPECT_EQ(GUI_HoverControl, nullptr);
    EXPECT_EQ(s->Head.State, CS_NORMAL);
    EXPECT_EQ(Pixel(410, 110), 3);
}

TEST_F(Controls, TextEntryEditsInPlaceWithinItsLimit)
{
    char buffer[40] = "abc";
    int accepted = 0;
    static int* acc;
    acc = &accepted;
    TTextEntry* t = NewTextEntry(CS_NORMAL, 100, 300, 250, 20, nullptr, nullptr, [] { ++*acc; }, buffer);
    AddScreenControl(Screen(), &t->Head);

    struct Case {
        const char* keys;
        const char* result;
    };
    const Case cases[] = {
        {"type XY\nkey Enter", "abcXY"},
        {"key Backspace Backspace Enter", "abc"},
        {"key KP4 KP4 Del Enter", "ac"},   // keypad arrows; Del in either form
        {"key Home x Enter", "acx"},            // keys it does not know are ignored
        {"type 123456789012345678901234567890\nkey Enter", "acx12345678901234567890123456"}, // 29 at most
        {"type zzz\nkey Esc", "acx12345678901234567890123456"},                            // Esc keeps it
    };
    for (const Case& c : cases) {
        int before = accepted;
        Script(std::string("click 110 305\nwait 5\n") + c.keys);
        RunLoop();
        EXPECT_STREQ(buffer, c.result) << c.keys;
        EXPECT_EQ(accepted, before + 1) << "accepted after " << c.keys;
    }
    EXPECT_EQ(std::strlen(buffer), static_cast<size_t>(EDIT_MAX_CHARS));
}

TEST_F(Controls, ScrollBarStopsAtItsEnds)
{
    int lines = 0;
    static int* ln;
    ln = &lines;
    TScrollBar* s = NewScrollBar(600, 50, 0, 200, 0, [] { ++*ln; }, nullptr);
    EXPECT_EQ(s->Head.W, 10) << "the thin side defaults to 10";
    SetScrollRange(s, 100);
    SetScrollSteps(s, 30, 10);
    AddScreenControl(Screen(), &s->Head);
    DrawScreen(Screen());
    // Held on the lower arrow: 1, 31, 61, 91, 100, then no more moves.
    Script("move 605 245\npress\nwait 300\nrelease");
    RunLoop();
    EXPECT_EQ(s->Position, 100);
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(GUI_ScrollPart, 3);
    EXPECT_EQ(s->ThumbTop, ScrollThumbTop(s, 100));

    // Page area above the thumb.
    Script("move 605 70\nclick 605 70");
    RunLoop();
    EXPECT_LT(s->Position, 100);
    EXPECT_EQ(GUI_ScrollPart, 1);

    // Positions are not clamped when set; the thumb goes to the bottom.
    SetScrollPosition(s, 500);
    EXPECT_EQ(s->Position, 500);
    EXPECT_EQ(s->ThumbTop, 50 + 10 + s->TrackLength - 1);
    EXPECT_EQ(ScrollThumbTop(s, 1), 60);
}

// Between its ends the thumb stands at y + w + t, t = position x track
// length / range in whole pixels and at least 1, where the track length is
// h - 3w + 1 and the range maximum - minimum + 1 (the minimum is 1); it
// fills x+1..x+w-2 by top..top+w-1 in the thumb colour (the kit leaves a
// rectangle's right and bottom edges outside).
TEST_F(Controls, ScrollThumbStandsWhereItsPositionPutsItBetweenTheEnds)
{
    struct Case {
        int x, y, w, h, maximum, position, top;
    } cases[] = {
        // 10 x 200 at (600, 50): track 171, the thumb counted from 60
        {600, 50, 10, 200, 100, 2, 63},     // 342 / 100 = 3
        {600, 50, 10, 200, 100, 50, 145},   // 8550 / 100 = 85
        {600, 50, 10, 200, 100, 99, 229},   // 16929 / 100 = 169
        {600, 50, 10, 200, 1000, 2, 61},    // 342 / 1000 = 0, at least 1
        {600, 50, 10, 200, 1000, 500, 145}, // 85500 / 1000 = 85
        {600, 50, 10, 200, 7, 3, 133},      // 513 / 7 = 73
        {600, 50, 10, 200, 7, 6, 206},      // 1026 / 7 = 146
        // 15 x 160 at (300, 100): track 116, counted from 115
        {300, 100, 15, 160, 40, 2, 120},  // 232 / 40 = 5
        {300, 100, 15, 160, 40, 20, 173}, // 2320 / 40 = 58
        {300, 100, 15, 160, 40, 39, 228}, // 4524 / 40 = 113
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " maximum " + std::to_string(c.maximum) +
                     " position " + std::to_string(c.position));
        TScrollBar* s = NewScrollBar(c.x, c.y, c.w, c.h, 0, nullptr, nullptr);
        ASSERT_NE(s, nullptr);
        SetScrollBarColours(s, 41, 42, 43, 44);
        SetScrollRange(s, c.maximum);
        std::memset(MW_ScreenPixels, 7, sizeof MW_ScreenPixels);
        DrawScrollBar(s);
        SetScrollPosition(s, c.position);
        EXPECT_EQ(ScrollThumbTop(s, c.position), c.top);
        EXPECT_EQ(s->ThumbTop, c.top);
        int thumb = 0;
        for (int y = c.top; y < c.top + c.w; ++y)
            for (int x = c.x + 1; x <= c.x + c.w - 2; ++x) thumb += Pixel(x, y) == 43;
        EXPECT_EQ(thumb, (c.w - 2) * c.w) << "the thumb's square";
        EXPECT_NE(Pixel(c.x + 1, c.top - 1), 43) << "the row above the thumb";
        EXPECT_NE(Pixel(c.x + 1, c.top + c.w), 43) << "the row below the thumb";
        EXPECT_EQ(Pixel(c.x, c.top), 41) << "the frame beside it";
        EXPECT_NE(Pixel(c.x + c.w - 1, c.top), 43) << "the thumb stops inside the bar's right edge";
        FreeScrollBar(s);
    }
}

// Filling a control paints its whole rectangle, x..x+w-1 by y..y+h-1 (the
// kit leaves a rectangle's right and bottom edges outside), and not a pixel
// beyond it; erasing does the same and hides the control, so that a hidden
// button leaves no row or column of its picture. A group fills each member.
TEST_F(Controls, FillAndEraseCoverTheControlsWholeRectangle)
{
    struct Case {
        int x, y, w, h;
        bool erase; // EraseControl in colour 0, else FillControl in 33
    } cases[] = {
        {100, 100, 30, 20, true}, {200, 50, 1, 1, true},  {300, 200, 57, 25, false},
        {0, 0, 13, 7, false},     {627, 473, 13, 7, true}, // the screen's last column and row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.w) + "x" +
                     std::to_string(c.h));
        TPushButton* b = NewPushButton(CS_NORMAL, c.x, c.y, c.w, c.h, SolidImage(c.w, c.h, 9), nullptr, nullptr);
        ASSERT_NE(b, nullptr);
        std::memset(MW_ScreenPixels, 7, sizeof MW_ScreenPixels);
        DrawControl(&b->Head, CS_NORMAL);
        ASSERT_EQ(Pixel(c.x + c.w - 1, c.y + c.h - 1), 9) << "the picture is drawn";
        const int colour = c.erase ? 0 : 33;
        if (c.erase) EraseControl(&b->Head, colour);
        else FillControl(&b->Head, colour);
        EXPECT_EQ(b->Head.State, c.erase ? CS_HIDDEN : CS_NORMAL);
        int inside = 0, outside = 0;
        for (int y = std::max(c.y - 1, 0); y <= std::min(c.y + c.h, MW_SCREEN_H - 1); ++y)
            for (int x = std::max(c.x - 1, 0); x <= std::min(c.x + c.w, MW_SCREEN_W - 1); ++x) {
                const bool in = x < c.x + c.w && y < c.y + c.h && x >= c.x && y >= c.y;
                (in ? inside : outside) += Pixel(x, y) == (in ? colour : 7);
            }
        EXPECT_EQ(inside, c.w * c.h) << "every pixel of the rectangle";
        const int ringW = std::min(c.x + c.w, MW_SCREEN_W - 1) - std::max(c.x - 1, 0) + 1;
        const int ringH = std::min(c.y + c.h, MW_SCREEN_H - 1) - std::max(c.y - 1, 0) + 1;
        EXPECT_EQ(outside, ringW * ringH - c.w * c.h) << "nothing around it";
        EXPECT_EQ(Pixel(c.x + c.w - 1, c.y), colour) << "the last column";
        EXPECT_EQ(Pixel(c.x, c.y + c.h - 1), colour) << "the last row";
        FreeButton(b);
    }

    TRadioGroup* g = NewRadioGroup();
    TPushButton* left = NewPushButton(CS_NORMAL, 50, 300, 20, 10, nullptr, nullptr, nullptr);
    TPushButton* right = NewPushButton(CS_NORMAL, 90, 300, 20, 10, nullptr, nullptr, nullptr);
    AddRadioButton(g, left);
    AddRadioButton(g, right);
    std::memset(MW_ScreenPixels, 7, sizeof MW_ScreenPixels);
    FillControl(&g->Head, 21);
    for (const TPushButton* m : {left, right}) {
        int filled = 0;
        for (int y = m->Head.Y; y < m->Head.Y + m->Head.H; ++y)
            for (int x = m->Head.X; x < m->Head.X + m->Head.W; ++x) filled += Pixel(x, y) == 21;
        EXPECT_EQ(filled, 200) << "member at " << m->Head.X;
        EXPECT_EQ(Pixel(m->Head.X + m->Head.W, m->Head.Y), 7);
        EXPECT_EQ(Pixel(m->Head.X, m->Head.Y + m->Head.H), 7);
    }
    AddScreenControl(Screen(), &g->Head); // freed with the screen
}

TEST_F(Controls, BusyCursorSwallowsPressesAndKeys)
{
    SetCursorShape(CURSOR_BUSY);
    Headless_Key(0x011B);
    Headless_MoveMouse(20, 20);
    TMwEvent ev;
    ASSERT_EQ(GetEvent(0, &ev), 1);
    EXPECT_EQ(ev.Type, MW_EVENT_MOUSE_MOVED);
    EXPECT_EQ(GetEvent(0, &ev), 0);

    // With shapes switched off the busy cursor is never selected.
    SetCursorShape(0);
    GUI_CursorShapesOn = 0;
    SetCursorShape(CURSOR_BUSY);
    EXPECT_EQ(GUI_CursorShape, 0);
    Headless_Key(0x011B);
    EXPECT_EQ(GetEvent(0, &ev), 1);
}

TEST_F(Controls, SpriteCursorNestsHideAndShow)
{
    TCursorFrame* f = NewCursorFrame(4, 4);
    f->Image = SolidImage(4, 4, 9);
    ASSERT_EQ(DefineCursorSet(3, 0, 0, 1, f), 1);
    SetSoftwareCursor(1);
    SetCursorShape(3);
    GUI_Event.X = 50;
    GUI_Event.Y = 60;
    ShowCursor();
    EXPECT_EQ(GUI_CursorHideCount, 0);
    EXPECT_EQ(Pixel(51, 61), 9);
    ShowCursor(); // already shown: nothing
    EXPECT_EQ(GUI_CursorHideCount, 0);
    HideCursor();
    HideCursor();
    EXPECT_EQ(Pixel(51, 61), 0);
    ShowCursor();
    EXPECT_EQ(GUI_CursorHideCount, 255);
    EXPECT_EQ(Pixel(51, 61), 0);
    ShowCursor();
    EXPECT_EQ(Pixel(51, 61), 9);

    // Busy and back: the set from before the busy cursor returns.
    SetCursorShape(CURSOR_BUSY);
    EXPECT_EQ(GUI_SoftCursor, 0);
    EXPECT_EQ(Pixel(51, 61), 0);
    SetCursorShape(5);
    EXPECT_EQ(GUI_SoftCursor, 1);
    EXPECT_EQ(GUI_CursorCurrentSet, 3);
    SetCursorShape(5);
    EXPECT_EQ(GUI_CursorCurrentSet, 5);
    HideCursor();
    EraseCursorFrame(f); // set 3's frame, left on screen when set 5 was chosen
    SetSoftwareCursor(0);
    FreeImage(f->Image);
    std::free(f);
    FreeCursorSets();
}

TEST_F(Controls, WaitKeyOrClickAnswersKeysAndPresses)
{
    int hooks = 0;
    static int* hk;
    hk = &hooks;
    SetClickHook([] { ++*hk; });
    static int captures;
    captures = 0;
    GUI_CaptureHook = [] { ++captures; };
    struct Case {
        const char* input;
        int result;
    };
    const Case cases[] = {
        {"key Enter", KEY_ENTER},
        // F10 asks for the capture dialog first
        {"key F10", KEY_F10},
        {"click 5 5", -1},
        {"move 9 9\nwait 3\nkey Esc", KEY_ESC}, // moves do not end it
    };
    for (const Case& c : cases) {
        Script(std::string("wait 10\n") + c.input);
        EXPECT_EQ(WaitKeyOrClick(1), c.result) << c.input;
    }
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(captures, 1);
    EXPECT_EQ(MW_GetEventMask(), MW_EVENT_ALL);
}

// A wait for the player left under the busy cursor by its caller (which
// drops every key and press) shows the normal pointer while it waits, takes
// the answer and gives the caller its busy cursor back.
TEST_F(Controls, WaitsForThePlayerUnderTheBusyCursorTakeTheAnswer)
{
    SetCursorShape(CURSOR_BUSY);
    static uint8_t shapeWhileWaiting;
    shapeWhileWaiting = 255;
    SetClickHook([] { shapeWhileWaiting = GUI_CursorShape; });
    Script("wait 10\nclick 5 5");
    EXPECT_EQ(WaitKeyOrClick(0), -1);
    EXPECT_EQ(shapeWhileWaiting, 0);
    EXPECT_EQ(GUI_CursorShape, CURSOR_BUSY);
    Script("wait 10\ntype q");
    EXPECT_EQ(WaitKey(), 'q');
    EXPECT_EQ(GUI_CursorShape, CURSOR_BUSY);
    SetClickHook(nullptr);
    SetCursorShape(0);
}

// A label face in the game font: the plate's bevel in the look of each
// state, the label's glyphs six pixels apart and centred, a new label in
// place of the old one, and a button's shared pictures left alone.
TEST_F(Controls, LabelFacesShowTheLabelOnAPlateInEachState)
{
    std::vector<uint8_t> font;
    {
        FILE* f = std::fopen(VV_SOURCE_DIR "/data/fonts/vv08.fnt", "rb");
        ASSERT_NE(f, nullptr);
        for (int c; (c = std::fgetc(f)) != EOF;) font.push_back(uint8_t(c));
        std::fclose(f);
    }
    ASSERT_EQ(MW_SetFont(font.data()), 0);
    TPushButton* b = NewPushButton(CS_NORMAL, 100, 100, 20, 14, nullptr, nullptr, nullptr);
    ASSERT_EQ(SetButtonLabel(b, "HH"), 0);
    EXPECT_TRUE(b->Head.Flags & CF_IMAGES);
    AddScreenControl(Screen(), &b->Head);
    // Light 6, face 11, shadow 232, text 23; lit 248, 84, 214, 255; pressed
    // (bevel turned in) 15, 85, 165, 47.
    const struct {
        int state;
        uint8_t topLeft, face, bottomRight, text;
    } looks[] = {{CS_NORMAL, 6, 11, 232, 23}, {CS_HOVER, 248, 84, 214, 255}, {CS_SELECTED, 165, 85, 15, 47}};
    for (const auto& look : looks) {
        DrawControl(&b->Head, look.state);
        EXPECT_EQ(Pixel(100, 100), look.topLeft) << look.state;
        EXPECT_EQ(Pixel(119, 113), look.bottomRight) << look.state;
        EXPECT_EQ(Pixel(102, 102), look.face) << look.state;
        // "HH": two six-pixel glyphs, 12 pixels centred in 20 (one pixel to
        // the right and down when pressed), rows 2..11.
        int left = 99, right = 0, top = 99, bottom = 0;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 20; ++x)
                if (Pixel(100 + x, 100 + y) == look.text) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        const int o = look.state == CS_SELECTED ? 1 : 0;
        EXPECT_GE(left, 4 + o) << look.state;
        EXPECT_LE(right, 15 + o) << look.state;
        EXPECT_GE(top, 2 + o) << look.state;
        EXPECT_LE(bottom, 11 + o) << look.state;
        EXPECT_GT(right - left, 8) << look.state;
    }
    // A second label replaces the first (the sanitizer sees the old freed
    // once); lines are stacked and centred.
    TRleImage* first = b->NormalImage;
    ASSERT_EQ(SetButtonLabel(b, "H\nH"), 0);
    EXPECT_NE(b->NormalImage, first);
    // Shared pictures given later are not the face's to free.
    TRleImage* shared[3] = {SolidImage(20, 14, 3), SolidImage(20, 14, 4), SolidImage(20, 14, 5)};
    TPushButton* c = NewPushButton(CS_NORMAL, 200, 100, 20, 14, nullptr, nullptr, nullptr);
    SetButtonImages(c, shared[0], shared[1], shared[2]);
    ASSERT_EQ(SetButtonLabel(c, "X"), 0);
    for (TRleImage* s : shared) EXPECT_NE(c->NormalImage, s);
    for (TRleImage* s : shared) FreeImage(s);
    FreeButton(c);
    MW_SetFont(nullptr);
}

} // namespace
