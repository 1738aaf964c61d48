/*
 * Drawing scissors and drawing a blade both do nothing.
 */
#include "scissors.h"
void drawScissors(Object*) {}
void blade() {}
