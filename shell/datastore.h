// The world data store: the data files of fixed-size records in the current
// directory, read and written by record or whole, with resident copies of the
// files the calculations touch thousands of times a year.
//
// Every operation sets DATA_Status and opens and closes its file within the
// call. The store never ends the program: its callers decide, as a rule with
// ExitProgram and an error number of their own.
#pragma once
#include <cstdint>

enum TDataFileId : int {
    COUNTRY_FILE = 0,
    NUMBERS_FILE = 1,
    MORENUMS_FILE = 2,
    STRATEGY_FILE = 3,
    ASSET_FILE = 4,
    REGION_FILE = 5,
    WORLD_FILE = 6,
    QUEUE_FILE = 7,
    EVENT_FILE = 8,
    CONFLICT_FILE = 9,
    TROOPS_FILE = 10,
    CONTIG_FILE = 11,
    DAMAGE_FILE = 12,
    REGIONS_FILE = 13,
    DATA_FILE_COUNT = 14,
};

enum TDataStatus : uint8_t {
    DATA_OK = 0,
    DATA_OPEN_FAILED = 1,
    DATA_NO_MEMORY = 2,
    DATA_ALREADY_RESIDENT = 3,
    DATA_NOT_RESIDENT = 4,
};

extern const char* const DATA_FileNames[DATA_FILE_COUNT];
extern uint8_t DATA_Resident[DATA_FILE_COUNT];
extern uint8_t* DATA_Buffers[DATA_FILE_COUNT];
extern uint8_t DATA_Status;

// Open modes and upper-case names for the code that opens world files itself.
enum { GAME_MODE_READ_TEXT = 0, GAME_MODE_READ = 1, GAME_MODE_UPDATE = 2, GAME_MODE_WRITE = 3, GAME_MODE_APPEND = 4 };
extern const char* const GAME_FileModes[5];
enum {
    GDF_PREZLOG = 0, GDF_COUNTRY = 1, GDF_NUMBERS = 2, GDF_STRATEGY = 3, GDF_CIADATA = 4,
    GDF_ASSET = 5, GDF_EVENT = 6, GDF_QUEUE = 7, GDF_WORLD = 8, GDF_REGION = 9,
    GDF_REGIONS = 10, GDF_CONFLICT = 11, GDF_TROOPS = 12, GDF_DAMAGE = 13, GDF_MORENUMS = 14,
    GDF_CONTIG = 15, GDF_BLANK = 16, GAME_DATA_FILE_NAMES = 17,
};
extern const char* const GAME_DataFileNames[GAME_DATA_FILE_NAMES];

int32_t DataRecordBytes(int id); // 0 where the file has no fixed record
int32_t DataFileBytes(int id);   // 0 where the file has no fixed size

uint8_t MakeDataFileResident(int id);
uint8_t FlushDataFile(int id);
uint8_t DropDataFile(int id, int writeBack);
uint8_t* GetDataFile(int id);                // ids 0-5
uint8_t ReleaseDataFile(int id, int writeBack);
// With a null buffer a cleared one is allocated; the caller frees it with
// FreeMemory.
uint8_t* ReadDataRecord(int id, void* buffer, int index);
uint8_t WriteDataRecord(int id, const void* record, int index);

// Reads a whole file of at most 65535 bytes into a new block (freed with
// FreeMemory); shows what went wrong on screen and returns null.
uint8_t* LoadDataFile(const char* path);
constexpr int32_t LOAD_DATA_FILE_MAX = 65535;

// Kept though nothing calls them.
uint8_t ReadTwoDataRecords(int id, int index1, int index2, uint8_t** out1, uint8_t** out2);
void ResetDataStatus();
void WriteBufferToFile(const char* path, uint8_t* buffer, int32_t bytes);

// Frees every resident and lent copy (shut-down and tests).
void ResetDataStore();
