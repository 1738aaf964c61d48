#include "net/netplay.h"

#include <enet/enet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "game/ai.h"
#include "game/bomb.h"
#include "base/clock.h"
#include "game/detonator.h"
#include "game/explosion.h"
#include "input/input.h"
#include "game/match.h"
#include "game/maze.h"
#include "net/wire.h"
#include "game/objectowner.h"
#include "base/options.h"
#include "game/scissors.h"
#include "app/windows.h"
#include "base/sound.h"
#include "ui/screens.h"
#include "draw/view.h"
#include "game/round.h"

namespace {

// Channel 0 carries the handshake, rounds, inputs and cues, reliable and in order; channel 1
// the world of each tick, which a newer one replaces.
constexpr enet_uint8 RELIABLE = 0;
constexpr enet_uint8 TICKS = 1;
constexpr int CHANNELS = 2;
// No packet for this long and the other side is gone.
constexpr enet_uint32 LOST_MILLIS = 3000;
// Until the joining side's main loop runs (its windows open and warm up first, which takes
// seconds on a slow machine) it cannot answer; it is given this long.
constexpr enet_uint32 STARTING_MILLIS = 30000;
// The joining side waits this long for the host's answer.
constexpr enet_uint32 ANSWER_MILLIS = 5000;
// The host sends the world at most this often.
constexpr enet_uint32 STATE_SPACING_MILLIS = 15;
// The joining side shows the world this far behind the host, so that it always has an update
// on either side of the moment it draws.
constexpr double SHOWN_BEHIND_MILLIS = 45.0;
// Farther than this between two updates is a jump (a new round), not a walk.
constexpr float JUMP = 10.0f;

ENetHost* link = nullptr;
std::uint16_t ourVersion = NET_PROTOCOL_VERSION;
std::string status;

// For the network benchmark (KABLOR_NET_STATS set): the bytes each way, and on the joining side
// the time from a walk key's press to the first frame that shows the bomb moving.
struct Stats {
    bool on = false;
    enet_uint32 since = 0;
    double pressedAt = -1.0;  // a walk began and no frame has shown it yet
    float x = 0.0f, z = 0.0f, heading = 0.0f;
    std::vector<double> keyToFrame;
} stats;

void sayStats()
{
    if (!stats.on || !link) return;
    const double seconds = std::max(1e-3, (enet_time_get() - stats.since) / 1000.0);
    std::fprintf(stderr, "Kablor: network: %.0f s, sent %.0f bytes/s, received %.0f bytes/s\n",
                 seconds, link->totalSentData / seconds, link->totalReceivedData / seconds);
    std::vector<double> t = stats.keyToFrame;
    if (!t.empty()) {
        std::sort(t.begin(), t.end());
        const double median = t[t.size() / 2];
        const double p99 = t[std::min(t.size() - 1, static_cast<std::size_t>(t.size() * 0.99))];
        std::fprintf(stderr, "Kablor: network: key to frame over %zu presses: median %.1f ms, 99th percentile %.1f ms\n",
                     t.size(), median, p99);
    }
}

void say(const char* line)
{
    std::fprintf(stderr, "Kablor: %s\n", line);
    std::fflush(stderr);
}

void send(ENetPeer* peer, const std::vector<std::uint8_t>& bytes, enet_uint8 channel)
{
    if (!peer || bytes.empty()) return;
    const enet_uint32 flags = channel == RELIABLE ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (packet && enet_peer_send(peer, channel, packet) < 0) enet_packet_destroy(packet);
}

int colorIndex(const Color& color)
{
    return std::max(colorIndexOf(color), 0);
}

// ------------------------------------------------------------------------------------------
// The host

struct Host {
    ENetPeer* player = nullptr;  // the joined player, seated or waiting for the next round
    bool seated = false;         // the player drives the right bomb now
    bool started = false;        // the first player came: the game runs
    bool heard = false;          // the player's main loop has answered: silence counts from now
    NetReceiver receiver;
    std::uint8_t usePresses = 0;
    std::uint8_t motion = 0;
    int layoutSent = -1;
    int seatLayout = -1;         // the layout at which a waiting player sits down
    std::vector<Object*> items;  // the round's items, as numbered in the round sent
    std::uint32_t sequence = 0;
    enet_uint32 lastSent = 0;
    std::uint8_t rightResets = 0;
    std::uint8_t leftResets = 0;
    std::vector<std::uint8_t> cues;
} host;

std::string hostAddress()
{
    std::string found = "this machine";
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0) return found;
    for (ifaddrs* a = all; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (!inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) continue;
        if (std::strncmp(text, "127.", 4) == 0) {
            if (found == "this machine") found = text;
            continue;
        }
        found = text;
        break;
    }
    freeifaddrs(all);
    return found;
}

