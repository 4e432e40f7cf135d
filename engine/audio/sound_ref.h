#pragma once
// SoundRef: a setting naming a sound in content/audio; a name with no sound file is a load error.

#include "engine/scene/fields.h"

#include <string>

namespace engine {

struct SoundRef {
	std::string name; // sound name (content/audio/NAME.wav); empty for none

	bool empty() const { return name.empty(); }
};

namespace detail {
std::string setSound(SoundRef &out, const Value &v, SetContext &ctx);
} // namespace detail

template <>
struct FieldTraits<SoundRef> {
	static constexpr FieldType type = FieldType::String;
	static Value get(const SoundRef &m) { return Value::ofString(m.name); }
	static std::string set(SoundRef &m, const Value &v, SetContext &ctx)
	{
		return detail::setSound(m, v, ctx);
	}
};

} // namespace engine
