/*
 * Tests the quoted-text record format. FormatQuotedRecord and QuotedTextWriter write values
 * separated by commas: text in double quotes, numbers in a short form, yes/no values between #
 * signs, and CRLF line ends. QuotedTextReader gives back whole records or single values and
 * reports unclosed quotes and reads past the end; TypedValueReader reads typed values and refuses
 * text holding a NUL. The tests pin down which encoding is written and how one is detected on
 * read. They also cover damaged or cut input and refused FIFOs, devices and oversized files. The
 * writer must leave the old file as it was until Close succeeds, and write in place when its
 * folder takes no new file.
 */
#include "platform/quotedtext.h"

#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <cstdint>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "asordinaryuser.h"
#include "damagedfiles.h"
#include "filecallfaults.h"

using namespace platform;

namespace {

// An open failure gives an empty array, so a missing file reads as empty.
QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Integers of each width are written plainly, QuotedValue::None() writes nothing between its
// commas, and an empty string is still quoted as "".
TEST(QuotedText, ValuesAreWrittenAsTheFilesHoldThem) {
  const std::uint8_t contestType = 3;
  const std::int32_t color = -2147483647;
  const std::int16_t check = 1;
  EXPECT_EQ(FormatQuotedRecord({"W1AW, portable", "", contestType, color, check, QuotedValue::None(), "599"}),
            "\"W1AW, portable\",\"\",3,-2147483647,1,,\"599\"");

  // Numbers drop a leading zero (0.5 gives ".5", -0.5 gives "-.5") and write -0 as "0". A float
  // keeps up to 7 significant digits (1234567), a double 15 (1.0/3 gives 15 threes). A large
  // magnitude takes exponent form (1e20f gives "1E+20").
  const struct {
    QuotedValue value;
    const char* written;
  } numbers[] = {
      {7000.0f, "7000"},   {-4.5f, "-4.5"},         {7.5f, "7.5"},
      {0.5f, ".5"},        {-0.5f, "-.5"},          {0.1f, ".1"},
      {0.0f, "0"},         {-0.0f, "0"},            {1234567.0f, "1234567"},
      {-5, "-5"},          {0.1, ".1"},             {-71.1234567890123, "-71.1234567890123"},
      {1.0 / 3, ".333333333333333"},                {42.0, "42"},
      {1e20f, "1E+20"},
  };
  for (const auto& n : numbers) EXPECT_EQ(n.value.Written(), n.written);
}

// A double quote becomes a single quote and each line break a space: CRLF counts as one break,
// giving one space, while "\n\n" gives two.
TEST(QuotedText, QuotesAndLineBreaksInTextCannotShiftTheRecord) {
  const struct {
    const char* text;
    const char* written;
  } cases[] = {
      {"6' 2\" dish", "\"6' 2' dish\""},
      {"line 1\r\nline 2", "\"line 1 line 2\""},
      {"a\rb\nc\n\nd", "\"a b c  d\""},
      {"\"\r\n\"", "\"' '\""},
  };
  for (const auto& c : cases) EXPECT_EQ(QuotedValue(c.text).Written(), c.written) << c.text;

  QTemporaryDir dir;
  const QString path = dir.path() + "/notes.txt";
  QuotedTextWriter writer(path);
  // The reader gets back the changed text, so a quote or break typed in a value never splits or
  // ends a record.
  writer.WriteRecord({"W1AW", "said \"QRZ?\"\r\ntwice", 5});
  writer.WriteRecord({"K2XY", "", 7});
  writer.Close();
  QuotedTextReader reader(path);
  EXPECT_EQ(reader.ReadRecord(), QStringList({"W1AW", "said 'QRZ?' twice", "5"}));
  EXPECT_EQ(reader.ReadRecord(), QStringList({"K2XY", "", "7"}));
  EXPECT_TRUE(reader.AtEnd());
}

TEST(QuotedText, RoundTripThroughAFile) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/corvaneprf.txt";
  QuotedTextWriter writer(path);
  writer.WriteRecord({"W1AW"});
  writer.WriteRecord({-4.5f});
  writer.WriteRecord({"a, b  c ", "", 14, 0.25});
  writer.Close();

