// outlinetext: every word the game draws, through one routine: the score, the title screen, the
// pause, the winner, the help and the notices. Three styles of GLUT's bitmap fonts (a heading in
// Times Roman 24, lines in Helvetica 18, small print in Helvetica 12) at any size, with or
// without a thin outline that sets the text off from whatever lies behind it (dark around a light
// colour, light around a dark one). At scale 1 the font's bitmaps are drawn as they are;
// enlarged, the characters are drawn as textured quads from a picture of the font's own glyphs
// (the largest font of the family that the size needs) that each window takes once, smoothed and
// cut at half coverage so that the edges stay sharp. How much the words grow with a view is
// textScale's.
#pragma once

#include <string>

#include "base/options.h"

enum class TextStyle {
    Heading,  // Times Roman 24: the score, "KABLOR", "Paused", the winner
    Line,     // Helvetica 18: the title screen's choices, the waiting host's words
    Small,    // Helvetica 12: hints, help, notices
};

// How much the words grow in a view of this height: 1 (the fonts' own sizes) up to 360 pixels,
// then a fifteenth of the height over 24, as the score; so small print is at least a 30th of the
// view's height above that, and a 25th at most below it.
float textScale(int viewHeight);

// The outline's colour around text of `color`: black where the colour stands out from black by
// at least 3 to 1 (what large text needs to be read), else a light grey.
Color outlineFor(const Color& color);

// Contrast of two colours, from 1 (the same lightness) to 21 (black and white), from their
// relative luminance.
double contrast(const Color& a, const Color& b);

// The font's own height of a style in pixels (24, 18, 12), times `scale`.
float textHeight(TextStyle style, float scale);
// How far `text` reaches from its start at `scale`, in pixels.
float textWidth(TextStyle style, const std::string& text, float scale);

// Draws `text` with the left end of its baseline at (x, y), in current coordinates that must
// count one unit a pixel (an orthographic projection over the viewport, y up), with lighting
// off. Scale 1 draws the font's bitmaps; a larger scale draws the glyphs that much larger (where
// the window cannot hold the picture of the glyphs, or nothing is drawn to read, at scale 1).
// Leaves the GL state as it found it, apart from the current colour.
void drawText(TextStyle style, const std::string& text, float x, float y, float scale,
              const Color& color, bool outlined = false);

// The score's text: a heading, outlined.
void outlinedText(const char* text, float x, float y, float scale, const Color& color);
