/*
 * Runs one command on a save file and turns the result into text and an exit code. The words are
 * checked for count first, then the value or the import file is parsed in full, and after that the
 * store is opened in a mode that refuses a save that is not sound. A changing command edits the
 * store in memory and flushes it before reporting success, and the end of the run either closes
 * the store or abandons what could not be written. The check command goes round the opening step
 * and prints a diagnosis. Export and import share one typed JSON form, so what one writes the
 * other reads.
 */
#include "app/lib/save_tool.h"

#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/store/save_store.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace app {

namespace {

namespace fs = std::filesystem;
using engine::SaveCheck;
using engine::SaveStore;
using Entry = SaveStore::Entry;
using Kind = SaveStore::Kind;
using Outcome = engine::OpenReport::Outcome;
using json = nlohmann::json;

constexpr const char *kUsage = "usage: sunfield save PATH list [PREFIX]\n"
                               "       sunfield save PATH get KEY\n"
                               "       sunfield save PATH set KEY int|float|string VALUE\n"
                               "       sunfield save PATH delete KEY\n"
                               "       sunfield save PATH export\n"
                               "       sunfield save PATH import FILE\n"
                               "       sunfield save PATH check\n";

// These words serve the command line, the listing and the member names of exported JSON, so
// changing one would make earlier exports fail to import. String leaves the switch and takes the
// last return, which gives the function a result on every path.
const char *kindName(Kind kind)
{
	switch(kind) {
	case Kind::Int:
		return "int";
	case Kind::Float:
		return "float";
	case Kind::String:
		break;
	}
	return "string";
}

// Searches through kindName so that the two directions cannot drift apart. The match is exact:
// "Int" gives nullopt.
std::optional<Kind> kindNamed(const std::string &name)
{
	for(Kind kind : {Kind::Int, Kind::Float, Kind::String})
		if(name == kindName(kind))
			return kind;
	return std::nullopt;
}

// The shortest text that reads back as the same float.
std::string floatText(float value)
{
	return engine::numberText(value);
}

// A key or text on one line, quoted and escaped as JSON does.
std::string jsonText(const std::string &text)
{
	// The replace handler puts U+FFFD where the bytes are not valid UTF-8 instead of throwing, so
	// a message can name a broken key. exportText uses the strict dump for the opposite reason.
	return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

// A string comes back raw, without quotes, which is what `get` prints; a caller that needs one
// line per value uses jsonText for strings instead.
std::string valueText(const Entry &e)
{
	switch(e.kind) {
	case Kind::Int:
		return std::to_string(e.i);
	case Kind::Float:
		return floatText(e.f);
	case Kind::String:
		break;
	}
	return e.s;
}

// The whole text as a float, as std::from_chars reads it; libraries without a floating-point
// from_chars (the browser build's) read it with strtof, refusing what from_chars would not take.
bool readFloat(const std::string &text, float &out)
{
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
	// Both tests are needed: "1e50" ends at the last character but sets an out-of-range error,
	// while "1.5x" parses without error and stops before the x.
	const char *end = text.data() + text.size();
	const auto done = std::from_chars(text.data(), end, out);
	return done.ec == std::errc() && done.ptr == end;
#else
	// strtof also takes leading blanks, a plus sign and hexadecimal, so these are turned away
	// first. Looking past a minus sign catches "-0x10" as well as "0x10", and an empty text or a
	// lone "-" leaves no digits.
	const char *p = text.c_str();
	const char *digits = p + (*p == '-' ? 1 : 0);
	if(!*digits || std::isspace(static_cast<unsigned char>(*p)) || *p == '+' ||
	   (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')))
		return false;
	// errno is cleared because strtof sets it on a range error but does not reset it on success.
	// Comparing `stop` with the full size also refuses a text with a zero byte inside, where
	// strtof would stop early.
	char *stop = nullptr;
	errno = 0;
	out = std::strtof(p, &stop);
	return errno != ERANGE && stop == p + text.size();
#endif
}

// Reads VALUE as a value of `kind` into `entry`; false (with why) when it is not one.
bool parseValue(Kind kind, const std::string &text, Entry &entry, std::string &why)
{
	// The kind is set even when the text is then refused, so the caller must drop the entry on
	// false.
	entry.kind = kind;
	const char *end = text.data() + text.size();
	// from_chars takes no plus sign and no blanks, and it reports overflow: "2147483648" fails on
	// the error code, "12a" on the end pointer.
	if(kind == Kind::Int) {
		const auto done = std::from_chars(text.data(), end, entry.i);
		if(text.empty() || done.ec != std::errc() || done.ptr != end) {
			why = "\"" + text + "\" is not a whole number from -2147483648 to 2147483647";
			return false;
		}
	} else if(kind == Kind::Float) {
		// The finite test is not redundant: "inf" and "nan" are texts the float readers accept,
		// but exportText could not write them as JSON.
		if(text.empty() || !readFloat(text, entry.f) || !std::isfinite(entry.f)) {
			why = "\"" + text + "\" is not a finite number a float can hold";
			return false;
		}
	} else {
		entry.s = text;
	}
	return true;
}

// Keeps the store's own log lines off the terminal for the length of a command: the tool says what matters.
struct QuietLog {
	engine::log::Sink previous; // the sink to put back
	QuietLog()
	{
		// setSink hands back the sink it replaces, which the destructor restores on whichever
		// return path the command takes.
		previous = engine::log::setSink([](engine::log::Level, std::string_view) {});
	}
	~QuietLog() { engine::log::setSink(std::move(previous)); }
	// A copy would restore the sink a second time, perhaps after someone else had set another, so
	// copying is ruled out.
	QuietLog(const QuietLog &) = delete;
	QuietLog &operator=(const QuietLog &) = delete;
};

// Quoting each key keeps the list readable when a key itself holds a comma or a line break.
std::string keyList(const std::vector<std::string> &keys)
{
	std::string out;
	for(const std::string &key : keys)
		out += (out.empty() ? "" : ", ") + jsonText(key);
	return out;
}

// What check found and what the game would do, as lines; the exit code (Ok only for a sound save).
int describe(const SaveCheck &c, const fs::path &file, std::ostream &out)
{
	using File = SaveCheck::File;
	const std::string name = file.string();
	// A save in use is answered before the other results are looked at, and with its own exit
	// code.
	if(c.inUse) {
		out << name << ": open in the game or another program; close it first\n";
		return kSaveToolInUse;
	}
	switch(c.save) {
	case File::Missing:
		out << name << ": no save there\n";
		break;
	case File::Empty:
		out << name << ": empty (0 bytes)\n";
		break;
	case File::Sound:
		out << name << ": sound, " << c.values << " values\n";
		break;
	case File::BadValues:
		out << name << ": " << c.badKeys.size() << " unreadable values (" << keyList(c.badKeys) << "), "
		    << c.values << " values read\n";
		break;
	case File::Damaged:
		out << name << ": damaged (" << c.saveReason << ")\n";
		break;
	case File::Unreadable:
		out << name << ": cannot be read now (" << c.saveReason << ")\n";
		break;
	}
	// The backup line is printed whatever state the save is in, since the outcome below can depend
	// on it.
	out << "backup " << name << ".bak: "
	    << (!c.backupExists ? std::string("none")
	        : c.backupSound ? std::string("sound")
	                        : "unusable (" + c.backupReason + ")")
	    << "\n";
	// No outcome means the game would refuse to start from these files. An unreadable save
	// explains that itself; otherwise the reason lies with the backup.
	if(!c.outcome) {
		out << "the game would not open it: " << (c.save == File::Unreadable ? c.saveReason : c.backupReason)
		    << "\n";
		return kSaveToolNotDone;
	}
	// Loaded alone returns Ok. The other outcomes leave the switch and return NotDone, so a
	// missing save that would simply start a new game still gives exit code 1.
	switch(*c.outcome) {
	case Outcome::Loaded:
		out << "the game would load it as it is\n";
		return kSaveToolOk;
	case Outcome::Fresh:
		out << "the game would start a new game\n";
		break;
	case Outcome::Mended:
		out << "the game would keep a copy of the file aside, read those keys as missing and keep the rest\n";
		break;
	case Outcome::RestoredBackup:
		// With the save missing there is no file to move aside, so the sentence leaves that step
		// out.
		out << "the game would " << (c.save == File::Missing ? "" : "move it aside and ")
		    << "restore the backup\n";
		break;
	case Outcome::NewGameAfterDamage:
		out << "the game would move it" << (c.backupExists ? " and the unusable backup" : "")
		    << " aside and start a new game\n";
		break;
	}
	return kSaveToolNotDone;
}

// "/" and "~" escaped for a JSON pointer.
std::string pointerPart(const std::string &key)
{
	// Working character by character keeps the "~" of an escape from being escaped again: "a/b~c"
	// becomes "/a~1b~0c".
	std::string out;
	for(char c : key)
		out += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
	return "/" + out;
}

// Reads and checks all of an export file; the entries, or every problem found (each located).
std::vector<Entry> readImport(const fs::path &file, std::vector<std::string> &errors)
{
	const std::string name = file.string();
	std::ifstream in(file, std::ios::binary);
	if(!in) {
		errors.push_back(name + ": cannot be read");
		return {};
	}
	std::stringstream text;
	text << in.rdbuf();
	// The JSON object keeps a single value per key, so a repeated key would vanish unnoticed. The
	// parser callback records the keys as they are read to catch it.
	std::set<std::string> seen;
	json doc;
	try {
		// Depth 1 with a key event means a key of the top-level object; the member names inside
		// the values come deeper. Returning true keeps the element and lets parsing go on, so
		// further repeats are reported too.
		doc = json::parse(text.str(), [&](int depth, json::parse_event_t event, json &parsed) {
			if(depth == 1 && event == json::parse_event_t::key && parsed.is_string() &&
			   !seen.insert(parsed.get<std::string>()).second)
				errors.push_back(name + ": " + pointerPart(parsed.get<std::string>()) +
				                 ": the key appears twice");
			return true;
		});
	} catch(const json::exception &e) {
		// The library's words, without its "[json.exception.parse_error.101] " tag.
		std::string what = e.what();
		// The tag is cut only when the text starts with it and its closing bracket is found, so a
		// message in another shape is passed on whole.
		if(const std::size_t tag = what.find("] ");
		   what.rfind("[json.exception.", 0) == 0 && tag != std::string::npos)
			what.erase(0, tag + 2);
		errors.push_back(name + ": " + what);
		return {};
	}
	if(!doc.is_object()) {
		errors.push_back(name +
		                 ": the top level must be an object of key -> {\"int\"|\"float\"|\"string\": value}");
		return {};
	}
	// A bad entry is reported and skipped so that one run lists the problems of the whole file.
	// The returned list may then be partial, and the caller must not use it unless `errors` is
	// empty.
	std::vector<Entry> entries;
	for(const auto &[key, value] : doc.items()) {
		const std::string where = name + ": " + pointerPart(key);
		// Exactly one member is required, because the member name is the type: {"int": 1, "float":
		// 2} would not say which is meant.
		if(!value.is_object() || value.size() != 1) {
			errors.push_back(where + ": must be an object with one member, int, float or string");
			continue;
		}
		const std::string type = value.begin().key();
		const json &v = value.begin().value();
		Entry e;
		e.key = key;
		const std::optional<Kind> kind = kindNamed(type);
		if(!kind) {
			errors.push_back(where + ": unknown type \"" + type + "\" (int, float or string)");
			continue;
		}
		e.kind = *kind;
		// The bounds are held in 64 bits so that a number outside the 32-bit range can be compared
		// before it is narrowed.
		constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
		constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
		if(e.kind == Kind::Int) {
			// The parser stores non-negative whole numbers as unsigned, so these are compared
			// unsigned; reading a huge one as signed could wrap into range. A number written as
			// 5.0 is a floating one and is refused.
			const bool fits =
			    v.is_number_unsigned()  ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)
			    : v.is_number_integer() ? v.get<std::int64_t>() >= lo && v.get<std::int64_t>() <= hi
			                            : false;
			if(!fits) {
				errors.push_back(where + "/int: " + v.dump() + " is not a whole number from " +
				                 std::to_string(lo) + " to " + std::to_string(hi));
				continue;
			}
			e.i = static_cast<std::int32_t>(v.get<std::int64_t>());
		} else if(e.kind == Kind::Float) {
			// Up to half a step past the largest float still rounds to it (the shortest text of it does).
			const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
			const double d = v.is_number() ? v.get<double>() : 0.0;
			if(!v.is_number() || !(std::fabs(d) < limit)) {
				errors.push_back(where + "/float: " + v.dump() + " is not a number a float can hold");
				continue;
			}
			// 3.4028235e38, the usual short text of the largest float, is slightly above it as a
			// double. It is clamped with its sign rather than left to a cast from outside float's
			// range.
			const float most = std::numeric_limits<float>::max();
			e.f = std::fabs(d) > most ? std::copysign(most, static_cast<float>(d > 0 ? 1 : -1))
			                          : static_cast<float>(d);
		} else {
			if(!v.is_string()) {
				errors.push_back(where + "/string: " + v.dump() + " is not a text");
				continue;
			}
			e.s = v.get<std::string>();
		}
		entries.push_back(std::move(e));
	}
	return entries;
}

// The whole store as typed JSON, one key a line; false (with why) when a value cannot be written as JSON.
bool exportText(const std::vector<Entry> &entries, std::string &text, std::string &why)
{
	// The text grows as entries are added, so on false it is incomplete and must not be printed.
	// One int entry a = 5 gives "{", then a tabbed line "a": {"int": 5}, then "}".
	text = "{";
	for(std::size_t n = 0; n < entries.size(); ++n) {
		const Entry &e = entries[n];
		std::string value;
		try {
			if(e.kind == Kind::Float && !std::isfinite(e.f)) {
				why = jsonText(e.key) + " holds " + floatText(e.f) +
				      ", which JSON cannot; set it to a number first";
				return false;
			}
			// The plain dump throws on invalid UTF-8, and so does the one for the key below. The
			// catch turns that into a refusal, since a replaced character would import as a
			// different text.
			value = e.kind == Kind::Int     ? std::to_string(e.i)
			        : e.kind == Kind::Float ? floatText(e.f)
			                                : json(e.s).dump();
			text += std::string(n ? ",\n\t" : "\n\t") + json(e.key).dump() + ": {\"" + kindName(e.kind) +
			        "\": " + value + "}";
		} catch(const json::exception &) {
			why = jsonText(e.key) + " is not valid UTF-8 text, which JSON cannot hold";
			return false;
		}
	}
	// An empty store gives "{}" on one line, which readImport accepts as an object without
	// entries.
	text += entries.empty() ? "}\n" : "\n}\n";
	return true;
}

// Opens the save for a command: only as it is, never recovering or changing a save that is not sound.
std::unique_ptr<SaveStore> openAsItIs(const fs::path &file, std::ostream &err, int &code)
{
	engine::OpenReport report;
	auto store = SaveStore::open(file, report, SaveStore::OpenMode::AsItIs);
	if(store)
		return store;
	// `code` is set on both refusing paths, so the caller can return it whenever the pointer is
	// null.
	if(report.inUse) {
		err << file.string()
		    << ": open in the game or another program; close it first. Nothing was touched.\n";
		code = kSaveToolInUse;
		return nullptr;
	}
	err << file.string() << ": not sound, so it is left as it is (see what the game would do below)\n";
	// check reads the file afresh after the failed open, and its findings go to the error stream
	// because the command was not carried out.
	code = describe(SaveStore::check(file), file, err);
	if(code == kSaveToolOk)
		code = kSaveToolNotDone; // it changed meanwhile; still nothing was done
	return nullptr;
}

// Writes what a command changed; false (said on `err`) when the disk refused.
bool save(SaveStore &store, const fs::path &file, std::ostream &err)
{
	// Callers print their success line only after this returns true, so a reported change has been
	// flushed.
	if(store.flush(true))
		return true;
	err << file.string() << ": could not write: " << store.writeError() << "; nothing was changed\n";
	return false;
}

} // namespace

int runSaveTool(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
	const std::size_t n = args.size();
	// With fewer than two words the command stays empty and is not found in the table. The lookup
	// test then ends the condition before n - 2, which would wrap round in an unsigned type.
	const std::string command = n >= 2 ? args[1] : "";
	// The least and most words after PATH and the command: `set` needs exactly three, so five
	// words in all, and `list` takes an optional prefix.
	const std::map<std::string, std::pair<std::size_t, std::size_t>> arity = {
	    {"list", {0, 1}},   {"get", {1, 1}},    {"set", {3, 3}},  {"delete", {1, 1}},
	    {"export", {0, 0}}, {"import", {1, 1}}, {"check", {0, 0}}};
	const auto known = arity.find(command);
	if(known == arity.end() || n - 2 < known->second.first || n - 2 > known->second.second) {
		err << (n >= 2 && known == arity.end() ? "unknown save command \"" + command + "\"\n" : "") << kUsage;
		return kSaveToolUsage;
	}
	const fs::path file = args[0];
	// Declared before the store, so it is destroyed after it and lines logged while the store goes
	// away stay silent as well.
	QuietLog quiet;

	// check returns before the store is opened, so it can describe a save the other commands would
	// refuse, and its report is the normal output.
	if(command == "check")
		return describe(SaveStore::check(file), file, out);

	// Everything given is checked before the save is opened, so a mistake changes nothing.
	Entry wanted;
	std::vector<Entry> imported;
	if(command == "set") {
		const std::optional<Kind> kind = kindNamed(args[3]);
		std::string why;
		if(!kind) {
			err << "set: unknown type \"" << args[3] << "\" (int, float or string)\n";
			return kSaveToolUsage;
		}
		wanted.key = args[2];
		if(!parseValue(*kind, args[4], wanted, why)) {
			err << "set " << jsonText(wanted.key) << ": " << why << "; nothing was changed\n";
			return kSaveToolUsage;
		}
	} else if(command == "import") {
		std::vector<std::string> errors;
		imported = readImport(args[2], errors);
		// Entries read correctly beside a faulty one are dropped with it: an import goes in whole
		// or not at all.
		if(!errors.empty()) {
			for(const std::string &e : errors)
				err << e << "\n";
			err << "import: nothing was changed\n";
			return kSaveToolUsage;
		}
	}
	std::error_code ec;
	// import alone may go on without a file at PATH. The error code overload keeps a failed lookup
	// from throwing; it counts as no save.
	if(command != "import" && !fs::exists(file, ec)) {
		err << file.string() << ": no save there\n";
		return kSaveToolNotDone;
	}

	int code = kSaveToolOk;
	std::unique_ptr<SaveStore> store = openAsItIs(file, err, code);
	if(!store)
		return code;

	if(command == "list") {
		// An empty prefix compares zero characters and so matches every key.
		const std::string prefix = n > 2 ? args[2] : "";
		for(const Entry &e : store->entries())
			if(e.key.compare(0, prefix.size(), prefix) == 0)
				out << jsonText(e.key) << " " << kindName(e.kind) << " "
				    << (e.kind == Kind::String ? jsonText(e.s) : valueText(e)) << "\n";
	} else if(command == "get") {
		const std::optional<Entry> e = store->entry(args[2]);
		if(!e) {
			err << "no key " << jsonText(args[2]) << "\n";
			code = kSaveToolNotDone;
		} else {
			out << valueText(*e) << "\n";
		}
	} else if(command == "set") {
		// The old entry is read before the change, both to refuse a change of type and to show the
		// former value in the success line.
		const std::optional<Entry> before = store->entry(wanted.key);
		if(before && before->kind != wanted.kind) {
			err << jsonText(wanted.key) << " holds " << (before->kind == Kind::Int ? "an " : "a ")
			    << kindName(before->kind) << " value; delete it first to store a " << kindName(wanted.kind)
			    << ". Nothing was changed.\n";
			code = kSaveToolUsage;
		} else {
			if(wanted.kind == Kind::Int)
				store->setInt(wanted.key, wanted.i);
			else if(wanted.kind == Kind::Float)
				store->setFloat(wanted.key, wanted.f);
			else
				store->setString(wanted.key, wanted.s);
			if(!save(*store, file, err))
				code = kSaveToolNotDone;
			else
				out << jsonText(wanted.key) << " " << kindName(wanted.kind) << " "
				    << (wanted.kind == Kind::String ? jsonText(wanted.s) : valueText(wanted))
				    << (before ? " (was " + valueText(*before) + ")" : std::string(" (new)")) << "\n";
		}
	} else if(command == "delete") {
		// Erasing changes the store in memory; the key is reported as deleted once the flush has
		// worked.
		if(!store->erase(args[2])) {
			err << "no key " << jsonText(args[2]) << "\n";
			code = kSaveToolNotDone;
		} else if(!save(*store, file, err)) {
			code = kSaveToolNotDone;
		} else {
			out << "deleted " << jsonText(args[2]) << "\n";
		}
	} else if(command == "export") {
		// The text is built in full before anything is printed, so a value JSON cannot hold does
		// not leave half an export on the output.
		std::string text, why;
		if(!exportText(store->entries(), text, why)) {
			err << "export: " << why << "\n";
			code = kSaveToolNotDone;
		} else {
			out << text;
		}
	} else if(command == "import") {
		// Counted before replaceAll, because the old entries are gone after it.
		const std::size_t before = store->entries().size();
		store->replaceAll(imported);
		if(!save(*store, file, err))
			code = kSaveToolNotDone;
		else
			out << "imported " << imported.size() << " values into " << file.string() << " (it held "
			    << before << ")\n";
	}
	// A missing key or a refused type also gives a failing code, but leaves nothing unwritten, so
	// those runs close normally. Abandoning is for edits still waiting after a failed flush.
	if(code != kSaveToolOk && store->dirty())
		store->abandon(); // a refused write is not tried again on the way out
	else
		store->close();
	return code;
}

} // namespace app
