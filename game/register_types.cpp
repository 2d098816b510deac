#include "game/register_types.h"

#include "game/audio/sound_manager.h"
#include "game/frontend/loading_fill.h"
#include "game/frontend/ui_animators.h"
#include "game/level/play_area.h"

namespace bl {

void registerGameTypes() {
    registerType<Sound_Manager>("Sound_Manager");
    registerType<playArea>("playArea");
    registerType<Loading_Fill>("Loading_Fill");
    registerType<GIF_Anim>("GIF_Anim");
    registerType<Image_Open_Close>("Image_Open_Close");
    registerType<Timer>("Timer");
}

}  // namespace bl
