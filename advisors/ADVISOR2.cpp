// The advisor characters: profiles and their text files, the stored form in
// a saved world, and the cabinet drawn from the pool.
#include "advisors/ADVISOR2.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "advisors/gestures.h"
#include "advisors/interrupts.h"
#include "advisors/standing.h"
#include "engine/INIT.h"
#include "engine/READFLC.h"
#include "engine/TEXTBOX.h"
#include "engine/gameconfig.h"
#include "engine/VEXILGUI.h"
#include "engine/lowlevel.h"
#include "engine/rleimage.h"
#include "engine/timers.h"
#include "platform/crand.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "sectors/hubcalls.h"
#include "sectors/sectorbar.h"
#include "sectors/sectorservices.h"
#include "shell/gamestate.h"
#include "shell/msgbox.h"
#include "shell/sectorscreens.h"
#include "sim/QSTUFF.h"

// Nonzero makes ReplaceAdvisor start every advisor's review and schedule an interrupt for the
// newcomer. The cabinet's stored form keeps it as its first byte.
uint8_t ADV_Active = 0;
// One voice number per pool character, indexed like ADV_Pool.
const uint8_t ADV_PoolVoiceNumber[ADVISOR_POOL_SIZE] = {5, 2, 10, 8, 3, 1, 6, 4, 7, 9};

// True only for exactly three characters, each a letter or digit as isalnum judges it. Null and
// empty are false, and the loop fails at the fourth character, so "ab1" passes while "ab" (n ends
// at 2) and "abcd" fail.
bool AdvisorCodeIsSafe(const char* code)
{
    if (!code || !code[0]) return false;
    size_t n = 0;
    for (; code[n]; n++)
        if (n >= 3 || !std::isalnum(static_cast<unsigned char>(code[n]))) return false;
    return n == 3;
}

// The path is ADV_TEXT_DIR, the code, a backslash, then stem_code.txt: stem "pass" with code "ab1"
// gives the folder ab1 and the file pass_ab1.txt. An unsafe code yields an empty path, which
// ReadTextFile turns down without opening anything.
void AdvisorTextPath(char* out, size_t size, const char* stem, const char* code)
{
    if (!AdvisorCodeIsSafe(code)) {
        if (size) out[0] = 0;
        return;
    }
    std::snprintf(out, size, "%s%s\\%s_%s.txt", ADV_TEXT_DIR, code, stem, code);
}

// Game seconds offset by GAME_EPOCH and narrowed to 32 bits: the scale every stored time uses.
static uint32_t Now() { return uint32_t(GAME_EPOCH + GameState.GameSeconds); }

// With ambition and ego each held to 0..6, the product is 0..36 and the result 9..45. Ambition 3
// and ego 2.5 give 45 - 7.5 = 37.5, truncated to 37.
int8_t AdvisorMoodMax(const TAdvisorProfile* p) { return int8_t(std::trunc(45.0f - p->Ambition * p->Ego)); }

// A weighted mean with influence counting three times, leadership twice and popularity once. For
// standing 60, 30 and 90: (180 + 60 + 90) / 6 = 55. Standing held to 1..100 keeps the result in
// 1..100.
float AdvisorPower(const TAdvisorProfile* p)
{
    return (p->Influence * 3.0f + p->Leadership * 2.0f + p->Popularity) / 6.0f;
}

int8_t AdvisorCondition(int16_t slot)
{
    // An out-of-range slot reads as killed instead of indexing past the cabinet.
    if (slot < 0 || slot >= CABINET_POSTS) return ADVCOND_KILLED;
    return ADV_Cabinet[slot]->Condition;
}

// ---- reading a whole text file --------------------------------------------------------

// The file as "rt" reads it; false when it does not open.
static bool ReadTextFile(const char* path, std::string* out)
{
    // A null or empty path counts as a file that does not open.
    FILE* f = path && path[0] ? Dos_fopen(path, "rt") : nullptr;
    if (!f) return false;
    out->clear();
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->append(buf, n);
    std::fclose(f);
    return true;
}

// The lines of a text, each without its line end (a last line without one
// keeps every character).
static std::vector<std::string> SplitLines(const std::string& text)
{
    // "a\r\nb\n" gives {"a", "b"}: a final line end adds no empty line, because the loop stops
    // when p reaches the end. "a\n\nb" keeps the blank middle line. An empty text gives no lines.
    std::vector<std::string> lines;
    size_t p = 0;
    while (p < text.size()) {
        size_t e = text.find('\n', p);
        std::string line = text.substr(p, e == std::string::npos ? std::string::npos : e - p);
        // Only one carriage return just before the line feed is dropped, so files with either line
        // end split alike.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (e == std::string::npos) break;
        p = e + 1;
    }
    return lines;
}

// The labelled items of a profile, matched in their order: a blank in a
// label stands for any run of white space, and white space between items
// is skipped.
class TProfileScan {
public:
    // The scanner holds a reference to the text, so the string must outlive it. LoadAdvisor keeps
    // it in a local that does.
    explicit TProfileScan(const std::string& text) : s_(text) {}
    // Sticky: once a step fails, nothing sets it back to true. Later calls still run, and the
    // caller checks it once at the end.
    bool ok = true;

    // Leading white space is skipped, then each label character must match in turn. A blank
    // matches zero or more white space characters, so "FIRST NAME:" accepts both "FIRST   NAME:"
    // and "FIRSTNAME:". On a mismatch the position stays at the mismatching character.
    bool Label(const char* label)
    {
        SkipSpace();
        for (const char* l = label; *l; ++l) {
            if (*l == ' ') {
                SkipSpace();
                continue;
            }
            if (p_ >= s_.size() || s_[p_] != *l) return ok = false;
            ++p_;
        }
        return ok;
    }
    // A run of characters up to the next white space. An empty run, at the end of the text, fails.
    std::string Word()
    {
        SkipSpace();
        size_t b = p_;
        while (p_ < s_.size() && !std::isspace(static_cast<unsigned char>(s_[p_]))) ++p_;
        if (b == p_) ok = false;
        return s_.substr(b, p_ - b);
    }
    // strtol in base 10. When no digits are found the position does not move and ok turns false.
    // Range checks are left to the caller.
    long Int()
    {
        SkipSpace();
        const char* b = s_.c_str() + p_;
        char* e = nullptr;
        long v = std::strtol(b, &e, 10);
        if (e == b) ok = false;
        p_ += size_t(e - b);
        return v;
    }
    // Both a missing number and an infinite or NaN value fail, so a trait can never be non-finite.
    float Float()
    {
        SkipSpace();
        const char* b = s_.c_str() + p_;
        char* e = nullptr;
        double v = std::strtod(b, &e);
        if (e == b || !std::isfinite(v)) ok = false;
        p_ += size_t(e - b);
        return float(v);
    }
    // The next character that is not white space. At the end of the text the result is 0 and ok
    // turns false.
    char Char()
    {
        SkipSpace();
        if (p_ >= s_.size()) {
            ok = false;
            return 0;
        }
        return s_[p_++];
    }
    // "(%d, %d)"
    void Pair(long* a, long* b)
    {
        // Each piece goes through Label or Int, so a missing bracket, comma or number clears ok.
        Label("(");
        *a = Int();
        Label(",");
        *b = Int();
        Label(")");
    }

private:
    void SkipSpace()
    {
        while (p_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[p_]))) ++p_;
    }
    const std::string& s_;
    size_t p_ = 0;
};

// A name of the profile, kept to ADV_NAME_CHARS characters: the full name
// goes into buffers of 64 bytes.
static char* HeapName(const std::string& word)
{
    // The word "NA" means no name and gives null. Any other word is cut to ADV_NAME_CHARS and
    // copied with strdup, which FreeAdvisor releases with free.
    if (word == "NA") return nullptr;
    return strdup(word.substr(0, ADV_NAME_CHARS).c_str());
}

// Both ends are inclusive.
static bool InRange(long v, long lo, long hi) { return v >= lo && v <= hi; }

// A greeting, dialog or gesture range read from the profile: its counts
// choose clips and pools by a draw, so a count of 0 would draw from nothing.
static TClipRange Range(long first, long count) { return TClipRange{uint8_t(first), uint8_t(count)}; }

