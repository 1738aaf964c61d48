// link: the one ENet host of a game played from two machines (a host's port, or a joining game's
// way to the host), its two channels, sending, the network library opened once and closed at the
// end, the protocol version this game speaks, and the statistics the network benchmark reads
// (KABLOR_NET_STATS): the bytes each way, the time from a walk key to the frame that shows it and
// the largest correction of the joining player's own bomb.
// Knows nothing of the game: the host's seat (host.h) and the joining side (join.h) use it.
#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Channel 0 carries the handshake, rounds, inputs and cues, reliable and in order; channel 1
// the world of each tick, which a newer one replaces.
constexpr enet_uint8 RELIABLE = 0;
constexpr enet_uint8 TICKS = 1;
constexpr int CHANNELS = 2;
// ENet's own time-out, for a datagram that is never acknowledged: longer than the game's rule
// (NET_SILENCE_MILLIS, counted from the other side's own messages), which decides whether the
// other side has gone. ENet backs off each resend twice as long, so on a link that loses a fifth
// of its datagrams a shorter time-out would end a link that still works. Until the joining side's
// main loop runs (its windows open and warm up first, which takes seconds on a slow machine) it
// cannot answer either, and this is how long it is given.
constexpr enet_uint32 LINK_TIMEOUT_MILLIS = 30000;
// The host's slots, and how many of them one address may hold: a stranger's connections beyond
// that are not answered, and one that says no hello within HELLO_MILLIS is dropped, so that
// strangers cannot keep the player out.
constexpr std::size_t HOST_SLOTS = 32;
constexpr std::size_t SLOTS_PER_ADDRESS = 4;
constexpr enet_uint32 HELLO_MILLIS = 2000;
// The most a packet may hold (twice the game's largest message; a larger one is refused before
// it is stored), and the most one peer may have waiting to be put together or delivered.
constexpr std::size_t LINK_MAX_PACKET = 8192;
constexpr std::size_t LINK_MAX_WAITING = 65536;

// Opens the network library, once, and reads the settings of the environment (a test's other
// protocol version, KABLOR_NET_VERSION; the statistics, KABLOR_NET_STATS); `atExit` runs when the
// process ends. Each call starts the statistics' clock again. Returns why it cannot, or nothing.
std::string openNetworkLibrary(void (*atExit)());
// The version of the messages this game speaks.
std::uint16_t ourVersion();

// Opens a host's port (HOST_SLOTS peers, SLOTS_PER_ADDRESS from one address), or a joining
// game's link (no port; one peer), both with the packet limits above. Returns why it cannot, or
// nothing.
std::string openHostLink(int port);
std::string openJoinLink();
// The open link, or null.
ENetHost* netLink();
// Ends the link at once, without a word to the other side.
void dropLink();
// Lets `peer` go at once and says why (NET_BYE_*): the bye message goes in a few datagrams of
// its own, so that a lossy link still carries one, then ENet's goodbye with the same word.
void sayBye(ENetPeer* peer, std::uint8_t why);
// Ends the link with a goodbye (the game quit) to every connected peer, so the other side knows
// at once rather than after its silence's limit, and closes the network library. Nothing
// without a link.
void closeLink();

// Sets a peer's time-outs, once it is connected, (LINK_TIMEOUT_MILLIS) and turns ENet's throttle off: the game sends
// a few kilobytes a second, and on a link that loses datagrams and varies its delay the throttle
// would drop the updates and inputs that the game counts its silence from.
void configurePeer(ENetPeer* peer);
// Queues `bytes` for `peer` on `channel` (reliable on RELIABLE). Nothing for no peer or bytes.
void netSend(ENetPeer* peer, const std::vector<std::uint8_t>& bytes, enet_uint8 channel);

// One line on standard error, "Kablor: " first.
void netSay(const char* line);

// Lines said now and then, for what strangers can make the host say as often as they like: at
// most one line of each kind for each address every NET_SAY_SPACING_MILLIS; the lines held back
// meanwhile are counted, and the count goes with the next one said. Remembers at most
// NET_SAY_KEYS kinds and addresses (the one said longest ago gives way).
constexpr std::uint32_t NET_SAY_SPACING_MILLIS = 5000;
constexpr std::size_t NET_SAY_KEYS = 64;
class NetSayings {
public:
    // The line to say at `now` (milliseconds) for `kind` from `address`, with the count of those
    // held back since the last one said; nothing while it is too soon.
    std::optional<std::string> pass(const char* kind, std::uint32_t address, const std::string& line,
                                    std::uint32_t now);

private:
    struct Said {
        const char* kind;
        std::uint32_t address;
        std::uint32_t at;
        long heldBack;
    };
    std::vector<Said> said_;
};

// The statistics are kept (KABLOR_NET_STATS is set).
bool statsOn();
// One walk key's time to the first frame that showed it, in milliseconds.
void countKeyToFrame(double millis);
// One correction of the own bomb's foreseen place, in the world's units (a room is 12.5).
void countCorrection(double distance);
// Prints the bytes each way per second and the key-to-frame times, when kept and a link is open.
void sayStats();
