// tick: one step of the game, run from the idle callback: the players' commands are applied to
// their bombs, an explosion that has ended leaves the maze, the walls sink and rise between rounds, the computer steers, the bombs move, the walls
// hold them and their contacts act, the bombs push each other apart, the cameras follow them and
// the lit fuses in view burn. No drawing: what each view does once a frame is game/sight.h.
#pragma once

#include "game/command.h"
#include "game/events.h"

struct Bomb;
struct Maze;

// One game tick of `dt` milliseconds: the commands (each player's walk and turn, and the use
// presses), ended explosions removed, walls and round change, computer steering, motion, walls
// and object contacts, bomb against bomb, cameras, fuses. Nothing else writes a bomb's motion.
// Returns what happened (game/events.h): everything since the events were last taken.
GameEvents gameTick(float dt, const TickCommands& commands);

// The longest tick the game plays at once.
constexpr int MAX_TICK_MILLIS = 50;

// Plays the game from clock reading `from` to `now`, the reading of this tick. An interval of up
// to MAX_TICK_MILLIS is one tick; a longer one (a stall: a busy machine, a window being dragged,
// a stopped process) is played as ticks of MAX_TICK_MILLIS at the clock readings they would have
// had, then one for the rest, so a bomb never passes through a wall, the computer keeps to its
// route and no contact is skipped. The walk and turn held go on through every tick of the
// interval; the use presses act once, in its first. Returns what happened in all of them, in order.
GameEvents playInterval(int from, int now, const TickCommands& commands);

// What one frame does to the game, the whole of it: the game time it plays with the players'
// commands (while the game is in play), then each view's step (while the game is shown: in play,
// paused, or its winner over it). The view steps belong here because the explosions grow in them
// and take their sparks' draws from the shared sequence the next maze comes from: a match's
// frames, in order, with its seed, say everything that happened in it, and played again through
// advance they give the same rounds.
struct FrameStep {
    int from = 0;  // game clock readings: the interval played, and the time of the view steps
    int now = 0;
    TickCommands commands{};
    bool plays = false;      // the interval is played (playInterval)
    bool viewsStep = false;  // then the views take their step at `now` (game/sight.h: stepViews)
    bool operator==(const FrameStep& o) const
    {
        return from == o.from && now == o.now && commands == o.commands && plays == o.plays &&
               viewsStep == o.viewsStep;
    }
};

// The game's one front for a frame: plays the step's interval when it plays, then steps the
// views when they step. Returns what happened.
GameEvents advance(const FrameStep& step);

// Moves one bomb alone from game clock `from` to `now` as the tick moves it, in steps of at most
// MAX_TICK_MILLIS: its own motion (bombAction) and the walls (KeepOffWalls), touching no object
// and not the other bomb, burning no fuse and never blowing up. For a bomb that is not one of the
// two in play: a joining game foresees its own bomb's walk so.
void walkBomb(Bomb* bomb, const Maze* maze, int from, int now);