void watchCue(const char* fileName)
{
    const int cue = netCueIndex(fileName);
    if (cue >= 0 && host.player) host.cues.push_back(static_cast<std::uint8_t>(cue));
}

void computerTakesRightBomb()
{
    host.seated = false;
    resetAI(rightBomb);
    rightBomb->robot = 1;
    // With the left detonator already taken there is no way to a detonator to plan.
    if (FindGoal(maze, rightBomb)) rightBomb->path = BombAISearch(maze, rightBomb);
}

void seatPlayer()
{
    host.seated = true;
    resetAI(rightBomb);
    rightBomb->robot = 0;
    allStop(rightBomb);
    host.motion = 0;
}

NetRound roundMessage()
{
    NetRound m;
    m.round = static_cast<std::uint16_t>(layoutCount);
    m.leftColor = static_cast<std::uint8_t>(colorIndex(thisGame.leftColor));
    m.rightColor = static_cast<std::uint8_t>(colorIndex(thisGame.rightColor));
    m.sizeX = static_cast<std::uint8_t>(maze->sizeX);
    m.sizeY = static_cast<std::uint8_t>(maze->sizeY);
    m.rooms = maze->rooms;
    host.items.clear();
    for (Object* o = maze->head; o && host.items.size() < NET_MAX_ITEMS; o = o->next) {
        NetItem item;
        if (o->type == DETONATOR)
            item.color = static_cast<std::uint8_t>(colorIndex(static_cast<Detonator*>(o)->color));
        else if (o->type != MATCH && o->type != SCISSORS)
            continue;
        item.kind = static_cast<std::uint8_t>(o->type);
        item.x = o->x;
        item.z = o->z;
        host.items.push_back(o);
        m.items.push_back(item);
    }
    return m;
}

std::uint16_t itemIndex(const Object* o)
{
    if (!o) return NET_NO_ITEM;
    for (std::size_t i = 0; i < host.items.size(); ++i)
        if (host.items[i] == o) return static_cast<std::uint16_t>(i);
    return NET_NO_ITEM;
}

NetBomb bombMessage(const Bomb& b)
{
    NetBomb m;
    m.x = b.x;
    m.y = b.y;
    m.z = b.z;
    m.heading = b.heading;
    m.armAngle = b.armAngle;
    m.legAngle = b.legAngle;
    m.fuse = b.fuse;
    m.fullFuse = static_cast<std::uint8_t>(std::clamp(b.fullFuse, 0, 60));
    m.flags = static_cast<std::uint8_t>((b.burning ? NET_BOMB_BURNING : 0) |
                                        (b.enabled ? NET_BOMB_ENABLED : 0) |
                                        (b.visible ? NET_BOMB_VISIBLE : 0) |
                                        (b.robot ? NET_BOMB_COMPUTER : 0));
    m.leftHand = itemIndex(b.leftHand);
    m.rightHand = itemIndex(b.rightHand);
    if (m.leftHand == m.rightHand) m.rightHand = NET_NO_ITEM;
    m.homeX = b.homeX;
    m.homeZ = b.homeZ;
    m.homeHeading = b.homeHeading;
    return m;
}

