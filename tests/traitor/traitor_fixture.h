// The simulation's small world with a traitor game on it: a cabinet of six
// named advisors, the traitor's routines installed in the simulation's port
// as the game installs them, a player without a history file (the flags
// stay in memory), the level cinematics counted, and helpers to run the queue through the
// real executor.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "seed_drawing.h"
#include "sim/sim_fixture.h"
#include "shell/cabinet.h"
#include "shell/playerhistory.h"
#include "sim/simport.h"
#include "traitor/vrellcalls.h"

namespace traitortest {
inline std::vector<std::string> g_cinematics;
inline void Tracer(uint8_t) { g_cinematics.push_back("tracer"); }
inline void LevelOne(uint8_t) { g_cinematics.push_back("level one"); }
inline void LevelTwo(uint8_t) { g_cinematics.push_back("level two"); }
inline void LevelThree(uint8_t) { g_cinematics.push_back("level three"); }
inline void PickSuspectsHook(uint8_t t, int16_t code, uint8_t out[3]) { PickSuspects(t, code, out); }
inline void Seed(int16_t a, int16_t v, int32_t p, int16_t h) { HandleSeedEspionage(a, v, p, h); }
inline void Alarm(int16_t c, int16_t f, int16_t) { DrawVrellAlarm(c, f, VrellAlarmColour()); }
inline void Message(int16_t n) { ShowTracerMessage(n); }
inline TAdvisorProfile g_cabinet[CABINET_POSTS]; // the fixture's six advisors
} // namespace traitortest

class TraitorWorld : public SimWorld {
protected:
    void SetUp() override
    {
        SimWorld::SetUp();
        ResetVrellState();
        std::memcpy(VRELL_Values, VRELL_BuiltInValues, sizeof VRELL_Values);
        std::memset(VRELL_TauntUsed, 0, sizeof VRELL_TauntUsed);
        VRELL_UseClick = 1;
        VRELL_CancelWholeGame = 1;
        VRELL_Step6AlarmMode = 1;
        INIT_Player = TPlayerHistory{}; // no history file: flags kept in memory
        traitortest::g_cinematics.clear();
        static const char* const codes[6] = {"orv", "ixm", "dwy", "ogw", "vos", "ewb"};
        for (int i = 0; i < CABINET_POSTS; i++) {
            TAdvisorProfile& a = traitortest::g_cabinet[i];
            a = TAdvisorProfile{};
            ADV_Cabinet[i] = &a;
            a.CabPos = int8_t(i);
            a.ID = int8_t(i);
            std::strcpy(a.FileID, codes[i]);
            a.Influence = 50.0f;
            a.CurrentPower = 40.0f;
            a.Condition = ADVCOND_IN_OFFICE;
            a.NumRoomClues = 3;
        }
        SelectCountry(US_COUNTRY);
        CUR_USSummary->LER = 0.5;
        GameState.Popularity = 30.0f;
        GameState.ClockOn = 1;
        GameState.ClockIsRunning = 1;
        InstallTraitor();
    }
    void TearDown() override
    {
        ResetVrellState();
        SIM_Port = TSimPort{};
        VRELL_Port = TVrellPort{};
        HoldCabinetPosts();
        SimWorld::TearDown();
    }

    static void InstallTraitor()
    {
        using namespace traitortest;
        SIM_Port = TSimPort{};
        SIM_Port.PickSuspects = PickSuspectsHook;
        SIM_Port.BuildEventClueList = BuildEventClueList;
        SIM_Port.RecomputeVrellAlarm = RecomputeVrellAlarm;
        SIM_Port.UpdateVVEvent = UpdateVVEvent;
        SIM_Port.FindVVEvent = FindVVEvent;
        SIM_Port.RecordStoppedVrellEvent = RecordStoppedVrellEvent;
        SIM_Port.GetVrellTargetState = GetVrellTargetState;
        SIM_Port.AdvanceVrellPlot = AdvanceVrellPlot;
        SIM_Port.PlayVrellTaunt = PlayVrellTaunt;
        SIM_Port.NukeAid = NukeAid;
        SIM_Port.HandleSeedEspionage = Seed;
        SIM_Port.TriggerVrellAlarm = TriggerVrellAlarm;
        SIM_Port.EnterVrellPhase = EnterVrellPhase;
        SIM_Port.ShowTracerMessage = Message;
        SIM_Port.PresidentCurrentPower = PresidentCurrentPower;
        SIM_Port.VrellPower = VrellPower;
        SIM_Port.ScheduleClueDrop = ScheduleClueDrop;
        SIM_Port.NewestVrellCase = NewestVrellCase;
        SIM_Port.DrawVrellAlarm = Alarm;
        SIM_Port.SaveVexilVrell = SaveVexilVrell;
        SIM_Port.LoadVexilVrell = LoadVexilVrell;
        SIM_Port.ResetVrellState = ResetVrellState;
        VRELL_Port = TVrellPort{};
        VRELL_Port.TracerIntro = Tracer;
        VRELL_Port.LevelOneDoneCinematic = LevelOne;
        VRELL_Port.LevelTwoDoneCinematic = LevelTwo;
        VRELL_Port.LevelThreeDoneCinematic = LevelThree;
    }

    // Total Influence of every country of a region (the fixture's regions
    // hold ten countries each, region 16 the rest).
    void SetRegionInfluence(int region, double each)
    {
        for (int c = 0; c < NUM_COUNTRIES; c++)
            if ((c / 10 < NUM_REGIONS ? c / 10 : NUM_REGIONS - 1) == region) {
                TCountryRecord r = Country(c);
                r.TotalInfluence = each;
                SetCountry(c, r);
            }
    }
    void SetLER(int c, double ler)
    {
        TCountryRecord r = Country(c);
        r.LER = ler;
        SetCountry(c, r);
    }

    // A script of n clicks, one every tenth of a second, for the windows
    // that wait for the player.
    static std::string Clicks(int n)
    {
        std::string s;
        for (int i = 0; i < n; i++) s += "wait 100\nclick 320 240\n";
        return s;
    }
    static uint32_t Now() { return uint32_t(GAME_EPOCH + GameState.GameSeconds); }
    // Moves the game clock on to the time given, entry by entry, running
    // each as it comes due.
    void RunUntil(uint32_t t)
    {
        for (int guard = 0; guard < 100000; guard++) {
            uint32_t next = t;
            if (QSTUFF_QueueCount > 0 && QSTUFF_Queue[0].timevalue < next) next = QSTUFF_Queue[0].timevalue;
            if (next > Now()) GameState.GameSeconds = int32_t(int64_t(next) - GAME_EPOCH);
            Pump();
            if (Now() >= t && (QSTUFF_QueueCount == 0 || QSTUFF_Queue[0].timevalue > t)) return;
        }
        FAIL() << "the queue did not settle";
    }
    // The pending queue entries of a type (and code, -1 any), in time order.
    static std::vector<TQueueRec> Pending(int type, int code = -1)
    {
        std::vector<TQueueRec> v;
        for (int i = 0; i < QSTUFF_QueueCount; i++) {
            const TQueueRec& q = QSTUFF_Queue[i];
            if (q.RecordStatus == RS_PENDING && q.EventType == type && (code < 0 || q.eventcode == code)) v.push_back(q);
        }
        return v;
    }
    static int CaseCount()
    {
        int n = 0;
        for (const TVVEvent* e = VRELL_CaseListHead; e; e = e->Next) n++;
        return n;
    }
};
