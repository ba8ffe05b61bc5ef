// The exchange file JZQTEMP as the sibling program Kestrium writes it, for the substitute
// sibling used by the tests and for the import tests: every field has a value that the tests
// can change, and KestriumExchangeLines writes them in the file's order.
#pragma once

#include "files/core/RecordText.h"
#include "frame/plain/NumberText.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace vx::test {

struct KestriumData {
    bool current = true; // #TRUE#: the current layout
    std::string version = "1.2";
    bool symmetric = true; // current layout only
    // Rows 1..8: error limits, % confidence, standard uncertainty, include flag.
    std::array<std::array<std::string, 4>, 9> rows{};
    std::vector<std::pair<std::string, std::string>> readings1, readings2; // reading, deviation
    std::string measurementArea = "DC Voltage";
    std::array<double, 3> mean{0, 10.01, 10.02}, stdDev{0, 0.012, 0.021}, coverage{0, 2, 2.5};
    double suMode = 10;
    std::string suModeFormat = "#,##0.00", modeUnits = "V", mteUnits = "mV";
    double mteScale = 1000;
    std::string suUnits = "mV";
    double suScale = 1000;
    std::array<std::string, 6> suIdentification{"Flukey", "8508A",      "Reference DMM",
                                                "DCV",    "10 V range", "front"};
    std::array<std::string, 6> mteIdentification{"Volta", "732B", "DC standard",
                                                 "10 V",  "",     "rear"};
    std::string physLimit = "0", suUpper = "10.50", suLower = "9.50", suPctInTol = "95";
    double mteNominal = 10;
    std::string mteUpper = "10.2", mteLower = "9.8", mtePctInTol = "99.73";
    int twoSided = -1, singleLower = 0, singleUpper = 0, physLimitRequired = 0,
        physLimitEntered = 0;
    int suUnitsExponent = 3;
    double suUpperFixed = 500, suUpperPct = 0, suLowerFixed = 500, suLowerPct = 0;
    std::string suUpperFixedFormat = "#,##0", suUpperPctFormat = "##0",
                suLowerFixedFormat = "#,##0", suLowerPctFormat = "##0";
    double symmetricTolerance = 0.5;
    std::string symmetricToleranceFormat = "#,##0.00";
    double mteCoverageFactor = 3, mteStandardUncertainty = 0.0666;
    std::string mteStandardUncertaintyFormat = "#,##0.0000";
    double symmetricMTELimit = 0.2;
    std::string symmetricMTELimitFormat = "#,##0.0";
    int suSymmetric = 0, mteSymmetric = 0;
    int mteSpecMode = 1;
    double mteDegreesOfFreedom = 24;
    bool coverageFactorEntered = true, standardUncertaintyEntered = false;
    std::array<std::string, 9> degreesOfFreedom{"", "9", "", "", "", "12", "", "4", ""};
    std::array<double, 46> correlation{}; // (i, j) for i = 1..9, j = i + 1..10, from index 1

    KestriumData() {
        rows[1] = {"0.015", "95", "0.0077", "1"};
        rows[2] = {"0.001", "100", "0.00058", "1"};
        rows[3] = {"", "", "", "0"};
        rows[4] = {"0.004", "99", "0.0016", "1"};
        rows[5] = {"0.002", "95", "0.001", "1"};
        rows[6] = {"", "", "0", "0"};
        rows[7] = {"0.021", "95", "0.0107", "1"};
        rows[8] = {"0.0005", "100", "0.00029", "1"};
        readings1 = {{"10.012", "12"}, {"10.008", "8"}, {"10.011", "11"}};
        readings2 = {{"10.03", "30"}, {"10.01", "10"}};
        correlation[1] = 0.25;  // (1, 2)
        correlation[45] = -0.5; // (9, 10)
    }
};

