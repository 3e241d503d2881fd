// Fuzzing harness: a PCX picture read the three ways the game reads one: its
// header and palette, the kit image, and a pixmap of the credits pictures.
#include "fuzz/fuzz_common.h"

#include "engine/pcx.h"
#include "engine/lowlevel.h"
#include "engine/rleimage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartMachine();
    fuzz::WriteInput("in.pcx", data, size);
    fuzz::Run([] {
        TPcxHeader header;
        TMwPaletteEntry palette[256];
        int colours = 0;
        ReadPcxHeader("in.pcx", &header, palette, &colours);
        if (void* image = ReadPcxImage("in.pcx")) {
            MW_PutImage(image, 0, 0);
            GraphicsFree(image);
        }
        if (TPixmap* pixmap = NewPixmap(640, 480)) {
            uint8_t rgb[768];
            LoadPcxPixmap(pixmap, "in.pcx", rgb);
            PutPixmap(pixmap, 0, 0);
            FreePixmap(pixmap);
        }
    });
    return 0;
}
