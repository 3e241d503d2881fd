// The simulation's small world with the advisors' texts beside it: the ten
// characters' files of the data set under advisors\, the scandal and phrase
// files and the hot spot advice in the current directory, every advisor
// rule's state fresh, no hooks installed.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "advisors/ADVISOR1.h"
#include "advisors/ADVISOR2.h"
#include "advisors/SCANDALS.h"
#include "advisors/advport.h"
#include "advisors/advservices.h"
#include "advisors/concerns.h"
#include "advisors/gestures.h"
#include "advisors/interrupts.h"
#include "advisors/opinions.h"
#include "advisors/standing.h"
#include "sim/sim_fixture.h"
#include "platform/fatal.h"
#include "sim/simport.h"

// SetUp builds on SimWorld's directory dir: it copies the texts in, then resets the advisor state,
// then turns advisors on. TearDown resets again before the base teardown, so advisor profiles are
// freed while the world still exists.
class AdvWorld : public SimWorld {
protected:
    void SetUp() override
    {
        SimWorld::SetUp();
        namespace fs = std::filesystem;
        // The texts come from the source tree's data folder, so the tests depend on VV_SOURCE_DIR
        // being set at build time.
        const fs::path data = fs::path(VV_SOURCE_DIR) / "data";
        for (const auto& e : fs::recursive_directory_iterator(data / "advisors"))
            if (e.is_regular_file()) {
                // Files under advisors keep their subfolders beneath dir/advisors, while the
                // advtext files land directly in dir.
                fs::path to = dir / "advisors" / fs::relative(e.path(), data / "advisors");
                fs::create_directories(to.parent_path());
                fs::copy_file(e.path(), to);
            }
        for (const auto& e : fs::recursive_directory_iterator(data / "advtext"))
            if (e.is_regular_file()) {
                fs::path to = dir / fs::relative(e.path(), data / "advtext");
                fs::create_directories(to.parent_path());
                fs::copy_file(e.path(), to);
            }
        // ResetAdvisors leaves ADV_Active at 0, so advisors are switched on only after the reset.
        ResetAdvisors();
        ADV_Active = 1;
    }
    void TearDown() override
    {
        ResetAdvisors();
        SimWorld::TearDown();
    }

    static void ResetAdvisors()
    {
        // The loop variable is a reference to each cabinet slot itself, so FreeAdvisor receives
        // the slot and not a copy of the pointer.
        for (TAdvisorProfile*& p : ADV_Cabinet) FreeAdvisor(p);
        HoldCabinetPosts();
        ClearRecommendationIndex();
        for (TAdvisorPoolEntry& e : ADV_Pool) e.State = ADVPOOL_FREE;
        for (TCallBlink& b : ADV_CallBlink) b = TCallBlink{};
        ADV_AdvisorScandalCount = ADV_PresidentScandalCount = 0;
        ADV_CurrentAdvisor = nullptr;
        ADV_GestureProfile = nullptr;
        ADV_GestureScript = nullptr;
        ADV_GestureResume = 0;
        ADV_GesturePauseCount = 0;
        ADV_GestureWasPlaying = 0;
        ADV_GesturesOn = 1;
        CloseGestureFlic();
        ClearSampleHandle(&ADV_Voice);
        ADV_Active = 0;
        ADV_TraitorRemovalPending = 0;
        ClearVrellState();
        AssassinationMinDays = 999;
        InnocentsDisciplined = 0;
        // Both ports go back to default-constructed values, so no hook installed by an earlier
        // test remains.
        SIM_Port = TSimPort{};
        ADV_Port = TAdvisorPort{};
    }

    // The cabinet as a new world seats it.
    static void SeatCabinet(uint32_t seed)
    {
        // Seeding first means the same seed always draws the same cabinet, which the tests rely on
        // for fixed posts and names.
        Crt_Srand(seed);
        ChooseCabinet();
        LoadCabinetProfiles();
    }

    static void WriteText(const std::string& name, const std::string& text)
    {
        // A bare file name has an empty parent, so "." is used and the directory call has an
        // existing folder to check.
        std::filesystem::create_directories(std::filesystem::path(name).parent_path().empty()
                                                ? std::filesystem::path(".")
                                                : std::filesystem::path(name).parent_path());
        std::ofstream(name, std::ios::binary) << text;
    }
    static std::string ReadText(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        // The whole file is read in binary; a file that is missing reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // This uses the same sum as NowTime, narrowed to the queue's 32 bits.
    static uint32_t Now() { return uint32_t(GAME_EPOCH + GameState.GameSeconds); }
};
