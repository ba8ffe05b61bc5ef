/*
 * Turns system and memory readings into the display texts of a two-column table. Labels and values
 * are separate arrays joined only by their index. A row moved or added in one must therefore be
 * moved or added in the other.
 */
#include "frame/core/AboutFacts.h"

#include "frame/core/SystemInfo.h"

#include <cmath>

namespace vx {

const std::array<const char*, kAboutSystemRows> kAboutSystemLabels = {
    " Operating System",          " Processor Class",    " Total Physical Memory",
    " Available Physical Memory", " Memory Utilization", " Swap File Utilization",
    " Screen Resolution",         " Logged On As",
};

// 2000 bytes give 2.5 and so "2 KB", 3000 give 3.5 and so "4 KB", 2001 give 2.501 and so "3 KB".
std::string KilobytesText(double bytes) {
    // nearbyint rounds in the default mode: to nearest, ties to even.
    const double kb = std::nearbyint(bytes / 1000.0 + 0.5);
    return std::to_string(static_cast<long long>(kb)) + " KB";
}

std::string AvailablePercentText(double available, double total) {
    // Written as a negation so that a NaN total also ends here, before the division.
    if (!(total > 0)) {
        return {};
    }
    // A whole number, halves rounded away from zero.
    return std::to_string(std::llround(available / total * 100.0)) + "%";
}

std::array<std::string, kAboutSystemRows> AboutSystemValues(const SystemInfo& system,
                                                            const MemoryStatus& memory,
                                                            int screenWidth, int screenHeight) {
    std::array<std::string, kAboutSystemRows> v;
    v[0] = system.OSVersion();
    v[1] = system.ProcessorDescription();
    // Each reading is taken once, so the KB rows and the percentage in v[4] come from the same
    // figures.
    const double total = memory.TotalPhysical();
    const double available = memory.AvailablePhysical();
    v[2] = KilobytesText(total);
    v[3] = KilobytesText(available);
    v[4] = AvailablePercentText(available, total);
    v[5] = AvailablePercentText(memory.AvailableVirtual(), memory.TotalVirtual());
    v[6] = std::to_string(screenWidth) + " X " + std::to_string(screenHeight);
    v[7] = system.UserName(0) + " on " + system.ComputerName(0);
    return v;
}

} // namespace vx
