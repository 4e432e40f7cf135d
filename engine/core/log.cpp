/*
 * Sends each log line to the installed sink, or to stderr when there is none. The verbose switch
 * filters info lines only on the stderr path, so a sink receives every level.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine::log {

namespace {
Sink g_sink;
bool g_verbose = false;
} // namespace

void write(Level level, std::string_view text)
{
	if(g_sink) {
		g_sink(level, text);
		return;
	}
	if(level == Level::Info && !g_verbose)
		return;
	const char *prefix = level == Level::Error ? "error: " : level == Level::Warn ? "warning: " : "";
	std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

Sink setSink(Sink sink)
{
	Sink old = std::move(g_sink);
	g_sink = std::move(sink);
	return old;
}

void setVerbose(bool verbose)
{
	g_verbose = verbose;
}

} // namespace engine::log
