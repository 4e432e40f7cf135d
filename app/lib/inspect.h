#pragma once
// Answers one question about the running game as a line of text, for a test that drives the browser
// build from outside and can see only the canvas (where to touch, which scene is open, what is saved).

#include <string>
#include <string_view>

namespace engine {
class Engine;
} // namespace engine

namespace app {

// "scene": the open scene's name. "size": the screen's width and height in pixels.
// "rect PATH": the middle and size of a UI object on the screen, "X Y W H" in pixels from the top left.
// "active PATH": "true" or "false". "position PATH": its world "X Y". "text PATH": its label's text.
// "int KEY", "float KEY", "string KEY": the saved value. "written": "true" once every change has been
// written to the save file, else "false".
// An object that is not there reads "none"; a question it does not know, "error: " and why.
std::string inspect(engine::Engine &engine, std::string_view question);

// The engine the page's questions go to (the browser build exports them as sunfield_inspect); nullptr
// once it is gone.
void inspectThis(engine::Engine *engine);

} // namespace app
