// join: reaching the host, reading its messages, sending the held actions, and showing the
// host's world between updates.
#include "net/join.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <vector>

#include "base/options.h"
#include "base/cue.h"
#include "game/bomb.h"
#include "game/maze.h"
#include "game/round.h"
#include "input/input.h"
#include "game/tick.h"
#include "net/forecast.h"
#include "net/link.h"
#include "net/snapshot.h"
#include "net/wire.h"

namespace {

// The joining side waits this long to be let in, and tries anew every RETRY_MILLIS while it is
// not: each try starts ENet's resends afresh, which back off to seconds on a lossy link.
constexpr enet_uint32 JOIN_MILLIS = 10000;
constexpr enet_uint32 RETRY_MILLIS = 3000;
// A pass of its own main loop this far after the last one: this game itself was stopped (a
// stopped process, a machine asleep), and its silence from the host counts afresh.
constexpr enet_uint32 STALL_MILLIS = 1000;
// The joining side shows the world this far behind the host, so that it always has an update
// on either side of the moment it draws.
constexpr double SHOWN_BEHIND_MILLIS = 45.0;

struct Update {
    NetState state;
    double arrived = 0.0;
};

// The joining side, kept between passes: GLUT's idle callback reads ENet's events into it, its
// keyboard callbacks count the use presses and the atexit handler closeNetwork says goodbye.
// None carries a pointer of ours.
struct Joiner {
    ENetPeer* peer = nullptr;
    NetReceiver receiver;
    std::string where;            // HOST:PORT as given
    ENetAddress address{};
    enet_uint32 startedAt = 0;    // when it began to reach the host
    enet_uint32 triedAt = 0;      // when the latest try began
    bool connected = false;       // the latest try reached a game
    bool welcomed = false;
    int goal = 0;                 // the match's points to win, as the host said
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
    enet_uint32 heardAt = 0;      // the host's latest message
    enet_uint32 passAt = 0;       // this game's latest pass
    bool steering = false;        // the latest update: the player steers the right bomb, in play
    OwnBombForecast forecast;
} joiner;

// For the network benchmark: a walk began and no frame has shown it yet (from pressedAt), the
// bomb where it stood then. Stamped in GLUT's keyboard callbacks and read in its idle callback,
// neither with a pointer of ours.
struct KeyTiming {
    double pressedAt = -1.0;
    double seenAt = -1.0;  // the latest walk or turn press, as the keyboard handed it over
    float x = 0.0f, z = 0.0f, heading = 0.0f;
} timing;

// Presses on the joining side: the use key counts a press for the host; pausing belongs to the
// host. Walks and turns make the commands of this machine's keys, whose walk and turn is what is
// sent.
bool joinedPress(Action action)
{
    if (action == Action::Use) {
        joiner.input.usePresses++;
        return true;
    }
    if (action == Action::WalkForward || action == Action::WalkBackward ||
        action == Action::TurnLeft || action == Action::TurnRight)
        timing.seenAt = enet_time_get();
    return action == Action::Pause;
}

void freeItems()
{
    for (Object* item : joiner.items) delete item;
    joiner.items.clear();
}

bool usableRound(const NetRound& m)
{
    return !world().maze || (m.sizeX == world().maze->sizeX && m.sizeY == world().maze->sizeY);
}

void joinerTakesRound(const NetRound& m)
{
    if (!usableRound(m)) return;  // another maze size: unusable
    ShownWorld shown;
    shown.round = shownRound(m);
    showWorld(shown);
    freeItems();
    joiner.items = roundItems(m);
    joiner.updates.clear();
    joiner.forecast.reset();
}

// Shows update `a`, its bombs moved the fraction `f` of the way to update `b` where there is one.
void show(const NetState& a, const NetState* b, float f)
{
    ShownWorld shown;
    shown.moment = shownMoment(a, b, f, joiner.items);
    if (joiner.forecast.running()) {
        // The own bomb walks as foreseen; the other bomb and the explosions stay behind.
        const BombPose own = joiner.forecast.shown();
        ShownBomb& bomb = shown.moment->bombs[1];
        bomb.x = own.x;
        bomb.z = own.z;
        bomb.heading = own.heading;
        bomb.armAngle = own.armAngle;
        bomb.legAngle = own.legAngle;
    }
    shown.moment->resetRightCamera = !joiner.haveResets || a.rightCameraResets != joiner.rightResets;
    joiner.haveResets = true;
    joiner.rightResets = a.rightCameraResets;
    showWorld(shown);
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

// Confirms the forecast with the host's latest word.
void joinerConfirms(const NetState& state)
{
    const NetBomb& own = state.bombs[1];
    joiner.steering = (state.flags & NET_STATE_PLAYING) && !(own.flags & NET_BOMB_COMPUTER) &&
                      (own.flags & NET_BOMB_ENABLED) && (own.flags & NET_BOMB_VISIBLE);
    const bool wasRunning = joiner.forecast.running();
    joiner.forecast.confirm({own.x, own.z, own.heading, own.armAngle, own.legAngle},
                            state.inputSequence, joiner.steering, *bombOf(RIGHT_PLAYER), world().maze);
    if (wasRunning && joiner.forecast.running() && statsOn())
        countCorrection(joiner.forecast.lastCorrection());
}

// What the host's word said when it let this game go (NET_BYE_*), or 0 for none yet. Set and
// read in the pass of GLUT's idle callback (joinerPumps), which carries no pointer of ours.
std::uint8_t byeHeard = 0;

void joinerReads(const ENetPacket* packet)
{
    NetMessage m;
    if (!joiner.receiver.read(packet->data, packet->dataLength, m)) return;
    joiner.heardAt = enet_time_get();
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
        joinerConfirms(m.state);
        break;
    }
    case NetKind::Bye:
        byeHeard = m.bye.why;
        break;
    case NetKind::Cue:
        playAIFFFile(NET_CUES[m.cue.cue]);
        break;
    default:
        break;
    }
}

