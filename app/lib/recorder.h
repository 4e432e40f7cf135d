#pragma once
// The session recorder: a game played in the window written down, frame by frame, as a scenario that the
// runner replays to the same scenes, random draws and saved store.

#include "engine/core/math.h"
#include "platform/sdl/desktop.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace engine {
class ComponentRegistry;
class Engine;
} // namespace engine

namespace app {

class Recorder final : public platform::InputGate {
public:
	// Opens `file` for writing, made anew; false with a message when it cannot be written.
	bool open(const std::filesystem::path &file, std::string &error);
	// The session is not played after all: the file made by `open` is removed.
	void abandon();
	// The recording's path.
	const std::filesystem::path &file() const { return file_; }
	// Writes the head: the seed and the save it starts from, copied beside the recording when `save` exists
	// (else the replay starts a new game, as the recorded game did), then `start`. Call it before the game
	// opens the save. False with a message.
	bool begin(std::uint64_t seed, const std::filesystem::path &save, std::string &error);
	// The engine it watches, its start menu asked for and no frame run yet.
	void attach(engine::Engine &engine, const engine::ComponentRegistry &registry);

	// Hands the engine this frame's input: any keys, buttons and wheel steps, and at most one pointer line's
	// worth (a press, a move, a lift, or a tap of one widget); the rest waits for the next frames.
	void beforeFrame(std::deque<platform::PlayerInput> &waiting) override;
	void afterFrame() override;
	// The game ended in order: the frames not yet written and the closing lines.
	void end();

	// The copy of the starting save beside a recording: "bug.scn" -> "bug-start.db".
	static std::filesystem::path startSaveOf(const std::filesystem::path &recording);

private:
	void write(const std::string &line);
	void writeFrames();
	// Takes the pointer input at the front of `waiting`, handing it on and making this frame's pointer
	// line, unless it changes nothing.
	void takePointer(std::deque<platform::PlayerInput> &waiting);
	// Writes `tap TARGET` and presses it for a press and a lift (waiting[0] and waiting[up]) that hit
	// one widget, where the runner's tap presses it too; false when the runner could not tap it so.
	bool takeTap(std::deque<platform::PlayerInput> &waiting, std::size_t up);
	void mark();
	void noteScene();

	std::filesystem::path file_;                          // the recording
	std::ofstream out_;                                   // its stream, flushed after each line
	engine::Engine *engine_ = nullptr;                    // the game watched
	const engine::ComponentRegistry *registry_ = nullptr; // its component types, to name tap targets
	int startFrames_ = 0;                                 // frames run by the `start` line so far
	bool startShown_ = false;                             // the start menu opened during `start`
	bool started_ = false;                                // `start` is over: frames are written from now
	int frames_ = 0;                                      // frames run and not yet written
	std::string pointerLine_;                             // this frame's pointer line, which runs it, or ""
	std::string scene_;                                   // the open scene as last written
	int day_ = 0;                                         // the day as last written
	bool dayWritten_ = false;                             // a day was written
	std::map<int, engine::Vec2> fingers_;                 // fingers down, where the last line left them
	int taps_ = 0;                                        // `tap` lines written (the runner's finger numbers)
	int marks_ = 0;                                       // moments the player marked
	bool ended_ = false;                                  // the closing lines were written
};

} // namespace app
