#include "store/PageWriteWatch.h"

#include <sqlite3.h>

#include <cstddef>
#include <mutex>
#include <utility>

namespace tallowmark {

// A namespace of its own: these short names would meet others' in a build of many files at once.
namespace watchedlayer {

thread_local PageWriteWatch::Written *watching = nullptr;

sqlite3_vfs *underlying = nullptr;

// A file of the layer: which kind it is, then SQLite's own file right behind.
struct WatchedFile {
    sqlite3_file base;
    int kind;
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

// Neither the database nor its log: opened by SQLite for other ends (journals, temporary files).
constexpr int otherKind = -1;

WatchedFile *watched(sqlite3_file *file)
{
    return reinterpret_cast<WatchedFile *>(file);
}

sqlite3_file *real(sqlite3_file *file)
{
    return watched(file)->real();
}

int fileClose(sqlite3_file *file)
{
    const int result = real(file)->pMethods->xClose(real(file));
    file->pMethods = nullptr;
    return result;
}

int fileRead(sqlite3_file *file, void *buffer, int bytes, sqlite3_int64 offset)
{
    return real(file)->pMethods->xRead(real(file), buffer, bytes, offset);
}

int fileWrite(sqlite3_file *file, const void *buffer, int bytes, sqlite3_int64 offset)
{
    const int result = real(file)->pMethods->xWrite(real(file), buffer, bytes, offset);
    const int kind = watched(file)->kind;
    if (result != SQLITE_OK || !watching || kind == otherKind)
        return result;
    PageWriteWatch::Then then = PageWriteWatch::Then::carryOn;
    // Nothing may leave through SQLite: a watch that fails misses a write, no more.
    try {
        then = (*watching)(static_cast<PageWriteWatch::File>(kind), offset, bytes);
    } catch (...) {
    }
    // The kind of sync SQLite asks of these files at a commit (synchronous = FULL); its failure is
    // the write's, so the transaction ends in a rollback rather than a later sync that passes.
    if (then == PageWriteWatch::Then::sync)
        return real(file)->pMethods->xSync(real(file), SQLITE_SYNC_NORMAL);
    return result;
}

int fileTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    return real(file)->pMethods->xTruncate(real(file), size);
}

int fileSync(sqlite3_file *file, int flags)
{
    return real(file)->pMethods->xSync(real(file), flags);
}

int fileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    return real(file)->pMethods->xFileSize(real(file), size);
}

int fileLock(sqlite3_file *file, int lock)
{
    return real(file)->pMethods->xLock(real(file), lock);
}

int fileUnlock(sqlite3_file *file, int lock)
{
    return real(file)->pMethods->xUnlock(real(file), lock);
}

int fileCheckReservedLock(sqlite3_file *file, int *reserved)
{
    return real(file)->pMethods->xCheckReservedLock(real(file), reserved);
}

int fileControl(sqlite3_file *file, int operation, void *argument)
{
    return real(file)->pMethods->xFileControl(real(file), operation, argument);
}

int fileSectorSize(sqlite3_file *file)
{
    return real(file)->pMethods->xSectorSize(real(file));
}

int fileDeviceCharacteristics(sqlite3_file *file)
{
    return real(file)->pMethods->xDeviceCharacteristics(real(file));
}

int fileShmMap(sqlite3_file *file, int region, int size, int extend, void volatile **mapped)
{
    return real(file)->pMethods->xShmMap(real(file), region, size, extend, mapped);
}

int fileShmLock(sqlite3_file *file, int offset, int count, int flags)
{
    return real(file)->pMethods->xShmLock(real(file), offset, count, flags);
}

void fileShmBarrier(sqlite3_file *file)
{
    real(file)->pMethods->xShmBarrier(real(file));
}

int fileShmUnmap(sqlite3_file *file, int deleteFlag)
{
    return real(file)->pMethods->xShmUnmap(real(file), deleteFlag);
}

int fileFetch(sqlite3_file *file, sqlite3_int64 offset, int bytes, void **pointer)
{
    return real(file)->pMethods->xFetch(real(file), offset, bytes, pointer);
}

int fileUnfetch(sqlite3_file *file, sqlite3_int64 offset, void *pointer)
{
    return real(file)->pMethods->xUnfetch(real(file), offset, pointer);
}

// What the layer's files answer with: SQLite's own file's methods, of the version it has, behind
// these; the shared memory and mapping calls only where the own file has them.
sqlite3_io_methods methodsFor(const sqlite3_io_methods &own)
{
    sqlite3_io_methods methods{own.iVersion,  fileClose,        fileRead,        fileWrite,
                               fileTruncate,  fileSync,         fileSize,        fileLock,
                               fileUnlock,    fileCheckReservedLock, fileControl, fileSectorSize,
                               fileDeviceCharacteristics, nullptr, nullptr,     nullptr,
                               nullptr,       nullptr,          nullptr};
    if (own.iVersion >= 2) {
        methods.xShmMap = own.xShmMap ? fileShmMap : nullptr;
        methods.xShmLock = own.xShmLock ? fileShmLock : nullptr;
        methods.xShmBarrier = own.xShmBarrier ? fileShmBarrier : nullptr;
        methods.xShmUnmap = own.xShmUnmap ? fileShmUnmap : nullptr;
    }
    if (own.iVersion >= 3) {
        methods.xFetch = own.xFetch ? fileFetch : nullptr;
        methods.xUnfetch = own.xUnfetch ? fileUnfetch : nullptr;
    }
    return methods;
}

// One table of methods per table of SQLite's own (it has one for each kind of file it opens).
const sqlite3_io_methods *methodsTableFor(const sqlite3_io_methods *own)
{
    struct Entry {
        const sqlite3_io_methods *own;
        sqlite3_io_methods ours;
    };
    static std::mutex guard;
    static Entry entries[8];
    static int used = 0;
    const std::lock_guard lock(guard);
    for (int i = 0; i < used; ++i) {
        if (entries[i].own == own)
            return &entries[i].ours;
    }
    if (used == int(std::size(entries)))
        return nullptr;
    entries[used] = {own, methodsFor(*own)};
    return &entries[used++].ours;
}

int layerOpen(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    WatchedFile *outer = watched(file);
    outer->base.pMethods = nullptr;
    outer->kind = (flags & SQLITE_OPEN_MAIN_DB) ? int(PageWriteWatch::File::database)
                  : (flags & SQLITE_OPEN_WAL)   ? int(PageWriteWatch::File::log)
                                                : otherKind;
    const int result = underlying->xOpen(underlying, name, outer->real(), flags, outFlags);
    if (result != SQLITE_OK || !outer->real()->pMethods)
        return result;
    const sqlite3_io_methods *methods = methodsTableFor(outer->real()->pMethods);
    if (!methods) {
        outer->real()->pMethods->xClose(outer->real());
        return SQLITE_CANTOPEN;
    }
    outer->base.pMethods = methods;
    return SQLITE_OK;
}

int layerDelete(sqlite3_vfs *, const char *name, int syncDirectory)
{
    return underlying->xDelete(underlying, name, syncDirectory);
}

int layerAccess(sqlite3_vfs *, const char *name, int flags, int *result)
{
    return underlying->xAccess(underlying, name, flags, result);
}

int layerFullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    return underlying->xFullPathname(underlying, name, size, out);
}

