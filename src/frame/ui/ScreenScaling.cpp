#include "frame/ui/ScreenScaling.h"

#include "engine/AnalysisState.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>

#include <cmath>
#include <utility>
#include <vector>

namespace vx {

namespace {

bool InsideBar(const QWidget* widget, const QWidget* window) {
    for (const QWidget* p = widget->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QToolBar*>(p) || qobject_cast<const QMenuBar*>(p)) {
            return true;
        }
    }
    return false;
}

std::vector<QWidget*> Controls(QWidget* window) {
    std::vector<QWidget*> controls;
    if (!window) {
        return controls;
    }
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || w->objectName().startsWith(QLatin1String("qt_")) ||
            qobject_cast<QMenuBar*>(w) || qobject_cast<QMenu*>(w) || InsideBar(w, window)) {
            continue;
        }
        controls.push_back(w);
    }
    return controls;
}

bool IsLine(const QWidget* w) {
    const auto* frame = qobject_cast<const QFrame*>(w);
    return frame && (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine);
}

} // namespace

void ScaleFormControls(QWidget* window) {
    ScaleFormControls(window, state().ScreenScaleX, state().ScreenScaleY);
}

void ScaleFormControls(QWidget* window, double scaleX, double scaleY) {
    const std::vector<QWidget*> controls = Controls(window);
    // Fonts are inherited: take every control's font before any changes, so that a child is
    // scaled once from its own size, not again from its scaled parent's.
    std::vector<std::pair<QWidget*, QFont>> fonts;
    fonts.reserve(controls.size());
    for (QWidget* w : controls) {
        fonts.emplace_back(w, w->font());
    }
    for (auto& [w, font] : fonts) {
        const bool toolbar = qobject_cast<QToolBar*>(w) != nullptr;
        if (auto* frame = qobject_cast<QFrame*>(w); frame && IsLine(w)) {
            frame->setLineWidth(static_cast<int>(std::lround(frame->lineWidth() * scaleX)));
        } else if (!toolbar) {
            if (font.pointSizeF() > 0) {
                font.setPointSizeF(font.pointSizeF() * scaleY);
            } else if (font.pixelSize() > 0) {
                font.setPixelSize(static_cast<int>(std::lround(font.pixelSize() * scaleY)));
            }
        }
        if (scaleX < 1) {
            font.setBold(false);
        }
        w->setFont(font);
    }
}

QString ArialFontFamily() {
    for (const char* family : {"Arial", "Liberation Sans", "Arimo", "Nimbus Sans"}) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(family))) {
            return QString::fromLatin1(family);
        }
    }
    return QApplication::font().family();
}

void SetControlFonts(QWidget* window) {
    const QString arial = ArialFontFamily();
    for (QWidget* w : Controls(window)) {
        if (w->font().family() == QLatin1String("MS Sans Serif")) {
            QFont font = w->font();
            font.setFamily(arial);
            w->setFont(font);
        }
    }
}

void SetFormFontArial(QWidget* window) {
    if (!window) {
        return;
    }
    const QList<QWidget*> children = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (children.isEmpty()) {
        return;
    }
    // The controls would inherit the window's font: they keep what they show now.
    for (QWidget* child : children) {
        if (!child->isWindow()) {
            QFont font = child->font();
            font.setResolveMask(QFont::AllPropertiesResolved);
            child->setFont(font);
        }
    }
    QFont font = window->font();
    font.setFamily(ArialFontFamily());
    window->setFont(font);
}

void CentreOnScreen(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!window || !screen) {
        return;
    }
    const QRect area = screen->geometry();
    window->move(area.x() + (area.width() - window->width()) / 2,
                 area.y() + (area.height() - window->height()) / 2);
}

} // namespace vx
