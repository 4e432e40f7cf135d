/*
 * Turns a preset name into a factor; matching is case-sensitive, so "Low" gives 1.
 */
#include "engine/ui/settings.h"

namespace engine {

float renderScaleFactor(std::string_view preset)
{
	if(preset == "low")
		return 0.5f;
	if(preset == "medium")
		return 0.75f;
	return 1.0f;
}

} // namespace engine
