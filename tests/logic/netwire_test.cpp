// The network messages: what goes in comes out, and every bad message is dropped and counted
// under its reason, never used.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "net/link.h"
#include "net/wire.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a 16 by 16 round whose room values cycle through 0 to 15; the bad cases show that a room
// value of 16 is dropped, so every value here is in range. The number parameter defaults to 3, the
// round that sampleState defaults to, so a receiver holding this round accepts the sample state.
NetRound sampleRound(std::uint16_t number = 3)
{
    NetRound round;
    round.round = number;
    round.leftColor = 3;
    round.rightColor = 2;
    round.sizeX = 16;
    round.sizeY = 16;
    round.rooms.assign(256, 0);
    // i % 16 fills the 256 rooms with 0, 1, …, 15 repeated sixteen times, which covers every valid
    // room value.
    for (std::size_t i = 0; i < round.rooms.size(); ++i) round.rooms[i] = static_cast<std::uint8_t>(i % 16);
    // Exactly four items, each at a position inside the 16-room maze. The state's four itemsInMaze
    // entries and its hand indices 0 and 2 are checked against this count, and the bad cases move
    // items to x 230 or 1e9 to get them rejected.
    round.items = {{NET_DETONATOR, 3, 43.75f, 56.25f}, {NET_DETONATOR, 2, 100.0f, 12.5f},
                   {NET_MATCH, 0, 62.5f, 62.5f}, {NET_SCISSORS, 0, 81.25f, 143.75f}};
    return round;
}

// Builds a state whose values sit near their limits but are still accepted: a negative wall
// height, 255 camera resets, a fuse of 41.5 under a full fuse of 60, and hands holding items 0 and
// 2 of the round's four. The bad cases each change one of these values to cross its limit.
NetState sampleState(std::uint32_t sequence = 7, std::uint16_t round = 3)
{
    NetState state;
    state.sequence = sequence;
    state.sentAt = 123456;
    state.round = round;
    state.wallHeight = -3.5f;
    state.leftScore = 4;
    state.rightScore = 9;
    state.leftCameraResets = 2;
    state.rightCameraResets = 255;
    state.bombs[0].x = 193.75f;
    state.bombs[0].heading = 180.0f;
    state.bombs[0].fuse = 41.5f;
    state.bombs[0].fullFuse = 60;
    // Bomb 0 has three flags set, while bomb 1 keeps its defaults except z and the computer flag;
    // the round trip shows that an unset hand reads back as NET_NO_ITEM.
    state.bombs[0].flags = NET_BOMB_BURNING | NET_BOMB_ENABLED | NET_BOMB_VISIBLE;
    state.bombs[0].leftHand = 0;
    state.bombs[0].rightHand = 2;
    state.bombs[1].z = 6.25f;
    state.bombs[1].flags = NET_BOMB_COMPUTER;
    // Four entries, one per item of sampleRound; the bad case that pushes a fifth entry is dropped
    // because the count no longer matches the round.
    state.itemsInMaze = {false, true, false, true};
    state.explosions = {{10.0f, 0.0f, 20.0f, 2.25f, 4.5f, 4.05f}};
    state.inputSequence = 90000;
    state.flags = NET_STATE_PLAYING;
    // The right bomb's detonator, then the left bomb caught in its explosion.
    state.blasts = {1 | NET_BLAST_DETONATOR << 1, 0 | NET_BLAST_CAUGHT << 1};
    return state;
}

// A receiver that has the sample round, so states of round 3 with four items are read.
NetReceiver receiverWithRound()
{
    // Reading the round message is what stores it in the receiver. Without it, states are dropped,
    // as the read after reset() shows. The EXPECT_TRUE records a failure in whichever test calls
    // this helper.
    NetReceiver receiver;
    NetMessage message;
    const Bytes round = encodeRound(sampleRound());
    EXPECT_TRUE(receiver.read(round.data(), round.size(), message));
    return receiver;
}

// Writes the float's bits low byte first at the given offset; memcpy copies the bits without
// aliasing the float. The infinity bad case relies on this byte order matching the encoder's.
// bytes.at throws if the four bytes run past the end.
void putFloat(Bytes& bytes, std::size_t at, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(bits >> (8 * i));
}

