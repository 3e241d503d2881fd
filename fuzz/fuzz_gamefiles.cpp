// Fuzzing harness: the system sector's texts and the error messages. The
// input's first byte chooses the file, the rest is the file: 0 savegame.txt
// and 1 scenario.txt as the slot pages list the slots, 2 saveinst.txt, 3
// loadinst.txt and 4 sceninst.txt as the pages show their instructions, 5
// errmsgs.txt as the close-up finds an error's message, 6 cnames.txt and 7
// rnames.txt as start-up reads the world's names. Every slot holds a world,
// so every description is shown; the other names file is the data set's,
// from the seeds.
#include "fuzz/fuzz_common.h"

#include <string>

#include "engine/VEXILGUI.h"
#include "game/CLOSEUP.h"
#include "game/NIMBRA.h"
#include "game/SYSTEM1.h"
#include "shell/curcountry.h"
#include "shell/gamestate.h"

namespace {
const char* const FILES[] = {"savegame.txt", "scenario.txt", "saveinst.txt", "loadinst.txt",
                             "sceninst.txt", "errmsgs.txt",  "cnames.txt",   "rnames.txt"};
constexpr int KINDS = int(sizeof FILES / sizeof FILES[0]);

std::vector<uint8_t> g_names[2]; // the data set's cnames.txt and rnames.txt

void Prepare()
{
    fuzz::ForEachSeed([](const uint8_t* data, size_t size) {
        if (size < 1 || data[0] % KINDS < 6) return;
        std::vector<uint8_t>& names = g_names[data[0] % KINDS - 6];
        if (names.empty()) names.assign(data + 1, data + size);
    });
    GUI_ScreenStack = NewScreenStack();
    if (!GUI_ScreenStack) std::abort();
    BuildSystemSectorButtons();
    fuzz::WriteInput("filelist.xfr", reinterpret_cast<const uint8_t*>("country.run\n"), 12);
    for (int i = 1; i <= SLOT_COUNT; ++i)
        for (const char* stem : {"country.", "misc.", "fallflag."})
            for (const std::string& suffix : {std::to_string(i), "S" + std::to_string(i)})
                fuzz::WriteInput((stem + suffix).c_str(), reinterpret_cast<const uint8_t*>("w"), 1);
}

void ListSlots(int kind)
{
    GameState.ScreenCode = kind == 1 || kind == 4 ? SCREEN_LOAD_SCENARIO
                           : kind == 2 || kind == 0 ? SCREEN_SAVE_WORLD
                                                    : SCREEN_LOAD_WORLD;
    FillSlotButtons();
    if (std::strlen(SYSTEM_Instructions) >= sizeof SYSTEM_Instructions) std::abort();
}

void ErrorMessages()
{
    char message[256];
    for (int16_t code : {int16_t(-1), int16_t(0), int16_t(1), int16_t(22), int16_t(99), int16_t(272), int16_t(999)})
        if (ReadErrorMessage(code, message, int(sizeof message)) && std::strlen(message) >= sizeof message)
            std::abort();
}
void Names()
{
    FreeWorldNames();
    ReadWorldNames();
    for (const char* n : WORLD_CountryNames)
        if (!n || std::strlen(n) > 75) std::abort();
    for (const char* n : WORLD_RegionNames)
        if (!n || std::strlen(n) > 75) std::abort();
    FreeWorldNames();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartSound();
    static bool ready = false;
    if (!ready) {
        Prepare();
        ready = true;
    }
    fuzz::TInput in{data, size};
    const int kind = int(in.Take(1) % KINDS);
    for (int k = 6; k < KINDS; ++k) fuzz::WriteInput(FILES[k], g_names[k - 6].data(), g_names[k - 6].size());
    fuzz::WriteInput(FILES[kind], in.Data, in.Size);
    fuzz::Run([&] {
        if (kind < 5) ListSlots(kind);
        else if (kind == 5) ErrorMessages();
        else Names();
    });
    if (kind < 6) std::remove(FILES[kind]);
    return 0;
}
