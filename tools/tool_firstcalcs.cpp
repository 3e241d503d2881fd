// firstcalcs: prepares the starting world with the game's own year-end
// calculations (the FIRSTCALCS run of a new world) and writes the prepared
// scenario files.
//
//   firstcalcs <authored world dir> <start-up files dir> <output dir>
//
// The authored world is what `world` writes from the tables; the start-up
// files are those the game's start-up and year end read besides the world
// (vv.cfg, credits.dat, vrell.txt, errmsgs.txt, eoycalc.txt, the cursors,
// vvimages.rle). Each run starts the game headless in a scratch directory of
// its own, in a child process. The output directory gets country.S0,
// numbers.S0, morenums.S0, strategy.S0, asset.S0, region.S0, world.S0 (the
// authored fields of tools/firstcalcs.h as the tables give them, every other
// field from the run) and misc2.S0 (the presidency's starting figures taken
// from them). The same inputs give the same bytes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "shell/records.h"
#include "tools/firstcalcs.h"
#include "tools/headless_game.h"

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::vector<uint8_t>>;

bool ReadBytes(const fs::path& p, std::vector<uint8_t>& out)
{
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

bool WriteBytes(const fs::path& p, const std::vector<uint8_t>& b)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write((const char*)b.data(), (std::streamsize)b.size());
    return bool(out);
}

// A scratch game directory: the authored world, the start-up files, and the
// scenario files given in `scenario` in place of the authored ones.
fs::path MakeScratch(const fs::path& authored, const fs::path& support, const Files& scenario, int run)
{
    fs::path dir = fs::temp_directory_path() / ("vv_firstcalcs_" + std::to_string(::getpid()) + "_" + std::to_string(run));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const fs::path& from : {authored, support})
        fs::copy(from, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const auto& [name, bytes] : scenario) WriteBytes(dir / name, bytes);
    headless::UseHeadlessSoundCard(dir);
    return dir;
}

// One preparation run in a child process; the working files it wrote.
bool Run(const fs::path& dir, Files& working)
{
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // The game's banner and notes go to a log, shown when the run fails.
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen((dir / "firstcalcs.log").c_str(), "w", stderr))
            std::_Exit(2);
        headless::StartGame(dir);
        firstcalcs::RunYearEnd(firstcalcs::SEED);
        std::fflush(nullptr);
        std::_Exit(0);
    }
    int status = 0;
    bool ok = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
              !fs::exists(dir / "OOPS.txt") && !fs::exists(dir / "ERRLOG.OUT");
    if (!ok) {
        if (WIFSIGNALED(status))
            std::fprintf(stderr, "firstcalcs: the preparation run in %s ended on signal %d:\n", dir.c_str(),
                         WTERMSIG(status));
        else
            std::fprintf(stderr, "firstcalcs: the preparation run in %s failed (status %d):\n", dir.c_str(),
                         WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        std::vector<uint8_t> log;
        for (const char* name : {"firstcalcs.log", "OOPS.txt", "ERRLOG.OUT"})
            if (ReadBytes(dir / name, log) && !log.empty()) std::fwrite(log.data(), 1, log.size(), stderr);
        return false;
    }
    for (const firstcalcs::TWorldFile& f : firstcalcs::WorldFiles()) {
        std::vector<uint8_t>& b = working[f.Scenario];
        if (!ReadBytes(dir / f.Working, b) || b.size() != size_t(f.Layout->Bytes) * size_t(f.Records)) {
            std::fprintf(stderr, "firstcalcs: the run left no whole %s\n", f.Working);
            return false;
        }
    }
    return true;
}

// misc2's presidency at the start, as a new world fills it from the U.S.
// records and the world record.
void FillPresidencyStart(const Files& prepared, std::vector<uint8_t>& misc2)
{
    TCountryRecord us;
    TCountryNumbers usn;
    TCountryStrategy uss;
    TWorldRecord w;
    DecodeCountryRecord(&prepared.at("country.S0")[162 * COUNTRY_REC_BYTES], &us);
    DecodeCountryNumbers(&prepared.at("numbers.S0")[162 * NUMBERS_REC_BYTES], &usn);
    DecodeCountryStrategy(&prepared.at("strategy.S0")[162 * STRATEGY_REC_BYTES], &uss);
    DecodeWorldRecord(prepared.at("world.S0").data(), &w);
    PutF32(&misc2[4], usn.Ethic);
    PutF32(&misc2[8], usn.Ambition);
    PutF32(&misc2[16], float(us.LER));
    PutF64(&misc2[20], us.QualityOfLife);
    PutF64(&misc2[28], w.WorldQualityOfLife);
    PutF32(&misc2[36], w.WorldPeaceLevel);
    double limit = uss.IntelligenceAidBudget / 1e6 / 100;
    PutI16(&misc2[40], int16_t(limit > 30000 ? 30000 : limit < 0 ? 0 : int(limit)));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: firstcalcs <authored world dir> <start-up files dir> <output dir>\n");
        return 2;
    }
    const fs::path authoredDir = fs::absolute(argv[1]), support = fs::absolute(argv[2]), out = fs::absolute(argv[3]);
    Files authored;
    for (const firstcalcs::TWorldFile& f : firstcalcs::WorldFiles())
        if (!ReadBytes(authoredDir / f.Scenario, authored[f.Scenario]) ||
            authored[f.Scenario].size() != size_t(f.Layout->Bytes) * size_t(f.Records)) {
            std::fprintf(stderr, "firstcalcs: no whole %s in %s\n", f.Scenario, authoredDir.c_str());
            return 1;
        }
    std::vector<uint8_t> misc2;
    if (!ReadBytes(authoredDir / "misc2.S0", misc2) || misc2.size() < 42) {
        std::fprintf(stderr, "firstcalcs: no misc2.S0 in %s\n", authoredDir.c_str());
        return 1;
    }

    // First run: last year's figures from the authored world.
    Files first, input, second, prepared;
    fs::path dir1 = MakeScratch(authoredDir, support, {}, 1);
    bool ok = Run(dir1, first);
    if (ok) {
        for (const firstcalcs::TWorldFile& f : firstcalcs::WorldFiles())
            input[f.Scenario] = firstcalcs::LastYearInput(*f.Layout, authored[f.Scenario], first[f.Scenario]);
        // Second run: the year end of the world with them.
        fs::path dir2 = MakeScratch(authoredDir, support, input, 2);
        ok = Run(dir2, second);
        fs::remove_all(dir2);
    }
    fs::remove_all(dir1);
    if (!ok) return 1;

    fs::create_directories(out);
    for (const firstcalcs::TWorldFile& f : firstcalcs::WorldFiles()) {
        prepared[f.Scenario] = firstcalcs::Prepared(*f.Layout, authored[f.Scenario], second[f.Scenario]);
        if (!WriteBytes(out / f.Scenario, prepared[f.Scenario])) {
            std::fprintf(stderr, "firstcalcs: cannot write %s\n", (out / f.Scenario).c_str());
            return 1;
        }
    }
    FillPresidencyStart(prepared, misc2);
    if (!WriteBytes(out / "misc2.S0", misc2)) {
        std::fprintf(stderr, "firstcalcs: cannot write misc2.S0\n");
        return 1;
    }
    return 0;
}
