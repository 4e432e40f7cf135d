#include "app/lib/scenario.h"

#include "app/lib/game.h"
#include "engine/data/content.h"
#include "engine/physics/physics.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"
#include "game/register_components.h"
#include "platform/headless/screenshot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>

namespace app {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Value;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMaxLoadFrames = 600;
constexpr double kDefaultTolerance = 1e-4;

struct Malformed {
	std::string message; // what is wrong with the line
};

struct Token {
	std::string text;      // without quotes
	bool quoted = false;   // written in double quotes
	std::size_t begin = 0; // offset of the token in the line
	std::size_t end = 0;   // offset just past it
};

// Splits a line into tokens; double quotes group, `#` at the start or after white space ends the line.
std::vector<Token> tokenize(const std::string &line)
{
	std::vector<Token> out;
	std::size_t i = 0;
	while(i < line.size()) {
		if(std::isspace(static_cast<unsigned char>(line[i]))) {
			++i;
			continue;
		}
		if(line[i] == '#')
			break;
		Token t;
		t.begin = i;
		bool inQuote = false;
		while(i < line.size() && (inQuote || !std::isspace(static_cast<unsigned char>(line[i])))) {
			if(line[i] == '"') {
				inQuote = !inQuote;
				t.quoted = true;
			} else if(line[i] == '\\' && inQuote && i + 1 < line.size()) {
				t.text += line[++i];
			} else {
				t.text += line[i];
			}
			++i;
		}
		if(inQuote)
			throw Malformed{"a double quote is not closed"};
		t.end = i;
		out.push_back(t);
	}
	return out;
}

// Parses a value written in a script: "text", true/false, none, numbers, X,Y[,Z[,A]], [a, b, ...], bare words.
class ValueParser {
public:
	explicit ValueParser(std::string_view s) : s_(s) {}

	Value parseAll()
	{
		skip();
		Value v = parse(true);
		skip();
		if(i_ != s_.size())
			throw Malformed{"unexpected \"" + std::string(s_.substr(i_)) + "\" after a value"};
		return v;
	}

private:
	void skip()
	{
		while(i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_])))
			++i_;
	}

	Value parse(bool top)
	{
		skip();
		if(i_ >= s_.size())
			throw Malformed{"a value is missing"};
		if(s_[i_] == '"') {
			std::string text;
			++i_;
			while(i_ < s_.size() && s_[i_] != '"') {
				if(s_[i_] == '\\' && i_ + 1 < s_.size())
					++i_;
				text += s_[i_++];
			}
			if(i_ >= s_.size())
				throw Malformed{"a double quote is not closed"};
			++i_;
			return Value::ofString(text);
		}
		if(s_[i_] == '[') {
			++i_;
			Value list;
			list.kind = Value::Kind::List;
			skip();
			if(i_ < s_.size() && s_[i_] == ']') {
				++i_;
				return list;
			}
			while(true) {
				list.list.push_back(parse(false));
				skip();
				if(i_ < s_.size() && s_[i_] == ',') {
					++i_;
					continue;
				}
				if(i_ < s_.size() && s_[i_] == ']') {
					++i_;
					return list;
				}
				throw Malformed{"a list needs \",\" between elements and a closing \"]\""};
			}
		}
		// A bare word ends at white space, a comma inside a list, or a closing bracket.
		std::size_t start = i_;
		while(i_ < s_.size() && s_[i_] != ']' && (top || s_[i_] != ',') &&
		      (top || !std::isspace(static_cast<unsigned char>(s_[i_]))))
			++i_;
		std::string word(s_.substr(start, i_ - start));
		while(!word.empty() && std::isspace(static_cast<unsigned char>(word.back())))
			word.pop_back();
		return bare(word);
	}

	static std::optional<double> number(const std::string &w)
	{
		if(w.empty())
			return std::nullopt;
		char *end = nullptr;
		double d = std::strtod(w.c_str(), &end);
		if(end != w.c_str() + w.size())
			return std::nullopt;
		return d;
	}

	static Value bare(const std::string &w)
	{
		if(w == "true" || w == "false")
			return Value::ofBool(w == "true");
		if(w == "none")
			return Value::ofObject({});
		if(auto d = number(w)) {
			Value v = Value::ofFloat(*d);
			v.integral = w.find_first_of(".eE") == std::string::npos;
			return v;
		}
		if(w.find(',') != std::string::npos) {
			Value list;
			list.kind = Value::Kind::List;
			std::stringstream ss(w);
			std::string part;
			while(std::getline(ss, part, ',')) {
				part.erase(0, part.find_first_not_of(" \t"));
				part.erase(part.find_last_not_of(" \t") + 1);
				auto d = number(part);
				if(!d)
					throw Malformed{"\"" + w + "\" is not a vector of numbers"};
				list.list.push_back(Value::ofFloat(*d));
			}
			return list;
		}
		return Value::ofString(w);
	}

	std::string_view s_; // the text
	std::size_t i_ = 0;  // read position
};

