// The facts the about box shows about the computer: the row labels of its system information
// table and the texts of their values.
#pragma once

#include <array>
#include <string>

namespace vx {

class SystemInfo;
class MemoryStatus;

inline constexpr int kAboutSystemRows = 8;

// Column 1 of the table, rows 1 to 8 (element 0 is row 1).
extern const std::array<const char*, kAboutSystemRows> kAboutSystemLabels;

// A byte count in units of 1000 bytes followed by " KB": the count / 1000 + 0.5 rounded to the
// nearest whole number, a tie going to the even one (so a count that is not a multiple of
// 1000 is rounded up).
std::string KilobytesText(double bytes);

// available / total as a whole per cent followed by "%"; the empty text when total is not
// above 0.
std::string AvailablePercentText(double available, double total);

// Column 2 of the table, rows 1 to 8: system, processor, total and available physical memory,
// available physical and address-space shares, screen resolution, user and computer names.
std::array<std::string, kAboutSystemRows> AboutSystemValues(const SystemInfo& system,
                                                            const MemoryStatus& memory,
                                                            int screenWidth, int screenHeight);

} // namespace vx
