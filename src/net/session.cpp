// session: opening, running and ending a game over the network.
#include "net/session.h"

#include <cstdio>
#include <cstdlib>

#include "base/options.h"
#include "game/round.h"
#include "net/host.h"
#include "net/join.h"
#include "net/link.h"

namespace {

void sayScore()
{
    char line[80];
    std::snprintf(line, sizeof line, "the score was %d:%d (left:right).", lScore, rScore);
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
    closeLink();
}

// Opens the network library and the host's port or the joining side's link; returns why it
// cannot, or nothing.
std::string openNetwork()
{
    std::string fault = openNetworkLibrary(closeNetwork);
    if (fault.empty()) fault = thisGame.netRole == NetRole::Host ? hostOpens() : joinerBegins();
    return fault;
}

}  // namespace

void setNetScreens(bool (*playOn)(), bool (*screensTakePress)(int player, Action action))
{
    setHostScreens(playOn, screensTakePress);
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
    if (thisGame.netRole == NetRole::Host)
        hostPlays();
    else if (thisGame.netRole == NetRole::Join)
        joinerPlays();
}

std::string beginNetworkGame()
{
    const std::string fault = openNetwork();
    if (fault.empty() && thisGame.netRole == NetRole::Host) hostPlays();
    return fault;
}

bool joiningHost()
{
    return thisGame.netRole == NetRole::Join && !joinerShowsHostWorld();
}

bool joinNetworkGame(std::string& fault)
{
    if (joinerAwaits(fault, false) != Reach::Ready) return false;
    joinerPlays();
    return true;
}

std::string networkAddress()
{
    return joinerAddress();
}

void abandonNetworkGame(const std::string& fault)
{
    netSay(fault.c_str());
    dropLink();
    forgetJoiner();
    forgetHost();
}

bool runNetwork(int, int)
{
    switch (thisGame.netRole) {
    case NetRole::None: return false;
    case NetRole::Host:
        hostPumps();
        return !hostStarted();
    case NetRole::Join:
        if (!joinerShowsHostWorld()) return false;
        if (!joinerPumps()) quitWith(0, "the host has left the game.");
        return true;
    }
    return false;
}

void networkAfterTick()
{
    if (thisGame.netRole == NetRole::Host) hostCountsCameraResets();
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