NetState stateMessage()
{
    NetState m;
    m.sequence = ++host.sequence;
    m.sentAt = enet_time_get();
    m.round = static_cast<std::uint16_t>(host.layoutSent);
    m.wallHeight = currentWallHeight;
    m.leftScore = static_cast<std::uint16_t>(std::clamp(lScore, 0, 65535));
    m.rightScore = static_cast<std::uint16_t>(std::clamp(rScore, 0, 65535));
    m.leftCameraResets = host.leftResets;
    m.rightCameraResets = host.rightResets;
    m.bombs = {bombMessage(*leftBomb), bombMessage(*rightBomb)};
    m.itemsInMaze.assign(host.items.size(), false);
    for (Object* o = maze->head; o; o = o->next) {
        if (o->type == EXPLOSION) {
            if (m.explosions.size() >= NET_MAX_EXPLOSIONS) continue;
            const auto* e = static_cast<const Explosion*>(o);
            m.explosions.push_back({e->x, e->y, e->z, e->radius, e->frame, e->shownFrame});
            continue;
        }
        const std::uint16_t i = itemIndex(o);
        if (i != NET_NO_ITEM) m.itemsInMaze[i] = true;
    }
    return m;
}

// A press of the host's own keys for the right player: the right bomb is the other machine's.
bool hostTakesPress(int player, Action action)
{
    if (player == RIGHT_PLAYER && screen() == Screen::Play &&
        (action == Action::WalkForward || action == Action::WalkBackward ||
         action == Action::TurnLeft || action == Action::TurnRight || action == Action::Use))
        return true;
    return takePress(player, action);
}

void hostLetsIn(ENetPeer* peer, const NetHello& hello)
{
    if (hello.version != ourVersion) {
        send(peer, encodeRefuse({NetRefusal::VersionMismatch, ourVersion}), RELIABLE);
        enet_peer_disconnect_later(peer, 0);
        char line[160];
        std::snprintf(line, sizeof line,
                      "refused a player whose game speaks network version %u (this one speaks %u).",
                      hello.version, ourVersion);
        say(line);
        return;
    }
    if (host.player) {
        send(peer, encodeRefuse({NetRefusal::GameFull, ourVersion}), RELIABLE);
        enet_peer_disconnect_later(peer, 0);
        say("refused a second player: the game is full.");
        return;
    }
    host.player = peer;
    host.heard = false;
    host.receiver.reset();
    host.usePresses = 0;
    host.motion = 0;
    host.cues.clear();
    send(peer, encodeWelcome({ourVersion}), RELIABLE);
    if (!host.started) {
        // The first player: the match starts now, both bombs at home.
        host.started = true;
        forgetHeldInputs();
        startMatch();
        seatPlayer();
        status.clear();
        say("the other player has joined; the game starts.");
    } else {
        host.seatLayout = layoutCount;
        status = " - the other player joins at the next round";
        say("the other player has joined and takes the right bomb at the next round.");
    }
    host.layoutSent = -1;  // the round goes to the new player at once
}

void hostLoses(const char* why)
{
    host.player = nullptr;
    host.receiver.reset();
    if (host.started && host.seated) computerTakesRightBomb();
    host.seated = false;
    status = " - the other player left; the computer plays the right bomb";
    say(why);
}

void hostReads(ENetPeer* peer, const ENetPacket* packet)
{
    if (peer != host.player) {
        // Only the hello of a newcomer is read from anyone else.
        NetReceiver newcomer;
        NetMessage m;
        if (peer->data == nullptr && newcomer.read(packet->data, packet->dataLength, m) &&
            m.kind == NetKind::Hello) {
            peer->data = peer;  // answered once
            hostLetsIn(peer, m.hello);
        }
        return;
    }
    NetMessage m;
    if (!host.receiver.read(packet->data, packet->dataLength, m) || m.kind != NetKind::Input) return;
    // The joining side's main loop runs: from now on 3 seconds of silence mean it is gone.
    enet_peer_timeout(peer, 0, LOST_MILLIS, LOST_MILLIS);
    host.heard = true;
    host.motion = m.input.motion;
    if (!host.seated) {
        host.usePresses = m.input.usePresses;
        return;
    }
    // Each use press since the last input sets off the carried detonator once.
    const int presses = static_cast<std::uint8_t>(m.input.usePresses - host.usePresses);
    host.usePresses = m.input.usePresses;
    if (screen() != Screen::Play) return;
    for (int i = 0; i < std::min(presses, 4); ++i) useBombObject(rightBomb);
}

