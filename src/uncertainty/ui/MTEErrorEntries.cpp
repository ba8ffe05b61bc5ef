// The entry fields of the measurement process uncertainty worksheet: the table's cells with
// their leave checks and the conversion each accepted entry runs, the include check boxes, the
// totals' boxes, and the bias analysis panel's coverage factor and % confidence.
#include "uncertainty/ui/MTEError.h"

#include "engine/MathLibrary.h"
#include "engine/UiService.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/EntryFilter.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/TypedNumberBoxes.h"
#include "mainwindow/ui/VeltraxEntryHelpers.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace vx {

namespace {

// The title of the message for a text that is not a number, by column.
const char* NotANumberTitle(uncertainty::Column column) {
    switch (column) {
    case uncertainty::Column::Confidence:
        return "Confidence Level";
    case uncertainty::Column::Uncertainty:
        return "Uncertainty";
    case uncertainty::Column::Limits:
    case uncertainty::Column::DegreesFreedom:
        break;
    }
    return "Error Limits";
}

} // namespace

QLineEdit* MTEError::box(Column column, int row) const {
    switch (column) {
    case Column::Limits:
        return LimitsBox[row];
    case Column::Confidence:
        return ConfidenceBox[row];
    case Column::DegreesFreedom:
        return txt_DegreesFreedom[row];
    case Column::Uncertainty:
        break;
    }
    return UncertaintyBox[row];
}

void MTEError::connectHandlers() {
    entries_ = new EntryFilter(this);
    for (int r = 0; r < kErrorSourceRows; ++r) {
        for (const Column column :
             {Column::Limits, Column::Confidence, Column::DegreesFreedom, Column::Uncertainty}) {
            QLineEdit* cell = box(column, r);
            // An edit of the cell is a changed text: a key that changed it, or the Edit menu's
            // or the toolbar's Undo, Cut, Paste and Delete, the cell's own menu.
            const auto leave = [this, column, r] { CellLeaveCheck(column, r); };
            entries_->SetEntryHandlers(cell, {[this, cell] { CellGotFocus(cell); }, leave,
                                              entry::valueBoxKey(leave),
                                              [this, column, r] { CellEdited(column, r); }});
        }
        if (QLineEdit* name = txt_Description[r]) {
            entries_->SetEntryHandlers(name, {[this, name] { CellGotFocus(name); },
                                              {},
                                              [this, name](QKeyEvent* key) {
                                                  if (key->key() != Qt::Key_Escape) {
                                                      return false;
                                                  }
                                                  name->setText(entry::q(EntryTextAtFocus_));
                                                  return true;
                                              }});
        }
        connect(IncludeBox[r], &QCheckBox::toggled, this,
                [this, r](bool checked) { IncludeBoxClick(r, checked); });
        IncludeBox[r]->installEventFilter(this);
    }
    for (QLineEdit* total :
         {txt_ProcessUncertainty, txt_ProcessDf, txt_TotalDegFreedom, MTEErrorSigmaBox}) {
        entries_->SetEntryHandlers(total, {[total] { entry::selectAllText(total); }, {}, {}});
    }
    for (QLineEdit* entry : {CoverageFactorBox, PctConfidenceBox}) {
        const bool coverage = entry == CoverageFactorBox;
        auto check = [this, coverage] { coverage ? CoverageFactorEntry() : PctConfidenceEntry(); };
        entries_->SetEntryHandlers(entry,
                                   {[entry] { entry::selectAllText(entry); }, check,
                                    entry::valueBoxKey(check), [this] { EntryEdited_ = true; }});
    }
    connect(MTEErrorSigmaBox, &QLineEdit::textChanged, this, [this] {
        if (OptUncertainty->isChecked() && !Loading_ && !unloading_) {
            RunBiasAnalysis();
        }
    });
    connect(OptUncertainty, &QCheckBox::clicked, this, [this] {
        if (!Loading_) {
            RunBiasAnalysis();
        }
    });
    cmdFormControl->setAutoDefault(false);
    connect(cmdFormControl, &QPushButton::clicked, this, [this] { cmdFormControl_Click(); });
}

// ------------------------------------------------------------------------------ table cells

void MTEError::CellGotFocus(QLineEdit* cell) {
    entry::selectAllText(cell);
    EntryTextAtFocus_ = cell->text().toStdString();
    SampleTypedAtFocus_ = state().SampleUncertaintyTyped;
    EnteredAtFocus_ = state().RowUncertaintyEntered;
}

// An edit of a cell (a changed text, by a key or an edit command): the leave reads it, and the row
// was last entered by its limits or by its uncertainty (a sample row's uncertainty then is the
// user's).
void MTEError::CellEdited(Column column, int row) {
    EntryEdited_ = true;
    AnalysisState& s = state();
    if (column == Column::Limits) {
        s.RowUncertaintyEntered[row] = false;
    } else if (column == Column::Uncertainty) {
        s.RowUncertaintyEntered[row] = true;
        if (row == 1) {
            s.SampleUncertaintyTyped[1] = true;
        } else if (row == 7) {
            s.SampleUncertaintyTyped[2] = true;
        }
    }
}

