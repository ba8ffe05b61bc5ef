// The main window's structure: its controls and layout, loading, activation, closing and the
// focus and key events of its entry controls.
#include "mainwindow/ui/Veltrax.h"

#include "engine/AnalysisState.h"
#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"
#include "files/core/SiblingLink.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/FocusHelpers.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/ScreenScaling.h"
#include "frame/ui/ScreenScheme.h"
#include "frame/ui/ScrolledControls.h"
#include "frame/ui/ToolbarImages.h"
#include "frame/ui/TypedNumberBoxes.h"
#include "mainwindow/ui/VeltraxEntryHelpers.h"
#include "units/plain/UnitsConversion.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

namespace vx {

namespace {

// The guarded pointer turns null by itself when the window is destroyed. VeltraxInstance then
// builds a new window, and VeltraxIfLoaded reports that there is none.
QPointer<Veltrax> gInstance;

// Layout sizes are designed in twips for a 1024 x 768 screen (12 twips a pixel) and scaled by
// the screen factors.
int twX(int twips) {
    // Each length is scaled and rounded on its own: 1596 twips are 133 pixels at a factor of 1,
    // and 166.25, so 166, at 1.25. The factor is read at the moment of the call, so it must be set
    // before the constructor builds the controls.
    return qRound(twips / 12.0 * state().ScreenScaleX);
}
int twY(int twips) {
    // The vertical factor is separate from the horizontal one, so a height must go through this
    // function and not through twX. 300 twips are 25 pixels at a factor of 1.
    return qRound(twips / 12.0 * state().ScreenScaleY);
}

// Hands back the pointer with its own type, so that a control can be created, named and stored in
// one expression.
template <typename T> T* named(T* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// A three-dimensional panel that shows a caption.
QLabel* captionPanel(const QString& name, const QString& caption) {
    auto* l = named(new QLabel(caption), name);
    l->setFrameStyle(QFrame::Panel | QFrame::Raised);
    l->setAlignment(Qt::AlignCenter);
    // The width hint is ignored, so a long caption cannot widen its column: the stretch factors of
    // the row decide the widths. The height stays what the caller fixes.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    l->setAutoFillBackground(true);
    return l;
}

// An inset panel that shows a value written at run time.
QLabel* valuePanel(const QString& name) {
    auto* l = named(new QLabel, name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    l->setAutoFillBackground(true);
    return l;
}

// An inset frame panel holding one borderless text box, four pixels in from its sides and
// centred vertically.
QFrame* boxFrame(const QString& frameName, const QString& boxName, QLineEdit*& box,
                 Qt::Alignment align = Qt::AlignLeft) {
    // The frame is returned and the box comes back through the reference parameter, so one call
    // fills both members, such as pnl_Mode and ModeBox. The frame has no parent until the caller
    // adds it to a layout that belongs to a widget.
    auto* f = named(new QFrame, frameName);
    f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    f->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    f->setAutoFillBackground(true);
    box = named(new QLineEdit, boxName);
    box->setFrame(false);
    box->setAlignment(align | Qt::AlignVCenter);
    auto* lay = new QHBoxLayout(f);
    const int margin = 4;
    // No vertical margin: the frame's height goes to the box, whose text needs all of it.
    lay->setContentsMargins(margin, 0, margin, 0);
    // Adding the box to the frame's layout also makes the frame its parent.
    // styleEntryBoxesAndPartButtons relies on this when it looks for the box below its frame.
    lay->addWidget(box);
    return f;
}

// A caption over a frame: one cell of an identification or value row.
QVBoxLayout* cell(QWidget* caption, QWidget* frame, int captionHeight, int frameHeight) {
    // The caption and frame heights are fixed, so cells built with the same two heights line up
    // across a row: 240 and 288 twips give 20 + 24 = 44 pixels at a factor of 1. The caller must
    // add the returned layout to its own, which is what gives the two widgets a parent.
    auto* v = new QVBoxLayout;
    v->setSpacing(0);
    v->setContentsMargins(0, 0, 0, 0);
    caption->setFixedHeight(captionHeight);
    frame->setFixedHeight(frameHeight);
    v->addWidget(caption);
    v->addWidget(frame);
    return v;
}

// Serves both as a separator line (HLine) and as the decoration box around an option group (Box).
QFrame* shape(const QString& name, QFrame::Shape kind) {
    auto* f = named(new QFrame, name);
    f->setFrameShape(kind);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

// The program window behind a window handle; the toolkit's own windows are none, nor is the
// help viewer (a return from it leaves an edit under way as it was), and neither is a window
// that has closed by the time the window system reports its focus.
bool isProgramWindow(QWindow* window) {
    // Qt reports a null focus window when the whole program loses the focus, so null must be ruled
    // out before the search.
    if (!window) {
        return false;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() == window) {
            // A window handle belongs to one widget, so the first match settles the answer and the
            // search ends here either way.
            return w->isVisible() && !entry::isToolkitWindow(w) &&
                   !dynamic_cast<const HelpWindow*>(w);
        }
    }
    return false;
}

} // namespace

Veltrax* VeltraxInstance() {
    // The pointer is set only after the constructor has returned. Code that runs inside the
    // constructor, load included, must therefore not call VeltraxInstance: it would still find
    // null and start building a second window.
    if (!gInstance) {
        gInstance = new Veltrax;
    }
    return gInstance;
}

// Does not create the window, so callers must be ready for null, also while the constructor is
// still running.
Veltrax* VeltraxIfLoaded() {
    return gInstance;
}

// The order of the steps matters. Controls and menus exist before the handlers are connected, and
// load comes after all of them because it scales, captions and colours what they made.
Veltrax::Veltrax(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Veltrax"));
    // Closing must not delete the object, because gInstance and the connections made here expect
    // it to live on; closeEvent refuses the close as well.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The design font of the controls: Arial (or a font of the same metrics), 8 points.
    QFont design = font();
    design.setFamily(ArialFontFamily());
    design.setPointSizeF(8.0);
    setFont(design);
    buildControls();
    buildMenus();
    registerCommands();
    connectHandlers();
    load();
    // Alt+B is the Baseline command's, not a focus move to COMPUTE BASELINE (the same command).
    GiveMenuCommandsKeyPriority(this, menuBar());
    // Connected last, so that the events load processes during construction cannot start an
    // activation of a half-built window.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &Veltrax::focusWindowChanged);
}

Veltrax::~Veltrax() {
    // The entry handlers call members of this window: they go first, so that focus moving
    // between the boxes while QWidget takes them down reaches no handler.
    delete entryFilter_;
    // RunLeaveCheck tests this pointer, so clearing it turns a late call into one that does
    // nothing instead of one that uses the deleted filter.
    entryFilter_ = nullptr;
    // One of the hooks set in load captures this window. Emptying them keeps a later import from
    // refreshing a window that is gone.
    siblingLinkHooks() = SiblingLinkHooks{};
}

// ------------------------------------------------------------------------------ controls

void Veltrax::buildControls() {
    // Fills the column from top to bottom. The identification fields and the two part buttons must
    // exist before identificationBlock places them, and the styling runs last because it reaches
    // into boxes made by several of the steps between.
    QVBoxLayout* main = buildBackground();
    buildIdentificationFields();
    cmdSU = named(new QPushButton(QStringLiteral("SUBJECT UNIT")), QStringLiteral("cmdSU"));
    cmdMTE = named(new QPushButton(QStringLiteral("MEASURING SYSTEM")), QStringLiteral("cmdMTE"));
    // The second argument is the first index of the block in the arrays of twelve: 0 takes fields
    // 0 to 5 for the subject unit, and the later call with 6 takes fields 6 to 11 for the
    // measuring system.
    main->addLayout(identificationBlock(cmdSU, 0, 1080));
    main->addSpacing(twY(60));
    buildToleranceOptions(main);
    main->addSpacing(twY(96));
    buildSUValues(main);
    main->addSpacing(twY(48));
    main->addWidget(shape(QStringLiteral("Shape1"), QFrame::HLine));
    main->addSpacing(twY(84));

    main->addLayout(identificationBlock(cmdMTE, 6, 1104));
    main->addSpacing(twY(108));
    buildMTEValues(main);
    main->addSpacing(twY(108));
    buildOptionsBand(main);
    main->addSpacing(twY(60));
    buildResults(main);
    // The stretch takes the height left over, so the rows keep their own heights and stay at the
    // top of the fixed panel.
    main->addStretch(1);
    styleEntryBoxesAndPartButtons();
}

// The scrolled background and the fixed-size panel that holds every control, with the hidden
// helpers; returns the panel's column layout.
QVBoxLayout* Veltrax::buildBackground() {
    // The controls keep their design size, centred in the window; a window smaller than that
    // (a laptop screen) scrolls them, so that every control stays within reach.
    auto* central = named(new QWidget, QStringLiteral("pnl_Background"));
    // The scrolling wrapper, not the background itself, becomes the central widget. The background
    // goes on being filled below, through its own layout.
    setCentralWidget(ScrolledControls(central, QStringLiteral("scr_Controls")));
    auto* outer = new QGridLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);

    pnl_Controls = named(new QFrame, QStringLiteral("pnl_Controls"));
    // At a factor of 1 this is 981 by 683 pixels, which fits the 1024 x 768 design screen. The
    // rows below are laid out so that their twips add up to the same 11772.
    pnl_Controls->setFixedSize(twX(11772), twY(8196));
    pnl_Controls->setAutoFillBackground(true);
    outer->addWidget(pnl_Controls, 0, 0, Qt::AlignCenter);

    // Hidden helpers: the focus sink, the text height measure and the "Form Control" button.
    txt_LostFocus =
        named(new QLineEdit(QStringLiteral("Text1"), central), QStringLiteral("txt_LostFocus"));
    Lbl_TextHeight =
        named(new QLabel(QStringLiteral("Text Height"), central), QStringLiteral("Lbl_TextHeight"));
    cmd_Form =
        named(new QPushButton(QStringLiteral("Form Control"), central), QStringLiteral("cmd_Form"));
    // This helper can be hidden outright, but the focus sink cannot, as Qt gives no focus to a
    // hidden widget. load moves the sink to the left of the visible area instead.
    cmd_Form->hide();

    auto* main = new QVBoxLayout(pnl_Controls);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    return main;
}

// The twelve identification captions and fields: six of the subject unit, six of the measuring
// system.
void Veltrax::buildIdentificationFields() {
    // Both blocks share these six captions, picked by i % 6: field 7 gets caption 1, " Model
    // Number". The leading blank keeps the left-aligned text off the panel's edge.
    const QString idCaptions[6] = {
        QStringLiteral(" Manufacturer"), QStringLiteral(" Model Number"),
        QStringLiteral(" Description"),  QStringLiteral(" Parameter Name"),
        QStringLiteral(" Qualifier 1"),  QStringLiteral(" Qualifier 2")};
    const char* suBoxNames[6] = {"SystemIDBox",    "SUModelNumberBox", "SUDescriptionBox",
                                 "ParameterIDBox", "Qualifier1Box",    "Qualifier2Box"};
    const char* mteBoxNames[6] = {"MTESystemIDBox",    "MTEModelNumberBox", "MTEDescriptionBox",
                                  "MTEParameterIDBox", "MTEQualifier1Box",  "MTEQualifier2Box"};
    // Collects the boxes by index while the loop runs; they are copied to their named members
    // afterwards.
    std::array<QLineEdit*, 12> idBoxes{};
    for (int i = 0; i < 12; ++i) {
        pnl_Lbl[size_t(i)] = captionPanel(QStringLiteral("pnl_Lbl(%1)").arg(i), idCaptions[i % 6]);
        pnl_Lbl[size_t(i)]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        pnl_IDData[size_t(i)] =
            boxFrame(QStringLiteral("pnl_IDData(%1)").arg(i),
                     QLatin1String(i < 6 ? suBoxNames[i] : mteBoxNames[i - 6]), idBoxes[size_t(i)]);
    }
    // These assignments depend on the order of the two name arrays above. If a name moves there,
    // its index must move here too, or a member will point to a different field's box.
    SystemIDBox = idBoxes[0];
    SUModelNumberBox = idBoxes[1];
    SUDescriptionBox = idBoxes[2];
    ParameterIDBox = idBoxes[3];
    Qualifier1Box = idBoxes[4];
    Qualifier2Box = idBoxes[5];
    MTESystemIDBox = idBoxes[6];
    MTEModelNumberBox = idBoxes[7];
    MTEDescriptionBox = idBoxes[8];
    MTEParameterIDBox = idBoxes[9];
    MTEQualifier1Box = idBoxes[10];
    MTEQualifier2Box = idBoxes[11];
}

// One heading block: the part button beside two rows of three identification fields.
QHBoxLayout* Veltrax::identificationBlock(QPushButton* button, int first, int buttonHeight) {
    // The parts add up to the panel's width: 168 + 1596 + 36 for the margin, button and gap, 9804
    // for the fields and 168 at the right make 11772 twips. A button that needs more than its
    // minimum width takes the extra from the fields.
    auto* h = new QHBoxLayout;
    h->setSpacing(0);
    h->addSpacing(twX(168));
    // At least the design size, and as wide as its caption in the window's font.
    button->setMinimumSize(twX(1596), twY(buttonHeight));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    h->addWidget(button, 0, Qt::AlignTop);
    h->addSpacing(twX(36));
    auto* rows = new QVBoxLayout;
    rows->setSpacing(0);
    // The widths are used as stretch factors and the gaps as fixed distances. Both rows come to
    // 9804: 3576 + 2772 + 3348 + 108 in the first, and 12 + 4092 + 2796 + 2796 + 108 in the
    // second, so their right edges agree. A changed width needs a matching change in the same row.
    const int widths[2][3] = {{3576, 2772, 3348}, {4092, 2796, 2796}};
    const int gaps[2][2] = {{60, 48}, {60, 48}};
    for (int r = 0; r < 2; ++r) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        if (r == 1) {
            row->addSpacing(twX(12));
        }
        for (int c = 0; c < 3; ++c) {
            // Runs through the block row by row. For the measuring system, first is 6, so row 1,
            // column 2 gives 6 + 3 + 2 = 11, the last field.
            const size_t i = size_t(first + r * 3 + c);
            row->addLayout(cell(pnl_Lbl[i], pnl_IDData[i], twY(240), twY(288)), widths[r][c]);
            if (c < 2) {
                row->addSpacing(twX(gaps[r][c]));
            }
        }
        rows->addLayout(row);
        if (r == 0) {
            rows->addSpacing(twY(24));
        }
    }
    h->addLayout(rows, 1);
    h->addSpacing(twX(168));
    return h;
}

// The SU tolerance options: sidedness, symmetric tolerances or the physical limit, and the
// tolerances or limits display.
void Veltrax::buildToleranceOptions(QVBoxLayout* main) {
    pnl_SUSpecs = named(new QFrame, QStringLiteral("pnl_SUSpecs"));
    pnl_SUSpecs->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnl_SUSpecs->setFixedHeight(twY(684));
    pnl_SUSpecs->setAutoFillBackground(true);
    pnl_LblSUTolerances = captionPanel(QStringLiteral("pnl_LblSUTolerances"),
                                       QStringLiteral("Subject Parameter Tolerance Options"));
    pnl_LblSUTolerances->setFrameStyle(QFrame::NoFrame);
    pnl_LblSUTolerances->setWordWrap(true);
    pnl_LblSUTolerances->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    TwoSideOption =
        named(new QRadioButton(QStringLiteral("Two-Sided")), QStringLiteral("TwoSideOption"));
    SingleUpperOption = named(new QRadioButton(QStringLiteral("Single-Sided Upper")),
                              QStringLiteral("SingleUpperOption"));
    SingleLowerOption = named(new QRadioButton(QStringLiteral("Single-Sided Lower")),
                              QStringLiteral("SingleLowerOption"));
    chk_Symmetric = named(new QCheckBox(QStringLiteral(" Symmetric Tolerances")),
                          QStringLiteral("chk_Symmetric"));
    PhysLimitRequired = named(new QCheckBox(QStringLiteral(" Enter Physical Limit?")),
                              QStringLiteral("PhysLimitRequired"));
    // The group makes the three sidedness buttons exclude one another, whatever panel or column
    // layout they are placed in. It belongs to the window and is kept as a member.
    sidednessGroup_ = new QButtonGroup(this);
    sidednessGroup_->addButton(TwoSideOption);
    sidednessGroup_->addButton(SingleUpperOption);
    sidednessGroup_->addButton(SingleLowerOption);
    // No handler is connected yet while the controls are built, so this check sets only the
    // button. load calls TwoSideOptionClick later to bring the rest of the window into line with
    // it.
    TwoSideOption->setChecked(true);

    auto* h = new QHBoxLayout(pnl_SUSpecs);
    h->setContentsMargins(twX(216), 0, twX(216), 0);
    h->setSpacing(0);
    h->addWidget(pnl_LblSUTolerances, 2100);
    h->addSpacing(twX(156));
    // The symmetric and physical limit check boxes share one spot; one shows at a time.
    auto* col1 = new QGridLayout;
    col1->setSpacing(0);
    col1->addWidget(TwoSideOption, 0, 0);
    // This box and the next go into the same grid cell, so they would be drawn over each other if
    // both were visible. Code that shows one must hide the other.
    col1->addWidget(chk_Symmetric, 1, 0);
    col1->addWidget(PhysLimitRequired, 1, 0);
    h->addLayout(col1, 2712);
    auto* col2 = new QVBoxLayout;
    col2->setSpacing(0);
    col2->addWidget(SingleUpperOption);
    col2->addWidget(SingleLowerOption);
    h->addLayout(col2, 2616);

    pnlOffsets = captionPanel(QStringLiteral("pnlOffsets"), QStringLiteral("Display"));
    pnlOffsets->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pnlOffsets->setIndent(twX(96));
    pnlOffsets->setFixedHeight(twY(600));
    optOffsets[0] =
        named(new QRadioButton(QStringLiteral("Limits")), QStringLiteral("optOffsets(0)"));
    optOffsets[1] =
        named(new QRadioButton(QStringLiteral("Tolerances")), QStringLiteral("optOffsets(1)"));
    optOffsets[0]->setChecked(true);
    // A group of its own keeps the choice between limits and tolerances independent of the
    // sidedness choice, although both sit in the same band.
    auto* offsetGroup = new QButtonGroup(this);
    offsetGroup->addButton(optOffsets[0]);
    offsetGroup->addButton(optOffsets[1]);
    // The two buttons are laid out on top of the caption label itself. The left margin of 1000
    // twips, about 83 pixels, leaves room for the label's own text, which load changes to two
    // lines.
    auto* ov = new QVBoxLayout(pnlOffsets);
    ov->setContentsMargins(twX(1000), 0, twX(60), 0);
    ov->setSpacing(0);
    ov->addWidget(optOffsets[0]);
    ov->addWidget(optOffsets[1]);
    h->addWidget(pnlOffsets, 3100, Qt::AlignVCenter);
    {
        auto* row = new QHBoxLayout;
        row->addSpacing(twX(264));
        row->addWidget(pnl_SUSpecs, 1);
        row->addSpacing(twX(384));
        main->addLayout(row);
    }
}

// The SU values: nominal value, tolerance limits and % in-tolerance.
void Veltrax::buildSUValues(QVBoxLayout* main) {
    // Each caption and frame made here becomes one cell of the row below. boxFrame sets the box
    // members as a side effect, so ModeBox, UpperLimitBox, LowerLimitBox and PctInTolBox are valid
    // once their frames have been built.
    pnl_NominalValueLabel = captionPanel(QStringLiteral("pnl_NominalValueLabel"),
                                         QStringLiteral("Nominal or Reading Value"));
    pnl_Mode =
        boxFrame(QStringLiteral("pnl_Mode"), QStringLiteral("ModeBox"), ModeBox, Qt::AlignHCenter);
    pnl_SUUpper =
        captionPanel(QStringLiteral("pnl_SUUpper"), QStringLiteral("Upper Tolerance Limit"));
    pnl_UpperLimit = boxFrame(QStringLiteral("pnl_UpperLimit"), QStringLiteral("UpperLimitBox"),
                              UpperLimitBox, Qt::AlignHCenter);
    pnl_SULower =
        captionPanel(QStringLiteral("pnl_SULower"), QStringLiteral("Lower Tolerance Limit"));
    pnl_LowerLimit = boxFrame(QStringLiteral("pnl_LowerLimit"), QStringLiteral("LowerLimitBox"),
                              LowerLimitBox, Qt::AlignHCenter);
    Lbl_SUPctInTol =
        captionPanel(QStringLiteral("Lbl_SUPctInTol"), QStringLiteral("% In-Tolerance"));
    pnl_PctInTol = boxFrame(QStringLiteral("pnl_PctInTol"), QStringLiteral("PctInTolBox"),
                            PctInTolBox, Qt::AlignHCenter);
    {
        auto* h = new QHBoxLayout;
        h->setSpacing(0);
        h->addSpacing(twX(168));
        // The cell widths are stretch factors chosen in twips. Three times 3072 plus 2040 is
        // 11256, and the gaps and margins take 516, together 11772. The space left for the cells
        // thus matches the sum of their factors, and each gets its design width.
        h->addLayout(cell(pnl_NominalValueLabel, pnl_Mode, twY(300), twY(360)), 3072);
        h->addSpacing(twX(60));
        h->addLayout(cell(pnl_SUUpper, pnl_UpperLimit, twY(300), twY(360)), 3072);
        h->addSpacing(twX(60));
        h->addLayout(cell(pnl_SULower, pnl_LowerLimit, twY(300), twY(360)), 3072);
        h->addSpacing(twX(60));
        h->addLayout(cell(Lbl_SUPctInTol, pnl_PctInTol, twY(300), twY(360)), 2040);
        h->addSpacing(twX(168));
        main->addLayout(h);
    }
}

// The MTE values: error limit = fixed + % of reading, units and % in-tolerance.
void Veltrax::buildMTEValues(QVBoxLayout* main) {
    // Builds the parts of the error limit row in reading order. As in the SU row, each boxFrame
    // call also sets the member for its text box.
    pnl_MTELimit = captionPanel(QStringLiteral("pnl_MTELimit"), QStringLiteral("Error Limit"));
    pnl_MTEOffset = boxFrame(QStringLiteral("pnl_MTEOffset"), QStringLiteral("MTEOffsetBox"),
                             MTEOffsetBox, Qt::AlignHCenter);
    pnl_MTEFixed = captionPanel(QStringLiteral("pnl_MTEFixed"), QStringLiteral("Fixed"));
    pnl_MTEFixedOffset =
        boxFrame(QStringLiteral("pnl_MTEFixedOffset"), QStringLiteral("MTEFixedOffsetBox"),
                 MTEFixedOffsetBox, Qt::AlignHCenter);
    pnl_PctReading = captionPanel(QStringLiteral("pnl_PctReading"), QStringLiteral("% of Reading"));
    pnl_MTEPctReading =
        boxFrame(QStringLiteral("pnl_MTEPctReading"), QStringLiteral("MTEPctOfReadingBox"),
                 MTEPctOfReadingBox, Qt::AlignHCenter);
    pnl_Units1 = captionPanel(QStringLiteral("pnl_Units(1)"), QStringLiteral("Units"));
    pnl_MTEUnits = boxFrame(QStringLiteral("pnl_MTEUnits"), QStringLiteral("MTEParameterUnitsBox"),
                            MTEParameterUnitsBox, Qt::AlignHCenter);
    LbL_MTEPctInTol =
        captionPanel(QStringLiteral("LbL_MTEPctInTol"), QStringLiteral("% In-Tolerance"));
    pnl_MTEPctInTol = boxFrame(QStringLiteral("pnl_MTEPctInTol"), QStringLiteral("MTEPctInTolBox"),
                               MTEPctInTolBox, Qt::AlignHCenter);
    Lbl_Equals = named(new QLabel(QStringLiteral("=")), QStringLiteral("Lbl_Equals"));
    Lbl_Plus = named(new QLabel(QStringLiteral("+")), QStringLiteral("Lbl_Plus"));
    // The signs have no caption above them, so they cannot use cell. Ignoring their width hint
    // lets the stretch factors 420 and 444 set their share of the row.
    for (QLabel* sign : {Lbl_Equals, Lbl_Plus}) {
        sign->setAlignment(Qt::AlignCenter);
        sign->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    {
        const auto signCell = [&](QLabel* sign) {
            auto* v = new QVBoxLayout;
            v->setSpacing(0);
            // The blank 300 twips stand in for the caption of a neighbouring cell. With a sign
            // height of 360, the sign is centred beside the value frames and not beside the whole
            // cell.
            v->addSpacing(twY(300));
            sign->setFixedHeight(twY(360));
            v->addWidget(sign);
            return v;
        };
        auto* h = new QHBoxLayout;
        h->setSpacing(0);
        h->addSpacing(twX(168));
        // Cells, signs, gaps and margins add up to 11772 twips again. The last cell is 2040 wide
        // with a margin of 168, as in the SU row, so the two % In-Tolerance columns stand under
        // each other.
        h->addLayout(cell(pnl_MTELimit, pnl_MTEOffset, twY(300), twY(360)), 2412);
        h->addLayout(signCell(Lbl_Equals), 420);
        h->addLayout(cell(pnl_MTEFixed, pnl_MTEFixedOffset, twY(300), twY(360)), 2676);
        h->addLayout(signCell(Lbl_Plus), 444);
        h->addLayout(cell(pnl_PctReading, pnl_MTEPctReading, twY(300), twY(360)), 1956);
        h->addSpacing(twX(60));
        h->addLayout(cell(pnl_Units1, pnl_MTEUnits, twY(300), twY(360)), 1368);
        h->addSpacing(twX(60));
        h->addLayout(cell(LbL_MTEPctInTol, pnl_MTEPctInTol, twY(300), twY(360)), 2040);
        h->addSpacing(twX(168));
        main->addLayout(h);
    }
}

// The options band: guardbands, process uncertainty and uncertainty ratios, each in its
// decoration frame.
void Veltrax::buildOptionsBand(QVBoxLayout* main) {
    pnl_Options = named(new QFrame, QStringLiteral("pnl_Options"));
    pnl_Options->setFixedHeight(twY(1044));
    pnl_Options->setAutoFillBackground(true);
    // The three panels must be built before they are framed below, since framed puts an existing
    // panel into its box.
    buildGuardbandsPanel();
    buildUncertaintyPanel();
    buildRatioPanel();

    // The three groups sit in their decoration frames.
    const auto framed = [](const QString& name, QWidget* inner) {
        auto* box = shape(name, QFrame::Box);
        auto* l = new QVBoxLayout(box);
        // The margin of one pixel keeps the inner panel from covering the line of the decoration
        // box.
        l->setContentsMargins(1, 1, 1, 1);
        l->addWidget(inner);
        return box;
    };
    auto* h2 = new QHBoxLayout(pnl_Options);
    h2->setContentsMargins(0, 0, 0, 0);
    h2->setSpacing(0);
    // Inside the band the widths come to 132 + 5412 + 216 + 3228 + 156 + 2220 + 72 = 11436 twips.
    // With 168 on either side of the band that is again the panel's 11772.
    h2->addSpacing(twX(132));
    h2->addWidget(framed(QStringLiteral("Shape2"), pnl_Guardbands), 5412);
    h2->addSpacing(twX(216));
    h2->addWidget(framed(QStringLiteral("Shape3"), pnl_Uncertainty), 3228);
    h2->addSpacing(twX(156));
    h2->addWidget(framed(QStringLiteral("Shape4"), pnl_UncRatioCtrls), 2220);
    h2->addSpacing(twX(72));
    // This loop has to follow the framed calls: only they give each panel a parent, and
    // parentWidget() would be null before. Both the panel and its box ignore their width hints, so
    // the contents cannot upset the three stretch factors.
    for (QWidget* w : {pnl_Guardbands, pnl_Uncertainty, pnl_UncRatioCtrls}) {
        w->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        w->parentWidget()->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    {
        auto* h = new QHBoxLayout;
        h->setSpacing(0);
        h->addSpacing(twX(168));
        h->addWidget(pnl_Options, 1);
        h->addSpacing(twX(168));
        main->addLayout(h);
    }
}

// Makes the guardband controls but places only part of them. The Upper and Lower labels, the
// multiplier frames and the two check boxes are not added to a layout here; the grid stays empty
// until load calls placeGuardbandRows.
void Veltrax::buildGuardbandsPanel() {
    pnl_Guardbands = named(new QFrame, QStringLiteral("pnl_Guardbands"));
    pnl_GuardbandLabel =
        captionPanel(QStringLiteral("pnl_GuardbandLabel"), QStringLiteral("Guardbands"));
    pnl_GuardbandLabel->setFrameStyle(QFrame::NoFrame);
    pnl_GuardbandLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int i = 0; i < 2; ++i) {
        Lbl_Guardbands[size_t(i)] =
            named(new QLabel(i == 0 ? QStringLiteral("Upper") : QStringLiteral("Lower")),
                  QStringLiteral("Lbl_Guardbands(%1)").arg(i));
        Lbl_Guardbands[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pnl_GuardbandMultiplier[size_t(i)] =
            boxFrame(QStringLiteral("pnl_GuardbandMultiplier(%1)").arg(i),
                     QStringLiteral("txt_GuardbandMultiplier(%1)").arg(i),
                     txt_GuardbandMultiplier[size_t(i)], Qt::AlignHCenter);
        pnl_GuardbandMultiplier[size_t(i)]->setFixedHeight(twY(312));
    }
    optGuardbands[0] = named(new QRadioButton(QStringLiteral("Show Multipliers")),
                             QStringLiteral("optGuardbands(0)"));
    optGuardbands[1] = named(new QRadioButton(QStringLiteral("Show Guardbands")),
                             QStringLiteral("optGuardbands(1)"));
    // Multipliers are the view at the start. As with the other options, the button is checked
    // before its handler is connected, so nothing is run by it.
    optGuardbands[0]->setChecked(true);
    auto* gbGroup = new QButtonGroup(this);
    gbGroup->addButton(optGuardbands[0]);
    gbGroup->addButton(optGuardbands[1]);
    chk_IncludeGuardbands =
        named(new QCheckBox(QStringLiteral("Include ")), QStringLiteral("chk_IncludeGuardbands"));
    chk_SymmetricGBands =
        named(new QCheckBox(QStringLiteral("Symmetric")), QStringLiteral("chk_SymmetricGBands"));

    auto* h = new QHBoxLayout(pnl_Guardbands);
    h->setContentsMargins(twX(96), twY(24), twX(96), twY(24));
    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    left->addWidget(pnl_GuardbandLabel);
    // Kept as a member so that the rows can be placed after this method has ended. Column 1 alone
    // has a stretch factor, so it takes the spare width.
    guardbandGrid_ = new QGridLayout;
    guardbandGrid_->setHorizontalSpacing(twX(96));
    guardbandGrid_->setVerticalSpacing(twY(48));
    guardbandGrid_->setColumnStretch(1, 1);
    left->addLayout(guardbandGrid_);
    h->addLayout(left, 3);
    auto* right = new QVBoxLayout;
    right->addWidget(optGuardbands[0]);
    right->addWidget(optGuardbands[1]);
    h->addLayout(right, 2);
}

void Veltrax::buildUncertaintyPanel() {
    pnl_Uncertainty = named(new QFrame, QStringLiteral("pnl_Uncertainty"));
    pnl_UncertaintyLabel =
        captionPanel(QStringLiteral("pnl_UncertaintyLabel"), QStringLiteral("Process Uncertainty"));
    pnl_UncertaintyLabel->setFrameStyle(QFrame::NoFrame);
    // The process uncertainty is a label, so the user cannot type it here; the check box beside it
    // is the control in this group that takes input.
    pnl_ProcessUncertainty = valuePanel(QStringLiteral("pnl_ProcessUncertainty"));
    pnl_ProcessUncertainty->setFixedHeight(twY(312));
    chk_IncludeUncertainty =
        named(new QCheckBox(QStringLiteral("Include")), QStringLiteral("chk_IncludeUncertainty"));
    auto* uv = new QVBoxLayout(pnl_Uncertainty);
    uv->setContentsMargins(twX(96), twY(24), twX(96), twY(24));
    uv->addWidget(pnl_UncertaintyLabel);
    auto* uh = new QHBoxLayout;
    uh->addWidget(pnl_ProcessUncertainty, 1);
    uh->addWidget(chk_IncludeUncertainty);
    uv->addLayout(uh);
}

void Veltrax::buildRatioPanel() {
    pnl_UncRatioCtrls = named(new QFrame, QStringLiteral("pnl_UncRatioCtrls"));
    pnl_UncRatioLabel =
        captionPanel(QStringLiteral("pnl_UncRatioLabel"), QStringLiteral("Uncertainty Ratio"));
    pnl_UncRatioLabel->setFrameStyle(QFrame::NoFrame);
    pnl_UncRatioLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pnl_UncRatio = valuePanel(QStringLiteral("pnl_UncRatio"));
    pnlTURLabel = captionPanel(QStringLiteral("pnlTURLabel"), QStringLiteral("TUR"));
    pnlTURLabel->setFrameStyle(QFrame::NoFrame);
    pnlTURLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pnlTUR = valuePanel(QStringLiteral("pnlTUR"));
    // Two rows share one grid, so both values start at the same place whatever the length of their
    // captions. The columns divide the spare width 5 to 4.
    auto* rg = new QGridLayout(pnl_UncRatioCtrls);
    rg->setContentsMargins(twX(96), twY(48), twX(96), twY(48));
    rg->addWidget(pnl_UncRatioLabel, 0, 0);
    rg->addWidget(pnl_UncRatio, 0, 1);
    rg->addWidget(pnlTURLabel, 1, 0);
    rg->addWidget(pnlTUR, 1, 1);
    rg->setColumnStretch(0, 5);
    rg->setColumnStretch(1, 4);
}

// The results: the BASELINE RISKS and COMPUTED RISKS panels side by side.
void Veltrax::buildResults(QVBoxLayout* main) {
    // The six captions are split by index: 0 to 2 go to the baseline panel and 3 to 5 to the
    // computed panel. All value and units labels must be created before the riskPanel calls, which
    // receive their pointers by value.
    Frame1 = named(new QFrame, QStringLiteral("Frame1"));
    Frame1->setFixedHeight(twY(2292));
    Frame1->setAutoFillBackground(true);
    const QString riskLabels[6] = {
        QStringLiteral("False Accept Risk"),       QStringLiteral("False Reject Risk"),
        QStringLiteral("Baseline Accuracy Ratio"), QStringLiteral("False Accept Risk"),
        QStringLiteral("False Reject Risk"),       QStringLiteral("Equivalent Accuracy Ratio")};
    for (int i = 0; i < 6; ++i) {
        pnl_RiskLabel[size_t(i)] =
            captionPanel(QStringLiteral("pnl_RiskLabel(%1)").arg(i), riskLabels[i]);
        pnl_RiskLabel[size_t(i)]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        pnl_RiskLabel[size_t(i)]->setIndent(twX(96));
    }
    BaseAcceptRisk = valuePanel(QStringLiteral("BaseAcceptRisk"));
    BaseAcceptUnits = valuePanel(QStringLiteral("BaseAcceptUnits"));
    BaseRejectRisk = valuePanel(QStringLiteral("BaseRejectRisk"));
    BaseRejectUnits = valuePanel(QStringLiteral("BaseRejectUnits"));
    BaselineAccRat1Box = valuePanel(QStringLiteral("BaselineAccRat1Box"));
    BaselineAccRat2Box = valuePanel(QStringLiteral("BaselineAccRat2Box"));
    AcceptRisk = valuePanel(QStringLiteral("AcceptRisk"));
    AcceptUnits = valuePanel(QStringLiteral("AcceptUnits"));
    RejectRisk = valuePanel(QStringLiteral("RejectRisk"));
    RejectUnits = valuePanel(QStringLiteral("RejectUnits"));
    AccRatEquivalent1Box = valuePanel(QStringLiteral("AccRatEquivalent1Box"));
    AccRatEquivalent2Box = valuePanel(QStringLiteral("AccRatEquivalent2Box"));

    cmd_Baseline = named(new QPushButton(QStringLiteral("COMPUTE  &BASELINE")),
                         QStringLiteral("cmd_Baseline"));
    ComputeResults =
        named(new QPushButton(QStringLiteral("&COMPUTE  RISKS")), QStringLiteral("ComputeResults"));

    // The three lists are read by position: entry r of the labels, values and units makes up row
    // r. The third row shows a ratio, so its two boxes take the places of a value and its units.
    pnl_BaselineRisks =
        riskPanel(0, QStringLiteral("pnl_BaselineRisks"), QStringLiteral("    BASELINE RISKS"),
                  cmd_Baseline, {pnl_RiskLabel[0], pnl_RiskLabel[1], pnl_RiskLabel[2]},
                  {BaseAcceptRisk, BaseRejectRisk, BaselineAccRat1Box},
                  {BaseAcceptUnits, BaseRejectUnits, BaselineAccRat2Box});
    pnl_ComputedRisks =
        riskPanel(1, QStringLiteral("pnl_ComputedRisks"), QStringLiteral("    COMPUTED RISKS"),
                  ComputeResults, {pnl_RiskLabel[3], pnl_RiskLabel[4], pnl_RiskLabel[5]},
                  {AcceptRisk, RejectRisk, AccRatEquivalent1Box},
                  {AcceptUnits, RejectUnits, AccRatEquivalent2Box});

    auto* h = new QHBoxLayout(Frame1);
    h->setContentsMargins(twX(72), 0, twX(120), 0);
    h->setSpacing(twX(120));
    h->addWidget(pnl_BaselineRisks, 1);
    h->addWidget(pnl_ComputedRisks, 1);
    {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addSpacing(twX(48));
        row->addWidget(Frame1, 1);
        main->addLayout(row);
    }
}

// One risk panel: its heading with the command button, the colour bar and three rows of
// caption, value and units.
QFrame* Veltrax::riskPanel(int index, const QString& panelName, const QString& heading,
                           QPushButton* button, std::array<QLabel*, 3> labels,
                           std::array<QLabel*, 3> values, std::array<QLabel*, 3> units) {
    // Arranges controls the caller has already made and creates the heading and colour bar itself.
    // The index chooses the slot in Heading and pnl_Color, 0 for the baseline panel and 1 for the
    // computed one, so two calls must not share an index.
    auto* panel = named(new QFrame, panelName);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, twY(60));
    v->setSpacing(0);
    auto* head = captionPanel(QStringLiteral("Heading(%1)").arg(index), heading);
    head->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    head->setFixedHeight(twY(492));
    QFont f = head->font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    f.setBold(true);
    head->setFont(f);
    // The button lies on the heading label, in a layout of the label's own. The stretch pushes it
    // to the right, clear of the left-aligned text, and the margins leave it 492 - 120 = 372 twips
    // of height.
    auto* hl = new QHBoxLayout(head);
    hl->setContentsMargins(0, twY(60), twX(120), twY(60));
    hl->addStretch(1);
    QFont bf = button->font();
    bf.setBold(true);
    button->setFont(bf);
    button->setMinimumWidth(twX(1900));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    hl->addWidget(button);
    Heading[size_t(index)] = head;
    v->addWidget(head);
    v->addSpacing(twY(120));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(twY(108));
    auto* bar = named(new QFrame, QStringLiteral("pnl_Color(%1)").arg(index));
    bar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar->setFixedWidth(twX(120));
    bar->setAutoFillBackground(true);
    pnl_Color[size_t(index)] = bar;
    // The bar spans the three rows of column 0, so it runs beside the whole block of results.
    grid->addWidget(bar, 0, 0, 3, 1);
    grid->setColumnMinimumWidth(1, twX(120));
    for (int r = 0; r < 3; ++r) {
        labels[size_t(r)]->setFixedHeight(twY(372));
        values[size_t(r)]->setFixedHeight(twY(372));
        units[size_t(r)]->setFixedHeight(twY(372));
        // Contents go into columns 2, 4 and 6. Columns 1, 3, 5 and 7 stay empty and serve as gaps
        // through their minimum widths, which is why the horizontal spacing is 0.
        grid->addWidget(labels[size_t(r)], r, 2);
        grid->addWidget(values[size_t(r)], r, 4);
        grid->addWidget(units[size_t(r)], r, 6);
    }
    // The spare width is shared in the ratio 2208 : 1356 : 588 between captions, values and units.
    // Both risk panels use the same figures, so their columns have matching proportions.
    grid->setColumnStretch(2, 2208);
    grid->setColumnMinimumWidth(3, twX(120));
    grid->setColumnStretch(4, 1356);
    grid->setColumnMinimumWidth(5, twX(252));
    grid->setColumnStretch(6, 588);
    grid->setColumnMinimumWidth(7, twX(120));
    auto* gh = new QHBoxLayout;
    gh->setContentsMargins(twX(120), 0, 0, 0);
    gh->addLayout(grid);
    v->addLayout(gh);
    v->addStretch(1);
    return panel;
}

void Veltrax::styleEntryBoxesAndPartButtons() {
    // Every entry text box starts light grey, as does the panel around it.
    for (QFrame* f : {pnl_Mode, pnl_UpperLimit, pnl_LowerLimit, pnl_PctInTol, pnl_MTEOffset,
                      pnl_MTEFixedOffset, pnl_MTEPctReading, pnl_MTEUnits, pnl_MTEPctInTol,
                      pnl_GuardbandMultiplier[0], pnl_GuardbandMultiplier[1]}) {
        applyBackColor(f, kLightGrey);
        // Finds the one text box inside the frame. Box and frame need the same colour because the
        // borderless box is meant to look like part of its frame.
        if (auto* box = f->findChild<QLineEdit*>()) {
            applyBackColor(box, kLightGrey);
        }
    }

    // The part buttons: white text on their colour, and the hand pointer while over them.
    for (QPushButton* b : {cmdSU, cmdMTE, cmd_Baseline, ComputeResults}) {
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, Qt::white);
        b->setPalette(p);
        b->setCursor(HoverPointer());
        // The window filters these buttons' events so that eventFilter can change their colour
        // when the pointer enters or leaves. A new button in this list also needs a branch there.
        b->installEventFilter(this);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    // These starting colours must agree with the ones eventFilter sets on Leave, or a button would
    // change its resting colour after the pointer had first passed over it.
    setPartButtonColour(cmdSU, PartButtonColour);
    setPartButtonColour(cmdMTE, PartButtonColour);
    setPartButtonColour(cmd_Baseline, BaselineButtonColour);
    setPartButtonColour(ComputeResults, BaselineButtonColour);
}

void Veltrax::setPartButtonColour(QPushButton* button, long colour) {
    applyBackColor(button, colour);
}

// ------------------------------------------------------------------------------ loading

void Veltrax::load() {
    AnalysisState& s = state();
    // Set before anything below can reach a handler, such as the event processing and the call of
    // TwoSideOptionClick.
    s.FormLoading = true;
    setWindowState(windowState() | Qt::WindowMaximized);
    // Without a primary screen the window keeps its present size. The size set here also serves as
    // the normal size if the window is not maximized.
    if (QScreen* sc = QGuiApplication::primaryScreen()) {
        resize(sc->availableGeometry().size());
    }

    SetFormFontArial(this);
    // Delivers pending events before the toolbar is made and the controls are scaled. This happens
    // inside the constructor, so any handler reached from here finds a window that is not fully
    // loaded.
    QApplication::processEvents();
    SetUpToolbar();

    // The text height measure stays out of view.
    Lbl_TextHeight->setGeometry(-5000 / 12, 0, 80, 20);

    // Scaling comes before the focus sink is placed, so the sink's geometry is the one set below.
    // There -8000 / 12 gives -666, and subtracting the sink's width puts its right edge at that
    // point: it stays off screen however wide its font makes it.
    ScaleFormControls(this);
    // The focus sink too, as large as its font asks.
    txt_LostFocus->setGeometry(QRect(QPoint(-8000 / 12 - txt_LostFocus->sizeHint().width(), 0),
                                     txt_LostFocus->sizeHint()));
    // Needs the toolbar and the menu actions, so it must stay after SetUpToolbar and after the
    // constructor's buildMenus.
    ApplyScreenLayout(s.ScreenScaleX);

    pnlOffsets->setText(QStringLiteral("Display\nOption"));

    placeGuardbandRows(-1);
    // Runs the option's handler directly, because checking the button during construction reached
    // none. The dependent controls then match Two-Sided from the start.
    TwoSideOptionClick();

    // The buttons were built with captions on one line. With two lines they ask for less width,
    // and their fixed size policy then lets them shrink towards the minimum of 1596 twips.
    cmdSU->setText(QStringLiteral("SUBJECT\nUNIT"));
    cmdMTE->setText(QStringLiteral("MEASURING\nSYSTEM"));

    // Loading writes these display formats, scales and plot flags into the shared analysis state,
    // replacing what was there. The first pattern stands for thousands separators and four
    // decimals, so 1234.5 reads 1,234.5000; the % of reading has no decimals.
    s.SUModeFormat = "#,##0.0000";
    s.UpperLimitFormat = "#,##0.0000";
    s.LowerLimitFormat = "#,##0.0000";
    s.PhysicalLimitFormat = "#,##0.0000";
    s.MTETotalFormat = "#,##0.0000";
    s.MTEFixedFormat = "#,##0.0000";
    s.MTEPctOfReadingFormat = "##0";
    s.SUOffsetScale = 1;
    s.MTEOffsetScale = 1;
    s.SUPlotOpen = false;
    s.MTEPlotOpen = false;

    // The scheme goes over the whole window, so the two part buttons get their own colour again
    // straight after it. Reversing the order could leave them in the scheme's colour.
    ApplyColorScheme(this, s);
    setPartButtonColour(cmdSU, PartButtonColour);
    setPartButtonColour(cmdMTE, PartButtonColour);
    ApplyBoldScheme(this, s);

    // The sibling program's import refreshes this window and runs the engine's checks and the
    // units exponents on what it took over.
    siblingLinkHooks() = SiblingLinkHooks{[this] { RefreshMainScreen(); }, &vx::ValidateAndPrepare,
                                          &ComputeMTEUnitsExponent, &ComputeSUUnitsExponent};
    UpdateCommandStates();
}

void Veltrax::ApplyScreenLayout(double screenScaleX) {
    // The limit itself is not compact: 0.85 keeps the toolbar, 0.84 hides it and shortens two menu
    // captions.
    const bool compact = screenScaleX < 0.85;
    tb_Main->setVisible(!compact);
    // Looking up a missing name gives null, so an absent action is skipped. Both the long and the
    // short text are set from here, so a later call with another factor can switch back.
    if (QAction* a = menuActions_.value(QStringLiteral("mnu_BiasRef"))) {
        a->setText(compact ? QStringLiteral("% &In-Tol") : QStringLiteral("% &In-Tol Reference"));
    }
    if (QAction* a = menuActions_.value(QStringLiteral("mnu_ToleranceLimits"))) {
        a->setText(compact ? QStringLiteral("&Tol Ref") : QStringLiteral("&Tolerance Limits"));
    }
}

// ------------------------------------------------------------------------------ activation

void Veltrax::focusWindowChanged(QWindow* window) {
    if (!window) {
        return; // the program lost the focus to another program: nothing to remember
    }
    if (window == windowHandle()) {
        // Activation runs the first time and on the return from another program window. Going from
        // this window to a dialog and back runs it; going to another program and back does not,
        // since the null report above leaves the flags as they were.
        const bool run = !everActivated_ || returningFromForm_;
        everActivated_ = true;
        // Both flags are settled before Activate runs, so a focus change it causes cannot start a
        // second activation for the same return.
        returningFromForm_ = false;
        if (run) {
            Activate();
        }
        return;
    }
    // The window focused last decides. If the user goes from a dialog to the help viewer and then
    // comes here, the flag has become false again and no activation follows.
    returningFromForm_ = isProgramWindow(window);
    lastForm_ = nullptr;
    if (returningFromForm_) {
        // When that window closes, this window is active again, even where no window manager
        // gives it the focus back.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->windowHandle() == window) {
                lastForm_ = w;
                // Installing the filter again on the same window does not double it in Qt. Windows
                // focused earlier keep the filter, but eventFilter compares with lastForm_, so
                // their hiding is not taken for the latest one's.
                w->installEventFilter(this);
            }
        }
    }
}

