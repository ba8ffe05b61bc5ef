// Reading back what a report builder wrote into a document.
#pragma once

#include "reports/core/ReportDocument.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vx::test {

// Every text written, in order.
inline std::vector<std::string> WrittenTexts(const ReportDocument& doc) {
    std::vector<std::string> all;
    for (const ReportOperation& op : doc.Operations()) {
        if (op.op == ReportOp::Text) {
            all.push_back(op.text);
        }
    }
    return all;
}

// True when the text was written as one piece.
inline bool Wrote(const ReportDocument& doc, const std::string& text) {
    const std::vector<std::string> all = WrittenTexts(doc);
    return std::find(all.begin(), all.end(), text) != all.end();
}

} // namespace vx::test