void MTEError::FocusBack(QLineEdit* cell) {
    if (!Loading_ && cell && !unloading_) {
        cell->setFocus(Qt::OtherFocusReason);
    }
}

void MTEError::CellLeaveCheck(Column column, int row) {
    if (unloading_) {
        return;
    }
    QLineEdit* cell = box(column, row);
    if (EntryEdited_) {
        // A refused text puts back the cell's text from its entry, which counts as untouched
        // (no later leave reads it again, the infinity sign of the degrees of freedom
        // included), and the row's typed flags; the cell keeps the focus.
        if (TypedNumberRefused(cell, entry::q(EntryTextAtFocus_), NotANumberTitle(column),
                               [this, cell](const QString& text) {
                                   AnalysisState& s = state();
                                   s.SampleUncertaintyTyped = SampleTypedAtFocus_;
                                   s.RowUncertaintyEntered = EnteredAtFocus_;
                                   cell->setText(text);
                               })) {
            EntryEdited_ = false;
            FocusBack(cell);
            return;
        }
        EntryEdited_ = false;
        // The typed number again with its decimals; an emptied cell stays empty (it reads 0).
        if (!TrimBlanks(cell->text().toStdString()).empty()) {
            ReformatControlText(cell);
        }
        const double value = GetControlValue(cell);
        if (column == Column::Confidence) {
            if (value < 0 || value > 100) {
                MsgBox("Must be between 0 and 100.", msg::Exclamation, "Confidence Level");
                FocusBack(cell);
                return;
            }
        } else if (value < 0) {
            MsgBox("Must be greater that zero", msg::Information, "Improper Input");
            cell->clear();
            return;
        }
        CellRecompute(column, row);
    } else if (column == Column::DegreesFreedom) {
        return;
    }
    if (column != Column::DegreesFreedom && GetControlValue(cell) == 0) {
        cell->clear();
    }
}

// Rows 1 and 7 take their uncertainty from their sample unless it was typed.
bool MTEError::SampleDriven(int row) const {
    const AnalysisState& s = state();
    const int k = row == 1 ? 1 : (row == 7 ? 2 : 0);
    return k != 0 && !s.SampleUncertaintyTyped[k] && s.SampleStdDev[k] > 0 &&
           s.SampleCoverageFactor[k] > 0;
}

void MTEError::CellRecompute(Column column, int row) {
    const double limits = GetControlValue(LimitsBox[row]);
    const double confidence = GetControlValue(ConfidenceBox[row]);
    const double uncertainty = GetControlValue(UncertaintyBox[row]);
    const bool random = row == 1 || row == 7;
    switch (column) {
    case Column::Limits:
        if (random) {
            SampleDriven(row) ? ComputeRowConfidence(row) : ComputeRowUncertainty(row);
        } else if (confidence > 0) {
            ComputeRowUncertainty(row);
        } else if (uncertainty > 0) {
            ComputeRowConfidence(row);
        }
        break;
    case Column::Confidence:
        if (random && SampleDriven(row)) {
            ComputeRowLimits(row);
        } else if (limits > 0) {
            ComputeRowUncertainty(row);
        } else if (uncertainty > 0) {
            ComputeRowLimits(row);
        }
        break;
    case Column::Uncertainty:
        if (!ConfidenceBox[row]->text().isEmpty()) {
            ComputeRowLimits(row);
        } else if (limits != 0 && uncertainty != 0) {
            ComputeRowConfidence(row);
        } else if (IncludeBox[row]->isChecked()) {
            // No conversion of the row runs (it has no confidence and no limits, or the new
            // uncertainty is 0): the totals take the new uncertainty at once all the same.
            ComputeProcessUncertainty();
        }
        break;
    case Column::DegreesFreedom:
        // Degrees of freedom typed before the row has an uncertainty stay as typed (showing
        // them would empty the cell): the conversion that gives the uncertainty reads them.
        if (uncertainty > 0) {
            ShowRowDf(row);
        }
        if (confidence > 0) {
            state().RowUncertaintyEntered[row] ? ComputeRowLimits(row) : ComputeRowUncertainty(row);
        } else if (limits > 0 && uncertainty > 0) {
            ComputeRowConfidence(row);
        }
        if (uncertainty <= 0 && GetControlValue(UncertaintyBox[row]) > 0) {
            ShowRowDf(row);
        }
        ComputeEffectiveDf();
        EntryEdited_ = false;
        break;
    }
}

void MTEError::IncludeBoxClick(int row, bool checked) {
    if (Loading_ || unloading_) {
        return;
    }
    AnalysisState& s = state();
    if (row == 0) {
        s.IncludeMTEBias = checked ? 1 : 0;
    } else {
        s.ErrorSourceTable[row][4].assign(1, checked ? '1' : '0');
    }
}

