/*
 * Reads and writes the kept-choices file through one table, entries, that pairs each name with a
 * KeptSettings field and a reader and a writer for its value. readSettings turns text into fields
 * line by line, and settingsText turns fields back into text, both walking the table in the same
 * order. loadSettings and saveSettings add the path taken from the environment, the size limit and
 * the messages on standard error. The only shared state is failureNamed, which keeps saveSettings
 * to one message until forgetSettingsFailure clears it.
 */
#include "base/keptsettings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>

#include "base/options.h"

namespace {

// A file larger than this is read up to its last whole line within it.
constexpr size_t MAX_FILE_BYTES = 1024 * 1024;
// What is echoed of a bad name or value, at most.
constexpr size_t MAX_ECHO = 40;
constexpr int PLAY_COUNT = static_cast<int>(std::size(KEPT_PLAYS));
// The index of the word matched is the number kept: 0 easy, 1 medium, 2 hard.
const char* const DIFFICULTIES[] = {"easy", "medium", "hard"};
constexpr int MAX_GOAL = 100;

// Whether a failure to keep the choices was said: saveSettings runs from GLUT's idle callback
// (saveChangedChoices), which carries no pointer of ours, and says it once for the run.
bool failureNamed = false;

// Strips spaces, tabs and carriage returns from both ends, so a line ending in "\r\n" reads like
// one ending in "\n"; a string of nothing else gives "".
std::string trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::string lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A word of the file as it may be echoed on a terminal: every byte that is not printable ASCII
// as \xNN, and cut at MAX_ECHO bytes with "..." after it.
std::string shown(const std::string& word)
{
    // Backslash is escaped too, so every \x in the output stands for one byte; "a<tab>b" is shown
    // as a\x09b.
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < word.size() && i < MAX_ECHO; ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (word.size() > MAX_ECHO) out += "...";
    return out;
}

bool readNumber(const std::string& word, int low, int high, int& out)
{
    // With at most six digits, atoi's result is at most 999999 and cannot overflow an int; a sign,
    // a space or an empty word is refused before the range test.
    if (word.empty() || word.size() > 6) return false;
    for (char c : word)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    const int value = std::atoi(word.c_str());
    if (value < low || value > high) return false;
    out = value;
    return true;
}

// One name of the file: what it sets and how its value is read and written.
struct Entry {
    const char* name;
    // A pointer to the member the value sets, applied with .* both when reading and when writing.
    int KeptSettings::*field;
    const char* wanted;  // what a bad value should have been
    bool (*read)(const std::string& value, int& out);
    // Must be given a value that read could produce, since it indexes its word table without a
    // check.
    std::string (*write)(int value);
};

bool readWord(const std::string& value, int& out, const char* const* words, int count)
{
    // The position of the first equal word is what is stored, so each table's order fixes the
    // numbers kept in the fields.
    for (int i = 0; i < count; ++i) {
        if (value == words[i]) {
            out = i;
            return true;
        }
    }
    return false;
}

bool readColor(const std::string& value, int& out)
{
    // The value arrives lowercased from readSettings and the colour words are lowercase, so "Lime"
    // in the file matches "lime".
    for (int i = 0; i < COLOR_COUNT; ++i) {
        if (value == namedColors[i].word) {
            out = i;
            return true;
        }
    }
    return false;
}

std::string writeColor(int value) { return namedColors[value].word; }

// This order is the order settingsText writes, and an entry's position indexes givenOn in
// readSettings.
const Entry entries[] = {
    {"play", &KeptSettings::play,
     "two players, against the computer, computer against computer, host a game or join a game",
     [](const std::string& v, int& out) { return readWord(v, out, KEPT_PLAYS, PLAY_COUNT); },
     [](int v) { return std::string(KEPT_PLAYS[v]); }},
    {"left colour", &KeptSettings::leftColor, "one of the eleven colours",
     readColor, writeColor},
    {"right colour", &KeptSettings::rightColor, "one of the eleven colours",
     readColor, writeColor},
    {"computer", &KeptSettings::difficulty, "easy, medium or hard",
     [](const std::string& v, int& out) { return readWord(v, out, DIFFICULTIES, 3); },
     [](int v) { return std::string(DIFFICULTIES[v]); }},
    {"goal", &KeptSettings::goal, "a number of points from 1 to 100, or endless",
     [](const std::string& v, int& out) {
         // "endless" is kept as a goal of 0, which the writer turns back into the word; numbers
         // start at 1, so 0 means only endless.
         if (v == "endless") {
             out = 0;
             return true;
         }
         return readNumber(v, 1, MAX_GOAL, out);
     },
     [](int v) { return v == 0 ? std::string("endless") : std::to_string(v); }},
    {"volume", &KeptSettings::volume, "a number from 0 to 100",
     [](const std::string& v, int& out) { return readNumber(v, 0, 100, out); },
     [](int v) { return std::to_string(v); }},
};

// Says a failure on standard error, the first time only.
void nameFailure(const std::string& line)
{
    if (failureNamed) return;
    failureNamed = true;
    std::fprintf(stderr, "Kablor: %s\n", line.c_str());
}

}  // namespace

