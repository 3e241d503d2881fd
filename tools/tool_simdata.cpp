// Builds the simulation's data files from their authored sources:
//   simdata <data/sim> <data/world> <output dir>
// appact.fil from appact.tsv (390 little-endian int16: code x 15 + level x 5
// + choice) and cadjs.txt (one nationality adjective per country, in country
// order) from the adjective column of countries.tsv.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Prints the message and returns exit code 1, so callers can write "return Fail(...)" straight out
// of main.
static int Fail(const std::string& what)
{
    std::fprintf(stderr, "simdata: %s\n", what.c_str());
    return 1;
}

int main(int argc, char** argv)
{
    if (argc != 4) return Fail("usage: simdata <data/sim> <data/world> <output dir>");
    std::string simDir = argv[1], worldDir = argv[2], out = argv[3];

    // Indexed [code][level][choice] and left uninitialised. The completeness check after the read
    // loop guarantees that every entry written to appact.fil was set.
    int16_t table[26][3][5];
    bool seen[26][3] = {};
    std::ifstream in(simDir + "/appact.tsv");
    if (!in) return Fail("appact.tsv missing");
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        int code, level, v[5];
        // Rows need all seven integers, with code in 0..25 and level in 0..2. Extra fields after
        // the seventh are ignored.
        if (!(s >> code >> level >> v[0] >> v[1] >> v[2] >> v[3] >> v[4]) || code < 0 || code > 25 || level < 0 ||
            level > 2)
            return Fail("appact.tsv line " + std::to_string(lineNo) + " is broken");
        for (int k = 0; k < 5; ++k) {
            if (v[k] < -1 || v[k] > 25) return Fail("appact.tsv line " + std::to_string(lineNo) + ": bad answer");
            table[code][level][k] = (int16_t)v[k];
        }
        // A repeated code/level row overwrites the earlier one without complaint.
        seen[code][level] = true;
    }
    for (int c = 0; c < 26; ++c)
        for (int l = 0; l < 3; ++l)
            if (!seen[c][l]) return Fail("appact.tsv lacks code " + std::to_string(c) + " level " + std::to_string(l));
    // The c, l, k nesting puts entry (code, level, choice) at index code*15 + level*5 + choice.
    // For example, code 2, level 1, choice 3 is index 38 at byte 76, and 26*3*5 gives the 390
    // values.
    FILE* f = std::fopen((out + "/appact.fil").c_str(), "wb");
    if (!f) return Fail("cannot write appact.fil");
    for (int c = 0; c < 26; ++c)
        for (int l = 0; l < 3; ++l)
            for (int k = 0; k < 5; ++k) {
                // Casting to uint16_t keeps the two's-complement bits, so -1 is written as bytes
                // FF FF, low byte first.
                uint16_t u = (uint16_t)table[c][l][k];
                uint8_t b[2] = {(uint8_t)(u & 0xFF), (uint8_t)(u >> 8)};
                std::fwrite(b, 1, 2, f);
            }
    std::fclose(f);

    std::ifstream ct(worldDir + "/countries.tsv");
    if (!ct) return Fail("countries.tsv missing");
    // The first line is taken as the header that names the columns.
    std::getline(ct, line);
    std::vector<std::string> head;
    {
        std::istringstream s(line);
        std::string cell;
        while (std::getline(s, cell, '\t')) head.push_back(cell);
    }
    int col = -1, nameCol = -1;
    for (size_t i = 0; i < head.size(); ++i) {
        if (head[i] == "adjective") col = (int)i;
        if (head[i] == "name") nameCol = (int)i;
    }
    if (col < 0) return Fail("countries.tsv has no adjective column");
    std::vector<std::string> adj;
    while (std::getline(ct, line)) {
        if (line.empty()) continue;
        std::vector<std::string> cells;
        std::istringstream s(line);
        std::string cell;
        while (std::getline(s, cell, '\t')) cells.push_back(cell);
        // A row too short for the adjective column, or with an empty adjective, falls back to the
        // name cell when a name column exists. Otherwise the row yields an empty line.
        std::string a = (int)cells.size() > col ? cells[col] : "";
        if (a.empty() && nameCol >= 0 && (int)cells.size() > nameCol) a = cells[nameCol];
        adj.push_back(a);
    }
    // Every non-empty data row counts, so exactly 174 are needed to keep the country order
    // complete.
    if (adj.size() != 174) return Fail("countries.tsv does not list 174 countries");
    FILE* g = std::fopen((out + "/cadjs.txt").c_str(), "wb");
    if (!g) return Fail("cannot write cadjs.txt");
    // Each adjective is written with CRLF line endings.
    for (const std::string& a : adj) std::fprintf(g, "%s\r\n", a.c_str());
    std::fclose(g);
    return 0;
}
