// The help viewer: a window beside the program that shows the help pages shipped with it. Each
// help file has at most one viewer; the program's help file shows the program's topics by
// context number, the help on using help ("usinghelp.hlp", the page usinghelp.html) shows how to
// use the viewer. Like a program of its own, the viewer is never held by the program's modal
// windows: it is owned (its window system's transient parent) by the window a help command is
// given in (the modal window shown, else the active window), and by any modal window that opens
// later, so it stays on top of that window, takes keys and clicks, scrolls and closes while the
// window stays open; closing it leaves the window as it was.
#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <string>

class QKeyEvent;
class QPushButton;
class QTextBrowser;
class QWindow;

namespace vx {

class HelpWindow : public QWidget {
public:
    explicit HelpWindow(QString helpFile);

    const QString& helpFile() const { return helpFile_; }
    // The page shown (a qrc: address), empty for the page of a missing topic.
    QUrl currentPage() const;

    void showTopic(int context);
    void showContents();
    void showHelpOnHelp();

    // Makes the window (nullptr: none) the viewer's owner, its window system's transient parent,
    // which it stays above and whose modality does not hold it; true when the owner changed. The
    // viewer is no child of its owner and outlives it.
    bool ownBy(QWidget* window);
    // Owned by the window (see ownBy), shown in front and active.
    void showOwnedBy(QWidget* window);

protected:
    bool event(QEvent* event) override;

private:
    void showPage(const QUrl& page);
    void updateTitle();

    QString helpFile_;
    QTextBrowser* browser_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    QPointer<QWindow> shownOwner_; // the owner the window system was told of
};

// The address of the page of a context number; empty when the help has no such topic.
QUrl HelpTopicPage(int context);

// Carries out a help command for a help file (the commands of ui().showHelp): a topic, the
// contents or the help on using help opens the file's viewer (created when needed), moves it
// to that page and raises it; Close closes the file's viewer when there is one.
void ShowHelpViewer(const std::string& helpFile, int command, int context);

// The F1 test of an entry field's key press (HelpKeyDown with the key's classic code and shift
// state): F1 without Shift, Ctrl or Alt opens the help contents and returns true.
bool HelpKeyPressed(const QKeyEvent* event);

// The viewer of a help file, or nullptr when none is open.
HelpWindow* HelpViewer(const std::string& helpFile);

} // namespace vx
