// Fixed names and numbers the game's scripts share, kept in one place so a file name or a
// limit is never spelled twice.
#pragma once

namespace bl {

struct ConstantValues {
    // The save record's file name inside the persistent data folder.
    static constexpr char DATA_PATH[] = "brainlane_save.dat";
};

}  // namespace bl