// ---- the profile's call button ----------------------------------------------------------

void SetCallButtonLook(int16_t slot, int8_t condition)
{
    // A slot without a call button is left alone. The width table is indexed by slot, so the slot
    // must already be 0..CABINET_POSTS-1, as every caller here ensures.
    TPushButton* b = AdvisorCallButton(slot);
    if (!b) return;
    static const int16_t inOfficeWidth[CABINET_POSTS] = {50, 49, 42, 42, 42, 42};
    int w = inOfficeWidth[slot], h = 44;
    int normal, hover, selected;
    switch (condition) {
    case ADVCOND_IN_OFFICE:
        // The in-office images follow the slot. Slot 0 uses 46, 47 and 48; slot 3 uses 51, 56 and
        // 61 for normal, hover and selected.
        normal = slot == 0 ? 46 : 48 + slot;
        hover = slot == 0 ? 47 : 53 + slot;
        selected = slot == 0 ? 48 : 58 + slot;
        break;
    // A resigned advisor's button shows one image, 120 + slot, in every state, at the in-office
    // size.
    case ADVCOND_RESIGNED: normal = hover = selected = 120 + slot; break;
    case ADVCOND_SCANDAL:
        w = 43, h = 40;
        normal = hover = selected = 127;
        break;
    // Any condition other than in office, resigned or scandal gets the 35 by 36 look.
    default:
        w = 35, h = 36;
        normal = hover = selected = 126;
        break;
    }
    // The button is resized before its images are set, so the new images get the new size.
    ResizeControl(&b->Head, w, h);
    SetButtonImages(b, GUI_Images[normal], GUI_Images[hover], GUI_Images[selected]);
}

// The slot's call button gets the advisor's name and post, its look, and
// no blinking.
static void PrepareCallButton(TAdvisorProfile* p, int16_t slot, int8_t condition)
{
    // Blinking stops, and the blink entry takes the button again, since a loaded profile may come
    // to a slot whose entry still points elsewhere.
    ADV_CallBlink[slot].BlinksLeft = 0;
    ADV_CallBlink[slot].Button = AdvisorCallButton(slot);
    if (TPushButton* b = ADV_CallBlink[slot].Button) {
        char name[120], text[200];
        FormatAdvisorName(p, name, 4);
        // The label reads "name - post", with the name as FormatAdvisorName's form 4 makes it.
        std::snprintf(text, sizeof text, "%s - %s", name, ADV_PostTitles[slot]);
        SetControlText(&b->Head, text, 301, 40);
    }
    SetCallButtonLook(slot, condition);
}

// ---- loading a profile -------------------------------------------------------------------

static void EmptyConcerns(TAdvisorProfile* p)
{
    // Every concern slot gets the end marker.
    for (TAdvisorConcern& c : p->Concerns) c = TAdvisorConcern{CONCERN_END, 255, 255, 0, 0};
}

TAdvisorProfile* LoadAdvisor(const char* path, int16_t slot, char kind)
{
    // Any kind but 't' or 'T' gives null without reading the file. LoadPoolCharacter takes a null
    // as fatal.
    if (kind != 't' && kind != 'T') return nullptr;
    std::string text;
    if (!ReadTextFile(path, &text)) OopsExit("ADVISOR2:LOADADVISOR(0)");
    TAdvisorProfile* p = new (std::nothrow) TAdvisorProfile{};
    if (!p) OopsExit("ADVISOR2:LOADADVISOR(1)");
    // An out-of-range slot is replaced by POST_ECONOMIC before it is stored in CabPos or used to
    // index the call buttons.
    if (slot < 0 || slot >= CABINET_POSTS) slot = POST_ECONOMIC;

    TProfileScan in(text);
    // The labels must come in exactly this order. A missing or misspelt one clears ok, and loading
    // ends in the check after FILE ID.
    in.Label("TITLE:");
    p->Title = HeapName(in.Word());
    in.Label("FIRST NAME:");
    p->FirstName = HeapName(in.Word());
    in.Label("LAST NAME:");
    p->LastName = HeapName(in.Word());
    p->CabPos = int8_t(slot);
    p->Visits = 0;
    in.Label("ID:");
    long id = in.Int();
    p->ID = int8_t(id);
    in.Label("ETHIC:");
    p->Ethic = p->StartEthic = in.Float();
    in.Label("AMBITION:");
    p->Ambition = p->StartAmbition = in.Float();
    in.Label("HAWKISHNESS:");
    p->Hawkishness = in.Float();
    in.Label("EGO:");
    p->Ego = in.Float();
    in.Label("INFLUENCE:");
    p->Influence = in.Float();
    in.Label("LEADERSHIP:");
    p->Leadership = in.Float();
    in.Label("POPULARITY:");
    p->Popularity = in.Float();
    // The traits and standing as their setters would keep them.
    for (float* t : {&p->Ethic, &p->Ambition, &p->Hawkishness, &p->Ego, &p->StartEthic, &p->StartAmbition})
        *t = std::clamp(*t, 0.0f, 6.0f);
    // Standing starts no lower than 1, so the power computed below starts at 1 or more.
    for (float* s : {&p->Influence, &p->Leadership, &p->Popularity}) *s = std::clamp(*s, 1.0f, 100.0f);

    p->MoodMax = AdvisorMoodMax(p);
    p->Mood = p->MoodMax;
    p->Streak = 0;
    p->CurrentPower = AdvisorPower(p);
    // Every new profile starts at rank 6 until RankCabinet places it among the others.
    p->CabinetRank = 6;
    p->Condition = ADVCOND_IN_OFFICE;
    const float standing[3] = {p->Influence, p->Leadership, p->Popularity};
    for (int g = 0; g < 3; g++)
        for (int k = 0; k < 3; k++) p->Review[g * 3 + k] = standing[g];
    p->StartRank = p->ExpectedRank = p->LastReviewRank = 6;
    // The first review is due 604800 seconds, seven days, after now, as the queue reckons times.
    p->NextReviewTime = QueueTimeAfter(Now(), 604800);
    p->LastReviewTime = Now();

    in.Label("NUM BIASES:");
    long biases = in.Int();
    // A count outside 0..255 clears ok, so the loop reads no bias at all.
    if (!InRange(biases, 0, 255)) in.ok = false;
    for (long i = 0; in.ok && i < biases; i++) {
        long v[4];
        for (long& x : v) x = in.Int();
        // AddAdvisorBias puts each bias at the head of the list, so the list holds them in reverse
        // file order. SaveAdvisor then stores that order and ParseAdvisor keeps it.
        AddAdvisorBias(p, int8_t(v[0]), int8_t(v[1]), int8_t(v[2]), int8_t(v[3]));
    }
    EmptyConcerns(p);
    for (int16_t& k : p->RecentKeys) k = -1;
    p->LastIntrusion = 0;

    in.Label("GENDER:");
    // Each of the three letters is upper-cased here and judged in the final check: gender must be
    // M or F, handedness and legs any upper-case letter.
    p->Gender = char(std::toupper(static_cast<unsigned char>(in.Char())));
    in.Label("HANDEDNESS:");
    p->Handedness = char(std::toupper(static_cast<unsigned char>(in.Char())));
    in.Label("LEGS:");
    p->Legs = char(std::toupper(static_cast<unsigned char>(in.Char())));
    struct {
        const char* label;
        int16_t* field;
    } positions[] = {{"FADE X:", &p->FadeX},        {"FADE Y:", &p->FadeY},         {"GESTURE X:", &p->GestureX},
                     {"GESTURE Y:", &p->GestureY},  {"CHAIR X:", &p->ChairX},       {"CHAIR Y:", &p->ChairY},
                     {"CHAIR WIDTH:", &p->ChairWidth}, {"CHAIR HEIGHT:", &p->ChairHeight},
                     {"COMPUTER X:", &p->ComputerX}, {"COMPUTER Y:", &p->ComputerY}};
    // The ten coordinates are read in the table's order, each behind its own label.
    for (auto& pos : positions) {
        in.Label(pos.label);
        *pos.field = int16_t(in.Int());
    }
    bool countsOk = true;
    TClipRange* greetings[4] = {&p->MorningGreeting, &p->AfternoonGreeting, &p->EveningGreeting,
                                &p->StressedGreeting};
    const char* greetingLabels[4] = {"MORNING GREETING:", "AFTERNOON GREETING:", "EVENING GREETING:",
                                     "STRESSED GREETING:"};
    for (int i = 0; i < 4; i++) {
        in.Label(greetingLabels[i]);
        long first = in.Int(), count = in.Int();
        // The stressed pair may be missing: first -1.
        if (i == 3 && first == -1) count = 0;
        else if (!InRange(first, 0, 255) || !InRange(count, 1, 255) || first + count - 1 > 255) countsOk = false;
        *greetings[i] = Range(first, count);
    }
    in.Label("DIALOG MATRIX:");
    for (TClipRange& r : p->DialogMatrix) {
        long first, count;
        in.Pair(&first, &count);
        // The dialog matrix is read as "(first, count)" pairs under the same byte rules as the
        // greetings, one pair per entry.
        if (!InRange(first, 0, 255) || !InRange(count, 1, 255) || first + count - 1 > 255) countsOk = false;
        r = Range(first, count);
    }
    in.Label("NUM NUKE RESPONSES:");
    long nukes = in.Int();
    if (!InRange(nukes, 1, 255)) countsOk = false;
    p->NumNukeResponses = uint8_t(nukes);
    in.Label("GESTURE MATRIX:");
    for (TClipRange& r : p->GestureMatrix) {
        long first, count;
        in.Pair(&first, &count);
        // Gesture ranges count pools from 1: first 1..ADV_GESTURE_POOLS, and the last pool, first
        // + count - 1, no further than ADV_GESTURE_POOLS.
        if (!InRange(first, 1, ADV_GESTURE_POOLS) || !InRange(count, 1, ADV_GESTURE_POOLS) ||
            first + count - 1 > ADV_GESTURE_POOLS)
            countsOk = false;
        r = Range(first, count);
    }
    in.Label("NUM ROOM CLUES:");
    long roomClues = in.Int();
    if (!InRange(roomClues, 0, 255)) countsOk = false;
    p->NumRoomClues = uint8_t(roomClues);
    in.Label("DOSSIER CLUE INDEX TABLE:");
    long dossier = in.Int();
    if (!InRange(dossier, 0, ADV_DOSSIER_CLUES)) countsOk = false;
    // The count is clamped even when refused, so the loop below never writes past Entries. Loading
    // then ends at the final check.
    p->DossierClues.Count = uint8_t(std::clamp(dossier, 0L, long(ADV_DOSSIER_CLUES)));
    // The loop stops once the scan fails. Entries past the count keep the zeros of the
    // value-initialised profile.
    for (int i = 0; in.ok && i < p->DossierClues.Count; i++) {
        long first, count;
        in.Pair(&first, &count);
        if (!InRange(first, 1, 255) || !InRange(count, 1, 255)) countsOk = false;
        p->DossierClues.Entries[i] = Range(first, count);
    }
    in.Label("FILE ID:");
    std::string code = in.Word();
    // The code names the advisor's folder and files: letters and digits only,
    // and the profile must be the pool character it says it is.
    if (!in.ok || !countsOk || !AdvisorCodeIsSafe(code.c_str()) || !InRange(id, 0, ADVISOR_POOL_SIZE - 1) ||
        strcasecmp(code.c_str(), ADV_Pool[id].FileCode) != 0 || (p->Gender != 'M' && p->Gender != 'F') ||
        !std::isupper(static_cast<unsigned char>(p->Handedness)) ||
        !std::isupper(static_cast<unsigned char>(p->Legs)))
        OopsExit("ADVISOR2:LOADADVISOR(0)");
    // FileID is copied only after the code has proved to be three safe characters.
    std::snprintf(p->FileID, sizeof p->FileID, "%s", code.c_str());

    p->GesturesLoaded = 0;
    // The gestures are loaded from the advisor's files once GesturesLoaded has been cleared.
    LoadAdvisorGestures(p);

    char passPath[80];
    AdvisorTextPath(passPath, sizeof passPath, "pass", p->FileID);
    // A missing or unfit password file is fatal inside BuildPasswordList. The index that comes
    // back marks the real password among ADV_PASSWORDS.
    p->RealPasswordIndex = BuildPasswordList(passPath, p->Passwords, ADV_PASSWORDS);
    p->FirewallBreached = 0;
    std::memset(p->RoomProbes, 0, sizeof p->RoomProbes);

    PrepareCallButton(p, slot, ADVCOND_IN_OFFICE);
    // The pool entry is marked as taken, so ChooseCabinet and ReplaceAdvisor no longer offer this
    // character.
    ADV_Pool[p->ID].State = ADVPOOL_IN_CABINET;
    return p;
}

