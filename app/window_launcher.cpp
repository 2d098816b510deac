/*
 * Replaces the current process with a separate window program through execv. The path is worked
 * out from this executable's own folder, and a missing path or file is reported before anything is
 * started. Code after execv runs only when the exec failed.
 */
#include "app/window_launcher.h"

#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <system_error>
#include <vector>

#include "app/asset_dir.h"

namespace bl {

std::optional<std::filesystem::path> windowFrontEnd(const char* windowFromExe) {
    const std::optional<std::filesystem::path> exe = thisExecutable();
    if (!exe) return std::nullopt;
    return (exe->parent_path() / windowFromExe).lexically_normal();
}

int startWindowFrontEnd(const char* windowFromExe, char** argv, std::ostream& err) {
    const std::optional<std::filesystem::path> program = windowFrontEnd(windowFromExe);
    if (!program) {
        err << "brainlane play: cannot find the window front end: this executable's own path is "
               "unknown\n";
        return 1;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*program, ec)) {
        err << "brainlane play: the window front end is not installed (no " << program->string()
            << ")\n";
        return 1;
    }
    std::vector<char*> args;
    args.push_back(const_cast<char*>(program->c_str()));
    // The new program gets its own path as argv[0], so copying starts at argv[1] and stops at the
    // null that ends argv.
    for (char** a = argv + 1; *a; ++a) args.push_back(*a);
    args.push_back(nullptr);
    // A successful execv drops this process's stream buffers unwritten, so pending output has to
    // go out first.
    std::cout.flush();
    ::execv(program->c_str(), args.data());
    err << "brainlane play: cannot start the window front end " << program->string() << ": "
        << std::generic_category().message(errno) << '\n';
    return 1;
}

}  // namespace bl
