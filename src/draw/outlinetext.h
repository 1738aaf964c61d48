// outlinetext: the score's text in the game's bitmap font (Times Roman 24) at any size, with a
// thin outline that sets it off from whatever lies behind it: dark around a light colour, light
// around a dark one. At the font's own size its bitmaps are drawn as they are; enlarged, the
// digits are drawn as textured quads from a picture of the font's own digits that each window
// takes once, smoothed and cut at half coverage so that the edges stay sharp.
#pragma once

#include "base/options.h"

// The outline's colour around text of `color`: black where the colour stands out from black by
// at least 3 to 1 (what large text needs to be read), else a light grey.
Color outlineFor(const Color& color);

// Contrast of two colours, from 1 (the same lightness) to 21 (black and white), from their
// relative luminance.
double contrast(const Color& a, const Color& b);

// Draws `text` with the left end of its baseline at (x, y), in current coordinates that must
// count one unit a pixel (an orthographic projection over the viewport), with lighting off.
// `scale` 1 draws the font's bitmaps; a larger scale draws the digits that much larger (a text
// with other characters is then drawn at scale 1). Leaves the GL state as it found it, apart
// from the current colour.
void outlinedText(const char* text, float x, float y, float scale, const Color& color);
