#pragma once
// The engine's debug log: lines to stderr, optionally captured for tests.

#include <functional>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level { Info, Warn, Error };

void write(Level level, std::string_view text);
inline void info(std::string_view text)
{
	write(Level::Info, text);
}
inline void warn(std::string_view text)
{
	write(Level::Warn, text);
}
inline void error(std::string_view text)
{
	write(Level::Error, text);
}

// Replaces the sink (nullptr restores stderr); returns the previous one.
using Sink = std::function<void(Level, std::string_view)>;
Sink setSink(Sink sink);
// Whether info lines are printed to stderr by the default sink.
void setVerbose(bool verbose);

} // namespace engine::log
