// The CD transfer cache: background copies into the cache directory.
#include "engine/cdrom.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "engine/READFLC.h"
#include "engine/mediapath.h"
#include "engine/stream.h"

namespace fs = std::filesystem;

TCDRequest* CD_Queue[CD_QUEUE_MAX];
int32_t CD_QueueCount = 0;
TCDRequest* CD_CurRequest = nullptr;
// CD_Busy is set to 1 only by a StartRequest that succeeds, and cleared whenever the current
// request ends, fails or is freed. ServiceCDRequests starts the next queued request only while it
// is 0.
uint8_t CD_Busy = 0;
// Holds the code of the most recent failure. Only InitCDCache resets it to 0, so a later success
// leaves an older error in place.
int32_t CD_Error = 0;
std::string CD_CacheDir;
// Read only by InitCDCache, which sizes the shared transfer buffer from it and falls back to 10240
// when it is not positive. A change after that takes effect at the next InitCDCache.
int32_t CD_TransferSize = 10240;
int32_t CD_Rate = 307200;
int32_t CD_ServiceInterval = 30;

namespace {

// The one chunk buffer all requests share. Each service pass reads into it and copies, decodes or
// writes it out before returning, because the next pass overwrites it.
uint8_t* g_transfer = nullptr;
int32_t g_transferBytes = 0;
std::string g_sourcePath;
std::string g_cachePath;
// Decoded output is 16-bit. Each compressed byte holds two 4-bit codes, so it becomes four output
// bytes. This is where the factors of 4 in StartRequest and ServiceCDRequests come from.
const int kDecodeBits = 16;

// The cache keeps a list of the files it wrote, so that emptying and purging
// never touch a file of anyone else, even in a directory shared by mistake.
const char* const kManifest = ".vvcdcache";
// Names relative to CD_CacheDir, in the order they were first written, with no duplicates.
// PurgeCache removes from the front, so the oldest files go first.
std::vector<std::string> g_written;

// A plain concatenation is enough because InitCDCache makes CD_CacheDir end in a separator.
std::string ManifestPath() { return CD_CacheDir + kManifest; }

// Rewrites the whole list, one name per line, whenever it changes. If the file cannot be opened,
// the old manifest stays on disk unchanged.
void SaveManifest()
{
    // Before InitCDCache has set a directory, the manifest path would be a bare relative name, so
    // nothing is written.
    if (CD_CacheDir.empty())
        return;
    FILE* f = std::fopen(ManifestPath().c_str(), "w");
    if (!f)
        return;
    for (const std::string& n : g_written)
        std::fprintf(f, "%s\n", n.c_str());
    std::fclose(f);
}

void LoadManifest()
{
    g_written.clear();
    FILE* f = std::fopen(ManifestPath().c_str(), "r");
    if (!f)
        return;
    char line[512];
    while (std::fgets(line, sizeof line, f)) {
        // Strips the line ending, CR and LF alike, so the stored names compare equal to the names
        // requests use.
        size_t n = std::strcspn(line, "\r\n");
        line[n] = 0;
        // Only names that MediaNameIsPlain accepts enter the list, the same test QueueCDRequest
        // puts on cached names. Repeated lines are dropped.
        if (MediaNameIsPlain(line) &&
            std::find(g_written.begin(), g_written.end(), line) == g_written.end())
            g_written.push_back(line);
    }
    std::fclose(f);
}

// StartRequest calls this before it opens the cache file. A file that fails to open, or a transfer
// that is cut off, is therefore still listed, and a later delete or purge can remove it. The
// manifest is saved only when the list grows.
void NoteWritten(const char* name)
{
    if (std::find(g_written.begin(), g_written.end(), name) == g_written.end()) {
        g_written.push_back(name);
        SaveManifest();
    }
}

// The size is read before removal so PurgeCache can count the bytes freed; a size that cannot be
// read counts as 0. fs::remove reports no error for a file that is already gone, so that case
// returns true.
bool RemoveWritten(const std::string& name, uint64_t* size)
{
    std::error_code ec;
    fs::path p = fs::path(CD_CacheDir) / name;
    if (size) {
        auto s = fs::file_size(p, ec);
        *size = ec ? 0 : uint64_t(s);
    }
    fs::remove(p, ec);
    return !ec;
}

// Changes only the list and the manifest, never the disk. Callers pair it with RemoveWritten.
void ForgetWritten(const std::string& name)
{
    auto it = std::find(g_written.begin(), g_written.end(), name);
    if (it != g_written.end()) {
        g_written.erase(it);
        SaveManifest();
    }
}

// Returns a malloc'd copy including the terminator, or null if allocation fails. The owner
// releases it with std::free.
char* CopyText(const char* s)
{
    size_t n = std::strlen(s) + 1;
    char* p = static_cast<char*>(std::malloc(n));
    if (p)
        std::memcpy(p, s, n);
    return p;
}

void CloseFiles(TCDRequest* r)
{
    if (r->Source)
        std::fclose(r->Source);
    if (r->CacheFile)
        std::fclose(r->CacheFile);
    // Clearing both handles lets FreeCDRequest call this again after a failure without closing a
    // file twice.
    r->Source = r->CacheFile = nullptr;
}

// Shifting the later entries down keeps the priority order. A request that is not queued, such as
// the current one, leaves the queue untouched.
void RemoveFromQueue(TCDRequest* r)
{
    for (int i = 0; i < CD_QueueCount; i++) {
        if (CD_Queue[i] == r) {
            for (int j = i; j + 1 < CD_QueueCount; j++)
                CD_Queue[j] = CD_Queue[j + 1];
            CD_Queue[--CD_QueueCount] = nullptr;
            return;
        }
    }
}

// A request that could not start: it leaves the queue and belongs to its owner.
void FailStart(TCDRequest* r, int32_t error)
{
    // Only the files close here. Decoder and Memory stay with the request until FreeCDRequest or
    // ReleaseCDRequest, and no callback runs.
    CloseFiles(r);
    r->State = CDR_FAILED;
    CD_Error = error;
    // Clearing the current request lets the next service pass take the next request from the
    // queue.
    CD_CurRequest = nullptr;
    CD_Busy = 0;
}

bool StartRequest(TCDRequest* r)
{
    // Directory is joined without a separator, so it must end in one itself.
    g_sourcePath = r->Directory ? std::string(r->Directory) + r->Name : std::string(r->Name);
    r->Source = OpenMediaFile(g_sourcePath.c_str(), "rb");
    if (!r->Source) {
        FailStart(r, CDE_OPEN);
        return false;
    }
    // A size of -1 asks for the file's length. If ftell fails the size becomes 0, and the first
    // service pass reads nothing and finishes the request at once as done.
    if (r->Size == -1) {
        std::fseek(r->Source, 0, SEEK_END);
        long len = std::ftell(r->Source);
        std::fseek(r->Source, 0, SEEK_SET);
        r->Size = len < 0 ? 0 : int32_t(len);
    }
    if (r->Flags & CDF_TOCACHE) {
        // The cached copy is named by Name alone, whatever Directory the source came from.
        g_cachePath = CD_CacheDir + r->Name;
        NoteWritten(r->Name);
        r->CacheFile = std::fopen(g_cachePath.c_str(), "wb");
        if (!r->CacheFile) {
            FailStart(r, CDE_OPEN);
            return false;
        }
    }
    if (r->Flags & CDF_DECODE) {
        r->Decoder = static_cast<TAdpcmState*>(std::calloc(1, sizeof(TAdpcmState)));
        if (!r->Decoder) {
            FailStart(r, CDE_NOMEM);
            return false;
        }
        r->Decoder->CompressedSize = r->Size;
        // Two 16-bit samples come from each compressed byte, so 4 bytes out per byte in; for
        // example, 10240 compressed bytes decode to 40960.
        r->Decoder->DecompressedSize = 4 * r->Size;
        r->Decoder->OutputBits = kDecodeBits;
        InitAdpcmState(r->Decoder);
    }
    if (r->Flags & (CDF_TOMEMORY | CDF_DECODE)) {
        if (r->Flags & CDF_ALLOCBUFFER) {
            // A decode-only buffer needs 4 * Size, for example 4000 bytes for a 1000-byte file.
            // With CDF_TOMEMORY the raw bytes are kept instead: the service loop copies them and
            // skips decoding. A size of 0 still allocates 1 byte, so an empty file does not fail
            // as out of memory.
            size_t bytes = (r->Flags & CDF_DECODE) && !(r->Flags & CDF_TOMEMORY) ? 4 * size_t(r->Size)
                                                                                   : size_t(r->Size);
            r->Memory = static_cast<uint8_t*>(std::malloc(bytes ? bytes : 1));
        }
        // Without CDF_ALLOCBUFFER the caller's buffer must already be present and large enough for
        // what is transferred into it.
        if (!r->Memory) {
            FailStart(r, CDE_NOMEM);
            return false;
        }
    }
    CD_Busy = 1;
    return true;
}

} // namespace

