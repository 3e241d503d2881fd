// The world factbook's three text files (cia\a2f.txt, cia\g2n.txt,
// cia\o2z.txt) written from the country profiles and the starting world's
// figures, with the entry index the game compiles in. Each heading the game
// looks up is checked to be found first on its own line.
//
// factbook <data dir> <output dir> --index <factbookindex.inc>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Counts failures reported through Fail. main keeps going after most failures so that all of them
// are listed, then stops before writing any output if the count is not zero.
int g_errors = 0;

void Fail(const std::string& what)
{
    std::fprintf(stderr, "factbook: %s\n", what.c_str());
    ++g_errors;
}

using Row = std::map<std::string, std::string>;

// The first line is the header. Each later line becomes a map from header name to cell; missing
// cells read as empty, and cells beyond the header are dropped. On a read failure it returns no
// rows, which then fails main's row-count check.
std::vector<Row> ReadTsv(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail("cannot read " + path);
        return {};
    }
    std::vector<Row> rows;
    std::vector<std::string> head;
    std::string line;
    while (std::getline(in, line)) {
        // Strips the carriage return of CRLF line ends, so it does not end up in the last cell.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        std::string cell;
        std::istringstream ss(line);
        while (std::getline(ss, cell, '\t')) cells.push_back(cell);
        // getline gives no empty last field after a trailing tab, so it is added here. For
        // example, "a\tb\t" gives "a", "b" and "".
        if (!line.empty() && line.back() == '\t') cells.push_back("");
        // While head is empty the current line becomes the header, so leading blank lines are
        // passed over.
        if (head.empty()) {
            head = cells;
            continue;
        }
        Row r;
        for (size_t i = 0; i < head.size(); ++i) r[head[i]] = i < cells.size() ? cells[i] : "";
        rows.push_back(r);
    }
    return rows;
}

// The game's factbook headings, in its index order.
const char* const HEADINGS[31] = {
    "total area:", "land area:", "comparative area:", "Climate:", "Terrain:", "Natural resources:", "arable land:",
    "permanent crops:", "meadows and pastures:", "forest and woodland:", "Population:", "Environment:",
    "Birth rate:", "Death rate:", "Net migration rate:", "Infant mortality rate:", "Life expectancy at birth:",
    "Total fertility rate:", "Religions:", "Labor force:", "Independence:", "chancery:", "telephone:", "Flag:",
    "Exports:", "Imports:", "Industries:", "Agriculture:", "Illicit drugs:", "Highways:", "Telecommunications:"};

// Text lines of two blanks and at most 70 characters: the screen's pane
// shows 73 columns.
constexpr size_t WRAP = 70;
// Lines longer than this are reported by CheckHeadings. Wrapped text lines are at most 72
// characters (2 blanks plus WRAP), so only heading lines can reach the limit.
constexpr size_t MAX_LINE = 119;