  EXPECT_EQ(Contents(path), "\"W1AW\"\r\n-4.5\r\n\"a, b  c \",\"\",14,.25\r\n");

  QuotedTextReader reader(path);
  // Next reads one value at a time across record ends, then ReadRecord takes the rest of the
  // current line.
  EXPECT_EQ(reader.Next(), "W1AW");
  EXPECT_FLOAT_EQ(reader.Next().toFloat(), -4.5f);
  EXPECT_EQ(reader.ReadRecord(), QStringList({"a, b  c ", "", "14", ".25"}));
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_FALSE(reader.ReadPastEnd());
  // ".25" as written must still parse back to 0.25.
  EXPECT_DOUBLE_EQ(QString(".25").toDouble(), 0.25);
}

// The Windows program and other PCs read the files in the Windows code page: a file whose every
// character is there is written in it, byte for byte as always. Any other character is written so
// that it reads back the same: the whole file in UTF-8.
TEST(QuotedText, EveryCharacterTypedReadsBackAndTheCodePagesOwnAreWrittenInIt) {
  const struct {
    const char* what;
    QString text;
    QByteArray written;
  } cases[] = {
      {"letters of the code page", QStringLiteral("J\u00F6rg M\u00FCller"), "J\xF6rg M\xFCller"},
      {"the euro sign, in the code page but not in Latin-1", QStringLiteral("5 \u20AC \u201Cfield day\u201D"),
       "5 \x80 \x93" "field day\x94"},
      {"a letter the code page lacks", QStringLiteral("\u0141ukasz/Corvane.MDB"), "\xC5\x81ukasz/Corvane.MDB"},
      {"with one of the code page's", QStringLiteral("J\u00F6rg \u0141ukasz"), "J\xC3\xB6rg \xC5\x81ukasz"},
      {"CJK and an emoji", QStringLiteral("\u6F22\u5B57 \U0001F600"), "\xE6\xBC\xA2\xE5\xAD\x97 \xF0\x9F\x98\x80"},
      {"code-page letters whose bytes are UTF-8", QStringLiteral("\u00C3\u00A9"), "\xC3\x83\xC2\xA9"},
  };
  QTemporaryDir dir;
  const QString path = dir.path() + "/CW.txt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each writer replaces the file at the same path, so every case checks a whole new file.
    QuotedTextWriter writer(path);
    writer.WriteRecord({c.text, 5});
    writer.WriteRecord({"TU"});
    writer.Close();
    EXPECT_EQ(Contents(path), "\"" + c.written + "\",5\r\n\"TU\"\r\n");
    QuotedTextReader reader(path);
    EXPECT_EQ(reader.ReadRecord(), QStringList({c.text, "5"}));
    EXPECT_EQ(reader.ReadRecord(), QStringList({"TU"}));
    EXPECT_TRUE(reader.AtEnd());
  }
}

// The Windows program and other PCs rely on the bytes: a file in the code page, every byte it can
// hold in a value, is written back byte for byte.
TEST(QuotedText, AFileInTheCodePageIsWrittenBackByteForByte) {
  QByteArray value;
  // Every byte from space to 0xFF except the double quote, so each code-page position, defined or
  // not, must survive a read and a write.
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    if (byte != '"') value += static_cast<char>(byte);
  }
  // The second record, value.right(96), holds only bytes 0xA0 to 0xFF, none of them ASCII.
  const QByteArray file = "\"" + value + "\",5\r\n\"" + value.right(96) + "\"\r\n";
  QTemporaryDir dir;
  const QString path = dir.path() + "/CW.txt";
  {
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(file);
  }
  QuotedTextReader reader(path);
  const QStringList first = reader.ReadRecord();
  const QStringList second = reader.ReadRecord();
  ASSERT_EQ(first.size(), 2);
  ASSERT_EQ(second.size(), 1);
  EXPECT_EQ(first[0][value.indexOf('\x80')], QChar(0x20AC)) << "the code page's euro sign";
  QuotedTextWriter writer(path);
  writer.WriteRecord({first[0], 5});
  writer.WriteRecord({second[0]});
  writer.Close();
  EXPECT_EQ(Contents(path), file);
}

