// objectowner: a singly linked list of world objects and its operations. The maze is the one
// owner in the game; new objects go to the front.
#pragma once

#include "game/object.h"

struct ObjectOwner {
    Object* head = nullptr;
    int count = 0;
};

void linkList(ObjectOwner* owner, Object* obj);
// A null owner means the object's own. An object not found in the list is left untouched.
void unlinkList(ObjectOwner* owner, Object* obj);

// The default `destroy` of an object: leaves its list, if any, and releases the record.
void destroyObject(Object* obj);
Object* getHead(ObjectOwner* owner);
