// display: whether an X display answers, asked before GLUT opens one. Owns nothing.
#pragma once

// True when GLUT will find a display to open: the one its own "-display" option names (GLUT's
// to open, or to refuse with its own words), or $DISPLAY when it answers.
bool displayAnswers(int argc, char** argv);
