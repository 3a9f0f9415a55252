/*
 * Tests two export paths: the comma-separated file for the sibling logger and the tab-separated
 * text the contact list puts on the clipboard. For the file, each test fills the log through the
 * ExportTest fixture's SetLog and exports with Write. It then checks the bytes exactly, or reads
 * them back with ReadCsv, which tells an unquoted empty field (none) from a quoted empty one ("").
 * The cases cover quoting, control characters, the code page, the contest name chosen by type, an
 * empty log and a write that fails. The clipboard test needs no fixture.
 */
#include "exportfixture.h"
#include "exportreaders.h"

#include "logtools/siblingexport.h"
#include "platform/errors.h"

namespace {

class SiblingLoggerFileTest : public ExportTest {
 protected:
  // Exports the current log with the given contest type to LogExp.txt in the fixture's folder and
  // returns the raw bytes, so the tests can compare the line ends and the code page byte for byte.
  QByteArray Write(std::uint8_t contestType) {
    const QString path = PathOf(QStringLiteral("LogExp.txt"));
    logtools::WriteSiblingLoggerFile(path, contestType);
    return Bytes(path);
  }
};

TEST_F(SiblingLoggerFileTest, OneQuotedRecordPerContact) {
  SetLog({Contact("K1ABC", "144 M", "PH", "2024/06/08", "18:05:33")});
  // Sixteen fields in one record. Call, date and the band without its unit (144 from "144 M") are
  // quoted. Field 5 is empty, then come the time, 59 and 57. Fields 9 to 12 are empty, then the
  // default grid, two more empties and the contest name that type 2 selects. The record ends in CR
  // LF.
  EXPECT_EQ(Write(2),
            "\"K1ABC\",\"2024/06/08\",\"144\",\"PH\",,\"18:05:33\",\"59\",\"57\",,,,,\"FN42\",,,"
            "\"ARRL June VHF QSO Party\"\r\n");
}

TEST_F(SiblingLoggerFileTest, ReadsBackAsCommaSeparatedValues) {
  logging::LogContact noReport = Contact("W2DEF", "1.3 G", "CW", "2024/06/08", "18:07", "FN20");
  // A cleared report is still written with its quotes, so it reads back as "" in field 8. The
  // fixed empty fields have no quotes and read back as none.
  noReport.RstRcvd.clear();
  SetLog({noReport, Contact("N3GHI", "50 M", "PH", "2024/06/09", "07:05:00", "EM99"),
          Contact("K4JKL", "10 G", "CW", "2024/06/09", "23:59:59", "EM73")});

  // Type 5 selects a different contest name from type 2, and every record carries it. "1.3 G"
  // loses its unit the same way "144 M" does, giving 1.3.
  const std::vector<CsvRecord> records = ReadCsv(Write(5));

  using Field = std::optional<QString>;
  // An absent field, as ReadCsv reports two commas with nothing between them.
  const Field none;
  const std::vector<CsvRecord> expected = {
      {"W2DEF", "2024/06/08", "1.3", "CW", none, "18:07", "59", "", none, none, none, none, "FN20", none, none,
       "CQ VHF Contest"},
      {"N3GHI", "2024/06/09", "50", "PH", none, "07:05:00", "59", "57", none, none, none, none, "EM99", none, none,
       "CQ VHF Contest"},
      {"K4JKL", "2024/06/09", "10", "CW", none, "23:59:59", "59", "57", none, none, none, none, "EM73", none, none,
       "CQ VHF Contest"}};
  EXPECT_EQ(records, expected);
}

TEST_F(SiblingLoggerFileTest, ControlCharactersInAValueAreWrittenAsBlanks) {
  // The tab becomes one blank and the trailing CR LF one blank more, giving "W1 AB ". The 0x01
  // byte inside the grid becomes one blank, giving "FN 42".
  SetLog({Contact("W1\tAB\r\n", "144 M", "PH", "2024/06/08", "18:05:33", "FN\x01" "42")});
  EXPECT_EQ(Write(2),
            "\"W1 AB \",\"2024/06/08\",\"144\",\"PH\",,\"18:05:33\",\"59\",\"57\",,,,,\"FN 42\",,,"
            "\"ARRL June VHF QSO Party\"\r\n");
}

// The sibling logger reads the Windows code page: its characters are written in it, the euro sign
// too, and one it lacks is "?", whatever else the log holds.
TEST_F(SiblingLoggerFileTest, ValuesAreWrittenInTheWindowsCodePage) {
  SetLog({Contact(QStringLiteral("DL/J\u00D6RG\u20AC"), "144 M", "PH", "2024/06/08", "18:05:33"),
          Contact(QStringLiteral("SP\u0141"), "144 M", "PH", "2024/06/08", "18:06:00")});
  EXPECT_EQ(Write(2),
            "\"DL/J\xD6RG\x80\",\"2024/06/08\",\"144\",\"PH\",,\"18:05:33\",\"59\",\"57\",,,,,\"FN42\",,,"
            "\"ARRL June VHF QSO Party\"\r\n"
            "\"SP?\",\"2024/06/08\",\"144\",\"PH\",,\"18:06:00\",\"59\",\"57\",,,,,\"FN42\",,,"
            "\"ARRL June VHF QSO Party\"\r\n");
}

// Type 0 is outside the named types. The record keeps all 16 fields, but the last one is written
// without quotes and so reads back as absent.
TEST_F(SiblingLoggerFileTest, AContestTypeOutsideTheFiveHasNoContestName) {
  SetLog({Contact("K1ABC", "144 M", "PH", "2024/06/08", "18:05:33")});
  const std::vector<CsvRecord> records = ReadCsv(Write(0));
  ASSERT_EQ(records.size(), 1u);
  ASSERT_EQ(records[0].size(), 16u);
  EXPECT_FALSE(records[0][15].has_value());
}

// An empty log gives a file of zero bytes, with no header line and no line end.
TEST_F(SiblingLoggerFileTest, AnEmptyLogWritesAnEmptyFile) { EXPECT_EQ(Write(1), ""); }

TEST_F(SiblingLoggerFileTest, AFailedWriteRaisesTheErrorAndLeavesTheOldFileWhole) {
  SetLog({Contact("K1ABC", "144 M", "PH", "2024/06/08", "18:05:33")});
  // The old file holds the text of an earlier export. The export to it must throw RuntimeError,
  // and its contents must stay byte for byte as they were.
  const QString old = LongNamedOldFile("an earlier export");
  EXPECT_THROW(logtools::WriteSiblingLoggerFile(old, 1), platform::RuntimeError);
  EXPECT_EQ(Bytes(old), "an earlier export");
}

// The headers joined by tabs make the first line; with no rows, that line with its CR LF is all
// the output.
TEST(ContactListClipboardText, HeadersThenRowsAsListedTabSeparated) {
  const QStringList headers = {"Rec#", "Call", "Rec", "Grid R", "Snt", "Date / Time", "Bnd", "Grid S", "Mode"};
  EXPECT_EQ(logtools::ContactListClipboardText(headers, {}),
            "Rec#\tCall\tRec\tGrid R\tSnt\tDate / Time\tBnd\tGrid S\tMode\r\n");

  // Sorted by call: the record numbers keep each contact's slot.
  const std::vector<QStringList> rows = {{"2", "K1ABC", "57", "FN42", "59", "06/08 18:05", "144", "FN31", "PH"},
                                         {"1", "W2DEF", "", "FN20", "59", "06/08 18:07", "1.3", "FN31", "CW"},
                                         {"3", "W9SHORT"}};
  // A row shorter than the headers is padded with empty fields. W9SHORT's row has 2 values for 9
  // headers, so 7 tabs follow the call before the CR LF.
  EXPECT_EQ(logtools::ContactListClipboardText(headers, rows),
            "Rec#\tCall\tRec\tGrid R\tSnt\tDate / Time\tBnd\tGrid S\tMode\r\n"
            "2\tK1ABC\t57\tFN42\t59\t06/08 18:05\t144\tFN31\tPH\r\n"
            "1\tW2DEF\t\tFN20\t59\t06/08 18:07\t1.3\tFN31\tCW\r\n"
            "3\tW9SHORT\t\t\t\t\t\t\t\r\n");
}

}  // namespace
