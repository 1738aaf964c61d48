// wire: the messages two games exchange over the network, as plain records, their encoding
// into bytes and a receiver that checks every field of every message before it is used. Owns the
// protocol version, the message kinds and their limits. Knows nothing of sockets or of the game
// world: the network modules (snapshot.h, host.h, join.h) fill and read these records.
//
// Every number goes little-endian, floats as their 32-bit pattern. A message is one kind byte
// followed by its fields; its length must be exactly what its kind and counts say.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr std::uint16_t NET_PROTOCOL_VERSION = 4;

// Larger messages are dropped unread. The largest the game sends is a round of a 16 x 16 maze
// with every item a round may lay out, under 3 KB.
constexpr std::size_t NET_MAX_MESSAGE_BYTES = 4096;
// A round's maze is at most this many rooms a side, and lays out at most this many items.
constexpr int NET_MAX_MAZE_SIDE = 64;
constexpr int NET_MAX_ITEMS = 256;
// Explosions running at once.
constexpr int NET_MAX_EXPLOSIONS = 4;
// Headings and angles lie within NET_MAX_ANGLE degrees.
constexpr float NET_MAX_ANGLE = 1000.0f;
// The game's own limits, which a state is held to once its round is known: a room's side;
// positions lie in the maze, or at most a room outside it (and at most a room above or below the
// floor); an explosion grows no further than its end; the walls stand at most their full height
// up or down; a fuse is at most a full fuse long.
constexpr float NET_ROOM_SIZE = 12.5f;
constexpr float NET_POSITION_MARGIN = NET_ROOM_SIZE;
constexpr float NET_MAX_EXPLOSION_RADIUS = 19.5f;
constexpr float NET_MAX_EXPLOSION_FRAME = 35.0f;
constexpr float NET_MAX_WALL_HEIGHT = 8.0f;
constexpr int NET_MAX_FULL_FUSE = 60;
// The named colours a message may name, by index.
constexpr int NET_COLOR_COUNT = 11;
constexpr std::uint16_t NET_NO_ITEM = 0xFFFF;

enum class NetKind : std::uint8_t {
    Hello = 1,    // joining side: "KBLR" and its protocol version
    Welcome = 2,  // host: accepted, the host's protocol version and the match's goal
    Refuse = 3,   // host: refused, why, and the host's protocol version
    Input = 4,    // joining side: the right player's held actions
    Round = 5,    // host: the maze and the items of a round, the colours
    State = 6,    // host: one tick of the world
    Cue = 7,      // host: a sound cue
    Bye = 8,      // either side: it lets the other go, and why (NET_BYE_*)
};

enum class NetRefusal : std::uint8_t { GameFull = 1, VersionMismatch = 2 };

// Why one side lets the other go (a bye message, and the word of ENet's goodbye): the game quit,
// the other side's game said nothing for the silence's limit (NET_SILENCE_MILLIS), or the match
// was won and its winner has been shown.
enum : std::uint8_t { NET_BYE_QUIT = 1, NET_BYE_SILENT = 2, NET_BYE_MATCH_OVER = 3 };
// The most points a match can be played to (0 plays on without end).
constexpr std::uint8_t NET_MAX_GOAL = 99;
// Nothing from the other side's game for this long and it has stopped answering. Each side sends
// at least every pass of its main loop (the joining side its input, the host the world), so on a
// link that loses a fifth of its datagrams three seconds of silence never happen by chance.
constexpr std::uint32_t NET_SILENCE_MILLIS = 3000;

// The item kinds the round lays out (the game's own kind codes).
enum NetItemKind : std::uint8_t { NET_DETONATOR = 1, NET_MATCH = 3, NET_SCISSORS = 4 };

// Sound cues by number.
inline constexpr const char* NET_CUES[] = {"ka-boom.aiff", "fuse.aiff", "match.aiff"};
constexpr int NET_CUE_COUNT = 3;
// The number of a cue file, or -1.
int netCueIndex(const char* fileName);

struct NetHello {
    std::uint16_t version = NET_PROTOCOL_VERSION;
};

struct NetWelcome {
    std::uint16_t version = NET_PROTOCOL_VERSION;
    std::uint8_t goal = 0;  // the points that win the match, or 0 for endless
};

struct NetRefuse {
    NetRefusal reason = NetRefusal::GameFull;
    std::uint16_t version = NET_PROTOCOL_VERSION;
};

// The right player's held walk and turn (the bomb's motion bits) and the count of presses of the
// use key so far (it wraps at 256), so a press between two messages is never lost.
struct NetInput {
    std::uint32_t sequence = 0;
    std::uint8_t motion = 0;
    std::uint8_t usePresses = 0;
};

struct NetItem {
    std::uint8_t kind = NET_MATCH;
    std::uint8_t color = 0;  // a detonator's colour, an index into the named colours
    float x = 0.0f;
    float z = 0.0f;
};

struct NetRound {
    std::uint16_t round = 0;
    std::uint8_t leftColor = 0;
    std::uint8_t rightColor = 0;
    std::uint8_t sizeX = 0;
    std::uint8_t sizeY = 0;
    std::vector<std::uint8_t> rooms;  // sizeX * sizeY, each the open sides (0 to 15)
    std::vector<NetItem> items;
};

