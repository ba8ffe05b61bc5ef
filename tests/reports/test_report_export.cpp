// The report export from the preview: the chosen file's extension, the sections by the window
// that made the preview, the page headers by section combination, the exported plot pages on
// the document and in the file, failed sections, cancel, a file that cannot be written, the
// preview rebuilt by its own driver, and a word processor opening an export of every section.
#include "engine/AnalysisState.h"
#include "reports/core/PrintSubs.h"
#include "reports/core/ReportPlotSurface.h"
#include "reports/ui/ReportPlotImage.h"

#include "DiskRoom.h"
#include "PlotAnalysis.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"
#include "ToolOutput.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vx {
namespace {

using Kind = ReportSectionKind;

// The header's left part and its empty middle part; the bars separate the three. A section title
// appended to it becomes the right part, so kStart + "Summary Report" is a complete header.
const std::string kStart = "Measurement Decision Risk Analysis||";

// Gives an empty string when the file cannot be opened, so a missing export shows up as a failed
// search or count in the caller. The file is opened without text translation, which keeps the
// "\r\n" pairs that the caption check searches for.
std::string ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa". The RTF fragments counted here cannot overlap themselves.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// The plot analysis, a preview document of its own, a real plot picture (at a low resolution),
// and the printed sections replaced by recorders, so that a rebuild shows which ran.
struct Export {
    // Points the program-wide ports, plot surface and section table at this object, and the
    // destructor undoes it. The lambdas capture this, so an Export must stay where it was built,
    // and two alive at once would take over each other's settings; the tests with several cases
    // therefore build a new one in each pass of the loop.
    Export() : doc(std::make_shared<FixedTextMeasurer>()), picPlot(30) {
        doc.SetMargins(1260, 1080, 1080, 770);
        ReportPorts& ports = reportPorts();
        ports.document = [this]() -> ReportDocument& { return doc; };
        // A fixed clock keeps dates in the reports the same on every run.
        ports.now = [] { return DateTimeFields{2026, 3, 5, 9, 30, 0}; };
        ports.dateNames = [] { return EnglishDateNames(); };
        SetReportPlotSurface(&picPlot);
        // The copy has to be taken before the table is overwritten below, or the destructor would
        // put the recorders back and later tests in the same process would run them.
        saved = reportSections();
        auto recorder = [this](const char* name) {
            return [this, name](ReportDocument& d, AnalysisState&) {
                rebuilt.push_back(name);
                d.Text(std::string(name) + "\n");
            };
        };
        // The entries follow the order of the struct's members. The last one is left empty; the
        // test of the empty plot page sets the content member itself.
        reportSections() = {recorder("summary"),
                            recorder("parameterPlots"),
                            recorder("uncertainty"),
                            recorder("errorPlot"),
                            {}};
        // Comes before the assignments below so that they have the last word on the fields they
        // name.
        test::EnterPlotAnalysis(s);
        s.MTETotalFormat = "#,##0.00";
        s.UpperLimitFormat = "#,##0";
        s.LowerLimitFormat = "#,##0";
        s.SUDistribution = "Normal";
        s.ToleranceTwoSided = true;
        s.ErrorSourceTable[7][3] = "0.05"; // SU Random, included: a process error to plot
        s.ErrorSourceTable[7][4] = "1";
        s.ProcessUncertainty = 0.05;
        s.IncludeMTEBias = 0;
    }
    // Runs before the members are destroyed, so the surface pointer and the ports that refer to
    // picPlot and doc are cleared while both still exist.
    ~Export() {
        reportSections() = saved;
        SetReportPlotSurface(nullptr);
        ResetReportPorts();
    }
    QString file(const char* name) const { return dir.filePath(QLatin1String(name)); }
    // The Export command with the save dialog answered (nullopt: cancelled).
    void run(std::optional<std::string> chosen) {
        // The answer has to be in place before the command starts, because the command asks for
        // the file while it runs. The callback keeps each on or off it is given, in order.
        ui.chooseFile(std::move(chosen));
        ExportFromPreview(s, [this](bool on) { status.push_back(on); });
    }
    // The export run alone, into a file of the folder.
    void exportReport(const char* name = "run.doc") {
        // Sets by hand the path and format that the command would otherwise settle, so neither a
        // dialog nor a preview rebuild is involved. The header is emptied because a section's
        // title can depend on the header left before it, and the first section must start from
        // none.
        doc.ExportFile = file(name).toStdString();
        doc.ExportFormat = 4;
        doc.SetHeader("");
        ExportReport(doc, s);
    }
    // Also makes the print dialog the caller, since that is the caller for which each of the four
    // flags decides its own section. A test that wants another caller has to set PrintCaller after
    // this call.
    void sections(bool summary, bool parameter, bool uncertainty, bool error) {
        s.PrintCaller = "PrintDialog";
        s.IncludeRiskReport = summary;
        s.IncludeParameterPlots = parameter;
        s.IncludeUncertaintyReport = uncertainty;
        s.IncludeErrorPlot = error;
    }
    // Empty headers are passed over, so clearing the header does not count as a section's title.
    std::vector<std::string> headers() const {
        std::vector<std::string> all;
        for (const ReportOperation& op : doc.Operations()) {
            if (op.op == ReportOp::Header && !op.text.empty()) {
                all.push_back(op.text);
            }
        }
        return all;
    }

