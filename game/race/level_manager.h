// The match manager: holds the two runners and the game dialogs, starts the race, reloads the
// level and passes a lost or won level on to the dialogs. Others find it by a scene search.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/math.h"
#include "platform/reflection.h"

namespace bl {

class Player;
class UIManager;

class LevelManager final : public Behaviour {
  public:
    BL_TYPE(LevelManager)
    Ref<Player> player;
    Ref<Player> enemy;
    Ref<UIManager> uiManager;
    Vector3 startPos_Player;
    Vector3 startPos_Enemy;

    void Start() override;

    Player* GetPlayer() const;
    Player* GetEnemy() const;
    void StartGame();
    void ResetGame();
    void OnLose();
    void OnWin();

    static void describe(Fields<LevelManager>& f);
    static std::string validate(const LevelManager& m);
};

// The scene match's runner that a contact with `o` stands for (by its "Player" or "Enemy" tag);
// null for any other object, or when the scene has no match manager.
Player* matchRunnerFor(const GameObject& o);

}  // namespace bl
