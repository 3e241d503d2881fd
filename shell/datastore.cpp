// The world data store: record reads and writes and resident files.
#include "shell/datastore.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dos.h"
#include "platform/fatal.h"
#include "engine/INTRFAC5.h"

// Indexed by TDataFileId. These lower-case names are what the record functions open.
const char* const DATA_FileNames[DATA_FILE_COUNT] = {
    "country.run", "numbers.fil", "morenums.fil", "strategy.run", "asset.run",
    "region.run",  "world.run",   "queue.run",    "event.run",    "conflict.fil",
    "troops.fil",  "contig.fil",  "damage.fil",   "regions.dat",
};
// DATA_Resident marks files whose whole copy lives in DATA_Buffers. For files not resident, a
// DATA_Buffers entry is a copy lent out by GetDataFile.
uint8_t DATA_Resident[DATA_FILE_COUNT];
uint8_t* DATA_Buffers[DATA_FILE_COUNT];
uint8_t DATA_Status = DATA_OK;

// Indexed by the GAME_MODE_ values.
const char* const GAME_FileModes[5] = {"rt", "rb", "r+b", "wb", "ab"};
const char* const GAME_DataFileNames[GAME_DATA_FILE_NAMES] = {
    "PREZLOG.FIL", "COUNTRY.RUN", "NUMBERS.FIL", "STRATEGY.RUN", "CIADATA.FIL",
    "ASSET.RUN",   "EVENT.RUN",   "QUEUE.RUN",   "WORLD.RUN",    "REGION.RUN",
    "REGIONS.DAT", "CONFLICT.FIL", "TROOPS.FIL", "DAMAGE.FIL",   "MORENUMS.FIL",
    "CONTIG.FIL",  "                                                  ",
};

namespace {
// 0 means no fixed record or no fixed size. Each fixed file size is its record count times its
// record size: 35148 = 174 × 202 country records, 3570 = 17 × 210 region records, and 306 is
// world.run's single record.
const int32_t kRecordBytes[DATA_FILE_COUNT] = {202, 61, 31, 160, 180, 210, 306, 43, 61, 14, 25, 0, 0, 0};
const int32_t kFileBytes[DATA_FILE_COUNT] = {35148, 10614, 5394, 27840, 31320, 3570, 306, 0, 0, 0, 0, 0, 0, 0};

bool ValidId(int id) { return id >= 0 && id < DATA_FILE_COUNT; }

// Reads up to bytes from the start of the file into block (a short file
// leaves the rest as it was). false when the file does not open.
bool ReadWhole(const char* name, uint8_t* block, int32_t bytes)
{
    FILE* f = Dos_fopen(name, "rb");
    if (!f)
        return false;
    if (bytes > 0)
        (void)std::fread(block, 1, (size_t)bytes, f);
    std::fclose(f);
    return true;
}

// Returns true only if the seek, the whole write and the close all succeed. The close runs even
// after a failed seek or write.
bool WriteAt(const char* name, const char* mode, long offset, const void* data, int32_t bytes)
{
    FILE* f = Dos_fopen(name, mode);
    if (!f)
        return false;
    bool ok = std::fseek(f, offset, SEEK_SET) == 0 &&
              std::fwrite(data, 1, (size_t)bytes, f) == (size_t)bytes;
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}
} // namespace

int32_t DataRecordBytes(int id) { return ValidId(id) ? kRecordBytes[id] : 0; }
int32_t DataFileBytes(int id) { return ValidId(id) ? kFileBytes[id] : 0; }

// Only files with a fixed size can become resident. Asking again gives DATA_ALREADY_RESIDENT and
// leaves the existing copy untouched.
uint8_t MakeDataFileResident(int id)
{
    if (!ValidId(id) || DataFileBytes(id) == 0)
        return DATA_Status = DATA_OPEN_FAILED;
    if (DATA_Resident[id])
        return DATA_Status = DATA_ALREADY_RESIDENT;
    FILE* f = Dos_fopen(DATA_FileNames[id], "rb");
    if (!f)
        return DATA_Status = DATA_OPEN_FAILED;
    // Cleared, so a short file reads as zeros past its end.
    uint8_t* block = (uint8_t*)std::calloc(1, (size_t)DataFileBytes(id));
    if (!block) {
        std::fclose(f);
        return DATA_Status = DATA_NO_MEMORY;
    }
    (void)std::fread(block, 1, (size_t)DataFileBytes(id), f);
    std::fclose(f);
    // A copy lent out by GetDataFile is replaced by the resident one.
    if (DATA_Buffers[id])
        std::free(DATA_Buffers[id]);
    DATA_Buffers[id] = block;
    DATA_Resident[id] = 1;
    return DATA_Status = DATA_OK;
}