// How the game ended, as the host's goodbye said (byeHeard is set). When the match is over, the
// world is shown as the host last sent it, its final score, without waiting to show it behind:
// no update comes after the goodbye (this game may also have stood still a moment and read the
// host's last updates and its goodbye at once).
JoinEnd endHeard()
{
    switch (byeHeard) {
    case NET_BYE_QUIT: return JoinEnd::HostQuit;
    case NET_BYE_SILENT: return JoinEnd::LetGo;
    case NET_BYE_MATCH_OVER:
        if (!joiner.updates.empty()) show(joiner.updates.back().state, nullptr, 0.0f);
        return JoinEnd::MatchOver;
    default: return JoinEnd::HostSilent;
    }
}

// A new try to reach the host; false when ENet cannot begin one.
bool joinerTries()
{
    if (joiner.peer) enet_peer_reset(joiner.peer);
    joiner.peer = enet_host_connect(netLink(), &joiner.address, CHANNELS, 0);
    if (!joiner.peer) return false;
    enet_peer_timeout(joiner.peer, 0, LINK_TIMEOUT_MILLIS, LINK_TIMEOUT_MILLIS);
    joiner.triedAt = enet_time_get();
    joiner.welcomed = joiner.haveRound = false;
    joiner.receiver.reset();
    return true;
}

}  // namespace

std::string joinerBegins()
{
    char hostName[JOIN_HOST_SIZE];
    std::snprintf(hostName, sizeof hostName, "%s", thisGame.joinHost);
    joiner.where = std::string(hostName) + ":" + std::to_string(thisGame.netPort);
    const std::string fault = openJoinLink();
    if (!fault.empty()) return fault;
    joiner.address = ENetAddress{};
    joiner.address.port = static_cast<enet_uint16>(thisGame.netPort);
    if (enet_address_set_host(&joiner.address, hostName) != 0)
        return "cannot find the host \"" + std::string(hostName) + "\".";
    if (!joinerTries()) return "cannot open a network connection.";
    joiner.startedAt = joiner.triedAt;
    byeHeard = 0;
    return {};
}

