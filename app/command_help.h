// The closing part of every `--help`: what the exit codes mean, where assets and the store are
// looked for, and an example, for the command and each subcommand. Options list themselves.
#pragma once

namespace CLI {
class App;
}

namespace bl {

// Sets the footers of `app` and of its subcommands (sim, replay, play, prefs list/get/set,
// check).
void describeCommands(CLI::App& app);

}  // namespace bl
