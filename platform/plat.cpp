// Backend choice, time base, poll hooks, display and the quit request.
#include "platform/plat.h"
#include "platform/plat_backend.h"
#include "platform/console.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {
bool g_inited = false;
bool g_chosen = false;
PlatBackend g_backend = PLAT_BACKEND_SDL;
std::chrono::steady_clock::time_point g_start;
uint64_t g_virtualUs = 0;
struct PollHook {
    PlatPollHook hook;
    bool (*quiet)();   // an input hook: a rest may go on while it answers true
    uint64_t (*due)(); // a time hook: when it must run next (Plat_TimeHooksDue)
    bool timeOnly;
    int fd; // an input hook's descriptor, else -1
};
std::vector<PollHook> g_hooks;
bool g_polling = false;
bool g_displayOpen = false;
bool g_quit = false;
bool g_quitPending = false; // requested during a pump: handler runs after it
// Under SDL: the last yield's sleep, not yet slept (see Plat_Yield).
bool g_yieldOwed = false;
PlatQuitHandler g_quitHandler = nullptr;
// A rest under way, and whether something it must not sleep through has
// happened in one of its polls (Plat_EndRest).
bool g_resting = false;
bool g_restEnded = false;
// Another thread's wake-up (Plat_WakeRest): asked and not yet seen by a
// poll, and the pipe a rest's wait on descriptors sees it through.
std::atomic<bool> g_wakeAsked{false};
int g_wakePipe[2] = {-1, -1};