// Byte offsets in a state message: kind 1, sequence 4, sentAt 4, round 2, wall 4, scores 4,
// resets 2, then two bombs of 46 bytes each.
constexpr std::size_t STATE_BOMBS = 21;
// The offsets 21 and 46 let a test reach a field in the encoded bytes directly. For example,
// STATE_BOMBS + 50 = 71 falls four bytes into the second bomb, which starts at 67.
constexpr std::size_t BOMB_BYTES = 46;
// 7 four-byte floats take 28 bytes, and the full fuse and flags take one byte each, so bomb 0's
// left hand sits at 21 + 30 = 51.
constexpr std::size_t BOMB_LEFT_HAND = 30;  // 7 floats, full fuse, flags
// 21 + 2 × 46 = 113, where the item count follows the two bombs. A bad case sets the top bit of
// the byte at 115, a bit beyond the four items.
constexpr std::size_t STATE_ITEM_COUNT = STATE_BOMBS + 2 * BOMB_BYTES;

// One receiver reads every kind in turn, so order matters: the round must come before the state,
// or the state is dropped. Inputs and states keep separate sequences, since state 7 is accepted
// after input 70000.
TEST(NetMessages, EveryKindComesBackAsSent)
{
    NetReceiver receiver;
    NetMessage m;

    Bytes bytes = encodeHello({});
    ASSERT_TRUE(receiver.read(bytes.data(), bytes.size(), m));
    EXPECT_EQ(m.kind, NetKind::Hello);
    EXPECT_EQ(m.hello.version, NET_PROTOCOL_VERSION);

    bytes = encodeWelcome({NET_PROTOCOL_VERSION, 5});
    ASSERT_TRUE(receiver.read(bytes.data(), bytes.size(), m));
    EXPECT_EQ(m.kind, NetKind::Welcome);
    EXPECT_EQ(m.welcome.goal, 5);

    bytes = encodeRefuse({NetRefusal::VersionMismatch, 9});
    ASSERT_TRUE(receiver.read(bytes.data(), bytes.size(), m));
    EXPECT_EQ(m.refuse.reason, NetRefusal::VersionMismatch);
    EXPECT_EQ(m.refuse.version, 9);

    bytes = encodeInput({70000, 9, 250});
    ASSERT_TRUE(receiver.read(bytes.data(), bytes.size(), m));
    EXPECT_EQ(m.input.sequence, 70000u);
    EXPECT_EQ(m.input.motion, 9);
    EXPECT_EQ(m.input.usePresses, 250);

    const NetRound round = sampleRound();
    bytes = encodeRound(round);
    ASSERT_TRUE(receiver.read(bytes.data(), bytes.size(), m));
    EXPECT_EQ(m.round.rooms, round.rooms);
    ASSERT_EQ(m.round.items.size(), 4u);
    EXPECT_EQ(m.round.items[3].kind, NET_SCISSORS);
    EXPECT_EQ(m.round.items[3].z, 143.75f);
    EXPECT_EQ(m.round.items[0].color, 3);

    const NetState state = sampleState();
    bytes = encodeState(state);
    ASSERT_TRUE(receiver.read(bytes.data(), bytes.size(), m));
    EXPECT_EQ(m.state.sentAt, 123456u);
    EXPECT_EQ(m.state.wallHeight, -3.5f);
    EXPECT_EQ(m.state.rightScore, 9);
    EXPECT_EQ(m.state.rightCameraResets, 255);
    EXPECT_EQ(m.state.bombs[0].fuse, 41.5f);
    EXPECT_EQ(m.state.bombs[0].rightHand, 2);
    EXPECT_EQ(m.state.bombs[1].leftHand, NET_NO_ITEM);
    EXPECT_EQ(m.state.itemsInMaze, state.itemsInMaze);
    ASSERT_EQ(m.state.explosions.size(), 1u);
    EXPECT_EQ(m.state.explosions[0].shownFrame, 4.05f);
    EXPECT_EQ(m.state.inputSequence, 90000u);
    EXPECT_EQ(m.state.flags, NET_STATE_PLAYING);
    EXPECT_EQ(m.state.blasts, state.blasts);

    bytes = encodeCue({2});
    ASSERT_TRUE(receiver.read(bytes.data(), bytes.size(), m));
    // Cue 2 is looked up in NET_CUES, so the test checks the table entry as well as the number
    // that was sent.
    EXPECT_STREQ(NET_CUES[m.cue.cue], "match.aiff");

    bytes = encodeBye({NET_BYE_SILENT});
    ASSERT_TRUE(receiver.read(bytes.data(), bytes.size(), m));
    EXPECT_EQ(m.kind, NetKind::Bye);
    EXPECT_EQ(m.bye.why, NET_BYE_SILENT);
    bytes = encodeBye({NET_BYE_MATCH_OVER});
    ASSERT_TRUE(receiver.read(bytes.data(), bytes.size(), m));
    EXPECT_EQ(m.bye.why, NET_BYE_MATCH_OVER);
    // A total of zero shows that none of the messages above was dropped for any reason.
    EXPECT_EQ(receiver.droppedTotal(), 0);
}

