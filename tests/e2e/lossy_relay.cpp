// A bad network between two games, for the end-to-end tests: a UDP relay that listens on one
// port of 127.0.0.1 and passes every datagram on to a game on another port, and the answers
// back, each datagram held for a delay with some jitter (so some overtake others) and some
// dropped. The first address that sends to the listening port is the joining game.
//
//   kablor_lossy_relay LISTEN_PORT TARGET_PORT [DELAY_MS] [JITTER_MS] [LOSS_PERCENT] [SEED]
//
// Defaults: 50 ms delay, 20 ms jitter, 5 percent lost, seed 1. Runs until killed; on SIGTERM
// prints how many datagrams it passed and dropped each way.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <queue>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Held {
    Clock::time_point due;
    long order;
    bool toTarget;
    std::vector<unsigned char> bytes;
    bool operator>(const Held& o) const { return due != o.due ? due > o.due : order > o.order; }
};

volatile std::sig_atomic_t stop = 0;

bool readNumber(const char* word, long low, long high, long& out)
{
    char* end = nullptr;
    const long v = std::strtol(word, &end, 10);
    if (end == word || *end || v < low || v > high) return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    long listenPort = 0, targetPort = 0, delay = 50, jitter = 20, loss = 5, seed = 1;
    if (argc < 3 || !readNumber(argv[1], 1, 65535, listenPort) ||
        !readNumber(argv[2], 1, 65535, targetPort) ||
        (argc > 3 && !readNumber(argv[3], 0, 10000, delay)) ||
        (argc > 4 && !readNumber(argv[4], 0, 10000, jitter)) ||
        (argc > 5 && !readNumber(argv[5], 0, 100, loss)) ||
        (argc > 6 && !readNumber(argv[6], 0, 1000000, seed))) {
        std::fprintf(stderr, "usage: %s LISTEN_PORT TARGET_PORT [DELAY_MS] [JITTER_MS] [LOSS_PERCENT] [SEED]\n", argv[0]);
        return 2;
    }
    std::signal(SIGTERM, [](int) { stop = 1; });
    std::signal(SIGINT, [](int) { stop = 1; });

    // One socket faces the joining game, one the host.
    const int outer = socket(AF_INET, SOCK_DGRAM, 0);
    const int inner = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in listenAt{};
    listenAt.sin_family = AF_INET;
    listenAt.sin_port = htons(static_cast<uint16_t>(listenPort));
    listenAt.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (outer < 0 || inner < 0 || bind(outer, reinterpret_cast<sockaddr*>(&listenAt), sizeof listenAt) != 0) {
        std::perror("lossy_relay: cannot open the listening port");
        return 1;
    }
    sockaddr_in target = listenAt;
    target.sin_port = htons(static_cast<uint16_t>(targetPort));
    sockaddr_in joiner{};
    bool haveJoiner = false;

    std::mt19937 random(static_cast<unsigned>(seed));
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<long> spread(0, jitter);
    std::priority_queue<Held, std::vector<Held>, std::greater<Held>> held;
    long order = 0, passed[2] = {0, 0}, dropped[2] = {0, 0};
    unsigned char buffer[65536];

    while (!stop) {
        int wait = 50;
        const auto now = Clock::now();
        while (!held.empty() && held.top().due <= now) {
            const Held& h = held.top();
            if (h.toTarget)
                sendto(inner, h.bytes.data(), h.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&target), sizeof target);
            else if (haveJoiner)
                sendto(outer, h.bytes.data(), h.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&joiner), sizeof joiner);
            held.pop();
        }
        if (!held.empty())
            wait = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(held.top().due - now).count()) + 1;
        pollfd fds[2] = {{outer, POLLIN, 0}, {inner, POLLIN, 0}};
        if (poll(fds, 2, wait < 0 ? 0 : wait) <= 0) continue;
        for (int side = 0; side < 2; ++side) {
            if (!(fds[side].revents & POLLIN)) continue;
            sockaddr_in from{};
            socklen_t fromSize = sizeof from;
            const ssize_t n = recvfrom(fds[side].fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
            if (n < 0) continue;
            const bool toTarget = side == 0;
            if (toTarget && !haveJoiner) {
                joiner = from;
                haveJoiner = true;
            }
            if (percent(random) < loss) {
                dropped[side]++;
                continue;
            }
            passed[side]++;
            const auto due = Clock::now() + std::chrono::milliseconds(delay + spread(random));
            held.push({due, order++, toTarget, std::vector<unsigned char>(buffer, buffer + n)});
        }
    }
    std::fprintf(stderr, "lossy_relay: to the host %ld passed, %ld dropped; back %ld passed, %ld dropped\n",
                 passed[0], dropped[0], passed[1], dropped[1]);
    return 0;
}
