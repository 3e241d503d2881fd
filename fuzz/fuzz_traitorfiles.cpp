// Fuzzing harness: the traitor game's files. The input's first byte chooses
// the reader: 0 an advisor's room file, 1 the clue file a room names (two
// bytes of the clue's first line and count first), 2 the dossier as the
// terminal shows it, 3 the dossier as the evidence page cites its clues (a
// count and that many line ranges first), 4 vrell.txt, 5 CIADATA.FIL as the
// country clues read it, 6 the history file as a phase change cancels the
// traitor's events.
#include "fuzz/fuzz_common.h"
#include "fuzz/fuzz_world.h"

#include <filesystem>
#include <string>

#include "shell/cabinet.h"
#include "shell/gamestate.h"
#include "shell/vrellstate.h"
#include "sim/QSTUFF.h"
#include "sim/simservices.h"
#include "traitor/INTRUDE.h"
#include "traitor/VRELL.h"
#include "traitor/countrystats.h"
#include "traitor/investigate.h"
#include "traitor/vrellplot.h"

namespace {
// The one advisor profile every reader uses; its FileID "orv" ties it to the files under
// advisors/orv, and each input points INTRUDE_Advisor at it and clears that pointer again at the
// end.
TAdvisorProfile g_profile{};

// Each line is freed and its pointer nulled, so a later call or the next input's load never frees
// a line twice; the count returns to zero with them.
void FreeDossier()
{
    for (char*& line : INTRUDE_DossierLines) {
        std::free(line);
        line = nullptr;
    }
    INTRUDE_DossierCount = 0;
}

// Runs once: the advisor's directory, a cleared world and its region membership, then an empty
// queue whose slots all hold the largest time value.
void Prepare()
{
    std::filesystem::create_directories("advisors/orv");
    std::snprintf(g_profile.FileID, sizeof g_profile.FileID, "orv");
    g_profile.CabPos = 1;
    fuzz::WriteClearWorld();
    AllocateCurrentBuffers();
    fuzz::MakeRegions();
    for (TQueueRec& q : QSTUFF_Queue) q.timevalue = 0xFFFFFFFFu;
    QSTUFF_QueueCount = 0;
}

void ReadRoom()
{
    // A room that fails to load is not a failure here; only a loaded room's contents are checked.
    if (!LoadRoom("advisors\\orv\\room_orv.txt")) return;
    // What the screens take from it stays inside the room.
    for (int s = 0; s < INTRUDE_ScreenCount; ++s)
        for (int j = 0; j < INTRUDE_RoomScreens[s].HotspotCount; ++j) {
            const TRoomHotspot& h = INTRUDE_RoomScreens[s].Hotspots[j];
            // Hotspots must fit a 640 by 480 screen, and their targets must name an existing
            // screen ('S') or clue ('C').
            if (h.X + h.W > 640 || h.Y + h.H > 480) std::abort();
            if (h.Action == 'S' && h.Target >= INTRUDE_ScreenCount) std::abort();
            if (h.Action == 'C' && h.Target >= INTRUDE_ClueCount) std::abort();
        }
    std::string lines[CLUE_TEXT_LINES];
    // Only clues with a description are read, each into the same line buffer.
    for (int k = 0; k < INTRUDE_ClueCount; ++k)
        if (INTRUDE_RoomClues[k].DescCount) (void)ReadClueText(INTRUDE_RoomClues[k], lines);
}

void ReadClue(fuzz::TInput& in)
{
    TRoomClue clue{};
    clue.DescFirst = int16_t(in.Take(1));
    // The first byte gives the clue's first line (0..255), the second its count cut to 0..59, so a
    // byte of 130 gives 10; the rest of the input is the clue file.
    clue.DescCount = int16_t(in.Take(1) % 60);
    fuzz::WriteInput("advisors/orv/desc_orv.txt", in.Data, in.Size);
    INTRUDE_ClueFile = strdup("desc_orv.txt");
    std::string lines[CLUE_TEXT_LINES];
    const int n = ReadClueText(clue, lines);
    // The reader may return no more lines than its buffer holds or the clue asks for, and no line
    // longer than 119 characters.
    if (n > CLUE_TEXT_LINES || n > clue.DescCount) std::abort();
    for (int i = 0; i < n; ++i)
        if (lines[i].size() > 119) std::abort();
}

void ReadDossier()
{
    if (!LoadDossierLines("advisors\\orv\\doss_orv.txt")) std::abort();
    if (INTRUDE_DossierCount < 0 || INTRUDE_DossierCount > INTRUDE_DOSSIER_MAX) std::abort();
}

void CiteDossier(fuzz::TInput& in)
{
    // The count byte is not bounded by the entries, so counts past the array are tried; every
    // entry then takes two bytes as its line range, whatever the count.
    g_profile.DossierClues.Count = uint8_t(in.Take(1));
    for (TClipRange& e : g_profile.DossierClues.Entries) e = TClipRange{uint8_t(in.Take(1)), uint8_t(in.Take(1))};
    fuzz::WriteInput("advisors/orv/doss_orv.txt", in.Data, in.Size);
    TVVEvent c{};
    for (TVVSuspect& s : c.Suspects) {
        s.State = SUSPECT_UNKNOWN;
        // Every used-clue flag is set and all suspects are unknown except suspect 1, who is
        // confirmed.
        std::memset(s.UsedClues, 0xFF, sizeof s.UsedClues);
    }
    c.Suspects[1].State = SUSPECT_CONFIRMED;
    static char text[INV_TEXT_BYTES];
    for (int row = 0; row < 3; ++row) EvidenceText(&c, row, &g_profile, text, int(sizeof text));
    // After three rows the shared buffer must still hold a terminating zero within its size.
    if (std::memchr(text, 0, sizeof text) == nullptr) std::abort();
}

void ReadClueStatistics()
{
    TClueRecords r;
    char line[128];
    // The first two countries, the US and the last one.
    for (int16_t country : {int16_t(0), int16_t(1), int16_t(US_COUNTRY), int16_t(NUM_COUNTRIES - 1)}) {
        ReadClueRecords(country, &r);
        for (int stat = 0; stat < 24; ++stat) FormatStatisticLine(stat, r, line, sizeof line);
    }
}

void CancelEvents(uint32_t pick)
{
    // The high bit of the pick chooses a whole-game cancel; its low bits already chose this
    // reader.
    VRELL_CancelWholeGame = pick & 0x80 ? 1 : 0;
    VRELL_State.PhaseStart = GAME_EPOCH + 1000;
    // Queued events, some the children of history records.
    QSTUFF_QueueCount = 4;
    for (int i = 0; i < 4; ++i) {
        TQueueRec& q = QSTUFF_Queue[i];
        q = TQueueRec{};
        q.timevalue = GAME_EPOCH + 5000 + uint32_t(i);
        // Parents run from -1 up to 2, so three events hang on history records taken from the
        // fuzzed history file.
        q.Parent = i - 1;
        q.VVCaseId = -1;
    }
    CancelVrellEvents();
    PurgeQueue();
    // The queue is left empty and every slot marked unused again, as Prepare left it, so the next
    // input starts the same.
    QSTUFF_QueueCount = 0;
    for (TQueueRec& q : QSTUFF_Queue) q.timevalue = 0xFFFFFFFFu;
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
    const uint32_t pick = in.Take(1);
    // Only the low seven bits choose the reader: a pick of 0x85 gives 5 % 7 = 5, the country
    // clues.
    const int which = int((pick & 0x7F) % 7);
    INTRUDE_Advisor = &g_profile;
    // Readers 1 and 3 take leading bytes first and write their own file, so nothing is written
    // here for them.
    switch (which) {
    case 0: fuzz::WriteInput("advisors/orv/room_orv.txt", in.Data, in.Size); break;
    case 2: fuzz::WriteInput("advisors/orv/doss_orv.txt", in.Data, in.Size); break;
    case 4: fuzz::WriteInput("vrell.txt", in.Data, in.Size); break;
    case 5: fuzz::WriteInput(GAME_DataFileNames[GDF_CIADATA], in.Data, in.Size); break;
    case 6: fuzz::WriteInput(DATA_FileNames[EVENT_FILE], in.Data, in.Size); break;
    default: break;
    }
    fuzz::Run([&] {
        switch (which) {
        case 0: ReadRoom(); break;
        case 1: ReadClue(in); break;
        case 2: ReadDossier(); break;
        case 3: CiteDossier(in); break;
        case 4: LoadVrellValues(); break;
        case 5: ReadClueStatistics(); break;
        default: CancelEvents(pick); break;
        }
    });
    // Cleanup runs after every input, whichever reader ran.
    FreeRoom();
    FreeDossier();
    INTRUDE_Advisor = nullptr;
    ResetVrellState();
    return 0;
}
