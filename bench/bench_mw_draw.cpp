// The graphics kit's hot paths on the 640 x 480 screen: full-screen fills,
// a line of text, window-sized image save and restore, ovals and scrolling.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/mw.h"

static void BM_PaintRectFullScreen(benchmark::State& state)
{
    MW_SetPort(nullptr);
    int c = 0;
    for (auto _ : state) {
        MW_PenColor(++c);
        MW_PaintRect(0, 0, MW_SCREEN_W, MW_SCREEN_H);
    }
    benchmark::DoNotOptimize(MW_ScreenPixels[0]);
}
BENCHMARK(BM_PaintRectFullScreen);

static void BM_DrawStringLine(benchmark::State& state)
{
    MW_SetPort(nullptr);
    MW_SetFont(nullptr);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    const char* line = "The President has ordered the immediate withdrawal of all troops from the region.";
    for (auto _ : state) {
        MW_MoveTo(0, 100);
        MW_DrawString(line);
    }
}
BENCHMARK(BM_DrawStringLine);

static void BM_WindowBackgroundSaveRestore(benchmark::State& state)
{
    MW_SetPort(nullptr);
    TMwRect r{50, 190, 590, 290}; // the shared 540 x 100 message window
    std::vector<uint8_t> img(static_cast<size_t>(MW_ImageSize(&r)));
    for (auto _ : state) {
        MW_GetImage(&r, img.data());
        MW_PutImage(img.data(), 50, 190);
    }
}
BENCHMARK(BM_WindowBackgroundSaveRestore);

static void BM_PaintPieChart(benchmark::State& state)
{
    MW_SetPort(nullptr);
    TMwRect r{274, 100, 426, 252}; // radius 76, as the budget screen draws it
    for (auto _ : state) {
        MW_PenColor(18);
        MW_PaintPie(&r, 1200, 1200);
        MW_PenColor(102);
        MW_FramePie(&r, 1200, 1200);
    }
}
BENCHMARK(BM_PaintPieChart);

static void BM_ScrollTextPane(benchmark::State& state)
{
    MW_SetPort(nullptr);
    for (auto _ : state)
        MW_ScrollRect(30, 300, 603, 448, 0, -10);
}
BENCHMARK(BM_ScrollTextPane);
