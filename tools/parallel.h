// Runs one worker routine on every core (the caller's thread included) and
// waits for all: the generators share out their items through an atomic
// counter inside the worker.
#pragma once
#include <algorithm>
#include <thread>
#include <vector>

namespace parallel {

template <class Worker>
void RunOnAllCores(Worker& worker, unsigned most = 0)
{
    unsigned n = std::max(1u, std::thread::hardware_concurrency());
    if (most > 0) n = std::min(n, most);
    std::vector<std::thread> pool;
    for (unsigned k = 1; k < n; ++k) pool.emplace_back(std::ref(worker));
    worker();
    for (auto& t : pool) t.join();
}

} // namespace parallel
