/*
 * Wraps the page's C functions for the game, turning their C strings and ints into std::string and
 * bool and back.
 */
#include "runtime/web/web_page.h"

#include <cstdlib>

// In web_page.js.
extern "C" {
char* brainlane_page_query();
int brainlane_store_writer();
void brainlane_show_message(const char* line);
void brainlane_flush_store();
void brainlane_page_ready();
void brainlane_mute_audio(int muted);
}

namespace bl::web {

std::string pageQuery() {
    char* text = brainlane_page_query();
    std::string out = text ? text : "";
    // The buffer is this function's to free once copied; free accepts null, so that case needs no
    // branch.
    std::free(text);
    return out;
}

bool storeWriter() {
    return brainlane_store_writer() != 0;
}
void showMessage(const std::string& line) {
    brainlane_show_message(line.c_str());
}
void flushStore() {
    brainlane_flush_store();
}
void pageReady() {
    brainlane_page_ready();
}
void muteAudio(bool muted) {
    brainlane_mute_audio(muted ? 1 : 0);
}

}  // namespace bl::web
