// The engine's texts (UTF-8) as Qt strings: the one conversion the Qt layers share.
#pragma once

#include <QString>

#include <string_view>

namespace vx {

inline QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace vx
