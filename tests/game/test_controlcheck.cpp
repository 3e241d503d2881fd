// The look at every control a screen shows and every text it draws
// (control_check.h), itself checked on screens made for it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/rleimage.h"
#include "game/control_check.h"
#include "platform/mw.h"
#include "platform/plat.h"
#include "platform/plat_backend.h"

namespace {

// A pixel block of one colour as an image.
TRleImage* Solid(int w, int h, uint8_t colour)
{
    std::vector<uint8_t> px(size_t(w) * size_t(h), colour);
    return RleImageOfPixels(px.data(), w, h, w);
}

} // namespace

// The check on a screen of its own: the headless screen and a screen stack
// of one screen in place of the game's.
class ControlCheck : public ::testing::Test {
protected:
    TScreenStack* saved_ = nullptr;
    TScreen* screen_ = nullptr;
    std::vector<TWindow*> windows_; // freed after the stack, which leaves them
    void SetUp() override
    {
        Plat_Shutdown();
        Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
        ASSERT_EQ(Plat_Init(), 0);
        ASSERT_EQ(MW_InitGraphics(0), 0);
        std::memset(MW_ScreenPixels, 0, sizeof MW_ScreenPixels);
        saved_ = GUI_ScreenStack;
        GUI_ScreenStack = NewScreenStack();
        screen_ = GUI_ScreenStack->Screens[0];
    }
    void TearDown() override
    {
        for (TWindow* w : windows_) CloseWindow(w);
        FreeScreenStack(GUI_ScreenStack);
        for (TWindow* w : windows_) FreeWindow(w);
        std::free(GUI_ScreenStack->Screens[0]);
        std::free(GUI_ScreenStack);
        GUI_ScreenStack = saved_;
        MW_StopGraphics();
        Plat_Shutdown();
    }
    TWindow* Window(int x, int y, int w, int h)
    {
        TWindow* win = NewWindow(x, y, w, h, 0, nullptr, nullptr);
        windows_.push_back(win);
        AddScreenControl(screen_, &win->Head);
        return win;
    }
};

// The check itself: on a screen of its own it finds a button without a
// picture, one whose picture is a plain colour, one that shows the
// stand-in's colours and one that is never lit, and passes a face with a
// label and what lies under an open window.
TEST_F(ControlCheck, FindsBlankControlsAndPassesPicturedOnes)
{
    TScreen* s = screen_;
    TPushButton* none = NewPushButton(CS_NORMAL, 10, 10, 30, 20, nullptr, nullptr, nullptr);
    TPushButton* plain = NewPushButton(CS_NORMAL, 50, 10, 30, 20, nullptr, nullptr, nullptr);
    SetButtonImages(plain, Solid(30, 20, 40), Solid(30, 20, 41), Solid(30, 20, 42));
    // The stand-in's own colours: its fill with the mark inside.
    std::vector<uint8_t> marked(30 * 20, uint8_t(GUI_FillColour));
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 25; ++x) marked[size_t(y) * 30 + size_t(x)] = uint8_t(GUI_MarkColour);
    TPushButton* standIn = NewPushButton(CS_NORMAL, 90, 10, 30, 20, nullptr, nullptr, nullptr);
    TRleImage* standInImage = RleImageOfPixels(marked.data(), 30, 20, 30);
    SetButtonImages(standIn, standInImage, standInImage, standInImage);
    TPushButton* labelled = NewPushButton(CS_NORMAL, 130, 10, 30, 20, nullptr, nullptr, nullptr);
    ASSERT_EQ(SetButtonLabel(labelled, "OK"), 0);
    // Pictures given, then the flag that lets it light up toggled off again.
    TPushButton* unlit = NewPushButton(CS_NORMAL, 250, 10, 30, 20, nullptr, nullptr, nullptr);
    ASSERT_EQ(SetButtonLabel(unlit, "NO"), 0);
    ToggleControlFlags(&unlit->Head, CF_IMAGES);
    TPushButton* hidden = NewPushButton(CS_HIDDEN, 170, 10, 30, 20, nullptr, nullptr, nullptr);
    TPushButton* under = NewPushButton(CS_NORMAL, 210, 100, 30, 20, nullptr, nullptr, nullptr);
    SetButtonImages(under, Solid(30, 20, 40), Solid(30, 20, 41), Solid(30, 20, 42));
    for (TPushButton* b : {none, plain, standIn, labelled, unlit, hidden, under}) AddScreenControl(s, &b->Head);
    TWindow* w = Window(200, 90, 100, 60);
    DrawScreen(s);
    OpenWindow(w);

    const std::vector<std::string> faults = controlcheck::Faults("test");
    ASSERT_EQ(faults.size(), 4u);
    EXPECT_NE(faults[0].find("at (10, 10) 30 x 20, kind 1, state 3 has no picture"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("at (50, 10) 30 x 20, kind 1, state 3 shows one colour, 40"), std::string::npos)
        << faults[1];
    EXPECT_NE(faults[2].find("at (90, 10) 30 x 20, kind 1, state 3 shows only the stand-in colours"),
              std::string::npos)
        << faults[2];
    EXPECT_NE(faults[3].find("at (250, 10) 30 x 20, kind 1, state 3 is never lit under the pointer"), std::string::npos)
        << faults[3];

    standIn->NormalImage = standIn->HoverImage = standIn->SelectedImage = nullptr;
    FreeImage(standInImage);
}

