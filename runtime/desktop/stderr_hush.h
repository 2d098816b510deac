// Keeps the display and sound libraries' own chatter off the terminal while they start: ALSA,
// Wayland and Mesa write straight to the process's standard error, in lines a player cannot
// act on. The front end says what matters in one line of its own instead.
#pragma once

namespace bl {

// While alive, standard error (file descriptor 2) goes to /dev/null; the destructor puts it
// back. Does nothing when `on` is false (--verbose) or when the swap cannot be made.
class StderrHush {
  public:
    explicit StderrHush(bool on);
    ~StderrHush();
    StderrHush(const StderrHush&) = delete;
    StderrHush& operator=(const StderrHush&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace bl
