// Run-length images: capture, drawing, saving under, archives, pixmaps, the
// screen-save file and the PCX reader.
#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <vector>

#include "engine/INTRFAC5.h"
#include "gui_fixture.h"
#include "platform/pools.h"

namespace {

// Each test gets a directory of its own under the system temp path. GuiTest::SetUp runs before the
// directory is made, and the directory is removed before GuiTest::TearDown, so every file a test
// writes goes away with it.
class Rle : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The name joins the run's random seed and the test's name, so no two tests of a run share
        // a directory or see each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("vv_rle_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(dir_);
        GuiTest::TearDown();
    }
    std::string Path(const char* name) { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};

// Fills the half-open rectangle [x1,x2) × [y1,y2) of MW_ScreenPixels, rows MW_SCREEN_W apart.
// Nothing is clipped, so callers must stay inside the screen.
void Paint(int x1, int y1, int x2, int y2, uint8_t c)
{
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) MW_ScreenPixels[y * MW_SCREEN_W + x] = c;
}

// TotalSize counts the header as well as the runs, so the run bytes are the TotalSize -
// RLE_HEADER_BYTES bytes starting at Stream.
std::vector<uint8_t> Stream(const TRleImage* img)
{
    return std::vector<uint8_t>(img->Stream, img->Stream + (img->TotalSize - RLE_HEADER_BYTES));
}

TEST_F(Rle, AllTransparentCapturesNothing)
{
    Paint(0, 0, 50, 50, 9);
    // Every pixel equals the transparent colour 9, so there is nothing to store and the capture
    // returns nullptr.
    EXPECT_EQ(CaptureRleImage(0, 0, 50, 50, 9), nullptr);
}

TEST_F(Rle, OpaqueRowsSplitIntoRunsOf255)
{
    for (int x = 0; x < 300; ++x) MW_ScreenPixels[x] = static_cast<uint8_t>(x);
    // A transparent colour of -1 matches no pixel, so all 300 distinct bytes are opaque and go
    // into literal runs.
    TRleImage* img = CaptureRleImage(0, 0, 300, 1, -1);
    ASSERT_NE(img, nullptr);
    auto s = Stream(img);
    // A literal run holds at most 255 pixels: 2 + 255 for the first run, 2 + 45 for the remaining
    // 300 - 255, 2 for the row step and 1 for the end, 307 bytes in all.
    ASSERT_EQ(s.size(), 2u + 255 + 2 + 45 + 2 + 1);
    EXPECT_EQ(s[0], RLE_LITERAL);
    EXPECT_EQ(s[1], 255);
    // The second literal starts right after the first: 2 + 255 = 257. Its pixels end at 259 + 45 =
    // 304, where the row step begins, and the end code follows at 306.
    EXPECT_EQ(s[257], RLE_LITERAL);
    EXPECT_EQ(s[258], 45);
    EXPECT_EQ(s[304], RLE_DOWN);
    EXPECT_EQ(s[305], 1);
    EXPECT_EQ(s[306], RLE_END);
    // rows x (width + 2 runs + 2) + 9, and the save size the stream's length.
    EXPECT_EQ(img->TotalSize, 1 * (300 + 2 * 2 + 2) + 9);
    // Here 315 - 8 = 307, the length of the run bytes.
    EXPECT_EQ(img->SaveSize, img->TotalSize - 8);
    FreeImage(img);
}

TEST_F(Rle, TransparentTopRowsCostOneRowStep)
{
    // Rows 0-2 all transparent, row 3: two transparent, then 3 opaque.
    Paint(0, 0, 10, 5, 0);
    Paint(2, 3, 5, 4, 7);
    Paint(0, 4, 1, 5, 8);
    // Colour 0 is transparent. Row 3 is opaque only at x 2..4, and row 4 only at x 0. Pixels after
    // the last opaque one in a row produce no bytes.
    TRleImage* img = CaptureRleImage(0, 0, 10, 5, 0);
    ASSERT_NE(img, nullptr);
    const std::vector<uint8_t> want = {
        RLE_DOWN, 3,       // down to row 3, back to the left edge
        RLE_SKIPCAP, 2,    // two transparent
        RLE_LITERAL, 3, 7, 7, 7,
        RLE_DOWN, 1,       // row 4 starts opaque
        RLE_LITERAL, 1, 8, //
        RLE_END};
    EXPECT_EQ(Stream(img), want);
    // SaveSize counts only the opaque pixels: three on row 3 and one on row 4.
    EXPECT_EQ(img->SaveSize, 4);
    FreeImage(img);
}

