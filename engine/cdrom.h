// Background copying of files from the CD: one chunk per main-loop pass into
// memory, through the ADPCM decoder into memory, and/or into the cache
// directory on the hard disk; a callback runs when a file is complete.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/adpcm.h"

enum : uint8_t {
    CDF_EXCLUSIVE = 1,
    CDF_TOMEMORY = 2,
    CDF_TOCACHE = 4,
    CDF_ALLOCBUFFER = 8,
    CDF_DECODE = 0x10,
};

enum : uint8_t {
    CDR_FAILED = 0,
    CDR_QUEUED = 1,
    CDR_TRANSFERRING = 2,
    CDR_DONE = 3,
};

enum : int32_t {
    CDE_NOMEM = 1,
    CDE_OPEN = 2,
    CDE_READ = 3,
    CDE_NONAME = 4,
    CDE_BUSY = 5,
    CDE_QUEUEFULL = 6,
};

struct TCDRequest;
using TCDCallback = void (*)(TCDRequest* request);

struct TCDRequest {
    FILE* Source;
    FILE* CacheFile;
    uint8_t* Memory;
    char* Directory;
    char* Name;
    int8_t Priority;
    uint8_t State;
    uint8_t Flags;
    int32_t UserValue;
    int32_t Size;
    int32_t BytesDone;
    TAdpcmState* Decoder;
    int32_t BytesDecoded;
    TCDCallback Callback;
};

constexpr int CD_QUEUE_MAX = 10;

extern TCDRequest* CD_Queue[CD_QUEUE_MAX];
extern int32_t CD_QueueCount;
extern TCDRequest* CD_CurRequest;
extern uint8_t CD_Busy;
extern int32_t CD_Error;
// The cache directory, ending in a separator. It is always a directory the
// game made for itself: a configured one that is empty, a root, absolute,
// the game's own directory or outside it is replaced by the default.
extern std::string CD_CacheDir;
extern int32_t CD_TransferSize;
extern int32_t CD_Rate;            // bytes a second of the drive (configuration)
extern int32_t CD_ServiceInterval; // milliseconds between transfer pieces (configuration)

int InitCDCache(const char* cacheDir);
TCDRequest* QueueCDRequest(const char* directory, const char* name, int32_t userValue, int32_t size,
                           uint8_t flags, int8_t priority, uint8_t* memory, TCDCallback callback);
void ServiceCDRequests();
void FreeCDRequest(TCDRequest* request, uint8_t freeMemory, uint8_t deleteCached);
int DeleteCachedFile(const char* name);
int PurgeCache(uint32_t bytesNeeded);
void CDMemoryDone(TCDRequest* request);
void CDCacheDone(TCDRequest* request);

// The default cache directory: $XDG_CACHE_HOME (or ~/.cache) + "/vexilvrell/cdcache/".
std::string DefaultCDCacheDir();

// Not called by the game.
void ReleaseCDRequest(TCDRequest* request);
uint8_t* GetCDRequestData(const TCDRequest* request, int32_t* bytesDone, int32_t* bytesDecoded,
                          uint8_t* state);
void SetCDRequestCallback(TCDRequest* request, TCDCallback callback);
uint8_t GetCDRequestState(const TCDRequest* request);
int32_t CDTransferRate(int32_t bytes, int32_t milliseconds);
int PlayCDRequestSample(TCDRequest* request);
