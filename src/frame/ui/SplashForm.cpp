/*
 * Carries the program from launch to a visible main window. StartVeltrax creates the splash window
 * and runs Form_Load, which fills the shared analysis state in a fixed order and lets pending
 * events run between the steps so that the window can draw. The hooks supply the replaceable
 * parts, and one left empty is skipped. Form_Load keeps the loaded main window and starts the
 * timer; the tick then shows that window, or reports the failure and ends the program.
 */
#include "frame/ui/SplashForm.h"

#include "engine/UiService.h"
#include "files/core/AnalysisFile.h"
#include "files/core/ErrorSourceNames.h"
#include "files/core/FileCommands.h"
#include "files/core/NewAnalysis.h"
#include "files/core/SavedState.h"
#include "files/core/SiblingLink.h"
#include "frame/core/LocaleInfo.h"
#include "frame/plain/NumberFormat.h"
#include "frame/ui/ScreenScaling.h"
#include "frame/ui/ToolbarImages.h"
#include "frame/ui/WindowInstance.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QSvgRenderer>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace vx {

namespace {

QPixmap titlePicture() {
    // The constructor draws this picture before Form_Load loads the toolbar pictures, so the
    // resources have to be registered here first.
    InitFrameResources();
    QSvgRenderer renderer(QStringLiteral(":/frame/splash/title.svg"));
    // A picture that cannot be read has no valid size; the label then gets a transparent 480 x 200
    // image and the window keeps a usable shape.
    const QSize size = renderer.defaultSize().isValid() ? renderer.defaultSize() : QSize(480, 200);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return QPixmap::fromImage(image);
}

QLabel* panel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(2);
    return label;
}

} // namespace

// The lambda calls state() when the hook runs, not when the hooks are made. refreshMainScreen
// stays empty too, so the caller fills it in where a refresh is wanted.
StartupHooks DefaultStartupHooks() {
    StartupHooks hooks;
    hooks.readAnalysisFile = ReadAnalysisFile;
    hooks.newAnalysis = [] { NewAnalysis(state()); };
    hooks.loadLinkEndpoint = [] { LoadLinkWindow(); };
    hooks.symbolsShown = InterfaceFontShowsSymbols;
    hooks.screenMetrics = CurrentScreenMetrics;
    return hooks;
}

