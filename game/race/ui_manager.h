// The game dialogs: the start panel, the in-play overlay, the pause, quit and rate dialogs,
// and the timed openings of the fail and level-complete dialogs. Dialogs are scene objects
// shown and hidden whole.
#pragma once

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "platform/reflection.h"

namespace bl {

class UIManager final : public Behaviour {
  public:
    BL_TYPE(UIManager)
    static inline Ref<UIManager> instance;

    Ref<GameObject> startButton;
    Ref<GameObject> restartButton;
    Ref<GameObject> Gameplay_Obj;
    Ref<GameObject> LevelWin_Obj;
    Ref<GameObject> Quit_Dialog;
    Ref<GameObject> RateUS_Dialog;
    Ref<GameObject> Pause_Dialog;
    // Shop buttons the scene wires in; nothing marks them yet.
    Ref<GameObject> Shop_Main_BT;
    std::vector<Ref<GameObject>> Shop_New_BT;

    void Awake() override;
    void Start() override;
    void Update() override;

    void StartGame();
    void RestartGame();
    void BT_PauseGame();
    void BT_ResumeGame();
    void ShowRestartButton();
    void ShowWin_Dialog();
    void BT_Quit_YES();

    static void describe(Fields<UIManager>& f);
    static std::string validate(const UIManager& u);

  private:
    Sequence Wait_ShowFailDialog();
    Sequence Wait_ShowWinDialog();
    // A runner can meet more than one win marker; the level is won (and advanced) once.
    bool winShown_ = false;
};

}  // namespace bl