// The texts' check on a screen of its own: a window of the default bevel
// at (100, 100), 120 x 40, has inside its frame (104, 104)-(214, 134) (the
// kit frames 4 lines from 100 to 218, the right and bottom edges one in);
// its text at x 10 is drawn from 111, so 13 characters (104 pixels, to
// 214) fit and 14 (to 222) run into the frame. A face of 30 x 20 keeps 26
// pixels inside its bevel: "OK" fits, "CANCEL" (six glyphs of six
// pixels, 36) does not. A text written on a drawn button stays on it.
TEST_F(ControlCheck, FindsTextsPastTheirFrames)
{
    MW_SetTextHook(controlcheck::textcheck::Note);
    controlcheck::textcheck::g_faults.clear();
    TPushButton* ok = NewPushButton(CS_NORMAL, 300, 10, 30, 20, nullptr, nullptr, nullptr);
    TPushButton* cancel = NewPushButton(CS_NORMAL, 340, 10, 30, 20, nullptr, nullptr, nullptr);
    EXPECT_EQ(SetButtonLabel(ok, "OK"), 0);
    EXPECT_EQ(SetButtonLabel(cancel, "CANCEL"), 0);
    AddScreenControl(screen_, &ok->Head);
    AddScreenControl(screen_, &cancel->Head);
    TWindow* w = Window(100, 100, 120, 40);
    DrawScreen(screen_);
    OpenWindow(w);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    WindowText(w, 10, 10, "THIRTEEN CHAR", 20);
    WindowText(w, 10, 22, "FOURTEEN CHARS", 20);
    MW_MoveTo(302, 15);
    DrawString(const_cast<char*>("OK"));
    MW_MoveTo(302, 15);
    DrawString(const_cast<char*>("LONGER"));
    MW_SetTextHook(nullptr);

    std::string faults;
    for (const std::string& f : controlcheck::textcheck::Take("test")) faults += f + "\n";
    EXPECT_NE(faults.find("\"FOURTEEN CHARS\" at (111, 123)-(222, 132) runs past the frame of the window\"\" at "
                          "(100, 100) 120 x 40, kind 13, state 5, inside (104, 104)-(214, 134)"),
              std::string::npos)
        << faults;
    EXPECT_NE(faults.find("\"LONGER\" at (302, 15)-(349, 24) runs past the button\"\" at (300, 10) 30 x 20"),
              std::string::npos)
        << faults;
    // The face's first and last glyphs: C and L of "CANCEL".
    EXPECT_NE(faults.find("label \"C\""), std::string::npos) << faults;
    EXPECT_NE(faults.find("label \"L\""), std::string::npos) << faults;
    for (const char* fits : {"THIRTEEN", "\"OK\"", "label \"O\"", "label \"K\"", "label \"A\"", "label \"N\"",
                             "label \"E\""})
        EXPECT_EQ(faults.find(fits), std::string::npos) << fits << " fits:\n" << faults;
}

// The check's two rules of place, on the budget's and the recommendation's
// first geometry: the foreign row's reset plate (0, 416, 42 x 32) under the
// first advisor call button (17, 430, 50 x 44) drawn after it, and the
// recommendation's panel, 600 wide at x 70, past the screen's right edge.
// Moved as the game now has them (the plate at y 398, the panel at x 40),
// both pass.
TEST_F(ControlCheck, FindsControlsUnderLaterOnesAndWindowsPastTheScreen)
{
    TScreen* s = screen_;
    TPushButton* plate = NewPushButton(CS_NORMAL, 0, 416, 42, 32, nullptr, nullptr, nullptr);
    TPushButton* call = NewPushButton(CS_NORMAL, 17, 430, 50, 44, nullptr, nullptr, nullptr);
    ASSERT_EQ(SetButtonLabel(plate, "RESET"), 0);
    ASSERT_EQ(SetButtonLabel(call, "WHC"), 0);
    AddScreenControl(s, &plate->Head);
    AddScreenControl(s, &call->Head);
    TWindow* panel = Window(70, 115, 600, 102);
    DrawScreen(s);
    OpenWindow(panel);

    std::vector<std::string> faults = controlcheck::Faults("test");
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_NE(faults[0].find("window\"\" at (70, 115) 600 x 102, kind 13, state 5 runs past the screen"),
              std::string::npos)
        << faults[0];
    EXPECT_NE(faults[1].find("at (0, 416) 42 x 32, kind 1, state 3 lies under \"\" at (17, 430) 50 x 44"),
              std::string::npos)
        << faults[1];

    CloseWindow(panel);
    MoveControl(&plate->Head, 0, 398);
    MoveWindow(panel, 40, -1);
    DrawScreen(s);
    OpenWindow(panel);
    faults = controlcheck::Faults("test");
    EXPECT_TRUE(faults.empty()) << faults.front();
}
