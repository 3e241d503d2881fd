// A small world for the staff reports: the simulation's fixture world with
// figures that differ from country to country, region names, an empty
// history, the data set's report phrase files and templates, and a seeded
// draw. A test changes what it needs and builds a report.
#pragma once
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "advisors/advservices.h"
#include "advisors/reportfields.h"
#include "advisors/staffreport.h"
#include "platform/crand.h"
#include "shell/shellport.h"
#include "sim/sim_fixture.h"

class ReportWorld : public SimWorld {
protected:
    // The original name pointers are kept here so TearDown can put them back after freeing the
    // strdup copies.
    char* regionNames[NUM_REGIONS] = {};

    void SetUp() override
    {
        SimWorld::SetUp();
        for (const auto& e : std::filesystem::directory_iterator(VV_GAMEDIR)) {
            const std::string n = e.path().filename().string();
            const std::string ext = e.path().extension().string();
            // All .fil and .idx files are copied, plus any .txt whose name begins with advrpt;
            // rfind with position 0 is a prefix test. Existing copies are overwritten.
            if (ext == ".fil" || ext == ".idx" || (n.rfind("advrpt", 0) == 0 && ext == ".txt"))
                std::filesystem::copy_file(e.path(), dir / n, std::filesystem::copy_options::overwrite_existing);
        }
        WriteActionList();
        // This creates or truncates event.run to an empty file.
        std::ofstream("event.run", std::ios::binary).flush();
        for (int g = 0; g < NUM_REGIONS; ++g) {
            regionNames[g] = WORLD_RegionNames[g];
            // Regions are named Region0, Region1 and so on; strdup is used so TearDown can release
            // them with std::free.
            WORLD_RegionNames[g] = strdup(("Region" + std::to_string(g)).c_str());
        }
        VaryFigures();
        // VaryFigures writes the world record to the file directly, so the resident WORLD_Record
        // is read again to match it.
        ReadDataRecord(WORLD_FILE, WORLD_Record, 0);
        SHELL_Port = TShellPort{};
        SHELL_Port.ClearStaffReportResult = ClearStaffReportResult;
        // The variable is cleared here and in TearDown, so neither the outer environment nor a
        // test's own setting reaches another test.
        unsetenv("ADVISOR_PRINTOUTS");
        Crt_Srand(4242);
        // The draw is seeded before the country is selected, so any draws made by selecting are
        // the same on every run.
        Select(5);
    }
    void TearDown() override
    {
        // The replacement names are freed and the originals restored before SimWorld::TearDown
        // runs.
        for (int g = 0; g < NUM_REGIONS; ++g) {
            std::free(WORLD_RegionNames[g]);
            WORLD_RegionNames[g] = regionNames[g];
        }
        SHELL_Port = TShellPort{};
        unsetenv("ADVISOR_PRINTOUTS");
        SimWorld::TearDown();
    }

    // The news report's action names, by action code.
    static void WriteActionList()
    {
        std::ofstream out("ActLst.fil");
        for (int code = 0; code < 22; ++code) out << "action " << code << "\n";
    }

