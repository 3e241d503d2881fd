// vv.cfg, credits.dat, the switches, and the start of graphics and sound.
#include "shell/config.h"

#include "platform/sos.h"
#include "shell/shellport.h"

#include <cstdlib>
#include <cstring>

#include "shell/cabinet.h"
#include "engine/READFLC.h"
#include "engine/READFLC2.h"
#include "engine/cdrom.h"
#include "engine/sosui.h"
#include "platform/dos.h"
#include "platform/mw.h"
#include "platform/fatal.h"

// Values kept until credits.dat is read: no fade steps, both sounds "SILENCE", full volume and
// zero seconds. ReadCreditsFile overwrites only the lines that match.
TCredits GAME_Credits = {0, {"SILENCE", "SILENCE"}, {100, 100}, {0.0f, 0.0f}};

// Printed in this order when the program gets "?".
const char* const GAME_UsageLines[USAGE_LINES] = {
    "/c<######>   Cabinet Members Desired\n",
    "/d<#>        CD-ROM Speed (2 thru 4)\n",
    "/g<#>        Game Mode (1 = Sim, 2 = Advisors, 3 = VV)\n",
    "/h           Show Intrusion Hotspots\n",
    "/i<#>        VexilVrell Cabinet Position\n",
    "/m           Turn Music Off\n",
    "/n<#>        VexilVrell Number\n",
    "/p<#>        VexilVrell Phase\n",
    "/s           Skip Game and VexilVrell Intros\n",
    "/t           Turn Off Intrusion Time Limit\n",
    "/v           Load VexilVrell Values File 'vrell.txt'\n",
    "/x           Turn Sound Effects Off\n",
    "/$           Turn off Smartdrive Read Caching\n",
};

namespace {
// Candidates tried in order by ConfigVexilVrell. The first one MW_QueryDisplay answers 0 for
// becomes the display.
const int DISPLAY_DEVICE_CODES[] = {0x1A12, 0x0113, 0x2213, 0x0422, 0x0852, 0x0823, 0x1F51, 0x1242,
                                    0x2114, 0x1551, 0x1651, 0x2041, 0x1942, 0x1B12, 0x1B14};
// This includes fgets's terminator, so a line fits only up to 254 characters before its line end.
// A 255-character line leaves the newline unread and is rejected.
constexpr int CFG_LINE_MAX = 256;
// One digit per post, slot 0 first.
constexpr int CABINET_POOL_DIGITS = 6;

// The decimal number from the third character on, 0 when there is none
// (the run-time's atoi).
long SwitchNumber(const char* text) { return std::strtol(text + 2, nullptr, 10); }

// A preset that does not fit its byte is left as it was.
void SetPreset(int8_t* field, long value)
{
    // Range checked before narrowing, so "/n300" leaves the preset unchanged.
    if (value >= -128 && value <= 127) *field = (int8_t)value;
}

// One line of the file, without its line end; false at the end of the file
// and for a line too long for the buffer (its rest is skipped).
bool NextLine(FILE* f, char* line, bool* fits)
{
    // fgets fails only when nothing at all is left, which ends the reader's loop.
    if (!std::fgets(line, CFG_LINE_MAX, f)) return false;
    size_t n = std::strlen(line);
    *fits = true;
    if (n && line[n - 1] == '\n') {
        line[--n] = 0;
    } else if (!std::feof(f)) {
        *fits = false;
        // The rest of an overlong line is discarded, so the next call starts at the following
        // line. A last line without a line end, where feof is already set, is not counted as too
        // long.
        int c;
        while ((c = std::fgetc(f)) != EOF && c != '\n') {
        }
    }
    // Drops the carriage return of a CR-LF line end.
    if (n && line[n - 1] == '\r') line[--n] = 0;
    return true;
}

// One word filling the whole line, copied only when it fits the field.
bool OneWord(const char* line, char* field, size_t size)
{
    char word[CFG_LINE_MAX];
    char extra;
    // Exactly one conversion means one word followed only by blanks. A second word fills extra and
    // gives 2, and a blank line gives EOF. The width 255 keeps the word inside its buffer.
    if (std::sscanf(line, "%255s %c", word, &extra) != 1) return false;
    // size counts the terminator, so an 80-byte field takes at most 79 characters.
    if (std::strlen(word) >= size) return false;
    std::memcpy(field, word, std::strlen(word) + 1);
    return true;
}

// Reads up to seven integers with the given format and stores them only if the line holds exactly
// those values.
bool Ints(const char* line, const char* format, int count, int32_t* out[])
{
    int v[7];
    char extra;
    char fmt[64];
    // For example, "%d %d %d" becomes "%d %d %d %c".
    std::snprintf(fmt, sizeof fmt, "%s %%c", format);
    // got equals count only when every wanted value was read and no text follows. Trailing text
    // gives count + 1, and a short or non-numeric line gives fewer.
    int got = std::sscanf(line, fmt, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &extra);
    // The trailing %c is the slot after the last wanted value.
    if (got != count) return false;
    // Outputs are written only after the whole line matched, so a bad line leaves every field as
    // it was.
    for (int i = 0; i < count; ++i) *out[i] = v[i];
    return true;
}
} // namespace