void Veltrax::formHidden() {
    // Waits until the hide has been carried out and the event loop runs again, because the active
    // window is not settled during the event. With this window as context, the call is dropped if
    // the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        const QWidget* active = QApplication::activeWindow();
        // The flag is still true only if no focus report has dealt with the return in the
        // meantime. An open modal window, or another visible window being active, means that the
        // user has not come back here yet.
        if (returningFromForm_ && !QApplication::activeModalWidget() &&
            (!active || active == this || !active->isVisible())) {
            returningFromForm_ = false;
            Activate();
        }
    });
}

void Veltrax::ShowFormModal(const std::string& window) {
    // The code relies on this call returning once the window has closed; only then does the main
    // window take over what the dialog changed.
    ui().showWindowModal(window);
    returnFromForm();
}

void Veltrax::returnFromForm() {
    // Whatever the window system did with the focus, or will report later: the activation
    // that the closing stands for runs now, and a later report of it finds nothing to do.
    returningFromForm_ = false;
    // Before the first show there is nothing to refresh: showEvent will run the first activation
    // itself.
    if (everActivated_) {
        Activate();
    }
}

// Watches one window at a time. Asking again for the window already watched changes nothing, which
// avoids a second connection to its destruction.
void Veltrax::refreshWhenClosed(QWidget* window) {
    if (!window || window == modelessForm_) {
        return;
    }
    // The window watched so far is let go first: its filter and its connection are removed, so its
    // later closing no longer counts as the closing of the new one.
    if (modelessForm_) {
        modelessForm_->removeEventFilter(this);
    }
    disconnect(modelessDestroyed_);
    modelessForm_ = window;
    window->installEventFilter(this);
    // Hidden, or unloaded without being hidden first.
    modelessDestroyed_ =
        connect(window, &QObject::destroyed, this, [this] { modelessFormClosed(); });
}

