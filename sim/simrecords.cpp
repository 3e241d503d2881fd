// Byte codecs of the queue, history and war records; see simrecords.h.
#include "sim/simrecords.h"

#include <cstring>

// Reads a 43-byte queue entry at fixed packed offsets with no padding: WhoKnew fills 24..26, so
// Parent starts at the odd offset 27, and CrisisResponses at 41..42 ends exactly at
// QUEUE_REC_BYTES. The caller must supply all 43 bytes.
void DecodeQueueRec(const uint8_t* s, TQueueRec* r) {
  r->timevalue = GetU32(s + 0);
  r->EventType = GetI16(s + 4);
  r->eventcode = GetI16(s + 6);
  r->ActingCountry = GetI16(s + 8);
  r->VictimCountry = GetI16(s + 10);
  r->RecordStatus = GetI16(s + 12);
  r->oldambition = GetF32(s + 14);
  r->oldethic = GetF32(s + 18);
  r->HoldAmount = GetI16(s + 22);
  // WhoKnew is copied as raw bytes, with no byte-order conversion.
  std::memcpy(r->WhoKnew, s + 24, 3);
  r->Parent = GetI32(s + 27);
  r->Probability = GetF64(s + 31);
  r->VVCaseId = GetI16(s + 39);
  r->CrisisResponses = GetU16(s + 41);
}

// Writes the same offsets DecodeQueueRec reads and kQueueFields lists. Moving a field means
// changing all three together, or entries read back from saved queue files come out shifted.
void EncodeQueueRec(const TQueueRec* r, uint8_t* d) {
  PutU32(d + 0, r->timevalue);
  PutI16(d + 4, r->EventType);
  PutI16(d + 6, r->eventcode);
  PutI16(d + 8, r->ActingCountry);
  PutI16(d + 10, r->VictimCountry);
  PutI16(d + 12, r->RecordStatus);
  PutF32(d + 14, r->oldambition);
  PutF32(d + 18, r->oldethic);
  PutI16(d + 22, r->HoldAmount);
  std::memcpy(d + 24, r->WhoKnew, 3);
  PutI32(d + 27, r->Parent);
  PutF64(d + 31, r->Probability);
  PutI16(d + 39, r->VVCaseId);
  PutU16(d + 41, r->CrisisResponses);
}

// Reads a 61-byte history record. TextIndices takes five int16 values at 26, 28, 30, 32 and 34,
// ending at 36 where HowBad starts, and VVCaseId at 59..60 ends at HISTORY_REC_BYTES.
void DecodeHistoryRec(const uint8_t* s, THistoryRec* r) {
  r->Time = GetU32(s + 0);
  r->EventCode = GetI16(s + 4);
  r->CausedBy = GetI16(s + 6);
  r->HappenedTo = GetI16(s + 8);
  r->ResultCode = GetI16(s + 10);
  r->EventType = GetI16(s + 12);
  r->Damage = GetI32(s + 14);
  r->Casualties = GetI32(s + 18);
  r->GrowthDamage = GetF32(s + 22);
  for (int i = 0; i < 5; i++) r->TextIndices[i] = GetI16(s + 26 + 2 * i);
  r->HowBad = GetF32(s + 36);
  r->EventId = GetI32(s + 40);
  std::memcpy(r->WhoKnew, s + 44, 3);
  r->Parent = GetI32(s + 47);
  r->Probability = GetF64(s + 51);
  r->VVCaseId = GetI16(s + 59);
}

// Mirrors DecodeHistoryRec offset for offset, so a decode followed by an encode gives back the
// same 61 bytes.
void EncodeHistoryRec(const THistoryRec* r, uint8_t* d) {
  PutU32(d + 0, r->Time);
  PutI16(d + 4, r->EventCode);
  PutI16(d + 6, r->CausedBy);
  PutI16(d + 8, r->HappenedTo);
  PutI16(d + 10, r->ResultCode);
  PutI16(d + 12, r->EventType);
  PutI32(d + 14, r->Damage);
  PutI32(d + 18, r->Casualties);
  PutF32(d + 22, r->GrowthDamage);
  for (int i = 0; i < 5; i++) PutI16(d + 26 + 2 * i, r->TextIndices[i]);
  PutF32(d + 36, r->HowBad);
  PutI32(d + 40, r->EventId);
  std::memcpy(d + 44, r->WhoKnew, 3);
  PutI32(d + 47, r->Parent);
  PutF64(d + 51, r->Probability);
  PutI16(d + 59, r->VVCaseId);
}

// Status and Side are single bytes taken as they are; LastDate at 10..13 ends at
// CONFLICT_REC_BYTES (14).
void DecodeConflictRec(const uint8_t* s, TConflictRec* r) {
  r->Status = s[0];
  r->Side = s[1];
  r->Theatre = GetI16(s + 2);
  r->Participant = GetI16(s + 4);
  r->StartDate = GetU32(s + 6);
  r->LastDate = GetU32(s + 10);
}

void EncodeConflictRec(const TConflictRec* r, uint8_t* d) {
  d[0] = r->Status;
  d[1] = r->Side;
  PutI16(d + 2, r->Theatre);
  PutI16(d + 4, r->Participant);
  PutU32(d + 6, r->StartDate);
  PutU32(d + 10, r->LastDate);
}

// Owner starts at offset 1 because the one-byte Status has no padding after it; LastCalcDate at
// 21..24 ends at TROOP_REC_BYTES (25).
void DecodeTroopRec(const uint8_t* s, TTroopRec* r) {
  r->Status = s[0];
  r->Owner = GetI16(s + 1);
  r->Location = GetI16(s + 3);
  r->Strength = GetU32(s + 5);
  r->BuildTo = GetU32(s + 9);
  r->Dead = GetU32(s + 13);
  r->StartDate = GetU32(s + 17);
  r->LastCalcDate = GetU32(s + 21);
}

