#include "net/wire.h"

#include <cmath>
#include <cstring>

namespace {

constexpr char MAGIC[4] = {'K', 'B', 'L', 'R'};

class Writer {
public:
    explicit Writer(NetKind kind) { u8(static_cast<std::uint8_t>(kind)); }
    void u8(std::uint8_t v) { bytes.push_back(v); }
    void u16(std::uint16_t v)
    {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    void f32(float v)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(bits);
    }
    std::vector<std::uint8_t> bytes;
};

// Reads fields in order; once a read runs past the end every later read fails too.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool u8(std::uint8_t& v)
    {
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
    bool ok() const { return ok_; }
    std::size_t left() const { return size_ - at_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

bool within(float v, float limit)
{
    return std::isfinite(v) && v >= -limit && v <= limit;
}

void writeBomb(Writer& w, const NetBomb& b)
{
    for (float v : {b.x, b.y, b.z, b.heading, b.armAngle, b.legAngle, b.fuse}) w.f32(v);
    w.u8(b.fullFuse);
    w.u8(b.flags);
    w.u16(b.leftHand);
    w.u16(b.rightHand);
    for (float v : {b.homeX, b.homeZ, b.homeHeading}) w.f32(v);
}

// What a field may hold; a read that fails or a value out of range spoils the message.
enum class Check { Ok, Short, Bad };

// The maze of the latest round, whose extent a state's positions are held to.
struct Extent {
    float x = 0.0f, z = 0.0f;  // the far corner
    bool holds(float px, float pz) const
    {
        return std::isfinite(px) && std::isfinite(pz) && px >= -NET_POSITION_MARGIN &&
               pz >= -NET_POSITION_MARGIN && px <= x + NET_POSITION_MARGIN &&
               pz <= z + NET_POSITION_MARGIN;
    }
};

bool aboveFloor(float y)
{
    return within(y, NET_POSITION_MARGIN);
}

Check readBomb(Reader& r, NetBomb& b, std::size_t items, const Extent& maze)
{
    for (float* v : {&b.x, &b.y, &b.z, &b.heading, &b.armAngle, &b.legAngle, &b.fuse}) r.f32(*v);
    r.u8(b.fullFuse);
    r.u8(b.flags);
    r.u16(b.leftHand);
    r.u16(b.rightHand);
    for (float* v : {&b.homeX, &b.homeZ, &b.homeHeading}) r.f32(*v);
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

int netCueIndex(const char* fileName)
{
    for (int i = 0; i < NET_CUE_COUNT; ++i)
        if (fileName && std::strcmp(fileName, NET_CUES[i]) == 0) return i;
    return -1;
}

std::vector<std::uint8_t> encodeHello(const NetHello& m)
{
    Writer w(NetKind::Hello);
    for (char c : MAGIC) w.u8(static_cast<std::uint8_t>(c));
    w.u16(m.version);
    return w.bytes;
}

std::vector<std::uint8_t> encodeWelcome(const NetWelcome& m)
{
    Writer w(NetKind::Welcome);
    w.u16(m.version);
    w.u8(m.goal);
    return w.bytes;
}

std::vector<std::uint8_t> encodeRefuse(const NetRefuse& m)
{
    Writer w(NetKind::Refuse);
    w.u8(static_cast<std::uint8_t>(m.reason));
    w.u16(m.version);
    return w.bytes;
}

std::vector<std::uint8_t> encodeInput(const NetInput& m)
{
    Writer w(NetKind::Input);
    w.u32(m.sequence);
    w.u8(m.motion);
    w.u8(m.usePresses);
    return w.bytes;
}

std::vector<std::uint8_t> encodeRound(const NetRound& m)
{
    Writer w(NetKind::Round);
    w.u16(m.round);
    w.u8(m.leftColor);
    w.u8(m.rightColor);
    w.u8(m.sizeX);
    w.u8(m.sizeY);
    for (std::uint8_t room : m.rooms) w.u8(room);
    w.u16(static_cast<std::uint16_t>(m.items.size()));
    for (const NetItem& item : m.items) {
        w.u8(item.kind);
        w.u8(item.color);
        w.f32(item.x);
        w.f32(item.z);
    }
    return w.bytes;
}

std::vector<std::uint8_t> encodeState(const NetState& m)
{
    Writer w(NetKind::State);
    w.u32(m.sequence);
    w.u32(m.sentAt);
    w.u16(m.round);
    w.f32(m.wallHeight);
    w.u16(m.leftScore);
    w.u16(m.rightScore);
    w.u8(m.leftCameraResets);
    w.u8(m.rightCameraResets);
    for (const NetBomb& bomb : m.bombs) writeBomb(w, bomb);
    w.u16(static_cast<std::uint16_t>(m.itemsInMaze.size()));
    std::uint8_t byte = 0;
    for (std::size_t i = 0; i < m.itemsInMaze.size(); ++i) {
        if (m.itemsInMaze[i]) byte = static_cast<std::uint8_t>(byte | (1u << (i % 8)));
        if (i % 8 == 7 || i + 1 == m.itemsInMaze.size()) {
            w.u8(byte);
            byte = 0;
        }
    }
    w.u8(static_cast<std::uint8_t>(m.explosions.size()));
    for (const NetExplosion& e : m.explosions)
        for (float v : {e.x, e.y, e.z, e.radius, e.frame, e.shownFrame}) w.f32(v);
    w.u32(m.inputSequence);
    w.u8(m.flags);
    w.u8(static_cast<std::uint8_t>(m.blasts.size()));
    for (std::uint8_t blast : m.blasts) w.u8(blast);
    return w.bytes;
}

std::vector<std::uint8_t> encodeCue(const NetCue& m)
{
    Writer w(NetKind::Cue);
    w.u8(m.cue);
    return w.bytes;
}

std::vector<std::uint8_t> encodeBye(const NetBye& m)
{
    Writer w(NetKind::Bye);
    w.u8(m.why);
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

void NetReceiver::reset()
{
    haveInput_ = haveState_ = haveRound_ = false;
    lastInput_ = lastState_ = 0;
    round_ = 0;
    roundItems_ = 0;
    roundX_ = roundZ_ = 0.0f;
}

bool NetReceiver::drop(NetDrop why)
{
    drops_[static_cast<int>(why)]++;
    return false;
}

bool NetReceiver::read(const std::uint8_t* data, std::size_t size, NetMessage& out)
{
    if (!data || size == 0) return drop(NetDrop::Empty);
    if (size > NET_MAX_MESSAGE_BYTES) return drop(NetDrop::Oversized);
    Reader r(data + 1, size - 1);
    const std::uint8_t kind = data[0];
    bool valuesFine = true;
    switch (static_cast<NetKind>(kind)) {
    case NetKind::Hello: {
        std::uint8_t magic[4] = {};
        for (std::uint8_t& c : magic) r.u8(c);
        r.u16(out.hello.version);
        if (!r.ok()) return drop(NetDrop::Truncated);
        if (std::memcmp(magic, MAGIC, sizeof MAGIC) != 0) return drop(NetDrop::BadMagic);
        break;
    }
    case NetKind::Welcome:
        r.u16(out.welcome.version);
        r.u8(out.welcome.goal);
        if (!r.ok()) return drop(NetDrop::Truncated);
        valuesFine = out.welcome.goal <= NET_MAX_GOAL;
        break;
    case NetKind::Refuse: {
        std::uint8_t reason = 0;
        r.u8(reason);
        r.u16(out.refuse.version);
        if (!r.ok()) return drop(NetDrop::Truncated);
        valuesFine = reason == static_cast<std::uint8_t>(NetRefusal::GameFull) ||
                     reason == static_cast<std::uint8_t>(NetRefusal::VersionMismatch);
        out.refuse.reason = static_cast<NetRefusal>(reason);
        break;
    }
    case NetKind::Input:
        r.u32(out.input.sequence);
        r.u8(out.input.motion);
        r.u8(out.input.usePresses);
        if (!r.ok()) return drop(NetDrop::Truncated);
        valuesFine = out.input.motion < 16;
        break;
    case NetKind::Round: {
        NetRound& m = out.round;
        r.u16(m.round);
        r.u8(m.leftColor);
        r.u8(m.rightColor);
        r.u8(m.sizeX);
        r.u8(m.sizeY);
        if (!r.ok()) return drop(NetDrop::Truncated);
        if (m.leftColor >= COLOR_LIMIT || m.rightColor >= COLOR_LIMIT || m.sizeX < 1 ||
            m.sizeY < 1 || m.sizeX > NET_MAX_MAZE_SIDE || m.sizeY > NET_MAX_MAZE_SIDE)
            return drop(NetDrop::BadValue);
        const std::size_t rooms = static_cast<std::size_t>(m.sizeX) * m.sizeY;
        if (r.left() < rooms) return drop(NetDrop::Truncated);
        m.rooms.assign(rooms, 0);
        for (std::uint8_t& room : m.rooms) {
            r.u8(room);
            valuesFine = valuesFine && room < 16;
        }
        std::uint16_t count = 0;
        if (!r.u16(count)) return drop(NetDrop::Truncated);
        // No more items than the maze has rooms: each lands at a room's centre.
        if (count > NET_MAX_ITEMS || count > rooms) return drop(NetDrop::BadValue);
        if (r.left() < count * 10u) return drop(NetDrop::Truncated);
        m.items.assign(count, NetItem{});
        for (NetItem& item : m.items) {
            r.u8(item.kind);
            r.u8(item.color);
            r.f32(item.x);
            r.f32(item.z);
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
        r.u32(m.sequence);
        r.u32(m.sentAt);
        r.u16(m.round);
        r.f32(m.wallHeight);
        r.u16(m.leftScore);
        r.u16(m.rightScore);
        r.u8(m.leftCameraResets);
        r.u8(m.rightCameraResets);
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
        if (count != roundItems_) return drop(NetDrop::BadValue);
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
        if (r.left() < explosions * 24u) return drop(NetDrop::Truncated);
        m.explosions.assign(explosions, NetExplosion{});
        for (NetExplosion& e : m.explosions) {
            for (float* v : {&e.x, &e.y, &e.z, &e.radius, &e.frame, &e.shownFrame}) r.f32(*v);
            // The growth and the bubble no further than a real explosion's end: a larger one
            // would cost the drawing seconds a frame.
            valuesFine = valuesFine && Extent{roundX_, roundZ_}.holds(e.x, e.z) && aboveFloor(e.y) &&
                         within(e.radius, NET_MAX_EXPLOSION_RADIUS) && e.radius >= 0.0f &&
                         within(e.frame, NET_MAX_EXPLOSION_FRAME) && e.frame >= 0.0f &&
                         within(e.shownFrame, NET_MAX_EXPLOSION_FRAME) && e.shownFrame >= 0.0f;
        }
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
        valuesFine = valuesFine && within(m.wallHeight, NET_MAX_WALL_HEIGHT) &&
                     m.flags <= (NET_STATE_PLAYING | NET_STATE_DRAWN);
        break;
    }
    case NetKind::Cue:
        if (!r.u8(out.cue.cue)) return drop(NetDrop::Truncated);
        valuesFine = out.cue.cue < NET_CUE_COUNT;
        break;
    case NetKind::Bye:
        if (!r.u8(out.bye.why)) return drop(NetDrop::Truncated);
        valuesFine = out.bye.why == NET_BYE_QUIT || out.bye.why == NET_BYE_SILENT ||
                     out.bye.why == NET_BYE_MATCH_OVER;
        break;
    default:
        return drop(NetDrop::UnknownKind);
    }
    if (!r.ok()) return drop(NetDrop::Truncated);
    if (r.left() != 0) return drop(NetDrop::TrailingBytes);
    if (!valuesFine) return drop(NetDrop::BadValue);

    // Order: a newer input or state makes the older ones useless.
    out.kind = static_cast<NetKind>(kind);
    if (out.kind == NetKind::Input) {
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
        haveRound_ = true;
        round_ = out.round.round;
        roundItems_ = out.round.items.size();
        roundX_ = out.round.sizeX * NET_ROOM_SIZE;
        roundZ_ = out.round.sizeY * NET_ROOM_SIZE;
    }
    accepted_++;
    return true;
}
