// A hostile peer for the end-to-end tests: it speaks ENet and the game's messages to a game on
// loopback, the way a stranger, a broken game or a hostile host might, and a well-behaved player
// that watches how the host keeps up meanwhile. Every address it uses is on 127.0.0.0/8.
//
//   kablor_hostile_peer version PORT                 a hello of another version: the refusal comes
//   kablor_hostile_peer garbage PORT SECONDS FROM    ENet packets and raw datagrams of every kind of garbage
//   kablor_hostile_peer oversized PORT SECONDS FROM  two 24 MB packets, never a hello
//   kablor_hostile_peer hold PORT COUNT SECONDS FROM COUNT connections held open, never a hello
//   kablor_hostile_peer flood PORT SECONDS FROM      as many packets as it can send, and raw datagrams
//   kablor_hostile_peer mute PORT SECONDS FROM       says a good hello, then nothing more for SECONDS
//                                                     while ENet's pings keep the link up; fails
//                                                     when the host has not let it go by then
//   kablor_hostile_peer player PORT SECONDS LIMIT_MS joins (within 10 s), walks, and fails when
//                                                     the host's updates pause longer than LIMIT_MS
//   kablor_hostile_peer host PORT LIMIT_MS           a hostile host: lets a joining game in, sends it
//                                                     out-of-range updates, garbage, an oversized and a
//                                                     flood among good ones; fails when the game's
//                                                     inputs pause longer than LIMIT_MS or stop; then
//                                                     goes silent (the game should say so)
//   kablor_hostile_peer winner PORT GOAL GO_FILE     a host whose match is won: lets a joining game in
//                                                     with its goal, sends a round and updates, the
//                                                     right player one point short until GO_FILE
//                                                     exists (the test has seen it), then at the goal;
//                                                     goes on sending as a host showing its winner
//                                                     does, then says that the match is over
//
// FROM is the local address to send from (127.0.0.2 and so on: a stranger on another machine).
// Each mode prints one line of what it saw on standard output; status 0 when the game held.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "net/wire.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
std::mt19937 rng(38);

enet_uint32 now()
{
    return enet_time_get();
}

ENetAddress to(const char* host, int port)
{
    ENetAddress a{};
    enet_address_set_host(&a, host);
    a.port = static_cast<enet_uint16>(port);
    return a;
}

// An ENet host of the tool's own, destroyed (its peers and packets with it) when it goes.
using Host = std::unique_ptr<ENetHost, void (*)(ENetHost*)>;

Host client(const char* from, std::size_t peers)
{
    ENetAddress local = to(from, 0);
    Host h(enet_host_create(&local, peers, 2, 0, 0), enet_host_destroy);
    if (!h) {
        std::fprintf(stderr, "hostile: cannot open an ENet host at %s\n", from);
        std::exit(2);
    }
    return h;
}

void send(ENetPeer* peer, const Bytes& b, enet_uint8 channel, bool reliable)
{
    ENetPacket* p = enet_packet_create(b.empty() ? nullptr : b.data(), b.size(),
                                       reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (p && enet_peer_send(peer, channel, p) < 0) enet_packet_destroy(p);
}

// Services the host for `millis`, throwing away what comes; counts connections made.
int pump(ENetHost* h, enet_uint32 millis)
{
    int connected = 0;
    const enet_uint32 until = now() + millis;
    ENetEvent e;
    do {
        while (enet_host_service(h, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) connected++;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        }
        if (millis) usleep(1000);
    } while (static_cast<std::int32_t>(until - now()) > 0);
    return connected;
}

// Raw datagrams to the port, not ENet at all.
void rawDatagrams(const char* from, int port, int count)
{
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0) return;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in dest{};
    dest.sin_family = AF_INET;
    dest.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &dest.sin_addr);
    std::uniform_int_distribution<int> size(0, 1400), byte(0, 255);
    for (int i = 0; i < count; ++i) {
        Bytes b(static_cast<std::size_t>(size(rng)));
        for (auto& c : b) c = static_cast<std::uint8_t>(byte(rng));
        // Some that look like ENet's header: a peer id of 0 and a connect command.
        if (i % 3 == 0 && b.size() > 4) b[0] = b[1] = 0, b[4] = 2;
        sendto(s, b.data(), b.size(), 0, reinterpret_cast<sockaddr*>(&dest), sizeof dest);
    }
    close(s);
}

