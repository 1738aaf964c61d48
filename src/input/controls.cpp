/*
 * Reads the player's controls file and rebinds keys from its "action = key" lines. loadControls
 * finds the path with controlsPath, reads at most MAX_FILE_BYTES and passes the text to
 * applyControls. applyControls resets the bindings to the defaults and turns each good line into a
 * Line. It drops lines that clash with an earlier line or take a key that an action not rebound
 * still holds. It binds what is left through bindOwnKeys and returns one message per problem,
 * ordered by line. keyOfName and inputLabel turn key names into inputs and inputs into shown
 * labels.
 */
#include "input/controls.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>

namespace {

// The actions a controls file can bind, by the names it gives them.
struct ActionName {
    const char* name;
    // LEFT_PLAYER, RIGHT_PLAYER, or BOTH_PLAYERS for the detail actions, which neither player
    // owns.
    int player;
    Action action;
};
// Each name and each (player, action) pair appears once, so actionOfName and nameOfAction are
// inverse lookups. A pointer into this table is what identifies an action in Line and in the
// duplicate checks.
constexpr ActionName actionNames[] = {
    {"left-walk-forward", LEFT_PLAYER, Action::WalkForward},
    {"left-walk-back", LEFT_PLAYER, Action::WalkBackward},
    {"left-turn-left", LEFT_PLAYER, Action::TurnLeft},
    {"left-turn-right", LEFT_PLAYER, Action::TurnRight},
    {"left-use", LEFT_PLAYER, Action::Use},
    {"right-walk-forward", RIGHT_PLAYER, Action::WalkForward},
    {"right-walk-back", RIGHT_PLAYER, Action::WalkBackward},
    {"right-turn-left", RIGHT_PLAYER, Action::TurnLeft},
    {"right-turn-right", RIGHT_PLAYER, Action::TurnRight},
    {"right-use", RIGHT_PLAYER, Action::Use},
    {"detail-down", BOTH_PLAYERS, Action::DetailDown},
    {"detail-up", BOTH_PLAYERS, Action::DetailUp},
};

// Keys with a name of their own: in the file, and as the help shows them.
struct NamedKey {
    const char* name;
    Device device;
    int code;
    const char* label;
};
// Names are matched without regard to case. A null label makes inputLabel show the character
// itself, so '!' is shown as "!".
constexpr NamedKey namedKeys[] = {
    {"Up", Device::SpecialKey, SPECIAL_UP, "Up"},
    {"Down", Device::SpecialKey, SPECIAL_DOWN, "Down"},
    {"Left", Device::SpecialKey, SPECIAL_LEFT, "Left"},
    {"Right", Device::SpecialKey, SPECIAL_RIGHT, "Right"},
    {"Page_Up", Device::SpecialKey, SPECIAL_PAGE_UP, "Page Up"},
    {"Page_Down", Device::SpecialKey, SPECIAL_PAGE_DOWN, "Page Down"},
    {"Home", Device::SpecialKey, SPECIAL_HOME, "Home"},
    {"End", Device::SpecialKey, SPECIAL_END, "End"},
    {"Insert", Device::SpecialKey, SPECIAL_INSERT, "Insert"},
    {"Shift_L", Device::SpecialKey, SPECIAL_SHIFT_L, "Left Shift"},
    {"Shift_R", Device::SpecialKey, SPECIAL_SHIFT_R, "Right Shift"},
    {"Control_L", Device::SpecialKey, SPECIAL_CTRL_L, "Left Ctrl"},
    {"Control_R", Device::SpecialKey, SPECIAL_CTRL_R, "Right Ctrl"},
    {"Alt_L", Device::SpecialKey, SPECIAL_ALT_L, "Left Alt"},
    {"Alt_R", Device::SpecialKey, SPECIAL_ALT_R, "Right Alt"},
    {"Super_L", Device::SpecialKey, SPECIAL_SUPER_L, "Left Super"},
    {"Super_R", Device::SpecialKey, SPECIAL_SUPER_R, "Right Super"},
    {"space", Device::Key, ' ', "Space"},
    // The punctuation by its X name, as xev shows it.
    {"exclam", Device::Key, '!', nullptr}, {"quotedbl", Device::Key, '"', nullptr},
    {"numbersign", Device::Key, '#', nullptr}, {"dollar", Device::Key, '$', nullptr},
    {"percent", Device::Key, '%', nullptr}, {"ampersand", Device::Key, '&', nullptr},
    {"apostrophe", Device::Key, '\'', nullptr}, {"parenleft", Device::Key, '(', nullptr},
    {"parenright", Device::Key, ')', nullptr}, {"asterisk", Device::Key, '*', nullptr},
    {"plus", Device::Key, '+', nullptr}, {"comma", Device::Key, ',', nullptr},
    {"minus", Device::Key, '-', nullptr}, {"period", Device::Key, '.', nullptr},
    {"slash", Device::Key, '/', nullptr}, {"colon", Device::Key, ':', nullptr},
    {"semicolon", Device::Key, ';', nullptr}, {"less", Device::Key, '<', nullptr},
    {"equal", Device::Key, '=', nullptr}, {"greater", Device::Key, '>', nullptr},
    {"question", Device::Key, '?', nullptr}, {"at", Device::Key, '@', nullptr},
    {"bracketleft", Device::Key, '[', nullptr}, {"backslash", Device::Key, '\\', nullptr},
    {"bracketright", Device::Key, ']', nullptr}, {"asciicircum", Device::Key, '^', nullptr},
    {"underscore", Device::Key, '_', nullptr}, {"grave", Device::Key, '`', nullptr},
    {"braceleft", Device::Key, '{', nullptr}, {"bar", Device::Key, '|', nullptr},
    {"braceright", Device::Key, '}', nullptr}, {"asciitilde", Device::Key, '~', nullptr},
};

// The longest controls file read; anything past it is left out (and said so).
constexpr size_t MAX_FILE_BYTES = 64 * 1024;

// Compares lengths first, then the characters case-blind, so "page_up" matches "Page_Up". The
// casts to unsigned char keep bytes above 0x7f valid arguments for tolower.
bool sameWord(const std::string& a, const char* b)
{
    return a.size() == std::strlen(b) &&
           std::equal(a.begin(), a.end(), b, [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A Latin-1 capital letter as its small letter; any other character as it is.
int smallOf(int c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
    // Latin-1 capitals sit 0x20 below their small letters, as ASCII's do: 0xc9 becomes 0xe9. 0xd7
    // lies inside that range but is not a letter, so it stays as it is.
    if (c >= 0xc0 && c <= 0xde && c != 0xd7) return c + 0x20;
    return c;
}

std::string trim(const std::string& s)
{
    // Strips only spaces, tabs and carriage returns, so lines with CRLF endings parse like plain
    // ones. A line of blanks alone becomes "".
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

const ActionName* actionOfName(const std::string& name)
{
    for (const ActionName& a : actionNames)
        if (sameWord(name, a.name)) return &a;
    return nullptr;
}

const char* nameOfAction(int player, Action action)
{
    for (const ActionName& a : actionNames)
        if (a.player == player && a.action == action) return a.name;
    // These two are not in the table, yet nameOfAction can be asked for them when a file's key
    // already belongs to one of them.
    if (action == Action::Help) return "help";
    if (action == Action::FullScreen) return "full screen";
    return "another action";
}

// One good line of the file.
struct Line {
    // The line's number in the file, kept for messages about later clashes with it.
    int number;
    const ActionName* action;
    BoundInput key;
    // The key as the file spelled it, quoted back in messages.
    std::string keyName;
};

}  // namespace

// An absolute XDG_CONFIG_HOME wins. Otherwise HOME gives ~/.config, and with neither the result is
// "", which loadControls takes as no file to read.
std::string controlsPath(const char* xdgConfigHome, const char* home)
{
    // A relative XDG_CONFIG_HOME is no folder to trust: the default stands then.
    if (xdgConfigHome && xdgConfigHome[0] == '/') return std::string(xdgConfigHome) + "/kablor/controls";
    if (home && home[0]) return std::string(home) + "/.config/kablor/controls";
    return "";
}

bool keyOfName(const std::string& name, BoundInput* key)
{
    const auto bytes = reinterpret_cast<const unsigned char*>(name.c_str());
    // Printable ASCII other than space is bound as itself, lowercased, so "Q" and "q" bind the
    // same key. A lone "F" is the letter F, not a function key.
    if (name.size() == 1 && bytes[0] > ' ' && bytes[0] < 0x7f) {
        *key = {Device::Key, smallOf(bytes[0])};
        return true;
    }
    // One character of Latin-1 written in UTF-8, as the keys of many layouts give (é, ù, ²).
    if (name.size() == 2 && (bytes[0] == 0xc2 || bytes[0] == 0xc3) && (bytes[1] & 0xc0) == 0x80) {
        // Decodes the two-byte UTF-8 form. For example, c3 a9 gives (0x03 << 6) | 0x29 = 0xe9, and
        // the capital form c3 89 gives 0xc9, which smallOf turns into 0xe9 too.
        const int c = ((bytes[0] & 0x1f) << 6) | (bytes[1] & 0x3f);
        if (c < 0xa1) return false;  // no-break space and below are no keys' characters
        *key = {Device::Key, smallOf(c)};
        return true;
    }
    // The named keys are tried only after the one-character forms fail.
    for (const NamedKey& k : namedKeys) {
        if (sameWord(name, k.name)) {
            *key = {k.device, k.code};
            return true;
        }
    }
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        const std::string digits = name.substr(1);
        // At most two digits, and none may lead with '0'. "F12" passes within the SPECIAL_F1 to
        // SPECIAL_F12 range, while "F0", "F01" and "F123" do not.
        if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() <= 2) {
            const int n = std::atoi(digits.c_str());
            if (n >= 1 && n <= SPECIAL_F12 - SPECIAL_F1 + 1 && digits[0] != '0') {
                *key = {Device::SpecialKey, SPECIAL_F1 + n - 1};
                return true;
            }
        }
    }
    return false;
}

std::string inputLabel(const BoundInput& input)
{
    switch (input.device) {
    case Device::Key:
        // A plain key without a label is shown as its character, through capitalOf.
        for (const NamedKey& k : namedKeys)
            if (k.device == Device::Key && k.code == input.code && k.label) return k.label;
        return std::string(1, static_cast<char>(capitalOf(input.code)));
    case Device::SpecialKey:
        for (const NamedKey& k : namedKeys)
            if (k.device == Device::SpecialKey && k.code == input.code) return k.label;
        if (input.code >= SPECIAL_F1 && input.code <= SPECIAL_F12)
            return "F" + std::to_string(input.code - SPECIAL_F1 + 1);
        return "key " + std::to_string(input.code);
    case Device::Pad:
        switch (input.code) {
        case PAD_STICK_UP: return "stick up";
        case PAD_STICK_DOWN: return "stick down";
        case PAD_STICK_LEFT: return "stick left";
        case PAD_STICK_RIGHT: return "stick right";
        case PAD_DPAD_UP: return "D-pad up";
        case PAD_DPAD_DOWN: return "D-pad down";
        case PAD_DPAD_LEFT: return "D-pad left";
        case PAD_DPAD_RIGHT: return "D-pad right";
        case PAD_SOUTH: return "South button";
        case PAD_LEFT_SHOULDER: return "left shoulder";
        case PAD_RIGHT_SHOULDER: return "right shoulder";
        case PAD_START: return "Start";
        default: return "pad button";
        }
    }
    // Reached only for a device value outside the three listed.
    return "";
}

std::vector<std::string> applyControls(const std::string& text, const std::string& fileName)
{
    std::vector<std::pair<int, std::string>> problems;
    auto bad = [&problems](int number, const std::string& reason) {
        problems.emplace_back(number, reason);
    };
    // Clears every binding the file set before, so each line checked below is checked against the
    // default keys, and a rejected line leaves its action on its default.
    bindOwnKeys({});  // the defaults are what a bad line falls back on

    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    // Counts every line of the text, blank and comment lines included, so the numbers in messages
    // match the file.
    for (int number = 1; std::getline(in, raw); ++number) {
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        // The split is at the first '=', so "left-use = =" binds left-use to the '=' key.
        const auto equals = line.find('=');
        if (equals == std::string::npos) {
            bad(number, "expected \"action = key\"");
            continue;
        }
        const std::string actionName = trim(line.substr(0, equals));
        const std::string keyName = trim(line.substr(equals + 1));
        const ActionName* action = actionOfName(actionName);
        if (!action) {
            bad(number, "unknown action \"" + actionName + "\"");
            continue;
        }
        const std::string keeps = "; " + std::string(action->name) + " keeps its default key";
        BoundInput key{};
        if (keyName.empty()) {
            bad(number, "no key given" + keeps);
            continue;
        }
        if (!keyOfName(keyName, &key)) {
            bad(number, "unknown key \"" + keyName + "\"" + keeps);
            continue;
        }
        // The first line for an action wins. A later one is reported with the first line's number,
        // and its key is ignored.
        const auto sameAction = std::find_if(lines.begin(), lines.end(),
                                             [action](const Line& l) { return l.action == action; });
        if (sameAction != lines.end()) {
            bad(number, std::string(action->name) + " is bound already on line " +
                            std::to_string(sameAction->number) + "; the key of line " +
                            std::to_string(sameAction->number) + " stays");
            continue;
        }
        // A key claimed twice stays with the earlier line, and the later action keeps its default.
        const auto sameKey = std::find_if(lines.begin(), lines.end(),
                                          [key](const Line& l) { return l.key == key; });
        if (sameKey != lines.end()) {
            bad(number, "key \"" + keyName + "\" is bound already on line " +
                            std::to_string(sameKey->number) + keeps);
            continue;
        }
        lines.push_back({number, action, key, keyName});
    }

    // A key may only move from an action that gets a key of its own in the file; the others
    // keep theirs. Dropping a line can take another's key back, so look again until none drops.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (auto line = lines.begin(); line != lines.end(); ++line) {
            int player = 0;
            Action action{};
            // Looks up which action holds this key in the bindings as they stand after the reset,
            // that is, the defaults.
            if (!actionOfKey(line->key, &player, &action)) continue;
            const bool moves = std::any_of(lines.begin(), lines.end(), [&](const Line& l) {
                return l.action->player == player && l.action->action == action;
            });
            if (moves) continue;
            bad(line->number, "key \"" + line->keyName + "\" is already " +
                                  nameOfAction(player, action) + "'s key; " +
                                  line->action->name + " keeps its default key");
            lines.erase(line);
            dropped = true;
            break;
        }
    }

