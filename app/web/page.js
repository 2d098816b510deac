// The page's side of the browser build, run inside the module before the game starts: the
// store's folder in IndexedDB, one writer per origin, the loading bar, sound that waits for the
// first tap, and the lines the player reads. The game calls back through Module.brainlane*.
/* global Module, FS, IDBFS, addRunDependency, removeRunDependency */

(function () {
  var messages = document.getElementById("messages");
  var bar = document.getElementById("loading-bar");
  var loading = document.getElementById("loading");

  Module["brainlaneMessage"] = function (line) {
    console.warn("brainlane: " + line);
    if (!messages) return;
    var p = document.createElement("p");
    p.textContent = line;
    messages.appendChild(p);
    messages.hidden = false;
  };

  Module["print"] = function (line) { console.log(line); };
  Module["printErr"] = function (line) {
    console.error(line);
    // The front end's own notices (a store kept aside, a newer version's store) are the player's.
    if (line.indexOf("brainlane: ") === 0) Module["brainlaneMessage"](line.slice(11));
  };

  // "Downloading data... (3/10)" while the packed assets arrive.
  Module["setStatus"] = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
    if (m && bar) bar.style.width = Math.round(100 * Number(m[1]) / Math.max(1, Number(m[2]))) + "%";
  };
  Module["brainlaneReady"] = function () {
    if (loading) loading.hidden = true;
    console.log("brainlane: first picture after " + Math.round(performance.now()) + " ms");
  };

  // Browsers keep sound off until the player touches the page: resume it on the first tap,
  // and keep it off while the tab is hidden.
  var muted = false;
  function audioContext() { return Module["SDL2"] && Module["SDL2"].audioContext; }
  function unlockAudio() {
    var ctx = audioContext();
    if (ctx && ctx.state === "suspended" && !muted) ctx.resume();
  }
  ["pointerdown", "touchend", "keydown"].forEach(function (type) {
    window.addEventListener(type, unlockAudio, { capture: true });
  });
  Module["brainlaneMute"] = function (on) {
    muted = on;
    var ctx = audioContext();
    if (!ctx) return;
    if (on && ctx.state === "running") ctx.suspend();
    else if (!on) unlockAudio();
  };

  // One writer per origin: the tab that gets the lock saves; another plays on a copy.
  Module["brainlaneWriter"] = false;
  var flushing = false, again = false, reported = false;
  // True while a copy to IndexedDB is running or waiting (tests wait for it before closing).
  Module["brainlaneSaving"] = function () { return flushing || again; };
  Module["brainlaneFlush"] = function () {
    if (!Module["brainlaneWriter"]) return;
    if (flushing) { again = true; return; }
    flushing = true;
    FS.syncfs(false, function (err) {
      flushing = false;
      if (err && !reported) {
        reported = true;
        var full = err && (err.name === "QuotaExceededError" || /quota/i.test(String(err.message || err)));
        Module["brainlaneMessage"](full
          ? "Progress cannot be saved: the browser's storage for this site is full."
          : "Progress cannot be saved: the browser refused to store it (" + (err.message || err) + ").");
      }
      if (again) { again = false; Module["brainlaneFlush"](); }
    });
  };

  Module["preRun"] = Module["preRun"] || [];
  Module["preRun"].push(function () {
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    addRunDependency("brainlane-store");
    function load() {
      FS.syncfs(true, function (err) {
        if (err) {
          Module["brainlaneWriter"] = false;
          Module["brainlaneMessage"]("Saved progress cannot be read here (" + (err.message || err) +
            "): the game plays without saving.");
        }
        removeRunDependency("brainlane-store");
      });
    }
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request("brainlane-store", { ifAvailable: true }, function (lock) {
        Module["brainlaneWriter"] = !!lock;
        if (!lock) Module["brainlaneMessage"]("The game is open in another tab: this one plays without saving.");
        load();
        // Held for the life of the tab.
        if (lock) return new Promise(function () {});
        return undefined;
      });
    } else {
      Module["brainlaneWriter"] = true;
      load();
    }
  });
})();
