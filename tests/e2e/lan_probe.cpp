// The joining side's look for games on the local network, alone, for the end-to-end tests:
//
//   kablor_lan_probe find SECONDS        asks until a game answers (at most SECONDS), listens a
//                                        moment more, prints "ADDRESS:PORT colour" for each game
//                                        found; status 0 when one was found, 1 when none
//   kablor_lan_probe garbage ADDRESS     sends ADDRESS's question port every kind of datagram that
//                                        is no question (and a question of another format)
//
// The question goes where the game sends it (KABLOR_LAN_ADDRESS, or every network's broadcast).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/options.h"
#include "net/lan.h"
#include "net/wire.h"

namespace {

using Clock = std::chrono::steady_clock;

int find(double seconds)
{
    const std::string fault = openLanFinder();
    if (!fault.empty()) {
        std::fprintf(stderr, "lan_probe: %s\n", fault.c_str());
        return 2;
    }
    const auto until = Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    auto firstFound = Clock::time_point::max();
    while (Clock::now() < until) {
        lanFinds();
        if (!lanGames().empty() && firstFound == Clock::time_point::max()) firstFound = Clock::now();
        // Others may answer a moment later.
        if (Clock::now() - firstFound > std::chrono::milliseconds(1500)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (const LanGame& game : lanGames())
        std::printf("%s:%d %s\n", game.address.c_str(), game.port, namedColors[game.color].word);
    const bool found = !lanGames().empty();
    closeLanFinder();
    return found ? 0 : 1;
}

int garbage(const char* address)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(LAN_PORT);
    if (inet_pton(AF_INET, address, &to.sin_addr) != 1) {
        std::fprintf(stderr, "lan_probe: \"%s\" is no IPv4 address\n", address);
        return 2;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return 2;
    std::vector<std::vector<std::uint8_t>> kinds;
    std::vector<std::uint8_t> question = encodeLanQuestion({NET_PROTOCOL_VERSION});
    kinds.push_back({});
    kinds.push_back(std::vector<std::uint8_t>(question.begin(), question.end() - 1));
    std::vector<std::uint8_t> longer = question;
    longer.push_back(0);
    kinds.push_back(longer);
    std::vector<std::uint8_t> otherFormat = question;
    otherFormat[4] = LAN_FORMAT + 1;
    kinds.push_back(otherFormat);
    kinds.push_back(encodeLanAnswer({NET_PROTOCOL_VERSION, 29480, 1}));  // an answer is no question
    kinds.push_back(encodeHello({}));
    kinds.push_back(std::vector<std::uint8_t>(1400, 0x51));
    int sent = 0;
    for (int round = 0; round < 40; ++round)
        for (const auto& bytes : kinds)
            if (sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) >= 0)
                ++sent;
    close(fd);
    std::printf("garbage: sent %d datagrams\n", sent);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "find") == 0) return find(std::atof(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "garbage") == 0) return garbage(argv[2]);
    std::fprintf(stderr, "usage: kablor_lan_probe find SECONDS | garbage ADDRESS\n");
    return 2;
}