    test::RecordingUi ui;
    QTemporaryDir dir;
    AnalysisState s;
    ReportDocument doc;
    ReportPlotImage picPlot;
    ReportSections saved;
    // Names of the printed sections in the order they ran. The export does not go through these
    // recorders: a command that exports and then rebuilds a summary leaves "summary" here once.
    std::vector<std::string> rebuilt;
    // What the status callback received; a command carried through leaves true, then false.
    std::vector<bool> status;
};

TEST(ReportExport, ChosenPathIsTrimmedAndGivenTheDocExtension) {
    const std::pair<const char*, const char*> cases[] = {{"report", "report.doc"},
                                                         {"report.txt", "report.doc"},
                                                         {"REPORT.DOC", "REPORT.DOC"},
                                                         {"report ", "report.doc"}};
    for (const auto& [typed, written] : cases) {
        Export e;
        e.s.PrintCaller = "Veltrax";
        e.run(e.file(typed).toStdString());
        const std::string expected = e.file(written).toStdString();
        ASSERT_EQ(e.ui.fileDialogs.size(), 1u);
        EXPECT_EQ(e.ui.fileDialogs[0].title, "Save File");
        EXPECT_EQ(e.ui.fileDialogs[0].filter, "Rich Text Files (*.doc)|*.doc");
        EXPECT_TRUE(e.ui.fileDialogs[0].save);
        EXPECT_EQ(e.ui.fileDialogs[0].initialName, "");
        EXPECT_TRUE(QFile::exists(QString::fromStdString(expected))) << typed;
        // Exactly one file in the folder shows that nothing was also written under the typed name:
        // "report.txt" must leave "report.doc" alone.
        EXPECT_EQ(QDir(e.dir.path()).entryList(QDir::Files).size(), 1) << typed;
        ASSERT_EQ(e.ui.documentsOpened.size(), 1u) << typed;
        EXPECT_EQ(e.ui.documentsOpened[0].path, expected);
        EXPECT_TRUE(e.ui.messages.empty()) << typed;
        EXPECT_EQ(e.status, (std::vector<bool>{true, false}));
        // The path and the flags below must be back at rest after the command, or the next
        // document would start out as an export.
        EXPECT_TRUE(e.doc.ExportFile.empty());
        EXPECT_FALSE(e.ui.busy);
        EXPECT_FALSE(e.s.ExportInProgress);
    }
}

// The worksheet caller gives the uncertainty section whatever the flags say. The main window
// always gives the summary, adds the two plot sections by their flags and leaves uncertainty out
// even when its flag is on. The print dialog follows the flags alone, and an empty or other caller
// gives no section.
TEST(ReportExport, SectionsByTheWindowThatMadeThePreview) {
    struct Case {
        const char* caller;
        bool flags;
        std::vector<Kind> sections;
    };
    const std::vector<Kind> all = {Kind::Summary, Kind::ParameterPlots, Kind::Uncertainty,
                                   Kind::ErrorPlot};
    const Case cases[] = {
        {"MTEError", true, {Kind::Uncertainty}},
        {"MTEError", false, {Kind::Uncertainty}},
        {"Veltrax", true, {Kind::Summary, Kind::ParameterPlots, Kind::ErrorPlot}},
        {"Veltrax", false, {Kind::Summary}},
        {"PrintDialog", true, all},
        {"PrintDialog", false, {}},
        {"", true, {}},
        {"OffsetCalc", true, {}},
    };
    for (const Case& c : cases) {
        AnalysisState s;
        s.PrintCaller = c.caller;
        s.IncludeRiskReport = s.IncludeParameterPlots = c.flags;
        s.IncludeUncertaintyReport = s.IncludeErrorPlot = c.flags;
        EXPECT_EQ(ExportSectionsFor(s), c.sections) << c.caller << " " << c.flags;
    }
    // The table above switches the four flags together, so it could not tell one flag from
    // another. Here a single flag has to bring its own section and no other.
    AnalysisState onlyUncertainty;
    onlyUncertainty.PrintCaller = "PrintDialog";
    onlyUncertainty.IncludeUncertaintyReport = true;
    EXPECT_EQ(ExportSectionsFor(onlyUncertainty), std::vector<Kind>{Kind::Uncertainty});
}

// A title depends on what went before it. The error plot is "Measurement Process Error
// Distribution" alone, "Error Distributions" after the parameter plots, "Uncertainty Analysis
// Results" after uncertainty alone, and "Risk Analysis Results" once a summary is in the export.
// Adding a combination means working out the title from the header left by the section before.
TEST(ReportExport, PageHeadersBySectionCombination) {
    struct Case {
        bool summary, parameter, uncertainty, error;
        std::vector<const char*> titles;
    };
    const Case cases[] = {
        {true,
         true,
         true,
         true,
         {"Summary Report", "Analysis Results", "Risk and Uncertainty Analysis Results",
          "Risk Analysis Results"}},
        {false, true, false, true, {"Parameter Bias Distributions", "Error Distributions"}},
        {false,
         false,
         true,
         true,
         {"Uncertainty Analysis Results", "Uncertainty Analysis Results"}},
        {false,
         true,
         true,
         false,
         {"Parameter Bias Distributions",
          "Parameter Distributions and Uncertainty Analysis Results"}},
        {true, false, true, false, {"Summary Report", "Risk and Uncertainty Analysis Results"}},
        {false, false, false, true, {"Measurement Process Error Distribution"}},
        {true, false, false, true, {"Summary Report", "Risk Analysis Results"}},
    };
    for (const Case& c : cases) {
        Export e;
        e.sections(c.summary, c.parameter, c.uncertainty, c.error);
        e.exportReport();
        std::vector<std::string> expected;
        for (const char* title : c.titles) {
            expected.push_back(kStart + title);
        }
        EXPECT_EQ(e.headers(), expected) << c.titles[0];
        // Each section's group in the file, with its title as the right part.
        const std::string rtf = ReadFile(e.file("run.doc"));
        EXPECT_EQ(Count(rtf, "{\\header{"), c.titles.size()) << c.titles[0];
        EXPECT_EQ(Count(rtf, "{\\footer{"), c.titles.size()) << c.titles[0];
        for (const char* title : c.titles) {
            // The tab before and the paragraph end after the title pin down the whole right part.
            // Without the tab, "Analysis Results" would also be found at the end of "Risk Analysis
            // Results".
            EXPECT_NE(rtf.find(std::string("\\tab ") + title + "\\par }}"), std::string::npos)
                << title;
        }
        // These exports should raise no message; if one appears, its text goes into the failure so
        // that the cause can be read there.
        for (const test::MessageRecord& m : e.ui.messages) {
            ADD_FAILURE() << c.titles[0] << ": " << m.text;
        }
    }
    // The header left before is read trimmed.
    EXPECT_EQ(ExportSectionHeader(Kind::ErrorPlot, "  " + kStart + "Uncertainty Analysis Results "),
              kStart + "Uncertainty Analysis Results");
}

// The operations around each caption, as "size 12", "text Subject Parameter", "picture 1542".
std::vector<std::string> CaptionSteps(const ReportDocument& doc, const std::string& caption) {
    const std::vector<ReportOperation>& ops = doc.Operations();
    // Stops at the first text operation equal to the caption, so a caption has to be recorded as a
    // text of its own, without its line feed.
    std::size_t at = 0;
    while (at < ops.size() && !(ops[at].op == ReportOp::Text && ops[at].text == caption)) {
        ++at;
    }
    std::vector<std::string> steps;
    if (at < 4) {
        return steps;
    }
    // Starts four operations back, to take in the size, weight, line feed and alignment set up
    // before the caption, and ends at the picture or after nine steps. For "Subject Parameter"
    // that is four steps, the caption, three resets and the picture, which makes nine. Kinds not
    // named in the switch are passed over and do not count towards the nine.
    for (std::size_t i = at - 4; i < ops.size() && steps.size() < 9; ++i) {
        const ReportOperation& op = ops[i];
        // An operation without values reads as 0, and fractions are cut off, so the steps compare
        // as plain whole numbers.
        const double v = op.values.empty() ? 0 : op.values[0];
        const std::string number = std::to_string(static_cast<int>(v));
        switch (op.op) {
        case ReportOp::FontSize:
            steps.push_back("size " + number);
            break;
        case ReportOp::FontBold:
            steps.push_back("bold " + number);
            break;
        case ReportOp::TextAlign:
            steps.push_back("align " + number);
            break;
        case ReportOp::Text:
            steps.push_back("text " + op.text);
            break;
        case ReportOp::Picture:
            steps.push_back("picture " + number);
            break;
        default:
            break;
        }
        if (op.op == ReportOp::Picture) {
            break;
        }
    }
    return steps;
}

TEST(ReportExport, PlotPagesWriteBoldCaptionsAndCentredPictures) {
    Export e;
    e.sections(false, true, false, true);
    e.exportReport();
    for (const test::MessageRecord& m : e.ui.messages) {
        ADD_FAILURE() << m.text;
    }
    using Steps = std::vector<std::string>;
    // The order matters: size, weight and alignment must be set before the caption is written, and
    // size and weight put back before the picture. The captions differ in where alignment is
    // reset, and the process error caption is preceded by four line feeds instead of one.
    EXPECT_EQ(CaptionSteps(e.doc, "Subject Parameter"),
              (Steps{"size 12", "bold 1", "text \n", "align 7", "text Subject Parameter", "align 3",
                     "size 10", "bold 0", "picture 1542"}));
    EXPECT_EQ(CaptionSteps(e.doc, "Measuring Parameter"),
              (Steps{"size 12", "bold 1", "text \n", "align 7", "text Measuring Parameter",
                     "size 10", "bold 0", "align 11", "picture 1542"}));
    EXPECT_EQ(CaptionSteps(e.doc, "Measurement Process Error"),
              (Steps{"size 12", "bold 1", "text \n\n\n\n", "align 7",
                     "text Measurement Process Error", "size 10", "bold 0", "picture 1542"}));

    // The parameter page names its styles; the MTE caption's line feed starts at 8280 twips.
    std::vector<std::string> styles;
    const ReportOperation* y = nullptr;
    for (const ReportOperation& op : e.doc.Operations()) {
        if (op.op == ReportOp::Style) {
            styles.push_back(op.text + " " + std::to_string(static_cast<int>(op.values[0])));
        } else if (op.op == ReportOp::CurrentY && !y) {
            // Keeps the first vertical move alone; later ones are ignored. The pointer refers into
            // the document's own list, so the document must not be changed before it is read
            // below.
            y = &op;
        }
    }
    EXPECT_EQ(styles, (std::vector<std::string>{"Title 7", "Normal 7"}));
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->values[0], 8280);
    // One page for the two parameter plots and one for the error plot.
    ASSERT_EQ(e.doc.Pages().size(), 2u);
    bool found = false;
    for (const ReportItem& item : e.doc.Pages()[0].items) {
        if (item.text == "Measuring Parameter") {
            EXPECT_EQ(item.y, 8280 + 12 * 24); // one 12-point line (fixed measurer: 24 per point)
            found = true;
        }
    }
    EXPECT_TRUE(found);

