/*
 * Checks the readers and writers of import runs, export runs and their specifications, which are
 * text files with one value on each line. The fixture writes such a file outside the test home, a
 * reader turns it into a structure, and the tests compare the members. Most structures are then
 * formatted and read again, so reader and writer must agree on the order of lines.
 */
#include <gtest/gtest.h>

#include "support/test_home.h"
#include "transfer/formats/export_run.h"
#include "transfer/formats/export_spec.h"
#include "transfer/formats/field_spec.h"
#include "transfer/formats/import_run.h"

namespace tickvane::transfer {
namespace {

using marketdb::dmy_to_j;

class SpecFiles : public testing::Test {
protected:
    // Each '|' becomes a line end, so "||" leaves an empty line, and one more line end closes the
    // text. Formatted text with line ends of its own passes through as it is. Every call
    // overwrites the same file; returning its path lets a call stand as the reader's argument.
    platform::Path Write(std::string_view lines) {
        std::string text;
        for (const char c : lines) text += c == '|' ? std::string("\r\n") : std::string(1, c);
        test::WriteFile(path_, text + "\r\n");
        return path_;
    }

    test::TestHome home_;
    // Must stay below home_: members are initialised in the order of declaration, and this one
    // asks home_ for its folder.
    platform::Path path_ = home_.Outside() / "job.run";
};

TEST_F(SpecFiles, ImportRunFilesReadAsWritten) {
    // The empty sixth line means no default date, which is no error. The five digits at the end
    // are separate switches, of which two are on.
    const ImportRunResult read = ReadImportRun(Write("0|1|in/*.csv|OHLCV.PVI|*||01001"));
    ASSERT_TRUE(read.run) << read.error;
    const ImportRun& run = *read.run;
    EXPECT_EQ(run.type, SourceType::Ascii);
    EXPECT_TRUE(run.createMissing);
    EXPECT_EQ(run.source, "in/*.csv");
    EXPECT_TRUE(run.IsPattern());
    EXPECT_EQ(run.specName, "OHLCV.PVI");
    EXPECT_EQ(run.defaultSymbol, "*");
    EXPECT_EQ(run.defaultDate, std::nullopt);
    EXPECT_EQ(run.after, (AfterUpdate{.generateReports = true, .eraseMessages = true}));
    EXPECT_EQ(ReadImportRun(Write(FormatImportRun(run))).run, run);
}

TEST_F(SpecFiles, ImportRunDatesAreMonthDayYearWhateverTheUserOrder) {
    EXPECT_EQ(ReadImportRun(Write("6|0|x.csv|A.XLI|IBM|12/31/97|")).run->defaultDate, dmy_to_j(31, 12, 1997));
    EXPECT_EQ(ReadImportRun(Write("0|0|x.csv|A.PVI|IBM|1/2/05|")).run->defaultDate, dmy_to_j(2, 1, 2005));
    // An unknown type falls back to Ascii, whereas the impossible date in the next check refuses
    // the whole run.
    EXPECT_EQ(ReadImportRun(Write("9|7|x.csv|A.PVI|IBM||")).run->type, SourceType::Ascii);
    EXPECT_FALSE(ReadImportRun(Write("0|0|x.csv|A.PVI|IBM|2/30/97|")).run);
    EXPECT_FALSE(ReadImportRun(home_.Outside() / "missing.run").run);

    // These settings ask for day-month-year with dots. A writer that followed them would produce
    // 02.01.2005, which a reader expecting the month first could not take back.
    test::WriteFile(home_ / "win.ini", "[intl]\niDate=1\nsDate=.\n");
    ImportRun run;
    run.defaultDate = dmy_to_j(2, 1, 2005);
    EXPECT_NE(FormatImportRun(run).find("\r\n01/02/2005\r\n"), std::string::npos);
}

TEST_F(SpecFiles, FieldSpecificationsTakeNothingOutOfRange) {
    const auto spec = ReadFieldSpec(Write("DOHLCV|2|3"));
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec->letters, "DOHLCV");
    EXPECT_EQ(spec->dateForm, SourceDateForm::YearMonthDay);
    EXPECT_EQ(spec->volumeZeros, 3);
    // Each bad value falls back by itself: 27 letters are too many and become none, form 9 becomes
    // MonthDayYear, and zeros that are no number become 0. The file as a whole still reads.
    const auto odd = ReadFieldSpec(Write(std::string(27, 'X') + "|9|x"));
    EXPECT_EQ(odd->letters, "");
    EXPECT_EQ(odd->dateForm, SourceDateForm::MonthDayYear);
    EXPECT_EQ(odd->volumeZeros, 0);
    ASSERT_TRUE(WriteFieldSpec(path_, *spec));
    EXPECT_EQ(test::ReadFile(path_), "DOHLCV\r\n2\r\n3\r\n");
}

TEST_F(SpecFiles, ExportSpecificationsRoundTrip) {
    const auto spec = ReadExportSpec(Write("DOHLCV|0|0|1|2|0|0|2|2|2|1|1"));
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec->order, "DOHLCV");
    EXPECT_TRUE(spec->header);
    EXPECT_EQ(spec->separator, FieldSeparator::Comma);
    EXPECT_EQ(spec->terminator, RecordTerminator::Lf);
    EXPECT_EQ(spec->dateDelimiter, DateDelimiter::Hyphen);
    EXPECT_EQ(spec->dateOrder, DateOrder::YearMonthDay);
    EXPECT_TRUE(spec->leadingZeros);
    EXPECT_TRUE(spec->fourDigitYears);
    EXPECT_EQ(ReadExportSpec(Write(FormatExportSpec(*spec))), spec);
    // Neither values out of range nor missing lines refuse the file. Members not named in the
    // expected value hold the defaults of ExportSpec.
    EXPECT_EQ(ReadExportSpec(Write("SDOHLCV|7|99|1")), (ExportSpec{.order = "SDOHLCV",
                                                                   .header = true,
                                                                   .separator = FieldSeparator::Tab,
                                                                   .dateOrder = DateOrder::MonthDayYear,
                                                                   .leadingZeros = false}));
}

