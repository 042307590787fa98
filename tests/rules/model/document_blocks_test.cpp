/*
 * Pins the bytes of a saved rule document from the bottom up: archive strings, objects and faults,
 * then the code block, the settings block and a back test. Round trips pass an ArchiveWriter's
 * Data() to an ArchiveReader, and tests of older layouts put bytes or fields together by hand.
 * Fields carry no names in the file, so they must be read in the order they were written. A cut in
 * the code block throws, while a settings block that ends early keeps its defaults.
 */
#include "rules/model/document_blocks.h"

#include <gtest/gtest.h>

#include "rules/lang/rule_file.h"
#include "rules/lang/scramble.h"

namespace tickvane::rules {
namespace {

// Returns only the length prefix: the characters stand last, so cutting `length` bytes off the end
// leaves what came before them. For 254 characters, 255 bytes are stored and one is left.
std::string StoredString(std::size_t length) {
    ArchiveWriter archive;
    archive.String(std::string(length, 'x'));
    return archive.Data().substr(0, archive.Data().size() - length);
}

TEST(Archive, StringLengthsTakeOneThreeOrSevenBytes) {
    EXPECT_EQ(StoredString(0), std::string(1, '\0'));
    EXPECT_EQ(StoredString(254), "\xFE");
    // Little-endian: the byte FF says that two bytes follow, here FF 00 for 255. At 65534 those
    // two are FF FF and four more bytes hold the length, 1 + 2 + 4 = 7. The count passed to
    // std::string keeps the zero bytes, at which a plain literal would end.
    EXPECT_EQ(StoredString(255), std::string("\xFF\xFF\x00", 3));
    EXPECT_EQ(StoredString(65534), std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7));
    // The lengths sit on both sides of each change of form. AtEnd() shows that the reader took
    // exactly the prefix and the text, so a following field would start at the right byte.
    for (const std::size_t length : {0, 254, 255, 65533, 65534, 70000}) {
        ArchiveWriter archive;
        archive.String(std::string(length, 'y'));
        ArchiveReader reader(archive.Data());
        EXPECT_EQ(reader.String().size(), length);
        EXPECT_TRUE(reader.AtEnd());
    }
}

TEST(Archive, AClassIsNamedOnceAndNumberedWithItsObjects) {
    ArchiveWriter archive;
    archive.Object("CReportView", 1);
    archive.Object("CCrossTabRpt", 1);
    archive.Object("CReportView", 1);
    // Class 1, object 2, class 3, object 4: the second report refers to class 1.
    const std::string expected = std::string("\xFF\xFF\x01\x00\x0B\x00", 6) + "CReportView" +
                                 std::string("\xFF\xFF\x01\x00\x0C\x00", 6) + "CCrossTabRpt" +
                                 std::string("\x01\x80", 2);
    // A new class is FF FF, its schema, the length of its name (0x0B is 11) and the name. A known
    // one is two bytes, its number with the top bit set: 0x8001 for class 1.
    EXPECT_EQ(archive.Data(), expected);

    ArchiveReader reader(archive.Data());
    EXPECT_EQ(reader.Object().name, "CReportView");
    EXPECT_EQ(reader.Object().name, "CCrossTabRpt");
    // An object of a class already met comes back without a name. Its schema is still known from
    // the first object; the 9 differs from the stored 1, so the result must come from the file.
    EXPECT_TRUE(reader.Object().name.empty());
    EXPECT_EQ(reader.SchemaOf("CReportView", 9), 1);
}

TEST(Archive, FaultsAreBadIndexOrEndOfFile) {
    const auto cause = [](std::string data, auto read) {
        ArchiveReader reader(data);
        try {
            read(reader);
        } catch (const ArchiveError& error) {
            return error.GetCause();
        }
        // Reached only when nothing was thrown. The failure is already recorded, so the value
        // returned next merely satisfies the return type, even where it equals the expected cause.
        ADD_FAILURE() << "no fault";
        return ArchiveError::Cause::EndOfFile;
    };
    EXPECT_EQ(cause(std::string("\0\0", 2), [](ArchiveReader& r) { (void)r.Object(); }), ArchiveError::Cause::BadIndex);
    // The length says 5 and three characters follow. The literal is split because a hex escape
    // takes in every hex digit after it, and a, b and c are hex digits.
    EXPECT_EQ(cause("\x05"
                    "abc",
                    [](ArchiveReader& r) { (void)r.String(); }),
              ArchiveError::Cause::EndOfFile);
    EXPECT_EQ(cause("\x01\x02", [](ArchiveReader& r) { (void)r.I32(); }), ArchiveError::Cause::EndOfFile);
}

TEST(CodeBlock, HiddenCodeIsScrambledInTheFileAndPlainWhenRead) {
    const RuleCode code{.text = "Up if [Close] > 10.\r\n", .hidden = true};
    ArchiveWriter archive;
    WriteCodeBlock(archive, code);
    // The tag stays readable even for hidden code, so a reader can tell this layout from the older
    // one, which begins with the length.
    EXPECT_TRUE(archive.Data().starts_with("VOKE"));
    EXPECT_EQ(archive.Data().find("Close"), std::string::npos);
    ArchiveReader reader(archive.Data());
    const RuleCode read = ReadCodeBlock(reader);
    EXPECT_EQ(read.text, code.text);
    EXPECT_TRUE(read.hidden);
}

TEST(CodeBlock, OlderFilesStartWithTheLengthAndTooLongIsBad) {
    // No tag and no hidden flag: four bytes of length, 3, then the text. Such code reads as not
    // hidden.
    ArchiveReader older(
        std::string("\x03\x00\x00\x00"
                    "Abc",
                    7));
    const RuleCode code = ReadCodeBlock(older);
    EXPECT_EQ(code.text, "Abc");
    EXPECT_FALSE(code.hidden);

    ArchiveWriter tooLong;
    tooLong.U32(static_cast<std::uint32_t>(kMaxRuleCodeBytes + 1));
    ArchiveReader reader(tooLong.Data());
    EXPECT_THROW((void)ReadCodeBlock(reader), ArchiveError);
    // A block cut short is the end of the file, which fails an open too.
    ArchiveReader cut(std::string("VOKE\0\0\0\0\x09\0\0\0abc", 15));
    // Twelve bytes of tag, flag and length promise 9 bytes of code, but only 3 follow.
    EXPECT_THROW((void)ReadCodeBlock(cut), ArchiveError);
}

TEST(DocumentBlock, RoundTripsWithTestsAndAHiddenPassword) {
    DocumentSettings settings;
    settings.listName = "MYLIST";
    settings.tickerTypes = 0x22;
    settings.weekly = true;
    for (const char* name : {"One", "Two"}) {
        BackTestDefinition test = NewBackTest(marketdb::BusinessDay(7000));
        test.testName = name;
        test.entryRule = "Go";
        // The same path goes to ReadDocumentBlock below; the comparison of the whole settings
        // covers documentPath too.
        test.documentPath = "/docs/doc.rws";
        test.openMinDays = 7;
        settings.tests.push_back(test);
    }
    settings.codeHidden = true;
    settings.password = ProtectRulePassword("secret");

    ArchiveWriter archive;
    WriteDocumentBlock(archive, settings);
    EXPECT_EQ(archive.Data().find("secret"), std::string::npos);
    EXPECT_EQ(archive.Data().find(settings.password), std::string::npos);  // scrambled as well

    ArchiveReader reader(archive.Data());
    DocumentSettings read;
    ReadDocumentBlock(reader, "/docs/doc.rws", read);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(read, settings);
    EXPECT_TRUE(RulePasswordMatches(read.password, "secret"));
    EXPECT_FALSE(RulePasswordMatches(read.password, "Secret"));
    EXPECT_FALSE(RulePasswordMatches(read.password, ""));
}

TEST(DocumentBlock, AFileThatEndsEarlyKeepsTheDefaultsOfWhatItLacks) {
    ArchiveWriter archive;
    archive.String("LIST");
    archive.I32(0x4);
    ArchiveReader reader(archive.Data());
    DocumentSettings read;
    // The archive ends after the second field, yet no ArchiveError leaves this call.
    ReadDocumentBlock(reader, "/docs/doc.rws", read);
    EXPECT_EQ(read.listName, "LIST");
    EXPECT_EQ(read.tickerTypes, 0x4);
    EXPECT_FALSE(read.weekly);
    EXPECT_FALSE(read.codeHidden);
}

TEST(DocumentBlock, OlderPasswordsAreKeptAsTheyWereWritten) {
    ArchiveWriter archive;
    archive.String("");
    archive.I32(2);
    archive.I32(0);
    archive.I32(0);
    archive.I32(1);
    std::string password = "plain";
    // Only scrambled, not passed through ProtectRulePassword as in the round trip above;
    // RulePasswordMatches has to accept both forms.
    Scramble(password);
    archive.String(password);
    archive.I32(1);
    ArchiveReader reader(archive.Data());
    DocumentSettings read;
    ReadDocumentBlock(reader, "/docs/doc.rws", read);
    EXPECT_TRUE(read.codeHidden);
    EXPECT_TRUE(RulePasswordMatches(read.password, "plain"));
    EXPECT_FALSE(RulePasswordMatches(read.password, "plain "));
}

// Each older schema ends after a later field; what it lacks keeps its default.
TEST(BackTestDefinitions, OlderSchemasStopEarly) {
    BackTestDefinition full;
    full.entryRule = "Go";
    full.exitRule = "Out";
    full.testName = "Named";
    full.exitAfterPeriods = 9;
    full.index = "IDX";
    full.trailingStopPct = 50;
    full.openMinDays = 3;
    ArchiveWriter archive;
    WriteBackTest(archive, full);
    const BackTestDefinition defaults;
    // Reads the same full record under each schema. A lower one stops sooner and leaves bytes
    // unread, so only schema 4 reaches the end.
    for (std::uint16_t schema = 0; schema <= 4; ++schema) {
        SCOPED_TRACE(schema);
        ArchiveReader reader(archive.Data());
        BackTestDefinition read;
        ReadBackTest(reader, schema, read);
        // Schema 0 ends before the name, and the entry rule stands in for it.
        EXPECT_EQ(read.testName, schema == 0 ? "Go" : "Named");
        EXPECT_EQ(read.exitAfterPeriods, schema >= 2 ? 9 : defaults.exitAfterPeriods);
        EXPECT_EQ(read.index, schema >= 3 ? "IDX" : defaults.index);
        EXPECT_EQ(read.openMinDays, schema >= 4 ? 3 : defaults.openMinDays);
        EXPECT_EQ(reader.AtEnd(), schema == 4);
    }
}

}  // namespace
}  // namespace tickvane::rules
