// floorimage: the raw floor texture named on the command line: loading the file once, and
// handing it to each window's GL context.
#pragma once

extern unsigned char* checkImage;

// Loads thisGame.floorFile into checkImage; returns the side of the square image in texels, or
// 0 when the file cannot be read.
int makeFloorImage();

// Side of a square RGB image of `size` bytes: the whole square root of size / 3.
int floorSide(long size);

// Loads the floor image into the current window's context; the floor stays untextured when the
// image is missing or the GL refuses its side.
void uploadFloorTexture(int patternSize);
