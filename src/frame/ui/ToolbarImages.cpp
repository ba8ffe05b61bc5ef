/*
 * Keeps the toolbar pictures in one program-wide list, ordered and looked up by key, and builds
 * toolbars from it. LoadToolbarImages draws the SVG resources into icons; ToolbarPicture does that
 * on first use if the list is still empty. BuildToolbar stores each button's key in its action,
 * and ToolbarKey reads it back.
 */
#include "frame/ui/ToolbarImages.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QToolBar>
#include <QWidget>

#include <stdexcept>

// Resource initialisation must be called from the global namespace.
static void initFrameResourcesOnce() {
    // A local static runs its initialiser once, so repeated calls cost nothing.
    static const bool done = [] {
        Q_INIT_RESOURCE(frame);
        return true;
    }();
    (void)done;
}

namespace vx {

void InitFrameResources() {
    initFrameResourcesOnce();
}

// Positions count from 1: index 1 is images_[0], and anything outside 1 to count() gives an empty
// key.
QString ToolbarImageList::key(int index) const {
    if (index < 1 || index > count()) {
        return {};
    }
    return images_[size_t(index - 1)].first;
}

QIcon ToolbarImageList::picture(int index) const {
    if (index < 1 || index > count()) {
        return {};
    }
    return images_[size_t(index - 1)].second;
}

// Returns 0 for an unknown key, which no picture can have as its position; picture(key) therefore
// gives an empty icon.
int ToolbarImageList::indexOf(const QString& key) const {
    for (size_t i = 0; i < images_.size(); ++i) {
        if (images_[i].first == key) {
            return int(i) + 1;
        }
    }
    return 0;
}

QIcon ToolbarImageList::picture(const QString& key) const {
    return picture(indexOf(key));
}

// Keys must be unique, since indexOf stops at the first match and a second entry could never be
// found by key.
void ToolbarImageList::add(const QString& key, const QIcon& picture) {
    if (indexOf(key) != 0) {
        throw std::logic_error("Key is not unique in collection: " + key.toStdString());
    }
    images_.emplace_back(key, picture);
}

ToolbarImageList& ImageList() {
    static ToolbarImageList list;
    return list;
}

namespace {

// An icon with the SVG drawn at the sizes toolbars and menus use.
QIcon iconFromSvg(const QString& path) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        throw std::runtime_error("Missing toolbar picture: " + path.toStdString());
    }
    QIcon icon;
    // Drawing the SVG afresh at each size keeps icons sharp where scaling one bitmap would blur
    // them.
    for (int size : {16, 20, 24, 32, 48, 64}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace

void LoadToolbarImages() {
    InitFrameResources();
    ToolbarImageList& list = ImageList();
    // Emptied first, or loading a second time would fail on the first repeated key.
    list.clear();
    for (const auto& entry : ToolbarImageTable()) {
        const QString path =
            QStringLiteral(":/frame/toolbar/") + QLatin1String(entry.pictureName) + ".svg";
        if (!QFile::exists(path)) {
            throw std::runtime_error("Missing toolbar picture: " + path.toStdString());
        }
        list.add(QLatin1String(entry.key), iconFromSvg(path));
    }
}

QIcon ToolbarPicture(const std::string& key) {
    if (ImageList().count() == 0) {
        LoadToolbarImages();
    }
    return ImageList().picture(QString::fromStdString(key));
}

QCursor HoverPointer() {
    return QCursor(Qt::PointingHandCursor);
}

void BuildToolbar(QToolBar* bar, ToolbarKind kind) {
    if (!bar) {
        return;
    }
    bar->clear();
    for (const std::string& key : ToolbarButtonOrder(kind)) {
        // An empty key in the button order stands for a separator.
        if (key.empty()) {
            bar->addSeparator();
            continue;
        }
        const QString tip = QString::fromStdString(ToolbarTooltip(kind, key));
        const QString name = QString::fromStdString(key);
        // A button without a tooltip takes its key as text, so the action is never left unnamed.
        QAction* action = bar->addAction(ToolbarPicture(key), tip.isEmpty() ? name : tip);
        action->setObjectName(name);
        action->setData(name);
        action->setToolTip(tip);
        action->setStatusTip(tip);
        if (QWidget* button = bar->widgetForAction(action)) {
            button->setAccessibleDescription(tip);
        }
    }
}

// A null action or a separator gives an empty string, so callers can pass whatever action was
// triggered.
std::string ToolbarKey(const QAction* action) {
    if (!action || action->isSeparator()) {
        return {};
    }
    return action->data().toString().toStdString();
}

} // namespace vx