    // In the file: each caption a centred bold 12-point paragraph of its own, kept with the
    // picture's paragraph, indented 1542 twips, right after it.
    const std::string rtf = ReadFile(e.file("run.doc"));
    // Two pictures come from the parameter page and one from the error page.
    EXPECT_EQ(Count(rtf, "{\\pard\\li1542 {\\pict\\pngblip"), 3u);
    for (const char* caption :
         {"Subject Parameter", "Measuring Parameter", "Measurement Process Error"}) {
        // One unbroken string is searched for, so anything written between the caption and its
        // picture makes this fail. RTF gives font sizes in half-points: \fs24 is the 12-point
        // caption and \fs20 the return to 10 points.
        EXPECT_NE(rtf.find(std::string("\\qc\\keepn {\\f0\\fs24\\b ") + caption +
                           "}\\f0\\fs20\\par\r\n\r\n{\\pard\\li1542 {\\pict"),
                  std::string::npos)
            << caption;
    }
    // The pictures' sizes in twips: 6996 x 6000 twice, 6996 x 12000 once.
    EXPECT_EQ(Count(rtf, "\\picwgoal6996\\pichgoal6000 "), 2u);
    EXPECT_EQ(Count(rtf, "\\picwgoal6996\\pichgoal12000 "), 1u);
}

