#include "frame/ui/QtUiService.h"

#include "frame/core/QtText.h"
#include "frame/ui/HelpWindow.h"
#include "frame/ui/NumberControls.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QStyle>
#include <QTextEdit>
#include <QUrl>

namespace vx {

namespace {

QMessageBox::Icon iconFor(int style) {
    switch (style & msg::IconMask) {
    case msg::Critical:
        return QMessageBox::Critical;
    case msg::Question:
        return QMessageBox::Question;
    case msg::Exclamation:
        return QMessageBox::Warning;
    case msg::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

struct ButtonChoice {
    QMessageBox::StandardButton button;
    int answer;
};

std::vector<ButtonChoice> buttonsFor(int style) {
    switch (style & msg::ButtonMask) {
    case msg::OkCancel:
        return {{QMessageBox::Ok, msg::Ok}, {QMessageBox::Cancel, msg::Cancel}};
    case msg::AbortRetryIgnore:
        return {{QMessageBox::Abort, msg::Abort},
                {QMessageBox::Retry, msg::Retry},
                {QMessageBox::Ignore, msg::Ignore}};
    case msg::YesNoCancel:
        return {{QMessageBox::Yes, msg::Yes},
                {QMessageBox::No, msg::No},
                {QMessageBox::Cancel, msg::Cancel}};
    case msg::YesNo:
        return {{QMessageBox::Yes, msg::Yes}, {QMessageBox::No, msg::No}};
    case msg::RetryCancel:
        return {{QMessageBox::Retry, msg::Retry}, {QMessageBox::Cancel, msg::Cancel}};
    default:
        return {{QMessageBox::Ok, msg::Ok}};
    }
}

// Widens a message box so that its title bar shows the whole title: a short text would make
// the box so narrow that the window manager elides the title ("No … ble"). The title bar's
// font is taken as the bold application font; its icon and buttons as four title-bar heights.
void KeepTitleWhole(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) {
        return;
    }
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int decorations = 4 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + decorations;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

int QtUiService::messageBox(const std::string& text, int style, const std::string& title) {
    QString body = qs(text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(iconFor(style), title.empty() ? QStringLiteral("Veltrax") : qs(title), body,
                    QMessageBox::NoButton, QApplication::activeWindow());
    const auto choices = buttonsFor(style);
    QMessageBox::StandardButtons all;
    for (const auto& c : choices) {
        all |= c.button;
    }
    box.setStandardButtons(all);
    KeepTitleWhole(box);
    int defaultIndex = 0;
    if (style & msg::DefaultButton3) {
        defaultIndex = 2;
    } else if (style & msg::DefaultButton2) {
        defaultIndex = 1;
    }
    if (defaultIndex < int(choices.size())) {
        box.setDefaultButton(choices[size_t(defaultIndex)].button);
    }
    // The box's own busy pointer must not hide the arrow while the user answers.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    const auto pressed = QMessageBox::StandardButton(box.exec());
    if (busy) {
        QApplication::restoreOverrideCursor();
    }
    for (const auto& c : choices) {
        if (c.button == pressed) {
            return c.answer;
        }
    }
    // Closed with Escape or the close box: the cancelling answer of the set.
    switch (style & msg::ButtonMask) {
    case msg::OkOnly:
        return msg::Ok;
    case msg::YesNo:
        return msg::No;
    case msg::AbortRetryIgnore:
        return msg::Abort;
    default:
        return msg::Cancel;
    }
}

void QtUiService::setBusy(bool busy) {
    if (busy) {
        if (busyDepth_ == 0) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        ++busyDepth_;
        return;
    }
    // The default pointer comes back at once, however many times the hourglass was set.
    while (busyDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyDepth_;
    }
}

void QtUiService::yieldEvents() {
    QCoreApplication::processEvents();
}

void QtUiService::beep() {
    QApplication::beep();
}

QWidget* windowWidget(const std::string& name) {
    const QString wanted = qs(name);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == wanted) {
            return w;
        }
    }
    return nullptr;
}

QWidget* mainWindowWidget() {
    return windowWidget("Veltrax");
}

QWidget* mainWindowControl(const std::string& name) {
    QWidget* main = mainWindowWidget();
    if (!main) {
        return nullptr;
    }
    return main->findChild<QWidget*>(qs(name));
}

void PressMainWindowButton(const std::string& name) {
    PressWindowButton("Veltrax", name);
}

void PressWindowButton(const std::string& window, const std::string& name) {
    QWidget* w = windowWidget(window);
    if (auto* button =
            w ? qobject_cast<QAbstractButton*>(w->findChild<QWidget*>(qs(name))) : nullptr) {
        button->click();
    }
}

QColor toQColor(ColorValue value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

ColorValue fromQColor(const QColor& color) {
    return ColorValue(color.red()) | (ColorValue(color.green()) << 8) |
           (ColorValue(color.blue()) << 16);
}

namespace {
QPalette::ColorRole backRole(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        qobject_cast<const QComboBox*>(w)) {
        return QPalette::Base;
    }
    if (qobject_cast<const QPushButton*>(w)) {
        return QPalette::Button;
    }
    return QPalette::Window;
}
} // namespace

void applyBackColor(QWidget* widget, ColorValue value) {
    if (!widget) {
        return;
    }
    QPalette pal = widget->palette();
    pal.setColor(backRole(widget), toQColor(value));
    widget->setPalette(pal);
    if (backRole(widget) == QPalette::Window) {
        widget->setAutoFillBackground(true);
    }
}

ColorValue widgetBackColor(const QWidget* widget) {
    if (!widget) {
        return kLightGrey;
    }
    return fromQColor(widget->palette().color(backRole(widget)));
}

void QtUiService::setBackColor(const std::string& control, ColorValue color) {
    applyBackColor(mainWindowControl(control), color);
}

ColorValue QtUiService::backColor(const std::string& control) {
    return widgetBackColor(mainWindowControl(control));
}

void QtUiService::setFocus(const std::string& control) {
    if (QWidget* w = mainWindowControl(control)) {
        w->setFocus(Qt::OtherFocusReason);
    }
}

namespace {
// A control of the main window, or the main window itself when its own name is given.
QWidget* controlOrWindow(const std::string& control) {
    QWidget* main = mainWindowWidget();
    if (main && main->objectName() == qs(control)) {
        return main;
    }
    return mainWindowControl(control);
}
} // namespace

void QtUiService::setCaption(const std::string& control, const std::string& text) {
    QWidget* w = controlOrWindow(control);
    const QString t = qs(text);
    if (w && w->isWindow()) {
        w->setWindowTitle(t);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(t);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(t);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(t);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(t);
    }
}

void QtUiService::showFigure(const std::string& control, const std::string& text, double value) {
    setCaption(control, text);
    KeepFigure(controlOrWindow(control), value);
}

std::string QtUiService::caption(const std::string& control) {
    QWidget* w = controlOrWindow(control);
    QString t;
    if (w && w->isWindow()) {
        t = w->windowTitle();
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        t = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        t = button->text();
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        t = edit->text();
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        t = group->title();
    }
    return t.toStdString();
}

int QtUiService::controlValue(const std::string& control) {
    if (auto* button = qobject_cast<QAbstractButton*>(mainWindowControl(control))) {
        return button->isChecked() ? 1 : 0;
    }
    return 0;
}

void QtUiService::setControlValue(const std::string& control, int value) {
    if (auto* button = qobject_cast<QAbstractButton*>(mainWindowControl(control))) {
        button->setChecked(value != 0);
    }
}

void QtUiService::setControlEnabled(const std::string& control, bool enabled) {
    if (QWidget* w = mainWindowControl(control)) {
        w->setEnabled(enabled);
    } else if (QWidget* main = mainWindowWidget()) {
        // A menu command of the main window.
        if (auto* action = main->findChild<QAction*>(qs(control))) {
            action->setEnabled(enabled);
        }
    }
}

std::string QtUiService::activeControlName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName().toStdString() : std::string();
}

namespace {

void setWidgetValue(QWidget* w, int value) {
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button || !button->isCheckable()) {
        return;
    }
    // An option button is selected by a non-zero value; clearing one is done by selecting
    // another of its group.
    if (button->autoExclusive() && value == 0) {
        return;
    }
    button->setChecked(value != 0);
}

void setWidgetText(QWidget* w, const std::string& text) {
    const QString t = qs(text);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(t);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        plain->setPlainText(t);
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        rich->setPlainText(t);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(t);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(t);
    }
}

QWidget* windowControl(const std::string& window, const std::string& control) {
    QWidget* w = windowWidget(window);
    return w ? w->findChild<QWidget*>(qs(control)) : nullptr;
}

} // namespace