// Garbage of every kind: empty packets, unknown kinds, every kind cut short or with a tail,
// hellos of another game, messages only a host sends, on both channels, before and after a hello.
std::vector<Bytes> garbageMessages()
{
    std::vector<Bytes> all;
    std::uniform_int_distribution<int> byte(0, 255);
    for (int kind = 0; kind < 12; ++kind)
        for (int size : {1, 2, 3, 7, 40, 300}) {
            Bytes b(static_cast<std::size_t>(size));
            for (auto& c : b) c = static_cast<std::uint8_t>(byte(rng));
            b[0] = static_cast<std::uint8_t>(kind);
            all.push_back(b);
        }
    Bytes hello = encodeHello({});
    Bytes other = hello;
    other[2] = 'X';
    all.push_back(other);
    Bytes cut = hello;
    cut.pop_back();
    all.push_back(cut);
    Bytes tail = hello;
    tail.push_back(0);
    all.push_back(tail);
    NetInput input;
    input.motion = 0xFF;
    all.push_back(encodeInput(input));
    all.push_back(encodeWelcome({}));
    all.push_back(encodeCue({1}));
    all.push_back(Bytes{});
    return all;
}

int version(int port)
{
    const Host host = client("127.0.0.1", 1);
    ENetHost* h = host.get();
    ENetAddress a = to("127.0.0.1", port);
    ENetPeer* peer = enet_host_connect(h, &a, 2, 0);
    const enet_uint32 until = now() + 8000;
    ENetEvent e;
    while (static_cast<std::int32_t>(until - now()) > 0) {
        if (enet_host_service(h, &e, 50) <= 0) continue;
        if (e.type == ENET_EVENT_TYPE_CONNECT) send(peer, encodeHello({99}), 0, true);
        if (e.type == ENET_EVENT_TYPE_RECEIVE) {
            NetReceiver r;
            NetMessage m;
            const bool fit = r.read(e.packet->data, e.packet->dataLength, m);
            enet_packet_destroy(e.packet);
            if (fit && m.kind == NetKind::Refuse && m.refuse.reason == NetRefusal::VersionMismatch) {
                std::printf("version: refused, the host speaks %u\n", m.refuse.version);
                return 0;
            }
        }
    }
    std::printf("version: no refusal within 8 s\n");
    return 1;
}

int garbage(int port, int seconds, const char* from)
{
    const Host host = client(from, 4);
    ENetHost* h = host.get();
    ENetAddress a = to("127.0.0.1", port);
    const std::vector<Bytes> all = garbageMessages();
    long sent = 0;
    const enet_uint32 until = now() + static_cast<enet_uint32>(seconds) * 1000;
    while (static_cast<std::int32_t>(until - now()) > 0) {
        ENetPeer* peer = enet_host_connect(h, &a, 2, 0);
        pump(h, 300);
        if (peer && peer->state == ENET_PEER_STATE_CONNECTED) {
            for (std::size_t i = 0; i < all.size(); ++i) send(peer, all[i], i % 2, i % 3 == 0);
            send(peer, encodeHello({}), 0, true);  // then a real hello, then garbage again
            for (std::size_t i = 0; i < all.size(); ++i) send(peer, all[i], i % 2, i % 3 != 0);
            sent += 2 * static_cast<long>(all.size());
            pump(h, 200);
            enet_peer_reset(peer);
        }
        rawDatagrams(from, port, 200);
    }
    std::printf("garbage: %ld messages and raw datagrams sent\n", sent);
    return 0;
}

int oversized(int port, int seconds, const char* from)
{
    const Host host = client(from, 1);
    ENetHost* h = host.get();
    ENetAddress a = to("127.0.0.1", port);
    ENetPeer* peer = enet_host_connect(h, &a, 2, 0);
    pump(h, 1000);
    if (peer->state == ENET_PEER_STATE_CONNECTED) {
        Bytes big(24u << 20, 6);
        send(peer, big, 0, true);
        send(peer, big, 1, false);
    }
    pump(h, static_cast<enet_uint32>(seconds) * 1000);
    std::printf("oversized: two 24 MB packets sent\n");
    return 0;
}

