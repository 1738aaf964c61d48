// join: reaching the host, reading its messages, sending the held actions, and showing the
// host's world between updates.
#include "net/join.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <vector>

#include "base/options.h"
#include "base/sound.h"
#include "game/bomb.h"
#include "game/maze.h"
#include "game/round.h"
#include "input/input.h"
#include "net/link.h"
#include "net/snapshot.h"
#include "net/wire.h"

namespace {

// The joining side waits this long for the host's answer.
constexpr enet_uint32 ANSWER_MILLIS = 5000;
// The joining side shows the world this far behind the host, so that it always has an update
// on either side of the moment it draws.
constexpr double SHOWN_BEHIND_MILLIS = 45.0;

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

// For the network benchmark: a walk began and no frame has shown it yet (from pressedAt), the
// bomb where it stood then.
struct KeyTiming {
    double pressedAt = -1.0;
    float x = 0.0f, z = 0.0f, heading = 0.0f;
} timing;

// Presses on the joining side: the use key counts a press for the host; pausing belongs to the
// host. Walks and turns steer the local bombs, whose motion is what is sent.
bool joinedPress(Action action)
{
    if (action == Action::Use) {
        joiner.input.usePresses++;
        return true;
    }
    return action == Action::Pause;
}

void freeItems()
{
    for (Object* item : joiner.items) delete item;
    joiner.items.clear();
}

void joinerTakesRound(const NetRound& m)
{
    if (m.sizeX != world().maze->sizeX || m.sizeY != world().maze->sizeY) return;  // another maze size: unusable
    ShownWorld shown;
    shown.round = shownRound(m);
    showWorld(shown);
    freeItems();
    joiner.items = roundItems(m);
    joiner.updates.clear();
}

// Shows update `a`, its bombs moved the fraction `f` of the way to update `b` where there is one.
void show(const NetState& a, const NetState* b, float f)
{
    ShownWorld shown;
    shown.moment = shownMoment(a, b, f, joiner.items);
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

}  // namespace

std::string joinerBegins()
{
    char hostName[JOIN_HOST_SIZE];
    std::snprintf(hostName, sizeof hostName, "%s", thisGame.joinHost);
    joiner.where = std::string(hostName) + ":" + std::to_string(thisGame.netPort);
    const std::string fault = openJoinLink();
    if (!fault.empty()) return fault;
    ENetAddress address{};
    address.port = static_cast<enet_uint16>(thisGame.netPort);
    if (enet_address_set_host(&address, hostName) != 0)
        return "cannot find the host \"" + std::string(hostName) + "\".";
    joiner.peer = enet_host_connect(netLink(), &address, CHANNELS, 0);
    if (!joiner.peer) return "cannot open a network connection.";
    enet_peer_timeout(joiner.peer, 0, STARTING_MILLIS, STARTING_MILLIS);
    joiner.startedAt = enet_time_get();
    return {};
}

std::string joinerAddress()
{
    return joiner.where;
}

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
        if (enet_host_service(netLink(), &event, wait) <= 0) {
            if (!block) return Reach::Waiting;
            continue;
        }
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            netSend(joiner.peer, encodeHello({ourVersion()}), RELIABLE);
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
                            std::to_string(ourVersion()) + ": both players need the same Kablor.";
                return Reach::Failed;
            } else if (m.kind == NetKind::Round) {
                joiner.pendingRound = m.round;
                joiner.haveRound = true;
            }
        }
    }
    return Reach::Ready;
}

void joinerPlays()
{
    joiner.worldReady = true;
    // The world the joining side made for itself gives way to the host's; the joining side draws
    // what it is sent: no fuse of its own burns out, no computer steers.
    ShownWorld shown;
    shown.replacesOwn = true;
    showWorld(shown);
    enet_peer_timeout(joiner.peer, 0, LOST_MILLIS, LOST_MILLIS);
    if (joiner.haveRound) joinerTakesRound(joiner.pendingRound);
}

bool joinerTakesPress(int, Action action)
{
    return joiner.worldReady && joinedPress(action);
}

bool joinerShowsHostWorld()
{
    return joiner.worldReady;
}

bool joinerPumps()
{
    ENetHost* link = netLink();
    ENetEvent event;
    while (link && enet_host_service(link, &event, 0) > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_RECEIVE:
            joinerReads(event.packet);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            joiner.peer = nullptr;
            return false;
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
    const bool stats = statsOn();
    const bool walkable = world().currentWallHeight == WALL_HEIGHT && rightBomb->enabled && rightBomb->visible;
    if (stats && (joiner.input.motion == 0 || !walkable)) timing.pressedAt = -1.0;
    if (stats && walkable && last.motion == 0 && joiner.input.motion != 0) {
        timing.pressedAt = now;
        timing.x = rightBomb->x;
        timing.z = rightBomb->z;
        timing.heading = rightBomb->heading;
    }
    if (!joiner.inputSent || joiner.input.motion != last.motion ||
        joiner.input.usePresses != last.usePresses || now - joiner.lastInputAt > 500.0) {
        joiner.input.sequence++;
        netSend(joiner.peer, encodeInput(joiner.input), RELIABLE);
        last = joiner.input;
        joiner.inputSent = true;
        joiner.lastInputAt = now;
        enet_host_flush(link);
    }
    joinerShows();
    if (stats && timing.pressedAt >= 0.0 &&
        (rightBomb->x != timing.x || rightBomb->z != timing.z || rightBomb->heading != timing.heading)) {
        // This pass's frame is the first to show the bomb moved.
        const bool walked = std::fabs(rightBomb->x - timing.x) < JUMP && std::fabs(rightBomb->z - timing.z) < JUMP;
        if (walked) countKeyToFrame(enet_time_get() - timing.pressedAt);
        timing.pressedAt = -1.0;
    }
    return true;
}

void joinerForgetsItems()
{
    showWorld(ShownWorld{});
    freeItems();
}

void forgetJoiner()
{
    joiner = Joiner{};
}
