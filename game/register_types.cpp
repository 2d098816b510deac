/*
 * Fills the scene type registry with the game's behaviours in one call. Audio, level and frontend
 * types and six of the obstacle types are registered directly, which is why their own headers are
 * included above. The remaining areas are each reached through one registrar function, so a change
 * to their lists is made there and not here.
 */
#include "game/register_types.h"

#include "game/ads/register_ads.h"
#include "game/arithmetic/register_gates.h"
#include "game/arithmetic/register_questions.h"
#include "game/audio/click_sound.h"
#include "game/audio/sound_manager.h"
#include "game/decor/register_decor.h"
#include "game/frontend/captions.h"
#include "game/frontend/feedback.h"
#include "game/frontend/fill_circle.h"
#include "game/frontend/loading_fill.h"
#include "game/frontend/ui_animators.h"
#include "game/home/register_home.h"
#include "game/level/play_area.h"
#include "game/obstacles/arrow_offset.h"
#include "game/obstacles/obstacle.h"
#include "game/obstacles/obstacle_system.h"
#include "game/obstacles/register_obstacles.h"
#include "game/race/register_race.h"
#include "game/route/register_route.h"
#include "game/runner/register_runner.h"
#include "game/shooting/register_shooting.h"
#include "game/shop/register_shop.h"
#include "game/track/register_track.h"

namespace bl {

// The string is written out separately from the template argument, so renaming a class leaves its
// registered name as it was, and the compiler does not notice when the two differ. Spellings such
// as "playArea" and "ArrowOffSet" therefore have to be kept letter for letter.
void registerGameTypes() {
    registerType<Sound_Manager>("Sound_Manager");
    registerType<Click_Sound>("Click_Sound");
    registerType<playArea>("playArea");
    registerType<Loading_Fill>("Loading_Fill");
    registerType<Fill_Circle>("Fill_Circle");
    registerType<GIF_Anim>("GIF_Anim");
    registerType<Image_Open_Close>("Image_Open_Close");
    registerType<Timer>("Timer");
    registerType<Number_Caption>("Number_Caption");
    registerType<Fail_Reason_Caption>("Fail_Reason_Caption");
    registerType<Brain_Change_Feedback>("Brain_Change_Feedback");
    registerType<Finish_Banner>("Finish_Banner");
    registerType<Hide_After_Finish>("Hide_After_Finish");
    registerType<Runner_Colour_Bar>("Runner_Colour_Bar");
    registerType<Diamond_Count_Label>("Diamond_Count_Label");
    // Obstacle types are split between these six lines and registerObstaclesTypes below; look in
    // both before adding one.
    registerType<ObstacleSystem>("ObstacleSystem");
    registerType<Obstacle>("Obstacle");
    registerType<TwoStateObstacle>("TwoStateObstacle");
    registerType<GlassObstacle>("GlassObstacle");
    registerType<BallTank>("BallTank");
    registerType<ArrowOffSet>("ArrowOffSet");
    registerObstaclesTypes();
    registerRaceTypes();
    registerRunnerTypes();
    registerShootingTypes();
    registerGatesTypes();
    registerQuestionsTypes();
    registerAdsTypes();
    registerHomeTypes();
    registerShopTypes();
    registerRouteTypes();
    registerDecorTypes();
    registerTrackTypes();
}

}  // namespace bl
