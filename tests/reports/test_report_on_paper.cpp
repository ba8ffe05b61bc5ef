// The reports on paper: the full summary on one page in the default report font on A4 and
// Letter; blocks that move whole to the next page (sign-offs, headings with their first row)
// wherever the page ends; and the exported summary and uncertainty report as a word processor
// lays them out, against the preview: the face, headings whole, the page count and the rules.
#include "engine/AnalysisState.h"
#include "files/core/FileCommands.h"
#include "frame/ui/PrinterChooser.h"
#include "frame/ui/ScreenScaling.h"
#include "mainwindow/ui/Veltrax.h"
#include "reports/core/PrintSubs.h"
#include "reports/ui/Print_SS.h"
#include "reports/ui/ReportPainter.h"
#include "reports/ui/ReportPrinting.h"

#include "FreshMainWindow.h"
#include "KeptAnalysis.h"
#include "KeptMainWindowOptions.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"
#include "ToolOutput.h"
#include "WindowRecordingUi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace vx {
namespace {

constexpr double kA4Width = 11906; // 210 x 297 mm in twips
constexpr double kA4Height = 16838;

// A summary with everything in it: organization, file name, an MTE in uncertainty mode (its
// longest table), the guardbands, remarks filling their 90-character field and both sign-offs
// with departments; and an uncertainty analysis with two error sources and a bias analysis.
struct FullReport {
    FullReport() {
        reportPorts().now = [] { return DateTimeFields{2026, 9, 30, 9, 30, 0}; };
        reportPorts().dateNames = [] { return EnglishDateNames(); };
        s.IncludeOrganization = true;
        s.ReportOrganization = "Calibration Laboratory, Standards and Measurement Division";
        s.IncludeFileName = true;
        s.AnalysisFileName = "/home/metrology/analyses/DC Voltage Reference 10 V.vxa";
        s.SUDistribution = "Normal";
        s.SUPctInTol = 95.45;
        s.ToleranceTwoSided = true;
        s.MTESpecMode = 1;
        s.MTEPctInTol = 95;
        s.MTECoverageFactor = 2;
        s.BaselineOption = "Z540";
        s.FalseAcceptRisk = 0.85;
        s.FalseRejectRisk = 2.1;
        s.FalseAcceptUnits = "%";
        s.FalseRejectUnits = "%";
        s.FalseAcceptFormat = "##0.00";
        s.FalseRejectFormat = "##0.00";
        s.EquivalentRatio = 4.6;
        s.LowerGuardbandMultiplier = 0.85;
        s.UpperGuardbandMultiplier = 0.85;
        s.IncludeRemarks = true;
        s.ReportRemarks = "Guardbands applied at the customer's request; see the uncertainty "
                          "budget for the sources.";
        s.IncludeSubmitter = true;
        s.ReportSubmitter = "Jane Doe";
        s.IncludeDepartment = true;
        s.ReportDepartment = "Electrical Standards";
        s.IncludeApprover = true;
        s.ReportApprover = "John Roe";
        s.IncludeApprovingDept = true;
        s.ReportApprovingDept = "Quality Assurance";
        ui.captions = {
            {"SystemIDBox", "Voltage Reference"},
            {"SUModelNumberBox", "VR-7000"},
            {"SUDescriptionBox", "DC voltage standard"},
            {"ParameterIDBox", "DC Volts"},
            {"Qualifier1Box", "10 V output"},
            {"Qualifier2Box", "23 degrees C"},
            {"ModeBox", "10.000000 V"},
            {"UpperLimitBox", "10.000020 V"},
            {"LowerLimitBox", "9.999980 V"},
            {"MTESystemIDBox", "Digital Multimeter"},
            {"MTEModelNumberBox", "DM-8508"},
            {"MTEDescriptionBox", "8.5 digit reference multimeter"},
            {"MTEParameterIDBox", "DC Volts"},
            {"MTEQualifier1Box", "20 V range"},
            {"MTEQualifier2Box", ""},
            {"MTEOffsetBox", "4.2"},
            {"MTEFixedOffsetBox", "2.1"},
            {"MTEPctOfReadingBox", "Infinite"},
            {"MTEParameterUnitsBox", "uV"},
            {"PctInTolBox", "95.45"},
            {"MTEPctInTolBox", "95"},
        };
        ui.values["optOffsets(0)"] = 1;
        ui.values["chk_IncludeGuardbands"] = 1;
        // The uncertainty report's analysis.
        s.SUUpperOffset = 20e-6;
        s.SULowerOffset = 20e-6;
        s.MTEOffsetScale = 1e6;
        s.MTEOffsetUnits = "uV";
        s.MTETotalFormat = "#,##0.0";
        s.SUBiasStdDev = 10e-6;
        s.TestUncertainty = 2.3e-6;
        s.ProcessUncertainty = 1.2e-6;
        s.ProcessEffectiveDf = 48;
        s.IncludeMTEBias = 0;
        s.ErrorSourceTable[7][1] = "2.0";
        s.ErrorSourceTable[7][2] = "95";
        s.ErrorSourceTable[7][3] = "1.0";
        s.ErrorSourceTable[7][4] = "1";
        s.ErrorSourceTable[7][6] = "24";
        s.ErrorSourceTable[8][1] = "1.3";
        s.ErrorSourceTable[8][2] = "95";
        s.ErrorSourceTable[8][3] = "0.66";
        s.ErrorSourceTable[8][4] = "1";
        s.ErrorSourceTable[8][6] = "\u221E";
        s.BiasAnalysisDone = true;
        s.EstimatedDeviation = 1.5e-6;
        s.BiasInput2 = {0, 0.9876, 0.9712};
    }
    ~FullReport() { ResetReportPorts(); }

