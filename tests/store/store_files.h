#pragma once
// Scratch folders and raw file access for the save store tests.

#include "engine/store/save_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace store_test {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards; `save` is the save file inside it.
class StoreFiles : public ::testing::Test {
protected:
	void SetUp() override
	{
		const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
		std::string name = std::string(info->test_suite_name()) + "-" + info->name();
		for(char &c : name)
			if(c == '/')
				c = '_';
		dir = fs::path(::testing::TempDir()) / ("sunfield-store-" + std::to_string(getpid()) + "-" + name);
		fs::remove_all(dir);
		fs::create_directories(dir);
		save = dir / "save.db";
	}
	void TearDown() override
	{
		std::error_code ec;
		fs::remove_all(dir, ec);
	}

	// Opens `save`, failing the test when no store comes back.
	std::unique_ptr<engine::SaveStore> openSave(engine::OpenReport &report)
	{
		auto store = engine::SaveStore::open(save, report);
		EXPECT_NE(store, nullptr) << report.message;
		return store;
	}

	fs::path dir;  // this test's folder
	fs::path save; // the save file under test
};

inline std::string readBytes(const fs::path &file)
{
	std::ifstream in(file, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const fs::path &file, const std::string &bytes)
{
	std::ofstream out(file, std::ios::binary | std::ios::trunc);
	out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on a connection of its own, as another program would; returns the first text result.
inline std::string rawQuery(const fs::path &file, const std::string &sql)
{
	sqlite3 *db = nullptr;
	std::string result;
	if(sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
		auto keep = [](void *out, int n, char **values, char **) {
			auto *text = static_cast<std::string *>(out);
			if(text->empty() && n > 0 && values[0])
				*text = values[0];
			return 0;
		};
		char *error = nullptr;
		if(sqlite3_exec(db, sql.c_str(), keep, &result, &error) != SQLITE_OK)
			result = std::string("error: ") + (error ? error : "?");
		sqlite3_free(error);
	}
	sqlite3_close(db);
	return result;
}

} // namespace store_test
