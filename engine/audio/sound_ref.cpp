/*
 * Checks a setting's value against the indexed sounds and stores the name, or returns an error
 * text; none or an empty string clears the reference.
 */
#include "engine/audio/sound_ref.h"

#include "engine/data/content.h"

namespace engine::detail {

std::string setSound(SoundRef &out, const Value &v, SetContext &ctx)
{
	if(v.kind == Value::Kind::None || (v.kind == Value::Kind::String && v.str.empty())) {
		out = {};
		return {};
	}
	if(v.kind != Value::Kind::String)
		return "expected a sound name, got " + v.toString();
	if(!ctx.content || !ctx.content->findSound(v.str))
		return "no sound \"" + v.str + "\" in content/audio" +
		       (ctx.content ? didYouMean(v.str, ctx.content->soundNames()) : std::string());
	// Reached only after the checks pass, so a refused value leaves out as it was.
	out.name = v.str;
	return {};
}

} // namespace engine::detail
