// link: the ENet host, sending, the network library and the benchmark's statistics.
#include "net/link.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "net/wire.h"

namespace {

// ENet's host: opened and dropped as games start and end, serviced each pass of GLUT's idle
// callback and closed by the atexit handler closeNetwork; none carries a pointer of ours.
ENetHost* theLink = nullptr;
// Set once when the network library opens; read as messages are checked in GLUT's idle
// callback, which carries no pointer of ours.
std::uint16_t version = NET_PROTOCOL_VERSION;

// Counted in GLUT's idle callback (the joining side's pass) and said when a game ends, the last
// time by the atexit handler closeNetwork; neither carries a pointer of ours.
struct Stats {
    bool on = false;
    enet_uint32 since = 0;
    std::vector<double> keyToFrame;
    long corrections = 0;
    double largestCorrection = 0.0;
} stats;

void setLimits(ENetHost* link)
{
    link->maximumPacketSize = LINK_MAX_PACKET;
    link->maximumWaitingData = LINK_MAX_WAITING;
}

}  // namespace

std::string openNetworkLibrary(void (*atExit)())
{
    // The library opens, and the exit handler is set, once for the run: at start-up or at a game
    // started from the title (a press under GLUT's keyboard or idle callback).
    static bool opened = false;
    if (!opened) {
        if (enet_initialize() != 0) return "cannot start the network library.";
        opened = true;
        // A test seam: a game that speaks another version of the messages.
        if (const char* asked = std::getenv("KABLOR_NET_VERSION"))
            version = static_cast<std::uint16_t>(std::atoi(asked));
        stats.on = std::getenv("KABLOR_NET_STATS") != nullptr;
        std::atexit(atExit);
    }
    stats.since = enet_time_get();
    return {};
}

std::uint16_t ourVersion()
{
    return version;
}

std::string openHostLink(int port)
{
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = static_cast<enet_uint16>(port);
    errno = 0;
    theLink = enet_host_create(&address, HOST_SLOTS, CHANNELS, 0, 0);
    if (!theLink)
        return errno == EADDRINUSE
                   ? "port " + std::to_string(port) + " is in use; choose another with --host PORT."
                   : "cannot open port " + std::to_string(port) + ": " + std::strerror(errno) + ".";
    setLimits(theLink);
    theLink->duplicatePeers = SLOTS_PER_ADDRESS;
    return {};
}

std::string openJoinLink()
{
    theLink = enet_host_create(nullptr, 1, CHANNELS, 0, 0);
    if (!theLink) return "cannot open a network socket.";
    setLimits(theLink);
    return {};
}

ENetHost* netLink()
{
    return theLink;
}

void dropLink()
{
    if (!theLink) return;
    enet_host_destroy(theLink);
    theLink = nullptr;
}

void closeLink()
{
    if (!theLink) return;
    sayStats();
    for (size_t i = 0; i < theLink->peerCount; ++i)
        if (theLink->peers[i].state == ENET_PEER_STATE_CONNECTED)
            sayBye(&theLink->peers[i], NET_BYE_QUIT);
    enet_host_flush(theLink);
    enet_host_destroy(theLink);
    theLink = nullptr;
    enet_deinitialize();
}

void configurePeer(ENetPeer* peer)
{
    enet_peer_timeout(peer, 0, LINK_TIMEOUT_MILLIS, LINK_TIMEOUT_MILLIS);
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
}

void netSend(ENetPeer* peer, const std::vector<std::uint8_t>& bytes, enet_uint8 channel)
{
    if (!peer || bytes.empty()) return;
    const enet_uint32 flags = channel == RELIABLE ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (packet && enet_peer_send(peer, channel, packet) < 0) enet_packet_destroy(packet);
}

void sayBye(ENetPeer* peer, std::uint8_t why)
{
    if (!peer || !theLink) return;
    const std::vector<std::uint8_t> bye = encodeBye({why});
    for (int i = 0; i < 4; ++i) {
        ENetPacket* packet = enet_packet_create(bye.data(), bye.size(), ENET_PACKET_FLAG_UNSEQUENCED);
        if (packet && enet_peer_send(peer, TICKS, packet) < 0) enet_packet_destroy(packet);
        enet_host_flush(theLink);
    }
    enet_peer_disconnect_now(peer, why);
}

void netSay(const char* line)
{
    std::fprintf(stderr, "Kablor: %s\n", line);
    std::fflush(stderr);
}

std::optional<std::string> NetSayings::pass(const char* kind, std::uint32_t address,
                                            const std::string& line, std::uint32_t now)
{
    auto same = [&](const Said& s) { return std::strcmp(s.kind, kind) == 0 && s.address == address; };
    auto found = std::find_if(said_.begin(), said_.end(), same);
    if (found != said_.end()) {
        if (now - found->at < NET_SAY_SPACING_MILLIS) {
            found->heldBack++;
            return std::nullopt;
        }
        const long held = found->heldBack;
        *found = {kind, address, now, 0};
        if (held == 0) return line;
        return line + " (and " + std::to_string(held) + " more like it since the last said)";
    }
    if (said_.size() >= NET_SAY_KEYS) {
        said_.erase(std::min_element(said_.begin(), said_.end(), [now](const Said& a, const Said& b) {
            return now - a.at > now - b.at;
        }));
    }
    said_.push_back({kind, address, now, 0});
    return line;
}

bool statsOn()
{
    return stats.on;
}

void countKeyToFrame(double millis)
{
    stats.keyToFrame.push_back(millis);
}

void countCorrection(double distance)
{
    stats.corrections++;
    stats.largestCorrection = std::max(stats.largestCorrection, distance);
}

void sayStats()
{
    if (!stats.on || !theLink) return;
    const double seconds = std::max(1e-3, (enet_time_get() - stats.since) / 1000.0);
    std::fprintf(stderr, "Kablor: network: %.0f s, sent %.0f bytes/s, received %.0f bytes/s\n",
                 seconds, theLink->totalSentData / seconds, theLink->totalReceivedData / seconds);
    std::vector<double> t = stats.keyToFrame;
    if (!t.empty()) {
        std::sort(t.begin(), t.end());
        const double median = t[t.size() / 2];
        const double p99 = t[std::min(t.size() - 1, static_cast<std::size_t>(t.size() * 0.99))];
        std::fprintf(stderr, "Kablor: network: key to frame over %zu presses: median %.1f ms, 99th percentile %.1f ms\n",
                     t.size(), median, p99);
    }
    if (stats.corrections > 0)
        std::fprintf(stderr, "Kablor: network: own bomb corrected %ld times, largest %.3f\n",
                     stats.corrections, stats.largestCorrection);
}
