// The media tests' check that a file the game names opens through the DOS
// layer and is not empty.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos.h"

// A DOS name that does not open, or opens empty, added to missing.
inline void NeedDosFile(const std::string& name, std::vector<std::string>& missing)
{
    FILE* f = Dos_fopen(name.c_str(), "rb");
    if (!f) {
        missing.push_back(name);
        return;
    }
    std::fseek(f, 0, SEEK_END);
    if (std::ftell(f) <= 0) missing.push_back(name + " (empty)");
    std::fclose(f);
}