// Holds an entry's output lines in order. Heading lines start with "@m" and a letter (R, Y or S);
// text lines start with two blanks.
class Entry {
public:
    void Line(const std::string& s) { lines_.push_back(s); }
    // A heading (its colour code Y) and its text, word-wrapped.
    void Section(const std::string& heading, const std::string& text)
    {
        Line("@mY" + heading);
        Text(text);
    }
    // A sub-heading inside a section (the marker's fourth character blank).
    void Sub(const std::string& heading, const std::string& text)
    {
        Line("@mS  " + heading);
        Text(text);
    }
    void Group(const std::string& name) { Line("@mR" + name); }
    void Head(const std::string& heading) { Line("@mY" + heading); }
    void Text(const std::string& raw)
    {
        // Empty text becomes "NA", so a heading kept for the game's sake always has text under it.
        std::string text = raw.empty() ? "NA" : raw;
        // A heading inside a text would be found before its own line.
        for (const char* h : HEADINGS)
            for (size_t at; (at = text.find(h)) != std::string::npos;)
                text.erase(at + std::string(h).size() - 1, 1);
        // Greedy wrap: whitespace runs become single blanks, and a word goes to a new line once it
        // would push the line past WRAP. A word longer than WRAP is cut into WRAP-sized pieces.
        // For example, a 150-character word gives two 70-character lines, and its last 10
        // characters start the next line.
        std::istringstream words(text);
        std::string word, line;
        while (words >> word) {
            if (!line.empty() && line.size() + 1 + word.size() > WRAP) {
                Line("  " + line);
                line.clear();
            }
            while (word.size() > WRAP) {
                Line("  " + word.substr(0, WRAP));
                word = word.substr(WRAP);
            }
            line += (line.empty() ? "" : " ") + word;
        }
        if (!line.empty()) Line("  " + line);
    }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

// Rounds |v| to a whole number and puts a comma before each group of three digits counted from the
// right. For example, 1234567.4 gives "1,234,567" (with "1234567", size 7 and i 1 leave 6, a
// multiple of 3), and -1500 gives "-1,500".
std::string Grouped(double v)
{
    char digits[40];
    std::snprintf(digits, sizeof digits, "%.0f", std::fabs(v));
    std::string s = digits, out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i > 0 && (s.size() - i) % 3 == 0) out += ',';
        out += s[i];
    }
    return (v < 0 ? "-" : "") + out;
}

std::string Fixed(double v, int decimals)
{
    char b[40];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return b;
}

