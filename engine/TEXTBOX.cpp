// Word wrapping, text boxes with colour codes and the scrolling text pane.
#include "engine/TEXTBOX.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/lowlevel.h"
#include "platform/fatal.h"
#include "engine/INTRFAC5.h"

// The same set as isspace in the C locale, fixed so the cut does not depend on the locale.
static inline bool IsWhite(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Letters that are not listed give 3, the same as 'S'.
int32_t TextColourCode(char letter)
{
    switch (letter) {
    case '2': return 1;
    case '1': return 2;
    case 'S': return 3;
    case 'Y': return 4;
    case 'B': return 5;
    case 'R': return 6;
    case 'U': return 7;
    case 'O': return 8;
    default: return 3;
    }
}

// While set, lines with no colour code of their own start in colour 3.
uint8_t ADV_StaffReportOpen = 0;

static int32_t DefaultLineColour()
{
    return ADV_StaffReportOpen ? 3 : 0;
}

// ---- line arrays ------------------------------------------------------------------

using TFailRoutine = void (*)();

// Allocates all n zeroed lines before anything else, so the caller frees all n even when the text
// is empty or null; fail is called on an allocation failure. A width of w pixels gives w / 8 - 1
// columns, so 200 gives 24. Returns the count of lines used.
static int32_t WrapIntoLines(const char* text, char** lines, int32_t n, int32_t width, TFailRoutine fail)
{
    for (int32_t k = 0; k < n; ++k) {
        lines[k] = static_cast<char*>(std::calloc(1, TEXTBOX_LINE_BYTES));
        if (!lines[k]) fail();
    }
    int32_t columns = width / 8 - 1;
    if (columns > TEXTBOX_LINE_BYTES - 1) columns = TEXTBOX_LINE_BYTES - 1;
    if (columns < 1 || !text) return 0;

    size_t len = std::strlen(text), pos = 0;
    int32_t i = 0, c = 0;
    while (i < n && pos < len) {
        char* line = lines[i];
        size_t k = std::min(static_cast<size_t>(columns - c), len - pos);
        std::memcpy(line + c, text + pos, k);
        pos += k;
        int32_t used = c + static_cast<int32_t>(k);
        line[used] = 0;
        ++i;
        // Example with 10 columns and "hello worldwide": the first line takes "hello worl". Its
        // last blank is at 5, so "worl" (10 - 1 - 5 = 4 characters) moves down, the line becomes
        // "hello", and the next copy completes "worldwide".
        if (used == columns && line[columns - 1] != ' ') {
            // A word that reaches the last column moves down whenever an
            // earlier blank exists, even if it ends exactly there.
            int32_t j = columns - 1;
            while (j >= 1 && line[j] != ' ') --j;
            c = 0;
            // With no blank after the first column, the word is cut at the width and nothing moves
            // down.
            if (j >= 1) {
                int32_t moved = columns - 1 - j;
                // On the last line, the moved part is dropped.
                if (i < n) {
                    std::memcpy(lines[i], line + j + 1, static_cast<size_t>(moved));
                    c = moved;
                }
                std::memset(line + j, 0, static_cast<size_t>(columns - j));
            }
            // When the text ends with this line, the next line, which holds any moved part, is
            // counted too.
            if (pos >= len) ++i;
        } else {
            // Only one trailing blank is removed.
            if (used > 0 && line[used - 1] == ' ') line[used - 1] = 0;
            c = 0;
        }
    }
    // The count above may run one past the array; callers index with it.
    return std::min(i, n);
}

[[noreturn]] static void FormatTextBoxFailed()
{
    OopsExit("TEXTBOX:FormatTextBox(0)");
}

int32_t FormatTextBox(const char* text, char** lines, int32_t n, int32_t width)
{
    return WrapIntoLines(text, lines, n, width, FormatTextBoxFailed);
}

// Null entries count as empty.
int32_t LongestLine(char* const* lines, int32_t n)
{
    int32_t best = 0;
    for (int32_t k = 0; k < n; ++k)
        if (lines[k]) best = std::max(best, static_cast<int32_t>(std::strlen(lines[k])));
    return best;
}

// Entries become null, so a second call or LongestLine finds no freed line.
void FreeTextBoxLines(char** lines, int32_t n)
{
    for (int32_t k = 0; k < n; ++k) {
        FreeMemory(lines[k]);
        lines[k] = nullptr;
    }
}

// ---- cutting one line in place ---------------------------------------------------------

enum CutMode { CUT_BOX, CUT_PANE_PLAIN, CUT_PANE_CODED };

// Characters are taken while taken x 8 < limitPx.
static TTextBreak CutLine(char* start, char* end, int limitPx, CutMode mode, int32_t colour)
{
    // Writes into the text: blanks replace tabs, line ends and bytes from 0x80, a terminator may
    // end the line, and an '@' code may be rewritten. Returns the start of the next line, the
    // colour that follows and the line's length.
    char* p = start;
    int taken = 0;
    char* lineEnd = nullptr;
    char* next = nullptr;
    bool codeEnded = false;
    while (taken * 8 < limitPx && p < end) {
        unsigned char ch = static_cast<unsigned char>(*p);
        if (mode == CUT_PANE_CODED) {
            if (ch == '\n') {
                lineEnd = p;
                next = p + 1;
                codeEnded = true;
                break;
            }
            if (ch == '\r') {
                *p = ' ';
                lineEnd = p + 1;
                next = p + 1;
                codeEnded = true;
                break;
            }
            // A three-byte '@' code: its third byte picks the colour, and all three turn to blanks
            // that still count towards the width.
            if (ch == '@' && p + 2 < end) {
                switch (p[2]) {
                case 'R': colour = 6; break;
                case 'S': colour = 3; break;
                case 'U': colour = 7; break;
                case 'Y': colour = 4; break;
                default: break;
                }
                p[0] = p[1] = p[2] = ' ';
                taken += 3;
                p += 3;
                continue;
            }
            if (ch >= 0x80) *p = ' ';
            ++taken;
            ++p;
            continue;
        }
        // The byte after the bell picks the colour of what follows; both bytes are passed over.
        if (ch == TEXT_BEL) {
            colour = p + 1 < end ? TextColourCode(p[1]) : 3;
            lineEnd = p;
            next = std::min(p + 2, end);
            codeEnded = true;
            break;
        }
        if (ch == '@') {
            ++taken;
            lineEnd = p;
            // The byte after '@' becomes a bell. If the next cut starts there, it meets the bell
            // at once and ends an empty line whose colour the following byte picks.
            if (p + 1 < end) p[1] = TEXT_BEL;
            char letter = p + 2 < end ? p[2] : 0;
            if (letter && std::strchr("SYBRUO", letter)) {
                colour = TextColourCode(letter);
                next = p + 3;
            } else {
                next = std::min(p + 1, end); // the code starts the next line: an empty line
                if (next == p + 1 && p + 1 >= end) next = end;
            }
            codeEnded = true;
            break;
        }
        if (ch == ';') {
            ++taken;
            lineEnd = p + 1;
            // The line keeps the ';'; the byte after it is passed over whatever it is, then any
            // blanks.
            char* q = std::min(p + 2, end);
            while (q < end && IsWhite(static_cast<unsigned char>(*q))) ++q;
            next = q;
            codeEnded = true;
            break;
        }
        if (mode == CUT_PANE_PLAIN && ch == '\n') {
            lineEnd = p;
            next = p + 1;
            codeEnded = true;
            break;
        }
        if (IsWhite(ch) || ch >= 0x80) *p = ' ';
        ++taken;
        ++p;
    }
    if (!codeEnded) {
        // Example with limitPx 80 and "the quick brown": the ten characters "the quick " are taken
        // and the trailing blank is backed over. The cut then falls on the blank after "the", so
        // "quick" starts the next line.
        if (p < end) {
            // Width used up: back over trailing blanks, then to the blank or
            // hyphen before the last word (even when that word would fit).
            char* q = p;
            while (q > start && IsWhite(static_cast<unsigned char>(q[-1]))) --q;
            char* b = q - 1;
            while (b >= start && *b != ' ' && *b != '-') --b;
            if (b >= start) {
                lineEnd = b;
                next = b + 1;
            } else {
                // One word longer than the line: cut it at the width.
                lineEnd = p;
                next = p;
            }
        } else {
            lineEnd = end;
            next = end;
        }
    }
    if (next <= start && start < end) { // always make progress
        next = start + 1;
        if (lineEnd < next) lineEnd = next;
    }
    while (lineEnd > start && IsWhite(static_cast<unsigned char>(lineEnd[-1]))) --lineEnd;
    // The terminator is written only where it cannot fall inside the next line; a word cut at the
    // width keeps no terminator, so Length is what bounds the line.
    if (lineEnd < next && lineEnd < end) *lineEnd = 0;
    return TTextBreak{next, colour, static_cast<int32_t>(lineEnd - start)};
}

TTextBreak BreakTextLine(char* p, char* end, int16_t width)
{
    return CutLine(p, end, width, CUT_BOX, DefaultLineColour());
}

// ---- boxes ----------------------------------------------------------------------------

static void DrawCutLine(const char* start, int32_t length, int x, int y, int colour)
{
    // A local copy, because the cut line need not end in a terminator.
    char line[TEXTBOX_LINE_BYTES + 8];
    int32_t n = std::min<int32_t>(length, static_cast<int32_t>(sizeof line) - 1);
    std::memcpy(line, start, static_cast<size_t>(n));
    line[n] = 0;
    DrawText(static_cast<int16_t>(x), static_cast<int16_t>(y), line, static_cast<int16_t>(colour));
}

void DrawTextBox(const char* text, int left, int top, int right, int bottom, int colour)
{
    TMwPortState saved;
    MW_SavePortState(&saved);
    MW_BackColor(0);
    size_t len = text ? std::strlen(text) : 0;
    if (len > 32767) len = 32767; // the box measures its text in 16 bits
    // The box works on a copy, since CutLine writes into the text; the extra zeroed bytes leave
    // the copy terminated.
    char* copy = static_cast<char*>(std::calloc(1, len + 3));
    if (!copy) ExitProgram(500);
    if (len) std::memcpy(copy, text, len);
    // Each line takes 10 pixels; text past that height is not drawn.
    int lines = (bottom - top) / 10;
    int width = right - left;
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_BASELINE);
    HideCursor();
    char* pos = copy;
    char* end = copy + len;
    // The first baseline lies on the top edge, as the game has it.
    for (int i = 0; i < lines && pos < end; ++i) {
        TTextBreak br = BreakTextLine(pos, end, static_cast<int16_t>(width));
        DrawCutLine(pos, br.Length, left + 8, top + 10 * i, colour);
        pos = br.Next;
    }
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_BASELINE);
    ShowCursor();
    FreeMemory(copy);
    MW_RestorePortState(&saved);
}

