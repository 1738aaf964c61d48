#include "object.h"

#include "objectowner.h"

void destroyObject(Object* obj)
{
    if (obj->owner) unlinkList(nullptr, obj);
    delete obj;
}

void useObject(Object*) {}
