// dump: prints a world file as readable text, one line per field, so that two
// worlds can be compared with diff.
//
//   dump <file> [kind]
//
// The kind is taken from the file name's stem (country, numbers, morenums,
// strategy, asset, region, world, queue, event, conflict, troops, contig,
// damage, regions, misc, fallflag) unless given.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "shell/records.h"
#include "sim/simrecords.h"

namespace {

// Prints one field of the record at p as "rec[index].name =" and then its values. An FT_CHAR field
// is printed as one quoted string of Count bytes. Any byte outside printable ASCII (32 to 126) is
// written as a \xNN escape, so each field stays on one line and diffs line by line.
void PrintField(const char* rec, long index, const TRecordField& f, const uint8_t* p) {
  std::printf("%s[%ld].%s =", rec, index, f.Name);
  if (f.Type == FT_CHAR) {
    std::printf(" \"");
    for (int i = 0; i < f.Count; i++) {
      uint8_t c = p[f.Offset + i];
      if (c >= 32 && c < 127) std::printf("%c", c);
      else std::printf("\\x%02x", c);
    }
    std::printf("\"\n");
    return;
  }
  // Other types hold Count elements of w bytes each, back to back from Offset. For example, an
  // FT_I16 field with Count 3 at Offset 10 reads the bytes at 10, 12 and 14.
  int w = FieldTypeBytes(f.Type);
  for (int i = 0; i < f.Count; i++) {
    const uint8_t* q = p + f.Offset + i * w;
    switch (f.Type) {
      // %.17g for doubles and %.9g for floats give enough digits to tell any two distinct values
      // apart, so a change in any bit shows in a diff.
      case FT_F64: std::printf(" %.17g", GetF64(q)); break;
      case FT_F32: std::printf(" %.9g", double(GetF32(q))); break;
      case FT_I16: std::printf(" %d", GetI16(q)); break;
      case FT_U16: std::printf(" %u", GetU16(q)); break;
      case FT_I32: std::printf(" %d", GetI32(q)); break;
      case FT_U32: std::printf(" %u", GetU32(q)); break;
      case FT_I8: std::printf(" %d", int(int8_t(*q))); break;
      // Any type not listed above is printed as one unsigned byte.
      default: std::printf(" %u", unsigned(*q)); break;
    }
  }
  std::printf("\n");
}

// Treats the file as fixed-size records of l.Bytes each, printed one field per line. For example,
// 100 bytes with Bytes 24 give 4 records and a note of 4 trailing bytes. l.Bytes must not be zero,
// since it divides.
void DumpRecords(const TRecordLayout& l, const std::vector<uint8_t>& d) {
  size_t n = d.size() / l.Bytes;
  for (size_t i = 0; i < n; i++)
    for (int k = 0; k < l.FieldCount; k++) PrintField(l.Name, long(i), l.Fields[k], d.data() + i * l.Bytes);
  if (d.size() % l.Bytes) std::printf("# %zu trailing bytes\n", d.size() % l.Bytes);
}

void DumpRegions(const std::vector<uint8_t>& d) {
  std::vector<TRegionBlock> blocks;
  // The blocks decoded before a failure are still printed; the failure is noted only after them.
  bool ok = DecodeRegionMembers(d.data(), d.size(), 17, &blocks);
  for (size_t r = 0; r < blocks.size(); r++) {
    std::printf("region[%zu] head %02x %02x %02x, %zu members:", r, blocks[r].Head[0], blocks[r].Head[1],
                blocks[r].Head[2], blocks[r].Members.size());
    for (auto& m : blocks[r].Members) std::printf(" %d%c", m.Country, m.Kind);
    std::printf("\n");
  }
  if (!ok) std::printf("# file ends inside a block\n");
}

void DumpMisc(const std::vector<uint8_t>& d) {
  // The fixed layout ends with 45 doubles from byte 49, so the last one ends at 49 + 8 * 45 = 409.
  if (d.size() < 409) {
    std::printf("# misc file shorter than 409 bytes\n");
    return;
  }
  std::printf("GameSeconds = %u\nPopularity = %.9g\nQualityOfLifeScale = %.17g\nUSGoodwill = %d\n",
              GetU32(&d[0]), double(GetF32(&d[4])), GetF64(&d[8]), GetI16(&d[16]));
  // Prints at most n bytes and stops at the first zero byte, so a field with no terminator cannot
  // run into the next one.
  auto text = [&](const char* name, int at, int n) {
    std::printf("%s = \"%.*s\"\n", name, int(strnlen(reinterpret_cast<const char*>(&d[at]), size_t(n))),
                reinterpret_cast<const char*>(&d[at]));
  };
  text("WeekdayText", 18, 4);
  text("MonthText", 22, 4);
  text("YearText", 26, 5);
  text("DisasterDayText", 31, 4);
  for (int i = 0; i < 45; i++) std::printf("Budget[%d] = %.17g\n", i, GetF64(&d[49 + 8 * i]));
}

}  // namespace

