// shell: start-up and the GLUT callbacks: the two windows, their GL state and projection, the
// idle tick and the keyboard.
#pragma once

int kablorMain(int argc, char** argv);
// The one place where the layers below get the routines that live above them: the taker of
// presses (the network side's, then the screens') and the full-screen switch (the windows'). The
// game calls it first thing; tests and tools that take the game's presses call it too. (The
// round wires its own answer to a blast when it creates the world.)
void wireGame();
void init();
// The switches every window draws with: back faces culled, lighting with light 0, the depth test
// and normalised normals.
void enableDrawingState();
void reshape(int width, int height);
void leftReshape(int width, int height);
void rightReshape(int width, int height);
void idle();
void key(unsigned char character, int x, int y);
void upKey(unsigned char character, int x, int y);
void special(int keyCode, int x, int y);
void specialUp(int keyCode, int x, int y);