void QtUiService::setWindowControlText(const std::string& window, const std::string& control,
                                       const std::string& text) {
    setWidgetText(windowControl(window, control), text);
}

void QtUiService::setWindowControlFigure(const std::string& window, const std::string& control,
                                         const std::string& text, double value) {
    QWidget* w = windowControl(window, control);
    setWidgetText(w, text);
    KeepFigure(w, value);
}

void QtUiService::setWindowControlValue(const std::string& window, const std::string& control,
                                        int value) {
    setWidgetValue(windowControl(window, control), value);
}

void QtUiService::registerWindow(const std::string& name, std::function<void()> showModal,
                                 std::function<void()> unload) {
    windows_[name] = {std::move(showModal), std::move(unload)};
}

void QtUiService::showWindowModal(const std::string& window) {
    auto it = windows_.find(window);
    if (it != windows_.end() && it->second.showModal) {
        it->second.showModal();
        return;
    }
    messageBox("The " + window + " window is not available in this version of Veltrax.",
               msg::Information, "Not Available");
}

bool QtUiService::hasWindow(const std::string& window) {
    auto it = windows_.find(window);
    return it != windows_.end() && it->second.showModal != nullptr;
}

void QtUiService::unloadWindow(const std::string& window) {
    auto it = windows_.find(window);
    if (it != windows_.end() && it->second.unload) {
        it->second.unload();
    }
}

