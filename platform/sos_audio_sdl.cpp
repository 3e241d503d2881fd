// Where the mix goes: an SDL audio device whose thread pulls the mix, or the
// null device, which mixes in the poll exactly the frames that Plat_NowMicros
// has covered since it opened (virtual time headless, the monotonic clock
// when SDL has no audio device), so samples end on time without a card.
#include <SDL.h>
#include <dlfcn.h>

#include <vector>

#include "platform/plat.h"
#include "platform/plat_backend.h"
#include "platform/sos_mixer.h"

namespace {

enum OutKind { OUT_NONE, OUT_SDL, OUT_NULL };

OutKind g_kind = OUT_NONE;
unsigned g_users = 0;
SDL_AudioDeviceID g_dev = 0;
bool g_preferSdl = false;
bool g_manual = false;
uint64_t g_originUs = 0;   // null device: Plat_NowMicros when it opened
uint64_t g_mixedFrames = 0; // null device: frames mixed since then
bool g_capture = false;
std::vector<int16_t> g_captured;

void SDLCALL AudioCallback(void*, Uint8* stream, int len)
{
    // Only mixing here: notices wait for the main thread's poll, which a
    // resting program is woken for.
    if (Mix_Render(reinterpret_cast<int16_t*>(stream), (uint32_t)len / 2))
        Plat_WakeRest();
}

bool WantSdl() { return g_preferSdl || !Plat_IsHeadless(); }

// The device was wanted and none opened: the mix goes to the null device.
bool g_deviceMissing = false;

// ALSA, which SDL loads itself, prints every failure of its search for a
// card on the terminal ("ALSA lib ..."), some nine lines on a machine
// without one. Its library lets a program put its own handler in place of
// that printing; SDL's copy is the same library, loaded once.
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}
void QuietAudioLibrary()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa)
        return; // no ALSA: nothing of it to quiet
    typedef void (*Handler)(const char*, int, const char*, int, const char*, ...);
    typedef int (*SetHandler)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(QuietAlsaError);
}

bool InitSdlAudio()
{
    QuietAudioLibrary();
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

bool OpenSdl()
{
    if (!InitSdlAudio())
        return false;
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = (int)SOS_MIX_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = AudioCallback;
    // No changes allowed: SDL converts to whatever the device takes.
    g_dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (g_dev == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(g_dev, 0);
    return true;
}

void MixPoll()
{
    Out_Sync();
    Kit_DeliverNotices();
}

// When the mix poll must run next. The null device mixes in the poll: at
// the first time whose frames take the mix to its next change (a record's
// end notice, a voice done), so that a rest ends at the very step at which
// polling would have seen it. SDL's device mixes on its own thread, which
// wakes a rest when it leaves a notice; headless, its time is not the
// virtual clock's, so nothing rests while it sounds.
uint64_t MixDue()
{
    if (Mix_NoticeWaits())
        return 0;
    if (g_kind == OUT_SDL && !Plat_IsHeadless())
        return UINT64_MAX;
    if (g_kind != OUT_NULL || g_manual)
        return Mix_Quiet() ? UINT64_MAX : 0;
    const uint64_t n = Mix_FramesToNextChange();
    if (n == UINT64_MAX)
        return UINT64_MAX;
    // Out_Sync mixes floor((now - origin) x rate / 10^6) frames.
    const unsigned __int128 frames = (unsigned __int128)g_mixedFrames + n;
    return g_originUs + (uint64_t)((frames * 1000000 + SOS_MIX_RATE - 1) / SOS_MIX_RATE);
}

} // namespace

int Out_Open(unsigned user)
{
    if (g_kind == OUT_NONE) {
        if (WantSdl() && OpenSdl()) {
            g_kind = OUT_SDL;
            g_deviceMissing = false;
        } else {
            g_deviceMissing = WantSdl();
            g_kind = OUT_NULL;
            g_originUs = Plat_NowMicros();
            g_mixedFrames = 0;
        }
        // A rest may pass a stretch of sound at once, up to its next change.
        Plat_AddTimeHook(MixPoll, MixDue);
    }
    g_users |= user;
    return 0;
}

void Out_Close(unsigned user)
{
    g_users &= ~user;
    if (g_users != 0 || g_kind == OUT_NONE)
        return;
    if (g_kind == OUT_SDL) {
        SDL_CloseAudioDevice(g_dev);
        g_dev = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        Out_Sync();
    }
    Plat_RemovePollHook(MixPoll);
    g_kind = OUT_NONE;
}

bool Out_IsOpen() { return g_kind != OUT_NONE; }
bool Out_IsSdl() { return g_kind == OUT_SDL; }

void Out_Sync()
{
    if (g_kind != OUT_NULL || g_manual)
        return;
    uint64_t now = Plat_NowMicros();
    uint64_t due = now > g_originUs ? (now - g_originUs) * SOS_MIX_RATE / 1000000 : 0;
    if (!g_capture && g_mixedFrames < due && Mix_Quiet()) {
        g_mixedFrames = due; // silence: nothing to render
        return;
    }
    int16_t buf[1024];
    while (g_mixedFrames < due) {
        uint64_t left = due - g_mixedFrames;
        uint32_t n = left < 1024 ? (uint32_t)left : 1024;
        Mix_Render(buf, n);
        if (g_capture)
            g_captured.insert(g_captured.end(), buf, buf + n);
        g_mixedFrames += n;
    }
}

bool Out_CardPresent()
{
    if (!WantSdl())
        return false;
    if (g_kind == OUT_SDL)
        return true;
    if (!InitSdlAudio())
        return false;
    bool present = SDL_GetNumAudioDevices(0) != 0; // -1: cannot tell, try the default
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return present;
}

void Out_PreferSdl(bool prefer) { g_preferSdl = prefer; }

bool Out_DeviceMissing() { return g_deviceMissing; }

void SOS_MixSetManual(bool manual)
{
    if (manual)
        Out_Sync();
    else if (g_manual && g_kind == OUT_NULL) {
        // Carry on from now: what was skipped is not mixed afterwards.
        g_originUs = Plat_NowMicros();
        g_mixedFrames = 0;
    }
    g_manual = manual;
}

void SOS_MixRender(int16_t* out, uint32_t frames) { Mix_Render(out, frames); }

void SOS_MixCaptureStart()
{
    Out_Sync();
    g_captured.clear();
    g_capture = true;
}

void SOS_MixCaptureStop()
{
    Out_Sync();
    g_capture = false;
}

size_t SOS_MixCaptured(const int16_t** frames)
{
    Out_Sync();
    if (frames)
        *frames = g_captured.data();
    return g_captured.size();
}
