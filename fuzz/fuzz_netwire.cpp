// Fuzzes the network message receiver. The input is a run of messages, each a two-byte length
// (little-endian) and that many bytes, read one after another by one receiver, so that rounds
// received earlier shape the states read later. A message the receiver accepts must encode back
// to exactly the bytes it was read from (nothing was invented or lost on the way), and the count
// of messages read must equal the accepted ones and the dropped ones together.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "net/wire.h"

namespace {

std::vector<std::uint8_t> encodeAgain(const NetMessage& m)
{
    switch (m.kind) {
    case NetKind::Hello: return encodeHello(m.hello);
    case NetKind::Welcome: return encodeWelcome(m.welcome);
    case NetKind::Refuse: return encodeRefuse(m.refuse);
    case NetKind::Input: return encodeInput(m.input);
    case NetKind::Round: return encodeRound(m.round);
    case NetKind::State: return encodeState(m.state);
    case NetKind::Cue: return encodeCue(m.cue);
    case NetKind::Bye: return encodeBye(m.bye);
    }
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NetReceiver receiver;
    long messages = 0;
    std::size_t at = 0;
    while (size - at >= 2) {
        std::size_t length = data[at] | (static_cast<std::size_t>(data[at + 1]) << 8);
        at += 2;
        if (length > size - at) length = size - at;
        // A copy of exactly the message's bytes, so that any read past its end is caught.
        std::vector<std::uint8_t> message(data + at, data + at + length);
        at += length;
        NetMessage decoded;
        ++messages;
        if (receiver.read(message.empty() ? nullptr : message.data(), message.size(), decoded) &&
            encodeAgain(decoded) != message) {
            std::fprintf(stderr, "fuzz_netwire: an accepted message of kind %d encodes to other bytes\n",
                         static_cast<int>(decoded.kind));
            std::abort();
        }
    }
    if (receiver.accepted() + receiver.droppedTotal() != messages) {
        std::fprintf(stderr, "fuzz_netwire: %ld messages, %ld accepted, %ld dropped\n", messages,
                     receiver.accepted(), receiver.droppedTotal());
        std::abort();
    }
    return 0;
}