// A file in the Windows code page, as the Windows program writes it, in UTF-8 or UTF-16 as an
// editor saves it, with or without a mark, cut or damaged: each reads as the text it holds.
TEST(QuotedText, AFileReadsInTheCodeItIsWrittenIn) {
  const QString name = QStringLiteral("J\u00F6rg \u0141ukasz \u20AC \U0001F600");
  const QString record = "\"" + name + "\",5\r\n";
  const auto utf16 = [&record](QStringEncoder::Encoding encoding, bool mark) {
    QStringEncoder encoder(encoding, mark ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    return QByteArray(encoder(record));
  };
  const struct {
    const char* what;
    QByteArray bytes;
    QList<QStringList> records;
  } cases[] = {
      {"Windows code page", "\"J\xF6rg \x80 \x81\x8D\x8F\x90\x9D\",5\r\n",
       {{QStringLiteral("J\u00F6rg \u20AC \u0081\u008D\u008F\u0090\u009D"), "5"}}},
      {"UTF-8", record.toUtf8(), {{name, "5"}}},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + record.toUtf8(), {{name, "5"}}},
      {"UTF-16LE with its mark", utf16(QStringEncoder::Utf16LE, true), {{name, "5"}}},
      {"UTF-16BE with its mark", utf16(QStringEncoder::Utf16BE, true), {{name, "5"}}},
      {"UTF-16LE without a mark", utf16(QStringEncoder::Utf16LE, false), {{name, "5"}}},
      {"UTF-16BE without a mark", utf16(QStringEncoder::Utf16BE, false), {{name, "5"}}},
      {"UTF-16 with an odd byte count", utf16(QStringEncoder::Utf16LE, false) + "\"", {{name, "5"}, {"\uFFFD"}}},
      {"UTF-8 cut inside its last character", "\"J\xC3\xB6rg\",5\r\n\"\xC5",
       {{QStringLiteral("J\u00F6rg"), "5"}, {"\uFFFD"}}},
      {"ASCII, then a code-page letter at the very end", "\"W1AW\",5\r\n\"Caf\xE9",
       {{"W1AW", "5"}, {QStringLiteral("Caf\u00E9")}}},
      {"code page with a NUL", QByteArray("\"W1AW\",5\r\n\"\xF6\0\"\r\n", 16),
       {{"W1AW", "5"}, {QStringLiteral("\u00F6") + QChar(u'\0')}}},
      {"only a UTF-8 mark", "\xEF\xBB\xBF", {}},
      {"only a UTF-16 mark", "\xFF\xFE", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QuotedTextReader reader = QuotedTextReader::FromBytes(c.bytes);
    QList<QStringList> records;
    while (!reader.AtEnd()) records << reader.ReadRecord();
    EXPECT_EQ(records, c.records);
  }
}

// A settings file read value by value takes no value from a file whose text holds a NUL: zeros a
// crash left, UTF-32, a NUL inside. UTF-16 has a NUL byte in each ASCII character and is read.
TEST(QuotedText, ASettingsFileWhoseTextHoldsANulIsRefusedBeforeAnyValue) {
  const QString record = "\"W1AW\",5\r\n";
  using Encoder = QStringEncoder;
  const struct {
    const char* what;
    QByteArray bytes;
    bool refused;
  } cases[] = {
      {"zeros", QByteArray(64, '\0'), true},
      {"a NUL after the first value", record.toLatin1() + QByteArray("\"\0\"\r\n", 5), true},
      {"UTF-32 with its mark", Encoder(Encoder::Utf32LE, Encoder::Flag::WriteBom)(record), true},
      {"UTF-32 without a mark", Encoder(Encoder::Utf32BE)(record), true},
      {"UTF-16 with its mark", Encoder(Encoder::Utf16BE, Encoder::Flag::WriteBom)(record), false},
      {"UTF-16 without a mark", Encoder(Encoder::Utf16LE)(record), false},
  };
  QTemporaryDir dir;
  const QString path = dir.filePath("settings.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(c.bytes), c.bytes.size());
    file.close();
    try {
      TypedValueReader reader(path, "settings.txt");
      EXPECT_FALSE(c.refused);
      EXPECT_EQ(reader.Text(), "W1AW");
      EXPECT_EQ(reader.Number<int>(), 5);
    } catch (const RuntimeError& error) {
      EXPECT_TRUE(c.refused) << error.Description().toStdString();
      EXPECT_EQ(error.Number(), 321);
      EXPECT_EQ(error.Description(), "Invalid file format (not text in UTF-8, UTF-16 or the Windows code page)");
    }
    // Reading never changes the file, refused or not.
    EXPECT_EQ(Contents(path), c.bytes);
  }
}

TEST(QuotedText, YesNoValuesRoundTripBetweenNumberSigns) {
  EXPECT_EQ(FormatQuotedRecord({true, false, 1}), "#TRUE#,#FALSE#,1");

  QTemporaryDir dir;
  const QString path = dir.path() + "/flags.txt";
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("#TRUE#\r\n#false#\r\n1\r\nTRUE\r\n");
  file.close();
  // A failed Boolean still moves on to the next value: after "1" is refused, the next call meets
  // bare TRUE and is refused too, then the third runs past the end.
  const struct {
    bool readable;
    bool value;
  } expected[] = {{true, true}, {true, false}, {false, false}, {false, false}};
  TypedValueReader reader(path, "flags.txt");
  for (const auto& e : expected) {
    if (e.readable) {
      EXPECT_EQ(reader.Boolean(), e.value);
    } else {
      EXPECT_THROW(reader.Boolean(), RuntimeError);
    }
  }
  EXPECT_THROW(reader.Boolean(), RuntimeError) << "past the end";
}

// Each case traces one repair. Spaces around an unquoted value are trimmed, and a bare LF or a
// missing last line end still ends a record. An unclosed quote ends at the line end, and text
// after a closing quote is dropped up to the comma. A blank line inside the file is a record of
// one empty value, while blank lines at the end give none.
TEST(QuotedText, DamagedAndShortLinesStillRead) {
  const struct {
    const char* content;
    QList<QStringList> records;
  } cases[] = {
      {"\"a, b\",  7 , \"\"\r\n", {{"a, b", "7", ""}}},
      {"1,2\n3\n", {{"1", "2"}, {"3"}}},
      {"1,2\r\n3", {{"1", "2"}, {"3"}}},
      {"\"unterminated, x\r\n\"next\"\r\n", {{"unterminated, x"}, {"next"}}},
      {"\"a\"junk,b\r\n", {{"a", "b"}}},
      {"x,\r\n\r\ny\r\n", {{"x", ""}, {""}, {"y"}}},
      {"\"W1AW\",\"59\"\r\n\r\n\r\n", {{"W1AW", "59"}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    QuotedTextReader reader = QuotedTextReader::FromBytes(c.content);
    QList<QStringList> records;
    while (!reader.AtEnd()) records << reader.ReadRecord();
    EXPECT_EQ(records, c.records) << c.content;
    EXPECT_FALSE(reader.ReadPastEnd()) << c.content;
  }
}

// LastQuoteUnclosed speaks of the last record read only, and an unclosed quote cut off by the end
// of the file counts too.
TEST(QuotedText, AQuoteLeftOpenIsToldOfTheRecordItEnds) {
  QuotedTextReader reader = QuotedTextReader::FromBytes("\"a\",\"b\r\n\"c\",\"\"\r\n\"d");
  EXPECT_EQ(reader.ReadRecord(), QStringList({"a", "b"}));
  EXPECT_TRUE(reader.LastQuoteUnclosed());
  EXPECT_EQ(reader.ReadRecord(), QStringList({"c", ""}));
  EXPECT_FALSE(reader.LastQuoteUnclosed());
  EXPECT_EQ(reader.ReadRecord(), QStringList({"d"}));
  EXPECT_TRUE(reader.LastQuoteUnclosed()) << "at the end of the file too";
}

// Past the end, Next returns "" (which converts to 0) and sets ReadPastEnd, and ReadRecord returns
// an empty list.
TEST(QuotedText, ValueByValueCrossesLineEndsAndRunsOutGently) {
  // Two backup records of nine values, the second one cut short.
  QuotedTextReader reader = QuotedTextReader::FromBytes(
      "\"W1AW\",\"59\",\"FN31\",\"59\",\"FN42\",\"2024/06/15\",\"18:00:00\",\"144 M\",\"PH\"\r\n"
      "\"K1ABC\",\"599\"\r\n\"FN32\"\r\n");
  QStringList first;
  for (int i = 0; i < 9; ++i) first << reader.Next();
  EXPECT_EQ(first.last(), "PH");
  EXPECT_EQ(reader.Next(), "K1ABC");
  EXPECT_EQ(reader.Next(), "599");
  EXPECT_EQ(reader.Next(), "FN32");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.Next(), "");
  EXPECT_EQ(reader.Next().toInt(), 0);
  EXPECT_TRUE(reader.ReadPastEnd());
  EXPECT_TRUE(reader.ReadRecord().isEmpty());

  // A comma before the end promises one more, empty, value.
  QuotedTextReader trailing = QuotedTextReader::FromBytes("\"K1ABC\",");
  // The trailing comma keeps AtEnd false, and reading its empty value is not a read past the end.
  EXPECT_EQ(trailing.Next(), "K1ABC");
  EXPECT_FALSE(trailing.AtEnd());
  EXPECT_EQ(trailing.Next(), "");
  EXPECT_FALSE(trailing.ReadPastEnd());
}

// A damaged file of the largest size read, all line ends but its last value: each line asks
// whether only blank lines are left, and that must not rescan the rest of the file every time.
TEST(QuotedText, AFileOfBlankLinesReadsLineByLineToItsLastValue) {
  // 2,000,000 blank lines are each one record, plus "last", so read is lines + 1; the final line
  // holding one space is blank and adds none.
  const int lines = 2'000'000;
  QuotedTextReader reader = QuotedTextReader::FromBytes(QByteArray(lines, '\n') + "\"last\"\r\n \r\n");
  int read = 0;
  QStringList values;
  for (; !reader.AtEnd(); ++read) values = reader.ReadRecord();
  EXPECT_EQ(read, lines + 1);
  EXPECT_EQ(values, QStringList{"last"});
}

// Backslash paths are accepted here: a missing file gives 53 "File not found", and a writer into a
// missing folder gives 76 when it is made, not at Close.
TEST(QuotedText, FileErrorsAreRuntimeErrors) {
  QTemporaryDir dir;
  try {
    QuotedTextReader reader(dir.path() + "\\missing.txt");
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.Number(), 53);
    EXPECT_EQ(e.Description(), "File not found");
  }
  try {
    QuotedTextWriter writer(dir.path() + "\\NoFolder\\x.txt");
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.Number(), 76);
  }
}