TEST_F(Rle, CaptureDrawAndSaveUnderRoundTrip)
{
    // A picture with holes, captured with transparency, drawn elsewhere.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) MW_ScreenPixels[y * MW_SCREEN_W + x] = ((x + y) % 3 == 0) ? 0 : uint8_t(x + y);
    // Pixels where (x + y) % 3 == 0 are 0 and so transparent, and every other pixel is x + y. For
    // example, (1,1) is 2 and (2,1) is 0.
    TRleImage* img = CaptureRleImage(0, 0, 30, 20, 0);
    ASSERT_NE(img, nullptr);
    ASSERT_TRUE(RleImageIsSound(img));
    Paint(100, 100, 140, 130, 200);
    // The save-under is taken before drawing, so it holds the 200s that the image will cover.
    uint8_t* under = SaveUnderImage(img, 100, 100);
    DrawRleImage(img, 100, 100);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            uint8_t src = MW_ScreenPixels[y * MW_SCREEN_W + x];
            // Transparent image pixels leave the 200 background showing, and opaque ones show the
            // source value.
            EXPECT_EQ(Pixel(100 + x, 100 + y), src == 0 ? 200 : src) << x << "," << y;
        }
    // Restoring puts the saved 200s back over every pixel the image drew, so the whole 30 × 20
    // area reads 200 again.
    RestoreUnderImage(img, 100, 100, under);
    for (int y = 100; y < 120; ++y)
        for (int x = 100; x < 130; ++x) ASSERT_EQ(Pixel(x, y), 200);
    FreeScreenArea(under);

    // Partly off the screen: what lies outside is dropped.
    uint8_t corner = Pixel(1, 1);
    // Image pixel (1,1) lands on (631,471). It is opaque (2 % 3 != 0), so the screen there must
    // equal the source pixel at (1,1).
    DrawRleImage(img, 630, 470);
    EXPECT_EQ(Pixel(631, 471), corner);
    // Screen (0,0) now takes image pixel (20,10), where (20 + 10) % 3 == 0, so it is transparent
    // and the 0 already there stays.
    DrawRleImage(img, -20, -10);
    EXPECT_EQ(Pixel(0, 0), 0) << "(20, 10) of the image is transparent";
    EXPECT_EQ(Pixel(1, 0), 31) << "(21, 10) of the image";
    FreeImage(img);
}

TEST_F(Rle, ArchiveAppendReadAndLoad)
{
    Paint(0, 0, 46, 2, 5);
    TRleImage* a = CaptureRleImage(0, 0, 46, 2, -1); // 2 x (46 + 2 + 2) + 9 = 109
    Paint(0, 0, 10, 5, 6);
    TRleImage* b = CaptureRleImage(0, 0, 10, 5, -1); // 5 x 14 + 9 = 79
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    std::string file = Path("imgs.rle");
    // Mode "wb" starts a new archive file. Each append writes one whole record and returns the
    // offset where it starts.
    ASSERT_EQ(OpenImageArchive(file.c_str(), "wb", -1), 0);
    EXPECT_EQ(AppendArchiveImage(a), 0);
    // a was written at 0 and fills 109 bytes, so b starts at a->TotalSize.
    EXPECT_EQ(AppendArchiveImage(b), a->TotalSize);
    CloseImageArchive();
    EXPECT_EQ(AppendArchiveImage(a), -1) << "no archive open";

    ASSERT_EQ(OpenImageArchive(file.c_str(), "rb", -1), 0);
    // Reads the single record found at b's offset.
    TRleImage* second = ReadArchiveImage(a->TotalSize);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Stream(second), Stream(b));
    CloseImageArchive();

    TRleImage* plain[2] = {};
    TRleImage* block[2] = {};
    // With a block size of 0 the records are read one by one. With 109 + 79 = 188 the whole block
    // is given. Both ways yield the same two images.
    EXPECT_EQ(LoadImageFile(file.c_str(), plain, 0, 2, 0), 2);
    EXPECT_EQ(LoadImageFile(file.c_str(), block, 0, 2, a->TotalSize + b->TotalSize), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Stream(plain[i]), Stream(block[i]));
    EXPECT_EQ(LoadImageFile(Path("missing.rle").c_str(), plain, 0, 2, 0), -1);

    // A block shorter than its images claim loads only what it holds.
    TRleImage* part[2] = {};
    // 109 + 10 = 119 bytes hold all of a but only 10 of b's 79, so only a is loaded.
    EXPECT_EQ(LoadImageFile(file.c_str(), part, 0, 2, a->TotalSize + 10), 1);
    FreeImage(part[0]);
    for (auto* i : {a, b, second, plain[0], plain[1], block[0], block[1]}) FreeImage(i);
}

