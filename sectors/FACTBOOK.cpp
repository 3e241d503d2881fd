// The world factbook: entries and sections of the factbook files, the hard-data panel and the screen.
#include "sectors/FACTBOOK.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/INIT.h"
#include "engine/INTRFAC5.h"
#include "engine/READFLC.h"
#include "engine/TEXTBOX.h"
#include "engine/VEXILGUI.h"
#include "engine/gameconfig.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "sectors/hubcalls.h"
#include "sectors/sectorbar.h"
#include "sectors/sectorservices.h"
#include "shell/clock.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "shell/screenmedia.h"
#include "shell/sectorscreens.h"
#include "shell/voicequeue.h"

const TFactbookIndex FACTBOOK_Index[FACTBOOK_COUNTRIES] = {
#include "factbookindex.inc"
};

// A heading's first letter decides how GetFactbookSection ends it. Lowercase headings are
// sub-sections that run past "@m" markers whose fourth character is blank.
const char* const FACTBOOK_Headings[FACTBOOK_HEADINGS] = {
    "total area:", "land area:", "comparative area:", "Climate:", "Terrain:", "Natural resources:", "arable land:",
    "permanent crops:", "meadows and pastures:", "forest and woodland:", "Population:", "Environment:",
    "Birth rate:", "Death rate:", "Net migration rate:", "Infant mortality rate:", "Life expectancy at birth:",
    "Total fertility rate:", "Religions:", "Labor force:", "Independence:", "chancery:", "telephone:", "Flag:",
    "Exports:", "Imports:", "Industries:", "Agriculture:", "Illicit drugs:", "Highways:", "Telecommunications:"};

// Chosen by TFactbookIndex.File, 1 to 3, inside the data directory's cia folder.
const char* const FACTBOOK_Files[3] = {"a2f.txt", "g2n.txt", "o2z.txt"};

TTextPane* FACTBOOK_Pane = nullptr;
char* FACTBOOK_Text = nullptr;
TScrollBar* FACTBOOK_ScrollBar = nullptr;

namespace {
constexpr int SCREEN_INDEX = 3; // the factbook's place on the screen stack
// The fgets buffer holds 119 characters plus the terminator. Longer lines are read in pieces.
constexpr int LINE_CHARS = 119;
// The most characters a section returns. The buffer has one more, zeroed, as the terminator.
constexpr int SECTION_CHARS = 250;
// Records have a fixed size, so country n's record starts at n × 85.
constexpr int CIA_RECORD_BYTES = 85;

const char* const ETHIC_NAMES[7] = {"Non-Ranked", "Treacherous", "Corrupt", "Wary", "Cooperative", "Honest", "Selfless"};
const char* const AMBITION_NAMES[7] = {"Unknown", "Reserved", "Active", "Assertive", "Forceful", "Aggressive",
                                       "Ruthless"};
const char* const POLICE_NAMES[5] = {"Non-Ranked", "Free Society", "Mostly Free", "Restricted", "Closed"};

// The name of a figure by its value plus 0.5, truncated; a value outside the
// table (or not a number) takes the table's "not ranked" name.
const char* NameOf(const char* const* names, int count, double v)
{
    // For example, 2.4 becomes 2.9 and then index 2. A value of 6.6 fails the test and takes
    // names[0]. NaN fails both comparisons.
    if (!(v > -0.5 && v < count - 0.5)) return names[0];
    return names[int(v + 0.5)];
}

void Label(int x, int y, const char* text, int colour, int h)
{
    // h is the horizontal alignment. Text always hangs from its top at y.
    MW_SetTextAlign(h, MW_ALIGN_TOP);
    MW_PenColor(colour);
    MW_MoveTo(x, y);
    MW_DrawString(text);
}

bool ReadCiaRecord(int16_t country, uint8_t* rec)
{
    FILE* f = Dos_fopen(GAME_DataFileNames[GDF_CIADATA], "rb");
    if (!f) return false;
    bool ok = std::fseek(f, long(CIA_RECORD_BYTES) * country, SEEK_SET) == 0 &&
              std::fread(rec, 1, CIA_RECORD_BYTES, f) == size_t(CIA_RECORD_BYTES);
    std::fclose(f);
    return ok;
}

template <typename T> T At(const uint8_t* rec, int offset)
{
    T v;
    // Fields sit at odd offsets such as 73 and 81, so they are copied out rather than read through
    // a cast. The host's byte order applies.
    std::memcpy(&v, rec + offset, sizeof v);
    return v;
}

// The pane lines that open a section: the headings' colour code (Y).
bool OpensSection(int32_t line)
{
    return FACTBOOK_Pane && line >= 0 && line < FACTBOOK_Pane->LineCount &&
           FACTBOOK_Pane->Lines[line].Start && FACTBOOK_Pane->Lines[line].Colour == 4;
}

void ShowPaneFrom(int32_t first)
{
    TTextPane* p = FACTBOOK_Pane;
    const int32_t last = p->LineCount - p->VisibleLines;
    if (first > last) first = last;
    if (first < 0) first = 0;
    p->FirstVisible = first;
    p->LastVisible = std::min(first + p->VisibleLines, p->LineCount) - 1;
    DrawTextPane(p, 255);
}
} // namespace

