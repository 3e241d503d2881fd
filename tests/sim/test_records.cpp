// Record codecs: every field at its documented offset, unnamed bytes carried
// through, and the REGIONS.DAT block layout.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "shell/records.h"
#include "sim/simrecords.h"

namespace {

// Each case pairs a layout with the record size it must have and a round-trip function. The size
// is checked against the layout's own Bytes before anything else runs.
struct CodecCase {
  const TRecordLayout* Layout;
  int Bytes;
  // decode src, encode into dst
  std::function<void(const uint8_t*, uint8_t*)> RoundTrip;
};

// Builds a round trip that decodes into a record first filled with 0xEE, then encodes it. If the
// decoder leaves a field unset, that field encodes as 0xEE bytes instead of the source bytes, and
// the byte compare below fails.
template <class R, void (*Dec)(const uint8_t*, R*), void (*Enc)(const R*, uint8_t*)>
std::function<void(const uint8_t*, uint8_t*)> Via() {
  return [](const uint8_t* s, uint8_t* d) {
    R r;
    std::memset(&r, 0xEE, sizeof r);
    Dec(s, &r);
    Enc(&r, d);
  };
}

std::vector<CodecCase> Cases() {
  return {
      {&COUNTRY_RECORD_LAYOUT, 202, Via<TCountryRecord, DecodeCountryRecord, EncodeCountryRecord>()},
      {&NUMBERS_RECORD_LAYOUT, 61, Via<TCountryNumbers, DecodeCountryNumbers, EncodeCountryNumbers>()},
      {&MORENUMS_RECORD_LAYOUT, 31, Via<TCountryMoreNums, DecodeCountryMoreNums, EncodeCountryMoreNums>()},
      {&STRATEGY_RECORD_LAYOUT, 160, Via<TCountryStrategy, DecodeCountryStrategy, EncodeCountryStrategy>()},
      {&ASSET_RECORD_LAYOUT, 180, Via<TCountryAssets, DecodeCountryAssets, EncodeCountryAssets>()},
      {&REGION_RECORD_LAYOUT, 210, Via<TRegionRecord, DecodeRegionRecord, EncodeRegionRecord>()},
      {&WORLD_RECORD_LAYOUT, 306, Via<TWorldRecord, DecodeWorldRecord, EncodeWorldRecord>()},
      {&QUEUE_RECORD_LAYOUT, 43, Via<TQueueRec, DecodeQueueRec, EncodeQueueRec>()},
      {&HISTORY_RECORD_LAYOUT, 61, Via<THistoryRec, DecodeHistoryRec, EncodeHistoryRec>()},
      {&CONFLICT_RECORD_LAYOUT, 14, Via<TConflictRec, DecodeConflictRec, EncodeConflictRec>()},
      {&TROOP_RECORD_LAYOUT, 25, Via<TTroopRec, DecodeTroopRec, EncodeTroopRec>()},
      {&NEIGHBOUR_LIST_LAYOUT, 42, Via<TNeighbourList, DecodeNeighbourList, EncodeNeighbourList>()},
  };
}

// Distinct bytes that never form a NaN or infinity in any float field.
std::vector<uint8_t> Pattern(int n) {
  std::vector<uint8_t> b(static_cast<size_t>(n));
  // Every byte is 1..61. No byte is zero, so a field left unwritten in the zeroed output shows. No
  // byte reaches 0x7F, so no exponent field can be all ones.
  for (int i = 0; i < n; i++) b[size_t(i)] = uint8_t(1 + (i * 7) % 61);
  return b;
}

TEST(Records, EveryCodecRoundTripsAtItsDocumentedOffsets) {
  for (const CodecCase& c : Cases()) {
    SCOPED_TRACE(c.Layout->Name);
    ASSERT_EQ(c.Layout->Bytes, c.Bytes);
    // The fields tile the record in order without overlap.
    std::vector<int> owner(size_t(c.Bytes), -1);
    for (int k = 0; k < c.Layout->FieldCount; k++) {
      const TRecordField& f = c.Layout->Fields[k];
      // An array field spans its element size times Count. For example, a 2-byte type with Count 3
      // at offset 10 ends at 16.
      int end = f.Offset + FieldTypeBytes(f.Type) * f.Count;
      ASSERT_LE(end, c.Bytes) << f.Name;
      for (int o = f.Offset; o < end; o++) {
        ASSERT_EQ(owner[size_t(o)], -1) << f.Name << " overlaps at " << o;
        owner[size_t(o)] = k;
      }
    }
    // Decode a patterned record, encode into zeros: exactly the bytes of the
    // named fields come back, each at its own offset.
    std::vector<uint8_t> src = Pattern(c.Bytes), dst(size_t(c.Bytes), 0);
    // Because dst starts at zero, any unnamed byte that comes back nonzero was written by the
    // encoder.
    c.RoundTrip(src.data(), dst.data());
    for (int o = 0; o < c.Bytes; o++) {
      bool named = owner[size_t(o)] >= 0;
      const char* field = named ? c.Layout->Fields[owner[size_t(o)]].Name : "(unnamed)";
      if (named) {
        EXPECT_EQ(dst[size_t(o)], src[size_t(o)]) << field << " at " << o;
      } else {
        EXPECT_EQ(dst[size_t(o)], 0) << "unnamed byte written at " << o;
      }
    }
    // Encoding over the original bytes changes nothing: unnamed bytes are
    // carried through.
    std::vector<uint8_t> again = src;
    // Encoding over a copy of the source must leave every byte, named or not, exactly as it was.
    c.RoundTrip(src.data(), again.data());
    EXPECT_EQ(again, src);
  }
}

// Doubles sit at odd, unaligned offsets, and narrow integers are stored little-endian in two's
// complement.
TEST(Records, OddOffsetDoublesAndNamedValues) {
  uint8_t b[COUNTRY_REC_BYTES] = {};
  TCountryRecord r{};
  r.PeaceLevel = 4.25;
  r.LER = 0.375;
  r.StrategicBonus = 7;
  r.NuclearWeaponsLevel = -2;
  r.Bloc = 0x83;
  EncodeCountryRecord(&r, b);
  EXPECT_EQ(GetF64(b + 145), 4.25);
  EXPECT_EQ(GetF64(b + 169), 0.375);
  EXPECT_EQ(b[144], 7);
  // -2 as a 16-bit value is FE FF, low byte first.
  EXPECT_EQ(b[193], 0xFE);
  EXPECT_EQ(b[194], 0xFF);
  EXPECT_EQ(b[197], 0x83);

  uint8_t q[QUEUE_REC_BYTES] = {};
  TQueueRec e{};
  e.timevalue = 0xFFFFFFFFu;
  e.Parent = -1;
  e.Probability = 0.5;
  e.CrisisResponses = 0x8001;
  EncodeQueueRec(&e, q);
  // The queue record's fields are checked at offsets 0, 27, 31 and 41. The 2-byte field at 41 ends
  // at byte 43.
  EXPECT_EQ(GetU32(q), 0xFFFFFFFFu);
  EXPECT_EQ(GetI32(q + 27), -1);
  EXPECT_EQ(GetF64(q + 31), 0.5);
  EXPECT_EQ(GetU16(q + 41), 0x8001);
}

TEST(Records, RegionMemberBlocksBackToBackWithHeads) {
  std::vector<TRegionBlock> blocks(3);
  blocks[0].Members = {{64, 'C'}, {5, 'A'}};
  blocks[2].Members = {{173, 'C'}};
  std::vector<uint8_t> d = EncodeRegionMembers(blocks);
  // Each block is a 5-byte head followed by 3 bytes per member. The three blocks take 5+6, then 5,
  // then 5+3 bytes: 24 in all.
  ASSERT_EQ(d.size(), size_t(5 + 6 + 5 + 5 + 3));
  EXPECT_EQ(d[0], 0x40);
  // The second block's head starts at 11, which is 5 + 2 × 3.
  EXPECT_EQ(d[11], 0x40);  // an empty block follows directly
  EXPECT_EQ(GetI16(&d[14]), 0);
  EXPECT_EQ(d[16], 0x40);
  // The member byte at 5 equals the head byte 0x40, so a 0x40 byte alone cannot mark where a block
  // begins.
  EXPECT_EQ(GetI16(&d[5]), 64);  // the member 64 carries a 0x40 byte
  std::vector<TRegionBlock> back;
  ASSERT_TRUE(DecodeRegionMembers(d.data(), d.size(), 3, &back));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].Members[1].Country, 5);
  EXPECT_EQ(back[0].Members[1].Kind, 'A');
  EXPECT_TRUE(back[1].Members.empty());
  EXPECT_EQ(back[2].Members[0].Country, 173);
  // A buffer one byte short of the three blocks makes decoding fail.
  EXPECT_FALSE(DecodeRegionMembers(d.data(), d.size() - 1, 3, &back));
}

}  // namespace
