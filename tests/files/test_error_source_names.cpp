// Default error-source names, the user's names in the settings file, and the report table.
#include "files/core/ErrorSourceNames.h"

#include "LocalNumber.h"
#include "TempEnvironment.h"
#include "files/core/IniFile.h"

#include <QFile>

#include <gtest/gtest.h>

namespace vx {
namespace {

constexpr int kName = 5;

TEST(ErrorSourceNames, DefaultsSetAtStartUp) {
    AnalysisState s;
    SetDefaultErrorSources(s);
    const char* worksheet[] = {
        "",          "MTE Random",    "MTE resolution", "Data Acquisition", "Uncertainty Growth",
        "Ancillary", "Miscellaneous", "SU random",      "SU resolution"};
    for (int row = 0; row <= 8; ++row) {
        EXPECT_EQ(s.ErrorSourceTable[row][kName], worksheet[row]) << row;
    }
    const char* report[] = {"MTE Bias",        "MTE Random",    "SU random",
                            "MTE resolution",  "SU resolution", "Data Acquisition",
                            "Stress Response", "Ancillary",     "Miscellaneous"};
    for (int row = 0; row <= 8; ++row) {
        EXPECT_EQ(s.ReportErrorSourceTable[row][kName], report[row]) << row;
    }
    const char* variables[] = {"",
                               "SU Bias",
                               "MTE Bias",
                               "SU random",
                               "MTE random",
                               "SU Resolution",
                               "MTE Resolution",
                               "Data Acquisition",
                               "Stress Response",
                               "Ancillary",
                               "Miscellaneous"};
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(s.CorrelationVariableNames[i], variables[i]) << i;
    }
}

TEST(ErrorSourceNames, ReadAndWriteTheEditableRows) {
    test::TempEnvironment env;
    AnalysisState s;
    s.ErrorSourceNames = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
    ReadErrorSourceNames(s); // no file: each row's own name; rows 0, 1, 7 untouched
    EXPECT_EQ(s.ErrorSourceNames,
              (std::array<std::string, 9>{"a", "b", "MTE Resolution", "Data Acquisition",
                                          "Stress Response", "Ancillary", "Miscellaneous", "h",
                                          "SU Resolution"}));

    s.ErrorSourceNames[2] = "Resolution of the DMM";
    s.ErrorSourceNames[8] = "UUT display";
    s.ErrorSourceNames[4] = "A name that is longer than the buffer holds";
    WriteErrorSourceNames(s);
    QFile f(SettingsFile().path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), "[ErrorSourceNames]\r\n"
                                         "MTE Resolution=Resolution of the DMM\r\n"
                                         "SU Resolution=UUT display\r\n"
                                         "Data Acquisition=Data Acquisition\r\n"
                                         "Stress Response=A name that is longer than the "
                                         "buffer holds\r\n"
                                         "Ancillary=Ancillary\r\n"
                                         "Miscellaneous=Miscellaneous\r\n");
    AnalysisState back;
    ReadErrorSourceNames(back);
    EXPECT_EQ(back.ErrorSourceNames[2], "Resolution of the DMM");
    EXPECT_EQ(back.ErrorSourceNames[8], "UUT display");
    EXPECT_EQ(back.ErrorSourceNames[4], "A name that is longer than th"); // 29 characters
}

// A worksheet table whose rows carry their own row number in every column, with
// uncertainties of 0 in rows 4 and 7 (one as a number, one as no number at all).
AnalysisState filledTable() {
    AnalysisState s;
    SetDefaultErrorSources(s);
    for (int row = 0; row <= 8; ++row) {
        for (int column = 1; column <= 6; ++column) {
            s.ErrorSourceTable[row][column] =
                "w" + std::to_string(row) + "c" + std::to_string(column);
        }
        s.ErrorSourceTable[row][3] = "0.0" + std::to_string(row + 1);
    }
    s.ErrorSourceTable[4][3] = "0.0000";
    s.ErrorSourceTable[7][3] = "n/a";
    for (int column = 1; column <= 6; ++column) {
        s.ReportErrorSourceTable[9][column] = "row 9 stays";
    }
    return s;
}

