#include "platform/sdl/desktop.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/settings.h"
#include "engine/ui/ui.h"
#include "platform/sdl/atlas.h"
#include "platform/sdl/draw.h"
#include "platform/sdl/openal_audio.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

namespace {

constexpr float kStickDeadZone = 0.2f; // stick travel below this reads as centred, fraction of full

bool videoFromProbe = false; // displayAvailable left SDL's video started for the next window

// The sound device with the settings' volumes on top: loops count as music, one-shots as effects.
class VolumeAudio final : public engine::AudioBackend {
public:
	explicit VolumeAudio(std::unique_ptr<engine::AudioBackend> device) : device_(std::move(device)) {}

	void apply(const engine::PlayerSettings &s)
	{
		music_ = s.musicVolume;
		effects_ = s.effectsVolume;
		std::erase_if(voices_, [&](const auto &v) { return !device_->isPlaying(v.first); });
		for(const auto &[voice, asked] : voices_)
			device_->setVolume(voice, asked.volume * gain(asked.loop));
	}

	engine::ClipId clip(std::string_view name) override { return device_->clip(name); }
	engine::VoiceId play(engine::ClipId clip, float volume, float pitch, bool loop) override
	{
		if(voices_.size() > 256)
			std::erase_if(voices_, [&](const auto &v) { return !device_->isPlaying(v.first); });
		const engine::VoiceId v = device_->play(clip, volume * gain(loop), pitch, loop);
		if(v != engine::kNoVoice)
			voices_[v] = {volume, loop};
		return v;
	}
	void stop(engine::VoiceId voice) override
	{
		voices_.erase(voice);
		device_->stop(voice);
	}
	void setPitch(engine::VoiceId voice, float pitch) override { device_->setPitch(voice, pitch); }
	void setVolume(engine::VoiceId voice, float volume) override
	{
		auto it = voices_.find(voice);
		if(it == voices_.end())
			return;
		it->second.volume = volume;
		device_->setVolume(voice, volume * gain(it->second.loop));
	}
	bool isPlaying(engine::VoiceId voice) const override { return device_->isPlaying(voice); }

private:
	struct Asked {
		float volume = 1;  // what the game asked for, 0..1
		bool loop = false; // music (loops) or an effect
	};
	float gain(bool loop) const { return loop ? music_ : effects_; }

