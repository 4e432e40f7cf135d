// fa_text IN.json OUT.json: turns the Persian string table into the form the game draws as is.
#include "shape.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using Table = nlohmann::ordered_json;

// A failure already worded for the author: file, and id where there is one.
struct ToolError : std::runtime_error {
	using std::runtime_error::runtime_error;
};

// Loads the whole file and parses it with a callback that watches the keys; syntax errors, a root
// that is no object and repeated ids all end as ToolError.
Table readTable(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	if(!in) {
		throw ToolError(path + ": cannot open for reading");
	}
	std::ostringstream text;
	// An empty file leaves the text empty, which the parser then rejects as a syntax error.
	text << in.rdbuf();

	// Later duplicates would silently win in the parsed object, so they are caught while parsing.
	std::set<std::string> seen;
	std::string duplicate;
	const auto noteKeys = [&](int depth, nlohmann::json::parse_event_t event, Table &parsed) {
		// Depth 1 means the keys of the root object, so equal keys in nested objects pass. Only
		// the first repeated id is kept for the message.
		if(event == nlohmann::json::parse_event_t::key && depth == 1 && duplicate.empty() &&
		   !seen.insert(parsed.get<std::string>()).second) {
			duplicate = parsed.get<std::string>();
		}
		// Returning true keeps the key in the table; false would drop it.
		return true;
	};
	Table table;
	try {
		table = Table::parse(text.str(), noteKeys);
	} catch(const nlohmann::json::parse_error &e) {
		throw ToolError(path + ": " + e.what());
	}
	if(!table.is_object()) {
		throw ToolError(path + ": expected an object of id -> text, found " + std::string(table.type_name()));
	}
	if(!duplicate.empty()) {
		throw ToolError(path + ": id \"" + duplicate + "\": appears more than once");
	}
	return table;
}

// The ordered table keeps the ids in input order. The first bad entry throws, so no partial table
// comes back.
Table shapeTable(const Table &logical, const std::string &path)
{
	Table visual = Table::object();
	for(const auto &[id, text] : logical.items()) {
		if(!text.is_string()) {
			throw ToolError(path + ": id \"" + id + "\": text must be a string, found " +
			                std::string(text.type_name()));
		}
		// An error from shapePersian carries no id, so it is added here.
		try {
			visual[id] = shapePersian(text.get_ref<const std::string &>());
		} catch(const std::exception &e) {
			throw ToolError(path + ": id \"" + id + "\": " + e.what());
		}
	}
	return visual;
}

// Writes through a temporary file so a failed run never leaves a half-written table behind.
void writeTable(const Table &table, const std::string &path)
{
	const std::filesystem::path target(path);
	std::error_code ec;
	if(target.has_parent_path()) {
		std::filesystem::create_directories(target.parent_path(), ec);
		if(ec) {
			throw ToolError(path + ": cannot create folder: " + ec.message());
		}
	}
	const std::filesystem::path temp = target.string() + ".tmp";
	{
		// The inner scope closes the file before the rename, which some platforms refuse while it
		// is open.
		std::ofstream out(temp, std::ios::binary | std::ios::trunc);
		if(!out) {
			throw ToolError(path + ": cannot open for writing");
		}
		out << table.dump(1, '\t') << '\n';
		if(!out.flush()) {
			throw ToolError(path + ": write failed");
		}
	}
	std::filesystem::rename(temp, target, ec);
	if(ec) {
		std::filesystem::remove(temp, ec);
		throw ToolError(path + ": cannot replace: " + ec.message());
	}
}

} // namespace

int main(int argc, char **argv)
{
	if(argc != 3) {
		std::cerr << "usage: fa_text IN.json OUT.json\n";
		return 2;
	}
	const std::string inPath = argv[1];
	const std::string outPath = argv[2];
	// Writing starts only after every text is shaped, so bad input leaves an existing output
	// untouched.
	try {
		writeTable(shapeTable(readTable(inPath), inPath), outPath);
	} catch(const ToolError &e) {
		// ToolError has to be caught first: it is also a std::exception, and the handler below
		// would add the input path again.
		std::cerr << "fa_text: " << e.what() << '\n';
		return 1;
	} catch(const std::exception &e) {
		std::cerr << "fa_text: " << inPath << ": " << e.what() << '\n';
		return 1;
	}
	return 0;
}