void Veltrax::modelessFormClosed() {
    // The connection doubles as the mark that a closing is still awaited. A window that is hidden
    // and then destroyed can arrive here twice; the first pass clears the mark and the second
    // stops.
    if (!modelessDestroyed_) {
        return; // its closing has been dealt with
    }
    disconnect(modelessDestroyed_);
    modelessDestroyed_ = {};
    if (modelessForm_) {
        modelessForm_->removeEventFilter(this);
        modelessForm_ = nullptr;
    }
    // Once the closing command has run to its end; an activation reported by then has
    // refreshed already.
    QTimer::singleShot(0, this, [this, seen = activations_] {
        // The count was taken at the closing. If it was 5 and a focus report has run Activate
        // since, it is now 6 and the refresh is skipped; if it is still 5, the activation runs
        // from here.
        if (activations_ == seen) {
            returnFromForm();
        }
    });
}

void Veltrax::Activate() {
    // Counted on every activation, so that modelessFormClosed can tell whether one has happened
    // since the window closed.
    ++activations_;
    AnalysisState& s = state();
    // An empty name is replaced in the shared state and not just in the title, so other readers of
    // AnalysisFileName see "(Untitled)" as well.
    if (s.AnalysisFileName.empty() || s.AnalysisFileName == "(Untitled)") {
        s.AnalysisFileName = "(Untitled)";
    }
    setWindowTitle(QStringLiteral("Veltrax - ") + QString::fromStdString(s.AnalysisFileName));
    UpdateCommandStates();
    RefreshMainScreen();
}

