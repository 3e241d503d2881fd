// The harnesses without libFuzzer: every file of the corpus directories run
// once, in name order, then a fixed number of seeded mutations of them (bit
// flips, bytes set to edge values, cuts, copies and inserted bytes), so a
// plain build checks the readers the same way each time.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

// A 64-bit linear congruential generator. main seeds it with a fixed value, so every run makes the
// same choice of seeds and the same mutations.
struct TRandom {
    uint64_t State;
    uint32_t Next()
    {
        State = State * 6364136223846793005ULL + 1442695040888963407ULL;
        // Only the top 31 bits are returned, because the low bits of a power-of-two-modulus linear
        // congruential generator repeat with short periods.
        return uint32_t(State >> 33);
    }
    // Below(0) gives 0 instead of dividing by zero. Callers that index into the buffer check that
    // it is non-empty first. Resize and insert positions pass size+1 so that the end itself can be
    // chosen.
    size_t Below(size_t n) { return n ? Next() % n : 0; }
};

// Applies 1 to 4 edits to the buffer, each one of six kinds picked at random. Any edit may shrink
// the buffer to nothing, so every later edit copes with an empty buffer.
void Mutate(Bytes& b, TRandom& r)
{
    static const uint8_t edges[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0xFE, 0x10, 0x20};
    const int rounds = 1 + int(r.Below(4));
    for (int i = 0; i < rounds; ++i) {
        switch (r.Below(6)) {
        case 0:
            if (!b.empty()) b[r.Below(b.size())] ^= uint8_t(1u << r.Below(8));
            break;
        case 1:
            if (!b.empty()) b[r.Below(b.size())] = edges[r.Below(sizeof edges)];
            break;
        case 2:
            // Cuts the buffer to a length from 0 up to its full size, so it may end up empty or
            // stay whole.
            b.resize(r.Below(b.size() + 1));
            break;
        case 3: {
            // A run of 0xFF or 0x7F bytes: a size or count at its largest.
            if (b.empty()) break;
            size_t at = r.Below(b.size());
            // The run is clamped to the end of the buffer. For example, with size 10, at 8 and a
            // drawn length of 4, only 2 bytes are set.
            size_t n = std::min<size_t>(1 + r.Below(4), b.size() - at);
            std::memset(b.data() + at, r.Below(2) ? 0xFF : 0x7F, n);
            break;
        }
        case 4: {
            if (b.empty()) break;
            size_t from = r.Below(b.size());
            size_t n = std::min<size_t>(1 + r.Below(64), b.size() - from);
            // The piece is copied out before inserting, because insert may reallocate b and
            // invalidate iterators into it.
            Bytes piece(b.begin() + long(from), b.begin() + long(from + n));
            b.insert(b.begin() + long(r.Below(b.size() + 1)), piece.begin(), piece.end());
            break;
        }
        default:
            b.insert(b.begin() + long(r.Below(b.size() + 1)), uint8_t(r.Next()));
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    long mutations = 0;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        // "--mutations N" consumes the next argument. A trailing "--mutations" with nothing after
        // it is taken as a path, and a non-numeric N gives 0.
        if (std::strcmp(argv[i], "--mutations") == 0 && i + 1 < argc) {
            mutations = std::strtol(argv[++i], nullptr, 10);
            continue;
        }
        std::error_code ec;
        if (std::filesystem::is_directory(argv[i], ec)) {
            // Only the directory's own regular files are taken; subdirectories are not walked.
            for (const auto& e : std::filesystem::directory_iterator(argv[i]))
                if (e.is_regular_file()) files.push_back(e.path());
        } else {
            files.emplace_back(argv[i]);
        }
    }
    // Sorting by path fixes the run order whatever order the directory listing returns.
    std::sort(files.begin(), files.end());
    std::vector<Bytes> seeds;
    for (const auto& p : files) {
        std::ifstream in(p, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", p.c_str());
            return 2;
        }
        // Each path yields exactly one seed or the program exits, so seeds[i] stays paired with
        // files[i].
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "no corpus files\n");
        return 2;
    }
    for (size_t i = 0; i < seeds.size(); ++i) {
        std::fprintf(stderr, "seed %s\n", files[i].filename().c_str());
        LLVMFuzzerTestOneInput(seeds[i].data(), seeds[i].size());
    }
    TRandom r{0x5eed5eedULL};
    for (long i = 0; i < mutations; ++i) {
        // Each mutation starts from a fresh copy of a seed, so edits never pile up across
        // iterations.
        Bytes b = seeds[r.Below(seeds.size())];
        Mutate(b, r);
        LLVMFuzzerTestOneInput(b.data(), b.size());
    }
    std::fprintf(stderr, "%zu seeds and %ld mutations ran clean\n", seeds.size(), mutations);
    return 0;
}
