// The staff reports' working text, phrase files and shared field routines.
#include "advisors/reportfields.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/mediapath.h"
#include "platform/dos.h"
#include "platform/dtime.h"
#include "platform/fatal.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"

// The report being built. Each marker routine below searches it from the start, so calls have to
// come in the same order as the markers of their kind in the template.
std::string RPT_Text;
// Only ResetMarkerAudit zeroes it; every routine here only adds to Missed or Leftover.
TMarkerAudit RPT_Audit = {};

void ResetMarkerAudit()
{
    RPT_Audit = TMarkerAudit{};
}

// '|' is counted along with the field and insertion marks, so stray bars also show up as
// leftovers.
static bool IsMarker(char c)
{
    return c == '#' || c == '&' || c == '<' || c == '>' || c == '|';
}

int32_t CountMarkers(const std::string& text)
{
    int32_t n = 0;
    for (char c : text)
        if (IsMarker(c)) ++n;
    return n;
}

// ---- phrase files ------------------------------------------------------------------

bool ReadPhraseLines(const char* name, int count, int maxChars, std::vector<std::string>* out)
{
    // out always holds count entries, even on failure, so callers can index 0..count-1 without a
    // range check.
    out->assign((size_t)count, std::string());
    if (!name || !MediaRelativeIsSafe(name)) return false;
    FILE* f = Dos_fopen(name, "rt");
    if (!f) return false;
    std::string line;
    int n = 0;
    int c = 0;
    // Reading stops after count lines or at end of file; any lines beyond count are never read.
    while (n < count && c != EOF) {
        line.clear();
        while ((c = std::fgetc(f)) != EOF && c != '\n') line.push_back((char)c);
        // A last line with no '\n' is still kept. Only an empty read at end of file adds nothing.
        if (c == EOF && line.empty()) break;
        // The line is cut at its first byte below 32 or equal to 127. So "Hello\r" from a CRLF
        // file becomes "Hello", and nothing after a tab survives.
        size_t cut = 0;
        while (cut < line.size() && (unsigned char)line[cut] >= 32 && line[cut] != 127) ++cut;
        // The maxChars cap applies after the control-character cut.
        if (cut > (size_t)maxChars) cut = (size_t)maxChars;
        (*out)[(size_t)n++] = line.substr(0, cut);
    }
    std::fclose(f);
    return true;
}

// A failed read is not returned; it goes to ExitProgram with the caller's code. On success the
// vector has exactly count entries.
std::vector<std::string> LoadPhraseLines(const char* name, int count, int maxChars, int16_t exitCode)
{
    std::vector<std::string> lines;
    if (!ReadPhraseLines(name, count, maxChars, &lines)) ExitProgram(exitCode);
    return lines;
}

const std::string& PhraseLine(const std::vector<std::string>& lines, int n)
{
    // A static empty string keeps the returned reference valid for any n out of range, negative
    // included.
    static const std::string none;
    return n >= 0 && n < (int)lines.size() ? lines[(size_t)n] : none;
}

// ---- the text and its markers ------------------------------------------------------

size_t FindMarker(char marker)
{
    return RPT_Text.find(marker);
}

void WriteOver(size_t pos, const std::string& text)
{
    // Clamping pos to the end means writing past the end appends. The resize pads with blanks
    // first. Example: "ab#" with WriteOver(2, "xyz") is resized to "ab#  " and then becomes
    // "abxyz".
    if (pos > RPT_Text.size()) pos = RPT_Text.size();
    if (pos + text.size() > RPT_Text.size()) RPT_Text.resize(pos + text.size(), ' ');
    RPT_Text.replace(pos, text.size(), text);
}

static size_t TakeMarker(char marker)
{
    size_t p = FindMarker(marker);
    // Every consuming routine looks up its marker here, so each failed lookup adds exactly one to
    // Missed.
    if (p == std::string::npos) ++RPT_Audit.Missed;
    return p;
}

void PutFieldText(const std::string& text)
{
    size_t p = TakeMarker('#');
    if (p == std::string::npos) return;
    // Empty text still uses up the marker by blanking it, so the next '#' routine cannot land on
    // this one.
    if (text.empty()) {
        RPT_Text[p] = ' ';
        return;
    }
    // The marker is the first character overwritten, and the following template characters are
    // replaced, not shifted. The template must leave room for the text.
    WriteOver(p, text);
}

