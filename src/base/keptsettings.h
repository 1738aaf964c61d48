// keptsettings: the choices kept from one run to the next in the plain-text file
// $XDG_CONFIG_HOME/kablor/settings (~/.config/kablor/settings by default), one `name = value` a
// line as in the controls file: the title screen's last way to play, the players' colours, the
// computer's difficulty and the match's goal, and the sound's volume. A bad line, or a file that
// cannot be read or written, is named once on standard error and passed over (many bad lines: the
// first few and a count); the game always starts. A byte-order mark is passed over, a line too
// long is named and the lines after it are still read, and what is echoed of a bad line is
// printable. What the command line chose is never written here: the screens and the shell decide
// what to take and when to write.
#pragma once

#include <string>
#include <vector>

// The kept choices; -1 (or an empty play) for one the file does not give.
struct KeptSettings {
    int play = -1;        // the way to play, an index into KEPT_PLAYS
    int leftColor = -1;   // an index into namedColors
    int rightColor = -1;
    int difficulty = -1;  // the computer's: 0 easy, 1 medium, 2 hard
    int goal = -1;        // points that win a match, 0 endless
    int volume = -1;      // percent, 0 to 100
    int goalLine = 0;     // the line that gave the goal, 0 for none (not compared)
    bool operator==(const KeptSettings& o) const;
    bool operator!=(const KeptSettings& o) const { return !(*this == o); }
};

// The ways to play as the file names them, in the title screen's order.
inline constexpr const char* KEPT_PLAYS[] = {"two players", "against the computer",
                                             "computer against computer", "host a game",
                                             "join a game"};

// The settings file's path for these values of XDG_CONFIG_HOME and HOME (either may be null);
// empty when neither gives one.
std::string settingsPath(const char* xdgConfigHome, const char* home);

// Reads the text of a settings file into `kept` (what a line does not give stays as it was).
// Returns one message a bad line, "FILE:LINE: reason", `fileName` naming the file: a line that
// is not `name = value`, an unknown name, a value out of its range, a name given again (the
// first line's value stays).
std::vector<std::string> readSettings(const std::string& text, const std::string& fileName,
                                      KeptSettings& kept);
// The text of a settings file that gives what `kept` holds.
std::string settingsText(const KeptSettings& kept);

// The longest line read; a longer one is named and passed over.
constexpr size_t MAX_SETTINGS_LINE = 200;
// The most problems named one by one on standard error; the rest are counted in one line.
constexpr size_t MAX_SETTINGS_PROBLEMS = 5;

// Reads the settings file that the environment names, if there is one, printing each problem on
// standard error ("Kablor: FILE: cannot read: ..." or "Kablor: FILE:LINE: ...", at most
// MAX_SETTINGS_PROBLEMS of those, then "Kablor: FILE: N more bad lines passed over").
KeptSettings loadSettings();
// Writes `kept` to the settings file that the environment names, making its folder if need be.
// The first failure is named on standard error; later ones are not. Returns whether it was
// written.
bool saveSettings(const KeptSettings& kept);
// Forgets that a failure was named (for tests).
void forgetSettingsFailure();
