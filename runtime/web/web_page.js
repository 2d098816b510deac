// The C side of runtime/web/web_page.h, as an Emscripten JS library: each call hands over to the
// page's own functions (app/web/page.js). SDL's inline audio script needs two library functions
// that nothing else pulls in; they hang on brainlane_page_query, which every page calls.
mergeInto(LibraryManager.library, {
  brainlane_page_query__deps: ["$autoResumeAudioContext", "$dynCall"],
  brainlane_page_query: function () { return allocateUTF8(location.search || ""); },
  brainlane_store_writer: function () { return Module["brainlaneWriter"] ? 1 : 0; },
  brainlane_show_message: function (line) { Module["brainlaneMessage"](UTF8ToString(line)); },
  brainlane_flush_store: function () { Module["brainlaneFlush"](); },
  brainlane_page_ready: function () { Module["brainlaneReady"](); },
  brainlane_mute_audio: function (muted) { Module["brainlaneMute"](muted !== 0); },
});
