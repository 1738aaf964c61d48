#include "draw/floorimage.h"

#include <GL/gl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <new>

#include "base/options.h"

// Read from the floor file once at start-up (init, from kablorMain) and uploaded into each
// window's context as it opens; no callback reaches it.
unsigned char* checkImage = nullptr;

int floorSide(long size)
{
    if (size < 3) return 0;
    long side = static_cast<long>(std::sqrt(static_cast<double>(size / 3)));
    while (side * side > size / 3) --side;
    while ((side + 1) * (side + 1) <= size / 3) ++side;
    return side > 0x7fff ? 0x7fff : static_cast<int>(side);
}

bool textureSideAccepted(int side)
{
    if (side <= 0) return false;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, 3, side, side, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    return width != 0;
}

int makeFloorImage(const std::function<bool(int)>& sideAccepted)
{
    // Opened without blocking so that a pipe with no writer cannot hang the game; only a
    // regular file can hold an image.
    const int fd = open(thisGame.floorFile, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return 0;
    }
    const int side = floorSide(static_cast<long>(st.st_size));
    // A side the GL would refuse leaves the floor untextured: nothing is allocated or read for
    // it (a file of gigabytes named by mistake costs nothing).
    if (side > 0 && sideAccepted && !sideAccepted(side)) {
        close(fd);
        return 0;
    }
    const size_t used = static_cast<size_t>(side) * static_cast<size_t>(side) * 3;
    unsigned char* image = side > 0 ? new (std::nothrow) unsigned char[used]() : nullptr;
    if (!image) {
        close(fd);
        return 0;
    }
    // Bytes past the square are never shown, so only the square is read.
    size_t got = 0;
    while (got < used) {
        const ssize_t n = read(fd, image + got, used - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    delete[] checkImage;
    checkImage = image;
    return side;
}

void uploadFloorTexture(int patternSize)
{
    if (!checkImage || patternSize <= 0) return;
    // A side the GL cannot take leaves the floor untextured instead of raising an error.
    if (!textureSideAccepted(patternSize)) return;
    glTexImage2D(GL_TEXTURE_2D, 0, 3, patternSize, patternSize, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 checkImage);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}
