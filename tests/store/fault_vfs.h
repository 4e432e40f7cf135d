#pragma once
// A SQLite file layer that fails on purpose: files under one folder open read-only or refuse writes as a
// full disk does. Tests run as any user (root ignores file modes), so this is how they meet those faults.

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace store_test {

class FaultVfs {
public:
	enum class Fault {
		None,     // everything passes through
		ReadOnly, // save files opened from now on are read-only
		DiskFull  // every write to a file under the folder fails with SQLITE_FULL
	};

	// Becomes SQLite's default file layer until destroyed; faults touch only files under `folder`.
	explicit FaultVfs(const std::filesystem::path &folder)
	{
		folder_ = folder.string();
		real_ = sqlite3_vfs_find(nullptr);
		vfs_ = *real_;
		vfs_.zName = "sunfield-fault";
		vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
		vfs_.pAppData = this;
		vfs_.xOpen = &FaultVfs::open;
		sqlite3_vfs_register(&vfs_, 1);
	}
	~FaultVfs()
	{
		sqlite3_vfs_register(real_, 1);
		sqlite3_vfs_unregister(&vfs_);
	}
	FaultVfs(const FaultVfs &) = delete;
	FaultVfs &operator=(const FaultVfs &) = delete;

	Fault fault = Fault::None; // what goes wrong now

private:
	// Our handle in front of the real one, which lives in the same allocation right after it.
	struct File {
		sqlite3_file base;  // what SQLite sees; its methods are ours
		sqlite3_file *real; // the real file
		FaultVfs *owner;    // the layer, for the fault of the moment
		bool watched;       // the file is under the folder
	};

	static File *self(sqlite3_file *f) { return reinterpret_cast<File *>(f); }
	static sqlite3_file *real(sqlite3_file *f) { return self(f)->real; }
	bool fullNow(sqlite3_file *f) const { return self(f)->watched && fault == Fault::DiskFull; }

	static int open(sqlite3_vfs *vfs, const char *name, sqlite3_file *file, int flags, int *outFlags)
	{
		auto *owner = static_cast<FaultVfs *>(vfs->pAppData);
		File *f = self(file);
		std::memset(f, 0, sizeof(File));
		f->real = reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(file) + sizeof(File));
		f->owner = owner;
		f->watched = name && std::string(name).rfind(owner->folder_, 0) == 0;
		if(f->watched && owner->fault == Fault::ReadOnly && (flags & SQLITE_OPEN_MAIN_DB))
			flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
		int rc = owner->real_->xOpen(owner->real_, name, f->real, flags, outFlags);
		if(rc == SQLITE_OK && f->real->pMethods) {
			owner->methods_ = *f->real->pMethods;
			owner->methods_.xClose = &FaultVfs::close;
			owner->methods_.xRead = [](sqlite3_file *x, void *b, int n, sqlite3_int64 o) {
				return real(x)->pMethods->xRead(real(x), b, n, o);
			};
			owner->methods_.xWrite = [](sqlite3_file *x, const void *b, int n, sqlite3_int64 o) {
				return self(x)->owner->fullNow(x) ? SQLITE_FULL : real(x)->pMethods->xWrite(real(x), b, n, o);
			};
			owner->methods_.xTruncate = [](sqlite3_file *x, sqlite3_int64 n) {
				return real(x)->pMethods->xTruncate(real(x), n);
			};
			owner->methods_.xSync = [](sqlite3_file *x, int how) {
				return real(x)->pMethods->xSync(real(x), how);
			};
			owner->methods_.xFileSize = [](sqlite3_file *x, sqlite3_int64 *size) {
				return real(x)->pMethods->xFileSize(real(x), size);
			};
			owner->methods_.xLock = [](sqlite3_file *x, int l) {
				return real(x)->pMethods->xLock(real(x), l);
			};
			owner->methods_.xUnlock = [](sqlite3_file *x, int l) {
				return real(x)->pMethods->xUnlock(real(x), l);
			};
			owner->methods_.xCheckReservedLock = [](sqlite3_file *x, int *out) {
				return real(x)->pMethods->xCheckReservedLock(real(x), out);
			};
			owner->methods_.xFileControl = [](sqlite3_file *x, int op, void *arg) {
				return real(x)->pMethods->xFileControl(real(x), op, arg);
			};
			owner->methods_.xSectorSize = [](sqlite3_file *x) {
				return real(x)->pMethods->xSectorSize(real(x));
			};
			owner->methods_.xDeviceCharacteristics = [](sqlite3_file *x) {
				return real(x)->pMethods->xDeviceCharacteristics(real(x));
			};
			owner->methods_.xShmMap = [](sqlite3_file *x, int page, int size, int extend,
			                             void volatile **out) {
				return real(x)->pMethods->xShmMap(real(x), page, size, extend, out);
			};
			owner->methods_.xShmLock = [](sqlite3_file *x, int offset, int n, int how) {
				return real(x)->pMethods->xShmLock(real(x), offset, n, how);
			};
			owner->methods_.xShmBarrier = [](sqlite3_file *x) { real(x)->pMethods->xShmBarrier(real(x)); };
			owner->methods_.xShmUnmap = [](sqlite3_file *x, int del) {
				return real(x)->pMethods->xShmUnmap(real(x), del);
			};
			owner->methods_.xFetch = [](sqlite3_file *x, sqlite3_int64 o, int n, void **out) {
				return real(x)->pMethods->xFetch(real(x), o, n, out);
			};
			owner->methods_.xUnfetch = [](sqlite3_file *x, sqlite3_int64 o, void *p) {
				return real(x)->pMethods->xUnfetch(real(x), o, p);
			};
			f->base.pMethods = &owner->methods_;
		}
		return rc;
	}

	static int close(sqlite3_file *x) { return real(x)->pMethods->xClose(real(x)); }

	std::string folder_;           // faults touch only files whose names start with this
	sqlite3_vfs *real_ = nullptr;  // the file layer we stand in front of
	sqlite3_vfs vfs_{};            // ours: the real one with our open
	sqlite3_io_methods methods_{}; // the real file methods with ours in front
};

} // namespace store_test
