// The keyboard as the BIOS reports it through INT 16h function 10h: key code
// = scan code x 256 + character, with the Shift, Ctrl and Alt variants of a
// US keyboard. The grey cursor keys carry 0xE0 as their character so that
// they can be told apart from the keypad's (0x4BE0 against 0x4B00).
#include "platform/headless.h"
#include "platform/mw_input.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// The kind only decides whether a lock key flips the Shift choice in MW_BiosKeyCode; the Alt and
// Ctrl codes never depend on Caps Lock or Num Lock.
enum KeyKind : uint8_t {
    K_PLAIN,  // Caps Lock and Num Lock do not matter
    K_LETTER, // Caps Lock swaps the normal and shifted codes
    K_PAD,    // keypad digit key: Num Lock swaps the normal and shifted codes
};

// One physical key and the code it gives in each of four shift states; a zero code means that
// combination types nothing, which MW_BiosKeyCode returns as 0 and Headless_KeyCode as -1.
struct KeyRow {
    uint16_t key; // scan code, + MW_KEY_GREY for the E0 keys
    KeyKind kind;
    uint16_t normal, shift, ctrl, alt; // 0: no key
    const char* name;                  // for the script and tests; null: by character
};

// clang-format off
const KeyRow KEYS[] = {
    {0x01, K_PLAIN, 0x011B, 0x011B, 0x011B, 0x0100, "Esc"},
    {0x02, K_PLAIN, 0x0231, 0x0221, 0,      0x7800, nullptr},
    {0x03, K_PLAIN, 0x0332, 0x0340, 0x0300, 0x7900, nullptr},
    {0x04, K_PLAIN, 0x0433, 0x0423, 0,      0x7A00, nullptr},
    {0x05, K_PLAIN, 0x0534, 0x0524, 0,      0x7B00, nullptr},
    {0x06, K_PLAIN, 0x0635, 0x0625, 0,      0x7C00, nullptr},
    {0x07, K_PLAIN, 0x0736, 0x075E, 0x071E, 0x7D00, nullptr},
    {0x08, K_PLAIN, 0x0837, 0x0826, 0,      0x7E00, nullptr},
    {0x09, K_PLAIN, 0x0938, 0x092A, 0,      0x7F00, nullptr},
    {0x0A, K_PLAIN, 0x0A39, 0x0A28, 0,      0x8000, nullptr},
    {0x0B, K_PLAIN, 0x0B30, 0x0B29, 0,      0x8100, nullptr},
    {0x0C, K_PLAIN, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200, nullptr},
    {0x0D, K_PLAIN, 0x0D3D, 0x0D2B, 0,      0x8300, nullptr},
    {0x0E, K_PLAIN, 0x0E08, 0x0E08, 0x0E7F, 0x0E00, "Backspace"},
    {0x0F, K_PLAIN, 0x0F09, 0x0F00, 0x9400, 0xA500, "Tab"},
    {0x10, K_LETTER, 0x1071, 0x1051, 0x1011, 0x1000, nullptr},
    {0x11, K_LETTER, 0x1177, 0x1157, 0x1117, 0x1100, nullptr},
    {0x12, K_LETTER, 0x1265, 0x1245, 0x1205, 0x1200, nullptr},
    {0x13, K_LETTER, 0x1372, 0x1352, 0x1312, 0x1300, nullptr},
    {0x14, K_LETTER, 0x1474, 0x1454, 0x1414, 0x1400, nullptr},
    {0x15, K_LETTER, 0x1579, 0x1559, 0x1519, 0x1500, nullptr},
    {0x16, K_LETTER, 0x1675, 0x1655, 0x1615, 0x1600, nullptr},
    {0x17, K_LETTER, 0x1769, 0x1749, 0x1709, 0x1700, nullptr},
    {0x18, K_LETTER, 0x186F, 0x184F, 0x180F, 0x1800, nullptr},
    {0x19, K_LETTER, 0x1970, 0x1950, 0x1910, 0x1900, nullptr},
    {0x1A, K_PLAIN, 0x1A5B, 0x1A7B, 0x1A1B, 0x1A00, nullptr},
    {0x1B, K_PLAIN, 0x1B5D, 0x1B7D, 0x1B1D, 0x1B00, nullptr},
    {0x1C, K_PLAIN, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00, "Enter"},
    {0x1E, K_LETTER, 0x1E61, 0x1E41, 0x1E01, 0x1E00, nullptr},
    {0x1F, K_LETTER, 0x1F73, 0x1F53, 0x1F13, 0x1F00, nullptr},
    {0x20, K_LETTER, 0x2064, 0x2044, 0x2004, 0x2000, nullptr},
    {0x21, K_LETTER, 0x2166, 0x2146, 0x2106, 0x2100, nullptr},
    {0x22, K_LETTER, 0x2267, 0x2247, 0x2207, 0x2200, nullptr},
    {0x23, K_LETTER, 0x2368, 0x2348, 0x2308, 0x2300, nullptr},
    {0x24, K_LETTER, 0x246A, 0x244A, 0x240A, 0x2400, nullptr},
    {0x25, K_LETTER, 0x256B, 0x254B, 0x250B, 0x2500, nullptr},
    {0x26, K_LETTER, 0x266C, 0x264C, 0x260C, 0x2600, nullptr},
    {0x27, K_PLAIN, 0x273B, 0x273A, 0,      0x2700, nullptr},
    {0x28, K_PLAIN, 0x2827, 0x2822, 0,      0x2800, nullptr},
    {0x29, K_PLAIN, 0x2960, 0x297E, 0,      0x2900, nullptr},
    {0x2B, K_PLAIN, 0x2B5C, 0x2B7C, 0x2B1C, 0x2B00, nullptr},
    {0x2C, K_LETTER, 0x2C7A, 0x2C5A, 0x2C1A, 0x2C00, nullptr},
    {0x2D, K_LETTER, 0x2D78, 0x2D58, 0x2D18, 0x2D00, nullptr},
    {0x2E, K_LETTER, 0x2E63, 0x2E43, 0x2E03, 0x2E00, nullptr},
    {0x2F, K_LETTER, 0x2F76, 0x2F56, 0x2F16, 0x2F00, nullptr},
    {0x30, K_LETTER, 0x3062, 0x3042, 0x3002, 0x3000, nullptr},
    {0x31, K_LETTER, 0x316E, 0x314E, 0x310E, 0x3100, nullptr},
    {0x32, K_LETTER, 0x326D, 0x324D, 0x320D, 0x3200, nullptr},
    {0x33, K_PLAIN, 0x332C, 0x333C, 0,      0x3300, nullptr},
    {0x34, K_PLAIN, 0x342E, 0x343E, 0,      0x3400, nullptr},
    {0x35, K_PLAIN, 0x352F, 0x353F, 0,      0x3500, nullptr},
    {0x37, K_PLAIN, 0x372A, 0x372A, 0x9600, 0x3700, "KP*"},
    {0x39, K_PLAIN, 0x3920, 0x3920, 0x3920, 0x3920, "Space"},
    {0x3B, K_PLAIN, 0x3B00, 0x5400, 0x5E00, 0x6800, "F1"},
    {0x3C, K_PLAIN, 0x3C00, 0x5500, 0x5F00, 0x6900, "F2"},
    {0x3D, K_PLAIN, 0x3D00, 0x5600, 0x6000, 0x6A00, "F3"},
    {0x3E, K_PLAIN, 0x3E00, 0x5700, 0x6100, 0x6B00, "F4"},
    {0x3F, K_PLAIN, 0x3F00, 0x5800, 0x6200, 0x6C00, "F5"},
    {0x40, K_PLAIN, 0x4000, 0x5900, 0x6300, 0x6D00, "F6"},
    {0x41, K_PLAIN, 0x4100, 0x5A00, 0x6400, 0x6E00, "F7"},
    {0x42, K_PLAIN, 0x4200, 0x5B00, 0x6500, 0x6F00, "F8"},
    {0x43, K_PLAIN, 0x4300, 0x5C00, 0x6600, 0x7000, "F9"},
    {0x44, K_PLAIN, 0x4400, 0x5D00, 0x6700, 0x7100, "F10"},
    {0x47, K_PAD,   0x4700, 0x4737, 0x7700, 0,      "KP7"},
    {0x48, K_PAD,   0x4800, 0x4838, 0x8D00, 0,      "KP8"},
    {0x49, K_PAD,   0x4900, 0x4939, 0x8400, 0,      "KP9"},
    {0x4A, K_PLAIN, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00, "KP-"},
    {0x4B, K_PAD,   0x4B00, 0x4B34, 0x7300, 0,      "KP4"},
    {0x4C, K_PAD,   0x4C00, 0x4C35, 0x8F00, 0,      "KP5"},
    {0x4D, K_PAD,   0x4D00, 0x4D36, 0x7400, 0,      "KP6"},
    {0x4E, K_PLAIN, 0x4E2B, 0x4E2B, 0x9000, 0x4E00, "KP+"},
    {0x4F, K_PAD,   0x4F00, 0x4F31, 0x7500, 0,      "KP1"},
    {0x50, K_PAD,   0x5000, 0x5032, 0x9100, 0,      "KP2"},
    {0x51, K_PAD,   0x5100, 0x5133, 0x7600, 0,      "KP3"},
    {0x52, K_PAD,   0x5200, 0x5230, 0x9200, 0,      "KP0"},
    {0x53, K_PAD,   0x5300, 0x532E, 0x9300, 0,      "KP."},
    {0x56, K_PLAIN, 0x565C, 0x567C, 0,      0,      nullptr}, // the 102nd key
    {0x57, K_PLAIN, 0x8500, 0x8700, 0x8900, 0x8B00, "F11"},
    {0x58, K_PLAIN, 0x8600, 0x8800, 0x8A00, 0x8C00, "F12"},
    {0x11C, K_PLAIN, 0xE00D, 0xE00D, 0xE00A, 0xA600, "KPEnter"},
    {0x135, K_PLAIN, 0xE02F, 0xE02F, 0x9500, 0xA400, "KP/"},
    {0x147, K_PLAIN, 0x47E0, 0x47E0, 0x77E0, 0x9700, "Home"},
    {0x148, K_PLAIN, 0x48E0, 0x48E0, 0x8DE0, 0x9800, "Up"},
    {0x149, K_PLAIN, 0x49E0, 0x49E0, 0x84E0, 0x9900, "PgUp"},
    {0x14B, K_PLAIN, 0x4BE0, 0x4BE0, 0x73E0, 0x9B00, "Left"},
    {0x14D, K_PLAIN, 0x4DE0, 0x4DE0, 0x74E0, 0x9D00, "Right"},
    {0x14F, K_PLAIN, 0x4FE0, 0x4FE0, 0x75E0, 0x9F00, "End"},
    {0x150, K_PLAIN, 0x50E0, 0x50E0, 0x91E0, 0xA000, "Down"},
    {0x151, K_PLAIN, 0x51E0, 0x51E0, 0x76E0, 0xA100, "PgDn"},
    {0x152, K_PLAIN, 0x52E0, 0x52E0, 0x92E0, 0xA200, "Ins"},
    {0x153, K_PLAIN, 0x53E0, 0x53E0, 0x93E0, 0xA300, "Del"},
};
// clang-format on

