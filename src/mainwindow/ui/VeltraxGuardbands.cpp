// The guardband panel: whether the risks include guardbands, the two guardband boxes shown as
// multipliers of the tolerance offsets or as guardband limits in the offset units, and the
// symmetric check box, which keeps one state per display.
//
// The acceptance limits are SUMode + mU x SUUpperOffset and SUMode - mL x SULowerOffset; a
// guardband limit shown is the multiplier times the offset times SUOffsetScale.
#include "engine/AnalysisState.h"
#include "engine/UiService.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/NumberControls.h"
#include "mainwindow/plain/EntryDerivations.h"
#include "mainwindow/plain/MainScreenText.h"
#include "mainwindow/ui/Veltrax.h"
#include "mainwindow/ui/VeltraxEntryHelpers.h"
#include "units/plain/GuardbandOffsets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>

#include <algorithm>
#include <string>

namespace vx {

using entry::q;
using entry::step;
using entry::text;

// A box of the panel written by the program: the number it stands for is kept beside its text,
// so a later leave, the symmetric copy or a command reads the figure, not its rounded text.
void Veltrax::showGuardbandFigure(int index, double value, const std::string& text) {
    ShowFigure(txt_GuardbandMultiplier[size_t(index)], value, q(text));
}

void Veltrax::connectGuardbandHandlers() {
    for (int i = 0; i < 2; ++i) {
        QLineEdit* box = txt_GuardbandMultiplier[size_t(i)];
        // Enter applies the entry at once; an edit (a changed text, by a key or an edit command)
        // marks a pending edit of the user.
        SetEntryHandlers(box,
                         {[box] { entry::selectAllText(box); }, [this, i] { GuardbandEntry(i); },
                          entry::valueBoxKey([this, i] { GuardbandEntry(i); }),
                          [this] { GuardbandTextEdited = true; }});
        // The change handling acts only on the user's edits, not on text the program writes.
        connect(box, &QLineEdit::textChanged, this, [this, i] {
            if (!GuardbandTextEdited) {
                return;
            }
            AnalysisState& s = state();
            const bool multipliers = optGuardbands[0]->isChecked();
            if (multipliers) {
                s.SymmetricGuardbandMultipliers = false;
            } else {
                s.SymmetricGuardbandLimits = false;
            }
            const bool symmetric =
                multipliers ? s.SymmetricGuardbandLimits : s.SymmetricGuardbandMultipliers;
            if (i == 0 && symmetric) {
                txt_GuardbandMultiplier[1]->setText(txt_GuardbandMultiplier[0]->text());
            }
        });
        connect(optGuardbands[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) {
                GuardbandDisplayClick(i);
            }
        });
    }
    connect(chk_IncludeGuardbands, &QCheckBox::toggled, this,
            [this](bool on) { IncludeGuardbandsClick(on ? 1 : 0); });
    connect(chk_SymmetricGBands, &QCheckBox::toggled, this,
            [this](bool on) { SymmetricGuardbandsClick(on ? 1 : 0); });
}

void Veltrax::showGuardbandMultipliers() {
    const AnalysisState& s = state();
    step([&] {
        showGuardbandFigure(0, s.UpperGuardbandMultiplier,
                            FormatFinite(s.UpperGuardbandMultiplier, s.UpperGuardbandFormat));
    });
    step([&] {
        showGuardbandFigure(1, s.LowerGuardbandMultiplier,
                            FormatFinite(s.LowerGuardbandMultiplier, s.LowerGuardbandFormat));
    });
    chk_SymmetricGBands->setChecked(s.SymmetricGuardbandLimits);
}

void Veltrax::GuardbandDisplayClick(int index) {
    AnalysisState& s = state();
    if (index == 0) {
        showGuardbandMultipliers();
        return;
    }
    showGuardbandLimits(true);
    chk_SymmetricGBands->setChecked(s.SymmetricGuardbandMultipliers);
}

// The multipliers are what the analysis holds; the limits shown are the multipliers times the
// tolerance offsets, so they follow every change of a tolerance. The display option writes the
// sides that have a tolerance with the offset units; the refresh and the entries write both
// boxes with the number alone (a side without a tolerance shows 0).
void Veltrax::showGuardbandLimits(bool withUnits) {
    AnalysisState& s = state();
    if (!optGuardbands[1]->isChecked()) {
        return;
    }
    double upper = 0, lower = 0;
    std::string upperMask, lowerMask;
    step([&] { ComputeGuardbandOffsets(s, upper, upperMask, lower, lowerMask); });
    if (!withUnits) {
        step([&] { showGuardbandFigure(0, upper, FormatFinite(upper, upperMask)); });
        step([&] { showGuardbandFigure(1, lower, FormatFinite(lower, lowerMask)); });
        return;
    }
    if (s.ToleranceTwoSided || s.ToleranceSingleUpper) {
        step([&] {
            showGuardbandFigure(0, upper,
                                TrimBlanks(ValueWithUnits(upper, upperMask, s.SUOffsetUnits)));
        });
    }
    if (s.ToleranceTwoSided || s.ToleranceSingleLower) {
        step([&] {
            showGuardbandFigure(1, lower,
                                TrimBlanks(ValueWithUnits(lower, lowerMask, s.SUOffsetUnits)));
        });
    }
}

void Veltrax::IncludeGuardbandsClick(int value) {
    AnalysisState& s = state();
    if (!s.FormLoading) {
        if ((value != 0) != s.IncludeGuardbands) {
            s.RisksUpToDate = false;
        }
        s.IncludeGuardbands = value != 0;
    }
    update();
}