int hold(int port, int count, int seconds, const char* from)
{
    const Host host = client(from, static_cast<std::size_t>(count));
    ENetHost* h = host.get();
    ENetAddress a = to("127.0.0.1", port);
    int connected = 0;
    const enet_uint32 until = now() + static_cast<enet_uint32>(seconds) * 1000;
    while (static_cast<std::int32_t>(until - now()) > 0) {
        // Every slot given up (dropped, refused) is tried again at once.
        for (std::size_t i = 0; i < h->peerCount; ++i)
            if (h->peers[i].state == ENET_PEER_STATE_DISCONNECTED) enet_host_connect(h, &a, 2, 0);
        connected += pump(h, 2);
    }
    std::printf("hold: %d connections held, %d made in all\n", count, connected);
    return 0;
}

int flood(int port, int seconds, const char* from)
{
    const Host host = client(from, 4);
    ENetHost* h = host.get();
    ENetAddress a = to("127.0.0.1", port);
    for (int i = 0; i < 4; ++i) enet_host_connect(h, &a, 2, 0);
    pump(h, 500);
    long packets = 0;
    Bytes junk(1200, 6);
    const enet_uint32 until = now() + static_cast<enet_uint32>(seconds) * 1000;
    while (static_cast<std::int32_t>(until - now()) > 0) {
        for (std::size_t i = 0; i < h->peerCount; ++i) {
            ENetPeer* peer = &h->peers[i];
            if (peer->state == ENET_PEER_STATE_DISCONNECTED) enet_host_connect(h, &a, 2, 0);
            if (peer->state != ENET_PEER_STATE_CONNECTED) continue;
            for (int k = 0; k < 20; ++k, ++packets) send(peer, junk, 1, false);
        }
        pump(h, 0);
        rawDatagrams(from, port, 20);
        usleep(500);
    }
    std::printf("flood: %ld packets sent\n", packets);
    return 0;
}

int player(int port, int seconds, int limit)
{
    const Host host = client("127.0.0.1", 1);
    ENetHost* h = host.get();
    ENetAddress a = to("127.0.0.1", port);
    ENetPeer* peer = enet_host_connect(h, &a, 2, 0);
    NetReceiver r;
    NetInput input;
    const enet_uint32 start = now();
    enet_uint32 welcomedAt = 0, lastState = 0, longest = 0, tried = start;
    long states = 0;
    bool welcomed = false;
    const auto stop = [&](int status, const char* why) {
        std::printf("player: %s; let in after %u ms, %ld updates, longest pause %u ms\n", why,
                    welcomedAt ? welcomedAt - start : 0u, states, longest);
        if (peer && peer->state == ENET_PEER_STATE_CONNECTED) {
            send(peer, encodeBye({NET_BYE_QUIT}), 1, false);
            enet_host_flush(h);
            enet_peer_disconnect_now(peer, NET_BYE_QUIT);
        }
        return status;
    };
    for (;;) {
        const enet_uint32 t = now();
        if (!welcomed && t - start > 10000) return stop(1, "not let in within 10 s");
        if (!welcomed && t - tried > 3000) {  // as the game does: a new try every 3 s
            enet_peer_reset(peer);
            peer = enet_host_connect(h, &a, 2, 0);
            r.reset();
            tried = t;
        }
        if (welcomed && t - welcomedAt > static_cast<enet_uint32>(seconds) * 1000) break;
        if (welcomed && lastState && t - lastState > longest) longest = t - lastState;
        ENetEvent e;
        while (enet_host_service(h, &e, 0) > 0) {
            if (e.peer != peer) {
                if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
                continue;
            }
            if (e.type == ENET_EVENT_TYPE_CONNECT) send(peer, encodeHello({}), 0, true);
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
                peer = nullptr;
                return stop(1, "the host let the player go");
            }
            if (e.type != ENET_EVENT_TYPE_RECEIVE) continue;
            NetMessage m;
            const bool fit = r.read(e.packet->data, e.packet->dataLength, m);
            enet_packet_destroy(e.packet);
            if (!fit) continue;
            if (m.kind == NetKind::Refuse) return stop(1, "refused");
            if (m.kind == NetKind::Welcome) {
                welcomed = true;
                welcomedAt = now();
            }
            if (m.kind == NetKind::State) {
                states++;
                lastState = now();
            }
        }
        if (welcomed) {
            // Walks forward, then turns, a second each, sending its input every 16 ms.
            input.sequence++;
            input.motion = ((now() - welcomedAt) / 1000) % 2 ? 4 : 1;
            send(peer, encodeInput(input), 1, false);
        }
        enet_host_flush(h);
        usleep(16000);
    }
    if (longest > static_cast<enet_uint32>(limit)) return stop(1, "the host's updates paused too long");
    if (states < seconds * 20) return stop(1, "too few updates");
    return stop(0, "played");
}