const KeyRow* FindKey(int key)
{
    // Linear search; keys absent from the table, such as the modifiers 0x1D, 0x2A, 0x36, 0x38 and
    // 0x3A, give null, so a modifier alone yields code 0.
    for (const KeyRow& r : KEYS)
        if (r.key == key)
            return &r;
    return nullptr;
}

bool SameName(const std::string& a, const char* b)
{
    // A length mismatch rejects at once, so "Escape" never matches "Esc" here and needs the alias
    // table.
    if (a.size() != std::strlen(b))
        return false;
    // ASCII case-insensitive, so "ESC" and "esc" both match "Esc".
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i]))
            return false;
    return true;
}

struct Alias {
    const char* alias;
    const char* name;
};
// Each alias is rewritten to the spelling used in KEYS before the name search, after the modifier
// prefixes are stripped, so "Ctrl+Delete" reaches the Del row.
const Alias ALIASES[] = {
    {"Escape", "Esc"}, {"Return", "Enter"}, {"BkSp", "Backspace"}, {"Insert", "Ins"},
    {"Delete", "Del"}, {"PageUp", "PgUp"},  {"PageDown", "PgDn"},   {"PgDown", "PgDn"},
};
} // namespace

uint16_t MW_BiosKeyCode(int key, int keyState)
{
    // Unknown scan codes give 0, the same value as a known key whose combination has no code.
    const KeyRow* r = FindKey(key);
    if (!r)
        return 0;
    // Alt wins over Ctrl, Ctrl over Shift, as the BIOS tests them.
    if (keyState & MW_KS_ALT)
        return r->alt;
    if (keyState & MW_KS_CTRL)
        return r->ctrl;
    // MW_KS_SHIFT covers both shift bits, so either Shift key counts.
    bool shifted = (keyState & MW_KS_SHIFT) != 0;
    // For the A key (0x1E) with Caps Lock alone, shifted becomes true and the result is 0x1E41
    // 'A'; with Shift as well it flips back to 0x1E61 'a'.
    if (r->kind == K_LETTER && (keyState & MW_KS_CAPSLOCK))
        shifted = !shifted;
    // Num Lock turns the keypad into digits: KP4 with Num Lock gives 0x4B34 '4', and adding Shift
    // brings back 0x4B00, the cursor-left code.
    if (r->kind == K_PAD && (keyState & MW_KS_NUMLOCK))
        shifted = !shifted;
    return shifted ? r->shift : r->normal;
}

