/*
 * Keeps each owner's singly linked object list with a running count. New objects go in at the
 * head, unlinking searches from the head and clears the object's links, and destroying unlinks
 * before deleting.
 */
#include "game/objectowner.h"

void linkList(ObjectOwner* owner, Object* obj)
{
    obj->owner = owner;
    obj->next = owner->head;
    owner->head = obj;
    owner->count++;
}

void unlinkList(ObjectOwner* owner, Object* obj)
{
    // With no owner given, the object's own owner is used. An unowned object is left alone.
    if (!owner) owner = obj->owner;
    if (!owner) return;
    if (owner->head == obj) {
        owner->head = obj->next;
    } else {
        Object* before = owner->head;
        while (before && before->next != obj) before = before->next;
        // An object that is not in the list leaves the list and the count unchanged.
        if (!before) return;
        before->next = obj->next;
    }
    obj->next = nullptr;
    obj->owner = nullptr;
    owner->count--;
}

Object* getHead(ObjectOwner* owner)
{
    return owner->head;
}

void destroyObject(Object* obj)
{
    if (obj->owner) unlinkList(nullptr, obj);
    delete obj;
}