void Veltrax::SymmetricGuardbandsClick(int value) {
    AnalysisState& s = state();
    const bool on = value != 0;
    if (optGuardbands[0]->isChecked()) {
        if (on != s.SymmetricGuardbandLimits) {
            s.GuardbandsChanged = true;
        }
        s.SymmetricGuardbandLimits = on;
        if (on) {
            s.SymmetricGuardbandMultipliers = false;
            s.LowerGuardbandMultiplier = s.UpperGuardbandMultiplier;
            s.LowerGuardbandFormat = s.UpperGuardbandFormat;
            copyUpperGuardbandFigure();
            txt_GuardbandMultiplier[1]->setEnabled(false);
        } else {
            txt_GuardbandMultiplier[1]->setEnabled(true);
        }
        return;
    }
    if (on != s.SymmetricGuardbandMultipliers) {
        s.GuardbandsChanged = true;
    }
    s.SymmetricGuardbandMultipliers = on;
    if (on) {
        s.SymmetricGuardbandLimits = false;
        copyUpperGuardbandFigure();
        step([&] { GuardbandMultiplierFromLimit(); });
        txt_GuardbandMultiplier[1]->setEnabled(false);
    } else {
        txt_GuardbandMultiplier[1]->setEnabled(true);
    }
}

void Veltrax::GuardbandEntry(int index) {
    AnalysisState& s = state();
    QLineEdit* box = txt_GuardbandMultiplier[size_t(index)];
    if (typedNumberRefused(box, "Illegal Entry")) {
        return;
    }
    const auto kept = qScopeGuard([this, box] { keepEntryText(box); });
    // A box left without an edit (its text unchanged since it was entered or last left) stores
    // nothing and rewrites nothing: the value and format it shows are the analysis's.
    if (!GuardbandTextEdited || !edited(box)) {
        GuardbandTextEdited = false;
        return;
    }
    GuardbandTextEdited = false;
    s.GuardbandsChanged = true;
    ReformatControlText(box);

    if (!optGuardbands[0]->isChecked()) {
        step([&] {
            if (index == 0) {
                GuardbandMultipliersFromLimits();
            } else {
                GuardbandMultiplierFromLimit();
            }
        });
        return;
    }

    // A multiplier of 0 or less, or an empty box, becomes 1.
    double& multiplier = index == 0 ? s.UpperGuardbandMultiplier : s.LowerGuardbandMultiplier;
    std::string& format = index == 0 ? s.UpperGuardbandFormat : s.LowerGuardbandFormat;
    multiplier = GetControlValue(box);
    if (multiplier <= 0) {
        multiplier = 1;
        showGuardbandFigure(index, 1, FormatNumber(1, "#,###"));
    }
    format = FormatMaskFromText(text(box));
    if (index == 0 && s.SymmetricGuardbandLimits) {
        s.LowerGuardbandMultiplier = s.UpperGuardbandMultiplier;
        s.LowerGuardbandFormat = s.UpperGuardbandFormat;
        copyUpperGuardbandFigure();
    }
}

void Veltrax::copyUpperGuardbandFigure() {
    QLineEdit* upper = txt_GuardbandMultiplier[0];
    ShowFigure(txt_GuardbandMultiplier[1], GetControlValue(upper), upper->text());
}

void Veltrax::GuardbandMultipliersFromLimits() {
    AnalysisState& s = state();
    if (s.ToleranceSingleLower) {
        return;
    }
    if (s.SUOffsetScale == 0) {
        s.SUOffsetScale = 1;
    }
    QLineEdit* box = txt_GuardbandMultiplier[0];
    const double g = GetControlValue(box);
    // A side without a tolerance (offset 0) keeps its multiplier: no limit defines one.
    if (GuardbandMultiplierFromLimitValue(g, s.SUUpperOffset, s.SUOffsetScale, s.UpperLimitFormat,
                                          s.SUUnitsExponent, CountTypedDecimals(text(box)),
                                          s.UpperGuardbandMultiplier, s.UpperGuardbandFormat)) {
        s.UpperGuardbandFormat = DecimalFormatMask(
            decimals::Converted(s.UpperGuardbandMultiplier, CountDecimals(s.UpperGuardbandFormat)));
    }
    if (s.SymmetricGuardbandMultipliers && s.ToleranceTwoSided && s.SULowerOffset != 0) {
        s.LowerGuardbandMultiplier =
            CheckedDivide(CheckedDivide(g, s.SULowerOffset), s.SUOffsetScale);
        s.LowerGuardbandFormat = DecimalFormatMask(
            decimals::Converted(s.LowerGuardbandMultiplier, CountDecimals(s.UpperGuardbandFormat)));
        copyUpperGuardbandFigure(); // the lower box shows the same limit, g
    }
}

void Veltrax::GuardbandMultiplierFromLimit() {
    AnalysisState& s = state();
    if (s.ToleranceSingleUpper) {
        return;
    }
    if (s.SUOffsetScale == 0) {
        s.SUOffsetScale = 1;
    }
    QLineEdit* box = txt_GuardbandMultiplier[1];
    if (GuardbandMultiplierFromLimitValue(GetControlValue(box), s.SULowerOffset, s.SUOffsetScale,
                                          s.LowerLimitFormat, s.SUUnitsExponent,
                                          CountTypedDecimals(text(box)), s.LowerGuardbandMultiplier,
                                          s.LowerGuardbandFormat)) {
        s.LowerGuardbandFormat = DecimalFormatMask(
            decimals::Converted(s.LowerGuardbandMultiplier, CountDecimals(s.LowerGuardbandFormat)));
    }
}

} // namespace vx
