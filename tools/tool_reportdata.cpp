// reportdata: the staff reports' phrase files, the Chief of Staff's phrase
// index and the report templates, written from data/reports and checked
// against what the reports' fillers take.
//
//   reportdata <source dir> <game dir>
//       Writes every phrase file (<name>.src: "NN|text" lines, line NN of
//       the file; lines not given hold "-"), Advice0x.fil with Advice0x.idx
//       (advice0x.src: 27 phrases) and the 16 templates (<name>.tpl: a line
//       "L text" is shown as a line of style L, "@mL" + text; "//" lines are
//       notes). Each file is read back as the game reads it and checked: its
//       lines, their lengths, the marks each line carries.
//
//   reportdata --show <game dir> kind view country
//       Prints one report of the starting world, a line at each style code.
//
//   reportdata --check <game dir> [template kind view]
//       Builds every report of a template on the starting world of the game
//       directory (in a scratch copy), for the U.S. and for other countries,
//       and fails when a filler found a mark missing or left one unused. With
//       a template file, kind and view, that file stands in for the kind's.
//
// The exit status is 0 when everything holds, 1 otherwise.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "advisors/advservices.h"
#include "advisors/reportcontent.h"
#include "advisors/reportfields.h"
#include "advisors/staffreport.h"
#include "engine/mediapath.h"
#include "platform/dos.h"
#include "platform/fatal.h"
#include "shell/curcountry.h"
#include "shell/datastore.h"
#include "shell/gamestate.h"
#include "shell/records.h"

namespace fs = std::filesystem;

