#pragma once
// Where a frame's allocations are made: the call stack of every allocation on the recording thread, kept
// in a fixed ring so that recording allocates nothing itself. A measuring program asks for the stacks of
// one frame's allocations by their numbers in the thread's count (see AllocationCounter.h), and writes
// them as "module+offset" addresses, which addr2line turns into code lines.
#include <execinfo.h>
#include <link.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"

namespace bench {

inline constexpr int kAllocationStackDepth = 32;

struct AllocationSite {
    long sequence = 0;  // the allocation's number in its thread's count; 0 for none yet
    int depth = 0;
    std::array<void*, kAllocationStackDepth> frames{};
};

class AllocationSites {
  public:
    // Starts keeping the stacks of the calling thread's allocations.
    static void RecordOnThisThread() {
        // The first stack walk loads the unwinder, which allocates: done here, outside any frame.
        void* warm[kDepth];
        backtrace(warm, kDepth);
        recordingThread = true;
        allocationObserver = &Record;
    }

    // The thread's allocation count, remembered as the end of the span the next question is about.
    static long MarkCount() {
        markedCount = ThreadAllocations();
        return markedCount;
    }

    // The distinct stacks of the last `count` allocations before the mark, each with how often it came.
    static nlohmann::json BeforeMark(long count) {
        // The answer's own allocations would overwrite the stacks it is reading.
        answering = true;
        const std::vector<Module> modules = LoadedModules();
        std::map<std::string, int> stacks;
        for (long sequence = markedCount - count + 1; sequence <= markedCount; ++sequence) {
            const Site& site = ring[sequence % kCapacity];
            ++stacks[site.sequence == sequence ? Describe(site, modules) : std::string("(overwritten)")];
        }
        nlohmann::json sites = nlohmann::json::array();
        for (const auto& [stack, times] : stacks)
            sites.push_back({{"count", times}, {"stack", stack}});
        answering = false;
        return sites;
    }

  private:
    static constexpr int kDepth = kAllocationStackDepth;
    static constexpr long kCapacity = 1 << 16;
    using Site = AllocationSite;

    static void Record(long sequence) {
        if (!recordingThread || answering) return;
        Site& site = ring[sequence % kCapacity];
        site.sequence = sequence;
        site.depth = 0;
        // The unwinder may allocate while it reads a stack: that allocation keeps no stack of its own.
        if (reading) return;
        reading = true;
        site.depth = backtrace(site.frames.data(), kDepth);
        reading = false;
    }

    // Where each loaded module's code and data lie, found without symbol lookups (which scan a library's
    // whole symbol table for every address).
    struct Module {
        uintptr_t start, end, base;
        std::string file;
    };

    static std::vector<Module> LoadedModules() {
        std::vector<Module> modules;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* out) {
                auto& list = *static_cast<std::vector<Module>*>(out);
                const std::string file = info->dlpi_name && *info->dlpi_name
                                             ? info->dlpi_name
                                             : std::filesystem::read_symlink("/proc/self/exe").string();
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                    if (segment.p_type != PT_LOAD) continue;
                    const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
                    list.push_back({start, start + segment.p_memsz, info->dlpi_addr, file});
                }
                return 0;
            },
            &modules);
        return modules;
    }

    // The stack from the allocator outwards, each return address as its module and offset in it.
    static std::string Describe(const Site& site, const std::vector<Module>& modules) {
        if (site.depth == 0) return "(made while a stack was read)";
        std::string text;
        for (int i = 0; i < site.depth; ++i) {
            const auto address = reinterpret_cast<uintptr_t>(site.frames[i]);
            const auto module = std::ranges::find_if(
                modules, [address](const Module& m) { return address >= m.start && address < m.end; });
            char line[64];
            std::snprintf(
                line, sizeof line, "+0x%lx ",
                static_cast<unsigned long>(module != modules.end() ? address - module->base : address));
            text += (module != modules.end() ? module->file : std::string("?")) + line;
        }
        return text;
    }

    static inline thread_local bool recordingThread = false;
    static inline thread_local bool reading = false;
    static inline thread_local bool answering = false;
    static inline long markedCount = 0;
    static inline std::array<Site, kCapacity> ring{};
};

}  // namespace bench
