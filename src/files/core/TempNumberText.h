// TEMPORARY stand-ins until the shared number text helpers land; never merged.
#pragma once
#include "engine/AnalysisState.h"
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
namespace vx::tempnum {
// The mask is not read as a full pattern: only the count of characters after its first point,
// which sets the decimals, and the presence of a comma, which turns grouping on, matter. With
// comma and point as separators, 1234.5 under "#,##0.00" gives "1,234.50".
inline std::string FormatNumber(double v, std::string_view mask) {
    const auto dot = mask.find('.');
    const int dec = dot == std::string_view::npos ? 0 : int(mask.size() - dot - 1);
    const bool group = mask.find(',') != std::string_view::npos;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", dec, std::fabs(v));
    std::string t(buf);
    std::string ip = t.substr(0, t.find('.'));
    std::string fp = t.find('.') == std::string::npos ? "" : t.substr(t.find('.') + 1);
    std::string out;
    for (size_t i = 0; i < ip.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: 1234567 is split
        // before index 1 and index 4.
        if (group && i > 0 && (ip.size() - i) % 3 == 0)
            out += state().ThousandSeparator;
        out += ip[i];
    }
    if (dec > 0)
        out += state().DecimalSeparator + fp;
    return (v < 0 ? "-" : "") + out;
}
// Grouping marks are dropped before the decimal separator becomes a point, so "1.234,5" reads as
// 1234.5 where the point groups. Text without a leading number gives 0.
inline double ParseNumber(std::string_view text) {
    std::string t;
    for (char c : text) {
        if (c == state().ThousandSeparator || c == '%' || c == '$' || c == ' ')
            continue;
        t += c == state().DecimalSeparator ? '.' : c;
    }
    return std::atof(t.c_str());
}
inline std::string GeneralNumberText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string t(buf);
    for (char& c : t)
        if (c == '.')
            c = state().DecimalSeparator;
    return t;
}
} // namespace vx::tempnum
