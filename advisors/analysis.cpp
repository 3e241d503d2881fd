// The staff situation analysis: the phrase files, the line fitting of the
// speakers' text areas and the five sentence builders.
#include "advisors/analysis.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/mediapath.h"
#include "platform/crand.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"
#include "sim/ACTODDS.h"
#include "sim/ELECTION.h"
#include "sim/GENACTON.h"
#include "sim/QSTUFF.h"
#include "sim/assess.h"
#include "sim/simworld.h"

// Speaker 1 writes across areas 0 and 1; speakers 2 and 3 use areas 2 and 3. At ten pixels a line,
// these hold 6, 7, 6 and 6 lines, and at eight pixels a character they are 556, 619, 556 and 556
// wide.
const TTextArea SPEAKER_TEXT_AREAS[4] = {
    {75, 65, 631, 125}, {12, 125, 631, 195}, {75, 211, 631, 273}, {75, 287, 631, 349}};

namespace {

using Lines = std::vector<std::string>;

// count lines of at most maxChars each, cut at the first control character.
Lines ReadPhrases(const char* name, int count, int maxChars, int16_t missing)
{
    // A null, unsafe or unopenable name ends the program with the given exit code.
    FILE* f = name && MediaRelativeIsSafe(name) ? Dos_fopen(name, "rt") : nullptr;
    if (!f) ExitProgram(missing);
    Lines out;
    std::string line;
    int c;
    while (int(out.size()) < count) {
        line.clear();
        bool cut = false, any = false;
        while ((c = std::fgetc(f)) != EOF && c != '\n') {
            any = true;
            // A control character, including the '\r' of a CR LF line end, drops the rest of its
            // line. Characters past maxChars are dropped as well.
            if (c < 32 || c == 127) cut = true;
            if (!cut && int(line.size()) < maxChars) line += char(c);
        }
        // A last line without '\n' is still kept; a read that finds nothing at the end of the file
        // stops.
        if (!any && c == EOF) break;
        out.push_back(line);
    }
    std::fclose(f);
    // The result always has exactly count entries, padded with empty lines when the file is short.
    out.resize(size_t(count));
    return out;
}

const char* CountryName(int c)
{
    // An index out of range, or a missing name, gives an empty string.
    return c >= 0 && c < NUM_COUNTRIES && WORLD_CountryNames[c] ? WORLD_CountryNames[c] : "";
}

const char* RegionName(int r)
{
    return r >= 0 && r < NUM_REGIONS && WORLD_RegionNames[r] ? WORLD_RegionNames[r] : "";
}

// The pieces of an explanation: "L<n>" a line of AdvActEl.FIL, "T<n>" a
// line of QXtemp2l.fil, "C" the selected country, "R" the current region,
// anything else a literal.
using Alternative = std::vector<const char*>;
// ExplainAction draws one alternative at random. Codes 9..11, and codes outside the table, have
// none.
const std::vector<Alternative>& Explanations(int code)
{
    static const std::vector<std::vector<Alternative>> table = {
        /* 0 */ {{"L1", "C", "L2"}, {"L3"}, {"L4", "L5", "C", "L6", "L7"}},
        /* 1 */ {{"L10", "C", "L11"}, {"L12", "T0", "C", "L13"}},
        /* 2 */ {{"L131", "C", "L132", "L133"}, {"L134", "L135"}},
        /* 3 */ {{"L138", "L139"}, {"L140"}, {"L141"}},
        /* 4 */ {{"L144", "L145", "C", "."}, {"L146", "L147"}},
        /* 5 */ {{"L150"}, {"L151", "C", "L152"}, {"L153", "C", "."}, {"L154"}},
        /* 6 */ {{"L157", "L158"}, {"L159"}, {"L160"}},
        /* 7 */ {{"L16", "C", "L17"}, {"T1", "C", "L18", "L19"}},
        /* 8 */ {{"L22"}},
        /* 9 */ {},
        /* 10 */ {},
        /* 11 */ {},
        /* 12 */ {{"L163", "C", "L164"}},
        /* 13 */ {{"L41", "C", "L42", "C", " soil."}, {"L43", "C", "L44"}, {"L45", "C", "."}},
        /* 14 */ {{"L48", "L49", "L50", "L51"}, {"L52", "C", "L53", "C", "L54"}},
        /* 15 */ {{"L48", "L49", "L50", "L51"}, {"L52", "C", "L53", "C", "L54"}},
        /* 16 */ {{"L48", "L49", "L50", "L51"}, {"L52", "C", "L53", "C", "L54"}},
        /* 17 */ {{"L167", "C", "L168"}},
        /* 18 */ {{"L74", "L75"}, {"T2", "C", "L76", "T3", "C", "L77"}, {"L78", "L79"}},
        /* 19 */ {{"L82", "L83"}, {"T2", "C", "L84", "T3", "C", "L85"}, {"L86", "L87"}},
        /* 20 */ {{"L90", "L91", "L92", "C", "L93"}, {"L94", "C", "L95", "L96"}, {"L97", "L99"}, {"L98", "L99"}},
        /* 21 */ {{"L102", "L103", "L104", "L105", "L109", "L110"},
                  {"L106", "L107", "L108", "L109", "L110"},
                  {"L111", "L112", "L113"}},
        /* 22 */ {{"L74", "L75"}, {"T2", "C", "L76", "T3", "C", "L77"}, {"L78", "L79"}},
        /* 23 */ {{"L82", "L83"}, {"T2", "C", "L84", "T3", "C", "L85"}, {"L86", "L87"}},
        /* 24 */ {{"L116", "L117", "L118", "L119", "C", "L120"},
                  {"L121", "L122", "L123", "C", ", ", "R", "L124", "L125", "L126"}},
    };
    static const std::vector<Alternative> none;
    return code >= 0 && code < int(table.size()) ? table[size_t(code)] : none;
}

std::string Expand(const Alternative& pieces, const Lines& L, const Lines& T)
{
    std::string s;
    for (const char* p : pieces) {
        // An L or T index past its list adds nothing. For example, {"L1", "C", "L2"} gives L[1],
        // then the selected country's name, then L[2].
        if ((p[0] == 'L' || p[0] == 'T') && std::isdigit(static_cast<unsigned char>(p[1]))) {
            const Lines& from = p[0] == 'L' ? L : T;
            const size_t n = size_t(std::atoi(p + 1));
            if (n < from.size()) s += from[n];
        } else if (!std::strcmp(p, "C")) {
            s += CountryName(GameState.CurrentCountry);
        } else if (!std::strcmp(p, "R")) {
            s += RegionName(GameState.CurrentRegion);
        } else {
            s += p;
        }
    }
    return s;
}

// The selected country's present trade status with the U.S.; 0 when none.
int TradeStatusWithUS()
{
    // The value is the byte at 16 plus the U.S. major-power slot in the selected country's
    // MORENUMS record. An unreadable record ends the program, and a slot out of range gives 0.
    const int16_t slot = MajorPowerSlot(US_COUNTRY);
    const int16_t c = GameState.CurrentCountry;
    uint8_t more[MORENUMS_REC_BYTES];
    if (c < 0 || c >= NUM_COUNTRIES) return 0;
    if (!ReadDataRecord(MORENUMS_FILE, more, c)) ExitProgram(438);
    return slot >= 0 && slot < NUM_MAJOR_POWERS ? more[16 + slot] : 0;
}

// Appends piece; when the text then overflows the area it is cut back and
// false returned.
bool Fits(std::string& text, const std::string& piece, const TTextArea& area)
{
    const size_t before = text.size();
    text += piece;
    // FitTextInBox returns true on overflow, so the piece just added is taken off again.
    if (FitTextInBox(text, area)) {
        text.resize(before);
        return false;
    }
    return true;
}

bool FitsTwo(std::string& text, size_t back, const TTextArea& a, const TTextArea& b)
{
    // On overflow the text goes back to the earlier mark, which may remove several pieces at once.
    if (FitTextInBoxes(text, a, b)) {
        text.resize(back);
        return false;
    }
    return true;
}

} // namespace