int ParseSwitch(const char* text)
{
    if (!text) return -1;
    // "?" prints the usage and exits with 0. It never returns.
    if (text[0] == '?') {
        for (const char* line : GAME_UsageLines) std::printf("%s", line);
        std::fflush(stdout);
        std::exit(0);
    }
    if (text[0] != '/') return -1;
    switch (text[1]) {
    case 'c':
    case 'C': {
        // Only a full set of six pool indexes (0..9) makes the cabinet.
        const char* digits = text + 2;
        // For example, "/c480312" sets indexes 4,8,0,3,1,2. "/c48031" or "/c48a312" changes
        // nothing. Characters after the sixth digit are ignored.
        bool ok = std::strlen(digits) >= CABINET_POOL_DIGITS;
        for (int i = 0; ok && i < CABINET_POOL_DIGITS; ++i)
            ok = digits[i] >= '0' && digits[i] <= '9';
        if (ok) {
            for (int i = 0; i < CABINET_POOL_DIGITS; ++i) ADV_CabinetPoolIndex[i] = (uint8_t)(digits[i] - '0');
            ADV_CabinetFromSwitch = 1;
        }
        break;
    }
    // Accepted and ignored.
    case 'd':
    case 'D':
        break;
    case 'g':
    case 'G': {
        // Any number that fits the byte: a new world takes a mode outside
        // 1..3 for the Presidential Simulator.
        long mode = SwitchNumber(text);
        // "/g" with no digits sets mode 0, because SwitchNumber gives 0. Negative values or values
        // above 255 leave the mode alone.
        if (mode >= 0 && mode <= 255) GameState.GameMode = (uint8_t)mode;
        break;
    }
    case 'h':
    case 'H':
        GameState.ShowRoomHotspots = 1;
        break;
    case 'i':
    case 'I':
        SetPreset(&GameState.VrellPresetPosition, SwitchNumber(text));
        break;
    case 'm':
    case 'M':
        GameState.MusicOn = 0;
        break;
    case 'n':
    case 'N':
        SetPreset(&GameState.VrellPresetNumber, SwitchNumber(text));
        break;
    case 'p':
    case 'P':
        SetPreset(&GameState.VrellPresetPhase, SwitchNumber(text));
        break;
    case 's':
    case 'S':
        // The comparison starts at the letter after the slash, so everything after "/" must equal
        // DeveloperWord exactly, case included. The first-character check keeps an unset word from
        // matching. A match turns on the developer tools instead of skipping the intros.
        if (GameConfig.DeveloperWord[0] && std::strcmp(text + 1, GameConfig.DeveloperWord) == 0) {
            GameState.DevFlicTests = 1;
            GameState.DevScreenCapture = 1;
            GameState.DevPaletteViewer = 1;
            GameState.DevDebugMenu = 1;
        } else {
            GameState.SkipIntros = 1;
        }
        break;
    case 't':
    case 'T':
        GameState.IntrusionTimeLimit = 0;
        break;
    case 'v':
    case 'V':
        CallHook(SHELL_Port.LoadVrellValues);
        break;
    case 'x':
    case 'X':
        GameState.SoundsOn = 0;
        // Sound effects are turned off both in the game state and in DBASE_SoundOn.
        DBASE_SoundOn = 0;
        break;
    case '$':
        GameState.SmartDriveReadCache = 0;
        break;
    default:
        break;
    }
    // Every switch returns 1, whether its letter is known or not.
    return 1;
}

