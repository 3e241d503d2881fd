// Byte codecs of the simulation's own files: the world event queue entry
// (queue files), the history record (EVENT.RUN) and the war files
// (CONFLICT.FIL, TROOPS.FIL, DAMAGE.FIL, CONTIG.FIL). Packed little-endian;
// see shell/records.h for the accessors and the field-table types.
#pragma once
#include <cstdint>

#include "shell/gamestate.h"
#include "shell/records.h"

enum {
  QUEUE_REC_BYTES = 43,
  HISTORY_REC_BYTES = 61,
  CONFLICT_REC_BYTES = 14,
  TROOP_REC_BYTES = 25,
  NEIGHBOUR_LIST_BYTES = 42,
  NEIGHBOURS_MAX = 20,
  WAR_DAMAGE_BYTES = 174 * 8,
};

struct TQueueRec {
  uint32_t timevalue;
  int16_t EventType, eventcode, ActingCountry, VictimCountry, RecordStatus;
  float oldambition, oldethic;
  int16_t HoldAmount;
  uint8_t WhoKnew[3];
  int32_t Parent;
  double Probability;
  int16_t VVCaseId;
  uint16_t CrisisResponses;
};

struct THistoryRec {
  uint32_t Time;  // game seconds
  int16_t EventCode, CausedBy, HappenedTo, ResultCode, EventType;
  int32_t Damage, Casualties;
  float GrowthDamage;
  int16_t TextIndices[5];
  float HowBad;
  int32_t EventId;
  uint8_t WhoKnew[3];
  int32_t Parent;
  double Probability;
  int16_t VVCaseId;
};

struct TConflictRec {
  uint8_t Status, Side;
  int16_t Theatre, Participant;
  uint32_t StartDate, LastDate;  // GAME_EPOCH scale
};

struct TTroopRec {
  uint8_t Status;
  int16_t Owner, Location;
  uint32_t Strength, BuildTo, Dead;
  uint32_t StartDate, LastCalcDate;  // GAME_EPOCH scale
};

// DAMAGE.FIL: the war damage in dollars each country has taken, by country.
using TWarDamage = double[NUM_COUNTRIES];

struct TNeighbourList {
  int16_t Count;
  int16_t Countries[NEIGHBOURS_MAX];
};

void DecodeQueueRec(const uint8_t* src, TQueueRec* out);
void EncodeQueueRec(const TQueueRec* in, uint8_t* dst);
void DecodeHistoryRec(const uint8_t* src, THistoryRec* out);
void EncodeHistoryRec(const THistoryRec* in, uint8_t* dst);
void DecodeConflictRec(const uint8_t* src, TConflictRec* out);
void EncodeConflictRec(const TConflictRec* in, uint8_t* dst);
void DecodeTroopRec(const uint8_t* src, TTroopRec* out);
void EncodeTroopRec(const TTroopRec* in, uint8_t* dst);
void DecodeNeighbourList(const uint8_t* src, TNeighbourList* out);
void EncodeNeighbourList(const TNeighbourList* in, uint8_t* dst);

extern const TRecordLayout QUEUE_RECORD_LAYOUT;
extern const TRecordLayout HISTORY_RECORD_LAYOUT;
extern const TRecordLayout CONFLICT_RECORD_LAYOUT;
extern const TRecordLayout TROOP_RECORD_LAYOUT;
extern const TRecordLayout NEIGHBOUR_LIST_LAYOUT;