std::string Upper(std::string s)
{
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A country's sections from the profiles table, by key, in the table's order.
struct Profile {
    // Section texts by key. keys keeps the table's row order, for the '*' items that walk every
    // part of a key.
    std::map<std::string, std::string> text;
    std::vector<std::string> keys;
    // An absent key reads as empty, so an absent section and an empty one are treated alike.
    std::string Get(const std::string& key) const
    {
        auto it = text.find(key);
        return it == text.end() ? std::string() : it->second;
    }
};

// Exact match only: "Area:" is not a game heading, but "total area:" is.
bool IsGameHeading(const std::string& heading)
{
    for (const char* h : HEADINGS)
        if (heading == h) return true;
    return false;
}

// The entry's layout. Kinds: 'G' a group title; 'S' a section; 'H' a heading
// over the sub-sections that follow ('s', or '*' for every part the profile
// has of a key: "maritime.territorial sea"); 'F' a section and 'f' a
// sub-section made from the starting world's figures or from several of the
// profile's sections. A section the profile lacks is left out, unless the
// game looks its heading up: then it reads "NA".
struct Item {
    char kind;
    const char* heading;
    const char* key;
};
// Entries are written in this table's order. Headings that repeat here, such as "telephone:" and
// "note:", are forced to appear only the first time, when they are game headings.
const Item LAYOUT[] = {
    {'G', "Geography", ""},
    {'S', "Location:", "location"},
    {'H', "Area:", ""},
    {'s', "total area:", "total_area"},
    {'s', "land area:", "land_area"},
    {'s', "water area:", "water_area"},
    {'s', "comparative area:", "comparative_area"},
    {'s', "note:", "area_note"},
    {'H', "Land boundaries:", ""},
    {'s', "total:", "boundaries"},
    {'s', "border countries:", "border_countries"},
    {'S', "Coastline:", "coastline"},
    {'H', "Maritime claims:", ""},
    {'*', "", "maritime"},
    {'S', "International disputes:", "disputes"},
    {'S', "Climate:", "climate"},
    {'S', "Terrain:", "terrain"},
    {'H', "Elevation extremes:", ""},
    {'*', "", "elevation"},
    {'S', "Natural resources:", "resources"},
    {'H', "Land use:", ""},
    {'s', "arable land:", "arable"},
    {'s', "permanent crops:", "crops"},
    {'s', "meadows and pastures:", "pasture"},
    {'s', "forest and woodland:", "forest"},
    {'s', "other:", "other_land"},
    {'S', "Irrigated land:", "irrigated"},
    {'F', "Environment:", "environment"},
    {'H', "Environmental agreements:", ""},
    {'*', "", "agreements"},
    {'S', "Geographic coordinates:", "coordinates"},
    {'S', "Map references:", "map_references"},
    {'S', "Note:", "geography_note"},
    {'G', "People", ""},
    {'F', "Population:", "population"},
    {'S', "Birth rate:", "birth"},
    {'S', "Death rate:", "death"},
    {'S', "Net migration rate:", "migration"},
    {'S', "Infant mortality rate:", "infant"},
    {'F', "Life expectancy at birth:", "life"},
    {'S', "Total fertility rate:", "fertility"},
    {'H', "Nationality:", ""},
    {'s', "noun:", "nationality_noun"},
    {'f', "adjective:", "adjective"},
    {'S', "Ethnic divisions:", "ethnic"},
    {'S', "Religions:", "religions"},
    {'S', "Languages:", "languages"},
    {'F', "Literacy:", "literacy"},
    {'F', "Labor force:", "labor"},
    {'G', "Government", ""},
    {'S', "Long-form name:", "long_name"},
    {'S', "Short-form name:", "short_name"},
    {'S', "Local long-form name:", "local_long_name"},
    {'S', "Local short-form name:", "local_short_name"},
    {'S', "Former name:", "former_name"},
    {'S', "Type:", "government_type"},
    {'H', "Capital:", ""},
    {'s', "name:", "capital"},
    {'s', "geographic coordinates:", "capital_coordinates"},
    {'s', "time difference:", "capital_time"},
    {'s', "daylight saving time:", "capital_summer_time"},
    {'S', "Administrative divisions:", "divisions"},
    {'S', "Dependent areas:", "dependent_areas"},
    {'S', "Independence:", "independence"},
    {'S', "National holiday:", "holiday"},
    {'S', "Constitution:", "constitution"},
    {'S', "Legal system:", "legal"},
    {'S', "International law:", "law_organizations"},
    {'S', "Suffrage:", "suffrage"},
    {'H', "Citizenship:", ""},
    {'*', "", "citizenship"},
    {'H', "Executive branch:", ""},
    {'*', "", "executive"},
    {'H', "Legislative branch:", ""},
    {'*', "", "legislative"},
    {'H', "Judicial branch:", ""},
    {'*', "", "judicial"},
    {'S', "Member of:", "member_of"},
    {'H', "Diplomatic representation:", ""},
    {'s', "chancery:", "chancery"},
    {'s', "telephone:", "telephone"},
    {'s', "FAX:", "fax"},
    {'s', "consulates general:", "consulates"},
    {'s', "consulates:", "consulates_other"},
    {'H', "US diplomatic representation:", ""},
    {'s', "embassy:", "us_embassy"},
    {'s', "mailing address:", "us_mailing"},
    {'s', "telephone:", "us_telephone"},
    {'s', "FAX:", "us_fax"},
    {'s', "consulates general:", "us_consulates"},
    {'S', "Flag:", "flag"},
    {'S', "National symbols:", "symbols"},
    {'H', "National anthem:", ""},
    {'s', "name:", "anthem"},
    {'s', "lyrics/music:", "anthem_authors"},
    {'s', "note:", "anthem_note"},
    {'G', "Economy", ""},
    {'F', "GNP:", "gnp"},
    {'H', "Exports:", ""},
    {'s', "commodities:", "exports"},
    {'s', "partners:", "export_partners"},
    {'H', "Imports:", ""},
    {'s', "commodities:", "imports"},
    {'s', "partners:", "import_partners"},
    {'S', "Industries:", "industries"},
    {'S', "Agriculture:", "agriculture"},
    {'F', "Illicit drugs:", "drugs"},
    {'S', "Fiscal year:", "fiscal_year"},
    {'G', "Communications", ""},
    {'H', "Railroads:", ""},
    {'*', "", "railroads"},
    {'H', "Highways:", ""},
    {'s', "total:", "highways"},
    {'s', "paved:", "highways_paved"},
    {'s', "unpaved:", "highways_unpaved"},
    {'s', "note:", "highways_note"},
    {'S', "Inland waterways:", "waterways"},
    {'S', "Pipelines:", "pipelines"},
    {'H', "Ports:", ""},
    {'*', "", "ports"},
    {'H', "Merchant marine:", ""},
    {'*', "", "merchant_marine"},
    {'H', "Airports:", ""},
    {'s', "total:", "airports"},
    {'H', "Airports with paved runways:", ""},
    {'*', "", "airports_paved"},
    {'H', "Airports with unpaved runways:", ""},
    {'*', "", "airports_unpaved"},
    {'H', "Telecommunications:", ""},
    {'s', "general assessment:", "telecom"},
    {'s', "domestic:", "telecom_domestic"},
    {'s', "international:", "telecom_international"},
    {'s', "broadcast media:", "broadcast"},
    {'s', "radio broadcast stations:", "radio"},
    {'s', "television broadcast stations:", "television"},
    {'G', "Defense Forces", ""},
    {'S', "Branches:", "branches"},
    {'S', "Service age and obligation:", "service"},
    {'F', "Manpower:", "manpower"},
    {'F', "Defense expenditures:", "defense"},
    {'S', "Note:", "military_note"},
    {'G', "History", ""},
    {'S', "Background:", "background"},
};

// The sections made from the starting world's figures and from more than one
// of the profile's sections.
std::string Figure(const std::string& key, const Row& c, const Row& f, const Row& lit, const Profile& p)
{
    // at() throws if a column is missing, while atof reads unparseable text as 0. For example,
    // population_m "12.3456" is 12,345,600 people, which rounds to "12,346,000" in the population
    // text.
    const double pop = std::atof(f.at("population_m").c_str()) * 1e6;
    const double gnp = std::atof(f.at("gnp_busd").c_str()) * 1e9;
    // Joins two parts with "; ", leaving out an empty side.
    auto joined = [](std::string a, const std::string& b) { return a.empty() ? b : b.empty() ? a : a + "; " + b; };
    if (key == "population")
        return Grouped(std::round(pop / 1000.0) * 1000.0) + " (1 January 1993), growth rate " +
               Fixed(std::atof(f.at("pop_growth_pct").c_str()), 1) + "% (1992)";
    // For example, gnp_busd 50 with a population of 10 million gives "$50.0 billion, per capita
    // $5,000". A population of zero gives per capita $0.
    if (key == "gnp")
        return "$" + Fixed(gnp / 1e9, 1) + " billion, per capita $" + Grouped(pop > 0 ? gnp / pop : 0) +
               "; real growth rate " + Fixed(std::atof(f.at("gnp_growth_pct").c_str()), 1) + "% (1992)";
    if (key == "manpower") return Grouped(std::atof(f.at("manpower_k").c_str()) * 1000.0) + " under arms";
    if (key == "defense") return Fixed(std::atof(f.at("defense_share_pct").c_str()), 1) + "% of GNP";
    if (key == "adjective") return c.at("adjective");
    if (key == "environment") return joined(p.Get("hazards"), p.Get("environment"));
    if (key == "life") {
        std::string s = p.Get("life");
        if (!p.Get("life_male").empty()) s = joined(s, "male " + p.Get("life_male"));
        if (!p.Get("life_female").empty()) s = joined(s, "female " + p.Get("life_female"));
        return s;
    }
    if (key == "literacy") {
        const int pct = std::atoi(lit.at("literacy_pct").c_str());
        // A zero or unparseable percentage yields empty text, so the Literacy section is left out.
        if (pct <= 0) return "";
        const std::string def = p.Get("literacy_definition");
        return std::to_string(pct) + "%" + (def.empty() ? "" : " (" + def + ")");
    }
    if (key == "labor") return p.Get("labor").empty() ? "" : "by occupation " + p.Get("labor");
    // Never empty, so "Illicit drugs:" is always written.
    if (key == "drugs") return p.Get("drugs").empty() ? "none known" : p.Get("drugs");
    // A layout key with no rule here is reported and yields empty text.
    Fail("no figure named " + key);
    return "";
}

// An entry opens with "@mR" and the upper-case country name, and closes with a bare "@mR". head
// holds a pending 'H' heading, written only just before its first written sub-section. written
// records each heading already placed, so that only the first occurrence of a game heading is
// forced.
Entry MakeEntry(const Row& c, const Row& f, const Row& lit, const Profile& p)
{
    Entry e;
    e.Line("@mR" + Upper(c.at("name")));
    std::string head; // a heading not yet written: it is, with its first sub-section
    std::set<std::string> written;
    // The game looks up the first of each of its headings: that one is
    // never left out.
    auto needed = [&](const std::string& heading) { return IsGameHeading(heading) && !written.count(heading); };
    // Closes the pending heading. If none of its sub-sections were written, it appears with "NA"
    // only if the game needs it, and is otherwise dropped. Either way it counts as written
    // afterwards.
    auto endHead = [&] {
        if (needed(head)) e.Section(head, "");
        if (!head.empty()) written.insert(head);
        head.clear();
    };
    // A section first closes any pending heading, so a heading never sits over a section that does
    // not belong to it.
    auto section = [&](const std::string& heading, const std::string& text) {
        endHead();
        if (text.empty() && !needed(heading)) return;
        e.Section(heading, text);
        written.insert(heading);
    };
    // Empty text drops the sub-section unless the game needs its heading, in which case Text
    // writes "NA". The pending heading is written once, before the first sub-section that is kept.
    auto sub = [&](const std::string& heading, const std::string& text) {
        if (text.empty() && !needed(heading)) return;
        if (!head.empty()) e.Head(head);
        if (!head.empty()) written.insert(head);
        head.clear();
        e.Sub(heading, text);
        written.insert(heading);
    };
    for (const Item& it : LAYOUT) {
        const std::string key = it.key;
        switch (it.kind) {
        case 'G':
            endHead();
            e.Group(it.heading);
            break;
        case 'H':
            endHead();
            head = it.heading;
            break;
        case 'S':
            section(it.heading, p.Get(key));
            break;
        case 'F':
            section(it.heading, Figure(key, c, f, lit, p));
            break;
        case 's':
            sub(it.heading, p.Get(key));
            break;
        case 'f':
            sub(it.heading, Figure(key, c, f, lit, p));
            break;
        // The key's own text, if any, goes under the pending heading as a section. Then each
        // profile key of the form "key.part", in table order, becomes a sub-section "part:". For
        // example, "maritime.territorial sea" gives "territorial sea:".
        case '*':
            if (!p.Get(key).empty()) { // a section without parts: its text under the heading
                const std::string h = head;
                head.clear();
                section(h, p.Get(key));
            }
            for (const std::string& k : p.keys)
                if (k.rfind(key + ".", 0) == 0) sub(k.substr(key.size() + 1) + ":", p.Get(k));
            break;
        }
    }
    // Closes a heading still pending after the last item.
    endHead();
    e.Line("@mR");
    return e;
}

// Every heading is found first on a line of its own, as the game searches
// the entry as one text.
void CheckHeadings(const std::string& name, const Entry& e)
{
    std::string text;
    for (const std::string& l : e.Lines()) text += l + "\n";
    for (const char* h : HEADINGS) {
        const size_t at = text.find(h);
        // Finds the newline before the match; a match on the first line has none, so its line
        // starts at 0.
        size_t lineStart = at == std::string::npos ? at : text.rfind('\n', at);
        lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
        const std::string line = at == std::string::npos ? "" : text.substr(lineStart, text.find('\n', at) - lineStart);
        if (line != std::string("@mY") + h && line != std::string("@mS  ") + h)
            Fail(name + ": the heading \"" + h + "\" is not first found on its own line");
    }
    for (const std::string& l : e.Lines())
        if (l.size() > MAX_LINE) Fail(name + ": a line longer than 119 characters");
}
} // namespace