void OpenWakePipe()
{
    if (g_wakePipe[0] >= 0)
        return;
    if (::pipe2(g_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        g_wakePipe[0] = g_wakePipe[1] = -1;
}

void DrainWakePipe()
{
    char buf[64];
    while (::read(g_wakePipe[0], buf, sizeof buf) > 0) {
    }
}

void RunQuitHandler()
{
    g_quitPending = false;
    if (g_quitHandler) {
        PlatQuitHandler h = g_quitHandler;
        g_quitHandler = nullptr; // the handler runs once
        h();
    }
}
} // namespace

PlatBackendOps Plat_BackendOps{};

void Plat_SelectBackend(PlatBackend b)
{
    g_backend = b;
    g_chosen = true;
}

int Plat_Init()
{
    if (g_inited)
        return 0;
    if (!g_chosen) {
        const char* e = std::getenv("VV_BACKEND");
        g_backend = (e && std::strcmp(e, "headless") == 0) ? PLAT_BACKEND_HEADLESS : PLAT_BACKEND_SDL;
    }
    Plat_BackendOps = g_backend == PLAT_BACKEND_HEADLESS ? Plat_HeadlessOps : Plat_SdlOps;
    g_start = std::chrono::steady_clock::now();
    g_virtualUs = 0;
    g_quit = false;
    g_quitPending = false;
    g_displayOpen = false;
    OpenWakePipe();
    MW_ResetInput();
    BIOS_ResetKeyboard();
    Con_Reset();
    g_inited = true;
    if (Plat_BackendOps.init && Plat_BackendOps.init() != 0) {
        g_inited = false;
        return -1;
    }
    return 0;
}

void Plat_Shutdown()
{
    if (!g_inited)
        return;
    Plat_CloseDisplay();
    if (Plat_BackendOps.shutdown)
        Plat_BackendOps.shutdown();
    g_inited = false;
}

PlatBackend Plat_Backend() { return g_backend; }
bool Plat_IsHeadless()
{
    // Before the platform starts (the game seeds its random draw from the
    // time of day first), the backend the environment asks for decides, so
    // that a headless run takes its virtual time from the very start.
    if (!g_inited && !g_chosen) {
        const char* e = std::getenv("VV_BACKEND");
        return e && std::strcmp(e, "headless") == 0;
    }
    return g_backend == PLAT_BACKEND_HEADLESS;
}

uint64_t Plat_NowMicros()
{
    if (g_backend == PLAT_BACKEND_HEADLESS)
        return g_virtualUs;
    if (!g_inited)
        return 0;
    auto d = std::chrono::steady_clock::now() - g_start;
    return (uint64_t)std::chrono::duration_cast<std::chrono::microseconds>(d).count();
}

// Steps in yield-sized slices so timer events fire at their own times.
void Plat_AdvanceMicros(uint64_t us) { Plat_PassVirtualTime(us, PLAT_YIELD_STEP_US); }

void Plat_Poll()
{
    if (g_polling)
        return; // a hook that waits must not re-enter the hooks
    g_polling = true;
    if (g_inited && Plat_BackendOps.pump)
        Plat_BackendOps.pump();
    // After the pump took the wake-up's event, before the hooks take what it
    // was for: a wake asked from now on is sent again.
    g_wakeAsked.store(false);
    // Hooks may add or remove hooks: walk a copy.
    std::vector<PollHook> hooks = g_hooks;
    for (const PollHook& h : hooks)
        h.hook();
    g_polling = false;
    if (g_quitPending)
        RunQuitHandler();
}

namespace {
void AddHook(const PollHook& add)
{
    for (PollHook& h : g_hooks)
        if (h.hook == add.hook) {
            // Registered again as an input hook: from now on a rest may wait on it.
            if (add.fd >= 0)
                h = add;
            return;
        }
    g_hooks.push_back(add);
}
} // namespace

void Plat_AddPollHook(PlatPollHook hook) { AddHook(PollHook{hook, nullptr, nullptr, false, -1}); }
void Plat_AddTimeHook(PlatPollHook hook, uint64_t (*due)()) { AddHook(PollHook{hook, nullptr, due, true, -1}); }
void Plat_AddInputHook(PlatPollHook hook, bool (*quiet)(), int fd)
{
    AddHook(PollHook{hook, quiet, nullptr, false, fd});
}

uint64_t Plat_TimeHooksDue()
{
    uint64_t due = UINT64_MAX;
    for (const PollHook& h : g_hooks)
        if (h.timeOnly && h.due)
            due = std::min(due, h.due());
    return due;
}

bool Plat_TimeHooksWatch()
{
    for (const PollHook& h : g_hooks)
        if (h.timeOnly)
            return true;
    return false;
}

bool Plat_WaitInput(uint64_t us)
{
    std::vector<pollfd> fds;
    if (g_wakePipe[0] >= 0)
        fds.push_back(pollfd{g_wakePipe[0], POLLIN, 0});
    for (const PollHook& h : g_hooks)
        if (h.fd >= 0)
            fds.push_back(pollfd{h.fd, POLLIN, 0});
    const int ms = us == UINT64_MAX ? -1 : (int)std::min<uint64_t>((us + 999) / 1000, INT32_MAX);
    // A signal ends the wait as input does: its handler has something for
    // the next poll. So does another thread's wake-up.
    const int n = ::poll(fds.data(), (nfds_t)fds.size(), ms);
    if (n > 0 && g_wakePipe[0] >= 0 && (fds[0].revents & POLLIN))
        DrainWakePipe();
    return n != 0;
}

void Plat_WakeRest()
{
    if (g_wakeAsked.exchange(true))
        return; // the last one has not been seen yet
    if (g_wakePipe[1] >= 0) {
        const char b = 1;
        [[maybe_unused]] ssize_t n = ::write(g_wakePipe[1], &b, 1);
    }
    if (Plat_BackendOps.wake)
        Plat_BackendOps.wake();
}

void Plat_EndRest()
{
    if (g_resting)
        g_restEnded = true;
}

bool Plat_RestEnded() { return g_resting && g_restEnded; }

void Plat_RemovePollHook(PlatPollHook hook)
{
    for (size_t i = 0; i < g_hooks.size(); ++i)
        if (g_hooks[i].hook == hook) {
            g_hooks.erase(g_hooks.begin() + (long)i);
            return;
        }
}

void Plat_PassVirtualTime(uint64_t us, uint64_t slice)
{
    if (g_backend != PLAT_BACKEND_HEADLESS || slice == 0)
        return;
    while (us > 0 && !Plat_RestEnded()) {
        uint64_t step = us < slice ? us : slice;
        g_virtualUs += step;
        us -= step;
        Plat_Poll();
    }
}

bool Plat_MayRest()
{
    if (!g_inited || g_polling || g_quit)
        return false;
    // An event the last poll queued (one that came in an empty fetch's own
    // step) is taken by the next fetch, as polling takes it, not after a rest.
    if (MW_EventQueued())
        return false;
    for (const PollHook& h : g_hooks)
        if ((!h.timeOnly && h.fd < 0) || (h.quiet && !h.quiet()))
            return false;
    return true;
}

bool Plat_Rest(uint64_t untilUs, uint64_t leadUs)
{
    if (!Plat_BackendOps.rest || !Plat_MayRest())
        return false;
    // A time hook that must run sooner (the mixer, where a sound ends) ends
    // the rest then.
    untilUs = std::min(untilUs, Plat_TimeHooksDue());
    const uint64_t from = Plat_NowMicros();
    g_resting = true;
    g_restEnded = false;
    const bool rested = Plat_BackendOps.rest(untilUs, leadUs);
    g_resting = false;
    g_restEnded = false;
    if (!rested)
        return false;
    // A rest that input ended at once does not pay a yield's sleep.
    if (Plat_NowMicros() - from >= PLAT_YIELD_STEP_US)
        g_yieldOwed = false;
    return true;
}

void Plat_Yield()
{
    if (g_backend == PLAT_BACKEND_HEADLESS) {
        Plat_AdvanceMicros(PLAT_YIELD_STEP_US);
        if (g_displayOpen)
            Plat_Present();
        return;
    }
    // The turn's sleep is paid at the next yield, and a rest pays it: a loop
    // that rests after an empty poll (the main loop does) wakes once, not
    // twice, and a loop that yields again still sleeps once a turn.
    if (g_yieldOwed)
        std::this_thread::sleep_for(std::chrono::microseconds(1000));
    g_yieldOwed = true;
    Plat_Poll();
    if (g_displayOpen)
        Plat_Present();
}

int Plat_OpenDisplay()
{
    if (g_displayOpen)
        return 0;
    if (!g_inited && Plat_Init() != 0)
        return -1;
    if (Plat_BackendOps.openDisplay && Plat_BackendOps.openDisplay() != 0)
        return -1;
    g_displayOpen = true;
    return 0;
}

void Plat_CloseDisplay()
{
    if (!g_displayOpen)
        return;
    if (Plat_BackendOps.closeDisplay)
        Plat_BackendOps.closeDisplay();
    g_displayOpen = false;
}

bool Plat_DisplayOpen() { return g_displayOpen; }

void Plat_Present()
{
    if (!g_displayOpen && Plat_OpenDisplay() != 0)
        return;
    if (Plat_BackendOps.present)
        Plat_BackendOps.present();
}

void Plat_WaitForPlayer(PlatPollHook idle)
{
    if (!g_inited || !g_displayOpen)
        return;
    // A closed window answers; the game's quit would end the end again.
    g_quitHandler = nullptr;
    const uint32_t presses = Plat_InputPressCount();
    for (;;) {
        // From inside a poll the hooks do not run again: the backend's pump
        // still brings the window's input and the script's commands.
        if (g_polling) {
            if (Plat_BackendOps.pump)
                Plat_BackendOps.pump();
        } else {
            Plat_Poll();
        }
        if (idle)
            idle();
        Plat_Present();
        if (Plat_InputPressCount() != presses || g_quit)
            return;
        if (g_backend == PLAT_BACKEND_HEADLESS) {
            const uint64_t next = Headless_NextScriptDue();
            if (next == UINT64_MAX)
                return;
            const uint64_t ahead = next > g_virtualUs ? next - g_virtualUs : PLAT_YIELD_STEP_US;
            Plat_PassVirtualTime(ahead, PLAT_REST_SLICE_US);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

void Plat_SetQuitHandler(PlatQuitHandler handler) { g_quitHandler = handler; }
bool Plat_QuitRequested() { return g_quit; }

void Plat_RequestQuit()
{
    g_quit = true;
    g_quitPending = true;
    if (!g_polling)
        RunQuitHandler();
}