int AddAdvisorBias(TAdvisorProfile* p, int8_t a, int8_t b, int8_t c, int8_t d)
{
    // The new bias becomes the head of the list. On allocation failure the list is unchanged and 0
    // is returned.
    TAdvisorBias* n = new (std::nothrow) TAdvisorBias{{a, b, c, d}, p->Biases};
    if (!n) return 0;
    p->Biases = n;
    return 1;
}

void FreeAdvisor(TAdvisorProfile* p)
{
    // A profile that IsHeldPost reports is not freed.
    if (!p || IsHeldPost(p)) return;
    // The names come from strdup or malloc, so free releases them. Null names pass through free
    // harmlessly.
    std::free(p->Title);
    std::free(p->FirstName);
    std::free(p->LastName);
    // Each list is walked with its next link saved first, because delete ends the node.
    for (TAdvisorBias* b = p->Biases; b;) {
        TAdvisorBias* next = b->Next;
        delete b;
        b = next;
    }
    for (TAgendaItem* a = p->Agenda; a;) {
        TAgendaItem* next = a->Next;
        delete a;
        a = next;
    }
    for (TRecommendation* r = p->Recommendations; r;) {
        TRecommendation* next = r->Next;
        delete r;
        r = next;
    }
    for (TGesturePool*& pool : p->GesturePools) {
        FreeGesturePool(pool);
        pool = nullptr;
    }
    // The slot's links go with the profile, even when a successor already
    // holds the slot: they point into the recommendations freed above.
    FreeRecommendationLinks(p->CabPos);
    // The profile is dropped from the screen's records before its memory goes.
    ForgetAdvisorOnScreen(p);
    delete p;
}

// ---- passwords, clues, dossier --------------------------------------------------------

uint8_t BuildPasswordList(const char* path, char (*out)[ADV_PASSWORD_BYTES], int n)
{
    std::string text;
    if (!ReadTextFile(path, &text)) OopsExit("INTRUDE:BUILDPASSWORDLIST(0)");
    std::vector<std::string> lines = SplitLines(text);
    long real = 0, decoys = 0;
    // A first line that does not hold two numbers becomes -1 and -1, which the check below
    // refuses.
    if (lines.empty() || std::sscanf(lines[0].c_str(), "%ld %ld", &real, &decoys) != 2) real = decoys = -1;
    // Every draw below needs a real password and a decoy for each other
    // candidate; a file without them cannot make a list.
    if (real < 1 || decoys < n - 1 || real + decoys > 255 || lines.size() < size_t(1 + real + decoys))
        OopsExit("INTRUDE:BUILDPASSWORDLIST(0)");
    std::vector<std::string> words(size_t(real + decoys));
    for (size_t i = 0; i < words.size(); i++) words[i] = lines[1 + i].substr(0, ADV_PASSWORD_CHARS);

    // Every slot is zeroed first, so each one ends terminated even when a word fills it.
    for (int i = 0; i < n; i++) std::memset(out[i], 0, ADV_PASSWORD_BYTES);
    // Slot p takes a real word drawn from the first real lines. The other slots get decoys.
    int16_t p = RandomRange(0, int16_t(n - 1));
    int16_t r = RandomRange(0, int16_t(real - 1));
    std::snprintf(out[p], ADV_PASSWORD_BYTES, "%s", words[size_t(r)].c_str());
    std::vector<bool> used(size_t(decoys), false);
    int placed = 0;
    for (int i = 0; i < n; i++) {
        if (i == p) continue;
        // k is drawn from 0 to the number of unused decoys minus one, and the k-th unused decoy is
        // taken, so no decoy appears twice. With 6 decoys, the first decoy slot draws from 0..5,
        // the next from 0..4, and so on.
        int16_t k = RandomRange(0, int16_t(decoys - (placed + 1)));
        for (long d = 0; d < decoys; d++) {
            if (used[size_t(d)]) continue;
            if (k-- == 0) {
                used[size_t(d)] = true;
                std::snprintf(out[i], ADV_PASSWORD_BYTES, "%s", words[size_t(real + d)].c_str());
                break;
            }
        }
        placed++;
    }
    return uint8_t(p);
}

