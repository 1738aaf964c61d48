// snapshot: the round and each tick's world as messages, and back as the world shown.
#include "net/snapshot.h"

#include <algorithm>
#include <cmath>

#include "base/angles.h"
#include "base/options.h"
#include "game/bomb.h"
#include "game/detonator.h"
#include "game/explosion.h"
#include "game/match.h"
#include "game/maze.h"
#include "game/object.h"
#include "game/round.h"
#include "game/scissors.h"

// The messages' limits are the game's own numbers, written again where the messages know
// nothing of the game.
static_assert(NET_ROOM_SIZE == ROOM_SIZE, "a message's room is the maze's");
// Each check stops the build when the two numbers differ, so a change to one must be made in both
// headers.
static_assert(NET_MAX_WALL_HEIGHT == WALL_HEIGHT, "a message's walls are the round's");
static_assert(NET_MAX_FULL_FUSE == MAX_FUSE, "a message's fuse is a bomb's");
static_assert(NET_COLOR_COUNT == COLOR_COUNT, "a message's colours are the game's");

namespace {

// A negative result of colorIndexOf is sent as 0, so the index is never below zero when it is cast
// to a byte.
int colorIndex(const Color& color)
{
    return std::max(colorIndexOf(color), 0);
}

// An object's number is its position in `items`: with items {A, B, C}, C is 2. Null, or an object
// not in the list, is NET_NO_ITEM.
std::uint16_t itemIndex(const Object* o, const std::vector<Object*>& items)
{
    if (!o) return NET_NO_ITEM;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == o) return static_cast<std::uint16_t>(i);
    return NET_NO_ITEM;
}

// The way back of itemIndex: a number at or past the list's end gives null, an empty hand.
Object* itemAt(std::uint16_t i, const std::vector<Object*>& items)
{
    return i < items.size() ? items[i] : nullptr;
}

// With a = 2, b = 6 and f = 0.25 the result is 3; f = 0 gives a and f = 1 gives b.
float lerp(float a, float b, float f)
{
    return a + (b - a) * f;
}

// Steps the fraction f of angleBetween(a, b) from a, so the turn taken is the one angleBetween
// measures, not the plain difference b - a.
float lerpAngle(float a, float b, float f)
{
    return a + angleBetween(a, b) * f;
}

}  // namespace

// Walks the maze's object list from its head and keeps only detonators, matches and scissors, at
// most NET_MAX_ITEMS of them. `items` and m.items grow together, so entry i of each names the same
// object: the number every later update uses for it.
NetRound roundMessage(std::vector<Object*>& items)
{
    NetRound m;
    // The round number is the layout count cut to 16 bits; each state carries it, and the receiver
    // drops states of any other round.
    m.round = static_cast<std::uint16_t>(world().layoutCount);
    m.leftColor = static_cast<std::uint8_t>(colorIndex(thisGame.leftColor));
    m.rightColor = static_cast<std::uint8_t>(colorIndex(thisGame.rightColor));
    m.sizeX = static_cast<std::uint8_t>(world().maze->sizeX);
    m.sizeY = static_cast<std::uint8_t>(world().maze->sizeY);
    m.rooms = world().maze->rooms;
    items.clear();
    for (Object* o = world().maze->head; o && items.size() < NET_MAX_ITEMS; o = o->next) {
        NetItem item;
        // Only a detonator carries a colour; a match or scissors leaves the item's colour as
        // constructed, and every other kind is skipped.
        if (o->type == DETONATOR)
            item.color = static_cast<std::uint8_t>(colorIndex(static_cast<Detonator*>(o)->color));
        else if (o->type != MATCH && o->type != SCISSORS)
            continue;
        item.kind = static_cast<std::uint8_t>(o->type);
        item.x = o->x;
        item.z = o->z;
        items.push_back(o);
        m.items.push_back(item);
    }
    return m;
}

