// The frame the media generators share: their arguments (the data and output
// directories, "--only NAME" to make just the named files, one-value options
// of their own), writing an output file, and the exit status. Each generator
// is its own program, so the run is one global.
#pragma once
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/assetio.h"

namespace genrun {
namespace fs = std::filesystem;

struct Run {
    const char* tool = "";
    fs::path data, out;
    std::set<std::string> only; // file names asked for with --only
    std::atomic<int> written{0};
    std::atomic<bool> failed{false};
};
inline Run gOpt;

// Made when nothing was singled out, or when its file name was.
inline bool Wanted(const std::string& rel)
{
    return gOpt.only.empty() || gOpt.only.count(fs::path(rel).filename().string()) != 0;
}

inline void Fail(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", gOpt.tool, message.c_str());
    gOpt.failed = true;
}

// Writes an output file under the output directory.
inline void Save(const std::string& rel, const assetio::Bytes& data)
{
    fs::path p = gOpt.out / rel;
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    if (!assetio::WriteWholeFile(p.string(), data)) Fail("cannot write " + p.string());
    ++gOpt.written;
}

// Reads the arguments: "--only NAME" (repeatable), the one-value options of
// `extra` (e.g. {"--png", &dir}), then DATA_DIR OUT_DIR, or OUT_DIR alone
// when the tool reads no data. False, with the usage line, on anything else.
inline bool ParseArgs(const char* tool, int argc, char** argv, bool withData,
                      std::vector<std::pair<const char*, fs::path*>> extra = {})
{
    gOpt.tool = tool;
    std::vector<std::string> pos;
    for (int i = 1; i < argc; ++i) {
        bool taken = false;
        if (!std::strcmp(argv[i], "--only") && i + 1 < argc) {
            gOpt.only.insert(argv[++i]);
            taken = true;
        }
        for (auto& [name, where] : extra)
            if (!taken && !std::strcmp(argv[i], name) && i + 1 < argc) {
                *where = argv[++i];
                taken = true;
            }
        if (!taken) pos.push_back(argv[i]);
    }
    if (pos.size() != (withData ? 2u : 1u)) {
        std::string usage = std::string("usage: ") + tool + (withData ? " DATA_DIR" : "") + " OUT_DIR [--only NAME]...";
        for (auto& [name, where] : extra) usage += std::string(" [") + name + " DIR]";
        std::fprintf(stderr, "%s\n", usage.c_str());
        return false;
    }
    if (withData) gOpt.data = pos[0];
    gOpt.out = pos.back();
    return true;
}

// The exit status: 1 when a file failed or --only matched nothing.
inline int Finish()
{
    if (!gOpt.only.empty() && gOpt.written == 0) {
        std::fprintf(stderr, "%s: nothing matched --only\n", gOpt.tool);
        return 1;
    }
    return gOpt.failed ? 1 : 0;
}

} // namespace genrun
