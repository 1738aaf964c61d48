// The local network's games: the question and the answer come back as sent, anything else a
// stranger sends is passed over, and the joining side's list keeps to the games that answer.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "net/lan.h"
#include "net/wire.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const LanAnswer sampleAnswer{NET_PROTOCOL_VERSION, 29500, 3};

TEST(LanMessages, QuestionAndAnswerComeBackAsSent)
{
    const Bytes question = encodeLanQuestion({NET_PROTOCOL_VERSION});
    ASSERT_EQ(question.size(), LAN_QUESTION_BYTES);
    LanQuestion q;
    ASSERT_TRUE(readLanQuestion(question.data(), question.size(), q));
    EXPECT_EQ(q.version, NET_PROTOCOL_VERSION);

    const Bytes answer = encodeLanAnswer({NET_PROTOCOL_VERSION, 65535, COLOR_COUNT - 1});
    ASSERT_EQ(answer.size(), LAN_ANSWER_BYTES);
    LanAnswer a;
    ASSERT_TRUE(readLanAnswer(answer.data(), answer.size(), a));
    EXPECT_EQ(a.version, NET_PROTOCOL_VERSION);
    EXPECT_EQ(a.port, 65535);
    EXPECT_EQ(a.color, COLOR_COUNT - 1);
}

struct Case {
    const char* name;
    std::function<Bytes()> make;
    bool answer;  // read as an answer (else as a question)
    bool good;
};

const std::vector<Case> cases = {
    {"a good answer", [] { return encodeLanAnswer(sampleAnswer); }, true, true},
    {"a good question", [] { return encodeLanQuestion({7}); }, false, true},
    {"nothing", [] { return Bytes{}; }, true, false},
    {"an answer cut short", [] { Bytes b = encodeLanAnswer(sampleAnswer); b.pop_back(); return b; }, true, false},
    {"a question cut short", [] { Bytes b = encodeLanQuestion({1}); b.pop_back(); return b; }, false, false},
    {"an answer with a byte more", [] { Bytes b = encodeLanAnswer(sampleAnswer); b.push_back(0); return b; }, true, false},
    {"an answer of another game", [] { Bytes b = encodeLanAnswer(sampleAnswer); b[3] = 'X'; return b; }, true, false},
    {"a question of another game", [] { Bytes b = encodeLanQuestion({1}); b[0] = 'k'; return b; }, false, false},
    {"a question taken for an answer", [] { return encodeLanQuestion({1}); }, true, false},
    {"an answer taken for a question", [] { Bytes b = encodeLanAnswer(sampleAnswer); b.resize(LAN_QUESTION_BYTES); return b; }, false, false},
    {"an answer of another format", [] { Bytes b = encodeLanAnswer(sampleAnswer); b[4] = LAN_FORMAT + 1; return b; }, true, false},
    {"an answer for port 0", [] { return encodeLanAnswer({NET_PROTOCOL_VERSION, 0, 3}); }, true, false},
    {"an answer of a colour past the named ones", [] { return encodeLanAnswer({NET_PROTOCOL_VERSION, 29480, COLOR_COUNT}); }, true, false},
    {"an answer of colour 255", [] { return encodeLanAnswer({NET_PROTOCOL_VERSION, 29480, 255}); }, true, false},
    {"a game's hello", [] { return encodeHello({}); }, true, false},
    {"a long run of garbage", [] { return Bytes(1000, 0x4B); }, true, false},
};

TEST(LanMessages, OnlyWellFormedMessagesInRangeAreRead)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = c.make();
        if (c.answer) {
            LanAnswer a;
            EXPECT_EQ(readLanAnswer(bytes.data(), bytes.size(), a), c.good);
        } else {
            LanQuestion q;
            EXPECT_EQ(readLanQuestion(bytes.data(), bytes.size(), q), c.good);
        }
    }
    LanAnswer a;
    EXPECT_FALSE(readLanAnswer(nullptr, LAN_ANSWER_BYTES, a));
}

