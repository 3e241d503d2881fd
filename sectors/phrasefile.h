// The sector screens' text tables: a fixed number of lines of a fixed
// greatest length, each cut at its first control character, and the files of
// lines addressed through a table of byte offsets.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Reads count lines of at most maxLen characters each; lines the file lacks
// are empty. False when the file does not open.
bool ReadTextFileLines(const char* name, int count, int maxLen, std::vector<std::string>* out);
// The whole file as little-endian 32-bit offsets. False when it does not open.
bool ReadOffsetTable(const char* name, std::vector<int32_t>* out);
// The line at a byte offset of an open file, at most maxLen characters, cut
// at its first control character; empty for an offset outside the file.
std::string ReadLineAt(std::FILE* f, int32_t offset, int maxLen);
