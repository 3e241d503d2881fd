// Fuzzing harness: a font file loaded as the game loads vv08.fnt and every
// character drawn with it.
#include "fuzz/fuzz_common.h"

#include <cstdlib>

#include "engine/INTRFAC5.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartMachine();
    fuzz::WriteInput("in.fnt", data, size);
    fuzz::Run([] {
        if (!LoadGameFont("in.fnt")) return;
        char all[257];
        for (int i = 0; i < 256; ++i) all[i] = char(i == 0 ? 1 : i);
        all[256] = 0;
        for (int align = 0; align < 3; ++align) {
            MW_TextAlign(align, align);
            MW_MoveTo(320, 240);
            MW_DrawString(all);
            MW_MoveTo(-20, 470);
            MW_DrawString(all + 128);
        }
        (void)MW_StringWidth(all);
        MW_SetFont(nullptr);
        std::free(GAME_FontBlock);
        GAME_FontBlock = nullptr;
    });
    return 0;
}
