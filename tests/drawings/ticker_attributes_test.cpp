/*
 * Checks how chart drawings are encoded and decoded, and how a ticker's set of them is kept on
 * disk. The first tests run the encoder, the decoder and single drawings in memory. The
 * DrawingStore tests open sets on one directory, change them, call Write and open the file again
 * through a fresh set, so that what they compare has been through the disk. Several sets may hold
 * the same ticker at once, in one process or in two, and a Write must then merge with what the
 * others stored. Drawings made by Note differ in text alone, which is how those tests tell them
 * apart.
 */
#include "drawings/ticker_attributes.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "drawings/attribute_file.h"
#include "support/child_process.h"
#include "support/test_home.h"

namespace tickvane::drawings {
namespace {

using test::ReadFile;
using test::WriteFile;

// One drawing of every kind, with every stored field set.
std::vector<Attribute> EveryKind() {
    Attribute line = Attribute::Line({BusinessDay(9000), 0, 12.5F}, {BusinessDay(9040), 0, 15.25F});
    line.SetAutoExtend(true);
    line.SetIndClass(14);
    line.SetDataClass(3);
    line.SetRefPrice(0.75F);
    // The live kinds carry times within the day, where the historical ones above leave the time at
    // 0, so a time lost in storage shows up here.
    Attribute realtimeLine = Attribute::Line({BusinessDay(9000), 34200, 1}, {BusinessDay(9001), 36000, 2}, true);
    Attribute label = Attribute::Label({BusinessDay(9010), 0, 14}, "Earnings \xc3\xa9t\xc3\xa9");
    Attribute arrow = Attribute::Arrow({BusinessDay(9020), 0, 13}, ArrowDirection::Down);
    Attribute hidden = Attribute::OfKind(AttributeKind::RTHidden);
    // The order matters: the test of kinds and hot spots picks its drawings by index, 0 to 4. Add
    // new ones at the end.
    return {line,
            realtimeLine,
            label,
            arrow,
            Attribute::NewsMarker(BusinessDay(9030)),
            hidden,
            Attribute::Arrow({BusinessDay(9021), 40000, 1}, ArrowDirection::Up, true),
            Attribute::Label({BusinessDay(9022), 40000, 1}, "live", true)};
}

Attribute Note(std::string_view text) {
    return Attribute::Label({BusinessDay(9000), 0, 1}, text);
}

// The cursor walk gives pointers into the set; the copies taken here stay usable after the set is
// changed or written.
std::vector<Attribute> Walk(TickerAttributes& set) {
    std::vector<Attribute> out;
    AttributeCursor cursor;
    for (Attribute* a = set.GetFirstAttribute(cursor); a != nullptr; a = set.GetNextAttribute(cursor))
        out.push_back(*a);
    return out;
}

std::vector<std::string> Texts(TickerAttributes& set) {
    std::vector<std::string> out;
    for (const Attribute& a : Walk(set)) out.push_back(a.GetText());
    return out;
}

// The home is declared before the directory because members are initialized in that order and the
// directory is taken from the home. GoogleTest builds a new fixture for each test, so no drawing
// file carries over.
class DrawingStore : public ::testing::Test {
protected:
    test::TestHome home;
    platform::Path directory = home.Outside();

