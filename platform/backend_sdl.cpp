// The SDL2 backend: a resizable window showing the 640 x 480 frame at an
// integer scale, letterboxed, with the mouse mapped back to the frame and the
// keyboard turned into BIOS key codes. The frame goes to the window's own
// surface, and a present sends the window system only the rows that changed:
// at rest the screen's animations touch a small part of the frame, and a
// whole-window upload (through a 3D renderer, on machines without a GPU a
// software one) cost more than everything else the game does while waiting.
#include "platform/framebuf.h"
#include "platform/mw_input.h"
#include "platform/plat.h"
#include "platform/plat_backend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {
// Presenting more often than this gains nothing and costs an upload.
constexpr auto MIN_PRESENT_INTERVAL = std::chrono::milliseconds(8);

SDL_Window* g_window = nullptr;
SDL_Surface* g_stage = nullptr; // the frame in window colours, 640 x 480
uint32_t g_lut[256];
uint32_t g_lutSerial = 0;
bool g_lutValid = false;
uint8_t g_frame[MW_SCREEN_W * MW_SCREEN_H];
uint8_t g_shown[MW_SCREEN_W * MW_SCREEN_H];
bool g_force = true; // the window needs a full redraw
std::chrono::steady_clock::time_point g_lastPresent;
SDL_Rect g_dst{0, 0, MW_SCREEN_W, MW_SCREEN_H}; // frame placement in output pixels
int g_limits[4] = {0, 0, MW_SCREEN_W - 1, MW_SCREEN_H - 1};
// The video driver wakes an event wait itself. SDL's stand-in for a driver
// that cannot (no window system: dummy, offscreen) polls every millisecond.
bool g_driverWaits = false;
// A window's event wait is what a rest sleeps in: another thread's wake-up
// is an event of our own type pushed into SDL's queue.
std::atomic<bool> g_eventWaitWakes{false};
std::atomic<uint32_t> g_wakeEvent{0};
// Without a window system to wake it, a rest with timers to serve sleeps in
// stretches of at most this, so that a quit request is still seen soon.
constexpr uint64_t SLEEP_STRETCH_MS = 100;

// The window's size in output pixels.
void OutputSize(int& ow, int& oh)
{
    ow = MW_SCREEN_W;
    oh = MW_SCREEN_H;
    if (SDL_Surface* out = SDL_GetWindowSurface(g_window)) {
        ow = out->w;
        oh = out->h;
    }
}

// Output pixels per window coordinate (above 1 on high-DPI screens).
void OutputRatio(float& rx, float& ry)
{
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(g_window, &ww, &wh);
    OutputSize(ow, oh);
    rx = ww > 0 ? float(ow) / float(ww) : 1.0f;
    ry = wh > 0 ? float(oh) / float(wh) : 1.0f;
}

void Layout()
{
    int ow = MW_SCREEN_W, oh = MW_SCREEN_H;
    OutputSize(ow, oh);
    int s = std::min(ow / MW_SCREEN_W, oh / MW_SCREEN_H);
    if (s >= 1) {
        g_dst = {(ow - MW_SCREEN_W * s) / 2, (oh - MW_SCREEN_H * s) / 2, MW_SCREEN_W * s, MW_SCREEN_H * s};
    } else {
        // A window smaller than the frame: shrink to fit rather than crop.
        double f = std::min(double(ow) / MW_SCREEN_W, double(oh) / MW_SCREEN_H);
        int w = std::max(1, int(MW_SCREEN_W * f)), h = std::max(1, int(MW_SCREEN_H * f));
        g_dst = {(ow - w) / 2, (oh - h) / 2, w, h};
    }
}

// Window coordinates of the centre of frame pixel (x, y), and back.
void FrameToWindow(int x, int y, float& wx, float& wy)
{
    float rx, ry;
    OutputRatio(rx, ry);
    wx = (g_dst.x + (x + 0.5f) * g_dst.w / MW_SCREEN_W) / rx;
    wy = (g_dst.y + (y + 0.5f) * g_dst.h / MW_SCREEN_H) / ry;
}

