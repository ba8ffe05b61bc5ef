/*
 * Builds a modal box with three tabs, fills its table of system facts and places it on the primary
 * screen. The constructor does this in a fixed order, widgets, figures, size, position, because
 * each step uses the result of the one before. ShowAboutBox gets the instance and runs it; the
 * button and reject both end in cmd_Exit_Click, which gives up the instance and schedules its
 * deletion, so the figures are read once per box.
 */
#include "frame/ui/AboutBox.h"

#include "engine/AnalysisState.h"
#include "frame/core/AboutFacts.h"
#include "frame/core/SystemInfo.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/WindowInstance.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vx {

namespace {

// The application's window icon wins when one is set; the style's standard icon is only the
// fallback.
QLabel* picture(QStyle::StandardPixmap which, QWidget* parent) {
    auto* label = new QLabel(parent);
    const QIcon icon = QApplication::windowIcon().isNull()
                           ? QApplication::style()->standardIcon(which)
                           : QApplication::windowIcon();
    label->setPixmap(icon.pixmap(48, 48));
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return label;
}

// A pointSize of 0 keeps the label's own font; a larger one also makes the text bold.
QLabel* namedLabel(const char* name, const QString& text, QWidget* parent, int pointSize = 0) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    if (pointSize > 0) {
        QFont f = label->font();
        f.setPointSize(pointSize);
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

// A tab page: the picture on the left, the given widgets stacked on the right.
QWidget* page(QStyle::StandardPixmap which, std::initializer_list<QWidget*> content) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->addWidget(picture(which, w), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    for (QWidget* c : content) {
        column->addWidget(c);
    }
    column->addStretch(1);
    // The row already belongs to w, so adding the column makes the content widgets children of
    // this page, although they were created with another parent.
    row->addLayout(column, 1);
    return w;
}

} // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Veltrax"));
    setModal(true);

    tabOptions_ = new QTabWidget(this);
    tabOptions_->setObjectName(QStringLiteral("tabOptions"));

    tabOptions_->addTab(page(QStyle::SP_MessageBoxInformation,
                             {namedLabel("Label1", QStringLiteral("Veltrax 1.6"), this, 16)}),
                        QStringLiteral("&General"));

    tabOptions_->addTab(page(QStyle::SP_MessageBoxInformation,
                             {namedLabel("Label3", QStringLiteral("Veltrax"), this, 16),
                              namedLabel("Lbl_Version", QString(), this)}),
                        QStringLiteral("&Veltrax"));

    auto* pnl_SysInfo = new QFrame(this);
    pnl_SysInfo->setObjectName(QStringLiteral("pnl_SysInfo"));
    pnl_SysInfo->setFrameShape(QFrame::StyledPanel);
    auto* panelLayout = new QVBoxLayout(pnl_SysInfo);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    ss_SysInfo_ = new QTableWidget(kAboutSystemRows, 2, pnl_SysInfo);
    ss_SysInfo_->setObjectName(QStringLiteral("ss_SysInfo"));
    ss_SysInfo_->setHorizontalHeaderLabels({QStringLiteral("Item"), QStringLiteral("Value")});
    ss_SysInfo_->verticalHeader()->hide();
    ss_SysInfo_->setEditTriggers(QAbstractItemView::NoEditTriggers); // typing changes nothing
    ss_SysInfo_->setSelectionMode(QAbstractItemView::SingleSelection);
    ss_SysInfo_->horizontalHeader()->setStretchLastSection(true);
    // Column 0 is filled once here, and fillSystemInformation fills column 1 by the same row
    // numbers, so labels and values must keep the same order.
    for (int row = 0; row < kAboutSystemRows; ++row) {
        ss_SysInfo_->setItem(row, 0, new QTableWidgetItem(QLatin1String(kAboutSystemLabels[row])));
    }
    panelLayout->addWidget(ss_SysInfo_);
    tabOptions_->addTab(
        page(QStyle::SP_ComputerIcon,
             {namedLabel("Label7", QStringLiteral("Veltrax"), this, 12),
              namedLabel("Label8", QStringLiteral("Version 1.6"), this), pnl_SysInfo}),
        QStringLiteral("&System Information"));

    auto* cmd_Exit = new QPushButton(QStringLiteral("&OK"), this);
    cmd_Exit->setObjectName(QStringLiteral("cmd_Exit"));
    cmd_Exit->setDefault(true);
    ConnectCommand(cmd_Exit, this, [this] { cmd_Exit_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabOptions_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmd_Exit);
    layout->addLayout(buttons);

    // The label now sits inside its tab page and is found by object name, which must match the one
    // given to namedLabel above.
    findChild<QLabel*>(QStringLiteral("Lbl_Version"))->setText(QStringLiteral("Version:  1.6"));
    fillSystemInformation();
    tabOptions_->setCurrentIndex(0);
    // Comes after the table has got its minimum size and before placeWindow, which works from the
    // box's current width and height.
    adjustSize();
    placeWindow();
}

void AboutBox::fillSystemInformation() {
    QSize screen(0, 0);
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        // geometry() is in logical pixels: 1280 x 720 at a ratio of 1.5 gives 1920 x 1080. Without
        // a primary screen the size stays 0 x 0.
        screen = s->geometry().size() * s->devicePixelRatio(); // in device pixels
    }
    const auto values = AboutSystemValues(SysInfo(), MemStatus(), screen.width(), screen.height());
    for (int row = 0; row < kAboutSystemRows; ++row) {
        ss_SysInfo_->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(values[row])));
    }
    // Wrapping goes off before the columns are measured, so that a long value widens its column
    // instead of breaking into lines.
    ss_SysInfo_->setWordWrap(false);
    ss_SysInfo_->resizeColumnsToContents();
    ss_SysInfo_->resizeRowsToContents();
    // Every row shows without scrolling.
    ss_SysInfo_->setMinimumHeight(ss_SysInfo_->horizontalHeader()->height() +
                                  ss_SysInfo_->verticalHeader()->length() +
                                  2 * ss_SysInfo_->frameWidth() + 2);
    ss_SysInfo_->setMinimumWidth(ss_SysInfo_->horizontalHeader()->length() +
                                 2 * ss_SysInfo_->frameWidth() + 2);
}

void AboutBox::placeWindow() {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) {
        return;
    }
    const QRect area = s->geometry();
    const int left = area.x() + (area.width() - width()) / 2;
    const int spare = area.height() - height();
    // The box sits a third of the way down the spare height, or halfway on a small vertical scale:
    // on a screen 1080 high, a box of 480 leaves 600, so top is 200 or 300 below the screen's
    // upper edge.
    const int top = area.y() + (state().ScreenScaleY < 0.85 ? spare / 2 : spare / 3);
    move(left, top);
}

void AboutBox::cmd_Exit_Click() {
    ReleaseWindowInstance(this);
    QDialog::done(QDialog::Accepted);
    // Deletion is deferred because this handler, and the exec() that done() ends, are still
    // running on the object.
    deleteLater();
}

// The base version would only hide the dialog and leave its instance registered, so closing by
// Escape takes the button's path, with the result Accepted too.
void AboutBox::reject() {
    cmd_Exit_Click();
}

AboutBox* AboutBoxInstance() {
    return LoadWindowInstance<AboutBox>(QApplication::activeWindow());
}

// The box deletes itself after closing, so the pointer must not be kept beyond this call.
void ShowAboutBox() {
    AboutBoxInstance()->exec();
}

} // namespace vx