NetBomb bombMessage(const Bomb& b, const std::vector<Object*>& items)
{
    NetBomb m;
    m.x = b.x;
    m.y = b.y;
    m.z = b.z;
    m.heading = b.heading;
    m.armAngle = b.armAngle;
    m.legAngle = b.legAngle;
    m.fuse = b.fuse;
    // Clamped so that the byte holds it and the reader, which drops any fullFuse above
    // NET_MAX_FULL_FUSE, takes it.
    m.fullFuse = static_cast<std::uint8_t>(std::clamp(b.fullFuse, 0, NET_MAX_FULL_FUSE));
    // One bit per flag; the reader drops a bomb whose flags byte is 16 or more.
    m.flags = static_cast<std::uint8_t>((b.burning ? NET_BOMB_BURNING : 0) |
                                        (b.enabled ? NET_BOMB_ENABLED : 0) |
                                        (b.visible ? NET_BOMB_VISIBLE : 0) |
                                        (b.robot ? NET_BOMB_COMPUTER : 0));
    m.leftHand = itemIndex(b.leftHand, items);
    m.rightHand = itemIndex(b.rightHand, items);
    // The reader drops a bomb whose two hands name the same item, so an object held in both hands
    // is sent in the left one only; two empty hands are equal already.
    if (m.leftHand == m.rightHand) m.rightHand = NET_NO_ITEM;
    m.homeX = b.homeX;
    m.homeZ = b.homeZ;
    m.homeHeading = b.homeHeading;
    return m;
}

// A bomb as the host sent it, as the joining side shows it: the way back of bombMessage.
ShownBomb shownBomb(const NetBomb& s, const std::vector<Object*>& items)
{
    ShownBomb bomb;
    bomb.x = s.x;
    bomb.y = s.y;
    bomb.z = s.z;
    bomb.heading = s.heading;
    bomb.armAngle = s.armAngle;
    bomb.legAngle = s.legAngle;
    // The fuse is as the host has it: this side burns none of its own.
    bomb.fuse = s.fuse;
    bomb.fullFuse = s.fullFuse;
    bomb.burning = (s.flags & NET_BOMB_BURNING) != 0;
    bomb.enabled = (s.flags & NET_BOMB_ENABLED) != 0;
    bomb.visible = (s.flags & NET_BOMB_VISIBLE) != 0;
    bomb.homeX = s.homeX;
    bomb.homeZ = s.homeZ;
    bomb.homeHeading = s.homeHeading;
    bomb.leftHand = itemAt(s.leftHand, items);
    bomb.rightHand = itemAt(s.rightHand, items);
    return bomb;
}

NetState worldMessage(const std::vector<Object*>& items)
{
    NetState m;
    m.wallHeight = world().currentWallHeight;
    m.leftScore = static_cast<std::uint16_t>(std::clamp(world().lScore, 0, 65535));
    m.rightScore = static_cast<std::uint16_t>(std::clamp(world().rScore, 0, 65535));
    m.bombs = {bombMessage(*bombOf(LEFT_PLAYER), items), bombMessage(*bombOf(RIGHT_PLAYER), items)};
    // Every item starts as not in the maze; only those found linked in the maze below are marked,
    // so one held in a hand or gone stays false.
    m.itemsInMaze.assign(items.size(), false);
    for (Object* o = world().maze->head; o; o = o->next) {
        if (o->type == EXPLOSION) {
            // Explosions past NET_MAX_EXPLOSIONS are left out, but the walk goes on so that the
            // items after them are still marked.
            if (m.explosions.size() >= NET_MAX_EXPLOSIONS) continue;
            const auto* e = static_cast<const Explosion*>(o);
            m.explosions.push_back({e->x, e->y, e->z, e->radius, e->frame, e->shownFrame});
            continue;
        }
        const std::uint16_t i = itemIndex(o, items);
        if (i != NET_NO_ITEM) m.itemsInMaze[i] = true;
    }
    if (world().roundDrawn) m.flags |= NET_STATE_DRAWN;
    for (const RoundBlast& blast : world().blasts) {
        if (m.blasts.size() >= NET_MAX_BLASTS) break;
        const std::uint8_t cause = blast.cause == BlastCause::Detonator      ? NET_BLAST_DETONATOR
                                   : blast.cause == BlastCause::FuseBurntOut ? NET_BLAST_FUSE
                                                                             : NET_BLAST_CAUGHT;
        // Bit 0 is the side (1 for the right player) and the cause sits above it: a right player's
        // burnt-out fuse is 1 | NET_BLAST_FUSE << 1.
        m.blasts.push_back(static_cast<std::uint8_t>((blast.player == RIGHT_PLAYER ? 1 : 0) | cause << 1));
    }
    return m;
}