void WindowToFrame(int wx, int wy, int& x, int& y)
{
    float rx, ry;
    OutputRatio(rx, ry);
    float ox = wx * rx - g_dst.x, oy = wy * ry - g_dst.y;
    x = std::clamp(int(SDL_floorf(ox * MW_SCREEN_W / g_dst.w)), 0, MW_SCREEN_W - 1);
    y = std::clamp(int(SDL_floorf(oy * MW_SCREEN_H / g_dst.h)), 0, MW_SCREEN_H - 1);
}

void ApplyConfine()
{
#if SDL_VERSION_ATLEAST(2, 0, 18)
    if (!g_window)
        return;
    if (g_limits[0] == 0 && g_limits[1] == 0 && g_limits[2] == MW_SCREEN_W - 1 && g_limits[3] == MW_SCREEN_H - 1) {
        SDL_SetWindowMouseRect(g_window, nullptr);
        return;
    }
    float l, t, r, b;
    FrameToWindow(g_limits[0], g_limits[1], l, t);
    FrameToWindow(g_limits[2], g_limits[3], r, b);
    SDL_Rect rect{int(l), int(t), std::max(1, int(r) - int(l) + 1), std::max(1, int(b) - int(t) + 1)};
    SDL_SetWindowMouseRect(g_window, &rect);
#endif
}

int ScanToKey(SDL_Scancode sc)
{
    static const uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                        0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                        0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return letters[sc - SDL_SCANCODE_A];
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0)
        return 0x02 + (sc - SDL_SCANCODE_1);
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10)
        return 0x3B + (sc - SDL_SCANCODE_F1);
    static const uint8_t pad[9] = {0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return pad[sc - SDL_SCANCODE_KP_1];
    switch (sc) {
    case SDL_SCANCODE_RETURN: return 0x1C;
    case SDL_SCANCODE_ESCAPE: return 0x01;
    case SDL_SCANCODE_BACKSPACE: return 0x0E;
    case SDL_SCANCODE_TAB: return 0x0F;
    case SDL_SCANCODE_SPACE: return 0x39;
    case SDL_SCANCODE_MINUS: return 0x0C;
    case SDL_SCANCODE_EQUALS: return 0x0D;
    case SDL_SCANCODE_LEFTBRACKET: return 0x1A;
    case SDL_SCANCODE_RIGHTBRACKET: return 0x1B;
    case SDL_SCANCODE_BACKSLASH: return 0x2B;
    case SDL_SCANCODE_NONUSHASH: return 0x2B;
    case SDL_SCANCODE_SEMICOLON: return 0x27;
    case SDL_SCANCODE_APOSTROPHE: return 0x28;
    case SDL_SCANCODE_GRAVE: return 0x29;
    case SDL_SCANCODE_COMMA: return 0x33;
    case SDL_SCANCODE_PERIOD: return 0x34;
    case SDL_SCANCODE_SLASH: return 0x35;
    case SDL_SCANCODE_NONUSBACKSLASH: return 0x56;
    case SDL_SCANCODE_F11: return 0x57;
    case SDL_SCANCODE_F12: return 0x58;
    case SDL_SCANCODE_KP_0: return 0x52;
    case SDL_SCANCODE_KP_PERIOD: return 0x53;
    case SDL_SCANCODE_KP_MULTIPLY: return 0x37;
    case SDL_SCANCODE_KP_MINUS: return 0x4A;
    case SDL_SCANCODE_KP_PLUS: return 0x4E;
    case SDL_SCANCODE_KP_ENTER: return MW_KEY_GREY | 0x1C;
    case SDL_SCANCODE_KP_DIVIDE: return MW_KEY_GREY | 0x35;
    case SDL_SCANCODE_HOME: return MW_KEY_GREY | 0x47;
    case SDL_SCANCODE_UP: return MW_KEY_GREY | 0x48;
    case SDL_SCANCODE_PAGEUP: return MW_KEY_GREY | 0x49;
    case SDL_SCANCODE_LEFT: return MW_KEY_GREY | 0x4B;
    case SDL_SCANCODE_RIGHT: return MW_KEY_GREY | 0x4D;
    case SDL_SCANCODE_END: return MW_KEY_GREY | 0x4F;
    case SDL_SCANCODE_DOWN: return MW_KEY_GREY | 0x50;
    case SDL_SCANCODE_PAGEDOWN: return MW_KEY_GREY | 0x51;
    case SDL_SCANCODE_INSERT: return MW_KEY_GREY | 0x52;
    case SDL_SCANCODE_DELETE: return MW_KEY_GREY | 0x53;
    default: return 0;
    }
}