void hostPumps()
{
    ENetEvent event;
    while (enet_host_service(link, &event, 0) > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            event.peer->data = nullptr;
            enet_peer_timeout(event.peer, 0, STARTING_MILLIS, STARTING_MILLIS);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            hostReads(event.peer, event.packet);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (event.peer == host.player) hostLoses("the other player has left; the computer plays the right bomb.");
            event.peer->data = nullptr;
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    if (host.seated && rightBomb && !rightBomb->robot) {
        // The other player's held walk and turn are the right bomb's.
        rightBomb->motion = static_cast<std::int8_t>(host.motion);
    }
    // Nothing heard from the player for 3 seconds (ENet pings a quiet peer twice a second, so a
    // live one is always heard): gone at once, without waiting for ENet's resends to run out,
    // which back off with the round trip and may take twice as long.
    if (host.player && host.heard &&
        enet_time_get() - host.player->lastReceiveTime >= LOST_MILLIS) {
        ENetPeer* gone = host.player;
        hostLoses("the other player has left; the computer plays the right bomb.");
        gone->data = nullptr;
        enet_peer_reset(gone);
    }
}

void hostSends()
{
    if (rCameraReset) host.rightResets++;
    if (lCameraReset) host.leftResets++;
    // The other player's view, drawn as a local game draws it, where nobody sees it.
    if (rightWindow) rightDraw();
    if (!host.player) return;
    if (host.seatLayout >= 0 && layoutCount != host.seatLayout && !inReset) {
        host.seatLayout = -1;
        seatPlayer();
        status.clear();
        say("the other player takes the right bomb.");
    }
    if (host.layoutSent != layoutCount) {
        host.layoutSent = layoutCount;
        send(host.player, encodeRound(roundMessage()), RELIABLE);
    }
    for (std::uint8_t cue : host.cues) send(host.player, encodeCue({cue}), RELIABLE);
    host.cues.clear();
    const enet_uint32 now = enet_time_get();
    if (now - host.lastSent >= STATE_SPACING_MILLIS) {
        host.lastSent = now;
        send(host.player, encodeState(stateMessage()), TICKS);
    }
    enet_host_flush(link);
}

// ------------------------------------------------------------------------------------------
// The joining side

struct Update {
    NetState state;
    double arrived = 0.0;
};

struct Joiner {
    ENetPeer* peer = nullptr;
    NetReceiver receiver;
    std::string where;            // HOST:PORT as given
    enet_uint32 startedAt = 0;    // when it began to reach the host
    bool welcomed = false;
    bool haveRound = false;
    NetRound pendingRound;        // received before the world existed
    bool worldReady = false;
    std::vector<Object*> items;   // the round's items, numbered as the host numbers them
    std::deque<Update> updates;   // the latest updates of this round, oldest first
    double offset = 0.0;          // host's clock minus ours, as the fastest update showed it
    bool haveOffset = false;
    std::uint8_t rightResets = 0;
    bool haveResets = false;
    NetInput input;
    bool inputSent = false;
    double lastInputAt = 0.0;
} joiner;

// Presses on the joining side: the use key counts a press for the host; pausing belongs to the
// host. Walks and turns steer the local bombs, whose motion is what is sent.
bool joinerTakesPress(int, Action action)
{
    if (action == Action::Use) {
        joiner.input.usePresses++;
        return true;
    }
    return action == Action::Pause;
}

void dropItems()
{
    for (Bomb* bomb : {leftBomb, rightBomb}) {
        bomb->leftHand = nullptr;
        bomb->rightHand = nullptr;
    }
    // The items leave the maze's list; explosions there are the joining side's own copies.
    for (Object* o = maze->head; o;) {
        Object* next = o->next;
        if (o->type == EXPLOSION) delete o;
        o = next;
    }
    maze->head = nullptr;
    maze->count = 0;
    for (Object* item : joiner.items) {
        item->next = nullptr;
        item->owner = nullptr;
    }
}

// The round's items leave the maze and the hands, and are freed.
void forgetItems()
{
    dropItems();
    for (Object* item : joiner.items) delete item;
    joiner.items.clear();
}

void joinerTakesRound(const NetRound& m)
{
    if (m.sizeX != maze->sizeX || m.sizeY != maze->sizeY) return;  // another maze size: unusable
    forgetItems();
    maze->rooms = m.rooms;
    thisGame.leftColor = *namedColors[m.leftColor].color;
    thisGame.rightColor = *namedColors[m.rightColor].color;
    leftBomb->color = thisGame.leftColor;
    rightBomb->color = thisGame.rightColor;
    for (const NetItem& item : m.items) {
        Object* o = nullptr;
        if (item.kind == NET_DETONATOR)
            o = CreateDetonator(namedColors[item.color].color->data());
        else if (item.kind == NET_MATCH)
            o = CreateMatch();
        else
            o = CreateScissors();
        if (!o) continue;
        o->x = item.x;
        o->z = item.z;
        joiner.items.push_back(o);
    }
    joiner.updates.clear();
}

float lerp(float a, float b, float f)
{
    return a + (b - a) * f;
}

float lerpAngle(float a, float b, float f)
{
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return a + d * f;
}

Object* itemAt(std::uint16_t i)
{
    return i < joiner.items.size() ? joiner.items[i] : nullptr;
}

// Shows update `a`, its bombs moved the fraction `f` of the way to update `b` where there is one.
void show(const NetState& a, const NetState* b, float f)
{
    dropItems();
    currentWallHeight = a.wallHeight;
    lScore = a.leftScore;
    rScore = a.rightScore;
    if (!joiner.haveResets || a.rightCameraResets != joiner.rightResets) rCameraReset = 1;
    joiner.haveResets = true;
    joiner.rightResets = a.rightCameraResets;
    for (int side = 0; side < 2; ++side) {
        Bomb& bomb = side == 0 ? *leftBomb : *rightBomb;
        const NetBomb& s = a.bombs[side];
        bomb.x = s.x;
        bomb.y = s.y;
        bomb.z = s.z;
        bomb.heading = s.heading;
        bomb.armAngle = s.armAngle;
        bomb.legAngle = s.legAngle;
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
        // The fuse burns here between updates as the bomb is drawn; each update sets it right.
        bomb.fuse = s.fuse;
        bomb.fullFuse = s.fullFuse;
        bomb.burning = (s.flags & NET_BOMB_BURNING) ? 1 : 0;
        bomb.enabled = (s.flags & NET_BOMB_ENABLED) ? 1 : 0;
        bomb.visible = (s.flags & NET_BOMB_VISIBLE) ? 1 : 0;
        bomb.homeX = s.homeX;
        bomb.homeZ = s.homeZ;
        bomb.homeHeading = s.homeHeading;
        bomb.leftHand = itemAt(s.leftHand);
        bomb.rightHand = itemAt(s.rightHand);
    }
    // The list in the host's order: its first item is linked last.
    for (std::size_t i = a.itemsInMaze.size(); i-- > 0;)
        if (a.itemsInMaze[i] && i < joiner.items.size()) linkList(maze, joiner.items[i]);
    for (const NetExplosion& e : a.explosions) {
        Explosion* explosion = NewExplosion(e.x, e.y, e.z, e.radius);
        if (!explosion) break;
        // Shown, never touched: the host's explosion does what it does there.
        explosion->collideAction = nullptr;
        explosion->frame = e.frame;
        explosion->shownFrame = e.shownFrame;
        // Drawn as the host drew it: the next step falls due a step's time from now.
        explosion->steps = 1;
        explosion->paceStart = gameClock();
        linkList(maze, explosion);
    }
}

void joinerShows()
{
    if (joiner.updates.empty()) return;
    const double at = enet_time_get() + joiner.offset - SHOWN_BEHIND_MILLIS;
    // The last update sent at or before `at`, and the one after it.
    std::size_t i = 0;
    while (i + 1 < joiner.updates.size() && joiner.updates[i + 1].state.sentAt <= at) ++i;
    const NetState& a = joiner.updates[i].state;
    if (i + 1 < joiner.updates.size() && at > a.sentAt) {
        const NetState& b = joiner.updates[i + 1].state;
        const double span = static_cast<double>(b.sentAt - a.sentAt);
        const float f = span > 0.0 ? static_cast<float>(std::clamp((at - a.sentAt) / span, 0.0, 1.0)) : 1.0f;
        show(a, &b, f);
    } else {
        show(a, nullptr, 0.0f);
    }
    // Updates older than the one shown are no longer needed.
    while (i-- > 0) joiner.updates.pop_front();
}

void joinerReads(const ENetPacket* packet)
{
    NetMessage m;
    if (!joiner.receiver.read(packet->data, packet->dataLength, m)) return;
    switch (m.kind) {
    case NetKind::Round:
        if (joiner.worldReady)
            joinerTakesRound(m.round);
        else
            joiner.pendingRound = m.round;
        joiner.haveRound = true;
        break;
    case NetKind::State: {
        const double now = enet_time_get();
        const double offset = static_cast<double>(m.state.sentAt) - now;
        // The quickest update shows the clocks' difference best; a slow drift is followed.
        if (!joiner.haveOffset || offset > joiner.offset) joiner.offset = offset;
        joiner.haveOffset = true;
        if (joiner.updates.size() >= 64) joiner.updates.pop_front();
        joiner.updates.push_back({m.state, now});
        break;
    }
    case NetKind::Cue:
        playAIFFFile(NET_CUES[m.cue.cue]);
        break;
    default:
        break;
    }
}

void sayScore()
{
    char line[80];
    std::snprintf(line, sizeof line, "the score was %d:%d (left:right).", lScore, rScore);
    say(line);
}

void quitWith(int status, const char* line)
{
    say(line);
    if (joiner.worldReady) {
        sayScore();
        // An item the host no longer has anywhere (a detonator set off) is held only here.
        forgetItems();
    }
    sayStats();
    if (link) {
        enet_host_destroy(link);
        link = nullptr;
    }
    std::exit(status);
}

void joinerPumps()
{
    ENetEvent event;
    while (link && enet_host_service(link, &event, 0) > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_RECEIVE:
            joinerReads(event.packet);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            joiner.peer = nullptr;
            quitWith(0, "the host has left the game.");
            break;
        default:
            break;
        }
    }
    // The held walk and turn of whichever player's keys this machine's player uses.
    const std::int8_t motion = rightBomb->motion ? rightBomb->motion : leftBomb->motion;
    joiner.input.motion = static_cast<std::uint8_t>(motion & 15);
    static NetInput last;
    const double now = enet_time_get();
    // Only walks the host can act on are timed: in a round in play, its walls up, the bomb not
    // blown up. A walk let go before any frame showed it (into a wall) is not counted, nor one
    // that a round's end overtook (the bomb sent home shows no walk).
    const bool walkable = currentWallHeight == 8.0f && rightBomb->enabled && rightBomb->visible;
    if (stats.on && (joiner.input.motion == 0 || !walkable)) stats.pressedAt = -1.0;
    if (stats.on && walkable && last.motion == 0 && joiner.input.motion != 0) {
        stats.pressedAt = now;
        stats.x = rightBomb->x;
        stats.z = rightBomb->z;
        stats.heading = rightBomb->heading;
    }
    if (!joiner.inputSent || joiner.input.motion != last.motion ||
        joiner.input.usePresses != last.usePresses || now - joiner.lastInputAt > 500.0) {
        joiner.input.sequence++;
        send(joiner.peer, encodeInput(joiner.input), RELIABLE);
        last = joiner.input;
        joiner.inputSent = true;
        joiner.lastInputAt = now;
        enet_host_flush(link);
    }
    joinerShows();
    if (stats.on && stats.pressedAt >= 0.0 &&
        (rightBomb->x != stats.x || rightBomb->z != stats.z || rightBomb->heading != stats.heading)) {
        // This pass's frame is the first to show the bomb moved.
        const bool walked = std::fabs(rightBomb->x - stats.x) < JUMP && std::fabs(rightBomb->z - stats.z) < JUMP;
        if (walked) stats.keyToFrame.push_back(enet_time_get() - stats.pressedAt);
        stats.pressedAt = -1.0;
    }
}

