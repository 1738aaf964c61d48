// What the views say besides the game: the title's key hints as the keys are bound now, the
// computer's side of the title, what ended a round, and the sound's notices.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "game/bomb.h"
#include "game/detonator.h"
#include "game/explosion.h"
#include "game/maze.h"
#include "game/objectowner.h"
#include "game/round.h"
#include "input/controls.h"
#include "input/input.h"
#include "net/snapshot.h"
#include "net/wire.h"
#include "ui/screens.h"
#include "world_fixture.h"

namespace {

std::array<int, PLACE_COUNT> layout(int w, int a, int s, int d, int q, int backslash)
{
    std::array<int, PLACE_COUNT> places{};
    places[static_cast<int>(Place::W)] = w;
    places[static_cast<int>(Place::A)] = a;
    places[static_cast<int>(Place::S)] = s;
    places[static_cast<int>(Place::D)] = d;
    places[static_cast<int>(Place::Q)] = q;
    places[static_cast<int>(Place::Backslash)] = backslash;
    return places;
}

TEST(TitleWords, HintsNameTheKeysOfTheLayoutAndTheControlsFile)
{
    struct Case {
        const char* what;
        std::array<int, PLACE_COUNT> places;
        const char* controls;
        const char* left;
        const char* right;
    };
    const Case cases[] = {
        {"US", {}, "", "W S choose   A D change   Q starts",
         "Up Down choose   Left Right change   \\ starts"},
        {"French", layout('z', 'q', 's', 'd', 'a', '*'), "", "Z S choose   Q D change   A starts",
         "Up Down choose   Left Right change   * starts"},
        {"German", layout('w', 'a', 's', 'd', 'q', '#'), "", "W S choose   A D change   Q starts",
         "Up Down choose   Left Right change   # starts"},
        {"the players' own keys", {}, "left-walk-forward = i\nright-use = End\n",
         "I S choose   A D change   Q starts",
         "Up Down choose   Left Right change   End starts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bindPlaces(c.places);
        if (*c.controls) {
            const auto problems = applyControls(c.controls, "controls");
            EXPECT_TRUE(problems.empty()) << problems.front();
        }
        EXPECT_EQ(titleKeys(LEFT_PLAYER), c.left);
        EXPECT_EQ(titleKeys(RIGHT_PLAYER), c.right);
        bindOwnKeys({});
        bindPlaces({});
    }
}

// The world with a round under way; the screens' words read the round's record.
struct RoundEnd : KeyboardWorld {
    void SetUp() override
    {
        KeyboardWorld::SetUp();
        thisGame.leftColor = CARDINAL;
        thisGame.rightColor = AZURE;
        bombOf(LEFT_PLAYER)->color = CARDINAL;
        bombOf(RIGHT_PLAYER)->color = AZURE;
        startMatch();
    }
    // A detonator lying in the maze, of the colour given.
    static Object* detonatorOf(const Color& color)
    {
        for (Object* o = world().maze->head; o; o = o->next)
            if (o->type == DETONATOR && sameColor(static_cast<Detonator*>(o)->color, color)) return o;
        return nullptr;
    }
    static Color opaque(Color c)
    {
        c[3] = 1.0f;
        return c;
    }
    static std::vector<std::string> texts()
    {
        std::vector<std::string> out;
        for (const ShownLine& line : roundEndLines()) out.push_back(line.text);
        return out;
    }
};

TEST_F(RoundEnd, EachBlastSaysWhatBlewWhomUpInThatPlayersColour)
{
    EXPECT_TRUE(roundEndLines().empty()) << "nothing to say in play";

    // The left bomb touches the right player's detonator: the right bomb blows up.
    Object* azure = detonatorOf(AZURE);
    ASSERT_NE(azure, nullptr);
    azure->collideAction(azure, bombOf(LEFT_PLAYER));
    ASSERT_EQ(bombOf(RIGHT_PLAYER)->enabled, 0);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Azure's detonator", "Cardinal scores"}));
    EXPECT_EQ(roundEndLines()[0].color, opaque(AZURE));
    EXPECT_EQ(roundEndLines()[1].color, opaque(CARDINAL)) << "the survivor's colour";

    // Its explosion catches the left bomb too.
    Explosion* blast = nullptr;
    for (Object* o = world().maze->head; o; o = o->next)
        if (o->type == EXPLOSION) blast = static_cast<Explosion*>(o);
    ASSERT_NE(blast, nullptr);
    blast->collideAction(blast, bombOf(LEFT_PLAYER));
    EXPECT_EQ(texts(), (std::vector<std::string>{"Azure's detonator", "Caught in the blast", "Nobody scores"}));
    EXPECT_EQ(roundEndLines()[1].color, opaque(CARDINAL));

    // The next round has nothing to say.
    clearMaze();
    changeRound();
    EXPECT_TRUE(roundEndLines().empty());

    // A bomb that sets off its own detonator blows itself up.
    Object* cardinal = detonatorOf(CARDINAL);
    ASSERT_NE(cardinal, nullptr);
    cardinal->collideAction(cardinal, bombOf(LEFT_PLAYER));
    ASSERT_EQ(bombOf(LEFT_PLAYER)->leftHand, cardinal);
    useBombObject(bombOf(LEFT_PLAYER));
    EXPECT_EQ(texts(), (std::vector<std::string>{"Cardinal's detonator", "Azure scores"}));
    EXPECT_EQ(roundEndLines()[0].color, opaque(CARDINAL));

    // A fuse burnt out; a new match starts with nothing to say.
    clearMaze();
    changeRound();
    bombOf(RIGHT_PLAYER)->fuse = 0.0f;
    bombAction(bombOf(RIGHT_PLAYER));
    EXPECT_EQ(texts(), (std::vector<std::string>{"Azure's fuse burnt out", "Cardinal scores"}));
    clearMaze();
    startMatch();
    EXPECT_TRUE(roundEndLines().empty());
}

// A joining machine shows the world its host sends: what ended a round, and a round that nobody
// can win, come with it, so both machines say the same.
TEST_F(RoundEnd, AJoiningMachineSaysWhatItsHostSays)
{
    std::vector<Object*> items;
    roundMessage(items);
    auto sentAndShown = [&items] {
        const NetState sent = worldMessage(items);
        world().blasts.clear();
        world().roundDrawn = 0;
        ShownWorld shown;
        shown.moment = shownMoment(sent, nullptr, 0.0f, items);
        showWorld(shown);
    };

    world().roundDrawn = 1;
    sentAndShown();
    EXPECT_EQ(world().roundDrawn, 1) << "a draw is shown as a draw";
    EXPECT_TRUE(roundEndLines().empty());
    world().roundDrawn = 0;

    Object* azure = detonatorOf(AZURE);
    ASSERT_NE(azure, nullptr);
    azure->collideAction(azure, bombOf(LEFT_PLAYER));
    for (Object* o = world().maze->head; o; o = o->next)
        if (o->type == EXPLOSION) o->collideAction(o, bombOf(LEFT_PLAYER));
    const std::vector<std::string> host = texts();
    ASSERT_EQ(host, (std::vector<std::string>{"Azure's detonator", "Caught in the blast", "Nobody scores"}));
    const std::vector<RoundBlast> hostBlasts = world().blasts;
    takeEvents();
    sentAndShown();
    EXPECT_EQ(texts(), host);
    EXPECT_EQ(world().roundDrawn, 0);
    EXPECT_EQ(roundEndLines()[1].color, opaque(CARDINAL));

    // The blasts shown for the first time are the joining machine's events too (its pad
    // rumbles at them); shown again, they tell nothing new.
    EXPECT_EQ(takeEvents().blasts, hostBlasts);
    ShownWorld again;
    again.moment = shownMoment(worldMessage(items), nullptr, 0.0f, items);
    showWorld(again);
    EXPECT_TRUE(takeEvents().blasts.empty());
}

TEST_F(RoundEnd, TheComputersSideOfTheTitleIsNamedSoAndHasNoKeys)
{
    startScreens(true);
    struct Case {
        int mode;  // steps of the way to play from two players
        bool leftComputer, rightComputer;
        const char* right;
    };
    for (const Case& c : {Case{0, false, false, "Your colour: Azure"},
                          Case{1, false, true, "Computer's colour: Azure"},
                          Case{2, true, true, "Computer's colour: Azure"}}) {
        SCOPED_TRACE(c.mode);
        startScreens(true);
        for (int i = 0; i < c.mode; ++i) takePress(LEFT_PLAYER, Action::TurnRight);
        EXPECT_EQ(computerSide(LEFT_PLAYER), c.leftComputer);
        EXPECT_EQ(computerSide(RIGHT_PLAYER), c.rightComputer);
        EXPECT_EQ(titleRowText(ROW_COLOR, RIGHT_PLAYER), c.right);
    }
    startScreens(false);
    setPressTaker(nullptr);
}

TEST(SoundNotice, SaysTheNewVolumeOrSoundOffForAWhile)
{
    const int volume = soundVolume();
    const bool muted = soundMuted();
    soundNotice(0);  // takes the settings as they are
    EXPECT_EQ(soundNotice(10), "") << "nothing changed";

    setSoundVolume(70);
    EXPECT_EQ(soundNotice(1000), "Volume 70%");
    EXPECT_EQ(soundNotice(1000 + NOTICE_MILLIS - 1), "Volume 70%");
    EXPECT_EQ(soundNotice(1000 + NOTICE_MILLIS), "");

    setSoundMuted(true);
    EXPECT_EQ(soundNotice(5000), "Sound off");
    changeSoundVolume(-1);  // a volume key unmutes
    EXPECT_EQ(soundNotice(5200), "Volume 60%");
    EXPECT_EQ(soundNotice(5200 + NOTICE_MILLIS), "");

    setSoundVolume(volume);
    setSoundMuted(muted);
    soundNotice(100000);
}

}  // namespace
