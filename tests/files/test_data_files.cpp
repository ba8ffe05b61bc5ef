// Text files in the program's code page and line ends, and the record syntax of its data
// files.
#include "files/core/RecordText.h"
#include "files/core/TextFile.h"

#include "TempEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>

namespace vx {
namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

TEST(TextFile, Windows1252BothWays) {
    // Characters of the code page's 0x80..0x9F block, Latin-1 letters, and characters it
    // cannot hold (written as '?').
    const QString text = QString::fromUtf8("€ 5 µV ± 0.1 ‰ “q” Ω 😀");
    const QByteArray bytes = EncodeWindows1252(text);
    EXPECT_EQ(bytes, QByteArray("\x80 5 \xB5V \xB1 0.1 \x89 \x93q\x94 ? ?"));
    EXPECT_EQ(DecodeWindows1252(QByteArray("\x80\x89\x93\xB5\x81")),
              QString::fromUtf8("€‰“µ\u0081"));
}

TEST(TextFile, WritesCrLfAndReadsEitherLineEnd) {
    test::TempEnvironment env;
    const QString path = env.root() + QStringLiteral("/t.txt");
    ASSERT_TRUE(
        WriteTextLines(path, {QStringLiteral("a,\"b\""), QString(), QString::fromUtf8("µ")}));
    EXPECT_EQ(fileBytes(path), QByteArray("a,\"b\"\r\n\r\n\xB5\r\n"));
    EXPECT_EQ(*ReadTextLines(path),
              QStringList({QStringLiteral("a,\"b\""), QString(), QString::fromUtf8("µ")}));

    EXPECT_EQ(SplitTextLines(QStringLiteral("x\ny\r\nz")), QStringList({"x", "y", "z"}));
    EXPECT_EQ(SplitTextLines(QStringLiteral("x\n\n")), QStringList({"x", ""}));
    EXPECT_TRUE(SplitTextLines(QString()).isEmpty());
}

TEST(TextFile, LongNamesAreReplacedAgainAndFailuresReported) {
    test::TempEnvironment env;
    // A name of 251 bytes (the limit is 255) is saved, and saved over, through the short
    // temporary name beside it.
    const QString path =
        env.root() + QLatin1Char('/') + QString(247, QLatin1Char('k')) + QStringLiteral(".qvz");
    ASSERT_EQ(QFile::encodeName(QFileInfo(path).fileName()).size(), 251);
    ASSERT_TRUE(WriteTextLines(path, {QStringLiteral("first")}));
    ASSERT_TRUE(WriteTextLines(path, {QStringLiteral("second")}));
    EXPECT_EQ(fileBytes(path), QByteArray("second\r\n"));
    EXPECT_EQ(QDir(env.root()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    QString error;
    EXPECT_FALSE(
        WriteTextLines(env.root() + QStringLiteral("/no folder/x.txt"), {QString()}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(ReadTextLines(env.root() + QStringLiteral("/missing.txt")).has_value());
}

TEST(RecordText, NumbersAsTheFilesHoldThem) {
    struct Case {
        double value;
        int digits;
        const char* text;
    };
    // Expected texts: the shortest decimal of at most `digits` significant digits (C's %.15G
    // and %.7G rules), point decimal, E notation below 1E-04 and from 10^digits; a double that
    // 15 digits do not carry back, with the 16 or 17 that do (Python's repr of the double).
    const Case cases[] = {
        {0, 15, "0"},
        {-0.0, 15, "0"},
        {0.5, 15, "0.5"},
        {-12.25, 15, "-12.25"},
        {1.512, 7, "1.512"},
        {0.1 + 0.2, 15, "0.30000000000000004"},
        {1.0 / 3, 15, "0.3333333333333333"},
        {0.1 * 1.959963984540054, 15, "0.1959963984540054"},
        {2.0 / 3 * 1e-7, 15, "6.666666666666665E-08"},
        {1.0 / 3, 7, "0.3333333"},
        {0.0001, 15, "0.0001"},
        {0.00001, 15, "1E-05"},
        {1.5e-7, 15, "1.5E-07"},
        {123456789012345.0, 15, "123456789012345"},
        {1e15, 15, "1E+15"},
        {1e20, 15, "1E+20"},
        {12345678, 7, "1.234568E+07"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatRecordNumber(c.value, c.digits), c.text) << c.value;
    }
    // Every double written reads back as itself: products, quotients and sums of typed
    // figures across the magnitudes of the program's units.
    for (int power = -12; power <= 12; ++power) {
        for (const double typed :
             {0.1, 0.7, 1.3558179483314004, 6894.75729316836, 104.677908974166}) {
            const double scale = std::pow(10.0, power);
            for (const double v : {typed * scale, typed / 1.959963984540054 * scale,
                                   (100 + typed) * scale, typed * scale / 3}) {
                double back = 0;
                ASSERT_TRUE(ReadRecordNumber(FormatRecordNumber(v), back)) << v;
                EXPECT_EQ(back, v) << FormatRecordNumber(v);
            }
        }
    }
}

TEST(RecordText, LinesOfItems) {
    EXPECT_EQ(RecordLine().logical(true).single(1.512).str(), "#TRUE#,1.512");
    EXPECT_EQ(RecordLine()
                  .text("a, b")
                  .number(2.5)
                  .integer(-3)
                  .flag(true)
                  .flag(false)
                  .logical(false)
                  .str(),
              "\"a, b\",2.5,-3,-1,0,#FALSE#");
    // A quote or a line break inside a text would break the record.
    EXPECT_EQ(RecordLine().text("say \"hi\"\r\nnow").str(), "\"say 'hi'  now\"");
    EXPECT_EQ(RecordLine().text("").str(), "\"\"");
}

TEST(RecordText, ReaderTakesItemsInSequence) {
    RecordReader r(
        {"#TRUE#,\"1.2\"", "\"a, b\" , 12.5,-3", "", "  \"x\"  ,#FALSE#,", "1E-05,.5,2D+2"});
    EXPECT_TRUE(r.readLogical());
    EXPECT_EQ(r.readText(), "1.2");
    EXPECT_EQ(r.readText(), "a, b");
    EXPECT_DOUBLE_EQ(r.readNumber(), 12.5);
    EXPECT_EQ(r.readInteger(), -3);
    EXPECT_EQ(r.readText(), ""); // an empty line is one empty item
    EXPECT_EQ(r.readText(), "x");
    EXPECT_EQ(r.readInteger(), 0);       // #FALSE#
    EXPECT_DOUBLE_EQ(r.readNumber(), 0); // the empty item after a trailing comma
    EXPECT_DOUBLE_EQ(r.readNumber(), 1e-5);
    EXPECT_DOUBLE_EQ(r.readNumber(), 0.5);
    EXPECT_DOUBLE_EQ(r.readNumber(), 200);
    EXPECT_TRUE(r.atEnd());
    EXPECT_THROW(r.readText(), RecordError);
}

TEST(RecordText, ReaderRefusesWrongKinds) {
    for (const char* item : {"\"abc\"", "12abc", "1.5.2", "#TRUE", "nan", "inf", "1E999"}) {
        RecordReader r({item});
        EXPECT_THROW(r.readNumber(), RecordError) << item;
    }
    RecordReader big({"40000000000"});
    EXPECT_THROW(big.readInteger(), RecordError);
    RecordReader mismatch({"\"x\",\"y\""});
    try {
        mismatch.readLogical();
        ADD_FAILURE() << "a text read as a logical value";
    } catch (const RecordError& e) {
        EXPECT_STREQ(e.what(), "Type mismatch: \"x\" where a logical value belongs (line 1)");
    }
    // Integers round halves to even, as the files' readers always have.
    RecordReader halves({"2.5,3.5,-2.5"});
    EXPECT_EQ(halves.readInteger(), 2);
    EXPECT_EQ(halves.readInteger(), 4);
    EXPECT_EQ(halves.readInteger(), -2);
}

} // namespace
} // namespace vx