TEST_F(SpecFiles, ExportRunFiles) {
    const ExportRunResult read = ReadExportRun(Write("2|IBM;MSFT|0|||0|6|1|out/*.csv|OHLCV.PVE"));
    ASSERT_TRUE(read.run) << read.error;
    const ExportRun& run = *read.run;
    EXPECT_EQ(run.source, ExportSource::SelectedTickers);
    EXPECT_EQ(run.tickers, (std::vector<std::string>{"IBM", "MSFT"}));
    EXPECT_EQ(run.destination, Destination::Ascii);
    EXPECT_TRUE(run.replace);
    EXPECT_TRUE(run.PerTicker());
    // The ticker takes the place of the star, so each ticker gets a file of its own.
    EXPECT_EQ(PerTickerFileName(run.exportFile, "IBM"), "out/IBM.csv");
    EXPECT_EQ(ReadExportRun(Write(FormatExportRun(run))).run, run);

    const ExportRunResult later = ReadExportRun(Write("0||2|01/02/97|12/31/49|0|0|0|a.csv|A.PVE"));
    ASSERT_TRUE(later.run) << later.error;
    EXPECT_EQ(later.run->first, marketdb::ctbday(dmy_to_j(2, 1, 1997)));
    // The end date 12/31/49 comes back as GetDosDate(), not as a day in 1949 or 2049.
    EXPECT_EQ(later.run->last, marketdb::GetDosDate());
    EXPECT_FALSE(ReadExportRun(Write("0||2|13/45/97||0|0|0|a.csv|A.PVE")).run);
}

}  // namespace
}  // namespace tickvane::transfer
