// Saving as the window tells it: one notice when the run starts on a store it cannot write,
// one when saving stops (a full disk), one when it works again. stderr says the same in full;
// the screen gets a short line the player can read at a glance.
#pragma once

#include "runtime/desktop/window_services.h"
#include "runtime/store/sqlite_settings_store.h"

namespace bl {

inline constexpr const char* kSavingStoppedNotice = "PROGRESS IS NOT BEING SAVED";
inline constexpr const char* kSavingResumedNotice = "PROGRESS SAVED AGAIN";
inline constexpr const char* kHeldElsewhereNotice = "ANOTHER COPY IS OPEN: PROGRESS NOT SAVED";
inline constexpr const char* kUnreadableNotice = "SAVED PROGRESS UNREADABLE: NOT SAVING";
inline constexpr const char* kReadOnlyNotice = "SAVED PROGRESS IS READ-ONLY: NOT SAVING";
inline constexpr const char* kDiskFullNotice = "THE DISK IS FULL: PROGRESS NOT SAVED";
inline constexpr const char* kCannotWriteNotice = "PROGRESS CANNOT BE SAVED HERE";

// Twice a toast's time: it may be the one thing telling the player their progress is at risk.
inline constexpr int kSaveNoticeFrames = 2 * ScreenNotice::kFrames;

// The notice for a store that never saves this run; null when it saves.
const char* openingNotice(SqliteSettingsStore::NotSaving why);

// Shows the opening notice at once and the later ones as they happen, for as long as it lives.
// One at a time: it takes over the facade's listener and gives it back empty.
class SaveNotices {
  public:
    SaveNotices(const SqliteSettingsStore& store, ScreenNotice& notice);
    ~SaveNotices();
    SaveNotices(const SaveNotices&) = delete;
    SaveNotices& operator=(const SaveNotices&) = delete;
};

}  // namespace bl
