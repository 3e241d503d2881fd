// Fuzzing harness: an image archive (.rle) read record by record and as one
// block, every image drawn, saved under and restored as the buttons do, and
// the archive read as blocks of bytes.
#include "fuzz/fuzz_common.h"

#include <cstdlib>

#include "engine/rleimage.h"

namespace {
void Use(TRleImage* image)
{
    const int at[][2] = {{0, 0}, {600, 460}, {-10, -10}};
    for (const auto& p : at) {
        uint8_t* under = SaveUnderImage(image, p[0], p[1]);
        DrawRleImage(image, p[0], p[1]);
        RestoreUnderImage(image, p[0], p[1], under);
        std::free(under);
    }
    FreeImage(image);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartMachine();
    fuzz::WriteInput("in.rle", data, size);
    fuzz::Run([size] {
        if (OpenImageArchive("in.rle", "rb", 0) == 0) {
            for (int i = 0; i < 64; ++i) {
                TRleImage* image = ReadArchiveImage(-1);
                if (!image) break;
                Use(image);
            }
            int32_t length = 0;
            std::free(ReadArchiveBlock(0, &length));
            CloseImageArchive();
        }
        TRleImage* images[32] = {};
        int n = LoadImageFile("in.rle", images, 0, 32, int32_t(size));
        for (int i = 0; i < n && i < 32; ++i) Use(images[i]);
    });
    return 0;
}