std::string lower(std::string s)
{
	for(char &c : s)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return s;
}

struct Target {
	GameObject *object = nullptr;                // what the target names, or nullptr
	const engine::ComponentType *type = nullptr; // the TYPE it was found by, if any
	std::string error;                           // why it did not resolve
};

class Runner {
public:
	Runner(const ScenarioOptions &options, std::ostream &out)
	    : options_(options), out_(out), content_(options.content)
	{
		game::registerComponents(registry_);
	}

	~Runner()
	{
		game_.reset();
		if(!tempDir_.empty()) {
			std::error_code ec;
			fs::remove_all(tempDir_, ec);
		}
	}

	int run();

private:
	void execute(const std::string &line, const std::vector<Token> &tokens);
	void fail(const std::string &message)
	{
		out_ << file_ << ":" << line_ << ": " << message << "\n";
		++failed_;
	}
	void check(bool ok, const std::string &expected, const std::string &got)
	{
		if(ok)
			++passed_;
		else
			fail("expected " + expected + ", got " + got);
	}
	void note(const std::string &message) { out_ << file_ << ":" << line_ << ": " << message << "\n"; }

	bool ensureGame();
	void closeGame(bool orderly);
	void frames(int n);
	engine::Engine *engine() { return game_ ? &game_->engine() : nullptr; }
	engine::Scene *scene() { return game_ ? game_->engine().scene() : nullptr; }

	Target resolve(const std::string &target, bool includeInactive);
	struct FieldRef {
		engine::Component *component = nullptr;   // whose field
		const engine::FieldInfo *field = nullptr; // which field
		int index = -1;                           // list element, or -1
		std::string error;                        // why it was not found
	};
	FieldRef findField(const Target &t, const std::string &spec);
	bool same(const Value &got, const Value &want, double tol);
	std::string show(const Value &v);
	Value valueFrom(const std::string &line, const std::vector<Token> &tokens, std::size_t first,
	                double *tol);
	Value readField(const FieldRef &f);

	bool uiPoint(GameObject &o, engine::Vec2 &screen, engine::Rect *rect);
	bool pressPoint(const std::string &command, const Target &t, engine::Vec2 &screen);
	void pointer(engine::PointerEvent::Kind kind, int finger, engine::Vec2 screen);

	const ScenarioOptions &options_;
	std::ostream &out_;
	engine::Content content_;
	engine::ComponentRegistry registry_;
	std::unique_ptr<Game> game_;
	fs::path save_;
	fs::path tempDir_;
	std::string file_;
	int line_ = 0;
	int passed_ = 0;
	int failed_ = 0;
	int loadsBefore_ = 0;                    // loads of earlier launches
	std::map<std::string, int> heldFingers_; // target -> finger of a hold or drag
	std::map<int, engine::Vec2> fingerAt_;   // finger -> last screen position
	int nextFinger_ = 100;                   // fingers the runner hands out
};

bool Runner::ensureGame()
{
	if(game_)
		return true;
	game_ = std::make_unique<Game>(content_, registry_, save_, options_.seed);
	if(!game_->ok()) {
		fail("cannot launch the game: " + game_->error());
		game_.reset();
		return false;
	}
	return true;
}

void Runner::closeGame(bool orderly)
{
	if(!game_)
		return;
	loadsBefore_ += game_->engine().loadsCompleted();
	if(orderly)
		game_->quit();
	else
		game_->kill();
	game_.reset();
	heldFingers_.clear();
	fingerAt_.clear();
}

void Runner::frames(int n)
{
	for(int i = 0; i < n && game_; ++i) {
		game_->frame(kFrame);
		if(game_->engine().quitRequested())
			closeGame(true); // the exit button closes the game in order
	}
}