void *layerDlOpen(sqlite3_vfs *, const char *name)
{
    return underlying->xDlOpen(underlying, name);
}

void layerDlError(sqlite3_vfs *, int size, char *message)
{
    underlying->xDlError(underlying, size, message);
}

void (*layerDlSym(sqlite3_vfs *, void *library, const char *symbol))(void)
{
    return underlying->xDlSym(underlying, library, symbol);
}

void layerDlClose(sqlite3_vfs *, void *library)
{
    underlying->xDlClose(underlying, library);
}

int layerRandomness(sqlite3_vfs *, int size, char *out)
{
    return underlying->xRandomness(underlying, size, out);
}

int layerSleep(sqlite3_vfs *, int microseconds)
{
    return underlying->xSleep(underlying, microseconds);
}

int layerCurrentTime(sqlite3_vfs *, double *now)
{
    return underlying->xCurrentTime(underlying, now);
}

int layerGetLastError(sqlite3_vfs *, int size, char *message)
{
    return underlying->xGetLastError ? underlying->xGetLastError(underlying, size, message) : 0;
}

int layerCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *now)
{
    return underlying->xCurrentTimeInt64(underlying, now);
}

constexpr const char *name = "tallowmark-watched";

sqlite3_vfs layer;

} // namespace watchedlayer

const char *PageWriteWatch::layerName()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        using namespace watchedlayer;
        sqlite3_initialize();
        underlying = sqlite3_vfs_find(nullptr);
        layer = sqlite3_vfs{};
        // Version 2: the calls SQLite asks of every layer, without the system-call overrides of
        // version 3, which are the default layer's own business.
        layer.iVersion = underlying->iVersion >= 2 ? 2 : 1;
        layer.szOsFile = int(sizeof(WatchedFile)) + underlying->szOsFile;
        layer.mxPathname = underlying->mxPathname;
        layer.zName = name;
        layer.xOpen = layerOpen;
        layer.xDelete = layerDelete;
        layer.xAccess = layerAccess;
        layer.xFullPathname = layerFullPathname;
        layer.xDlOpen = layerDlOpen;
        layer.xDlError = layerDlError;
        layer.xDlSym = layerDlSym;
        layer.xDlClose = layerDlClose;
        layer.xRandomness = layerRandomness;
        layer.xSleep = layerSleep;
        layer.xCurrentTime = layerCurrentTime;
        layer.xGetLastError = layerGetLastError;
        if (layer.iVersion >= 2)
            layer.xCurrentTimeInt64 = layerCurrentTimeInt64;
        sqlite3_vfs_register(&layer, 0);
    });
    return watchedlayer::name;
}

PageWriteWatch::PageWriteWatch(Written written)
    : m_written(std::move(written))
{
    watchedlayer::watching = &m_written;
}

PageWriteWatch::~PageWriteWatch()
{
    watchedlayer::watching = nullptr;
}

} // namespace tallowmark
