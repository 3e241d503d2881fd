// The SDL backend: under SDL's dummy video driver open the window, present,
// take input, close; in a real X window, what the window shows.
#include "platform/console.h"
#include "platform/framebuf.h"
#include "platform/mw_input.h"
#include "platform/plat.h"
#include "platform/sos.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/xvfb_server.h"

// Last: X's macros (None, Bool ...) would break the headers above.
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#if defined(__SANITIZE_ADDRESS__)
// D-Bus, which SDL's X11 driver starts, keeps its tables for the process's
// life: not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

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

// A fatal end waits in the window for the player: a key or a press there
// ends the wait, and so does closing the window, whose quit handler (the
// game's own end) is then not run from inside the end.
TEST(SdlBackend, TheFatalWaitEndsOnAKeyAPressOrTheWindowClosed)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    struct Case {
        const char* what;
        Uint32 type;
    };
    const Case cases[] = {{"a key", SDL_KEYDOWN}, {"a press", SDL_MOUSEBUTTONDOWN}, {"the window closed", SDL_QUIT}};
    for (const Case& c : cases) {
        Plat_Shutdown();
        Plat_SelectBackend(PLAT_BACKEND_SDL);
        ASSERT_EQ(Plat_Init(), 0);
        ASSERT_EQ(Plat_OpenDisplay(), 0);
        static int quits;
        quits = 0;
        Plat_SetQuitHandler([] { ++quits; });
        SDL_Event e{};
        e.type = c.type;
        e.key.keysym.scancode = SDL_SCANCODE_SPACE;
        if (c.type == SDL_MOUSEBUTTONDOWN) {
            e.button.windowID = 1;
            e.button.button = SDL_BUTTON_LEFT;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        Plat_WaitForPlayer(nullptr);
        EXPECT_EQ(quits, 0) << c.what;
        EXPECT_EQ(Plat_QuitRequested(), c.type == SDL_QUIT) << c.what;
    }
    Plat_CloseDisplay();
    Plat_Shutdown();
    Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
}

// What a real window system shows: the frame goes to an X server (Xvfb) as
// only the bands of rows that changed, so after every kind of change the
// window must still hold the whole frame, colour for colour.
namespace xwin {
// The colour each palette entry must show as, worked out by hand: a
// component of the kit's 0..65535 shows as its top byte.
uint32_t Want[256];
void SetColour(int i, uint16_t r, uint16_t g, uint16_t b, uint32_t shown)
{
    MW_Palette[i] = {r, g, b};
    ++MW_PaletteSerial;
    Want[i] = shown;
}
void Put(int x, int y, uint8_t c) { MW_ScreenPixels[y * MW_SCREEN_W + x] = c; }

// The window's pixels as the X server holds them, 0xRRGGBB.
std::vector<uint32_t> Shown(SDL_Window* win, int& w, int& h)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11)
        return {};
    Display* d = info.info.x11.display;
    XWindowAttributes a;
    XSync(d, False);
    XGetWindowAttributes(d, info.info.x11.window, &a);
    w = a.width;
    h = a.height;
    // An X error fails the test rather than ending the process.
    auto* was = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XImage* img = XGetImage(d, info.info.x11.window, 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    XSync(d, False);
    XSetErrorHandler(was);
    if (!img)
        return {};
    auto channel = [](unsigned long p, unsigned long mask) {
        return uint32_t((p & mask) >> __builtin_ctzl(mask)) & 0xFF;
    };
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(img, x, y);
            px[size_t(y) * size_t(w) + size_t(x)] = channel(p, img->red_mask) << 16 |
                                                    channel(p, img->green_mask) << 8 | channel(p, img->blue_mask);
        }
    XDestroyImage(img);
    return px;
}

