/*
 * Escapes a key in one pass, so "a/b~" becomes the single segment "a~1b~0".
 */
#include "engine/data/json_parse.h"

namespace engine {

std::string escapePointer(std::string_view key)
{
	std::string out;
	for(char c : key) {
		if(c == '~')
			out += "~0";
		else if(c == '/')
			out += "~1";
		else
			out += c;
	}
	return out;
}

} // namespace engine