Target Runner::resolve(const std::string &target, bool includeInactive)
{
	Target t;
	engine::Scene *s = scene();
	if(!s) {
		t.error = "no scene is open to find \"" + target + "\" in";
		return t;
	}
	const std::size_t cut = target.find_first_of("#[.");
	const std::string head = target.substr(0, cut);
	const engine::ComponentType *type =
	    target.find('/') == std::string::npos ? registry_.find(head) : nullptr;
	if(!type) {
		t.object = s->findPath(target);
		if(!t.object) {
			std::vector<std::string> paths;
			s->forEachObject([&](GameObject &o) {
				paths.push_back(o.path());
				return true;
			});
			t.error = "no object \"" + target + "\"" + engine::didYouMean(target, paths);
		}
		return t;
	}
	std::string rest = cut == std::string::npos ? std::string() : target.substr(cut);
	std::vector<GameObject *> candidates;
	s->forEachObject([&](GameObject &o) {
		if((includeInactive || o.activeInHierarchy()) && o.find(*type))
			candidates.push_back(&o);
		return true;
	});
	GameObject *picked = nullptr;
	if(!rest.empty() && rest[0] == '#') {
		std::size_t end = rest.find_first_of("[.", 1);
		const std::string digits = rest.substr(1, end == std::string::npos ? std::string::npos : end - 1);
		const int k =
		    digits.find_first_not_of("0123456789") == std::string::npos ? std::atoi(digits.c_str()) : 0;
		if(k < 1)
			throw Malformed{"\"" + target + "\": K in TYPE#K counts from 1"};
		if(k <= static_cast<int>(candidates.size()))
			picked = candidates[k - 1];
		else
			t.error = "there are only " + std::to_string(candidates.size()) + " objects with " + head;
		rest = end == std::string::npos ? std::string() : rest.substr(end);
	} else if(!rest.empty() && rest[0] == '[') {
		const std::size_t close = rest.find(']');
		const std::size_t eq = rest.find('=');
		if(close == std::string::npos || eq == std::string::npos || eq > close)
			throw Malformed{"\"" + target + "\": write TYPE[FIELD=VALUE]"};
		const std::string field = rest.substr(1, eq - 1);
		const Value want = ValueParser(rest.substr(eq + 1, close - eq - 1)).parseAll();
		const engine::FieldInfo *f = type->field(field);
		if(!f) {
			t.error = head + " has no field \"" + field + "\"";
			return t;
		}
		for(GameObject *o : candidates)
			if(same(f->get(*o->find(*type)), want, kDefaultTolerance)) {
				picked = o;
				break;
			}
		if(!picked)
			t.error = "no object with " + head + "." + field + " = " + show(want);
		rest = rest.substr(close + 1);
	} else if(!candidates.empty()) {
		picked = candidates.front();
	} else {
		t.error = "no " + std::string(includeInactive ? "" : "active ") + "object with " + head;
	}
	if(!picked)
		return t;
	if(rest.empty()) {
		t.object = picked;
		t.type = type;
		return t;
	}
	if(rest[0] != '.')
		throw Malformed{"\"" + target + "\": unexpected \"" + rest + "\""};
	std::string field = rest.substr(1);
	int index = -1;
	if(std::size_t b = field.find('['); b != std::string::npos) {
		index = std::atoi(field.substr(b + 1).c_str());
		field = field.substr(0, b);
	}
	const engine::FieldInfo *f = type->field(field);
	if(!f) {
		t.error = head + " has no field \"" + field + "\"";
		return t;
	}
	Value v = f->get(*picked->find(*type));
	if(index >= 0) {
		if(v.kind != Value::Kind::List || index >= static_cast<int>(v.list.size())) {
			t.error = head + "." + field + " has no element " + std::to_string(index);
			return t;
		}
		v = v.list[index];
	}
	if(v.kind != Value::Kind::Object) {
		t.error = head + "." + field + " is not a reference";
		return t;
	}
	t.object = engine::resolveObject(v.object);
	if(!t.object)
		t.error = head + "." + field + " refers to nothing";
	return t;
}

Runner::FieldRef Runner::findField(const Target &t, const std::string &specIn)
{
	FieldRef r;
	std::string spec = specIn;
	if(std::size_t b = spec.find('['); b != std::string::npos) {
		if(spec.back() != ']')
			throw Malformed{"\"" + specIn + "\": write FIELD[I]"};
		r.index = std::atoi(spec.substr(b + 1).c_str());
		spec = spec.substr(0, b);
	}
	const engine::ComponentType *type = t.type;
	if(std::size_t dot = spec.find('.'); dot != std::string::npos) {
		type = registry_.find(spec.substr(0, dot));
		if(!type) {
			r.error = "no component type \"" + spec.substr(0, dot) + "\"";
			return r;
		}
		spec = spec.substr(dot + 1);
	}
	if(type) {
		r.component = t.object->find(*type);
		if(!r.component) {
			r.error = "\"" + t.object->path() + "\" has no " + type->name;
			return r;
		}
		r.field = type->field(spec);
	} else {
		for(const auto &c : t.object->components())
			if(!c->destroyed())
				if(const engine::FieldInfo *f = c->type().field(spec)) {
					r.component = c.get();
					r.field = f;
					break;
				}
	}
	if(!r.field)
		r.error = "\"" + t.object->path() + "\" has no field \"" + spec + "\"";
	return r;
}

Value Runner::readField(const FieldRef &f)
{
	Value v = f.field->get(*f.component);
	if(f.index >= 0) {
		if(v.kind != Value::Kind::List || f.index >= static_cast<int>(v.list.size()))
			return {};
		return v.list[f.index];
	}
	return v;
}

std::string Runner::show(const Value &v)
{
	if(v.kind == Value::Kind::Object) {
		GameObject *o = engine::resolveObject(v.object);
		return o ? o->path() : "none";
	}
	if(v.kind == Value::Kind::List) {
		std::string s = "[";
		for(std::size_t i = 0; i < v.list.size(); ++i)
			s += (i ? ", " : "") + show(v.list[i]);
		return s + "]";
	}
	return v.toString();
}