    test::RecordingUi ui;
    AnalysisState s;
};

// The family the report is printed in when no default font is stored, when it is the face the
// layout is designed for (Arial or a face with its metrics); empty otherwise.
std::string DesignFace() {
    const std::string family = ArialFontFamily().toStdString();
    for (const char* face : {"Arial", "Liberation Sans", "Arimo"}) {
        if (family == face) {
            return family;
        }
    }
    return {};
}

// Every item of the pages with its page's index, in the order placed.
struct Placed {
    std::size_t page;
    const ReportItem* item;
};
std::vector<Placed> PlacedItems(const ReportDocument& doc) {
    std::vector<Placed> all;
    for (std::size_t p = 0; p < doc.Pages().size(); ++p) {
        for (const ReportItem& item : doc.Pages()[p].items) {
            all.push_back({p, &item});
        }
    }
    return all;
}

// The n-th (from 0) text item equal to text.
const Placed* FindText(const std::vector<Placed>& items, const std::string& text, int n = 0) {
    for (const Placed& p : items) {
        if (p.item->kind == ReportItem::Kind::Text && p.item->text == text && n-- == 0) {
            return &p;
        }
    }
    return nullptr;
}

// The bottom of an item on its page, with the document's line height for texts.
double Bottom(const ReportDocument& doc, const ReportItem& item) {
    if (item.kind == ReportItem::Kind::Text) {
        return item.y + doc.LineHeightOf(item.font.size, item.font.bold);
    }
    return std::max(item.y, item.y2);
}

// ---- One page -------------------------------------------------------------------------------

TEST(ReportOnPaper, FullSummaryFitsOnePageInTheDefaultFontOnA4AndLetter) {
    // Put back when the test goes: the analysis and the main window's options it changes.
    const test::KeptAnalysis keptAnalysis;
    const test::KeptMainWindowOptions keptOptions;
    const std::string face = DesignFace();
    if (face.empty()) {
        GTEST_SKIP() << "neither Arial nor an Arial-metric face (fonts-liberation) is installed";
    }
    struct Paper {
        const char* name;
        double width;
        double height;
    };
    for (const Paper& paper :
         {Paper{"Letter", kLetterWidth, kLetterHeight}, Paper{"A4", kA4Width, kA4Height}}) {
        FullReport r;
        r.s.ReportFontName = face;
        ReportDocument doc(ReportTextMeasurer());
        doc.SetPageSize(paper.width, paper.height);
        doc.SetMargins(1260, 1080, 1080, 770);
        doc.StartDoc();
        doc.SetFontName(face);
        PrintSummaryReport(doc, r.s);
        doc.EndDoc();
        ASSERT_EQ(doc.Pages().size(), 1u) << paper.name;
        const std::vector<Placed> items = PlacedItems(doc);
        for (const char* text : {"Risk Analysis Report", "Analysis Results", "Remarks:  ",
                                 "Submitted By:", "Approved By:", "John Roe, Quality Assurance"}) {
            EXPECT_NE(FindText(items, text), nullptr) << paper.name << ": " << text;
        }
        double lowest = 0;
        for (const Placed& p : items) {
            if (p.item->text != "- 1 -") { // the footer stands in the bottom margin
                lowest = std::max(lowest, Bottom(doc, *p.item));
            }
        }
        EXPECT_LE(lowest, paper.height - 770) << paper.name;
    }
}

// Every heading, caption and cell of the summary and the uncertainty report prints whole: each
// text lies inside the page's body with its full height and width (the page header and footer
// stand in the margins), in the default report font. On A4, 334 twips narrower than Letter, the
// uncertainty report's 10080-twip process table and 9770-twip bias tables reach into the right
// margin: their texts stay inside the paper's printable part (a printer's quarter inch from
// its edge).
// Every text inside the page's body, with the design margins and with wider left and top margins
// set: a table may reach into the right margin, up to 360 twips short of the paper's edge (on A4
// with the design margins; with the wider ones a table that would pass it is narrowed to the
// body); the sign-off lines close up inside the body.
TEST(ReportOnPaper, EveryTextLiesWholeInsideThePageBody) {
    // Put back when the test goes: the analysis and the main window's options it changes.
    const test::KeptAnalysis keptAnalysis;
    const test::KeptMainWindowOptions keptOptions;
    const std::string face = DesignFace();
    if (face.empty()) {
        GTEST_SKIP() << "neither Arial nor an Arial-metric face (fonts-liberation) is installed";
    }
    for (const auto& [paper, width, height] : {std::tuple{"Letter", kLetterWidth, kLetterHeight},
                                               std::tuple{"A4", kA4Width, kA4Height}}) {
        for (const auto& [left, top] : {std::pair{1260.0, 1080.0}, std::pair{3600.0, 2880.0}}) {
            FullReport r;
            r.s.ReportFontName = face;
            r.s.CorrelationMatrix[3][5] = 0.25;
            ReportDocument doc(ReportTextMeasurer());
            doc.SetPageSize(width, height);
            doc.SetMargins(left, 1080, top, 770);
            doc.StartDoc();
            doc.SetFontName(face);
            PrintSummaryReport(doc, r.s);
            doc.NewPage();
            PrintUncertaintyReport(doc, r.s);
            doc.EndDoc();
            EXPECT_TRUE(r.ui.messages.empty());
            const double right = left == 1260 && width == kLetterWidth ? width - 1080 : width - 360;
            for (const ReportPage& page : doc.Pages()) {
                std::vector<std::string> furniture = SplitText(page.header, '|');
                for (const std::string& part : SplitText(page.footer, '|')) {
                    furniture.push_back(part);
                }
                for (const ReportItem& item : page.items) {
                    const std::string where =
                        std::string(paper) + " " + std::to_string(left) + ": " + item.text;
                    if (item.kind == ReportItem::Kind::Line) {
                        EXPECT_GE(std::min(item.x, item.x2), left) << where;
                        EXPECT_LE(std::max(item.x, item.x2), width - 1080) << where;
                        EXPECT_GT(item.x2, item.x) << where;
                    }
                    if (item.kind != ReportItem::Kind::Text ||
                        std::find(furniture.begin(), furniture.end(), item.text) !=
                            furniture.end()) {
                        continue;
                    }
                    EXPECT_GE(item.y, doc.MarginTop()) << where;
                    EXPECT_LE(Bottom(doc, item), height - doc.MarginBottom()) << where;
                    EXPECT_GE(item.x, doc.MarginLeft()) << where;
                    EXPECT_LE(item.x2, right) << where;
                }
            }
        }
    }
}

// ---- Blocks moved whole ---------------------------------------------------------------------

// A summary in fixed-width type on a page of the given height, with remarks of that many
// words.
struct SweptSummary {
    SweptSummary(double pageHeight, int remarkWords) : doc(std::make_shared<FixedTextMeasurer>()) {
        std::string remarks;
        for (int i = 0; i < remarkWords; ++i) {
            remarks += "remark ";
        }
        r.s.ReportRemarks = remarks;
        doc.SetPageSize(kLetterWidth, pageHeight);
        doc.SetMargins(1260, 1080, 1080, 770);
        doc.StartDoc();
        PrintSummaryReport(doc, r.s);
        doc.EndDoc();
        items = PlacedItems(doc);
    }
    FullReport r;
    ReportDocument doc;
    std::vector<Placed> items;
};

// Checks that a sign-off block (heading, signature and date lines, name, "Date") stands on one
// page inside the bottom margin, and that the rule above the first block stays with it.
void ExpectWholeSignOff(const SweptSummary& t, const char* heading, const std::string& name,
                        int dateIndex, const std::string& where) {
    const Placed* head = FindText(t.items, heading);
    const Placed* shown = FindText(t.items, name);
    const Placed* date = FindText(t.items, "Date", dateIndex);
    ASSERT_TRUE(head && shown && date) << where;
    EXPECT_EQ(head->page, shown->page) << where << " " << heading;
    EXPECT_EQ(head->page, date->page) << where << " " << heading;
    const double lineY = shown->item->y - 45;
    int lines = 0;
    for (const Placed& p : t.items) {
        if (p.item->kind == ReportItem::Kind::Line && p.item->y == lineY &&
            (p.item->x == 2880 || p.item->x == 8820)) {
            ++lines;
            EXPECT_EQ(p.page, head->page) << where << " " << heading;
        }
    }
    EXPECT_EQ(lines, 2) << where << " " << heading;
    const double bottom = t.doc.PageHeight() - t.doc.MarginBottom();
    EXPECT_LE(Bottom(t.doc, *date->item), bottom) << where << " " << heading;
}

TEST(ReportOnPaper, SignOffBlocksMoveWholeAfterLongRemarks) {
    // Put back when the test goes: the analysis and the main window's options it changes.
    const test::KeptAnalysis keptAnalysis;
    const test::KeptMainWindowOptions keptOptions;
    // From remarks of one line to remarks of many, the page ends in turn before, inside and
    // after each block.
    for (int words = 1; words <= 240; words += 6) {
        SweptSummary t(kLetterHeight, words);
        const std::string where = std::to_string(words) + " words";
        ExpectWholeSignOff(t, "Submitted By:", "Jane Doe, Electrical Standards", 0, where);
        ExpectWholeSignOff(t, "Approved By:", "John Roe, Quality Assurance", 1, where);
        // The rule above the sign-off: on the submitter's page, above its heading.
        const Placed* head = FindText(t.items, "Submitted By:");
        const auto rule = std::find_if(t.items.rbegin(), t.items.rend(), [&](const Placed& p) {
            return p.item->kind == ReportItem::Kind::Line && p.item->x == 1260 &&
                   p.item->x2 == kLetterWidth - 1080;
        });
        ASSERT_NE(rule, t.items.rend()) << where;
        EXPECT_EQ(rule->page, head->page) << where;
        EXPECT_LT(rule->item->y, head->item->y) << where;
    }
}

TEST(ReportOnPaper, HeadingsKeepTheirFirstRowWhereverThePageEnds) {
    // Put back when the test goes: the analysis and the main window's options it changes.
    const test::KeptAnalysis keptAnalysis;
    const test::KeptMainWindowOptions keptOptions;
    struct Kept {
        const char* heading;
        const char* firstRow;
        int rowIndex; // which row of that label
    };
    const Kept kept[] = {
        {"Subject Unit:  ", "Parameter:", 0},
        {"MTE System:  ", "Parameter:", 1},
        {"Analysis Baseline:", "Baseline Option:", 0},
        {"Tolerance Guardbands:", "Lower Limit Multiplier:", 0},
        {"Analysis Results", "False Accept Risk:", 1}, // the Z540 baseline has one too
    };
    for (double height = 4000; height <= kLetterHeight; height += 80) {
        SweptSummary t(height, 12);
        const std::string where = "page height " + std::to_string(height);
        for (const Kept& k : kept) {
            const Placed* heading = FindText(t.items, k.heading);
            const Placed* row = FindText(t.items, k.firstRow, k.rowIndex);
            ASSERT_TRUE(heading && row) << where << " " << k.heading;
            EXPECT_EQ(heading->page, row->page) << where << " " << k.heading;
        }
        ExpectWholeSignOff(t, "Submitted By:", "Jane Doe, Electrical Standards", 0, where);
        ExpectWholeSignOff(t, "Approved By:", "John Roe, Quality Assurance", 1, where);
    }
}

// ---- The export in a word processor ---------------------------------------------------------

std::string ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// The pages of a PDF as pdftotext lays them out.
QStringList PdfPages(const QString& pdf) {
    return test::ToolOutput(QStringLiteral("pdftotext"),
                            {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
        .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
}

// The pages (1-based) that hold nothing but the page header and the page number.
std::vector<int> FurnitureOnlyPages(const QStringList& pages) {
    const QRegularExpression footer(QStringLiteral("^\\s*-\\s*\\d+\\s*-\\s*$"));
    std::vector<int> empty;
    for (int p = 0; p < pages.size(); ++p) {
        bool body = false;
        for (const QString& line : pages[p].split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty() &&
                !line.contains(QStringLiteral("Measurement Decision Risk Analysis")) &&
                !footer.match(line).hasMatch()) {
                body = true;
            }
        }
        if (!body) {
            empty.push_back(p + 1);
        }
    }
    return empty;
}

// What a check through the word processor needs: soffice and the tools named, the face the
// layout is designed for (missing says what is not installed), and the folder it writes in:
// VELTRAX_KEEP_REPORTS when set (the previews' PDFs and the exports are kept there), else a
// temporary one.
struct WordProcessorCheck {
    explicit WordProcessorCheck(std::initializer_list<const char*> tools)
        : soffice(QStandardPaths::findExecutable(QStringLiteral("soffice"))),
          kept(!qEnvironmentVariableIsEmpty("VELTRAX_KEEP_REPORTS")),
          folder(kept ? qEnvironmentVariable("VELTRAX_KEEP_REPORTS") : temp.path()) {
        for (const char* tool : tools) {
            if (soffice.isEmpty() ||
                QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
                missing = std::string("soffice (libreoffice-writer-nogui) or ") + tool +
                          " is not installed";
            }
        }
        if (missing.empty() && DesignFace().empty()) {
            missing = "neither Arial nor an Arial-metric face (fonts-liberation) is installed";
        }
        QDir().mkpath(folder);
    }
    QTemporaryDir temp;
    QString soffice;
    bool kept;
    QString folder;
    std::string missing;
};

// The conversion through the word processor keeps what the word processor said: a stand-in that
// fails at its first start (as a fresh profile may) is run once more and converts; one that
// always fails is run twice, and its exit status and error output tell why; one that hangs is
// stopped at the time limit.
TEST(ReportOnPaper, ConversionRetriesAFailedStartOnceAndTellsWhy) {
    // Put back when the test goes: the analysis and the main window's options it changes.
    const test::KeptAnalysis keptAnalysis;
    const test::KeptMainWindowOptions keptOptions;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString document = folder.filePath(QStringLiteral("report.doc"));
    QFile(document).open(QIODevice::WriteOnly);
    const auto standIn = [&](const char* name, const char* body) {
        const QString path = folder.filePath(QLatin1String(name));
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QByteArray("#!/bin/sh\n") + body);
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    };
    // The output folder is the argument after --outdir.
    const char* findFolder = "while [ \"$1\" != --outdir ]; do shift; done; out=\"$2\"\n";
    const QString flaky =
        standIn("flaky", (std::string(findFolder) +
                          "if [ ! -e \"$out/started\" ]; then touch \"$out/started\"; "
                          "echo 'profile created, restart' >&2; exit 81; fi\n"
                          "echo pdf > \"$out/report.pdf\"\n")
                             .c_str());
    test::PdfConversion conversion = test::ConvertToPdf(flaky, document);
    EXPECT_TRUE(conversion.converted()) << conversion.why();
    EXPECT_EQ(conversion.runs, 2);
    EXPECT_EQ(conversion.exitCode, 0);

    QFile::remove(folder.filePath(QStringLiteral("report.pdf")));
    const QString broken =
        standIn("broken", "echo 'Error: source file could not be loaded' >&2; exit 1\n");
    conversion = test::ConvertToPdf(broken, document);
    EXPECT_FALSE(conversion.converted());
    EXPECT_EQ(conversion.runs, 2);
    EXPECT_EQ(conversion.exitCode, 1);
    EXPECT_NE(conversion.why().find("exit status 1"), std::string::npos) << conversion.why();
    EXPECT_NE(conversion.why().find("source file could not be loaded"), std::string::npos);

    const QString quiet = standIn("quiet", "exit 0\n"); // ends well and converts nothing
    conversion = test::ConvertToPdf(quiet, document);
    EXPECT_FALSE(conversion.converted());
    EXPECT_EQ(conversion.runs, 1);

    // One that does not end within the limit is stopped and said to have timed out, not to
    // have crashed, and is not run again.
    const QString hung = standIn("hung", "exec sleep 60\n");
    conversion = test::ConvertToPdf(hung, QStringList{document}, 300);
    EXPECT_FALSE(conversion.converted());
    EXPECT_EQ(conversion.runs, 1);
    EXPECT_EQ(conversion.exitCode, -1);
    EXPECT_NE(conversion.why().find("timed out"), std::string::npos) << conversion.why();
    EXPECT_EQ(conversion.why().find("crashed"), std::string::npos) << conversion.why();
}

// The summary and the uncertainty report, previewed (as the print set-up window's preview lays
// them out) and exported, in the default report font, converted by the word processor.
TEST(ReportOnPaper, ExportOpensInTheWordProcessorAsThePreviewShowsIt) {
    // Put back when the test goes: the analysis and the main window's options it changes.
    const test::KeptAnalysis keptAnalysis;
    const test::KeptMainWindowOptions keptOptions;
    const WordProcessorCheck check({"pdftotext", "pdffonts"});
    if (!check.missing.empty()) {
        GTEST_SKIP() << check.missing;
    }
    const QString& soffice = check.soffice;
    const QString& folder = check.folder;
    const std::string face = DesignFace();
    test::TempEnvironment env;

    FullReport r;
    r.s.ReportFontName = face;
    r.s.PrintCaller = "PrintDialog";
    r.s.IncludeRiskReport = true;
    r.s.IncludeUncertaintyReport = true;

    ReportDocument preview(ReportTextMeasurer());
    preview.SetMargins(1260, 1080, 1080, 770);
    preview.StartDoc();
    preview.SetFontName(face);
    PrintSummaryReport(preview, r.s);
    const std::size_t summaryPages = preview.Pages().size() + 1;
    preview.NewPage();
    PrintUncertaintyReport(preview, r.s);
    preview.EndDoc();
    ASSERT_EQ(summaryPages, 1u);
    ASSERT_TRUE(WriteReportPdf(preview, folder + QStringLiteral("/preview.pdf")));

    ReportDocument exported(ReportTextMeasurer());
    exported.SetMargins(1260, 1080, 1080, 770);
    exported.ExportFile = (folder + QStringLiteral("/report.doc")).toStdString();
    exported.ExportFormat = 4;
    ExportReport(exported, r.s);
    ASSERT_FALSE(exported.ExportError());
    const std::string rtf = ReadFile(QString::fromStdString(exported.ExportFile));

    // The font table names the face the preview draws with, as a family; every table cell,
    // an empty one too, carries its font and size.
    EXPECT_NE(rtf.find("\\fswiss " + face + ";}"), std::string::npos);
    EXPECT_NE(rtf.find("{\\f999 " + face + ";}"), std::string::npos);
    EXPECT_EQ(rtf.find('['), std::string::npos);
    const QRegularExpression cell(QStringLiteral("\\\\intbl[^ ]* "));
    auto cells = cell.globalMatch(QString::fromStdString(rtf));
    int cellCount = 0;
    while (cells.hasNext()) {
        const QString start = cells.next().captured(0);
        EXPECT_TRUE(start.contains(QStringLiteral("\\fs20"))) << start.toStdString();
        ++cellCount;
    }
    EXPECT_GT(cellCount, 60);
    // The rules of the preview: in the summary under the date, above "Analysis Results" and
    // above the sign-off; in the uncertainty report under the date.
    const auto rules = [](const ReportDocument& doc) {
        int n = 0;
        for (const ReportPage& page : doc.Pages()) {
            for (const ReportItem& item : page.items) {
                n += item.kind == ReportItem::Kind::Line && item.y == item.y2 &&
                     item.x == doc.MarginLeft();
            }
        }
        return n;
    };
    EXPECT_EQ(rules(preview), 4);
    EXPECT_EQ(Count(rtf, "\\brdrb"), 4u);

    const test::PdfConversion conversion =
        test::ConvertToPdf(soffice, QString::fromStdString(exported.ExportFile));
    ASSERT_TRUE(conversion.converted()) << conversion.why();
    const QString pdf = conversion.pdfs.front();
    // The face the preview shows is the face of the word processor's pages, page headers and
    // page numbers included: pdffonts lists it (regular and bold) and no other.
    const QString fonts = test::ToolOutput(QStringLiteral("pdffonts"), {pdf});
    const QString faceName = QString::fromStdString(face).remove(QLatin1Char(' '));
    const QStringList fontLines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    EXPECT_EQ(fontLines.size(), 2) << fonts.toStdString();
    for (const QString& line : fontLines) {
        EXPECT_TRUE(line.section(QLatin1Char(' '), 0, 0).contains(faceName)) << line.toStdString();
    }
    const QStringList pages = PdfPages(pdf);
    const QString text = pages.join(QLatin1Char('\f'));
    EXPECT_EQ(static_cast<std::size_t>(pages.size()), preview.Pages().size()) << text.toStdString();
    EXPECT_EQ(FurnitureOnlyPages(pages), std::vector<int>{});
    // The summary on its first page whole, the uncertainty report from the next.
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Approved By:")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("John Roe, Quality Assurance")));
    // Table headings stand whole on their lines, not wrapped inside a word.
    for (const char* heading : {
             "Lower\\s+Upper\\s+% In-\\s+Bias",
             "Parameter\\s+Tolerance\\s+Tolerance\\s+Tolerance\\s+Uncertainty\\s+Units",
             "Description\\s+Uncertainty\\s+Confidence\\s+Error Limits\\s+Deg Freedom\\s+Units",
             "Acceptable\\s+Computed",
             "Baseline\\s+Values",
         }) {
        EXPECT_TRUE(text.contains(QRegularExpression(QString::fromUtf8(heading)))) << heading;
    }
    for (const char* piece : {"Uncertaint\\s*\\n", "Error\\s*\\n\\s*Limits", "Toleranc\\s*\\n"}) {
        EXPECT_FALSE(text.contains(QRegularExpression(QString::fromUtf8(piece)))) << piece;
    }
}

// An analysis whose remarks (550 characters) bring the sign-off blocks to the end of a Letter
// page, opened, previewed and exported through the main window on Letter and on A4 paper: the
// word processor shows the export on as many pages as the preview, the approver's block on the
// same page, and no page with nothing but its header and number.
TEST(ReportOnPaper, LongRemarksExportOnThePreviewsPagesOnLetterAndA4) {
    // Put back when the test goes: the analysis and the main window's options it changes.
    const test::KeptAnalysis keptAnalysis;
    const test::KeptMainWindowOptions keptOptions;
    const WordProcessorCheck check({"pdftotext"});
    if (!check.missing.empty()) {
        GTEST_SKIP() << check.missing;
    }
    const QString& folder = check.folder;
    const bool kept = check.kept;
    test::TempEnvironment env;

    test::WindowRecordingUi ui;
    std::vector<ReportPage> previewPages;
    ui.qt().registerWindow(
        "Print_SS", [&] { previewPages = Print_SSInstance()->vs_Print().Pages(); },
        [] { UnloadPrint_SS(); });
    ConnectReportPorts();
    // A new analysis in a new main window: nothing an earlier test left (an analysis changed
    // since it was saved, the texts of the window's boxes) is offered for saving at the open.
    state() = AnalysisState{};
    Veltrax* w = test::FreshMainWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    state().HomeDirectory = folder.toStdString();
    // A copy in the test's folder: the analysis opened is bound to its file.
    const QString opened = folder + QStringLiteral("/remarks-550.qvz");
    QFile::remove(opened);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELTRAX_REPORT_FIXTURES "/remarks-550.qvz"), opened));
    ui.chooseFile(opened.toStdString());
    OpenAnalysisCommand(state(), [w] { w->RefreshMainScreen(); });
    ASSERT_FALSE(state().OperationFailed);

    struct Paper {
        const char* name;
        QPageSize::PageSizeId id;
        std::size_t previewPages = 0;
        int approverPage = 0; // 1-based
    };
    state().ReportFontName.clear(); // the body in Arial, the face the page counts are for
    Paper papers[] = {{"letter", QPageSize::Letter}, {"a4", QPageSize::A4}};
    QPrinter& printer = ProgramPrinter();
    const PrinterLayoutKeeper keeper; // the paper put back, however the test ends
    QStringList documents;
    for (Paper& paper : papers) {
        printer.setPageSize(QPageSize(paper.id));
        PrintFromMainWindow(state(), true);
        ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].text;
        paper.previewPages = previewPages.size();
        for (std::size_t p = 0; p < previewPages.size(); ++p) {
            for (const ReportItem& item : previewPages[p].items) {
                if (item.text == "Approved By:") {
                    paper.approverPage = static_cast<int>(p + 1);
                }
            }
        }
        Print_SS* window = Print_SSIfLoaded();
        ASSERT_NE(window, nullptr);
        const QString base = folder + QStringLiteral("/remarks-550-") + QLatin1String(paper.name);
        if (kept) {
            WriteReportPdf(window->vs_Print(), base + QStringLiteral("-preview.pdf"));
        }
        ui.chooseFile((base + QStringLiteral(".doc")).toStdString());
        window->mnu_Export_Click();
        ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].text;
        documents << base + QStringLiteral(".doc");
        UnloadPrint_SS();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ResetReportPorts();
    // The remarks end the first Letter page with the submitter's block; A4 holds all.
    EXPECT_EQ(papers[0].previewPages, 2u);
    EXPECT_EQ(papers[1].previewPages, 1u);

    const test::PdfConversion conversion = test::ConvertToPdf(check.soffice, documents);
    ASSERT_TRUE(conversion.converted()) << conversion.why();
    for (std::size_t i = 0; i < std::size(papers); ++i) {
        const QString& pdf = conversion.pdfs[static_cast<int>(i)];
        const QStringList pages = PdfPages(pdf);
        EXPECT_EQ(static_cast<std::size_t>(pages.size()), papers[i].previewPages)
            << papers[i].name << "\n"
            << pages.join(QStringLiteral("\f")).toStdString();
        EXPECT_EQ(FurnitureOnlyPages(pages), std::vector<int>{}) << papers[i].name;
        int approverPage = 0;
        for (int p = 0; p < pages.size(); ++p) {
            if (pages[p].contains(QStringLiteral("Approved By:"))) {
                approverPage = p + 1;
            }
        }
        EXPECT_EQ(approverPage, papers[i].approverPage) << papers[i].name;
    }
}

} // namespace
} // namespace vx
