/*
 * Runs started coroutines until they end or are stopped. Starting one wraps its frame in a heap
 * entry and runs it at once up to its first wait; the awaiter then records in that entry what is
 * awaited and which frame waits, and resumeReady later resumes the entries that are due. Nested
 * routines share the entry of their outermost caller. A finished routine loses its frames at once,
 * but its entry stays in the list until compact, so loops over the entries survive a routine
 * ending.
 */
#include "engine/routine/routine.h"

#include "engine/core/log.h"
#include "engine/scene/load_state.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

#include <algorithm>

namespace engine {

Routine &Routine::operator=(Routine &&o) noexcept
{
	if(this != &o) {
		if(handle_)
			handle_.destroy();
		handle_ = std::exchange(o.handle_, {});
	}
	return *this;
}

Routine::~Routine()
{
	if(handle_)
		handle_.destroy();
}

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept
{
	promise_type &p = h.promise();
	// The scheduler steps in only if the caller is really suspended. With calledInline set, the
	// caller is still inside its own await_suspend and goes on when resume returns; resuming it
	// from run as well would resume it twice.
	if(p.continuation && p.entry && !p.calledInline) {
		p.entry->leaf = p.continuation;
		p.entry->handoff = true;
	}
}

bool Routine::await_suspend(Handle parent) noexcept
{
	promise_type &p = handle_.promise();
	p.continuation = parent;
	// The entry must be set before resume, because the nested body's first wait writes to it
	// through suspendOn.
	p.entry = parent.promise().entry;
	p.calledInline = true;
	handle_.resume();
	p.calledInline = false;
	return !handle_.done(); // ended without a wait: the caller goes on at once
}

void Routine::await_resume()
{
	// The nested frame rests at its final suspend point, so its exception can still be read.
	// Rethrowing it here raises it in the caller's body, which may catch it or pass it further up.
	if(handle_ && handle_.promise().exception)
		std::rethrow_exception(handle_.promise().exception);
}

namespace {

detail::RoutineEntry &suspendOn(Routine::Handle h, detail::WaitKind kind)
{
	detail::RoutineEntry &e = *h.promise().entry;
	e.leaf = h;
	e.wait = kind;
	// Even a zero-length wait lasts a frame: one begun in frame 10 has afterFrame 10, and ready
	// refuses it until frame 11.
	e.afterFrame = e.clock->frame;
	return e;
}

} // namespace

void NextFrame::await_suspend(Routine::Handle h) noexcept
{
	suspendOn(h, detail::WaitKind::NextFrame);
}

void WaitSeconds::await_suspend(Routine::Handle h) noexcept
{
	auto &e = suspendOn(h, detail::WaitKind::Scaled);
	e.until = e.clock->scaled + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) noexcept
{
	auto &e = suspendOn(h, detail::WaitKind::Unscaled);
	e.until = e.clock->unscaled + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept
{
	auto &e = suspendOn(h, detail::WaitKind::Until);
	e.predicate = std::move(predicate);
}

bool WaitLoad::await_ready() const noexcept
{
	return ticket && (ticket->done || ticket->failed);
}

void WaitLoad::await_suspend(Routine::Handle h) noexcept
{
	auto &e = suspendOn(h, detail::WaitKind::Load);
	e.load = ticket;
}

RoutineScheduler::~RoutineScheduler()
{
	stopEverything();
}

RoutineScheduler &RoutineScheduler::of(Scene &scene)
{
	if(!scene.routines())
		scene.setRoutines(std::make_unique<RoutineScheduler>(scene.clock()));
	return static_cast<RoutineScheduler &>(*scene.routines()); // the only kind of host
}

const RoutineScheduler *RoutineScheduler::find(const Scene &scene)
{
	return static_cast<const RoutineScheduler *>(scene.routines());
}

void RoutineScheduler::start(Component &owner, std::string name, Routine routine)
{
	Routine::Handle h = routine.release();
	if(!h)
		return;
	auto entry = std::make_unique<detail::RoutineEntry>();
	entry->name = std::move(name);
	entry->owner = &owner;
	entry->top = h;
	entry->leaf = h;
	entry->clock = clock_;
	// Set before run, since the first awaiter reaches the entry through the promise.
	h.promise().entry = entry.get();
	// Refers to the heap object, not the vector slot, so it stays valid when the routine starts
	// others and entries_ grows.
	detail::RoutineEntry &ref = *entry;
	entries_.push_back(std::move(entry));
	run(ref);
}

void RoutineScheduler::run(detail::RoutineEntry &e)
{
	// The old wait is cleared before resuming, as the next awaiter writes its own into the same
	// fields.
	e.wait = detail::WaitKind::None;
	e.predicate = nullptr;
	e.load.reset();
	e.running = true;
	++resuming_;
	// A nested routine ending after its wait hands the leaf back to its caller, which runs from here.
	do {
		e.handoff = false;
		e.leaf.resume();
	} while(e.handoff);
	--resuming_;
	e.running = false;
	// A routine stopped from within its own run is only marked by stop; its frame can be destroyed
	// here, once it is suspended again.
	if(e.top.done() || e.stopped)
		finish(e);
}

void RoutineScheduler::finish(detail::RoutineEntry &e)
{
	if(!e.top)
		return;
	if(e.top.done() && e.top.promise().exception) {
		try {
			std::rethrow_exception(e.top.promise().exception);
		} catch(const std::exception &ex) {
			log::error("routine \"" + e.name + "\" of \"" + e.owner->object().path() +
			           "\" failed: " + ex.what());
		} catch(...) {
			log::error("routine \"" + e.name + "\" of \"" + e.owner->object().path() + "\" failed");
		}
	}
	// The handle is cleared before the frame is destroyed, so destructors in the frame that call
	// stop or count find this entry already finished. Destroying the top frame also destroys the
	// Routine objects it holds, and with them the nested frames.
	Routine::Handle top = std::exchange(e.top, {});
	e.predicate = nullptr;
	e.load.reset();
	top.destroy();
	needsCompact_ = true;
}

bool RoutineScheduler::ready(const detail::RoutineEntry &e) const
{
	if(!e.top || e.stopped || e.running || e.afterFrame >= clock_->frame)
		return false;
	switch(e.wait) {
	case detail::WaitKind::None:
		return false;
	case detail::WaitKind::NextFrame:
		return true;
	case detail::WaitKind::Scaled:
		// The margin absorbs rounding: ten additions of 0.1 in double give 0.9999999999999999,
		// which still ends a wait until 1.0.
		return clock_->scaled + 1e-9 >= e.until;
	case detail::WaitKind::Unscaled:
		return clock_->unscaled + 1e-9 >= e.until;
	case detail::WaitKind::Until:
		return !e.predicate || e.predicate();
	case detail::WaitKind::Load:
		return !e.load || e.load->done || e.load->failed;
	}
	return false;
}

void RoutineScheduler::resumeReady()
{
	// Routines started while this runs are past their first wait already and wait at least a frame.
	const std::size_t n = entries_.size();
	for(std::size_t i = 0; i < n; ++i) {
		detail::RoutineEntry &e = *entries_[i];
		if(ready(e))
			run(e);
	}
	// Entries are erased only at depth zero, as an outer run still uses a reference to its own.
	if(resuming_ == 0)
		compact();
}

void RoutineScheduler::stop(const Component &owner, std::string_view name)
{
	for(auto &e : entries_)
		if(e->top && e->owner == &owner && e->name == name) {
			e->stopped = true;
			if(!e->running)
				finish(*e);
		}
}

void RoutineScheduler::stopAll(const Component &owner)
{
	for(auto &e : entries_)
		if(e->top && e->owner == &owner) {
			e->stopped = true;
			if(!e->running)
				finish(*e);
		}
}

void RoutineScheduler::stopEverything()
{
	for(auto &e : entries_)
		if(e->top) {
			e->stopped = true;
			if(!e->running)
				finish(*e);
		}
	if(resuming_ == 0)
		compact();
}

int RoutineScheduler::count(const Component &owner, std::string_view name) const
{
	int n = 0;
	for(const auto &e : entries_)
		if(e->top && !e->stopped && e->owner == &owner && e->name == name)
			++n;
	return n;
}

void RoutineScheduler::compact()
{
	if(!needsCompact_)
		return;
	needsCompact_ = false;
	std::erase_if(entries_, [](const auto &e) { return !e->top; });
}

void RoutineSet::start(std::string name, Routine routine)
{
	// A refused routine has not run at all: its frame starts suspended and is destroyed with the
	// parameter.
	if(owner_->destroyed() || !owner_->object().activeInHierarchy()) {
		log::info("routine \"" + name + "\" not started: \"" + owner_->object().path() + "\" is inactive");
		return;
	}
	RoutineScheduler::of(owner_->scene()).start(*owner_, std::move(name), std::move(routine));
}

void RoutineSet::stop(std::string_view name)
{
	if(RoutineHost *host = owner_->scene().routines())
		static_cast<RoutineScheduler &>(*host).stop(*owner_, name);
}
void RoutineSet::stopAll()
{
	if(RoutineHost *host = owner_->scene().routines())
		host->stopAll(*owner_);
}
int RoutineSet::count(std::string_view name) const
{
	const RoutineScheduler *scheduler = RoutineScheduler::find(owner_->scene());
	return scheduler ? scheduler->count(*owner_, name) : 0;
}

} // namespace engine
