#pragma once
// Engine: runs frames in a fixed order over the active scene, loads scenes, routes pointers.

#include "engine/core/id.h"
#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/host.h"
#include "engine/scene/load_state.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class Scene;
class SaveStore;
class AudioBackend;
class RecordingAudio;
class Content;
class ComponentRegistry;
class GameObject;
class Button;
class SettingsHost;
struct LoadError;

// One pointer event from a touch, the mouse or the scenario runner, in screen pixels (origin top left).
struct PointerEvent {
	enum class Kind { Down, Move, Up } kind = Kind::Down; // what happened
	int finger = 0;                                       // which finger (the mouse is 0)
	Vec2 screen;                                          // where, pixels
};

// Where a press went, for the scenario runner's checks.
struct PointerTarget {
	GameObject *object = nullptr; // the widget or collider object that takes it, or nullptr
	bool ui = false;              // a UI widget (else a world collider or nothing)
	bool interactable = false;    // the widget takes presses (a non-interactable button swallows them)
};

// A system that lives as long as its engine, across scene loads (an ad network's client); made on first
// use through Engine::service.
class EngineService {
public:
	virtual ~EngineService() = default;
	// At the end of each frame, after the late ticks and before the frame's flush.
	virtual void frameEnd() {}
};

class Engine {
public:
	Engine(const ComponentRegistry &registry, Content &content, SaveStore &store, std::uint64_t seed);
	~Engine();
	Engine(const Engine &) = delete;
	Engine &operator=(const Engine &) = delete;

	// Runs one frame of realDt seconds (clamped) in the documented order.
	void frame(double realDt);

	Scene *scene() const { return scene_.get(); }
	// The active scene's own name, or "" before any scene.
	std::string_view sceneName() const;
	// Asks for a scene by name (any letter case); it replaces the current one at the end of the next frame.
	std::shared_ptr<const LoadState> loadSceneAsync(std::string_view name);
	// Asks for a scene by name; it replaces the current one at the end of this frame.
	std::shared_ptr<const LoadState> loadScene(std::string_view name);
	// Builds a scene at once, replacing the current one (tests and tools); errors are returned.
	bool loadSceneNow(std::string_view name, std::vector<LoadError> *errors = nullptr);
	// Installs an already built scene at once (tests).
	void installScene(std::unique_ptr<Scene> scene);
	std::uint32_t nextSceneSerial() { return ++sceneSerial_; }
	// What every scene of this engine is made with.
	const SceneHost &sceneHost() const { return host_; }
	int loadsCompleted() const { return loadsCompleted_; }

	SaveStore &store() const { return *store_; }
	Rng &rng() { return rng_; }
	Content &content() const { return *content_; }
	const ComponentRegistry &registry() const { return *registry_; }
	const FrameTime &time() const { return time_; }

	float timeScale() const { return timeScale_; }
	// Sets the game speed, kept within [0, kMaxTimeScale]; a NaN or infinite scale is refused (logged, the
	// speed unchanged). Returns whether the scale was taken as given.
	bool setTimeScale(float scale);
	int targetFrameRate = 60;         // frames per second the platform aims for
	float resolutionScale = 1.0f;     // render scale chosen in settings
	SettingsHost *settings = nullptr; // the player's settings file behind the settings screen; none headless

	bool canQuit = true; // the game may close itself (a browser page cannot): exit shows
	// Asks the application to close in order (the exit button).
	void quit() { quitRequested_ = true; }
	bool quitRequested() const { return quitRequested_; }

	// Screen size in pixels; the UI canvas scales its 1280x720 design to it.
	Vec2 screenSize{1280, 720};
	void queuePointer(PointerEvent event) { pointerQueue_.push_back(event); }
	// Where a press at this screen point would go now.
	PointerTarget pointerTargetAt(Vec2 screen) const;
	// Picks the frontmost world object under a screen point that handles taps; set by the physics layer.
	std::function<GameObject *(Vec2 screen)> worldPicker;

	// Fingers, keys and gamepad this frame; the platform and the scenario runner feed it.
	Input input;

	// Messages for the player (a recovered save); the game shows them on screen.
	std::vector<std::string> notices;
	// Names of sound clips started since the last check, for the scenario runner.
	std::vector<std::string> soundsStarted;

	// What plays sounds: the engine's own recording backend unless a device was given.
	AudioBackend &audio() const { return *audio_; }
	// Gives the engine a sound device before the first scene; nullptr goes back to the recording backend.
	void setAudio(std::unique_ptr<AudioBackend> device);
	// The recording backend, which notes every sound started while it is the one in use.
	RecordingAudio &recordedAudio() const { return *recording_; }

	// Runs before a new scene replaces the old one (the store flushes here).
	std::function<void()> onSceneChange;

	// The engine's service of type T, made on first use as T(engine).
	template <class T>
	T &service();
	template <class T>
	T *findService() const;

private:
	void routePointers();
	void completeLoad();

	const ComponentRegistry *registry_;         // component types
	Content *content_;                          // scenes, templates, strings
	SaveStore *store_;                          // the saved game
	Rng rng_;                                   // the run's one generator
	FrameTime time_;                            // this frame's times
	std::unique_ptr<RecordingAudio> recording_; // the device-less sound backend
	std::unique_ptr<AudioBackend> audioDevice_; // a real sound device, or nullptr
	AudioBackend *audio_ = nullptr;             // the one in use: the device, else the recording
	float timeScale_ = 1;                       // game speed
	double accumulator_ = 0;                    // scaled seconds not yet stepped by physics
	std::unique_ptr<TemplateSource> templates_; // the content's templates, for scenes to copy
	SceneHost host_;                            // what scenes reach of this engine
	std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>>
	    services_;                           // engine-wide systems, freed after the scene
	std::unique_ptr<Scene> scene_;           // the active scene
	std::shared_ptr<LoadState> pending_;     // a requested load
	bool pendingAsync_ = false;              // pending_ waits for the next frame's end
	std::uint32_t sceneSerial_ = 0;          // last issued scene serial
	int loadsCompleted_ = 0;                 // completed scene loads
	bool quitRequested_ = false;             // the exit button was pressed
	std::vector<PointerEvent> pointerQueue_; // events for this frame's routing
	struct Press {
		int finger = 0;  // which finger
		ObjectId button; // the button it went down on, or null
		ObjectId world;  // the world object it tapped, or null
	};
	std::vector<Press> presses_; // fingers that are down
};

template <class T>
T &Engine::service()
{
	if(T *s = findService<T>())
		return *s;
	services_.emplace_back(typeid(T), std::make_unique<T>(*this));
	return static_cast<T &>(*services_.back().second);
}

template <class T>
T *Engine::findService() const
{
	for(const auto &[type, s] : services_)
		if(type == typeid(T))
			return static_cast<T *>(s.get());
	return nullptr;
}

} // namespace engine
