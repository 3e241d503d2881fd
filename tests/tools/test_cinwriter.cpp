// The script writer: every command of the text form goes through the
// engine's builder and writer, loads back with the engine's loader, and
// decodes to the same text with the sizes of the command table.
#include <gtest/gtest.h>

#include <cstdio>

#include "tools/cinwrite.h"

namespace {

// Every line, the last included, ends in a newline, because the loop that builds the expected text
// treats strchr's result as the line's end. The '#' line is dropped from that text, and -1, 65535
// and the trailing backslashes check that signed, wide and path arguments survive the round trip.
const char* kScript =
    "# the departure scene, more or less\n"
    "setpath 0 cinema\\\n"
    "setpath 1 sound\\\n"
    "loadsample 0 1 door.cmp\n"
    "loadsample 1 -1 steps.cmp\n"
    "streamflic 0 0 depart.flc\n"
    "streamflichalf 1 0 depart2.flc\n"
    "openflic 2 -1 logo.flc\n"
    "preloadflic 0 1000\n"
    "fadeout 16\n"
    "startsample 0 0\n"
    "startsample 1 3\n"
    "stepfadein 0 16\n"
    "startflic 0 65535\n"
    "flicloops 0 -1\n"
    "flicspeed 0 70\n"
    "samplevolume 1 32767\n"
    "waitsample 0 1\n"
    "playflic 0 -1\n"
    "closeflic 0\n"
    "wait 2500\n"
    "freesample 0\n"
    "freesample 1\n"
    "fadein 8\n"
    "freepath 0\n"
    "end\n";

TEST(CinWriter, TextBinaryAndBackAgree) {
    std::string err;
    // On failure BuildScript returns null and puts the reason in err.
    TCinScript* s = cinfile::BuildScript(kScript, &err);
    ASSERT_NE(s, nullptr) << err;
    const std::string path = testing::TempDir() + "vv_script.cin";
    ASSERT_EQ(SaveCinScript(s, path.c_str()), 0);
    FreeCinScript(s);

    // Loading the written file back must give the same bytes, and the first four bytes hold the
    // file's total length.
    TCinScript* back = LoadCinScript(path.c_str());
    ASSERT_NE(back, nullptr);
    assetio::Bytes bytes(back->Bytes, back->Bytes + CinScriptLength(back));
    FreeCinScript(back);
    assetio::Bytes file;
    ASSERT_TRUE(assetio::ReadWholeFile(path, file));
    EXPECT_EQ(bytes, file);
    EXPECT_EQ(assetio::Get32(file.data()), int32_t(file.size()));

    std::vector<cinfile::Command> cmds;
    ASSERT_TRUE(cinfile::Decode(file, cmds, &err)) << err;
    std::string canon;
    // Decode and ToText give no comment lines, so the expected text is the script minus its lines
    // that start with '#'.
    for (const char* p = kScript; *p;) {
        const char* e = strchr(p, '\n');
        std::string line(p, e);
        if (line[0] != '#') canon += line + "\n";
        p = e + 1;
    }
    EXPECT_EQ(cinfile::ToText(cmds), canon);

    // Sizes of the command table: text commands len + 4 (setpath len + 3).
    size_t expect = 4;
    for (const auto& c : cmds) {
        // Indexed by opcode. For example, fixed[0] is 1, so the end command (opcode 0) takes one
        // byte.
        static const int fixed[21] = {1, 0, 0, 0, 4, 6, 2, 3, 4, 3, 6, 2, 2, 0, 2, 3, 3, 6, 5, 0, 2};
        // Opcode 19 is setpath. A text of 7 characters costs 10 bytes there and 11 under any other
        // opcode that carries text.
        expect += c.opcode == 19 ? c.text.size() + 3 : cinfile::kOps[c.opcode].text ? c.text.size() + 4 : fixed[c.opcode];
    }
    EXPECT_EQ(file.size(), expect);
    remove(path.c_str());
}

TEST(CinWriter, BadTextIsRefusedWithItsLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"openflic 0 0\n", "line 1"},
        {"fadein 16\nzoom 3\n", "line 2: unknown command"},
        {"wait -1\n", "wait takes"},
        {"closeflic 0 7\n", "unexpected"},
        {"closeflic 300\n", "slot out of range"},
    };
    // Each bad text must be refused with null, and its error must contain the fragment, with lines
    // counted from 1.
    for (const Case& k : cases) {
        std::string err;
        EXPECT_EQ(cinfile::BuildScript(k.text, &err), nullptr) << k.text;
        EXPECT_NE(err.find(k.error), std::string::npos) << k.text << " gave: " << err;
    }
    // A script without its end gets one.
    std::vector<cinfile::Command> cmds;
    // ParseText adds the end command, opcode 0, so "fadeout 4" becomes two commands.
    ASSERT_TRUE(cinfile::ParseText("fadeout 4\n", cmds));
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds.back().opcode, 0);
}

} // namespace