int KeyState(Uint16 mod)
{
    int s = 0;
    if (mod & KMOD_LSHIFT)
        s |= MW_KS_LSHIFT;
    if (mod & KMOD_RSHIFT)
        s |= MW_KS_RSHIFT;
    if (mod & KMOD_CTRL)
        s |= MW_KS_CTRL;
    if (mod & (KMOD_ALT | KMOD_MODE))
        s |= MW_KS_ALT;
    if (mod & KMOD_NUM)
        s |= MW_KS_NUMLOCK;
    if (mod & KMOD_CAPS)
        s |= MW_KS_CAPSLOCK;
    return s;
}

int SdlInit() { return 0; }

void SdlCloseDisplay()
{
    g_eventWaitWakes = false;
    if (g_stage)
        SDL_FreeSurface(g_stage);
    if (g_window) {
        SDL_DestroyWindow(g_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    g_stage = nullptr;
    g_window = nullptr;
}

void SdlShutdown() { SdlCloseDisplay(); }

int SdlOpenDisplay()
{
    if (g_window)
        return 0;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
        return -1;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    g_driverWaits = driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
    // X11 takes the changed rows straight from shared memory; SDL would
    // otherwise put the window's surface behind a 3D renderer that sends the
    // whole window every time. (The variable in the environment still wins.)
    if (driver && std::strcmp(driver, "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Start at the largest integer scale that leaves room on the desktop.
    int scale = 1;
    SDL_DisplayMode dm;
    if (SDL_GetDesktopDisplayMode(0, &dm) == 0)
        scale = std::max(1, std::min(dm.w * 9 / 10 / MW_SCREEN_W, dm.h * 9 / 10 / MW_SCREEN_H));
    g_window = SDL_CreateWindow("VexilVrell", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, MW_SCREEN_W * scale,
                                MW_SCREEN_H * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (g_window && SDL_GetWindowSurface(g_window))
        g_stage = SDL_CreateRGBSurfaceWithFormat(0, MW_SCREEN_W, MW_SCREEN_H, 32, SDL_PIXELFORMAT_RGB888);
    if (!g_stage) {
        std::fprintf(stderr, "SDL window: %s\n", SDL_GetError());
        SdlCloseDisplay();
        return -1;
    }
    SDL_SetWindowMinimumSize(g_window, MW_SCREEN_W / 2, MW_SCREEN_H / 2);
    if (g_wakeEvent == 0) {
        const Uint32 type = SDL_RegisterEvents(1);
        if (type != (Uint32)-1)
            g_wakeEvent = type;
    }
    g_eventWaitWakes = g_driverWaits && g_wakeEvent != 0;
    SDL_ShowCursor(SDL_DISABLE); // the kit draws its own
    SDL_StopTextInput();
    g_lutValid = false;
    g_force = true;
    g_lastPresent = {};
    Layout();
    ApplyConfine();
    return 0;
}

// A warp the system did not carry out (the pointer in another window, a
// system that refuses warps) leaves its pointer elsewhere, unseen under our
// own cursor: until the player moves it, presses stay where the game put it.
bool g_warpedSinceMotion = false;

void MouseAt(int wx, int wy)
{
    int x, y;
    WindowToFrame(wx, wy, x, y);
    Plat_InputMouseMotion(x, y);
}

void SdlPump()
{
    if (!g_window)
        return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            Plat_RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                Plat_RequestQuit();
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
                       e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                Layout();
                ApplyConfine();
                g_force = true;
            }
            break;
        case SDL_MOUSEMOTION:
            g_warpedSinceMotion = false;
            MouseAt(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int b = e.button.button == SDL_BUTTON_LEFT    ? MW_BUTTON_LEFT
                    : e.button.button == SDL_BUTTON_RIGHT ? MW_BUTTON_RIGHT
                    : e.button.button == SDL_BUTTON_MIDDLE ? MW_BUTTON_MIDDLE
                                                           : 0;
            if (!b)
                break;
            if (!g_warpedSinceMotion)
                MouseAt(e.button.x, e.button.y);
            Plat_InputMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_KEYDOWN: {
            int key = ScanToKey(e.key.keysym.scancode);
            int state = KeyState(e.key.keysym.mod);
            uint16_t code = key ? MW_BiosKeyCode(key, state) : 0;
            if (code)
                Plat_InputKey(code, state);
            break;
        }
        default:
            break;
        }
    }
}

void PresentFrame(std::chrono::steady_clock::time_point now);

void SdlPresent()
{
    if (!g_window)
        return;
    auto now = std::chrono::steady_clock::now();
    if (!g_force && now - g_lastPresent < MIN_PRESENT_INTERVAL)
        return;
    PresentFrame(now);
}

// From any thread (SDL's queue takes events from any): wakes the event wait.
void SdlWake()
{
    if (!g_eventWaitWakes)
        return;
    SDL_Event e{};
    e.type = g_wakeEvent;
    SDL_PushEvent(&e);
}

// Sleeps in the window system's wait until an event comes or the time.
bool SdlRest(uint64_t untilUs, uint64_t leadUs)
{
    const uint64_t now = Plat_NowMicros();
    if (untilUs <= now + leadUs)
        return false;
    untilUs -= leadUs;
    // What was drawn last shows while the program sleeps, throttle or not.
    if (g_window)
        PresentFrame(std::chrono::steady_clock::now());
    const uint64_t ms = std::min<uint64_t>((untilUs - now + 999) / 1000, 1000u * 60);
    const uint64_t endUs = now + ms * 1000;
    if (g_window && g_driverWaits) {
        // The window system's wait ends on an event or another thread's
        // wake-up. With timers to serve it runs in stretches shorter than the
        // timer service's catch-up bound, the service run between them: one
        // wait of several seconds dropped all but the last second of the
        // game clock's ticks.
        for (;;) {
            const uint64_t at = Plat_NowMicros();
            const uint64_t left = endUs > at ? (endUs - at + 999) / 1000 : 0;
            const uint64_t stretch = Plat_TimeHooksWatch() ? std::min(left, PLAT_REST_SLICE_US / 1000) : left;
            const bool woken = SDL_WaitEventTimeout(nullptr, int(stretch)) != 0;
            Plat_Poll();
            if (woken || Plat_NowMicros() >= endUs || !Plat_MayRest() || Plat_RestEnded())
                return true;
        }
    }
    // No window system: the input hooks' descriptors (a terminal) and
    // another thread's wake-up end the wait; else the stretches follow one
    // another up to the time, the timer service run between them, unless a
    // quit is asked or a poll ran end callbacks.
    // Without a timer to serve the wait is one stretch.
    for (;;) {
        const uint64_t at = Plat_NowMicros();
        const uint64_t left = endUs > at ? (endUs - at + 999) / 1000 : 0;
        const uint64_t stretch = Plat_TimeHooksWatch() ? std::min(left, SLEEP_STRETCH_MS) : left;
        const bool input = Plat_WaitInput(stretch * 1000);
        Plat_Poll();
        if (input || Plat_NowMicros() >= endUs || !Plat_MayRest() || Plat_RestEnded())
            return true;
    }
}

// The parts of the frame that differ from what the window shows: bands of
// changed rows (a few unchanged rows between two changes join them), each
// as wide as its changes. Past MAX_BANDS the last band takes in the rest.
constexpr int MAX_BANDS = 8;
constexpr int BAND_GAP = 8;

int ChangedBands(SDL_Rect* bands)
{
    int n = 0;
    for (int y = 0; y < MW_SCREEN_H; ++y) {
        if (std::memcmp(g_frame + y * MW_SCREEN_W, g_shown + y * MW_SCREEN_W, MW_SCREEN_W) == 0)
            continue;
        const int top = y;
        int last = y, left = MW_SCREEN_W, right = -1;
        for (; y < MW_SCREEN_H && y - last <= BAND_GAP; ++y) {
            const uint8_t* now = g_frame + y * MW_SCREEN_W;
            const uint8_t* was = g_shown + y * MW_SCREEN_W;
            if (std::memcmp(now, was, MW_SCREEN_W) == 0)
                continue;
            int l = 0, r = MW_SCREEN_W - 1;
            while (now[l] == was[l])
                ++l;
            while (now[r] == was[r])
                --r;
            left = std::min(left, l);
            right = std::max(right, r);
            last = y;
        }
        y = last;
        SDL_Rect band{left, top, right - left + 1, last - top + 1};
        if (n < MAX_BANDS) {
            bands[n++] = band;
        } else {
            SDL_Rect& merged = bands[n - 1];
            SDL_UnionRect(&merged, &band, &merged);
        }
    }
    return n;
}

void PresentFrame(std::chrono::steady_clock::time_point now)
{
    MW_ComposeFrame(g_frame);
    const bool paletteChanged = !g_lutValid || g_lutSerial != MW_PaletteSerial;
    const bool whole = g_force || paletteChanged;
    SDL_Rect bands[MAX_BANDS];
    int n = 1;
    if (whole)
        bands[0] = {0, 0, MW_SCREEN_W, MW_SCREEN_H};
    else if ((n = ChangedBands(bands)) == 0)
        return;
    SDL_Surface* out = SDL_GetWindowSurface(g_window);
    if (!out)
        return; // what differs is still there to send next time
    if (paletteChanged) {
        uint8_t rgb[768];
        Plat_PaletteRgb8(MW_Palette, rgb);
        for (int i = 0; i < 256; ++i)
            g_lut[i] = 0xFF000000u | uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
        g_lutSerial = MW_PaletteSerial;
        g_lutValid = true;
    }
    if (SDL_LockSurface(g_stage) != 0)
        return;
    for (int i = 0; i < n; ++i) {
        const SDL_Rect& b = bands[i];
        for (int y = b.y; y < b.y + b.h; ++y) {
            uint32_t* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(g_stage->pixels) + y * g_stage->pitch);
            const uint8_t* src = g_frame + y * MW_SCREEN_W;
            for (int x = b.x; x < b.x + b.w; ++x)
                dst[x] = g_lut[src[x]];
        }
    }
    SDL_UnlockSurface(g_stage);
    // At a whole scale a band lands on whole output pixels; a window
    // smaller than the frame takes the frame whole.
    const int scale = g_dst.w / MW_SCREEN_W;
    const bool exact = scale >= 1 && g_dst.w == MW_SCREEN_W * scale && g_dst.h == MW_SCREEN_H * scale;
    if (!exact) {
        n = 1;
        bands[0] = {0, 0, MW_SCREEN_W, MW_SCREEN_H};
    }
    if (g_force)
        SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
    SDL_Rect sent[MAX_BANDS];
    for (int i = 0; i < n; ++i) {
        SDL_Rect src = bands[i];
        SDL_Rect& dst = sent[i];
        dst = exact ? SDL_Rect{g_dst.x + src.x * scale, g_dst.y + src.y * scale, src.w * scale, src.h * scale} : g_dst;
        if (scale == 1 && exact)
            SDL_BlitSurface(g_stage, &src, out, &dst);
        else
            SDL_BlitScaled(g_stage, &src, out, &dst);
    }
    if (g_force)
        SDL_UpdateWindowSurface(g_window);
    else
        SDL_UpdateWindowSurfaceRects(g_window, sent, n);
    std::memcpy(g_shown, g_frame, sizeof g_frame);
    g_force = false;
    g_lastPresent = now;
}

void SdlWarp(int x, int y)
{
    g_warpedSinceMotion = true;
    // Only while the pointer is ours: never pull it from another window.
    if (!g_window || SDL_GetMouseFocus() != g_window)
        return;
    float wx, wy;
    FrameToWindow(x, y, wx, wy);
    SDL_WarpMouseInWindow(g_window, int(wx), int(wy));
}

void SdlConfine(int left, int top, int right, int bottom)
{
    g_limits[0] = left;
    g_limits[1] = top;
    g_limits[2] = right;
    g_limits[3] = bottom;
    ApplyConfine();
}
} // namespace

const PlatBackendOps Plat_SdlOps = {
    SdlInit, SdlShutdown, SdlOpenDisplay, SdlCloseDisplay, SdlPump, SdlPresent, SdlWarp, SdlConfine, SdlRest,
    SdlWake,
};