TEST(ErrorSourceNames, ReportTableInReportOrderWithStoredNames) {
    AnalysisState s = filledTable();
    s.ErrorSourceNames[2] = "DMM resolution";
    s.ErrorSourceNames[5] = ""; // an empty name keeps the correlation variable's name
    s.CorrelationVariableNames[9] = "Ancillary (kept)";
    FillErrorSourceNameLists(s);

    const int worksheetRow[] = {0, 1, 7, 2, 8, 3, 4, 5, 6};
    const char* names[] = {"MTE Bias",        "MTE Random",       "SU Random",
                           "DMM resolution",  "SU Resolution",    "Data Acquisition",
                           "Stress Response", "Ancillary (kept)", "Miscellaneous"};
    EXPECT_EQ(s.ReportErrorSourceTable[0][kName], names[0]); // row 0: below
    for (int r = 1; r <= 8; ++r) {
        SCOPED_TRACE(r);
        const auto& row = s.ReportErrorSourceTable[r];
        const std::string w = "w" + std::to_string(worksheetRow[r]) + "c";
        EXPECT_EQ(row[kName], names[r]);
        EXPECT_EQ(row[2], w + "2"); // the % confidence always stays
        const bool zero = worksheetRow[r] == 4 || worksheetRow[r] == 7;
        EXPECT_EQ(row[1], zero ? "" : w + "1");
        EXPECT_EQ(row[3], zero ? "" : s.ErrorSourceTable[worksheetRow[r]][3]);
        EXPECT_EQ(row[4], zero ? "" : w + "4");
        EXPECT_EQ(row[6], zero ? "" : w + "6");
    }
    EXPECT_EQ(s.ReportErrorSourceTable[9][1], "row 9 stays");
    EXPECT_EQ(s.CorrelationVariableNames[6], "DMM resolution");
}

// Row 0 is the MTE bias the totals count, from the MTE data as the worksheet's "MTE Bias" row
// shows it, included as IncludeMTEBias says, whatever the worksheet's row 0 held when last
// saved (here "w0c1" ... with an uncertainty of 0.01).
TEST(ErrorSourceNames, ReportRowZeroIsTheMteBiasOfTheTotals) {
    struct Case {
        double u;     // MTEStandardUncertainty, mode units
        double limit; // MTETotalErrorLimit
        double df;
        int include;
        std::array<std::string, 7> row;
    };
    // MTE units mV (scale 1000); 95 % with "##0.0000"; 0 degrees of freedom: infinite.
    const Case cases[] = {
        {0.0125, 0.0245, 12, -1, {"", "24.5000", "95.0000", "12.5000", "-1", "MTE Bias", "12.00"}},
        {0.0125, 0.0245, 0, 0, {"", "24.5000", "95.0000", "12.5000", " 0", "MTE Bias", "> 5000"}},
        // A small MTE bias does not show as 0 (2e-10 V is 2e-7 mV): the four decimals grow by
        // the seven places to its first digit (EnsureVisibleDecimals).
        {2e-10,
         4e-10,
         0,
         1,
         {"", "0.00000040000", "95.0000", "0.00000020000", " 1", "MTE Bias", "> 5000"}},
        // No MTE standard uncertainty: nothing counted, nothing listed.
        {0, 0, 0, 1, {"", "", "95.0000", "", "", "MTE Bias", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row[3]);
        AnalysisState s = filledTable();
        s.MTEOffsetScale = 1000;
        s.MTEStandardUncertainty = c.u;
        s.MTETotalErrorLimit = c.limit;
        s.MTEPctInTol = 95;
        s.MTEDegreesOfFreedom = c.df;
        s.IncludeMTEBias = c.include;
        FillErrorSourceNameLists(s);
        std::array<std::string, 7> row = c.row; // in the program's separators
        for (std::string& text : row) {
            text = test::Local(text);
        }
        EXPECT_EQ(s.ReportErrorSourceTable[0], row);
        EXPECT_EQ(s.ErrorSourceTable[0][3], "0.01"); // the worksheet's table stays
    }
}

TEST(ErrorSourceNames, OpenWorksheetGivesItsTypedNames) {
    AnalysisState s = filledTable();
    s.UncertaintyWorksheetOpen = true;
    SetWorksheetNameBoxes([](int row) { return "typed " + std::to_string(row) + " "; });
    FillErrorSourceNameLists(s);
    SetWorksheetNameBoxes({});
    const char* names[] = {"typed 2 ", "typed 8 ", "typed 3 ", "typed 4 ", "typed 5 ", "typed 6 "};
    for (int r = 3; r <= 8; ++r) {
        EXPECT_EQ(s.ReportErrorSourceTable[r][kName], names[r - 3]) << r;
    }
    EXPECT_EQ(s.ReportErrorSourceTable[0][kName], "MTE Bias");
    EXPECT_EQ(s.CorrelationVariableNames[6], "MTE Resolution"); // untouched
}

} // namespace
} // namespace vx
