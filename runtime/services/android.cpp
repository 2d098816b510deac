// The Android bridge's facade over its installed backend.
#include "platform/android.h"

#include <utility>

namespace bl {

namespace {
// Not owned; it must outlive its installation. While null, calls do nothing and queries return
// false.
AndroidBackend* g_android = nullptr;
}

void Android::install(AndroidBackend* backend) {
    g_android = backend;
}
AndroidBackend* Android::installed() {
    return g_android;
}
bool Android::HasCurrentActivity() {
    return g_android && g_android->hasCurrentActivity();
}
void Android::RunOnUiThread(std::function<void()> task) {
    // Without a backend the task is discarded, not run on the calling thread, so essential work
    // must not depend on it.
    if (g_android) g_android->runOnUiThread(std::move(task));
}
void Android::ShowToast(std::string_view message, ToastLength length) {
    if (g_android) g_android->showToast(message, length);
}
void Android::ShareText(std::string_view text) {
    if (g_android) g_android->shareText(text);
}

}  // namespace bl
