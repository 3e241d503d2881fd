// The BIOS key table: codes of the extended keyboard read for every kind of
// key and shift state.
#include "platform/headless.h"
#include "platform/mw_input.h"

#include <gtest/gtest.h>

namespace {
// key is a scan code, optionally OR-ed with MW_KEY_GREY. state is a set of MW_KS_ bits. code is
// the expected result, with the scan byte high and the character low, or 0 for no key.
struct KeyCase {
    int key;
    int state;
    uint16_t code;
};

// Short aliases keep the table rows narrow.
constexpr int SH = MW_KS_LSHIFT, CT = MW_KS_CTRL, AL = MW_KS_ALT, NL = MW_KS_NUMLOCK, CL = MW_KS_CAPSLOCK;
constexpr int G = MW_KEY_GREY;

TEST(BiosKeyTable, CodesByKeyAndShiftState)
{
    // Alt and some Ctrl combinations swap the high byte for another code and clear the character,
    // as with Tab giving 0x9400 under Ctrl and 0xA500 under Alt. Caps Lock together with Shift
    // cancels back to lower case, Alt ignores Shift, and Ctrl on key 0x02 gives no code while Ctrl
    // on key 0x03 gives 0x0300.
    const KeyCase cases[] = {
        {0x01, 0, 0x011B},      {0x01, AL, 0x0100},     {0x1C, 0, 0x1C0D},      {0x1C, CT, 0x1C0A},
        {0x1C, AL, 0x1C00},     {0x0E, 0, 0x0E08},      {0x0E, CT, 0x0E7F},     {0x0F, SH, 0x0F00},
        {0x0F, CT, 0x9400},     {0x0F, AL, 0xA500},     {0x39, SH, 0x3920},
        // letters, Caps Lock, Ctrl and Alt (character 0)
        {0x1E, 0, 0x1E61},      {0x1E, SH, 0x1E41},     {0x1E, CL, 0x1E41},     {0x1E, CL | SH, 0x1E61},
        {0x10, CT, 0x1011},     {0x25, AL, 0x2500},     {0x25, AL | SH, 0x2500}, {0x22, 0, 0x2267},
        {0x19, 0, 0x1970},      {0x2E, SH, 0x2E43},
        // digits and punctuation; Caps Lock leaves them alone
        {0x02, 0, 0x0231},      {0x02, SH, 0x0221},     {0x02, CL, 0x0231},     {0x02, CT, 0},
        {0x03, CT, 0x0300},     {0x07, CT, 0x071E},     {0x02, AL, 0x7800},     {0x0B, AL, 0x8100},
        {0x0C, AL, 0x8200},     {0x35, 0, 0x352F},      {0x35, SH, 0x353F},     {0x27, AL, 0x2700},
        // function keys
        {0x3B, 0, 0x3B00},      {0x3C, 0, 0x3C00},      {0x44, 0, 0x4400},      {0x3F, SH, 0x5800},
        {0x40, SH, 0x5900},     {0x3B, CT, 0x5E00},     {0x44, AL, 0x7100},     {0x57, 0, 0x8500},
        {0x58, 0, 0x8600},      {0x57, SH, 0x8700},     {0x58, CT, 0x8A00},     {0x58, AL, 0x8C00},
        // keypad: Num Lock and Shift swap digits and movement
        {0x4B, 0, 0x4B00},      {0x4B, NL, 0x4B34},     {0x4B, NL | SH, 0x4B00}, {0x4B, SH, 0x4B34},
        {0x4B, CT, 0x7300},     {0x4B, AL, 0},          {0x53, 0, 0x5300},      {0x53, NL, 0x532E},
        {0x4C, 0, 0x4C00},      {0x48, 0, 0x4800},      {0x50, 0, 0x5000},      {0x49, 0, 0x4900},
        {0x51, 0, 0x5100},      {0x37, 0, 0x372A},      {0x4A, CT, 0x8E00},     {0x4E, AL, 0x4E00},
        // grey keys: told apart from the keypad by 0xE0
        {G | 0x4B, 0, 0x4BE0},  {G | 0x4B, SH, 0x4BE0}, {G | 0x4B, NL, 0x4BE0}, {G | 0x4B, CT, 0x73E0},
        {G | 0x4B, AL, 0x9B00}, {G | 0x48, 0, 0x48E0}, {G | 0x50, AL, 0xA000}, {G | 0x53, 0, 0x53E0},
        {G | 0x53, CT, 0x93E0}, {G | 0x47, 0, 0x47E0}, {G | 0x51, 0, 0x51E0}, {G | 0x1C, 0, 0xE00D},
        {G | 0x1C, AL, 0xA600}, {G | 0x35, 0, 0xE02F},  {G | 0x35, CT, 0x9500},
        // modifiers alone and unknown keys give nothing
        {0x2A, 0, 0},           {0x1D, CT, 0},          {0x38, AL, 0},          {0x00, 0, 0},
    };
    // std::hex applies to the failure message only, so key and state print in hex.
    for (const KeyCase& c : cases)
        EXPECT_EQ(MW_BiosKeyCode(c.key, c.state), c.code)
            << std::hex << "key 0x" << c.key << " state 0x" << c.state;
}

TEST(BiosKeyTable, NamesAsScriptsWriteThem)
{
    struct NameCase {
        const char* name;
        int code;
    };
    // Key names match in any case, but single characters keep their case, so "a" and "A" differ.
    // Modifiers join with '+', so "Ctrl++" means Ctrl with '+'. A "0x" literal is taken as the
    // code itself, and values above 0xFFFF are refused. Unknown modifiers and names, and the empty
    // string, give -1, and so does Alt+KP4, for which the table has no code.
    const NameCase cases[] = {
        {"F10", 0x4400},     {"f10", 0x4400},      {"Shift+F5", 0x5800}, {"Ctrl+Q", 0x1011},
        {"Ctrl+q", 0x1011},  {"Alt+K", 0x2500},    {"Esc", 0x011B},      {"Escape", 0x011B},
        {"Enter", 0x1C0D},   {"a", 0x1E61},        {"A", 0x1E41},        {"?", 0x353F},
        {"/", 0x352F},       {"+", 0x0D2B},        {"Ctrl++", 0},        {"Left", 0x4BE0},
        {"KP4", 0x4B00},     {"NumLock+KP4", 0x4B34}, {"KP+", 0x4E2B},   {"Shift+KP+", 0x4E2B},
        {"Del", 0x53E0},     {"KP.", 0x5300},      {"Space", 0x3920},    {" ", 0x3920},
        {"p", 0x1970},       {"0x4400", 0x4400},   {"0x10000", -1},      {"Hyper+A", -1},
        {"Nonsense", -1},    {"", -1},             {"Alt+1", 0x7800},    {"Alt+KP4", -1},
    };
    for (const NameCase& c : cases) {
        int want = c.code == 0 ? -1 : c.code; // a combination without a key is no name
        EXPECT_EQ(Headless_KeyCode(c.name), want) << c.name;
    }
}
} // namespace