inline std::vector<std::string> KestriumExchangeLines(const KestriumData& d) {
    std::vector<std::string> lines;
    auto add = [&lines](const RecordLine& l) { lines.push_back(l.str()); };
    add(RecordLine().logical(d.current).text(d.version));
    if (d.current) {
        add(RecordLine().logical(d.symmetric));
    }
    for (int k = 1; k <= 8; ++k) {
        RecordLine l;
        for (int c = 0; c < (d.current ? 4 : 3); ++c) {
            l.text(d.rows[size_t(k)][size_t(c)]);
        }
        add(l);
    }
    for (const auto* readings : {&d.readings1, &d.readings2}) {
        add(RecordLine().integer((long long)readings->size()));
        for (const auto& [reading, deviation] : *readings) {
            add(RecordLine().text(reading).text(deviation));
        }
    }
    add(RecordLine().text(d.measurementArea));
    for (size_t k = 1; k <= 2; ++k) {
        add(RecordLine().number(d.mean[k]).number(d.stdDev[k]).number(d.coverage[k]));
    }
    add(RecordLine()
            .number(d.suMode)
            .text(d.suModeFormat)
            .text(d.modeUnits)
            .text(d.mteUnits)
            .number(d.mteScale)
            .text(d.suUnits)
            .number(d.suScale));
    RecordLine su, mte;
    for (const auto& t : d.suIdentification) {
        su.text(t);
    }
    for (const auto& t : d.mteIdentification) {
        mte.text(t);
    }
    add(su);
    add(mte);
    add(RecordLine()
            .text(d.physLimit)
            .text(d.suUpper)
            .text(d.suLower)
            .text(d.suPctInTol)
            .number(d.mteNominal)
            .text(d.mteUpper)
            .text(d.mteLower)
            .text(d.mtePctInTol));
    add(RecordLine()
            .integer(d.twoSided)
            .integer(d.singleLower)
            .integer(d.singleUpper)
            .integer(d.physLimitRequired)
            .integer(d.physLimitEntered));
    add(RecordLine().integer(d.suUnitsExponent));
    // The SU parts: fixed and % of reading per side, with Kestrium's own companions.
    add(RecordLine()
            .number(d.suUpperFixed)
            .text(d.suUpperFixedFormat)
            .number(0)
            .text("#,##0")
            .number(0)
            .text("#,##0"));
    add(RecordLine()
            .number(d.suUpperPct)
            .text(d.suUpperPctFormat)
            .number(0)
            .text("##0")
            .logical(false)
            .text(""));
    add(RecordLine()
            .number(d.suLowerFixed)
            .text(d.suLowerFixedFormat)
            .number(0)
            .text("#,##0")
            .number(0)
            .text("#,##0"));
    add(RecordLine()
            .number(d.suLowerPct)
            .text(d.suLowerPctFormat)
            .number(0)
            .text("##0")
            .number(0)
            .text("##0"));
    // Four lines Veltrax does not use.
    add(RecordLine().text("u").logical(false).number(1).text("#,##0").number(2).text("#,##0"));
    add(RecordLine().text("v").number(0).number(3).text("#,##0").text("x").logical(true));
    add(RecordLine().text("w").logical(false).number(4).text("#,##0").number(5).text("#,##0"));
    add(RecordLine().text("x").number(7).number(6).text("#,##0").number(7).text("#,##0"));
    // Thirteen single items ending with the symmetric SU tolerance.
    add(RecordLine().integer(1));
    for (int p = 0; p < 5; ++p) {
        add(RecordLine().number(p + 0.5));
        add(RecordLine().text("#,##0.0"));
    }
    add(RecordLine().number(d.symmetricTolerance));
    add(RecordLine().text(d.symmetricToleranceFormat));
    // Thirteen single items of the MTE.
    add(RecordLine().integer(2));
    add(RecordLine().number(d.mteCoverageFactor));
    add(RecordLine().text("k"));
    add(RecordLine().number(d.mteStandardUncertainty));
    add(RecordLine().text(d.mteStandardUncertaintyFormat));
    for (int p = 0; p < 3; ++p) {
        add(RecordLine().number(p + 0.25));
        add(RecordLine().text("#,##0.00"));
    }
    add(RecordLine().number(d.symmetricMTELimit));
    add(RecordLine().text(d.symmetricMTELimitFormat));
    add(RecordLine().integer(d.suSymmetric));
    add(RecordLine().integer(d.mteSymmetric));
    if (ReadLeadingNumber(d.version) > 1.18) {
        add(RecordLine().integer(d.mteSpecMode));
        add(RecordLine().number(d.mteDegreesOfFreedom));
        add(RecordLine().logical(d.coverageFactorEntered));
        add(RecordLine().logical(d.standardUncertaintyEntered));
    }
    for (int k = 1; k <= 8; ++k) {
        add(RecordLine().text(d.degreesOfFreedom[size_t(k)]));
    }
    for (size_t n = 1; n <= 45; ++n) {
        add(RecordLine().number(d.correlation[n]));
    }
    for (int n = 0; n < 10; ++n) {
        add(RecordLine().integer(n));
    }
    return lines;
}

// What the sibling takes from the exchange file VXTemp this program writes (its lines), to send it
// back as its own: the rows 1..8 (limits, % confidence, uncertainty, include flag, degrees of
// freedom, as the texts carry them), the readings, the mode and the units. The rows are in the
// measuring system's unit, which the data give as the SU unit too (the same scale), so that an
// import takes the rows as they came. The rest stays as in data.
inline KestriumData KestriumDataFromVxTemp(const std::vector<std::string>& lines,
                                           KestriumData data = KestriumData()) {
    size_t at = 1;
    auto reader = [&lines](size_t i) {
        return RecordReader(std::vector<std::string>{lines.at(i)});
    };
    for (size_t row = 0; row <= 8; ++row, ++at) {
        RecordReader r = reader(at);
        std::array<std::string, 5> item;
        for (auto& text : item) {
            text = r.item().text;
        }
        if (row >= 1) {
            data.rows[row] = {item[0], item[1], item[2], item[3]};
            data.degreesOfFreedom[row] = item[4];
        }
    }
    ++at; // the name of the "Miscellaneous" row
    for (auto* readings : {&data.readings1, &data.readings2}) {
        const int count = reader(at).readInteger();
        at += 2; // the count and the flag
        readings->clear();
        for (int j = 0; j < count; ++j, ++at) {
            RecordReader r = reader(at);
            std::string reading = r.readText();
            readings->emplace_back(reading, r.readText());
        }
    }
    at += 3; // the measurement area and the two lines of sample statistics
    RecordReader units = reader(at);
    data.suMode = units.readNumber();
    data.suModeFormat = units.readText();
    data.modeUnits = units.readText();
    data.mteUnits = units.readText();
    data.mteScale = units.readNumber();
    data.suUnits = data.mteUnits;
    data.suScale = data.mteScale;
    return data;
}

} // namespace vx::test
