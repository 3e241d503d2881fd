// The headless input script: timed mouse and key input, screenshots and a
// quit request, run on the virtual clock (docs/headless-script.md).
#include "platform/headless.h"

#include "platform/plat.h"
#include "platform/plat_backend.h"
#include "platform/pools.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
// One kind per script verb that becomes a command; "wait" and "at" yield none and only move the
// due time of later lines.
enum CmdKind { C_MOVE, C_PRESS, C_RELEASE, C_CLICK, C_KEY, C_TYPE, C_SHOT, C_POOLS, C_QUIT };

// One parsed script line, run once the clock reaches due; which of the other fields it uses
// depends on kind.
struct Command {
    CmdKind kind;
    uint64_t due; // virtual microseconds
    // Coordinates serve MOVE and CLICK; button serves PRESS, RELEASE and CLICK and is left unless
    // the line names another.
    int x = 0, y = 0, button = MW_BUTTON_LEFT;
    // Key codes, sent in order: the named keys of KEY, or one code per character of TYPE.
    std::vector<uint16_t> keys;
    std::string text; // TYPE text, SHOT and POOLS file
};

// Commands in due order, since the parse time never goes backwards; g_next is the first one not
// yet run.
std::vector<Command> g_cmds;
size_t g_next = 0;
// Message of the last parse or load failure, "line N: ..." with the path in front when loaded from
// a file.
std::string g_error;
// Screenshots written successfully since the script was set or reset; failed writes are not
// counted.
int g_shots = 0;

// Accepts only a whole base-10 string within lo..hi. "12x" fails because end stops at 'x', and an
// out-of-range value (including one strtol clamps) fails the range test; the empty case is
// rejected first because strtol would read it as 0.
bool ParseInt(const std::string& s, long lo, long hi, long& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

// An absent button name means left, so "press" alone and "click 10 10" use the left button.
bool ParseButton(const std::string& s, int& out)
{
    if (s.empty() || s == "left")
        out = MW_BUTTON_LEFT;
    else if (s == "right")
        out = MW_BUTTON_RIGHT;
    else if (s == "middle")
        out = MW_BUTTON_MIDDLE;
    else
        return false;
    return true;
}

// Absolute names are used as given; others go under VV_SHOT_DIR when it is set and non-empty, e.g.
// VV_SHOT_DIR=out and "a.png" give "out/a.png".
std::string ShotPath(const std::string& name)
{
    if (!name.empty() && name[0] == '/')
        return name;
    const char* dir = std::getenv("VV_SHOT_DIR");
    if (dir && *dir)
        return std::string(dir) + "/" + name;
    return name;
}

// Appends one command per line to out and returns 0, or -1 with g_error set at the first bad line;
// out may then hold the earlier commands. Due times count from the clock at parse time, so the
// script starts when it is set.
int Parse(const std::string& text, std::vector<Command>& out)
{
    uint64_t start = Plat_NowMicros();
    uint64_t t = start;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Captures lineNo by reference, so the message names the line being parsed when fail is
    // called.
    auto fail = [&](const std::string& what) {
        g_error = "line " + std::to_string(lineNo) + ": " + what;
        return -1;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Drops the carriage return of CRLF files so the last word compares cleanly.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // "type" keeps its text as written, '#' included.
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        // Blank lines and lines whose first word begins with '#' produce nothing.
        if (verb.empty() || verb[0] == '#')
            continue;
        std::vector<std::string> args;
        if (verb != "type") {
            size_t hash = line.find('#');
            // Everything from '#' on is dropped, and the verb is read again from the cut line, so
            // "quit#bye" becomes "quit".
            std::istringstream rest(hash == std::string::npos ? line : line.substr(0, hash));
            rest >> verb;
            for (std::string a; rest >> a;)
                args.push_back(a);
        }
        Command c{};
        // Every command takes the time reached so far; only wait and at change it.
        c.due = t;
        long a = 0, b = 0;
        if (verb == "wait" || verb == "at") {
            // Allows 0..86400000 milliseconds, i.e. up to one day.
            if (args.size() != 1 || !ParseInt(args[0], 0, 86400000L, a))
                return fail(verb + " needs a number of milliseconds");
            // wait is relative to the previous time, at to the script start. After "wait 1000",
            // "at 500" gives start + 500000 < t and fails; "at 1000" equals t and is accepted.
            uint64_t next = verb == "wait" ? t + static_cast<uint64_t>(a) * 1000 : start + static_cast<uint64_t>(a) * 1000;
            if (next < t)
                return fail("at goes back in time");
            t = next;
            // Timing lines add no command.
            continue;
        } else if (verb == "move" || verb == "click") {
            // The limits are the 640 x 480 screen; click also takes an optional third word for the
            // button.
            if (args.size() < 2 || args.size() > (verb == "click" ? 3u : 2u) || !ParseInt(args[0], 0, 639, a) ||
                !ParseInt(args[1], 0, 479, b))
                return fail(verb + " needs x 0..639 and y 0..479");
            c.kind = verb == "move" ? C_MOVE : C_CLICK;
            c.x = static_cast<int>(a);
            c.y = static_cast<int>(b);
            if (args.size() == 3 && !ParseButton(args[2], c.button))
                return fail("unknown button '" + args[2] + "'");
        } else if (verb == "press" || verb == "release") {
            // Zero or one word: the button, left when omitted.
            if (args.size() > 1 || !ParseButton(args.empty() ? "" : args[0], c.button))
                return fail(verb + " takes left, right or middle");
            c.kind = verb == "press" ? C_PRESS : C_RELEASE;
        } else if (verb == "key") {
            if (args.empty())
                return fail("key needs a key name");
            c.kind = C_KEY;
            // Several names on one line become one command that sends them in order at the same
            // time.
            for (const std::string& k : args) {
                int code = Headless_KeyCode(k.c_str());
                if (code < 0)
                    return fail("unknown key '" + k + "'");
                c.keys.push_back(static_cast<uint16_t>(code));
            }
        } else if (verb == "type") {
            // Text starts after the verb and one space; further spaces are typed, e.g. "type  hi"
            // types " hi".
            size_t p = line.find("type") + 4;
            if (p < line.size() && line[p] == ' ')
                ++p;
            c.kind = C_TYPE;
            c.text = line.substr(p);
            // Each character is looked up as a one-character key name; any character without a
            // code fails the whole line.
            for (char ch : c.text) {
                char one[2] = {ch, 0};
                int code = Headless_KeyCode(one);
                if (code < 0)
                    return fail(std::string("cannot type '") + ch + "'");
                c.keys.push_back(static_cast<uint16_t>(code));
            }
        } else if (verb == "shot") {
            if (args.size() != 1)
                return fail("shot needs one file name");
            c.kind = C_SHOT;
            c.text = args[0];
        } else if (verb == "pools") {
            if (args.size() != 1)
                return fail("pools needs one file name");
            c.kind = C_POOLS;
            c.text = args[0];
        } else if (verb == "quit") {
            if (!args.empty())
                return fail("quit takes nothing");
            c.kind = C_QUIT;
        } else {
            return fail("unknown command '" + verb + "'");
        }
        out.push_back(c);
    }
    return 0;
}

// Carries out one command through the headless input, screenshot, pool and quit calls.
void Run(const Command& c)
{
    switch (c.kind) {
    case C_MOVE:
        Headless_MoveMouse(c.x, c.y);
        break;
    case C_PRESS:
        Headless_PressButton(c.button);
        break;
    case C_RELEASE:
        Headless_ReleaseButton(c.button);
        break;
    case C_CLICK:
        Headless_Click(c.x, c.y, c.button);
        break;
    case C_KEY:
    case C_TYPE:
        // KEY and TYPE both send their codes back to back within one call.
        for (uint16_t k : c.keys)
            Headless_Key(k);
        break;
    case C_SHOT:
        // A failed screenshot is only reported; the script goes on with the next command.
        if (Headless_SaveScreenshot(ShotPath(c.text).c_str()) == 0)
            ++g_shots;
        else
            std::fprintf(stderr, "script: cannot write %s\n", ShotPath(c.text).c_str());
        break;
    case C_POOLS:
        // The pool counts file uses the same directory rule as screenshots.
        if (WritePoolCounts(ShotPath(c.text).c_str()) != 0)
            std::fprintf(stderr, "script: cannot write %s\n", ShotPath(c.text).c_str());
        break;
    case C_QUIT:
        Plat_RequestQuit();
        break;
    }
}
} // namespace

