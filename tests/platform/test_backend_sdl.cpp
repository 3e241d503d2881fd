// A smoke test of the SDL backend under SDL's dummy video driver: open the
// window, present, take input, close.
#include "platform/framebuf.h"
#include "platform/mw_input.h"
#include "platform/plat.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {
TEST(SdlBackend, OpensPresentsAndCloses)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Plat_Shutdown();
    Plat_SelectBackend(PLAT_BACKEND_SDL);
    ASSERT_EQ(Plat_Init(), 0);
    EXPECT_FALSE(Plat_DisplayOpen()) << "no window until graphics need one";
    ASSERT_EQ(Plat_OpenDisplay(), 0);
    EXPECT_TRUE(Plat_DisplayOpen());
    std::memset(MW_ScreenPixels, 3, sizeof MW_ScreenPixels);
    MW_Palette[3] = {0xFF00, 0x8000, 0};
    ++MW_PaletteSerial;
    ASSERT_EQ(MW_InitMouse(0x31), 0);
    MW_OpenEventQueue();
    MW_SetMouseLimits(10, 10, 100, 100);
    MW_MoveCursor(50, 50);
    for (int i = 0; i < 3; ++i) {
        Plat_Present();
        Plat_Yield();
    }
    // A key pushed through SDL arrives in BIOS form.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_F10;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    key.key.keysym.scancode = SDL_SCANCODE_LEFT;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    TMwEvent e;
    ASSERT_EQ(MW_NextEvent(0, &e), 1);
    EXPECT_EQ(e.Scan << 8 | e.Char, 0x4400);
    ASSERT_EQ(MW_NextEvent(0, &e), 1);
    EXPECT_EQ(e.Scan << 8 | e.Char, 0x4BE0);
    // Mouse positions in the window map back to the frame: a window of
    // 1400 x 1000 shows it at scale 2 from (60, 20), letterboxed.
    SDL_Window* win = SDL_GetWindowFromID(1);
    ASSERT_NE(win, nullptr);
    MW_SetMouseLimits(0, 0, 639, 479);
    SDL_SetWindowSize(win, 1400, 1000);
    Plat_Present();
    Plat_Poll();
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = 1;
    motion.motion.x = 60 + 2 * 100 + 1;
    motion.motion.y = 20 + 2 * 200 + 1;
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    auto nextMove = [&e] {
        while (MW_NextEvent(0, &e) == 1)
            if (e.Type == MW_EVENT_MOUSE_MOVED)
                return true;
        return false;
    };
    ASSERT_TRUE(nextMove());
    EXPECT_EQ(e.X, 100);
    EXPECT_EQ(e.Y, 200);
    motion.motion.x = 5; // in the border: the frame's edge
    motion.motion.y = 999;
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    ASSERT_TRUE(nextMove());
    EXPECT_EQ(e.X, 0);
    EXPECT_EQ(e.Y, 479);

    // The game puts the pointer on a button; the system's pointer does not
    // follow (the dummy driver gives no window the pointer). A press without
    // a move is taken where the game's pointer is, a press after a move
    // where the move went.
    MW_MoveCursor(300, 150);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.windowID = 1;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.x = 60 + 2 * 10 + 1;
    button.button.y = 20 + 2 * 10 + 1;
    ASSERT_EQ(SDL_PushEvent(&button), 1);
    auto nextPress = [&e] {
        while (MW_NextEvent(0, &e) == 1)
            if (e.Type & MW_EVENT_BUTTON_DOWN)
                return true;
        return false;
    };
    ASSERT_TRUE(nextPress());
    EXPECT_EQ(e.X, 300);
    EXPECT_EQ(e.Y, 150);
    button.type = SDL_MOUSEBUTTONUP;
    ASSERT_EQ(SDL_PushEvent(&button), 1);
    motion.motion.x = 60 + 2 * 40 + 1;
    motion.motion.y = 20 + 2 * 50 + 1;
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    button.type = SDL_MOUSEBUTTONDOWN;
    ASSERT_EQ(SDL_PushEvent(&button), 1);
    ASSERT_TRUE(nextPress());
    EXPECT_EQ(e.X, 10);
    EXPECT_EQ(e.Y, 10);
    button.type = SDL_MOUSEBUTTONUP;
    ASSERT_EQ(SDL_PushEvent(&button), 1);
    Plat_Poll();

    // Closing the window asks the program to quit.
    static int quits = 0;
    Plat_SetQuitHandler([] { ++quits; });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    Plat_Poll();
    EXPECT_TRUE(Plat_QuitRequested());
    EXPECT_EQ(quits, 1);
    Plat_CloseDisplay();
    EXPECT_FALSE(Plat_DisplayOpen());
    Plat_Shutdown();
    Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
}
} // namespace