// A stranger whose hello is good and who then sends nothing of the game's, only ENet's own
// pings and acknowledgements: the host must let it go.
int mute(int port, int seconds, const char* from)
{
    const Host host = client(from, 1);
    ENetHost* h = host.get();
    ENetAddress a = to("127.0.0.1", port);
    ENetPeer* peer = enet_host_connect(h, &a, 2, 0);
    NetReceiver r;
    const enet_uint32 start = now();
    enet_uint32 welcomedAt = 0;
    while (now() - start < static_cast<enet_uint32>(seconds) * 1000) {
        ENetEvent e;
        while (enet_host_service(h, &e, 10) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) send(peer, encodeHello({}), 0, true);
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
                std::printf("mute: %s, let go %u ms after that\n",
                            welcomedAt ? "welcomed" : "never welcomed", now() - (welcomedAt ? welcomedAt : start));
                return welcomedAt ? 0 : 1;
            }
            if (e.type != ENET_EVENT_TYPE_RECEIVE) continue;
            NetMessage m;
            if (r.read(e.packet->data, e.packet->dataLength, m) && m.kind == NetKind::Welcome) welcomedAt = now();
            enet_packet_destroy(e.packet);
        }
    }
    std::printf("mute: %s, still held after %d s\n", welcomedAt ? "welcomed" : "never welcomed", seconds);
    enet_peer_disconnect_now(peer, 0);
    return 1;
}

// The hostile host's good round and updates: a 16 x 16 maze of open rooms, two items.
NetRound goodRound()
{
    NetRound round;
    round.round = 1;
    round.leftColor = 3;
    round.rightColor = 2;
    round.sizeX = round.sizeY = 16;
    round.rooms.assign(256, 15);
    round.items = {{NET_DETONATOR, 3, 43.75f, 56.25f}, {NET_DETONATOR, 2, 100.0f, 12.5f}};
    return round;
}

NetState goodState(std::uint32_t sequence, std::uint32_t acted)
{
    NetState s;
    s.sequence = sequence;
    s.sentAt = now();
    s.round = 1;
    s.wallHeight = 8.0f;
    s.bombs[0] = {193.75f, 2.43f, 193.75f, 180.0f, 0, 0, 60.0f, 60, NET_BOMB_ENABLED | NET_BOMB_VISIBLE,
                  NET_NO_ITEM, NET_NO_ITEM, 193.75f, 193.75f, 180.0f};
    s.bombs[1] = {6.25f, 2.43f, 6.25f, 0.0f, 0, 0, 60.0f, 60, NET_BOMB_ENABLED | NET_BOMB_VISIBLE,
                  NET_NO_ITEM, NET_NO_ITEM, 6.25f, 6.25f, 0.0f};
    s.itemsInMaze = {true, true};
    s.explosions = {{100.0f, 0.0f, 100.0f, 5.0f, 8.0f, 7.55f}};
    s.inputSequence = acted;
    s.flags = NET_STATE_PLAYING;
    return s;
}

void putFloat(Bytes& b, std::size_t at, float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<std::uint8_t>(bits >> (8 * i));
}

// Updates out of range, each one field wrong.
std::vector<Bytes> badStates(std::uint32_t& sequence, std::uint32_t acted)
{
    std::vector<Bytes> all;
    auto add = [&](auto change) {
        NetState s = goodState(++sequence, acted);
        change(s);
        all.push_back(encodeState(s));
    };
    add([](NetState& s) { s.explosions[0].frame = 1000.0f; });
    add([](NetState& s) { s.explosions[0].shownFrame = 999.0f; });
    add([](NetState& s) { s.explosions[0].radius = 5000.0f; });
    add([](NetState& s) { s.explosions.assign(4, {100.0f, 0.0f, 100.0f, 18.0f, 34.0f, 34.0f}); s.explosions[3].frame = 900.0f; });
    add([](NetState& s) { s.bombs[0].x = 9000.0f; });
    add([](NetState& s) { s.bombs[1].z = -500.0f; });
    add([](NetState& s) { s.bombs[1].y = 400.0f; });
    add([](NetState& s) { s.wallHeight = 90.0f; });
    add([](NetState& s) { s.bombs[0].fuse = 900.0f; });
    add([](NetState& s) { s.bombs[0].heading = 1e30f; });
    Bytes nan = encodeState(goodState(++sequence, acted));
    putFloat(nan, 21, std::nanf(""));
    all.push_back(nan);
    return all;
}

