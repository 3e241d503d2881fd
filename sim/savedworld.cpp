// Saved worlds and scenarios: whole-slot saves and checked loads.
#include "sim/savedworld.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/cabinet.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "shell/voicequeue.h"
#include "sim/simservices.h"
#include "shell/vrellstate.h"
#include "sim/simport.h"
#include "shell/budget.h"

TPresidencyStart PresidencyStart = {};
double QualityOfLifeScale = 0.0;

namespace {
constexpr int32_t COPY_PIECE = 60000;
constexpr int32_t COPY_WHOLE_MAX = 65535;
const char* const TEMP_MARK = "~";

struct TListLine {
    std::string Name;
    bool Ended = false;  // the line had its line end
    bool TooLong = false;
};

// Reads the list's lines; false when the list does not open.
bool ReadList(const char* list, int maxChars, std::vector<TListLine>* out)
{
    FILE* f = Dos_fopen(list, "rt");
    if (!f) return false;
    TListLine line;
    int c;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        if (c == '\n') {
            line.Ended = true;
            out->push_back(line);
            line = TListLine();
            any = false;
            continue;
        }
        if ((int)line.Name.size() < maxChars)
            line.Name.push_back((char)c);
        else
            line.TooLong = true;
    }
    if (any) out->push_back(line);
    std::fclose(f);
    return true;
}

// A list names files of the current directory only.
bool PlainName(const std::string& n)
{
    return !n.empty() && n.find_first_of("/\\:") == std::string::npos && n.find("..") == std::string::npos;
}

// The name up to and including its first '.', followed by ext; "" without a '.'.
std::string SavedName(const std::string& name, const char* ext)
{
    size_t dot = name.find('.');
    if (dot == std::string::npos) return "";
    return name.substr(0, dot + 1) + ext;
}

std::string TempName(const std::string& name) { return name + TEMP_MARK; }

// Replaces 'to' by 'from' in one step (the rename of the host replaces).
bool RenameOver(const std::string& from, const std::string& to)
{
    char src[1024], dst[1024];
    if (Dos_ResolvePath(from.c_str(), src, sizeof src, DOS_RESOLVE_EXISTING) != 0) return false;
    if (Dos_ResolvePath(to.c_str(), dst, sizeof dst, DOS_RESOLVE_CREATE) != 0) return false;
    return std::rename(src, dst) == 0;
}

int64_t FileBytes(const char* name)
{
    TDosStat st;
    if (Dos_stat(name, &st) != 0 || (st.attrib & DOS_A_SUBDIR)) return -1;
    return st.size;
}