TEST_F(Rle, BrokenArchiveRecordsAreRefused)
{
    std::string file = Path("bad.rle");
    FILE* f = std::fopen(file.c_str(), "wb");
    // The first word is the record's total size and the second its save size.
    int32_t head[2] = {0x7FFFFFF0, 5}; // a size no image has
    std::fwrite(head, 1, sizeof head, f);
    std::fclose(f);
    TRleImage* imgs[1] = {};
    EXPECT_EQ(LoadImageFile(file.c_str(), imgs, 0, 1, 0), 0);
    // A block of 8 bytes holds the header and nothing of the image it claims.
    EXPECT_EQ(LoadImageFile(file.c_str(), imgs, 0, 1, 8), 0);
}

TEST_F(Rle, SaveUnderTakesNoMoreThanTheImageCovers)
{
    // A record whose SaveSize claims two gigabytes over a 3 x 2 image.
    const uint8_t stream[] = {RLE_FILL, 3, 9, RLE_DOWN, 1, RLE_LITERAL, 2, 7, 8, RLE_END};
    std::string file = Path("claim.rle");
    FILE* f = std::fopen(file.c_str(), "wb");
    // TotalSize is honest here (the header plus 10 stream bytes). Only SaveSize is inflated.
    int32_t head[2] = {int32_t(RLE_HEADER_BYTES + sizeof stream), 0x7FFFFFF0};
    std::fwrite(head, 1, sizeof head, f);
    std::fwrite(stream, 1, sizeof stream, f);
    std::fclose(f);
    TRleImage* img[1] = {};
    ASSERT_EQ(LoadImageFile(file.c_str(), img, 0, 1, 0), 1);
    Paint(0, 0, 10, 10, 4);
    uint8_t* under = SaveUnderImage(img[0], 2, 2);
    ASSERT_NE(under, nullptr);
    // The save-under buffer is sized from the pixels the runs cover, not from the record's
    // SaveSize.
    EXPECT_LE(malloc_usable_size(under), 64u) << "five pixels, not the claim";
    DrawRleImage(img[0], 2, 2);
    // Drawn at (2,2), the fill covers x 2..4 of row 2. Row 3 starts again at x 2, so the 8 lands
    // on (3,3).
    EXPECT_EQ(Pixel(4, 2), 9);
    EXPECT_EQ(Pixel(3, 3), 8);
    // (4,3) was never drawn, so the whole 3 × 2 box reads 4 after the restore only if nothing
    // beyond the five saved pixels was written.
    RestoreUnderImage(img[0], 2, 2, under);
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 5; ++x) EXPECT_EQ(Pixel(x, y), 4) << x << "," << y;
    FreeScreenArea(under);
    FreeImage(img[0]);
}