bool MTEError::eventFilter(QObject* watched, QEvent* event) {
    // The source-name panels: hover look, and a click released over the panel runs its
    // command.
    for (QLabel* source : sourcePanels_) {
        if (watched != source || unloading_) {
            continue;
        }
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            sourcePanelHover(source, event->type() == QEvent::Enter);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton &&
                source->rect().contains(mouse->position().toPoint())) {
                const std::string command = source->objectName().toStdString();
                QTimer::singleShot(0, this, [this, command] { sourcePanelClick(command); });
                return true;
            }
        }
    }
    // A mouse button released over an include box recomputes the totals and reruns the
    // analysis, once the click it ends has set the box.
    if (event->type() == QEvent::MouseButtonRelease && !Loading_ && !unloading_) {
        auto* include = qobject_cast<QCheckBox*>(watched);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (include && include->rect().contains(mouse->position().toPoint())) {
            QTimer::singleShot(0, this, [this] {
                if (!unloading_) {
                    ComputeProcessUncertainty();
                    RunBiasAnalysis();
                }
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------------------ bias entries

void MTEError::CoverageFactorEntry() {
    if (!EntryEdited_ || unloading_) {
        return;
    }
    EntryEdited_ = false;
    AnalysisState& s = state();
    const NumberSeparators seps{s.DecimalSeparator, s.ThousandSeparator};
    if (TypedNumberRefused(CoverageFactorBox, entry::q(LastCoverageFactorText_),
                           "Coverage Factor Error")) {
        return;
    }
    const double v = GetControlValue(CoverageFactorBox);
    if (!(v > 0)) {
        MsgBox("Must be greater than 0.", msg::OkOnly, "Coverage Factor Error");
        // The last text accepted, which shows the coverage factor stored.
        ShowFigure(CoverageFactorBox, s.BiasCoverageFactor, entry::q(LastCoverageFactorText_));
        return;
    }
    const std::string text = CoverageFactorBox->text().toStdString();
    LastCoverageFactorText_ = text;
    KeepFigure(CoverageFactorBox, v);
    s.BiasCoverageFactor = v;
    s.BiasCoverageFactorFormat = FormatMaskFromText(text, seps);
    s.BiasCoverageFactorEntered = true;
    s.BiasConfidence = 2.0 * Normal(v) - 1.0;
    // The decimals of the coverage factor less 2, at least 2, more for four significant digits.
    s.BiasConfidenceFormat = DecimalFormatMask(
        decimals::Derived(100.0 * s.BiasConfidence, iMax(CountTypedDecimals(text, seps) - 2, 2)));
    ShowFigure(PctConfidenceBox, 100.0 * s.BiasConfidence,
               entry::q(FormatNumber(100.0 * s.BiasConfidence, s.BiasConfidenceFormat, seps)));
    LastPctConfidenceText_ = PctConfidenceBox->text().toStdString();
    RunBiasAnalysis();
}

void MTEError::PctConfidenceEntry() {
    if (!EntryEdited_ || unloading_) {
        return;
    }
    EntryEdited_ = false;
    AnalysisState& s = state();
    const NumberSeparators seps{s.DecimalSeparator, s.ThousandSeparator};
    if (TypedNumberRefused(PctConfidenceBox, entry::q(LastPctConfidenceText_),
                           "Confidence Level Error")) {
        return;
    }
    const double v = GetControlValue(PctConfidenceBox);
    // 100 % would make the coverage factor infinite: refused like 0.
    if (!(v > 0) || v >= 100) {
        MsgBox("Must be between 0 and 100", msg::OkOnly, "Confidence Level Error");
        // The last text accepted, which shows the confidence stored.
        ShowFigure(PctConfidenceBox, 100.0 * s.BiasConfidence, entry::q(LastPctConfidenceText_));
        return;
    }
    const std::string text = PctConfidenceBox->text().toStdString();
    LastPctConfidenceText_ = text;
    KeepFigure(PctConfidenceBox, v);
    s.BiasConfidence = v / 100.0;
    s.BiasConfidenceFormat = FormatMaskFromText(text, seps);
    s.BiasCoverageFactorEntered = false;
    s.BiasCoverageFactor = InvNorm((s.BiasConfidence + 1.0) / 2.0);
    // The decimals of the % confidence and 2, more for four significant digits (95 gives 1.960).
    s.BiasCoverageFactorFormat = DecimalFormatMask(
        decimals::Derived(s.BiasCoverageFactor, CountTypedDecimals(text, seps) + 2));
    ShowFigure(CoverageFactorBox, s.BiasCoverageFactor,
               entry::q(FormatNumber(s.BiasCoverageFactor, s.BiasCoverageFactorFormat, seps)));
    LastCoverageFactorText_ = CoverageFactorBox->text().toStdString();
    RunBiasAnalysis();
}

} // namespace vx
