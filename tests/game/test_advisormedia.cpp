// The advisors' media in the built game directory, looked up as the game
// looks them up: for each of the ten characters, his profile read by the
// game, then every film, cinematic script and voice clip whose name the
// office, the interrupts, the opinions and the departures build from it.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "advisors/ADVISOR2.h"
#include "advisors/gestures.h"
#include "advisors/opinions.h"
#include "platform/dos.h"
#include "game/dos_need.h"
#include "shell/config.h"
#include "sim/simrecords.h"

namespace fs = std::filesystem;

namespace {

class AdvisorMedia : public ::testing::Test {
protected:
    fs::path old_;
    void SetUp() override
    {
        if (!fs::exists(fs::path(VV_GAMEDIR) / "advisors" / "orv" / "orv_room.flc"))
            GTEST_SKIP() << "the game directory is not built";
        old_ = fs::current_path();
        fs::current_path(VV_GAMEDIR);
        Dos_ResetDrives();
        std::snprintf(GameConfig.AdvisorsDir, sizeof GameConfig.AdvisorsDir, "advisors\\");
    }
    void TearDown() override
    {
        if (old_.empty()) return;
        fs::current_path(old_);
        Dos_ResetDrives();
    }
    static void Need(const std::string& name, std::vector<std::string>& missing) { NeedDosFile(name, missing); }
};

} // namespace

TEST_F(AdvisorMedia, EveryNameTheGameBuildsForEachCharacterIsThere)
{
    for (int id = 0; id < ADVISOR_POOL_SIZE; id++) {
        const std::string code = ADV_Pool[id].FileCode;
        SCOPED_TRACE(code);
        char path[160];
        AdvisorTextPath(path, sizeof path, "prof", code.c_str());
        TAdvisorProfile* p = LoadAdvisor(path, 0, 't');
        ASSERT_NE(p, nullptr);
        p->ID = int8_t(id);
        std::vector<std::string> missing;
        const std::string dir = "advisors\\" + code + "\\" + code;

        // The office's films, the departures and the verdict scripts.
        for (const char* s : {"_room.flc", "_fade.flc", "_secr.flc", "_com.flc", "_acc.flc", "_deat.flc",
                              "_glt.cin", "_inn.cin"})
            Need(dir + s, missing);
        if (code == "yzo") {
            Need("advisors\\yzo\\yzo_pst1.cin", missing);
            Need("advisors\\yzo\\yzo_pst2.cin", missing);
        } else {
            Need(dir + "_pst.cin", missing);
        }
        Need("advisors\\" + code + "_rupt.flc", missing);
        Need("advisors\\" + code + "\\thme_" + code + ".cmp", missing);
        // The gesture clips, with the character's hands and legs in the name.
        for (int clip = 41; clip <= 45; clip++) {
            GestureClipPath(p, clip, path, sizeof path);
            Need(path, missing);
        }
        // Greetings of every time of day, and the stressed ones.
        for (const TClipRange& r : {p->MorningGreeting, p->AfternoonGreeting, p->EveningGreeting, p->StressedGreeting})
            for (int n = r.First; r.First != 255 && n < r.First + r.Count; n++)
                Need(dir + "gr" + std::to_string(n) + ".cmp", missing);
        // Asking for the President at every urgency; the scandal's words.
        for (int u = 1; u <= 5; u++)
            for (char l : {'a', 'b', 'c'}) Need(dir + "hs" + std::to_string(u) + l + ".cmp", missing);
        for (int n = 4; n <= 5; n++)
            for (char l : {'a', 'b'}) Need(dir + "vvc" + std::to_string(n) + l + ".cmp", missing);
        // Every opinion clip of every stance and the nuclear answers.
        for (const TClipRange& r : p->DialogMatrix)
            for (int n = r.First; n < r.First + std::max<int>(1, r.Count); n++)
                for (char l : {'a', 'b', 'c'}) Need(dir + "oa" + std::to_string(n) + l + ".cmp", missing);
        for (int n = 1; n <= std::max<int>(1, p->NumNukeResponses); n++)
            Need(dir + "no" + std::to_string(n) + ".cmp", missing);
        for (const char* clip : ADV_NuclearOpinions[id].Clips) Need(dir + clip + ".cmp", missing);
        // The executive action summary's comment on a success or a failure,
        // and its afterword.
        for (const char* clip : {"sf1", "sf2", "ar1"}) Need(dir + clip + ".cmp", missing);

        EXPECT_TRUE(missing.empty()) << missing.size() << " missing, the first " << missing.front();
        FreeAdvisor(p);
    }
}
