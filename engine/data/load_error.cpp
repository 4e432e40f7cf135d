/*
 * Joins an error's parts into one text; an empty pointer still leaves both colons, as in "a.json::
 * message".
 */
#include "engine/data/load_error.h"

namespace engine {

std::string LoadError::toString() const
{
	std::string s = file + ":" + pointer + ": ";
	if(!objectPath.empty())
		s += "object \"" + objectPath + "\": ";
	return s + message;
}

} // namespace engine