// How far the joining side has come in reaching the host.
enum class Reach { Waiting, Ready, Failed };

// Begins to reach the host at the settings' address; returns why it cannot, or nothing.
std::string joinerBegins()
{
    char hostName[JOIN_HOST_SIZE];
    std::snprintf(hostName, sizeof hostName, "%s", thisGame.joinHost);
    joiner.where = std::string(hostName) + ":" + std::to_string(thisGame.netPort);
    link = enet_host_create(nullptr, 1, CHANNELS, 0, 0);
    if (!link) return "cannot open a network socket.";
    ENetAddress address{};
    address.port = static_cast<enet_uint16>(thisGame.netPort);
    if (enet_address_set_host(&address, hostName) != 0)
        return "cannot find the host \"" + std::string(hostName) + "\".";
    joiner.peer = enet_host_connect(link, &address, CHANNELS, 0);
    if (!joiner.peer) return "cannot open a network connection.";
    enet_peer_timeout(joiner.peer, 0, STARTING_MILLIS, STARTING_MILLIS);
    joiner.startedAt = enet_time_get();
    return {};
}

// Reads the host's answers: Ready once the host has let this game in and sent its round, Failed
// (with `fault` saying why) when it refuses, goes away or nothing answers within 5 seconds of the
// start. With `block` it waits until one of these; otherwise it reads what has come and says
// Waiting when that was not enough.
Reach joinerAwaits(std::string& fault, bool block)
{
    const std::string noAnswer = "no game answers at " + joiner.where + ".";
    while (!(joiner.welcomed && joiner.haveRound)) {
        const enet_uint32 spent = enet_time_get() - joiner.startedAt;
        if (spent >= ANSWER_MILLIS) {
            fault = noAnswer;
            return Reach::Failed;
        }
        ENetEvent event;
        const enet_uint32 wait = block ? std::min<enet_uint32>(ANSWER_MILLIS - spent, 50) : 0;
        if (enet_host_service(link, &event, wait) <= 0) {
            if (!block) return Reach::Waiting;
            continue;
        }
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            send(joiner.peer, encodeHello({ourVersion}), RELIABLE);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            fault = noAnswer;
            return Reach::Failed;
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            NetMessage m;
            const bool fit = joiner.receiver.read(event.packet->data, event.packet->dataLength, m);
            enet_packet_destroy(event.packet);
            if (!fit) continue;
            if (m.kind == NetKind::Welcome) {
                joiner.welcomed = true;
            } else if (m.kind == NetKind::Refuse) {
                if (m.refuse.reason == NetRefusal::GameFull)
                    fault = "the game at " + joiner.where + " is full.";
                else
                    fault = "the game at " + joiner.where + " speaks network version " +
                            std::to_string(m.refuse.version) + ", this one " +
                            std::to_string(ourVersion) + ": both players need the same Kablor.";
                return Reach::Failed;
            } else if (m.kind == NetKind::Round) {
                joiner.pendingRound = m.round;
                joiner.haveRound = true;
            }
        }
    }
    return Reach::Ready;
}

