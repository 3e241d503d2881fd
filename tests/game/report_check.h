// Every staff report in every view, for the U.S. and for other countries,
// on the world the game holds now: a line for each report that found a mark
// missing, left one unused, came out short or printed a figure that is no
// number. Empty when every report reads to its end.
#pragma once
#include <cctype>
#include <fstream>
#include <string>

#include "advisors/advservices.h"
#include "advisors/reportfields.h"
#include "advisors/staffreport.h"
#include "shell/curcountry.h"
#include "shell/gamestate.h"

namespace reportcheck {

// Where the text holds "nan" or "inf" as a word of its own.
inline size_t NotANumber(const std::string& text)
{
    for (const char* word : {"nan", "inf"})
        for (size_t p = 0; (p = text.find(word, p)) != std::string::npos; ++p) {
            const bool before = p == 0 || !std::isalpha((unsigned char)text[p - 1]);
            const bool after = p + 3 >= text.size() || !std::isalpha((unsigned char)text[p + 3]);
            if (before && after) return p;
        }
    return std::string::npos;
}

// The news report's action names (by code) come with the action box's list;
// a run without it brings its own.
inline void EnsureActionList()
{
    if (std::ifstream("ActLst.fil")) return;
    std::ofstream out("ActLst.fil");
    for (int code = 0; code < 22; ++code) out << "act " << code << "\n";
}

inline std::string StaffReportProblems()
{
    static const int16_t kSubjects[] = {US_COUNTRY, 0, 55, 122};
    EnsureActionList();
    std::string problems;
    const int16_t selected = GameState.CurrentCountry;
    for (int16_t kind = 0; kind < REPORT_KINDS; ++kind)
        for (int16_t view = 0; view < 3; ++view)
            for (int16_t c : kSubjects) {
                SelectCountry(c);
                GameState.MAP_ViewKind = view;
                BuildStaffReport(kind);
                const std::string text = ADV_ReportBuffer;
                const std::string what = "report " + std::to_string(kind) + " view " + std::to_string(view) +
                                         " country " + std::to_string(c);
                if (RPT_Audit.Missed || RPT_Audit.Leftover)
                    problems += what + ": " + std::to_string(RPT_Audit.Missed) + " marks missing, " +
                                std::to_string(RPT_Audit.Leftover) + " unused; ";
                if (text.size() < 200) problems += what + ": only " + std::to_string(text.size()) + " characters; ";
                const size_t at = NotANumber(text);
                if (at != std::string::npos)
                    problems += what + ": no number at " + text.substr(at > 40 ? at - 40 : 0, 60) + "; ";
            }
    SelectCountry(selected);
    return problems;
}

} // namespace reportcheck
