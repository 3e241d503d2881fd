#include "sim/simservices.h"

#include "shell/servicetrace.h"


VV_PLACEHOLDER TQueueRec QSTUFF_Queue[QUEUE_MAX];
VV_PLACEHOLDER int16_t QSTUFF_QueueCount = 0;
VV_PLACEHOLDER TPendingPopularity QSTUFF_PendingPopularity = {0, -1, -1, 1.0, -1, 0, 0, -1};

// The simulation's rules are not in yet: each of these leaves the world as it is.
VV_PLACEHOLDER void ExecuteQueueEntry(int16_t) { ServiceTrace("ExecuteQueueEntry"); }
VV_PLACEHOLDER void PurgeQueue() { ServiceTrace("PurgeQueue"); }
VV_PLACEHOLDER void SaveQueue(FILE*) { ServiceTrace("SaveQueue"); }
VV_PLACEHOLDER void LoadQueue(FILE*) { ServiceTrace("LoadQueue"); }
VV_PLACEHOLDER void ClampCountryRecords() { ServiceTrace("ClampCountryRecords"); }
VV_PLACEHOLDER void MonthlyCountryUpdate() { ServiceTrace("MonthlyCountryUpdate"); }
VV_PLACEHOLDER void PostSocialActs() { ServiceTrace("PostSocialActs"); }
VV_PLACEHOLDER void EndOfYearCalcs() { ServiceTrace("EndOfYearCalcs"); }
VV_PLACEHOLDER void GenerateCountryAction(int16_t) { ServiceTrace("GenerateCountryAction"); }
VV_PLACEHOLDER void BuildUpTroops() { ServiceTrace("BuildUpTroops"); }
VV_PLACEHOLDER void SetupDecoyEvents(int16_t, int32_t, int16_t, int16_t, int16_t, int16_t) { ServiceTrace("SetupDecoyEvents"); }
VV_PLACEHOLDER void CompactTroopsFile() { ServiceTrace("CompactTroopsFile"); }
VV_PLACEHOLDER void RunWarDay() { ServiceTrace("RunWarDay"); }
VV_PLACEHOLDER void RefreshWarFigures() { ServiceTrace("RefreshWarFigures"); }
VV_PLACEHOLDER void CheckElectionDay() { ServiceTrace("CheckElectionDay"); }
VV_PLACEHOLDER void WatchPopularity() { ServiceTrace("WatchPopularity"); }
