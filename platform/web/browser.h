#pragma once
// What differs when the game runs in a browser page: the player's files are a copy of the page's storage
// (IndexedDB, loaded before the game starts) that must be copied back after each change, and the game
// cannot close its own page. On the desktop these do nothing.

namespace platform {

// Copies the player's files back to the browser's storage now (a call during a copy runs once more after
// it, so the last change always lands).
void storageChanged();

// Whether the game may close itself; a browser page cannot, so it shows no exit button.
bool canQuit();

} // namespace platform
