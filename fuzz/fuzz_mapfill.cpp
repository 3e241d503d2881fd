// Fuzzing harness: a map's fill file (.rle) and row file (.loc) loaded, then
// every country painted, saved under and put back, and points looked up as
// the map screens do. The input's first two bytes are the fill file's
// length; the fill file and the row file follow.
#include "fuzz/fuzz_common.h"

#include "engine/INTRFAC5.h"
#include "sectors/CFILL.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartMachine();
    fuzz::TInput in{data, size};
    size_t fill = in.Take(2);
    if (fill > in.Size) fill = in.Size;
    fuzz::WriteInput("in.rle", in.Data, fill);
    fuzz::WriteInput("in.loc", in.Data + fill, in.Size - fill);
    fuzz::Run([] {
        LoadMapFillFile("in.rle");
        LoadMapRowFile("in.loc");
        for (int16_t c = -1; c < NUM_COUNTRIES; ++c) {
            PaintCountry(c, int16_t(c & 0xFF));
            if (void* under = SaveCountryArea(c)) {
                RestoreCountryArea(c, under);
                FreeScreenArea(under);
            }
        }
        for (int16_t y = -8; y < 490; y += 7)
            for (int16_t x = -8; x < 650; x += 11) (void)CountryAtPoint(x, y);
        FreeMapFillFile();
        FreeMapRowFile();
    });
    return 0;
}
