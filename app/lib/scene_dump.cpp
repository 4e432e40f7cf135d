/*
 * Turns a built scene into plain text that can be compared line by line. describeScene walks the
 * roots through describe, which prints an object, its components and then its children, and passes
 * down one cache of default components so that a setting shows only where it differs from its
 * type's default. Values are compared as the text they print, so two that print alike count as
 * equal. writeSceneDescriptions builds the content's scenes in turn and writes each one that
 * builds to its own file.
 */
#include "app/lib/scene_dump.h"

#include "app/lib/check.h"

#include "engine/data/assets.h"
#include "engine/data/loader.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

namespace app {

namespace {

// The shortest decimal form that reads back as the same float (settings are stored as floats).
std::string number(double v)
{
	// Whole values print without a point or exponent. The 1e15 bound keeps the cast to long long
	// in range; infinity fails it and goes to the loop below.
	if(std::floor(v) == v && std::fabs(v) < 1e15) {
		char buf[32];
		std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
		return buf;
	}
	char buf[40];
	// Adds digits until the text reads back as the same float: 0.1f arrives as 0.10000000149 and
	// stops at "0.1", while a float third needs eight digits, 0.33333334. NaN equals nothing, so
	// it runs through to 17.
	for(int precision = 6; precision <= 17; ++precision) {
		std::snprintf(buf, sizeof buf, "%.*g", precision, v);
		if(static_cast<float>(std::strtod(buf, nullptr)) == static_cast<float>(v))
			break;
	}
	return buf;
}

std::string text(const engine::Value &v)
{
	using Kind = engine::Value::Kind;
	switch(v.kind) {
	case Kind::None:
		return "none";
	case Kind::Bool:
		return v.b ? "true" : "false";
	case Kind::Number:
		return number(v.num);
	case Kind::String: {
		std::string s = "\"";
		// Escaping newlines keeps each setting on a single line of the description.
		for(char c : v.str)
			s += c == '\n' ? std::string("\\n") : c == '"' ? std::string("\\\"") : std::string(1, c);
		return s + "\"";
	}
	case Kind::List: {
		std::string s = "[";
		for(std::size_t i = 0; i < v.list.size(); ++i)
			s += (i ? ", " : "") + text(v.list[i]);
		return s + "]";
	}
	case Kind::Map: {
		std::string s = "{";
		for(std::size_t i = 0; i < v.map.size(); ++i)
			s += (i ? ", " : "") + v.map[i].first + ": " + text(v.map[i].second);
		return s + "}";
	}
	case Kind::Object: {
		// A reference that no longer resolves prints the same as an empty one.
		const engine::GameObject *o = engine::resolveObject(v.object);
		return o ? "<" + o->path() + ">" : "none";
	}
	}
	return "?";
}

std::string vec3(engine::Vec3 v)
{
	return "(" + number(v.x) + ", " + number(v.y) + ", " + number(v.z) + ")";
}

using Defaults = std::map<const engine::ComponentType *, std::unique_ptr<engine::Component>>;

void describe(const engine::GameObject &o, int depth, Defaults &defaults, std::ostream &out)
{
	const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
	out << indent << o.name;
	if(!o.tag.empty())
		out << "  tag=\"" << o.tag << "\"";
	if(o.layer != "Default")
		out << "  layer=\"" << o.layer << "\"";
	if(!o.activeSelf())
		out << "  inactive";
	if(o.localPosition.x != 0 || o.localPosition.y != 0 || o.localPosition.z != 0)
		out << "  at=" << vec3(o.localPosition);
	if(o.localRotation != 0)
		out << "  rot=" << number(o.localRotation);
	if(o.localScale.x != 1 || o.localScale.y != 1)
		out << "  scale=(" << number(o.localScale.x) << ", " << number(o.localScale.y) << ")";
	out << "\n";
	for(const auto &c : o.components()) {
		const engine::ComponentType &type = c->type();
		out << indent << "  + " << type.name << (c->enabled() ? "" : "  disabled") << "\n";
		// The first component of a type creates the default instance; later ones in the same scene
		// reuse it.
		auto &fresh = defaults[&type];
		if(!fresh)
			fresh = type.create();
		for(const engine::FieldInfo &f : type.fields) {
			if(f.state)
				continue;
			const std::string now = text(f.get(*c));
			if(now != text(f.get(*fresh)))
				out << indent << "      " << f.name << " = " << now << "\n";
		}
	}
	for(const engine::GameObject *child : o.children())
		describe(*child, depth + 1, defaults, out);
}

} // namespace

std::string describeScene(const engine::Scene &scene)
{
	std::ostringstream out;
	out << "scene \"" << scene.name() << "\"\n";
	Defaults defaults;
	for(const engine::GameObject *root : scene.roots())
		describe(*root, 0, defaults, out);
	return out.str();
}

int writeSceneDescriptions(const std::filesystem::path &root, const std::filesystem::path &dir,
                           std::ostream &out)
{
	ContentEngine ce(root);
	// This is the ContentEngine's own list, so problems it already holds are printed and counted
	// along with those from building.
	std::vector<engine::LoadError> &errors = ce.errors;
	std::filesystem::create_directories(dir);
	for(const std::string &name : ce.content.sceneNames()) {
		const engine::SceneAsset &asset = *ce.content.findScene(name);
		auto scene = engine::buildScene(*ce.engine, asset, errors);
		// A scene that does not build gets no file, and the loop goes on to the next.
		if(!scene)
			continue;
		const std::filesystem::path file = dir / std::filesystem::path(asset.file).stem().concat(".txt");
		// Binary mode keeps line ends as written on every platform, so the files can be compared
		// byte for byte.
		std::ofstream(file, std::ios::binary) << describeScene(*scene);
		out << "wrote " << file.string() << "\n";
	}
	for(const engine::LoadError &e : errors)
		out << e.toString() << "\n";
	return static_cast<int>(errors.size());
}

} // namespace app