bool Runner::same(const Value &got, const Value &want, double tol)
{
	using K = Value::Kind;
	switch(want.kind) {
	case K::Number:
		if(got.kind == K::Number)
			return std::fabs(got.num - want.num) <= tol;
		return false;
	case K::Bool:
		return got.kind == K::Bool && got.b == want.b;
	case K::String:
		if(got.kind == K::String)
			return got.str == want.str;
		if(got.kind == K::Object) {
			engine::Scene *s = scene();
			GameObject *o = s ? s->findPath(want.str) : nullptr;
			return o && !got.object.isNull() && o->id() == got.object;
		}
		if(got.kind == K::None)
			return want.str.empty();
		return false;
	case K::Object:
		return (got.kind == K::Object && (want.object.isNull() ? engine::resolveObject(got.object) == nullptr
		                                                       : got.object == want.object)) ||
		       (got.kind == K::None && want.object.isNull());
	case K::List:
		if(got.kind != K::List || got.list.size() != want.list.size())
			return false;
		for(std::size_t i = 0; i < want.list.size(); ++i)
			if(!same(got.list[i], want.list[i], tol))
				return false;
		return true;
	case K::None:
		return got.kind == K::None;
	case K::Map:
		return got.toString() == want.toString();
	}
	return false;
}

Value Runner::valueFrom(const std::string &line, const std::vector<Token> &tokens, std::size_t first,
                        double *tol)
{
	if(first >= tokens.size())
		throw Malformed{"a value is missing"};
	std::size_t last = tokens.size();
	if(tol) {
		*tol = kDefaultTolerance;
		if(last - first >= 2 && !tokens.back().quoted && tokens.back().text.starts_with("~")) {
			char *end = nullptr;
			const std::string t = tokens.back().text.substr(1);
			*tol = std::strtod(t.c_str(), &end);
			if(t.empty() || end != t.c_str() + t.size())
				throw Malformed{"\"" + tokens.back().text + "\" is not a tolerance (write ~0.01)"};
			--last;
		}
	}
	return ValueParser(
	           std::string_view(line).substr(tokens[first].begin, tokens[last - 1].end - tokens[first].begin))
	    .parseAll();
}

bool Runner::uiPoint(GameObject &o, engine::Vec2 &screen, engine::Rect *rectOut)
{
	engine::Rect r;
	if(!o.get<engine::RectTransform>() || !engine::ui::rectOf(o, engine()->screenSize, r))
		return false;
	if(rectOut)
		*rectOut = r;
	screen = engine::ui::canvasToScreen(r.center(), engine()->screenSize);
	return true;
}

namespace {

// Where a world object is pressed: the middle of its first live collider's shape (which an offset may
// put away from the object's origin), else its origin.
engine::Vec2 worldPressPoint(const GameObject &o)
{
	for(const auto &c : o.components()) {
		const auto *collider = dynamic_cast<const engine::Collider *>(c.get());
		if(!collider || !collider->live())
			continue;
		std::vector<engine::ShapePiece> pieces;
		if(!collider->pieces(pieces) || pieces.empty())
			break;
		engine::Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
		auto grow = [&](engine::Vec2 p, float r) {
			lo = {std::min(lo.x, p.x - r), std::min(lo.y, p.y - r)};
			hi = {std::max(hi.x, p.x + r), std::max(hi.y, p.y + r)};
		};
		for(const engine::ShapePiece &p : pieces) {
			if(p.circle)
				grow(p.centre, p.radius);
			for(int i = 0; i < p.count; ++i)
				grow(p.points[static_cast<std::size_t>(i)], 0);
		}
		return o.localToWorld((lo + hi) * 0.5f);
	}
	return o.worldPosition().xy();
}

} // namespace

bool Runner::pressPoint(const std::string &command, const Target &t, engine::Vec2 &screen)
{
	engine::Engine &e = *engine();
	GameObject &o = *t.object;
	if(!o.activeInHierarchy()) {
		fail(command + " \"" + o.path() + "\": it is not active");
		return false;
	}
	bool isUi = uiPoint(o, screen, nullptr);
	if(!isUi) {
		engine::Camera *cam = engine::ui::mainCamera(*scene());
		if(!cam) {
			fail(command + " \"" + o.path() + "\": no camera sees world objects");
			return false;
		}
		screen = cam->worldToScreen(worldPressPoint(o), e.screenSize);
	}
	if(screen.x < 0 || screen.y < 0 || screen.x > e.screenSize.x || screen.y > e.screenSize.y) {
		fail(command + " \"" + o.path() + "\": it is off screen");
		return false;
	}
	engine::PointerTarget hit = e.pointerTargetAt(screen);
	bool mine = hit.object == &o;
	if(!mine && hit.object && isUi)
		for(GameObject *p = o.parent(); p; p = p->parent())
			if(p == hit.object) {
				mine = true; // a press on a button's label goes to the button
				break;
			}
	if(!mine) {
		fail(command + " \"" + o.path() + "\": the press would go to " +
		     (hit.object ? "\"" + hit.object->path() + "\"" : std::string("nothing")));
		return false;
	}
	if(!hit.interactable) {
		fail(command + " \"" + o.path() + "\": it is not interactable");
		return false;
	}
	return true;
}