    // Figures that set the countries apart: income, ambition, ethic, peace,
    // influence, anxieties and military strength all vary with the number.
    void VaryFigures()
    {
        for (int i = 0; i < NUM_COUNTRIES; ++i) {
            TCountryRecord c = Country(i);
            // For example, country 5 gives (5 * 37) % 174 = 11, so 300 + 97 * 11 = 1367; country 0
            // gives 300.
            c.PerCapitaIncome = 300.0 + 97.0 * ((i * 37) % 174);
            c.TotalInfluence = 0.1 + 0.05 * ((i * 11) % 40);
            c.MilitaryInfluence = 0.2 + 0.1 * ((i * 13) % 30);
            // Only every seventh country (i % 7 == 0) has nuclear influence and nuclear spending;
            // for those same countries, i % 7 also makes NuclearWeaponsLevel 0.
            c.NuclearInfluence = i % 7 == 0 ? 1.5 : 0.0;
            c.EconomicInfluence = 0.3 + 0.07 * ((i * 5) % 20);
            c.MilitarySpending = 1.0e6 * (1 + (i * 17) % 90);
            c.NuclearSpending = i % 7 == 0 ? 2.5e6 * (1 + i % 5) : 0.0;
            c.PeaceLevel = 1.0 + (i % 6);
            c.QualityOfLife = 0.3 + 0.004 * ((i * 7) % 150);
            c.PrevQualityOfLife = c.QualityOfLife - 0.01 * (i % 3);
            c.NuclearWeaponsLevel = (int16_t)(i % 7);
            c.StrategicImportance = (float)(0.5 + 0.1 * (i % 9));
            c.StrategicWeight = 1.0 + i % 4;
            c.StrategicBonus = (uint8_t)(i % 3);
            c.Bloc = (uint8_t)(i % 3);
            c.LER = 0.4 + 0.002 * i;
            c.MilitaryStrength = 1000.0 * (1 + i % 50);
            // The U.S. overrides the pattern with fixed figures, and its Bloc is 1.
            if (i == US_COUNTRY) {
                c.PerCapitaIncome = 23456.0;
                c.TotalInfluence = 18.5;
                c.MilitaryInfluence = 25.0;
                c.NuclearInfluence = 40.0;
                c.EconomicInfluence = 22.0;
                c.MilitarySpending = 2.9e11;
                c.NuclearSpending = 3.0e10;
                c.Bloc = 1;
            }
            SetCountry(i, c);
            TCountryNumbers n = Numbers(i);
            n.Ambition = (float)(0.5 + 0.25 * (i % 23));
            n.Ethic = (float)(0.5 + 0.2 * ((i * 3) % 27));
            // The ideology letters cycle through twelve letters, A to M without I.
            n.Ideology = "ABCDEFGHJKLM"[i % 12];
            n.Manpower = 20000u + 1500u * (uint32_t)i;
            n.SocialOutcry = 5.0 + (i % 60);
            n.GNPGrowth = (float)(-0.03 + 0.001 * (i % 70));
            // Every country gets the same staff report figure, 1000.
            n.StaffReportFigure = 1000;
            SetNumbers(i, n);
            TCountryStrategy s = Strategy(i);
            s.SocialThreatAnxiety = 10.0 + (i % 50);
            s.EconomicThreatAnxiety = 15.0 + (i * 3) % 60;
            s.PoliticalThreatAnxiety = 20.0 + (i * 7) % 45;
            s.MilitaryThreatAnxiety = 5.0 + (i * 11) % 70;
            s.NuclearThreatAnxiety = (i * 13) % 40;
            s.HumanitarianAidNeed = i % 4 == 0 ? 2.0e6 : 0.0;
            s.EconomicAidNeed = i % 5 == 0 ? 3.5e7 : 0.0;
            s.MilitaryAidNeed = i % 6 == 0 ? 1.2e8 : 0.0;
            if (i == US_COUNTRY) {
                s.MilitaryAidBudget = 4.0e9;
                s.EconomicAidBudget = 6.0e9;
                s.HumanitarianAidBudget = 2.0e9;
                s.NuclearAidBudget = 1.0e8;
                s.IntelligenceAidBudget = 5.0e8;
                s.EspionageBudget = 2.0e9;
            }
            SetStrategy(i, s);
        }
        // The world record is edited through a local buffer and record 0 of WORLD_FILE, not
        // through the resident record; this is why SetUp reads it again afterwards.
        TWorldRecord w;
        {
            uint8_t b[WORLD_REC_BYTES];
            ReadDataRecord(WORLD_FILE, b, 0);
            DecodeWorldRecord(b, &w);
            w.WorldPopulation = 5.5e9;
            w.WorldNuclearStrength = 1.0e6;
            w.WorldMilitarySpending = 8.0e11;
            w.WorldQualityOfLife = 0.55;
            w.TeamLeaders[0] = US_COUNTRY;
            w.TeamLeaders[1] = 101;
            // Only teams 1 and 2 have leaders, the U.S. and country 101, so TeamLeaderOfTeam(3)
            // and above give -1.
            for (int k = 2; k < NUM_MAJOR_POWERS; ++k) w.TeamLeaders[k] = -1;
            w.DominantMilitaryGroup[0] = US_COUNTRY;
            w.DominantMilitaryGroup[1] = 101;
            w.HostileMilitaryLeader = 101;
            w.HostileNuclearLeader = 104;
            w.HostileEconomicLeader = -1;
            w.HostileIntelligenceLeader = 107;
            // The watch list holds countries 40 and 41, followed by three -1 entries.
            for (int k = 0; k < 5; ++k) w.TerroristWatchList[k] = k < 2 ? (int16_t)(40 + k) : (int16_t)-1;
            EncodeWorldRecord(&w, b);
            WriteDataRecord(WORLD_FILE, b, 0);
        }
        for (int g = 0; g < NUM_REGIONS; ++g) {
            TRegionRecord r = Region(g);
            r.GNPTotal = 10000.0 + 500.0 * g;
            r.PopulationTotal = 1.0e8 + 1.0e7 * g;
            r.ManpowerTotal = 1.0e6 + 1.0e5 * g;
            r.MilitaryInfluenceTotal = 2.0 + g;
            r.MeanEthic = 2.0 + 0.2 * g;
            r.MeanPoliceLevel = 1.0 + 0.1 * g;
            r.RegionQualityOfLife = 0.4 + 0.02 * g;
            for (int k = 0; k < NUM_MAJOR_POWERS; ++k) r.RegionalDominantGroup[k] = -1;
            // Group 0 of region g is country g * 10 while that is a valid country number, and -1
            // beyond it; for example, region 3 gives 30.
            r.RegionalDominantGroup[0] = (int16_t)(g * 10 < NUM_COUNTRIES ? g * 10 : -1);
            SetRegion(g, r);
        }
    }

