// The floor texture against this GL's own limit: the side is asked with the proxy check before
// the file is read, so a file far larger than any texture the GL takes is never loaded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "draw/floorimage.h"
#include "gl_support.h"
#include "base/options.h"

namespace {

TEST(FloorTexture, TheProxyCheckAnswersForThisGl)
{
    resetGlState();
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    ASSERT_GT(largest, 0);
    EXPECT_TRUE(textureSideAccepted(256));
    EXPECT_FALSE(textureSideAccepted(largest + 1));
    EXPECT_FALSE(textureSideAccepted(0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "asking raises no error";
}

TEST(FloorTexture, AFileOfGigabytesIsRefusedBeforeItIsRead)
{
    resetGlState();
    char path[] = "/tmp/kablor-huge-floor-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 5L * 1024 * 1024 * 1024), 0);  // sparse: no disk used
    close(fd);
    const Game saved = thisGame;
    std::snprintf(thisGame.floorFile, sizeof thisGame.floorFile, "%s", path);
    delete[] checkImage;
    checkImage = nullptr;
    EXPECT_EQ(makeFloorImage(textureSideAccepted), 0);
    EXPECT_EQ(checkImage, nullptr) << "nothing allocated for a side the GL refuses";
    thisGame = saved;
    unlink(path);
}

}  // namespace
