#pragma once
// The ticket of an asynchronous scene load.

#include <cstdint>
#include <string>

namespace engine {

struct LoadState {
	std::string name;               // the scene asked for, as written
	std::uint64_t requestFrame = 0; // the frame that asked; it completes at the end of the next one
	bool done = false;              // the new scene replaced the old one
	bool failed = false;            // the scene was missing or had errors; the old one runs on
};

} // namespace engine