    void Select(int16_t country)
    {
        // No country is current when SelectCountry is called, so choosing the same country again
        // starts from the same state as a first choice.
        SelectWriteBack = 0;
        GameState.CurrentCountry = -1;
        SelectCountry(country);
    }

    // The report of a kind and view for the selected country, as shown.
    std::string Report(int16_t kind, int16_t view)
    {
        GameState.MAP_ViewKind = view;
        BuildStaffReport(kind);
        // The text is copied out of ADV_ReportBuffer, so a later build does not change a report
        // already returned.
        return std::string(ADV_ReportBuffer);
    }

    // Appends a history record of the past (days before now).
    static void AddPast(THistoryRec h, double daysAgo)
    {
        // Times are relative to the game clock. For example, 1.5 days ago is GameSeconds - 129600,
        // and the result is narrowed to int32_t.
        h.Time = (int32_t)(GameState.GameSeconds - (int64_t)(daysAgo * 86400.0));
        AddHistory(&h);
    }

    static std::string ReadAll(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // The report's lines as the pane would start them: one a line at every
    // style code and line end.
    static std::vector<std::string> Lines(const std::string& text)
    {
        // The list starts with one empty line, so text before the first break lands there; a
        // trailing newline leaves an empty last line.
        std::vector<std::string> out(1);
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '@' && i + 2 < text.size() && text[i + 1] == 'm') {
                out.emplace_back();
                // The step of 2, plus the loop's increment, skips '@', 'm' and the character after
                // them. For example, "ab@mXcd" gives "ab" and "cd". An "@m" at the very end has no
                // third character and is kept as text.
                i += 2;
            } else if (text[i] == '\n') {
                out.emplace_back();
            } else {
                out.back().push_back(text[i]);
            }
        }
        return out;
    }
};
