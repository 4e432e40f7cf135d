#pragma once
// The game's one saved store: typed values by name, read and written in memory, written to disk in batches.

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// What open() found on disk and what it did about it.
struct OpenReport {
	enum class Outcome {
		Fresh,             // no save yet: an empty store
		Loaded,            // the save was read as it was
		Mended,            // some values could not be read and read as missing; the rest was kept
		RestoredBackup,    // the save was damaged or gone; the last backup was restored
		NewGameAfterDamage // the save was damaged and no usable backup was found
	};
	Outcome outcome = Outcome::Fresh;  // what happened
	std::string message;               // a sentence for the player when something was recovered, else empty
	std::filesystem::path setAside;    // where a damaged (or mended) save was moved, empty if none was
	std::filesystem::path backupAside; // where an unusable backup was moved, empty if none was
	std::vector<std::string> lostKeys; // Mended: the keys whose stored values could not be read
	bool inUse = false; // not opened: another store, program or copy of the game has the save open
};

// What opening a save would find and do, looked at without changing it: the rules the game starts by.
struct SaveCheck {
	enum class File {
		Missing,   // there is no file
		Empty,     // a file of zero bytes
		Sound,     // every value reads
		BadValues, // sound but for some values that cannot be read
		Damaged,   // not a save this game can read
		Unreadable // cannot be read right now (permissions, a lock)
	};
	bool inUse = false;               // another store or program has it open; nothing else was looked at
	File save = File::Missing;        // the save file itself
	std::string saveReason;           // why it is damaged or unreadable
	std::vector<std::string> badKeys; // BadValues: the keys whose values cannot be read
	std::size_t values = 0;           // Sound or BadValues: how many values read
	bool backupExists = false;        // there is a <file>.bak
	bool backupLooked = false;        // it was checked (always, by check())
	bool backupSound = false;         // it was checked and reads
	std::string backupReason;         // why it cannot be used, when it cannot
	std::optional<OpenReport::Outcome> outcome; // what opening would do; empty when it would refuse
};

// Why the latest write to disk failed.
enum class WriteProblem {
	None,      // writing works
	ReadOnly,  // the file or its folder cannot be written to
	DiskFull,  // no room left on the disk
	InUse,     // another program holds the save locked
	DiskError, // the disk reported an error
	Refused    // the database refused the write for another reason
};

// The game thread owns the table: gets, sets, tick and close belong to it, and gets take no lock. flush()
// may also run on another thread (a phone's going-to-background event): it copies the changes under the
// table's lock and writes the copy outside it. Gets and sets never touch the disk.
class SaveStore {
public:
	// How open() treats a save that is not sound.
	enum class OpenMode {
		Recover, // as the game starts: set damage aside, restore the backup or start anew, and say so
		AsItIs   // as the save tool: only a sound save (or a new one where there is none) opens; no change
	};
	// Opens (or creates) the save at `file`, recovering from damage without ever overwriting the damaged
	// file. Returns nullptr only when the file cannot be used right now (already open in this process or
	// another, locked, unreadable, the folder not writable), or when AsItIs finds it not sound; the report
	// says why. An open save holds <file>.lock so no other process opens it meanwhile.
	static std::unique_ptr<SaveStore> open(const std::filesystem::path &file, OpenReport &report,
	                                       OpenMode mode = OpenMode::Recover);
	// Looks at a save (and its backup) as open() would and says what it would do, changing nothing.
	static SaveCheck check(const std::filesystem::path &file);
	// A store with no file behind it: flush succeeds and writes nothing.
	static std::unique_ptr<SaveStore> inMemory();

	SaveStore(const SaveStore &) = delete;
	SaveStore &operator=(const SaveStore &) = delete;
	// Closes like close() unless close() or abandon() already ran.
	~SaveStore();

	// The kind of a stored value.
	enum class Kind : std::uint8_t { Int, Float, String };
	// One key and its value, as the save tool lists, exports and imports them.
	struct Entry {
		std::string key;       // the key
		Kind kind = Kind::Int; // its kind; only the value field for it is meaningful
		std::int32_t i = 0;    // the value when kind is Int
		float f = 0.0f;        // the value when kind is Float
		std::string s;         // the value when kind is String
	};