void PutRightText(char marker, const std::string& text)
{
    size_t p = TakeMarker(marker);
    if (p == std::string::npos) return;
    if (text.empty()) {
        RPT_Text[p] = ' ';
        return;
    }
    // end is the length up to and including the marker. With the marker at 9 and "12.5", positions
    // 6..9 are replaced. With the marker at 1 and "123", only "23" is written, over positions
    // 0..1. The report's length never changes.
    size_t end = p + 1;
    if (text.size() <= end)
        RPT_Text.replace(end - text.size(), text.size(), text);
    else
        RPT_Text.replace(0, end, text.substr(text.size() - end));
}

void BlankFields(int n)
{
    // Each of the n fields is looked up separately, so every missing one counts its own miss.
    for (int i = 0; i < n; ++i) {
        size_t p = TakeMarker('#');
        if (p != std::string::npos) RPT_Text[p] = ' ';
    }
}

void BlankMarker(char marker)
{
    size_t p = TakeMarker(marker);
    if (p != std::string::npos) RPT_Text[p] = ' ';
}

void CutAtFirstField(bool expected)
{
    size_t p = FindMarker('#');
    if (p == std::string::npos) {
        if (expected) ++RPT_Audit.Missed;
        return;
    }
    if (expected) {
        // Whatever the template holds behind its cut mark is never shown.
        for (size_t i = p + 1; i < RPT_Text.size(); ++i)
            if (!std::isspace((unsigned char)RPT_Text[i])) {
                // However much template follows the cut mark, this adds one leftover at most.
                ++RPT_Audit.Leftover;
                break;
            }
    } else {
        // Every marker from the '#' on is counted, the '#' itself included.
        RPT_Audit.Leftover += CountMarkers(RPT_Text.substr(p));
    }
    RPT_Text.resize(p);
}

void RemoveBetweenBars()
{
    size_t first = RPT_Text.find('|');
    size_t p = first;
    // From the first bar, three more are found. "a|b|c|d|e" loses positions 1..7 and becomes "ae".
    // With fewer than four bars nothing is removed.
    for (int i = 0; i < 3 && p != std::string::npos; ++i) p = RPT_Text.find('|', p + 1);
    if (p == std::string::npos) {
        ++RPT_Audit.Missed;
        return;
    }
    RPT_Text.erase(first, p - first + 1);
}

// ---- insertion marks ------------------------------------------------------------------

TInsertion SplitAtInsertMark(int32_t limit, int16_t exitCode)
{
    TInsertion ins{false, false, std::string()};
    size_t p = TakeMarker('&');
    if (p == std::string::npos) return ins;
    ins.Found = true;
    // The mark is blanked before the length test. When the tail is too long, the blank stays in
    // the report.
    RPT_Text[p] = ' ';
    // The tail length includes the mark. With a limit of 4000, a mark followed by 3998 characters
    // splits, and one followed by 3999 does not. On a split the blank is dropped: Rest starts
    // after it and resize(p) cuts it.
    if ((int64_t)(RPT_Text.size() - p) < limit) {
        try {
            ins.Rest = RPT_Text.substr(p + 1);
        } catch (const std::bad_alloc&) {
            // A failed copy of the tail ends the program with the caller's code.
            ExitProgram(exitCode);
        }
        RPT_Text.resize(p);
        ins.Split = true;
    }
    return ins;
}

void EndInsertion(TInsertion* ins)
{
    RPT_Text += ins->Rest;
    // When no split happened Rest is empty and nothing is appended. Clearing it lets the same
    // TInsertion be ended twice without duplicating the tail.
    ins->Rest.clear();
}

void InsertAtMark(const std::string& text, int32_t limit, int16_t exitCode)
{
    TInsertion ins = SplitAtInsertMark(limit, exitCode);
    // When the tail was too long the text is dropped, and the '&' stays as a blank.
    if (ins.Split) RPT_Text += text;
    EndInsertion(&ins);
}

void InsertAtMarkAlways(const std::string& text, int32_t limit, int16_t exitCode)
{
    TInsertion ins = SplitAtInsertMark(limit, exitCode);
    // A mark that was found but not split still gets the text, which then follows the whole
    // template.
    if (ins.Found) RPT_Text += text;
    EndInsertion(&ins);
}

void InsertCountryName(int32_t limit, int16_t exitCode)
{
    InsertAtMark(ReportCountryName(GameState.CurrentCountry), limit, exitCode);
}