int ReadConfigFile(FILE* f, TGameConfig* c, int* firstBadLine)
{
    char line[CFG_LINE_MAX];
    bool fits;
    int matched = 0;
    if (firstBadLine) *firstBadLine = 0;
    char* dirs[] = {c->TempDir,   c->IntroDir,  c->OutroDir, c->CinemaDir, c->SysVoiceDir,
                    c->TracerDir, c->FlicsDir,  c->SoundDir, c->MapsDir,   c->AdvisorsDir};
    // vv.cfg's last four lines fill FlicSettings slots 0, 1, 3 and 4. Slot 2 is never read from
    // the file.
    const int flicSlots[] = {0, 1, 3, 4};
    for (int n = 1; n <= CONFIG_LINES; ++n) {
        bool ok = false;
        if (!NextLine(f, line, &fits)) {
            // A missing line ends the reading. It is reported only if no earlier line was bad, and
            // the fields of the lines after it keep their values.
            if (firstBadLine && !*firstBadLine) *firstBadLine = n;
            break;
        }
        // ok stays false, so the overlong line counts as bad. NextLine has already skipped its
        // rest, so the next line stays in step.
        if (!fits) {
            // too long for any of the fields
        } else if (n == 1) {
            int32_t* out[] = {&c->InstallSize};
            ok = Ints(line, "%d", 1, out);
        } else if (n == 2) {
            int32_t v[3];
            int32_t* out[] = {&v[0], &v[1], &v[2]};
            // The transfer piece is also the sound stream's read, which must
            // fit a quarter of its half-buffer; the rest are times and rates.
            ok = Ints(line, "%d %d %d", 3, out) && v[0] >= 0 && v[1] >= 1 && v[1] <= CONFIG_TRANSFER_MAX &&
                 v[2] >= 0 && v[2] <= CONFIG_INTERVAL_MAX_MS;
            if (ok) {
                c->CdRate = v[0];
                c->StreamBufferBytes = v[1];
                c->StreamBufferMs = v[2];
            }
        } else if (n == 3) {
            int32_t* out[] = {&c->SoundCardId, &c->SoundReserved1, &c->SoundReserved2, &c->SoundTimerValue,
                              &c->SoundIrq,    &c->SoundDma,       &c->SoundPort};
            // The card id and port are read as hexadecimal, the other five as decimal.
            ok = Ints(line, "%x %d %d %d %d %d %x", 7, out);
        } else if (n == 4) {
            ok = OneWord(line, c->DataDir, sizeof c->DataDir);
        } else if (n <= 14) {
            // Ten directory lines: the fifth line of the file goes to TempDir, the fourteenth to
            // AdvisorsDir.
            ok = OneWord(line, dirs[n - 5], sizeof c->TempDir);
        } else {
            TFlicStreamSetting& s = c->FlicSettings[flicSlots[n - 15]];
            int32_t mode, bytes, option;
            int32_t* out[] = {&mode, &bytes, &option};
            // mode and option must fit a byte because they are stored as uint8_t.
            ok = Ints(line, "%d %d %d", 3, out) && mode >= 0 && mode <= 255 && bytes >= 0 &&
                 bytes <= CONFIG_FLIC_BUFFER_MAX && option >= 0 && option <= 255;
            if (ok) {
                s.LoadMode = (uint8_t)mode;
                s.BufferBytes = bytes;
                s.Option = (uint8_t)option;
            }
        }
        // Reading goes on after a bad line, so later good lines still take effect; only the first
        // bad one is reported.
        if (ok) ++matched;
        else if (firstBadLine && !*firstBadLine) *firstBadLine = n;
    }
    return matched;
}

int ReadCreditsFile(FILE* f, TCredits* cr, int* firstBadLine)
{
    char line[CFG_LINE_MAX];
    bool fits;
    int matched = 0;
    if (firstBadLine) *firstBadLine = 0;
    for (int n = 1; n <= CREDITS_LINES; ++n) {
        bool ok = false;
        if (!NextLine(f, line, &fits)) {
            if (firstBadLine && !*firstBadLine) *firstBadLine = n;
            break;
        }
        if (!fits) {
            // too long for any of the fields
        } else if (n == 1) {
            int32_t steps;
            int32_t* out[] = {&steps};
            // Fade steps are accepted from 0 to 1024.
            ok = Ints(line, "%d", 1, out) && steps >= 0 && steps <= CREDITS_FADE_STEPS_MAX;
            if (ok) cr->FadeSteps = steps;
        } else if (n == 2 || n == 4) {
            // n / 2 - 1 maps the second line to Sound[0] and the fourth to Sound[1].
            ok = OneWord(line, cr->Sound[n / 2 - 1], sizeof cr->Sound[0]);
        } else {
            int volume;
            float seconds;
            char extra;
            // A picture stays a while, not for ever (nor a negative time).
            ok = std::sscanf(line, "%d %f %c", &volume, &seconds, &extra) == 2 && seconds >= 0.0f &&
                 seconds <= CREDITS_SECONDS_MAX;
            if (ok) {
                // The third and fifth lines give n / 2 - 1 = 0 and 1.
                cr->VolumePercent[n / 2 - 1] = volume;
                cr->Seconds[n / 2 - 1] = seconds;
            }
        }
        if (ok) ++matched;
        else if (firstBadLine && !*firstBadLine) *firstBadLine = n;
    }
    return matched;
}

