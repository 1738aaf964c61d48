// heap: the process's allocator policy. The GL driver's large buffers are taken from the heap and
// reused while a round is played; the pages left free are handed back when the next begins.
#pragma once

// Blocks up to this size are taken from the heap, and free memory at its top is kept up to
// twice this, so that buffers freed while drawing are reused without new pages.
constexpr int DRIVER_BUFFER_LIMIT = 32 << 20;
// Sets the C library's allocator so (only with the GNU C library; createWorld calls it).
void keepDriverBuffers();

// Hands the heap's free pages back to the system, on a thread of its own.
void releaseFreedMemory();
