/*
 * Puts a pass-through SQLite VFS in front of the default one, so tests can make writes to chosen
 * files fail as a full disk or land with a damaged first byte. Every file method forwards to the
 * real VFS's file, and only xWrite reads the shared Rules. fillUpAfter, corruptWrites and heal
 * change those rules under its mutex while connections write. A connection keeps the VFS it opened
 * with, so a FaultyDisk must exist before the connection it should affect opens.
 */
#include "FaultyDisk.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

namespace {

// An empty suffix matches no file and fullAt -1 turns the full-disk rule off; faults is atomic
// because writes count it outside the lock.
struct Rules {
    std::mutex lock;
    std::string fullEnd;
    sqlite3_int64 fullAt = -1;
    std::string corruptEnd;
    std::atomic<int> faults{0};
};

Rules &rules() {
    static Rules r;
    return r;
}

sqlite3_vfs *g_real = nullptr;
sqlite3_vfs g_faulty;

// Our file: the real file's state follows this header.
struct File {
    // SQLite hands over szOsFile raw bytes: base must come first for self() to cast, and the real
    // file object begins right after this header.
    sqlite3_file base;
    // Built in place by xOpen and destroyed by hand, since SQLite's raw memory runs no
    // constructors.
    std::string name;
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

bool endsWith(const std::string &name, const std::string &end) {
    return !end.empty() && name.size() >= end.size() &&
           name.compare(name.size() - end.size(), end.size(), end) == 0;
}

File *self(sqlite3_file *f) {
    return reinterpret_cast<File *>(f);
}

int xClose(sqlite3_file *f) {
    File *file = self(f);
    const int rc = file->real()->pMethods ? file->real()->pMethods->xClose(file->real()) : SQLITE_OK;
    file->name.~basic_string();
    return rc;
}
int xRead(sqlite3_file *f, void *buf, int n, sqlite3_int64 off) {
    return self(f)->real()->pMethods->xRead(self(f)->real(), buf, n, off);
}
int xWrite(sqlite3_file *f, const void *buf, int n, sqlite3_int64 off) {
    File *file = self(f);
    Rules &r = rules();
    std::string fullEnd, corruptEnd;
    sqlite3_int64 fullAt;
    {
        std::lock_guard<std::mutex> guard(r.lock);
        fullEnd = r.fullEnd;
        fullAt = r.fullAt;
        corruptEnd = r.corruptEnd;
    }
    // A write reaching past fullAt is refused whole: with fullAt 8192, 4096 bytes at 4096 end at
    // 8192 and pass, while the same at 8192 fail with SQLITE_FULL and nothing is written.
    if (fullAt >= 0 && endsWith(file->name, fullEnd) && off + n > fullAt) {
        ++r.faults;
        return SQLITE_FULL;
    }
    // Writes under 512 bytes and writes at offset 0, where the file header lives, go through
    // unchanged.
    if (endsWith(file->name, corruptEnd) && n >= 512 && off > 0) {
        ++r.faults;
        // The page's kind, the first byte of every page after the first: a
        // page of no known kind, as a disk that drops a bit would leave it.
        std::string changed(static_cast<const char *>(buf), size_t(n));
        changed[0] = char(0x55);
        // Only the copy is altered; SQLite's const buffer is left as it was, so the damage exists
        // only in the file.
        return file->real()->pMethods->xWrite(file->real(), changed.data(), n, off);
    }
    return file->real()->pMethods->xWrite(file->real(), buf, n, off);
}
int xTruncate(sqlite3_file *f, sqlite3_int64 size) {
    return self(f)->real()->pMethods->xTruncate(self(f)->real(), size);
}
int xSync(sqlite3_file *f, int flags) {
    return self(f)->real()->pMethods->xSync(self(f)->real(), flags);
}
int xFileSize(sqlite3_file *f, sqlite3_int64 *size) {
    return self(f)->real()->pMethods->xFileSize(self(f)->real(), size);
}
int xLock(sqlite3_file *f, int level) {
    return self(f)->real()->pMethods->xLock(self(f)->real(), level);
}
int xUnlock(sqlite3_file *f, int level) {
    return self(f)->real()->pMethods->xUnlock(self(f)->real(), level);
}
int xCheckReservedLock(sqlite3_file *f, int *out) {
    return self(f)->real()->pMethods->xCheckReservedLock(self(f)->real(), out);
}
int xFileControl(sqlite3_file *f, int op, void *arg) {
    return self(f)->real()->pMethods->xFileControl(self(f)->real(), op, arg);
}
int xSectorSize(sqlite3_file *f) {
    return self(f)->real()->pMethods->xSectorSize(self(f)->real());
}
int xDeviceCharacteristics(sqlite3_file *f) {
    return self(f)->real()->pMethods->xDeviceCharacteristics(self(f)->real());
}

// Version 1 methods: no shared memory, no memory mapping (the program
// keeps a rollback journal).
const sqlite3_io_methods kMethods = {1,         xClose,  xRead,     xWrite,
                                     xTruncate, xSync,   xFileSize, xLock,
                                     xUnlock,   xCheckReservedLock, xFileControl,
                                     xSectorSize, xDeviceCharacteristics,
                                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

int xOpen(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags) {
    File *file = self(f);
    new (&file->name) std::string(name ? name : "");
    // pMethods stays null until the real open succeeds, so SQLite calls no xClose after a failed
    // open; the branch below closes the real file and destroys the name instead.
    file->base.pMethods = nullptr;
    const int rc = g_real->xOpen(g_real, name, file->real(), flags, outFlags);
    if (rc != SQLITE_OK) {
        if (file->real()->pMethods)
            file->real()->pMethods->xClose(file->real());
        file->name.~basic_string();
        return rc;
    }
    file->base.pMethods = &kMethods;
    return SQLITE_OK;
}

int xDelete(sqlite3_vfs *, const char *name, int sync) {
    return g_real->xDelete(g_real, name, sync);
}
int xAccess(sqlite3_vfs *, const char *name, int flags, int *out) {
    return g_real->xAccess(g_real, name, flags, out);
}
int xFullPathname(sqlite3_vfs *, const char *name, int n, char *out) {
    return g_real->xFullPathname(g_real, name, n, out);
}
void *xDlOpen(sqlite3_vfs *, const char *name) {
    return g_real->xDlOpen(g_real, name);
}
void xDlError(sqlite3_vfs *, int n, char *out) {
    g_real->xDlError(g_real, n, out);
}
void (*xDlSym(sqlite3_vfs *, void *h, const char *sym))(void) {
    return g_real->xDlSym(g_real, h, sym);
}
void xDlClose(sqlite3_vfs *, void *h) {
    g_real->xDlClose(g_real, h);
}
int xRandomness(sqlite3_vfs *, int n, char *out) {
    return g_real->xRandomness(g_real, n, out);
}
int xSleep(sqlite3_vfs *, int us) {
    return g_real->xSleep(g_real, us);
}
int xCurrentTime(sqlite3_vfs *, double *t) {
    return g_real->xCurrentTime(g_real, t);
}
int xGetLastError(sqlite3_vfs *, int n, char *out) {
    // A real VFS may leave xGetLastError null; 0 then means no error.
    return g_real->xGetLastError ? g_real->xGetLastError(g_real, n, out) : 0;
}
int xCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *t) {
    return g_real->xCurrentTimeInt64(g_real, t);
}

} // namespace

FaultyDisk::FaultyDisk() {
    sqlite3_initialize();
    g_real = sqlite3_vfs_find(nullptr);
    // If the default is already this VFS, as with a second FaultyDisk alive, nothing is
    // registered.
    if (!g_real || std::strcmp(g_real->zName, "faulty") == 0)
        return;
    std::memset(&g_faulty, 0, sizeof g_faulty);
    // Version 2 includes xCurrentTimeInt64; the later hooks stay null from the memset.
    g_faulty.iVersion = 2;
    // Each open file gets room for the File header followed by the real VFS's own state.
    g_faulty.szOsFile = int(sizeof(File)) + g_real->szOsFile;
    g_faulty.mxPathname = g_real->mxPathname;
    g_faulty.zName = "faulty";
    g_faulty.xOpen = xOpen;
    g_faulty.xDelete = xDelete;
    g_faulty.xAccess = xAccess;
    g_faulty.xFullPathname = xFullPathname;
    g_faulty.xDlOpen = xDlOpen;
    g_faulty.xDlError = xDlError;
    g_faulty.xDlSym = xDlSym;
    g_faulty.xDlClose = xDlClose;
    g_faulty.xRandomness = xRandomness;
    g_faulty.xSleep = xSleep;
    g_faulty.xCurrentTime = xCurrentTime;
    g_faulty.xGetLastError = xGetLastError;
    g_faulty.xCurrentTimeInt64 = xCurrentTimeInt64;
    // Passing 1 makes it the default, used by every connection opened without naming a VFS.
    m_installed = sqlite3_vfs_register(&g_faulty, 1) == SQLITE_OK;
}

FaultyDisk::~FaultyDisk() {
    // Clearing the rules first stops a connection still open from failing its writes; the fault
    // count is kept, and re-registering g_real makes it the default again.
    heal();
    if (m_installed) {
        sqlite3_vfs_unregister(&g_faulty);
        sqlite3_vfs_register(g_real, 1);
    }
}

void FaultyDisk::fillUpAfter(const QByteArray &nameEnd, qint64 bytes) {
    std::lock_guard<std::mutex> guard(rules().lock);
    rules().fullEnd = nameEnd.toStdString();
    // bytes is a file offset, so writes ending at or before it still succeed.
    rules().fullAt = bytes;
}

void FaultyDisk::corruptWrites(const QByteArray &nameEnd) {
    std::lock_guard<std::mutex> guard(rules().lock);
    rules().corruptEnd = nameEnd.toStdString();
}

void FaultyDisk::heal() {
    std::lock_guard<std::mutex> guard(rules().lock);
    rules().fullEnd.clear();
    rules().fullAt = -1;
    rules().corruptEnd.clear();
}

int FaultyDisk::faults() const {
    // The count runs for the whole process; neither heal nor the destructor resets it.
    return rules().faults;
}
