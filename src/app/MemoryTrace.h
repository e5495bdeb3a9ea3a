// A memory trace for long sessions: every so many frames, one line of what the process
// holds resident by kind (read from /proc/self/smaps) beside the heap's in-use figure, so a
// climb over minutes can be told apart (our heap, the GL driver's code or its compiled
// shaders, other libraries). Asked for with ZANTHOR_MEMORY_TRACE=FILE; costs nothing
// otherwise. Linux only; elsewhere the lines carry zeros.
#pragma once
#include <cstdio>
#include <string>

struct MemorySample {
    long driverCodeKb = 0; // file-backed pages of the GL driver (LLVM, the gallium driver)
    long libsKb = 0;       // file-backed pages of every other shared library and the program
    long heapKb = 0;       // the main heap ([heap])
    long anonKb = 0;       // anonymous mappings: other malloc arenas, big blocks, JIT code
    long stackKb = 0;
    long otherKb = 0; // shared memory with the display, fonts and other files, device maps
    long totalKb = 0;
    long mallocInUseKb = 0; // what malloc has handed out and not had back, every arena
    long mallocHeldKb = 0;  // what malloc holds from the system, every arena and big block
};

// Reads the current process; heavy (a few ms): for traces, not frames.
MemorySample SampleMemory();

class MemoryTrace {
public:
    // Opens the file named by ZANTHOR_MEMORY_TRACE, if set, and writes the header.
    MemoryTrace();
    ~MemoryTrace();
    MemoryTrace(const MemoryTrace&) = delete;
    MemoryTrace& operator=(const MemoryTrace&) = delete;
    bool on() const { return out_ != nullptr; }
    // Once a frame with the game's seconds and the wall's; writes every `every` game seconds.
    void Frame(double gameSeconds, double wallSeconds);

private:
    std::FILE* out_ = nullptr;
    double every_ = 30.0, next_ = 0.0;
};
