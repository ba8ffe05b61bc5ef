// The shared list of toolbar pictures and the toolbars built from it. The pictures are drawn
// for this program and shipped in its resources (one SVG per picture, named after the
// picture); the list is filled once at start-up and every toolbar takes its pictures from it
// by key.
#pragma once

#include "frame/plain/ToolbarKeys.h"

#include <QCursor>
#include <QIcon>
#include <QString>

#include <string>
#include <utility>
#include <vector>

class QAction;
class QToolBar;

namespace vx {

// Makes the program's own resources (toolbar pictures, help pages, title picture) available.
// Safe to call any number of times; the functions that read resources call it themselves.
void InitFrameResources();

// Pictures in order, each with its key; indexes run from 1 to count().
class ToolbarImageList {
public:
    int count() const { return int(images_.size()); }
    QString key(int index) const;
    QIcon picture(int index) const;
    // The index of the picture whose key equals key exactly; 0 when there is none.
    int indexOf(const QString& key) const;
    // The picture of a key; a null icon when there is none.
    QIcon picture(const QString& key) const;
    // Appends a picture. A key that is already in the list is a fault: std::logic_error.
    void add(const QString& key, const QIcon& picture);
    void clear() { images_.clear(); }

private:
    std::vector<std::pair<QString, QIcon>> images_;
};

// The program's shared picture list.
ToolbarImageList& ImageList();

// Fills the shared list with the 34 toolbar pictures in their order, replacing what it held.
// A picture missing from the resources throws std::runtime_error.
void LoadToolbarImages();

// The picture of a key from the shared list (filled on first use); a null icon for an unknown
// key.
QIcon ToolbarPicture(const std::string& key);

// The pointer that buttons reacting to the pointer show while it rests on them.
QCursor HoverPointer();

// Fills a toolbar with the buttons of a window in their order: each button shows the picture
// of its key, carries the key (ToolbarKey) and the toolbar's tooltip, also as its
// description; separators stand between the groups. What the toolbar held before is removed.
void BuildToolbar(QToolBar* bar, ToolbarKind kind);

// The key of a toolbar button built by BuildToolbar; empty for a separator or another action.
std::string ToolbarKey(const QAction* action);

} // namespace vx