void Headless_ResetScript()
{
    g_cmds.clear();
    g_next = 0;
    g_error.clear();
    g_shots = 0;
}

// Parses into a local list so a bad script leaves the previous one in place; only g_error changes.
// A null text is an empty script, which counts as finished at once.
int Headless_SetScript(const char* text)
{
    std::vector<Command> cmds;
    g_error.clear();
    if (Parse(text ? text : "", cmds) != 0)
        return -1;
    g_cmds = std::move(cmds);
    g_next = 0;
    g_shots = 0;
    return 0;
}

int Headless_LoadScript(const char* path)
{
    // Binary mode keeps CR bytes; Parse strips them line by line.
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        g_error = std::string("cannot open ") + path;
        return -1;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    // On failure the message becomes "path: line N: ...".
    if (Headless_SetScript(ss.str().c_str()) != 0) {
        g_error = std::string(path) + ": " + g_error;
        return -1;
    }
    return 0;
}

const std::string& Headless_ScriptError() { return g_error; }
// True once every command has run, and also when no script is set.
bool Headless_ScriptFinished() { return g_next >= g_cmds.size(); }
int Headless_ScriptShotCount() { return g_shots; }

void Headless_RunDueScript()
{
    uint64_t now = Plat_NowMicros();
    // Runs every command already due in one call, in order; g_next advances before Run, so a
    // command counts as done even if Run does not return.
    while (g_next < g_cmds.size() && g_cmds[g_next].due <= now)
        Run(g_cmds[g_next++]); // a quit request may run the handler, which may not return
}

uint64_t Headless_NextScriptDue()
{
    // UINT64_MAX stands for "nothing left to run".
    return g_next < g_cmds.size() ? g_cmds[g_next].due : UINT64_MAX;
}