TEST(LanList, ListsEachAnsweringGameOnceAndPassesOverTheRest)
{
    LanList list(NET_PROTOCOL_VERSION);
    const Bytes good = encodeLanAnswer(sampleAnswer);
    EXPECT_TRUE(list.heard("10.0.0.2", good.data(), good.size(), 100));
    // The same game answering again is renewed, not listed twice; its colour may have changed.
    const Bytes recoloured = encodeLanAnswer({NET_PROTOCOL_VERSION, 29500, 5});
    EXPECT_TRUE(list.heard("10.0.0.2", recoloured.data(), recoloured.size(), 900));
    // Another port of the same machine is another game.
    const Bytes other = encodeLanAnswer({NET_PROTOCOL_VERSION, 29480, 1});
    EXPECT_TRUE(list.heard("10.0.0.2", other.data(), other.size(), 950));
    // Garbage, another version's game and no sender are passed over and counted.
    const Bytes garbage(40, 0xAA);
    const Bytes otherVersion = encodeLanAnswer({NET_PROTOCOL_VERSION + 1, 29480, 1});
    EXPECT_FALSE(list.heard("10.0.0.3", garbage.data(), garbage.size(), 960));
    EXPECT_FALSE(list.heard("10.0.0.4", otherVersion.data(), otherVersion.size(), 960));
    EXPECT_FALSE(list.heard("", good.data(), good.size(), 960));
    EXPECT_EQ(list.passedOver(), 3);

    ASSERT_EQ(list.games().size(), 2u);
    EXPECT_EQ(list.games()[0].address, "10.0.0.2");
    EXPECT_EQ(list.games()[0].port, 29500);
    EXPECT_EQ(list.games()[0].color, 5);
    EXPECT_EQ(list.games()[1].port, 29480);

    // A game silent for the limit leaves the list; the one heard since stays.
    list.forgetSilent(100 + LAN_FORGET_MILLIS - 1);
    EXPECT_EQ(list.games().size(), 2u);
    list.forgetSilent(900 + LAN_FORGET_MILLIS);
    ASSERT_EQ(list.games().size(), 1u);
    EXPECT_EQ(list.games()[0].port, 29480);
}

// However many games a flood of answers names, the list keeps its limit, and a real host that
// answers after the flood is listed.
TEST(LanList, AFloodOfHostsListsNoMoreThanItsLimitAndARealHostStillGetsIn)
{
    const Bytes real = encodeLanAnswer({NET_PROTOCOL_VERSION, 29480, 2});
    auto listed = [&real](const LanList& list) {
        for (const LanGame& g : list.games())
            if (g.address == "192.168.1.5" && g.port == 29480) return true;
        return false;
    };
    struct Case {
        const char* what;
        int answers;
        int addresses;  // the flood's answers come from this many addresses, round and round
        std::size_t flooders;  // the most games of the flood then listed
    };
    const Case cases[] = {
        {"one stranger names 8 games", 8, 1, LAN_MAX_PER_ADDRESS},
        {"one stranger names 200 games", 200, 1, LAN_MAX_PER_ADDRESS},
        {"200 answers from 200 addresses", 200, 200, LAN_MAX_GAMES},
        {"200 answers from 4 addresses", 200, 4, LAN_MAX_GAMES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LanList list(NET_PROTOCOL_VERSION);
        for (int i = 0; i < c.answers; ++i) {
            const Bytes answer =
                encodeLanAnswer({NET_PROTOCOL_VERSION, static_cast<std::uint16_t>(1000 + i), 0});
            list.heard("10.0.0." + std::to_string(i % c.addresses), answer.data(), answer.size(),
                       static_cast<std::uint32_t>(i));
        }
        EXPECT_EQ(list.games().size(), c.flooders);
        std::map<std::string, std::size_t> perAddress;
        for (const LanGame& g : list.games()) ++perAddress[g.address];
        for (const auto& [address, games] : perAddress) EXPECT_LE(games, LAN_MAX_PER_ADDRESS) << address;
        EXPECT_TRUE(list.heard("192.168.1.5", real.data(), real.size(), 5000));
        EXPECT_TRUE(listed(list)) << "the real host is listed";
        EXPECT_LE(list.games().size(), LAN_MAX_GAMES);
        // And it stays listed while it goes on answering, whatever the flood does meanwhile.
        for (int i = 0; i < 50; ++i) {
            const Bytes answer =
                encodeLanAnswer({NET_PROTOCOL_VERSION, static_cast<std::uint16_t>(3000 + i), 0});
            list.heard("10.0.1." + std::to_string(i % 3), answer.data(), answer.size(), 5001);
        }
        list.heard("192.168.1.5", real.data(), real.size(), 5002);
        EXPECT_TRUE(listed(list)) << "the real host answered again";
    }
}

}  // namespace