namespace {
// Indexed by the 1-based line number. Entry 0 is unused, since firstBadLine 0 means every line
// matched.
const char* const CONFIG_LINE_WHAT[CONFIG_LINES + 1] = {
    "",
    "the size of the installation",
    "the CD rate, the transfer size and its interval",
    "the sound card",
    "the data directory",
    "the temporary directory",
    "the intro directory",
    "the outro directory",
    "the cinema directory",
    "the system voice directory",
    "the tracer directory",
    "the animation directory",
    "the sound directory",
    "the map directory",
    "the advisors' directory",
    "the intro animations' loading",
    "the hub animations' loading",
    "the entrance animations' loading",
    "the script animations' loading",
};
const char* const CREDITS_LINE_WHAT[CREDITS_LINES + 1] = {
    "",
    "the intro's fade-in steps",
    "the first picture's sound",
    "the first picture's volume and seconds",
    "the second picture's sound",
    "the second picture's volume and seconds",
};

// A start-up file that cannot be used: says which, and which line, on the
// console, then stops with its marker.
[[noreturn]] void StartUpFileFault(const char* file, int line, const char* what, const char* marker)
{
    if (line)
        std::printf("%s is damaged: line %d (%s) cannot be read.\n", file, line, what);
    else
        std::printf("%s is missing.\n", file);
    std::printf("Run the installer again to write it.\n");
    std::fflush(stdout);
    OopsExit(marker);
}
} // namespace

// The order matters: sound, the CD settings and the cache all take values from vv.cfg, so both
// files are read before any device starts.
void ConfigVexilVrell()
{
    // A file that is missing or a line that does not read is told by name
    // and line: the game cannot start on settings it did not read.
    int bad = 0;
    FILE* f = Dos_fopen("vv.cfg", "rt");
    if (!f) StartUpFileFault("vv.cfg", 0, "", "NIMBRA:CONFIGVEXILVRELL(0)");
    // The matched count is not used; only the first bad line decides whether the game stops.
    ReadConfigFile(f, &GameConfig, &bad);
    std::fclose(f);
    // bad is between 1 and CONFIG_LINES here, so it indexes CONFIG_LINE_WHAT within range.
    if (bad) StartUpFileFault("vv.cfg", bad, CONFIG_LINE_WHAT[bad], "NIMBRA:CONFIGVEXILVRELL(0)");

    f = Dos_fopen("credits.dat", "rt");
    if (!f) StartUpFileFault("credits.dat", 0, "", "NIMBRA:CONFIGVEXILVRELL(1)");
    // bad is reset by ReadCreditsFile, so nothing left over from vv.cfg carries into this check.
    ReadCreditsFile(f, &GAME_Credits, &bad);
    std::fclose(f);
    if (bad) StartUpFileFault("credits.dat", bad, CREDITS_LINE_WHAT[bad], "NIMBRA:CONFIGVEXILVRELL(1)");

    int display = -1;
    for (int code : DISPLAY_DEVICE_CODES)
        if (MW_QueryDisplay(code) == 0) {
            display = code;
            break;
        }
    if (display == -1) {
        // These device failures end the program with status 1 through exit, not through OopsExit.
        std::printf("SVGA 640x480 256-color Graphics Card not found.");
        std::fflush(stdout);
        std::exit(1);
    }
    if (MW_InitGraphics(display) != 0) {
        std::printf("Cannot find Graphics Card.\n");
        std::fflush(stdout);
        std::exit(1);
    }

    // 22050 is the sample rate and 102400 the half-buffer that the transfer size was checked
    // against. Any nonzero result ends the program.
    if (InitSound(GameConfig.SoundCardId, GameConfig.SoundPort, GameConfig.SoundIrq, GameConfig.SoundDma, 22050,
                  GameConfig.SoundTimerValue, 102400, GameConfig.StreamBufferBytes) != 0) {
        std::printf("Cannot find Sound Card.\n");
        std::fflush(stdout);
        std::exit(1);
    }
    // The game goes on silently rather than stopping.
    if (SOS_PlaysWithoutDevice()) {
        std::printf("No sound device could be opened: VexilVrell plays without sound.\n");
        std::fflush(stdout);
    }
    SetMasterVolume(32767);
    InitMedia();

    // The transfer size from the second line of vv.cfg serves both as the CD layer's transfer and
    // as the animation reader's fill step.
    CD_Rate = GameConfig.CdRate;
    CD_ServiceInterval = GameConfig.StreamBufferMs;
    CD_TransferSize = GameConfig.StreamBufferBytes;
    FLC_FillStep = GameConfig.StreamBufferBytes;

    // The cache is placed in the temporary directory from the fifth line of vv.cfg.
    InitCDCache(GameConfig.TempDir);
    DeleteCachedFile(nullptr);
}