uint8_t FlushDataFile(int id)
{
    if (!ValidId(id) || !DATA_Resident[id])
        return DATA_Status = DATA_NOT_RESIDENT;
    // Mode "r+b" rewrites the whole copy from offset 0 without truncating, and fails if the file
    // does not exist.
    if (!WriteAt(DATA_FileNames[id], "r+b", 0, DATA_Buffers[id], DataFileBytes(id)))
        return DATA_Status = DATA_OPEN_FAILED;
    return DATA_Status = DATA_OK;
}

uint8_t DropDataFile(int id, int writeBack)
{
    if (!ValidId(id) || !DATA_Resident[id])
        return DATA_Status = DATA_NOT_RESIDENT;
    // With writeBack 0, the copy is discarded and changes made to it are lost.
    if (writeBack && FlushDataFile(id) != DATA_OK)
        return DATA_Status; // the copy stays resident
    std::free(DATA_Buffers[id]);
    DATA_Buffers[id] = nullptr;
    DATA_Resident[id] = 0;
    return DATA_Status = DATA_OK;
}

// A resident file returns the shared resident block, which ReleaseDataFile leaves alone. Any other
// file gets a fresh cleared copy, kept in DATA_Buffers until ReleaseDataFile.
uint8_t* GetDataFile(int id)
{
    if (!ValidId(id) || DataFileBytes(id) == 0) {
        DATA_Status = DATA_OPEN_FAILED;
        return nullptr;
    }
    if (DATA_Resident[id]) {
        DATA_Status = DATA_OK;
        return DATA_Buffers[id];
    }
    uint8_t* block = (uint8_t*)std::calloc(1, (size_t)DataFileBytes(id));
    if (!block) {
        DATA_Status = DATA_NO_MEMORY;
        return nullptr;
    }
    if (!ReadWhole(DATA_FileNames[id], block, DataFileBytes(id))) {
        std::free(block);
        DATA_Status = DATA_OPEN_FAILED;
        return nullptr;
    }
    if (DATA_Buffers[id])
        std::free(DATA_Buffers[id]); // a second take without release: keep no stale copy
    DATA_Buffers[id] = block;
    DATA_Status = DATA_OK;
    return block;
}

uint8_t ReleaseDataFile(int id, int writeBack)
{
    if (!ValidId(id))
        return DATA_Status = DATA_OK;
    if (DATA_Resident[id])
        return DATA_Status = DATA_OK;
    // Never taken: nothing to write, and the file must not be truncated.
    if (!DATA_Buffers[id])
        return DATA_Status = DATA_OK;
    // "wb" truncates the file and writes back exactly the fixed file size.
    if (writeBack && !WriteAt(DATA_FileNames[id], "wb", 0, DATA_Buffers[id], DataFileBytes(id)))
        return DATA_Status = DATA_OPEN_FAILED; // the copy stays allocated
    std::free(DATA_Buffers[id]);
    DATA_Buffers[id] = nullptr;
    return DATA_Status = DATA_OK;
}

// Reads record index of file id into buffer, or into a new cleared block when buffer is null.
// Files without a record size and negative indexes fail.
uint8_t* ReadDataRecord(int id, void* buffer, int index)
{
    int32_t rb = DataRecordBytes(id);
    if (rb == 0 || index < 0) {
        DATA_Status = DATA_OPEN_FAILED;
        return nullptr;
    }
    bool allocated = false;
    uint8_t* out = (uint8_t*)buffer;
    if (!out) {
        out = (uint8_t*)std::calloc(1, (size_t)rb);
        if (!out) {
            DATA_Status = DATA_NO_MEMORY;
            return nullptr;
        }
        allocated = true;
    }
    if (DATA_Resident[id]) {
        // A record past the resident copy reads as zeros rather than past the block.
        int64_t at = (int64_t)index * rb;
        // For example, country index 174: at = 174 × 202 = 35148, and 35148 + 202 is past the
        // 35148-byte copy, so the record reads as zeros.
        if (at + rb <= DataFileBytes(id))
            std::memcpy(out, DATA_Buffers[id] + at, (size_t)rb);
        else
            std::memset(out, 0, (size_t)rb);
        DATA_Status = DATA_OK;
        return out;
    }
    FILE* f = Dos_fopen(DATA_FileNames[id], "rb");
    if (!f) {
        if (allocated)
            std::free(out);
        DATA_Status = DATA_OPEN_FAILED;
        return nullptr;
    }
    // A failed seek or short read still reports DATA_OK. The bytes not read keep the buffer's
    // earlier contents, or zeros for a block allocated here.
    if (std::fseek(f, (long)index * rb, SEEK_SET) == 0)
        (void)std::fread(out, 1, (size_t)rb, f);
    std::fclose(f);
    DATA_Status = DATA_OK;
    return out;
}