void Veltrax::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // focusWindowChanged uses the same flag, so whichever of the two comes first performs the
    // first activation and the other does not repeat it. Later shows pass by this block.
    if (!everActivated_) {
        // The first show is the first activation, whether or not the window system reports
        // the window as active (a bare X server does not).
        everActivated_ = true;
        if (QScreen* sc = screen(); sc && !(windowState() & Qt::WindowMaximized)) {
            setGeometry(sc->availableGeometry());
        }
        activateWindow();
        Activate();
    }
}

void Veltrax::closeEvent(QCloseEvent* event) {
    // The window is never unloaded by a close request: its own close box runs Exit, which ends
    // the program when the user confirms; any other request is refused.
    event->ignore();
    // A spontaneous event comes from the window system, as when the user presses the close box. A
    // close() called by the program is not spontaneous and ends with the refusal above, without
    // running Exit.
    if (event->spontaneous() && CommandMayRun(this, "ExitAnalysis")) {
        RunCommand(QStringLiteral("ExitAnalysis"));
    }
}

// ------------------------------------------------------------------------------ events

void Veltrax::SetEntryHandlers(QWidget* control, EntryHandlers handlers) {
    // The filter is created with the first handler and belongs to the window, but the destructor
    // deletes it early. Until then RunLeaveCheck has nothing to run.
    if (!entryFilter_) {
        entryFilter_ = new EntryFilter(this);
    }
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        // A value box keeps the text it had when it took the focus, to restore after a refusal.
        handlers.gotFocus = [this, box, gotFocus = std::move(handlers.gotFocus)] {
            // The text is kept before the caller's own handler runs, so a handler that rewrites
            // the box on focus does not change what a refusal restores.
            entryTexts_.insert(box, box->text());
            if (gotFocus) {
                gotFocus();
            }
        };
    }
    // The handlers are moved into the filter, so the local copy must not be used after this line.
    entryFilter_->SetEntryHandlers(control, std::move(handlers));
}