	std::unique_ptr<engine::AudioBackend> device_; // the real device
	std::map<engine::VoiceId, Asked> voices_;      // voices that may still sound
	float music_ = 1;                              // the settings' music volume
	float effects_ = 1;                            // the settings' effects volume
};

// Key names the game's components read.
const char *keyName(SDL_Scancode code)
{
	switch(code) {
	case SDL_SCANCODE_W:
		return "w";
	case SDL_SCANCODE_A:
		return "a";
	case SDL_SCANCODE_S:
		return "s";
	case SDL_SCANCODE_D:
		return "d";
	case SDL_SCANCODE_UP:
		return "up";
	case SDL_SCANCODE_DOWN:
		return "down";
	case SDL_SCANCODE_LEFT:
		return "left";
	case SDL_SCANCODE_RIGHT:
		return "right";
	case SDL_SCANCODE_SPACE:
		return "space";
	case SDL_SCANCODE_E:
		return "e";
	case SDL_SCANCODE_G:
		return "g";
	case SDL_SCANCODE_H:
		return "h";
	case SDL_SCANCODE_I:
		return "i";
	case SDL_SCANCODE_J:
		return "j";
	case SDL_SCANCODE_K:
		return "k";
	case SDL_SCANCODE_RETURN:
	case SDL_SCANCODE_KP_ENTER:
		return "return";
	case SDL_SCANCODE_TAB:
		return "tab";
	case SDL_SCANCODE_ESCAPE:
		return "escape";
	case SDL_SCANCODE_AC_BACK: // a phone's back button
		return "acback";
	case SDL_SCANCODE_BACKSPACE:
		return "backspace";
	case SDL_SCANCODE_1:
		return "1";
	case SDL_SCANCODE_2:
		return "2";
	case SDL_SCANCODE_3:
		return "3";
	case SDL_SCANCODE_4:
		return "4";
	case SDL_SCANCODE_5:
		return "5";
	case SDL_SCANCODE_6:
		return "6";
	case SDL_SCANCODE_7:
		return "7";
	case SDL_SCANCODE_8:
		return "8";
	case SDL_SCANCODE_9:
		return "9";
	case SDL_SCANCODE_0:
		return "0";
	default:
		return nullptr;
	}
}

const char *buttonName(Uint8 button)
{
	switch(button) {
	case SDL_CONTROLLER_BUTTON_A:
		return "a";
	case SDL_CONTROLLER_BUTTON_B:
		return "b";
	case SDL_CONTROLLER_BUTTON_X:
		return "x";
	case SDL_CONTROLLER_BUTTON_Y:
		return "y";
	case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
		return "lb";
	case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
		return "rb";
	case SDL_CONTROLLER_BUTTON_START:
		return "start";
	case SDL_CONTROLLER_BUTTON_BACK:
		return "back";
	case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
		return "dpleft";
	case SDL_CONTROLLER_BUTTON_DPAD_UP:
		return "dpup";
	case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
		return "dpright";
	case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
		return "dpdown";
	default:
		return nullptr;
	}
}

float stickAxis(Sint16 raw)
{
	const float v = std::clamp(raw / 32767.0f, -1.0f, 1.0f);
	return std::fabs(v) < kStickDeadZone ? 0.0f : v;
}

std::string lower(std::string_view s)
{
	std::string out(s);
	for(char &c : out)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return out;
}

// What the event filter needs; it may run while the loop is blocked (a window being moved).
struct FilterState {
	const std::function<void()> *flush = nullptr; // writes the save with a full sync
};

int eventFilter(void *data, SDL_Event *e)
{
	const auto *state = static_cast<const FilterState *>(data);
	// A browser page being hidden is often the last moment it runs: it is written at once, not next frame.
	const bool leaving = e->type == SDL_APP_WILLENTERBACKGROUND || e->type == SDL_APP_DIDENTERBACKGROUND ||
	                     e->type == SDL_APP_TERMINATING ||
	                     (e->type == SDL_WINDOWEVENT && (e->window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
	                                                     e->window.event == SDL_WINDOWEVENT_HIDDEN));
	if(leaving && state->flush && *state->flush)
		(*state->flush)();
	return 1;
}

class Desktop {
public:
	explicit Desktop(DesktopRun run) : run_(std::move(run)), engine_(*run_.engine) {}
	~Desktop();
	// Opens the window and the sound device; false (logged) when there is none.
	bool open();
	// One frame: events, settings, the engine's frame, drawing. False once the game should end.
	bool step();
	// Without vsync, waits out what is left of the frame rate's frame (the desktop only).
	void pace();
	// Shows the lines of beforeClose, if any, while the window is still open.
	void tellBeforeClosing();
	DesktopRun &runData() { return run_; }

private:
	void apply(const engine::PlayerSettings &s);
	void handle(const SDL_Event &e);
	// Hands one input on: to the engine at once, or to the wait for the gate.
	void send(PlayerInput input);
	void pointer(engine::PointerEvent::Kind kind, int finger, float x, float y);
	// A key or button going down or up, kept in `held` and handed on.
	void press(std::vector<std::string> &held, PlayerInput::Kind kind, const std::string &name);
	void key(const char *name, bool down);
	void button(const char *name, bool down);
	// Lets go of every gamepad button and centres the stick.
	void releasePad();
	void releaseAll();
	// Where the engine's screen is drawn in the window's pixels (all of it unless the screen is fixed).
	SDL_FRect view() const;
	// A point in the window's pixels as a point on the engine's screen.
	engine::Vec2 toScreen(float x, float y) const;
	void drawFrame(double fps);
	// The save's warning lines over the frame, when there are any.
	void drawStatus(engine::Vec2 out);
	engine::Vec2 outputSize() const;