bool ReadAll(const char* name, std::vector<uint8_t>* out)
{
    FILE* f = Dos_fopen(name, "rb");
    if (!f) return false;
    out->clear();
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Removes every file of a half-written set.
void RemoveAll(const std::vector<std::string>& names)
{
    for (const std::string& n : names) Dos_remove(n.c_str());
}

bool RenameAll(const std::vector<std::string>& temps, const std::vector<std::string>& finals)
{
    bool ok = true;
    for (size_t i = 0; i < temps.size(); ++i)
        if (!RenameOver(temps[i], finals[i])) ok = false;
    return ok;
}

// ---- misc.x ---------------------------------------------------------------------
// The 45 budget figures in their stored order.
void BudgetFigures(double* fig[MISC_BUDGET_FIGURES])
{
    int k = 0;
    for (int i = 0; i < 3; ++i) fig[k++] = &BUDGET_ProjectionBase[i];
    for (int i = 0; i < LEVER_COUNT; ++i) fig[k++] = &BudgetLevers[i];
    fig[k++] = &EnactedBudget[LEVER_CORPORATE];
    fig[k++] = &BUDGET_Projection[0];
    fig[k++] = &EnactedBudget[ENACTED_DEBT];
    fig[k++] = &EnactedBudget[LEVER_DEFENSE];
    fig[k++] = &EnactedBudget[LEVER_SOCIAL];
    fig[k++] = &EnactedBudget[LEVER_INVESTMENT];
    fig[k++] = &EnactedBudget[LEVER_FOREIGN];
    fig[k++] = &EnactedBudget[LEVER_PERSONAL];
    fig[k++] = &BUDGET_Projection[1];
    fig[k++] = &EnactedBudget[LEVER_SALES];
    for (int i = 2; i <= 4; ++i) fig[k++] = &BUDGET_Projection[i];
    fig[k++] = &EnactedBudget[LEVER_TARIFF];
    fig[k++] = &BUDGET_Projection[5]; // projected total income
    fig[k++] = &BUDGET_Projection[6];
    for (int lever : {LEVER_PERSONAL, LEVER_CORPORATE, LEVER_SALES, LEVER_TARIFF, LEVER_DEFENSE,
                      LEVER_SOCIAL, LEVER_INVESTMENT, LEVER_FOREIGN})
        fig[k++] = &BudgetReference[lever];
    for (int i = 0; i < 5; ++i) fig[k++] = &BUDGET_MonthlyFigures[i];
    fig[k++] = &BUDGET_Projection[7];
    fig[k++] = &BUDGET_Projection[8];
    fig[k++] = &BUDGET_Projection[9]; // projected GNP growth
    fig[k++] = &BUDGET_MonthlyFigures[5];
    fig[k++] = &BUDGET_Projection[10];
}

void EncodeMisc(uint8_t* b)
{
    std::memset(b, 0, MISC_FILE_BYTES);
    PutI32(b + 0, GameState.GameSeconds);
    PutF32(b + 4, GameState.Popularity);
    PutF64(b + 8, QualityOfLifeScale);
    PutI16(b + 16, GameState.USGoodwill);
    std::memcpy(b + 18, GameState.WeekdayText, 4);
    std::memcpy(b + 22, GameState.MonthText, 4);
    std::memcpy(b + 26, GameState.YearText, 5);
    std::memcpy(b + 31, GameState.DisasterDayText, 4);
    double* fig[MISC_BUDGET_FIGURES];
    BudgetFigures(fig);
    for (int i = 0; i < MISC_BUDGET_FIGURES; ++i) PutF64(b + 49 + 8 * i, *fig[i]);
}

bool Terminated(const uint8_t* p, int n) { return std::memchr(p, 0, (size_t)n) != nullptr; }

bool MiscValid(const std::vector<uint8_t>& b)
{
    return b.size() == (size_t)MISC_FILE_BYTES && Terminated(&b[18], 4) && Terminated(&b[22], 4) &&
           Terminated(&b[26], 5) && Terminated(&b[31], 4);
}

void DecodeMisc(const uint8_t* b)
{
    GameState.GameSeconds = GetI32(b + 0);
    GameState.Popularity = GetF32(b + 4);
    QualityOfLifeScale = GetF64(b + 8);
    GameState.USGoodwill = GetI16(b + 16);
    std::memcpy(GameState.WeekdayText, b + 18, 4);
    std::memcpy(GameState.MonthText, b + 22, 4);
    std::memcpy(GameState.YearText, b + 26, 5);
    std::memcpy(GameState.DisasterDayText, b + 31, 4);
    double* fig[MISC_BUDGET_FIGURES];
    BudgetFigures(fig);
    for (int i = 0; i < MISC_BUDGET_FIGURES; ++i) *fig[i] = GetF64(b + 49 + 8 * i);
}

// ---- misc2.x (before the voice queue) ------------------------------------------
void EncodeMisc2(uint8_t* b)
{
    std::memset(b, 0, MISC2_FIXED_BYTES);
    PutI32(b + 0, GameState.NextEventId);
    PutF32(b + 4, PresidencyStart.Ethic);
    PutF32(b + 8, PresidencyStart.Ambition);
    PutF32(b + 12, PresidencyStart.Popularity);
    PutF32(b + 16, PresidencyStart.LER);
    PutF64(b + 20, PresidencyStart.QualityOfLife);
    PutF64(b + 28, PresidencyStart.WorldQualityOfLife);
    PutF32(b + 36, PresidencyStart.WorldPeaceLevel);
    PutI16(b + 40, DecoyCheckLimit);
    const TPendingPopularity& p = QSTUFF_PendingPopularity;
    PutI32(b + 42, p.Time);
    PutI32(b + 46, p.Parent);
    PutI32(b + 50, p.EventId);
    PutF64(b + 54, p.Probability);
    PutI16(b + 62, p.CaseId);
    PutI16(b + 64, p.Percent);
    PutI16(b + 66, p.Reason);
    PutI16(b + 68, p.Country);
}

void DecodeMisc2(const uint8_t* b)
{
    GameState.NextEventId = GetI32(b + 0);
    PresidencyStart.Ethic = GetF32(b + 4);
    PresidencyStart.Ambition = GetF32(b + 8);
    PresidencyStart.Popularity = GetF32(b + 12);
    PresidencyStart.LER = GetF32(b + 16);
    PresidencyStart.QualityOfLife = GetF64(b + 20);
    PresidencyStart.WorldQualityOfLife = GetF64(b + 28);
    PresidencyStart.WorldPeaceLevel = GetF32(b + 36);
    DecoyCheckLimit = GetI16(b + 40);
    TPendingPopularity& p = QSTUFF_PendingPopularity;
    p.Time = GetI32(b + 42);
    p.Parent = GetI32(b + 46);
    p.EventId = GetI32(b + 50);
    p.Probability = GetF64(b + 54);
    p.CaseId = GetI16(b + 62);
    p.Percent = GetI16(b + 64);
    p.Reason = GetI16(b + 66);
    p.Country = GetI16(b + 68);
}

// A queue file holds whole 43-byte entries, no more than the queue takes.
bool QueueFileValid(const char* name)
{
    int64_t n = FileBytes(name);
    return n >= 0 && n % QUEUE_REC_BYTES == 0 && n / QUEUE_REC_BYTES <= QUEUE_MAX;
}

// The fixed size of a world data file, 0 when the name has none.
int32_t KnownFileBytes(const std::string& workingName)
{
    for (int id = 0; id < DATA_FILE_COUNT; ++id)
        if (strcasecmp(workingName.c_str(), DATA_FileNames[id]) == 0) return DataFileBytes(id);
    return 0;
}

typedef void (*TStateWriter)(FILE*);

// Writes one state file anew; false when it cannot be created or written.
bool WriteStateFile(const std::string& name, const uint8_t* head, int32_t headBytes, TStateWriter more)
{
    FILE* f = Dos_fopen(name.c_str(), "wb");
    if (!f) return false;
    bool ok = headBytes == 0 || std::fwrite(head, 1, (size_t)headBytes, f) == (size_t)headBytes;
    if (ok && more) more(f);
    ok = !std::ferror(f) && ok;
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

void WriteFallout(FILE* f)
{
    uint8_t b[FALLFLAG_FILE_BYTES] = {};
    for (int i = 0; i < NUM_COUNTRIES; ++i) PutI16(b + 2 * i, WORLD_Fallout ? WORLD_Fallout[i] : 0);
    std::fwrite(b, 1, sizeof b, f);
}
} // namespace

bool SlotExtension(int16_t slot, char out[8])
{
    if (slot == AUTOSAVE_SLOT) {
        std::snprintf(out, 8, "%s", GameConfig.SaveExtension);
        return true;
    }
    if (slot < 0 || slot > 9) return false;
    std::snprintf(out, 8, "%d", slot);
    return true;
}

int16_t CopyGameFile(const char* source, const char* destination)
{
    FILE* in = Dos_fopen(source, "rb");
    if (!in) return 1;
    FILE* out = Dos_fopen(destination, "wb");
    if (!out) {
        std::fclose(in);
        return 1;
    }
    std::fseek(in, 0, SEEK_END);
    long size = std::ftell(in);
    std::fseek(in, 0, SEEK_SET);
    int32_t bufBytes = size > COPY_WHOLE_MAX ? COPY_PIECE : (int32_t)(size > 0 ? size : 1);
    uint8_t* buf = (uint8_t*)std::malloc((size_t)bufBytes);
    if (!buf) {
        std::fclose(in);
        std::fclose(out);
        return 3;
    }
    bool ok = true;
    long left = size;
    while (left > 0 && ok) {
        size_t piece = (size_t)(left < bufBytes ? left : bufBytes);
        size_t got = std::fread(buf, 1, piece, in);
        if (got != piece || std::fwrite(buf, 1, got, out) != got) ok = false;
        left -= (long)piece;
    }
    std::fclose(in);
    // A write that did not reach the disk is a failed copy, not a copied file.
    if (std::fclose(out) != 0) ok = false;
    std::free(buf);
    return ok ? 0 : 1;
}

uint8_t SaveSlotExists(const char* suffix)
{
    std::vector<TListLine> lines;
    if (!ReadList("filelist.xfr", 79, &lines)) return 0;
    for (const TListLine& l : lines) {
        std::string name = l.Name.find('.') != std::string::npos ? SavedName(l.Name, suffix) : l.Name;
        if (name.empty()) continue;
        FILE* f = Dos_fopen(name.c_str(), "rb");
        if (!f) return 0;
        std::fclose(f);
    }
    for (const char* stem : {"misc.", "fallflag."}) {
        std::string name = std::string(stem) + suffix;
        FILE* f = Dos_fopen(name.c_str(), "rb");
        if (!f) return 0;
        std::fclose(f);
    }
    return 1;
}

int16_t SaveAGame(int16_t slot)
{
    char ext[8];
    if (!SlotExtension(slot, ext)) return -1;

    for (int id = COUNTRY_FILE; id <= REGION_FILE; ++id)
        if (DATA_Resident[id]) FlushDataFile(id);
    if (WORLD_Record) {
        FILE* w = Dos_fopen("WORLD.RUN", "r+b");
        if (!w) ExitProgram(182);
        std::fwrite(WORLD_Record, 1, WORLD_REC_BYTES, w);
        std::fclose(w);
    }

    std::vector<TListLine> lines;
    if (!ReadList("filelist.xfr", FILELIST_LINE_MAX, &lines)) return 1;

    std::vector<std::string> temps, finals;
    bool ok = true;
    for (const TListLine& l : lines) {
        if (l.Name.find('.') == std::string::npos) continue;
        if (l.TooLong || !PlainName(l.Name)) {
            ok = false;
            break;
        }
        std::string saved = SavedName(l.Name, ext);
        temps.push_back(TempName(saved));
        finals.push_back(saved);
        if (CopyGameFile(l.Name.c_str(), temps.back().c_str()) != 0) {
            ok = false;
            break;
        }
    }

    if (ok) {
        uint8_t misc[MISC_FILE_BYTES], misc2[MISC2_FIXED_BYTES];
        EncodeMisc(misc);
        EncodeMisc2(misc2);
        struct {
            const char* stem;
            const uint8_t* head;
            int32_t bytes;
            TStateWriter more;
        } files[] = {
            {"misc.", misc, MISC_FILE_BYTES, nullptr},   {"misc2.", misc2, MISC2_FIXED_BYTES, SaveVoiceQueue},
            {"fallflag.", nullptr, 0, WriteFallout},
            {"advisors.", nullptr, 0, [](FILE* f) { CallHook(SIM_Port.SaveCabinet, f); }},
            {"vrell.", nullptr, 0, [](FILE* f) { CallHook(SIM_Port.SaveVexilVrell, f); }},
            {"queue.", nullptr, 0, SaveQueue},
        };
        for (const auto& sf : files) {
            std::string saved = std::string(sf.stem) + ext;
            temps.push_back(TempName(saved));
            finals.push_back(saved);
            if (!WriteStateFile(temps.back(), sf.head, sf.bytes, sf.more)) {
                ok = false;
                break;
            }
        }
    }

    if (!ok || !RenameAll(temps, finals)) {
        RemoveAll(temps);
        return 2;
    }
    return 0;
}

int16_t LoadAGame(int16_t slot)
{
    if (slot == AUTOSAVE_SLOT) std::snprintf(GameConfig.SaveExtension, sizeof GameConfig.SaveExtension, "sav");
    char ext[8];
    if (!SlotExtension(slot, ext)) return -1;
    if (!SaveSlotExists(ext)) return 4;

    std::vector<TListLine> lines;
    if (!ReadList("filelist.xfr", FILELIST_LINE_MAX, &lines)) return 1;

    // Everything is read and checked before the world in play is touched.
    std::vector<uint8_t> misc, misc2, fallflag;
    const std::string miscName = std::string("misc.") + ext;
    const std::string misc2Name = std::string("misc2.") + ext;
    const std::string fallName = std::string("fallflag.") + ext;
    const std::string queueName = std::string("queue.") + ext;
    bool haveMisc = ReadAll(miscName.c_str(), &misc);
    bool haveMisc2 = ReadAll(misc2Name.c_str(), &misc2);
    bool haveFall = ReadAll(fallName.c_str(), &fallflag);
    if ((haveMisc && !MiscValid(misc)) || (haveMisc2 && misc2.size() < (size_t)MISC2_FIXED_BYTES) ||
        (haveFall && fallflag.size() != (size_t)FALLFLAG_FILE_BYTES))
        return 4;
    if (FileBytes(queueName.c_str()) < 0) OopsExit("CLOSEUP:LOADAGAME(0)");
    if (!QueueFileValid(queueName.c_str())) return 4;

    std::vector<std::string> temps, finals;
    int16_t result = 0;
    for (const TListLine& l : lines) {
        if (l.Name.find('.') == std::string::npos) continue;
        if (l.TooLong || !PlainName(l.Name)) return 4;
        std::string saved = SavedName(l.Name, ext);
        int32_t known = KnownFileBytes(l.Name);
        if (known && FileBytes(saved.c_str()) != known) {
            RemoveAll(temps);
            return 4;
        }
        temps.push_back(TempName(l.Name));
        finals.push_back(l.Name);
        if (CopyGameFile(saved.c_str(), temps.back().c_str()) != 0) {
            result = 2;
            break;
        }
    }
    if (result != 0) {
        RemoveAll(temps);
        return result;
    }

    // From here on the world in play is replaced.
    for (int id = COUNTRY_FILE; id <= REGION_FILE; ++id) DropDataFile(id, 0);
    if (!RenameAll(temps, finals)) {
        RemoveAll(temps);
        OopsExit("CLOSEUP:LOADAGAME(0)");
    }
    for (int id = COUNTRY_FILE; id <= REGION_FILE; ++id)
        if (MakeDataFileResident(id) != DATA_OK) OopsExit("CLOSEUP:LOADAGAME(0)");

    FILE* w = Dos_fopen("WORLD.RUN", "rb");
    if (!w) ExitProgram(182);
    if (WORLD_Record) {
        std::memset(WORLD_Record, 0, WORLD_REC_BYTES);
        (void)std::fread(WORLD_Record, 1, WORLD_REC_BYTES, w);
    }
    std::fclose(w);

    if (haveMisc) DecodeMisc(misc.data());
    if (haveMisc2) {
        DecodeMisc2(misc2.data());
        if (FILE* f = Dos_fopen(misc2Name.c_str(), "rb")) {
            std::fseek(f, MISC2_FIXED_BYTES, SEEK_SET);
            LoadVoiceQueue(f);
            std::fclose(f);
        }
    }
    if (haveFall && WORLD_Fallout)
        for (int i = 0; i < NUM_COUNTRIES; ++i) WORLD_Fallout[i] = GetI16(&fallflag[2 * i]);
    const std::string advName = std::string("advisors.") + ext;
    if (FILE* f = Dos_fopen(advName.c_str(), "rb")) {
        CallHook(SIM_Port.LoadCabinet, f);
        std::fclose(f);
    }
    if (SIM_Port.ResetVrellState) SIM_Port.ResetVrellState();
    else VRELL_State = TVrellState{0, -1, 1, 1, 0, 0};
    const std::string vrellName = std::string("vrell.") + ext;
    if (FILE* f = Dos_fopen(vrellName.c_str(), "rb")) {
        CallHook(SIM_Port.LoadVexilVrell, f);
        std::fclose(f);
    }
    FILE* q = Dos_fopen(queueName.c_str(), "rb");
    if (!q) OopsExit("CLOSEUP:LOADAGAME(0)");
    LoadQueue(q);
    std::fclose(q);

    // The U.S. becomes current without writing back the country of the old world.
    if (CUR_CountryRec) {
        SelectWriteBack = 0;
        SelectCountry(US_COUNTRY);
        SelectWriteBack = 1;
    }
    return 0;
}

int16_t LoadAScenario(int16_t n)
{
    if (n < 0 || n > 9) return -1;
    char suffix[8], slotExt[8];
    std::snprintf(suffix, sizeof suffix, "S%d", n);
    std::snprintf(slotExt, sizeof slotExt, "0");
    if (!SaveSlotExists(suffix)) return 4;
    std::vector<TListLine> lines;
    if (!ReadList("scenlist.xfr", SCENLIST_LINE_MAX, &lines)) return 1;

    std::vector<std::string> temps, finals;
    int16_t result = 0;
    for (const TListLine& l : lines) {
        if (!l.Ended || l.Name.find('.') == std::string::npos) continue;
        if (l.TooLong || !PlainName(l.Name)) {
            result = 2;
            break;
        }
        std::string from = SavedName(l.Name, suffix);
        std::string to = SavedName(l.Name, slotExt);
        temps.push_back(TempName(to));
        finals.push_back(to);
        if (CopyGameFile(from.c_str(), temps.back().c_str()) != 0) {
            result = 2;
            break;
        }
    }
    if (result != 0 || !RenameAll(temps, finals)) {
        RemoveAll(temps);
        return 2;
    }

    char queueName[16];
    std::snprintf(queueName, sizeof queueName, "queue.s%d", n);
    if (FileBytes(queueName) < 0) OopsExit("CLOSEUP:LOADASCENARIO(0)");
    if (!QueueFileValid(queueName)) return 4;
    FILE* q = Dos_fopen(queueName, "rb");
    if (!q) OopsExit("CLOSEUP:LOADASCENARIO(0)");
    LoadQueue(q);
    std::fclose(q);
    return 0;
}

int32_t SaveGameBytes()
{
    std::vector<TListLine> lines;
    if (!ReadList("filelist.xfr", FILELIST_LINE_MAX, &lines)) return -1;
    int64_t total = 0;
    for (const TListLine& l : lines) {
        if (l.Name.find('.') == std::string::npos) continue;
        int64_t b = FileBytes(l.Name.c_str());
        if (b < 0) return -1;
        total += b;
    }
    for (const char* name : {"misc.0", "fallflag.0"}) {
        int64_t b = FileBytes(name);
        if (b < 0) return -1;
        total += b;
    }
    return total > INT32_MAX ? INT32_MAX : (int32_t)total;
}

