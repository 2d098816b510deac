/*
 * Points descriptor 2 at /dev/null and keeps a duplicate of the old one in saved_, where -1 means
 * there is nothing to restore.
 */
#include "runtime/desktop/stderr_hush.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace bl {

StderrHush::StderrHush(bool on) {
    if (!on) return;
    std::cerr.flush();
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    saved_ = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
    if (saved_ < 0 || ::dup2(null, 2) < 0) {
        if (saved_ >= 0) ::close(saved_);
        saved_ = -1;
    }
    ::close(null);
}

StderrHush::~StderrHush() {
    if (saved_ < 0) return;
    // Text buffered meanwhile must go out before descriptor 2 is put back, or it would reach the
    // terminal.
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
}

}  // namespace bl
