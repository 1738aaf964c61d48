// view: one player's window: its id, its trailing camera, the view circle handed to the maze and
// the bombs, and the score panel. Both windows run the same view routine on their own View.
#pragma once

#include "options.h"

struct Bomb;

// GLUT ids of the left and the right player's windows; 0 until the window exists.
extern int leftWindow;
extern int rightWindow;

struct View {
    int* window;                 // GLUT id of the window
    Bomb** bomb;                 // the bomb this camera follows
    unsigned char* cameraReset;  // put the camera back at its start on the next frame
    const int* score;
    const Color* color;
    float startX, startY, startZ;  // camera start point, 2.0 behind the bomb's home; a reset
                                   // takes it again from the home of the round
    float cameraX, cameraY, cameraZ;
};

extern View leftView;
extern View rightView;

// Works out the view circle and the camera for this frame, without drawing.
struct Frame {
    float x, y, z;           // the followed bomb
    float fcX, fcY, fcZ;     // centre of the view circle
    float radius;            // its radius including the near plane
};
Frame frameView(View& view);

// Switches on the light of a detail level: light 0 for smooth shading (2), light 1 below it.
void lightFor(int detailLevel);

// Draws one frame of the view into its window and swaps buffers.
void drawView(View& view);

// The screens around play draw through the view routine, handed down from above: `instead`, when
// it returns true, has drawn the view's whole picture in place of the game; `over` draws on top
// of the game's picture before it is shown. Either may be null.
void setScreenDrawing(bool (*instead)(View& view), void (*over)(View& view));

void leftDraw();
void rightDraw();

// Slides the camera along the line to the bomb until it stands 2.0 away.
void positionCamera(float bombX, float bombZ, float* cameraX, float* cameraZ);
void world(float fcX, float fcY, float fcZ, float radius);
void bombs(float fcX, float fcY, float fcZ, float radius);

// The player's score as three digits in the player's colour, top left.
void controlPanel(const float* color, int score);
// The characters the panel shows for a score.
void scoreText(int score, char out[12]);