// ---- line fitting ---------------------------------------------------------------------------

bool TakeLineForArea(const std::string& text, size_t* pos, const TTextArea& area, std::string* line)
{
    line->clear();
    if (*pos >= text.size()) return false;
    const int width = area.Right - area.Left;
    std::string b;
    size_t i = *pos;
    // Each character is counted as eight pixels, and characters are taken until the width is
    // reached. For width 556, 69 * 8 = 552 still fits, so 70 characters are taken. Whitespace and
    // bytes above 127 become spaces.
    while (i < text.size() && int(b.size()) * 8 < width) {
        unsigned char c = static_cast<unsigned char>(text[i++]);
        b += (std::isspace(c) || c > 127) ? ' ' : char(c);
    }
    // When the rest of the text fits, all of it becomes the line and the position moves to the
    // end.
    if (i >= text.size()) {
        *pos = i;
    } else {
        int k = int(b.size()) - 1; // one character back
        while (k >= 0 && b[size_t(k)] == ' ') k--;
        while (k >= 0 && b[size_t(k)] != ' ' && b[size_t(k)] != '-') k--;
        // The break falls at the last space or hyphen before the final word. That character is
        // left out of the line, and the next line starts after it.
        if (k >= 0) {
            *pos += size_t(k) + 1;
            b.resize(size_t(k));
        } else {
            *pos = i; // one word longer than the line: it is cut
        }
    }
    while (!b.empty() && b.back() == ' ') b.pop_back();
    *line = b;
    return true;
}

