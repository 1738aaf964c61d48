// World object lists: linking to the front, unlinking from anywhere, and the default operations.
#include <gtest/gtest.h>

#include <vector>

#include "game/maze.h"
#include "game/objectowner.h"

namespace {

// A list holding three plain objects linked A, B, C, so it reads C, B, A.
struct ThreeObjects : ::testing::Test {
    ObjectOwner list;
    Object a, b, c;
    void SetUp() override
    {
        for (Object* o : {&a, &b, &c}) linkList(&list, o);
    }
    std::vector<Object*> order()
    {
        std::vector<Object*> out;
        for (Object* o = getHead(&list); o; o = o->next) out.push_back(o);
        return out;
    }
};

TEST(ObjectList, LinkingIntoAnEmptyList)
{
    ObjectOwner list;
    Object a;
    linkList(&list, &a);
    EXPECT_EQ(getHead(&list), &a);
    EXPECT_EQ(a.next, nullptr);
    EXPECT_EQ(a.owner, &list);
    EXPECT_EQ(list.count, 1);
}

TEST_F(ThreeObjects, NewObjectsGoToTheFront)
{
    EXPECT_EQ(order(), (std::vector<Object*>{&c, &b, &a}));
    EXPECT_EQ(list.count, 3);
}

TEST_F(ThreeObjects, UnlinkingFromEachPlace)
{
    unlinkList(&list, &a);  // the last: its predecessor now ends the list
    EXPECT_EQ(b.next, nullptr);
    unlinkList(nullptr, &c);  // the head, through the object's own owner
    EXPECT_EQ(order(), (std::vector<Object*>{&b}));
    EXPECT_EQ(list.count, 1);
    for (Object* o : {&a, &c}) {
        EXPECT_EQ(o->next, nullptr);
        EXPECT_EQ(o->owner, nullptr);
    }
    unlinkList(&list, &b);
    EXPECT_EQ(getHead(&list), nullptr);
    EXPECT_EQ(list.count, 0);
}

TEST_F(ThreeObjects, UnlinkingAStrangerChangesNothing)
{
    Object stranger;
    unlinkList(&list, &stranger);
    EXPECT_EQ(order(), (std::vector<Object*>{&c, &b, &a}));
    EXPECT_EQ(list.count, 3);
    ObjectOwner other;
    unlinkList(&other, &b);  // b is in another list
    EXPECT_EQ(other.count, 0);
    EXPECT_EQ(b.owner, &list);
}

TEST(ObjectList, DestroyObjectUnlinksAndReleases)
{
    ObjectOwner list;
    Object* kept = new Object;
    Object* gone = new Object;
    linkList(&list, kept);
    linkList(&list, gone);
    destroyObject(gone);
    EXPECT_EQ(getHead(&list), kept);
    EXPECT_EQ(list.count, 1);
    destroyObject(kept);
    EXPECT_EQ(list.count, 0);
    destroyObject(new Object);  // a carried object, in no list, is only released
}

TEST(ObjectList, SweepLeavesOnlyWhatWillNotBeDestroyed)
{
    Maze maze;
    auto keep = new Object;  // stands for a running explosion: its destroy does nothing
    keep->destroy = [](Object*) {};
    linkList(&maze, keep);
    for (int i = 0; i < 3; ++i) {
        Object* item = new Object;
        item->destroy = destroyObject;
        linkList(&maze, item);
    }
    RemoveObjects(&maze);
    EXPECT_EQ(getHead(&maze), keep);
    EXPECT_EQ(maze.count, 1);
    EXPECT_EQ(IsMazeEmpty(&maze), 0);
    delete keep;
}

}  // namespace
