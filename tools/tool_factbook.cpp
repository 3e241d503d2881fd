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
#include <sstream>
#include <string>
#include <vector>

namespace {
int g_errors = 0;

void Fail(const std::string& what)
{
    std::fprintf(stderr, "factbook: %s\n", what.c_str());
    ++g_errors;
}

using Row = std::map<std::string, std::string>;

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
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        std::string cell;
        std::istringstream ss(line);
        while (std::getline(ss, cell, '\t')) cells.push_back(cell);
        if (!line.empty() && line.back() == '\t') cells.push_back("");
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

constexpr size_t WRAP = 72;
constexpr size_t MAX_LINE = 119;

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
        std::string text = raw.empty() ? "NA" : raw;
        // A heading inside a text would be found before its own line.
        for (const char* h : HEADINGS)
            for (size_t at; (at = text.find(h)) != std::string::npos;)
                text.erase(at + std::string(h).size() - 1, 1);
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

Entry MakeEntry(const Row& c, const Row& f, const Row& p)
{
    auto P = [&](const char* key) {
        auto it = p.find(key);
        return it == p.end() ? std::string() : it->second;
    };
    const double pop = std::atof(f.at("population_m").c_str()) * 1e6;
    const double gnp = std::atof(f.at("gnp_busd").c_str()) * 1e9;
    Entry e;
    e.Line("@mR" + Upper(c.at("name")));
    e.Group("Geography");
    e.Section("Location:", P("location"));
    e.Head("Area:");
    e.Sub("total area:", P("total_area"));
    e.Sub("land area:", P("land_area"));
    e.Sub("comparative area:", P("comparative_area"));
    e.Section("Coastline:", P("coastline"));
    e.Section("Climate:", P("climate"));
    e.Section("Terrain:", P("terrain"));
    e.Section("Natural resources:", P("resources"));
    e.Head("Land use:");
    e.Sub("arable land:", P("arable"));
    e.Sub("permanent crops:", P("crops"));
    e.Sub("meadows and pastures:", P("pasture"));
    e.Sub("forest and woodland:", P("forest"));
    e.Section("Environment:", P("hazards"));
    e.Group("People");
    e.Section("Population:", Grouped(std::round(pop / 1000.0) * 1000.0) + " (1 January 1993), growth rate " +
                                 Fixed(std::atof(f.at("pop_growth_pct").c_str()), 1) + "% (1992)");
    e.Section("Birth rate:", P("birth"));
    e.Section("Death rate:", P("death"));
    e.Section("Net migration rate:", P("migration"));
    e.Section("Infant mortality rate:", P("infant"));
    e.Section("Life expectancy at birth:", P("life"));
    e.Section("Total fertility rate:", P("fertility"));
    e.Section("Nationality:", c.at("adjective"));
    e.Section("Ethnic divisions:", P("ethnic"));
    e.Section("Religions:", P("religions"));
    e.Section("Languages:", P("languages"));
    e.Section("Labor force:", P("labor").empty() ? "" : "by occupation " + P("labor"));
    e.Group("Government");
    e.Section("Independence:", P("independence"));
    e.Head("Diplomatic representation:");
    e.Sub("chancery:", P("chancery"));
    e.Sub("telephone:", P("telephone"));
    e.Section("Flag:", P("flag"));
    e.Group("Economy");
    e.Section("GNP:", "$" + Fixed(gnp / 1e9, 1) + " billion, per capita $" + Grouped(pop > 0 ? gnp / pop : 0) +
                          "; real growth rate " + Fixed(std::atof(f.at("gnp_growth_pct").c_str()), 1) + "% (1992)");
    e.Section("Exports:", P("exports"));
    e.Section("Imports:", P("imports"));
    e.Section("Industries:", P("industries"));
    e.Section("Agriculture:", P("agriculture"));
    e.Section("Illicit drugs:", P("drugs").empty() ? "none known" : P("drugs"));
    e.Group("Communications");
    e.Section("Highways:", P("highways"));
    e.Section("Telecommunications:", P("telecom"));
    e.Group("Defense Forces");
    e.Section("Manpower:", Grouped(std::atof(f.at("manpower_k").c_str()) * 1000.0) + " under arms");
    e.Section("Defense expenditures:", Fixed(std::atof(f.at("defense_share_pct").c_str()), 1) + "% of GNP");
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
        size_t at = text.find(h);
        size_t lineStart = at == std::string::npos ? at : text.rfind('\n', at);
        lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
        if (at == std::string::npos || text.compare(lineStart, 2, "@m") != 0 ||
            text.find('\n', at) != at + std::string(h).size())
            Fail(name + ": the heading \"" + h + "\" is not first found on its own line");
    }
    for (const std::string& l : e.Lines())
        if (l.size() > MAX_LINE) Fail(name + ": a line longer than 119 characters");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 || std::string(argv[3]) != "--index") {
        std::fprintf(stderr, "usage: factbook <data dir> <output dir> --index <file>\n");
        return 2;
    }
    const std::string data = argv[1], out = argv[2], index = argv[4];
    std::vector<Row> countries = ReadTsv(data + "/world/countries.tsv");
    std::vector<Row> figures = ReadTsv(data + "/world/figures.tsv");
    std::vector<Row> profiles = ReadTsv(data + "/factbook/profiles.tsv");
    if (countries.size() != 174 || figures.size() != 174 || profiles.size() != 174) {
        Fail("the country tables must each hold the 174 countries");
        return 1;
    }
    std::string files[3];
    int lineCount[3] = {0, 0, 0};
    std::string inc;
    for (size_t n = 0; n < 174; ++n) {
        const Row& c = countries[n];
        if (std::stoul(c.at("number")) != n || std::stoul(figures[n].at("number")) != n ||
            std::stoul(profiles[n].at("number")) != n) {
            Fail("row " + std::to_string(n) + " is not country " + std::to_string(n));
            continue;
        }
        const char first = char(std::toupper(static_cast<unsigned char>(c.at("name")[0])));
        const int file = first <= 'F' ? 0 : first <= 'N' ? 1 : 2;
        Entry e = MakeEntry(c, figures[n], profiles[n]);
        CheckHeadings(c.at("name"), e);
        const int from = lineCount[file] + 1;
        for (const std::string& l : e.Lines()) files[file] += l + "\n";
        lineCount[file] += int(e.Lines().size());
        inc += "    {" + std::to_string(file + 1) + ", " + std::to_string(from) + ", " +
               std::to_string(lineCount[file]) + "}, // " + c.at("name") + "\n";
    }
    if (g_errors) return 1;
    std::filesystem::create_directories(out + "/cia");
    static const char* const NAMES[3] = {"a2f.txt", "g2n.txt", "o2z.txt"};
    for (int i = 0; i < 3; ++i) {
        std::ofstream o(out + "/cia/" + NAMES[i], std::ios::binary);
        o << files[i];
        if (!o) Fail("cannot write " + std::string(NAMES[i]));
    }
    std::filesystem::create_directories(std::filesystem::path(index).parent_path());
    std::ofstream o(index, std::ios::binary);
    o << "// Made by the factbook tool: file, first and last line of each country's entry.\n" << inc;
    if (!o) Fail("cannot write " + index);
    return g_errors ? 1 : 0;
}
