// Every report in every view, for the U.S. and for another country, on the
// small world with a seeded draw, against its pinned text (VV_UPDATE_GOLDEN=1
// writes the texts anew). Each must also take exactly the marks its
// template and phrase lines hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "report_fixture.h"
#include "sim/COMBAT.h"

namespace {

class GoldenReports : public ReportWorld {
protected:
    // A little history, two wars and troops abroad, so that every section
    // has something to say.
    void AddEvents()
    {
        GameState.GameSeconds = 200 * 86400;
        GameState.Popularity = 61.5f;
        THistoryRec h{};
        h.EventType = ET_NATURAL_DISASTER;
        h.EventCode = 1;
        h.CausedBy = h.HappenedTo = 5;
        h.Casualties = 1200;
        h.Damage = 4500;
        h.HowBad = 0.75f;
        h.TextIndices[4] = 1;
        AddPast(h, 120);
        h.EventType = ET_SOCIAL_ACTION;
        h.EventCode = 6;
        h.HappenedTo = h.CausedBy = 4;
        h.TextIndices[0] = 2;
        h.TextIndices[1] = 3;
        h.ResultCode = 1;
        AddPast(h, 60);
        h = THistoryRec{};
        h.EventType = ET_COUNTRY_ACTION;
        h.EventCode = ACT_SURGICAL_STRIKE;
        h.CausedBy = 9;
        h.HappenedTo = US_COUNTRY;
        AddPast(h, 30);
        h.EventCode = ACT_ESPIONAGE;
        h.CausedBy = 5;
        h.HappenedTo = 101;
        h.ResultCode = 1;
        AddPast(h, 10);
        const uint32_t now = uint32_t(GAME_EPOCH + GameState.GameSeconds);
        SaveConflictFile({TConflictRec{1, 0, 7, 2, now - 40 * 86400, 0}, TConflictRec{1, 1, 7, 7, now - 40 * 86400, 0}});
        SaveTroopFile({TTroopRec{0, US_COUNTRY, 7, 25000, 40000, 120, 0, 0}, TTroopRec{0, 101, 2, 8000, 0, 0, 0, 0}});
        QSTUFF_QueueCount = 0;
        QSTUFF_Queue[QSTUFF_QueueCount++] = Entry(ET_COUNTRY_ACTION, ACT_SABOTAGE, 5, 8, 4 * 86400);
        QSTUFF_Queue[QSTUFF_QueueCount++] = Entry(ET_WARNING, 3, 6, 6, 20 * 86400);
        TCountryAssets a = Assets(6);
        a.EspionageSpent[0] = 900;
        SetAssets(6, a);
    }
};

TEST_F(GoldenReports, EveryReportInEveryViewReadsAsPinned)
{
    AddEvents();
    const bool update = std::getenv("VV_UPDATE_GOLDEN") != nullptr;
    for (int16_t kind = 0; kind < REPORT_KINDS; ++kind) {
        std::string all;
        for (int16_t view = 0; view < 3; ++view) {
            if (kind == REPORT_CHIEF_OF_STAFF && view > 0) break; // one template for every view
            for (int16_t country : {(int16_t)5, (int16_t)US_COUNTRY}) {
                Select(country);
                Crt_Srand(777);
                const std::string text = Report(kind, view);
                EXPECT_EQ(RPT_Audit.Missed, 0) << kind << view << " " << country;
                EXPECT_EQ(RPT_Audit.Leftover, 0) << kind << view << " " << country;
                all += "==== kind " + std::to_string(kind) + " view " + std::to_string(view) + " country " +
                       std::to_string(country) + "\n";
                for (const std::string& l : Lines(text)) all += l + "\n";
            }
        }
        const std::string file = std::string(VV_TEST_DIR) + "/golden/report" + std::to_string(kind) + ".txt";
        if (update) {
            std::ofstream(file, std::ios::binary) << all;
            continue;
        }
        EXPECT_EQ(all, ReadAll(file)) << "report kind " << kind << " changed; VV_UPDATE_GOLDEN=1 pins it anew";
    }
}

} // namespace