[[noreturn]] static void CentredBoxFailed()
{
    ExitProgram(496);
}

void DrawCentredTextBox(const char* text, int left, int top, int right, int bottom, int colour)
{
    TMwPortState saved;
    MW_SavePortState(&saved);
    char* lines[25];
    // WrapIntoLines allocates all 25 lines, which is why all 25 are freed below.
    int32_t n = WrapIntoLines(text, lines, 25, right - left, CentredBoxFailed);
    int visible = (bottom - top) / 10;
    // When the lines fill the box, the first baseline is 10 below the top; otherwise the block is
    // centred. For example, a 100-pixel box with 3 lines puts the baselines at top + 40, 50 and
    // 60.
    int y0 = n >= visible ? top + 10 : top + ((bottom - top) - 10 * n + 10) / 2;
    HideCursor();
    MW_BackColor(0);
    MW_EraseRect(left, top, right + 1, bottom + 1);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_BASELINE);
    for (int32_t i = 0; i < n; ++i) DrawText(static_cast<int16_t>(left + 8), static_cast<int16_t>(y0 + 10 * i), lines[i], static_cast<int16_t>(colour));
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_BASELINE);
    ShowCursor();
    FreeTextBoxLines(lines, 25);
    MW_RestorePortState(&saved);
}

// ---- text pane ------------------------------------------------------------------------