TEST_F(Rle, SavedScreenAreasAreCountedUntilFreed)
{
    // PoolInUse gives the number of blocks of that pool now allocated. NewScreenArea and
    // SaveUnderImage each take one, and FreeScreenArea gives one back.
    const int32_t before = PoolInUse("saved screen areas");
    const TRect16 r{10, 10, 49, 29};
    void* area = NewScreenArea(RectImageBytes(&r));
    ASSERT_NE(area, nullptr);
    Paint(0, 0, 8, 8, 5);
    TRleImage* img = CaptureRleImage(0, 0, 8, 8, -1);
    ASSERT_NE(img, nullptr);
    uint8_t* under = SaveUnderImage(img, 100, 100);
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(PoolInUse("saved screen areas"), before + 2);

    FreeScreenArea(under);
    FreeScreenArea(area);
    EXPECT_EQ(PoolInUse("saved screen areas"), before);
    FreeScreenArea(nullptr);
    EXPECT_EQ(PoolInUse("saved screen areas"), before) << "freeing nothing gives nothing back";
    // A negative size is refused and allocates nothing.
    EXPECT_EQ(NewScreenArea(-1), nullptr);
    EXPECT_EQ(PoolInUse("saved screen areas"), before) << "a refused area is not counted";
    FreeImage(img);
}

// A screen saves what lies under a button or spin without a save-under of
// its own (pictures with see-through corners); freeing the control gives
// that area back.
TEST_F(Rle, AFreedControlGivesBackTheAreaSavedUnderIt)
{
    Paint(0, 0, 8, 8, 5);
    const int32_t before = PoolInUse("saved screen areas");
    TPushButton* b = NewPushButton(CS_NORMAL, 100, 100, 8, 8, CaptureRleImage(0, 0, 8, 8, -1), nullptr, nullptr);
    TSpinArrows* sp = NewSpinArrows(CS_NORMAL, 200, 100, 8, 8, CaptureRleImage(0, 0, 8, 8, -1), nullptr, nullptr,
                                    nullptr, 1.0, nullptr, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(sp, nullptr);
    // Each call saves the area under its control, one pool block apiece.
    SaveUnderButton(b);
    SaveUnderSpin(sp);
    ASSERT_EQ(PoolInUse("saved screen areas"), before + 2);
    // Freeing each control must also free the area saved under it, bringing the count back to
    // where it started.
    FreeButton(b);
    FreeSpinArrows(sp);
    EXPECT_EQ(PoolInUse("saved screen areas"), before);
}

TEST_F(Rle, ScreenSaveFileRoundTrip)
{
    Paint(10, 10, 60, 40, 33);
    std::string file = Path("scrnsave.gui");
    // The corners are inclusive: (10,10)-(59,39) is 50 × 30 pixels. The file holds those pixels
    // and 8 bytes more, and 1 means success.
    EXPECT_EQ(SaveScreenRect(file.c_str(), 10, 10, 59, 39), 1);
    EXPECT_EQ(std::filesystem::file_size(file), 50u * 30u + 8u);
    Paint(0, 0, 100, 100, 0);
    EXPECT_EQ(RestoreScreenRect(file.c_str(), 10, 10, 59, 39), 1);
    EXPECT_EQ(Pixel(10, 10), 33);
    EXPECT_EQ(Pixel(59, 39), 33);
    // (60,40) lies outside the saved rectangle, so it keeps the 0 painted over everything.
    EXPECT_EQ(Pixel(60, 40), 0);
    // A rectangle smaller than the saved pixmap is refused, not overrun.
    Paint(0, 0, 100, 100, 0);
    // (10,10)-(20,20) is 11 × 11, smaller than the 50 × 30 in the file. The call returns 0 and
    // draws nothing.
    EXPECT_EQ(RestoreScreenRect(file.c_str(), 10, 10, 20, 20), 0);
    EXPECT_EQ(Pixel(10, 10), 0);
    EXPECT_EQ(RestoreScreenRect(Path("none.gui").c_str(), 0, 0, 5, 5), 0);
}

TEST_F(Rle, PixmapsFillDrawAndGrab)
{
    TPixmap* p = NewPixmap(20, 10);
    ASSERT_NE(p, nullptr);
    // TotalSize is 20 × 10 = 200 pixel bytes plus 8.
    EXPECT_EQ(p->TotalSize, 20 * 10 + 8);
    FillPixmapRect(p, 2, 2, 5, 4, 9);
    EXPECT_EQ(p->Pixels[2 * 20 + 2], 9);
    // The rectangle stops before row 4, so (2,4) keeps the 0 a new pixmap starts with.
    EXPECT_EQ(p->Pixels[4 * 20 + 2], 0);
    Paint(0, 0, 4, 4, 12);
    TRleImage* img = CaptureRleImage(0, 0, 4, 4, -1);
    // Only the image's top-left 2 × 2 lands inside the 20 × 10 pixmap, the last of them at (19,9).
    DrawRleIntoPixmap(p, img, 18, 8); // partly outside: clipped
    EXPECT_EQ(p->Pixels[9 * 20 + 19], 12);
    PutPixmap(p, 200, 200);
    EXPECT_EQ(Pixel(202, 202), 9);
    TPixmap* q = NewPixmap(20, 10);
    // Reads the 20 × 10 screen block back into q, so its 200 bytes match p's, as PutPixmap drew
    // them.
    GrabPixmap(q, 200, 200);
    EXPECT_EQ(std::memcmp(p->Pixels, q->Pixels, 200), 0);
    FreePixmap(p);
    FreePixmap(q);
    FreeImage(img);
}

TEST_F(Rle, PcxRunsStopAtThePixmapEnd)
{
    std::string file = Path("t.pcx");
    std::vector<uint8_t> data(128, 0);
    data[0] = 10;
    // PCX keeps Xmax and Ymax inclusive, so 3 gives 4 columns and 1 gives 2 rows.
    data[8] = 3; // Xmax: 4 columns
    data[10] = 1; // Ymax: 2 rows
    // With the top two bits set, the low six give a count: 60 copies of the next byte, 77. That is
    // far more than the 4 pixels the pixmap holds.
    data.push_back(0xC0 + 60); // a run far longer than the image
    data.push_back(77);
    // The PCX format puts this marker byte before its 768-byte palette at the end of the file.
    data.push_back(12);
    for (int i = 0; i < 768; ++i) data.push_back(static_cast<uint8_t>(i));
    FILE* f = std::fopen(file.c_str(), "wb");
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
    TPixmap* p = NewPixmap(2, 2); // smaller than the file's 4 x 2
    uint8_t pal[768] = {};
    EXPECT_EQ(LoadPcxPixmap(p, file.c_str(), pal), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p->Pixels[i], 77);
    EXPECT_EQ(pal[0], 0);
    // Palette byte i was written as i truncated to 8 bits, so the last one is 767 & 0xFF.
    EXPECT_EQ(pal[767], static_cast<uint8_t>(767));
    EXPECT_EQ(LoadPcxPixmap(p, Path("none.pcx").c_str(), pal), 0);
    FreePixmap(p);
}

} // namespace