// Each case names exactly one drop reason, and the test requires that reason to be counted once
// and nothing else.
struct BadCase {
    const char* name;
    std::function<Bytes()> make;
    NetDrop why;
};

// Some cases edit a struct before encoding, which shows that the encoder writes out-of-range
// values as given and only the receiver rejects them. Others edit the encoded bytes to break the
// framing. Clearing the blasts leaves the explosion last, so cutting 7 bytes ends inside it.
const std::vector<BadCase> badCases = {
    {"nothing", [] { return Bytes{}; }, NetDrop::Empty},
    {"unknown kind", [] { return Bytes{99, 0, 0}; }, NetDrop::UnknownKind},
    {"kind zero", [] { return Bytes{0}; }, NetDrop::UnknownKind},
    {"oversized", [] { return Bytes(NET_MAX_MESSAGE_BYTES + 1, 6); }, NetDrop::Oversized},
    {"hello of another game", [] { Bytes b = encodeHello({}); b[1] = 'X'; return b; },
     NetDrop::BadMagic},
    {"hello cut short", [] { Bytes b = encodeHello({}); b.pop_back(); return b; },
     NetDrop::Truncated},
    {"welcome with a byte more", [] { Bytes b = encodeWelcome({}); b.push_back(0); return b; },
     NetDrop::TrailingBytes},
    {"welcome without its goal", [] { Bytes b = encodeWelcome({}); b.pop_back(); return b; },
     NetDrop::Truncated},
    {"welcome to a match of more points than any", [] { return encodeWelcome({NET_PROTOCOL_VERSION, static_cast<std::uint8_t>(NET_MAX_GOAL + 1)}); },
     NetDrop::BadValue},
    {"refusal for no known reason", [] { Bytes b = encodeRefuse({}); b[1] = 7; return b; },
     NetDrop::BadValue},
    {"input with unknown motion bits", [] { Bytes b = encodeInput({1, 0, 0}); b[5] = 16; return b; },
     NetDrop::BadValue},
    {"cue past the cue table", [] { return encodeCue({NET_CUE_COUNT}); }, NetDrop::BadValue},
    {"round of an unknown colour", [] { NetRound r = sampleRound(); r.rightColor = 11; return encodeRound(r); },
     NetDrop::BadValue},
    {"round maze of no rooms", [] { NetRound r = sampleRound(); r.sizeX = 0; r.rooms.clear(); return encodeRound(r); },
     NetDrop::BadValue},
    {"round maze too large", [] { NetRound r = sampleRound(); r.sizeX = 65; r.rooms.resize(65 * 16); return encodeRound(r); },
     NetDrop::BadValue},
    {"round room with a side past the four", [] { NetRound r = sampleRound(); r.rooms[5] = 16; return encodeRound(r); },
     NetDrop::BadValue},
    {"round rooms cut short", [] { Bytes b = encodeRound(sampleRound()); b.resize(100); return b; },
     NetDrop::Truncated},
    {"round item of an unknown kind", [] { NetRound r = sampleRound(); r.items[2].kind = 2; return encodeRound(r); },
     NetDrop::BadValue},
    {"round item far outside the maze", [] { NetRound r = sampleRound(); r.items[1].x = 1e9f; return encodeRound(r); },
     NetDrop::BadValue},
    {"round item at no number", [] { NetRound r = sampleRound(); r.items[1].z = std::numeric_limits<float>::quiet_NaN(); return encodeRound(r); },
     NetDrop::BadValue},
    {"round with more items than the count says", [] { Bytes b = encodeRound(sampleRound()); b.resize(b.size() + 10, 1); return b; },
     NetDrop::TrailingBytes},
    {"round claiming too many items", [] { NetRound r = sampleRound(); r.items.resize(NET_MAX_ITEMS + 1); return encodeRound(r); },
     NetDrop::BadValue},
    {"state of another round", [] { return encodeState(sampleState(7, 4)); }, NetDrop::WrongRound},
    {"state cut inside a bomb", [] { Bytes b = encodeState(sampleState()); b.resize(STATE_BOMBS + 50); return b; },
     NetDrop::Truncated},
    {"state cut inside an explosion", [] { NetState s = sampleState(); s.blasts.clear(); Bytes b = encodeState(s); b.resize(b.size() - 7); return b; },
     NetDrop::Truncated},
    {"state bomb at infinity", [] { Bytes b = encodeState(sampleState()); putFloat(b, STATE_BOMBS, INFINITY); return b; },
     NetDrop::BadValue},
    {"state hand holding an item the round lacks", [] {
         // Byte 51 is bomb 0's left hand; 4 lies past the round's item indices 0 to 3.
         Bytes b = encodeState(sampleState()); b[STATE_BOMBS + BOMB_LEFT_HAND] = 4; return b; },
     NetDrop::BadValue},
    {"state holding one item in both hands", [] {
         // The left hand already holds item 0, so setting the right hand to 0 puts one item in
         // both hands.
         NetState s = sampleState(); s.bombs[0].rightHand = 0; return encodeState(s); },
     NetDrop::BadValue},
    {"state with unknown bomb flags", [] {
         NetState s = sampleState(); s.bombs[1].flags = 0x30; return encodeState(s); },
     NetDrop::BadValue},
    {"state counting other items than the round", [] {
         // A fifth entry against the round's four items.
         NetState s = sampleState(); s.itemsInMaze.push_back(true); return encodeState(s); },
     NetDrop::BadValue},
    {"state with a bit past the last item", [] {
         // Sets bit 7 of the byte at 115, past the four bits that the sample's items use.
         Bytes b = encodeState(sampleState()); b[STATE_ITEM_COUNT + 2] |= 0x80; return b; },
     NetDrop::BadValue},
    {"state with too many explosions", [] {
         NetState s = sampleState(); s.explosions.resize(NET_MAX_EXPLOSIONS + 1); return encodeState(s); },
     NetDrop::BadValue},
    {"state explosion of negative size", [] {
         NetState s = sampleState(); s.explosions[0].radius = -1.0f; return encodeState(s); },
     NetDrop::BadValue},
    {"bye for no known reason", [] { return encodeBye({9}); }, NetDrop::BadValue},
    {"round with more items than the maze has rooms", [] {
         // A 2 by 2 maze has four rooms, so five items are one too many.
         NetRound r = sampleRound(); r.sizeX = r.sizeY = 2; r.rooms.assign(4, 15); r.items.resize(5);
         // Every item is placed in the same spot, which is otherwise valid, so only the count can
         // cause the drop.
         for (NetItem& i : r.items) i = {NET_MATCH, 0, 6.25f, 6.25f};
         return encodeRound(r); },
     NetDrop::BadValue},
    {"round item a room outside the maze", [] { NetRound r = sampleRound(); r.items[1].x = 230.0f; return encodeRound(r); },
     NetDrop::BadValue},
    {"state explosion grown past its end", [] {
         NetState s = sampleState(); s.explosions[0].frame = 1000.0f; return encodeState(s); },
     NetDrop::BadValue},
    {"state explosion shown past its end", [] {
         NetState s = sampleState(); s.explosions[0].shownFrame = 36.0f; return encodeState(s); },
     NetDrop::BadValue},
    {"state explosion bubble larger than a blast's", [] {
         NetState s = sampleState(); s.explosions[0].radius = 40.0f; return encodeState(s); },
     NetDrop::BadValue},
    {"state explosion outside the maze", [] {
         NetState s = sampleState(); s.explosions[0].z = -20.0f; return encodeState(s); },
     NetDrop::BadValue},
    {"state bomb a room outside the maze", [] {
         // Bomb 0 at x 193.75 is accepted, while 213 lies a room outside the 16-room maze.
         NetState s = sampleState(); s.bombs[1].x = 213.0f; return encodeState(s); },
     NetDrop::BadValue},
    {"state bomb high above the floor", [] {
         NetState s = sampleState(); s.bombs[0].y = 50.0f; return encodeState(s); },
     NetDrop::BadValue},
    {"state bomb home outside the maze", [] {
         NetState s = sampleState(); s.bombs[0].homeZ = -100.0f; return encodeState(s); },
     NetDrop::BadValue},
    {"state fuse longer than a full fuse", [] {
         // 61 exceeds this bomb's full fuse of 60, whereas the sample's 41.5 is accepted.
         NetState s = sampleState(); s.bombs[0].fuse = 61.0f; return encodeState(s); },
     NetDrop::BadValue},
    {"state walls above their full height", [] {
         // -3.5 is accepted; 8.5 is above the walls' full height.
         NetState s = sampleState(); s.wallHeight = 8.5f; return encodeState(s); },
     NetDrop::BadValue},
    {"state with unknown flags", [] { NetState s = sampleState(); s.flags = 4; return encodeState(s); },
     NetDrop::BadValue},
    {"state with more blasts than a round has", [] {
         NetState s = sampleState(); s.blasts.push_back(0); return encodeState(s); },
     NetDrop::BadValue},
    {"state blast of no known cause", [] {
         // Following the pattern of the sample blasts, the bomb index is the low bit and the cause
         // is shifted up one; NET_BLAST_CAUSES is the first cause past the known ones.
         NetState s = sampleState(); s.blasts[1] = NET_BLAST_CAUSES << 1; return encodeState(s); },
     NetDrop::BadValue},
    {"state cut inside its blasts", [] { Bytes b = encodeState(sampleState()); b.pop_back(); return b; },
     NetDrop::Truncated},
    {"state walls at no number", [] {
         NetState s = sampleState(); s.wallHeight = std::numeric_limits<float>::quiet_NaN(); return encodeState(s); },
     NetDrop::BadValue},
};

