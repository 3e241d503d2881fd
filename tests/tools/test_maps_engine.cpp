// The map pictures through the game's own FLC reader: each opens preloaded,
// draws exactly the picture the label raster gives at the map rectangle,
// leaves the palette alone, and its ring frame leads back to the same map.
#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

#include "engine/READFLC.h"
#include "engine/sosui.h"
#include "platform/dos.h"
#include "platform/framebuf.h"
#include "platform/mw.h"
#include "platform/plat.h"
#include "platform/sos.h"
#include "tools/flcfile.h"
#include "tools/mapfiles.h"

namespace {

using namespace mapfiles;

class MapPictures : public ::testing::Test {
protected:
    void SetUp() override {
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        savedCwd_ = buf;
        const std::string maps = std::string(VV_SOURCE_DIR) + "/data/maps";
        ASSERT_EQ(chdir(maps.c_str()), 0);
        Dos_ResetDrives();
        ASSERT_EQ(Dos_MapDrive('C', maps.c_str()), 0);
        Plat_Shutdown();
        Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
        ASSERT_EQ(Plat_Init(), 0);
        // The reader's clock runs on the sound kit's timer.
        ASSERT_EQ(InitSound(SOS_DETECTED_DRIVER_ID, 0x220, 5, 5, 22050, 0, 102400, 10240), 0);
        InitMedia();
    }
    void TearDown() override {
        ShutdownMedia();
        ShutdownSound();
        Plat_Shutdown();
        Dos_ResetDrives();
        (void)!chdir(savedCwd_.c_str());
    }
    std::string savedCwd_;
};

TEST_F(MapPictures, TheGameReaderDrawsEachMapAsMade) {
    for (const char* name : {"am_no", "am_ce", "am_so_up", "am_so_lo", "eu", "me", "af_no", "af_ce", "af_so",
                             "mi_ea", "as_ce", "as_so", "as_se", "as_ne", "oc", "wo"}) {
        SCOPED_TRACE(name);
        assetio::Bytes bytes;
        ASSERT_TRUE(assetio::ReadWholeFile(std::string(name) + ".flc", bytes));
        flcfile::Flc want;
        std::string err;
        ASSERT_TRUE(flcfile::ReadFlc(bytes, want, &err)) << err;

        // A palette the map must not touch.
        TMwPaletteEntry before[256], after[256];
        for (int i = 0; i < 256; ++i) before[i] = {uint16_t(i * 200), uint16_t(i * 77), uint16_t(i * 13)};
        MW_WritePalette(0, 256, before);
        std::memset(MW_ScreenPixels, 7, sizeof MW_ScreenPixels);

        TFlic* flic = OpenFlic((std::string(name) + ".flc").c_str(), FLC_PRELOAD, 0, 0.0f);
        ASSERT_NE(flic, nullptr);
        EXPECT_EQ(flic->Header.Width, MAP_W);
        EXPECT_EQ(flic->Header.Height, MAP_H);
        EXPECT_EQ(flic->Header.Frames, 1);
        SetFlicPosition(flic, MAP_X0, MAP_Y0);
        for (int f : {0, 1}) { // the map, then the ring frame over it
            ASSERT_NE(flic->Frames[f].Header, nullptr);
            EXPECT_EQ(DecodeFrame(flic, flic->Frames[f].Header, flic->Frames[f].Data), 0);
            int wrong = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) {
                    bool in = x >= MAP_X0 && x < MAP_X0 + MAP_W && y >= MAP_Y0 && y < MAP_Y0 + MAP_H;
                    uint8_t expect = in ? want.frames[0][size_t(y - MAP_Y0) * MAP_W + (x - MAP_X0)] : 7;
                    wrong += MW_ScreenPixels[size_t(y) * 640 + x] != expect;
                }
            EXPECT_EQ(wrong, 0) << "frame " << f;
        }
        CloseFlic(flic);
        MW_ReadPalette(0, 256, after);
        EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
    }
}

} // namespace
