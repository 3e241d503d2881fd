// The image archive writer and the pixmap reader, round trip through the
// engine's capture, archive and drawing routines.
#include <gtest/gtest.h>

#include <cstdio>

#include "tools/rlearchive.h"

namespace {

rlearchive::Picture Pattern(int w, int h, int seed, uint8_t transparent) {
    rlearchive::Picture p;
    p.w = w;
    p.h = h;
    p.pixels.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool hole = ((x + seed) / 3 + y / 2) % 4 == 0;
            p.pixels[size_t(y) * w + x] = hole ? transparent : uint8_t(1 + (x * 7 + y * 13 + seed) % 200);
        }
    // Opaque corners, so the extent is the whole picture.
    p.pixels[0] = p.pixels[size_t(w) * h - 1] = 9;
    return p;
}

TEST(RleArchive, ImagesComeBackAtTheirOffsets) {
    const std::string path = testing::TempDir() + "vv_rlearchive.rle";
    struct Case {
        int w, h, transparent;
    } cases[] = {{17, 9, 0}, {300, 4, -1}, {1, 1, 0}, {40, 30, 250}};
    std::vector<rlearchive::Picture> pics;
    // Holes are filled with max(0, transparent), so the 300x4 case gets holes of 0, but it is
    // written with -1 as its transparent colour, which keeps those zeros opaque.
    for (int i = 0; i < 4; ++i) pics.push_back(Pattern(cases[i].w, cases[i].h, i, uint8_t(std::max(0, cases[i].transparent))));
    // The first two in one go, the others appended with their own colours.
    std::vector<int32_t> offsets, more;
    std::string err;
    // Only the first write starts a fresh file; each later write appends and returns just the
    // offsets of its own images in `more`, so joining them lists all four in file order, the first
    // at 0.
    ASSERT_TRUE(rlearchive::WriteArchive(path, {pics[0]}, 0, false, offsets, &err)) << err;
    ASSERT_TRUE(rlearchive::WriteArchive(path, {pics[1]}, -1, true, more, &err)) << err;
    offsets.insert(offsets.end(), more.begin(), more.end());
    ASSERT_TRUE(rlearchive::WriteArchive(path, {pics[2]}, 0, true, more, &err)) << err;
    offsets.insert(offsets.end(), more.begin(), more.end());
    ASSERT_TRUE(rlearchive::WriteArchive(path, {pics[3]}, 250, true, more, &err)) << err;
    offsets.insert(offsets.end(), more.begin(), more.end());
    EXPECT_EQ(offsets[0], 0);

    std::vector<TRleImage*> images;
    std::vector<int32_t> read;
    ASSERT_TRUE(rlearchive::ReadArchive(path, images, read));
    ASSERT_EQ(images.size(), 4u);
    // The offsets the reader finds must match those the writer reported, image by image.
    EXPECT_EQ(read, offsets);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Transparent pixels show the background; everything else is the picture.
        rlearchive::Picture back = rlearchive::Render(images[i], 255);
        ASSERT_EQ(back.w, pics[i].w);
        ASSERT_EQ(back.h, pics[i].h);
        for (size_t k = 0; k < back.pixels.size(); ++k) {
            // Only cases with a transparent colour of 0 or more expect the background: case 1 (-1)
            // keeps its zero holes, case 3 shows 255 wherever it has 250.
            uint8_t want = (cases[i].transparent >= 0 && pics[i].pixels[k] == cases[i].transparent) ? 255
                                                                                                   : pics[i].pixels[k];
            ASSERT_EQ(back.pixels[k], want) << "pixel " << k;
        }
    }
    // The engine's loader finds the same images from the offset of the second.
    TRleImage* loaded[3] = {};
    // Starting at the second image's offset and asking for 3 must load exactly the last three
    // images.
    EXPECT_EQ(LoadImageFile(path.c_str(), loaded, offsets[1], 3, 0), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded[i]->TotalSize, images[i + 1]->TotalSize);
        // Comparing TotalSize bytes checks the whole image record, not just its pixels.
        EXPECT_EQ(memcmp(loaded[i], images[i + 1], size_t(loaded[i]->TotalSize)), 0);
        FreeImage(loaded[i]);
    }
    for (TRleImage* img : images) FreeImage(img);
    remove(path.c_str());
}

TEST(RleArchive, AllTransparentPictureIsRefused) {
    rlearchive::Picture blank;
    blank.w = blank.h = 5;
    blank.pixels.assign(25, 3);
    std::vector<int32_t> offsets;
    std::string err;
    const std::string path = testing::TempDir() + "vv_rlearchive_blank.rle";
    // Every pixel is the transparent colour 3, so there is nothing to store and the error text
    // must name it empty.
    EXPECT_FALSE(rlearchive::WriteArchive(path, {blank}, 3, false, offsets, &err));
    EXPECT_NE(err.find("empty"), std::string::npos);
    remove(path.c_str());
}

TEST(RleArchive, PixmapFileReadsAsWritten) {
    const std::string path = testing::TempDir() + "vv_scrnsave.gui";
    TPixmap* pm = NewPixmap(13, 7);
    ASSERT_NE(pm, nullptr);
    // i * 3 wraps past 255 as a byte: i = 90 gives 270, stored as 14.
    for (int i = 0; i < 13 * 7; ++i) pm->Pixels[i] = uint8_t(i * 3);
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The pixmap's own TotalSize bytes are dumped as they are; ReadPixmapFile must read back that
    // layout.
    fwrite(pm, 1, size_t(pm->TotalSize), f);
    fclose(f);
    rlearchive::Picture p;
    ASSERT_TRUE(rlearchive::ReadPixmapFile(path, p));
    EXPECT_EQ(p.w, 13);
    EXPECT_EQ(p.h, 7);
    EXPECT_EQ(p.pixels, assetio::Bytes(pm->Pixels, pm->Pixels + 13 * 7));
    FreePixmap(pm);
    remove(path.c_str());
}

} // namespace
