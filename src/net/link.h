// link: the one ENet host of a game played from two machines (a host's port, or a joining game's
// way to the host), its two channels, sending, the network library opened once and closed at the
// end, the protocol version this game speaks, and the statistics the network benchmark reads
// (KABLOR_NET_STATS): the bytes each way and the time from a walk key to the frame that shows it.
// Knows nothing of the game: the host's seat (host.h) and the joining side (join.h) use it.
#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <string>
#include <vector>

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

// Opens the network library, once, and reads the settings of the environment (a test's other
// protocol version, KABLOR_NET_VERSION; the statistics, KABLOR_NET_STATS); `atExit` runs when the
// process ends. Each call starts the statistics' clock again. Returns why it cannot, or nothing.
std::string openNetworkLibrary(void (*atExit)());
// The version of the messages this game speaks.
std::uint16_t ourVersion();

// Opens a host's port for `peers` peers, or a joining game's link (no port; one peer). Returns
// why it cannot, or nothing.
std::string openHostLink(int port, std::size_t peers);
std::string openJoinLink();
// The open link, or null.
ENetHost* netLink();
// Ends the link at once, without a word to the other side.
void dropLink();
// Ends the link with a quick goodbye to every connected peer, so the other side knows at once
// rather than after the time-out, and closes the network library. Nothing without a link.
void closeLink();

// Queues `bytes` for `peer` on `channel` (reliable on RELIABLE). Nothing for no peer or bytes.
void netSend(ENetPeer* peer, const std::vector<std::uint8_t>& bytes, enet_uint8 channel);

// One line on standard error, "Kablor: " first.
void netSay(const char* line);

// The statistics are kept (KABLOR_NET_STATS is set).
bool statsOn();
// One walk key's time to the first frame that showed it, in milliseconds.
void countKeyToFrame(double millis);
// Prints the bytes each way per second and the key-to-frame times, when kept and a link is open.
void sayStats();