	// Missing keys read 0. A float value is truncated toward zero (saturating); a string reads 0.
	std::int32_t getInt(std::string_view key) const;
	// Missing keys read 0. An int value is converted; a string reads 0.
	float getFloat(std::string_view key) const;
	// Missing keys and number values read "". The reference lasts until the next write of this key.
	const std::string &getString(std::string_view key) const;
	// Whether the key was ever written (the game never deletes one).
	bool hasKey(std::string_view key) const;
	// The key and its value, or nothing when it is missing.
	std::optional<Entry> entry(std::string_view key) const;
	// Every key with its value, sorted by key.
	std::vector<Entry> entries() const;

	// Each set makes the key that kind until it is written as another; rewriting the same value is no change.
	void setInt(std::string_view key, std::int32_t value);
	// NaN cannot be saved, so it is stored as 0 with a warning naming the key.
	void setFloat(std::string_view key, float value);
	void setString(std::string_view key, std::string_view value);
	// Adds to the key's int value (saturating at the int32 limits), stores it as an int and returns it.
	std::int32_t addInt(std::string_view key, std::int32_t delta);
	// Adds to the key's float value, stores it as a float and returns it.
	float addFloat(std::string_view key, float delta);
	// Removes a key; false when it is missing. For the save tool: the game never deletes a key.
	bool erase(std::string_view key);
	// Replaces every key with `content` (its keys distinct); the next flush writes it in one transaction.
	void replaceAll(const std::vector<Entry> &content);

	// Total writes since this store was made, for diagnostics.
	std::uint64_t writeCount() const { return writeCount_; }
	// Whether some change has not reached the disk yet.
	bool dirty() const;
	// The keys whose latest values have not reached the disk.
	std::vector<std::string> unsavedKeys() const;
	// Why the latest flush failed (None once one succeeds); a failing store keeps retrying.
	WriteProblem writeProblem() const { return problem_.load(std::memory_order_relaxed); }
	// The database's own words for the latest failure, for the log; empty while writing works.
	std::string writeError() const;

	// The next successful flush also copies the save to its backup (the game asks on each new day).
	void requestBackup();
	// Writes the changed keys in one transaction (fully synced to the disk when fullSync). On failure the
	// values and the changed set are kept and a later flush retries; returns whether it was written.
	// Safe to call from another thread than the game's.
	bool flush(bool fullSync = false);
	// Runs after every flush that wrote to the disk, on the flushing thread (say, to sync a web file system).
	std::function<void()> onFlushed;
	// Called every frame with the unscaled clock (seconds): flushes changes at most ~2 s after they happen.
	void tick(double unscaledNowSeconds);
	// Orderly quit: a fully synced flush, then the file is closed. The store must not be used after.
	void close();
	// The process "dies": the file is closed without writing anything pending. Must not be used after.
	void abandon();

	// Seconds of unscaled time a change may wait before tick() writes it.
	static constexpr double kFlushIntervalSeconds = 2.0;

private:
	// One key and its value; only the value field for its kind is meaningful.
	struct Node {
		std::string key;       // the key exactly as written
		Kind kind = Kind::Int; // what it was last written as
		bool dirty = false;    // changed since the last successful flush
		bool removed = false;  // erased: out of the key table, kept only as a flush may still point here
		std::int32_t i = 0;    // the value when kind is Int
		float f = 0.0f;        // the value when kind is Float
		std::string s;         // the value when kind is String
	};
	// A changed value as copied for one flush, so the disk is written without holding the table's lock.
	struct Row {
		Node *node;      // where it came from, to mark it changed again if the write fails
		std::string key; // the key
		Kind kind;       // its kind, and the value for it
		std::int32_t i;
		float f;
		std::string s;
	};
	// What one flush writes: removals first, then the changed values.
	struct Batch {
		std::vector<std::string> deletes; // keys whose rows go
		bool dropOddKeys = false;         // rows whose key is not text go too
		std::vector<Row> rows;            // values to write
		bool empty() const { return deletes.empty() && !dropOddKeys && rows.empty(); }
	};
	// Holds the table's lock for a scope: a spin lock, as it is held only for a set or a flush's copying.
	class TableLock {
	public:
		explicit TableLock(std::atomic_flag &flag);
		~TableLock() { flag_.clear(std::memory_order_release); }
		TableLock(const TableLock &) = delete;
		TableLock &operator=(const TableLock &) = delete;