uint8_t PANE_Colours[9] = {20, 254, 47, 47, 20, 20, 254, 27, 19};

// The owners that give the in-text styles their own colours (the war report,
// the factbook, the investigation) change entries of the one table while
// their pane is up and put them back when it goes.
void SetPaneCodeColours(uint8_t s, uint8_t y, uint8_t b, uint8_t r)
{
    // These are the entries for the codes TextColourCode gives S, Y, B and R (3 to 6).
    PANE_Colours[3] = s;
    PANE_Colours[4] = y;
    PANE_Colours[5] = b;
    PANE_Colours[6] = r;
}

TTextPane* NewTextPane(int32_t x, int32_t y, int32_t w, int32_t h, const char* text, int32_t length,
                       uint8_t codedMode)
{
    // Zeroed: a pane without text still has a clean line table.
    auto* pane = static_cast<TTextPane*>(std::calloc(1, sizeof(TTextPane)));
    if (!pane) return nullptr;
    // A negative length gives an empty pane.
    if (length < 0) length = 0;
    // The pane cuts lines in place; it works on its own copy so the
    // owner's text (and any other pane over it) stays intact.
    pane->TextStart = static_cast<char*>(std::calloc(1, static_cast<size_t>(length) + 1));
    if (!pane->TextStart) {
        std::free(pane);
        return nullptr;
    }
    if (length && text) std::memcpy(pane->TextStart, text, static_cast<size_t>(length));
    pane->TextEnd = pane->TextStart + length;
    pane->Head.Kind = CTL_TEXTPANE;
    pane->Head.State = CS_NORMAL;
    pane->Head.Index = -1;
    pane->Head.X = x;
    pane->Head.Y = y;
    pane->Head.W = w;
    pane->Head.H = h;
    pane->CodedMode = codedMode;
    pane->TextLength = length;
    // -1 marks a pane not yet laid out; empty text keeps it so, and DrawTextPane then draws no
    // lines.
    pane->LineCount = -1;
    pane->Columns = w / 8 - 1;
    pane->VisibleLines = h / 10;
    pane->FirstVisible = -1;
    pane->LastVisible = -1;
    pane->BackColour = 0;
    if (length != 0) {
        LayoutTextPane(pane);
        pane->FirstVisible = 0;
        pane->LastVisible = std::min(pane->LineCount, pane->VisibleLines) - 1;
    }
    return pane;
}