// The joining side takes over the world: the host's round in place of its own, the presses
// that belong to the host sent there.
void joinerPlays()
{
    setPressTaker(joinerTakesPress);
    joiner.worldReady = true;
    // The world the joining side made for itself gives way to the host's.
    for (Bomb* bomb : {leftBomb, rightBomb}) homeBomb(bomb);
    RemoveObjects(maze);
    enet_peer_timeout(joiner.peer, 0, LOST_MILLIS, LOST_MILLIS);
    // The joining side draws what it is sent: no fuse of its own burns out, no computer steers.
    leftBomb->robot = rightBomb->robot = 0;
    if (joiner.haveRound) joinerTakesRound(joiner.pendingRound);
}

// Opens the host's port; returns why it cannot, or nothing.
std::string hostOpens()
{
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = static_cast<enet_uint16>(thisGame.netPort);
    errno = 0;
    // Room for the player, one coming back while the old link times out, and one to refuse.
    link = enet_host_create(&address, 4, CHANNELS, 0, 0);
    if (!link)
        return errno == EADDRINUSE
                   ? "port " + std::to_string(thisGame.netPort) + " is in use; choose another with --host PORT."
                   : "cannot open port " + std::to_string(thisGame.netPort) + ": " + std::strerror(errno) + ".";
    // The right bomb is the other player's; the left one this machine's player's, or the
    // computer's with no players (-p 0).
    if (thisGame.players != 0) thisGame.players = 2;
    const std::string where = hostAddress() + ":" + std::to_string(thisGame.netPort);
    status = " - waiting for a player: kablor --join " + where;
    say(("waiting for the other player: kablor --join " + where).c_str());
    return {};
}

