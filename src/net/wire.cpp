/*
 * Turns the network messages into bytes and back: a kind byte, then the fields low byte first,
 * floats as their 32-bit pattern, then any counted parts with their counts. One field list per
 * record, fieldsOf, is run by Writer to send, by Reader to receive and by Sizer to count bytes at
 * compile time, so the three always agree on order. NetReceiver::read takes one received message
 * whole. It checks the message's size, kind, length and each value's range. It drops an input or
 * state no newer than the last one taken, and holds a state to the latest round taken: that
 * round's item count and maze extent. Each drop is counted by its cause.
 */
#include "net/wire.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace {

// A hello opens with these four bytes after its kind; anything else reads as not this game.
constexpr char MAGIC[4] = {'K', 'B', 'L', 'R'};

class Writer {
public:
    // The kind goes first, so byte 0 of every message is the kind that read switches on.
    explicit Writer(NetKind kind) { u8(static_cast<std::uint8_t>(kind)); }
    void u8(std::uint8_t v) { bytes.push_back(v); }
    // Low byte first: 0x1234 travels as 0x34, 0x12.
    void u16(std::uint16_t v)
    {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    // Low half first, so 0x11223344 travels as 44 33 22 11.
    void u32(std::uint32_t v)
    {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    // The float's bits are copied, not converted, so the reader's memcpy gives back the same bits,
    // NaN included; wherever read checks a float, a NaN or infinity fails.
    void f32(float v)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(bits);
    }
    // A field of a field list (fieldsOf, below).
    void operator()(std::uint8_t v) { u8(v); }
    void operator()(std::uint16_t v) { u16(v); }
    void operator()(std::uint32_t v) { u32(v); }
    void operator()(float v) { f32(v); }
    // An enum travels as one byte, the size Sizer counts for it.
    template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
    void operator()(E v)
    {
        u8(static_cast<std::uint8_t>(v));
    }
    void magic()
    {
        for (char c : MAGIC) u8(static_cast<std::uint8_t>(c));
    }
    std::vector<std::uint8_t> bytes;
};

// Reads fields in order; once a read runs past the end every later read fails too.
class Reader {
public:
    // Keeps only the pointer, so the bytes must stay alive while reading.
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool u8(std::uint8_t& v)
    {
        // at_ never passes size_, so the subtraction cannot wrap; a failure clears ok_ for good
        // and returns false.
        if (!ok_ || size_ - at_ < 1) return ok_ = false;
        v = data_[at_++];
        return true;
    }
    bool u16(std::uint16_t& v)
    {
        std::uint8_t lo = 0, hi = 0;
        if (!u8(lo) || !u8(hi)) return false;
        v = static_cast<std::uint16_t>(lo | (hi << 8));
        return true;
    }
    bool u32(std::uint32_t& v)
    {
        std::uint16_t lo = 0, hi = 0;
        if (!u16(lo) || !u16(hi)) return false;
        v = static_cast<std::uint32_t>(lo) | (static_cast<std::uint32_t>(hi) << 16);
        return true;
    }
    bool f32(float& v)
    {
        std::uint32_t bits = 0;
        if (!u32(bits)) return false;
        std::memcpy(&v, &bits, sizeof v);
        return true;
    }
    // A field of a field list (fieldsOf, below).
    void operator()(std::uint8_t& v) { u8(v); }
    void operator()(std::uint16_t& v) { u16(v); }
    void operator()(std::uint32_t& v) { u32(v); }
    void operator()(float& v) { f32(v); }
    // Any byte becomes the enum as it is, unknown values too, and a failed read leaves 0; read
    // checks the value and ok() afterwards.
    template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
    void operator()(E& v)
    {
        std::uint8_t byte = 0;
        u8(byte);
        v = static_cast<E>(byte);
    }
    void magic()
    {
        // All four bytes are read even when an early one differs, so the fields after the magic
        // are read from the right place.
        std::uint8_t seen[sizeof MAGIC] = {};
        for (std::uint8_t& c : seen) u8(c);
        magicSeen_ = ok_ && std::memcmp(seen, MAGIC, sizeof MAGIC) == 0;
    }
    bool ok() const { return ok_; }
    bool magicSeen() const { return magicSeen_; }
    // The unread bytes: read compares a count with this before making room for that many, and
    // wants it to be 0 at the end.
    std::size_t left() const { return size_ - at_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool ok_ = true;
    bool magicSeen_ = false;
};

// Counts the bytes of a field list.
struct Sizer {
    std::size_t bytes = 0;
    template <class T>
    constexpr void operator()(const T&)
    {
        // For the fixed-width integers and float, sizeof matches Writer's byte count; an enum
        // counts 1, as Writer writes it.
        bytes += std::is_enum_v<T> ? 1 : sizeof(T);
    }
    constexpr void magic() { bytes += sizeof MAGIC; }
};

// Each message's fields, and those of the records it repeats, in the order they travel; written
// once here, and run by the writer (Writer), the reader that checks them (Reader) and the size
// count (Sizer, wireSize). A message's counted parts (the rooms, the items, the explosions, the
// blasts) follow its fixed fields and are written and read with their counts.
template <class M, class T>
using Is = std::enable_if_t<std::is_same_v<std::remove_const_t<M>, T>>;

// The magic comes before the version, so a short hello is Truncated and a full one that starts
// with other bytes is BadMagic.
template <class IO, class M> Is<M, NetHello> fieldsOf(IO& io, M& m)
{
    io.magic();
    io(m.version);
}
template <class IO, class M> Is<M, NetWelcome> fieldsOf(IO& io, M& m)
{
    io(m.version);
    io(m.goal);
}
template <class IO, class M> Is<M, NetRefuse> fieldsOf(IO& io, M& m)
{
    io(m.reason);
    io(m.version);
}
template <class IO, class M> Is<M, NetInput> fieldsOf(IO& io, M& m)
{
    io(m.sequence);
    io(m.motion);
    io(m.usePresses);
}
template <class IO, class M> Is<M, NetCue> fieldsOf(IO& io, M& m)
{
    io(m.cue);
}
template <class IO, class M> Is<M, NetBye> fieldsOf(IO& io, M& m)
{
    io(m.why);
}
// A round's fixed fields; its rooms and items follow.
template <class IO, class M> Is<M, NetRound> fieldsOf(IO& io, M& m)
{
    io(m.round);
    io(m.leftColor);
    io(m.rightColor);
    io(m.sizeX);
    io(m.sizeY);
}
// 1 + 1 + 4 + 4 = 10 bytes: kind and colour are bytes, x and z floats.
template <class IO, class M> constexpr Is<M, NetItem> fieldsOf(IO& io, M& m)
{
    io(m.kind);
    io(m.color);
    io(m.x);
    io(m.z);
}
// A state's fixed fields; its bombs, items, explosions and the rest follow.
template <class IO, class M> Is<M, NetState> fieldsOf(IO& io, M& m)
{
    io(m.sequence);
    io(m.sentAt);
    io(m.round);
    io(m.wallHeight);
    io(m.leftScore);
    io(m.rightScore);
    io(m.leftCameraResets);
    io(m.rightCameraResets);
}
// Seven floats (28 bytes), fullFuse and flags (2), two 16-bit hands (4) and three floats (12): 46
// bytes.
template <class IO, class M> constexpr Is<M, NetBomb> fieldsOf(IO& io, M& m)
{
    for (auto* v : {&m.x, &m.y, &m.z, &m.heading, &m.armAngle, &m.legAngle, &m.fuse}) io(*v);
    io(m.fullFuse);
    io(m.flags);
    io(m.leftHand);
    io(m.rightHand);
    for (auto* v : {&m.homeX, &m.homeZ, &m.homeHeading}) io(*v);
}
template <class IO, class M> constexpr Is<M, NetExplosion> fieldsOf(IO& io, M& m)
{
    for (auto* v : {&m.x, &m.y, &m.z, &m.radius, &m.frame, &m.shownFrame}) io(*v);
}

// The bytes a record's field list takes.
template <class M> constexpr std::size_t wireSize()
{
    // Runs the field list over a default record; M is const here, and the Is overloads strip
    // const, so they still match.
    Sizer sizer;
    const M m{};
    fieldsOf(sizer, m);
    return sizer.bytes;
}
// A change to a record's field list fails the build here until these sizes are changed with it.
static_assert(wireSize<NetItem>() == 10 && wireSize<NetBomb>() == 46 && wireSize<NetExplosion>() == 24,
              "the records' sizes on the wire are those of protocol 4");

// A whole fixed message: its kind, then its fields.
template <class M> std::vector<std::uint8_t> encodeFields(NetKind kind, const M& m)
{
    Writer w(kind);
    fieldsOf(w, m);
    return w.bytes;
}

// NaN and infinities fail; both ends count: within(3, 3) is true, within(3.5, 3) false.
bool within(float v, float limit)
{
    return std::isfinite(v) && v >= -limit && v <= limit;
}

// What a field may hold; a read that fails or a value out of range spoils the message.
enum class Check { Ok, Short, Bad };

// The maze of the latest round, whose extent a state's positions are held to.
struct Extent {
    float x = 0.0f, z = 0.0f;  // the far corner
    // Each side has NET_POSITION_MARGIN to spare: in a maze 4 rooms wide, x may run from
    // -NET_POSITION_MARGIN to 4 * NET_ROOM_SIZE + NET_POSITION_MARGIN.
    bool holds(float px, float pz) const
    {
        return std::isfinite(px) && std::isfinite(pz) && px >= -NET_POSITION_MARGIN &&
               pz >= -NET_POSITION_MARGIN && px <= x + NET_POSITION_MARGIN &&
               pz <= z + NET_POSITION_MARGIN;
    }
};

// Holds y between minus and plus NET_POSITION_MARGIN, not only above zero.
bool aboveFloor(float y)
{
    return within(y, NET_POSITION_MARGIN);
}

// Short when the bytes ran out, so read counts Truncated; Bad for any value out of range. A hand
// is empty or names one of the round's items, and two hands may be equal only when both are empty.
Check readBomb(Reader& r, NetBomb& b, std::size_t items, const Extent& maze)
{
    fieldsOf(r, b);
    if (!r.ok()) return Check::Short;
    const bool fine =
        maze.holds(b.x, b.z) && aboveFloor(b.y) && maze.holds(b.homeX, b.homeZ) &&
        within(b.heading, NET_MAX_ANGLE) && within(b.homeHeading, NET_MAX_ANGLE) &&
        within(b.armAngle, NET_MAX_ANGLE) && within(b.legAngle, NET_MAX_ANGLE) &&
        within(b.fuse, static_cast<float>(NET_MAX_FULL_FUSE)) && b.fullFuse <= NET_MAX_FULL_FUSE && b.flags < 16 &&
        (b.leftHand == NET_NO_ITEM || b.leftHand < items) &&
        (b.rightHand == NET_NO_ITEM || b.rightHand < items) &&
        (b.leftHand == NET_NO_ITEM || b.leftHand != b.rightHand);
    return fine ? Check::Ok : Check::Bad;
}

constexpr int COLOR_LIMIT = NET_COLOR_COUNT;

}  // namespace

// The first name equal to fileName wins; null or an unknown name gives -1.
int netCueIndex(const char* fileName)
{
    for (int i = 0; i < NET_CUE_COUNT; ++i)
        if (fileName && std::strcmp(fileName, NET_CUES[i]) == 0) return i;
    return -1;
}

std::vector<std::uint8_t> encodeHello(const NetHello& m)
{
    return encodeFields(NetKind::Hello, m);
}

std::vector<std::uint8_t> encodeWelcome(const NetWelcome& m)
{
    return encodeFields(NetKind::Welcome, m);
}

std::vector<std::uint8_t> encodeRefuse(const NetRefuse& m)
{
    return encodeFields(NetKind::Refuse, m);
}

std::vector<std::uint8_t> encodeInput(const NetInput& m)
{
    return encodeFields(NetKind::Input, m);
}

std::vector<std::uint8_t> encodeCue(const NetCue& m)
{
    return encodeFields(NetKind::Cue, m);
}

std::vector<std::uint8_t> encodeBye(const NetBye& m)
{
    return encodeFields(NetKind::Bye, m);
}

// The rooms go without a count, because the reader takes sizeX * sizeY of them; m.rooms must hold
// exactly that many, or every later byte is misread.
std::vector<std::uint8_t> encodeRound(const NetRound& m)
{
    Writer w(NetKind::Round);
    fieldsOf(w, m);
    for (std::uint8_t room : m.rooms) w.u8(room);
    w.u16(static_cast<std::uint16_t>(m.items.size()));
    for (const NetItem& item : m.items) fieldsOf(w, item);
    return w.bytes;
}

std::vector<std::uint8_t> encodeState(const NetState& m)
{
    Writer w(NetKind::State);
    fieldsOf(w, m);
    for (const NetBomb& bomb : m.bombs) fieldsOf(w, bomb);
    w.u16(static_cast<std::uint16_t>(m.itemsInMaze.size()));
    // Item i is bit i % 8 of byte i / 8, and a byte is written after every eighth item and after
    // the last: 10 items take 2 bytes, with items 8 and 9 in bits 0 and 1 of the second. An empty
    // list writes no bytes.
    std::uint8_t byte = 0;
    for (std::size_t i = 0; i < m.itemsInMaze.size(); ++i) {
        if (m.itemsInMaze[i]) byte = static_cast<std::uint8_t>(byte | (1u << (i % 8)));
        if (i % 8 == 7 || i + 1 == m.itemsInMaze.size()) {
            w.u8(byte);
            byte = 0;
        }
    }
    w.u8(static_cast<std::uint8_t>(m.explosions.size()));
    for (const NetExplosion& e : m.explosions) fieldsOf(w, e);
    w.u32(m.inputSequence);
    w.u8(m.flags);
    w.u8(static_cast<std::uint8_t>(m.blasts.size()));
    for (std::uint8_t blast : m.blasts) w.u8(blast);
    return w.bytes;
}

const char* netDropName(NetDrop drop)
{
    switch (drop) {
    case NetDrop::Empty: return "empty";
    case NetDrop::Oversized: return "oversized";
    case NetDrop::UnknownKind: return "unknown kind";
    case NetDrop::Truncated: return "truncated";
    case NetDrop::TrailingBytes: return "trailing bytes";
    case NetDrop::BadValue: return "value out of range";
    case NetDrop::BadMagic: return "not this game";
    case NetDrop::OutOfOrder: return "out of order";
    case NetDrop::WrongRound: return "other round";
    case NetDrop::Count: break;
    }
    return "?";
}

long NetReceiver::droppedTotal() const
{
    long total = 0;
    for (long n : drops_) total += n;
    return total;
}

// Forgets the sequences and the round, so the next input or state is taken whatever its sequence,
// and states are dropped until a round arrives; the drop counts and accepted_ stay.
void NetReceiver::reset()
{
    haveInput_ = haveState_ = haveRound_ = false;
    lastInput_ = lastState_ = 0;
    round_ = 0;
    roundItems_ = 0;
    roundX_ = roundZ_ = 0.0f;
}

// Returns false so that read can end with return drop(...).
bool NetReceiver::drop(NetDrop why)
{
    drops_[static_cast<int>(why)]++;
    return false;
}

bool NetReceiver::read(const std::uint8_t* data, std::size_t size, NetMessage& out)
{
    if (!data || size == 0) return drop(NetDrop::Empty);
    // Only the size is checked before parsing: a message over NET_MAX_MESSAGE_BYTES is dropped
    // unread.
    if (size > NET_MAX_MESSAGE_BYTES) return drop(NetDrop::Oversized);
    // Byte 0 is the kind; the reader gets the rest.
    Reader r(data + 1, size - 1);
    const std::uint8_t kind = data[0];
    bool valuesFine = true;
    // Any byte that is not one of the kinds below reaches default and counts as UnknownKind.
    switch (static_cast<NetKind>(kind)) {
    case NetKind::Hello:
        fieldsOf(r, out.hello);
        if (!r.ok()) return drop(NetDrop::Truncated);
        if (!r.magicSeen()) return drop(NetDrop::BadMagic);
        break;
    case NetKind::Welcome:
        fieldsOf(r, out.welcome);
        if (!r.ok()) return drop(NetDrop::Truncated);
        valuesFine = out.welcome.goal <= NET_MAX_GOAL;
        break;
    case NetKind::Refuse:
        fieldsOf(r, out.refuse);
        if (!r.ok()) return drop(NetDrop::Truncated);
        valuesFine = out.refuse.reason == NetRefusal::GameFull ||
                     out.refuse.reason == NetRefusal::VersionMismatch;
        break;
    case NetKind::Input:
        fieldsOf(r, out.input);
        if (!r.ok()) return drop(NetDrop::Truncated);
        // Motion is held to four bits.
        valuesFine = out.input.motion < 16;
        break;
    case NetKind::Round: {
        NetRound& m = out.round;
        fieldsOf(r, m);
        if (!r.ok()) return drop(NetDrop::Truncated);
        // The sizes are checked before the room count is worked out, so that count is at most
        // NET_MAX_MAZE_SIDE squared.
        if (m.leftColor >= COLOR_LIMIT || m.rightColor >= COLOR_LIMIT || m.sizeX < 1 ||
            m.sizeY < 1 || m.sizeX > NET_MAX_MAZE_SIDE || m.sizeY > NET_MAX_MAZE_SIDE)
            return drop(NetDrop::BadValue);
        const std::size_t rooms = static_cast<std::size_t>(m.sizeX) * m.sizeY;
        // Checked before assign, so a short message never makes room for rooms it lacks.
        if (r.left() < rooms) return drop(NetDrop::Truncated);
        m.rooms.assign(rooms, 0);
        for (std::uint8_t& room : m.rooms) {
            r.u8(room);
            // Each room is held to four bits.
            valuesFine = valuesFine && room < 16;
        }
        std::uint16_t count = 0;
        if (!r.u16(count)) return drop(NetDrop::Truncated);
        // No more items than the maze has rooms: each lands at a room's centre.
        if (count > NET_MAX_ITEMS || count > rooms) return drop(NetDrop::BadValue);
        // Each item takes 10 bytes, so 5 items need 50 bytes left.
        if (r.left() < count * wireSize<NetItem>()) return drop(NetDrop::Truncated);
        m.items.assign(count, NetItem{});
        for (NetItem& item : m.items) {
            fieldsOf(r, item);
            // Items are held to this message's own maze, since the round has not been taken yet.
            valuesFine = valuesFine &&
                         (item.kind == NET_DETONATOR || item.kind == NET_MATCH ||
                          item.kind == NET_SCISSORS) &&
                         item.color < COLOR_LIMIT &&
                         Extent{m.sizeX * NET_ROOM_SIZE, m.sizeY * NET_ROOM_SIZE}.holds(item.x, item.z);
        }
        break;
    }
    case NetKind::State: {
        NetState& m = out.state;
        fieldsOf(r, m);
        if (!r.ok()) return drop(NetDrop::Truncated);
        // The hands name items of the round: a state is read against the latest round.
        if (!haveRound_ || m.round != round_) return drop(NetDrop::WrongRound);
        for (NetBomb& bomb : m.bombs) {
            const Check check = readBomb(r, bomb, roundItems_, Extent{roundX_, roundZ_});
            if (check == Check::Short) return drop(NetDrop::Truncated);
            valuesFine = valuesFine && check == Check::Ok;
        }
        std::uint16_t count = 0;
        if (!r.u16(count)) return drop(NetDrop::Truncated);
        // The bit list must cover exactly the items of the latest round.
        if (count != roundItems_) return drop(NetDrop::BadValue);
        // One byte per eight items, rounded up: 10 items need 2 bytes.
        if (r.left() < (count + 7u) / 8u) return drop(NetDrop::Truncated);
        m.itemsInMaze.assign(count, false);
        for (std::size_t i = 0; i < count; i += 8) {
            std::uint8_t byte = 0;
            r.u8(byte);
            for (std::size_t bit = 0; bit < 8; ++bit) {
                if (i + bit < count)
                    m.itemsInMaze[i + bit] = (byte >> bit) & 1u;
                else if ((byte >> bit) & 1u)
                    valuesFine = false;  // bits past the last item must be clear
            }
        }
        std::uint8_t explosions = 0;
        if (!r.u8(explosions)) return drop(NetDrop::Truncated);
        if (explosions > NET_MAX_EXPLOSIONS) return drop(NetDrop::BadValue);
        if (r.left() < explosions * wireSize<NetExplosion>()) return drop(NetDrop::Truncated);
        m.explosions.assign(explosions, NetExplosion{});
        for (NetExplosion& e : m.explosions) {
            fieldsOf(r, e);
            // The growth and the bubble no further than a real explosion's end: a larger one
            // would cost the drawing seconds a frame.
            valuesFine = valuesFine && Extent{roundX_, roundZ_}.holds(e.x, e.z) && aboveFloor(e.y) &&
                         within(e.radius, NET_MAX_EXPLOSION_RADIUS) && e.radius >= 0.0f &&
                         within(e.frame, NET_MAX_EXPLOSION_FRAME) && e.frame >= 0.0f &&
                         within(e.shownFrame, NET_MAX_EXPLOSION_FRAME) && e.shownFrame >= 0.0f;
        }
        // These two reads are not checked here: a failure sticks in the reader, so the blast
        // count's read fails and the message is Truncated.
        r.u32(m.inputSequence);
        r.u8(m.flags);
        std::uint8_t blasts = 0;
        if (!r.u8(blasts)) return drop(NetDrop::Truncated);
        if (blasts > NET_MAX_BLASTS) return drop(NetDrop::BadValue);
        m.blasts.assign(blasts, 0);
        for (std::uint8_t& blast : m.blasts) {
            r.u8(blast);
            valuesFine = valuesFine && (blast >> 1) < NET_BLAST_CAUSES;
        }
        if (!r.ok()) return drop(NetDrop::Truncated);
        // Checked only once the whole message was read, so a short message counts as Truncated,
        // not BadValue.
        valuesFine = valuesFine && within(m.wallHeight, NET_MAX_WALL_HEIGHT) &&
                     m.flags <= (NET_STATE_PLAYING | NET_STATE_DRAWN);
        break;
    }
    case NetKind::Cue:
        fieldsOf(r, out.cue);
        if (!r.ok()) return drop(NetDrop::Truncated);
        valuesFine = out.cue.cue < NET_CUE_COUNT;
        break;
    case NetKind::Bye:
        fieldsOf(r, out.bye);
        if (!r.ok()) return drop(NetDrop::Truncated);
        valuesFine = out.bye.why == NET_BYE_QUIT || out.bye.why == NET_BYE_SILENT ||
                     out.bye.why == NET_BYE_MATCH_OVER;
        break;
    default:
        return drop(NetDrop::UnknownKind);
    }
    if (!r.ok()) return drop(NetDrop::Truncated);
    // A message must end with its last field; any byte more is TrailingBytes.
    if (r.left() != 0) return drop(NetDrop::TrailingBytes);
    if (!valuesFine) return drop(NetDrop::BadValue);

    // Order: a newer input or state makes the older ones useless.
    out.kind = static_cast<NetKind>(kind);
    if (out.kind == NetKind::Input) {
        // The signed difference keeps the order across the wrap: after 0xFFFFFFFF, sequence 0
        // gives 1 and is taken, while the same sequence again gives 0 and is OutOfOrder.
        if (haveInput_ && static_cast<std::int32_t>(out.input.sequence - lastInput_) <= 0)
            return drop(NetDrop::OutOfOrder);
        haveInput_ = true;
        lastInput_ = out.input.sequence;
    } else if (out.kind == NetKind::State) {
        if (haveState_ && static_cast<std::int32_t>(out.state.sequence - lastState_) <= 0)
            return drop(NetDrop::OutOfOrder);
        haveState_ = true;
        lastState_ = out.state.sequence;
    } else if (out.kind == NetKind::Round) {
        // A round replaces what states are read against: the round number, the item count and the
        // extent. A 5 by 3 maze holds positions up to 5 * NET_ROOM_SIZE and 3 * NET_ROOM_SIZE,
        // plus the margin. The last state sequence is kept.
        haveRound_ = true;
        round_ = out.round.round;
        roundItems_ = out.round.items.size();
        roundX_ = out.round.sizeX * NET_ROOM_SIZE;
        roundZ_ = out.round.sizeY * NET_ROOM_SIZE;
    }
    accepted_++;
    return true;
}
