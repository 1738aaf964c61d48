// scenes: fixed, reproducible situations of the game's real world (maze, bombs, items, views)
// for the frame benchmark, which times them, and for a GL test, which draws each through both
// drawing paths and compares the pictures. A scene is set up once and then kept as it is,
// frame after frame: the explosion never grows up, the fuses never burn down.
#pragma once

#include <array>

#include "base/player.h"

enum class Scene {
    Empty,      // clear and swap only
    Play0,      // a round in play: fresh maze, bombs at home, items placed; wire frame
    Play1,      //   flat-shaded
    Play2,      //   smooth-shaded with the floor texture
    Explosion,  // a full-size explosion in the open, in view of both windows
    LitFuses,   // both bombs in view of both windows, each carrying its detonator and a match,
                // their fuses lit
};

struct SceneInfo {
    Scene scene;
    const char* name;
};

constexpr std::array<SceneInfo, 6> allScenes{{
    {Scene::Empty, "empty frame"},
    {Scene::Play0, "in play, detail 0"},
    {Scene::Play1, "in play, detail 1"},
    {Scene::Play2, "in play, detail 2"},
    {Scene::Explosion, "full explosion"},
    {Scene::LitFuses, "lit fuses, hands full"},
}};

// Before the first window opens: a clock that stands still, silent cues and the shipped floor
// texture as the floor file (loaded by the first init()).
void prepareGame();

// After init() has run for the windows: the world set up for the scene from fixed seeds.
void setUpScene(Scene scene);

// Before every drawing of a window: puts back what a drawing changes (the explosion's growth,
// the fuses), so that every frame shows the same situation.
void holdScene(Scene scene);

// What the game does for one view before it is drawn: with `hold`, puts the scene back first
// (holdScene); then the player's camera follows its bomb and the view takes its step (the
// explosion grows and sparkles, the flames flicker).
void stepScene(Scene scene, Player player, bool hold = true);

// Reseeds the game's random sequence and the flicker generator with the scene's seeds, so that
// two drawings of a scene take the same random values.
void reseedScene();

// Leaves the world as a new round would: no explosion, empty hands, bombs at home, detail 1.
void tearDownScene();
