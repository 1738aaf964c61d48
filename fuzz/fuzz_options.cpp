// Fuzzes the command-line scanner: the input is split on NUL bytes into argument words (at most
// kMaxWords), given a program name, and scanned into a fresh Game that sits between two canary
// blocks. After the scan nothing past the Game may have changed, the argument words must be
// untouched, the floor file name must be a whole argument word (never a cut one) and end with a
// NUL inside its field, and a Play result must leave a detail level of 1 or 2, two named
// colours and the counts in their ranges.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/options.h"

namespace {

constexpr size_t kMaxWords = 64;
constexpr size_t kGuard = 256;
constexpr unsigned char kCanary = 0xA5;

// The Game between two canary blocks. Allocated on the heap with nothing else, so AddressSanitizer
// also guards what lies beyond the blocks.
struct Guarded {
    unsigned char before[kGuard];
    Game game;
    unsigned char after[kGuard];
};

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_options: %s\n", what);
    std::abort();
}

bool isNamedColor(const Color& c)
{
    for (const Color& named : {GRAPE, LEMON, AZURE, CARDINAL, LIME, BRASS, COPPER, CHARCOAL,
                               CHOCOLATE, ICE, GUNMETAL}) {
        if (c == named) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Split into words on NUL bytes; a trailing NUL does not make an empty last word.
    std::vector<std::string> words;
    size_t start = 0;
    while (start < size && words.size() < kMaxWords) {
        const void* nul = std::memchr(data + start, 0, size - start);
        const size_t end = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - data) : size;
        words.emplace_back(reinterpret_cast<const char*>(data + start), end - start);
        start = end + 1;
    }

    // Each word in a heap block of its own length, so a read past its end is caught.
    std::vector<std::unique_ptr<char[]>> storage;
    std::vector<char*> argv;
    static char programName[] = "kablor";
    argv.push_back(programName);
    for (const std::string& word : words) {
        storage.emplace_back(new char[word.size() + 1]);
        std::memcpy(storage.back().get(), word.c_str(), word.size() + 1);
        argv.push_back(storage.back().get());
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(argv.size() - 1);

    auto guarded = std::make_unique<Guarded>();
    std::memset(guarded->before, kCanary, kGuard);
    std::memset(guarded->after, kCanary, kGuard);
    const Game fresh;
    const OptionsResult result = scanOptions(argc, argv.data(), guarded->game);

    for (size_t i = 0; i < kGuard; ++i) {
        if (guarded->before[i] != kCanary) fail("written before the Game");
        if (guarded->after[i] != kCanary) fail("written past the Game (past floorFile)");
    }
    if (argv[0] != programName || std::strcmp(programName, "kablor") != 0)
        fail("program name changed");
    for (size_t i = 0; i < words.size(); ++i) {
        if (argv[i + 1] != storage[i].get()) fail("argv pointer changed");
        if (std::memcmp(argv[i + 1], words[i].c_str(), words[i].size() + 1) != 0)
            fail("argument word changed");
    }

    const Game& game = guarded->game;
    const char* nul = static_cast<const char*>(std::memchr(game.floorFile, 0, sizeof game.floorFile));
    if (!nul) fail("floorFile is not NUL-terminated");
    if (game.floorFile[0] != 0) {
        bool whole = false;
        for (const std::string& word : words) {
            if (word == game.floorFile) whole = true;
        }
        if (!whole) fail("floorFile is not one of the argument words");
    }
    if (game.detonators != fresh.detonators) fail("detonators changed");
    if (game.leftDifficulty != game.rightDifficulty) fail("the two difficulties differ");
    if (game.leftDifficulty != EASY && game.leftDifficulty != MEDIUM && game.leftDifficulty != HARD)
        fail("difficulty not easy, medium or hard");

    if (result == OptionsResult::Play) {
        if (game.detailLevel != 1 && game.detailLevel != 2) fail("detail level not 1 or 2 after Play");
        if ((game.detailLevel == 2) != (game.texturedFloor != 0))
            fail("detail level does not follow the textured floor");
        if (!isNamedColor(game.leftColor) || !isNamedColor(game.rightColor))
            fail("a player colour is not one of the named colours");
        if (game.players < 0 || game.players > 2) fail("players out of range after Play");
        if (game.matches < 0 || game.matches > MAX_ITEMS_OF_A_KIND ||
            game.scissors < 0 || game.scissors > MAX_ITEMS_OF_A_KIND)
            fail("an item count out of range after Play");
    } else if (result != OptionsResult::Usage) {
        fail("unknown result");
    }
    return 0;
}
