// The match frame of a level for game tests: the game dialogs with every dialog object, the
// match manager and both runners (real runner behaviours, disabled until the match starts
// them), built dormant and woken together as the scene loader does.
#pragma once

#include <string>

#include "game/race/level_manager.h"
#include "game/race/ui_manager.h"
#include "tests/support/runner_world.h"

namespace bl::test {

struct MatchRig {
    UIManager* ui = nullptr;
    LevelManager* match = nullptr;
    GameObject* start = nullptr;
    GameObject* restart = nullptr;
    GameObject* gameplay = nullptr;
    GameObject* win = nullptr;
    GameObject* quit = nullptr;
    GameObject* rate = nullptr;
    GameObject* pause = nullptr;
    RunnerRig player;
    RunnerRig enemy;

    // `addParts` runs on each dormant runner object (a body and a collider for contact tests).
    template <class AddParts>
    MatchRig(World& w, Vector3 playerAt, Vector3 enemyAt, AddParts addParts) {
        player = buildRunner(w, {"Player", "Player", playerAt, true, 2.0f}, addParts);
        enemy = buildRunner(w, {"Enemy", "Enemy", enemyAt, false, 2.0f}, addParts);
        GameObject& canvas = w.createObject("Canvas", nullptr, false);
        auto dialog = [&](const char* name, bool active) {
            GameObject& o = w.createObject(name, &canvas.transform(), false);
            o.setActive(active);
            return &o;
        };
        start = dialog("StartPanel", false);
        restart = dialog("FailDialog", true);
        gameplay = dialog("Gameplay", true);
        win = dialog("WinDialog", true);
        quit = dialog("QuitDialog", true);
        rate = dialog("RateDialog", true);
        pause = dialog("PauseDialog", false);
        ui = &canvas.addComponent<UIManager>();
        ui->startButton = *start;
        ui->restartButton = *restart;
        ui->Gameplay_Obj = *gameplay;
        ui->LevelWin_Obj = *win;
        ui->Quit_Dialog = *quit;
        ui->RateUS_Dialog = *rate;
        ui->Pause_Dialog = *pause;
        GameObject& m = w.createObject("Match", nullptr, false);
        match = &m.addComponent<LevelManager>();
        match->player = *player.player;
        match->enemy = *enemy.player;
        match->uiManager = *ui;
        w.bringToLife(canvas);
        w.bringToLife(m);
    }
    explicit MatchRig(World& w, Vector3 playerAt = {}, Vector3 enemyAt = {1.0f, 0.0f, 0.0f})
        : MatchRig(w, playerAt, enemyAt, [](GameObject&) {}) {}

    // The dialog objects shown now, by name, in a fixed order.
    std::string shown() const {
        std::string out;
        for (GameObject* o : {start, restart, gameplay, win, quit, rate, pause})
            if (o->activeSelf()) out += (out.empty() ? "" : " ") + o->name;
        return out;
    }
};

}  // namespace bl::test
