/*
 * Brings a level scene to its starting state and keeps its meters current. Awake shows an
 * environment early, Start settles the saved level keys, and Level_Data_Reset derives the labels,
 * environment, sky and flying object from those keys, so they must be written before it runs.
 * Update then redraws the brain bar and the bonus labels from plain fields each frame, so changing
 * a field is enough for the screen to follow.
 */
#include "game/level/play_area.h"

#include "game/ads/ads_controller.h"
#include "game/arithmetic/maths_question_manager.h"
#include "game/arithmetic/result_fold.h"
#include "game/common/keys.h"
#include "game/common/spawn.h"
#include "platform/app.h"
#include "platform/core/time.h"
#include "platform/settings.h"

namespace bl {

namespace {
// The brain power that fills the bar: Start's 1.0 shows as one sixth, and 3.0 as half.
constexpr float kBrainBarFull = 6.0f;
// At this rate a full turn of the sky takes 720 seconds of game time.
constexpr float kSkyDegreesPerSecond = 0.5f;
constexpr std::size_t kGatesRoom = 16;  // a level has twelve gates
const std::string kSkyRotation = "_Rotation";

// Null entries are skipped, so a list with unfilled places is fine.
void setAll(const std::vector<Ref<GameObject>>& objects, bool on) {
    for (const auto& o : objects)
        if (o) o->setActive(on);
}

// Sky band by level slot: 1-10, 11-20, 21-30, 31-40, 41 and up.
std::size_t skyIndexFor(int slot) {
    // Tested from the top down, so the first match is the band: 25 fails 41 and 31, passes 21 and
    // gives 2. Zero or a negative slot falls through to 0.
    if (slot >= 41) return 4;
    if (slot >= 31) return 3;
    if (slot >= 21) return 2;
    if (slot >= 11) return 1;
    return 0;
}
}  // namespace

// The environment the level will show is switched on while the scene is built, so what it
// lays out (its track) is there with the rest of the scene from the first frame; Start then
// settles the saved slot and shows it again as it always did.
void playArea::Awake() {
    instance = this;
    preloadTemplates();
    // Room for every gate a level has, so taking one mid-run takes nothing from the heap.
    NUMBER.reserve(kGatesRoom);
    OPERATOR.reserve(kGatesRoom);
    int slot = Settings::GetInt(keys::GAME_LEVEL);
    // Works out the slot that Start will store, without writing it: either key at 0 means slot 1.
    // If the two rules drifted apart, one environment would be switched on here and another by
    // Start.
    if (slot == 0 || Settings::GetInt(keys::GAME_LEVEL_Direct1) == 0) slot = 1;
    const int index = slot - 1;
    if (index >= 0 && index < static_cast<int>(All_Environment_Obj.size()))
        if (const auto& env = All_Environment_Obj[static_cast<std::size_t>(index)])
            env->setActive(true);
}

void playArea::Start() {
    instance = this;
    Application::KeepScreenAwake(true);
    double_reward = false;
    if (Touch_Disable_Obj) Touch_Disable_Obj->setActive(false);
    if (AdsController::instance) AdsController::instance->Show_Banner_ADS();

    if (Settings::GetInt(keys::GAME_LEVEL) == 0) Settings::SetInt(keys::GAME_LEVEL, 1);
    // The shown number is only ever raised here: slot 7 with a shown 3 becomes 7, while a shown 53
    // stays 53.
    if (Settings::GetInt(keys::DISPLAY_LVL_NUMBER) < Settings::GetInt(keys::GAME_LEVEL))
        Settings::SetInt(keys::DISPLAY_LVL_NUMBER, Settings::GetInt(keys::GAME_LEVEL));
    // While this key reads 0, slot and shown number go back to 1 whatever the two steps above
    // settled, so this has to come after them.
    if (Settings::GetInt(keys::GAME_LEVEL_Direct1) == 0) {
        Settings::SetInt(keys::GAME_LEVEL, 1);
        Settings::SetInt(keys::DISPLAY_LVL_NUMBER, 1);
        Settings::SetInt(keys::GAME_LEVEL_Direct1, keys::kOneTimeDone);
    }
    Cur_Brain_Power = 1.0f;
    Time::setTimeScale(1.0f);
    // Reads the slot and the shown number back from Settings, so it must follow the writes above.
    Level_Data_Reset();
    StartSequence(Wait_Win_Couting_Check());
}

// Takes no arguments and keeps no copy of the slot: it reads Settings each time, so it can be
// called again whenever the keys change. Start and RESET_Player both rely on that.
void playArea::Level_Data_Reset() {
    const int slot = Settings::GetInt(keys::GAME_LEVEL);
    // The question manager counts levels from zero, so slot 1 becomes 0.
    if (Maths_Question_Manager::instance) Maths_Question_Manager::instance->Cur_Lvl_NO = slot - 1;

    const std::string label = "L " + std::to_string(Settings::GetInt(keys::DISPLAY_LVL_NUMBER));
    for (Ref<Text>* t : {&Current_LEVEL_TXT_Home_SC, &TEST_LVL_No_TXT, &COMP_DIALOG_LVL_No_TXT,
                         &FAIL_DIALOG_LVL_No_TXT})
        if (*t) (*t)->text = label;

    if (!All_Environment_Obj.empty()) {
        // Everything goes off first, so the environment of an earlier slot cannot stay on beside
        // the new one.
        setAll(All_Environment_Obj, false);
        // A list shorter than the slot needs shows no environment rather than reading past
        // its end.
        const int index = slot - 1;
        if (index >= 0 && index < static_cast<int>(All_Environment_Obj.size()))
            if (const auto& env = All_Environment_Obj[static_cast<std::size_t>(index)])
                env->setActive(true);
    }

    if (!All_SkyBox.empty()) {
        const std::size_t band = skyIndexFor(Settings::GetInt(keys::GAME_LEVEL));
        // With fewer skies than bands, a slot in a band past the end keeps the sky already set.
        if (band < All_SkyBox.size()) RenderSettings::setSkybox(All_SkyBox[band]);
    }

    // The upper bound is exclusive, as showEffect also relies on when it indexes its pool, so r is
    // 0 to 5 and the odd half of the draws shows the object.
    const int r = Random::Range(0, 6);
    if (Flying_Object) Flying_Object->setActive(r % 2 == 1);
}

// Redraws the level from the saved keys at normal speed. Brain power is left as it is, and the
// flying object is drawn by lot again.
void playArea::RESET_Player() {
    Time::setTimeScale(1.0f);
    Level_Data_Reset();
}

void playArea::Check_Swipe_Tutorial() {
    StartSequence(Wait_Swipe_Info_End());
}

Sequence playArea::Wait_Swipe_Info_End() {
    co_await Seconds(3.0f);
    if (Swipe_Tutorial_Obj) Swipe_Tutorial_Obj->setActive(false);
}

void playArea::Play_BTN() {
    StartSequence(Wait_GameStart());
}

Sequence playArea::Wait_GameStart() {
    co_await Seconds(0.5f);
}

// Clears both pools before showing one random entry, so a right and a wrong effect never stand
// together and a repeated pick is switched off and on again. An empty pool or a null pick shows no
// effect, but the fill animation still plays.
void playArea::showEffect(const std::vector<Ref<GameObject>>& pool) {
    setAll(Right_Ans_Effect, false);
    setAll(Wrong_Ans_Effect, false);
    if (!pool.empty()) {
        const auto& pick =
            pool[static_cast<std::size_t>(Random::Range(0, static_cast<int>(pool.size())))];
        if (pick) pick->setActive(true);
    }
    if (Brain_Fill_Anim) Brain_Fill_Anim->Play();
}

void playArea::BT_Quit_YES() {
    Application::Quit();
}

void playArea::Update() {
    // The angle comes from the clock and is not added up frame by frame, so it does not depend on
    // the frame rate, and a newly set sky takes up the same angle: 90 seconds gives 45 degrees.
    if (Material* sky = RenderSettings::skybox())
        sky->setFloat(kSkyRotation, Time::time() * kSkyDegreesPerSecond);
    if (Brain_fillbar) Brain_fillbar->setFillAmount(Cur_Brain_Power / kBrainBarFull);
    showBonus();
}

void playArea::showBonus() {
    BonusText& b = bonusText_;
    // The known flag forces the first build, since the cached values start at 0 and could equal
    // real ones. After that the strings are rebuilt only when the reward or the multiplier moves.
    if (!b.known || b.reward != Final_Collect_RWD_Value || b.multiply != VIDEO_MTR_Multiply) {
        b.known = true;
        b.reward = Final_Collect_RWD_Value;
        b.multiply = VIDEO_MTR_Multiply;
        // With the fields' defaults, 1 times 2 gives "2" here and "VIDEO x2" below. The product
        // wraps on overflow, where a plain signed multiplication would be undefined.
        b.bonus = std::to_string(wrappingMul(b.reward, b.multiply));
        b.video = "VIDEO x" + std::to_string(b.multiply);
    }
    // Written every frame as before, so a text set elsewhere is still put right at once.
    if (CollectBonus_2x_TXT && CollectBonus_2x_TXT->text != b.bonus)
        CollectBonus_2x_TXT->text = b.bonus;
    if (Video_Multiply_TXT && Video_Multiply_TXT->text != b.video)
        Video_Multiply_TXT->text = b.video;
}

// Each string is the name a field or method is looked up by, so it has to stay the same even if
// the member is renamed.
void playArea::describe(Fields<playArea>& f) {
    f.field("All_SkyBox", &playArea::All_SkyBox)
        .field("Touch_Disable_Obj", &playArea::Touch_Disable_Obj)
        .field("Swipe_Tutorial_Obj", &playArea::Swipe_Tutorial_Obj)
        .field("Diamond_Anim_Obj_Home_SC", &playArea::Diamond_Anim_Obj_Home_SC)
        .field("Current_LEVEL_TXT_Home_SC", &playArea::Current_LEVEL_TXT_Home_SC)
        .field("TEST_LVL_No_TXT", &playArea::TEST_LVL_No_TXT)
        .field("COMP_DIALOG_LVL_No_TXT", &playArea::COMP_DIALOG_LVL_No_TXT)
        .field("FAIL_DIALOG_LVL_No_TXT", &playArea::FAIL_DIALOG_LVL_No_TXT)
        .field("Cur_Reward_Multiply", &playArea::Cur_Reward_Multiply)
        .field("Win_Reward_TXT", &playArea::Win_Reward_TXT)
        .field("Collect_Reward_TXT", &playArea::Collect_Reward_TXT)
        .field("CollectBonus_2x_TXT", &playArea::CollectBonus_2x_TXT)
        .field("All_Environment_Obj", &playArea::All_Environment_Obj)
        .field("Gift_Box", &playArea::Gift_Box)
        .field("open_Gift_img", &playArea::open_Gift_img)
        .field("Cur_Brain_Power", &playArea::Cur_Brain_Power)
        .field("Brain_fillbar", &playArea::Brain_fillbar)
        .field("Arrow_MTR_OBJ", &playArea::Arrow_MTR_OBJ)
        .field("VIDEO_MTR_Multiply", &playArea::VIDEO_MTR_Multiply)
        .field("NUMBER", &playArea::NUMBER)
        .field("OPERATOR", &playArea::OPERATOR)
        .field("WIN_ANS_TOTAL", &playArea::WIN_ANS_TOTAL)
        .field("Flying_Object", &playArea::Flying_Object)
        .field("Right_Ans_Effect", &playArea::Right_Ans_Effect)
        .field("Wrong_Ans_Effect", &playArea::Wrong_Ans_Effect)
        .field("Brain_Fill_Anim", &playArea::Brain_Fill_Anim)
        .field("Video_Multiply_TXT", &playArea::Video_Multiply_TXT);
    f.method("RESET_Player", &playArea::RESET_Player)
        .method("Check_Swipe_Tutorial", &playArea::Check_Swipe_Tutorial)
        .method("Play_BTN", &playArea::Play_BTN)
        .method("Canvas_Space_Camera", &playArea::Canvas_Space_Camera)
        .method("Canvas_Space_Normal", &playArea::Canvas_Space_Normal)
        .method("Call_Right_Emoji", &playArea::Call_Right_Emoji)
        .method("Call_Wrong_Emoji", &playArea::Call_Wrong_Emoji)
        .method("BT_Quit_YES", &playArea::BT_Quit_YES);
    describeResult(f);
}

}  // namespace bl