std::string DefaultCDCacheDir()
{
    // XDG_CACHE_HOME is taken only when it is absolute. The last fallback is a /tmp directory
    // carrying the user id, so different users get different directories.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    std::string base;
    if (xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.cache";
    else
        base = "/tmp/vexilvrell-" + std::to_string(unsigned(getuid()));
    return base + "/vexilvrell/cdcache/";
}

int InitCDCache(const char* cacheDir)
{
    // InitCDCache may run again: the previous buffer is freed first. It returns 0 only when the
    // new buffer cannot be allocated; directory failures fall back rather than fail.
    std::free(g_transfer);
    g_transferBytes = CD_TransferSize > 0 ? CD_TransferSize : 10240;
    g_transfer = static_cast<uint8_t*>(std::malloc(size_t(g_transferBytes)));
    if (!g_transfer)
        return 0;
    CD_Error = 0;
    CD_Busy = 0;
    g_sourcePath.clear();
    g_cachePath.clear();
    // A null cacheDir, or an empty result from SafeGameSubdir, selects the default directory.
    std::string dir = cacheDir ? SafeGameSubdir(cacheDir) : std::string();
    if (dir.empty())
        dir = DefaultCDCacheDir();
    std::error_code ec;
    fs::create_directories(dir, ec);
    // If the chosen directory cannot be made, the default is used instead. Whether the default
    // itself could be created is not checked again.
    if (!fs::is_directory(dir, ec)) {
        dir = DefaultCDCacheDir();
        fs::create_directories(dir, ec);
    }
    if (dir.back() != '/')
        dir += '/';
    CD_CacheDir = dir;
    // This must follow the assignment above, because ManifestPath is built from CD_CacheDir.
    LoadManifest();
    for (int i = 0; i < CD_QUEUE_MAX; i++)
        CD_Queue[i] = nullptr;
    CD_QueueCount = 0;
    CD_CurRequest = nullptr;
    return 1;
}

TCDRequest* QueueCDRequest(const char* directory, const char* name, int32_t userValue, int32_t size,
                           uint8_t flags, int8_t priority, uint8_t* memory, TCDCallback callback)
{
    // A cached copy is named by the request: it must be a plain file name.
    if (!name || !*name || ((flags & CDF_TOCACHE) && !MediaNameIsPlain(name))) {
        CD_Error = CDE_NONAME;
        return nullptr;
    }
    // Every refusal sets CD_Error and returns null before anything is allocated. CDF_EXCLUSIVE
    // refuses only while a transfer is under way; it does not keep later requests from queuing.
    if (CD_QueueCount >= CD_QUEUE_MAX) {
        CD_Error = CDE_QUEUEFULL;
        return nullptr;
    }
    if ((flags & CDF_EXCLUSIVE) && CD_Busy) {
        CD_Error = CDE_BUSY;
        return nullptr;
    }
    // calloc leaves Source, CacheFile, Decoder, BytesDone and BytesDecoded at zero, which the
    // service loop relies on.
    TCDRequest* r = static_cast<TCDRequest*>(std::calloc(1, sizeof(TCDRequest)));
    char* d = (r && directory) ? CopyText(directory) : nullptr;
    char* n = r ? CopyText(name) : nullptr;
    // If any of the three allocations failed, all are freed together; freeing a null pointer does
    // nothing.
    if (!r || !n || (directory && !d)) {
        std::free(d);
        std::free(n);
        std::free(r);
        CD_Error = CDE_NOMEM;
        return nullptr;
    }
    r->Directory = d;
    r->Name = n;
    // With CDF_ALLOCBUFFER, StartRequest replaces this pointer with its own allocation.
    r->Memory = memory;
    r->Priority = priority;
    r->State = CDR_QUEUED;
    r->Flags = flags;
    r->UserValue = userValue;
    r->Size = size;
    r->Callback = callback;
    // The new request goes after every entry of equal or higher priority, so equal priorities keep
    // their arrival order. For example, with priorities [5, 3, 3], a new 3 lands at index 3 and a
    // new 4 at index 1.
    int at = 0;
    while (at < CD_QueueCount && CD_Queue[at]->Priority >= priority)
        at++;
    for (int j = CD_QueueCount; j > at; j--)
        CD_Queue[j] = CD_Queue[j - 1];
    CD_Queue[at] = r;
    CD_QueueCount++;
    return r;
}

void ServiceCDRequests()
{
    if (!CD_Busy) {
        if (CD_CurRequest || CD_QueueCount == 0)
            return;
        // The head of the queue is popped and started. If the start fails, the pass ends without
        // reading, and the next call takes the following request.
        CD_CurRequest = CD_Queue[0];
        for (int j = 0; j + 1 < CD_QueueCount; j++)
            CD_Queue[j] = CD_Queue[j + 1];
        CD_Queue[--CD_QueueCount] = nullptr;
        CD_CurRequest->State = CDR_TRANSFERRING;
        if (!StartRequest(CD_CurRequest))
            return;
    }
    TCDRequest* r = CD_CurRequest;
    if (!r || !r->Source) {
        // A current request always has its source open; anything else is lost state.
        CD_CurRequest = nullptr;
        CD_Busy = 0;
        return;
    }
    // Never more than the size fixed at start: the memory buffer holds no more.
    int32_t left = r->Size - r->BytesDone;
    // For example, Size 25000 with 10240-byte chunks reads 10240, 10240, then 4520; the short
    // chunk ends the request. A Size of exactly 20480 needs a third pass that reads 0 bytes to
    // finish.
    int32_t want = std::min(g_transferBytes, left < 0 ? 0 : left);
    size_t n = want > 0 ? std::fread(g_transfer, 1, size_t(want), r->Source) : 0;
    if (std::ferror(r->Source)) {
        CloseFiles(r);
        CD_Error = CDE_READ;
        r->State = CDR_FAILED;
        CD_CurRequest = nullptr;
        CD_Busy = 0;
        return;
    }
    if (n > 0) {
        if (r->Flags & CDF_TOMEMORY) {
            // BytesDone still holds the offset before this chunk. Because want never exceeds Size
            // - BytesDone, a buffer of Size bytes is enough.
            std::memcpy(r->Memory + r->BytesDone, g_transfer, n);
        } else if (r->Flags & CDF_DECODE) {
            // The decoder keeps its state between passes, so codes continue across chunk
            // boundaries. Source is reset each pass because the transfer buffer is reused.
            // DecodeAdpcm returns its count, so BytesDecoded grows by 4 * n, for example 40960 for
            // a 10240-byte chunk.
            r->Decoder->Source = g_transfer;
            r->Decoder->Dest = r->Memory + r->BytesDecoded;
            r->BytesDecoded += DecodeAdpcm(r->Decoder, int32_t(4 * n));
        }
        // A short write to the cache fails the request with the same code as a read error.
        if (r->CacheFile && std::fwrite(g_transfer, 1, n, r->CacheFile) != n) {
            CloseFiles(r);
            CD_Error = CDE_READ;
            r->State = CDR_FAILED;
            CD_CurRequest = nullptr;
            CD_Busy = 0;
            return;
        }
        r->BytesDone += int32_t(n);
    }
    // Any chunk shorter than the transfer size marks completion, including one of 0 bytes. The
    // callback runs only after CD_CurRequest and CD_Busy are cleared, so a callback that queues a
    // new request finds the engine idle.
    if (int32_t(n) < g_transferBytes) {
        CloseFiles(r);
        r->State = CDR_DONE;
        CD_CurRequest = nullptr;
        CD_Busy = 0;
        if (r->Callback)
            r->Callback(r);
    }
}

void FreeCDRequest(TCDRequest* request, uint8_t freeMemory, uint8_t deleteCached)
{
    if (!request)
        return;
    // The request is cancelled wherever it is: as the current transfer, or still in the queue.
    if (request == CD_CurRequest) {
        CD_CurRequest = nullptr;
        CD_Busy = 0;
    } else {
        RemoveFromQueue(request);
    }
    CloseFiles(request);
    // The cached file is deleted only when its name is in the written list, so a file the cache
    // did not write stays.
    if (deleteCached && (request->Flags & CDF_TOCACHE) && request->Name &&
        std::find(g_written.begin(), g_written.end(), request->Name) != g_written.end()) {
        RemoveWritten(request->Name, nullptr);
        ForgetWritten(request->Name);
    }
    std::free(request->Directory);
    std::free(request->Name);
    std::free(request->Decoder);
    // The buffer it allocated goes only when asked: a stream may still play from it.
    if (freeMemory && (request->Flags & CDF_ALLOCBUFFER))
        std::free(request->Memory);
    std::free(request);
}

// Unlike FreeCDRequest, this neither touches the queue or the current request nor closes files,
// and it always frees an allocated buffer. The request must therefore be neither queued nor
// current.
void ReleaseCDRequest(TCDRequest* request)
{
    if (!request)
        return;
    std::free(request->Directory);
    std::free(request->Name);
    std::free(request->Decoder);
    if (request->Flags & CDF_ALLOCBUFFER)
        std::free(request->Memory);
    std::free(request);
}

// With a name, only a listed file is removed; an unlisted name still returns 1. With null, every
// listed file is removed and the list is emptied even where a removal failed. It returns 0 only
// when there is no cache directory.
int DeleteCachedFile(const char* name)
{
    std::error_code ec;
    if (CD_CacheDir.empty() || !fs::is_directory(CD_CacheDir, ec))
        return 0;
    if (name) {
        if (std::find(g_written.begin(), g_written.end(), name) != g_written.end()) {
            RemoveWritten(name, nullptr);
            ForgetWritten(name);
        }
        return 1;
    }
    for (const std::string& n : g_written)
        RemoveWritten(n, nullptr);
    g_written.clear();
    SaveManifest();
    return 1;
}

int PurgeCache(uint32_t bytesNeeded)
{
    std::error_code ec;
    if (CD_CacheDir.empty() || !fs::is_directory(CD_CacheDir, ec))
        return 0;
    // For example, needing 5000 bytes with listed files of 3000 and 4000: after the first file
    // 2000 remain, after the second 0, and the call returns 1. A need of 0 removes nothing and
    // returns 1.
    uint64_t needed = bytesNeeded;
    while (needed > 0 && !g_written.empty()) {
        std::string n = g_written.front();
        // The file of the transfer under way stays.
        if (CD_CurRequest && CD_CurRequest->CacheFile && n == CD_CurRequest->Name) {
            if (g_written.size() == 1)
                break;
            // The file being written is moved to the back of the list. If it is the only file
            // left, the loop stops short and the call returns 0.
            std::rotate(g_written.begin(), g_written.begin() + 1, g_written.end());
            n = g_written.front();
        }
        uint64_t size = 0;
        RemoveWritten(n, &size);
        g_written.erase(g_written.begin());
        needed = size >= needed ? 0 : needed - size;
    }
    SaveManifest();
    return needed == 0 ? 1 : 0;
}

namespace {
void StartStreamMusic()
{
    ToggleStreamFlags(0x80);
    ToggleStreamFlags(0x100);
    StartStream();
    // Playback starts silent and then fades in, which avoids a jump in volume.
    SetStreamVolume(0);
    BeginStreamFadeIn(1.0f, 20, 0x3FFF);
    SOSUI_StreamLoop = 1;
}

void EndPlayingStream()
{
    // Fading and stopping apply only to a stream that is playing; CloseStream runs in every case.
    if (SOSUI_Stream.Playing) {
        FadeStreamOut(1.0f, 20);
        StopStream();
    }
    // A stream that ran out by itself still holds its buffers and file.
    CloseStream();
}
} // namespace

void CDMemoryDone(TCDRequest* request)
{
    EndPlayingStream();
    // Plays the BytesDone raw bytes from memory, not decoded output. A return of 0 counts as
    // success and starts the music.
    if (OpenStreamMemory(request->Memory, request->BytesDone, 16, 2) == 0)
        StartStreamMusic();
}

void CDCacheDone(TCDRequest* request)
{
    EndPlayingStream();
    // Rebuilt the same way as the path StartRequest wrote to.
    std::string path = CD_CacheDir + request->Name;
    if (OpenStreamFile(path.c_str(), 16) == 0)
        StartStreamMusic();
}

uint8_t* GetCDRequestData(const TCDRequest* request, int32_t* bytesDone, int32_t* bytesDecoded,
                          uint8_t* state)
{
    // Each output pointer may be null, in which case that value is skipped.
    if (bytesDone)
        *bytesDone = request->BytesDone;
    if (bytesDecoded)
        *bytesDecoded = request->BytesDecoded;
    if (state)
        *state = request->State;
    return request->Memory;
}

void SetCDRequestCallback(TCDRequest* request, TCDCallback callback) { request->Callback = callback; }

uint8_t GetCDRequestState(const TCDRequest* request) { return request->State; }

int32_t CDTransferRate(int32_t bytes, int32_t milliseconds)
{
    if (milliseconds <= 0)
        return 0;
    // Bytes per second. For example, 10240 bytes in 30 ms gives 341333. The product is taken in 64
    // bits so bytes * 1000 cannot overflow, and a non-positive time gives 0.
    return int32_t(int64_t(bytes) * 1000 / milliseconds);
}

int PlayCDRequestSample(TCDRequest* request)
{
    // Only a finished request that decoded into memory qualifies. BytesDecoded bytes of 16-bit
    // output go to LoadSample.
    if (!request || request->State != CDR_DONE || !request->Memory || !(request->Flags & CDF_DECODE))
        return -1;
    int r = LoadSample(nullptr, 0, request->Memory, request->BytesDecoded, 1, SF_FREESAMPLE | SF_FREEDATA);
    // The sample database now frees the buffer when the sample ends.
    if (r == 0 && (request->Flags & CDF_ALLOCBUFFER))
        request->Memory = nullptr;
    return r;
}