static bool Overflows(const std::string& text, size_t* pos, const TTextArea& area)
{
    std::string line;
    // Lines are taken until the area's lines run out (height/10, so 6 for area 0) or the text
    // does. True means non-blank text is left over. The position moves on, so a second area can
    // continue from it.
    for (int n = (area.Bottom - area.Top) / 10; n > 0; n--)
        if (!TakeLineForArea(text, pos, area, &line)) return false;
    return text.find_first_not_of(" \t\r\n", *pos) != std::string::npos;
}

bool FitTextInBox(const std::string& text, const TTextArea& area)
{
    size_t pos = 0;
    return Overflows(text, &pos, area);
}

bool FitTextInBoxes(const std::string& text, const TTextArea& first, const TTextArea& second)
{
    size_t pos = 0;
    // The second area continues where the first stopped; text that fits the first area never
    // overflows.
    if (!Overflows(text, &pos, first)) return false;
    return Overflows(text, &pos, second);
}

// ---- the sentence builders ---------------------------------------------------------------------

void ExplainAction(std::string& text, int16_t code, const TTextArea& first, const TTextArea& second)
{
    uint8_t us[COUNTRY_REC_BYTES], sel[COUNTRY_REC_BYTES] = {};
    // A missing U.S. record ends the program. The selected country's record stays all zero when
    // that country is out of range or cannot be read.
    if (!ReadDataRecord(COUNTRY_FILE, us, US_COUNTRY)) ExitProgram(437);
    const int16_t country = GameState.CurrentCountry;
    if (country >= 0 && country < NUM_COUNTRIES) ReadDataRecord(COUNTRY_FILE, sel, country);
    const Lines L = ReadPhrases("AdvActEl.FIL", 170, 169, 440);
    const Lines T = ReadPhrases("QXtemp2l.fil", 7, 19, 350);
    size_t mark = text.size();
    const std::vector<Alternative>& alts = Explanations(code);
    bool fitted = true;
    if (!alts.empty()) {
        const int16_t pick = RandomRange(0, int16_t(alts.size() - 1));
        text += Expand(alts[size_t(pick)], L, T);
        // An alternative that overflows both areas is taken out completely.
        fitted = FitsTwo(text, mark, first, second);
    }
    // Code 8 gets no space when its explanation did not fit.
    if (code != 8 || fitted) text += ' ';
    if (code >= 8 && code <= 11) {
        const int t = TradeStatusWithUS();
        char buf[200];
        if (t < 1 || t > 4) {
            std::snprintf(buf, sizeof buf, " Current trade status (%i) with %s is invalid (is't not 1 thru 4). ", t,
                          CountryName(country));
            text += buf;
        } else {
            // q is the target status 12 - code minus the present status. Code 9 at status 1 gives
            // 2; code 11 at status 1 gives 0.
            const int q = (12 - code) - t;
            auto effect = [q](const uint8_t* r) {
                // For example, 150 at byte 88, 0 at byte 136 and q 2 give |150 / 300 * 2 * 1| =
                // 1.0, which reads as 100.
                return std::fabs(GetF64(r + 88) / 300.0 * q * (GetF64(r + 136) * 0.5 + 1.0));
            };
            const double u = effect(us), v = effect(sel);
            mark = text.size();
            bool stop = false;
            // When q is 0, L[26] follows only if L[25] with the country fits. When it does not
            // fit, no space follows.
            if (q == 0) {
                text += L[25] + CountryName(country) + ".";
                if (!FitsTwo(text, mark, first, second)) {
                    stop = true;
                } else {
                    const size_t before = text.size();
                    text += L[26];
                    FitsTwo(text, before, first, second);
                }
            } else {
                std::string a = T[4], b = T[5];
                // The two T phrases swap when the U.S. effect is the larger one.
                if (u > v) std::swap(a, b);
                auto percent = [&T](double x) {
                    const int n = int(std::trunc(x * 100.0));
                    // The percent is truncated, and a value under 1% shows T[6] in place of a
                    // number.
                    return n == 0 ? T[6] : std::to_string(n);
                };
                if (q > 0) {
                    text += L[29] + a + L[30] + L[31] + percent(v) + L[32] + std::to_string(int(std::trunc(u * 100.0))) + "%.";
                } else {
                    text += L[35] + CountryName(country) + L[36] + a + L[37] + percent(std::max(u, v)) + "%. " + b + L[38];
                    const int low = int(std::trunc(std::min(u, v) * 100.0));
                    if (low == 0) {
                        // When the smaller effect truncates to 0, the last seven characters are
                        // cut off and T[6] goes in their place.
                        text.resize(text.size() >= 7 ? text.size() - 7 : 0);
                        text += T[6];
                    } else {
                        text += std::to_string(low);
                    }
                    text += "%.";
                }
                FitsTwo(text, mark, first, second);
            }
            if (!stop) text += ' ';
        }
    }
    if (code >= 14 && code <= 16) {
        mark = text.size();
        if (code == 14) {
            text += L[57] + CountryName(country) + L[58];
            FitsTwo(text, mark, first, second);
            text += ' ';
        } else if (code == 15) {
            // The LER comes from the summary when there is one, else from the U.S. record. 0.42
            // shows as 42.
            const double ler = CUR_USSummary ? CUR_USSummary->LER : GetF64(us + 169);
            text += L[61] + std::to_string(int(std::trunc(ler * 100.0))) + L[62];
            FitsTwo(text, mark, first, second);
            text += ' ';
        } else {
            text += L[65];
            if (FitsTwo(text, mark, first, second)) {
                mark = text.size();
                text += L[66] + CountryName(country) + L[67];
                FitsTwo(text, mark, first, second);
            }
            text += ' ';
        }
        text += L[70] + L[71];
        // On overflow, the text is cut back to the latest mark. For codes 14 and 15 that removes
        // the whole addition; for code 16 it keeps L[65] when L[65] fitted.
        if (FitTextInBoxes(text, first, second)) text.resize(mark);
    }
    text += ' ';
}