    std::vector<OwnKey> keys;
    // Only the lines that survived both stages reach the bindings, in file order.
    for (const Line& line : lines) keys.push_back({line.action->player, line.action->action, line.key});
    bindOwnKeys(keys);

    // Messages from the drop stage are raised after all the parse messages. The sort puts them
    // back in file order, and being stable it keeps two messages about one line in the order they
    // were raised.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (const auto& p : problems) out.push_back(fileName + ":" + std::to_string(p.first) + ": " + p.second);
    return out;
}

void loadControls()
{
    const std::string path = controlsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (path.empty()) return;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        // A missing file or a missing folder is quietly the default case. Any other open failure
        // is reported.
        if (errno != ENOENT && errno != ENOTDIR)
            std::fprintf(stderr, "Kablor: %s: cannot read: %s; the default keys stay\n", path.c_str(),
                         std::strerror(errno));
        return;
    }
    // One byte past the limit, so a read that fills the whole buffer shows the file is too long.
    std::string text(MAX_FILE_BYTES + 1, '\0');
    const size_t size = std::fread(&text[0], 1, text.size(), file);
    const bool failed = std::ferror(file);
    // Saved before fclose, which may change errno.
    const int readError = errno;
    std::fclose(file);
    if (failed) {
        std::fprintf(stderr, "Kablor: %s: cannot read: %s; the default keys stay\n", path.c_str(),
                     std::strerror(readError));
        return;
    }
    text.resize(std::min(size, MAX_FILE_BYTES));
    if (size > MAX_FILE_BYTES) {
        // Cuts back to before the last newline so that a partly read line is not parsed. If there
        // is no newline at all, nothing is left.
        text.erase(text.find_last_of('\n') == std::string::npos ? 0 : text.find_last_of('\n'));
        std::fprintf(stderr, "Kablor: %s: longer than %zu bytes: the lines past it are left out\n",
                     path.c_str(), MAX_FILE_BYTES);
    }
    // Each problem goes to standard error on its own line. The good lines are already bound by
    // then.
    for (const std::string& problem : applyControls(text, path))
        std::fprintf(stderr, "Kablor: %s\n", problem.c_str());
}