QString qtNameFilter(const std::string& filter) {
    const QStringList parts = qs(filter).split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        if (open > 0 && description.endsWith(QLatin1Char(')'))) {
            description = description.left(open).trimmed();
        }
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

bool QtUiService::openFileDialog(const std::string& title, const std::string& filter,
                                 const std::string& initialName, std::string& fileName) {
    const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(), qs(title),
                                                        qs(initialName), qtNameFilter(filter));
    if (chosen.isEmpty()) {
        return false;
    }
    fileName = chosen.toStdString();
    return true;
}

bool QtUiService::saveFileDialog(const std::string& title, const std::string& filter,
                                 const std::string& initialName, std::string& fileName) {
    // The dialog itself asks before an existing file is replaced.
    const QString chosen = QFileDialog::getSaveFileName(QApplication::activeWindow(), qs(title),
                                                        qs(initialName), qtNameFilter(filter));
    if (chosen.isEmpty()) {
        return false;
    }
    fileName = chosen.toStdString();
    return true;
}

bool QtUiService::openDocument(const std::string& path, const std::string& workingFolder) {
    // xdg-open hands the document to the desktop's program for its type and never runs the
    // document itself; started in the working folder, the program inherits that folder.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty()) {
        return QProcess::startDetached(opener, {qs(path)}, qs(workingFolder));
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(qs(path)));
}

bool QtUiService::startProgram(const std::string& program,
                               const std::vector<std::string>& arguments,
                               const std::string& workingFolder) {
    QStringList args;
    for (const auto& a : arguments) {
        args << qs(a);
    }
    return QProcess::startDetached(qs(program), args, qs(workingFolder));
}

void QtUiService::showHelp(const std::string& helpFile, int command, int context) {
    ShowHelpViewer(helpFile, command, context);
}

bool QtUiService::chooseColor(ColorValue& color) {
    const QColor chosen = QColorDialog::getColor(toQColor(color), QApplication::activeWindow());
    if (!chosen.isValid()) {
        return false;
    }
    color = fromQColor(chosen);
    return true;
}

} // namespace vx
