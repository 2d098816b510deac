/*
 * Turns the reason a store is not saving into the line the player reads: one at construction if
 * the store cannot save, later ones through the save status listener. That listener holds a
 * reference to the notice, so the notice must outlive this object.
 */
#include "app/save_notice.h"

#include "runtime/store/save_status.h"

namespace bl {

const char* openingNotice(SqliteSettingsStore::NotSaving why) {
    switch (why) {
        case SqliteSettingsStore::NotSaving::No:
            return nullptr;
        case SqliteSettingsStore::NotSaving::ReadOnly:
            return kReadOnlyNotice;
        case SqliteSettingsStore::NotSaving::DiskFull:
            return kDiskFullNotice;
        case SqliteSettingsStore::NotSaving::CannotWrite:
            return kCannotWriteNotice;
        case SqliteSettingsStore::NotSaving::Unreadable:
            return kUnreadableNotice;
        case SqliteSettingsStore::NotSaving::HeldByAnotherCopy:
            return kHeldElsewhereNotice;
    }
    // Reached only by a value outside the cases above. With no default label, compilers can warn
    // about a reason left without a case.
    return nullptr;
}

SaveNotices::SaveNotices(const SqliteSettingsStore& store, ScreenNotice& notice) {
    if (const char* line = openingNotice(store.notSaving())) notice.show(line, kSaveNoticeFrames);
    setSaveStatusListener([&notice](SaveStatus status) {
        notice.show(status == SaveStatus::Stopped ? kSavingStoppedNotice : kSavingResumedNotice,
                    kSaveNoticeFrames);
    });
}

SaveNotices::~SaveNotices() {
    // Must run before the notice dies, or a later status change would call through a dangling
    // reference.
    setSaveStatusListener({});
}

}  // namespace bl
