// Fuzzing harness: a headless input script parsed and played to its end on
// the virtual clock, its input taken off the event queue and the keyboard.
#include "fuzz/fuzz_common.h"

#include <string>

#include "platform/bios_kbd.h"
#include "platform/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartMachine();
    std::string text(reinterpret_cast<const char*>(data), size);
    // Screenshots write where the script says; the reader is what is tried.
    if (text.find("shot") != std::string::npos || text.find("SHOT") != std::string::npos) return 0;
    fuzz::Run([&] {
        if (Headless_SetScript(text.c_str()) != 0) return;
        for (int step = 0; step < 400 && !Headless_ScriptFinished(); ++step) {
            Headless_StepMillis(250);
            TMwEvent ev;
            while (MW_NextEvent(0, &ev)) {
            }
            while (BIOS_KeyReady()) BIOS_ReadKey();
        }
        Headless_SetScript("");
    });
    return 0;
}
