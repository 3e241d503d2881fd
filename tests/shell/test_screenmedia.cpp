// The screens' background animation that cannot be opened: the end's marker
// says what kept it shut, memory only when memory ran out.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/READFLC.h"
#include "platform/fatal.h"
#include "shell/screenmedia.h"

namespace {

struct TMarkedEnd {
    int status;
    std::string marker;
};
[[noreturn]] void ThrowMarkedEnd(int status, const char* marker) { throw TMarkedEnd{status, marker ? marker : ""}; }

TEST(ScreenMedia, ABackgroundAnimationThatDoesNotOpenEndsNamingItsOwnFault)
{
    // In a folder of its own, named as the game names its files.
    const std::filesystem::path old = std::filesystem::current_path();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vv_screenmedia_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    const std::string file = "notaflic.flc";
    struct Case {
        int bytes; // the size of the file, a text and no animation; -1 for no file
        const char* marker;
    };
    const Case cases[] = {
        {-1, "OOPS ==> ENTRANC1(StartFlic): Cannot open FLIC\n"},
        {200, "OOPS ==> ENTRANC1(StartFlic): Cannot open FLIC\n"},
    };
    SetEndHook(ThrowMarkedEnd);
    for (const Case& c : cases) {
        std::filesystem::remove(file);
        if (c.bytes >= 0) std::ofstream(file, std::ios::binary) << std::string(size_t(c.bytes), 'x');
        TMarkedEnd end{0, ""};
        try {
            StartFlic(0, 0, file.c_str(), 0, FLC_PRELOAD, 0, 0.0f, nullptr);
        } catch (const TMarkedEnd& e) {
            end = e;
        }
        EXPECT_EQ(end.status, OOPS_EXIT_STATUS) << c.bytes;
        EXPECT_EQ(end.marker, c.marker) << c.bytes;
    }
    SetEndHook(nullptr);
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
}

} // namespace