// Without a kind argument, the kind is the file name up to its first dot, in lower case. For
// example, "data/Country.DAT" gives "country", and "a.b.c" gives "a".
int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: dump <file> [kind]\n");
    return 2;
  }
  std::string path = argv[1], kind;
  if (argc == 3) {
    kind = argv[2];
  } else {
    size_t slash = path.find_last_of("/\\");
    kind = path.substr(slash == std::string::npos ? 0 : slash + 1);
    kind = kind.substr(0, kind.find('.'));
  }
  for (char& c : kind) c = char(std::tolower(static_cast<unsigned char>(c)));
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    std::fprintf(stderr, "dump: cannot open %s\n", path.c_str());
    return 1;
  }
  // Reads the whole file into d in 4096-byte chunks.
  std::vector<uint8_t> d;
  uint8_t buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) d.insert(d.end(), buf, buf + n);
  std::fclose(f);

  // The kinds that are plain arrays of fixed-size records, each with its field layout. The other
  // kinds are matched below.
  struct { const char* Kind; const TRecordLayout* Layout; } kinds[] = {
      {"country", &COUNTRY_RECORD_LAYOUT}, {"numbers", &NUMBERS_RECORD_LAYOUT},
      {"morenums", &MORENUMS_RECORD_LAYOUT}, {"strategy", &STRATEGY_RECORD_LAYOUT},
      {"asset", &ASSET_RECORD_LAYOUT},     {"region", &REGION_RECORD_LAYOUT},
      {"world", &WORLD_RECORD_LAYOUT},     {"queue", &QUEUE_RECORD_LAYOUT},
      {"event", &HISTORY_RECORD_LAYOUT},   {"conflict", &CONFLICT_RECORD_LAYOUT},
      {"troops", &TROOP_RECORD_LAYOUT},    {"contig", &NEIGHBOUR_LIST_LAYOUT}};
  for (auto& k : kinds)
    if (kind == k.Kind) {
      DumpRecords(*k.Layout, d);
      return 0;
    }
  if (kind == "regions") {
    DumpRegions(d);
  } else if (kind == "misc") {
    DumpMisc(d);
  } else if (kind == "damage") {
    // Both of these kinds are flat arrays (8-byte doubles here, 16-bit integers for fallflag). A
    // partial element at the end is skipped without any note.
    for (size_t i = 0; i + 8 <= d.size(); i += 8) std::printf("damage[%zu] = %.17g\n", i / 8, GetF64(&d[i]));
  } else if (kind == "fallflag") {
    for (size_t i = 0; i + 2 <= d.size(); i += 2) std::printf("fallout[%zu] = %d\n", i / 2, GetI16(&d[i]));
  } else {
    // An unknown kind returns 2, the same code as a usage error.
    std::fprintf(stderr, "dump: unknown kind %s\n", kind.c_str());
    return 2;
  }
  return 0;
}