const char* FactbookEthicName(double v) { return NameOf(ETHIC_NAMES, 7, v); }
const char* FactbookAmbitionName(double v) { return NameOf(AMBITION_NAMES, 7, v); }
const char* FactbookPoliceName(double v) { return NameOf(POLICE_NAMES, 5, v); }

void CopyTrimmed(char* destination, const char* text)
{
    // Only trailing spaces are dropped. destination must hold the whole text plus one byte.
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') --n;
    std::memcpy(destination, text, n);
    destination[n] = 0;
}

char* LoadFactbookEntry(int16_t country)
{
    if (country < 0 || country >= FACTBOOK_COUNTRIES) return nullptr;
    const TFactbookIndex& e = FACTBOOK_Index[country];
    // First and Last are 1-based line numbers in the chosen file. The file is read from its start,
    // counting lines, up to Last.
    const int32_t lines = e.Last - e.First + 1;
    if (e.File < 1 || e.File > 3 || e.First < 1 || lines < 1) return nullptr;
    // Each line takes at most 120 bytes with its newline. The extra zeroed byte from calloc
    // terminates the text.
    const size_t capacity = size_t(lines) * (LINE_CHARS + 1);
    char* text = static_cast<char*>(std::calloc(capacity + 1, 1));
    if (!text) OopsExit("OOPS - CIA FactBook: Not enough RAM for CIA file.");
    char path[200];
    std::snprintf(path, sizeof path, "%scia\\%s", GameConfig.DataDir, FACTBOOK_Files[e.File - 1]);
    FILE* f = Dos_fopen(path, "rt");
    if (!f) {
        char message[260];
        std::snprintf(message, sizeof message, "OOPS - CIA FactBook: Can't open input file %s.", path);
        std::free(text);
        OopsExit(message);
    }
    char line[LINE_CHARS + 1];
    size_t used = 0;
    for (int32_t n = 1; n <= e.Last && std::fgets(line, sizeof line, f); ++n) {
        const size_t len = std::strlen(line);
        // A line longer than the buffer continues in the next read: it is
        // the same line of the file.
        if (len > 0 && line[len - 1] != '\n' && !std::feof(f)) --n;
        if (n < e.First) continue;
        // The copy stops rather than overflow, so an oversized entry is cut short.
        if (used + len > capacity) break;
        std::memcpy(text + used, line, len);
        used += len;
    }
    std::fclose(f);
    return text;
}