// A FIFO and a link to /dev/zero are refused; the size limit is inclusive, so a file of exactly
// MaxTextFileBytes reads and one byte more throws.
TEST(QuotedText, ReaderRefusesWhatIsNoRegularFileOrTooLarge) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("fifo.txt");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_TRUE(FinishesWithoutAWriter(fifo, [&] { EXPECT_THROW(QuotedTextReader reader(fifo), RuntimeError); }));
  ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zero.txt")));
  EXPECT_THROW(QuotedTextReader reader(dir.filePath("zero.txt")), RuntimeError);

  QFile big(dir.filePath("big.txt"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  big.write("\"W1AW\",1\r\n");
  // Growing the file pads it with zero bytes after the record, which the reader does not reach
  // before the first record is returned.
  ASSERT_TRUE(big.resize(MaxTextFileBytes + 1));
  big.close();
  EXPECT_THROW(QuotedTextReader reader(big.fileName()), RuntimeError);
  ASSERT_TRUE(big.resize(MaxTextFileBytes));
  QuotedTextReader reader(big.fileName());
  EXPECT_EQ(reader.ReadRecord(), QStringList({"W1AW", "1"}));
}

// The writer writes apart from the target, so one destroyed without Close leaves the old content.
TEST(QuotedText, WriterReplacesTheFileOnlyWhenClosed) {
  QTemporaryDir dir;
  const QString root = QDir(dir.path()).canonicalPath();
  {
    QFile existing(root + "/cw.txt");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("\"old\"\r\n");
  }
  {
    QuotedTextWriter abandoned(root + "\\CW.txt");  // an error left before Close
    abandoned.WriteRecord({"half"});
  }
  EXPECT_EQ(Contents(root + "/cw.txt"), "\"old\"\r\n");

  // The name matches the existing file in any case, so cw.txt is replaced rather than a second
  // CW.txt made beside it.
  QuotedTextWriter writer(root + "\\CW.txt");
  writer.WriteRecord({"new"});
  writer.Close();
  EXPECT_EQ(Contents(root + "/cw.txt"), "\"new\"\r\n");
  EXPECT_FALSE(QFile::exists(root + "/CW.txt"));  // one file, whatever case it is named in
}

TEST(QuotedText, WriterOnAFullDiskLeavesTheOldFileWholeAndNothingBesideIt) {
  QTemporaryDir dir;
  const QString target = dir.filePath("cw.txt");
  {
    QFile existing(target);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("\"old\"\r\n");
  }
  {
    FullDisk full;
    QuotedTextWriter writer(target);
    for (int i = 0; i < 20; ++i) writer.WriteRecord({"a value longer than the disk takes", i});
    // Close reports the failed write, and no partly written file is left in the folder.
    EXPECT_THROW(writer.Close(), RuntimeError);
  }
  EXPECT_EQ(Contents(target), "\"old\"\r\n");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"cw.txt"}));
}

