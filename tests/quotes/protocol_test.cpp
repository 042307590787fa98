/*
 * Checks the text lines that quote server and client exchange, and the comma-separated ticks that
 * sources deliver. Server messages are formatted, parsed and formatted again, so writer and reader
 * are held to the same form. The refusal tests show how strict the reader is: a line is either
 * taken as a whole or gives no value, and the line, the symbol and the server name each have a
 * limit of length.
 */
#include "quotes/bars/protocol.h"

#include <gtest/gtest.h>

namespace tickvane::quotes::protocol {
namespace {

using marketdb::dmy_to_j;
using marketdb::hms_to_t;

const CalendarDay kDay = dmy_to_j(29, 12, 2026);

TEST(Protocol, ServerLinesAreWrittenAsDocumentedAndReadBack) {
    // A bar carries the second at which its minute ends: 36300 is 10 * 3600 + 5 * 60, written
    // 10:05:00, and 86400 is written 24:00:00 on the same day.
    const std::pair<ServerMessage, std::string> cases[] = {
        {Hello{"tickcast"}, "HELLO tickcast\n"},
        {Info{"ORCL", 'D', 0x4F, "Oracle Corp. (Nasdaq)"}, "INFO ORCL D 0x4F Oracle Corp. (Nasdaq)\n"},
        {NoSuchSymbol{"ZZZ"}, "NOSUCH ZZZ\n"},
        {HistoryBar{"ORCL",
                    {.day = kDay, .end = 86400, .open = 10, .high = 12.5, .low = 9, .close = 11, .volume = 300}},
         "BAR ORCL 2026-12-29 24:00:00 10 12.5 9 11 300\n"},
        {HistoryBar{"ORCL", {.day = kDay, .end = 36300, .open = 1, .high = 1, .low = 1, .close = 1, .volume = 0}},
         "BAR ORCL 2026-12-29 10:05:00 1 1 1 1 0\n"},
        {HistoryEnd{"ORCL"}, "END ORCL\n"},
        {TickLine{"ORCL", {.day = kDay, .seconds = hms_to_t(10, 5, 1), .price = 11.5, .volume = 200}},
         "TICK ORCL 2026-12-29 10:05:01 11.5 200\n"},
        {Reconnect{}, "RECONNECT\n"},
    };
    for (const auto& [message, line] : cases) {
        EXPECT_EQ(FormatServerLine(message), line);
        const auto read = ParseServerLine(line);
        ASSERT_TRUE(read) << line;
        // Comparing the text of what was read shows that no field was lost or changed on the way.
        EXPECT_EQ(FormatServerLine(*read), line);
    }
    // A line end of either kind, and an empty description.
    EXPECT_TRUE(ParseServerLine("END ORCL\r\n"));
    const auto bare = ParseServerLine("INFO X I 0x2 ");
    ASSERT_TRUE(bare);
    EXPECT_EQ(std::get<Info>(*bare).description, "");
}

TEST(Protocol, RefusesServerLinesThatDoNotFit) {
    // A line differs from an accepted one in little, often in one field, so its refusal points to
    // one rule. The symbol ABCDEFGHIJKLMNOP, with 16 characters, is too long.
    for (const char* line : {
             "",
             "HELLO",
             "HELLO ",
             "WELCOME x",
             "NOSUCH",
             "END A B",
             "END ABCDEFGHIJKLMNOP",
             "INFO ORCL X 0x4F Oracle",                     // no such price format
             "INFO ORCL D 79 Oracle",                       // attributes are hexadecimal
             "BAR ORCL 2026-12-29 10:05:00 10 12 9 11",     // no volume
             "BAR ORCL 2026-12-29 10:05:30 10 12 9 11 1",   // not a whole minute
             "BAR ORCL 2026-12-29 00:00:00 10 12 9 11 1",   // a minute ends after midnight
             "BAR ORCL 2026-12-29 10:05:00 10 9 12 11 1",   // low above high
             "BAR ORCL 2026-02-30 10:05:00 10 12 9 11 1",   // no such day
             "BAR ORCL 2026-12-29 10:05:00 10 12 9 nan 1",  // not a number
             "TICK ORCL 2026-12-29 10:05:01 -1 200",        // no price
             "TICK ORCL 2026-12-29 24:00:00 1 200",         // a tick has a time of day
             "TICK ORCL 2026-12-29 10:05:01 1 200 extra",
             "TICK ORCL  2026-12-29 10:05:01 1 200",  // two blanks
         })
        EXPECT_FALSE(ParseServerLine(line)) << line;
    // The limit counts the whole line: the command and its blank take this one over it.
    EXPECT_FALSE(ParseServerLine("HELLO " + std::string(kMaxLineLength, 'x')));
    // A long server name is cut to what clients keep.
    EXPECT_EQ(std::get<Hello>(*ParseServerLine("HELLO " + std::string(40, 'n'))).server.size(), kMaxServerNameLength);
}

TEST(Protocol, ClientRequestsNameOneValidSymbol) {
    EXPECT_EQ(FormatClientLine({Request::Subscribe, "orcl"}), "SUBSCRIBE orcl\n");
    EXPECT_EQ(FormatClientLine({Request::Unsubscribe, "A"}), "UNSUBSCRIBE A\n");
    EXPECT_EQ(FormatClientLine({Request::History, "A"}), "HISTORY A\n");
    const auto read = ParseClientLine("HISTORY ibm\r\n");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->request, Request::History);
    // Parsing keeps the symbol's case as sent; NormalSymbol is the separate step that makes
    // capitals.
    EXPECT_EQ(read->symbol, "ibm");
    for (const char* line : {"SUBSCRIBE", "SUBSCRIBE ", "SUBSCRIBE A B", "subscribe A", "SUBSCRIBE ../x", "FETCH A"})
        EXPECT_FALSE(ParseClientLine(line)) << line;
    EXPECT_EQ(NormalSymbol("brk.b"), "BRK.B");
}

TEST(Protocol, ReadsTicksAsSourcesWriteThem) {
    const auto tick = ParseTickCsv("orcl,2026-12-29,10:01:10,10.25,300\r");
    ASSERT_TRUE(tick);
    EXPECT_EQ(tick->symbol, "orcl");
    EXPECT_EQ(tick->tick.day, kDay);
    EXPECT_EQ(tick->tick.seconds, hms_to_t(10, 1, 10));
    EXPECT_EQ(tick->tick.price, 10.25);
    EXPECT_EQ(tick->tick.volume, 300);
    // Seconds and volume may be left out; a missing volume counts as 0.
    EXPECT_EQ(ParseTickCsv("ORCL,2026-12-29,10:01,10")->tick.volume, 0);
    // The first line is a usual column heading, which is refused like any other line that holds no
    // tick. A price of 0 is refused as well.
    for (const char* line :
         {"symbol,date,time,price,volume", "ORCL,2026-12-29,10:01:10", "ORCL,2026-12-29,10:01:10,1,2,3",
          "ORCL,12/29/2026,10:01:10,1", ",2026-12-29,10:01:10,1", "ORCL,2026-12-29,10:01:10,0"})
        EXPECT_FALSE(ParseTickCsv(line)) << line;
}

}  // namespace
}  // namespace tickvane::quotes::protocol