	private:
		std::atomic_flag &flag_; // the lock held
	};
	// One place in the open-addressing key table (faster than a chained map for every-frame gets).
	struct Slot {
		std::uint64_t hash = 0; // the key's hash, compared before the key itself
		Node *node = nullptr;   // the key's node; null while the slot is free
	};

	friend struct SaveStoreFiles;

	SaveStore() = default;
	// The node for `key`, or null when it was never written.
	const Node *lookup(std::string_view key) const;
	// The node of `key` as `found` by lookup, made (as an int 0) when missing. Under the table's lock.
	Node &nodeFor(const Node *found, std::string_view key);
	// Adds a node whose key is not in the table yet.
	Node &add(Node &&node);
	// Refills the key table from the nodes not removed.
	void rebuildSlots();
	// Puts a node into the first free slot of its probe run.
	void place(Node *node, std::uint64_t hash);
	// Queues a changed node for the next flush (under the table's lock).
	void markChanged(Node &node);
	// Copies and clears the changes under the table's lock.
	Batch takeChanges();
	// Marks a failed batch's changes pending again, unless newer changes already are.
	void giveBack(Batch &&batch);
	// Writes a batch in one transaction; the SQLite result code (SQLITE_DONE when written).
	int writeBatch(const Batch &batch, bool fullSync);
	// Copies the save to <file>.bak through a scratch file, so a backup is always whole. An existing
	// backup is replaced only when this save was opened sound (never by a save that lost values).
	bool takeBackup();
	// Sets the connection's journal and sync modes and prepares the flush statements; false says why.
	bool prepare(std::string &reason);
	// Opens the file afresh (after it was found read-only, which a connection never forgets).
	bool reconnect(std::string &error);
	void finishStatements();
	// Closes the file (a checkpoint folds the journal in unless abandoning) and frees its open-file entry.
	void closeDatabase(bool checkpoint);

	std::deque<Node> nodes_;  // every key ever written, in order of first write (a deque never moves them)
	std::vector<Slot> slots_; // the key table: a power-of-two size, at most half full
	// Guarded by the table's lock, as the flushing thread reads them too:
	mutable std::atomic_flag tableLock_;      // the table's lock (values, changed set, backup request)
	std::vector<Node *> dirtyList_;           // nodes changed since the last successful flush
	std::vector<std::string> pendingDeletes_; // keys whose rows the next flush removes (before its writes)
	bool dropOddKeys_ = false; // the next flush also removes rows whose key is not text (a mended save's)
	bool backupDue_ = false;   // take a backup after the next successful flush
	std::string problemText_;  // the database's message for the last failure

	std::mutex diskMutex_; // one flush, backup or close at a time on the connection
	std::atomic<WriteProblem> problem_{WriteProblem::None}; // why the last flush failed
	std::atomic<bool> flushedSinceTick_{false};             // a flush ran since tick() last looked
	std::uint64_t writeCount_ = 0;                          // set/add calls so far
	std::filesystem::path file_;                            // the save file; empty for an in-memory store
	sqlite3 *db_ = nullptr;                                 // the open save; null in memory or once closed
	sqlite3_stmt *begin_ = nullptr;                         // BEGIN IMMEDIATE, reused by every flush
	sqlite3_stmt *commit_ = nullptr;                        // COMMIT, reused by every flush
	sqlite3_stmt *rollback_ = nullptr;                      // ROLLBACK, reused after a failed flush
	sqlite3_stmt *upsert_ = nullptr;                        // writes one key, reused for every key of a flush
	sqlite3_stmt *delete_ = nullptr;                        // removes one key's row
	bool finished_ = false;                                 // close() or abandon() ran (under the disk mutex)
	bool failing_ = false;             // the last flush failed, its error logged (under the disk mutex)
	bool mayReplaceBackup_ = true;     // the save was opened sound, so its copy may replace the backup
	std::optional<double> flushClock_; // unscaled seconds tick() measures the wait from
	std::optional<double> lastTick_;   // unscaled seconds of the latest tick()
	std::string openKey_;              // this file's entry in the in-process list of open saves
	int lockFd_ = -1;                  // <file>.lock, held locked while open; -1 when none
};

} // namespace engine