    // Repeated calls give independent holders of the same file, which the tests of merging rely
    // on.
    TickerAttributes Open(std::string_view symbol = "ibm") { return TickerAttributes(symbol, "atr", directory); }
};

TEST(AttributeFile, EveryFieldSurvivesTheRoundTrip) {
    AttributeFileContents contents;
    std::uint32_t id = 1;
    for (Attribute attribute : EveryKind()) {
        attribute.SetId(id++);
        contents.attributes.push_back(attribute);
    }
    // The eight drawings took ids 1 to 8, so this is 9: the next id has to lie above those in use,
    // or the decoder refuses the contents.
    contents.nextId = id;
    const auto decoded = DecodeAttributes(EncodeAttributes(contents));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->nextId, contents.nextId);
    EXPECT_EQ(decoded->attributes, contents.attributes);
}

TEST(AttributeFile, DamagedFilesAreRefused) {
    AttributeFileContents contents{3, {Note("a"), Note("b")}};
    contents.attributes[0].SetId(1);
    contents.attributes[1].SetId(2);
    const std::string good = EncodeAttributes(contents);
    std::string laterVersion = good;
    laterVersion[4] = 2;
    std::string badKind = good;
    badKind[16 + 6] = 77;
    std::string idTooHigh = good;
    idTooHigh[8] = 2;  // next id 2, yet a drawing has id 2
    // A byte too few, a byte too many, wrong leading letters, three patched bytes and a stub of
    // three letters. The patches keep the length of the good encoding, so a check of the size
    // alone would let them through.
    for (const std::string& bad : {good.substr(0, good.size() - 1), good + "x", "XXXX" + good.substr(4), laterVersion,
                                   badKind, idTooHigh, std::string("TVD")}) {
        EXPECT_FALSE(DecodeAttributes(bad)) << bad.size();
    }
    EXPECT_TRUE(DecodeAttributes(""));
}

TEST(Attribute, KindsNamesAndHotSpots) {
    for (const Attribute& attribute : EveryKind()) EXPECT_LT(attribute.Name().size(), 15U) << attribute.Name();
    const std::vector<Attribute> all = EveryKind();
    // A line and a live line share code 1, so the code alone does not tell them apart.
    EXPECT_EQ(all[0].KindCode(), 1);
    EXPECT_EQ(all[1].KindCode(), 1);
    EXPECT_EQ(all[2].KindCode(), 2);
    EXPECT_EQ(all[3].KindCode(), 3);
    EXPECT_EQ(all[4].KindCode(), 4);
    EXPECT_EQ(all[4].NumPoints(), 1);
    // The hot spot follows the direction: the same x of 5, but y is 12 for an arrow pointing down
    // and 0 for one pointing up.
    EXPECT_EQ(all[3].GetHotSpot(), (HotSpot{5, 12}));
    EXPECT_EQ(Attribute::Arrow({}, ArrowDirection::Up).GetHotSpot(), (HotSpot{5, 0}));
    EXPECT_EQ(all[2].GetHotSpot(), (HotSpot{0, 0}));

    Attribute label = Attribute::Label({}, std::string(63, 'x') + "\xc3\xa9");  // 65 bytes, the last character two
    // A plain cut after 64 bytes would keep the first half of the é and leave broken UTF-8. The
    // whole character has to go, which leaves 63 bytes.
    EXPECT_EQ(label.GetText(), std::string(63, 'x'));
    EXPECT_EQ(label.Price(5), label.Price(0));  // a point that does not exist reads as the last

    // The pane's indicator number and the data class are 16-bit when stored: larger values are refused, not wrapped.
    EXPECT_TRUE(label.SetIndClass(-32768));
    // Wrapped to 16 bits this would become 14, a number that looks valid. The next value, 32768,
    // would wrap to the -32768 already stored, so there the returned false is what shows the
    // refusal.
    EXPECT_FALSE(label.SetIndClass(65536 + 14));
    EXPECT_FALSE(label.SetIndClass(32768));
    EXPECT_EQ(label.GetIndClass(), -32768);
    EXPECT_TRUE(label.SetDataClass(32767));
    EXPECT_FALSE(label.SetDataClass(-40000));
    EXPECT_EQ(label.GetDataClass(), 32767);
}

TEST_F(DrawingStore, MissingFileIsAnEmptySetAndNothingIsCreated) {
    TickerAttributes set = Open("ibm");
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_EQ(set.FilePath(), directory / "IBM.atr");
    EXPECT_EQ(set.Write(), WriteResult::Unchanged);
    EXPECT_FALSE(std::filesystem::exists(set.FilePath()));
    EXPECT_EQ(TickerAttributes("x", "rta", directory).FilePath(), directory / "X.rta");
    // This set has no changes either, yet the answer is not Unchanged: the symbol is judged first.
    // The two dots and the slash would otherwise lead out of the directory.
    EXPECT_EQ(TickerAttributes("../x", "atr", directory).Write(), WriteResult::InvalidSymbol);
}

TEST_F(DrawingStore, WrittenDrawingsComeBackInOrder) {
    {
        TickerAttributes set = Open();
        for (const Attribute& attribute : EveryKind()) set.AddAttribute(attribute);
        set.SetChanged();
        ASSERT_EQ(set.Write(), WriteResult::Written);
        EXPECT_FALSE(set.IsChanged());
    }
    TickerAttributes again = Open();
    const std::vector<Attribute> loaded = Walk(again);
    ASSERT_EQ(loaded.size(), EveryKind().size());
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        Attribute expected = EveryKind()[i];
        // Ids are given out by the set and EveryKind leaves them unset, so the loaded id is copied
        // over to let the comparison cover the remaining fields.
        expected.SetId(loaded[i].Id());
        EXPECT_EQ(loaded[i], expected) << i;
        EXPECT_NE(loaded[i].Id(), 0U);
    }
}

TEST_F(DrawingStore, DeletingDuringAWalkMovesOnToTheNextDrawing) {
    TickerAttributes set = Open();
    for (std::string_view text : {"a", "b", "c", "d"}) set.AddAttribute(Note(text));
    AttributeCursor cursor;
    std::vector<std::string> seen;
    for (Attribute* a = set.GetFirstAttribute(cursor); a != nullptr; a = set.GetNextAttribute(cursor)) {
        seen.push_back(a->GetText());
        // Deletes one drawing in the middle and the last one. The walk must go on from the cursor,
        // not from the deleted drawing: after "b" comes "c", neither skipped nor repeated, and
        // after "d" comes null. The pointer is not used again once its drawing is deleted.
        if (a->GetText() == "b" || a->GetText() == "d") set.DelAttribute(a);
    }
    EXPECT_THAT(seen, ::testing::ElementsAre("a", "b", "c", "d"));
    EXPECT_THAT(Texts(set), ::testing::ElementsAre("a", "c"));
    EXPECT_EQ(set.Count(), 2U);
}