static void CopyClue(const std::string& s, char* out)
{
    // The clue is cut to ADV_CLUE_BYTES - 1 characters and always terminated.
    std::snprintf(out, ADV_CLUE_BYTES, "%s", s.c_str());
}

void PullRoomClue(const TAdvisorProfile* profile, int16_t k, uint8_t fromRooms, char* out)
{
    // The result starts empty, so a negative k, a file that does not open or a line past the end
    // leaves it empty.
    out[0] = 0;
    char path[80];
    AdvisorTextPath(path, sizeof path, "clue", profile->FileID);
    std::string text;
    if (k < 0 || !ReadTextFile(path, &text)) return;
    std::vector<std::string> lines = SplitLines(text);
    // The first line is skipped, and the room clues come before the others. With four room clues
    // and k = 2, a room clue is lines[3], while another clue is lines[7].
    size_t at = 1 + size_t(k) + (fromRooms ? 0 : profile->NumRoomClues);
    if (at < lines.size()) CopyClue(lines[at].substr(0, ADV_CLUE_LINE_CHARS), out);
}

void PullDossierClue(const TAdvisorProfile* profile, int16_t k, char* out)
{
    out[0] = 0;
    // A clue index outside the entry count gives an empty clue.
    if (k < 0 || k >= profile->DossierClues.Count) return;
    char path[80];
    AdvisorTextPath(path, sizeof path, "doss", profile->FileID);
    std::string text;
    if (!ReadTextFile(path, &text)) return;
    std::vector<std::string> lines = SplitLines(text);
    const TClipRange& e = profile->DossierClues.Entries[k];
    std::string clue;
    // Each line is cut to ADV_DOSSIER_LINE_CHARS and loses its leading blanks and tabs. A line
    // past the end of the file adds an empty line. Entry {3, 2} joins lines[3] and lines[4] with a
    // line feed.
    for (int i = 0; i < e.Count; i++) {
        size_t at = size_t(e.First) + size_t(i); // lines count from 1 after the first one
        std::string line = at < lines.size() ? lines[at].substr(0, ADV_DOSSIER_LINE_CHARS) : std::string();
        size_t b = line.find_first_not_of(" \t");
        clue += b == std::string::npos ? std::string() : line.substr(b);
        clue += '\n';
    }
    // The joining line feed after the last line is dropped.
    if (!clue.empty()) clue.pop_back();
    // The clue must stay below 1000 characters: a longer one is cut there.
    CopyClue(clue, out);
}

// ---- the stored profile -------------------------------------------------------------------

