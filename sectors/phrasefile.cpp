// Text tables of the sector screens: phrase lines and offset-addressed lines.
#include <cstdio>

#include "sectors/phrasefile.h"

#include "platform/dos.h"

namespace {
// Truncates at the first byte below 32, so a carriage return before the newline, a tab or any
// other control character ends the text; "Paris\r" keeps "Paris".
void CutAtControl(std::string* s)
{
    for (size_t i = 0; i < s->size(); ++i)
        if ((unsigned char)(*s)[i] < 32) {
            s->resize(i);
            return;
        }
}

// One line of the file, however long; false at the end of the file.
bool NextLine(std::FILE* f, std::string* line)
{
    // Returns true for a last line without a newline and for an empty line. It returns false only
    // when no byte at all is left to read.
    line->clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        if (c == '\n') break;
        line->push_back(char(c));
    }
    return any;
}
} // namespace

bool ReadTextFileLines(const char* name, int count, int maxLen, std::vector<std::string>* out)
{
    std::FILE* f = Dos_fopen(name, "rt");
    if (!f) return false;
    // Fills the vector with count empty strings before reading, so lines the file lacks stay empty
    // and a negative count gives an empty vector.
    out->assign(size_t(count > 0 ? count : 0), std::string());
    std::string line;
    for (int i = 0; i < count && NextLine(f, &line); ++i) {
        CutAtControl(&line);
        if ((int)line.size() > maxLen) line.resize(size_t(maxLen));
        (*out)[size_t(i)] = line;
    }
    std::fclose(f);
    return true;
}

bool ReadOffsetTable(const char* name, std::vector<int32_t>* out)
{
    std::FILE* f = Dos_fopen(name, "rb");
    if (!f) return false;
    out->clear();
    unsigned char b[4];
    // Each full group of four bytes is read low byte first, so 10 02 00 00 gives 0x210 = 528. A
    // trailing group of one to three bytes is dropped.
    while (std::fread(b, 1, 4, f) == 4)
        out->push_back(int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24));
    std::fclose(f);
    return true;
}

std::string ReadLineAt(std::FILE* f, int32_t offset, int maxLen)
{
    std::string line;
    // The file's size is taken by seeking to its end, so an offset at or past the end returns an
    // empty line instead of reading nothing.
    if (!f || offset < 0 || std::fseek(f, 0, SEEK_END) != 0) return line;
    long size = std::ftell(f);
    if (offset >= size || std::fseek(f, offset, SEEK_SET) != 0) return line;
    NextLine(f, &line);
    CutAtControl(&line);
    if ((int)line.size() > maxLen) line.resize(size_t(maxLen));
    return line;
}
