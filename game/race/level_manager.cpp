#include "game/race/level_manager.h"

#include "game/common/vocabulary.h"
#include "game/race/ui_manager.h"
#include "game/runner/player.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace bl {

void LevelManager::Start() {
    Time::setTimeScale(1.0f);
    startPos_Player = player->transform().position();
    startPos_Enemy = enemy->transform().position();
}

Player* LevelManager::GetPlayer() const {
    return player.get();
}
Player* LevelManager::GetEnemy() const {
    return enemy.get();
}

// The runners wait disabled in the scene; enabling them is what sets them running.
void LevelManager::StartGame() {
    player->setEnabled(true);
    enemy->setEnabled(true);
}

void LevelManager::ResetGame() {
    SceneManager::LoadScene(scenes::kFirstBuildIndex);
}

void LevelManager::OnLose() {
    uiManager->ShowRestartButton();
}

void LevelManager::OnWin() {
    uiManager->ShowWin_Dialog();
}

void LevelManager::describe(Fields<LevelManager>& f) {
    f.field("player", &LevelManager::player)
        .field("enemy", &LevelManager::enemy)
        .field("uiManager", &LevelManager::uiManager)
        .method("StartGame", &LevelManager::StartGame)
        .method("ResetGame", &LevelManager::ResetGame)
        .method("OnLose", &LevelManager::OnLose)
        .method("OnWin", &LevelManager::OnWin);
}

std::string LevelManager::validate(const LevelManager& m) {
    if (!m.player) return "player is required (the player's runner)";
    if (!m.enemy) return "enemy is required (the opponent runner)";
    if (!m.uiManager) return "uiManager is required (the game dialogs)";
    return {};
}

namespace {
// The pads and stoppers ask on every contact step. A level's match never changes while the
// level runs, and the handle reads null once the scene that held it is gone, so the scene is
// searched again only then (or when the held match has been switched off).
Ref<LevelManager> g_match;
}  // namespace

Player* matchRunnerFor(const GameObject& o) {
    LevelManager* match = g_match.get();
    if (!match || !match->gameObject().activeInHierarchy()) {
        match = FindObjectOfType<LevelManager>();
        if (match)
            g_match = match;
        else
            g_match.reset();
    }
    if (!match) return nullptr;
    if (o.compareTag(tags::Player)) return match->GetPlayer();
    if (o.compareTag(tags::Enemy)) return match->GetEnemy();
    return nullptr;
}

}  // namespace bl