char* GetFactbookSection(const char* entry, int16_t k)
{
    if (!entry || k < 0 || k >= FACTBOOK_HEADINGS) return nullptr;
    const char* heading = FACTBOOK_Headings[k];
    // Only the first occurrence of the heading text counts. The rest of the heading's line is
    // skipped, then blank lines and whole "@m" lines, until the body starts.
    const char* p = std::strstr(entry, heading);
    if (!p) return nullptr;
    p = std::strchr(p, '\n');
    if (!p) return nullptr;
    const char* s = p + 1;
    char* out = static_cast<char*>(std::calloc(SECTION_CHARS + 1, 1));
    if (!out) return nullptr;
    for (;;) {
        while (*s == '\n' || *s == '\r' || *s == ' ') ++s;
        if (s[0] == '@' && s[1] == 'm') {
            const char* nl = std::strchr(s, '\n');
            s = nl ? nl + 1 : s + std::strlen(s);
            continue;
        }
        break;
    }
    const bool sub = !std::isupper(static_cast<unsigned char>(heading[0]));
    const char* end = s;
    for (;;) {
        // The closing marker is required: without one, no section is returned and the buffer is
        // freed.
        end = std::strstr(end, "@m");
        if (!end) {
            std::free(out);
            return nullptr;
        }
        // Markers that keep a sub-section going: a blank fourth character.
        if (sub && end[2] && end[3] == ' ') {
            end += 2;
            continue;
        }
        break;
    }
    int n = 0;
    auto put = [&](char c) {
        // Characters beyond 250 are dropped. calloc's zero fill keeps the result terminated.
        if (n < SECTION_CHARS) out[n++] = c;
    };
    const char* q = s;
    while (q < end && n < SECTION_CHARS) {
        if (*q == '\r') {
            ++q;
            continue;
        }
        if (*q != '\n') {
            put(*q++);
            continue;
        }
        ++q; // the line end
        if (q >= end) break;
        // The marker line contributes its text from the fourth character up to the colon,
        // uppercased, then ": ". For example, "@m total: 5" adds "TOTAL: ".
        if (*q == '@') {
            // An inner marker names the part that follows.
            const char* nl = std::strchr(q, '\n');
            const char* lineEnd = nl ? nl : q + std::strlen(q);
            const char* from = std::min(q + 3, lineEnd);
            const char* colon = static_cast<const char*>(std::memchr(from, ':', size_t(lineEnd - from)));
            for (const char* c = from; c < (colon ? colon : lineEnd); ++c)
                put(char(std::toupper(static_cast<unsigned char>(*c))));
            put(':');
            put(' ');
            q = nl ? nl + 1 : lineEnd;
            if (q >= end) break;
        }
        while (q < end && *q == ' ') ++q;
        if (q < end && n < SECTION_CHARS) put(' ');
    }
    if (char* nl = std::strchr(out, '\n')) *nl = 0;
    return out;
}

const char* const FACTBOOK_PanelLabels[FACTBOOK_PANEL_ROWS] = {
    "Population:", "Population Growth Rate:", "GNP:", "GNP Growth Rate:", "Per Capita GNP:", "Defense Rate:",
    "Ethic:", "Ambition:", "Police Level:"};

bool FormatHardData(int16_t country, char values[FACTBOOK_PANEL_ROWS][FACTBOOK_VALUE_CHARS])
{
    uint8_t cia[CIA_RECORD_BYTES];
    // The estimates come from this country's CIA record. The current figures are decoded from
    // CUR_CountryRec and CUR_NumbersRec rather than looked up by country.
    if (country < 0 || country >= FACTBOOK_COUNTRIES || !ReadCiaRecord(country, cia)) return false;
    const float ethicEstimate = At<float>(cia, 64);
    const double policeEstimate = At<double>(cia, 73);
    const float ambitionEstimate = At<float>(cia, 81);
    TCountryRecord cr;
    TCountryNumbers nr;
    DecodeCountryRecord(CUR_CountryRec, &cr);
    DecodeCountryNumbers(CUR_NumbersRec, &nr);
    char scaled[64];
    auto put = [&](int row, const char* text) { std::snprintf(values[row], FACTBOOK_VALUE_CHARS, "%s", text); };
    put(0, FormatScaledNumber(nr.Population, scaled));
    // Growth is stored as a fraction. For example, 0.0123 prints as 1.23% right-aligned in ten
    // columns.
    std::snprintf(values[1], FACTBOOK_VALUE_CHARS, "%10.2f%%", nr.PopulationGrowth * 100.0);
    // GNP is scaled by 100000 before formatting.
    put(2, FormatScaledDollars(cr.GNP * 100000.0, scaled));
    std::snprintf(values[3], FACTBOOK_VALUE_CHARS, "%10.2f%%", nr.GNPGrowth * 100.0);
    put(4, FormatScaledDollars(cr.PerCapitaIncome, scaled));
    std::snprintf(values[5], FACTBOOK_VALUE_CHARS, "%10.2f%%", double(cr.DefenseShare));
    auto pair = [&](int row, const char* estimate, const char* current) {
        char a[24], b[24];
        CopyTrimmed(a, estimate);
        CopyTrimmed(b, current);
        std::snprintf(values[row], FACTBOOK_VALUE_CHARS, "%s / %s", a, b);
    };
    pair(6, FactbookEthicName(ethicEstimate), FactbookEthicName(nr.Ethic));
    pair(7, FactbookAmbitionName(ambitionEstimate), FactbookAmbitionName(nr.Ambition));
    pair(8, FactbookPoliceName(policeEstimate), FactbookPoliceName(nr.PoliceLevel));
    return true;
}

