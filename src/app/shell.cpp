#include "app/shell.h"

#include <GL/glut.h>
#include <GL/freeglut_ext.h>

#include <cstdlib>
#include <string>

#include "game/bomb.h"
#include "base/clock.h"
#include "base/keptsettings.h"
#include "input/controls.h"
#include "draw/floorimage.h"
#include "input/gamepad.h"
#include "draw/glutil.h"
#include "input/input.h"
#include "input/keymap.h"
#include "net/session.h"
#include "base/options.h"
#include "app/netgame.h"
#include "app/display.h"
#include "app/windows.h"
#include "audio/sound.h"
#include "game/sight.h"
#include "game/tick.h"
#include "ui/screens.h"
#include "draw/view.h"
#include "app/warmup.h"
#include "game/round.h"

static_assert(SPECIAL_LEFT == GLUT_KEY_LEFT && SPECIAL_UP == GLUT_KEY_UP &&
                  SPECIAL_RIGHT == GLUT_KEY_RIGHT && SPECIAL_DOWN == GLUT_KEY_DOWN &&
                  SPECIAL_F11 == GLUT_KEY_F11,
              "the table of player actions knows GLUT's codes of the arrows and F11");
static_assert(SPECIAL_F1 == GLUT_KEY_F1 && SPECIAL_F12 == GLUT_KEY_F12 &&
                  SPECIAL_PAGE_UP == GLUT_KEY_PAGE_UP && SPECIAL_INSERT == GLUT_KEY_INSERT &&
                  SPECIAL_SHIFT_L == GLUT_KEY_SHIFT_L && SPECIAL_CTRL_R == GLUT_KEY_CTRL_R &&
                  SPECIAL_SUPER_R == GLUT_KEY_SUPER_R,
              "the table of player actions knows GLUT's special key codes");

namespace {

// With no display at all (over ssh, in a package check, in a container), a command line that
// asks for the usage text still gets it, and its status 0, before GLUT gives up for want of one.
void answerUsageWithoutDisplay(int argc, char** argv)
{
    Game scratch;
    if (scanOptions(argc, argv, scratch) == OptionsResult::Usage && !displayAnswers(argc, argv))
        setOptions(argc, argv);  // prints the usage text and ends the game
}

const GLfloat lightPos[4] = {5.0f, 5.0f, 10.0f, 1.0f};
const GLfloat infLightPos[4] = {5.0f, 5.0f, 10.0f, 0.0f};
const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// How long Escape waits for the quit jingle before the game ends anyway.
constexpr int QUIT_SOUND_MILLIS = 3000;

void redisplayBoth()
{
    for (Player player : {LEFT_PLAYER, RIGHT_PLAYER}) {
        if (windowShown(player)) {
            glutSetWindow(player == LEFT_PLAYER ? leftWindow : rightWindow);
            glutPostRedisplay();
        }
    }
}

// With Ctrl held (Right Ctrl is a detonator key), a letter arrives as its control character:
// it is still the letter's key, for the press and for the release.
unsigned char withoutCtrl(unsigned char character)
{
    if (character >= 1 && character <= 26 && (glutGetModifiers() & GLUT_ACTIVE_CTRL))
        return static_cast<unsigned char>('a' + character - 1);
    return character;
}

int openWindow(int x, void (*display)(), void (*reshapeWindow)(int, int))
{
    glutInitWindowPosition(x, 0);
    glutInitWindowSize(400, 300);
    const int window = glutCreateWindow("Kablor");
    glutDisplayFunc(display);
    glutReshapeFunc(reshapeWindow);
    glutKeyboardFunc(key);
    glutSpecialFunc(special);
    glutKeyboardUpFunc(upKey);
    glutSpecialUpFunc(specialUp);
    return window;
}

// The window's title says what the network side has to say (the host waiting for its player).
void showNetworkStatus()
{
    static std::string shown;
    const std::string now = networkStatus();
    if (now == shown) return;
    shown = now;
    const int window = leftWindow ? leftWindow : rightWindow;
    if (!window) return;
    const int current = glutGetWindow();
    glutSetWindow(window);
    glutSetWindowTitle(("Kablor" + now).c_str());
    if (current) glutSetWindow(current);
}

// Every press of the table of player actions: the network side's first (the other machine's
// bomb, a joining game's use key and pause), then the screens' (the title's cursors, pause and
// winner); what neither takes steers the bombs.
bool takePressInOrder(int player, Action action)
{
    return networkTakesPress(player, action) || takePress(player, action);
}

}  // namespace

void wireGame()
{
    setPressTaker(takePressInOrder);
    setFullScreenSwitch(toggleSplitScreen);
}

