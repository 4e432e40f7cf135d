#pragma once
// A located problem in scene data: file, JSON pointer, object path and what is wrong.

#include "engine/core/names.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LoadError {
	std::string file;       // content file, relative to the content folder
	std::string pointer;    // JSON pointer inside it ("/objects/3/components/0/Clock/ClockText")
	std::string objectPath; // the object it concerns, or ""
	std::string message;    // what is wrong, with a suggestion where one fits

	std::string toString() const;
};

} // namespace engine
