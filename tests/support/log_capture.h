#pragma once
// LogCapture: the engine log's lines of a level and above (warnings and errors unless told), collected instead
// of printed for as long as it lives.

#include "engine/core/log.h"

#include <string>
#include <string_view>
#include <vector>

namespace test {

class LogCapture {
public:
	explicit LogCapture(engine::log::Level least = engine::log::Level::Warn)
	{
		previous_ = engine::log::setSink([this, least](engine::log::Level level, std::string_view text) {
			if(level >= least)
				lines.emplace_back(text);
		});
	}
	~LogCapture() { engine::log::setSink(std::move(previous_)); }
	LogCapture(const LogCapture &) = delete;
	LogCapture &operator=(const LogCapture &) = delete;

	// Whether some line holds every one of these parts.
	template <class... Parts>
	bool mentions(const Parts &...parts) const
	{
		for(const std::string &line : lines)
			if(((line.find(parts) != std::string::npos) && ...))
				return true;
		return false;
	}

	std::vector<std::string> lines; // the collected lines, in order

private:
	engine::log::Sink previous_; // the sink to put back
};

} // namespace test