struct NetBomb {
    float x = 0.0f, y = 0.0f, z = 0.0f, heading = 0.0f;
    float armAngle = 0.0f, legAngle = 0.0f;
    float fuse = 0.0f;
    std::uint8_t fullFuse = 0;
    std::uint8_t flags = 0;  // NET_BOMB_* below
    std::uint16_t leftHand = NET_NO_ITEM;   // index of the round's item carried, or NET_NO_ITEM
    std::uint16_t rightHand = NET_NO_ITEM;
    float homeX = 0.0f, homeZ = 0.0f, homeHeading = 0.0f;
};
enum : std::uint8_t {
    NET_BOMB_BURNING = 1, NET_BOMB_ENABLED = 2, NET_BOMB_VISIBLE = 4, NET_BOMB_COMPUTER = 8,
};

struct NetExplosion {
    float x = 0.0f, y = 0.0f, z = 0.0f, radius = 0.0f;
    float frame = 0.0f, shownFrame = 0.0f;
};

struct NetState {
    std::uint32_t sequence = 0;
    std::uint32_t sentAt = 0;  // the host's milliseconds, for spacing the updates in time
    std::uint16_t round = 0;
    float wallHeight = 0.0f;
    std::uint16_t leftScore = 0;
    std::uint16_t rightScore = 0;
    std::uint8_t leftCameraResets = 0;  // counts that step on each camera reset (wrapping)
    std::uint8_t rightCameraResets = 0;
    std::array<NetBomb, 2> bombs{};     // left, right
    std::vector<bool> itemsInMaze;      // one per item of the round
    std::vector<NetExplosion> explosions;
    std::uint32_t inputSequence = 0;  // the joining player's latest input that the host acts on
    std::uint8_t flags = 0;           // NET_STATE_* below
    // The blasts of the round that is ending, first to last (at most two): each a byte, the
    // player (0 left, 1 right) in bit 0 and what blew the bomb up (NET_BLAST_*) in bits 1 and 2.
    std::vector<std::uint8_t> blasts;
};
// Play goes on; nothing left can end the round, so it is a draw.
enum : std::uint8_t { NET_STATE_PLAYING = 1, NET_STATE_DRAWN = 2 };
enum : std::uint8_t { NET_BLAST_DETONATOR, NET_BLAST_FUSE, NET_BLAST_CAUGHT, NET_BLAST_CAUSES };
constexpr std::size_t NET_MAX_BLASTS = 2;

struct NetCue {
    std::uint8_t cue = 0;
};

struct NetBye {
    std::uint8_t why = NET_BYE_QUIT;
};

// Encoders: the bytes of one message.
std::vector<std::uint8_t> encodeHello(const NetHello& m);
std::vector<std::uint8_t> encodeWelcome(const NetWelcome& m);
std::vector<std::uint8_t> encodeRefuse(const NetRefuse& m);
std::vector<std::uint8_t> encodeInput(const NetInput& m);
std::vector<std::uint8_t> encodeRound(const NetRound& m);
std::vector<std::uint8_t> encodeState(const NetState& m);
std::vector<std::uint8_t> encodeCue(const NetCue& m);
std::vector<std::uint8_t> encodeBye(const NetBye& m);

// Why a message was dropped.
enum class NetDrop {
    Empty, Oversized, UnknownKind, Truncated, TrailingBytes, BadValue, BadMagic, OutOfOrder,
    WrongRound, Count
};
const char* netDropName(NetDrop drop);

// One decoded message: `kind` says which of the records holds it.
struct NetMessage {
    NetKind kind = NetKind::Hello;
    NetHello hello;
    NetWelcome welcome;
    NetRefuse refuse;
    NetInput input;
    NetRound round;
    NetState state;
    NetCue cue;
    NetBye bye;
};

// Reads the messages of one peer. Every field is checked (lengths, counts, ranges, finite
// numbers, item kinds and indices; a state's positions against the latest round's maze, its
// explosions against a real explosion's end); inputs and states that come after a later one, and states
// of a round other than the latest round received, are dropped too. Each drop is counted.
class NetReceiver {
public:
    // True when `out` holds a message fit to use.
    bool read(const std::uint8_t* data, std::size_t size, NetMessage& out);

    long dropped(NetDrop why) const { return drops_[static_cast<int>(why)]; }
    long droppedTotal() const;
    long accepted() const { return accepted_; }
    // Forgets the order of the messages and the round (a new peer).
    void reset();

private:
    bool drop(NetDrop why);
    std::array<long, static_cast<int>(NetDrop::Count)> drops_{};
    long accepted_ = 0;
    bool haveInput_ = false;
    std::uint32_t lastInput_ = 0;
    bool haveState_ = false;
    std::uint32_t lastState_ = 0;
    bool haveRound_ = false;
    std::uint16_t round_ = 0;
    std::size_t roundItems_ = 0;
    float roundX_ = 0.0f, roundZ_ = 0.0f;  // the far corner of the round's maze
};