namespace {

int g_problems = 0;

void Problem(const std::string& what)
{
    std::fprintf(stderr, "reportdata: %s\n", what.c_str());
    ++g_problems;
}

bool ReadText(const fs::path& p, std::string* out)
{
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    *out = ss.str();
    return true;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

bool WriteText(const fs::path& p, const std::string& text)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

// "NN|text" lines into a table of count lines; false on a fault of the source.
bool ReadNumbered(const fs::path& src, int count, std::vector<std::string>* lines)
{
    std::string text;
    if (!ReadText(src, &text)) {
        Problem(src.string() + ": missing");
        return false;
    }
    lines->assign((size_t)count, "-");
    std::vector<bool> seen((size_t)count, false);
    bool ok = true;
    int n = 0;
    for (const std::string& l : SplitLines(text)) {
        ++n;
        if (l.empty() || l.compare(0, 2, "//") == 0) continue;
        const size_t bar = l.find('|');
        const std::string number = bar == std::string::npos ? std::string() : l.substr(0, bar);
        char* end = nullptr;
        const long k = number.empty() ? -1 : std::strtol(number.c_str(), &end, 10);
        if (number.empty() || *end != 0 || k < 0 || k >= count) {
            Problem(src.string() + ":" + std::to_string(n) + ": not a line \"NN|text\" of 0.." +
                    std::to_string(count - 1));
            ok = false;
            continue;
        }
        if (seen[(size_t)k]) {
            Problem(src.string() + ":" + std::to_string(n) + ": line " + std::to_string(k) + " given twice");
            ok = false;
        }
        seen[(size_t)k] = true;
        (*lines)[(size_t)k] = l.substr(bar + 1);
    }
    return ok;
}

// Reads a written file back the way the game's phrase reader does.
void CheckWritten(const TPhraseFileRule& rule, const fs::path& file)
{
    std::string text;
    ReadText(file, &text);
    std::vector<std::string> raw = SplitLines(text);
    std::vector<size_t> lengths;
    for (const std::string& l : raw) lengths.push_back(l.size());
    std::vector<std::string> lines;
    if (!ReadPhraseLines(file.filename().c_str(), rule.Lines, rule.MaxChars, &lines)) {
        Problem(file.string() + ": cannot be read back");
        return;
    }
    for (size_t i = 0; i < raw.size() && i < lines.size(); ++i)
        if (raw[i] != lines[i]) Problem(file.string() + " line " + std::to_string(i) + ": holds a control character");
    for (const std::string& p : CheckPhraseFile(rule, lines, lengths)) Problem(p);
}

std::string Stem(const char* name)
{
    std::string s = name;
    return s.substr(0, s.rfind('.'));
}

std::string ConvertTemplate(const fs::path& src)
{
    std::string text;
    if (!ReadText(src, &text)) {
        Problem(src.string() + ": missing");
        return "";
    }
    std::string out;
    int n = 0;
    for (const std::string& l : SplitLines(text)) {
        ++n;
        if (l.empty() || l.compare(0, 2, "//") == 0) continue;
        if (!std::strchr("SYRUBO#", l[0]) || (l.size() > 1 && l[1] != ' ')) {
            Problem(src.string() + ":" + std::to_string(n) + ": a line starts with its style letter and a blank");
            continue;
        }
        std::string body = l.size() > 2 ? l.substr(2) : "";
        // A field is written over the blanks behind its '#': a field at the
        // end of a line gets them, so that it never runs into the next line.
        const size_t last = body.rfind('#');
        if (last != std::string::npos && body.size() < std::min<size_t>(69, last + 25))
            body.resize(std::min<size_t>(69, last + 25), ' ');
        if (body.find('@') != std::string::npos || body.find(';') != std::string::npos)
            Problem(src.string() + ":" + std::to_string(n) + ": '@' and ';' break the report's lines");
        out += "@m";
        out += l[0];
        out += body;
    }
    return out;
}

int Convert(const fs::path& srcDir, const fs::path& outDir)
{
    const fs::path src = fs::absolute(srcDir), out = fs::absolute(outDir);
    fs::create_directories(out);
    std::vector<std::string> driver;
    for (int i = 0; i < REPORT_PhraseFileCount; ++i) {
        const TPhraseFileRule& rule = REPORT_PhraseFiles[i];
        std::vector<std::string> lines;
        if (!ReadNumbered(src / (Stem(rule.Name) + ".src"), rule.Lines, &lines)) continue;
        std::string text;
        for (std::string& l : lines) {
            // A line carrying fields gets blanks behind its last one, as a
            // template's line does.
            const size_t last = l.rfind('#');
            const size_t want = std::min<size_t>((size_t)rule.MaxChars, last + 25);
            if (last != std::string::npos && l.size() < want) l.resize(want, ' ');
            text += l + "\n";
        }
        if (!WriteText(out / rule.Name, text)) Problem((out / rule.Name).string() + ": cannot be written");
        if (std::strcmp(rule.Name, "advicel.fil") == 0) driver = lines;
        if (std::strcmp(rule.Name, "advice4l.fil") == 0) {
            // Its named phrase files are ours and lie in the game directory.
            const char* named[5] = {"newsopen.fil", "newsmid.fil", "newsstag.fil", "newsverb.fil", "newsdisa.fil"};
            const int at[5] = {0, 3, 5, 7, 9};
            for (int k = 0; k < 5; ++k)
                if (lines[(size_t)at[k]] != named[k])
                    Problem(std::string("advice4l.fil line ") + std::to_string(at[k]) + ": must name " + named[k]);
        }
    }
    const fs::path old = fs::current_path();
    fs::current_path(out);
    Dos_ResetDrives();
    for (int i = 0; i < REPORT_PhraseFileCount; ++i) CheckWritten(REPORT_PhraseFiles[i], out / REPORT_PhraseFiles[i].Name);
    fs::current_path(old);
    Dos_ResetDrives();

    // The Chief of Staff's short phrases and their offsets.
    std::vector<std::string> phrases;
    if (ReadNumbered(src / "advice0x.src", 27, &phrases)) {
        std::string fil, idx;
        for (const std::string& p : phrases) {
            if (p.size() > 19) Problem("advice0x.src: \"" + p + "\" is longer than 19 characters");
            if (!MarkersOf(p).empty()) Problem("advice0x.src: \"" + p + "\" holds a mark");
            const uint32_t at = (uint32_t)fil.size();
            for (int b = 0; b < 4; ++b) idx.push_back((char)((at >> (8 * b)) & 0xFF));
            fil += p + "\n";
        }
        WriteText(out / "Advice0x.fil", fil);
        WriteText(out / "Advice0x.idx", idx);
    }

    if (driver.empty()) return 1;
    for (const TTemplateRule& t : REPORT_Templates) {
        const std::string name = ReportTemplateName(driver[0], t.Kind, t.View);
        if (!MediaRelativeIsSafe(name.c_str())) {
            Problem("advicel.fil line 0 makes \"" + name + "\", not a name in the game directory");
            continue;
        }
        const std::string text = ConvertTemplate(src / (Stem(name.c_str()) + ".tpl"));
        if (text.size() >= (size_t)REPORT_TEMPLATE_SAFE_BYTES)
            Problem(name + ": " + std::to_string(text.size()) + " bytes, the limit is " +
                    std::to_string(REPORT_TEMPLATE_SAFE_BYTES - 1));
        WriteText(out / name, text);
    }
    return g_problems ? 1 : 0;
}

// ---- running the reports on the starting world -----------------------------------------

void ExitReport(int16_t code)
{
    std::fprintf(stderr, "reportdata: the report ended the program with code %d\n", (int)code);
    std::_Exit(1);
}

char* ReadName(FILE* f)
{
    char line[128] = "";
    if (!std::fgets(line, sizeof line, f)) line[0] = 0;
    line[std::strcspn(line, "\r\n")] = 0;
    return strdup(line);
}

bool PrepareWorld(const fs::path& game, const fs::path& dir)
{
    const std::map<std::string, std::string> world = {
        {"country.S0", "country.run"},   {"numbers.S0", "numbers.fil"}, {"morenums.S0", "morenums.fil"},
        {"strategy.S0", "strategy.run"}, {"asset.S0", "asset.run"},     {"region.S0", "region.run"},
        {"world.S0", "world.run"},       {"event.S0", "event.run"},     {"conflict.S0", "conflict.fil"},
        {"troops.S0", "troops.fil"},
    };
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [from, to] : world) {
        if (!fs::exists(game / from)) {
            Problem((game / from).string() + ": missing");
            return false;
        }
        fs::copy_file(game / from, dir / to);
    }
    for (const auto& e : fs::directory_iterator(game)) {
        const std::string n = e.path().filename().string();
        const std::string ext = e.path().extension().string();
        if (ext == ".fil" || ext == ".idx" || (n.rfind("advrpt", 0) == 0 && ext == ".txt") || n == "cnames.txt" ||
            n == "rnames.txt" || n == "REGIONS.DAT")
            fs::copy_file(e.path(), dir / n, fs::copy_options::overwrite_existing);
    }
    return true;
}

void LoadWorld()
{
    Dos_ResetDrives();
    FILE* f = Dos_fopen("cnames.txt", "rt");
    for (auto& n : WORLD_CountryNames) n = f ? ReadName(f) : strdup("");
    if (f) std::fclose(f);
    f = Dos_fopen("rnames.txt", "rt");
    for (auto& n : WORLD_RegionNames) n = f ? ReadName(f) : strdup("");
    if (f) std::fclose(f);
    std::string regions;
    ReadText("REGIONS.DAT", &regions);
    WORLD_RegionMembers = (uint8_t*)std::malloc(regions.size() + 1);
    std::memcpy(WORLD_RegionMembers, regions.data(), regions.size());
    WORLD_RegionMembersBytes = (int32_t)regions.size();
    AllocateCurrentBuffers();
    ReadDataRecord(WORLD_FILE, WORLD_Record, 0);
}

// The countries each template is run for: the U.S., and others of every kind
// of region membership the fillers tell apart.
std::vector<int16_t> Subjects()
{
    std::vector<int16_t> s = {US_COUNTRY};
    int16_t firstOther = -1, biggest = -1;
    int most = 0;
    for (int16_t c = 0; c < NUM_COUNTRIES; ++c) {
        if (c == US_COUNTRY || CountryRegion(c) < 0) continue;
        if (firstOther < 0) firstOther = c;
        int n = 0;
        for (int16_t d = 0; d < NUM_COUNTRIES; ++d)
            if (CountryRegion(d) == CountryRegion(c)) ++n;
        if (n > most) most = n, biggest = c;
    }
    for (int16_t c : {firstOther, biggest, MajorPowerSlot(US_COUNTRY) >= 0 && WORLD_Record
                                            ? GetI16(WORLD_Record + 160) : (int16_t)-1})
        if (c >= 0 && c < NUM_COUNTRIES && c != US_COUNTRY && CountryRegion(c) >= 0) s.push_back(c);
    return s;
}

// Prints one report as the pane would break it at its style codes, with
// what the marks came to.
int Show(const fs::path& game, int kind, int view, int country)
{
    const fs::path dir = fs::temp_directory_path() / ("vv_reportdata_" + std::to_string(::getpid()));
    const fs::path old = fs::current_path();
    if (!PrepareWorld(fs::absolute(game), dir)) return 1;
    fs::current_path(dir);
    SetExitHandler(ExitReport);
    LoadWorld();
    SelectWriteBack = 0;
    SelectCountry((int16_t)country);
    GameState.MAP_ViewKind = (int16_t)view;
    BuildStaffReport((int16_t)kind);
    std::string text = ADV_ReportBuffer;
    for (size_t p = 0; (p = text.find("@m", p)) != std::string::npos;) text.replace(p, 3, std::string("\n").append(text, p + 2, 1).append("| "));
    std::printf("%s\n-- %d marks missing, %d left unused\n", text.c_str(), RPT_Audit.Missed, RPT_Audit.Leftover);
    fs::current_path(old);
    fs::remove_all(dir);
    return 0;
}

int Check(const fs::path& game, const std::string& stand, int standKind, int standView)
{
    const fs::path old = fs::current_path();
    const fs::path dir = fs::temp_directory_path() / ("vv_reportdata_" + std::to_string(::getpid()));
    if (!PrepareWorld(fs::absolute(game), dir)) return 1;
    std::string driverName;
    if (!stand.empty()) {
        std::vector<std::string> driver;
        fs::current_path(dir);
        Dos_ResetDrives();
        ReadPhraseLines("advicel.fil", 28, 73, &driver);
        fs::copy_file(fs::absolute(fs::path(stand)), dir / ReportTemplateName(driver[0], (int16_t)standKind,
                                                                              (int16_t)standView),
                      fs::copy_options::overwrite_existing);
    }
    fs::current_path(dir);
    SetExitHandler(ExitReport);
    LoadWorld();
    for (const TTemplateRule& t : REPORT_Templates) {
        if (!stand.empty() && (t.Kind != standKind || (t.Kind != REPORT_CHIEF_OF_STAFF && t.View != standView)))
            continue;
        for (int16_t c : Subjects()) {
            SelectWriteBack = 0;
            GameState.CurrentCountry = -1;
            SelectCountry(c);
            GameState.MAP_ViewKind = t.View;
            BuildStaffReport(t.Kind);
            if (RPT_Audit.Missed || RPT_Audit.Leftover)
                Problem("report " + std::to_string(t.Kind) + " view " + std::to_string(t.View) + " on " +
                        ReportCountryName(c) + ": " + std::to_string(RPT_Audit.Missed) + " marks missing, " +
                        std::to_string(RPT_Audit.Leftover) + " left unused");
        }
    }
    fs::current_path(old);
    fs::remove_all(dir);
    return g_problems ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::strcmp(argv[1], "--show") == 0)
        return Show(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    if (argc >= 3 && std::strcmp(argv[1], "--check") == 0) {
        if (argc == 6) return Check(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
        return Check(argv[2], "", 0, 0);
    }
    if (argc == 3) return Convert(argv[1], argv[2]);
    std::fprintf(stderr, "usage: reportdata <source dir> <game dir>\n"
                         "       reportdata --check <game dir> [<template> <kind> <view>]\n");
    return 2;
}
