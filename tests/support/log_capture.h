#pragma once
// LogCapture: collects the engine log's warnings and errors for as long as it lives instead of printing them.

#include "engine/core/log.h"

#include <string>
#include <string_view>
#include <vector>

namespace test {

class LogCapture {
public:
	LogCapture()
	{
		previous_ = engine::log::setSink([this](engine::log::Level level, std::string_view text) {
			if(level != engine::log::Level::Info)
				lines.emplace_back(text);
		});
	}
	~LogCapture() { engine::log::setSink(std::move(previous_)); }
	LogCapture(const LogCapture &) = delete;
	LogCapture &operator=(const LogCapture &) = delete;

	// Whether some line holds `text`.
	bool mentions(std::string_view text) const
	{
		for(const std::string &line : lines)
			if(line.find(text) != std::string::npos)
				return true;
		return false;
	}

	std::vector<std::string> lines; // warnings and errors, in order

private:
	engine::log::Sink previous_; // the sink to put back
};

} // namespace test