namespace {

TEST_F(Rle, OffscreenPortAndRegionCopy)
{
    TMwPort* screen = MW_GetPort();
    // A 40 × 30 8-bit memory port. Creating it makes it the current port, so the pen and fill
    // below draw into its bitmap, not the screen.
    TMwPort* port = NewOffscreenPort(MW_DEVICE_MEMORY, 40, 30);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(MW_GetPort(), port);
    EXPECT_EQ(port->Bitmap->Width, 40);
    EXPECT_EQ(port->Bitmap->Bits, 8);
    MW_PenColor(66);
    MW_PaintRect(0, 0, 40, 30);
    // Later drawing must go to the screen again.
    MW_SetPort(screen);

    // Only the pixels that differ from colour 0 take the copy.
    Paint(100, 100, 140, 130, 0);
    Paint(110, 110, 120, 120, 5);
    TMwRegion* rgn = RegionOfColour(100, 100, 140, 130, 0);
    ASSERT_NE(rgn, nullptr);
    // Source rectangle (0,0)-(40,30) of the port goes to (100,100). Only the 10 × 10 square of
    // colour 5 is in the region, so it alone becomes 66.
    CopyBitsThroughRegion(port->Bitmap, 0, 0, 40, 30, 100, 100, rgn);
    EXPECT_EQ(Pixel(115, 115), 66);
    EXPECT_EQ(Pixel(105, 105), 0);
    MW_FreeRegion(rgn);
    // The bitmap is closed first, then its struct and the port are freed, since the port points at
    // the bitmap.
    MW_CloseBitmap(port->Bitmap);
    std::free(port->Bitmap);
    std::free(port);
}

} // namespace
