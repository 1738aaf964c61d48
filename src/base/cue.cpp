#include "base/cue.h"

#include <utility>

namespace {
// Set at start-up (startSound) or by a test; GLUT's idle and keyboard callbacks play cues
// through them with no pointer of ours (the tick's cues, the quit jingle).
void (*cueOutput)(const char*) = nullptr;
std::function<void(const char*)> cueSink;
}  // namespace

void playAIFFFile(const char* fileName)
{
    if (cueTakenBySink(fileName)) return;
    if (cueOutput) cueOutput(fileName);
}

void setCueOutput(void (*output)(const char* fileName))
{
    cueOutput = output;
}

void setCueSink(std::function<void(const char*)> sink)
{
    cueSink = std::move(sink);
}

bool cueTakenBySink(const char* fileName)
{
    if (!cueSink) return false;
    cueSink(fileName);
    return true;
}