// ---- names ----------------------------------------------------------------------------

const char* ReportCountryName(int country)
{
    // A null table entry gives "" just as an out-of-range number does.
    if (country < 0 || country >= NUM_COUNTRIES || !WORLD_CountryNames[country]) return "";
    return WORLD_CountryNames[country];
}

const char* ReportRegionName(int region)
{
    if (region < 0 || region >= NUM_REGIONS || !WORLD_RegionNames[region]) return "";
    return WORLD_RegionNames[region];
}

std::string FixedWidth(const std::string& text, size_t n)
{
    std::string s = text.substr(0, n);
    s.resize(n, ' ');
    return s;
}

void PutCountryName(int16_t country, int width)
{
    size_t p = TakeMarker('#');
    if (p == std::string::npos) return;
    // The blanks stop one short of the width the name may fill.
    if (width > 1) WriteOver(p, std::string((size_t)(width - 1), ' '));
    std::string name = ReportCountryName(country);
    WriteOver(p, name.substr(0, (size_t)(width > 0 ? width : 0)));
}

void PutCountryNameTwoLines(int16_t country, int width)
{
    if (width > 23) width = 23;
    const size_t w = (size_t)(width > 0 ? width : 0);
    std::string name = ReportCountryName(country);
    std::string first, second;
    // A name that fits goes on the second line and the first line stays blank.
    if (name.size() <= w) {
        second = name;
    } else {
        // Country 64 splits at its first '-' and keeps the hyphen on the first line. Other names
        // split at their first blank, which is dropped. A name with no split point is cut to w on
        // the second line, leaving the first blank.
        size_t split = country == 64 ? name.find('-') : name.find(' ');
        if (split == std::string::npos) {
            second = name.substr(0, w);
        } else {
            first = name.substr(0, country == 64 ? split + 1 : split).substr(0, w);
            second = name.substr(split + 1).substr(0, w);
        }
    }
    // Both fields are padded to w, so each one fully covers its template columns.
    PutFieldText(FixedWidth(first, w));
    PutFieldText(FixedWidth(second, w));
}

// ---- number texts ---------------------------------------------------------------------

