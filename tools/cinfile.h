// Cinematic scripts (.cin) as text, one command a line, for the script
// writer and viewer:
//   openflic FLIC PATH NAME     streamflic / streamflichalf likewise
//   startflic FLIC FRAME        preloadflic FLIC TICKS    closeflic FLIC
//   flicloops FLIC N            playflic FLIC LAST        stepfadein FLIC STEPS
//   flicspeed FLIC TICKS        fadein STEPS              fadeout STEPS
//   loadsample SAMPLE PATH NAME freesample SAMPLE         startsample SAMPLE REPEATS
//   waitsample SAMPLE SKIPPABLE samplevolume SAMPLE VOL   wait MILLISECONDS
//   setpath PATH TEXT           freepath PATH             end
// '#' starts a comment line. The binary side is the engine's (CINEMA.h); the
// decoder here walks the bytes on its own, so the two check each other.
#pragma once
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assetio.h"

namespace cinfile {

struct Command {
    int opcode = 0;
    int slot = 0;   // the first operand (steps for fadein/fadeout)
    int64_t value = 0; // the second operand (the only one for wait)
    std::string text;
};

// Name, operand count before the text, whether a text follows.
struct OpInfo {
    const char* name;
    int numbers;
    bool text;
};
inline const OpInfo kOps[21] = {
    {"end", 0, false},        {"openflic", 2, true},    {"streamflic", 2, true},  {"streamflichalf", 2, true},
    {"startflic", 2, false},  {"preloadflic", 2, false}, {"closeflic", 1, false},  {"flicloops", 2, false},
    {"playflic", 2, false},   {"stepfadein", 2, false}, {"flicspeed", 2, false},  {"fadein", 1, false},
    {"fadeout", 1, false},    {"loadsample", 2, true},  {"freesample", 1, false}, {"startsample", 2, false},
    {"waitsample", 2, false}, {"samplevolume", 2, false}, {"wait", 1, false},     {"setpath", 1, true},
    {"freepath", 1, false},
};

inline bool ParseText(const std::string& src, std::vector<Command>& out, std::string* error = nullptr) {
    std::istringstream in(src);
    std::string line;
    int lineNo = 0;
    out.clear();
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t s = line.find_first_not_of(" \t");
        if (s == std::string::npos || line[s] == '#') continue;
        std::istringstream ls(line);
        std::string name;
        ls >> name;
        int op = -1;
        for (int i = 0; i < 21; ++i)
            if (name == kOps[i].name) op = i;
        auto fail = [&](const std::string& m) {
            if (error) *error = "line " + std::to_string(lineNo) + ": " + m;
            return false;
        };
        if (op < 0) return fail("unknown command \"" + name + "\"");
        Command c;
        c.opcode = op;
        int64_t nums[2] = {0, 0};
        for (int k = 0; k < kOps[op].numbers; ++k)
            if (!(ls >> nums[k])) return fail(name + " needs " + std::to_string(kOps[op].numbers) + " numbers");
        if (op == 18) {
            c.value = nums[0];
            if (c.value < 0 || c.value > 0xFFFFFFFFll) return fail("wait takes 0..4294967295");
        } else {
            c.slot = int(nums[0]);
            c.value = nums[1];
            if (c.slot < -128 || c.slot > 127) return fail("slot out of range");
        }
        if (kOps[op].text) {
            ls >> std::ws;
            std::getline(ls, c.text);
            if (c.text.empty()) return fail(name + " needs a file name or text");
        } else {
            std::string extra;
            if (ls >> extra) return fail("unexpected \"" + extra + "\"");
        }
        out.push_back(c);
    }
    if (out.empty() || out.back().opcode != 0) out.push_back(Command{});
    return true;
}

// Walks a .cin image: length, then commands up to and including end.
inline bool Decode(const assetio::Bytes& b, std::vector<Command>& out, std::string* error = nullptr) {
    auto fail = [&](const std::string& m) {
        if (error) *error = m;
        return false;
    };
    out.clear();
    if (b.size() < 4) return fail("shorter than its length field");
    int32_t len = assetio::Get32(b.data());
    if (len < 4 || size_t(len) > b.size()) return fail("bad length field");
    size_t p = 4;
    auto need = [&](size_t n) { return p + n <= size_t(len); };
    while (p < size_t(len)) {
        Command c;
        c.opcode = b[p++];
        if (c.opcode > 20) return fail("opcode " + std::to_string(c.opcode) + " at " + std::to_string(p - 1));
        auto i8 = [&]() { return int(int8_t(b[p++])); };
        switch (c.opcode) {
        case 0: break;
        case 1: case 2: case 3: case 13: case 19: {
            if (!need(c.opcode == 19 ? 2 : 3)) return fail("short command");
            c.slot = i8();
            if (c.opcode != 19) c.value = i8();
            size_t z = p;
            while (z < size_t(len) && b[z]) ++z;
            if (z >= size_t(len)) return fail("text not ended");
            c.text.assign(b.begin() + long(p), b.begin() + long(z));
            p = z + 1;
            break;
        }
        case 4: case 8:
            if (!need(3)) return fail("short command");
            c.slot = i8();
            c.value = c.opcode == 4 ? assetio::Get16u(&b[p]) : assetio::Get16s(&b[p]);
            p += 2;
            break;
        case 5: case 10: case 17:
            if (!need(5)) return fail("short command");
            c.slot = i8();
            c.value = assetio::Get32(&b[p]);
            p += 4;
            break;
        case 6: case 14: case 20: case 11: case 12:
            if (!need(1)) return fail("short command");
            c.slot = i8();
            break;
        case 7: case 9: case 15: case 16:
            if (!need(2)) return fail("short command");
            c.slot = i8();
            c.value = i8();
            break;
        case 18:
            if (!need(4)) return fail("short command");
            c.value = uint32_t(assetio::Get32(&b[p]));
            p += 4;
            break;
        }
        out.push_back(c);
        if (c.opcode == 0) break;
    }
    if (out.empty() || out.back().opcode != 0) return fail("no end command");
    return true;
}

inline std::string ToText(const std::vector<Command>& cmds) {
    std::string s;
    for (const Command& c : cmds) {
        const OpInfo& k = kOps[c.opcode];
        s += k.name;
        if (c.opcode == 18) {
            s.append(" ").append(std::to_string(c.value));
        } else {
            if (k.numbers >= 1) s.append(" ").append(std::to_string(c.slot));
            if (k.numbers >= 2) s.append(" ").append(std::to_string(c.value));
        }
        if (k.text) s.append(" ").append(c.text);
        s += "\n";
    }
    return s;
}

} // namespace cinfile
