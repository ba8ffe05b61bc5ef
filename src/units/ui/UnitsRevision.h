// The units editor "UnitsRevision" ("Update Measurement Units"): a modal window that shows the
// measurement areas of the units database at UnitsDatabasePath and, for the selected area, its
// units in four lists kept in step (name, multiplier, group, description), with the entry
// boxes the Edit commands act on.
//
// The window reads the file through the units database routines; there is no record set kept
// between calls: the units of the area shown are held as read (areaUnits_), and
// PositionDataControls looks up the indices of the selected area and unit.
#pragma once

#include "frame/ui/EntryFilter.h"
#include "units/core/UnitsDatabase.h"
#include "units/core/UnitsDatabaseEdits.h"
#include "units/plain/UnitsInUse.h"

#include <QDialog>
#include <QString>

#include <limits>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;

namespace vx {

class UnitsRevision : public QDialog {
public:
    UnitsRevision();

    // The window's load; false when no units database could be opened or located: the window
    // has then unloaded itself and is never shown.
    bool Form_Load();

    // ---- menu commands
    void mnu_Return_Click(); // also the close box and Escape
    void mnu_Help_Click();
    void mnu_Run_Options_Click(int index);
    void mnu_RunSetups_Click(int index);
    void mnu_NewDatabase_Click();
    void mnu_OpenDatabase_Click();
    void mnu_SaveDatabase_Click();
    void mnu_CloseDatabase_Click();
    void mnu_Add_Click();
    void mnu_Update_Click();
    void mnu_Delete_Click();

    // ---- procedures
    // Loads the units of the area named by Text1 unless an edit is pending or a delete works.
    void LoadAreaUnits();
    // The area's primary unit: the first listed unit of multiplier exactly 1 that is not ppm
    // (any case), else the ppm unit of multiplier 1, else "".
    std::string PrimaryUnitOfArea() const;
    // The database indices of the selected area and unit (0 when none or absent).
    void PositionDataControls();
    bool SelectAreaAndUnit(const std::string& area, const std::string& unit);
    int AreaRowOf(const std::string& text) const;
    int UnitRowOf(const std::string& text) const;
    bool OpenOrLocateUnitsDatabase();
    // New Database's file: asks for the name and builds the file; OperationFailed tells
    // whether it worked (UnitsDatabasePath is then put back).
    void CreateUnitsDatabase();
    // Empties the five lists and the six boxes.
    void ClearUnitsEditor();

    // ---- window variables
    std::string EditTarget; // "Area" or "Units": what Delete acts on
    bool AreaEdited = false;
    bool UnitEdited = false;
    bool UnitsDatabaseEdited = false;
    bool UnitsLoadSuppressed = false;
    bool ListsSyncing = false;
    int SelectedAreaRow = 0;
    int CurrentUnitRow = 0;
    int PositionedAreaIndex = 0;  // "Area Index" found by PositionDataControls
    int PositionedUnitsIndex = 0; // "Units Index" found by PositionDataControls

    // The multiplier as the unit lists show it: the general number text, or the "Scientific"
    // form when it is not 0 and below 0.00001 or above 100000.
    static std::string MultiplierText(double m);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void buildMenus();
    void buildLists();
    void buildEntryPanel();
    void connectHandlers();
    QLineEdit* entryBox(const char* name, const char* caption, const char* panel);

    void List0_Click();
    void List1_Click();
    void FollowerList_Click(QListWidget* list);
    void MeasAreaBox_Change();
    void UnitBox_Focus(QLineEdit* box);
    void showRowMultiplier(int row);
    void setAreaCaptions(bool area);
    // Sets Text1's caption; a change loads that area's units.
    void setText1(const QString& caption);
    // Selects a row of a list and runs its click handler once.
    void selectRow(QListWidget* list, int row);
    void fillAreaList(const std::vector<std::string>& names, bool skipBlank);
    void clearUnitLists();
    // "Units Database Error" with the failure's text, once for one user action.
    void showDatabaseError(const UnitsDatabaseError& e);
    // PositionDataControls for a user's entry into List0 or List1 or a key there: at once, or
    // for a click after the click, so that a click that also selects an area reads once.
    void positionForInput(bool click);
    void unload();