void BuildRecommendationSentence(std::string& text, int choice, int16_t code, int32_t s)
{
    if (code >= 8 && code <= 11) {
        const int t = TradeStatusWithUS();
        // No recommendation is given for a trade code when the status is already the target, or
        // when the status is invalid.
        if (t == 12 - code || t < 1 || t > 4) return;
    }
    const Lines L = ReadPhrases("AdvActRl.FIL", 45, 129, 436);
    const std::string C = CountryName(GameState.CurrentCountry);
    std::string piece;
    auto l = [&L](int n) { return L[size_t(n)]; };
    switch (s) {
    case 1: {
        const std::string t[6] = {l(1), l(2), C + l(3), l(4) + C + l(5), l(6), l(7)};
        // A choice outside the table adds only the trailing space.
        if (choice >= 0 && choice < 6) piece = t[choice];
        break;
    }
    case 2: {
        const std::string t[6] = {l(9) + C + ".", l(10), C + l(11), l(12) + C + l(13), l(14) + l(15), l(16)};
        if (choice >= 0 && choice < 6) piece = t[choice];
        break;
    }
    case -2: {
        const std::string t[4] = {l(18) + C + l(19), l(20) + C + l(21), l(22) + l(23), l(24) + C + l(25)};
        if (choice >= 0 && choice < 4) piece = t[choice];
        break;
    }
    case 3: {
        const std::string t[6] = {l(27) + C + l(28), l(29), l(30) + l(31) + l(32), l(33), l(34), l(35) + l(36)};
        if (choice >= 0 && choice < 6) piece = t[choice];
        break;
    }
    default: {
        const std::string t[5] = {l(38) + C + l(39), l(40), C + l(41), l(42) + C + ".", l(43) + C + l(44)};
        if (choice >= 0 && choice < 5) piece = t[choice];
        break;
    }
    }
    text += piece + ' ';
}

