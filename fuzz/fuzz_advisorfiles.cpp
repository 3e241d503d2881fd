// Fuzzing harness: the advisors' own files. The input's first byte chooses
// the file (a second byte, where there is one, a line or kind), the rest is
// the file: 0 a profile, 1 its gestures, 2 its passwords, 3 its clues as the
// rooms and the clue drops pull them, 4 its dossier as the clue drops pull
// it, 5 a hot spot's advice (kind), 6 scandal.txt, 7 scan_adv.txt, 8
// scan_pre.txt (line), 9 the phrase files of an action's analysis (action
// code, which file). The rest of the data set comes from the seeds, the
// world is a plain one.
#include "fuzz/fuzz_common.h"
#include "fuzz/fuzz_plainworld.h"

#include <filesystem>
#include <string>

#include "advisors/ADVISOR1.h"
#include "advisors/ADVISOR2.h"
#include "advisors/SCANDALS.h"
#include "advisors/analysis.h"
#include "advisors/gestures.h"
#include "shell/cabinet.h"
#include "shell/curcountry.h"
#include "shell/gamestate.h"

namespace {
const char* const PHRASE_FILES[] = {"AdvActEl.FIL", "QXtemp2l.fil", "AdvActRl.FIL", "AdvActAl.FIL",
                                    "AdvActWO.FIL", "AdvActl.fil",  "actnames.fil"};
constexpr int PHRASE_FILE_COUNT = int(sizeof PHRASE_FILES / sizeof PHRASE_FILES[0]);
constexpr int KINDS = 10;

// The file an input of kind k replaces, with the byte before the file that
// chooses it or, for kinds 6..9, the line or action code.
std::string FileOf(int k, fuzz::TInput& in, uint32_t* arg)
{
    *arg = k >= 6 ? in.Take(1) : 0;
    switch (k) {
    case 0: return "advisors/orv/prof_orv.txt";
    case 1: return "advisors/orv/gest_orv.txt";
    case 2: return "advisors/orv/pass_orv.txt";
    case 3: return "advisors/orv/clue_orv.txt";
    case 4: return "advisors/orv/doss_orv.txt";
    case 5: return std::string("hotspots/") + ADV_HotSpotFiles[in.Take(1) % 11];
    case 6: return "scandal.txt";
    case 7: return "scan_adv.txt";
    case 8: return "scan_pre.txt";
    default: {
        const uint32_t which = in.Take(1);
        return PHRASE_FILES[which % PHRASE_FILE_COUNT];
    }
    }
}

TAdvisorProfile* g_base = nullptr; // the data set's profile of orv

TAdvisorProfile* Load()
{
    TAdvisorProfile* p = LoadAdvisor("advisors\\orv\\prof_orv.txt", 1, 't');
    // Every buffer the full name goes into is at least 64 bytes.
    char name[64];
    if (p && std::strlen(FormatAdvisorName(p, name, 7)) >= sizeof name) std::abort();
    return p;
}

void Unload(TAdvisorProfile* p)
{
    if (!p) return;
    ADV_Pool[p->ID].State = ADVPOOL_FREE;
    FreeAdvisor(p);
}

void Prepare()
{
    std::filesystem::create_directories("advisors/orv");
    std::filesystem::create_directories("hotspots");
    fuzz::ForEachSeed([](const uint8_t* data, size_t size) {
        fuzz::TInput in{data, size};
        uint32_t arg;
        const std::string name = FileOf(int((in.Take(1) & 0x7F) % KINDS), in, &arg);
        if (!std::filesystem::exists(name)) fuzz::WriteInput(name.c_str(), in.Data, in.Size);
    });
    fuzz::MakePlainWorld();
    fuzz::Run([] { g_base = Load(); });
    if (!g_base) std::abort();
}

void PullClues(TAdvisorProfile* p)
{
    char out[ADV_CLUE_BYTES];
    const int rooms = p->NumRoomClues;
    for (int k : {-1, 0, 1, rooms - 1, rooms, rooms + 1, 200, 255}) {
        PullRoomClue(p, int16_t(k), 1, out);
        PullRoomClue(p, int16_t(k), 0, out);
    }
    for (int k = -1; k <= p->DossierClues.Count; ++k) PullDossierClue(p, int16_t(k), out);
}

void Analyse(uint32_t code)
{
    GameState.CurrentCountry = int16_t(code % NUM_COUNTRIES);
    const int16_t action = int16_t(code % 26);
    std::string text;
    ExplainAction(text, action, SPEAKER_TEXT_AREAS[0], SPEAKER_TEXT_AREAS[1]);
    for (int32_t s : {-2, -1, int32_t(code % 6)}) {
        for (int choice = 0; choice < 6; ++choice) BuildRecommendationSentence(text, choice, action, s);
        BuildTimingSentence(text, SPEAKER_TEXT_AREAS[2], action, s);
    }
    for (int32_t d : {-1, 0, 1}) WordAdvisorAdvice(text, SPEAKER_TEXT_AREAS[3], action, d);
    for (int32_t p : {-5, 0, 33, 100, 250}) (void)AnalysisRangeText(p);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartSound();
    static bool ready = false;
    if (!ready) {
        Prepare();
        ready = true;
    }
    fuzz::TInput in{data, size};
    const int kind = int((in.Take(1) & 0x7F) % KINDS);
    uint32_t arg;
    const std::string name = FileOf(kind, in, &arg);
    // The data set's file back after the input's, whatever the input did.
    std::vector<uint8_t> saved;
    {
        std::ifstream f(name, std::ios::binary);
        saved.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    fuzz::WriteInput(name.c_str(), in.Data, in.Size);
    TAdvisorProfile* loaded = nullptr;
    // A profile or password list that is not sound ends the game, as written.
    fuzz::Run(
        [&] {
            switch (kind) {
            case 0:
            case 2: loaded = Load(); break;
            case 1: {
                TAdvisorProfile p = *g_base;
                p.GesturesLoaded = 0;
                for (TGesturePool*& pool : p.GesturePools) pool = nullptr;
                if (LoadAdvisorGestures(&p))
                    for (TGesturePool*& pool : p.GesturePools) FreeGesturePool(pool);
                break;
            }
            case 3:
            case 4: PullClues(g_base); break;
            case 5: {
                THotSpotText t;
                for (int k = 0; k < 11; ++k)
                    if (ReadHotSpotAdvice(k, &t) && (t.Read > t.LineCount || t.Width > 67)) std::abort();
                break;
            }
            case 6: (void)ScandalLine(int16_t(arg % 12)); break;
            case 7:
            case 8: {
                std::string line;
                (void)ReadScandalLine(name.c_str(), int(arg % 20), &line);
                break;
            }
            default: Analyse(arg); break;
            }
        },
        {"ADVISOR2:LOADADVISOR(0)", "INTRUDE:BUILDPASSWORDLIST(0)"}, {430, 431, 436, 440, 444, 350});
    Unload(loaded);
    fuzz::WriteInput(name.c_str(), saved.data(), saved.size());
    return 0;
}
