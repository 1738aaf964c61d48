// Loading the floor texture file: the side of the square image, and every kind of bad file
// leaving the floor untextured without a hang, a crash or a file left open.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "draw/floorimage.h"
#include "base/options.h"

namespace {

int openFiles()
{
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n;
}

struct FloorFiles : ::testing::Test {
    std::string dir;
    Game saved = thisGame;
    void SetUp() override
    {
        char pattern[] = "/tmp/kablor-floor-XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override
    {
        thisGame = saved;
        std::system(("rm -rf " + dir).c_str());
    }
    std::string file(const std::string& name, size_t bytes)
    {
        const std::string path = dir + "/" + name;
        std::ofstream out(path, std::ios::binary);
        for (size_t i = 0; i < bytes; ++i) out.put(static_cast<char>(i % 251));
        return path;
    }
    int load(const std::string& path)
    {
        std::strcpy(thisGame.floorFile, path.c_str());
        return makeFloorImage();
    }
};

TEST_F(FloorFiles, SideOfTheSquare)
{
    struct Case { size_t bytes; int side; };
    for (const Case c : {Case{196608, 256}, Case{196610, 256}, Case{196607, 255}, Case{2, 0},
                         Case{0, 0}, Case{3, 1}, Case{30000, 100}}) {
        const int before = openFiles();
        EXPECT_EQ(load(file("floor" + std::to_string(c.bytes), c.bytes)), c.side) << c.bytes << " bytes";
        EXPECT_EQ(openFiles(), before) << "the file is closed again";
    }
    ASSERT_EQ(load(file("exact", 12)), 2);
    ASSERT_NE(checkImage, nullptr);
    EXPECT_EQ(checkImage[11], 11) << "the texels are read in file order";
}

TEST_F(FloorFiles, UnreadableFilesGiveNoImage)
{
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {dir + "/missing", dir, fifo, std::string()}) {
        const int before = openFiles();
        EXPECT_EQ(load(path), 0) << path;  // a pipe with no writer must not hang
        EXPECT_EQ(openFiles(), before);
    }
}

// Peak resident memory of the test process, in kB.
long peakResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// A sparse file of several gigabytes (a video named by mistake): the side is asked about first,
// and a refused side costs neither memory nor reading; an accepted one is read as before.
TEST_F(FloorFiles, RefusedSideIsNeitherAllocatedNorRead)
{
    const std::string huge = dir + "/huge.raw";
    ASSERT_EQ(truncate(file("huge.raw", 0).c_str(), 3L * 1024 * 1024 * 1024), 0);
    std::strcpy(thisGame.floorFile, huge.c_str());
    int asked = 0;
    const long peakBefore = peakResidentKb();
    const int before = openFiles();
    EXPECT_EQ(makeFloorImage([&](int side) { asked = side; return side <= 16384; }), 0);
    EXPECT_EQ(asked, floorSide(3L * 1024 * 1024 * 1024));
    EXPECT_LT(peakResidentKb() - peakBefore, 16 * 1024) << "no gigabytes zeroed or read";
    EXPECT_EQ(openFiles(), before);

    std::strcpy(thisGame.floorFile, file("small.raw", 12).c_str());
    asked = 0;
    EXPECT_EQ(makeFloorImage([&](int side) { asked = side; return true; }), 2);
    EXPECT_EQ(asked, 2);
    ASSERT_NE(checkImage, nullptr);
    EXPECT_EQ(checkImage[11], 11);
}

TEST(FloorSide, WholeSquareRoot)
{
    EXPECT_EQ(floorSide(3L * 4096 * 4096), 4096);
    EXPECT_EQ(floorSide(3L * 4096 * 4096 - 1), 4095);
    EXPECT_EQ(floorSide(-5), 0);
}

}  // namespace