	DesktopRun run_;                   // what to run
	engine::Engine &engine_;           // the game's engine
	SDL_Window *window_ = nullptr;     // the window
	SDL_Renderer *renderer_ = nullptr; // its renderer
	bool vsync_ = false;               // presenting waits for the screen
	std::unique_ptr<Drawer> drawer_;   // draws the scene
	SDL_Texture *scaled_ = nullptr;    // the lower-resolution frame of a render scale below 1
	int scaledW_ = 0, scaledH_ = 0;    // its size, pixels
	VolumeAudio *audio_ = nullptr;     // the sound device given to the engine, or nullptr
	engine::PlayerSettings applied_;   // settings as last applied
	bool appliedOnce_ = false;         // settings were applied at least once
	bool focused_ = true;              // the window has the keyboard focus
	bool quit_ = false;                // the window was closed
	bool mouseDown_ = false;           // the left button is down (finger 0)
	std::map<SDL_FingerID, int>
	    fingers_;                      // touch fingers down, by SDL id -> engine finger (1.., 0 is the mouse)
	std::vector<std::string> keys_;    // key names held
	std::vector<std::string> buttons_; // gamepad button names held
	engine::Vec2 stick_;               // the gamepad stick as last handed on
	std::deque<PlayerInput> waiting_;  // input the gate has not taken yet
	std::map<SDL_JoystickID, SDL_GameController *> pads_; // open game controllers
	bool menuShown_ = false;                              // the start menu line was printed
	bool decodingAhead_ = false;                          // the sheets the first screen left are decoding
	bool takingDecoded_ = true;                           // some of them are not textures yet
	FilterState filter_;                                  // the event filter's data
	double ticks_ = 1;                                    // performance counter ticks per second
	Uint64 last_ = 0;                                     // counter at the previous frame's start
	Uint64 frameStart_ = 0;                               // counter at this frame's start
	double fps_ = 0, fpsTime_ = 0;                        // frames per second shown; seconds counted
	int fpsFrames_ = 0;                                   // frames counted in fpsTime_
	bool wasRunning_ = true;                              // the previous frame ran the engine
};

Desktop::~Desktop()
{
	SDL_SetEventFilter(nullptr, nullptr);
	drawer_.reset();
	for(auto &[id, pad] : pads_)
		SDL_GameControllerClose(pad);
	if(scaled_)
		SDL_DestroyTexture(scaled_);
	if(renderer_)
		SDL_DestroyRenderer(renderer_);
	if(window_)
		SDL_DestroyWindow(window_);
	SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

bool Desktop::open()
{
	// The video the display probe kept is taken over: this window's close ends it.
	const Uint32 start = videoFromProbe ? SDL_INIT_GAMECONTROLLER : SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
	videoFromProbe = false;
	if(SDL_InitSubSystem(start) != 0) {
		engine::log::error(std::string("the window cannot open: ") + SDL_GetError());
		return false;
	}
	ticks_ = static_cast<double>(SDL_GetPerformanceFrequency());
	last_ = frameStart_ = SDL_GetPerformanceCounter();
#ifdef __GLIBC__
	// Large blocks (decoded sheets and the like) go straight back to the system when freed. Left to
	// itself glibc raises this threshold after the first big free and keeps the later ones in its heap.
	mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
	// The sound device opens on a thread of its own while the window and its renderer are made (the
	// browser's has no threads: it opens when it is asked for below).
	auto openSound = [&content = engine_.content()] { return makeDesktopAudio(content); };
	std::future<std::unique_ptr<engine::AudioBackend>> sound;
#ifndef __EMSCRIPTEN__
	try {
		sound = std::async(std::launch::async, openSound);
	} catch(const std::system_error &) {
	}
#endif
	if(!sound.valid())
		sound = std::async(std::launch::deferred, openSound);
	// The start screen's sheets decode meanwhile too; the rest would take the processor from the window.
	AtlasDecoding early(engine_.content().root(),
	                    spritesNamedBy(engine_.content(), engine_.content().startScene()));
	SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
#ifdef __EMSCRIPTEN__
	// The canvas fills the page (its CSS says so) at the screen's own pixel density; a page may go
	// fullscreen only when the player asks.
	Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#else
	const engine::PlayerSettings &s = run_.settings->settings();
	Uint32 flags = SDL_WINDOW_RESIZABLE | (s.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
#endif
	window_ = SDL_CreateWindow("Sunfield", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, run_.width,
	                           run_.height, flags);
	if(!window_) {
		engine::log::error(std::string("the window cannot open: ") + SDL_GetError());
		return false;
	}
	SDL_SetWindowMinimumSize(window_, 320, 180);
	renderer_ = SDL_CreateRenderer(
	    window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
	if(!renderer_)
		renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
	if(!renderer_) {
		engine::log::error(std::string("no renderer for the window: ") + SDL_GetError());
		return false;
	}
	SDL_RendererInfo info;
	if(SDL_GetRendererInfo(renderer_, &info) == 0) {
		vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
		engine::log::info(std::string("drawing with the ") + info.name + " renderer" +
		                  (vsync_ ? ", vsync" : ""));
	}
	drawer_ = std::make_unique<Drawer>(renderer_, engine_.content().root(), nullptr, &early);
	if(auto device = sound.get()) {
		auto volumes = std::make_unique<VolumeAudio>(std::move(device));
		audio_ = volumes.get();
		engine_.setAudio(std::move(volumes));
	}
	filter_.flush = &run_.flush;
	SDL_SetEventFilter(eventFilter, &filter_);
	return true;
}

engine::Vec2 Desktop::outputSize() const
{
	int w = 0, h = 0;
	SDL_GetRendererOutputSize(renderer_, &w, &h);
	return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}

void Desktop::apply(const engine::PlayerSettings &s)
{
	if(appliedOnce_ && s == applied_)
		return;
#ifdef __EMSCRIPTEN__
	const bool fullscreenAsked = appliedOnce_ && s.fullscreen != applied_.fullscreen;
#else
	const bool fullscreenAsked = !appliedOnce_ || s.fullscreen != applied_.fullscreen;
#endif
	if(fullscreenAsked)
		SDL_SetWindowFullscreen(window_, s.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
	engine::ui::setScale(s.uiScale);
	engine_.resolutionScale = engine::renderScaleFactor(s.renderScale);
	if(audio_)
		audio_->apply(s);
	applied_ = s;
	appliedOnce_ = true;
}

void Desktop::send(PlayerInput input)
{
	if(run_.gate)
		waiting_.push_back(std::move(input));
	else
		applyInput(engine_, input);
}

void Desktop::pointer(engine::PointerEvent::Kind kind, int finger, float x, float y)
{
	PlayerInput in;
	in.pointer = {kind, finger, toScreen(x, y)};
	send(std::move(in));
}

void Desktop::press(std::vector<std::string> &held, PlayerInput::Kind kind, const std::string &name)
{
	const bool down = kind == PlayerInput::Kind::KeyDown || kind == PlayerInput::Kind::ButtonDown;
	const bool wasHeld = std::find(held.begin(), held.end(), name) != held.end();
	if(down && !wasHeld)
		held.push_back(name);
	else if(!down)
		std::erase(held, name);
	PlayerInput in;
	in.kind = kind;
	in.name = name;
	send(std::move(in));
}

void Desktop::key(const char *name, bool down)
{
	press(keys_, down ? PlayerInput::Kind::KeyDown : PlayerInput::Kind::KeyUp, name);
}

void Desktop::button(const char *name, bool down)
{
	press(buttons_, down ? PlayerInput::Kind::ButtonDown : PlayerInput::Kind::ButtonUp, name);
}

void Desktop::releasePad()
{
	for(const std::string &b : std::vector<std::string>(buttons_))
		button(b.c_str(), false);
	if(stick_ != engine::Vec2{}) {
		stick_ = {};
		PlayerInput in;
		in.kind = PlayerInput::Kind::Stick;
		send(std::move(in));
	}
}

void Desktop::releaseAll()
{
	// Nothing stays held while the window is away: the player cannot lift what they cannot see.
	for(const std::string &k : std::vector<std::string>(keys_))
		key(k.c_str(), false);
	releasePad();
	// Lifted off the screen, so no button takes it as a click.
	auto lift = [&](int finger) {
		PlayerInput in;
		in.pointer = {engine::PointerEvent::Kind::Up, finger, {-1, -1}};
		send(std::move(in));
	};
	if(mouseDown_)
		lift(0);
	mouseDown_ = false;
	for(const auto &[id, finger] : fingers_)
		lift(finger);
	fingers_.clear();
}

SDL_FRect Desktop::view() const
{
	const engine::Vec2 out = outputSize();
	if(!run_.fixedScreen)
		return {0, 0, out.x, out.y};
	const engine::Vec2 screen = engine_.screenSize;
	const float k = std::min(out.x / screen.x, out.y / screen.y);
	const float w = screen.x * k, h = screen.y * k;
	return {(out.x - w) / 2, (out.y - h) / 2, w, h};
}

engine::Vec2 Desktop::toScreen(float x, float y) const
{
	if(!run_.fixedScreen)
		return {x, y};
	const SDL_FRect v = view();
	return {(x - v.x) * engine_.screenSize.x / v.w, (y - v.y) * engine_.screenSize.y / v.h};
}

void Desktop::handle(const SDL_Event &e)
{
	int ww = 1, wh = 1;
	SDL_GetWindowSize(window_, &ww, &wh);
	const engine::Vec2 out = outputSize();
	// Window coordinates to the renderer's pixels (they differ on high-density screens).
	const float kx = out.x / static_cast<float>(std::max(ww, 1)),
	            ky = out.y / static_cast<float>(std::max(wh, 1));
	using Kind = engine::PointerEvent::Kind;
	switch(e.type) {
	case SDL_QUIT:
		quit_ = true;
		break;
	case SDL_WINDOWEVENT:
		if(e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
			focused_ = false;
			releaseAll();
		} else if(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
			focused_ = true;
		}
		break;
	case SDL_MOUSEBUTTONDOWN:
		if(e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
			mouseDown_ = true;
			pointer(Kind::Down, 0, e.button.x * kx, e.button.y * ky);
		}
		break;
	case SDL_MOUSEMOTION:
		if(e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_)
			pointer(Kind::Move, 0, e.motion.x * kx, e.motion.y * ky);
		break;
	case SDL_MOUSEBUTTONUP:
		if(e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
			mouseDown_ = false;
			pointer(Kind::Up, 0, e.button.x * kx, e.button.y * ky);
		}
		break;
	case SDL_MOUSEWHEEL: {
		const float steps =
		    e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
		PlayerInput in;
		in.kind = PlayerInput::Kind::Wheel;
		in.value = {steps, 0};
		send(std::move(in));
		break;
	}
	case SDL_FINGERDOWN: {
		// The lowest number no finger holds, so a long session's touches stay small numbers.
		int finger = 1;
		while(
		    std::any_of(fingers_.begin(), fingers_.end(), [&](const auto &f) { return f.second == finger; }))
			++finger;
		fingers_[e.tfinger.fingerId] = finger;
		pointer(Kind::Down, finger, e.tfinger.x * out.x, e.tfinger.y * out.y);
		break;
	}
	case SDL_FINGERMOTION:
		if(auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end())
			pointer(Kind::Move, it->second, e.tfinger.x * out.x, e.tfinger.y * out.y);
		break;
	case SDL_FINGERUP:
		if(auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
			pointer(Kind::Up, it->second, e.tfinger.x * out.x, e.tfinger.y * out.y);
			fingers_.erase(it);
		}
		break;
	case SDL_KEYDOWN:
		if(e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) {
			engine::PlayerSettings s = run_.settings->settings();
			s.fullscreen = !s.fullscreen;
			run_.settings->change(s);
		} else if(e.key.keysym.scancode == SDL_SCANCODE_F9 && !e.key.repeat && run_.gate) {
			PlayerInput in;
			in.kind = PlayerInput::Kind::Mark;
			send(std::move(in));
		} else if(const char *name = keyName(e.key.keysym.scancode); name && !e.key.repeat) {
			key(name, true);
		}
		break;
	case SDL_KEYUP:
		if(const char *name = keyName(e.key.keysym.scancode))
			key(name, false);
		break;
	case SDL_CONTROLLERDEVICEADDED:
		if(SDL_GameController *pad = SDL_GameControllerOpen(e.cdevice.which))
			pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
		break;
	case SDL_CONTROLLERDEVICEREMOVED:
		if(auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
			SDL_GameControllerClose(it->second);
			pads_.erase(it);
			releasePad();
		}
		break;
	case SDL_CONTROLLERAXISMOTION: {
		engine::Vec2 at = stick_;
		if(e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
			at.x = stickAxis(e.caxis.value);
		else if(e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
			at.y = -stickAxis(e.caxis.value); // SDL's y points down
		if(at != stick_) {
			stick_ = at;
			PlayerInput in;
			in.kind = PlayerInput::Kind::Stick;
			in.value = at;
			send(std::move(in));
		}
		break;
	}
	case SDL_CONTROLLERBUTTONDOWN:
		if(const char *name = buttonName(e.cbutton.button))
			button(name, true);
		break;
	case SDL_CONTROLLERBUTTONUP:
		if(const char *name = buttonName(e.cbutton.button))
			button(name, false);
		break;
	default:
		break;
	}
}

void Desktop::drawStatus(engine::Vec2 out)
{
	if(!run_.statusLines)
		return;
	const std::vector<std::string> lines = run_.statusLines();
	if(lines.empty())
		return;
	// A dark band along the bottom, above everything else, while the save is not being written.
	const int size = std::max(14, static_cast<int>(out.y / 32));
	const float lineHeight = size * 1.3f;
	const SDL_FRect band{0, out.y - lineHeight * lines.size() - 12, out.x, lineHeight * lines.size() + 12};
	SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
	SDL_SetRenderDrawColor(renderer_, 60, 0, 0, 220);
	SDL_RenderFillRectF(renderer_, &band);
	for(std::size_t i = 0; i < lines.size(); ++i)
		drawer_->drawText(lines[i], size, {1, 0.9f, 0.5f, 1}, {12, band.y + 6 + lineHeight * i});
}

void Desktop::drawFrame(double fps)
{
	const engine::Scene *scene = engine_.scene();
	const engine::Vec2 out = outputSize();
	const float scale = std::clamp(engine_.resolutionScale, 0.25f, 1.0f);
	// A fixed screen is drawn at its own size and scaled into the window, bars beside it.
	const SDL_FRect place = view();
	const engine::Vec2 size = run_.fixedScreen ? engine_.screenSize : out;
	if(!scene || run_.fixedScreen) {
		SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
		SDL_RenderClear(renderer_);
	}
	if(scene && (scale < 0.999f || run_.fixedScreen)) {
		// A lower render scale draws a smaller frame and stretches it over its place.
		const int w = std::max(1, static_cast<int>(size.x * scale)),
		          h = std::max(1, static_cast<int>(size.y * scale));
		if(!scaled_ || scaledW_ != w || scaledH_ != h) {
			if(scaled_)
				SDL_DestroyTexture(scaled_);
			scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
			scaledW_ = w, scaledH_ = h;
		}
		if(scaled_ && SDL_SetRenderTarget(renderer_, scaled_) == 0) {
			drawer_->draw(*scene);
			SDL_SetRenderTarget(renderer_, nullptr);
			SDL_RenderCopyF(renderer_, scaled_, nullptr, &place);
		} else {
			drawer_->draw(*scene);
		}
	} else if(scene) {
		drawer_->draw(*scene);
	}
	if(applied_.showFrameRate)
		drawer_->drawText(std::to_string(static_cast<int>(std::lround(fps))) + " fps",
		                  std::max(12, static_cast<int>(out.y / 36)), {1, 1, 0.4f, 1}, {8, 6});
	drawStatus(out);
	SDL_RenderPresent(renderer_);
	if(!menuShown_ && scene && lower(engine_.sceneName()) == lower(engine_.content().startScene())) {
		menuShown_ = true;
		std::fputs("sunfield: start menu shown\n", stdout);
		std::fflush(stdout);
	}
}

bool Desktop::step()
{
	if(quit_)
		return false;
	SDL_Event e;
#ifndef __EMSCRIPTEN__
	if(!focused_ && run_.settings->settings().pauseOnFocusLoss) {
		// Away and paused: sleep until something happens instead of drawing the same frame. (A browser
		// stops calling frames of a hidden page by itself, and must never be kept waiting.)
		if(SDL_WaitEventTimeout(&e, 250))
			handle(e);
	}
#endif
	while(SDL_PollEvent(&e))
		handle(e);
	apply(run_.settings->settings());
	if(!run_.fixedScreen)
		engine_.screenSize = outputSize();

	const Uint64 now = SDL_GetPerformanceCounter();
	frameStart_ = now;
	double dt = static_cast<double>(now - last_) / ticks_;
	last_ = now;
	const bool running = focused_ || !run_.settings->settings().pauseOnFocusLoss;
	if(running && !wasRunning_)
		dt = 1.0 / std::max(1, engine_.targetFrameRate); // back from a pause: no jump in time
	wasRunning_ = running;
	const double step = run_.fixedStep > 0 ? run_.fixedStep : dt;
	if(running) {
		if(run_.gate)
			run_.gate->beforeFrame(waiting_);
		engine_.frame(step);
		if(run_.gate)
			run_.gate->afterFrame();
	}
	if(engine_.quitRequested() || quit_)
		return false;

	fpsTime_ += dt;
	++fpsFrames_;
	if(fpsTime_ >= 0.5) {
		fps_ = fpsFrames_ / fpsTime_;
		fpsTime_ = 0;
		fpsFrames_ = 0;
	}
	drawFrame(fps_);
	if(!decodingAhead_ && engine_.scene()) {
		// The first screen is up: the sheets it did not need decode in the background from here, and each
		// becomes a texture between frames as it is done, so a later scene neither waits for its decoding
		// nor holds the decoded copy beside the texture it makes.
		decodingAhead_ = true;
		drawer_->decodeAhead();
	} else if(decodingAhead_ && takingDecoded_) {
		takingDecoded_ = drawer_->takeDecoded();
	}
	return true;
}

void Desktop::pace()
{
	// Fixed steps are paced to real time even with vsync, so a fast screen does not speed the game up.
	if(run_.fixedStep <= 0 && (vsync_ || engine_.targetFrameRate <= 0))
		return;
	const double frame = run_.fixedStep > 0 ? run_.fixedStep : 1.0 / engine_.targetFrameRate;
	const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) / ticks_;
	if(spent < frame)
		SDL_Delay(static_cast<Uint32>((frame - spent) * 1000));
}

void Desktop::tellBeforeClosing()
{
	if(!run_.beforeClose)
		return;
	std::string text;
	for(const std::string &line : run_.beforeClose())
		text += (text.empty() ? "" : "\n") + line;
	if(!text.empty() &&
	   SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Sunfield", text.c_str(), window_) != 0)
		engine::log::error("the warning about unsaved changes could not be shown: " +
		                   std::string(SDL_GetError()));
}

// Closes the window, then the game, then frees what the run lived in, in that order.
void endRun(std::unique_ptr<Desktop> desktop)
{
	std::function<void()> onEnd = std::move(desktop->runData().onEnd);
	std::shared_ptr<void> owner = std::move(desktop->runData().owner);
	desktop->tellBeforeClosing();
	desktop.reset();
	if(onEnd)
		onEnd();
	owner.reset();
}

#ifdef __EMSCRIPTEN__
// The browser's frame callback.
void browserFrame(void *data)
{
	auto *desktop = static_cast<Desktop *>(data);
	if(desktop->step())
		return;
	emscripten_cancel_main_loop();
	endRun(std::unique_ptr<Desktop>(desktop));
}
#endif

} // namespace

void applyInput(engine::Engine &engine, const PlayerInput &input)
{
	engine::Input &in = engine.input;
	switch(input.kind) {
	case PlayerInput::Kind::Pointer:
		engine.queuePointer(input.pointer);
		break;
	case PlayerInput::Kind::KeyDown:
		in.keyDown(input.name);
		break;
	case PlayerInput::Kind::KeyUp:
		in.keyUp(input.name);
		break;
	case PlayerInput::Kind::ButtonDown:
		in.buttonDown(input.name);
		break;
	case PlayerInput::Kind::ButtonUp:
		in.buttonUp(input.name);
		break;
	case PlayerInput::Kind::Stick:
		in.gamepadStick = input.value;
		break;
	case PlayerInput::Kind::Wheel:
		in.wheel += input.value.x * engine::kWheelPixels;
		break;
	case PlayerInput::Kind::Mark:
		break;
	}
}

bool displayAvailable(std::string &why)
{
#if defined(__linux__)
	// Without a display server to name, probing SDL's drivers only prints their complaints.
	auto set = [](const char *name) {
		const char *v = std::getenv(name);
		return v && *v;
	};
	if(!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
		why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
		return false;
	}
#endif
	if(SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
		why = SDL_GetError();
		return false;
	}
	const char *driver = SDL_GetCurrentVideoDriver();
	const bool real = driver && std::string(driver) != "dummy" && std::string(driver) != "offscreen";
	if(!real) {
		why = std::string("the only video driver is \"") + (driver ? driver : "none") + "\"";
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
	} else if(!videoFromProbe) {
		// Kept for the window that usually follows: starting SDL's video again costs as much again.
		videoFromProbe = true;
	} else {
		SDL_QuitSubSystem(SDL_INIT_VIDEO); // one kept already
	}
	return real;
}

int runDesktop(DesktopRun run)
{
	if(!run.engine || !run.settings) {
		engine::log::error("the desktop needs an engine and settings");
		return 1;
	}
	auto desktop = std::make_unique<Desktop>(std::move(run));
	if(!desktop->open()) {
		endRun(std::move(desktop));
		return 1;
	}
#ifdef __EMSCRIPTEN__
	// The page calls a frame at each repaint from now on; this call unwinds the stack and never returns.
	emscripten_set_main_loop_arg(browserFrame, desktop.release(), 0, 1);
	return 0;
#else
	while(desktop->step())
		desktop->pace();
	endRun(std::move(desktop));
	return 0;
#endif
}

} // namespace platform
