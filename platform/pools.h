// Counts of the pieces the game hands out and takes back (sound-data slots,
// samples, animations, windows, controls, files ...), by name. A screen that
// keeps a piece after it has closed shows as a count that grows from visit
// to visit; the headless script's "pools" command writes them all.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A pool counted by its owner as pieces go out and come back. Listed from
// its first move on.
struct TPoolCount {
    const char* Name;
    int32_t InUse;
    bool Listed;
};
void PoolTake(TPoolCount& pool);
void PoolGive(TPoolCount& pool);

// A pool whose use its owner reads from its own table when asked.
void RegisterPoolGauge(const char* name, int32_t (*inUse)());

// What is out of the named pool; 0 until it is listed.
int32_t PoolInUse(const char* name);

// Every pool with its count: the registered ones in order, then the open
// files of the process.
std::vector<std::pair<std::string, int32_t>> PoolCounts();
// "name count" lines into the host file; 0, or -1 when it cannot be written.
int WritePoolCounts(const char* path);
