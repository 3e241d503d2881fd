// The Event Vortex's image archive, written for the tests that open its
// screen.
#pragma once
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/rleimage.h"
#include "platform/mw.h"

// vortex.rle as the screen reads it: 13 button images of growing size, then
// 30 icons; their sizes in archive order.
inline std::vector<int32_t> WriteVortexArchive()
{
    std::vector<int32_t> sizes;
    EXPECT_EQ(OpenImageArchive("vortex.rle", "wb", -1), 0);
    for (int i = 0; i < 43; ++i) {
        int w = 4 + i % 13;
        MW_PenColor(10 + i);
        MW_PaintRect(0, 0, w, 6);
        TRleImage* img = CaptureRleImage(0, 0, w, 6, -1);
        EXPECT_NE(img, nullptr);
        if (!img) break;
        sizes.push_back(img->TotalSize);
        AppendArchiveImage(img);
        FreeImage(img);
    }
    CloseImageArchive();
    return sizes;
}
