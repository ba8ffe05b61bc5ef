// The measurement area and units lists of other windows, filled from the units database at
// UnitsDatabasePath, and the selection of a list entry by its text.
#pragma once

#include "units/plain/HeldUnits.h"

#include <string>

class QComboBox;

namespace vx {

// Fills the list with every area in name order and leaves it without a selection.
// OperationFailed tells the caller whether it worked: a missing or refused database ("Missing
// Database", list untouched), a failed query ("Units Database Error", list empty) and an empty
// Areas table ("Loading Error", list empty) set it.
void LoadMeasurementAreas(QComboBox* list);

// Fills the list with the units of the area, by group and then multiplier, refills
// UnitMultipliers (-1..n-1) and selects the wanted unit (compared exactly after its blanks
// are trimmed, which the caller's text keeps); an empty wanted text selects the last unit
// other than "ppm" whose multiplier is exactly 1, and a wanted text that matches nothing, or
// no such unit, the first unit. An empty area only clears the selection; an area without
// units leaves an empty list without selection and UnitMultipliers as they were. Shows
// nothing. The final selection runs the list's change handlers.
void LoadUnitsCombo(QComboBox* list, const std::string& area, std::string& wanted);

// Selects the analysis's area in a worksheet's area list: the entry of that name in any capitals
// (as the units database compares areas); an area
// the list lacks (deleted or renamed in the units editor, or not in this units database) leaves
// the list without a selection, showing the area's name as its placeholder text, which the
// worksheet reads as its area. An empty area clears the selection and the placeholder.
void SelectHeldArea(QComboBox* list, const std::string& area);

// Fills the tolerance offset worksheet's three units lists (mode, SU, MTE) with the units of the
// area as LoadUnitsCombo fills one, refills UnitMultipliers, and selects the held units, kept at
// the sizes the analysis was made with (ListHeldUnits): a held unit the database lacks is added
// to every list, and one the database sizes otherwise takes the analysis's multiplier, so that
// the worksheet's factors are the analysis's own. Such units are told once ("Measurement Units",
// the units named), the figures unchanged. An area without units and nothing held leaves the
// lists empty, without a message. An area whose units the database cannot read gives its
// error ("Units Database Error") and the held units alone, without the further message. The final
// selections run the lists' change handlers.
void LoadHeldUnitLists(QComboBox* mode, QComboBox* su, QComboBox* mte, const std::string& area,
                       const HeldUnits& held);

// Selects the first entry whose text equals text exactly, else the first entry; "None"
// becomes "" in the caller's text, and an empty text clears the selection.
void RestoreComboSelection(QComboBox* list, std::string& text);

} // namespace vx
