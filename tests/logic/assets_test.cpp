// The game's data files in the repository's data folder: each sound cue is a mono 16-bit AIFF
// file whose chunks agree with its length, and the floor texture is a 256 x 256 RGB square.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// This file lives in tests/logic; the data folder is at the repository's root.
fs::path dataDir()
{
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "data";
}

std::vector<unsigned char> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t be32(const std::vector<unsigned char>& b, std::size_t at)
{
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) |
           (std::uint32_t(b[at + 2]) << 8) | std::uint32_t(b[at + 3]);
}

std::uint16_t be16(const std::vector<unsigned char>& b, std::size_t at)
{
    return std::uint16_t((b[at] << 8) | b[at + 1]);
}

bool idAt(const std::vector<unsigned char>& b, std::size_t at, const char* id)
{
    return b.size() >= at + 4 && std::string(b.begin() + at, b.begin() + at + 4) == id;
}

// The 80-bit IEEE extended number AIFF uses for the sample rate.
double extended80(const std::vector<unsigned char>& b, std::size_t at)
{
    const int exponent = ((b[at] & 0x7f) << 8) | b[at + 1];
    std::uint64_t mantissa = 0;
    for (int i = 0; i < 8; ++i) mantissa = (mantissa << 8) | b[at + 2 + i];
    const double value = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
    return (b[at] & 0x80) ? -value : value;
}

// What is wrong with `b` as a mono, 16-bit, 22050 Hz AIFF file, or "" when nothing is.
std::string aiffFault(const std::vector<unsigned char>& b)
{
    if (b.size() < 12 || !idAt(b, 0, "FORM")) return "no FORM chunk";
    if (be32(b, 4) != b.size() - 8)
        return "FORM size " + std::to_string(be32(b, 4)) + " but file size - 8 is " +
               std::to_string(b.size() - 8);
    if (!idAt(b, 8, "AIFF")) return "form type is not AIFF";

    bool haveComm = false, haveSsnd = false;
    std::uint32_t frames = 0, soundSize = 0;
    std::size_t at = 12;
    while (at < b.size()) {
        if (b.size() - at < 8) return "truncated chunk header at " + std::to_string(at);
        const std::uint32_t size = be32(b, at + 4);
        const std::size_t body = at + 8;
        if (size > b.size() - body) return "chunk at " + std::to_string(at) + " runs past the end";
        if (idAt(b, at, "COMM")) {
            if (size < 18) return "COMM chunk too short";
            haveComm = true;
            const std::uint16_t channels = be16(b, body);
            frames = be32(b, body + 2);
            const std::uint16_t bits = be16(b, body + 6);
            const double rate = extended80(b, body + 8);
            if (channels != 1) return "channels " + std::to_string(channels) + ", expected 1";
            if (bits != 16) return "sample size " + std::to_string(bits) + ", expected 16";
            if (frames == 0) return "no sample frames";
            if (rate != 22050.0) return "sample rate " + std::to_string(rate) + ", expected 22050";
        } else if (idAt(b, at, "SSND")) {
            haveSsnd = true;
            soundSize = size;
        }
        at = body + size + (size & 1);  // chunks are padded to an even length
    }
    if (!haveComm) return "no COMM chunk";
    if (!haveSsnd) return "no SSND chunk";
    // The sound data holds an offset and a block size (8 bytes), then 2 bytes per frame.
    if (soundSize != std::uint64_t(frames) * 2 + 8)
        return "SSND size " + std::to_string(soundSize) + " but " + std::to_string(frames) +
               " frames need " + std::to_string(std::uint64_t(frames) * 2 + 8);
    return "";
}

const char* const kCues[] = {"ka-boom.aiff", "fuse.aiff", "match.aiff", "ltt.aiff"};

class AssetCue : public ::testing::TestWithParam<const char*> {};

TEST_P(AssetCue, IsAMono16BitAiffFileInTheDataFolder)
{
    const fs::path path = dataDir() / GetParam();
    ASSERT_TRUE(fs::is_regular_file(path)) << path << " is missing";
    EXPECT_EQ(aiffFault(readFile(path)), "") << path;
}

INSTANTIATE_TEST_SUITE_P(AssetCues, AssetCue, ::testing::ValuesIn(kCues),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The checker itself must reject broken files, or the cue tests prove nothing.
struct Damage {
    const char* what;
    std::function<void(std::vector<unsigned char>&)> apply;
};

TEST(AssetAiffCheck, RejectsDamagedCopiesOfACue)
{
    const std::vector<unsigned char> good = readFile(dataDir() / "match.aiff");
    ASSERT_EQ(aiffFault(good), "");

    // Offsets of the COMM chunk's fields in the file as sox writes it.
    auto comm = [](const std::vector<unsigned char>& b) {
        for (std::size_t at = 12; at + 8 <= b.size(); at += 8 + be32(b, at + 4))
            if (idAt(b, at, "COMM")) return at + 8;
        return std::size_t(0);
    };
    const Damage damages[] = {
        {"truncated by one frame", [](auto& b) { b.resize(b.size() - 2); }},
        {"wrong form type", [](auto& b) { b[8] = 'X'; }},
        {"stereo", [&](auto& b) { b[comm(b) + 1] = 2; }},
        {"8-bit", [&](auto& b) { b[comm(b) + 7] = 8; }},
        {"no frames", [&](auto& b) { for (int i = 2; i < 6; ++i) b[comm(b) + i] = 0; }},
        {"one frame too many", [&](auto& b) { ++b[comm(b) + 5]; }},
        {"44100 Hz", [&](auto& b) { ++b[comm(b) + 9]; }},
        {"empty", [](auto& b) { b.clear(); }},
    };
    for (const Damage& damage : damages) {
        std::vector<unsigned char> bad = good;
        damage.apply(bad);
        EXPECT_NE(aiffFault(bad), "") << damage.what;
    }
}

TEST(AssetFloor, IsA256By256SquareOfRgbTexels)
{
    const fs::path path = dataDir() / "floor.raw";
    ASSERT_TRUE(fs::is_regular_file(path)) << path << " is missing";
    EXPECT_EQ(fs::file_size(path), 256u * 256u * 3u);
}

}  // namespace