void hostPlays()
{
    setPressTaker(hostTakesPress);
    setCueWatcher(watchCue);
}

void closeLink()
{
    if (!link) return;
    if (thisGame.netRole == NetRole::Host && host.started) sayScore();
    sayStats();
    // A quick goodbye, so the other side knows at once rather than after the time-out.
    for (size_t i = 0; i < link->peerCount; ++i)
        if (link->peers[i].state == ENET_PEER_STATE_CONNECTED) enet_peer_disconnect_now(&link->peers[i], 0);
    enet_host_flush(link);
    enet_host_destroy(link);
    link = nullptr;
    enet_deinitialize();
}

// The network library, opened once; returns why it cannot be, or nothing.
std::string openNetwork()
{
    static bool opened = false;
    if (!opened) {
        if (enet_initialize() != 0) return "cannot start the network library.";
        opened = true;
        // A test seam: a game that speaks another version of the messages.
        if (const char* version = std::getenv("KABLOR_NET_VERSION"))
            ourVersion = static_cast<std::uint16_t>(std::atoi(version));
        stats.on = std::getenv("KABLOR_NET_STATS") != nullptr;
        std::atexit(closeLink);
    }
    stats.since = enet_time_get();
    return {};
}

// A game over the network chosen on the title screen could not start: the title screen says
// why, and the game goes on as one on this machine.
void titleStartFails(const std::string& fault)
{
    say(fault.c_str());
    std::string line = fault;
    line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    setTitleMessage(line);
    if (link) {
        enet_host_destroy(link);
        link = nullptr;
    }
    joiner = Joiner{};
    host = Host{};
    status.clear();
    thisGame.netRole = NetRole::None;
}

