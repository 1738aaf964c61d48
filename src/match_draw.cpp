/*
 * drawMatch takes the match and issues no drawing calls.
 */
#include "match.h"
void drawMatch(Object*) {}
