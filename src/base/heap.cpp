#include "base/heap.h"

#include <system_error>
#include <thread>
#ifdef __GLIBC__
#include <malloc.h>
#endif

void keepDriverBuffers()
{
#ifdef __GLIBC__
    // The GL driver cycles through vertex buffers of a megabyte and more while it draws. By
    // default the C library maps each such block afresh and unmaps it when freed, until a free
    // raises its threshold; either way the pages come back new, and on this kind of machine a
    // megabyte of new pages costs a frame some 5 ms. With the thresholds fixed, the blocks come
    // from the heap and freed ones are reused as they are; the new round hands free pages back.
    mallopt(M_MMAP_THRESHOLD, DRIVER_BUFFER_LIMIT);
    mallopt(M_TRIM_THRESHOLD, 2 * DRIVER_BUFFER_LIMIT);
#endif
}

// An explosion's draws make the GL driver allocate and free many large buffers; the pages they
// leave free stay resident, scattered among live blocks, and each round's scattering differs. The
// new round starts once the explosion has ended, so its free pages are handed back to the system
// then, and the game's memory stays flat however many rounds are played. Handing them back
// walks the whole heap (several milliseconds), so a thread of its own does it while the game
// goes on drawing the new maze.
void releaseFreedMemory()
{
#ifdef __GLIBC__
    try {
        std::thread([] { malloc_trim(0); }).detach();
    } catch (const std::system_error&) {
        malloc_trim(0);  // no thread to be had: the frame waits for it instead
    }
#endif
}