void BuildTimingSentence(std::string& text, const TTextArea& area, int16_t code, int32_t s)
{
    // The builder reads on into an eleventh line: a table of ten leaves it empty.
    const Lines L = ReadPhrases("AdvActAl.FIL", 11, 120, 444);
    auto chain = [&](std::initializer_list<std::string> pieces) {
        // Stops at the first piece that does not fit, and leaves that piece out.
        for (const std::string& p : pieces)
            if (!Fits(text, p, area)) return false;
        return true;
    };
    if (code == ACT_NUCLEAR_STRIKE) {
        chain({L[0], L[1]});
    } else {
        bool ok = (s == 2 || s == -2) ? chain({L[2], L[3], L[4]}) : chain({L[5], L[6], L[7]});
        const int days = DaysToElection();
        // The election line is added only when the earlier pieces fitted and fewer than 365 days
        // remain. For example, 45 gives L[8] + "45 days" + L[9], and 1 gives "1 day".
        if (ok && days < 365) {
            ok = Fits(text, L[8] + std::to_string(days) + (days >= 2 ? " days" : " day") + L[9], area);
            if (ok && !L[10].empty()) Fits(text, L[10], area);
        }
    }
    text += ' ';
}

void WordAdvisorAdvice(std::string& text, const TTextArea& area, int16_t code, int32_t direction)
{
    // With no direction, only a space is added and no files are read.
    if (direction == 0) {
        text += ' ';
        return;
    }
    const Lines L = ReadPhrases("AdvActWO.FIL", 25, 119, 444);
    const int16_t country = GameState.CurrentCountry;
    uint8_t sel[COUNTRY_REC_BYTES] = {}, us[COUNTRY_REC_BYTES], usNum[NUMBERS_REC_BYTES];
    if (!ReadDataRecord(COUNTRY_FILE, us, US_COUNTRY) ||
        (country >= 0 && country < NUM_COUNTRIES && !ReadDataRecord(COUNTRY_FILE, sel, country)))
        ExitProgram(441);
    if (!ReadDataRecord(NUMBERS_FILE, usNum, US_COUNTRY)) ExitProgram(442);
    const std::string C = CountryName(country);
    TCountryRecord selRec;
    DecodeCountryRecord(sel, &selRec);
    // The low seven bits of byte 197 hold the value compared as the team; 0 means none, and then
    // no leader is looked up.
    const int team = sel[197] & 0x7F, usTeam = us[197] & 0x7F;
    const int16_t leader = team ? TeamLeaderOf(&selRec) : -1;
    const std::string Ld = CountryName(leader);
    auto chain = [&](std::initializer_list<std::string> pieces) {
        for (const std::string& p : pieces)
            if (!Fits(text, p, area)) return;
    };
    auto byTeam = [&](bool hostile) {
        if (!team) {
            if (hostile) chain({C + L[10], L[11] + C + L[12]});
            else chain({C + L[20], L[21], L[22]});
        } else if (team == usTeam) {
            if (hostile) chain({C + L[16], L[17], L[18], L[19]});
            else chain({C + L[23], L[24]});
        } else if (leader == country) {
            return false; // nothing at all, not even the space
        } else if (hostile) {
            // " do" is chosen when the U.S. value at byte 56, divided by 3, is less than the
            // selected country's.
            const std::string verb = GetF64(us + 56) / 3.0 < GetF64(sel + 56) ? " do" : " don't";
            chain({C + L[13] + Ld + ".", L[14] + Ld + ".", Ld + verb + L[15]});
        } else {
            chain({C + L[13] + Ld + ".", L[14] + Ld + "."});
        }
        return true;
    };
    if (direction < 0) {
        const int K = code >= 0 && code <= 24 ? ASSESS_ActionClass[code] : 0;
        // Without a world record, P is taken as 3.0; outside a valid region, Q equals P.
        const double P = WORLD_Record ? GetF32(WORLD_Record + 302) : 3.0;
        const int16_t region = GameState.CurrentRegion;
        const double Q = region >= 0 && region < NUM_REGIONS ? RegionPeaceLevels[region] : P;
        // The branches are tried in order. K 4 with P 2.0 gives 3 > 2, so L[0] and L[1]. K 3 with
        // P 2.5 and Q 5 passes the first test and takes one of L[2] and L[3], because 3 > 2.5.
        if (K - 1 > P || Q < K - 1) {
            chain({L[0], L[1]});
        } else if (K > P) {
            const int16_t pick = RandomRange(0, 1);
            chain({L[size_t(2 + pick)]});
        } else if (6 - K < GetF32(usNum + 48)) {
            const int16_t pick = RandomRange(0, 2);
            if (pick == 0) chain({L[4], L[5]});
            else if (pick == 1) chain({L[6], L[7]});
            else chain({L[8] + L[9]});
        } else if (!byTeam(true)) {
            return;
        }
    } else if (!byTeam(false)) {
        return;
    }
    text += ' ';
}

