// The two ways the program ends: OopsExit with a marker text, ExitProgram
// with a numbered code (0 the normal end, 12345 a quiet one).
#pragma once
#include <cstdint>

// Marker texts read "MODULE:ROUTINE(n)". Written to OOPS.txt; the program
// ends with OOPS_EXIT_STATUS and nothing else is shut down.
constexpr int OOPS_EXIT_STATUS = 1;
[[noreturn]] void OopsExit(const char* marker);

constexpr int16_t EXIT_QUIET = 12345;
[[noreturn]] void ExitProgram(int16_t code);

// The message of an error code: line `code` of errmsgs.txt (the last line
// when the file is shorter); false when the file does not open.
bool ReadErrorMessage(int16_t code, char* message, int size);
