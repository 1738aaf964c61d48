// Fuzzes the floor texture loader. The first input byte picks what the floor file is:
//   0  a directory                1  an empty file          2  no file at all
//   3  a FIFO with no writer      4  the rest of the bytes, then grown (sparse, zero-filled) or
//                                    cut to the length in bytes 1..3 (up to 270,000)
//   5  a symbolic link to a file holding the rest     6, 7  a file holding the rest
// Wherever no image can be read the loader must return 0 and keep the image it had; otherwise
// the side must be the largest whose square of RGB texels fits the file, and the image must be
// the file's first side * side * 3 bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "draw/floorimage.h"
#include "base/options.h"

namespace {

constexpr long kMaxGrownSize = 3L * 300 * 300;  // room for a 300 x 300 image
constexpr long kSideCap = 0x7fff;

std::string scratchDir;

[[noreturn]] void fail(const char* what, long size, long side)
{
    std::fprintf(stderr, "fuzz_floor: %s (file size %ld, side %ld)\n", what, size, side);
    std::abort();
}

void removeScratch()
{
    if (scratchDir.empty()) return;
    for (const char* name : {"/floor", "/target"}) {
        const std::string path = scratchDir + name;
        unlink(path.c_str());
        rmdir(path.c_str());
    }
    rmdir(scratchDir.c_str());
}

const std::string& scratch()
{
    if (scratchDir.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kablor-fuzz-floor.XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("fuzz_floor: mkdtemp");
            std::abort();
        }
        scratchDir = pattern;
        std::atexit(removeScratch);
    }
    return scratchDir;
}

void clear(const std::string& path)
{
    if (unlink(path.c_str()) != 0) rmdir(path.c_str());
}

void writeFile(const std::string& path, const uint8_t* bytes, size_t n, long length)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::perror("fuzz_floor: open");
        std::abort();
    }
    size_t done = 0;
    while (done < n) {
        const ssize_t w = write(fd, bytes + done, n - done);
        if (w <= 0) {
            std::perror("fuzz_floor: write");
            std::abort();
        }
        done += static_cast<size_t>(w);
    }
    if (length >= 0 && ftruncate(fd, length) != 0) {
        std::perror("fuzz_floor: ftruncate");
        std::abort();
    }
    close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = scratch() + "/floor";
    const std::string target = scratch() + "/target";
    clear(path);
    clear(target);

    const int mode = size > 0 ? data[0] % 8 : 1;
    const uint8_t* payload = size > 0 ? data + 1 : data;
    size_t payloadSize = size > 0 ? size - 1 : 0;
    bool readable = true;  // a regular file (through a link or not) that the loader may read
    switch (mode) {
    case 0:
        if (mkdir(path.c_str(), 0700) != 0) std::abort();
        readable = false;
        break;
    case 1:
        writeFile(path, nullptr, 0, -1);
        payloadSize = 0;
        break;
    case 2:
        readable = false;
        break;
    case 3:
        if (mkfifo(path.c_str(), 0600) != 0) std::abort();
        readable = false;
        break;
    case 4: {
        long length = 0;
        for (size_t i = 0; i < 3; ++i) length = length << 8 | (i < payloadSize ? payload[i] : 0);
        length %= kMaxGrownSize + 1;
        const size_t skip = payloadSize < 3 ? payloadSize : 3;
        payload += skip;
        payloadSize -= skip;
        writeFile(path, payload, payloadSize, length);
        if (static_cast<size_t>(length) < payloadSize) payloadSize = static_cast<size_t>(length);
        break;
    }
    case 5:
        writeFile(target, payload, payloadSize, -1);
        if (symlink(target.c_str(), path.c_str()) != 0) std::abort();
        break;
    default:
        writeFile(path, payload, payloadSize, -1);
        break;
    }

    std::memset(thisGame.floorFile, 0, sizeof thisGame.floorFile);
    if (path.size() >= sizeof thisGame.floorFile) std::abort();
    std::memcpy(thisGame.floorFile, path.c_str(), path.size());

    long fileSize = 0;
    struct stat st;
    if (readable) {
        if (stat(path.c_str(), &st) != 0) std::abort();
        fileSize = static_cast<long>(st.st_size);
    }

    unsigned char* const before = checkImage;
    const long side = makeFloorImage();

    if (!readable || fileSize < 3) {
        if (side != 0) fail("a side from something that is not an image", fileSize, side);
        if (checkImage != before) fail("the image changed although nothing was read", fileSize, side);
        return 0;
    }
    if (side != floorSide(fileSize)) fail("side is not floorSide(size)", fileSize, side);
    if (side < 0 || side * side * 3 > fileSize) fail("the square does not fit the file", fileSize, side);
    if (side < kSideCap && (side + 1) * (side + 1) * 3 <= fileSize)
        fail("a larger square would fit the file", fileSize, side);
    if (side == 0) {
        if (checkImage != before) fail("the image changed for a side of 0", fileSize, side);
        return 0;
    }
    if (!checkImage) fail("no image for a positive side", fileSize, side);
    const size_t used = static_cast<size_t>(side * side * 3);
    // The file is the payload followed by zeros (when grown).
    const size_t fromPayload = used < payloadSize ? used : payloadSize;
    if (std::memcmp(checkImage, payload, fromPayload) != 0)
        fail("the image differs from the file's bytes", fileSize, side);
    for (size_t i = fromPayload; i < used; ++i) {
        if (checkImage[i] != 0) fail("the image differs from the file's zero bytes", fileSize, side);
    }
    return 0;
}
