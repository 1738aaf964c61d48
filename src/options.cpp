#include "options.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

Game thisGame;

namespace {

void readColor(const char* word, Color& color)
{
    for (const NamedColor& named : namedColors) {
        if (strcasecmp(word, named.word) == 0) {
            color = *named.color;
            return;
        }
    }
}

// One option that takes a value: its two spellings, what the value does to the settings
// (false refuses the value), and whether the value word becomes the word under test for the
// options after it. The difficulty word does not: it is tested again as a word of its own.
struct ValueOption {
    const char* longForm;
    const char* shortForm;
    bool valueIsTestedNext;
    bool (*apply)(Game& game, const char* value);
};

const ValueOption valueOptions[] = {
    {"--right", "-r", true, [](Game& g, const char* v) { readColor(v, g.rightColor); return true; }},
    {"--left", "-l", true, [](Game& g, const char* v) { readColor(v, g.leftColor); return true; }},
    {"--players", "-p", true, [](Game& g, const char* v) { g.players = std::atoi(v); return true; }},
    {"--difficulty", "-d", false,
     [](Game& g, const char* v) {
         g.leftDifficulty = g.rightDifficulty = strcasecmp(v, "HARD") == 0 ? 2 : 0;
         return true;
     }},
    {"--textured", "-t", true,
     [](Game& g, const char* v) {
         // A name that does not fit the field is refused rather than cut to another path.
         if (std::strlen(v) >= sizeof g.floorFile) return false;
         g.texturedFloor = 1;
         std::strcpy(g.floorFile, v);
         return true;
     }},
    {"--matches", "-m", true, [](Game& g, const char* v) { g.matches = std::atoi(v); return true; }},
    {"--scissors", "-s", true, [](Game& g, const char* v) { g.scissors = std::atoi(v); return true; }},
    {"--cannons", "-c", true, [](Game& g, const char* v) { g.cannons = std::atoi(v); return true; }},
};

}  // namespace

OptionsResult scanOptions(int argc, char** argv, Game& game)
{
    // Each step tests the word under test against every option in turn.
    for (int i = 1; i < argc; ++i) {
        if (strcasecmp(argv[i], "--help") == 0) return OptionsResult::Usage;
        for (const ValueOption& option : valueOptions) {
            if (strcasecmp(argv[i], option.longForm) != 0 && strcasecmp(argv[i], option.shortForm) != 0)
                continue;
            if (i + 1 >= argc || !option.apply(game, argv[i + 1])) return OptionsResult::Usage;
            if (std::strchr("rlpdms", option.shortForm[1])) game.choosesGame = 1;
            if (option.valueIsTestedNext) ++i;
        }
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