namespace {
// Every value is written low byte first, whatever the platform's own order: 0x1234 goes out as 34
// 12.
void Put8(FILE* f, uint8_t v) { std::fputc(v, f); }
void Put16(FILE* f, int16_t v)
{
    uint8_t b[2] = {uint8_t(v), uint8_t(uint16_t(v) >> 8)};
    std::fwrite(b, 1, 2, f);
}
void Put32(FILE* f, uint32_t v)
{
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
// The float's raw bit pattern, which TStoredReader::F turns back into a float.
void PutF(FILE* f, float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    Put32(f, u);
}
// A length byte, at most 255, then the characters with no terminator. A null name and an empty one
// both store length 0 and read back as null.
void PutName(FILE* f, const char* s)
{
    size_t n = s ? std::min<size_t>(std::strlen(s), 255) : 0;
    Put8(f, uint8_t(n));
    if (n) std::fwrite(s, 1, n, f);
}
void PutRange(FILE* f, const TClipRange& r)
{
    Put8(f, r.First);
    Put8(f, r.Count);
}

// Reads the stored form; any short read or impossible value is fatal, or,
// for a reader that only checks, marks the file broken (what it reads then
// is zeros).
struct TStoredReader {
    // Fatal is true unless a checking reader clears it.
    FILE* f;
    bool Fatal = true;
    bool Broken = false;
    void Fail()
    {
        if (Fatal) OopsExit("ADVISOR2:READADVISOR(-1)");
        Broken = true;
    }
    void Bytes(void* out, size_t n)
    {
        if (!n) return;
        // Once the file is broken nothing more is read: every later read yields zeros without
        // moving in the file.
        if (Broken || std::fread(out, 1, n, f) != n) {
            std::memset(out, 0, n);
            Fail();
        }
    }
    uint8_t U8()
    {
        uint8_t b;
        Bytes(&b, 1);
        return b;
    }
    int16_t I16()
    {
        uint8_t b[2];
        Bytes(b, 2);
        // The int16_t cast restores the sign: bytes FF FF read back as -1.
        return int16_t(b[0] | (b[1] << 8));
    }
    uint32_t U32()
    {
        uint8_t b[4];
        Bytes(b, 4);
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    float F()
    {
        uint32_t u = U32();
        float v;
        std::memcpy(&v, &u, 4);
        // A non-finite float counts as a broken file.
        if (!std::isfinite(v)) Fail();
        return v;
    }
    char* Name(const char* marker)
    {
        // Length 0 gives null without allocating.
        uint8_t n = U8();
        if (!n) return nullptr;
        char* s = static_cast<char*>(std::malloc(size_t(n) + 1));
        if (!s) OopsExit(marker);
        Bytes(s, n);
        // As a profile's: the full name must fit its buffers.
        s[std::min<int>(n, ADV_NAME_CHARS)] = 0;
        return s;
    }
    TClipRange Range()
    {
        // The first byte is read before the count, the order PutRange writes them.
        uint8_t first = U8();
        return TClipRange{first, U8()};
    }
};
} // namespace

void SaveAdvisor(FILE* f, const TAdvisorProfile* p)
{
    // Every field below must be written in exactly the order, and at the width, that ParseAdvisor
    // reads it. A change on one side needs the same change on the other.
    Put8(f, STORED_PROFILE_MARK);
    PutName(f, p->Title);
    PutName(f, p->FirstName);
    PutName(f, p->LastName);
    Put8(f, uint8_t(p->CabPos));
    Put8(f, uint8_t(p->ID));
    for (float v : {p->Ethic, p->Ambition, p->Hawkishness, p->Ego, p->StartEthic, p->StartAmbition, p->Influence,
                    p->Leadership, p->Popularity, p->CurrentPower})
        PutF(f, v);
    for (int8_t v : {p->CabinetRank, p->MoodMax, p->Mood, p->Streak, p->Condition}) Put8(f, uint8_t(v));
    for (float v : p->Review) PutF(f, v);
    for (int8_t v : {p->StartRank, p->ExpectedRank, p->LastReviewRank}) Put8(f, uint8_t(v));
    Put32(f, p->NextReviewTime);
    Put32(f, p->LastReviewTime);
    // The current item is stored as its place in the agenda. It is -1 when there is none or when
    // it lies beyond the first 255 items, which are all the list stores.
    int16_t current = -1, at = 0;
    for (const TAgendaItem* a = p->Agenda; a && at < 255; a = a->Next, at++)
        if (a == p->CurrentItem) {
            current = at;
            break;
        }
    Put16(f, current);
    for (int16_t k : p->RecentKeys) Put16(f, k);

    std::vector<const TAdvisorBias*> biases;
    // Each list stores at most its first 255 entries, behind a count byte.
    for (const TAdvisorBias* b = p->Biases; b && biases.size() < 255; b = b->Next) biases.push_back(b);
    Put8(f, uint8_t(biases.size()));
    for (const TAdvisorBias* b : biases) {
        for (int8_t v : b->Values) Put8(f, uint8_t(v));
        // Each bias, agenda item and recommendation is followed by a zero word where the link
        // would be. The reader skips it and rebuilds the links by order.
        Put32(f, 0); // the link
    }
    std::vector<const TAgendaItem*> agenda;
    for (const TAgendaItem* a = p->Agenda; a && agenda.size() < 255; a = a->Next) agenda.push_back(a);
    Put8(f, uint8_t(agenda.size()));
    for (const TAgendaItem* a : agenda) {
        Put8(f, a->Kind);
        Put8(f, a->State);
        Put32(f, a->RaisedTime);
        Put32(f, a->DueTime);
        Put8(f, a->TimesRaised);
        Put16(f, a->Country);
        Put32(f, uint32_t(a->Value1));
        Put32(f, uint32_t(a->Value2));
        Put8(f, a->Urgency);
        for (float v : {a->Ego, a->Influence, a->Leadership, a->Popularity}) PutF(f, v);
        Put32(f, 0);
    }
    std::vector<const TRecommendation*> recs;
    for (const TRecommendation* r = p->Recommendations; r && recs.size() < 255; r = r->Next) recs.push_back(r);
    Put8(f, uint8_t(recs.size()));
    for (const TRecommendation* r : recs) {
        for (uint8_t v : {r->State, r->Country, r->ActionCode, r->Key, r->Limit}) Put8(f, v);
        Put32(f, r->GivenTime);
        Put32(f, r->Deadline);
        Put8(f, r->TimesReraised);
        for (float v : {r->Ego, r->Ambition, r->Influence, r->Leadership, r->Popularity}) PutF(f, v);
        Put32(f, 0);
    }
    for (const TAdvisorConcern& c : p->Concerns)
        for (uint8_t v : {c.Country, c.Kind, c.Urgency, c.Weight, c.TimesRaised}) Put8(f, v);
    std::fwrite(p->CountryMarks, 1, ADV_COUNTRY_MARKS, f);
    Put32(f, p->LastIntrusion);
    for (char v : {p->Gender, p->Handedness, p->Legs}) Put8(f, uint8_t(v));
    for (int16_t v : {p->FadeX, p->FadeY, p->GestureX, p->GestureY, p->ChairX, p->ChairY, p->ChairWidth,
                      p->ChairHeight, p->ComputerX, p->ComputerY})
        Put16(f, v);
    Put8(f, p->GesturesLoaded);
    if (p->GesturesLoaded)
        for (const TGesturePool* pool : p->GesturePools) {
            // The counts go out in the order first, third, second, as ParseAdvisor reads them. A
            // missing pool stores three zeros and no scripts.
            Put32(f, uint32_t(pool ? pool->FirstCount : 0));
            Put32(f, uint32_t(pool ? pool->ThirdCount : 0));
            Put32(f, uint32_t(pool ? pool->SecondCount : 0));
            const int n = pool ? pool->FirstCount + pool->SecondCount + pool->ThirdCount : 0;
            // The scripts are numbered across all three counts: 0 to total - 1.
            for (int i = 0; i < n; i++) PutName(f, pool->Scripts[i]);
        }
    for (const TClipRange& r : p->DialogMatrix) PutRange(f, r);
    for (const TClipRange& r : p->GestureMatrix) PutRange(f, r);
    for (const TClipRange* r : {&p->MorningGreeting, &p->AfternoonGreeting, &p->EveningGreeting, &p->StressedGreeting})
        PutRange(f, *r);
    Put8(f, p->NumNukeResponses);
    Put8(f, p->NumRoomClues);
    Put8(f, p->DossierClues.Count);
    for (const TClipRange& r : p->DossierClues.Entries) PutRange(f, r);
    Put8(f, p->RealPasswordIndex);
    std::fwrite(p->Passwords, 1, sizeof p->Passwords, f);
    Put8(f, p->FirewallBreached);
    std::fwrite(p->RoomProbes, 1, sizeof p->RoomProbes, f);
    // All of FileID's bytes go out, whatever follows the terminator. The reader re-terminates at
    // index 3.
    std::fwrite(p->FileID, 1, sizeof p->FileID, f);
}

// A profile read only to be checked holds no post: freeing it leaves the
// post's links to the advice given alone.
static void FreeUnseatedAdvisor(TAdvisorProfile* p)
{
    if (!p) return;
    // With CabPos -1, FreeAdvisor's call to FreeRecommendationLinks is given no slot.
    p->CabPos = -1;
    FreeAdvisor(p);
}

// One profile of the stored form, without the call button of its post; null
// when the reader found the file broken.
static TAdvisorProfile* ParseAdvisor(TStoredReader& in)
{
    // The marker byte comes first. A reader already broken gives null before anything is
    // allocated.
    if (in.U8() != STORED_PROFILE_MARK) in.Fail();
    if (in.Broken) return nullptr;
    TAdvisorProfile* p = new (std::nothrow) TAdvisorProfile{};
    if (!p) OopsExit("ADVISOR2:READADVISOR(0)");
    // Marks the file broken, or ends the game for a fatal reader, then frees the half-built
    // profile. All it holds so far is reachable from p.
    auto broken = [&]() -> TAdvisorProfile* {
        in.Fail();
        FreeUnseatedAdvisor(p);
        return nullptr;
    };
    p->Title = in.Name("ADVISOR2:READADVISOR(1)");
    p->FirstName = in.Name("ADVISOR2:READADVISOR(2)");
    p->LastName = in.Name("ADVISOR2:READADVISOR(3)");
    p->CabPos = int8_t(in.U8());
    p->ID = int8_t(in.U8());
    // The slot and the character index the tables: out of range is a broken file.
    if (p->CabPos < 0 || p->CabPos >= CABINET_POSTS || p->ID < 0 || p->ID >= ADVISOR_POOL_SIZE) return broken();
    for (float* v : {&p->Ethic, &p->Ambition, &p->Hawkishness, &p->Ego, &p->StartEthic, &p->StartAmbition,
                     &p->Influence, &p->Leadership, &p->Popularity, &p->CurrentPower})
        *v = in.F();
    // Ranks, mood and condition are stored as bytes and read back as signed, so a stored 255 reads
    // as -1 and fails below.
    for (int8_t* v : {&p->CabinetRank, &p->MoodMax, &p->Mood, &p->Streak, &p->Condition}) *v = int8_t(in.U8());
    // A post held before any cabinet was chosen stores rank and mood 0.
    if (p->MoodMax < 0 || p->Condition < 0 || p->CabinetRank < 0 || p->CabinetRank > CABINET_POSTS) return broken();
    for (float& v : p->Review) v = in.F();
    for (int8_t* v : {&p->StartRank, &p->ExpectedRank, &p->LastReviewRank}) *v = int8_t(in.U8());
    p->NextReviewTime = in.U32();
    p->LastReviewTime = in.U32();
    // CurrentItem is found by position as the agenda is rebuilt. A stored -1, or a place past the
    // list, leaves it null.
    p->CurrentItem = nullptr;
    const int16_t current = in.I16();
    for (int16_t& k : p->RecentKeys) k = in.I16();

    const uint8_t biases = in.U8();
    // Items are linked at the tail, so each list keeps the stored order.
    TAdvisorBias** biasTail = &p->Biases;
    for (int i = 0; i < biases; i++) {
        TAdvisorBias* b = new (std::nothrow) TAdvisorBias{};
        if (!b) OopsExit("ADVISOR2:READADVISOR(4)");
        for (int8_t& v : b->Values) v = int8_t(in.U8());
        // The stored link word is skipped.
        in.U32();
        *biasTail = b;
        biasTail = &b->Next;
    }
    const uint8_t agenda = in.U8();
    TAgendaItem** agendaTail = &p->Agenda;
    for (int i = 0; i < agenda; i++) {
        TAgendaItem* a = new (std::nothrow) TAgendaItem{};
        if (!a) OopsExit("ADVISOR2:READADVISOR(5)");
        a->Kind = in.U8();
        a->State = in.U8();
        a->RaisedTime = in.U32();
        a->DueTime = in.U32();
        a->TimesRaised = in.U8();
        a->Country = in.I16();
        a->Value1 = int32_t(in.U32());
        a->Value2 = int32_t(in.U32());
        a->Urgency = in.U8();
        for (float* v : {&a->Ego, &a->Influence, &a->Leadership, &a->Popularity}) *v = in.F();
        in.U32();
        *agendaTail = a;
        agendaTail = &a->Next;
        if (i == current) p->CurrentItem = a;
    }
    const uint8_t recs = in.U8();
    TRecommendation** recTail = &p->Recommendations;
    for (int i = 0; i < recs; i++) {
        TRecommendation* r = new (std::nothrow) TRecommendation{};
        if (!r) OopsExit("ADVISOR2:READADVISOR(6)");
        for (uint8_t* v : {&r->State, &r->Country, &r->ActionCode, &r->Key, &r->Limit}) *v = in.U8();
        r->GivenTime = in.U32();
        r->Deadline = in.U32();
        r->TimesReraised = in.U8();
        for (float* v : {&r->Ego, &r->Ambition, &r->Influence, &r->Leadership, &r->Popularity}) *v = in.F();
        in.U32();
        *recTail = r;
        recTail = &r->Next;
    }
    for (TAdvisorConcern& c : p->Concerns)
        for (uint8_t* v : {&c.Country, &c.Kind, &c.Urgency, &c.Weight, &c.TimesRaised}) *v = in.U8();
    in.Bytes(p->CountryMarks, ADV_COUNTRY_MARKS);
    p->LastIntrusion = in.U32();
    for (char* v : {&p->Gender, &p->Handedness, &p->Legs}) *v = char(in.U8());
    for (int16_t* v : {&p->FadeX, &p->FadeY, &p->GestureX, &p->GestureY, &p->ChairX, &p->ChairY, &p->ChairWidth,
                       &p->ChairHeight, &p->ComputerX, &p->ComputerY})
        *v = in.I16();
    p->GesturesLoaded = in.U8();
    if (p->GesturesLoaded) {
        for (TGesturePool*& pool : p->GesturePools) {
            // The pool is attached to the profile before its counts are checked, so broken() frees
            // it along with the rest.
            pool = new (std::nothrow) TGesturePool{};
            if (!pool) OopsExit("ADVISOR2:READADVISOR(6.5)");
            pool->FirstCount = int32_t(in.U32());
            pool->ThirdCount = int32_t(in.U32());
            pool->SecondCount = int32_t(in.U32());
            // Three sizes from the file index fifty scripts: each within 0..50
            // and together no more.
            const int32_t sizes[3] = {pool->FirstCount, pool->ThirdCount, pool->SecondCount};
            int32_t total = 0;
            for (int32_t s : sizes) {
                if (s < 0 || s > GESTURE_POOL_SCRIPTS) return broken();
                total += s;
            }
            if (total > GESTURE_POOL_SCRIPTS) return broken();
            for (int i = 0; i < total; i++) {
                pool->Scripts[i] = in.Name("ADVISOR2:READADVISOR(7)");
                // A script longer than GESTURE_SCRIPT_CODES marks the file broken.
                if (pool->Scripts[i] && std::strlen(pool->Scripts[i]) > size_t(GESTURE_SCRIPT_CODES)) return broken();
            }
        }
        // Any nonzero stored flag is kept as 1.
        p->GesturesLoaded = 1;
    }
    for (TClipRange& r : p->DialogMatrix) r = in.Range();
    for (TClipRange& r : p->GestureMatrix) {
        r = in.Range();
        // The sum is done in int, so a range cannot wrap at a byte. First 4 with count 3 needs at
        // least 6 pools.
        if (r.First + r.Count - 1 > ADV_GESTURE_POOLS) return broken();
    }
    for (TClipRange* r : {&p->MorningGreeting, &p->AfternoonGreeting, &p->EveningGreeting, &p->StressedGreeting})
        *r = in.Range();
    p->NumNukeResponses = in.U8();
    p->NumRoomClues = in.U8();
    p->DossierClues.Count = in.U8();
    if (p->DossierClues.Count > ADV_DOSSIER_CLUES) return broken();
    // All entries are read whatever the count, matching SaveAdvisor, which writes them all.
    for (TClipRange& r : p->DossierClues.Entries) r = in.Range();
    p->RealPasswordIndex = in.U8();
    if (p->RealPasswordIndex >= ADV_PASSWORDS) return broken();
    in.Bytes(p->Passwords, sizeof p->Passwords);
    // Each password is forced to end within its bytes, whatever the file held.
    for (auto& pw : p->Passwords) pw[ADV_PASSWORD_BYTES - 1] = 0;
    p->FirewallBreached = in.U8();
    in.Bytes(p->RoomProbes, sizeof p->RoomProbes);
    in.Bytes(p->FileID, sizeof p->FileID);
    p->FileID[3] = 0;
    // The code names folders and files: a safe one, or none for a held post.
    if (p->FileID[0] && !AdvisorCodeIsSafe(p->FileID)) return broken();
    // Catches any short read after the last explicit check.
    if (in.Broken) return broken();
    // Visits is not stored, so each loaded profile starts with 0.
    p->Visits = 0;
    return p;
}

TAdvisorProfile* ReadAdvisor(FILE* f)
{
    // A fatal reader: any failure goes to OopsExit.
    TStoredReader in{f};
    TAdvisorProfile* p = ParseAdvisor(in);
    // The call button takes the stored condition, so a resigned or scandalous advisor keeps his
    // look.
    if (p) PrepareCallButton(p, p->CabPos, p->Condition);
    return p;
}

// ---- the cabinet ---------------------------------------------------------------------------

static void ProfilePath(char* out, size_t size, int poolIndex)
{
    // The profile file of the pool character, named by the pool's own code.
    AdvisorTextPath(out, size, "prof", ADV_Pool[poolIndex].FileCode);
}

void ChooseCabinet()
{
    // Each slot draws among the free pool characters of the slot's gender. The one taken is marked
    // at once, so no later slot can draw it.
    for (int slot = 0; slot < CABINET_POSTS; slot++) {
        const char g = CABINET_GENDERS[slot];
        int16_t free = 0;
        for (const TAdvisorPoolEntry& e : ADV_Pool)
            if (e.Gender == g && e.State == ADVPOOL_FREE) free++;
        // k is drawn from 0 to free - 1 and the k-th free character in pool order is taken. With
        // three free candidates and k = 1, the second one in pool order wins.
        int16_t k = RandomRange(0, int16_t(free - 1));
        for (int i = 0; i < ADVISOR_POOL_SIZE; i++) {
            TAdvisorPoolEntry& e = ADV_Pool[i];
            if (e.Gender != g || e.State != ADVPOOL_FREE) continue;
            if (k-- == 0) {
                e.State = ADVPOOL_IN_CABINET;
                ADV_CabinetPoolIndex[slot] = uint8_t(i);
                break;
            }
        }
    }
}

static TAdvisorProfile* LoadPoolCharacter(int poolIndex, int16_t slot)
{
    char path[80];
    ProfilePath(path, sizeof path, poolIndex);
    TAdvisorProfile* p = LoadAdvisor(path, slot, ADV_TEXT_PROFILE);
    // LoadAdvisor gives null only for a wrong kind, so with ADV_TEXT_PROFILE a null ends the game
    // with this message.
    if (!p) OopsExit("OOPS==>ADVISOR2(1): Not Enough RAM for TAdvisorProfile");
    return p;
}

void LoadCabinetProfiles()
{
    for (int slot = 0; slot < CABINET_POSTS; slot++) {
        // A stored index past the pool falls back to character 0.
        const int pool = ADV_CabinetPoolIndex[slot] < ADVISOR_POOL_SIZE ? ADV_CabinetPoolIndex[slot] : 0;
        TAdvisorProfile* p = LoadPoolCharacter(pool, int16_t(slot));
        // The new profile is loaded before the old one is freed.
        FreeAdvisor(ADV_Cabinet[slot]);
        ADV_Cabinet[slot] = p;
    }
    // Ranks come from the fresh powers. Each LastReviewRank then starts at that rank, before its
    // review begins.
    RankCabinet();
    for (TAdvisorProfile* p : ADV_Cabinet) {
        p->LastReviewRank = p->CabinetRank;
        StartAdvisorReview(p);
    }
    // No advice has been given by a new cabinet, so the index by country starts empty.
    ClearRecommendationIndex();
}

TAdvisorProfile* ReplaceAdvisor(int16_t slot)
{
    if (slot < 0 || slot >= CABINET_POSTS) slot = POST_ECONOMIC;
    const char g = CABINET_GENDERS[slot];
    std::vector<int> free;
    for (int i = 0; i < ADVISOR_POOL_SIZE; i++)
        if (ADV_Pool[i].Gender == g && ADV_Pool[i].State == ADVPOOL_FREE) free.push_back(i);
    // Null when no free character of the slot's gender is left. The cabinet is then unchanged.
    if (free.empty()) return nullptr;
    int16_t pick = RandomRange(0, int16_t(free.size() - 1));
    TAdvisorProfile* p = LoadPoolCharacter(free[size_t(pick)], slot);
    // The slot's old pointer is overwritten, not freed.
    ADV_Cabinet[slot] = p;
    RankCabinet();
    for (TAdvisorProfile* q : ADV_Cabinet) {
        q->LastReviewRank = q->CabinetRank;
        // Every member is re-ranked, but reviews start, and the newcomer's interrupt is scheduled,
        // only while ADV_Active is set.
        if (ADV_Active) StartAdvisorReview(q);
    }
    if (ADV_Active) ScheduleAdvisorInterrupt(p);
    // The button's saved background is dropped before its look changes.
    if (TPushButton* b = AdvisorCallButton(slot)) DropButtonSaveUnder(b);
    SetCallButtonLook(slot, ADVCOND_IN_OFFICE);
    return p;
}

void RankCabinet()
{
    TCountryKey rows[CABINET_POSTS];
    // The Country field carries the slot, so after sorting it names whose rank each row gives.
    for (int s = 0; s < CABINET_POSTS; s++) rows[s] = TCountryKey{s, ADV_Cabinet[s]->CurrentPower};
    SortCountryKeys(rows, CABINET_POSTS, 1);
    // The most powerful advisor gets rank 1. Powers 40, 70 and 55 in slots 0..2 rank slot 1 first,
    // slot 2 second and slot 0 third. Equal powers come out in an order std::sort leaves open.
    for (int i = 0; i < CABINET_POSTS; i++) ADV_Cabinet[rows[i].Country]->CabinetRank = int8_t(i + 1);
}

void SortCountryKeys(TCountryKey* rows, int count, int descending)
{
    // A null table or fewer than two rows is left as it is.
    if (!rows || count < 2) return;
    std::sort(rows, rows + count, [descending](const TCountryKey& a, const TCountryKey& b) {
        return descending ? a.Key > b.Key : a.Key < b.Key;
    });
}

std::string ScandalLine(int16_t n)
{
    std::string text;
    if (!ReadTextFile("scandal.txt", &text)) ExitProgram(169);
    std::vector<std::string> lines = SplitLines(text);
    // Lines count from 1, and a number outside the file gives an empty line.
    return n >= 1 && size_t(n) <= lines.size() ? lines[size_t(n) - 1] : std::string();
}

std::string DepartureText(TAdvisorProfile* p, int16_t reason)
{
    // Reason 3 gives a scandal line drawn from the first ten. Reason 2 gives the resignation
    // words, and any other reason the death words.
    if (reason == 3) return ScandalLine(RandomRange(1, 10));
    char name[160];
    FormatAdvisorName(p, name, 7);
    if (reason == 2)
        return std::string(name) + " has resigned due to an extreme policy disagreement with the current administration.";
    return std::string(name) + " has been killed.";
}

// The departure's text in the shared message window, five seconds.
static void ShowRemovalText(const char* text)
{
    char* lines[10];
    // The text is broken into at most 10 lines by FormatTextBox, with 292 as its width argument.
    int32_t n = FormatTextBox(text, lines, 10, 292);
    TWindow* w = VORTEX_NoticeWindow;
    if (w) {
        const int32_t oldW = w->Head.W, oldH = w->Head.H;
        // The window is sized to its lines: 3 lines make it 320 by 58. Its old size is restored
        // after closing.
        ResizeControl(&w->Head, 320, 10 * n + 28);
        ClearWindow(w, -1, -1);
        OpenWindow(w);
        HideCursor();
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
        for (int32_t i = 0; i < n; i++) WindowText(w, 14, 14 + 10 * i, lines[i], 20);
        ShowCursor();
        SetCursorShape(0);
        FadePaletteIn(SavedPalette, FadeSteps);
        WaitSeconds(5.0f);
        CloseWindow(w);
        ResizeControl(&w->Head, oldW, oldH);
    }
    // The lines are freed even when there is no notice window.
    FreeTextBoxLines(lines, 10);
}

void RemoveAdvisor(int16_t slot, int16_t reason, int16_t flags)
{
    if (slot < 0 || slot >= CABINET_POSTS) slot = POST_ECONOMIC;
    TAdvisorProfile* p = ADV_Cabinet[slot];
    // An advisor whose condition is already positive is left as he is.
    if (p->Condition > 0) return;
    const bool noScreen = flags & REMOVE_NO_SCREEN;
    // A flic that is playing is paused for the removal, and resumes at the end only if it was
    // playing.
    const bool flicWasPlaying = CurFlic && CurFlic->IsPlaying;
    if (CurFlic) CurFlic->IsPlaying = 0;
    if (!noScreen && !(flags & REMOVE_NO_PALETTE)) SavePalette();
    if (flags & (REMOVE_CINEMATIC | REMOVE_SHOW_TEXT)) FadePaletteOut(FadeSteps);
    HideCursor();
    TPushButton* button = AdvisorCallButton(slot);
    // The button is redrawn only when it exists, the flags allow it and the screen code is not
    // 601. A hidden button is not drawn either.
    const bool redraw = button && !(flags & REMOVE_NO_BUTTON) && GameState.ScreenCode != 601;
    if (redraw && GetControlState(&button->Head) != CS_HIDDEN) {
        // The old background is put back before the look changes, since the new look may be
        // smaller.
        RestoreUnderButton(button);
        DropButtonSaveUnder(button);
    }
    const int8_t look = reason == 2 ? ADVCOND_RESIGNED : reason == 3 ? ADVCOND_SCANDAL : ADVCOND_KILLED;
    SetCallButtonLook(slot, look);
    if (redraw && GetControlState(&button->Head) != CS_HIDDEN) DrawButton(button);
    // The whole 640 by 480 screen is saved so it can be put back after the film and the text.
    if (!noScreen) SaveScreenRect(nullptr, 0, 0, 639, 479);

    bool cinematic = false;
    if (flags & REMOVE_CINEMATIC) {
        const std::string path =
            AdvisorMediaPath(p->FileID, (std::string(p->FileID) + (reason == 2 ? "_acc.flc" : "_deat.flc")).c_str());
        const TFlicStreamSetting& s = GameConfig.FlicSettings[3];
        // Only a safe code is allowed to name a film to open. Without the film the cinematic is
        // skipped.
        TFlic* flic = AdvisorCodeIsSafe(p->FileID)
                          ? OpenFlic(path.c_str(), s.LoadMode, s.BufferBytes, s.Option * 0.25f)
                          : nullptr;
        if (flic) {
            cinematic = true;
            char sound[160];
            std::snprintf(sound, sizeof sound, "%svvdeath.cmp", GameConfig.SoundDir);
            TSampleHandle h;
            ClearSampleHandle(&h);
            LoadSample(&h, 1, sound, 0, 0, SF_FREESAMPLE | SF_FREEDATA);
            RewindFlic(flic);
            ShowFrameFadeIn(flic, FadeSteps);
            StartSample(&h);
            WaitSeconds(3.0f);
            // When the film does not play to its end, the sound is allowed to finish instead.
            if (!PlayFlicToEnd(flic)) WaitSample(&h, 1);
            StopSample(&h, 0);
            CloseFlic(flic);
        }
    }
    if (flags & REMOVE_SHOW_TEXT) {
        // The film's last frame is faded out before the text appears.
        if (cinematic) FadePaletteOut(FadeSteps);
        SetCursorShape(0);
        const std::string text = DepartureText(p, reason);
        if (VirtualHostOpen) CloseVortexHostPanel();
        ShowRemovalText(text.c_str());
    }
    // The condition changes only after the film and the text, so they still see the advisor as he
    // was.
    p->Condition = int8_t(reason);
    if (!noScreen) {
        FadePaletteOut(FadeSteps);
        RestoreScreenRect(nullptr, 0, 0, 639, 479);
        ShowCursor();
        if (!(flags & REMOVE_NO_PALETTE)) FadePaletteIn(SavedPalette, FadeSteps);
        if (CurFlic && flicWasPlaying) CurFlic->IsPlaying = 1;
    } else {
        FadePaletteOut(FadeSteps);
        ShowCursor();
    }
}

void ReviveAdvisor(int16_t slot)
{
    if (slot < 0 || slot >= CABINET_POSTS) slot = POST_ECONOMIC;
    ADV_Cabinet[slot]->Condition = ADVCOND_IN_OFFICE;
    // The button shows the advisor back in office at once (a reload would).
    SetCallButtonLook(slot, ADVCOND_IN_OFFICE);
}

void ReviveAdvisors()
{
    // Slot 0 is never revived here. Every other slot whose condition is at least ADVCOND_SCANDAL
    // returns to office.
    for (int16_t slot = 1; slot < CABINET_POSTS; slot++)
        if (ADV_Cabinet[slot]->Condition >= ADVCOND_SCANDAL) ReviveAdvisor(slot);
}

void SaveCabinet(FILE* f)
{
    // Active flag, six blink entries, six profiles, the pool entries, then the cabinet's pool
    // indices: the order ParseCabinet reads.
    Put8(f, ADV_Active);
    for (const TCallBlink& b : ADV_CallBlink) {
        Put16(f, b.BlinksLeft);
        Put16(f, b.LitTicks);
        Put16(f, b.DarkTicks);
        Put8(f, b.Lit);
        Put32(f, b.NextToggle);
        Put32(f, 0); // the button reference
    }
    for (const TAdvisorProfile* p : ADV_Cabinet) SaveAdvisor(f, p);
    for (const TAdvisorPoolEntry& e : ADV_Pool) {
        Put8(f, e.State);
        std::fwrite(e.FileCode, 1, 4, f);
        Put8(f, uint8_t(e.Gender));
    }
    std::fwrite(ADV_CabinetPoolIndex, 1, CABINET_POSTS, f);
}

namespace {
// A cabinet as advisors.x stores it, read whole before any of it is used.
struct TStoredCabinet {
    uint8_t Active = 0;
    TCallBlink Blinks[CABINET_POSTS] = {};
    TAdvisorProfile* Posts[CABINET_POSTS] = {};
    uint8_t PoolStates[ADVISOR_POOL_SIZE] = {};
    uint8_t Indices[CABINET_POSTS] = {};
    // Any profile still held here is freed without a post. LoadCabinet nulls each one it takes, so
    // only a broken or checked cabinet's profiles go.
    ~TStoredCabinet()
    {
        for (TAdvisorProfile* p : Posts) FreeUnseatedAdvisor(p);
    }
};

// False when the file is broken (a fatal reader ends the game instead).
bool ParseCabinet(TStoredReader& in, TStoredCabinet& c)
{
    c.Active = in.U8();
    for (TCallBlink& b : c.Blinks) {
        b.BlinksLeft = in.I16();
        b.LitTicks = in.I16();
        b.DarkTicks = in.I16();
        b.Lit = in.U8();
        b.NextToggle = in.U32();
        // The stored button reference is skipped.
        in.U32();
    }
    // Profiles are parsed until the file breaks. Each must name its own slot.
    for (int slot = 0; slot < CABINET_POSTS && !in.Broken; slot++) {
        c.Posts[slot] = ParseAdvisor(in);
        if (c.Posts[slot] && c.Posts[slot]->CabPos != slot) in.Fail();
    }
    for (int i = 0; i < ADVISOR_POOL_SIZE; i++) {
        c.PoolStates[i] = in.U8();
        char code[4];
        in.Bytes(code, 4);
        // The stored gender is read past. The pool's own gender is kept.
        in.U8(); // the gender, as the pool has it
        // The pool's codes are the game's own: a saved world may not change them.
        code[3] = 0;
        if (strcasecmp(code, ADV_Pool[i].FileCode) != 0) in.Fail();
    }
    in.Bytes(c.Indices, CABINET_POSTS);
    // Every stored cabinet index must point into the pool.
    for (uint8_t index : c.Indices)
        if (index >= ADVISOR_POOL_SIZE) in.Fail();
    return !in.Broken;
}
} // namespace

// The stored times of a profile: each on the game's scale (a held post's
// review and intrusion times may be unset, 0), none of a moment past after
// the saved clock, no due time before its raising (the re-raise carries the
// difference over as a span of time) and none after the queue's last time,
// where the times worked out ahead are held.
static bool StoredTimesHold(const TAdvisorProfile* p, uint32_t now)
{
    // A past time lies in GAME_EPOCH..now.
    auto past = [now](uint32_t t) { return t >= uint32_t(GAME_EPOCH) && t <= now; };
    // An ahead time lies from the given start to QUEUE_LAST_TIME. A due time equal to its raising
    // passes.
    auto ahead = [](uint32_t t, uint32_t from) { return t >= from && t <= QUEUE_LAST_TIME; };
    if ((p->LastReviewTime && !past(p->LastReviewTime)) || (p->LastIntrusion && !past(p->LastIntrusion)) ||
        (p->NextReviewTime && !ahead(p->NextReviewTime, uint32_t(GAME_EPOCH))))
        return false;
    // Every agenda item and recommendation must pass both tests, with no exception for zero.
    for (const TAgendaItem* a = p->Agenda; a; a = a->Next)
        if (!past(a->RaisedTime) || !ahead(a->DueTime, a->RaisedTime)) return false;
    for (const TRecommendation* r = p->Recommendations; r; r = r->Next)
        if (!past(r->GivenTime) || !ahead(r->Deadline, r->GivenTime)) return false;
    return true;
}

bool SavedCabinetReads(FILE* f, uint32_t now)
{
    TStoredReader in{f};
    // Checking only: a broken file returns false instead of ending the game.
    in.Fatal = false;
    TStoredCabinet c;
    if (!ParseCabinet(in, c)) return false;
    // When parsing succeeds, every post holds a profile, since ParseAdvisor gives null only for a
    // broken file. The checked profiles are freed when c goes.
    for (const TAdvisorProfile* p : c.Posts)
        if (!StoredTimesHold(p, now)) return false;
    return true;
}

void LoadCabinet(FILE* f)
{
    TStoredReader in{f};
    TStoredCabinet c;
    // The reader is fatal, so failures go to OopsExit and the result is not tested.
    ParseCabinet(in, c);
    ADV_Active = c.Active;
    for (int slot = 0; slot < CABINET_POSTS; slot++) {
        TCallBlink& b = ADV_CallBlink[slot];
        // Blink timing comes from the file, but BlinksLeft is cleared below, so no button starts
        // blinking.
        b.LitTicks = c.Blinks[slot].LitTicks;
        b.DarkTicks = c.Blinks[slot].DarkTicks;
        b.Lit = c.Blinks[slot].Lit;
        b.NextToggle = c.Blinks[slot].NextToggle;
        TAdvisorProfile* p = c.Posts[slot];
        // The profile is taken from the stored cabinet, so its destructor does not free it.
        c.Posts[slot] = nullptr;
        PrepareCallButton(p, int16_t(slot), p->Condition);
        FreeAdvisor(ADV_Cabinet[slot]);
        ADV_Cabinet[slot] = p;
    }
    for (int i = 0; i < ADVISOR_POOL_SIZE; i++) ADV_Pool[i].State = c.PoolStates[i];
    std::memcpy(ADV_CabinetPoolIndex, c.Indices, CABINET_POSTS);
    for (TCallBlink& b : ADV_CallBlink) b.BlinksLeft = 0;
    // The advice given before the save counts again: the index by country is
    // not stored, so it is built anew from the recommendations read back.
    ClearRecommendationIndex();
    for (TAdvisorProfile* p : ADV_Cabinet) {
        std::vector<TRecommendation*> recs;
        for (TRecommendation* r = p->Recommendations; r; r = r->Next) recs.push_back(r);
        // Each advisor's recommendations are indexed last to first, slot by slot.
        for (auto it = recs.rbegin(); it != recs.rend(); ++it) IndexRecommendation(p, *it);
    }
}
