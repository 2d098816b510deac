// The front end's report that the app went to the background or came back: every enabled
// behaviour of an active object hears it, in scene order.
#pragma once

namespace bl {

void sendApplicationPause(bool paused);

}  // namespace bl
