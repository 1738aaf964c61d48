// host: the seat, the joining player's inputs, the round and the world sent each tick.
#include "net/host.h"

#include <ifaddrs.h>
#include <netinet/in.h>
#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/options.h"
#include "base/sound.h"
#include "game/ai.h"
#include "game/bomb.h"
#include "game/maze.h"
#include "game/round.h"
#include "net/link.h"
#include "net/snapshot.h"
#include "net/wire.h"

namespace {

// The host sends the world at most this often.
constexpr enet_uint32 STATE_SPACING_MILLIS = 15;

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

std::string status;

bool (*playOn)() = nullptr;
bool (*screensTakePress)(int player, Action action) = nullptr;

bool inPlay()
{
    return playOn && playOn();
}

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

// Every IPv4 address of this machine's interfaces but loopback's; loopback's alone where there is
// no other.
std::vector<std::string> allHostAddresses()
{
    std::vector<std::string> found, loopback;
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0) return found;
    for (ifaddrs* a = all; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (!inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) continue;
        std::vector<std::string>& list = std::strncmp(text, "127.", 4) == 0 ? loopback : found;
        if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
    }
    freeifaddrs(all);
    return found.empty() ? loopback : found;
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

// A press of the host's own keys for the right player: the right bomb is the other machine's.
bool hostTakesPress(int player, Action action)
{
    if (player == RIGHT_PLAYER && inPlay() &&
        (action == Action::WalkForward || action == Action::WalkBackward ||
         action == Action::TurnLeft || action == Action::TurnRight || action == Action::Use))
        return true;
    return screensTakePress && screensTakePress(player, action);
}

void hostLetsIn(ENetPeer* peer, const NetHello& hello)
{
    if (hello.version != ourVersion()) {
        netSend(peer, encodeRefuse({NetRefusal::VersionMismatch, ourVersion()}), RELIABLE);
        enet_peer_disconnect_later(peer, 0);
        char line[160];
        std::snprintf(line, sizeof line,
                      "refused a player whose game speaks network version %u (this one speaks %u).",
                      hello.version, ourVersion());
        netSay(line);
        return;
    }
    if (host.player) {
        netSend(peer, encodeRefuse({NetRefusal::GameFull, ourVersion()}), RELIABLE);
        enet_peer_disconnect_later(peer, 0);
        netSay("refused a second player: the game is full.");
        return;
    }
    host.player = peer;
    host.heard = false;
    host.receiver.reset();
    host.usePresses = 0;
    host.motion = 0;
    host.cues.clear();
    netSend(peer, encodeWelcome({ourVersion()}), RELIABLE);
    if (!host.started) {
        // The first player: the match starts now, both bombs at home.
        host.started = true;
        forgetHeldInputs();
        startMatch();
        seatPlayer();
        status.clear();
        netSay("the other player has joined; the game starts.");
    } else {
        host.seatLayout = layoutCount;
        status = " - the other player joins at the next round";
        netSay("the other player has joined and takes the right bomb at the next round.");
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
    netSay(why);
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
    if (!inPlay()) return;
    for (int i = 0; i < std::min(presses, 4); ++i) useBombObject(rightBomb);
}

}  // namespace

void setHostScreens(bool (*isPlayOn)(), bool (*takePress)(int player, Action action))
{
    playOn = isPlayOn;
    screensTakePress = takePress;
}

std::string hostOpens()
{
    const std::string fault = openHostLink(thisGame.netPort, 4);
    if (!fault.empty()) return fault;
    if (thisGame.players != 0) setPlayers(2);
    const std::string where = hostAddress() + ":" + std::to_string(thisGame.netPort);
    status = " - waiting for a player: kablor --join " + where;
    netSay(("waiting for the other player: kablor --join " + where).c_str());
    return {};
}

void hostPlays()
{
    setPressTaker(hostTakesPress);
    setCueWatcher(watchCue);
}

void hostPumps()
{
    ENetHost* link = netLink();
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

bool hostStarted()
{
    return host.started;
}

void hostCountsCameraResets()
{
    host.rightResets = static_cast<std::uint8_t>(cameraResetCount(RIGHT_PLAYER));
    host.leftResets = static_cast<std::uint8_t>(cameraResetCount(LEFT_PLAYER));
}

void hostSends()
{
    if (!host.player) return;
    if (host.seatLayout >= 0 && layoutCount != host.seatLayout && !inReset) {
        host.seatLayout = -1;
        seatPlayer();
        status.clear();
        netSay("the other player takes the right bomb.");
    }
    if (host.layoutSent != layoutCount) {
        host.layoutSent = layoutCount;
        netSend(host.player, encodeRound(roundMessage(host.items)), RELIABLE);
    }
    for (std::uint8_t cue : host.cues) netSend(host.player, encodeCue({cue}), RELIABLE);
    host.cues.clear();
    const enet_uint32 now = enet_time_get();
    if (now - host.lastSent >= STATE_SPACING_MILLIS) {
        host.lastSent = now;
        const std::uint32_t sequence = ++host.sequence;
        const enet_uint32 sentAt = enet_time_get();
        NetState m = worldMessage(host.items);
        m.sequence = sequence;
        m.sentAt = sentAt;
        m.round = static_cast<std::uint16_t>(host.layoutSent);
        m.leftCameraResets = host.leftResets;
        m.rightCameraResets = host.rightResets;
        netSend(host.player, encodeState(m), TICKS);
    }
    enet_host_flush(netLink());
}

std::vector<std::string> hostWaitingAddresses()
{
    std::vector<std::string> where;
    if (host.started || !netLink()) return where;
    std::vector<std::string> addresses = allHostAddresses();
    if (addresses.empty()) addresses.push_back("this machine");
    for (const std::string& address : addresses)
        where.push_back(address + ":" + std::to_string(thisGame.netPort));
    return where;
}

std::string hostStatus()
{
    return status;
}

void forgetHost()
{
    host = Host{};
    status.clear();
}
