#pragma once

// Where a process's resident memory lies, read from /proc/self:
//   <step>_rss_kb N                 resident memory (smaps_rollup's Rss)
//   <step>_anon_kb N                of which anonymous (heap, stacks, arenas)
//   <step>_private_dirty_kb N       of which written by this process alone
//   rss_kb <step> <group> N         resident memory per mapping group
// A group is a library or file by name without its version suffix
// ("libQt6Gui.so"), "[heap]", "[stack]", or "[anon]" for nameless mappings
// (thread stacks, malloc arenas, the GPU-less backing store). Per group only
// those that changed since the previous report are printed, so each step shows
// what it added; the last step (full) prints every group.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

class MemoryMap
{
public:
    void report(const char *step, bool full = false)
    {
        const Rollup rollup = readRollup();
        std::printf("%s_rss_kb %lld\n%s_anon_kb %lld\n%s_private_dirty_kb %lld\n", step, rollup.rss, step,
            rollup.anonymous, step, rollup.privateDirty);
        const std::map<std::string, long long> groups = readGroups();
        std::vector<std::pair<std::string, long long>> shown;
        for (const auto &[name, kb] : groups) {
            const auto before = m_previous.find(name);
            const long long was = before == m_previous.end() ? 0 : before->second;
            if (full || kb != was)
                shown.emplace_back(name, full ? kb : kb - was);
        }
        std::sort(
            shown.begin(), shown.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
        for (const auto &[name, kb] : shown)
            std::printf("rss_kb %s %s %s%lld\n", step, name.c_str(), full || kb < 0 ? "" : "+", kb);
        std::fflush(stdout);
        m_previous = groups;
    }

private:
    struct Rollup
    {
        long long rss = 0;
        long long anonymous = 0;
        long long privateDirty = 0;
    };

    // Read with a stack buffer and stdio, not Qt's containers: the probe
    // should not grow the heap it measures.
    static Rollup readRollup()
    {
        Rollup rollup;
        FILE *file = std::fopen("/proc/self/smaps_rollup", "r");
        if (!file)
            return rollup;
        char line[512];
        while (std::fgets(line, sizeof line, file)) {
            std::sscanf(line, "Rss: %lld", &rollup.rss);
            std::sscanf(line, "Anonymous: %lld", &rollup.anonymous);
            std::sscanf(line, "Private_Dirty: %lld", &rollup.privateDirty);
        }
        std::fclose(file);
        return rollup;
    }

    // "/usr/lib/x86_64-linux-gnu/libQt6Gui.so.6.4.2" -> "libQt6Gui.so".
    static std::string groupOf(const char *path)
    {
        if (!*path)
            return "[anon]";
        if (*path == '[')
            return std::strncmp(path, "[stack", 6) == 0 ? "[stack]" : path;
        const char *slash = std::strrchr(path, '/');
        std::string name = slash ? slash + 1 : path;
        const std::size_t so = name.find(".so");
        if (so != std::string::npos && so > 0)
            name.resize(so + 3);
        return name;
    }

    static std::map<std::string, long long> readGroups()
    {
        std::map<std::string, long long> groups;
        FILE *file = std::fopen("/proc/self/smaps", "r");
        if (!file)
            return groups;
        char line[4096];
        std::string current;
        while (std::fgets(line, sizeof line, file)) {
            line[std::strcspn(line, "\n")] = '\0';
            unsigned long long start = 0, end = 0;
            int pathAt = 0;
            long long kb = 0;
            // "start-end perms offset dev inode   path"
            if (std::sscanf(line, "%llx-%llx %*s %*s %*s %*s %n", &start, &end, &pathAt) == 2 && pathAt > 0)
                current = groupOf(line + pathAt);
            else if (std::sscanf(line, "Rss: %lld", &kb) == 1)
                groups[current] += kb;
        }
        std::fclose(file);
        for (auto it = groups.begin(); it != groups.end();)
            it = it->second == 0 ? groups.erase(it) : std::next(it);
        return groups;
    }

    std::map<std::string, long long> m_previous;
};
