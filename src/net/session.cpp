// session: opening, running and ending a game over the network.
#include "net/session.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "base/options.h"
#include "game/round.h"
#include "net/host.h"
#include "net/join.h"
#include "net/link.h"

namespace {

// The joining game was chosen on the title screen (not the command line's --join): when it ends
// it goes back to the title screen instead of quitting. Set by a press on the title (GLUT's
// keyboard or idle callback) and read in the idle callback; neither carries a pointer of ours.
bool joinedFromTitle = false;
// The host's goal for the match it opens. Set and read the same way.
int hostGoal = 0;
// The joining side heard that the match is over. Kept between passes of GLUT's idle callback,
// which carries no pointer of ours.
bool matchOver = false;

void sayScore()
{
    char line[80];
    std::snprintf(line, sizeof line, "the score was %d:%d (left:right).", world().lScore, world().rScore);
    netSay(line);
}

[[noreturn]] void quitWith(int status, const char* line)
{
    netSay(line);
    if (joinerShowsHostWorld()) {
        sayScore();
        // An item the host no longer has anywhere (a detonator set off) is held only here.
        joinerForgetsItems();
    }
    sayStats();
    dropLink();
    std::exit(status);
}

// At the end of the process: the host says the score of the game it ran, and the link closes.
void closeNetwork()
{
    if (!netLink()) return;
    if (thisGame.netRole == NetRole::Host && hostStarted()) sayScore();
    if (thisGame.netRole == NetRole::Join && joinerShowsHostWorld()) {
        sayScore();
        joinerQuits();
    }
    closeLink();
}

// Why a joining game ended, and the status it ends with when the command line started it.
struct Ending {
    int status;
    std::string words;
};

Ending endingOf(JoinEnd end)
{
    const std::string where = joinerAddress();
    switch (end) {
    case JoinEnd::HostQuit:
        return {0, "the host has left the game."};
    case JoinEnd::LetGo:
        return {NET_LOST_STATUS, "the host at " + where +
                                     " heard nothing from this game for 3 seconds and let it go."};
    case JoinEnd::MatchOver:
        return {0, "the match is over."};
    case JoinEnd::HostSilent:
    case JoinEnd::Playing:
        break;
    }
    return {NET_LOST_STATUS, "the host at " + where + " stopped answering: nothing came from it for 3 seconds."};
}

// Opens the network library and the host's port or the joining side's link; returns why it
// cannot, or nothing.
std::string openNetwork()
{
    std::string fault = openNetworkLibrary(closeNetwork);
    if (fault.empty()) fault = thisGame.netRole == NetRole::Host ? hostOpens(hostGoal) : joinerBegins();
    matchOver = false;
    return fault;
}

}  // namespace

void setNetScreens(bool (*playOn)())
{
    setHostScreens(playOn);
}

bool networkTakesPress(int player, Action action)
{
    switch (thisGame.netRole) {
    case NetRole::Host: return hostTakesPress(player, action);
    case NetRole::Join: return joinerTakesPress(player, action);
    case NetRole::None: return false;
    }
    return false;
}

void startNetwork()
{
    if (thisGame.netRole == NetRole::None) return;
    std::string fault = openNetwork();
    if (fault.empty() && thisGame.netRole == NetRole::Join) joinerAwaits(fault, true);
    if (!fault.empty()) quitWith(1, fault.c_str());
}

void startNetworkPlay()
{
    if (thisGame.netRole == NetRole::Host) {
        hostPlays();
    } else if (thisGame.netRole == NetRole::Join) {
        const std::string fault = joinerPlays();
        if (!fault.empty()) quitWith(1, fault.c_str());
    }
}

std::string beginNetworkGame(int goal)
{
    hostGoal = goal;
    const std::string fault = openNetwork();
    if (fault.empty() && thisGame.netRole == NetRole::Host) hostPlays();
    joinedFromTitle = thisGame.netRole == NetRole::Join;
    return fault;
}

bool joiningHost()
{
    return thisGame.netRole == NetRole::Join && !joinerShowsHostWorld();
}

bool joinNetworkGame(std::string& fault)
{
    if (joinerAwaits(fault, false) != Reach::Ready) return false;
    fault = joinerPlays();
    return fault.empty();
}

std::string networkAddress()
{
    return joinerAddress();
}

int networkGoal()
{
    switch (thisGame.netRole) {
    case NetRole::Host: return hostGoal;
    case NetRole::Join: return joinerGoal();
    case NetRole::None: break;
    }
    return 0;
}

bool networkMatchOver()
{
    return matchOver;
}

void endNetworkMatch()
{
    if (thisGame.netRole == NetRole::Host) {
        hostEndsMatch();
        netSay("the match is over.");
        sayScore();
        sayStats();
        dropLink();
        forgetHost();
        hostGoal = 0;
        return;
    }
    if (thisGame.netRole != NetRole::Join) return;
    joinerEndsMatch();
    if (!joinedFromTitle) quitWith(0, "the match is over.");
    netSay("the match is over.");
    sayScore();
    joinerForgetsItems();
    dropLink();
    forgetJoiner();
    joinedFromTitle = false;
    matchOver = false;
}

void abandonNetworkGame(const std::string& fault)
{
    netSay(fault.c_str());
    dropLink();
    forgetJoiner();
    forgetHost();
}

TickCommands networkCommands(const TickCommands& local)
{
    TickCommands commands = local;
    if (thisGame.netRole == NetRole::Host)
        if (const std::optional<PlayerCommand> joined = hostPlayerCommand())
            commands[RIGHT_PLAYER] = *joined;
    return commands;
}

bool runNetwork(int from, int now, std::string& ended)
{
    switch (thisGame.netRole) {
    case NetRole::None: return false;
    case NetRole::Host:
        hostPumps();
        return !hostStarted();
    case NetRole::Join: {
        if (!joinerShowsHostWorld()) return false;
        // The match is over: its winner stands on the screen until endNetworkMatch.
        if (matchOver) return true;
        const JoinEnd end = joinerPumps(from, now);
        if (end == JoinEnd::Playing) return true;
        if (end == JoinEnd::MatchOver) {
            matchOver = true;
            return true;
        }
        const Ending ending = endingOf(end);
        if (!joinedFromTitle) quitWith(ending.status, ending.words.c_str());
        // Back to the title screen, which says why.
        netSay(ending.words.c_str());
        sayScore();
        joinerForgetsItems();
        dropLink();
        forgetJoiner();
        joinedFromTitle = false;
        ended = ending.words;
        return true;
    }
    }
    return false;
}

void networkAfterTick(const GameEvents& events)
{
    if (thisGame.netRole != NetRole::Host) return;
    hostCountsCameraResets();
    hostHearsCues(events.cues);
}

void networkSends()
{
    if (thisGame.netRole == NetRole::Host) hostSends();
}

std::string networkStatus()
{
    return hostStatus();
}

std::vector<std::string> waitingAddresses()
{
    if (thisGame.netRole != NetRole::Host) return {};
    return hostWaitingAddresses();
}
