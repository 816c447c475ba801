/*
 * Wraps SQLite's default file layer: every file call goes straight to the real layer, but writes
 * and syncs first pass through Fails, which counts them and reports an I/O error for the armed
 * one. install copies the real layer, replaces only xOpen and the per-file size, and registers the
 * copy as the default. Open places the real file directly behind the wrapper's File in the block
 * SQLite allocates. The counters are process-wide atomics shared by every connection, so failAt
 * restarts the count and clears the fired flag before it arms a new target.
 */
#include "support/FaultyVfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace kelvo::test {

namespace {

// The layer that was the default before install; being non-null is also what makes install run
// only once.
sqlite3_vfs* g_real = nullptr;
// Must outlive every connection that uses it, since sqlite3_vfs_register keeps this address.
sqlite3_vfs g_vfs;
// 1-based index of the write or sync to fail; 0 or less arms nothing.
std::atomic<int> g_failAt{0};
std::atomic<int> g_count{0};
std::atomic<bool> g_fired{false};

// A file of the layer: the real file follows it in the same allocation.
struct File {
    // base must stay the first member so that the sqlite3_file* SQLite passes can be cast to
    // File*.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f)
{
    // Valid only for files opened through Open, which sets real.
    return reinterpret_cast<File*>(f)->real;
}

// Counts one write or sync; true when it is the one to fail.
bool Fails()
{
    // Pre-increment makes failAt(1) fail the very next call; with failAt(3), calls 1 and 2 pass, 3
    // fails, and 4 onward pass again because n keeps growing past the target.
    const int n = ++g_count;
    if (g_failAt.load() > 0 && n == g_failAt.load()) {
        g_fired = true;
        return true;
    }
    return false;
}

int Close(sqlite3_file* f)
{
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o)
{
    return Real(f)->pMethods->xRead(Real(f), b, n, o);
}
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    // The refused write never reaches the real file, so none of its bytes are stored.
    return Fails() ? SQLITE_IOERR_WRITE : Real(f)->pMethods->xWrite(Real(f), b, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size)
{
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags)
{
    return Fails() ? SQLITE_IOERR_FSYNC : Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int l)
{
    return Real(f)->pMethods->xLock(Real(f), l);
}
int Unlock(sqlite3_file* f, int l)
{
    return Real(f)->pMethods->xUnlock(Real(f), l);
}
int CheckReservedLock(sqlite3_file* f, int* out)
{
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg)
{
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f)
{
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f)
{
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p)
{
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, p);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f)
{
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p)
{
    return Real(f)->pMethods->xFetch(Real(f), o, n, p);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p)
{
    return Real(f)->pMethods->xUnfetch(Real(f), o, p);
}

// Version 3 of the method table, so SQLite may use the shared-memory and fetch entries; each one
// forwards to the real file.
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* file = reinterpret_cast<File*>(f);
    // file + 1 is the first byte after File, inside the block of szOsFile bytes sized in install.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    // A file the real layer did not open has no methods to close it with.
    file->base.pMethods = rc == SQLITE_OK && file->real->pMethods ? &kMethods : nullptr;
    return rc;
}

} // namespace

void FaultyVfs::install()
{
    if (g_real)
        return;
    // A null name asks SQLite for the current default layer.
    g_real = sqlite3_vfs_find(nullptr);
    // The copy keeps the real layer's other methods (delete, access, time, randomness), so only
    // opening differs.
    g_vfs = *g_real;
    g_vfs.zName = "kelvo-faulty";
    // Room for the wrapper and the real layer's file in one block, as Open expects.
    g_vfs.szOsFile = int(sizeof(File)) + g_real->szOsFile;
    g_vfs.xOpen = Open;
    g_vfs.pNext = nullptr;
    // The second argument 1 makes this the default, so connections that name no layer go through
    // it.
    sqlite3_vfs_register(&g_vfs, 1);
}

void FaultyVfs::failAt(int n)
{
    // The count and the fired flag are cleared before the target is stored, so the count restarts
    // at zero for the new target.
    g_count = 0;
    g_fired = false;
    g_failAt = n;
}

bool FaultyVfs::fired()
{
    return g_fired;
}

int FaultyVfs::count()
{
    return g_count;
}

} // namespace kelvo::test
