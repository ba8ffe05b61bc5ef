/*
 * Lets the user change the colours and bold options of the program's screens and see each change
 * in the main window at once. The table kRows drives everything: the constructor builds a grid row
 * from each entry, and the click handlers go back from a button or check box index to its entry to
 * learn which scheme variable to change. The current scheme lives in the shared analysis state,
 * which the swatches and check boxes mirror. Only "Set as Default" writes the settings, and "Use
 * Default" reads them back into the state, the controls and the main window.
 */
#include "frame/ui/ColorScheme.h"

#include "engine/AnalysisState.h"
#include "files/core/SettingsFile.h"
#include "frame/plain/HelpContexts.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/ScreenScaling.h"
#include "frame/ui/ScreenScheme.h"
#include "frame/ui/ToolbarImages.h"
#include "frame/ui/WindowInstance.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// Pixel sizes of the design (twips / 12).
constexpr int kRowWidth = 263;   // frame width
constexpr int kRowHeight = 28;   // frame, button and swatch height
constexpr int kRowSpacing = 6;   // between rows
constexpr int kBoldWidth = 49;   // the bold column
constexpr int kSwatchWidth = 31; // a colour swatch

// One line of the box. A value of -1 in colorButton or boldCheck means the row lacks that control,
// and the color or bold beside it is then a mere filler that must not be used: "Data Text" has
// check box 9 but no button, so its Background means nothing. The indexes are not row positions
// and have gaps: "Results Box Text" is row 9 with button 9 and check box 6, and no row has button
// 5 or 6.
struct Row {
    const char* caption;
    int colorButton; // -1: none
    SchemeColor color;
    int boldCheck; // -1: none
    SchemeBold bold;
};

// The rows from top to bottom.
constexpr std::array<Row, 12> kRows{{
    {"Form Background", 0, SchemeColor::Background, -1, SchemeBold::Heading},
    {"ID Labels", 1, SchemeColor::LabelBack, -1, SchemeBold::Heading},
    {"ID Label Text", 2, SchemeColor::LabelText, 2, SchemeBold::Labels},
    {"Information Boxes", 3, SchemeColor::InfoBoxBack, -1, SchemeBold::Heading},
    {"Information Box Text", 4, SchemeColor::InfoBoxText, 4, SchemeBold::InfoBox},
    {"Data Headings", -1, SchemeColor::Background, 8, SchemeBold::TextLabel},
    {"Data Text", -1, SchemeColor::Background, 9, SchemeBold::TextBox},
    {"Results Headings", 7, SchemeColor::HeadingText, 1, SchemeBold::Heading},
    {"Results Boxes", 8, SchemeColor::ResultsBack, -1, SchemeBold::Heading},
    {"Results Box Text", 9, SchemeColor::ResultsText, 6, SchemeBold::ResultsBox},
    {"Screen Labels", -1, SchemeColor::Background, 10, SchemeBold::ScreenLabels},
    {"Option Labels", -1, SchemeColor::Background, 11, SchemeBold::OptionLabels},
}};

// Gives null for an index that no row uses, such as 5. It must not be asked for -1, which would
// match the first row without a button, "Data Headings".
const Row* rowOfButton(int i) {
    for (const Row& r : kRows) {
        if (r.colorButton == i) {
            return &r;
        }
    }
    return nullptr;
}

// The same search by check box index; 0, 3, 5 and 7 belong to no row and give null.
const Row* rowOfCheck(int j) {
    for (const Row& r : kRows) {
        if (r.boldCheck == j) {
            return &r;
        }
    }
    return nullptr;
}

// Builds names in the form "cmdSetColor(3)", so that the controls of one group differ only in the
// index.
QString indexedName(const char* name, int i) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

