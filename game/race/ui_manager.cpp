/*
 * Switches the level's dialogs on and off and starts, pauses and reloads the run on request. Start
 * puts the scene in its opening state, StartGame swaps the start panel for the in-play objects and
 * hands over to LevelManager, and LevelManager calls back through OnLose and OnWin to open an
 * ending. Both endings wait in a sequence before their dialog appears. Sounds are skipped when
 * there is no sound manager.
 */
#include "game/race/ui_manager.h"

#include "game/audio/sound_manager.h"
#include "game/common/keys.h"
#include "game/level/play_area.h"
#include "game/race/level_manager.h"
#include "platform/app.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input.h"
#include "platform/settings.h"

namespace bl {

namespace {
void clickSound() {
    if (Sound_Manager::instance) Sound_Manager::instance->BT_CLICK_Sound();
}
}  // namespace

// Published before any Start, so behaviours that reach for the dialogs while the scene
// starts find them whatever the scene order.
void UIManager::Awake() {
    instance = this;
}

void UIManager::Start() {
    Application::KeepScreenAwake(true);
    startButton->setActive(true);
    restartButton->setActive(false);
    LevelWin_Obj->setActive(false);
    Quit_Dialog->setActive(false);
    RateUS_Dialog->setActive(false);
    Gameplay_Obj->setActive(false);
    // The stored 1 is a one-time request: it goes back to 0 as the dialog opens, so the next start
    // stays without it until something stores 1 again.
    if (Settings::GetInt(keys::SHOW_RATEUS_DIALOG) == 1) {
        RateUS_Dialog->setActive(true);
        Settings::SetInt(keys::SHOW_RATEUS_DIALOG, 0);
    }
}

// The back key asks to quit only from the start panel with nothing over it; during a run and
// on the end dialogs it does nothing.
void UIManager::Update() {
    if (!startButton->activeSelf() || RateUS_Dialog->activeSelf()) return;
    if (!Input::GetKeyUp(KeyCode::Escape) || Quit_Dialog->activeSelf()) return;
    Quit_Dialog->setActive(true);
    clickSound();
}

void UIManager::StartGame() {
    startButton->setActive(false);
    restartButton->setActive(false);
    Gameplay_Obj->setActive(true);
    // Without a match in the scene the panels still switch, but no runner is enabled.
    if (LevelManager* match = FindObjectOfType<LevelManager>()) match->StartGame();
    clickSound();
}

void UIManager::RestartGame() {
    if (LevelManager* match = FindObjectOfType<LevelManager>()) match->ResetGame();
}

void UIManager::BT_PauseGame() {
    Pause_Dialog->setActive(true);
    // LevelManager::Start also sets the scale to 1, so a match loaded after a pause does not begin
    // frozen.
    Time::setTimeScale(0.0f);
}

void UIManager::BT_ResumeGame() {
    Pause_Dialog->setActive(false);
    Time::setTimeScale(1.0f);
}

void UIManager::ShowRestartButton() {
    StartSequence(Wait_ShowFailDialog());
}

void UIManager::ShowWin_Dialog() {
    if (winShown_) return;
    // Set before the sequence starts and never cleared in this class, so a second call during the
    // 1.2 second wait or after it does nothing.
    winShown_ = true;
    StartSequence(Wait_ShowWinDialog());
    if (Sound_Manager::instance) Sound_Manager::instance->Crowd_New_Record_Sound();
}

void UIManager::BT_Quit_YES() {
    Application::Quit();
}

Sequence UIManager::Wait_ShowFailDialog() {
    co_await Seconds(1.0f);
    if (Sound_Manager::instance) Sound_Manager::instance->Fail_Dialog_Sound();
    startButton->setActive(false);
    restartButton->setActive(true);
}

Sequence UIManager::Wait_ShowWinDialog() {
    co_await Seconds(1.2f);
    // The play area is called while the panel is still hidden, so that call comes before the panel
    // is seen.
    if (playArea::instance) playArea::instance->WIN_Dialog_Calculation_Display();
    if (Sound_Manager::instance) Sound_Manager::instance->ScoreBoard_Sound();
    LevelWin_Obj->setActive(true);
}

void UIManager::describe(Fields<UIManager>& f) {
    f.field("startButton", &UIManager::startButton)
        .field("restartButton", &UIManager::restartButton)
        .field("Gameplay_Obj", &UIManager::Gameplay_Obj)
        .field("LevelWin_Obj", &UIManager::LevelWin_Obj)
        .field("Quit_Dialog", &UIManager::Quit_Dialog)
        .field("RateUS_Dialog", &UIManager::RateUS_Dialog)
        .field("Pause_Dialog", &UIManager::Pause_Dialog)
        .field("Shop_Main_BT", &UIManager::Shop_Main_BT)
        .field("Shop_New_BT", &UIManager::Shop_New_BT)
        .method("StartGame", &UIManager::StartGame)
        .method("RestartGame", &UIManager::RestartGame)
        .method("BT_PauseGame", &UIManager::BT_PauseGame)
        .method("BT_ResumeGame", &UIManager::BT_ResumeGame)
        .method("ShowRestartButton", &UIManager::ShowRestartButton)
        .method("ShowWin_Dialog", &UIManager::ShowWin_Dialog)
        .method("BT_Quit_YES", &UIManager::BT_Quit_YES);
}

// Start and the dialog methods use these objects without a null test, so each must be wired. The
// first gap in table order is the one reported: with restartButton and Pause_Dialog both unset,
// the text names restartButton. The shop buttons are left out, so a scene may omit them.
std::string UIManager::validate(const UIManager& u) {
    const std::pair<const Ref<GameObject>*, const char*> required[] = {
        {&u.startButton, "startButton"},   {&u.restartButton, "restartButton"},
        {&u.Gameplay_Obj, "Gameplay_Obj"}, {&u.LevelWin_Obj, "LevelWin_Obj"},
        {&u.Quit_Dialog, "Quit_Dialog"},   {&u.RateUS_Dialog, "RateUS_Dialog"},
        {&u.Pause_Dialog, "Pause_Dialog"}};
    for (const auto& [ref, name] : required)
        if (!*ref) return std::string(name) + " is required (a dialog object of the level scene)";
    return {};
}

}  // namespace bl