// Turns a key name from a script into a BIOS key code, or -1. It accepts a raw "0x" hex code, or
// optional "Mod+" prefixes followed by a key name, an alias or a single character.
int Headless_KeyCode(const char* name)
{
    if (!name || !*name)
        return -1;
    std::string s(name);
    // A raw code.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        char* end = nullptr;
        // The digits must run to the end of the string and stay within 0..0xFFFF: "0x1e41" gives
        // 0x1E41, while "0x1g" or "0x-1" give -1.
        long v = std::strtol(s.c_str() + 2, &end, 16);
        if (*end || v < 0 || v > 0xFFFF)
            return -1;
        return static_cast<int>(v);
    }
    // Modifier prefixes; a lone "+" at the end is the key itself.
    int state = 0;
    // Each pass peels one known modifier off the front: "Shift+Ctrl+F1" leaves state LSHIFT|CTRL
    // and s = "F1".
    for (;;) {
        size_t plus = s.find('+');
        // A '+' at the start or at the end is not a separator: "Ctrl++" peels Ctrl, and the
        // remaining "+" stops the loop as the key itself.
        if (plus == std::string::npos || plus == 0 || plus + 1 >= s.size())
            break;
        std::string mod = s.substr(0, plus);
        if (SameName(mod, "Shift"))
            state |= MW_KS_LSHIFT;
        else if (SameName(mod, "Ctrl"))
            state |= MW_KS_CTRL;
        else if (SameName(mod, "Alt"))
            state |= MW_KS_ALT;
        else if (SameName(mod, "NumLock"))
            state |= MW_KS_NUMLOCK;
        else if (SameName(mod, "CapsLock"))
            state |= MW_KS_CAPSLOCK;
        else
            break; // "KP+" and the like
        s = s.substr(plus + 1);
    }
    for (const Alias& a : ALIASES)
        if (SameName(s, a.alias))
            s = a.name;
    // A name match ends the search even when the combination has no code: "Alt+KP7" finds KP7,
    // whose Alt code is 0, and returns -1.
    for (const KeyRow& r : KEYS)
        if (r.name && SameName(s, r.name)) {
            uint16_t c = MW_BiosKeyCode(r.key, state);
            return c ? c : -1;
        }
    // Past this point only a single character can still name a key; any other unknown name fails.
    if (s.size() != 1)
        return -1;
    // One character: the key that types it, shifted when it needs Shift. With
    // Ctrl or Alt only the key matters ("Alt+K" is Alt and the K key).
    unsigned char ch = static_cast<unsigned char>(s[0]);
    for (const KeyRow& r : KEYS) {
        // Skipping named rows stops '*' or '-' from matching the keypad keys. Those characters are
        // found on the main rows 0x09 and 0x0C instead, and the first row in table order wins.
        if (r.name && r.key != 0x39) // named keys by name only; the space bar either way
            continue;
        // Only the low byte, the character, is compared: 'q' matches the Q row's normal code
        // 0x1071, and 'Q' matches its shifted code 0x1051.
        bool plain = (r.normal & 0xFF) == ch;
        bool shifted = (r.shift & 0xFF) == ch;
        if (!plain && !shifted && !(r.kind == K_LETTER && std::tolower(ch) == (r.normal & 0xFF)))
            continue;
        int st = state;
        // Shift is added only for a character the key types when shifted, and only without Ctrl or
        // Alt: "!" gives row 0x02 with LSHIFT, so 0x0221, while "Alt+K" stays Alt and gives
        // 0x2500.
        if (!(st & (MW_KS_CTRL | MW_KS_ALT)) && !plain)
            st |= MW_KS_LSHIFT;
        // A combination with no code fails here: "Ctrl+1" finds row 0x02, whose Ctrl code is 0,
        // and returns -1.
        uint16_t c = MW_BiosKeyCode(r.key, st);
        return c ? c : -1;
    }
    // Reached by a character that no unnamed key or the space bar types, such as a byte above
    // 0x7F.
    return -1;
}