// Cuts the pane's copy into at most PANE_MAX_LINES lines; text past that has no entry. Coded mode
// cuts each line to (W / 8) x 8 pixels and takes its colour from a code within it, or 0 without
// one. Plain mode cuts to W - 15 and carries colour from line to line: each line has the colour in
// force at its start, and a code in it sets the colour of the next.
void LayoutTextPane(TTextPane* pane)
{
    if (!pane) return;
    for (auto& e : pane->Lines) e = TPaneLine{nullptr, 0};
    int32_t colour = ADV_StaffReportOpen ? 3 : 1;
    char* pos = pane->TextStart;
    int32_t count = 0;
    while (pos < pane->TextEnd && count < PANE_MAX_LINES) {
        TPaneLine& e = pane->Lines[count];
        e.Start = pos;
        if (pane->CodedMode) {
            TTextBreak br = CutLine(pos, pane->TextEnd, (pane->Head.W / 8) * 8, CUT_PANE_CODED, 0);
            e.Colour = static_cast<int8_t>(br.Colour);
            if (br.Length == br.Next - pos && br.Next < pane->TextEnd && pos[br.Length] != 0) {
                // A word cut at the width: keep the line's end without a terminator.
            }
            pos = br.Next;
        } else {
            e.Colour = static_cast<int8_t>(colour);
            TTextBreak br = CutLine(pos, pane->TextEnd, pane->Head.W - 15, CUT_PANE_PLAIN, DefaultLineColour());
            colour = br.Colour;
            pos = br.Next;
        }
        ++count;
    }
    pane->LineCount = count;
}

// The shown text of one line, at most its column count.
static size_t PaneLineText(const TTextPane* pane, int32_t index, const char** text)
{
    const TPaneLine& e = pane->Lines[index];
    const char* s = e.Start;
    // A line ends at the next line's start or at the text's end, or earlier at a terminator
    // written by the cut.
    const char* limit = index + 1 < pane->LineCount && pane->Lines[index + 1].Start ? pane->Lines[index + 1].Start
                                                                                   : pane->TextEnd;
    size_t n = 0;
    while (s + n < limit && s[n] != 0) ++n;
    // In coded mode, a line with a colour loses its first three bytes, which is where a code's
    // blanks stand when the code opens the line.
    if (pane->CodedMode && e.Colour != 0 && n >= 3) {
        s += 3;
        n -= 3;
    }
    *text = s;
    // At most 135 bytes, so a buffer of 136 bytes holds any line.
    return std::min(n, static_cast<size_t>(135));
}

void GetPaneLine(const TTextPane* pane, int32_t index, int* colour, char* buffer)
{
    buffer[0] = 0;
    if (!pane || index < 0 || index >= PANE_MAX_LINES || !pane->Lines[index].Start) return;
    int code = pane->Lines[index].Colour;
    // A code outside 0 to 8 takes entry 0.
    if (colour) *colour = PANE_Colours[(code >= 0 && code < 9) ? code : 0];
    const char* s;
    size_t n = PaneLineText(pane, index, &s);
    std::memcpy(buffer, s, n);
    buffer[n] = 0;
}

static void DrawPaneLineAt(const TTextPane* pane, int32_t index, int y)
{
    char buf[160];
    int colour = 0;
    GetPaneLine(pane, index, &colour, buf);
    size_t n = std::strlen(buf);
    int cols = std::min<int>(pane->Columns, static_cast<int>(sizeof buf) - 1);
    while (static_cast<int>(n) < cols) buf[n++] = ' ';
    buf[n] = 0;
    MW_PenColor(static_cast<uint8_t>(colour));
    DrawText(static_cast<int16_t>(pane->Head.X), static_cast<int16_t>(y), buf, static_cast<int16_t>(colour));
}

