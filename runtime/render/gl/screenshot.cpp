/*
 * Reads the GL framebuffer back and saves it as a PNG. writeScreenshot checks the size, reads the
 * pixels, encodes them into a string and passes that to writeFileSafely; a failure before that
 * last call sets `error` and leaves the path untouched. The GL context must be current on the
 * calling thread.
 */
#include "runtime/render/gl/screenshot.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <new>
#include <string>

#include "runtime/store/safe_write.h"

namespace bl {

std::string pictureSizeFault(int width, int height, const char* what) {
    // Widened before multiplying: 65536x65536 is 4294967296 pixels, which would overflow an int.
    const long long pixels = static_cast<long long>(width) * height;
    if (pixels <= kMaxPicturePixels) return {};
    return "a " + std::string(what) + " of " + std::to_string(pixels) + " pixels, more than the " +
           std::to_string(kMaxPicturePixels) + " (8192x8192) a " + what + " may have";
}

std::vector<std::uint8_t> readPixels(int width, int height) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) *
                                 static_cast<std::size_t>(height) * 4);
    // Rows are packed without padding, as the buffer size assumes; an alignment of 8 would stretch
    // a 3-pixel row from 12 bytes to 16 and overrun it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

bool writeScreenshot(const std::string& path, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = path + ": nothing drawn to write";
        return false;
    }
    // Runs after the sign check, since two negative sides would multiply to a plausible positive
    // count.
    if (std::string fault = pictureSizeFault(width, height, "screenshot"); !fault.empty()) {
        error = path + ": " + fault;
        return false;
    }
    std::vector<std::uint8_t> px;
    try {
        px = readPixels(width, height);
    } catch (const std::bad_alloc&) {
        error = path + ": a " + std::to_string(width) + "x" + std::to_string(height) +
                " screenshot does not fit in memory";
        return false;
    }
    // Encoded in memory first, so the file is written whole through a temporary or not at all.
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    // GL's first row is the bottom one; a PNG starts at the top.
    stbi_flip_vertically_on_write(1);
    int ok = 0;
    try {
        ok = stbi_write_png_to_func(append, &png, width, height, 4, px.data(), width * 4);
    } catch (const std::bad_alloc&) {
        ok = 0;
    }
    // The flip flag is global to stb, so it is reset on the failure path too, or later PNG writes
    // would come out upside down.
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        error = path + ": cannot encode the screenshot";
        return false;
    }
    return writeFileSafely(path, png, error);
}

}  // namespace bl
