// The orderly end of the game: the teardown that ExitProgram runs (the
// error report of a code, then everything freed and shut down), and the
// message of an error code.
#pragma once
#include <cstdint>

#include "platform/fatal.h"

// The game's exit handler: reports an error code (ERRLOG.OUT and the screen),
// frees the screens and blocks, shuts media, sound and graphics down and ends
// the process with the code.
[[noreturn]] void CloseUpProgram(int16_t code);

// The message of an error code: line `code` of errmsgs.txt (the last line
// when the file is shorter); false when the file does not open.
bool ReadErrorMessage(int16_t code, char* message, int size);