void DrawHardDataPanel()
{
    const int16_t c = GameState.CurrentCountry;
    if (c < 0 || c >= FACTBOOK_COUNTRIES) return;
    char values[FACTBOOK_PANEL_ROWS][FACTBOOK_VALUE_CHARS];
    // A CIA record that cannot be read ends the program with code 584.
    if (!FormatHardData(c, values)) ExitProgram(584);
    HideCursor();
    MW_BackColor(15);
    MW_EraseRect(13, 66, 512, 188);
    Label(262, 73, WORLD_CountryNames[c] ? WORLD_CountryNames[c] : "", 4, MW_ALIGN_CENTER);
    // Figures in rows from y 83, the three estimates from y 153.
    static const int ROW_Y[FACTBOOK_PANEL_ROWS] = {83, 93, 103, 113, 123, 133, 153, 163, 173};
    for (int r = 0; r < FACTBOOK_PANEL_ROWS; ++r) {
        Label(20, ROW_Y[r], FACTBOOK_PanelLabels[r], 20, MW_ALIGN_LEFT);
        Label(412, ROW_Y[r], values[r], 52, MW_ALIGN_RIGHT);
    }
    ShowCursor();
}

void LoadFactbookPane(int16_t country)
{
    // The previous pane and text are released first, so reopening or switching country does not
    // keep the old entry.
    FreeTextPane(FACTBOOK_Pane);
    FACTBOOK_Pane = nullptr;
    std::free(FACTBOOK_Text);
    FACTBOOK_Text = nullptr;
    SetCursorShape(CURSOR_BUSY);
    FACTBOOK_Text = LoadFactbookEntry(country);
    SetCursorShape(0);
    if (!FACTBOOK_Text) return;
    FACTBOOK_Pane = NewTextPane(20, 211, 587, 181, FACTBOOK_Text, int32_t(std::strlen(FACTBOOK_Text)), 1);
    if (!FACTBOOK_Pane) return;
    FACTBOOK_Pane->BackColour = 15;
    if (FACTBOOK_ScrollBar) {
        // Scroll positions are 1-based: position p shows pane line p − 1 first, as
        // FactbookScroll_TRACK sets it.
        SetScrollRange(FACTBOOK_ScrollBar, FACTBOOK_Pane->LineCount - FACTBOOK_Pane->VisibleLines + 1);
        SetScrollSteps(FACTBOOK_ScrollBar, 1, 50); // the range puts the thumb at the start
        DrawScrollBar(FACTBOOK_ScrollBar);
    }
    DrawTextPane(FACTBOOK_Pane, 255);
}

void FactbookScroll_ARROW()
{
    if (!FACTBOOK_Pane) return;
    // Part 0 passes 2 to ScrollTextPane and part 3 passes 1. Other parts are handled by
    // FactbookScroll_TRACK.
    if (GUI_ScrollPart == 0) ScrollTextPane(FACTBOOK_Pane, 2);
    else if (GUI_ScrollPart == 3) ScrollTextPane(FACTBOOK_Pane, 1);
}

void FactbookScroll_TRACK()
{
    if (!FACTBOOK_Pane || !FACTBOOK_ScrollBar) return;
    int32_t line = FACTBOOK_Pane->FirstVisible;
    if (GUI_ScrollPart == 1) {
        do --line;
        while (line > 0 && !OpensSection(line));
    } else {
        do ++line;
        while (line < FACTBOOK_Pane->LineCount && !OpensSection(line));
    }
    ShowPaneFrom(line);
    // The bar follows the pane's clamped start, not the line requested.
    SetScrollPosition(FACTBOOK_ScrollBar, FACTBOOK_Pane->FirstVisible + 1);
    DrawScrollBar(FACTBOOK_ScrollBar);
}