// The rounded frame behind a row's button or caption, filled with its window colour.
class RowFrame : public QFrame {
public:
    using QFrame::QFrame;

protected:
    // Replaces the QFrame drawing altogether. The half-pixel inset centres the 1-pixel pen on the
    // outermost pixels, so the outline is neither cut off nor blurred on its straight sides.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(128, 128, 128), 1));
        painter.setBrush(palette().color(QPalette::Window));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

QLabel* headingPanel(QWidget* parent, const char* name, const char* caption) {
    auto* label = new QLabel(QLatin1String(caption), parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    // Measured with the bold font, which is wider than the label's original one; the 16 extra
    // pixels leave room around the text.
    label->setMinimumWidth(QFontMetrics(font).horizontalAdvance(label->text()) + 16);
    return label;
}

QFrame* line(QWidget* parent, const char* name, QFrame::Shape shape) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(shape);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

} // namespace

ColorScheme::ColorScheme() {
    // Set before any check box exists: filling the boxes below fires their toggled signal, and
    // chk_Bold_Click must ignore it until loading is over.
    IsLoading = true;
    setObjectName(QStringLiteral("ColorScheme"));
    setWindowTitle(QStringLiteral("Screen Appearance Options"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* menu = new QMenuBar(this);
    const auto addCommand = [&](const char* name, const char* caption, void (ColorScheme::*fn)()) {
        QAction* action = menu->addAction(QLatin1String(caption));
        action->setObjectName(QLatin1String(name));
        // The command runs long after this constructor has returned, so its lambda copies fn,
        // while the outer lambda may use references because it is called only here.
        ConnectCommand(action, this, [this, fn] { (this->*fn)(); });
    };
    addCommand("mnu_Done", "&OK", &ColorScheme::mnu_Done_Click);
    addCommand("mnu_SetDefault", "&Set as Default", &ColorScheme::mnu_SetDefault_Click);
    addCommand("mnu_UseDefault", "&Use Default", &ColorScheme::mnu_UseDefault_Click);
    addCommand("mnu_Help", "&Help", &ColorScheme::mnu_Help_Click);

    // Columns 0, 2 and 4 hold the items, check boxes and swatches, with vertical lines in 1 and 3.
    // Row 0 has the headings and row 1 the horizontal line, so entry r of kRows lands in grid row
    // r + 2.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(kRowSpacing);
    grid->addWidget(headingPanel(this, "Panel3D1", "Screen Item"), 0, 0);
    grid->addWidget(headingPanel(this, "SSPanel1", "Bold"), 0, 2);
    grid->addWidget(headingPanel(this, "Panel3D3", "Color"), 0, 4);
    grid->addWidget(line(this, "Line1", QFrame::HLine), 1, 0, 1, 5);
    grid->addWidget(line(this, "Line2", QFrame::VLine), 2, 1, int(kRows.size()), 1);
    grid->addWidget(line(this, "Line3", QFrame::VLine), 2, 3, int(kRows.size()), 1);

    // This panel covers the same cells as the check boxes. It is created before them because later
    // siblings lie on top; otherwise it would hide them and take their clicks.
    auto* boldColumn = new QFrame(this);
    boldColumn->setObjectName(QStringLiteral("Panel3D2"));
    boldColumn->setFrameShape(QFrame::StyledPanel);
    boldColumn->setFixedWidth(kBoldWidth);
    grid->addWidget(boldColumn, 2, 2, int(kRows.size()), 1);

    // Numbers the captions of rows without a button. It starts at 2 because "SSPanel1" is already
    // the "Bold" heading, so the four captions become SSPanel2 to SSPanel5.
    int captionPanel = 2;
    for (size_t r = 0; r < kRows.size(); ++r) {
        const Row& row = kRows[r];
        const int gridRow = int(r) + 2;
        auto* frame = new RowFrame(this);
        frame->setObjectName(indexedName("shp", int(r)));
        frame->setFixedSize(kRowWidth, kRowHeight);
        applyBackColor(frame, NormalButtonColor);
        frames_[r] = frame;
        auto* inside = new QHBoxLayout(frame);
        inside->setContentsMargins(4, 2, 4, 2);
        if (row.colorButton >= 0) {
            auto* button = new QPushButton(QLatin1String(row.caption), frame);
            button->setObjectName(indexedName("cmdSetColor", row.colorButton));
            button->setFlat(true);
            // A flat button normally leaves its background unpainted, so without this the back
            // colour set next would not show.
            button->setAutoFillBackground(true);
            applyBackColor(button, NormalButtonColor);
            button->setCursor(HoverPointer());
            // Sends the pointer's Enter and Leave events to eventFilter, which changes the colours
            // of the button and its frame.
            button->installEventFilter(this);
            const int i = row.colorButton;
            ConnectCommand(button, this, [this, i] { cmdSetColor_Click(i); });
            // Stored by button index, not by row, so the slots of unused indexes stay without a
            // button.
            buttons_[size_t(i)] = button;
            inside->addWidget(button);

            auto* swatch = new QLabel(this);
            swatch->setObjectName(indexedName("pnl_Color", i));
            swatch->setFixedSize(kSwatchWidth, kRowHeight);
            swatch->setFrameShape(QFrame::Panel);
            swatch->setFrameShadow(QFrame::Sunken);
            swatches_[size_t(i)] = swatch;
            grid->addWidget(swatch, gridRow, 4, Qt::AlignCenter);
        } else {
            auto* caption = new QLabel(QLatin1String(row.caption), frame);
            caption->setObjectName(QStringLiteral("SSPanel%1").arg(captionPanel++));
            caption->setAlignment(Qt::AlignCenter);
            inside->addWidget(caption);
        }
        grid->addWidget(frame, gridRow, 0);
        if (row.boldCheck >= 0) {
            auto* check = new QCheckBox(this);
            check->setObjectName(indexedName("chk_Bold", row.boldCheck));
            const int j = row.boldCheck;
            connect(check, &QCheckBox::toggled, this,
                    [this, j](bool on) { chk_Bold_Click(j, on); });
            checks_[size_t(j)] = check;
            grid->addWidget(check, gridRow, 2, Qt::AlignCenter);
        }
    }

    auto* outer = new QVBoxLayout(this);
    outer->setMenuBar(menu);
    outer->setContentsMargins(12, 6, 12, 12);
    outer->addLayout(grid);
    // Ties the window to the size its layout asks for, so the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // Takes the focus away from a clicked button; it lies outside the visible area.
    txt_Focus = new QLineEdit(this);
    txt_Focus->setObjectName(QStringLiteral("txt_Focus"));
    txt_Focus->setGeometry(-200, -200, 20, 20);

    // Loading: the swatches and bold boxes from the scheme, without touching the main window.
    showSwatches();
    const AnalysisState& s = state();
    for (const Row& row : kRows) {
        if (row.boldCheck >= 0) {
            checks_[size_t(row.boldCheck)]->setChecked(SchemeBoldVariable(s, row.bold) != 0);
        }
    }
    adjustSize();
    CentreOnScreen(this);
    // Pending events are handled while IsLoading is still set; the flag is cleared last, and from
    // then on a toggled box counts as the user's choice.
    ui().yieldEvents();
    IsLoading = false;
}

// Copies the colours from the state to the swatches, never the other way. Rows without a button
// have no swatch, and their index of -1 must not reach the array.
void ColorScheme::showSwatches() {
    AnalysisState& s = state();
    for (const Row& row : kRows) {
        if (row.colorButton >= 0) {
            applyBackColor(swatches_[size_t(row.colorButton)],
                           SchemeColorValue(SchemeColorVariable(s, row.color)));
        }
    }
}

void ColorScheme::cmdSetColor_Click(int i) {
    const Row* row = rowOfButton(i);
    if (!row) {
        return;
    }
    txt_Focus->setFocus(Qt::OtherFocusReason);
    // The dialog gets the colour last chosen in this box, for whichever row, not the row's present
    // colour. Working on a copy keeps lastChosen_ unchanged when the user cancels.
    ColorValue chosen = lastChosen_;
    if (!ui().chooseColor(chosen)) {
        return; // cancelled: nothing changes
    }
    lastChosen_ = chosen;
    // The main window, the state and the swatch change together, so that a later showSwatches or
    // "Set as Default" finds the colour that is on the screen.
    SetSchemeColor(mainWindowWidget(), row->color, chosen);
    SchemeColorVariable(state(), row->color) = double(chosen);
    applyBackColor(swatches_[size_t(i)], chosen);
}

void ColorScheme::chk_Bold_Click(int j, bool checked) {
    if (IsLoading) {
        return;
    }
    const Row* row = rowOfCheck(j);
    if (!row) {
        return;
    }
    ui().yieldEvents();
    const int value = checked ? 1 : 0;
    // The state is written before the main window is changed, so code run by the change already
    // finds the new value, always 0 or 1.
    SchemeBoldVariable(state(), row->bold) = value;
    SetSchemeBold(mainWindowWidget(), row->bold, value != 0);
}

bool ColorScheme::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        for (size_t i = 0; i < buttons_.size(); ++i) {
            // Unused indexes have no button, hence the null test. Button and frame get the same
            // colour so that they look like one surface.
            if (buttons_[i] && buttons_[i] == watched) {
                const ColorValue color =
                    event->type() == QEvent::Enter ? HoverButtonColor : NormalButtonColor;
                applyBackColor(buttons_[i], color);
                if (auto* frame = qobject_cast<QWidget*>(buttons_[i]->parent())) {
                    applyBackColor(frame, color);
                    frame->update();
                }
            }
        }
    }
    // The event is only observed, not consumed: the button still gets it.
    return QDialog::eventFilter(watched, event);
}

// Keeps the changes for the running program but saves nothing; closing also deletes the box,
// because of WA_DeleteOnClose.
void ColorScheme::mnu_Done_Click() {
    ApplyColorScheme();
    close();
}

void ColorScheme::mnu_SetDefault_Click() {
    std::string why;
    const bool colors = WriteColorScheme(state(), &why);
    // The bold options are written even when the colours failed, since that call stands first in
    // the condition. It gets &why only if the colours succeeded, so the one message shown names
    // the first failure.
    if (!(WriteFontBoldOptions(state(), colors ? &why : nullptr) && colors)) {
        ShowSettingsWriteError(why);
    }
}

void ColorScheme::mnu_UseDefault_Click() {
    AnalysisState& s = state();
    ReadColorScheme(s);
    showSwatches();
    ApplyColorScheme();
    ReadFontBoldOptions(s);
    // A box whose value changes runs its click handler, which applies that option at once.
    for (const Row& row : kRows) {
        if (row.boldCheck >= 0) {
            checks_[size_t(row.boldCheck)]->setChecked(SchemeBoldVariable(s, row.bold) != 0);
        }
    }
    // Boxes whose value stayed the same fire no signal, so this call applies the whole bold
    // scheme, including those options.
    ApplyBoldScheme();
}

void ColorScheme::mnu_Help_Click() {
    ShowWindowHelp("ColorScheme");
}

ColorScheme* ColorSchemeInstance() {
    return LoadWindowInstance<ColorScheme>();
}

// Blocks until the box is closed, after which it is deleted, so the pointer is not kept.
void ShowColorScheme() {
    ColorSchemeInstance()->exec();
}

} // namespace vx