std::vector<Object*> roundItems(const NetRound& m)
{
    std::vector<Object*> items;
    for (const NetItem& item : m.items) {
        Object* o = nullptr;
        // The reader lets only the three kinds through, so anything here that is not a detonator
        // or a match is scissors; a detonator's colour index was held under the colour count by
        // the reader.
        if (item.kind == NET_DETONATOR)
            o = CreateDetonator(namedColors[item.color].color->data());
        else if (item.kind == NET_MATCH)
            o = CreateMatch();
        else
            o = CreateScissors();
        if (!o) continue;
        o->x = item.x;
        o->z = item.z;
        items.push_back(o);
    }
    return items;
}

ShownRound shownRound(const NetRound& m)
{
    ShownRound round;
    round.rooms = m.rooms;
    round.leftColor = *namedColors[m.leftColor].color;
    round.rightColor = *namedColors[m.rightColor].color;
    return round;
}

ShownMoment shownMoment(const NetState& a, const NetState* b, float f, const std::vector<Object*>& items)
{
    ShownMoment shown;
    shown.wallHeight = a.wallHeight;
    shown.leftScore = a.leftScore;
    shown.rightScore = a.rightScore;
    for (int side = 0; side < 2; ++side) {
        ShownBomb& bomb = shown.bombs[side];
        const NetBomb& s = a.bombs[side];
        bomb = shownBomb(s, items);
        // Given a later update, position and limbs move the fraction f toward it unless x or z
        // changed by JUMP or more: s.x = 4, t.x = 6, f = 0.5 shows 5, while t.x = 20 leaves the
        // bomb at 4. Height, fuse and hands are a's alone.
        if (b) {
            const NetBomb& t = b->bombs[side];
            if (std::fabs(t.x - s.x) < JUMP && std::fabs(t.z - s.z) < JUMP) {
                bomb.x = lerp(s.x, t.x, f);
                bomb.z = lerp(s.z, t.z, f);
                bomb.heading = lerpAngle(s.heading, t.heading, f);
                bomb.armAngle = lerp(s.armAngle, t.armAngle, f);
                bomb.legAngle = lerp(s.legAngle, t.legAngle, f);
            }
        }
    }
    // In the host's order.
    for (std::size_t i = 0; i < a.itemsInMaze.size() && i < items.size(); ++i)
        if (a.itemsInMaze[i]) shown.itemsInMaze.push_back(items[i]);
    for (const NetExplosion& e : a.explosions)
        shown.explosions.push_back({e.x, e.y, e.z, e.radius, e.frame, e.shownFrame});
    shown.drawn = (a.flags & NET_STATE_DRAWN) != 0;
    for (std::uint8_t blast : a.blasts) {
        const int cause = blast >> 1;
        // Bit 0 picks the side and the bits above it the cause; any cause other than detonator or
        // fuse reads as caught in a blast.
        shown.blasts.push_back({blast & 1 ? RIGHT_PLAYER : LEFT_PLAYER,
                                cause == NET_BLAST_DETONATOR ? BlastCause::Detonator
                                : cause == NET_BLAST_FUSE    ? BlastCause::FuseBurntOut
                                                             : BlastCause::CaughtInBlast});
    }
    return shown;
}