// A plot page with nothing to show is left out of the export and of the preview rebuilt after it,
// and said once for the whole command.
TEST(ReportExport, AnEmptyPlotPageIsLeftOutAndSaidOnce) {
    Export e;
    e.s = AnalysisState{}; // nothing entered: neither parameter passes its checks
    // Has to follow the fresh state above, which would otherwise wipe the caller and the flags set
    // here.
    e.sections(true, true, false, false);
    // The fixture leaves this member empty. With the real check in place the rebuild can tell that
    // the plot page has nothing to show; the recorder standing in for that page would write its
    // line regardless.
    reportSections().content = ReportSectionContentOf;
    e.run(e.file("plots.doc").toStdString());
    // Both the export and the rebuild come across the empty page, yet a single message may result.
    ASSERT_EQ(e.ui.messages.size(), 1u);
    EXPECT_EQ(e.ui.messages[0].text, "No Data to Plot.");
    EXPECT_EQ(e.ui.messages[0].title, "No Data");
    EXPECT_EQ(e.ui.messages[0].style, msg::Information);
    EXPECT_FALSE(e.s.ExportInProgress);
    EXPECT_TRUE(e.doc.ExportFile.empty());
    EXPECT_EQ(e.rebuilt, std::vector<std::string>{"summary"});
    EXPECT_EQ(e.status, (std::vector<bool>{true, false}));
    QFile file(e.file("plots.doc"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray rtf = file.readAll();
    EXPECT_TRUE(rtf.contains("Summary Report"));
    EXPECT_FALSE(rtf.contains("Parameter Bias Distributions"));
    EXPECT_FALSE(rtf.contains("Analysis Results\\par")) << "no parameter page header";
    // RTF starts a further section with this pair, so a file holding the summary alone has none.
    EXPECT_FALSE(rtf.contains("\\sect\\sectd")) << "no second section";
}

TEST(ReportExport, CancelWritesNothing) {
    Export e;
    e.s.PrintCaller = "Veltrax";
    e.run(std::nullopt);
    EXPECT_TRUE(QDir(e.dir.path()).entryList(QDir::Files).empty());
    EXPECT_TRUE(e.doc.Operations().empty());
    // No status is reported, as the command ends at the dialog before any export work begins. The
    // event list below also shows that the busy state set before the dialog is taken back on
    // cancel.
    EXPECT_TRUE(e.status.empty());
    EXPECT_TRUE(e.rebuilt.empty());
    EXPECT_TRUE(e.ui.documentsOpened.empty());
    EXPECT_EQ(e.ui.events,
              (std::vector<std::string>{"busy on", "save dialog Save File", "busy off"}));
}

TEST(ReportExport, FileThatCannotBeWrittenIsReportedAndTheOlderOneKept) {
    Export e;
    e.s.PrintCaller = "Veltrax";
    const QString path = e.file("report.doc");
    {
        // The block closes the file, so its content is on disk before the folder's permissions
        // change.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older report");
    }
    // Without write permission on the folder no new file can be created in it, while the older
    // report can still be read.
    QFile::setPermissions(e.dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    {
        test::DiskRoom room(64); // also for root, whom the folder's permissions do not stop
        ASSERT_TRUE(room.ok());
        e.run(path.toStdString());
    }
    // Write permission comes back before the checks, since a failed ASSERT leaves the test at once
    // and the temporary folder could then not be removed.
    QFile::setPermissions(e.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(e.ui.messages.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // size check that follows requires some reason after the fixed words.
    EXPECT_EQ(e.ui.messages[0].text.rfind("Error Writing Report File\r\n", 0), 0u)
        << e.ui.messages[0].text;
    EXPECT_GT(e.ui.messages[0].text.size(), std::string("Error Writing Report File\r\n").size());
    EXPECT_EQ(e.ui.messages[0].style, msg::OkOnly);
    EXPECT_EQ(e.ui.messages[0].title, "report.doc");
    EXPECT_TRUE(e.ui.documentsOpened.empty());
    EXPECT_EQ(ReadFile(path), "older report");
    // Hidden files are listed too, so a partly written file left behind under a dotted name would
    // be noticed.
    EXPECT_EQ(QDir(e.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // The preview is rebuilt after a failed export as well, because the export has used the same
    // document.
    EXPECT_EQ(e.rebuilt, std::vector<std::string>{"summary"});
    EXPECT_TRUE(e.doc.ExportFile.empty());
}

TEST(ReportExport, PreviewIsRebuiltInTheOpenWindowByItsOwnDriver) {
    struct Case {
        const char* caller;
        bool risk, parameter, uncertainty, error;
        std::vector<std::string> rebuilt;
    };
    const Case cases[] = {
        // A worksheet preview after a new analysis (every flag off) keeps its report.
        {"MTEError", false, false, false, false, {"uncertainty"}},
        // A main-window preview keeps its sections, whatever the uncertainty flag says.
        {"Veltrax", false, true, true, false, {"summary", "parameterPlots"}},
        {"PrintDialog", true, false, true, true, {"summary", "uncertainty", "errorPlot"}},
    };
    for (const Case& c : cases) {
        Export e;
        e.sections(c.risk, c.parameter, c.uncertainty, c.error);
        // Set after sections(), which puts "PrintDialog" there.
        e.s.PrintCaller = c.caller;
        // Starts as false so that finding it true afterwards shows that the rebuild set it.
        e.s.PrintPreviewMode = false;
        e.run(e.file("report.doc").toStdString());
        EXPECT_EQ(e.rebuilt, c.rebuilt) << c.caller;
        // The preview window already open is used again: it is neither closed nor shown a second
        // time.
        EXPECT_TRUE(e.ui.windowsUnloaded.empty()) << c.caller;
        EXPECT_TRUE(e.ui.windowsShown.empty()) << c.caller;
        EXPECT_TRUE(e.s.PrintPreviewMode);
        EXPECT_FALSE(e.s.ExportInProgress);
        EXPECT_FALSE(e.doc.Pages().empty());
        EXPECT_TRUE(e.doc.Preview());
    }
}

// ---- A word processor opens an export of every section -------------------------------------

TEST(ReportExportInWordProcessor, EverySectionConvertsWithItsHeaderAndThePictures) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    for (const char* tool : {"pdftotext", "pdfimages"}) {
        if (soffice.isEmpty() || QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
            GTEST_SKIP() << "soffice (libreoffice-writer-nogui) or " << tool << " is not installed";
        }
    }
    test::TempEnvironment env;
    Export e;
    e.sections(true, true, true, true);
    e.exportReport("report.doc");
    // Stops here if the export itself failed, so that the converter is not blamed for a missing
    // file.
    ASSERT_FALSE(e.doc.ExportError());

    const test::PdfConversion conversion = test::ConvertToPdf(soffice, e.file("report.doc"));
    ASSERT_TRUE(conversion.converted()) << conversion.why();
    const QString pdf = conversion.pdfs.front();

    // The header title of each page, in order, each section's once.
    const QStringList pages =
        test::ToolOutput(QStringLiteral("pdftotext"),
                         {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
            .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // With -layout the left and right parts of a header stay on one line. The multiline option
    // lets $ match at that line's end, and the group begins and ends with a non-blank, which keeps
    // the padding out of the title.
    const QRegularExpression header(
        QStringLiteral("Measurement Decision Risk Analysis\\s+(\\S.*\\S)\\s*$"),
        QRegularExpression::MultilineOption);
    QStringList titles;
    for (const QString& page : pages) {
        const QRegularExpressionMatch match = header.match(page);
        // A section running over several pages repeats its title; comparing with the last one kept
        // reduces the repeats to one, while a title coming back later would still show up as an
        // extra entry.
        if (match.hasMatch() && (titles.isEmpty() || titles.last() != match.captured(1))) {
            titles << match.captured(1);
        }
    }
    EXPECT_EQ(titles,
              (QStringList{"Summary Report", "Analysis Results",
                           "Risk and Uncertainty Analysis Results", "Risk Analysis Results"}));
    const QString all = pages.join(QLatin1Char('\n'));
    for (const char* caption :
         {"Subject Parameter", "Measuring Parameter", "Measurement Process Error"}) {
        EXPECT_TRUE(all.contains(QLatin1String(caption))) << caption;
    }
    // pdfimages -list: two heading lines, then one line per picture.
    const QStringList images =
        test::ToolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The three pictures are the two parameter plots and the process error plot. Empty parts were
    // dropped above, so the newline ending the output adds no line to the count.
    EXPECT_EQ(images.size(), 2 + 3) << images.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace vx
