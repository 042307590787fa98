/*
 * Checks the rules behind the import and export dialogs by calling them on plain values, with no
 * window involved. Field orders, specification names and list edits depend on the arguments alone;
 * the other tests first fill a TransferHome with the specifications, settings and files that the
 * rules look up. The import and package checks return an empty optional to accept, or else a
 * message and the field it concerns. CheckPackageDialog also writes into the values it is given,
 * so it matters whether a test passes a copy or the original.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "transfer/engine/export_spec_defaults.h"
#include "transfer/engine/field_positions.h"
#include "transfer/engine/import_run_check.h"
#include "transfer/engine/package_dialog_rules.h"
#include "transfer/engine/spec_names.h"
#include "transfer_home.h"

namespace tickvane::transfer {
namespace {

using testing::HasSubstr;

// Gives the index of the first choice with this letter. A letter that is not in the table yields
// the table's size, which is no valid field, so pass only letters that it holds.
std::size_t FieldOf(char letter) {
    return static_cast<std::size_t>(
        std::ranges::find_if(kFieldChoices, [&](const FieldChoice& c) { return c.letter == letter; }) -
        kFieldChoices.begin());
}

TEST(FieldPositions, UnusedPositionsLeaveNoGap) {
    FieldPositions positions;
    for (const char letter : {'S', 'D', 'C'}) positions.Toggle(FieldOf(letter));
    EXPECT_EQ(positions.Letters(), "SDC");
    // Moving C to 5 leaves unused positions before it, but Letters reads the used ones in
    // ascending order and skips the rest, so the text stays the same.
    ASSERT_TRUE(positions.Set(FieldOf('C'), 5));
    EXPECT_EQ(positions.Letters(), "SDC");
    positions.Toggle(FieldOf('D'));
    positions.Toggle(FieldOf('V'));
    // V is switched on last and yet lands on 4, ahead of C at 5, which is why the letters read SVC
    // and not SCV.
    EXPECT_EQ(positions.Position(FieldOf('V')), 4);
    EXPECT_EQ(positions.Letters(), "SVC");
    EXPECT_FALSE(positions.Set(FieldOf('O'), 100));
}

TEST(FieldPositions, LoadingGivesEachXItsOwnIgnoreField) {
    FieldPositions positions;
    // Positions count from 1: D is 1, the first X is 2, O, H, L and C take 3 to 6, the second X is
    // 7 and V is 8.
    ASSERT_TRUE(positions.Load("DXOHLCXV"));
    EXPECT_EQ(positions.Letters(), "DXOHLCXV");
    EXPECT_EQ(positions.Position(FieldOf('X')), 2);
    // The X choices stand next to each other in kFieldChoices, so the index after the first X is
    // the second one.
    EXPECT_EQ(positions.Position(FieldOf('X') + 1), 7);
    // A refused text must leave the earlier positions whole, so that a failed Load does not cost
    // the user the current order.
    EXPECT_FALSE(positions.Load("DXXX"));
    EXPECT_EQ(positions.Letters(), "DXOHLCXV");
}

TEST(ExportOrders, ABoxCheckedGoesLastAndOneClearedGoesWherever) {
    EXPECT_EQ(ToggledOrder("", 'C', true), "C");
    EXPECT_EQ(ToggledOrder("CO", 'D', true), "COD");
    EXPECT_EQ(ToggledOrder("COD", 'O', false), "CD");
    // The comparison covers the whole ExportSpec. Members not named here take their default
    // initialisers, so changing one of those defaults can break this test too.
    EXPECT_EQ(DefaultExportSpec(Destination::Excel, ClassFilter::MutualFunds),
              (ExportSpec{.order = "SDA",
                          .header = true,
                          .textDelimiter = TextDelimiter::DoubleQuote,
                          .dateDelimiter = DateDelimiter::Slash,
                          .dateOrder = DateOrder::MonthDayYear}));
}

TEST(SpecNames, AreShortAndFitForFiles) {
    EXPECT_EQ(CheckSpecName("daily", ".PVE").name, "DAILY.PVE");
    // The given extension is added only when the name has none, so .XLI survives although .PVI was
    // offered. Either way the result is in upper case.
    EXPECT_EQ(CheckSpecName("Daily.xli", ".PVI").name, "DAILY.XLI");
    EXPECT_FALSE(CheckSpecName("", ".PVI").name);
    // The limits count the parts separately: ninechars has nine letters before any dot, and long
    // has four after it. An empty stem, as in .pvi, gets the same message as one that is too long.
    const std::pair<std::string_view, std::string_view> refused[] = {
        {"ninechars", "Maximum 8 characters"}, {"a.long", "Extension is too long"}, {".pvi", "Maximum 8 characters"},
        {"a/b", "invalid characters"},         {"a b", "invalid characters"},
    };
    for (const auto& [name, message] : refused) EXPECT_THAT(CheckSpecName(name, ".PVI").message, HasSubstr(message));
}

TEST(FileNames, SourcesMustExistAndDestinationsNeedTheirDirectory) {
    test::TransferHome home;
    test::WriteFile(home.Outside("in/a long name.csv"), "x");
    const std::string in = home.Outside("in").string();
    EXPECT_EQ(CheckFileName(in + "/a long name.csv", FilePurpose::ImportSource), std::nullopt);
    // A wildcard is accepted as a source; here one file in the directory matches it.
    EXPECT_EQ(CheckFileName(in + "/*.csv", FilePurpose::ImportSource), std::nullopt);
    // An unexpected acceptance turns into an empty text through value_or, so the matcher fails
    // with a readable report and no empty optional is dereferenced.
    EXPECT_THAT(CheckFileName(in + "/none.csv", FilePurpose::ImportSource).value_or(""), HasSubstr("does not exist"));
    EXPECT_THAT(CheckFileName("", FilePurpose::ImportSource).value_or(""), HasSubstr("Source file name"));
    // The export file itself need not exist yet, only the directory that will hold it.
    EXPECT_EQ(CheckFileName(in + "/new file.csv", FilePurpose::ExportFile), std::nullopt);
    EXPECT_THAT(CheckFileName(in + "/none/*.csv", FilePurpose::ExportFile).value_or(""), HasSubstr("Path Not Found"));
}

TEST(ImportRuns, NeedWhatTheirSpecificationLacks) {
    test::TransferHome home;
    home.Spec("SDC.PVI", "SDC|2|0");
    // This specification reads neither S nor D from the lines, so the run itself has to bring a
    // symbol and a date. SDC.PVI reads both and needs no defaults.
    home.Spec("C.PVI", "C|2|0");
    test::WriteFile(home.Outside("in.csv"), "x");
    const std::string in = home.Outside("in.csv").string();
    const ImportRun good{
        .source = in, .specName = "C.PVI", .defaultSymbol = "IBM", .defaultDate = marketdb::dmy_to_j(30, 12, 2014)};
    EXPECT_EQ(CheckImportRun(good), std::nullopt);
    // Copies the accepted run and spoils one thing in the copy, so each refusal below can be
    // traced to that single change.
    const auto with = [&](auto change) {
        ImportRun run = good;
        change(run);
        return run;
    };
    const std::pair<ImportRun, ImportRunField> refused[] = {
        {with([](ImportRun& r) { r.specName.clear(); }), ImportRunField::Specification},
        {with([](ImportRun& r) { r.specName = "NONE.PVI"; }), ImportRunField::Specification},
        {with([](ImportRun& r) {
             // No A.MSI has been written in this home, so the refusal falls on the specification,
             // as it does for NONE.PVI.
             r.type = SourceType::MetaStock;
             r.specName = "A.MSI";
         }),
         ImportRunField::Specification},
        {with([](ImportRun& r) { r.defaultSymbol.clear(); }), ImportRunField::DefaultSymbol},
        {with([](ImportRun& r) { r.defaultDate.reset(); }), ImportRunField::DefaultDate},
        {with([&](ImportRun& r) { r.source = in + ".none"; }), ImportRunField::Source},
    };
    for (const auto& [run, field] : refused) {
        const auto refusal = CheckImportRun(run);
        // Ends the test when a run is accepted, because the next line dereferences the refusal.
        ASSERT_TRUE(refusal) << run.specName;
        EXPECT_EQ(refusal->field, field) << refusal->message;
    }
    const ImportRun ownFields{.source = in, .specName = "SDC.PVI"};
    EXPECT_EQ(CheckImportRun(ownFields), std::nullopt);
    // Index 3 is the row with the cleared default symbol. Rows added above it in the table shift
    // this index.
    EXPECT_EQ(CheckImportRun(refused[3].first)->message, "The Specification demands a Default Symbol!");
}

// The default symbol passes the test that the run puts the symbols of its lines to, translation first.
TEST(ImportRuns, RefuseADefaultSymbolThatCannotNameATicker) {
    test::TransferHome home;
    // The translation pairs XY with X/Y. That is why X/Y is accepted below while a/b, which has no
    // entry, is refused for its slash.
    home.Settings("[NewFile]|BeginDate=30|[Symbols]|XY=X/Y");
    home.Spec("C.PVI", "C|2|0");
    home.Spec("SC.PVI", "SC|2|0");
    test::WriteFile(home.Outside("in.csv"), "x");
    // The default specification has no symbol column, so the symbol passed in is really used and
    // therefore tested.
    const auto check = [&](std::string_view symbol, std::string_view spec = "C.PVI") {
        return CheckImportRun({.source = home.Outside("in.csv").string(),
                               .specName = std::string(spec),
                               .defaultSymbol = std::string(symbol),
                               .defaultDate = marketdb::dmy_to_j(30, 12, 2014)});
    };
    for (const std::string_view refused : {"a/b", "A:B", "A;B", "A=B", "[A]", "\"\""}) {
        const auto refusal = check(refused);
        ASSERT_TRUE(refusal) << refused;
        EXPECT_EQ(refusal->field, ImportRunField::DefaultSymbol);
        // The message repeats the symbol as it was typed, so a/b appears in lower case.
        EXPECT_THAT(refusal->message, HasSubstr(fmt::format("The Default Symbol {} cannot name a ticker", refused)));
    }
    for (const std::string_view taken : {"IBM", "BRK.B", "*", "X/Y"}) EXPECT_EQ(check(taken), std::nullopt) << taken;
    // A specification that brings its symbols uses no default.
    EXPECT_EQ(check("a/b", "SC.PVI"), std::nullopt);
}

TEST(PackageDialogs, RefuseInTheirOrderAndSaveWhatTheyShow) {
    test::TransferHome home;
    const platform::Path withMasters = home.Outside("ms");
    test::WriteFile(withMasters / "MASTER", std::string(53, '\0'));
    test::WriteFile(withMasters / "EMASTER", std::string(192, '\0'));
    // The trailing slash is deliberate: messages name this directory without it, while the saved
    // specification keeps it.
    const std::string bare = home.Outside("bare/").string();
    std::filesystem::create_directories(bare);

    // Takes the values by copy, since CheckPackageDialog changes them. The completed name in that
    // copy is what the success text shows, so "a" comes back as A.MSI.
    const auto check = [](PackageDialogKind kind, PackageDialogValues values) {
        auto refusal = CheckPackageDialog(DescribePackageDialog(kind), values);
        return refusal ? refusal->message : std::string("saved as " + values.specName);
    };
    const auto import = [](std::vector<std::string> directories, std::string name) {
        PackageDialogValues values{.specName = std::move(name)};
        values.import.directories = std::move(directories);
        return values;
    };
    // The parent directory decides the action: an empty one means Ignore, a filled one means
    // Create.
    const auto exporting = [](std::vector<std::string> directories, std::string name, std::string parent = {}) {
        PackageDialogValues values{.specName = std::move(name)};
        values.exportSpec = {.notFound = parent.empty() ? NotFoundAction::Ignore : NotFoundAction::Create,
                             .parentDirectory = parent,
                             .directories = std::move(directories)};
        return values;
    };
    EXPECT_EQ(check(PackageDialogKind::MetaStockImport, import({}, "a")), "Specify at least one MetaStock directory!");
    // The name is checked before the master files: this directory has none, yet the missing name
    // is reported first. The placeholder {new} counts as no name.
    EXPECT_EQ(check(PackageDialogKind::MetaStockImport, import({bare}, "{new}")), "Specification Name is mandatory!");
    EXPECT_THAT(check(PackageDialogKind::MetaStockImport, import({bare}, "a")),
                HasSubstr("MetaStock master files do not exist at " + home.Outside("bare").string() + "!"));
    EXPECT_EQ(check(PackageDialogKind::MetaStockImport, import({withMasters.string()}, "a")), "saved as A.MSI");
    // The same bare directory passes here, because the TeleChart import does not ask for master
    // files.
    EXPECT_EQ(check(PackageDialogKind::TeleChartImport, import({bare}, "daily")), "saved as DAILY.TCI");
    EXPECT_EQ(check(PackageDialogKind::SuperChartsImport, import({}, "a")),
              "Specify at least one SuperCharts directory!");
    EXPECT_EQ(check(PackageDialogKind::TeleChartExport, exporting({bare}, "")), "Specification is mandatory!");
    EXPECT_EQ(check(PackageDialogKind::MetaStockExport, exporting({bare}, "a")),
              "MetaStock master files do not exist at " + home.Outside("bare").string() + "!");
    EXPECT_EQ(check(PackageDialogKind::MetaStockExport, exporting({withMasters.string()}, "a", "")), "saved as A.MSE");

    PackageDialogValues symbols = import({bare}, "some");
    symbols.import.selection = PackageSelection::SelectedSymbols;
    symbols.import.symbols = {"IBM", "T"};
    EXPECT_EQ(check(PackageDialogKind::TeleChartImport, symbols), "saved as SOME.TCI");
    // NINECHARS has nine characters, one over the limit. The symbols already in the list stay
    // valid, so the refusal comes from this one alone.
    symbols.import.symbols.push_back("NINECHARS");
    EXPECT_EQ(check(PackageDialogKind::TeleChartImport, symbols), "Each symbol has at most 8 characters.");

    PackageDialogValues early = import({bare}, "old");
    early.import.range = PackageRange::DateRange;
    // BeginDate reaches back 30 years from today, 31 December 2014, to the very day; 29 February to the 28th.
    const auto from = [&](int day, int month, int year) {
        // Both ends get the same day, so the rule against a range that ends before it begins
        // cannot interfere with the lower limit.
        PackageDialogValues values = early;
        values.import.from = marketdb::ctbday(marketdb::dmy_to_j(day, month, year));
        values.import.to = values.import.from;
        return check(PackageDialogKind::TeleChartImport, values);
    };
    // 28 December 1984 was a Friday and the 31st a Monday, so these two calls test neighbouring
    // weekdays on either side of the limit.
    EXPECT_EQ(from(28, 12, 1984), "The From date range cannot be before 12/31/84");
    EXPECT_EQ(from(31, 12, 1984), "saved as OLD.TCI");
    {
        // The changed clock lasts only for this block; the checks further down need 31 December
        // 2014 again.
        const tickvane::test::ScopedEnvironment leapDay("TICKVANE_NOW", "2016-02-29T20:00");
        EXPECT_EQ(from(27, 2, 1986), "The From date range cannot be before 02/28/86");
        EXPECT_EQ(from(28, 2, 1986), "saved as OLD.TCI");
    }
    // This day lies before the limit of 31 December 1984, yet the MetaStock import accepts it: the
    // 30 years do not bind every dialog.
    early.import.from = marketdb::ctbday(marketdb::dmy_to_j(4, 1, 1982));
    early.import.to = early.import.from;
    EXPECT_EQ(check(PackageDialogKind::MetaStockImport,
                    [&] {
                        // The copy swaps in the directory with master files; with the bare one the
                        // MetaStock import would refuse for that reason.
                        PackageDialogValues v = early;
                        v.import.directories = {withMasters.string()};
                        return v;
                    }()),
              "saved as OLD.MSI");

    // Dates after today are saved as today; TransferHome's today is 31 December 2014.
    PackageDialogValues later = import({bare}, "later");
    later.import.range = PackageRange::DateRange;
    later.import.from = marketdb::ctbday(marketdb::dmy_to_j(2, 1, 2015));
    later.import.to = marketdb::ctbday(marketdb::dmy_to_j(9, 1, 2015));
    // Passes the original and not a copy, because the moved dates are read from it afterwards.
    // Both 2 and 9 January 2015 become 31 December 2014, which leaves a valid range of one day.
    ASSERT_EQ(CheckPackageDialog(DescribePackageDialog(PackageDialogKind::TeleChartImport), later), std::nullopt);
    const marketdb::BusinessDay today = marketdb::ctbday(marketdb::dmy_to_j(31, 12, 2014));
    EXPECT_EQ(later.import.from, today);
    EXPECT_EQ(later.import.to, today);

    // The bare directory was refused above under Ignore. Here the parent directory selects Create,
    // and the pair can be saved.
    PackageDialogValues saved = exporting({withMasters.string(), bare}, "A.MSE", home.Outside("new").string());
    ASSERT_TRUE(SavePackageDialog(DescribePackageDialog(PackageDialogKind::MetaStockExport), saved));
    EXPECT_EQ(test::ReadFile(home.Home() / "PVK/A.MSE"),
              test::Lines("1|" + home.Outside("new").string() + "|" + withMasters.string() + "|" + bare));
    // Saving also records the directories in the settings, each followed by a semicolon. The
    // MetaStock import reads this list for a new specification, even though an export saved it.
    EXPECT_THAT(test::ReadFile(home.Home() / "ferrex.ini"),
                HasSubstr("LastDirectory=" + withMasters.string() + ";" + bare + ";"));
    const PackageDialogValues loaded =
        LoadPackageDialog(DescribePackageDialog(PackageDialogKind::MetaStockExport), "A.MSE");
    EXPECT_EQ(loaded.exportSpec, saved.exportSpec);
    // A new specification starts with the directories saved last.
    EXPECT_EQ(LoadPackageDialog(DescribePackageDialog(PackageDialogKind::MetaStockImport), "{new}").import.directories,
              saved.exportSpec.directories);
}

// A range that ends before it begins is refused by every import dialog, on the From date; one day is a range.
TEST(PackageDialogs, RefuseARangeThatEndsBeforeItBegins) {
    test::TransferHome home;
    const platform::Path directory = home.Outside("ms");
    // Without these two files the MetaStock import would refuse the directory, and the test would
    // not reach its date rule.
    test::WriteFile(directory / "MASTER", std::string(53, '\0'));
    test::WriteFile(directory / "EMASTER", std::string(192, '\0'));
    const auto day = [](int d, int m) { return marketdb::ctbday(marketdb::dmy_to_j(d, m, 2014)); };
    for (const auto kind : {PackageDialogKind::MetaStockImport, PackageDialogKind::TeleChartImport,
                            PackageDialogKind::SuperChartsImport}) {
        PackageDialogValues values{.specName = "range"};
        values.import.directories = {directory.string()};
        values.import.range = PackageRange::DateRange;
        values.import.from = day(2, 12);
        values.import.to = day(1, 12);
        const auto refusal = CheckPackageDialog(DescribePackageDialog(kind), values);
        ASSERT_TRUE(refusal) << DescribePackageDialog(kind).title;
        EXPECT_EQ(refusal->message, "The From date must not lie after the To date.");
        EXPECT_EQ(refusal->field, PackageField::From);
        // Moving the To date up to the From date is the smallest repair, and it must be enough for
        // all three dialogs.
        values.import.to = values.import.from;
        EXPECT_EQ(CheckPackageDialog(DescribePackageDialog(kind), values), std::nullopt);
    }
}

// Without last directories, three of the dialogs start where the download program keeps its data.
TEST(PackageDialogs, StartInTheLastDirectoryElseTheDownloadersDataPath) {
    test::TransferHome home;
    const std::string specDirectory = (home.Home() / "PVK").string();
    const auto opening = [](PackageDialogKind kind) { return LoadPackageDialog(DescribePackageDialog(kind), "{new}"); };
    // One row per dialog: fromDownloader tells whether the data path becomes its start directory,
    // listsIt whether that path also appears in its directory list. The TeleChart export does the
    // first without the second.
    const struct {
        PackageDialogKind kind;
        bool fromDownloader;
        bool listsIt;
        std::string_view lastDirectory;  // the first of those saved below, if the dialog keeps them
    } cases[] = {
        {PackageDialogKind::MetaStockImport, true, true, "/ms/a"},
        {PackageDialogKind::MetaStockExport, true, true, "/ms/a"},
        {PackageDialogKind::TeleChartExport, true, false, "/tc"},
        {PackageDialogKind::TeleChartImport, false, false, "/tc"},
        {PackageDialogKind::SuperChartsImport, false, false, ""},
    };
    // The checks go from the weakest source to the strongest. With neither a data path nor saved
    // directories, each dialog starts in the specification directory.
    for (const auto& c : cases) EXPECT_EQ(opening(c.kind).startDirectory, specDirectory);

    test::WriteFile(home.Home() / "dlwin.ini", test::Lines("[DataPath]|LastPath=/data/dl"));
    for (const auto& c : cases) {
        const PackageDialogValues values = opening(c.kind);
        EXPECT_EQ(values.startDirectory, c.fromDownloader ? "/data/dl" : specDirectory);
        const auto& listed =
            DescribePackageDialog(c.kind).isImport ? values.import.directories : values.exportSpec.directories;
        EXPECT_EQ(listed, c.listsIt ? std::vector<std::string>{"/data/dl"} : std::vector<std::string>{});
    }

    // Saved directories win over the data path, which is still on disk, and the first of them
    // becomes the start directory.
    home.Settings("[MetaStock]|LastDirectory=/ms/a;/ms/b;|[TeleChart 2000]|LastDirectory=/tc;");
    for (const auto& c : cases) {
        // An empty lastDirectory expects the specification directory, which is right only for a
        // dialog that ignores the data path, as the SuperCharts import does.
        EXPECT_EQ(opening(c.kind).startDirectory, c.lastDirectory.empty() ? specDirectory : c.lastDirectory);
    }
    EXPECT_EQ(opening(PackageDialogKind::MetaStockExport).exportSpec.directories,
              (std::vector<std::string>{"/ms/a", "/ms/b"}));
}

TEST(PackageDialogs, ChosenSecuritiesJoinTheSymbolsOnce) {
    // Symbols already in the text are not added again, nor is one chosen twice. A semicolon at the
    // end of the text does not produce an empty entry: "IBM;" with T and T gives IBM;T.
    const struct {
        std::string_view text;
        std::vector<std::string> chosen;
        std::string_view result;
    } cases[] = {
        {"", {"IBM", "T"}, "IBM;T"},
        {"IBM", {"IBM", "T"}, "IBM;T"},
        {"IBM;", {"T", "T"}, "IBM;T"},
    };
    for (const auto& [text, chosen, result] : cases) EXPECT_EQ(AppendSymbols(text, chosen), result) << text;
    std::vector<std::string> directories{"C:/MS"};
    AddPackageDirectory(directories, "C:/MS");
    // C:/MS2 begins like the entry already present but is still added, so whole paths are compared
    // and not their beginnings.
    AddPackageDirectory(directories, "C:/MS2");
    EXPECT_EQ(directories, (std::vector<std::string>{"C:/MS", "C:/MS2"}));
}

}  // namespace
}  // namespace tickvane::transfer
