// Fuzzing harness: the sector screens' files on a plain world. The input's
// first byte chooses the file (for the factbook a second byte which of its
// three), the rest is the file: 0 a factbook entry file, shown in the
// factbook's pane and cut into the sections the clues quote; 1 CIADATA.FIL
// as the factbook's figures and the literacy map read it; 2 actadv.fil and
// 3 actadv.idx as the action panel explains each entry; 4 actlst.fil as the
// panel lists the actions; 5 aidreact.fil and 6 aidreact.idx as an aid
// package's reaction; 7 actdscrp.txt as a foreign action is quoted; 8
// ideolgyl.fil as the ideology legend names them. The rest of the data set
// comes from the seeds.
#include "fuzz/fuzz_common.h"
#include "fuzz/fuzz_plainworld.h"

#include <string>
#include <vector>

#include "engine/TEXTBOX.h"
#include "engine/VEXILGUI.h"
#include "platform/crand.h"
#include "sectors/ACTPANEL.h"
#include "sectors/AIDBOX.h"
#include "sectors/AIDPKG.h"
#include "sectors/FACTBOOK.h"
#include "sectors/LEGENDS1.h"
#include "sectors/actquote.h"
#include "sectors/mapdata.h"
#include "sectors/sectorport.h"
#include "shell/curcountry.h"

namespace {
constexpr int KINDS = 9;
const char* const FILES[KINDS] = {nullptr,      "CIADATA.FIL", "actadv.fil",   "actadv.idx",  "actlst.fil",
                                  "aidreact.fil", "aidreact.idx", "actdscrp.txt", "ideolgyl.fil"};

std::string FileOf(int kind, fuzz::TInput& in, int* factbookFile)
{
    if (kind != 0) return FILES[kind];
    *factbookFile = int(in.Take(1) % 3);
    return std::string("cia/") + FACTBOOK_Files[*factbookFile];
}

void Prepare()
{
    fuzz::MakePlainWorld();
    std::filesystem::create_directories("cia");
    fuzz::ForEachSeed([](const uint8_t* data, size_t size) {
        fuzz::TInput in{data, size};
        int book = 0;
        const std::string name = FileOf(int(in.Take(1) % KINDS), in, &book);
        if (!std::filesystem::exists(name)) fuzz::WriteInput(name.c_str(), in.Data, in.Size);
    });
    GameConfig.DataDir[0] = 0;
    SelectCountry(5);
}

// The lines of the input, for the entries that lie in it.
int32_t LineCount(const fuzz::TInput& in)
{
    int32_t n = 1;
    for (size_t i = 0; i < in.Size; ++i) n += in.Data[i] == '\n';
    return n;
}

void ShowFactbook(int book, int32_t lines)
{
    int shown = 0;
    for (int16_t c = 0; c < FACTBOOK_COUNTRIES && shown < 3; ++c) {
        const TFactbookIndex& e = FACTBOOK_Index[c];
        if (e.File != book + 1 || e.First > lines) continue;
        ++shown;
        LoadFactbookPane(c);
        if (FACTBOOK_Pane)
            for (int32_t first : {int32_t(0), int32_t(5), FACTBOOK_Pane->LineCount}) {
                FACTBOOK_Pane->FirstVisible = std::min(first, std::max(0, FACTBOOK_Pane->LineCount - 1));
                DrawTextPane(FACTBOOK_Pane, 255);
            }
        char* entry = LoadFactbookEntry(c);
        for (int16_t k = 0; k < FACTBOOK_HEADINGS; ++k) std::free(GetFactbookSection(entry, k));
        std::free(entry);
    }
    FreeTextPane(FACTBOOK_Pane);
    FACTBOOK_Pane = nullptr;
    std::free(FACTBOOK_Text);
    FACTBOOK_Text = nullptr;
}

void ReadFigures()
{
    std::vector<uint8_t> cia;
    if (ReadCiaData(&cia))
        for (int16_t c = -1; c <= NUM_COUNTRIES; ++c) (void)CiaLiteracy(cia, c);
    char values[FACTBOOK_PANEL_ROWS][FACTBOOK_VALUE_CHARS];
    for (int16_t c : {int16_t(0), int16_t(5), int16_t(US_COUNTRY), int16_t(NUM_COUNTRIES - 1)}) {
        GameState.CurrentCountry = c;
        if (FormatHardData(c, values)) DrawHardDataPanel();
    }
    GameState.CurrentCountry = 5;
}

void ExplainActions()
{
    for (int cat = 0; cat < ACTCAT_COUNT; ++cat) {
        AIDBOX_Category = cat;
        DrawActionPanel(cat);
        for (int16_t e = -1; e <= ACTCAT_Size[cat]; ++e) ShowActionAdvice(e);
    }
    AIDBOX_Category = 0;
}

void QuoteActions()
{
    std::vector<std::string> lines;
    if (!ReadTextLines("actdscrp.txt", 55, 127, &lines)) std::abort();
    for (int16_t code = 0; code <= 24; ++code)
        for (int opening = 0; opening < 5; ++opening)
            (void)ActionQuoteText(lines, opening, 5, 6, code, int16_t(opening & 1));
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
    const int kind = int(in.Take(1) % KINDS);
    int book = 0;
    const std::string name = FileOf(kind, in, &book);
    std::vector<uint8_t> saved;
    {
        std::ifstream f(name, std::ios::binary);
        saved.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    fuzz::WriteInput(name.c_str(), in.Data, in.Size);
    Crt_Srand(uint32_t(size));
    fuzz::Run([&] {
        switch (kind) {
        case 0: ShowFactbook(book, LineCount(in)); break;
        case 1: ReadFigures(); break;
        case 2:
        case 3:
        case 4: ExplainActions(); break;
        case 5:
        case 6: EvaluateAidPackage(); break;
        case 7: QuoteActions(); break;
        default: LegendIdeologies(); break;
        }
    });
    fuzz::WriteInput(name.c_str(), saved.data(), saved.size());
    return 0;
}
