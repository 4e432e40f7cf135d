#pragma once
// Test-only pieces shared by the engine tests: a component that writes every hook it receives
// into one journal, a log catcher, and a fixture that registers them.

#include "engine/core/log.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "support/log_capture.h"
#include "support/scene_fixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace enginetest {

using Lines = std::vector<std::string>;

// What the probes saw, in order, as "Object.hook".
inline Lines &journal()
{
	static Lines lines;
	return lines;
}

inline void note(const engine::Component &c, std::string_view what)
{
	journal().push_back(c.object().name + "." + std::string(what));
}

// The journal entries whose hook part (after the dot) is one of `hooks`.
inline Lines seen(std::initializer_list<std::string_view> hooks)
{
	Lines out;
	for(const std::string &line : journal()) {
		const std::string_view hook = std::string_view(line).substr(line.find('.') + 1);
		if(std::find(hooks.begin(), hooks.end(), hook) != hooks.end())
			out.push_back(line);
	}
	return out;
}

inline int countOf(std::string_view line)
{
	return static_cast<int>(std::count(journal().begin(), journal().end(), line));
}

// Notes "ended" when it goes out of scope: put in a routine, it shows when the routine's frame is gone.
struct EndNote {
	const engine::Component *owner; // whose journal line it writes
	~EndNote() { note(*owner, "ended"); }
};

// Notes every hook it receives; can run a test's action at its next onTick.
class Probe : public engine::Component {
public:
	int count = 0;                // a plain setting
	engine::ObjectRef other;      // any object, to see how paths resolve
	bool animated = false;        // joins the animate pass
	bool tappable = false;        // takes world taps
	std::string startOnBegin;     // when set, onBegin starts ticker() under this name
	int pokes = 0;                // state: how many times poke() ran
	int countAtBegin = -1;        // state: `count` as onBegin saw it
	std::function<void()> atTick; // run once at the next onTick, then cleared

	void onCreate() override { note(*this, "create"); }
	void onShown() override { note(*this, "shown"); }
	void onHidden() override { note(*this, "hidden"); }
	void onBegin() override
	{
		note(*this, "begin");
		countAtBegin = count;
		if(!startOnBegin.empty())
			routines().start(startOnBegin, ticker(startOnBegin));
	}
	void onTick() override
	{
		note(*this, "tick");
		if(atTick) {
			std::function<void()> action = std::move(atTick);
			atTick = nullptr;
			action();
		}
	}
	void onLateTick() override { note(*this, "late"); }
	void onPhysicsTick() override { note(*this, "physics"); }
	void onAnimate() override { note(*this, "animate"); }
	bool animates() const override { return animated; }
	void onTap() override { note(*this, "tap"); }
	bool handlesTap() const override { return tappable; }
	void onDestroy() override { note(*this, "destroy"); }

	void poke()
	{
		++pokes;
		note(*this, "poke");
	}

	// Notes `label` at once and again each frame until stopped.
	engine::Routine ticker(std::string label)
	{
		for(;;) {
			note(*this, label);
			co_await engine::NextFrame{};
		}
	}

	static void describe(engine::Fields<Probe> &fields)
	{
		fields.add("count", &Probe::count);
		fields.add("other", &Probe::other);
		fields.add("animated", &Probe::animated);
		fields.add("tappable", &Probe::tappable);
		fields.add("startOnBegin", &Probe::startOnBegin);
		fields.state("pokes", &Probe::pokes);
		fields.state("countAtBegin", &Probe::countAtBegin);
		fields.action("poke", &Probe::poke);
	}
};

using test::LogCapture;

// A scene fixture with the Probe registered and an empty journal.
class EngineTest : public test::SceneFixture {
protected:
	EngineTest()
	{
		registry().add<Probe>("Probe");
		journal().clear();
	}

	Probe *probe(const std::string &path) { return component<Probe>(path); }
};

} // namespace enginetest