// The title screen's start of a game over the network: a host opens its port and plays at once,
// waiting for its player; the joining side begins to reach the host and the title screen stays
// until runNetwork sees it let in.
bool startFromTitle()
{
    std::string fault = openNetwork();
    if (fault.empty()) fault = thisGame.netRole == NetRole::Host ? hostOpens() : joinerBegins();
    if (!fault.empty()) {
        titleStartFails(fault);
        return false;
    }
    if (thisGame.netRole == NetRole::Host) {
        hostPlays();
        setOneViewOnly(true, LEFT_PLAYER);
        return true;
    }
    setTitleMessage("Joining " + joiner.where + " ...");
    return false;
}

}  // namespace

void startNetwork()
{
    if (thisGame.netRole == NetRole::None) return;
    std::string fault = openNetwork();
    if (fault.empty()) fault = thisGame.netRole == NetRole::Host ? hostOpens() : joinerBegins();
    if (fault.empty() && thisGame.netRole == NetRole::Join) joinerAwaits(fault, true);
    if (!fault.empty()) quitWith(1, fault.c_str());
}

void startNetworkPlay()
{
    if (thisGame.netRole == NetRole::Host)
        hostPlays();
    else if (thisGame.netRole == NetRole::Join)
        joinerPlays();
    else
        setNetworkStarter(startFromTitle);
}

bool runNetwork(int, int)
{
    switch (thisGame.netRole) {
    case NetRole::None: return false;
    case NetRole::Host:
        hostPumps();
        return !host.started;
    case NetRole::Join:
        if (!joiner.worldReady) {
            // Joining from the title screen: the title stays until the host has let this in.
            std::string fault;
            const Reach reach = joinerAwaits(fault, false);
            if (reach == Reach::Waiting) return false;
            if (reach == Reach::Failed) {
                titleStartFails(fault);
                return false;
            }
            joinerPlays();
            setOneViewOnly(true, RIGHT_PLAYER);
            playNetworkGame();
        }
        joinerPumps();
        return true;
    }
    return false;
}

void networkAfterTick()
{
    if (thisGame.netRole != NetRole::Host) return;
    hostSends();
}

std::string networkStatus()
{
    return status;
}
