// Keeps the window system's focus reports from the main window while it lives, as a window
// manager does that moves the focus only after a short run has ended, or never lets a window
// take it; deliverLate() hands them over afterwards, in order (those about windows that no
// longer exist are lost).
#pragma once

#include "mainwindow/ui/Veltrax.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <vector>

namespace vx::test {

class WithheldFocusReports {
public:
    explicit WithheldFocusReports(Veltrax* w) : w_(w) {
        QObject::disconnect(qApp, &QGuiApplication::focusWindowChanged, w_,
                            &Veltrax::focusWindowChanged);
        held_ = QObject::connect(qApp, &QGuiApplication::focusWindowChanged,
                                 [this](QWindow* window) { reports_.emplace_back(window); });
    }
    ~WithheldFocusReports() {
        QObject::disconnect(held_);
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, w_,
                         &Veltrax::focusWindowChanged);
    }
    WithheldFocusReports(const WithheldFocusReports&) = delete;
    WithheldFocusReports& operator=(const WithheldFocusReports&) = delete;

    int count() const { return static_cast<int>(reports_.size()); }
    void deliverLate() {
        for (const QPointer<QWindow>& window : reports_) {
            if (window) {
                w_->focusWindowChanged(window);
            }
        }
        reports_.clear();
    }

private:
    Veltrax* w_;
    QMetaObject::Connection held_;
    std::vector<QPointer<QWindow>> reports_;
};

} // namespace vx::test
