#include "frame/ui/HelpWindow.h"

#include "engine/UiService.h"
#include "frame/plain/HelpContexts.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/ToolbarImages.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>

#include <map>

namespace vx {

namespace {

const QString kHelpFolder = QStringLiteral("qrc:/frame/help/");

QUrl helpPage(const QString& name) {
    return QUrl(kHelpFolder + name);
}

std::map<std::string, QPointer<HelpWindow>>& viewers() {
    static std::map<std::string, QPointer<HelpWindow>> open;
    return open;
}

} // namespace

QUrl HelpTopicPage(int context) {
    InitFrameResources();
    const QString name = QStringLiteral("topic%1.html").arg(context);
    if (!QFile::exists(QStringLiteral(":/frame/help/") + name)) {
        return {};
    }
    return helpPage(name);
}

HelpWindow::HelpWindow(QString helpFile) : helpFile_(std::move(helpFile)) {
    InitFrameResources();
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A dialog to the window system, so that it stays above its owner (with no owner, above the
    // program's windows), with the buttons of a window.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
    contents->setObjectName(QStringLiteral("cmd_Contents"));
    back_ = new QPushButton(QStringLiteral("&Back"), this);
    back_->setObjectName(QStringLiteral("cmd_Back"));
    forward_ = new QPushButton(QStringLiteral("&Forward"), this);
    forward_->setObjectName(QStringLiteral("cmd_Forward"));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("txt_Topic"));
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_, 1);

    ConnectCommand(contents, this, [this] { showContents(); });
    ConnectCommand(back_, this, [this] { browser_->backward(); });
    ConnectCommand(forward_, this, [this] { browser_->forward(); });
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { updateTitle(); });
    back_->setEnabled(false);
    forward_->setEnabled(false);
    browser_->setFocus(); // the page takes the keys: the arrows and Page Down scroll it
    resize(560, 640);
}

bool HelpWindow::ownBy(QWidget* window) {
    if (window == this || dynamic_cast<HelpWindow*>(window)) {
        return false; // a viewer owns no viewer: the owner stays
    }
    QWindow* owner = window ? window->window()->windowHandle() : nullptr;
    winId(); // the window system's window, to carry its owner
    QWindow* own = windowHandle();
    if (!own || own->transientParent() == owner) {
        return false;
    }
    own->setTransientParent(owner);
    return true;
}

void HelpWindow::showOwnedBy(QWidget* window) {
    ownBy(window);
    QWindow* owner = windowHandle()->transientParent();
    if (isVisible() && owner != shownOwner_) {
        // The window system learns of a new owner when the viewer is shown again, in its place.
        const QRect place = geometry();
        hide();
        setGeometry(place);
    }
    shownOwner_ = owner;
    show();
    raise();
    activateWindow();
}

bool HelpWindow::event(QEvent* event) {
    // A modal window opened after the viewer becomes its owner, so the viewer is not held.
    if (event->type() == QEvent::WindowBlocked) {
        ownBy(QApplication::activeModalWidget());
    }
    return QWidget::event(event);
}

QUrl HelpWindow::currentPage() const {
    return browser_->source();
}

void HelpWindow::showPage(const QUrl& page) {
    browser_->setSource(page);
    updateTitle();
}

void HelpWindow::updateTitle() {
    // A page titled as the viewer itself (the contents) is not named twice.
    const QString viewerTitle = QStringLiteral("Veltrax Help");
    const QString title = browser_->documentTitle().trimmed();
    setWindowTitle(title.isEmpty() || title == viewerTitle
                       ? viewerTitle
                       : title + QStringLiteral(" - ") + viewerTitle);
}

void HelpWindow::showTopic(int context) {
    const QUrl page = HelpTopicPage(context);
    if (page.isEmpty()) {
        // The viewer reports a topic it does not have, and offers the contents.
        browser_->clear();
        browser_->setHtml(QStringLiteral("<html><head><title>Topic not found</title></head><body>"
                                         "<h2>Topic not found</h2>"
                                         "<p>The help has no topic with the context number %1."
                                         "</p><p><a href=\"%2\">Contents</a></p></body></html>")
                              .arg(context)
                              .arg(helpPage(QStringLiteral("contents.html")).toString()));
        updateTitle();
        return;
    }
    showPage(page);
}

void HelpWindow::showContents() {
    showPage(helpPage(QStringLiteral("contents.html")));
}

void HelpWindow::showHelpOnHelp() {
    showPage(helpPage(QStringLiteral("usinghelp.html")));
}

HelpWindow* HelpViewer(const std::string& helpFile) {
    auto it = viewers().find(helpFile);
    return it == viewers().end() ? nullptr : it->second.data();
}

void ShowHelpViewer(const std::string& helpFile, int command, int context) {
    if (command == help::Close) {
        if (HelpWindow* viewer = HelpViewer(helpFile)) {
            viewer->close();
        }
        viewers().erase(helpFile);
        return;
    }
    // How to use help is a help file of its own, with its own viewer.
    const std::string file = command == help::HelpOnHelp ? kHelpOnHelpFile : helpFile;
    HelpWindow* viewer = HelpViewer(file);
    if (!viewer) {
        viewer = new HelpWindow(QString::fromStdString(file));
        viewers()[file] = viewer;
    }
    const bool helpOnHelpFile = file == kHelpOnHelpFile;
    switch (command) {
    case help::ShowTopic:
        if (helpOnHelpFile) {
            viewer->showHelpOnHelp();
        } else {
            viewer->showTopic(context);
        }
        break;
    case help::HelpOnHelp:
        viewer->showHelpOnHelp();
        break;
    default:
        if (helpOnHelpFile) {
            viewer->showHelpOnHelp();
        } else {
            viewer->showContents();
        }
        break;
    }
    // The owner is the window help was asked from: the modal window shown, else the active one.
    QWidget* owner = QApplication::activeModalWidget();
    viewer->showOwnedBy(owner ? owner : QApplication::activeWindow());
}

bool HelpKeyPressed(const QKeyEvent* event) {
    if (!event) {
        return false;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int shift = (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0) |
                      (mods & Qt::AltModifier ? 4 : 0);
    return HelpKeyDown(event->key() == Qt::Key_F1 ? kKeyF1 : 0, shift);
}

} // namespace vx
