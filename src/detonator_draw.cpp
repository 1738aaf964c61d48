/*
 * An empty drawDetonator that takes an Object pointer and draws nothing.
 */
#include "detonator.h"
void drawDetonator(Object*) {}
