// A shooting range as a small scene file: the player's runner (standing still), its launcher
// with a muzzle 1 unit ahead, the quick-shot driver, an aim pad in front of the main camera,
// the aim line's marker, a turning gun part, a label for what the aim line hits, and a wall
// 20 units down the track. Shots fly on the ignore-raycast layer, as in the level, so the aim
// line never stops on a ball already in flight.
#pragma once

#include <map>
#include <string>

namespace bl::test {

inline std::map<std::string, std::string> shootingRangeFiles() {
    return {
        {"catalogue.json", R"({ "materials": { "AimLine": { "color": [1, 1, 1] } } })"},
        {"scenes/Range.json", R"({ "scene": "Range", "objects": [
  { "name": "Main Camera", "tag": "MainCamera", "transform": { "position": [0, 1, -10] },
    "components": [ { "type": "Camera" } ] },
  { "id": "runner", "name": "Player", "tag": "Player",
    "components": [ { "type": "Animator" },
      { "type": "Player", "enabled": false, "IS_Main_Player": true, "ballReadyDelay": 0.3,
        "animator": { "ref": "runner", "component": "Animator" },
        "dragAndShoot": { "ref": "launcher", "component": "DragAndShoot" } } ] },
  { "id": "launcher", "name": "Launcher", "transform": { "position": [0, 1, 0] },
    "components": [
      { "type": "LauncherFPS", "objToLaunch": "Shot", "launchPoint": { "ref": "muzzle" },
        "infoText": { "ref": "info", "component": "Text" }, "force": 40,
        "player": { "ref": "runner", "component": "Player" }, "_Apply_Matirial": "AimLine",
        "End_Point_Obj": { "ref": "marker" }, "Spin_Parent_Obj": { "ref": "spin" } },
      { "type": "DragAndShoot", "player": { "ref": "runner", "component": "Player" },
        "launcherFPS": { "ref": "launcher", "component": "LauncherFPS" } } ],
    "children": [ { "id": "muzzle", "name": "Muzzle", "transform": { "position": [0, 0, 1] } } ] },
  { "id": "spin", "name": "Spin" },
  { "id": "marker", "name": "EndPoint", "active": false },
  { "id": "info", "name": "Info_TXT", "components": [ { "type": "Text" } ] },
  { "name": "AimPad", "transform": { "position": [0, 1, -8] },
    "components": [ { "type": "BoxCollider", "size": [2, 2, 0.1] },
      { "type": "AimTouchPad", "launcherFPS": { "ref": "launcher", "component": "LauncherFPS" } } ] },
  { "name": "Wall", "transform": { "position": [0, 1, 20] },
    "components": [ { "type": "BoxCollider", "size": [40, 40, 1] } ] } ] })"},
        {"prefabs/Shot.json", R"({ "name": "Shot", "tag": "Ball", "layer": 2,
  "components": [ { "type": "Rigidbody", "mass": 0.2 }, { "type": "SphereCollider", "radius": 0.1 },
                  { "type": "Ball" } ] })"},
    };
}

}  // namespace bl::test
