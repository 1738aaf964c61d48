// lan: the question, the answer, the host's answering socket and the joining side's list.
#include "net/lan.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "net/wire.h"

namespace {

constexpr char QUESTION_MAGIC[4] = {'K', 'B', 'L', 'Q'};
constexpr char ANSWER_MAGIC[4] = {'K', 'B', 'L', 'A'};

void putMagic(std::vector<std::uint8_t>& bytes, const char (&magic)[4])
{
    for (char c : magic) bytes.push_back(static_cast<std::uint8_t>(c));
}

void put16(std::vector<std::uint8_t>& bytes, std::uint16_t v)
{
    bytes.push_back(static_cast<std::uint8_t>(v));
    bytes.push_back(static_cast<std::uint8_t>(v >> 8));
}

std::uint16_t get16(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

// The message's size, magic and format are right.
bool framed(const std::uint8_t* data, std::size_t size, std::size_t expected, const char (&magic)[4])
{
    return data && size == expected && std::memcmp(data, magic, sizeof magic) == 0 &&
           data[4] == LAN_FORMAT;
}

std::uint32_t millisNow()
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A non-blocking UDP socket that child processes do not inherit, or -1.
int openSocket()
{
    return socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

sockaddr_in ipv4(in_addr_t host, int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = host;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

// Reads one datagram; false when none is waiting. `size` is its whole size, which is larger
// than `capacity` when it did not fit (and was cut).
bool receive(int fd, std::uint8_t* buffer, std::size_t capacity, std::size_t& size, sockaddr_in& from)
{
    socklen_t length = sizeof from;
    const ssize_t got = recvfrom(fd, buffer, capacity, MSG_TRUNC,
                                 reinterpret_cast<sockaddr*>(&from), &length);
    if (got < 0) return false;
    size = static_cast<std::size_t>(got);
    if (length != sizeof from || from.sin_family != AF_INET) size = 0;  // not IPv4: passed over
    return true;
}

// The host's answering socket: opened when a game is hosted (at start-up or from the title) and
// polled each pass of GLUT's idle callback (hostPumps), which carries no pointer of ours.
int answerer = -1;

// The title's search for games: opened, polled and closed from GLUT's idle callback
// (lookForGames), which carries no pointer of ours.
struct Finder {
    int fd = -1;
    LanList list{0};
    std::uint32_t askedAt = 0;
    bool asked = false;
} finder;

// Where the question goes: the broadcast address of every IPv4 network this machine is on, or
// this machine alone when it is on none; KABLOR_LAN_ADDRESS names one address instead.
std::vector<in_addr_t> whereToAsk()
{
    std::vector<in_addr_t> targets;
    if (const char* asked = std::getenv("KABLOR_LAN_ADDRESS")) {
        in_addr address{};
        if (inet_pton(AF_INET, asked, &address) == 1) targets.push_back(address.s_addr);
        return targets;
    }
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) == 0) {
        for (ifaddrs* a = all; a; a = a->ifa_next) {
            if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !a->ifa_broadaddr) continue;
            if (!(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_BROADCAST) || (a->ifa_flags & IFF_LOOPBACK))
                continue;
            const in_addr_t broadcast = reinterpret_cast<const sockaddr_in*>(a->ifa_broadaddr)->sin_addr.s_addr;
            if (std::find(targets.begin(), targets.end(), broadcast) == targets.end())
                targets.push_back(broadcast);
        }
        freeifaddrs(all);
    }
    if (targets.empty()) targets.push_back(htonl(INADDR_LOOPBACK));
    return targets;
}

void ask()
{
    const std::vector<std::uint8_t> question = encodeLanQuestion({NET_PROTOCOL_VERSION});
    for (in_addr_t target : whereToAsk()) {
        const sockaddr_in to = ipv4(target, LAN_PORT);
        sendto(finder.fd, question.data(), question.size(), 0, reinterpret_cast<const sockaddr*>(&to),
               sizeof to);
    }
}

}  // namespace

std::vector<std::uint8_t> encodeLanQuestion(const LanQuestion& m)
{
    std::vector<std::uint8_t> bytes;
    putMagic(bytes, QUESTION_MAGIC);
    bytes.push_back(LAN_FORMAT);
    put16(bytes, m.version);
    return bytes;
}

std::vector<std::uint8_t> encodeLanAnswer(const LanAnswer& m)
{
    std::vector<std::uint8_t> bytes;
    putMagic(bytes, ANSWER_MAGIC);
    bytes.push_back(LAN_FORMAT);
    put16(bytes, m.version);
    put16(bytes, m.port);
    bytes.push_back(m.color);
    return bytes;
}

bool readLanQuestion(const std::uint8_t* data, std::size_t size, LanQuestion& out)
{
    if (!framed(data, size, LAN_QUESTION_BYTES, QUESTION_MAGIC)) return false;
    out.version = get16(data + 5);
    return true;
}

bool readLanAnswer(const std::uint8_t* data, std::size_t size, LanAnswer& out)
{
    if (!framed(data, size, LAN_ANSWER_BYTES, ANSWER_MAGIC)) return false;
    const std::uint16_t port = get16(data + 7);
    const std::uint8_t color = data[9];
    if (port == 0 || color >= COLOR_COUNT) return false;
    out.version = get16(data + 5);
    out.port = port;
    out.color = color;
    return true;
}

