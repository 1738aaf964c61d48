#include "base/cue.h"

#include <utility>

namespace {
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
