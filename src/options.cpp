#include "options.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

Game thisGame;

namespace {

struct NamedColor {
    const char* word;
    const Color* color;
};

// The order in which colour words are tried.
constexpr NamedColor namedColors[] = {
    {"grape", &GRAPE},     {"lemon", &LEMON},         {"azure", &AZURE},
    {"cardinal", &CARDINAL}, {"lime", &LIME},         {"brass", &BRASS},
    {"copper", &COPPER},   {"charcoal", &CHARCOAL},   {"chocolate", &CHOCOLATE},
    {"ice", &ICE},         {"gunmetal", &GUNMETAL},
};

void readColor(const char* word, Color& color)
{
    for (const NamedColor& named : namedColors) {
        if (strcasecmp(word, named.word) == 0) {
            color = *named.color;
            return;
        }
    }
}

bool is(const char* word, const char* longForm, const char* shortForm = nullptr)
{
    return strcasecmp(word, longForm) == 0 || (shortForm && strcasecmp(word, shortForm) == 0);
}

}  // namespace

OptionsResult scanOptions(int argc, char** argv, Game& game)
{
    int i = 1;
    while (i < argc) {
        // One step: the word under test meets every row in turn; a row that takes a value moves
        // the word under test onto that value (except the difficulty row).
        auto takeValue = [&]() -> const char* {
            if (i + 1 >= argc) return nullptr;
            return argv[i + 1];
        };
        if (is(argv[i], "--help")) return OptionsResult::Usage;
        if (is(argv[i], "--right", "-r")) {
            const char* value = takeValue();
            if (!value) return OptionsResult::Usage;
            readColor(value, game.rightColor);
            ++i;
        }
        if (is(argv[i], "--left", "-l")) {
            const char* value = takeValue();
            if (!value) return OptionsResult::Usage;
            readColor(value, game.leftColor);
            ++i;
        }
        if (is(argv[i], "--players", "-p")) {
            const char* value = takeValue();
            if (!value) return OptionsResult::Usage;
            game.players = std::atoi(value);
            ++i;
        }
        if (is(argv[i], "--difficulty", "-d")) {
            const char* value = takeValue();
            if (!value) return OptionsResult::Usage;
            const int level = strcasecmp(value, "HARD") == 0 ? 2 : 0;
            game.leftDifficulty = level;
            game.rightDifficulty = level;
        }
        if (is(argv[i], "--textured", "-t")) {
            game.texturedFloor = 1;
            const char* value = takeValue();
            if (!value) return OptionsResult::Usage;
            // A name that does not fit the field is refused rather than cut to another path.
            if (std::strlen(value) >= sizeof game.floorFile) return OptionsResult::Usage;
            std::strcpy(game.floorFile, value);
            ++i;
        }
        if (is(argv[i], "--matches", "-m")) {
            const char* value = takeValue();
            if (!value) return OptionsResult::Usage;
            game.matches = std::atoi(value);
            ++i;
        }
        if (is(argv[i], "--scissors", "-s")) {
            const char* value = takeValue();
            if (!value) return OptionsResult::Usage;
            game.scissors = std::atoi(value);
            ++i;
        }
        if (is(argv[i], "--cannons", "-c")) {
            const char* value = takeValue();
            if (!value) return OptionsResult::Usage;
            game.cannons = std::atoi(value);
            ++i;
        }
        ++i;
    }
    game.detailLevel = game.texturedFloor ? 2 : 1;
    return OptionsResult::Play;
}

std::string usageText(const char* programName)
{
    static const char* const lines[] = {
        "\t -m or --matches\tNumber of matches\n",
        "\t -s or --scissors\tNumber of scissors\n",
        "\t -p or --players\tNumber of players (0-2)\n",
        "\t -r or --right\t\tRight player color\n",
        "\t -l or --left\t\tLeft player color\n",
        "\t -t or --textured\tTexture floor\n",
        "\t -d or --difficulty\tAI difficulty level\n\n",
        "\t Colors:\n",
        "\t\tGrape\n\t\tLemon\n\t\tAzure\n\t\tCardinal\n\t\tLime\n\t\tIce\n",
        "\t\tBrass\n\t\tCopper\n\t\tCharcoal\n\t\tChocolate\n\t\tGunmetal\n",
        "\tfloor\tFloor texture file (raw)\n",
    };
    std::string text = "Usage:  ";
    text += programName ? programName : "kablor";
    text += " [-r color] [-l color] [-t floor] [-msp N] [-d EASY|HARD]\n";
    for (const char* line : lines) text += line;
    return text;
}

int setOptions(int argc, char** argv)
{
    if (scanOptions(argc, argv, thisGame) == OptionsResult::Usage) {
        const std::string text = usageText(argc > 0 ? argv[0] : nullptr);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        std::exit(0);
    }
    return 0;
}
