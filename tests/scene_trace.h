// The course of a cinematic as the player sees and hears it, recorded on the
// headless machine one poll at a time (the virtual clock moves only through
// polls, so nothing happens between two of them unseen): the media files it
// opens (the platform's list of opened files), the frames it shows (marked
// animations carry their name and frame number in their first two pixels),
// the sounds it starts and those it cuts short (told apart by their decoded
// length), the texts it draws with their place, colour and background, the
// palette fades with their steps and whether the sound fell with them, the
// pointer, the music stream, the master volume, the help line, the
// background animation, and the pauses between, to a tenth of a second.
// A cinematic's test compares the trace with the steps worked out by hand.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/READFLC.h"
#include "engine/sosui.h"
#include "engine/stream.h"
#include "platform/framebuf.h"
#include "platform/headless.h"
#include "platform/mw.h"
#include "platform/mw_input.h"
#include "platform/plat.h"
#include "platform/sos.h"

namespace scenetrace {

// Marked animations: pixel (0, 0) names the animation, pixel (1, 0) is
// kFrameBase + the frame's number.
constexpr int kFrameBase = 40;
// Pauses at least this long are written into the trace.
constexpr uint64_t kPauseUs = 250000;

struct TEvent {
    uint64_t Start = 0, End = 0;
    std::string Text;
};

struct TPlayingSound {
    int32_t Serial = 0;
    int32_t Kit = 0;
    std::string Name;
    bool Done = false;
};

struct TRecorder {
    bool On = false;
    std::string FileLog;                   // VV_FILE_LOG
    long LogOffset = 0;
    std::map<int32_t, std::string> Sounds; // decoded bytes -> file name
    std::map<int, std::string> Flics;      // marker colour -> animation name
    std::map<int, std::string> Colours;    // other colours at the probes -> name
    std::string OldFileLog;                // VV_FILE_LOG before, given back at the end
    bool (*Recording)() = nullptr;         // null: always
    std::vector<TEvent> Events;
    std::map<int, TPlayingSound> Playing;  // by active-sample index
    int Id = -1, Frame = -1, Back = -1;
    TMwPaletteEntry Palette[256] = {};
    int FadeEvent = -1, FadeDir = 0, FadeSteps = 0;
    bool FadeSound = false;
    uint64_t FadeLast = 0;
    int32_t Master = 0;
    int Pointer = -1, Music = -1, Help = -1, Background = -1;
    const uint8_t* HelpFlag = nullptr;
    // A key the player presses: kSkipDelay after the first event that
    // starts with SkipAfter.
    std::string SkipAfter;
    uint64_t SkipDelayUs = 0, SkipAt = UINT64_MAX;
    uint16_t SkipKey = 0x011B;
};

inline TRecorder& R()
{
    static TRecorder r;
    return r;
}

inline std::string Name(const std::map<int, std::string>& names, int colour)
{
    auto it = names.find(colour);
    return it != names.end() ? it->second : std::to_string(colour);
}

inline void Add(const std::string& text, uint64_t now)
{
    TRecorder& r = R();
    r.Events.push_back({now, now, text});
    if (!r.SkipAfter.empty() && r.SkipAt == UINT64_MAX && text.rfind(r.SkipAfter, 0) == 0)
        r.SkipAt = now + r.SkipDelayUs;
}

// The opened files since the last look: media files only, as folder/name.
inline void ReadOpens(uint64_t now)
{
    TRecorder& r = R();
    struct stat st {};
    if (r.FileLog.empty() || ::stat(r.FileLog.c_str(), &st) != 0 || st.st_size <= r.LogOffset) return;
    FILE* f = std::fopen(r.FileLog.c_str(), "r");
    if (!f) return;
    std::fseek(f, r.LogOffset, SEEK_SET);
    char line[600];
    while (std::fgets(line, sizeof line, f)) {
        std::string l = line;
        if (!l.empty() && l.back() == '\n') l.pop_back();
        for (char& c : l) c = char(c == '\\' ? '/' : std::tolower((unsigned char)c));
        const bool ok = l.rfind("r ok ", 0) == 0, missing = l.rfind("r missing ", 0) == 0;
        if (!ok && !missing) continue;
        const std::string path = l.substr(ok ? 5 : 10);
        const std::string ext = path.size() > 4 ? path.substr(path.size() - 4) : "";
        if (ext != ".flc" && ext != ".cmp") continue;
        const size_t last = path.find_last_of('/');
        const size_t folder = last == std::string::npos || last == 0 ? std::string::npos : path.find_last_of('/', last - 1);
        Add(std::string(ok ? "open " : "missing ") + (folder == std::string::npos ? path : path.substr(folder + 1)), now);
    }
    r.LogOffset = std::ftell(f);
    std::fclose(f);
}

inline void Screen(uint64_t now)
{
    TRecorder& r = R();
    const int id = MW_ScreenPixels[0], frame = MW_ScreenPixels[1] - kFrameBase;
    const bool flic = r.Flics.count(id) != 0;
    if (id != r.Id || (flic && frame != r.Frame)) {
        if (flic) Add("frame " + r.Flics[id] + " " + std::to_string(frame), now);
        else Add("screen " + Name(r.Colours, id), now);
        r.Id = id;
        r.Frame = frame;
    }
    const int back = MW_ScreenPixels[(MW_SCREEN_H - 1) * MW_SCREEN_W];
    if (back != r.Back) {
        Add("back " + Name(r.Colours, back), now);
        r.Back = back;
    }
}

inline void Sounds(uint64_t now)
{
    TRecorder& r = R();
    for (auto it = r.Playing.begin(); it != r.Playing.end();) {
        const TActiveSample* a = DBASE_ActiveSamples[it->first];
        if (a && a->Serial == it->second.Serial && a->SampleHandle == it->second.Kit) {
            it->second.Done = it->second.Done || SampleHandleDone(a->SampleHandle);
            ++it;
            continue;
        }
        if (!it->second.Done) Add("stop " + it->second.Name, now);
        it = r.Playing.erase(it);
    }
    for (int i = 0; i < DBASE_ACTIVE_SLOTS; ++i) {
        const TActiveSample* a = DBASE_ActiveSamples[i];
        if (!a || a->SampleHandle == NULL_SAMPLE_HANDLE || a->SampleHandle == -1 || r.Playing.count(i)) continue;
        const TSampleData* d = a->DataSlot < DBASE_DATA_SLOTS ? DBASE_SampleData[a->DataSlot] : nullptr;
        std::string name = "?";
        if (d) {
            auto n = r.Sounds.find(d->Length);
            name = n != r.Sounds.end() ? n->second : "?" + std::to_string(d->Length);
        }
        std::string text = "start " + name;
        if (a->Start) {
            text += " vol " + std::to_string(a->Start->volume);
            if (a->Start->flags & SOS_SF_REPEAT) text += " loop " + std::to_string(a->Start->repeat);
        }
        Add(text, now);
        r.Playing[i] = {a->Serial, a->SampleHandle, name, bool(SampleHandleDone(a->SampleHandle))};
    }
}

// Palette changes: runs of steps in one direction no more than 40 ms apart
// are one fade; a run of one step is a palette written at once.
inline void Fades(uint64_t now)
{
    TRecorder& r = R();
    TMwPaletteEntry p[256];
    MW_ReadPalette(0, 256, p);
    const int32_t master = DBASE_MasterVolume;
    if (std::memcmp(p, r.Palette, sizeof p) != 0) {
        bool dimmer = true, brighter = true;
        for (int i = 0; i < 256; ++i) {
            const uint16_t a[3] = {r.Palette[i].red, r.Palette[i].green, r.Palette[i].blue};
            const uint16_t b[3] = {p[i].red, p[i].green, p[i].blue};
            for (int k = 0; k < 3; ++k) {
                dimmer = dimmer && b[k] <= a[k];
                brighter = brighter && b[k] >= a[k];
            }
        }
        const int dir = dimmer ? -1 : brighter ? 1 : 0;
        std::memcpy(r.Palette, p, sizeof p);
        if (dir != 0 && dir == r.FadeDir && r.FadeEvent >= 0 && now - r.FadeLast <= 40000) {
            ++r.FadeSteps;
        } else {
            r.FadeDir = dir;
            r.FadeSteps = 1;
            r.FadeSound = false;
            Add("", now);
            r.FadeEvent = int(r.Events.size()) - 1;
        }
        r.FadeLast = now;
        TEvent& e = r.Events[size_t(r.FadeEvent)];
        e.End = now;
        // The sound falls with a fade out; a volume set higher in the same
        // poll is the caller's own, after the fade.
        if (dir < 0 && master < r.Master) {
            r.FadeSound = true;
            r.Master = master;
        }
        e.Text = r.FadeSteps == 1 ? "palette" : std::string(dir < 0 ? "fade-out " : "fade-in ") + std::to_string(r.FadeSteps);
        if (r.FadeSound) e.Text += " sound";
    }
    if (master != r.Master) {
        Add("master " + std::to_string(master), now);
        r.Master = master;
    }
}

inline void States(uint64_t now)
{
    TRecorder& r = R();
    const int pointer = MW_CursorLevel() >= 0;
    if (pointer != r.Pointer) {
        Add(pointer ? "pointer on" : "pointer off", now);
        r.Pointer = pointer;
    }
    const int music = SOSUI_Stream.Playing ? 1 : 0;
    if (music != r.Music) {
        Add(music ? "music on" : "music off", now);
        r.Music = music;
    }
    const int help = r.HelpFlag ? *r.HelpFlag : -1;
    if (help != r.Help) {
        Add("help " + std::to_string(help), now);
        r.Help = help;
    }
    const int background = CurFlic ? CurFlic->IsPlaying : -1;
    if (background != r.Background) {
        Add("background " + std::string(background < 0 ? "none" : background ? "playing" : "paused"), now);
        r.Background = background;
    }
}

inline void Look()
{
    TRecorder& r = R();
    if (!r.On || (r.Recording && !r.Recording())) return;
    const uint64_t now = Plat_NowMicros();
    ReadOpens(now);
    Screen(now);
    Fades(now);
    Sounds(now);
    States(now);
    if (now >= r.SkipAt) {
        r.SkipAt = UINT64_MAX - 1; // once
        r.SkipAfter.clear();
        Headless_Key(r.SkipKey);
        Add("key", now);
    }
}

inline const char* AlignName(int h)
{
    return h == MW_ALIGN_CENTER ? "centre" : h == MW_ALIGN_RIGHT ? "right" : h == MW_ALIGN_LEFT ? "left" : "?";
}

inline void Text(const TMwPort* port, const TMwRect*, const char* text, int length)
{
    TRecorder& r = R();
    if (!r.On || (r.Recording && !r.Recording())) return;
    Look(); // what came before the text
    char head[96];
    std::snprintf(head, sizeof head, "text %d,%d %s/%s c%d %s ", int(port->PenPos.X), int(port->PenPos.Y),
                  AlignName(port->AlignH), port->AlignV == MW_ALIGN_TOP ? "top" : "other", int(port->PenColor),
                  port->FillPattern == MW_PATTERN_CLEAR ? "clear" : "filled");
    Add(head + std::string(text, size_t(length)), Plat_NowMicros());
}

// Starts recording: the platform lists opened files into fileLog from now.
inline void Begin(const std::string& fileLog)
{
    TRecorder& r = R();
    r.FileLog = fileLog;
    const char* old = std::getenv("VV_FILE_LOG");
    r.OldFileLog = old ? old : "";
    std::remove(fileLog.c_str());
    ::setenv("VV_FILE_LOG", fileLog.c_str(), 1);
    r.LogOffset = 0;
    r.Events.clear();
    r.Playing.clear();
    r.Id = r.Frame = r.Back = -1;
    MW_ReadPalette(0, 256, r.Palette);
    r.FadeEvent = -1;
    r.FadeDir = 0;
    r.Master = DBASE_MasterVolume;
    r.Pointer = r.Music = r.Help = r.Background = -1;
    r.SkipAt = UINT64_MAX;
    r.On = true;
    Plat_AddPollHook(Look);
    MW_SetTextHook(Text);
    Look();
    r.Events.clear(); // the state before is not part of the course
    r.SkipAt = UINT64_MAX;
}

inline void End()
{
    TRecorder& r = R();
    Look();
    r.On = false;
    Plat_RemovePollHook(Look);
    MW_SetTextHook(nullptr);
    if (r.OldFileLog.empty()) ::unsetenv("VV_FILE_LOG");
    else ::setenv("VV_FILE_LOG", r.OldFileLog.c_str(), 1);
}

// The trace: frames in a row of one animation as "play name first-last",
// pauses as "wait s.s".
inline std::vector<std::string> Trace()
{
    std::vector<std::string> out;
    const std::vector<TEvent>& ev = R().Events;
    uint64_t lastEnd = ev.empty() ? 0 : ev[0].Start;
    std::string run;
    int first = 0, last = 0;
    auto flush = [&] {
        if (run.empty()) return;
        out.push_back("play " + run + " " + std::to_string(first) + (last != first ? "-" + std::to_string(last) : ""));
        run.clear();
    };
    for (const TEvent& e : ev) {
        const uint64_t gap = e.Start > lastEnd ? e.Start - lastEnd : 0;
        if (gap >= kPauseUs) {
            flush();
            char w[32];
            std::snprintf(w, sizeof w, "wait %.1f", double(gap) / 1e6);
            out.push_back(w);
        }
        lastEnd = std::max(lastEnd, e.End);
        if (e.Text.rfind("frame ", 0) == 0) {
            const size_t sp = e.Text.rfind(' ');
            const std::string name = e.Text.substr(6, sp - 6);
            const int k = std::atoi(e.Text.c_str() + sp + 1);
            if (name == run && k == last + 1) {
                last = k;
                continue;
            }
            flush();
            run = name;
            first = last = k;
            continue;
        }
        flush();
        out.push_back(e.Text);
    }
    flush();
    return out;
}

// ---- the sounds' names ------------------------------------------------------

// A sound file's decoded length in bytes, by which the course tells it;
// -1 when it does not load.
inline int32_t SoundLength(const std::string& path)
{
    TSampleHandle h;
    ClearSampleHandle(&h);
    LoadSample(&h, 1, path.c_str(), 0, 0, 0);
    if (!IsSampleHandleSet(&h)) return -1;
    const TActiveSample* a = DBASE_ActiveSamples[h.Index];
    const int32_t n = a && a->DataSlot < DBASE_DATA_SLOTS && DBASE_SampleData[a->DataSlot]
                          ? DBASE_SampleData[a->DataSlot]->Length
                          : -1;
    StopSample(&h, SF_FREESAMPLE | SF_FREEDATA);
    return n;
}

// The sound file at path shown in the course as name; sounds of one length
// share their names ("a.cmp/b.cmp").
inline void NameSound(const std::string& path, const std::string& name)
{
    const int32_t n = SoundLength(path);
    if (n < 0) return;
    std::map<int32_t, std::string>& s = R().Sounds;
    s[n] = s.count(n) ? s[n] + "/" + name : name;
}

// A clip's playing time in seconds: 16-bit mono bytes at its own rate, or
// the driver's; -1 when it does not load.
inline double ClipSeconds(const std::string& path)
{
    TSampleHandle h;
    ClearSampleHandle(&h);
    LoadSample(&h, 1, path.c_str(), 0, 0, 0);
    if (!IsSampleHandleSet(&h)) return -1;
    const TActiveSample* a = DBASE_ActiveSamples[h.Index];
    const double rate = a && a->Start && a->Start->rate ? a->Start->rate : SOSUI_SampleRate;
    const double secs = a && a->Start ? a->Start->length / 2.0 / rate : -1;
    StopSample(&h, SF_FREESAMPLE | SF_FREEDATA);
    return secs;
}

} // namespace scenetrace
