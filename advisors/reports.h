// The staff reports of the office's report panel: the report of a kind
// (the advisor's post, plus 1 for the posts from the CIA on) is written
// into ADV_ReportBuffer. Not built yet: the report is empty.
#pragma once
#include <cstdint>

void GenerateStaffReport(int16_t kind);