void Runner::pointer(engine::PointerEvent::Kind kind, int finger, engine::Vec2 screen)
{
	engine()->queuePointer({kind, finger, screen});
	fingerAt_[finger] = screen;
}

int Runner::run()
{
	file_ = options_.script.string();
	std::ifstream in(options_.script);
	if(!in) {
		out_ << file_ << ": cannot read the scenario\n";
		return 2;
	}
	std::vector<engine::LoadError> errors;
	if(!content_.index(errors)) {
		for(const auto &e : errors)
			out_ << e.toString() << "\n";
		out_ << file_ << ": the content has errors\n";
		return 2;
	}
	if(options_.save.empty()) {
		char pattern[] = "/tmp/sunfield-scenario-XXXXXX";
		if(const char *dir = ::mkdtemp(pattern))
			tempDir_ = dir;
		save_ = tempDir_ / "save.db";
	} else {
		save_ = options_.save;
	}
	ensureGame();
	std::string text;
	while(std::getline(in, text)) {
		++line_;
		try {
			std::vector<Token> tokens = tokenize(text);
			if(!tokens.empty())
				execute(text, tokens);
		} catch(const Malformed &m) {
			out_ << file_ << ":" << line_ << ": " << m.message << "\n";
			return 2;
		}
	}
	closeGame(true);
	out_ << passed_ << " passed, " << failed_ << " failed\n";
	return failed_ == 0 ? 0 : 1;
}

