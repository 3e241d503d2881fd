// Saved worlds and scenarios: whole-slot saves and checked loads.
#include "sim/savedworld.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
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
#include "sim/QSTUFF.h"
#include "sim/simport.h"
#include "shell/budget.h"
#include "sim/simworld.h"

TPresidencyStart PresidencyStart = {};
double QualityOfLifeScale = 0.0;

namespace {
constexpr int32_t COPY_PIECE = 60000;
constexpr int32_t COPY_WHOLE_MAX = 65535;
const char* const TEMP_MARK = "~";
const char* const MANIFEST_STEM = "manifest.";
const char* const COMMIT_STEM = "commit.";
const char* const DESCRIPTION_STEM = "descript.";
// A manifest of the first kind has no check of its own; slots saved with
// one still load.
const char* const MANIFEST_HEAD_V1 = "VVSLOT 1";
const char* const MANIFEST_HEAD = "VVSLOT 2";
const char* const MANIFEST_END = "END";
// The files a saved world holds besides the list's, in the order written.
const char* const STATE_STEMS[] = {"misc.", "misc2.", "fallflag.", "advisors.", "vrell.", "queue."};
// A slot's manifest lists at most this many files, none larger than this.
constexpr size_t MANIFEST_MAX_FILES = 256;
constexpr int64_t SLOT_FILE_MAX_BYTES = 64 * 1024 * 1024;

struct TListLine {
    std::string Name;
    bool Ended = false;  // the line had its line end
    bool TooLong = false;
};

// One file of a slot as its manifest records it.
struct TSlotFile {
    std::string Name;
    int64_t Bytes = 0;
    uint32_t Crc = 0;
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

int64_t FileBytes(const char* name)
{
    TDosStat st;
    if (Dos_stat(name, &st) != 0 || (st.attrib & DOS_A_SUBDIR)) return -1;
    return st.size;
}

bool Exists(const std::string& name) { return FileBytes(name.c_str()) >= 0; }

bool ReadAll(const char* name, std::vector<uint8_t>* out)
{
    FILE* f = Dos_fopen(name, "rb");
    if (!f) return false;
    out->clear();
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        out->insert(out->end(), buf, buf + n);
        if ((int64_t)out->size() > SLOT_FILE_MAX_BYTES) break;
    }
    bool ok = !std::ferror(f) && (int64_t)out->size() <= SLOT_FILE_MAX_BYTES;
    std::fclose(f);
    return ok;
}

// CRC-32 (the polynomial of zip and PNG), eight bytes a step: the history
// grows all game long and every monthly autosave checks all of it.
struct TCrcTables {
    uint32_t T[8][256];
    TCrcTables()
    {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            T[0][i] = c;
        }
        for (uint32_t i = 0; i < 256; ++i)
            for (int t = 1; t < 8; ++t) T[t][i] = (T[t - 1][i] >> 8) ^ T[0][T[t - 1][i] & 0xFF];
    }
};