// Each case gets a fresh receiver that holds round 3 with four items, so the state cases are
// checked against it. A total of exactly 1 shows that the round read dropped nothing and the bad
// message was counted under one reason only.
TEST(NetMessages, BadMessagesAreDroppedAndCountedByReason)
{
    for (const BadCase& bad : badCases) {
        SCOPED_TRACE(bad.name);
        NetReceiver receiver = receiverWithRound();
        const Bytes bytes = bad.make();
        NetMessage m;
        EXPECT_FALSE(receiver.read(bytes.data(), bytes.size(), m));
        EXPECT_EQ(receiver.dropped(bad.why), 1) << "dropped as " << netDropName(bad.why);
        EXPECT_EQ(receiver.droppedTotal(), 1);
    }
}

TEST(NetMessages, EveryCutOfAGoodMessageIsRefused)
{
    for (const Bytes& good : {encodeHello({}), encodeInput({5, 1, 1}), encodeRound(sampleRound()),
                              encodeState(sampleState()), encodeCue({0}), encodeBye({})}) {
        // Every size from 1 up to one byte short is tried; size 0 is left to the "nothing" case,
        // which is counted as Empty.
        for (std::size_t size = 1; size < good.size(); ++size) {
            NetReceiver receiver = receiverWithRound();
            NetMessage m;
            EXPECT_FALSE(receiver.read(good.data(), size, m))
                << "kind " << int(good[0]) << " cut to " << size << " of " << good.size();
        }
    }
}

