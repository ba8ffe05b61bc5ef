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

// Converts the documents of one folder with the word processor (soffice, run headless once with
// a profile of its own in that folder) to PDFs beside them; returns the PDFs' paths, each of
// which exists only when its conversion worked.
inline QStringList ConvertToPdf(const QString& soffice, const QStringList& documents) {
    if (documents.isEmpty()) {
        return {};
    }
    const QString folder = QFileInfo(documents.front()).absolutePath();
    ToolOutput(soffice, QStringList{QStringLiteral("-env:UserInstallation=file://") + folder +
                                        QStringLiteral("/profile"),
                                    QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                    QStringLiteral("pdf"), QStringLiteral("--outdir"), folder} +
                            documents);
    QStringList pdfs;
    for (const QString& document : documents) {
        pdfs << folder + QLatin1Char('/') + QFileInfo(document).completeBaseName() +
                    QStringLiteral(".pdf");
    }
    return pdfs;
}

inline QString ConvertToPdf(const QString& soffice, const QString& document) {
    return ConvertToPdf(soffice, QStringList{document}).front();
}

} // namespace vx::test
