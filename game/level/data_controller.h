// Saves and loads the player's record as one checked binary file in the data folder. A
// missing file is answered with a fresh all-zero record on disk; a damaged or foreign one is
// answered with nothing, never with made-up numbers.
#pragma once

#include <optional>
#include <string>

#include "game/level/data.h"

namespace bl {

class DataController {
  public:
    // In Application::persistentDataPath() (data_controller_app.cpp).
    static bool SaveData(const Data& data);
    static std::optional<Data> LoadData();

    // In `folder`. SaveData creates or replaces the file whole; false when it could not.
    static bool SaveData(const Data& data, const std::string& folder);
    // The stored record. When the file does not exist, writes a new all-zero record first
    // and returns nothing; when it holds anything but a record, returns nothing.
    static std::optional<Data> LoadData(const std::string& folder);

    static std::string dataFilePath(const std::string& folder);
};

}  // namespace bl