    // One user action: an input the window handles (a focus move, a key, a click, a command)
    // with everything it runs. It says at most one database message: the reads after a failed
    // one meet the same cause, and the window goes on showing what it last read.
    class UserAction {
    public:
        explicit UserAction(UnitsRevision& w) : w_(w) {
            if (w_.actionDepth_++ == 0) {
                w_.actionToldError_ = false;
            }
        }
        ~UserAction() { --w_.actionDepth_; }
        UserAction(const UserAction&) = delete;
        UserAction& operator=(const UserAction&) = delete;

    private:
        UnitsRevision& w_;
    };
    int actionDepth_ = 0;
    bool actionToldError_ = false;
    // A click's entry into a list, or a key pressed in one, that PositionDataControls has not
    // answered yet.
    bool positionPending_ = false;

    // ---- edit commands (UnitsRevisionCommands.cpp)
    struct EditEntries {
        std::string area;
        std::string unit;
        double multiplier = 0;
        bool multiplierShown = false; // the figure the box was filled with, not a typed number
        std::string group;
        std::string description;
    };
    bool readEntries(EditEntries& e);
    // The strict reading of the multiplier typed: a text that is not a number as typed ("abc",
    // "1.2.3") gives "<text> is not a valid number." titled "Units Multiplier" and the box's
    // text from when it took the focus; true when refused.
    bool multiplierRefused();
    bool areaEntered();
    bool primaryUnitEntered(std::string& primary);
    // The unit boxes for a new area with that primary unit: which of them the user entered, as
    // against the unit shown (unitShown_).
    NewAreaEntries newAreaEntries(const EditEntries& e, const std::string& primary) const;
    // Notes what the unit boxes now show of the unit of that row of the lists (-1: none).
    void noteUnitShown(int row);
    void refillAreaList();
    void appendUnitRow(const UnitRecord& r);
    void addCommand();
    void updateCommand();
    // The fields Update writes to the unit stored as stored: an entry left as the unit showed it
    // keeps the stored field as it is (its blanks, a multiplier of 0); another is written as
    // entered (a multiplier of 0 as 1).
    static UnitFields updatedFields(const EditEntries& e, const UnitRecord* stored);
    const UnitRecord* shownUnit(int unitsIndex) const;
    bool unitUpdateRefused(const std::string& area, const std::string& unit, int unitsIndex,
                           const UnitFields& f) const;
    bool renameArea(const EditEntries& e, const std::string& selectedArea);
    void deleteCommand();
    void deleteArea();
    void deleteUnit();

    bool unloading_ = false;
    QString multiplierAtFocus_;         // the multiplier box's text when the user entered it
    entry::EnteredControl entered_;     // the unit box the user is in
    std::vector<UnitRecord> areaUnits_; // the units of the area shown, as read
    // What the window last filled the unit boxes with (trimmed texts; the multiplier NaN when
    // the box holds none): a box that still holds it is no entry of the user's for a new area.
    UnitFields unitShown_{{}, {}, {}, std::numeric_limits<double>::quiet_NaN()};

    QListWidget* List0 = nullptr;
    QListWidget* List1 = nullptr;
    QListWidget* List2 = nullptr;
    QListWidget* List3 = nullptr;
    QListWidget* List4 = nullptr;
    QLabel* Text1 = nullptr;
    QLineEdit* MeasAreaBox = nullptr;
    QLineEdit* UnitsBox = nullptr;
    QLineEdit* MultipliersBox = nullptr;
    QLineEdit* txt_UnitsGroup = nullptr;
    QLineEdit* txt_PrimaryUnits = nullptr;
    QLineEdit* txt_Description = nullptr;
    QMenu* mnu_Database = nullptr;
    QMenu* mnu_Edit = nullptr;
    QAction* mnu_Add = nullptr;
    QAction* mnu_Update = nullptr;
    QAction* mnu_Delete = nullptr;
};

// The window's instance, created on first use; released when it unloads.
UnitsRevision* UnitsRevisionInstance();
// Creates and loads the window; nullptr when its load unloaded it (no database).
UnitsRevision* LoadUnitsRevision();
// Shows the window modally when it loads; returns when it has unloaded.
void ShowUnitsRevision();
// Unloads the window when it is loaded.
void UnloadUnitsRevision();

} // namespace vx