int main(int argc, char** argv)
{
    // Usage: data directory, output directory, then "--index" and the index file. Anything else
    // returns 2.
    if (argc != 5 || std::string(argv[3]) != "--index") {
        std::fprintf(stderr, "usage: factbook <data dir> <output dir> --index <file>\n");
        return 2;
    }
    const std::string data = argv[1], out = argv[2], index = argv[4];
    std::vector<Row> countries = ReadTsv(data + "/world/countries.tsv");
    std::vector<Row> figures = ReadTsv(data + "/world/figures.tsv");
    std::vector<Row> literacy = ReadTsv(data + "/world/literacy.tsv");
    // Each country table must hold exactly 174 rows, and row n must be country n, as checked in
    // the loop below.
    if (countries.size() != 174 || figures.size() != 174 || literacy.size() != 174) {
        Fail("the country tables must each hold the 174 countries");
        return 1;
    }
    std::vector<Profile> profiles(174);
    for (const Row& r : ReadTsv(data + "/factbook/profiles.tsv")) {
        const unsigned long n = std::strtoul(r.at("number").c_str(), nullptr, 10);
        // A number of 174 or more, an empty key, or a key already given for that country is
        // reported and skipped. Any later row is still read.
        if (n >= 174 || r.at("key").empty() || profiles[n].text.count(r.at("key"))) {
            Fail("profiles.tsv: a row of no country or a section given twice: " + r.at("number") + " " + r.at("key"));
            continue;
        }
        profiles[n].text[r.at("key")] = r.at("text");
        profiles[n].keys.push_back(r.at("key"));
    }
    std::string files[3];
    int lineCount[3] = {0, 0, 0};
    std::string inc;
    for (size_t n = 0; n < 174; ++n) {
        const Row& c = countries[n];
        if (std::stoul(c.at("number")) != n || std::stoul(figures[n].at("number")) != n ||
            std::stoul(literacy[n].at("number")) != n) {
            Fail("row " + std::to_string(n) + " is not country " + std::to_string(n));
            continue;
        }
        const char first = char(std::toupper(static_cast<unsigned char>(c.at("name")[0])));
        // Upper-cased first letters up to 'F' go to a2f.txt and up to 'N' to g2n.txt; the rest go
        // to o2z.txt. Entries go in country-number order.
        const int file = first <= 'F' ? 0 : first <= 'N' ? 1 : 2;
        Entry e = MakeEntry(c, figures[n], literacy[n], profiles[n]);
        CheckHeadings(c.at("name"), e);
        // from is the 1-based number of the entry's first line in its file. After the append,
        // lineCount is its last line. For example, a first entry of 40 lines gives {file, 1, 40},
        // and the next in the same file starts at 41.
        const int from = lineCount[file] + 1;
        for (const std::string& l : e.Lines()) files[file] += l + "\n";
        lineCount[file] += int(e.Lines().size());
        inc += "    {" + std::to_string(file + 1) + ", " + std::to_string(from) + ", " +
               std::to_string(lineCount[file]) + "}, // " + c.at("name") + "\n";
    }
    // Any error so far, including a failed heading check, stops the run before any file is
    // written.
    if (g_errors) return 1;
    std::filesystem::create_directories(out + "/cia");
    static const char* const NAMES[3] = {"a2f.txt", "g2n.txt", "o2z.txt"};
    for (int i = 0; i < 3; ++i) {
        std::ofstream o(out + "/cia/" + NAMES[i], std::ios::binary);
        o << files[i];
        if (!o) Fail("cannot write " + std::string(NAMES[i]));
    }
    // The index lists one {file 1 to 3, first line, last line} row per country, in country order.
    std::filesystem::create_directories(std::filesystem::path(index).parent_path());
    std::ofstream o(index, std::ios::binary);
    o << "// Made by the factbook tool: file, first and last line of each country's entry.\n" << inc;
    if (!o) Fail("cannot write " + index);
    return g_errors ? 1 : 0;
}
