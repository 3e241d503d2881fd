// The staff reports' data contracts: phrase files, marker lines, templates.
#include "advisors/reportcontent.h"

#include <cstring>

#include "advisors/staffreport.h"

namespace {

const TPhraseLineRule kDriver[] = {{0, "", 8, nullptr}};

// The paragraph ending of a country other than the U.S. carries the mark of
// the name the U.S. report does without.
const TPhraseLineRule kChief[] = {{102, "&", 0, nullptr}};

const TPhraseLineRule kSecurity[] = {
    {62, "&", 0, nullptr},     // the name in the assessment's opening
    {63, "&", 0, nullptr},     // the relation and its paragraph
    {43, "", 3, "@mS"},        // the list prefix: a U.S. row of the regional table turns it into "@mU"
    {44, "", 6, nullptr},      // written over six columns
    {66, "", 3, "@mS"},        // its third character becomes 'U' for the U.S.
    {74, "#", 0, nullptr},     // a leader's entry
    {78, "####", 0, "#"},      // a member row of the regional table
};

const TPhraseLineRule kState[] = {
    {19, "#", 0, nullptr},        // the U.S.'s opening: its mean anxiety
    {21, "&##", 0, nullptr},      // another country's: its name, its mean anxiety and ours
    {29, "#######", 0, "@m#"},    // a member row of the regional view
};

const TPhraseLineRule kDefense[] = {
    {0, "&&", 0, nullptr},        // spending per soldier: theirs, then ours
    {1, "&&", 0, nullptr},        // ours, then theirs
    {2, "###", 0, "@m#"},         // a member row of the regional view, first part
    {52, "###", 0, nullptr},      // and its second part
    {4, "", 6, nullptr},
    {23, "", 9, nullptr}, {24, "", 9, nullptr}, {25, "", 9, nullptr}, {26, "", 9, nullptr},
    {27, "", 9, nullptr}, {28, "", 9, nullptr}, {29, "", 9, nullptr}, {30, "", 9, nullptr},
    {31, "", 9, nullptr}, {32, "", 9, nullptr}, {33, "", 9, nullptr}, {34, "", 9, nullptr},
    {35, "", 9, nullptr},
    {36, "&", 0, nullptr},        // the U.S.'s opening: its name,
    {37, "#&&", 0, nullptr},      // its rating, manpower and spending per soldier
    {38, "&", 0, nullptr},        // another country's opening: its name,
    {39, "##", 0, nullptr},       // its rating and ours,
    {40, "&&&", 0, nullptr},      // its manpower, ours, and the spending comparison
    {46, "######", 0, "@m#"},     // a troop deployment line
};

const TPhraseLineRule kIntelligence[] = {
    {10, "&", 0, nullptr},        // the ambition remark
    {11, "&", 0, nullptr},        // the country's name
    {31, "########", 0, "@m#"},   // a member row of the regional view
};

const TPhraseLineRule kEconomic[] = {
    {0, "", 5, nullptr},
    {1, "", 6, nullptr},
    {31, "", 12, nullptr},
    {32, "######", 0, "@m#"},     // a member row of the quality of life table
    {33, "#####>", 0, "@m#"},     // a member row of the economy table
};

const TPhraseLineRule kNone[] = {{0, "", 0, nullptr}};

} // namespace

const TPhraseFileRule REPORT_PhraseFiles[] = {
    {"advicel.fil", 28, 73, kDriver, 1},
    {"advice0l.fil", 137, 150, kChief, 1},
    {"advice1l.fil", 79, 70, kSecurity, (int16_t)(sizeof kSecurity / sizeof kSecurity[0])},
    {"ideolgyl.fil", 27, 24, kNone, 0},
    {"advice2l.fil", 30, 79, kState, (int16_t)(sizeof kState / sizeof kState[0])},
    {"advice3l.fil", 53, 119, kDefense, (int16_t)(sizeof kDefense / sizeof kDefense[0])},
    {"advice4l.fil", 84, 79, kNone, 0},
    {"advice5l.fil", 44, 149, kIntelligence, (int16_t)(sizeof kIntelligence / sizeof kIntelligence[0])},
    {"advice6l.fil", 34, 79, kEconomic, (int16_t)(sizeof kEconomic / sizeof kEconomic[0])},
    // The news report's five named phrase files (advice4l.fil lines 0, 3, 5, 7, 9).
    {"newsopen.fil", 11, 40, kNone, 0},
    {"newsmid.fil", 10, 24, kNone, 0},
    {"newsstag.fil", 11, 62, kNone, 0},
    {"newsverb.fil", 25, 89, kNone, 0},
    {"newsdisa.fil", 10, 38, kNone, 0},
};
const int REPORT_PhraseFileCount = (int)(sizeof REPORT_PhraseFiles / sizeof REPORT_PhraseFiles[0]);

const TTemplateRule REPORT_Templates[16] = {
    {REPORT_CHIEF_OF_STAFF, 0},
    {REPORT_NATIONAL_SECURITY, 0}, {REPORT_NATIONAL_SECURITY, 1}, {REPORT_NATIONAL_SECURITY, 2},
    {REPORT_STATE, 0},    {REPORT_STATE, 1},    {REPORT_STATE, 2},
    {REPORT_DEFENSE, 0},  {REPORT_DEFENSE, 1},  {REPORT_DEFENSE, 2},
    {REPORT_CIA, 0},      {REPORT_CIA, 1},      {REPORT_CIA, 2},
    {REPORT_ECONOMIC, 0}, {REPORT_ECONOMIC, 1}, {REPORT_ECONOMIC, 2},
};

std::string MarkersOf(const std::string& text)
{
    std::string m;
    for (char c : text)
        if (std::strchr("#&<>|", c) && c) m.push_back(c);
    return m;
}

std::vector<std::string> CheckPhraseFile(const TPhraseFileRule& rule, const std::vector<std::string>& lines,
                                         const std::vector<size_t>& rawLengths)
{
    std::vector<std::string> problems;
    auto say = [&](int n, const std::string& what) {
        problems.push_back(std::string(rule.Name) + " line " + std::to_string(n) + ": " + what);
    };
    if ((int)rawLengths.size() != rule.Lines)
        problems.push_back(std::string(rule.Name) + ": " + std::to_string(rawLengths.size()) + " lines, not " +
                           std::to_string(rule.Lines));
    for (size_t i = 0; i < rawLengths.size(); ++i)
        if (rawLengths[i] > (size_t)rule.MaxChars)
            say((int)i, "longer than " + std::to_string(rule.MaxChars) + " characters");
    for (int n = 0; n < (int)lines.size(); ++n) {
        const TPhraseLineRule* r = nullptr;
        for (int k = 0; k < rule.RuleCount; ++k)
            if (rule.Rules[k].Line == n) r = &rule.Rules[k];
        const std::string want = r ? r->Markers : "";
        const std::string have = MarkersOf(lines[(size_t)n]);
        if (have != want) say(n, "holds the marks \"" + have + "\", its filler takes \"" + want + "\"");
        if (r && r->MinLength && (int)lines[(size_t)n].size() < r->MinLength)
            say(n, "shorter than the " + std::to_string(r->MinLength) + " characters written from it");
        if (r && r->Starts && lines[(size_t)n].compare(0, std::strlen(r->Starts), r->Starts) != 0)
            say(n, std::string("must begin with \"") + r->Starts + "\"");
    }
    return problems;
}
