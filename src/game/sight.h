// sight: what each player sees of the world, as far as the rules care. Owns each player's
// camera, which trails that player's bomb 2 units behind, the view circle it takes in (the part
// of the world the player's view shows), and each view's step: what the game does once a frame
// for every view, without drawing (explosions grow and take their sparks' draws from the shared
// random sequence; each lit flame in view flickers). The tick moves the cameras and burns the
// fuses of the bombs in either view circle; the drawing reads all this and changes none of it.
#pragma once

#include <array>

#include "base/player.h"
#include "game/world.h"

struct Bomb;

Sight& sightOf(int player);

// The camera's fixed offset behind the point the camera code places, and the planes of the view.
constexpr float NEAR_PLANE = 5.0f;
constexpr float FAR_PLANE = 282.8f;

// Slides the camera along the line to the bomb until it stands 2.0 away.
void positionCamera(float bombX, float bombZ, float* cameraX, float* cameraZ);

// One camera step: a camera asked to reset stands again behind its bomb's home; then it slides
// after the bomb. Returns the view circle, which starts from where the camera stood before this
// step moved it.
ViewCircle followBomb(Sight& sight);
// Both cameras, left then right, keeping each circle in its sight (the tick, after the bombs
// have moved; a game that shows a world sent from elsewhere, once a frame).
void followBombs();

// Whether the bomb shows in a view circle: visible, and its body reaching into the circle.
bool inCircle(const Bomb& bomb, const ViewCircle& circle);
// Whether the bomb shows in either player's view.
bool inSight(const Bomb& bomb);

// A lit fuse burns by game time while its bomb is in either player's view: each bomb in sight
// burns by `dt` milliseconds (the tick, after the cameras have moved), until a bomb has blown up
// and the round is decided.
void burnFuses(float dt);

// One view's step at game clock `now`: every explosion in the maze grows when due and works out
// this view's picture of its sparks (while the walls stand; with the walls down the view shows
// nothing lying in the maze), then each bomb in view, the right one first, takes its flame's
// blend and draws the next from the flicker generator.
void stepView(int player, int now);
// Every view's step, left then right: once a frame while the game is shown. When no tick has
// moved the cameras since the previous frame, they follow their bombs first.
void stepViews(int now);
