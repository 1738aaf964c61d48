// netgame: the title screen's games over the network and one view per machine.
#include "app/netgame.h"

#include <cctype>
#include <string>

#include "app/windows.h"
#include "base/options.h"
#include "draw/view.h"
#include "net/lan.h"
#include "net/session.h"
#include "ui/screens.h"

namespace {

// The game hosted now was chosen on the title screen: Escape while it waits goes back there.
// Set by a press on the title (GLUT's keyboard or idle callback) and read by Escape in the
// keyboard callback; neither carries a pointer of ours.
bool hostingFromTitle = false;
// The title screen looks for games on the local network. Kept between passes of GLUT's idle
// callback, which carries no pointer of ours.
bool looking = false;

bool playOn()
{
    return screen() == Screen::Play;
}

std::string sentence(const std::string& words)
{
    std::string line = words;
    if (!line.empty()) line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    return line;
}

// A game over the network chosen on the title screen could not start: the title screen says
// why, and the game goes on as one on this machine.
void titleStartFails(const std::string& fault)
{
    abandonNetworkGame(fault);
    setTitleMessage(sentence(fault));
    setNetRole(NetRole::None);
}

// The title screen's start of a game over the network: a host opens its port and plays at once,
// waiting for its player; the joining side begins to reach the host and the title screen stays
// until runNetGame sees it let in.
bool startFromTitle()
{
    const std::string fault = beginNetworkGame(titleChoices().goal);
    if (!fault.empty()) {
        titleStartFails(fault);
        return false;
    }
    if (thisGame.netRole == NetRole::Host) {
        setOneViewOnly(true, LEFT_PLAYER);
        hostingFromTitle = true;
        setWaitingHost(waitingAddresses(), true);
        return true;
    }
    setTitleMessage("Joining " + networkAddress() + " ...");
    return false;
}

// While "Join a game" is chosen on the title screen (and no game is being joined), the games on
// the local network are looked for and listed there; otherwise nothing is asked.
void lookForGames()
{
    const bool wanted = screen() == Screen::Title && titleChoices().mode == Mode::JoinGame &&
                        thisGame.netRole == NetRole::None;
    if (!wanted) {
        if (looking) {
            closeLanFinder();
            setFoundGames({});
        }
        looking = false;
        return;
    }
    if (!looking && !openLanFinder().empty()) return;  // no socket: the address is typed
    looking = true;
    lanFinds();
    std::vector<FoundGame> games;
    for (const LanGame& game : lanGames())
        games.push_back({game.address + ":" + std::to_string(game.port), game.color});
    setFoundGames(games);
}

// The game over the network has ended on this machine: both windows on the screen again, and
// the title screen back with its choices.
void backToTitle()
{
    setNetRole(NetRole::None);
    setOneViewOnly(false);
    hostingFromTitle = false;
    setWaitingHost({}, false);
    returnToTitle();
}

// A joining game plays no tick: it shows the winner once the host's match is won (by the scores
// it is sent, or the host's word), and when the winner has shown its time the game ends: back to
// the title screen, or, joined with the command line's --join, the game ends (status 0).
void joinedMatchEnds(int now)
{
    if (thisGame.netRole != NetRole::Join || joiningHost()) return;
    if (screen() == Screen::Play && (matchWon() || networkMatchOver())) showWinner(now);
    if (!winnerShownEnough(now)) return;
    endNetworkMatch();
    backToTitle();
}

}  // namespace

void startNetGame()
{
    setNetScreens(playOn);
    if (thisGame.netRole == NetRole::None)
        setNetworkStarter(startFromTitle);
    else
        startNetworkPlay();
    if (thisGame.netRole == NetRole::Host) setWaitingHost(waitingAddresses(), false);
    // The command line's joining game plays to its host's goal.
    if (thisGame.netRole == NetRole::Join) playNetworkGame(networkGoal());
}

bool netGameTakesEscape()
{
    if (!hostingFromTitle || waitingHost().empty() || thisGame.netRole != NetRole::Host) return false;
    hostingFromTitle = false;
    abandonNetworkGame("nobody joined; the game is no longer hosted.");
    setNetRole(NetRole::None);
    setOneViewOnly(false);
    returnToTitle();
    return true;
}

bool runNetGame(int from, int now)
{
    lookForGames();
    if (joiningHost()) {
        // Joining from the title screen: the title stays until the host has let this game in.
        std::string fault;
        if (!joinNetworkGame(fault)) {
            if (!fault.empty()) titleStartFails(fault);
            return false;
        }
        setOneViewOnly(true, RIGHT_PLAYER);
        playNetworkGame(networkGoal());
    }
    std::string ended;
    const bool played = runNetwork(from, now, ended);
    // The host's player came: the words that it waits go.
    if (!played && !waitingHost().empty()) setWaitingHost({}, false);
    if (!ended.empty()) {
        // A game joined from the title screen has ended: the title screen comes back, says why
        // and stays, both windows on the screen again.
        backToTitle();
        setTitleMessage(sentence(ended));
        return played;
    }
    joinedMatchEnds(now);
    return played;
}

void netGameAfterTick(const GameEvents& events)
{
    // A hosted match was won and its winner shown: the title screen is back, and the game over
    // the network ends, its player told so.
    if (thisGame.netRole == NetRole::Host && screen() == Screen::Title) {
        endNetworkMatch();
        backToTitle();
    }
    networkAfterTick(events);
    networkSends();
}