TEST_F(DrawingStore, EachHolderStoresOnlyItsOwnChanges) {
    TickerAttributes first = Open();
    first.AddAttribute(Note("shared"));
    first.AddAttribute(Note("doomed"));
    first.SetChanged();
    ASSERT_EQ(first.Write(), WriteResult::Written);

    // Opened between the two Writes of the first holder, so it knows "shared" and "doomed" but
    // neither the deletion nor the addition that follow.
    TickerAttributes second = Open();
    first.AddAttribute(Note("first's"));
    AttributeCursor cursor;
    for (Attribute* a = first.GetFirstAttribute(cursor); a != nullptr; a = first.GetNextAttribute(cursor)) {
        if (a->GetText() == "doomed") first.DelAttribute(a);
    }
    first.SetChanged();
    ASSERT_EQ(first.Write(), WriteResult::Written);

    // The second holder never saw those changes; its edit and its addition must not undo them.
    second.GetFirstAttribute(cursor)->SetText("shared, edited");
    second.AddAttribute(Note("second's"));
    // Needed for the edit, which went through a pointer to the drawing and not through the set.
    // Additions and deletions are noted by the set itself, as the next test shows.
    second.SetChanged();
    ASSERT_EQ(second.Write(), WriteResult::Written);
    // After its Write, a holder's set is what the file holds: the drawing that the first deleted is gone.
    EXPECT_THAT(Texts(second), ::testing::UnorderedElementsAre("shared, edited", "second's", "first's"));

    TickerAttributes stored = Open();
    // In the file "first's" precedes "second's" because it was stored earlier. The check on the
    // open holder above leaves the order free.
    EXPECT_THAT(Texts(stored), ::testing::ElementsAre("shared, edited", "first's", "second's"));

    // Nor does the next Write of the second holder store it again.
    second.AddAttribute(Note("later"));
    ASSERT_EQ(second.Write(), WriteResult::Written);
    TickerAttributes reread = Open();
    // An exact list, so a drawing of the second holder stored twice would fail it as surely as a
    // lost one.
    EXPECT_THAT(Texts(reread), ::testing::ElementsAre("shared, edited", "first's", "second's", "later"));
}

TEST_F(DrawingStore, AddingAndDeletingAreStoredWithoutSetChanged) {
    TickerAttributes set = Open();
    set.AddAttribute(Note("kept"));
    // The reference is used again after the Write below, so a Write must leave drawings that stay
    // in the set at their address.
    Attribute& doomed = set.AddAttribute(Note("doomed"));
    ASSERT_EQ(set.Write(), WriteResult::Written);
    TickerAttributes both = Open();
    EXPECT_THAT(Texts(both), ::testing::ElementsAre("kept", "doomed"));
    set.DelAttribute(&doomed);
    ASSERT_EQ(set.Write(), WriteResult::Written);
    TickerAttributes one = Open();
    EXPECT_THAT(Texts(one), ::testing::ElementsAre("kept"));
    EXPECT_EQ(set.Write(), WriteResult::Unchanged);
}

TEST_F(DrawingStore, UnreadableFileIsNeverOverwritten) {
    const platform::Path path = directory / "IBM.atr";
    WriteFile(path, "not a drawing file");
    TickerAttributes set = Open();
    EXPECT_TRUE(set.WasUnreadable());
    EXPECT_TRUE(set.IsEmpty());
    set.AddAttribute(Note("new"));
    set.SetChanged();
    // A pending change does not matter: the refusal protects contents that the set could not load
    // and so could not write back.
    EXPECT_EQ(set.Write(), WriteResult::Unreadable);
    EXPECT_EQ(ReadFile(path), "not a drawing file");
}

TEST_F(DrawingStore, TwoProcessesAddingToOneTickerBothKeepTheirs) {
    constexpr int kEach = 15;
    const auto addMany = [this](std::string_view who) {
        return [this, who] {
            // Opened once, before the loop. Later Writes therefore start from a set that lacks
            // what the other process has stored meanwhile, and must take it in.
            TickerAttributes set = Open();
            for (int i = 0; i < kEach; ++i) {
                set.AddAttribute(Note(fmt::format("{} {}", who, i)));
                set.SetChanged();
                // The 10 keeps a failed Write apart from the 0 of success, whatever the number of
                // the result: a result numbered 2 ends the child with 12.
                if (const auto r = set.Write(); r != WriteResult::Written) return 10 + static_cast<int>(r);
            }
            return 0;
        };
    };
    test::ChildProcess one(addMany("one"));
    // Started before the first is waited for, so that the two can write at the same time.
    test::ChildProcess two(addMany("two"));
    ASSERT_EQ(one.Wait(), 0);
    ASSERT_EQ(two.Wait(), 0);
    TickerAttributes stored = Open();
    const std::vector<std::string> texts = Texts(stored);
    // The count of 30 rules out duplicates, and the loop below rules out losses.
    EXPECT_EQ(texts.size(), 2U * kEach);
    for (int i = 0; i < kEach; ++i) {
        EXPECT_THAT(texts, ::testing::Contains(fmt::format("one {}", i)));
        EXPECT_THAT(texts, ::testing::Contains(fmt::format("two {}", i)));
    }
}

}  // namespace
}  // namespace tickvane::drawings
