// Command-line tools in tests: a tool's standard output, and a rich-text document converted to
// PDF by the word processor.
#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vx::test {

// The tool's standard output; empty when it did not finish in time.
inline QString ToolOutput(const QString& program, const QStringList& arguments,
                          int timeoutMs = 120000) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Converts the document with the word processor (soffice, run headless with a profile of its
// own in the document's folder) to a PDF beside it; returns the PDF's path, which exists only
// when the conversion worked.
inline QString ConvertToPdf(const QString& soffice, const QString& document) {
    const QFileInfo info(document);
    const QString folder = info.absolutePath();
    ToolOutput(soffice, {QStringLiteral("-env:UserInstallation=file://") + folder +
                             QStringLiteral("/profile"),
                         QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                         QStringLiteral("pdf"), QStringLiteral("--outdir"), folder, document});
    return folder + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".pdf");
}

} // namespace vx::test
