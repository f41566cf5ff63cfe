// The runtime's full collection: objects free themselves as their last
// reference goes, but the C library keeps the freed heap for later
// allocations instead of giving it back. A scene switch frees a whole
// scene (and the pictures of the atlases it no longer needs), so that is
// when the freed pages are handed back to the system.
//
// Handing them back takes a few milliseconds on a large heap, so a
// collection asked for is made at the start of the next frame, not in the
// frame that switches scenes (which has the new scene's first drawing to
// do); the collections asked for within one frame are made once.
//
// Depends on: the C library's allocator. Does not: free anything that is
// still referenced.
#pragma once

namespace runtime {

// Asks for the heap's free pages to be given back to the system.
void collectGarbage();
// Gives them back when a collection was asked for since the last one
// (the application calls it at the start of each frame).
void collectDueGarbage();
// Lets the threads share two heaps instead of one each: the software GL
// driver starts a rasterising thread per core, and each heap of its own
// keeps the pages it freed. Called before the driver starts.
void keepFewHeapArenas();

}  // namespace runtime
