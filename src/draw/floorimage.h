// floorimage: the raw floor texture named on the command line: loading the file once, and
// handing it to each window's GL context.
#pragma once

#include <functional>

extern unsigned char* checkImage;

// Loads thisGame.floorFile into checkImage; returns the side of the square image in texels, or
// 0 when the file cannot be read or `sideAccepted` (when given) refuses its side, which is then
// asked before anything is allocated or read.
int makeFloorImage(const std::function<bool(int)>& sideAccepted = nullptr);

// Whether the current window's GL takes a square RGB texture of `side` texels (its proxy check).
bool textureSideAccepted(int side);

// Side of a square RGB image of `size` bytes: the whole square root of size / 3.
int floorSide(long size);

// Loads the floor image into the current window's context; the floor stays untextured when the
// image is missing or the GL refuses its side.
void uploadFloorTexture(int patternSize);