void Runner::execute(const std::string &line, const std::vector<Token> &tok)
{
	const std::string &cmd = tok[0].text;
	auto need = [&](std::size_t n, const char *usage) {
		if(tok.size() < n)
			throw Malformed{std::string("usage: ") + usage};
	};
	auto exactly = [&](std::size_t n, const char *usage) {
		if(tok.size() != n)
			throw Malformed{std::string("usage: ") + usage};
	};
	auto integer = [&](const Token &t) {
		char *end = nullptr;
		long v = std::strtol(t.text.c_str(), &end, 10);
		if(t.text.empty() || end != t.text.c_str() + t.text.size())
			throw Malformed{"\"" + t.text + "\" is not a whole number"};
		return static_cast<int>(v);
	};
	auto real = [&](const Token &t) {
		char *end = nullptr;
		double v = std::strtod(t.text.c_str(), &end);
		if(t.text.empty() || end != t.text.c_str() + t.text.size())
			throw Malformed{"\"" + t.text + "\" is not a number"};
		return v;
	};
	auto boolean = [&](const Token &t) {
		if(t.text != "true" && t.text != "false")
			throw Malformed{"\"" + t.text + "\" is not true or false"};
		return t.text == "true";
	};
	auto target = [&](const Token &t, bool includeInactive) {
		if(!ensureGame())
			return Target{};
		Target r = resolve(t.text, includeInactive);
		if(!r.object && !r.error.empty() && !includeInactive)
			fail(r.error);
		return r;
	};

	if(cmd == "start") {
		exactly(1, "start");
		if(!ensureGame())
			return;
		game_->start();
		for(int i = 0; i < kMaxLoadFrames && game_; ++i) {
			frames(1);
			if(scene() && lower(std::string(engine()->sceneName())) == lower(content_.startScene())) {
				frames(1); // the scene's first frame: its components have begun
				return;
			}
		}
		fail("start: the start menu \"" + content_.startScene() + "\" did not open");
	} else if(cmd == "scene") {
		exactly(2, "scene NAME");
		if(!ensureGame())
			return;
		auto ticket = engine()->loadSceneAsync(tok[1].text);
		for(int i = 0; i < kMaxLoadFrames && game_ && !ticket->done && !ticket->failed; ++i)
			frames(1);
		if(!ticket->done)
			fail("scene " + tok[1].text + ": it did not load");
		else
			frames(1); // the scene's first frame: its components have begun
	} else if(cmd == "quit" || cmd == "kill") {
		exactly(1, cmd == "quit" ? "quit" : "kill");
		closeGame(cmd == "quit");
	} else if(cmd == "pause" || cmd == "resume") {
		exactly(1, cmd == "pause" ? "pause" : "resume");
		if(!ensureGame())
			return;
		if(cmd == "pause")
			game_->pause();
		else
			game_->resume();
	} else if(cmd == "frames") {
		exactly(2, "frames N");
		const int n = integer(tok[1]);
		if(n < 0)
			throw Malformed{"frames takes a count of 0 or more"};
		if(ensureGame())
			frames(n);
	} else if(cmd == "wait") {
		exactly(2, "wait SECONDS");
		const double s = real(tok[1]);
		if(s < 0)
			throw Malformed{"wait takes seconds of 0 or more"};
		if(ensureGame())
			frames(static_cast<int>(std::llround(s * 60)));
	} else if(cmd == "timescale") {
		exactly(2, "timescale X");
		const double x = real(tok[1]);
		if(ensureGame())
			engine()->setTimeScale(static_cast<float>(x));
	} else if(cmd == "tap" || cmd == "hold") {
		exactly(2, cmd == "tap" ? "tap TARGET" : "hold TARGET");
		Target t = target(tok[1], false);
		engine::Vec2 at;
		if(!t.object || !pressPoint(cmd, t, at))
			return;
		if(cmd == "tap") {
			const int finger = nextFinger_++;
			pointer(engine::PointerEvent::Kind::Down, finger, at);
			pointer(engine::PointerEvent::Kind::Up, finger, at);
			fingerAt_.erase(finger);
		} else {
			const int finger = nextFinger_++;
			heldFingers_[tok[1].text] = finger;
			pointer(engine::PointerEvent::Kind::Down, finger, at);
		}
		frames(1);
	} else if(cmd == "drag") {
		exactly(4, "drag TARGET DX DY");
		const double dx = real(tok[2]), dy = real(tok[3]);
		Target t = target(tok[1], false);
		engine::Vec2 at;
		if(!t.object || !pressPoint(cmd, t, at))
			return;
		// A UI area is dragged by its own size; a world object by world units through the main camera.
		engine::Rect r;
		engine::Vec2 centre, to;
		if(uiPoint(*t.object, centre, &r)) {
			const float k = engine()->screenSize.y / engine::ui::kDesignHeight;
			to = {at.x + static_cast<float>(dx) * r.w * k, at.y - static_cast<float>(dy) * r.h * k};
		} else {
			const engine::Camera *cam = engine::ui::mainCamera(*scene());
			const engine::Vec2 from = cam->screenToWorld(at, engine()->screenSize);
			to = cam->worldToScreen(from + engine::Vec2{static_cast<float>(dx), static_cast<float>(dy)},
			                        engine()->screenSize);
		}
		const int finger = nextFinger_++;
		heldFingers_[tok[1].text] = finger;
		pointer(engine::PointerEvent::Kind::Down, finger, at);
		frames(1);
		if(!game_)
			return;
		pointer(engine::PointerEvent::Kind::Move, finger, to);
		frames(1);
	} else if(cmd == "release") {
		exactly(2, "release TARGET");
		auto it = heldFingers_.find(tok[1].text);
		if(it == heldFingers_.end()) {
			fail("release " + tok[1].text + ": it is not held");
			return;
		}
		const int finger = it->second;
		heldFingers_.erase(it);
		if(!ensureGame())
			return;
		pointer(engine::PointerEvent::Kind::Up, finger, fingerAt_[finger]);
		fingerAt_.erase(finger);
		frames(1);
	} else if(cmd == "finger") {
		need(3, "finger down|move|up ID [X Y]");
		const std::string &what = tok[1].text;
		const int id = integer(tok[2]);
		if(!ensureGame())
			return;
		if(what == "down" || what == "move") {
			exactly(5, "finger down|move ID X Y");
			const engine::Vec2 at{static_cast<float>(real(tok[3])), static_cast<float>(real(tok[4]))};
			pointer(what == "down" ? engine::PointerEvent::Kind::Down : engine::PointerEvent::Kind::Move, id,
			        at);
		} else if(what == "up") {
			exactly(3, "finger up ID");
			pointer(engine::PointerEvent::Kind::Up, id, fingerAt_[id]);
			fingerAt_.erase(id);
		} else {
			throw Malformed{"usage: finger down|move|up ID [X Y]"};
		}
		frames(1);
	} else if(cmd == "key") {
		exactly(3, "key down|up KEY");
		if(tok[1].text != "down" && tok[1].text != "up")
			throw Malformed{"usage: key down|up KEY"};
		if(!ensureGame())
			return;
		if(tok[1].text == "down")
			engine()->input.keyDown(tok[2].text);
		else
			engine()->input.keyUp(tok[2].text);
	} else if(cmd == "call") {
		need(3, "call TARGET OPERATION [ARG...]");
		std::vector<Value> args;
		for(std::size_t i = 3; i < tok.size(); ++i)
			args.push_back(tok[i].quoted ? Value::ofString(tok[i].text)
			                             : ValueParser(tok[i].text).parseAll());
		Target t = target(tok[1], false);
		if(!t.object)
			return;
		std::string opName = tok[2].text;
		const engine::ComponentType *type = t.type;
		if(std::size_t dot = opName.find('.'); dot != std::string::npos) {
			type = registry_.find(opName.substr(0, dot));
			if(!type) {
				fail("call: no component type \"" + opName.substr(0, dot) + "\"" +
				     engine::didYouMean(opName.substr(0, dot), registry_.names()));
				return;
			}
			opName = opName.substr(dot + 1);
		}
		engine::Component *component = nullptr;
		const engine::OperationInfo *op = nullptr;
		for(const auto &c : t.object->components()) {
			if(c->destroyed() || (type && !type->isA(*c)))
				continue;
			if((op = c->type().operation(opName))) {
				component = c.get();
				break;
			}
		}
		if(!op) {
			fail("call: \"" + t.object->path() + "\" has no operation \"" + tok[2].text + "\"");
			return;
		}
		if(std::string err = engine::checkArguments(*op, args); !err.empty()) {
			fail("call: " + err);
			return;
		}
		op->invoke(*component, args);
	} else if(cmd == "set") {
		need(4, "set int|float|string KEY VALUE | set field TARGET FIELD VALUE");
		const std::string &kind = tok[1].text;
		if(!ensureGame())
			return;
		if(kind == "field") {
			need(5, "set field TARGET FIELD VALUE");
			const Value v = valueFrom(line, tok, 4, nullptr);
			Target t = target(tok[2], false);
			if(!t.object)
				return;
			FieldRef f = findField(t, tok[3].text);
			if(!f.field) {
				fail(f.error);
				return;
			}
			Value whole = v;
			if(f.index >= 0) {
				whole = f.field->get(*f.component);
				if(whole.kind != Value::Kind::List || f.index >= static_cast<int>(whole.list.size())) {
					fail("set field: " + tok[3].text + " has no such element");
					return;
				}
				whole.list[f.index] = v;
			}
			engine::SetContext ctx{scene(), nullptr, &content_, t.object};
			if(std::string err = f.field->set(*f.component, whole, ctx); !err.empty())
				fail("set field " + tok[3].text + ": " + err);
			return;
		}
		exactly(4, "set int|float|string KEY VALUE");
		const std::string &key = tok[2].text;
		if(kind == "int")
			game_->store().setInt(key, integer(tok[3]));
		else if(kind == "float")
			game_->store().setFloat(key, static_cast<float>(real(tok[3])));
		else if(kind == "string")
			game_->store().setString(key, tok[3].text);
		else
			throw Malformed{"usage: set int|float|string KEY VALUE"};
	} else if(cmd == "expect") {
		need(3, "expect WHAT ...");
		const std::string &what = tok[1].text;
		if(!ensureGame())
			return;
		engine::SaveStore &store = game_->store();
		if(what == "int" || what == "float" || what == "string") {
			need(4, "expect int|float|string KEY VALUE");
			const std::string &key = tok[2].text;
			if(what == "int") {
				exactly(4, "expect int KEY VALUE");
				const int want = integer(tok[3]);
				const int got = store.getInt(key);
				check(got == want, "\"" + key + "\" = " + std::to_string(want), std::to_string(got));
			} else if(what == "float") {
				double tol = kDefaultTolerance;
				const Value want = valueFrom(line, tok, 3, &tol);
				if(!want.isNumber())
					throw Malformed{"expect float takes a number"};
				const float got = store.getFloat(key);
				check(std::fabs(got - want.num) <= tol, "\"" + key + "\" = " + want.toString(),
				      Value::ofFloat(got).toString());
			} else {
				exactly(4, "expect string KEY \"TEXT\"");
				const std::string &got = store.getString(key);
				check(got == tok[3].text, "\"" + key + "\" = \"" + tok[3].text + "\"", "\"" + got + "\"");
			}
		} else if(what == "field") {
			need(5, "expect field TARGET FIELD VALUE");
			double tol = kDefaultTolerance;
			const Value want = valueFrom(line, tok, 4, &tol);
			Target t = target(tok[2], false);
			if(!t.object)
				return;
			FieldRef f = findField(t, tok[3].text);
			if(!f.field) {
				fail(f.error);
				return;
			}
			const Value got = readField(f);
			check(same(got, want, tol), tok[2].text + " " + tok[3].text + " = " + show(want), show(got));
		} else if(what == "position") {
			need(4, "expect position TARGET X,Y [~TOL]");
			double tol = kDefaultTolerance;
			const Value want = valueFrom(line, tok, 3, &tol);
			if(want.kind != Value::Kind::List || want.list.size() < 2)
				throw Malformed{"expect position takes X,Y"};
			Target t = target(tok[2], false);
			if(!t.object)
				return;
			const engine::Vec3 p = t.object->worldPosition();
			Value got =
			    want.list.size() == 3 ? Value::ofNumbers({p.x, p.y, p.z}) : Value::ofNumbers({p.x, p.y});
			check(same(got, want, tol), "position of " + tok[2].text + " " + show(want), show(got));
		} else if(what == "scene") {
			exactly(3, "expect scene NAME");
			const std::string got(engine()->sceneName());
			check(lower(got) == lower(tok[2].text), "scene " + tok[2].text, got.empty() ? "no scene" : got);
		} else if(what == "loads") {
			exactly(3, "expect loads N");
			const int want = integer(tok[2]);
			const int got = loadsBefore_ + engine()->loadsCompleted();
			check(got == want, std::to_string(want) + " loads", std::to_string(got));
		} else if(what == "active" || what == "exists") {
			exactly(4, "expect active|exists TARGET true|false");
			const bool want = boolean(tok[3]);
			Target t = target(tok[2], true);
			if(what == "exists") {
				check((t.object != nullptr) == want, tok[2].text + " exists " + tok[3].text,
				      t.object ? "true" : "false");
			} else if(!t.object) {
				fail(t.error.empty() ? "no object \"" + tok[2].text + "\"" : t.error);
			} else {
				check(t.object->activeInHierarchy() == want, tok[2].text + " active " + tok[3].text,
				      t.object->activeInHierarchy() ? "true" : "false");
			}
		} else if(what == "count") {
			exactly(4, "expect count TYPE N");
			const int want = integer(tok[3]);
			const engine::ComponentType *type = registry_.find(tok[2].text);
			if(!type) {
				fail("no component type \"" + tok[2].text + "\"" +
				     engine::didYouMean(tok[2].text, registry_.names()));
				return;
			}
			int got = 0;
			if(scene())
				scene()->forEachObject([&](GameObject &o) {
					if(o.activeInHierarchy() && o.find(*type))
						++got;
					return true;
				});
			check(got == want, std::to_string(want) + " active " + tok[2].text, std::to_string(got));
		} else if(what == "text") {
			exactly(4, "expect text TARGET \"TEXT\"");
			Target t = target(tok[2], false);
			if(!t.object)
				return;
			const engine::Label *label = t.object->get<engine::Label>();
			if(!label) {
				fail("\"" + t.object->path() + "\" has no Label");
				return;
			}
			check(label->text == tok[3].text, "text \"" + tok[3].text + "\"", "\"" + label->text + "\"");
		} else if(what == "sound") {
			exactly(4, "expect sound CLIP true|false");
			const bool want = boolean(tok[3]);
			auto &started = engine()->soundsStarted;
			const bool got = std::find(started.begin(), started.end(), tok[2].text) != started.end();
			started.clear();
			check(got == want, "sound " + tok[2].text + " " + tok[3].text, got ? "true" : "false");
		} else {
			throw Malformed{
			    "unknown expectation \"" + what + "\"" +
			    engine::didYouMean(what, {"int", "float", "string", "field", "position", "scene", "loads",
			                              "active", "exists", "count", "text", "sound"})};
		}
	} else if(cmd == "print") {
		need(3, "print int|float|string KEY | print field TARGET FIELD | print position TARGET");
		const std::string &what = tok[1].text;
		if(!ensureGame())
			return;
		if(what == "int")
			note(tok[2].text + " = " + std::to_string(game_->store().getInt(tok[2].text)));
		else if(what == "float")
			note(tok[2].text + " = " + Value::ofFloat(game_->store().getFloat(tok[2].text)).toString());
		else if(what == "string")
			note(tok[2].text + " = \"" + game_->store().getString(tok[2].text) + "\"");
		else if(what == "field") {
			exactly(4, "print field TARGET FIELD");
			Target t = target(tok[2], false);
			if(!t.object)
				return;
			FieldRef f = findField(t, tok[3].text);
			if(!f.field) {
				fail(f.error);
				return;
			}
			note(tok[2].text + " " + tok[3].text + " = " + show(readField(f)));
		} else if(what == "position") {
			Target t = target(tok[2], false);
			if(!t.object)
				return;
			const engine::Vec3 p = t.object->worldPosition();
			note(tok[2].text + " at " + show(Value::ofNumbers({p.x, p.y, p.z})));
		} else {
			throw Malformed{
			    "usage: print int|float|string KEY | print field TARGET FIELD | print position TARGET"};
		}
	} else if(cmd == "screenshot") {
		exactly(2, "screenshot FILE");
		if(!game_ || !scene()) {
			fail("screenshot " + tok[1].text + ": no scene is open to draw");
			return;
		}
		// A relative FILE is taken from the current folder, like any path on a command line.
		const fs::path png = fs::absolute(tok[1].text);
		std::string error;
		if(platform::saveScreenshot(*engine(), png, error))
			note("screenshot " + tok[1].text + ": wrote " + png.string());
		else
			fail("screenshot " + tok[1].text + ": " + error);
	} else {
		throw Malformed{
		    "unknown command \"" + cmd + "\"" +
		    engine::didYouMean(cmd, {"start", "scene",     "quit", "kill",   "pause",   "resume",    "frames",
		                             "wait",  "timescale", "tap",  "hold",   "release", "drag",      "finger",
		                             "key",   "call",      "set",  "expect", "print",   "screenshot"})};
	}
}

} // namespace

int runScenario(const ScenarioOptions &options, std::ostream &out)
{
	Runner runner(options, out);
	return runner.run();
}

} // namespace app