bool KeptSettings::operator==(const KeptSettings& o) const
{
    return play == o.play && leftColor == o.leftColor && rightColor == o.rightColor &&
           difficulty == o.difficulty && goal == o.goal && volume == o.volume;
}

std::string settingsPath(const char* xdgConfigHome, const char* home)
{
    // A relative XDG_CONFIG_HOME is no folder to trust: the default stands then.
    if (xdgConfigHome && xdgConfigHome[0] == '/') return std::string(xdgConfigHome) + "/kablor/settings";
    // XDG_CONFIG_HOME "/x" gives "/x/kablor/settings"; with it unset or relative and HOME "/h" the
    // path is "/h/.config/kablor/settings"; with no HOME either there is no path.
    if (home && home[0]) return std::string(home) + "/.config/kablor/settings";
    return "";
}

std::vector<std::string> readSettings(const std::string& text, const std::string& fileName,
                                      KeptSettings& kept)
{
    std::vector<std::string> problems;
    // For each entry, the line that set it, or 0 while none has; lines count from 1, so 0 never
    // names a line.
    std::vector<int> givenOn(std::size(entries), 0);
    // A byte-order mark (an editor's, in UTF-8) is no part of the first line.
    const bool marked = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    std::istringstream in(marked ? text.substr(3) : text);
    std::string raw;
    // Blank and comment lines are counted too, so a message names the line an editor shows.
    for (int number = 1; std::getline(in, raw); ++number) {
        auto bad = [&](const std::string& reason) {
            problems.push_back(fileName + ":" + std::to_string(number) + ": " + reason);
        };
        if (raw.size() > MAX_SETTINGS_LINE) {
            bad("too long (" + std::to_string(raw.size()) + " bytes); passed over");
            continue;
        }
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos) {
            bad("expected \"name = value\"");
            continue;
        }
        // Name and value are compared lowercased, so "Goal = Endless" matches; messages echo the
        // original spelling.
        const std::string name = lower(trim(line.substr(0, equals)));
        const std::string value = lower(trim(line.substr(equals + 1)));
        const auto entry = std::find_if(std::begin(entries), std::end(entries),
                                        [&](const Entry& e) { return name == e.name; });
        if (entry == std::end(entries)) {
            bad("unknown name \"" + shown(trim(line.substr(0, equals))) + "\"");
            continue;
        }
        const size_t index = static_cast<size_t>(entry - std::begin(entries));
        if (givenOn[index] != 0) {
            bad(std::string(entry->name) + " is given already on line " +
                std::to_string(givenOn[index]) + "; the value of line " +
                std::to_string(givenOn[index]) + " stays");
            continue;
        }
        int read = 0;
        if (!entry->read(value, read)) {
            bad("bad value \"" + shown(trim(line.substr(equals + 1))) + "\" for " + entry->name +
                ": it must be " + entry->wanted);
            continue;
        }
        givenOn[index] = number;
        kept.*(entry->field) = read;
        if (entry->field == &KeptSettings::goal) kept.goalLine = number;
    }
    return problems;
}

