// view: the drawing of one player's view: the scene from the player's camera (the camera and
// its view circle are the game's, game/sight.h), the projection of a view of any shape, and the
// score panel. Every view, in a window of its own
// or in half of the split window, is drawn by the same routine into a rectangle of the current
// window.
#pragma once

#include "base/options.h"

struct Bomb;

// A player's view: whose camera and view circle it shows (game/sight.h), and the score panel.
struct View {
    Player player;
    const int* score;
    const Color* color;
};

extern View leftView;
extern View rightView;

// Switches on the light of a detail level: light 0 for smooth shading (2), light 1 below it.
void lightFor(int detailLevel);

// A rectangle of the current window in pixels, from its bottom-left corner (as glViewport takes
// it).
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};

// The projection's half extents at the near plane for a view of this size. A 4:3 view sees 2 to
// each side and 1.5 up and down; a wider view keeps that height and sees further to the sides, a
// taller one keeps that width and sees further up and down, so the player's own bomb stays in
// view at any shape.
double frustumHalfWidth(int width, int height);
double frustumHalfHeight(int width, int height);

// Makes `rect` the viewport and sets the projection of a view of its size and the fixed offset
// of the camera (40 units behind the point the camera code places). A rectangle with no area
// keeps the last projection.
void setViewport(const Viewport& rect);

// Draws one frame of the view into `rect` of the current window: clears that rectangle only,
// draws the scene from the view's camera as the latest camera step and view step left it, then
// the score panel and what the screens draw over it. Does not swap, and changes nothing of the
// game.
void drawView(View& view, const Viewport& rect);

// The screens around play draw through the view routine, handed down from above: `instead`, when
// it returns true, has drawn the view's whole picture in place of the game; `over` draws on top
// of the game's picture before it is shown. Either may be null. Both draw into the view's
// rectangle, which is the viewport when they are called.
void setScreenDrawing(bool (*instead)(View& view), void (*over)(View& view));

// The maze with what lies in it, and the bombs in the view circle (fcX, fcY, fcZ, radius), as
// `player`'s view shows them.
void drawWorld(float fcX, float fcY, float fcZ, float radius, int player);
void drawBombs(float fcX, float fcY, float fcZ, float radius, int player);

// The player's score as three digits in the player's colour with a thin outline, in the top-left
// corner of the current viewport; the digits grow with the viewport's height.
void controlPanel(const float* color, int score);
// How much the panel's font is enlarged in a view of this height: as every word the game draws
// (textScale, draw/outlinetext.h), 1 (the font's own 24 pixels) up to 360 pixels, then a
// fifteenth of the height over 24.
float scoreScale(int viewHeight);
// The characters the panel shows for a score.
void scoreText(int score, char out[12]);