void EncodeTroopRec(const TTroopRec* r, uint8_t* d) {
  d[0] = r->Status;
  PutI16(d + 1, r->Owner);
  PutI16(d + 3, r->Location);
  PutU32(d + 5, r->Strength);
  PutU32(d + 9, r->BuildTo);
  PutU32(d + 13, r->Dead);
  PutU32(d + 17, r->StartDate);
  PutU32(d + 21, r->LastCalcDate);
}

// Reads all NEIGHBOURS_MAX slots whatever Count says, so the size is 2 + 2 × 20 = 42 =
// NEIGHBOUR_LIST_BYTES. Count is not checked against 20 here.
void DecodeNeighbourList(const uint8_t* s, TNeighbourList* r) {
  r->Count = GetI16(s);
  for (int i = 0; i < NEIGHBOURS_MAX; i++) r->Countries[i] = GetI16(s + 2 + 2 * i);
}

// Writes all 20 slots, including those past Count, as they stand in memory.
void EncodeNeighbourList(const TNeighbourList* r, uint8_t* d) {
  PutI16(d, r->Count);
  for (int i = 0; i < NEIGHBOURS_MAX; i++) PutI16(d + 2 + 2 * i, r->Countries[i]);
}

namespace {

// Each entry gives name, byte offset, type and element count, and must agree with the codec above.
// For example, WhoKnew with count 3 covers bytes 24..26.
const TRecordField kQueueFields[] = {
    {"timevalue", 0, FT_U32, 1},     {"EventType", 4, FT_I16, 1},
    {"eventcode", 6, FT_I16, 1},     {"ActingCountry", 8, FT_I16, 1},
    {"VictimCountry", 10, FT_I16, 1}, {"RecordStatus", 12, FT_I16, 1},
    {"oldambition", 14, FT_F32, 1},  {"oldethic", 18, FT_F32, 1},
    {"HoldAmount", 22, FT_I16, 1},   {"WhoKnew", 24, FT_U8, 3},
    {"Parent", 27, FT_I32, 1},       {"Probability", 31, FT_F64, 1},
    {"VVCaseId", 39, FT_I16, 1},     {"CrisisResponses", 41, FT_U16, 1},
};

// TextIndices with count 5 spans 26..35, matching the loop in the codec.
const TRecordField kHistoryFields[] = {
    {"Time", 0, FT_U32, 1},          {"EventCode", 4, FT_I16, 1},
    {"CausedBy", 6, FT_I16, 1},      {"HappenedTo", 8, FT_I16, 1},
    {"ResultCode", 10, FT_I16, 1},   {"EventType", 12, FT_I16, 1},
    {"Damage", 14, FT_I32, 1},       {"Casualties", 18, FT_I32, 1},
    {"GrowthDamage", 22, FT_F32, 1}, {"TextIndices", 26, FT_I16, 5},
    {"HowBad", 36, FT_F32, 1},       {"EventId", 40, FT_I32, 1},
    {"WhoKnew", 44, FT_U8, 3},       {"Parent", 47, FT_I32, 1},
    {"Probability", 51, FT_F64, 1},  {"VVCaseId", 59, FT_I16, 1},
};

const TRecordField kConflictFields[] = {
    {"Status", 0, FT_U8, 1},      {"Side", 1, FT_U8, 1},      {"Theatre", 2, FT_I16, 1},
    {"Participant", 4, FT_I16, 1}, {"StartDate", 6, FT_U32, 1}, {"LastDate", 10, FT_U32, 1},
};

const TRecordField kTroopFields[] = {
    {"Status", 0, FT_U8, 1},     {"Owner", 1, FT_I16, 1},      {"Location", 3, FT_I16, 1},
    {"Strength", 5, FT_U32, 1},  {"BuildTo", 9, FT_U32, 1},    {"Dead", 13, FT_U32, 1},
    {"StartDate", 17, FT_U32, 1}, {"LastCalcDate", 21, FT_U32, 1},
};

// Countries uses NEIGHBOURS_MAX as its count, so it follows the constant if that constant changes.
const TRecordField kNeighbourFields[] = {
    {"Count", 0, FT_I16, 1},
    {"Countries", 2, FT_I16, NEIGHBOURS_MAX},
};

// Expands to two initializers, the array and its element count, so adding a field to a table
// updates the count with it.
#define VV_LAYOUT(arr) arr, int(sizeof(arr) / sizeof(arr[0]))

}  // namespace

// Each record size constant must equal its last field's offset plus that field's width. For a
// queue entry, CrisisResponses at 41 plus 2 bytes gives 43.
const TRecordLayout QUEUE_RECORD_LAYOUT = {"TQueueRec", QUEUE_REC_BYTES, VV_LAYOUT(kQueueFields)};
const TRecordLayout HISTORY_RECORD_LAYOUT = {"THistoryRec", HISTORY_REC_BYTES, VV_LAYOUT(kHistoryFields)};
const TRecordLayout CONFLICT_RECORD_LAYOUT = {"TConflictRec", CONFLICT_REC_BYTES, VV_LAYOUT(kConflictFields)};
const TRecordLayout TROOP_RECORD_LAYOUT = {"TTroopRec", TROOP_REC_BYTES, VV_LAYOUT(kTroopFields)};
const TRecordLayout NEIGHBOUR_LIST_LAYOUT = {"TNeighbourList", NEIGHBOUR_LIST_BYTES, VV_LAYOUT(kNeighbourFields)};
