// lan: the games hosted on the local network, found and announced. Owns the question a joining
// game broadcasts and the answer each host that waits for a player gives (their bytes, checked
// field by field), the port the question goes to, the host's side that answers it and the
// joining side's list of the games that answered. Plain UDP; knows nothing of ENet, the game's
// messages or the screens.
//
// The question is "KBLQ", the format and the game's network version, 7 bytes; the answer is
// "KBLA", the format, the host's network version, its game's port and its player's colour (an
// index into the named colours), 10 bytes; numbers little-endian. Anything else is passed over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/options.h"

// The port hosts hear the question on: the one below the game's own default port. Every host on
// a machine listens there, whatever port its game is on.
constexpr int LAN_PORT = DEFAULT_NET_PORT - 1;
constexpr std::uint8_t LAN_FORMAT = 1;
constexpr std::size_t LAN_QUESTION_BYTES = 7;
constexpr std::size_t LAN_ANSWER_BYTES = 10;
// The most games listed, the most from one address (a machine may host a few games, on other
// ports; a stranger answering for many is held to that), and the most datagrams read in one pass
// (the rest wait for the next).
constexpr std::size_t LAN_MAX_GAMES = 8;
constexpr std::size_t LAN_MAX_PER_ADDRESS = 3;
constexpr int LAN_MAX_READS = 32;
// The joining side asks again this often, and forgets a game that has not answered for this long.
constexpr std::uint32_t LAN_ASK_MILLIS = 1000;
constexpr std::uint32_t LAN_FORGET_MILLIS = 3500;

struct LanQuestion {
    std::uint16_t version = 0;  // the asking game's network version
};

struct LanAnswer {
    std::uint16_t version = 0;  // the host's network version
    std::uint16_t port = 0;     // its game's port, 1 to 65535
    std::uint8_t color = 0;     // its player's colour, an index into namedColors
};

std::vector<std::uint8_t> encodeLanQuestion(const LanQuestion& m);
std::vector<std::uint8_t> encodeLanAnswer(const LanAnswer& m);
// True when `data` is exactly such a message, every field in range.
bool readLanQuestion(const std::uint8_t* data, std::size_t size, LanQuestion& out);
bool readLanAnswer(const std::uint8_t* data, std::size_t size, LanAnswer& out);

// One game found: its host's address ("10.1.2.3"), its port and its player's colour.
struct LanGame {
    std::string address;
    int port = 0;
    int color = 0;
    std::uint32_t heardAt = 0;
};

// The games that answered, as the joining side lists them: a good answer of this game's network
// version adds its game (or says again that it is there); anything else is passed over and
// counted. A game is the address its answer came from and the port the answer names; one address
// lists at most LAN_MAX_PER_ADDRESS games (more from it are passed over). At most LAN_MAX_GAMES
// are listed, in the order they first answered; a full list makes room for a game that answers
// now: the game heard longest ago of the address that holds the most leaves. A game that has not
// answered for LAN_FORGET_MILLIS leaves the list.
class LanList {
public:
    explicit LanList(std::uint16_t version) : version_(version) {}
    // A datagram from `address` at `now` (milliseconds). True when it listed or renewed a game.
    bool heard(const std::string& address, const std::uint8_t* data, std::size_t size,
               std::uint32_t now);
    // Forgets the games silent for LAN_FORGET_MILLIS at `now`.
    void forgetSilent(std::uint32_t now);
    const std::vector<LanGame>& games() const { return games_; }
    long passedOver() const { return passedOver_; }
    void clear() { games_.clear(); }

private:
    std::uint16_t version_;
    std::vector<LanGame> games_;
    long passedOver_ = 0;
};

// The host's side: opens LAN_PORT (shared with any other host on this machine) to hear the
// question; returns why it cannot, or nothing (a host that cannot is not found, but plays).
std::string openLanAnswerer();
// Answers the questions that came, at most LAN_MAX_READS of them, each to the address that
// asked: this game's port and its player's colour. Other datagrams are passed over.
void lanAnswers(int port, int color);
void closeLanAnswerer();

// The joining side: opens its socket for asking; returns why it cannot, or nothing.
std::string openLanFinder();
// One pass: asks every LAN_ASK_MILLIS (on every network this machine is on, by broadcast, and
// on this machine; KABLOR_LAN_ADDRESS names one address to ask instead, which tests use to keep
// to this machine), reads the answers that came (at most LAN_MAX_READS) and forgets the games
// that stopped answering.
void lanFinds();
// The games found so far.
const std::vector<LanGame>& lanGames();
// Closes the socket and forgets the games found.
void closeLanFinder();
