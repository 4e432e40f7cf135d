#pragma once
// Routine: a C++20 coroutine owned by a component, resumed by its scene after each wait.
// An awaited routine runs as a plain call from its caller's await; when it ends after a wait, the
// scheduler resumes the caller. No resume is a tail call, so browsers without WebAssembly tail calls
// run routines the same.

#include "engine/core/time.h"
#include "engine/routine/coroutine.h"
#include "engine/scene/routine_host.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Scene;
struct LoadState;

namespace detail {
struct RoutineEntry;
} // namespace detail

class Routine {
public:
	struct promise_type;
	using Handle = coro::coroutine_handle<promise_type>;

	struct FinalAwaiter {
		bool await_ready() noexcept { return false; }
		// Hands back to the awaiting routine, if any: through the scheduler after a wait, else by
		// returning into the caller's await.
		void await_suspend(Handle h) noexcept;
		void await_resume() noexcept {}
	};

	struct promise_type {
		coro::coroutine_handle<> continuation; // the routine awaiting this one, if nested
		bool calledInline = false;             // being run from the awaiting routine's await right now
		std::exception_ptr exception;          // what escaped the body
		detail::RoutineEntry *entry = nullptr; // the top-level routine this frame runs under

		Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
		coro::suspend_always initial_suspend() noexcept { return {}; }
		FinalAwaiter final_suspend() noexcept { return {}; }
		void return_void() {}
		void unhandled_exception() { exception = std::current_exception(); }
	};

	Routine() = default;
	explicit Routine(Handle h) : handle_(h) {}
	Routine(Routine &&o) noexcept : handle_(std::exchange(o.handle_, {})) {}
	Routine &operator=(Routine &&o) noexcept;
	Routine(const Routine &) = delete;
	Routine &operator=(const Routine &) = delete;
	~Routine();

	// Awaiting a routine runs it as a nested step to its end; the caller waits only if it does.
	bool await_ready() const noexcept { return !handle_ || handle_.done(); }
	bool await_suspend(Handle parent) noexcept;
	void await_resume();

	Handle release() { return std::exchange(handle_, {}); }

private:
	Handle handle_; // owned coroutine frame
};

namespace detail {

enum class WaitKind { None, NextFrame, Scaled, Unscaled, Until, Load };

// Where awaiters find the clocks and the frame count: the scene's.
using RoutineClock = SceneClock;

struct RoutineEntry {
	std::string name;                      // the name it was started under
	Component *owner = nullptr;            // the component that owns it
	Routine::Handle top;                   // the outermost frame, owned
	coro::coroutine_handle<> leaf;         // the frame that is waiting
	bool handoff = false;                  // leaf went back to a caller after a wait: resume it now
	WaitKind wait = WaitKind::None;        // what it waits for
	double until = 0;                      // end of a timed wait, seconds on its clock
	std::uint64_t afterFrame = 0;          // resumes only in a later frame than this
	std::function<bool()> predicate;       // WaitUntil condition
	std::shared_ptr<const LoadState> load; // WaitLoad ticket
	bool running = false;                  // being resumed right now
	bool stopped = false;                  // to be destroyed as soon as it is not running
	const RoutineClock *clock = nullptr;   // the scheduler's clocks
};

} // namespace detail

// Waits one frame.
struct NextFrame {
	bool await_ready() const noexcept { return false; }
	void await_suspend(Routine::Handle h) noexcept;
	void await_resume() const noexcept {}
};

// Waits seconds of scaled game time (frozen at time scale 0); 0 resumes next frame.
struct WaitSeconds {
	double seconds = 0; // how long
	bool await_ready() const noexcept { return false; }
	void await_suspend(Routine::Handle h) noexcept;
	void await_resume() const noexcept {}
};

// Waits seconds of real time, running on while the game is paused.
struct WaitRealSeconds {
	double seconds = 0; // how long
	bool await_ready() const noexcept { return false; }
	void await_suspend(Routine::Handle h) noexcept;
	void await_resume() const noexcept {}
};

// Waits until a condition holds, checked once a frame from the next frame on.
// Awaiters that own something have a constructor: g++ 12 destroys a braced aggregate awaiter twice.
struct WaitUntil {
	explicit WaitUntil(std::function<bool()> condition) : predicate(std::move(condition)) {}
	std::function<bool()> predicate; // the condition; must not capture references that die
	bool await_ready() const noexcept { return false; }
	void await_suspend(Routine::Handle h) noexcept;
	void await_resume() const noexcept {}
};

// Waits for an asynchronous scene load to finish.
struct WaitLoad {
	explicit WaitLoad(std::shared_ptr<const LoadState> load) : ticket(std::move(load)) {}
	std::shared_ptr<const LoadState> ticket; // from Engine::loadSceneAsync
	bool await_ready() const noexcept;
	void await_suspend(Routine::Handle h) noexcept;
	void await_resume() const noexcept {}
};

// The routines of one scene, resumed in start order.
class RoutineScheduler final : public RoutineHost {
public:
	explicit RoutineScheduler(const detail::RoutineClock &clock) : clock_(&clock) {}
	~RoutineScheduler() override;

	// The scene's scheduler, made when it is first asked for.
	static RoutineScheduler &of(Scene &scene);
	// The scene's scheduler, or nullptr while no routine has started in it.
	static const RoutineScheduler *find(const Scene &scene);

	void start(Component &owner, std::string name, Routine routine);
	void stop(const Component &owner, std::string_view name);
	void stopAll(const Component &owner) override;
	void stopEverything() override;
	int count(const Component &owner, std::string_view name) const;
	std::size_t size() const { return entries_.size(); }
	// Resumes every routine whose wait is over; reports exceptions with the owner's path.
	void resumeReady() override;
	const detail::RoutineClock &clock() const { return *clock_; }

private:
	void run(detail::RoutineEntry &entry);
	void finish(detail::RoutineEntry &entry);
	bool ready(const detail::RoutineEntry &entry) const;
	void compact();

	const detail::RoutineClock *clock_;                          // the scene's clocks
	std::vector<std::unique_ptr<detail::RoutineEntry>> entries_; // in start order
	int resuming_ = 0;                                           // depth of resumeReady/start calls
	bool needsCompact_ = false;                                  // finished entries to drop
};

} // namespace engine