int kablorMain(int argc, char** argv)
{
    wireGame();
    answerUsageWithoutDisplay(argc, argv);
    glutInit(&argc, argv);
    setGameClock([] { return glutGet(GLUT_ELAPSED_TIME); });
#ifdef KABLOR_SANITIZE
    // GLUT has loaded the GL driver to look at the display. Held from here on, the driver stays
    // mapped on every way out, the early ones too (the usage text, a refused value, a failed
    // start over the network), so that the leak check names it wherever it allocated.
    keepDriverLoaded();
#endif
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    setOptions(argc, argv);
    // The choices kept from the last run; the command line's volume wins over the kept one.
    const KeptSettings kept = loadSettings();
    if (!thisGame.volumeGiven && kept.volume >= 0) setVolume(kept.volume);
    setSoundVolume(thisGame.volume);
    keepChoices(kept);
    startSound();
    startGamepads();
    startNetwork();
    // A joining game has the right player's window alone, where the left one would be.
    const bool joining = thisGame.netRole == NetRole::Join;
    if (!joining) {
        leftWindow = openWindow(0, leftDraw, leftReshape);
#ifdef KABLOR_SANITIZE
        keepDriverLoaded();
#endif
        init();
    }
    // A host shows its own player's view alone; the other player's view takes its steps in the
    // game (game/sight.h) and needs no window.
    if (thisGame.netRole != NetRole::Host) {
        rightWindow = openWindow(joining ? 0 : 410, rightDraw, rightReshape);
#ifdef KABLOR_SANITIZE
        if (joining) keepDriverLoaded();
#endif
        init();
    }
    if (joining)
        startKeymap({rightWindow});
    else if (!rightWindow)
        startKeymap({leftWindow});
    else
        startKeymap({leftWindow, rightWindow});
    loadControls();
    warmUp(reshape);
    applySwapIntervals();
    setOneViewOnly(thisGame.netRole != NetRole::None, joining ? RIGHT_PLAYER : LEFT_PLAYER);
    if (thisGame.fullScreen) setSplitScreen(true);
    installScreenDrawing();
    startScreens(!thisGame.choosesGame);
    startNetGame();
    glutIdleFunc(idle);
    glutMainLoop();
    return 0;
}

void init()
{
    static int called = 0;
    static int patternSize = 0;

    glLightfv(GL_LIGHT0, GL_POSITION, lightPos);
    glLightfv(GL_LIGHT1, GL_POSITION, infLightPos);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT1, GL_SPECULAR, white);
    enableDrawingState();
    if (!called) {
        createWorld();
        patternSize = makeFloorImage(textureSideAccepted);
        called = 1;
    }
    uploadFloorTexture(patternSize);
}

void enableDrawingState()
{
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_NORMALIZE);
    glDepthFunc(GL_LESS);
}

void reshape(int width, int height)
{
    setViewport({0, 0, width, height});
}

void leftReshape(int width, int height)
{
    glutSetWindow(leftWindow);
    reshape(width, height);
}

void rightReshape(int width, int height)
{
    glutSetWindow(rightWindow);
    reshape(width, height);
}

void idle()
{
    static int lastTime = 0;
    const int now = gameClock();
    reapPlayers();
    watchKeymap();
    pumpGamepads();
    GameEvents events;
    if (!runNetGame(lastTime, now)) {
        const TickCommands keys{takeCommand(LEFT_PLAYER), takeCommand(RIGHT_PLAYER)};
        events = runScreens(lastTime, now, networkCommands(keys));
    } else {
        // A world shown from elsewhere, or a host waiting for its player: the views step alone,
        // and the blasts shown are this pass's events.
        if (screen() != Screen::Title) stepViews(now);
        events = takeEvents();
    }
    // What the game did, heard: its cues played, the pads of blown-up bombs rumbling, and a
    // host's cues sent on (netGameAfterTick).
    for (const char* cue : events.cues) playAIFFFile(cue);
    rumbleAtBlasts(events.blasts);
    redisplayBoth();
    netGameAfterTick(events);
    showNetworkStatus();
    saveChangedChoices();
    lastTime = now;
}

void key(unsigned char character, int, int)
{
    if (character == 27) {
        // A game hosted from the title that nobody joined goes back to the title; paused, the
        // first Escape asks again.
        if (netGameTakesEscape() || !escapeQuits()) {
            redisplayBoth();
            return;
        }
        playQuitSound(QUIT_SOUND_MILLIS);
        std::exit(0);
    }
    watchKeymap();
    // An address being typed on the title screen takes the characters before the players' keys.
    if (!typeOnTitle(character)) pressInput(Device::Key, withoutCtrl(character));
    redisplayBoth();
}

void upKey(unsigned char character, int, int)
{
    watchKeymap();
    releaseInput(Device::Key, withoutCtrl(character));
    redisplayBoth();
}

void special(int keyCode, int, int)
{
    watchKeymap();
    if (pressInput(Device::SpecialKey, keyCode)) redisplayBoth();
}

void specialUp(int keyCode, int, int)
{
    watchKeymap();
    if (releaseInput(Device::SpecialKey, keyCode)) redisplayBoth();
}