std::string settingsText(const KeptSettings& kept)
{
    std::string text = "# Kablor's choices from the last game, written by the game.\n";
    for (const Entry& entry : entries) {
        const int value = kept.*(entry.field);
        // A negative field is one the file never gave, so it is left out; a fresh record writes
        // only the header line.
        if (value < 0) continue;
        text += std::string(entry.name) + " = " + entry.write(value) + "\n";
    }
    return text;
}

KeptSettings loadSettings()
{
    KeptSettings kept;
    const std::string path = settingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (path.empty()) return kept;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        // A missing file or missing folder is the usual first run and is not reported; any other
        // failure to open is.
        if (errno != ENOENT && errno != ENOTDIR)
            std::fprintf(stderr, "Kablor: %s: cannot read: %s; the title's choices start afresh\n",
                         path.c_str(), std::strerror(errno));
        return kept;
    }
    // One byte more than the limit is asked for, so a read that fills the buffer shows that the
    // file is longer than MAX_FILE_BYTES.
    std::string text(MAX_FILE_BYTES + 1, '\0');
    const size_t size = std::fread(&text[0], 1, text.size(), file);
    const bool failed = std::ferror(file);
    const int readError = errno;
    std::fclose(file);
    if (failed) {
        std::fprintf(stderr, "Kablor: %s: cannot read: %s; the title's choices start afresh\n",
                     path.c_str(), std::strerror(readError));
        return kept;
    }
    text.resize(std::min(size, MAX_FILE_BYTES));
    if (size > MAX_FILE_BYTES) {
        // The cut falls at the last newline within the limit, so no partial line is read; with no
        // newline at all, nothing is kept.
        const auto lastLine = text.find_last_of('\n');
        text.erase(lastLine == std::string::npos ? 0 : lastLine);
        std::fprintf(stderr, "Kablor: %s: longer than %zu bytes: the lines past it are left out\n",
                     path.c_str(), MAX_FILE_BYTES);
    }
    const std::vector<std::string> problems = readSettings(text, path, kept);
    // With 8 bad lines and a limit of 5, five are printed and the last line says 3 more.
    for (size_t i = 0; i < problems.size() && i < MAX_SETTINGS_PROBLEMS; ++i)
        std::fprintf(stderr, "Kablor: %s\n", problems[i].c_str());
    if (problems.size() > MAX_SETTINGS_PROBLEMS)
        std::fprintf(stderr, "Kablor: %s: %zu more bad lines passed over\n", path.c_str(),
                     problems.size() - MAX_SETTINGS_PROBLEMS);
    return kept;
}

bool saveSettings(const KeptSettings& kept)
{
    const std::string path = settingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (path.empty()) return false;
    // The folders on the way: the configuration folder and the game's own.
    const std::string folder = path.substr(0, path.rfind('/'));
    const std::string parent = folder.substr(0, folder.rfind('/'));
    for (const std::string& dir : {parent, folder}) {
        if (!dir.empty() && mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
            nameFailure(dir + ": cannot make the folder: " + std::strerror(errno) +
                        "; the choices are not kept");
            return false;
        }
    }
    // Written beside the file and put in its place, so a file half written is never read.
    const std::string fresh = path + ".new";
    FILE* file = std::fopen(fresh.c_str(), "wb");
    if (!file) {
        nameFailure(path + ": cannot write: " + std::strerror(errno) + "; the choices are not kept");
        return false;
    }
    const std::string text = settingsText(kept);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const int writeError = errno;
    // fclose always runs, so the stream is closed even when the write failed; rename runs only
    // after a whole write and a good close.
    if (std::fclose(file) != 0 || !written || std::rename(fresh.c_str(), path.c_str()) != 0) {
        // A failed write reports the write's own error; otherwise errno is the one that fclose or
        // rename left.
        const int error = written ? errno : writeError;
        // Removing the leftover file leaves the old settings file as it was.
        std::remove(fresh.c_str());
        nameFailure(path + ": cannot write: " + std::strerror(error) + "; the choices are not kept");
        return false;
    }
    return true;
}

void forgetSettingsFailure()
{
    failureNamed = false;
}
