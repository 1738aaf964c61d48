// player: the two players. The left one plays the left window's bomb, the right one the right
// window's; the index of each player's bomb, view, score and keys.
#pragma once

enum Player : int { LEFT_PLAYER = 0, RIGHT_PLAYER = 1 };
