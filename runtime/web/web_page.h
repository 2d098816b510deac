// What the game asks of the page around it (app/web/page.js): the facts C++ cannot see and the
// few things only the page can do. Browser build only.
#pragma once

#include <string>

namespace bl::web {

// The address's search part ("?autopilot=skilled&..."), empty when there is none.
std::string pageQuery();
// True when this tab holds the origin's store lock; another tab of the game has it otherwise.
bool storeWriter();
// One line the player reads on the page (and the console), e.g. why progress is not saved.
void showMessage(const std::string& line);
// Copies the store's folder to IndexedDB; calls that come while one copy runs are folded into
// one more copy after it, so the last commit always reaches the disk.
void flushStore();
// The first picture is up: the loading bar goes.
void pageReady();
// Keeps sound off while the tab is hidden; lets it play again when shown.
void muteAudio(bool muted);

}  // namespace bl::web