std::string AnalysisRangeText(int32_t p)
{
    const Lines L = ReadPhrases("AdvActl.fil", 97, 35, 430);
    std::string s = L[66];
    // The range is five points either side of p. p 40 gives L[66], then "35", then L[70], then
    // "45%". Ends under 5 and above 95 use the fixed phrases instead.
    if (p <= 0) {
        s += L[67];
        return s;
    }
    if (p <= 5) s += L[68];
    else if (p <= 99) s += std::to_string(p - 5) + L[70];
    else s += L[69] + L[70];
    if (p >= 95) s += L[71];
    else s += std::to_string(p + 5) + "%";
    return s;
}

// ---- the analysis ----------------------------------------------------------------------------

std::string BuildSituationAnalysis(int16_t slot, int16_t code, int32_t relation, uint8_t answer[3])
{
    // answer[0] 255 marks a code outside 0..24, and 254 the U.S. or an invalid country; both
    // return no text.
    if (code < 0 || code > 24) {
        answer[0] = 255;
        return std::string();
    }
    const int16_t country = GameState.CurrentCountry;
    if (country == US_COUNTRY || country < 0 || country >= NUM_COUNTRIES) {
        answer[0] = 254;
        return std::string();
    }
    const Lines control = ReadPhrases("AdvActl.fil", 97, 35, 430);
    const Lines names = ReadPhrases(control[0].c_str(), 25, 38, 431);
    const std::string& speakers = control[size_t(72 + code)];
    int k = 0;
    for (int i = 0; i < 3; i++) {
        // The speakers' posts are the digits at positions 0, 4 and 8 of the line. A non-digit
        // gives 0, digits above 3 drop by one, and the result is capped at 5: '3' gives 3, '5'
        // gives 4, '7' gives 5. k is the first speaker, counting from 1, who sits in the asked
        // post.
        const char c = speakers.size() > size_t(4 * i) ? speakers[size_t(4 * i)] : '0';
        int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : 0;
        d = d <= 3 ? d : d - 1;
        answer[i] = uint8_t(std::min(d, 5));
        if (answer[i] == slot && k == 0) k = i + 1;
    }

    int32_t p = EstimateActionSuccess(US_COUNTRY, country, code, 1, nullptr);
    int32_t direction = ASSESS_Direction[code];
    if (code >= 8 && code <= 11) {
        // For trade codes the direction comes from the estimate, and the range is then fixed at
        // 100.
        direction = TradeDirection(code, int16_t(p));
        p = 100;
    }
    const int32_t s = StanceClassOf(code, direction, relation);
    std::string texts[3] = {"\"", "\"", "\""};

    FILE* printout = nullptr;
    if (Dos_GetEnv("ADVISOR_PRINTOUTS")) {
        // The printout's name comes from the phrase file: it must stay a plain
        // name in the game's directory.
        std::string name = control[6];
        if (name.size() >= 7) {
            char digits[3];
            // The code's two digits replace characters 5 and 6 of the name: code 7 writes "07".
            std::snprintf(digits, sizeof digits, "%02d", code);
            name[5] = digits[0];
            name[6] = digits[1];
        }
        if (!MediaNameIsPlain(name.c_str()) || !(printout = Dos_fopen(name.c_str(), "ab"))) ExitProgram(434);
        std::fprintf(printout, "%s ", names[size_t(code)].c_str());
        std::fprintf(printout, "      %s\n", AnalysisRangeText(p).c_str());
    }

    // Three distinct choices are drawn from 0..n, with n 4 for stance -1, 3 for -2 and 5
    // otherwise. In the default table, choice 5 falls outside its five entries and adds only a
    // space.
    const int n = s == -1 ? 4 : s == -2 ? 3 : 5;
    int choice[3];
    choice[0] = RandomRange(0, int16_t(n));
    do choice[1] = RandomRange(0, int16_t(n));
    while (choice[1] == choice[0]);
    do choice[2] = RandomRange(0, int16_t(n));
    while (choice[2] == choice[0] || choice[2] == choice[1]);
    for (int i = 0; i < 3; i++) BuildRecommendationSentence(texts[i], choice[i], code, s);

    ExplainAction(texts[0], code, SPEAKER_TEXT_AREAS[0], SPEAKER_TEXT_AREAS[1]);
    // An 'A' before position 8 gives the timing sentence to the second speaker; any later 'A'
    // gives it to the third. The same holds for 'W' below.
    if (!(code >= 8 && code <= 11 && direction == 0)) {
        const size_t at = speakers.find('A');
        if (at != std::string::npos)
            at < 8 ? BuildTimingSentence(texts[1], SPEAKER_TEXT_AREAS[2], code, s)
                   : BuildTimingSentence(texts[2], SPEAKER_TEXT_AREAS[3], code, s);
    }
    const size_t w = speakers.find('W');
    if (w != std::string::npos)
        w < 8 ? WordAdvisorAdvice(texts[1], SPEAKER_TEXT_AREAS[2], code, direction)
              : WordAdvisorAdvice(texts[2], SPEAKER_TEXT_AREAS[3], code, direction);

    std::string result;
    // Only the asked speaker's text is returned, with trailing whitespace trimmed and the closing
    // quote added. A speaker with nothing said is left as two quotes, and that is cleared to
    // empty.
    if (k > 0) {
        result = texts[k - 1];
        while (!result.empty() && std::isspace(static_cast<unsigned char>(result.back()))) result.pop_back();
        result += '"';
        if (printout) {
            const int line = 31 + std::clamp<int>(slot, 0, 5);
            std::fprintf(printout, "\n\n\n            %s\n", control[size_t(line)].c_str());
            std::fprintf(printout, "    %s", result.c_str());
        }
        if (result.size() < 3) result.clear();
    }
    if (printout) {
        std::fputs("\n\n\n\n\n\n\n\n", printout);
        std::fclose(printout);
    }
    // The file named by line 11 is not deleted: a name read from a data file
    // never decides what the game removes.
    return result;
}
