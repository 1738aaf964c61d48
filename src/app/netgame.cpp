// netgame: the title screen's games over the network and one view per machine.
#include "app/netgame.h"

#include <cctype>
#include <string>

#include "app/windows.h"
#include "base/options.h"
#include "draw/view.h"
#include "net/session.h"
#include "ui/screens.h"

namespace {

// The game hosted now was chosen on the title screen: Escape while it waits goes back there.
bool hostingFromTitle = false;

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
    const std::string fault = beginNetworkGame();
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

}  // namespace

void startNetGame()
{
    setNetScreens(playOn);
    if (thisGame.netRole == NetRole::None)
        setNetworkStarter(startFromTitle);
    else
        startNetworkPlay();
    if (thisGame.netRole == NetRole::Host) setWaitingHost(waitingAddresses(), false);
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
    if (joiningHost()) {
        // Joining from the title screen: the title stays until the host has let this game in.
        std::string fault;
        if (!joinNetworkGame(fault)) {
            if (!fault.empty()) titleStartFails(fault);
            return false;
        }
        setOneViewOnly(true, RIGHT_PLAYER);
        playNetworkGame();
    }
    std::string ended;
    const bool played = runNetwork(from, now, ended);
    // The host's player came: the words that it waits go.
    if (!played && !waitingHost().empty()) setWaitingHost({}, false);
    if (!ended.empty()) {
        // A game joined from the title screen has ended: the title screen comes back, says why
        // and stays, both windows on the screen again.
        setNetRole(NetRole::None);
        setOneViewOnly(false);
        returnToTitle();
        setTitleMessage(sentence(ended));
    }
    return played;
}

void netGameAfterTick()
{
    networkAfterTick();
    networkSends();
}