uint8_t WriteDataRecord(int id, const void* record, int index)
{
    // A null record is accepted as a no-op with DATA_OK.
    if (!record)
        return DATA_Status = DATA_OK;
    int32_t rb = DataRecordBytes(id);
    if (rb == 0 || index < 0)
        return DATA_Status = DATA_OPEN_FAILED;
    if (DATA_Resident[id]) {
        int64_t at = (int64_t)index * rb;
        if (at + rb > DataFileBytes(id))
            return DATA_Status = DATA_OPEN_FAILED; // would write past the copy
        std::memcpy(DATA_Buffers[id] + at, record, (size_t)rb);
        return DATA_Status = DATA_OK;
    }
    // Writes in place at index × record size. "r+b" does not create a missing file.
    if (!WriteAt(DATA_FileNames[id], "r+b", (long)index * rb, record, rb))
        return DATA_Status = DATA_OPEN_FAILED;
    return DATA_Status = DATA_OK;
}

// Unlike the record functions, this reports open and empty-file failures on screen. A failed
// allocation returns null without a message.
uint8_t* LoadDataFile(const char* path)
{
    FILE* f = Dos_fopen(path, "rb");
    if (!f) {
        DrawText(320, 155, "ERROR:NIMBRA.C:LoadDataFile:Can't open input file", 20);
        DrawText(320, 165, path, 20);
        return nullptr;
    }
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    if (size <= 0) {
        std::fclose(f);
        DrawText(320, 155, "ERROR:NIMBRA.C:LoadDataFile: file is empty", 20);
        DrawText(320, 165, path, 20);
        return nullptr;
    }
    // Larger files are cut to the first 65535 bytes.
    if (size > LOAD_DATA_FILE_MAX)
        size = LOAD_DATA_FILE_MAX;
    uint8_t* block = (uint8_t*)std::malloc((size_t)size);
    if (!block) {
        std::fclose(f);
        return nullptr;
    }
    size_t got = std::fread(block, 1, (size_t)size, f);
    std::fclose(f);
    // Bytes past a short read are zeroed, so the block is always fully defined.
    if (got < (size_t)size)
        std::memset(block + got, 0, (size_t)size - got);
    return block;
}

// Gives both records or neither: if the second read fails, the first block is freed and the second
// read's status is returned.
uint8_t ReadTwoDataRecords(int id, int index1, int index2, uint8_t** out1, uint8_t** out2)
{
    *out1 = ReadDataRecord(id, nullptr, index1);
    if (!*out1)
        return DATA_Status;
    *out2 = ReadDataRecord(id, nullptr, index2);
    if (!*out2) {
        uint8_t s = DATA_Status;
        std::free(*out1);
        *out1 = nullptr;
        return DATA_Status = s;
    }
    return DATA_Status = DATA_OK;
}

void ResetDataStatus() { DATA_Status = DATA_OK; }

// Takes ownership of buffer and frees it after writing. A byte count of 0 ends the program with 15
// and an open failure with 16.
void WriteBufferToFile(const char* path, uint8_t* buffer, int32_t bytes)
{
    if (bytes == 0)
        ExitProgram(16);
    FILE* f = Dos_fopen(path, "wb");
    if (!f)
        ExitProgram(15);
    std::fwrite(buffer, 1, (size_t)bytes, f);
    std::fclose(f);
    std::free(buffer);
}

// Frees every block, resident or lent, and clears all resident marks. Pointers handed out earlier
// become invalid.
void ResetDataStore()
{
    for (int id = 0; id < DATA_FILE_COUNT; ++id) {
        std::free(DATA_Buffers[id]);
        DATA_Buffers[id] = nullptr;
        DATA_Resident[id] = 0;
    }
    DATA_Status = DATA_OK;
}
