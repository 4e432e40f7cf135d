/*
 * Drives the game one frame at a time: clocks first, then fixed physics steps, pointer events, the
 * scene's passes and the flush, and last a requested scene load. A load request is a shared ticket
 * that completeLoad takes up after the passes and marks done or failed, so whoever holds it can
 * follow the outcome. Pointer events queue up between frames; each finger that is down has a press
 * record naming its target by id, which later moves and the release look up.
 */
#include "engine/runtime/engine.h"

#include "engine/audio/recording_audio.h"
#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/content.h"
#include "engine/data/loader.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Members are initialised in declaration order, so time_ and templates_ exist before recording_
// and host_ take their addresses. Keep that order in the class.
Engine::Engine(const ComponentRegistry &registry, Content &content, SaveStore &store, std::uint64_t seed)
    : registry_(&registry), content_(&content), store_(&store), rng_(seed),
      recording_(std::make_unique<RecordingAudio>(content, time_, &soundsStarted)), audio_(recording_.get()),
      templates_(std::make_unique<ContentTemplates>(content)), host_{this,  &registry, &store,
                                                                     &rng_, &time_,    templates_.get()}
{}

Engine::~Engine()
{
	// The scene goes first, while the members its teardown may reach through host_ still exist.
	scene_.reset();
}

void Engine::setAudio(std::unique_ptr<AudioBackend> device)
{
	audioDevice_ = std::move(device);
	audio_ = audioDevice_ ? audioDevice_.get() : recording_.get();
}

std::string_view Engine::sceneName() const
{
	return scene_ ? std::string_view(scene_->name()) : std::string_view();
}

std::shared_ptr<const LoadState> Engine::loadSceneAsync(std::string_view name)
{
	// Marking the replaced ticket failed also ends a WaitLoad on it, which would otherwise wait
	// forever.
	if(pending_)
		pending_->failed = true; // the later request wins
	pending_ = std::make_shared<LoadState>();
	pending_->name = std::string(name);
	pending_->requestFrame = time_.frame;
	pendingAsync_ = true;
	return pending_;
}

std::shared_ptr<const LoadState> Engine::loadScene(std::string_view name)
{
	auto ticket = loadSceneAsync(name);
	pendingAsync_ = false;
	return ticket;
}

bool Engine::loadSceneNow(std::string_view name, std::vector<LoadError> *errorsOut)
{
	std::vector<LoadError> errors;
	const SceneAsset *asset = content_->findScene(name);
	if(!asset) {
		errors.push_back(
		    {"scenes", "", "",
		     "no scene \"" + std::string(name) + "\"" + didYouMean(name, content_->sceneNames())});
	}
	// A missing asset and a failed build share the error path below, and both leave the current
	// scene in place.
	std::unique_ptr<Scene> built = asset ? buildScene(*this, *asset, errors) : nullptr;
	if(!built) {
		for(const LoadError &e : errors)
			log::error(e.toString());
		if(errorsOut)
			*errorsOut = std::move(errors);
		return false;
	}
	installScene(std::move(built));
	return true;
}

void Engine::installScene(std::unique_ptr<Scene> scene)
{
	// The callback comes before the flush, so what it writes to the store is included.
	if(onSceneChange)
		onSceneChange();
	store_->flush();
	presses_.clear();
	// Emptied first, so the old scene is destroyed while scene() returns nullptr and before the
	// new one becomes active.
	scene_.reset();
	scene_ = std::move(scene);
	accumulator_ = 0;
	++loadsCompleted_;
	time_.gameTime = scene_->gameTime(); // the new scene's onCreate sees its own game time
	finishScene(*scene_);
}

void Engine::completeLoad()
{
	// A loadScene request made during frame 10 completes at the end of frame 10; a loadSceneAsync
	// request made then waits for the end of frame 11.
	if(!pending_ || (pendingAsync_ && pending_->requestFrame >= time_.frame))
		return;
	// The ticket leaves pending_ before the load, so a scene that asks for another load while
	// being set up makes a new request and does not fail this one.
	std::shared_ptr<LoadState> ticket = std::move(pending_);
	pending_.reset();
	if(loadSceneNow(ticket->name))
		ticket->done = true;
	else
		ticket->failed = true;
}

bool Engine::setTimeScale(float scale)
{
	if(!std::isfinite(scale)) {
		log::error("time scale " + std::to_string(scale) + " refused: it must be a finite number");
		return false;
	}
	// An out-of-range scale still takes effect at the nearest limit: -1 sets 0 and returns false.
	timeScale_ = std::clamp(scale, 0.0f, kMaxTimeScale);
	return timeScale_ == scale;
}