std::string GroupDigits(uint64_t value)
{
    std::string d = std::to_string(value);
    std::string out;
    for (size_t i = 0; i < d.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three. 1234567 gives
        // "1,234,567".
        if (i > 0 && (d.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(d[i]);
    }
    return out;
}

uint64_t RoundWhole(double value)
{
    // Written as !(value > 0) so that NaN also gives 0.
    if (!(value > 0)) return 0;
    // Values near the top of uint64 would overflow the cast, so they saturate instead.
    if (value >= 1.8e19) return UINT64_MAX;
    return (uint64_t)(value + 0.5);
}

static std::string PadLeft(const std::string& s, size_t n)
{
    return s.size() >= n ? s : std::string(n - s.size(), ' ') + s;
}

std::string DecimalText(double value, int style, char unit)
{
    const bool negative = value < 0;
    double a = negative ? -value : value;
    // NaN compares unequal to itself and is shown as 0.0.
    if (a != a) a = 0;
    if (a > 32767.9) a = 32767.9; // the integer part is 16 bits
    // Tenths are truncated, not rounded. -3.67 in style 3 gives tenths 36, whole 3 and digit 6, so
    // "-  3.6". The sign comes before the padding.
    const long tenths = (long)(a * 10.0);
    const long whole = tenths / 10;
    const int digit = (int)(tenths % 10);
    std::string s = std::to_string(whole);
    if (style == 3) s = PadLeft(s, 3);
    else if (style == 2) s = PadLeft(s, 2);
    std::string out = negative ? "-" : "";
    out += s;
    out += '.';
    out += (char)('0' + digit);
    if (unit != ' ') out += unit;
    return out;
}

std::string PercentText(double fraction)
{
    // Adding 0.05 before truncating to tenths rounds to the nearest tenth. 0.0567 gives 5.72,
    // tenths 57, and " 5.7%".
    double p = std::fabs(fraction) * 100.0 + 0.05;
    if (p > 32000.0) p = 32000.0;
    const long tenths = (long)(p * 10.0);
    std::string sign;
    if (fraction < 0)
        sign = p < 10.0 ? " -" : "-";
    else if (p < 10.0)
        sign = " ";
    return sign + std::to_string(tenths / 10) + "." + (char)('0' + tenths % 10) + "%";
}

// ---- money texts ------------------------------------------------------------------------

TMoneyText MoneyText(double amount, TMoneyRounding rule)
{
    TMoneyText t{"$0", "", 1};
    // Amounts below 1, and NaN, keep the default "$0" with one digit.
    if (!(amount >= 1.0)) return t;
    if (amount >= 1e16) {
        t.Body = "Numeric overflow";
        t.Digits = 17;
        return t;
    }
    uint64_t v = (uint64_t)amount;
    int L = (int)std::to_string(v).size();
    if (L >= 7) {
        // lead is the number of digits in the leading group. step is one digit past that group, or
        // the last leading digit for MONEY_SHOWN with three leading digits. 1,234,567 has lead 1
        // and step 100,000, so it rounds to 1,200,000 and shows "$1.2 Mil". 123,456,789 under
        // MONEY_SHOWN uses step 1,000,000 and shows "$123 Mil".
        const int lead = (L - 1) % 3 + 1;
        uint64_t unit = 1;
        for (int i = 0; i < L - lead; ++i) unit *= 10; // the value of the last leading digit
        const uint64_t step = rule == MONEY_SHOWN && lead == 3 ? unit : unit / 10;
        v = (v + step / 2) / step * step;
        // Rounding can add a digit. 999,950,000 under MONEY_TENTHS becomes 1,000,000,000, so L
        // turns 10, lead is recomputed as 1 and the text is "$1.0 Bil".
        L = (int)std::to_string(v).size();
    }
    t.Digits = L;
    const std::string d = std::to_string(v);
    if (L <= 6) {
        t.Body = "$" + (L >= 4 ? d.substr(0, (size_t)L - 3) + "," + d.substr((size_t)L - 3) : d);
        return t;
    }
    if (L > 15) {
        t.Body = "Numeric overflow";
        return t;
    }
    const int lead = (L - 1) % 3 + 1;
    t.Body = std::string("$").append(d, 0, (size_t)lead);
    // MONEY_TENTHS always shows a tenth. The other two rules drop it only when three leading
    // digits are shown.
    if (!(rule != MONEY_TENTHS && lead == 3)) t.Body.append(".").append(d, (size_t)lead, 1);
    // 7 to 9 digits are millions, 10 to 12 billions, 13 to 15 trillions.
    t.Suffix = L >= 13 ? " Tri" : L >= 10 ? " Bil" : " Mil";
    return t;
}

std::string DollarsText(double amount)
{
    // Half-up rounding to whole dollars. Amounts below 0.5, negatives included, give "$0".
    double r = amount + 0.5;
    if (r < 1.0) return "$0";
    if (r >= 1e10) return "Numeric overflow";
    const std::string d = std::to_string((uint64_t)r);
    switch (d.size()) {
    case 1: case 2: case 3: return "$" + d;
    case 4: case 5: case 6: return std::string("$").append(d, 0, d.size() - 3).append(",").append(d, d.size() - 3);
    // The tenth is cut from the rounded dollars, not rounded. 1,987,654 gives "$1.9 Mil" and
    // 19,876,543 gives "$19 Mil". Ten-digit amounts fall through to the default.
    case 7: return std::string("$").append(d, 0, 1).append(".").append(d, 1, 1).append(" Mil");
    case 8: return std::string("$").append(d, 0, 2).append(" Mil");
    case 9: return std::string("$").append(d, 0, 3).append(" Mil");
    default: return "Numeric overflow";
    }
}

// ---- the shared '#' routines ---------------------------------------------------------------

void PutDollars(double amount)
{
    PutFieldText(DollarsText(amount));
}

void PutDollarsWide(double amount, int width)
{
    const double r = amount + 0.5;
    const uint64_t v = r >= 1.0 ? (uint64_t)r : 0;
    // Digits are counted with the same half-up rounding DollarsText uses.
    const size_t digits = std::to_string(v).size();
    if (digits >= 10) {
        PutFieldText(std::string(43, ' '));
        return;
    }
    // Wide enough fields get the full grouped amount. 12,345,678 at width 12 gives "$12,345,678".
    if ((digits == 7 && width > 10) || (digits == 8 && width > 11) || (digits == 9 && width > 12)) {
        PutFieldText(std::string("$").append(GroupDigits(v)));
        return;
    }
    PutFieldText(DollarsText(amount));
}

void PutDollarsRight(double amount)
{
    const double r = amount + 0.5;
    const uint64_t v = r >= 1.0 ? (uint64_t)r : 0;
    const size_t digits = std::to_string(v).size();
    // Amounts of nine or more digits blank six columns. Smaller ones are padded to seven, so "$5"
    // is written as "     $5" from the '#'.
    if (digits >= 9) {
        PutFieldText(std::string(6, ' '));
        return;
    }
    std::string s = DollarsText(amount);
    PutFieldText(PadLeft(s, 7));
}

void PutDecimalField(double value, int style, char unit)
{
    PutFieldText(DecimalText(value, style, unit));
}

void PutDecimalRight(double value, int style, char unit)
{
    PutRightText('<', DecimalText(value, style, unit));
}

void PutPercentField(double fraction)
{
    PutFieldText(PercentText(fraction));
}

void PutMoneyShort(double amount, int widthClass)
{
    // Width class 9 selects MONEY_SHOWN; every other class uses MONEY_TENTHS.
    TMoneyText t = MoneyText(amount, widthClass == 9 ? MONEY_SHOWN : MONEY_TENTHS);
    PutFieldText(t.Body + t.Suffix);
}

void PutMoneyShortFour(const double amounts[4], int widthClass)
{
    for (int i = 0; i < 4; ++i) PutMoneyShort(amounts[i], widthClass);
}

void PutMoneyAndShare(double first, double second, double share)
{
    PutDollarsRight(first);
    // The second amount in an 11-column field: up to six digits ending in its
    // eighth column, millions and more ending in its sixth with the suffix
    // behind.
    TMoneyText t = MoneyText(second, MONEY_TENTHS);
    std::string field(11, ' ');
    if (t.Suffix.empty()) {
        std::string b = t.Body.substr(0, 8);
        // Up to six digits: "$2,345" lands in columns 2..7 (counting from 0). With a suffix,
        // "$1.2" takes columns 2..5 and " Mil" columns 6..9.
        field.replace(8 - b.size(), b.size(), b);
    } else {
        std::string b = t.Body.substr(0, 6);
        field.replace(6 - b.size(), b.size(), b);
        field.replace(6, t.Suffix.size(), t.Suffix);
    }
    PutFieldText(field);
    size_t p = TakeMarker('#');
    if (p == std::string::npos) return;
    std::string pct = PercentText(share);
    // A negative share starts one column earlier, so its digits line up with a positive share's. "
    // 5.0%" and " -5.0%" both put the 5 at p+1, and "25.0%" and "-25.0%" both put the 2 at p.
    if (share < 0 && p > 0) --p;
    WriteOver(p, pct);
}

// ---- history and dates -------------------------------------------------------------------

bool ReadHistoryFile(std::vector<THistoryRec>* out)
{
    // out is cleared first, so a false return leaves it empty.
    out->clear();
    FILE* f = Dos_fopen(DATA_FileNames[EVENT_FILE], "rb");
    if (!f) return false;
    uint8_t b[HISTORY_REC_BYTES];
    // Fixed-size records are read until a short read. A partial record at the end is ignored.
    while (std::fread(b, 1, sizeof b, f) == sizeof b) {
        THistoryRec h;
        DecodeHistoryRec(b, &h);
        out->push_back(h);
    }
    std::fclose(f);
    return true;
}

int64_t ReportNow()
{
    // Record times have GAME_EPOCH added in the same way, so they compare directly with this
    // value.
    return (int64_t)GAME_EPOCH + GameState.GameSeconds;
}

std::string LocalDateText(int64_t t, bool lineEnd)
{
    TRtTm tm;
    Rt_LocalTimeR((RtTime)t, &tm);
    // 24 characters plus the terminator.
    char text[25];
    Rt_FormatDate24(&tm, text);
    std::string s(text);
    if (lineEnd) s += "\n";
    return s;
}

int LocalHour(int64_t t)
{
    TRtTm tm;
    Rt_LocalTimeR((RtTime)t, &tm);
    return tm.tm_hour;
}

int16_t DisasterLocation(const THistoryRec& h)
{
    uint8_t b[4];
    // The location comes from the bit pattern of the float HowBad, not from its value: the first
    // two bytes PutF32 writes are read back as an int16.
    PutF32(b, h.HowBad);
    return GetI16(b);
}