TEST(QuotedText, WriterInAFolderThatTakesNoNewFileWritesTheFileInPlace) {
  // A log folder the user may not add files to, holding a file the user may write.
  QTemporaryDir dir;
  const QString folder = dir.path() + "/closed";
  const QString target = folder + "/cw.txt";
  ASSERT_TRUE(QDir().mkdir(folder));
  {
    QFile existing(target);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("\"old\"\r\n");
  }
  const auto everyone = [](QFile::Permissions read) {
    return read | QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
  };
  const auto open = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
  // The file may be written by anyone, its folder may be entered and read but not written, and the
  // parent stays writable by its owner.
  ASSERT_TRUE(QFile::setPermissions(target, everyone(QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)));
  ASSERT_TRUE(QFile::setPermissions(folder, everyone(open)));
  ASSERT_TRUE(QFile::setPermissions(dir.path(), everyone(open | QFile::WriteOwner)));
  {
    AsOrdinaryUser user;
    if (!user.Active()) GTEST_SKIP() << "cannot check file access as an ordinary user";
    // As an ordinary user no new file can be made in the folder, so the writer must rewrite cw.txt
    // itself.
    QuotedTextWriter writer(target);
    writer.WriteRecord({"new"});
    writer.Close();
  }
  EXPECT_EQ(Contents(target), "\"new\"\r\n");
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"cw.txt"}));
  // Gives the folder back its owner write permission so the temporary folder and its file can be
  // removed.
  QFile::setPermissions(folder, everyone(open | QFile::WriteOwner));
}
