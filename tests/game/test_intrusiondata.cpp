// The intrusion's data in the built game directory, read by the game's own
// loader: every character's room file, and every picture, film, text and
// sound it or the intrusion names.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/READFLC.h"
#include "platform/dos.h"
#include "platform/framebuf.h"
#include "platform/mw.h"
#include "platform/plat.h"
#include "game/dos_need.h"
#include "shell/cabinet.h"
#include "shell/config.h"
#include "traitor/INTRUDE.h"

namespace fs = std::filesystem;

namespace {

class IntrusionData : public ::testing::Test {
protected:
    fs::path old_;
    void SetUp() override
    {
        if (!fs::exists(fs::path(VV_GAMEDIR) / "vexflics" / "clue_bkg.flc"))
            GTEST_SKIP() << "the game directory is not built";
        old_ = fs::current_path();
        fs::current_path(VV_GAMEDIR);
        Dos_ResetDrives();
    }
    void TearDown() override
    {
        FreeRoom();
        if (old_.empty()) return;
        fs::current_path(old_);
        Dos_ResetDrives();
    }
    static void Need(const std::string& name, std::vector<std::string>& missing) { NeedDosFile(name, missing); }
};

} // namespace

TEST_F(IntrusionData, EveryRoomLoadsAndWhatItNamesIsThere)
{
    std::vector<std::string> missing;
    for (int id = 0; id < ADVISOR_POOL_SIZE; id++) {
        const std::string code = ADV_Pool[id].FileCode;
        SCOPED_TRACE(code);
        const std::string dir = "advisors\\" + code + "\\";
        ASSERT_EQ(LoadRoom((dir + "room_" + code + ".txt").c_str()), 1);
        // Every room of every hot spot, the clues the profile counts, the computer.
        int terminals = 0;
        for (int s = 0; s < INTRUDE_ScreenCount; s++) {
            if (INTRUDE_RoomScreens[s].GraphicFile) Need(dir + INTRUDE_RoomScreens[s].GraphicFile, missing);
            for (int j = 0; j < INTRUDE_RoomScreens[s].HotspotCount; j++)
                terminals += INTRUDE_RoomScreens[s].Hotspots[j].Action == 'T';
        }
        EXPECT_EQ(terminals, 1);
        EXPECT_EQ(INTRUDE_ClueCount, 4);
        for (int k = 0; k < INTRUDE_ClueCount; k++) {
            const TRoomClue& c = INTRUDE_RoomClues[k];
            if (c.IntroFile) Need(dir + c.IntroFile, missing);
            if (c.GraphicFile && c.GraphicKind != 'T') Need(dir + c.GraphicFile, missing);
        }
        ASSERT_NE(INTRUDE_ClueFile, nullptr);
        Need(dir + INTRUDE_ClueFile, missing);
        if (id == 0) Need(dir + code + "_gard.flc", missing);
        // The dossier's first line counts the lines after it.
        FILE* f = Dos_fopen((dir + "doss_" + code + ".txt").c_str(), "rt");
        ASSERT_NE(f, nullptr);
        int count = -1, lines = 0;
        ASSERT_EQ(std::fscanf(f, "%d\n", &count), 1);
        char buf[300];
        while (std::fgets(buf, sizeof buf, f)) lines++;
        std::fclose(f);
        EXPECT_EQ(count, lines);
        for (int i = 1; i <= 10; i++) Need("vexsound\\ice" + std::to_string(i) + ".cmp", missing);
    }
    for (int i = 1; i <= 14; i++)
        if (i != 13) Need("vexsound\\int" + std::to_string(i) + ".cmp", missing);
    Need("vexflics\\clue_fol.flc", missing);
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, the first " << missing.front();
}

// Each clue's description is drawn from x 100, eight pixels a column, one
// line every ten pixels from y 100; every line of every character's
// description lies on the paper of clue_bkg.flc, whose colour is the one at
// the first letter.
TEST_F(IntrusionData, EveryClueDescriptionLiesOnThePaper)
{
    Plat_Shutdown();
    Plat_SelectBackend(PLAT_BACKEND_HEADLESS);
    ASSERT_EQ(Plat_Init(), 0);
    ASSERT_EQ(MW_InitGraphics(0), 0);
    TFlic* paper = OpenFlic("vexflics\\clue_bkg.flc", FLC_PRELOAD, 0, 0.0f);
    ASSERT_NE(paper, nullptr);
    StepFlic(paper);
    CloseFlic(paper);
    auto at = [](int x, int y) { return MW_ScreenPixels[y * MW_SCREEN_W + x]; };
    const uint8_t colour = at(100, 100);
    for (int id = 0; id < ADVISOR_POOL_SIZE; id++) {
        const std::string code = ADV_Pool[id].FileCode;
        ASSERT_EQ(LoadRoom(("advisors\\" + code + "\\room_" + code + ".txt").c_str()), 1);
        TAdvisorProfile who{};
        std::snprintf(who.FileID, sizeof who.FileID, "%s", code.c_str());
        INTRUDE_Advisor = &who;
        for (int k = 0; k < INTRUDE_ClueCount; k++) {
            std::string lines[CLUE_TEXT_LINES];
            const int n = ReadClueText(INTRUDE_RoomClues[k], lines);
            ASSERT_GT(n, 0) << code << " clue " << k;
            for (int i = 0; i < n; i++) {
                const int y = 100 + 10 * i, right = 100 + 8 * int(lines[i].size()) - 1;
                const bool fits = right < MW_SCREEN_W && y + 9 < MW_SCREEN_H && at(right, y) == colour &&
                                  at(right, y + 9) == colour;
                EXPECT_TRUE(fits) << code << " clue " << k << " runs off the paper to x " << right << ": \""
                                  << lines[i] << "\"";
            }
        }
        INTRUDE_Advisor = nullptr;
        FreeRoom();
    }
    Plat_Shutdown();
}