// The first pixel where the window differs from the frame shown at `scale`
// from (ox, oy), black around it; "" when none does.
std::string Mismatch(const std::vector<uint32_t>& shown, int w, int h, int scale, int ox, int oy)
{
    if (shown.size() != size_t(w) * size_t(h))
        return "the window's pixels could not be read";
    std::vector<uint8_t> frame(MW_SCREEN_W * MW_SCREEN_H);
    MW_ComposeFrame(frame.data());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int fx = (x - ox) / scale, fy = (y - oy) / scale;
            const bool inside = x >= ox && y >= oy && fx < MW_SCREEN_W && fy < MW_SCREEN_H;
            const uint32_t want = inside ? Want[frame[size_t(fy) * MW_SCREEN_W + size_t(fx)]] : 0;
            const uint32_t got = shown[size_t(y) * size_t(w) + size_t(x)];
            if (got != want) {
                char s[96];
                std::snprintf(s, sizeof s, "window (%d, %d): %06X, not %06X", x, y, unsigned(got), unsigned(want));
                return s;
            }
        }
    return "";
}
} // namespace xwin

TEST(SdlBackend, AnXWindowHoldsTheWholeFrameAfterEachKindOfChange)
{
    TXvfb server;
    // X reads back only what is on its screen: room for the doubled frame.
    if (!server.Start("1400x1100x24"))
        GTEST_SKIP() << "no Xvfb (apt-get install xvfb)";
    const char* driverWas = std::getenv("SDL_VIDEODRIVER");
    const std::string keepDriver = driverWas ? driverWas : "";
    const char* displayWas = std::getenv("DISPLAY");
    const std::string keepDisplay = displayWas ? displayWas : "";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("DISPLAY", server.Display().c_str(), 1);
    Plat_Shutdown();
    Plat_SelectBackend(PLAT_BACKEND_SDL);
    ASSERT_EQ(Plat_Init(), 0);
    ASSERT_EQ(Plat_OpenDisplay(), 0);
    SDL_Window* win = SDL_GetWindowFromID(1);
    ASSERT_NE(win, nullptr);

    xwin::SetColour(0, 0, 0, 0, 0x000000);
    xwin::SetColour(1, 0xFFFF, 0, 0, 0xFF0000);
    xwin::SetColour(2, 0, 0x8000, 0, 0x008000);
    xwin::SetColour(3, 0x1200, 0x3400, 0x5600, 0x123456);
    std::memset(MW_ScreenPixels, 1, sizeof MW_ScreenPixels);
    using xwin::Put;
    struct TStep {
        const char* What;
        void (*Change)();
    };
    const TStep steps[] = {
        {"the first present", [] {}},
        {"a small block",
         [] {
             for (int y = 5; y < 8; ++y)
                 for (int x = 10; x < 20; ++x) Put(x, y, 2);
         }},
        {"two corners far apart",
         [] {
             Put(0, 0, 3);
             Put(639, 479, 3);
         }},
        {"rows close together at both ends of a row",
         [] {
             Put(0, 200, 2);
             Put(639, 204, 2);
             Put(320, 212, 3);
         }},
        {"more bands than are sent apart",
         [] {
             for (int y = 1; y < MW_SCREEN_H; y += 16) Put((y * 7) % MW_SCREEN_W, y, 3);
         }},
        {"a colour changed in the palette", [] { xwin::SetColour(1, 0, 0, 0xFFFF, 0x0000FF); }},
        {"the whole frame",
         [] {
             for (int y = 0; y < MW_SCREEN_H; ++y)
                 for (int x = 0; x < MW_SCREEN_W; ++x) Put(x, y, uint8_t((x / 8 + y / 8) % 4));
         }},
    };
    auto settle = [] {
        for (int i = 0; i < 3; ++i) {
            Plat_Poll();
            Plat_Present();
            SDL_Delay(10);
        }
    };
    for (const TStep& step : steps) {
        step.Change();
        settle();
        int w = 0, h = 0;
        const auto shown = xwin::Shown(win, w, h);
        ASSERT_EQ(w, MW_SCREEN_W) << step.What;
        ASSERT_EQ(h, MW_SCREEN_H) << step.What;
        EXPECT_EQ(xwin::Mismatch(shown, w, h, 1, 0, 0), "") << step.What;
    }

    // A window of 1300 x 980 shows the frame at twice its size from (10, 10),
    // black around it; a change then lands on its doubled pixels.
    SDL_SetWindowPosition(win, 0, 0);
    SDL_SetWindowSize(win, 1300, 980);
    int w = 0, h = 0;
    std::vector<uint32_t> shown;
    for (int i = 0; i < 100 && (w != 1300 || h != 980); ++i) {
        settle();
        shown = xwin::Shown(win, w, h);
    }
    ASSERT_EQ(w, 1300);
    ASSERT_EQ(h, 980);
    EXPECT_EQ(xwin::Mismatch(shown, w, h, 2, 10, 10), "") << "after the resize";
    for (int x = 100; x < 140; ++x) Put(x, 300, 2);
    Put(5, 470, 3);
    settle();
    shown = xwin::Shown(win, w, h);
    EXPECT_EQ(xwin::Mismatch(shown, w, h, 2, 10, 10), "") << "a change at twice the size";

    // A fatal end's text screen is what the window then shows: grey text
    // (entry 7, 0xAA each) on black.
    Con_Show();
    Con_Write("\n- ERROR -\nError 1: A file of the game could not be read or written.\n\nPress A Key...\n");
    xwin::Want[0] = 0x000000;
    xwin::Want[7] = 0xAAAAAA;
    settle();
    shown = xwin::Shown(win, w, h);
    EXPECT_EQ(xwin::Mismatch(shown, w, h, 2, 10, 10), "") << "the text screen";
    int grey = 0;
    for (uint32_t p : shown) grey += p == 0xAAAAAA;
    EXPECT_GT(grey, 400) << "its letters";
    Con_Reset();

    Plat_CloseDisplay();
    Plat_Shutdown();
    Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
    if (keepDriver.empty()) unsetenv("SDL_VIDEODRIVER"); else setenv("SDL_VIDEODRIVER", keepDriver.c_str(), 1);
    if (keepDisplay.empty()) unsetenv("DISPLAY"); else setenv("DISPLAY", keepDisplay.c_str(), 1);
}
namespace wake {
int g_ends = 0;
void NoteEnd(HSOS, uint32_t, HSOS) { ++g_ends; }

// With the window open and settled, a sample of 2 s plays on SDL's audio
// device (its dummy driver: a thread that takes the mix at the sound's pace).
// Rests of two minutes end when the audio thread leaves the sample's end
// notice (about 1.8 s on), its callback run on this thread; without the
// wake-up the first rest after the window's own events would sleep the
// whole time in the window system's wait.
void RestEndsWithTheSample(const char* what)
{
    ASSERT_EQ(Plat_Init(), 0);
    ASSERT_EQ(Plat_OpenDisplay(), 0);
    ASSERT_EQ(SOS_DigitalInit(nullptr, 0), SOS_NO_ERROR);
    TSosHardware hw{0x220, 5, 5, 0};
    TSosInitDriver init{};
    init.bufferSize = 4096;
    init.sampleRate = 22050;
    HSOS drv = -1;
    ASSERT_EQ(SOS_DigitalDriverInit(SOS_DETECTED_DRIVER_ID, &hw, &init, &drv), SOS_NO_ERROR);
    for (int i = 0; i < 50; ++i) {
        Plat_Poll();
        SDL_Delay(20);
    }
    std::vector<uint8_t> data(44100 * 2, 0x10);
    TSampleStart rec{};
    rec.data = data.data();
    rec.length = (uint32_t)data.size();
    rec.channel = 2;
    rec.volume = 0x7FFF;
    rec.flags = SOS_SF_16BIT | SOS_SF_VOLUME;
    rec.callback = NoteEnd;
    g_ends = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const HSOS h = SOS_StartSample(drv, &rec);
    ASSERT_GE(h, 0);
    int rests = 0;
    while (g_ends == 0 && rests < 1000) {
        if (Plat_Rest(Plat_NowMicros() + 120000000)) ++rests;
        else Plat_Yield();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(g_ends, 1) << what;
    // Woken, about 1.8 s; not woken, the window system's wait runs its minute.
    EXPECT_LT(seconds, 30.0) << what << ": the rests slept on past the sample's end";
    SOS_StopSample(drv, h);
    SOS_DigitalDriverShutdown(drv, 1, 1);
    SOS_DigitalShutdown();
    SOS_TimerShutdown(0);
    Plat_CloseDisplay();
    Plat_Shutdown();
}
} // namespace wake

TEST(SdlBackend, ARestEndsWhenTheAudioThreadLeavesAnEndNotice)
{
    const char* driverWas = std::getenv("SDL_VIDEODRIVER");
    const std::string keepDriver = driverWas ? driverWas : "";
    const char* displayWas = std::getenv("DISPLAY");
    const std::string keepDisplay = displayWas ? displayWas : "";
    Plat_Shutdown();
    Plat_SelectBackend(PLAT_BACKEND_SDL);
    // No window system: the rest waits on descriptors.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    wake::RestEndsWithTheSample("dummy video");
    // A window system: the rest waits in its event wait.
    TXvfb server;
    if (server.Start()) {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("DISPLAY", server.Display().c_str(), 1);
        wake::RestEndsWithTheSample("an X window");
    }
    Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
    if (keepDriver.empty()) unsetenv("SDL_VIDEODRIVER"); else setenv("SDL_VIDEODRIVER", keepDriver.c_str(), 1);
    if (keepDisplay.empty()) unsetenv("DISPLAY"); else setenv("DISPLAY", keepDisplay.c_str(), 1);
}
namespace ticks {
int g_runs = 0;
void Count() { ++g_runs; }

// A rest of 3 s with a 120 Hz timer event (the game clock's rate) and
// nothing to wake it: every run due by its end has run (360), where the
// service catches up no more than its last second (120) after a stall.
void RestKeepsEveryTick(const char* what)
{
    ASSERT_EQ(Plat_Init(), 0);
    ASSERT_EQ(Plat_OpenDisplay(), 0);
    for (int i = 0; i < 50; ++i) {
        Plat_Poll();
        SDL_Delay(20);
    }
    ASSERT_EQ(SOS_TimerInit(SOS_TIMER_BIOS_RATE, 0), SOS_NO_ERROR);
    HSOS h = -1;
    g_runs = 0;
    ASSERT_EQ(SOS_TimerRegisterEvent(120, Count, &h), SOS_NO_ERROR);
    const uint64_t t0 = Plat_NowMicros();
    while (Plat_NowMicros() < t0 + 3000000)
        if (!Plat_Rest(t0 + 3000000)) Plat_Yield();
    Plat_Poll();
    const uint64_t due = (Plat_NowMicros() - t0) * 120 / 1000000;
    EXPECT_GE(g_runs + 60, (int)due) << what << ": " << g_runs << " of " << due << " runs";
    SOS_TimerShutdown(0);
    Plat_CloseDisplay();
    Plat_Shutdown();
}
} // namespace ticks

TEST(SdlBackend, ARestOfSecondsRunsEveryTimerEventOnTheWay)
{
    const char* driverWas = std::getenv("SDL_VIDEODRIVER");
    const std::string keepDriver = driverWas ? driverWas : "";
    const char* displayWas = std::getenv("DISPLAY");
    const std::string keepDisplay = displayWas ? displayWas : "";
    Plat_Shutdown();
    Plat_SelectBackend(PLAT_BACKEND_SDL);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ticks::RestKeepsEveryTick("dummy video");
    TXvfb server;
    if (server.Start()) {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("DISPLAY", server.Display().c_str(), 1);
        ticks::RestKeepsEveryTick("an X window");
    }
    Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
    if (keepDriver.empty()) unsetenv("SDL_VIDEODRIVER"); else setenv("SDL_VIDEODRIVER", keepDriver.c_str(), 1);
    if (keepDisplay.empty()) unsetenv("DISPLAY"); else setenv("DISPLAY", keepDisplay.c_str(), 1);
}
} // namespace