// States and inputs keep separate sequences. Only a number newer than the last one accepted gets
// through, so a gap (10 to 12) is fine, while an older number or a repeat is dropped.
TEST(NetMessages, OlderInputsAndStatesAreDroppedAsOutOfOrder)
{
    NetReceiver receiver = receiverWithRound();
    NetMessage m;
    const auto read = [&](const Bytes& b) { return receiver.read(b.data(), b.size(), m); };
    EXPECT_TRUE(read(encodeState(sampleState(10))));
    EXPECT_FALSE(read(encodeState(sampleState(9))));
    EXPECT_FALSE(read(encodeState(sampleState(10))));  // the same one twice
    EXPECT_TRUE(read(encodeState(sampleState(12))));
    EXPECT_TRUE(read(encodeInput({0xFFFFFFFEu, 0, 0})));
    // Sequences compare with wrap-around: 3 − 0xFFFFFFFE = 5 modulo 2³², so 3 is newer. 0xFFFFFFFF
    // − 3 = −4 modulo 2³², so 0xFFFFFFFF is older, which makes three drops counted as OutOfOrder
    // along with states 9 and 10.
    EXPECT_TRUE(read(encodeInput({3, 0, 0})));  // the count wrapped: 3 comes after 0xFFFFFFFE
    EXPECT_FALSE(read(encodeInput({0xFFFFFFFFu, 0, 0})));
    EXPECT_EQ(receiver.dropped(NetDrop::OutOfOrder), 3);

    // A new round: states of the old one no longer fit, those of the new one do.
    NetRound next = sampleRound(4);
    // With one item in the new round, a fitting state needs one itemsInMaze entry and empty hands,
    // because the sample's hand index 2 would point past it.
    next.items.resize(1);
    EXPECT_TRUE(read(encodeRound(next)));
    // Sequence 13 is newer than 12, so this drop is for the old round number, not for order.
    EXPECT_FALSE(read(encodeState(sampleState(13, 3))));
    NetState fitting = sampleState(14, 4);
    fitting.itemsInMaze = {true};
    fitting.bombs[0].leftHand = fitting.bombs[0].rightHand = NET_NO_ITEM;
    EXPECT_TRUE(read(encodeState(fitting)));
    EXPECT_EQ(receiver.dropped(NetDrop::WrongRound), 1);

    receiver.reset();  // a new peer starts its counts afresh
    // After reset() there is no round, so the state is dropped. Input 1 is accepted although it is
    // lower than the 3 seen before, which shows the sequences started afresh.
    EXPECT_FALSE(read(encodeState(sampleState(1, 4))));  // no round yet
    EXPECT_TRUE(read(encodeInput({1, 0, 0})));
}

