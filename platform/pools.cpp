// The pool counts: owners' counters and gauges, and the open files.
#include "platform/pools.h"

#include <cstdio>
#include <filesystem>

namespace {
struct TPoolEntry {
    const char* Name;
    TPoolCount* Count;
    int32_t (*Gauge)();
};

std::vector<TPoolEntry>& Pools()
{
    static std::vector<TPoolEntry> pools;
    return pools;
}

void List(TPoolCount& pool)
{
    if (pool.Listed) return;
    pool.Listed = true;
    Pools().push_back({pool.Name, &pool, nullptr});
}

// Every descriptor the process holds, whoever opened it.
int32_t OpenFiles()
{
    std::error_code ec;
    int32_t n = 0;
    for (std::filesystem::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n > 0 ? n - 1 : 0; // the listing's own
}
} // namespace

void PoolTake(TPoolCount& pool)
{
    List(pool);
    ++pool.InUse;
}

void PoolGive(TPoolCount& pool)
{
    List(pool);
    --pool.InUse;
}

void RegisterPoolGauge(const char* name, int32_t (*inUse)())
{
    for (const TPoolEntry& e : Pools())
        if (e.Gauge == inUse) return;
    Pools().push_back({name, nullptr, inUse});
}

std::vector<std::pair<std::string, int32_t>> PoolCounts()
{
    std::vector<std::pair<std::string, int32_t>> out;
    for (const TPoolEntry& e : Pools()) out.emplace_back(e.Name, e.Count ? e.Count->InUse : e.Gauge());
    out.emplace_back("open files", OpenFiles());
    return out;
}

int32_t PoolInUse(const char* name)
{
    for (const auto& [n, count] : PoolCounts())
        if (n == name) return count;
    return 0;
}

int WritePoolCounts(const char* path)
{
    // Counted before the file is opened, so that it is not one of them.
    const auto counts = PoolCounts();
    FILE* f = std::fopen(path, "w");
    if (!f) return -1;
    for (const auto& [name, n] : counts) std::fprintf(f, "%s %d\n", name.c_str(), int(n));
    return std::fclose(f) == 0 ? 0 : -1;
}
