// object: the header that every world object shares (position, contact radius, kind, the list
// that holds it and its operations: destroy, collideAction and use), the kind codes, the default
// `use`, and where a new item lands. The default `destroy` is a list operation (objectowner.h).
// An object's drawing is chosen by its kind in the drawing code (draw/items.h).
#pragma once

struct Bomb;
struct ObjectOwner;

// Side of a room of the maze: the rooms' size, the view bounds, the routes and the item layout.
constexpr double ROOM_SIZE = 12.5;

enum ObjectType : int { DETONATOR = 1, EXPLOSION = 2, MATCH = 3, SCISSORS = 4 };

struct Object {
    Object* next = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float radius = 0.0f;
    int type = 0;
    unsigned char alwaysDraw = 0;
    ObjectOwner* owner = nullptr;
    void (*destroy)(Object*) = nullptr;
    short (*collideAction)(Object*, Bomb*) = nullptr;
    void (*use)(Object*) = nullptr;

    // Each kind is its own record that begins with this header; deleting through the header
    // must release the whole record.
    virtual ~Object() = default;
};

// The default `use`: nothing happens.
void useObject(Object* obj);

// Where an item lands: the centre of one of the rooms 3 to 12 along each axis, from two draws of
// the game's generator (x first).
void placeItem(Object* item);
