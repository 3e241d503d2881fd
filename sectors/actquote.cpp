// The action quote, the country title line and the country article.
#include "sectors/actquote.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/VEXILGUI.h"
#include "platform/crand.h"
#include "platform/fatal.h"
#include "platform/mw.h"
#include "sectors/mapdata.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/msgbox.h"
#include "shell/records.h"
#include "shell/sectorscreens.h"
#include "sim/ELECTION.h"
#include "sim/simport.h"
#include "sim/simworld.h"

// Country indices that take "The " before their name; the -1 ends the list, and CountryArticle
// scans up to it.
const int16_t ARTICLE_COUNTRIES[10] = {28, 42, 50, 99, 110, 123, 160, 161, 162, -1};

namespace {
constexpr int QUOTE_LINES = 55;     // 5 openings, then two blocks of 25 phrases
constexpr int QUOTE_LINE_MAX = 127;
constexpr int TITLE_NAME_MAX = 19;  // a name that an owner follows
constexpr int TITLE_MAX = 51;

// Out-of-range indices give an empty name, so a bad actor or target prints as a blank instead of
// reading outside the name table.
const char* NameOf(int16_t country) { return country >= 0 && country < NUM_COUNTRIES ? CountryName(country) : ""; }
} // namespace

void ShowActionQuote(int16_t actor, int16_t target, int16_t code, int16_t result)
{
    // Quotes are shown only for foreign actors and for codes 0 to 24, the range each 25-phrase
    // block covers.
    if (actor == US_COUNTRY || code < 0 || code > 24) return;
    SetCursorShape(CURSOR_BUSY);
    IdleHook();
    std::vector<std::string> lines;
    if (!ReadTextLines("actdscrp.txt", QUOTE_LINES, QUOTE_LINE_MAX, &lines)) ExitProgram(74);
    // Picks one of the opening lines, which sit at indices 0 to 4 of the file.
    const int opening = RandomRange(0, 4);
    const std::string text = ActionQuoteText(lines, opening, actor, target, code, result);
    TranscriptLine("message: " + text);
    SetCursorShape(0);
    ShowMessageBox(text.c_str(), float(GameState.MessageSeconds), uint8_t(ForeignMessageColour & 0xFF), 0);
    IdleHook();
}

std::string ActionQuoteText(const std::vector<std::string>& lines, int opening, int16_t actor, int16_t target,
                            int16_t code, int16_t result)
{
    // A missing line prints as empty, so a short file still gives a quote.
    auto line = [&](size_t i) { return i < lines.size() ? lines[i].c_str() : ""; };
    char text[1024];
    std::snprintf(text, sizeof text, "\"%-s %-s %-s %-s.\"", line(size_t(opening)), NameOf(actor),
                  line(size_t(5 + (result != 0 ? 0 : 25) + code)), NameOf(target));
    return text;
}

void FormatCountryTitle(int16_t country)
{
    HideCursor();
    MW_PenColor(20);
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
    if (country < 0 || country >= NUM_COUNTRIES) {
        std::snprintf(MAP_CountryTitle, sizeof MAP_CountryTitle, "%s", "Country Data Not Available");
        ShowCursor();
        return;
    }
    int16_t owner, region;
    // The current country's numbers are already loaded, so its owner comes from memory; any other
    // country's record is read from the file.
    if (country == GameState.CurrentCountry && CUR_NumbersRec) {
        owner = GetI16(CUR_NumbersRec + 57);
        region = GameState.CurrentRegion;
    } else {
        uint8_t numbers[NUMBERS_REC_BYTES];
        if (!ReadDataRecord(NUMBERS_FILE, numbers, country)) ExitProgram(426);
        owner = GetI16(numbers + 57);
        region = CountryRegion(country);
    }
    std::string title = CountryName(country);
    // An owner other than the country itself is added in brackets, after the name is cut to 19
    // characters so the pair fits.
    if (owner != country && owner >= 0 && owner < NUM_COUNTRIES) {
        if (title.size() > size_t(TITLE_NAME_MAX)) title.resize(TITLE_NAME_MAX);
        title += std::string(" (") + CountryName(owner) + ")";
    }
    if (region >= 0 && region < NUM_REGIONS) title += std::string(" / ") + RegionName(region);
    if (title.size() > size_t(TITLE_MAX)) title.resize(TITLE_MAX);
    std::snprintf(MAP_CountryTitle, sizeof MAP_CountryTitle, "%s", title.c_str());
    ShowCursor();
}

void CountryArticle(int16_t country, char* out)
{
    for (const int16_t* c = ARTICLE_COUNTRIES; *c != -1; ++c)
        if (*c == country) {
            // Copies five bytes so that the terminator comes along with "The ".
            std::memcpy(out, "The ", 5);
            return;
        }
    out[0] = 0;
}