std::string joinerAddress()
{
    return joiner.where;
}

int joinerGoal()
{
    return joiner.goal;
}

Reach joinerAwaits(std::string& fault, bool block)
{
    while (!(joiner.welcomed && joiner.haveRound)) {
        const enet_uint32 now = enet_time_get();
        const enet_uint32 spent = now - joiner.startedAt;
        if (spent >= JOIN_MILLIS) {
            if (!joiner.connected)
                fault = "no game answers at " + joiner.where + ".";
            else if (!joiner.welcomed)
                fault = "the game at " + joiner.where + " does not answer as Kablor does.";
            else
                fault = "the game at " + joiner.where + " let this game in but sent no round.";
            return Reach::Failed;
        }
        if (now - joiner.triedAt >= RETRY_MILLIS && !joinerTries()) {
            fault = "cannot open a network connection.";
            return Reach::Failed;
        }
        ENetEvent event;
        const enet_uint32 wait = block ? std::min<enet_uint32>(JOIN_MILLIS - spent, 50) : 0;
        if (enet_host_service(netLink(), &event, wait) <= 0) {
            if (!block) return Reach::Waiting;
            continue;
        }
        if (event.peer != joiner.peer) {
            // What comes of an earlier try is of no use.
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            continue;
        }
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            joiner.connected = true;
            configurePeer(joiner.peer);
            netSend(joiner.peer, encodeHello({ourVersion()}), RELIABLE);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            // Let go before it was let in: the next try may do better; the limit says when not.
            joiner.peer = nullptr;
            joiner.triedAt = now - RETRY_MILLIS;
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            NetMessage m;
            const bool fit = joiner.receiver.read(event.packet->data, event.packet->dataLength, m);
            enet_packet_destroy(event.packet);
            if (!fit) continue;
            if (m.kind == NetKind::Welcome) {
                joiner.welcomed = true;
                joiner.goal = m.welcome.goal;
            } else if (m.kind == NetKind::Refuse) {
                if (m.refuse.reason == NetRefusal::GameFull)
                    fault = "the game at " + joiner.where + " is full.";
                else
                    fault = "the game at " + joiner.where + " speaks network version " +
                            std::to_string(m.refuse.version) + ", this one " +
                            std::to_string(ourVersion()) + ": both players need the same Kablor.";
                return Reach::Failed;
            } else if (m.kind == NetKind::Round) {
                if (!usableRound(m.round)) {
                    fault = "the game at " + joiner.where + " plays a maze this game cannot show.";
                    return Reach::Failed;
                }
                joiner.pendingRound = m.round;
                joiner.haveRound = true;
            }
        }
    }
    return Reach::Ready;
}

std::string joinerPlays()
{
    if (joiner.haveRound && !usableRound(joiner.pendingRound))
        return "the game at " + joiner.where + " plays a maze this game cannot show.";
    joiner.worldReady = true;
    // The world the joining side made for itself gives way to the host's; the joining side draws
    // what it is sent: no fuse of its own burns out, no computer steers.
    ShownWorld shown;
    shown.replacesOwn = true;
    showWorld(shown);
    if (joiner.haveRound) joinerTakesRound(joiner.pendingRound);
    joiner.heardAt = joiner.passAt = enet_time_get();
    return {};
}

bool joinerTakesPress(int, Action action)
{
    return joiner.worldReady && joinedPress(action);
}

bool joinerShowsHostWorld()
{
    return joiner.worldReady;
}

