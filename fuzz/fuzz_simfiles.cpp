// Fuzzing harness: the simulation's files on a plain world. The input's
// first byte chooses the file, the rest is the file: 0 eogdat.fil as the
// game's end reads its lines, 1 the history file as the history reader
// reads and extends it, 2 REGIONS.DAT as the year end reads it again, then
// the text tables: 3 popdsc01.txt (popularity), 4 wrndsc01.txt (warnings),
// 5 nucdsc01.txt (nuclear strikes), 6 appact.fil (reactions), 7 eoycalc.txt
// (the year end's notice), 8 plyrresp.txt (player orders), 9 cadjs.txt
// (country adjectives), 10 condemn1.txt and 11 condemn2.txt
// (condemnations). The rest of the data set comes from the seeds.
#include "fuzz/fuzz_common.h"
#include "fuzz/fuzz_plainworld.h"

#include <string>
#include <vector>

#include "engine/TEXTBOX.h"
#include "engine/lowlevel.h"
#include "platform/crand.h"
#include "sim/ACTIONS.h"
#include "sim/CALCS.h"
#include "sim/ELECTION.h"
#include "sim/POPWARN.h"
#include "sim/QSTUFF.h"
#include "sim/REACTION.h"
#include "sim/orders.h"
#include "sim/simworld.h"

namespace {
const char* const FILES[] = {"eogdat.fil",   "event.run",    "REGIONS.DAT", "popdsc01.txt",
                             "wrndsc01.txt", "nucdsc01.txt", "appact.fil",  "eoycalc.txt",
                             "plyrresp.txt", "cadjs.txt",    "condemn1.txt", "condemn2.txt"};
constexpr int KINDS = int(sizeof FILES / sizeof FILES[0]);

void Prepare()
{
    fuzz::MakePlainWorld();
    fuzz::ForEachSeed([](const uint8_t* data, size_t size) {
        if (size < 1) return;
        const int kind = data[0] % KINDS;
        // The world's own REGIONS.DAT and history stay.
        if (kind != 1 && kind != 2 && !std::filesystem::exists(FILES[kind]))
            fuzz::WriteInput(FILES[kind], data + 1, size - 1);
    });
}

void ReadEnd()
{
    char line[128];
    for (int n = -1; n < 40; ++n)
        if (ReadEogLine(n, line, int(sizeof line)) && std::strlen(line) >= sizeof line) std::abort();
}

void ReadAndExtendHistory()
{
    const int32_t n = HistoryRecordCount();
    THistoryRec h;
    for (int32_t i : {-1, 0, 1, n - 1, n, n + 1}) (void)ReadHistory(&h, i);
    THistoryRec rec{};
    rec.EventId = -1;
    rec.VVCaseId = -1;
    rec.Parent = -1;
    const int32_t id = AddHistory(&rec, 0);
    if (!ReadHistory(&h, id) || h.EventId != id) std::abort();
}

void ReadRegions()
{
    const auto regions = ReadRegionsFromDisk(99);
    if (regions.size() != size_t(NUM_REGIONS)) std::abort();
}

void Popularity()
{
    std::vector<std::string> L;
    if (!ReadPopularityTexts(&L) || L.size() != size_t(POPULARITY_TEXT_LINES)) std::abort();
    for (int16_t reason : {-1, 0, 7, 25, 26, 49, 50, 52, 60, 100, 101})
        for (int delta : {-8, -1, 0, 3, 9})
            for (int s = 0; s <= 4; ++s)
                (void)PopularityChangeText(L, reason, int16_t(reason & 1 ? US_COUNTRY : 5), delta, s, s, 40.0f, 44.0f);
}

void Warnings()
{
    for (int16_t level = 0; level <= 4; ++level) ShowThresholdWarning(level, 5, 6, 6.0f, 0.0f);
}

void Nuclear()
{
    std::string lines[NUCLEAR_TEXT_LINES];
    if (!ReadNuclearTexts(lines)) std::abort();
}

void Reactions()
{
    for (int16_t code = -1; code <= 26; ++code) (void)PickReaction(code, 5, 6, 4, 3.0, 3.0, 2.0);
}

void YearEnd()
{
    std::vector<std::string> lines;
    if (!ReadYearEndTexts(&lines) || lines.size() != size_t(YEAR_END_TEXT_LINES)) std::abort();
}

void Responses()
{
    char* lines[PLYRRESP_LINES];
    if (!ReadPlayerResponses(lines)) std::abort();
    for (char*& l : lines) std::free(l);
}

void Adjectives()
{
    ForgetCountryAdjectives();
    for (int16_t c = -1; c <= NUM_COUNTRIES; ++c) (void)CountryAdjective(c);
    ForgetCountryAdjectives();
}

void Condemnations()
{
    ForgetCountryAdjectives();
    char* lines[25];
    auto shown = [&](const std::string& text) {
        (void)FormatTextBox(text.c_str(), lines, 25, 512);
        for (char* l : lines) FreeMemory(l);
    };
    for (int16_t parent = -1; parent <= 26; ++parent)
        shown(PickCondemnation(5, int16_t((parent + 1) * 3 % 8), parent));
    for (int16_t i : {-1, 0, 1, 2, 3, 15, 31, 32, 60, 119, 400}) {
        shown(CondemnationStatement(5, 0, i));
        shown(CondemnationStatement(5, 1, i));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartSound();
    static bool ready = false;
    static std::vector<uint8_t> base[KINDS];
    if (!ready) {
        Prepare();
        for (int k = 0; k < KINDS; ++k) {
            std::ifstream f(FILES[k], std::ios::binary);
            base[k].assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        }
        ready = true;
    }
    fuzz::TInput in{data, size};
    const int kind = int(in.Take(1) % KINDS);
    fuzz::WriteInput(FILES[kind], in.Data, in.Size);
    Crt_Srand(uint32_t(size));
    fuzz::Run(
        [&] {
            switch (kind) {
            case 0: ReadEnd(); break;
            case 1: ReadAndExtendHistory(); break;
            case 2: ReadRegions(); break;
            case 3: Popularity(); break;
            case 4: Warnings(); break;
            case 5: Nuclear(); break;
            case 6: Reactions(); break;
            case 7: YearEnd(); break;
            case 8: Responses(); break;
            case 9: Adjectives(); break;
            case 10:
            default: Condemnations(); break;
            }
        },
        // A short appact.fil ends the game with its code, as written.
        {}, {97});
    fuzz::WriteInput(FILES[kind], base[kind].data(), base[kind].size());
    return 0;
}