// Runs a control's leave check on request, without the focus having to move. It does nothing while
// no control has handlers.
void Veltrax::RunLeaveCheck(QWidget* control) {
    if (entryFilter_) {
        entryFilter_->RunLeaveCheck(control);
    }
}

bool Veltrax::typedNumberRefused(QLineEdit* box, const std::string& title) {
    // Passes on the text kept at focus, for restoring the box after a refusal. For a box that has
    // no kept text the lookup gives an empty string.
    return TypedNumberRefused(box, entryTexts_.value(box), title);
}

void Veltrax::keepEntryText(QLineEdit* box) {
    // Makes the present text the new point of comparison: edited is then false until the text
    // changes again, and a later refusal goes back to this text instead of the one at focus.
    entryTexts_.insert(box, box->text());
}

bool Veltrax::edited(const QLineEdit* box) const {
    const auto it = entryTexts_.constFind(const_cast<QLineEdit*>(box));
    // A box without a kept text counts as edited. Otherwise the text must differ and also have
    // been typed: with "10" kept, typing "12" counts, while typing "12" and then "10" again does
    // not. The cast only matches the key type of the map; the box is not changed.
    return it == entryTexts_.constEnd() || (box->text() != *it && TypedByUser(box));
}

bool Veltrax::eventFilter(QObject* watched, QEvent* event) {
    // Tested before lastForm_, because one window can be both. Its hiding then goes through
    // modelessFormClosed alone and does not also start formHidden.
    if (event->type() == QEvent::Hide && watched == modelessForm_ && modelessForm_) {
        modelessFormClosed();
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Hide && watched == lastForm_ && lastForm_) {
        formHidden();
        return QMainWindow::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::Enter:
        if (watched == cmdSU || watched == cmdMTE) {
            // The cast holds because the watched object has just been compared with the two
            // buttons.
            setPartButtonColour(static_cast<QPushButton*>(watched), PartButtonHoverColour);
        } else if (watched == cmd_Baseline || watched == ComputeResults) {
            setPartButtonColour(static_cast<QPushButton*>(watched), BaselineButtonHoverColour);
        }
        break;
    case QEvent::Leave:
        if (watched == cmdSU || watched == cmdMTE) {
            setPartButtonColour(static_cast<QPushButton*>(watched), PartButtonColour);
        } else if (watched == cmd_Baseline || watched == ComputeResults) {
            setPartButtonColour(static_cast<QPushButton*>(watched), BaselineButtonColour);
        }
        break;
    default:
        break;
    }
    // The base class has the last word on every path, so the filter only observes: the events
    // still reach the watched windows and buttons.
    return QMainWindow::eventFilter(watched, event);
}

} // namespace vx