JoinEnd joinerPumps(int from, int now)
{
    ENetHost* link = netLink();
    ENetEvent event;
    const enet_uint32 passAt = enet_time_get();
    // This game itself stood still (stopped, or the machine asleep): whatever the host sent
    // meanwhile is read below, and silence counts afresh from now.
    if (passAt - joiner.passAt >= STALL_MILLIS) joiner.heardAt = passAt;
    joiner.passAt = passAt;
    while (link && enet_host_service(link, &event, 0) > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_RECEIVE:
            if (event.peer == joiner.peer) joinerReads(event.packet);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (event.peer != joiner.peer) break;
            joiner.peer = nullptr;
            if (!byeHeard) byeHeard = static_cast<std::uint8_t>(event.data);
            return byeHeard ? endHeard() : JoinEnd::HostSilent;
        default:
            break;
        }
        if (byeHeard) return endHeard();
    }
    if (enet_time_get() - joiner.heardAt >= NET_SILENCE_MILLIS) return JoinEnd::HostSilent;

    // The held walk and turn of whichever player's keys this machine's player uses, sent every
    // pass: the host counts the player's silence from these.
    const std::int8_t right = heldCommand(RIGHT_PLAYER).motion;
    const std::int8_t motion = right ? right : heldCommand(LEFT_PLAYER).motion;
    const std::uint8_t previous = joiner.input.motion;
    joiner.input.motion = static_cast<std::uint8_t>(motion & 15);
    joiner.input.sequence++;
    netSend(joiner.peer, encodeInput(joiner.input), TICKS);
    enet_host_flush(link);
    // The own bomb walks at once.
    if (joiner.steering) joiner.forecast.pass(joiner.input.sequence, motion, from, now, *bombOf(RIGHT_PLAYER), world().maze);

    const double clock = enet_time_get();
    // Only walks the host can act on are timed: in a round in play, its walls up, the bomb not
    // blown up. A walk let go before any frame showed it (into a wall) is not counted, nor one
    // that a round's end overtook (the bomb sent home shows no walk). The time counts from the
    // key's press as the keyboard handed it over.
    const bool stats = statsOn();
    const bool walkable = world().currentWallHeight == WALL_HEIGHT && bombOf(RIGHT_PLAYER)->enabled && bombOf(RIGHT_PLAYER)->visible;
    if (stats && (joiner.input.motion == 0 || !walkable)) timing.pressedAt = -1.0;
    if (stats && walkable && previous == 0 && joiner.input.motion != 0) {
        timing.pressedAt = timing.seenAt >= 0.0 && timing.seenAt <= clock ? timing.seenAt : clock;
        timing.x = bombOf(RIGHT_PLAYER)->x;
        timing.z = bombOf(RIGHT_PLAYER)->z;
        timing.heading = bombOf(RIGHT_PLAYER)->heading;
    }
    joinerShows();
    if (stats && timing.pressedAt >= 0.0 &&
        (bombOf(RIGHT_PLAYER)->x != timing.x || bombOf(RIGHT_PLAYER)->z != timing.z || bombOf(RIGHT_PLAYER)->heading != timing.heading)) {
        // This pass's frame is the first to show the bomb moved.
        const bool walked = std::fabs(bombOf(RIGHT_PLAYER)->x - timing.x) < JUMP && std::fabs(bombOf(RIGHT_PLAYER)->z - timing.z) < JUMP;
        if (walked) countKeyToFrame(enet_time_get() - timing.pressedAt);
        timing.pressedAt = -1.0;
    }
    return JoinEnd::Playing;
}

void joinerQuits()
{
    if (joiner.peer) sayBye(joiner.peer, NET_BYE_QUIT);
    joiner.peer = nullptr;
}

void joinerEndsMatch()
{
    if (joiner.peer) sayBye(joiner.peer, NET_BYE_MATCH_OVER);
    joiner.peer = nullptr;
}

void joinerForgetsItems()
{
    showWorld(ShownWorld{});
    freeItems();
}

void forgetJoiner()
{
    joiner = Joiner{};
    timing = KeyTiming{};
    byeHeard = 0;
}