bool LanList::heard(const std::string& address, const std::uint8_t* data, std::size_t size,
                    std::uint32_t now)
{
    LanAnswer answer;
    // Another version's game could not be joined: it is not listed.
    if (address.empty() || !readLanAnswer(data, size, answer) || answer.version != version_) {
        passedOver_++;
        return false;
    }
    std::size_t fromAddress = 0;
    for (LanGame& game : games_) {
        if (game.address != address) continue;
        if (game.port == answer.port) {
            game.color = answer.color;
            game.heardAt = now;
            return true;
        }
        ++fromAddress;
    }
    if (fromAddress >= LAN_MAX_PER_ADDRESS) {
        passedOver_++;
        return false;
    }
    if (games_.size() >= LAN_MAX_GAMES) {
        // Room for the game that answers now: the address that holds the most games gives up the
        // one heard longest ago.
        auto held = [this](const LanGame& g) {
            return std::count_if(games_.begin(), games_.end(),
                                 [&g](const LanGame& o) { return o.address == g.address; });
        };
        const auto leaving = std::min_element(games_.begin(), games_.end(),
                                              [&](const LanGame& a, const LanGame& b) {
                                                  const auto ha = held(a), hb = held(b);
                                                  if (ha != hb) return ha > hb;
                                                  return now - a.heardAt > now - b.heardAt;
                                              });
        games_.erase(leaving);
    }
    games_.push_back({address, answer.port, answer.color, now});
    return true;
}

void LanList::forgetSilent(std::uint32_t now)
{
    games_.erase(std::remove_if(games_.begin(), games_.end(),
                                [now](const LanGame& g) { return now - g.heardAt >= LAN_FORGET_MILLIS; }),
                 games_.end());
}

std::string openLanAnswerer()
{
    if (answerer >= 0) return {};
    answerer = openSocket();
    if (answerer < 0) return std::string("cannot open a socket for the local network: ") + std::strerror(errno) + ".";
    // Every host on this machine hears the question on the same port: a broadcast reaches all.
    const int yes = 1;
    setsockopt(answerer, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    const sockaddr_in here = ipv4(htonl(INADDR_ANY), LAN_PORT);
    if (bind(answerer, reinterpret_cast<const sockaddr*>(&here), sizeof here) != 0) {
        const std::string why = std::strerror(errno);
        close(answerer);
        answerer = -1;
        return "cannot hear the local network's games on port " + std::to_string(LAN_PORT) + ": " + why + ".";
    }
    return {};
}

void lanAnswers(int port, int color)
{
    if (answerer < 0 || port < 1 || port > 65535 || color < 0 || color >= COLOR_COUNT) return;
    const std::vector<std::uint8_t> answer = encodeLanAnswer(
        {NET_PROTOCOL_VERSION, static_cast<std::uint16_t>(port), static_cast<std::uint8_t>(color)});
    for (int i = 0; i < LAN_MAX_READS; ++i) {
        std::uint8_t buffer[64];
        std::size_t size = 0;
        sockaddr_in from{};
        if (!receive(answerer, buffer, sizeof buffer, size, from)) break;
        LanQuestion question;
        // A datagram longer than the buffer keeps its whole size, so it is no question.
        if (!readLanQuestion(buffer, size, question) || from.sin_port == 0)
            continue;
        sendto(answerer, answer.data(), answer.size(), 0, reinterpret_cast<const sockaddr*>(&from),
               sizeof from);
    }
}

void closeLanAnswerer()
{
    if (answerer >= 0) close(answerer);
    answerer = -1;
}

std::string openLanFinder()
{
    if (finder.fd >= 0) return {};
    finder = Finder{};
    finder.list = LanList(NET_PROTOCOL_VERSION);
    finder.fd = openSocket();
    if (finder.fd < 0) return std::string("cannot open a socket for the local network: ") + std::strerror(errno) + ".";
    const int yes = 1;
    setsockopt(finder.fd, SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes);
    return {};
}

void lanFinds()
{
    if (finder.fd < 0) return;
    const std::uint32_t now = millisNow();
    if (!finder.asked || now - finder.askedAt >= LAN_ASK_MILLIS) {
        finder.asked = true;
        finder.askedAt = now;
        ask();
    }
    for (int i = 0; i < LAN_MAX_READS; ++i) {
        std::uint8_t buffer[64];
        std::size_t size = 0;
        sockaddr_in from{};
        if (!receive(finder.fd, buffer, sizeof buffer, size, from)) break;
        char text[INET_ADDRSTRLEN] = {};
        if (!inet_ntop(AF_INET, &from.sin_addr, text, sizeof text)) text[0] = '\0';
        // A datagram longer than the buffer keeps its whole size, so it is no answer.
        finder.list.heard(text, buffer, size, now);
    }
    finder.list.forgetSilent(now);
}

const std::vector<LanGame>& lanGames()
{
    return finder.list.games();
}

void closeLanFinder()
{
    if (finder.fd >= 0) close(finder.fd);
    finder = Finder{};
}
