// host: the seat, the joining player's inputs, the round and the world sent each tick.
#include "net/host.h"

#include <ifaddrs.h>
#include <netinet/in.h>
#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/options.h"
#include "game/round.h"
#include "net/lan.h"
#include "net/link.h"
#include "net/snapshot.h"
#include "net/wire.h"

namespace {

// The host sends the world at most this often.
constexpr enet_uint32 STATE_SPACING_MILLIS = 15;

// The host's seat, kept between passes: GLUT's idle callback reads ENet's events into it, its
// keyboard callbacks ask it for the right bomb's keys and the atexit handler closeNetwork asks
// whether the game started. None carries a pointer of ours.
struct Host {
    ENetPeer* player = nullptr;  // the joined player, seated or waiting for the next round
    bool seated = false;         // the player drives the right bomb now
    bool started = false;        // the first player came: the game runs
    bool playing = false;        // hosting: the right bomb's keys here belong to the player
    bool heard = false;          // the player's main loop has answered (it sent an input)
    NetReceiver receiver;
    std::uint8_t usePresses = 0;  // the player's count of use presses, as its inputs last said
    std::uint8_t motion = 0;      // the player's walk and turn held, as its inputs last said
    std::uint8_t usesToPlay = 0;  // use presses in play that the next tick has yet to act on
    int layoutSent = -1;
    int seatLayout = -1;         // the layout at which a waiting player sits down
    std::vector<Object*> items;  // the round's items, as numbered in the round sent
    std::uint32_t sequence = 0;
    enet_uint32 lastSent = 0;
    std::uint8_t rightResets = 0;
    std::uint8_t leftResets = 0;
    std::vector<std::uint8_t> cues;
    enet_uint32 lastInputAt = 0;   // when the player's latest input came
    std::uint32_t inputSequence = 0;  // the latest input acted on, which every update carries
    std::uint8_t goal = 0;            // the match's points to win, 0 for endless
    NetSayings sayings;               // what strangers make the host say, now and then
    long dropsAtSeat[static_cast<int>(NetDrop::Count)] = {};  // the receiver's drops when let in
} host;

// Says a line that a stranger can make the host say as often as it likes, now and then.
void sayNowAndThen(const char* kind, const ENetPeer* peer, const std::string& line)
{
    if (const std::optional<std::string> said = host.sayings.pass(kind, peer->address.host, line, enet_time_get()))
        netSay(said->c_str());
}

// The messages of the player's game that were not played since it was let in, by why, said once
// as it goes: a game that sends what no game sends is named, not only counted.
void sayPlayersDrops()
{
    std::string why;
    long total = 0;
    for (int i = 0; i < static_cast<int>(NetDrop::Count); ++i) {
        const long n = host.receiver.dropped(static_cast<NetDrop>(i)) - host.dropsAtSeat[i];
        if (n <= 0) continue;
        total += n;
        why += (why.empty() ? "" : ", ") + std::to_string(n) + " " + netDropName(static_cast<NetDrop>(i));
    }
    if (total > 0)
        netSay(("the other player's game sent " + std::to_string(total) +
                " messages that were not played (" + why + ").").c_str());
}

// Connections that have not been seated: a newcomer until its hello, a refused one until it has
// read why. Each goes at its deadline. They, and the count of those dropped, live between
// passes of GLUT's idle callback, which carries no pointer of ours.
struct Newcomer {
    ENetPeer* peer;
    enet_uint32 deadline;
};
std::vector<Newcomer> newcomers;
long strangersDropped = 0;

void forgetNewcomer(ENetPeer* peer)
{
    newcomers.erase(std::remove_if(newcomers.begin(), newcomers.end(),
                                   [peer](const Newcomer& n) { return n.peer == peer; }),
                    newcomers.end());
}

// Strangers that connect and never say hello, from as many addresses as they like, could take
// every place the host has, and a player would find none. Whenever at most one place is left, the
// oldest connection that has not said hello gives its place up, so a new one always finds room.
void keepAPlaceFree(ENetHost* link)
{
    std::size_t used = 0;
    for (std::size_t i = 0; i < link->peerCount; ++i)
        used += link->peers[i].state != ENET_PEER_STATE_DISCONNECTED;
    if (used + 1 < link->peerCount) return;
    for (auto it = newcomers.begin(); it != newcomers.end(); ++it) {
        ENetPeer* peer = it->peer;
        if (peer == host.player || peer->data != nullptr) continue;  // a player, or one refused
        newcomers.erase(it);
        enet_peer_disconnect_now(peer, 0);
        strangersDropped++;
        return;
    }
}

void refuseLater(ENetPeer* peer)
{
    enet_peer_disconnect_later(peer, 0);
    forgetNewcomer(peer);
    newcomers.push_back({peer, enet_time_get() + HELLO_MILLIS});
}

// What the window's title says: set as players come and go and shown (showNetworkStatus), both
// in GLUT's idle callback, which carries no pointer of ours.
std::string status;

// Set once at start-up (setNetScreens); asked from GLUT's idle and keyboard callbacks, which
// carry no pointer of ours.
bool (*playOn)() = nullptr;

bool inPlay()
{
    return playOn && playOn();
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

// The address a joining player types: the first of this machine's addresses.
std::string hostAddress()
{
    const std::vector<std::string> all = allHostAddresses();
    return all.empty() ? "this machine" : all.front();
}

void computerTakesRightBomb()
{
    host.seated = false;
    driveByComputer(RIGHT_PLAYER, true);
}

void seatPlayer()
{
    host.seated = true;
    driveByComputer(RIGHT_PLAYER, false);
    host.motion = 0;
    host.usesToPlay = 0;
}

// A press of the host's own keys for the right player: the right bomb is the other machine's.
bool rightBombKey(int player, Action action)
{
    if (player == RIGHT_PLAYER && inPlay() &&
        (action == Action::WalkForward || action == Action::WalkBackward ||
         action == Action::TurnLeft || action == Action::TurnRight || action == Action::Use))
        return true;
    return false;
}

void hostLetsIn(ENetPeer* peer, const NetHello& hello)
{
    if (hello.version != ourVersion()) {
        netSend(peer, encodeRefuse({NetRefusal::VersionMismatch, ourVersion()}), RELIABLE);
        refuseLater(peer);
        char line[160];
        std::snprintf(line, sizeof line,
                      "refused a player whose game speaks network version %u (this one speaks %u).",
                      hello.version, ourVersion());
        sayNowAndThen("version", peer, line);
        return;
    }
    // A player let in whose game has not played yet gives its seat to a newcomer from the same
    // machine (the same game trying again, or started anew after it was killed). (Anyone else
    // waits: a player that sends no input is let go after the silence's limit, see hostPumps.)
    bool takesOver = false;
    if (host.player && !host.heard && host.player->address.host == peer->address.host) {
        ENetPeer* old = host.player;
        old->data = nullptr;
        enet_peer_reset(old);
        host.player = nullptr;
        takesOver = true;
        netSay("a player not yet playing gave its seat to a newcomer.");
    }
    if (host.player) {
        netSend(peer, encodeRefuse({NetRefusal::GameFull, ourVersion()}), RELIABLE);
        refuseLater(peer);
        sayNowAndThen("full", peer, "refused a second player: the game is full.");
        return;
    }
    forgetNewcomer(peer);
    host.player = peer;
    host.inputSequence = 0;
    host.heard = false;
    host.lastInputAt = enet_time_get();  // the silence counts from the welcome
    host.receiver.reset();
    for (int i = 0; i < static_cast<int>(NetDrop::Count); ++i)
        host.dropsAtSeat[i] = host.receiver.dropped(static_cast<NetDrop>(i));
    host.usePresses = 0;
    host.motion = 0;
    host.usesToPlay = 0;
    host.cues.clear();
    netSend(peer, encodeWelcome({ourVersion(), host.goal}), RELIABLE);
    if (takesOver && host.started) {
        host.layoutSent = -1;
        return;  // the seat is as it was, waiting or taken
    }
    if (!host.started) {
        // The first player: the match starts now, both bombs at home.
        host.started = true;
        forgetHeldInputs();
        startMatch();
        seatPlayer();
        status.clear();
        netSay("the other player has joined; the game starts.");
    } else {
        host.seatLayout = world().layoutCount;
        status = " - the other player joins at the next round";
        netSay("the other player has joined and takes the right bomb at the next round.");
    }
    host.layoutSent = -1;  // the round goes to the new player at once
}

// The player has gone: `quit` when its game said so, else its game stopped answering.
void hostLoses(bool quit)
{
    if (host.player) sayPlayersDrops();
    if (host.player) host.player->data = nullptr;
    host.player = nullptr;
    host.receiver.reset();
    if (host.started && host.seated) computerTakesRightBomb();
    host.seated = false;
    host.seatLayout = -1;
    if (quit) {
        status = " - the other player left; the computer plays the right bomb";
        netSay("the other player has left; the computer plays the right bomb.");
    } else {
        status = " - the other player's game stopped answering; the computer plays the right bomb";
        netSay("the other player's game stopped answering; the computer plays the right bomb.");
    }
}

// The player's game says goodbye (NET_BYE_*): it quit, it let this game go, or the match is
// over and it has shown the winner too (nobody left the match: nothing is said).
void hostHearsGoodbye(std::uint32_t why)
{
    if (why != NET_BYE_MATCH_OVER) {
        hostLoses(why == NET_BYE_QUIT);
        return;
    }
    sayPlayersDrops();
    host.player->data = nullptr;
    host.player = nullptr;
    host.receiver.reset();
    host.seated = false;
    host.seatLayout = -1;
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
    if (!host.receiver.read(packet->data, packet->dataLength, m)) return;
    if (m.kind == NetKind::Bye) {
        hostHearsGoodbye(m.bye.why);
        enet_peer_reset(peer);
        return;
    }
    if (m.kind != NetKind::Input) return;
    // The joining side's main loop runs: from now on silence from its inputs means it is gone.
    host.heard = true;
    host.lastInputAt = enet_time_get();
    host.inputSequence = m.input.sequence;
    host.motion = m.input.motion;
    if (!host.seated) {
        host.usePresses = m.input.usePresses;
        return;
    }
    // Each use press since the last input sets off the carried detonator once.
    const int presses = static_cast<std::uint8_t>(m.input.usePresses - host.usePresses);
    host.usePresses = m.input.usePresses;
    if (!inPlay()) return;
    host.usesToPlay = static_cast<std::uint8_t>(std::min(host.usesToPlay + presses, MAX_USES_PER_TICK));
}

}  // namespace

void setHostScreens(bool (*isPlayOn)())
{
    playOn = isPlayOn;
}

std::string hostOpens(int goal)
{
    host.goal = static_cast<std::uint8_t>(std::clamp(goal, 0, static_cast<int>(NET_MAX_GOAL)));
    const std::string fault = openHostLink(thisGame.netPort);
    if (!fault.empty()) return fault;
    if (thisGame.players != 0) setPlayers(2);
    // Joining games on the local network find this one while it waits for a player.
    const std::string deaf = openLanAnswerer();
    if (!deaf.empty()) netSay((deaf + " Joining games must type this one's address.").c_str());
    const std::string where = hostAddress() + ":" + std::to_string(thisGame.netPort);
    status = " - waiting for a player: kablor --join " + where;
    netSay(("waiting for the other player: kablor --join " + where).c_str());
    return {};
}

void hostPlays()
{
    host.playing = true;
}

void hostHearsCues(const std::vector<const char*>& cues)
{
    if (!host.player) return;
    for (const char* fileName : cues) {
        const int cue = netCueIndex(fileName);
        if (cue >= 0) host.cues.push_back(static_cast<std::uint8_t>(cue));
    }
}

void hostPumps()
{
    ENetHost* link = netLink();
    ENetEvent event;
    while (enet_host_service(link, &event, 0) > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            event.peer->data = nullptr;
            configurePeer(event.peer);
            forgetNewcomer(event.peer);
            newcomers.push_back({event.peer, enet_time_get() + HELLO_MILLIS});
            keepAPlaceFree(link);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            hostReads(event.peer, event.packet);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            forgetNewcomer(event.peer);
            if (event.peer == host.player) hostHearsGoodbye(event.data);
            event.peer->data = nullptr;
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    // While no player is let in, games on the local network that look for one hear of this one.
    if (!host.player) lanAnswers(thisGame.netPort, colorIndexOf(thisGame.leftColor));
    const enet_uint32 now = enet_time_get();
    // No input from the player's game for the silence's limit, counted from its welcome (its game
    // sends one every pass of its main loop, the first as soon as it is let in): it has stopped
    // answering, or it never was a game. Acknowledgements and ENet's pings do not count: they
    // say only that the link carries something.
    if (host.player && now - host.lastInputAt >= NET_SILENCE_MILLIS) {
        ENetPeer* gone = host.player;
        hostLoses(false);
        sayBye(gone, NET_BYE_SILENT);
    }
    // A newcomer that said no hello in time, or a refused one that is still there, is dropped.
    for (std::size_t i = 0; i < newcomers.size();) {
        if (static_cast<std::int32_t>(now - newcomers[i].deadline) >= 0) {
            ENetPeer* peer = newcomers[i].peer;
            newcomers.erase(newcomers.begin() + static_cast<std::ptrdiff_t>(i));
            if (peer != host.player && peer->state != ENET_PEER_STATE_DISCONNECTED) {
                peer->data = nullptr;
                enet_peer_disconnect_now(peer, 0);
                if (++strangersDropped == 1 || strangersDropped % 100 == 0) {
                    char line[120];
                    std::snprintf(line, sizeof line,
                                  "dropped %ld connections that said no hello within %u s.",
                                  strangersDropped, HELLO_MILLIS / 1000);
                    netSay(line);
                }
            }
        } else {
            ++i;
        }
    }
}

std::optional<PlayerCommand> hostPlayerCommand()
{
    if (!host.playing) return std::nullopt;
    if (!host.seated) return PlayerCommand{};
    const PlayerCommand command{static_cast<std::int8_t>(host.motion), host.usesToPlay};
    host.usesToPlay = 0;
    return command;
}

bool hostTakesPress(int player, Action action)
{
    return host.playing && rightBombKey(player, action);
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
    if (host.seatLayout >= 0 && world().layoutCount != host.seatLayout && !world().inReset) {
        host.seatLayout = -1;
        seatPlayer();
        status.clear();
        netSay("the other player takes the right bomb.");
    }
    if (host.layoutSent != world().layoutCount) {
        host.layoutSent = world().layoutCount;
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
        m.inputSequence = host.inputSequence;
        if (inPlay()) m.flags |= NET_STATE_PLAYING;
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

void hostEndsMatch()
{
    if (host.player) {
        host.player->data = nullptr;
        sayBye(host.player, NET_BYE_MATCH_OVER);
    }
    host.player = nullptr;
    host.seated = false;
    status.clear();
}

void forgetHost()
{
    closeLanAnswerer();
    host = Host{};
    newcomers.clear();
    status.clear();
}