int hostileHost(int port, int limit)
{
    ENetAddress a = to("127.0.0.1", port);
    const Host host(enet_host_create(&a, 2, 2, 0, 0), enet_host_destroy);
    ENetHost* h = host.get();
    if (!h) {
        std::printf("host: cannot open port %d\n", port);
        return 2;
    }
    ENetPeer* game = nullptr;
    NetReceiver r;
    std::uint32_t sequence = 0, acted = 0;
    long inputs = 0, inputsAfter = 0;
    enet_uint32 lastInput = 0, longest = 0, attackAt = 0;
    const enet_uint32 start = now();
    int phase = 0;  // 0 waiting, 1 good, 2 attack, 3 good again, 4 silent
    for (;;) {
        const enet_uint32 t = now();
        if (!game && t - start > 30000) {
            std::printf("host: no game joined within 30 s\n");
            return 1;
        }
        ENetEvent e;
        while (enet_host_service(h, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                NetMessage m;
                if (e.peer == game && r.read(e.packet->data, e.packet->dataLength, m)) {
                    if (m.kind == NetKind::Hello && phase == 0) {
                        send(game, encodeWelcome({}), 0, true);
                        send(game, encodeRound(goodRound()), 0, true);
                        phase = 1;
                    } else if (m.kind == NetKind::Input) {
                        const enet_uint32 at = now();
                        if (lastInput && phase >= 2 && at - lastInput > longest) longest = at - lastInput;
                        lastInput = at;
                        acted = m.input.sequence;
                        // The attack begins once the game's main loop has played 3 s.
                        if (!inputs) attackAt = at + 3000;
                        inputs++;
                        if (phase == 3) inputsAfter++;
                    }
                }
                enet_packet_destroy(e.packet);
            } else if (e.type == ENET_EVENT_TYPE_CONNECT && !game) {
                game = e.peer;
            } else if (e.type == ENET_EVENT_TYPE_DISCONNECT && e.peer == game) {
                std::printf("host: the joining game left in phase %d (%ld inputs)\n", phase, inputs);
                return 1;
            }
        }
        if (phase >= 1 && phase <= 3 && game) send(game, encodeState(goodState(++sequence, acted)), 1, false);
        if (phase == 1 && inputs && static_cast<std::int32_t>(t - attackAt) >= 0) {
            phase = 2;
            for (int round = 0; round < 20; ++round) {
                for (const Bytes& b : badStates(sequence, acted)) send(game, b, 1, false);
                for (const Bytes& b : garbageMessages()) send(game, b, round % 2, round % 3 == 0);
                enet_host_flush(h);
            }
            // Sixteen times the game's limit, in unreliable fragments, so that it is sent once:
            // sent reliably it would be sent again and again, never delivered, and would hold
            // back every later update of its channel, which the joining game would rightly take
            // for a host that stopped answering.
            Bytes big(128u << 10, 6);
            ENetPacket* p = enet_packet_create(big.data(), big.size(), ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
            if (p && enet_peer_send(game, 1, p) < 0) enet_packet_destroy(p);
            std::printf("host: out-of-range updates, garbage and an oversized message sent\n");
        }
        if (phase == 2 && t - attackAt > 3000) phase = 3;
        if (phase == 3 && t - attackAt > 6000) {
            if (longest > static_cast<enet_uint32>(limit) || inputsAfter < 60) {
                std::printf("host: the joining game's inputs paused %u ms (%ld after the attack)\n",
                            longest, inputsAfter);
                return 1;
            }
            std::printf("host: the joining game played on: longest pause between its inputs %u ms, %ld inputs after the attack; now silent\n",
                        longest, inputsAfter);
            std::fflush(stdout);
            // Silent from now: no updates, nothing answered, until killed.
            for (;;) pause();
        }
        enet_host_flush(h);
        usleep(15000);
    }
}

int wonMatch(int port, int goal, const char* goFile)
{
    ENetAddress a = to("127.0.0.1", port);
    const Host host(enet_host_create(&a, 2, 2, 0, 0), enet_host_destroy);
    ENetHost* h = host.get();
    if (!h || goal < 1 || goal > NET_MAX_GOAL) {
        std::printf("winner: cannot open port %d\n", port);
        return 2;
    }
    ENetPeer* game = nullptr;
    NetReceiver r;
    std::uint32_t sequence = 0, acted = 0;
    enet_uint32 firstInput = 0, wonAt = 0;
    const enet_uint32 start = now();
    bool welcomed = false, reached = false, heardOver = false;
    for (;;) {
        const enet_uint32 t = now();
        if (!firstInput && t - start > 30000) {
            std::printf("winner: no game joined and played within 30 s\n");
            return 1;
        }
        ENetEvent e;
        while (enet_host_service(h, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                NetMessage m;
                if (e.peer == game && r.read(e.packet->data, e.packet->dataLength, m)) {
                    if (m.kind == NetKind::Hello && !welcomed) {
                        send(game, encodeWelcome({NET_PROTOCOL_VERSION, static_cast<std::uint8_t>(goal)}), 0, true);
                        send(game, encodeRound(goodRound()), 0, true);
                        welcomed = true;
                    } else if (m.kind == NetKind::Input) {
                        acted = m.input.sequence;
                        if (!firstInput) firstInput = now();
                    } else if (m.kind == NetKind::Bye) {
                        heardOver = m.bye.why == NET_BYE_MATCH_OVER;
                    }
                }
                enet_packet_destroy(e.packet);
            } else if (e.type == ENET_EVENT_TYPE_CONNECT && !game) {
                game = e.peer;
            } else if (e.type == ENET_EVENT_TYPE_DISCONNECT && e.peer == game) {
                std::printf("winner: the joining game left%s\n",
                            heardOver || e.data == NET_BYE_MATCH_OVER ? ", saying the match is over" : "");
                return reached ? 0 : 1;
            }
        }
        if (welcomed && game) {
            // Play one point short until the test has seen it (GO_FILE, and at least three
            // seconds), then the goal: the host shows its winner (no longer in play) for the
            // winner's time, then lets the player go.
            if (!wonAt && firstInput && t - firstInput >= 3000 && access(goFile, F_OK) == 0) wonAt = t;
            const bool won = wonAt != 0;
            NetState state = goodState(++sequence, acted);
            state.explosions.clear();
            state.rightScore = static_cast<std::uint16_t>(won ? goal : goal - 1);
            if (won) state.flags = 0;
            send(game, encodeState(state), 1, false);
            if (won && !reached) {
                reached = true;
                std::printf("winner: the right player reached %d\n", goal);
            }
            if (won && t - wonAt >= 4000) {
                const Bytes bye = encodeBye({NET_BYE_MATCH_OVER});
                for (int i = 0; i < 4; ++i) send(game, bye, 1, false);
                enet_host_flush(h);
                enet_peer_disconnect_now(game, NET_BYE_MATCH_OVER);
                std::printf("winner: said that the match is over\n");
                return 0;
            }
        }
        enet_host_flush(h);
        usleep(15000);
    }
}

int number(const char* word)
{
    return std::atoi(word);
}

}  // namespace

int main(int argc, char** argv)
{
    if (enet_initialize() != 0) return 2;
    setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string mode = argc > 1 ? argv[1] : "";
    const int port = argc > 2 ? number(argv[2]) : 0;
    if (mode == "version" && argc == 3) return version(port);
    if (mode == "garbage" && argc == 5) return garbage(port, number(argv[3]), argv[4]);
    if (mode == "oversized" && argc == 5) return oversized(port, number(argv[3]), argv[4]);
    if (mode == "hold" && argc == 6) return hold(port, number(argv[3]), number(argv[4]), argv[5]);
    if (mode == "flood" && argc == 5) return flood(port, number(argv[3]), argv[4]);
    if (mode == "mute" && argc == 5) return mute(port, number(argv[3]), argv[4]);
    if (mode == "player" && argc == 5) return player(port, number(argv[3]), number(argv[4]));
    if (mode == "host" && argc == 4) return hostileHost(port, number(argv[3]));
    if (mode == "winner" && argc == 5) return wonMatch(port, number(argv[3]), argv[4]);
    std::fprintf(stderr, "usage: see the comment at the top of tests/e2e/hostile_peer.cpp\n");
    return 2;
}