void Engine::frame(double realDt)
{
	// NaN (a broken clock) counts as no time.
	const float dt =
	    realDt > 0 ? static_cast<float>(std::min(realDt, static_cast<double>(kMaxFrameDt))) : 0.0f;
	++time_.frame;
	time_.unscaledDt = dt;
	time_.timeScale = timeScale_;
	time_.dt = dt * timeScale_;
	time_.unscaledTime += dt;
	if(scene_) {
		// This reference is used to the end of the block, so code run by the passes must ask for
		// scenes with loadScene or loadSceneAsync. loadSceneNow would destroy the scene under it.
		Scene &s = *scene_;
		s.advanceClock(time_.dt, time_.unscaledTime, time_.frame);
		time_.gameTime = s.gameTime();
		s.beginPass();
		accumulator_ += time_.dt;
		// The loop puts the fixed step into time_.dt, so the frame's own times are kept here and
		// restored before the ticks.
		const FrameTime frameTime = time_;
		int steps = 0;
		// If the step were 0.02 s, an accumulated 0.05 s would run two steps and carry 0.01 s into
		// the next frame.
		while(accumulator_ + 1e-9 >= kFixedStep && steps < kMaxFixedSteps) {
			time_.dt = kFixedStep;
			s.physicsTickPass();
			for(std::size_t i = 0; i < s.services().size(); ++i)
				s.services()[i].second->fixedStep();
			accumulator_ -= kFixedStep;
			++steps;
		}
		if(steps == kMaxFixedSteps && accumulator_ > kFixedStep)
			accumulator_ = 0; // too slow to catch up: drop the backlog
		time_ = frameTime;
		routePointers();
		s.tickPass();
		s.routinePass();
		s.animatePass();
		s.lateTickPass();
		for(std::size_t i = 0; i < services_.size(); ++i)
			services_[i].second->frameEnd();
		s.flush();
	} else {
		pointerQueue_.clear();
	}
	completeLoad();
	input.endFrame();
	store_->tick(time_.unscaledTime);
}

PointerTarget Engine::pointerTargetAt(Vec2 screen) const
{
	PointerTarget t;
	if(!scene_)
		return t;
	ui::Hit hit = ui::hitTest(*scene_, screen, screenSize);
	// A blocking widget ends the search even without a receiver, so the press cannot fall through
	// to the world behind it.
	if(hit.blocker) {
		t.ui = true;
		t.object = hit.receiver ? hit.receiver : hit.blocker;
		t.interactable = hit.handler && hit.handler->takesPresses();
		return t;
	}
	if(worldPicker)
		t.object = worldPicker(screen);
	else
		for(const auto &[type, service] : scene_->services())
			if((t.object = service->pick(screen)))
				break;
	t.interactable = t.object != nullptr;
	return t;
}

namespace {

PointerReceiver *receiverOf(GameObject *o)
{
	if(!o)
		return nullptr;
	for(const auto &c : o->components())
		if(c->live())
			if(auto *r = dynamic_cast<PointerReceiver *>(c.get()))
				return r;
	return nullptr;
}

} // namespace

void Engine::routePointers()
{
	std::vector<PointerEvent> events;
	// Swapping first means events queued by a handler wait for the next frame and do not disturb
	// this loop.
	events.swap(pointerQueue_);
	struct Done {
		Input &in;
		// A destructor, so the input is told even if a handler throws.
		~Done() { in.endPointerEvents(); }
	} done{input};
	for(const PointerEvent &e : events) {
		auto press = std::find_if(presses_.begin(), presses_.end(),
		                          [&](const Press &p) { return p.finger == e.finger; });
		switch(e.kind) {
		case PointerEvent::Kind::Down: {
			// A second Down without an Up replaces the finger's old press, keeping one record per
			// finger.
			if(press != presses_.end())
				presses_.erase(press);
			Press p;
			p.finger = e.finger;
			PointerTarget t = pointerTargetAt(e.screen);
			if(t.ui) {
				if(PointerReceiver *r = receiverOf(t.object)) {
					if(t.interactable) {
						// Only an accepted press stores the widget; after a refused one button
						// stays null.
						p.button = t.object->id();
						r->pointerDown(e);
					} else
						r->pointerRefused(e);
				}
			} else if(t.object) {
				p.world = t.object->id();
				// A tap handler may add components; call the ones present at the press.
				std::vector<Component *> handlers;
				for(const auto &c : t.object->components())
					if(c->live() && c->handlesTap())
						handlers.push_back(c.get());
				for(Component *c : handlers)
					if(c->live())
						c->onTap();
			}
			presses_.push_back(p);
			input.fingerDown(e.finger, e.screen, t.ui);
			break;
		}
		case PointerEvent::Kind::Move:
			input.fingerMove(e.finger, e.screen);
			if(press != presses_.end())
				if(PointerReceiver *r = receiverOf(resolveObject(press->button)))
					r->pointerMove(e);
			break;
		case PointerEvent::Kind::Up:
			input.fingerUp(e.finger);
			if(press != presses_.end()) {
				GameObject *o = resolveObject(press->button);
				// Erasing invalidates the iterator, so the object is looked up before this.
				presses_.erase(press);
				if(PointerReceiver *r = receiverOf(o)) {
					PointerTarget t = pointerTargetAt(e.screen);
					// The target is found anew at the release point: pressing one button and
					// releasing over another passes false to the first.
					r->pointerUp(e, t.object == o);
				}
			}
			break;
		}
	}
}

} // namespace engine