// What strangers can make the host say as often as they like is said now and then: the first
// line of a kind from an address at once, the same again within the spacing held back and
// counted, the next after it with the count; kinds and addresses apart; and with more addresses
// than it remembers, the one said longest ago is forgotten.
TEST(NetSayings, AStrangerIsHeardNowAndThen)
{
    NetSayings s;
    // pass takes a kind, an address, a line and a time in milliseconds, and returns the line only
    // when it is to be said.
    EXPECT_EQ(s.pass("full", 1, "full.", 0), std::optional<std::string>("full."));
    EXPECT_FALSE(s.pass("full", 1, "full.", 100));
    EXPECT_FALSE(s.pass("full", 1, "full.", NET_SAY_SPACING_MILLIS - 1));
    EXPECT_TRUE(s.pass("full", 2, "full.", 200)) << "another address";
    EXPECT_TRUE(s.pass("version", 1, "v.", 300)) << "another kind";
    // The held-back count is 2, from the passes at 100 and spacing − 1; the passes at 200 and 300
    // belong to another address and another kind, so they are not counted.
    EXPECT_EQ(s.pass("full", 1, "full.", NET_SAY_SPACING_MILLIS),
              std::optional<std::string>("full. (and 2 more like it since the last said)"));
    // The spacing is measured from the time of the last line said, so one millisecond later is
    // held back again.
    EXPECT_FALSE(s.pass("full", 1, "full.", NET_SAY_SPACING_MILLIS + 1));

    // 133 refusals in 15 s from one stranger: three lines.
    NetSayings flood;
    int lines = 0;
    // 133 passes, 113 ms apart, span 0 to 132 × 113 = 14916 ms.
    for (std::uint32_t i = 0; i < 133; ++i) lines += flood.pass("full", 7, "x", i * 113).has_value();
    EXPECT_EQ(lines, 3);

    // A thousand addresses, each heard; the first is long forgotten, so it is heard again at once.
    NetSayings many;
    for (std::uint32_t a = 0; a < 1000; ++a) EXPECT_TRUE(many.pass("full", a, "x", a)) << a;
    // Address 0 is heard at once only because it was forgotten as the one said longest ago, while
    // address 999, said 2 ms earlier, is still held back.
    EXPECT_TRUE(many.pass("full", 0, "x", 1000));
    EXPECT_FALSE(many.pass("full", 999, "x", 1001)) << "a recent one is still remembered";
}

}  // namespace