uint32_t Crc32(const uint8_t* p, size_t n, uint32_t crc = 0)
{
    static const TCrcTables tables;
    const auto& t = tables.T;
    crc = ~crc;
    for (; n >= 8; n -= 8, p += 8) {
        // Little-endian order by hand, whatever the machine's.
        const uint32_t lo = crc ^ ((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
        const uint32_t hi = (uint32_t)p[4] | (uint32_t)p[5] << 8 | (uint32_t)p[6] << 16 | (uint32_t)p[7] << 24;
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
              t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    }
    for (; n > 0; --n, ++p) crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Removes every file of a half-written set.
void RemoveAll(const std::vector<std::string>& names)
{
    for (const std::string& n : names)
        if (Exists(n)) Dos_remove(n.c_str());
}

// Removes every temporary file of the slot ("*.<ext>~").
void RemoveSlotTemps(const char* ext)
{
    std::string pattern = std::string("*.") + ext + TEMP_MARK;
    std::vector<std::string> found;
    TDosFind fd;
    if (Dos_FindFirst(pattern.c_str(), DOS_A_NORMAL, &fd) == 0) {
        do found.push_back(fd.name);
        while (Dos_FindNext(&fd) == 0);
        Dos_FindClose(&fd);
    }
    for (const std::string& n : found) Dos_remove(n.c_str());
}

// ---- manifests and commit records ----------------------------------------------------

std::string ManifestText(const std::vector<TSlotFile>& files)
{
    std::string t = std::string(MANIFEST_HEAD) + "\n";
    char line[160];
    for (const TSlotFile& f : files) {
        std::snprintf(line, sizeof line, "%s %lld %08X\n", f.Name.c_str(), (long long)f.Bytes, (unsigned)f.Crc);
        t += line;
    }
    // The record checks itself: a torn or damaged one is told from a whole one.
    std::snprintf(line, sizeof line, "%s %08X\n", MANIFEST_END,
                  (unsigned)Crc32((const uint8_t*)t.data(), t.size()));
    return t + line;
}

// False for a file that is not a whole manifest of plain names of the slot.
bool ParseManifest(const std::vector<uint8_t>& bytes, const char* ext, std::vector<TSlotFile>* out)
{
    out->clear();
    std::string text(bytes.begin(), bytes.end());
    size_t pos = 0;
    auto nextLine = [&](std::string* line) {
        size_t e = text.find('\n', pos);
        if (e == std::string::npos) return false;
        *line = text.substr(pos, e - pos);
        pos = e + 1;
        return true;
    };
    std::string line;
    if (!nextLine(&line) || (line != MANIFEST_HEAD && line != MANIFEST_HEAD_V1)) return false;
    const bool checked = line == MANIFEST_HEAD;
    const std::string suffix = std::string(".") + ext;
    for (size_t at = pos; nextLine(&line); at = pos) {
        if (!checked && line == MANIFEST_END) return pos == text.size();
        if (checked && line.rfind(std::string(MANIFEST_END) + " ", 0) == 0) {
            char want[16];
            std::snprintf(want, sizeof want, "%08X", (unsigned)Crc32((const uint8_t*)text.data(), at));
            return pos == text.size() && line.substr(std::strlen(MANIFEST_END) + 1) == want;
        }
        if (out->size() >= MANIFEST_MAX_FILES) return false;
        char name[96];
        long long bytesOf = -1;
        unsigned crc = 0;
        int used = 0;
        if (line.size() >= sizeof name ||
            std::sscanf(line.c_str(), "%95s %lld %8X%n", name, &bytesOf, &crc, &used) != 3 ||
            (size_t)used != line.size())
            return false;
        TSlotFile f;
        f.Name = name;
        f.Bytes = bytesOf;
        f.Crc = crc;
        // Only files of this slot, each once.
        if (!PlainName(f.Name) || f.Name.size() <= suffix.size() || f.Bytes < 0 || f.Bytes > SLOT_FILE_MAX_BYTES ||
            strcasecmp(f.Name.c_str() + f.Name.size() - suffix.size(), suffix.c_str()) != 0 ||
            f.Name.find('.') != f.Name.size() - suffix.size())
            return false;
        for (const TSlotFile& g : *out)
            if (strcasecmp(g.Name.c_str(), f.Name.c_str()) == 0) return false;
        out->push_back(f);
    }
    return false;
}

bool ReadManifest(const std::string& name, const char* ext, std::vector<TSlotFile>* out)
{
    std::vector<uint8_t> bytes;
    return ReadAll(name.c_str(), &bytes) && ParseManifest(bytes, ext, out);
}

bool IsStateFile(const std::string& name, const char* ext)
{
    for (const char* stem : STATE_STEMS)
        if (strcasecmp(name.c_str(), (std::string(stem) + ext).c_str()) == 0) return true;
    return false;
}

enum TSlotState { SLOT_SETTLED, SLOT_STUCK };

bool IsDescription(const std::string& name, const char* ext)
{
    return strcasecmp(name.c_str(), (std::string(DESCRIPTION_STEM) + ext).c_str()) == 0;
}

// True when the file holds what the record says: its size and checksum.
bool AsRecorded(const std::string& name, const TSlotFile& f, std::vector<uint8_t>* read = nullptr)
{
    std::vector<uint8_t> own;
    std::vector<uint8_t>& bytes = read ? *read : own;
    return ReadAll(name.c_str(), &bytes) && (int64_t)bytes.size() == f.Bytes && Crc32(bytes.data(), bytes.size()) == f.Crc;
}

// Where a file of a commit under way is: under its temporary name or, where
// that is gone, under its own.
std::string PendingName(const TSlotFile& f)
{
    const std::string temp = TempName(f.Name);
    return Exists(temp) ? temp : f.Name;
}

// True when every file of the set is there as recorded.
bool SetProven(const std::vector<TSlotFile>& files)
{
    for (const TSlotFile& f : files)
        if (!AsRecorded(PendingName(f), f)) return false;
    return true;
}

// Every new file of the set takes its place (a file already in place is
// passed over), and the slot's files that the set does not name go. A set
// just written is known to wait whole under its temporary names: each of its
// files is touched once, by its rename.
bool PlaceNewFiles(const char* ext, const std::vector<TSlotFile>& files, bool justWritten = false)
{
    for (const TSlotFile& f : files) {
        const std::string temp = TempName(f.Name);
        if ((justWritten || Exists(temp)) && Dos_Replace(temp.c_str(), f.Name.c_str()) != 0) return false;
    }
    std::vector<std::string> stems(std::begin(STATE_STEMS), std::end(STATE_STEMS));
    stems.push_back(DESCRIPTION_STEM);
    for (const std::string& stem : stems) {
        const std::string name = stem + ext;
        bool named = false;
        for (const TSlotFile& f : files)
            if (strcasecmp(f.Name.c_str(), name.c_str()) == 0) named = true;
        if (!named && Exists(name) && Dos_remove(name.c_str()) != 0) return false;
    }
    return Dos_SyncDir((std::string(COMMIT_STEM) + ext).c_str()) == 0;
}

// A commit record that does not read: the commit took place, but only the
// manifests tell which files it made the slot. The new set, as its own
// manifest (written beside the new files) proves it whole, is finished;
// otherwise the record and the new files go and the slot's manifest holds:
// the old set, whole when nothing of it was replaced yet.
TSlotState RecoverCommit(const char* ext)
{
    const std::string commit = std::string(COMMIT_STEM) + ext, manifest = std::string(MANIFEST_STEM) + ext;
    const std::string newManifest = TempName(manifest);
    std::vector<TSlotFile> files;
    if (ReadManifest(newManifest, ext, &files) && SetProven(files)) {
        if (!PlaceNewFiles(ext, files) || Dos_Replace(newManifest.c_str(), manifest.c_str()) != 0 ||
            Dos_SyncDir(manifest.c_str()) != 0)
            return SLOT_STUCK;
    }
    if (Dos_remove(commit.c_str()) != 0 || Dos_SyncDir(manifest.c_str()) != 0) return SLOT_STUCK;
    RemoveSlotTemps(ext);
    return SLOT_SETTLED;
}

// The temporary files of a slot without a commit record: a save stopped
// before its record leaves the old set whole, and its files go. Where the
// old set is no longer whole (the record was lost after some new files took
// their places) but the new set's own manifest proves it whole, the new set
// is finished instead. False when that finishing could not be done.
bool FinishUnrecordedSet(const char* ext)
{
    const std::string manifest = std::string(MANIFEST_STEM) + ext, newManifest = TempName(manifest);
    std::vector<TSlotFile> files, old;
    if (!Exists(newManifest) || !ReadManifest(newManifest, ext, &files) || !SetProven(files)) return true;
    if (ReadManifest(manifest, ext, &old)) {
        bool whole = true;
        for (const TSlotFile& f : old) whole = whole && AsRecorded(f.Name, f);
        if (whole) return true;
    }
    return PlaceNewFiles(ext, files) && Dos_Replace(newManifest.c_str(), manifest.c_str()) == 0 &&
           Dos_SyncDir(manifest.c_str()) == 0;
}

// Finishes a commit of the slot when its record is there: every new file
// takes its place, the slot's files the record does not name go, and the
// record becomes the slot's manifest. Then no temporary file of the slot is
// left. SLOT_STUCK when the finishing could not be done (a rename or
// removal failed); it is tried again at the next start-up, load or save.
TSlotState SettleSlot(const char* ext)
{
    const std::string commit = std::string(COMMIT_STEM) + ext;
    if (!Exists(commit)) {
        if (!FinishUnrecordedSet(ext)) return SLOT_STUCK;
        RemoveSlotTemps(ext);
        return SLOT_SETTLED;
    }
    std::vector<TSlotFile> files;
    if (!ReadManifest(commit, ext, &files)) return RecoverCommit(ext);
    if (!PlaceNewFiles(ext, files)) return SLOT_STUCK;
    const std::string manifest = std::string(MANIFEST_STEM) + ext;
    if (Dos_Replace(commit.c_str(), manifest.c_str()) != 0 || Dos_SyncDir(manifest.c_str()) != 0)
        return Exists(commit) ? SLOT_STUCK : SLOT_SETTLED;
    RemoveSlotTemps(ext);
    return SLOT_SETTLED;
}

// Writes a file anew, synced; false when it cannot be created or written.
bool WriteSynced(const std::string& name, const std::string& text)
{
    FILE* f = Dos_fopen(name.c_str(), "wb");
    if (!f) return false;
    bool ok = text.empty() || std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = Dos_fsync(f) == 0 && ok;
    return std::fclose(f) == 0 && ok;
}

// Commits a slot whose new files are all written and synced under their
// temporary names (files, in the order they take their places). The new
// set's manifest is written beside them, then the commit record (the same
// text) is put in place in one step, and from then on the slot is the new
// one, whatever stops the finishing. 0; 2 when the record could not be put
// in place (the old slot stays, the new files go); SAVE_PENDING when the
// finishing failed twice (it is finished at the next start-up or load).
int16_t CommitSlot(const char* ext, const std::vector<TSlotFile>& files, std::vector<std::string>* temps)
{
    const std::string commit = std::string(COMMIT_STEM) + ext;
    const std::string text = ManifestText(files);
    const std::string newManifest = TempName(std::string(MANIFEST_STEM) + ext);
    temps->push_back(newManifest);
    // Once the record has taken its place the save has happened, also when
    // the directory's sync after its rename failed.
    if (!WriteSynced(newManifest, text) || Dos_SyncDir(commit.c_str()) != 0 ||
        (Dos_ReplaceFile(commit.c_str(), text.data(), text.size()) != 0 && !Exists(commit))) {
        RemoveAll(*temps);
        return 2;
    }
    // Finished as SettleSlot would, but from the list in hand: the record
    // need not be read back, and the save began with the slot settled, so
    // no temporary file is left but the new manifest's.
    const std::string manifest = std::string(MANIFEST_STEM) + ext;
    if (PlaceNewFiles(ext, files, true) && Dos_Replace(commit.c_str(), manifest.c_str()) == 0 &&
        Dos_SyncDir(manifest.c_str()) == 0) {
        Dos_remove(newManifest.c_str());
        return 0;
    }
    // The save has happened: what stopped the finishing is tried once more
    // from the record, and otherwise left to the next start-up or load.
    return SettleSlot(ext) == SLOT_SETTLED ? 0 : SAVE_PENDING;
}

// Copies a file under a new name, synced, recording its size and checksum,
// piece by piece through one buffer: the history grows all game long, and a
// monthly copy of it must not cost a whole-file allocation.
bool CopyIntoSlot(const std::string& from, const std::string& to, TSlotFile* rec)
{
    FILE* in = Dos_fopen(from.c_str(), "rb");
    if (!in) return false;
    FILE* out = Dos_fopen(to.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    static uint8_t piece[COPY_PIECE];
    int64_t total = 0;
    uint32_t crc = 0;
    bool ok = true;
    size_t n;
    while (ok && (n = std::fread(piece, 1, sizeof piece, in)) > 0) {
        total += (int64_t)n;
        crc = Crc32(piece, n, crc);
        ok = total <= SLOT_FILE_MAX_BYTES && std::fwrite(piece, 1, n, out) == n;
    }
    ok = !std::ferror(in) && ok;
    std::fclose(in);
    ok = Dos_fsync(out) == 0 && ok;
    ok = std::fclose(out) == 0 && ok;
    rec->Bytes = total;
    rec->Crc = crc;
    return ok;
}

// ---- misc.x ---------------------------------------------------------------------
// The 45 budget figures in their stored order.
void BudgetFigures(double* fig[MISC_BUDGET_FIGURES])
{
    int k = 0;
    for (int i = 0; i < 3; ++i) fig[k++] = &BUDGET_Inputs[i];
    for (int i = 0; i < LEVER_COUNT; ++i) fig[k++] = &BudgetLevers[i];
    fig[k++] = &EnactedBudget[LEVER_CORPORATE];
    fig[k++] = &BUDGET_ProjPopularity;
    fig[k++] = &EnactedBudget[ENACTED_DEBT];
    fig[k++] = &EnactedBudget[LEVER_DEFENSE];
    fig[k++] = &EnactedBudget[LEVER_SOCIAL];
    fig[k++] = &EnactedBudget[LEVER_INVESTMENT];
    fig[k++] = &EnactedBudget[LEVER_FOREIGN];
    fig[k++] = &EnactedBudget[LEVER_PERSONAL];
    fig[k++] = &BUDGET_CorporateFactor;
    fig[k++] = &EnactedBudget[LEVER_SALES];
    fig[k++] = &BUDGET_Income.Spending;
    fig[k++] = &BUDGET_TariffFactor;
    fig[k++] = &BUDGET_Income.Deficit;
    fig[k++] = &EnactedBudget[LEVER_TARIFF];
    fig[k++] = &BUDGET_Income.Total;
    fig[k++] = &BUDGET_Income.Personal;
    for (int lever : {LEVER_PERSONAL, LEVER_CORPORATE, LEVER_SALES, LEVER_TARIFF, LEVER_DEFENSE,
                      LEVER_SOCIAL, LEVER_INVESTMENT, LEVER_FOREIGN})
        fig[k++] = &BUDGET_OpeningCopy[lever];
    for (double* f : {&MonthlyPopularityDrift, &MonthlyGrowthDrift, &CorporateTaxBase, &TariffTaxBase, &CorporateBaseDrift})
        fig[k++] = f;
    fig[k++] = &BUDGET_Income.Corporate;
    fig[k++] = &BUDGET_Income.Sales;
    fig[k++] = &BUDGET_ProjGrowth;
    fig[k++] = &TariffBaseDrift;
    fig[k++] = &BUDGET_Income.Tariff;
}

void EncodeMisc(uint8_t* b)
{
    HoldBudgetFigures();
    std::memset(b, 0, MISC_FILE_BYTES);
    PutU32(b + 0, (uint32_t)GameState.GameSeconds);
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
    GameState.GameSeconds = GetU32(b + 0);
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
    // What the economy worked out in an earlier build, beyond what it holds
    // now, comes back within it.
    HoldBudgetFigures();
    QualityOfLifeScale = HoldWithin(QualityOfLifeScale, QOL_SCALE_MIN, QOL_SCALE_MAX);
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
    PutU32(b + 42, p.Time);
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
    p.Time = GetU32(b + 42);
    p.Parent = GetI32(b + 46);
    p.EventId = GetI32(b + 50);
    p.Probability = GetF64(b + 54);
    p.CaseId = GetI16(b + 62);
    p.Percent = GetI16(b + 64);
    p.Reason = GetI16(b + 66);
    p.Country = GetI16(b + 68);
}

// A queue file holds whole 43-byte entries, no more than the queue takes.
bool QueueBytesValid(int64_t n) { return n >= 0 && n % QUEUE_REC_BYTES == 0 && n / QUEUE_REC_BYTES <= QUEUE_MAX; }

// ---- the saved figures against the ranges the game keeps them in --------------------
// A figure out of its range is no world the game made: taken in, it would
// overflow a conversion (a popularity into 16 bits, a tariff into whole
// thousandths) or run what the queue holds all at once.

bool Within(double v, double lo, double hi) { return v >= lo && v <= hi; } // false for NaN

// A pending entry falls due on the pump's next run at the latest; one due
// more than a year before the clock was never left so by the game.
constexpr int64_t OVERDUE_MAX_SECONDS = 366 * 86400;

// The range of one of the 45 budget figures, known by the variable it fills.
// A figure the economy works out (the projection's inputs and results, the
// drifts and the debt) need only be a number: once loaded it is held within
// its range (HoldBudgetFigures).
void BudgetFigureRange(const double* f, double* lo, double* hi)
{
    for (const double* lines : {(const double*)BudgetLevers, (const double*)EnactedBudget, (const double*)BUDGET_OpeningCopy})
        if (f >= lines && f < lines + LEVER_COUNT) {
            const int lever = int(f - lines);
            *lo = 0.0;
            *hi = lever <= LEVER_TARIFF ? BUDGET_TAX_MAX : BUDGET_SPENDING_MAX; // the levers' limits
            return;
        }
    if (f == &CorporateTaxBase || f == &TariffTaxBase) { // kept so every month
        *lo = BUDGET_TAX_BASE_MIN;
        *hi = BUDGET_TAX_BASE_MAX;
        return;
    }
    *lo = -std::numeric_limits<double>::max();
    *hi = std::numeric_limits<double>::max();
}

bool MiscInRange(const uint8_t* b)
{
    if (GetU32(b + 0) > (uint64_t)GAME_CLOCK_TOP) return false;
    if (!Within(GetF32(b + 4), 0.0, 100.0)) return false;
    // The quality-of-life scale, worked out by the odds: a number, held
    // within its range once loaded.
    if (!std::isfinite(GetF64(b + 8))) return false;
    // Goodwill: 0 in a new world, raised by U.S. aid to at most 32767, set to 0
    // again by a U.S. military act.
    if (GetI16(b + 16) < 0) return false;
    double* fig[MISC_BUDGET_FIGURES];
    BudgetFigures(fig);
    for (int i = 0; i < MISC_BUDGET_FIGURES; ++i) {
        double lo, hi;
        BudgetFigureRange(fig[i], &lo, &hi);
        if (!Within(GetF64(b + 49 + 8 * i), lo, hi)) return false;
    }
    return true;
}

bool Misc2InRange(const uint8_t* b)
{
    if (GetI32(b + 0) < 0) return false;
    const struct {
        double value, lo, hi;
    } start[] = {
        {GetF32(b + 4), 1.0, 6.0},  {GetF32(b + 8), 0.0, 6.0},  {GetF32(b + 12), 0.0, 100.0},
        {GetF32(b + 16), 0.0, 1.0}, {GetF64(b + 20), 0.0, 1.0}, {GetF64(b + 28), 0.0, 1.0},
        {GetF32(b + 36), 1.0, 6.0},
    };
    for (const auto& s : start)
        if (!Within(s.value, s.lo, s.hi)) return false;
    const int16_t decoys = GetI16(b + 40);
    return decoys >= 0 && decoys <= 30000;
}

// Strikes raise a country's fallout and the years lower it to 0, never below.
bool FalloutInRange(const std::vector<uint8_t>& b)
{
    for (int i = 0; i < NUM_COUNTRIES; ++i)
        if (GetI16(&b[2 * i]) < 0) return false;
    return true;
}

// Every entry's time on the queue's scale (the removed mark is no entry a
// saved queue holds), and no pending one far behind the clock.
bool QueueInRange(const std::vector<uint8_t>& bytes, int64_t now)
{
    for (size_t at = 0; at + QUEUE_REC_BYTES <= bytes.size(); at += QUEUE_REC_BYTES) {
        TQueueRec q;
        DecodeQueueRec(&bytes[at], &q);
        if (q.timevalue < (uint32_t)GAME_EPOCH || q.timevalue == QUEUE_REMOVED) return false;
        const bool waits = q.RecordStatus == RS_PENDING || q.RecordStatus == RS_DECOY;
        if (waits && (int64_t)q.timevalue < now - OVERDUE_MAX_SECONDS) return false;
    }
    return true;
}

// The fixed size of a world data file, 0 when the name has none.
int32_t KnownFileBytes(const std::string& workingName)
{
    for (int id = 0; id < DATA_FILE_COUNT; ++id)
        if (strcasecmp(workingName.c_str(), DATA_FileNames[id]) == 0) return DataFileBytes(id);
    return 0;
}

typedef void (*TStateWriter)(FILE*);

// Writes one state file anew, synced; false when it cannot be created or
// written. Its size and checksum go into rec.
bool WriteStateFile(const std::string& name, const uint8_t* head, int32_t headBytes, TStateWriter more,
                    TSlotFile* rec)
{
    // Made in memory first, so the size and checksum the slot records are of
    // the very bytes written, without reading the file back.
    char* bytes = nullptr;
    size_t size = 0;
    FILE* m = open_memstream(&bytes, &size);
    if (!m) return false;
    bool ok = headBytes == 0 || std::fwrite(head, 1, (size_t)headBytes, m) == (size_t)headBytes;
    if (ok && more) more(m);
    ok = !std::ferror(m) && ok;
    ok = std::fclose(m) == 0 && ok;
    FILE* f = ok ? Dos_fopen(name.c_str(), "wb") : nullptr;
    if (f) {
        ok = size == 0 || std::fwrite(bytes, 1, size, f) == size;
        ok = Dos_fsync(f) == 0 && ok;
        ok = std::fclose(f) == 0 && ok;
    } else {
        ok = false;
    }
    rec->Bytes = (int64_t)size;
    rec->Crc = Crc32(reinterpret_cast<const uint8_t*>(bytes), size);
    std::free(bytes);
    return ok;
}

// The slot's description file, written with its other files: the
// description up to its first line end, and a line end.
bool WriteDescription(const char* ext, const char* description, std::vector<std::string>* temps,
                      std::vector<TSlotFile>* files)
{
    std::string text = description ? description : "";
    text = text.substr(0, text.find_first_of("\r\n")) + "\n";
    TSlotFile rec;
    rec.Name = std::string(DESCRIPTION_STEM) + ext;
    temps->push_back(TempName(rec.Name));
    if (!WriteStateFile(temps->back(), (const uint8_t*)text.data(), (int32_t)text.size(), nullptr, &rec)) return false;
    files->push_back(rec);
    return true;
}

void WriteFallout(FILE* f)
{
    uint8_t b[FALLFLAG_FILE_BYTES] = {};
    for (int i = 0; i < NUM_COUNTRIES; ++i) PutI16(b + 2 * i, WORLD_Fallout ? WORLD_Fallout[i] : 0);
    std::fwrite(b, 1, sizeof b, f);
}

// One file of a slot about to be loaded, read and checked whole.
struct TLoadedFile {
    std::string Saved;   // its name in the slot
    std::string Working; // the working file it replaces ("" for a state file)
    std::vector<uint8_t> Bytes;
    bool Present = false;
};

const TLoadedFile* FindLoaded(const std::vector<TLoadedFile>& files, const std::string& name)
{
    for (const TLoadedFile& f : files)
        if (strcasecmp(f.Saved.c_str(), name.c_str()) == 0) return &f;
    return nullptr;
}

// Reads every file of the slot and checks it against the slot's manifest,
// or, for a slot saved without one, its size. False when anything is
// missing, unreadable or not as saved.
bool ReadWholeSlot(const char* ext, const std::vector<TListLine>& lines, std::vector<TLoadedFile>* out)
{
    std::vector<TSlotFile> manifest;
    const std::string manifestName = std::string(MANIFEST_STEM) + ext;
    const bool checked = Exists(manifestName);
    if (checked && !ReadManifest(manifestName, ext, &manifest)) return false;
    // A slot saved with manifests (its description file tells it) that has
    // lost its manifest cannot be proven whole.
    if (!checked && Exists(std::string(DESCRIPTION_STEM) + ext)) return false;

    for (const TListLine& l : lines) {
        if (l.Name.find('.') == std::string::npos) continue;
        if (l.TooLong || !PlainName(l.Name)) return false;
        out->push_back({SavedName(l.Name, ext), l.Name, {}, false});
    }
    for (const char* stem : STATE_STEMS) out->push_back({std::string(stem) + ext, "", {}, false});

    // Every listed file is read; a file the manifest names must match it.
    for (TLoadedFile& f : *out) {
        const TSlotFile* m = nullptr;
        for (const TSlotFile& e : manifest)
            if (strcasecmp(e.Name.c_str(), f.Saved.c_str()) == 0) m = &e;
        const bool optional = !m && (IsStateFile(f.Saved, ext) && (f.Saved.rfind("advisors.", 0) == 0 ||
                                                                     f.Saved.rfind("vrell.", 0) == 0));
        if (!Exists(f.Saved)) {
            if (optional) continue;
            return false;
        }
        if (!ReadAll(f.Saved.c_str(), &f.Bytes)) return false;
        f.Present = true;
        if (m) {
            if ((int64_t)f.Bytes.size() != m->Bytes || Crc32(f.Bytes.data(), f.Bytes.size()) != m->Crc) return false;
        } else if (!f.Working.empty()) {
            int32_t known = KnownFileBytes(f.Working);
            if (known && (int64_t)f.Bytes.size() != known) return false;
        }
    }
    // Every other file the manifest names must match too, but the
    // description: it names the world and is no part of it.
    for (const TSlotFile& e : manifest)
        if (!FindLoaded(*out, e.Name) && !IsDescription(e.Name, ext) && !AsRecorded(e.Name, e)) return false;
    return true;
}

// Puts back the first count working files as they were before a load
// replaced them (a file that was not there goes again). False when that
// could not be done: the working files are then a mix of two worlds.
bool PutBackWorkingFiles(const std::vector<std::string>& finals, const std::vector<std::vector<uint8_t>>& kept,
                         const std::vector<bool>& had, size_t count)
{
    bool ok = true;
    for (size_t i = 0; i < count; ++i) {
        if (!had[i]) {
            if (Dos_remove(finals[i].c_str()) != 0) ok = false;
            continue;
        }
        const std::string temp = TempName(finals[i]);
        const std::string text(kept[i].begin(), kept[i].end());
        if (!WriteSynced(temp, text) || Dos_Replace(temp.c_str(), finals[i].c_str()) != 0) {
            if (Exists(temp)) Dos_remove(temp.c_str());
            ok = false;
        }
    }
    return ok;
}

// A read-only stream over the bytes from the offset on.
FILE* OpenBytes(const std::vector<uint8_t>& bytes, size_t offset)
{
    static uint8_t none = 0;
    if (offset >= bytes.size()) return fmemopen(&none, 0, "rb");
    return fmemopen((void*)(bytes.data() + offset), bytes.size() - offset, "rb");
}

// Whether a state file of the slot (when it has one) decodes whole.
template <class Check> bool Decodes(const TLoadedFile* f, Check check)
{
    if (!f || !f->Present) return true;
    FILE* m = OpenBytes(f->Bytes, 0);
    if (!m) return false;
    const bool reads = check(m);
    std::fclose(m);
    return reads;
}

// Whether the slot's state files are a world the game can take in: each
// whole, and every figure within the range the game keeps it in (the
// clock, the popularity, the budget, the presidency's figures, the fallout,
// the queue's times against the clock, the cabinet's against it too). The
// cabinet and the traitor game are decoded too: a file that matches its
// manifest but does not decode (a save of another build) would end the game
// once the world in play was already replaced.
bool StateFilesLoad(const TLoadedFile& misc, const TLoadedFile& misc2, const TLoadedFile& fall,
                    const TLoadedFile& queue, const TLoadedFile* advisors, const TLoadedFile* vrell)
{
    if (!MiscValid(misc.Bytes) || misc2.Bytes.size() < (size_t)MISC2_FIXED_BYTES ||
        fall.Bytes.size() != (size_t)FALLFLAG_FILE_BYTES || !QueueBytesValid((int64_t)queue.Bytes.size()))
        return false;
    const int64_t now = (int64_t)GAME_EPOCH + GetU32(misc.Bytes.data());
    if (!MiscInRange(misc.Bytes.data()) || !Misc2InRange(misc2.Bytes.data()) || !FalloutInRange(fall.Bytes) ||
        !QueueInRange(queue.Bytes, now))
        return false;
    return Decodes(advisors, [now](FILE* f) {
               return !SIM_Port.SavedCabinetReads || SIM_Port.SavedCabinetReads(f, (uint32_t)now);
           }) &&
           Decodes(vrell, [](FILE* f) { return !SIM_Port.SavedVrellReads || SIM_Port.SavedVrellReads(f); });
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
    if (Dos_fsync(out) != 0) ok = false;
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
    // A slot saved with manifests (its description file tells it) is whole
    // only with its manifest.
    if (Exists(std::string(DESCRIPTION_STEM) + suffix) && !Exists(std::string(MANIFEST_STEM) + suffix)) return 0;
    return 1;
}

TSlotName SlotDescription(int16_t slot, std::string* out)
{
    char ext[8];
    if (!SlotExtension(slot, ext)) return SLOT_UNNAMED;
    // A commit that was stopped is finished first: its description is the
    // slot's. One that cannot be finished yet is named by its own record.
    const bool pending = SettleSlot(ext) == SLOT_STUCK;
    std::vector<TSlotFile> files;
    if (!ReadManifest(std::string(pending ? COMMIT_STEM : MANIFEST_STEM) + ext, ext, &files)) return SLOT_UNNAMED;
    for (const TSlotFile& e : files) {
        if (!IsDescription(e.Name, ext)) continue;
        std::vector<uint8_t> bytes;
        if (!AsRecorded(pending ? PendingName(e) : e.Name, e, &bytes)) return SLOT_NAME_DAMAGED;
        std::string text(bytes.begin(), bytes.end());
        *out = text.substr(0, text.find_first_of("\r\n"));
        return SLOT_NAMED;
    }
    return SLOT_UNNAMED;
}

int16_t SaveAGame(int16_t slot, const char* description)
{
    char ext[8];
    if (!SlotExtension(slot, ext)) return -1;

    // The working files must hold the world in play before they are copied:
    // a save of stale copies beside new state would be a mix of two worlds.
    bool flushed = true;
    for (int id = COUNTRY_FILE; id <= REGION_FILE; ++id)
        if (DATA_Resident[id] && FlushDataFile(id) != DATA_OK) flushed = false;
    if (WORLD_Record) {
        FILE* w = Dos_fopen("WORLD.RUN", "r+b");
        if (!w) ExitProgram(182);
        if (std::fwrite(WORLD_Record, 1, WORLD_REC_BYTES, w) != (size_t)WORLD_REC_BYTES) flushed = false;
        if (std::fclose(w) != 0) flushed = false;
    }

    std::vector<TListLine> lines;
    if (!ReadList("filelist.xfr", FILELIST_LINE_MAX, &lines)) return 1;
    if (!flushed) return 2;

    // A commit left unfinished is finished first: the slot already is its
    // world. One that cannot be finished yet refuses this save, and stays.
    if (SettleSlot(ext) == SLOT_STUCK) return 2;

    // The description goes first: once it has taken its place, the slot
    // reads as one saved with manifests, which loads only as its manifest
    // proves it.
    std::vector<std::string> temps;
    std::vector<TSlotFile> files;
    bool ok = WriteDescription(ext, description, &temps, &files);
    for (const TListLine& l : lines) {
        if (!ok) break;
        if (l.Name.find('.') == std::string::npos) continue;
        if (l.TooLong || !PlainName(l.Name)) {
            ok = false;
            break;
        }
        TSlotFile rec;
        rec.Name = SavedName(l.Name, ext);
        temps.push_back(TempName(rec.Name));
        if (!CopyIntoSlot(l.Name, temps.back(), &rec)) {
            ok = false;
            break;
        }
        files.push_back(rec);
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
        } state[] = {
            {"misc.", misc, MISC_FILE_BYTES, nullptr},   {"misc2.", misc2, MISC2_FIXED_BYTES, SaveVoiceQueue},
            {"fallflag.", nullptr, 0, WriteFallout},
            {"advisors.", nullptr, 0, [](FILE* f) { CallHook(SIM_Port.SaveCabinet, f); }},
            {"vrell.", nullptr, 0, [](FILE* f) { CallHook(SIM_Port.SaveVexilVrell, f); }},
            {"queue.", nullptr, 0, SaveQueue},
        };
        for (const auto& sf : state) {
            TSlotFile rec;
            rec.Name = std::string(sf.stem) + ext;
            temps.push_back(TempName(rec.Name));
            if (!WriteStateFile(temps.back(), sf.head, sf.bytes, sf.more, &rec)) {
                ok = false;
                break;
            }
            files.push_back(rec);
        }
    }

    // A slot its own load would refuse is never written: the state files
    // are read back and checked as a load checks them.
    if (ok) {
        // The last six temps, in the order they were written above.
        enum { MISC, MISC2, FALL, ADVISORS, VRELL, QUEUE, STATE_FILES };
        std::vector<TLoadedFile> state(STATE_FILES);
        const size_t first = temps.size() - state.size();
        for (size_t i = 0; i < state.size() && ok; ++i) {
            state[i].Present = true;
            ok = ReadAll(temps[first + i].c_str(), &state[i].Bytes);
        }
        ok = ok && StateFilesLoad(state[MISC], state[MISC2], state[FALL], state[QUEUE], &state[ADVISORS],
                                  &state[VRELL]);
    }

    // Nothing of the old slot has changed until the commit record is in place.
    if (!ok) {
        RemoveAll(temps);
        return 2;
    }
    return CommitSlot(ext, files, &temps);
}

int16_t LoadAGame(int16_t slot)
{
    if (slot == AUTOSAVE_SLOT) std::snprintf(GameConfig.SaveExtension, sizeof GameConfig.SaveExtension, "sav");
    char ext[8];
    if (!SlotExtension(slot, ext)) return -1;
    // A save that was stopped is finished first; one that cannot be is no
    // whole world.
    if (SettleSlot(ext) == SLOT_STUCK) return 4;
    if (!SaveSlotExists(ext)) return 4;

    std::vector<TListLine> lines;
    if (!ReadList("filelist.xfr", FILELIST_LINE_MAX, &lines)) return 1;

    // Everything is read and checked before the world in play is touched.
    std::vector<TLoadedFile> files;
    if (!ReadWholeSlot(ext, lines, &files)) return 4;
    const TLoadedFile* misc = FindLoaded(files, std::string("misc.") + ext);
    const TLoadedFile* misc2 = FindLoaded(files, std::string("misc2.") + ext);
    const TLoadedFile* fall = FindLoaded(files, std::string("fallflag.") + ext);
    const TLoadedFile* queue = FindLoaded(files, std::string("queue.") + ext);
    const TLoadedFile* advisors = FindLoaded(files, std::string("advisors.") + ext);
    const TLoadedFile* vrell = FindLoaded(files, std::string("vrell.") + ext);
    if (!StateFilesLoad(*misc, *misc2, *fall, *queue, advisors, vrell)) return 4;

    // The checked bytes are put beside the working files, and the working
    // files' own bytes are kept: a rename that fails puts back what the
    // renames before it replaced.
    std::vector<std::string> temps, finals;
    std::vector<std::vector<uint8_t>> kept;
    std::vector<bool> had;
    for (const TLoadedFile& f : files) {
        if (f.Working.empty()) continue;
        temps.push_back(TempName(f.Working));
        finals.push_back(f.Working);
        had.push_back(Exists(f.Working));
        kept.emplace_back();
        FILE* out = Dos_fopen(temps.back().c_str(), "wb");
        bool ok = out && (f.Bytes.empty() || std::fwrite(f.Bytes.data(), 1, f.Bytes.size(), out) == f.Bytes.size());
        if (out) ok = std::fclose(out) == 0 && ok;
        if (ok && had.back()) ok = ReadAll(f.Working.c_str(), &kept.back());
        if (!ok) {
            RemoveAll(temps);
            return 2;
        }
    }

    // The working files are replaced one by one; the world in play (the
    // resident copies among it) stays until all of them are.
    for (size_t i = 0; i < temps.size(); ++i) {
        if (Dos_Replace(temps[i].c_str(), finals[i].c_str()) == 0) continue;
        RemoveAll(temps);
        if (!PutBackWorkingFiles(finals, kept, had, i)) OopsExit("CLOSEUP:LOADAGAME(0)");
        return 2;
    }
    for (int id = COUNTRY_FILE; id <= REGION_FILE; ++id) DropDataFile(id, 0);
    for (int id = COUNTRY_FILE; id <= REGION_FILE; ++id)
        if (MakeDataFileResident(id) != DATA_OK) OopsExit("CLOSEUP:LOADAGAME(0)");

    FILE* w = Dos_fopen("WORLD.RUN", "rb");
    if (!w) ExitProgram(182);
    if (WORLD_Record) {
        std::memset(WORLD_Record, 0, WORLD_REC_BYTES);
        (void)std::fread(WORLD_Record, 1, WORLD_REC_BYTES, w);
    }
    std::fclose(w);

    DecodeMisc(misc->Bytes.data());
    DecodeMisc2(misc2->Bytes.data());
    if (FILE* f = OpenBytes(misc2->Bytes, MISC2_FIXED_BYTES)) {
        LoadVoiceQueue(f);
        std::fclose(f);
    }
    if (WORLD_Fallout)
        for (int i = 0; i < NUM_COUNTRIES; ++i) WORLD_Fallout[i] = GetI16(&fall->Bytes[2 * i]);
    // Each state file's checked bytes go through the loader that takes a file.
    auto loadFrom = [](const TLoadedFile* f, void (*load)(FILE*)) {
        if (!f || !f->Present || !load) return;
        if (FILE* m = OpenBytes(f->Bytes, 0)) {
            load(m);
            std::fclose(m);
        }
    };
    loadFrom(advisors, SIM_Port.LoadCabinet);
    if (SIM_Port.ResetVrellState) SIM_Port.ResetVrellState();
    else ClearVrellState();
    loadFrom(vrell, SIM_Port.LoadVexilVrell);
    loadFrom(queue, LoadQueue);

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
    char suffix[8];
    const char* slotExt = "0";
    std::snprintf(suffix, sizeof suffix, "S%d", n);
    if (!SaveSlotExists(suffix)) return 4;
    std::vector<TListLine> lines;
    if (!ReadList("scenlist.xfr", SCENLIST_LINE_MAX, &lines)) return 1;

    char queueName[16];
    std::snprintf(queueName, sizeof queueName, "queue.s%d", n);
    if (FileBytes(queueName) < 0) OopsExit("CLOSEUP:LOADASCENARIO(0)");
    if (!QueueBytesValid(FileBytes(queueName))) return 4;

    // Slot 0 becomes the scenario as one commit, as a save does.
    if (SettleSlot(slotExt) == SLOT_STUCK) return 2;
    std::vector<std::string> temps;
    std::vector<TSlotFile> files;
    if (!WriteDescription(slotExt, "", &temps, &files)) {
        RemoveAll(temps);
        return 2;
    }
    for (const TListLine& l : lines) {
        if (!l.Ended || l.Name.find('.') == std::string::npos) continue;
        TSlotFile rec;
        rec.Name = SavedName(l.Name, slotExt);
        bool ok = !l.TooLong && PlainName(l.Name);
        if (ok) {
            temps.push_back(TempName(rec.Name));
            ok = CopyIntoSlot(SavedName(l.Name, suffix), temps.back(), &rec);
        }
        if (!ok) {
            RemoveAll(temps);
            return 2;
        }
        files.push_back(rec);
    }
    if (CommitSlot(slotExt, files, &temps) != 0) return 2;

    FILE* q = Dos_fopen(queueName, "rb");
    if (!q) OopsExit("CLOSEUP:LOADASCENARIO(0)");
    LoadQueue(q);
    std::fclose(q);
    return 0;
}

void SettleSavedWorlds()
{
    for (int16_t slot = 0; slot <= 9; ++slot) {
        char ext[8];
        SlotExtension(slot, ext);
        SettleSlot(ext);
    }
    SettleSlot("sav");
    // A load that was stopped leaves copies beside the working files.
    std::vector<TListLine> lines;
    if (ReadList("filelist.xfr", FILELIST_LINE_MAX, &lines))
        for (const TListLine& l : lines) {
            if (l.TooLong || !PlainName(l.Name)) continue;
            const std::string temp = TempName(l.Name);
            if (Exists(temp)) Dos_remove(temp.c_str());
        }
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


bool SaveSpaceAvailable()
{
    // A size that cannot be told refuses: read as unsigned it would pass on
    // a disk with 4 GB free, where the free space reads as the largest number.
    const int32_t need = SaveGameBytes();
    return need >= 0 && (uint32_t)need <= FreeDiskBytes();
}
