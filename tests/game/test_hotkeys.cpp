// The name a typed screen capture is written under.
#include <gtest/gtest.h>

#include "game/hotkeys.h"

namespace {

TEST(CapturePath, TypedNamesStayInTheCapturesDirectory)
{
    struct Case {
        const char* typed;
        const char* path;
    };
    const Case cases[] = {
        {"shot1", "captures\\shot1.pcx"},
        {"vv.cfg", "captures\\vv.pcx"},
        {"..\\..\\vv.cfg", "captures\\vv.pcx"},
        {"c:\\autoexec.bat", "captures\\autoexec.pcx"},
        {"/etc/passwd", "captures\\passwd.pcx"},
        {"a very long name.pcx", "captures\\averylon.pcx"},
        {"", "captures\\capture.pcx"},
        {"...", "captures\\capture.pcx"},
        {"world.sav", "captures\\world.pcx"},
        {"my_shot-1", "captures\\my_shot-.pcx"}, // letters, digits, '_' and '-', eight of them
    };
    char out[80];
    for (const Case& c : cases) EXPECT_STREQ(CapturePathFor(c.typed, out, sizeof out), c.path) << c.typed;
    EXPECT_STREQ(CapturePathFor(nullptr, out, sizeof out), "captures\\capture.pcx");
}

} // namespace
