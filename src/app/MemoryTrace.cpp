/*
 * Sums the kernel's per-mapping memory listing by kind and writes the sums as rows of text.
 * SampleMemory does the reading and keeps nothing between calls. MemoryTrace owns the output file
 * and the game time of the next row; while its file handle is null, Frame returns at once.
 */
#include "app/MemoryTrace.h"

#include <cstdlib>
#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif

MemorySample SampleMemory() {
    MemorySample s;
#ifdef __linux__
    std::FILE* f = std::fopen("/proc/self/smaps", "r");
    if (!f) return s;
    enum class Kind { Driver, Lib, Heap, Anon, Stack, Other } kind = Kind::Other;
    char line[1024];
    while (std::fgets(line, sizeof line, f)) {
        unsigned long lo = 0, hi = 0;
        char perms[8] = {};
        unsigned long offset = 0, inode = 0;
        char dev[16] = {};
        int used = 0;
        // Only a mapping's header line fills all six fields; the attribute lines below it fail
        // here and go on to the Rss test. %n is not counted in the result and gives the offset of
        // the mapping's name.
        if (std::sscanf(line, "%lx-%lx %7s %lx %15s %lu %n", &lo, &hi, perms, &offset, dev, &inode, &used) >= 6) {
            const char* name = line + used;
            while (*name == ' ') ++name;
            // An unnamed mapping ends up at the terminating zero, because the blank before %n also
            // skips the newline. Driver names are tested before the general ".so" case, which
            // would otherwise take them.
            if (*name == '\n' || *name == 0) kind = Kind::Anon;
            else if (std::strncmp(name, "[heap]", 6) == 0) kind = Kind::Heap;
            else if (std::strncmp(name, "[stack", 6) == 0) kind = Kind::Stack;
            else if (std::strstr(name, "libLLVM") || std::strstr(name, "_dri.so") || std::strstr(name, "gallium"))
                kind = Kind::Driver;
            else if (name[0] == '/' && (std::strstr(name, ".so") || std::strstr(name, "/zanthor"))) kind = Kind::Lib;
            else kind = Kind::Other;
            continue;
        }
        long kb = 0;
        // The kind still holds the last header's value, so this figure is added to the mapping it
        // belongs to.
        if (std::sscanf(line, "Rss: %ld kB", &kb) != 1) continue;
        s.totalKb += kb;
        switch (kind) {
        case Kind::Driver: s.driverCodeKb += kb; break;
        case Kind::Lib: s.libsKb += kb; break;
        case Kind::Heap: s.heapKb += kb; break;
        case Kind::Anon: s.anonKb += kb; break;
        case Kind::Stack: s.stackKb += kb; break;
        case Kind::Other: s.otherKb += kb; break;
        }
    }
    std::fclose(f);
#endif
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 m = mallinfo2();
    // Blocks mapped on their own (hblkhd) lie outside the arenas, so both figures add them.
    s.mallocInUseKb = static_cast<long>((m.uordblks + m.hblkhd) / 1024);
    s.mallocHeldKb = static_cast<long>((m.arena + m.hblkhd) / 1024);
#endif
    return s;
}

MemoryTrace::MemoryTrace() {
    const char* path = std::getenv("ZANTHOR_MEMORY_TRACE");
    if (!path || !*path) return;
    out_ = std::fopen(path, "w");
    if (!out_) return;
    // A zero, negative or non-numeric value keeps the default interval.
    if (const char* e = std::getenv("ZANTHOR_MEMORY_TRACE_EVERY"); e && std::atof(e) > 0) every_ = std::atof(e);
    std::fputs("game_s wall_s total_kb driver_code_kb libs_kb heap_kb anon_kb stack_kb other_kb malloc_in_use_kb "
               "malloc_held_kb\n",
               out_);
}

MemoryTrace::~MemoryTrace() {
    if (out_) std::fclose(out_);
}

void MemoryTrace::Frame(double gameSeconds, double wallSeconds) {
    if (!out_ || gameSeconds < next_) return;
    // Counted from this frame, not from the missed due time: with 30 s, a row at 31.5 puts the
    // next at 61.5, so a long frame causes no burst of rows.
    next_ = gameSeconds + every_;
    const MemorySample s = SampleMemory();
    std::fprintf(out_, "%.0f %.1f %ld %ld %ld %ld %ld %ld %ld %ld %ld\n", gameSeconds, wallSeconds, s.totalKb, s.driverCodeKb,
                 s.libsKb, s.heapKb, s.anonKb, s.stackKb, s.otherKb, s.mallocInUseKb, s.mallocHeldKb);
    // Flushed per row so that the rows written so far survive a crash.
    std::fflush(out_);
}