void BuildFactbookButtons()
{
    TScreen* s = NewSectorScreen(SCREEN_INDEX);
    if (!s) return;
    FACTBOOK_ScrollBar = NewScrollBar(610, 201, 15, 194, 0, FactbookScroll_ARROW, FactbookScroll_TRACK);
    if (FACTBOOK_ScrollBar) {
        SetScrollBarColours(FACTBOOK_ScrollBar, 36, 33, 31, 33);
        SetControlText(&FACTBOOK_ScrollBar->Head, "Scroll CIA World FactBook Reference", 301, 40);
        AddScreenControl(s, &FACTBOOK_ScrollBar->Head);
    }
    FACTBOOK_Screen = s;
}

void FactbookScreenOpen()
{
    SetCursorShape(0);
    SetCursorColours(2, 23);
    // The entries' part titles (style R) in red on the pane's light ground.
    PANE_Colours[6] = 4;
    GameState.ScreenCode = 301;
    SelectScreen(GUI_ScreenStack, SCREEN_INDEX);
    SelectJumpBarButton(JUMP_FACTBOOK);

    CloseBackgroundFlic();
    HideCursor();
    // The background frame is drawn without touching the hardware palette. Writing is enabled
    // again just before the fade-in below.
    FLC_WritePalette = 0;
    FLC_KeepPalette = 1;
    char path[200];
    std::snprintf(path, sizeof path, "%svv_bkgd.flc", GameConfig.FlicsDir);
    if (TFlic* f = OpenFlic(path, FLC_PRELOAD, 0, 0.0f)) {
        StepFlic(f);
        CloseFlic(f);
    }
    MW_BackColor(15);
    MW_EraseRect(12, 65, 512, 188);
    MW_PenColor(36);
    MW_FrameRect(12, 65, 512, 188);
    MW_PenColor(15);
    MW_PaintRect(12, 201, 610, 394);
    MW_PenColor(36);
    MW_FrameRect(12, 201, 610, 394);
    DrawScreen(FACTBOOK_Screen);
    ShowCursor();

    // The country's records as stored: the panel shows their current figures.
    SelectCountry(GameState.CurrentCountry);
    DrawHardDataPanel();
    if (VORTEX_JumpBar && VORTEX_JumpBar->Head.X > JUMP_FACTBOOK)
        MoveMouseToControl(&VORTEX_JumpBar->Members[JUMP_FACTBOOK]->Head);
    RefreshHover(GUI_ScreenStack);
    SetFlicClip(nullptr);
    StartExitIcon("cia_exit.flc", 576, 423);
    // The clock stays stopped while the factbook is open. FactbookScreen_CLOSE restarts it and
    // lets flics follow the clock again.
    SetClockRunning(0);
    GameState.FlicFollowsClock = 0;

    FLC_KeepPalette = 0;
    FLC_WritePalette = 1;
    FadePaletteIn(FLC_PaletteCopy, FadeSteps);
    // The entry loads after the fade, under the busy cursor that LoadFactbookPane sets.
    LoadFactbookPane(GameState.CurrentCountry);
    std::snprintf(path, sizeof path, "%ssysin11.cmp", GameConfig.SysVoiceDir);
    QueueVoiceMessage(path, VOICE_CLIP, 0, 1, -1, -1);
    StartScreenMusic("rciaicon.cmp");
}

void FactbookScreen_CLOSE()
{
    SetClockRunning(1);
    GameState.FlicFollowsClock = 1;
    // The map comes back without a legend or country colours.
    GameState.LegendMode = 0;
    std::memset(MAP_CountryColour, 0, sizeof MAP_CountryColour);
    FreeTextPane(FACTBOOK_Pane);
    FACTBOOK_Pane = nullptr;
    std::free(FACTBOOK_Text);
    FACTBOOK_Text = nullptr;
    // A range of 1 leaves the bar with nothing to scroll until the next entry is loaded.
    if (FACTBOOK_ScrollBar) SetScrollRange(FACTBOOK_ScrollBar, 1);
    // This undoes FactbookScreenOpen's red title colour for other panes.
    PANE_Colours[6] = 254;
    CloseBackgroundFlic();
    SetFlicClip(nullptr);
}
