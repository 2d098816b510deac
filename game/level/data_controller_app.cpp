// The DataController entry points that find the data folder through Application. Kept apart
// from data_controller.cpp so that file links without the Application backend (its tests do).
#include "game/level/data_controller.h"
#include "platform/app.h"

namespace bl {

bool DataController::SaveData(const Data& data) {
    return SaveData(data, Application::persistentDataPath());
}

std::optional<Data> DataController::LoadData() {
    return LoadData(Application::persistentDataPath());
}

}  // namespace bl
