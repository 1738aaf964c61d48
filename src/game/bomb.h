// bomb: the walking bombs that the players steer. Owns the bomb record and its controls, motion
// and fuse, bomb-against-bomb contact and the two hands; the two bombs in play are the world's. A bomb that
// blows up ends the round; what that sets off belongs to the round, which hands its blast
// routine in here. The model is drawn in draw/bomb_draw.cpp; the computer opponent is in ai.h.
#pragma once

#include <cstdint>

#include "base/options.h"
#include "game/blast.h"

struct Object;
struct PathNode;

enum : std::int8_t { MOTION_FORWARD = 1, MOTION_BACKWARD = 2, MOTION_RIGHT = 4, MOTION_LEFT = 8 };

struct Bomb {
    float radius = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float heading = 0.0f;
    float homeX = 0.0f;
    float homeZ = 0.0f;
    float homeHeading = 0.0f;
    Color color{};
    float fuse = 0.0f;
    int fullFuse = 0;
    int lastActionTime = 0;
    std::int8_t motion = 0;
    float burnRate = 0.0f;
    float walkSpeed = 0.0f;
    float turnSpeed = 0.0f;
    float armAngle = 0.0f;
    float legAngle = 0.0f;
    Difficulty difficulty = EASY;
    unsigned char robot = 0;
    PathNode* path = nullptr;      // the computer opponent's route (ai.h)
    PathNode* waypoint = nullptr;
    unsigned char fetchingMatch = 0;  // the computer opponent has set out for a match (ai.h)
    unsigned char keepingAway = 0;    // ... or keeps out of reach of the other's burning fuse
    int hesitateUntil = 0;            // game clock (ms) until which it stands at a junction
    int touchingSince = -1;           // game clock (ms) since it has touched the other bomb, or -1
    int giveWayUntil = 0;             // game clock (ms) until which it gives way to the other
    unsigned char givenWay = 0;       // times it has given way to a person near (yieldX, yieldZ)
    float yieldX = 0.0f, yieldZ = 0.0f;
    float stillX = 0.0f, stillZ = 0.0f;  // where it has walked in place since stillSince (ms)
    int stillSince = 0;
    int sideStepsOffUntil = 0;           // game clock (ms) until which it steps aside for nobody
    unsigned char burning = 0;
    unsigned char enabled = 1;
    unsigned char visible = 1;
    Object* leftHand = nullptr;   // hand slot 1: the detonator, used by the use key
    Object* rightHand = nullptr;  // hand slot 2: the match, lit on contact
};

// How every bomb in play is built: its size, its fuse (units, and the seconds a full one burns),
// and how fast it walks (units a second) and turns (degrees a second).
constexpr float BOMB_RADIUS = 1.8f;
constexpr int BOMB_FUSE = 60;
constexpr float BOMB_BURN_SECONDS = 60.0f;
constexpr float BOMB_WALK_SPEED = 17.6f;
constexpr float BOMB_TURN_SPEED = 360.0f;
// The longest fuse a bomb can have.
constexpr int MAX_FUSE = 60;

// The two bombs in play are the world's (game/round.h: bombOf).

// Record, creation and controls.
Bomb* initBomb(float radius, const float* color, int fuseLength, float burnTime, float homeX,
               float homeZ, float homeHeading, float walkSpeed, float turnSpeed, char robot,
               Difficulty difficulty);
void freeBomb(Bomb* bomb);
void homeBomb(Bomb* bomb);
void startWalk(Bomb* bomb, int bits);
void stopWalk(Bomb* bomb);
void startTurn(Bomb* bomb, int bits);
void stopTurn(Bomb* bomb);
void allStop(Bomb* bomb);
void disableBomb(Bomb* bomb);
void hideBomb(Bomb* bomb);
void where(const Bomb* bomb, float* x, float* y, float* z, float* heading);
void placeBomb(Bomb* bomb, float x, float z);

// Motion and fuse.
void bombAction(Bomb* bomb);
void startFuse(Bomb* bomb);
void snuffFuse(Bomb* bomb);

// Contact between bombs and the objects in the hands.
void getCollisionRegion(const Bomb* bomb, float* x, float* y, float* z, float* radius);
int collide(Bomb* bomb, float ox, float oz, float r, int mode, Bomb* other);
Object* getObject(const Bomb* bomb, char slot);
void setObject(Bomb* bomb, Object* obj, char slot);
void useBombObject(Bomb* bomb);

// A lit fuse burns by `dt` milliseconds of game time (the tick burns the fuses of the bombs in
// view: game/sight.h); an unlit one is left as it is.
void burnFuse(Bomb* bomb, float dt);