static void DrawVisibleLines(TTextPane* pane)
{
    int k = 0;
    // Rows stack 10 pixels apart from the pane's top; entries without text are skipped without
    // leaving a gap.
    for (int32_t i = pane->FirstVisible; i >= 0 && i <= pane->LastVisible && i < PANE_MAX_LINES; ++i) {
        if (!pane->Lines[i].Start) continue;
        DrawPaneLineAt(pane, i, pane->Head.Y + 10 * k);
        ++k;
    }
}

int DrawTextPane(TTextPane* pane, int penColour)
{
    // Returns 1 only when lines were drawn; a hidden pane draws nothing, and a pane with empty
    // text is erased and returns 0.
    if (!pane || pane->Head.State == CS_HIDDEN || pane->Head.State == CS_INVISIBLE) return 0;
    TMwPortState saved;
    MW_SavePortState(&saved);
    MW_BackColor(pane->BackColour);
    MW_PenColor(static_cast<uint8_t>(penColour));
    HideCursor();
    MW_EraseRect(pane->Head.X, pane->Head.Y, pane->Head.X + pane->Head.W, pane->Head.Y + pane->Head.H);
    ShowCursor();
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    if (pane->TextLength == 0) {
        MW_RestorePortState(&saved);
        return 0;
    }
    HideCursor();
    DrawVisibleLines(pane);
    ShowCursor();
    MW_RestorePortState(&saved);
    return 1;
}

// Ops: 1 shows one line further down and 2 one line back. 3 jumps to the next line of colour code
// 7 after the first visible, and 4 to the previous one or the top. 5 goes to the last page, 6 to
// the top, and 7 redraws. Only a line step that moved returns 1.
int ScrollTextPane(TTextPane* pane, int op)
{
    if (!pane) return 0;
    TMwPortState saved;
    MW_SavePortState(&saved);
    MW_BackColor(pane->BackColour);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    const int x = pane->Head.X, y = pane->Head.Y, w = pane->Head.W;
    const int32_t vis = pane->VisibleLines;
    int result = 0;
    bool redraw = false;
    switch (op) {
    case 1:
        if (pane->LastVisible < pane->LineCount - 1) {
            pane->FirstVisible++;
            pane->LastVisible++;
            HideCursor();
            // The kit scrolls inside the rectangle: the whole visible area
            // moves, so the top line leaves and the last row comes free.
            MW_ScrollRect(x, y, x + w, y + 10 * vis, 0, -10);
            DrawPaneLineAt(pane, pane->LastVisible, y + 10 * (vis - 1));
            ShowCursor();
            result = 1;
        }
        break;
    case 2:
        if (pane->FirstVisible > 0) {
            pane->FirstVisible--;
            pane->LastVisible--;
            HideCursor();
            MW_ScrollRect(x, y, x + w, y + 10 * vis, 0, 10);
            DrawPaneLineAt(pane, pane->FirstVisible, y);
            ShowCursor();
            result = 1;
        }
        break;
    case 3: {
        int32_t found = -1;
        for (int32_t i = std::max(pane->FirstVisible, 0) + 1; i < pane->LineCount; ++i)
            if (pane->Lines[i].Colour == 7) {
                found = i;
                break;
            }
        // Clamped so the page stays full: with 40 lines, 10 visible and a match at 35, the first
        // visible line becomes 30.
        if (found >= 0) pane->FirstVisible = std::max(0, std::min(found, pane->LineCount - vis));
        redraw = true;
        break;
    }
    case 4: {
        int32_t found = 0;
        for (int32_t i = pane->FirstVisible - 1; i >= 1; --i)
            if (pane->Lines[i].Colour == 7) {
                found = i;
                break;
            }
        pane->FirstVisible = found;
        redraw = true;
        break;
    }
    case 5: pane->FirstVisible = std::max(0, pane->LineCount - vis); redraw = true; break;
    case 6: pane->FirstVisible = 0; redraw = true; break;
    case 7: redraw = true; break;
    default: break;
    }
    if (redraw) {
        // LastVisible may pass the last line; those entries hold no text and are skipped when
        // drawing.
        pane->LastVisible = pane->FirstVisible + vis - 1;
        HideCursor();
        MW_EraseRect(x, y, x + w, y + pane->Head.H);
        DrawVisibleLines(pane);
        ShowCursor();
    }
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_BASELINE);
    MW_RestorePortState(&saved);
    return result;
}

void FreeTextPane(TTextPane* pane)
{
    // The text copy is freed before the pane that points to it.
    if (!pane) return;
    FreeMemory(pane->TextStart);
    FreeMemory(pane);
}