// Lays out each symbol by itself and looks at the glyphs that come out. Going through a text
// layout lets Qt substitute other fonts, so a symbol counts as shown even if the interface font
// itself lacks it.
bool InterfaceFontShowsSymbols() {
    const QString symbols = QStringLiteral("\u03C3\u00B5\u00B1\u221E\u03A9\u00B0");
    for (const QChar symbol : symbols) {
        QTextLayout layout(QString(symbol), QApplication::font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        if (runs.isEmpty()) {
            return false;
        }
        for (const QGlyphRun& run : runs) {
            for (quint32 glyph : run.glyphIndexes()) {
                // Glyph index 0 is a font's missing-character glyph, usually an empty box.
                if (glyph == 0) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Without a primary screen the two full-screen sizes keep the values ScreenMetrics starts with;
// the style's metrics are filled in either way.
ScreenMetrics CurrentScreenMetrics() {
    ScreenMetrics m;
    const QStyle* style = QApplication::style();
    m.captionHeight = style->pixelMetric(QStyle::PM_TitleBarHeight);
    m.frameWidth = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    m.frameHeight = m.frameWidth;
    m.menuHeight = QMenuBar().sizeHint().height();
    m.verticalScrollWidth = style->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        m.fullScreenWidth = area.width();
        // The title bar is taken off the height: an available height of 1040 with a title bar of
        // 30 gives 1010.
        m.fullScreenHeight = area.height() - m.captionHeight;
    }
    // The windows are laid out at 12 twips per pixel on every screen.
    m.twipsPerPixelX = 12;
    m.twipsPerPixelY = 12;
    return m;
}

SplashForm::SplashForm(StartupHooks hooks) : hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("SplashForm"));
    setWindowTitle(QStringLiteral("Veltrax"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    // Closing deletes the form, so it must be created with new and must not be used once it has
    // closed.
    setAttribute(Qt::WA_DeleteOnClose);

    pic_Title = new QLabel(this);
    pic_Title->setObjectName(QStringLiteral("pic_Title"));
    pic_Title->setPixmap(titlePicture());
    pic_Title->setAlignment(Qt::AlignHCenter);

    // The loading panel runs along the bottom; the meter bar, the date and the time sit on it.
    LoadingBox = new QLabel(this);
    LoadingBox->setObjectName(QStringLiteral("LoadingBox"));
    LoadingBox->setFrameShape(QFrame::Panel);
    LoadingBox->setFrameShadow(QFrame::Raised);
    LoadingBox->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LoadingBox->setIndent(12);
    Meter = new QWidget(LoadingBox);
    Meter->setObjectName(QStringLiteral("Meter"));
    DatePanel = panel(LoadingBox, "DatePanel");
    TimePanel = panel(LoadingBox, "TimePanel");
    const int m = 8; // pixels
    auto* strip = new QHBoxLayout(LoadingBox);
    strip->setContentsMargins(m, 4, m, 4);
    strip->setSpacing(m);
    strip->addWidget(Meter, 1);
    strip->addWidget(DatePanel);
    strip->addWidget(TimePanel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pic_Title, 0, Qt::AlignHCenter);
    layout->addWidget(LoadingBox);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    // The panels appear one after the other once the window shows; their places are kept.
    for (QWidget* w :
         std::initializer_list<QWidget*>{pic_Title, LoadingBox, DatePanel, TimePanel}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
        // Hiding each one explicitly keeps show() from revealing it along with the window;
        // Form_Load turns them on itself.
        w->setVisible(false);
    }
}

// The order matters: later steps use what earlier ones put in the state, and the main window is
// loaded only after the preferences are read.
void SplashForm::Form_Load(const QString& commandLine) {
    AnalysisState& s = state();
    s.AnalysisFileName = "(Untitled)";
    s.StartupPending = true;
    ui().setBusy(true);

    SetStartupPaths(s);
    ReadLocaleSeparators(s);
    // Copies the separators just read into the state, so it must follow ReadLocaleSeparators.
    StartingSeparators() = RunSeparators{s.ThousandSeparator, s.DecimalSeparator};
    if (hooks_.screenMetrics) {
        SetScreenMetrics(s, hooks_.screenMetrics());
    }
    SetRunDefaults(s);
    SetDefaultErrorSources(s);
    LoadToolbarImages();
    ui().setBusy(true);

    // Lay out and centre the splash window; today's date and the time of day.
    LoadingBox->setText(QStringLiteral("Loading Veltrax"));
    const DateTimeFields now = ToDateTimeFields(QDateTime::currentDateTime());
    DatePanel->setText(QString::fromStdString(FormatDateTime(now, "mm-dd-yyyy")));
    TimePanel->setText(QString::fromStdString(FormatDateTime(now, "h:mm AM/PM")));
    // A QLabel's own size hint covers its text, not the layout placed inside it. The minimum
    // height makes room for the date and time panels before adjustSize measures the window.
    LoadingBox->setMinimumHeight(LoadingBox->layout()->sizeHint().height());
    adjustSize();
    CentreOnScreen(this);

    show();
    ui().yieldEvents();
    pic_Title->setVisible(true);
    DatePanel->setVisible(true);
    TimePanel->setVisible(true);
    ui().yieldEvents();
    LoadingBox->setVisible(true);
    // Paints at once instead of waiting for the event loop, so the loading text is visible during
    // the steps that follow.
    LoadingBox->repaint();

    ReadStoredPreferences(s);
    TakeBaselineDefaults(s);
    // Without a symbolsShown hook the symbols count as shown.
    CheckSymbolFont(s, !hooks_.symbolsShown || hooks_.symbolsShown());

    s.OperationFailed = false;
    ui().yieldEvents();
    if (hooks_.loadMainWindow) {
        mainWindow_ = hooks_.loadMainWindow();
    }
    ui().yieldEvents();
    // Cleared after the main window has loaded, so a change flag set during that load does not
    // remain.
    s.DataChanged = false;
    RecordSavedState(s);
    ui().yieldEvents();

    // The analysis ends as File > Open leaves it: named, derived, refreshed, reminded of another
    // false accept convention; a file that cannot be read leaves a new untitled analysis, so a
    // later Save cannot overwrite it.
    const bool opened = !commandLine.isEmpty() && hooks_.readAnalysisFile &&
                        OpenAnalysisByName(s, commandLine.toStdString(), hooks_.refreshMainScreen,
                                           hooks_.readAnalysisFile);
    // Reached with opened false when there is no command line, no reader, or the file could not be
    // opened; all three end in a new analysis.
    if (!opened && hooks_.newAnalysis) {
        hooks_.newAnalysis();
    }

    ui().yieldEvents();
    if (hooks_.loadLinkEndpoint) {
        hooks_.loadLinkEndpoint();
    }
    // Started last, so the 3000 ms run from the end of loading and not from the moment the splash
    // window appeared.
    Timer1->start();
}

void SplashForm::Timer1_Timer() {
    // The timer repeats by default, and both yieldEvents and the message box can let events run;
    // stopping it first prevents a second tick in the middle of this one.
    Timer1->stop();
    std::string error;
    try {
        if (mainWindow_) {
            mainWindow_->show();
        }
        ui().yieldEvents();
    } catch (const std::exception& e) {
        error = e.what();
        // An empty error string means success further down, so an exception without text needs
        // some wording or it would pass unnoticed.
        if (error.empty()) {
            error = "unknown error";
        }
    }
    if (!error.empty()) {
        MsgBox(std::string("Error loading Veltrax form.") + kCrLf + error, msg::OkOnly,
               QApplication::applicationName().toStdString());
        if (mainWindow_) {
            mainWindow_->close();
        }
        close();
        // exit only asks the event loop to end with code 1 and then comes back here, hence the
        // return.
        QCoreApplication::exit(1);
        return;
    }
    ui().yieldEvents();
    // Ends the busy state that Form_Load switched on and kept through the wait for the timer.
    ui().setBusy(false);
    state().OffsetsInUse = false;
    close();
}

SplashForm* SplashFormInstance() {
    return WindowInstance<SplashForm>();
}

void StartVeltrax(const QString& commandLine, StartupHooks hooks) {
    auto* splash = new SplashForm(std::move(hooks));
    // Registered before Form_Load runs, so code called during the load can already find the window
    // through SplashFormInstance.
    WindowInstance<SplashForm>() = splash;
    splash->Form_Load(commandLine);
}

} // namespace vx
