#include "app/globalpreferences.h"

#include "platform/errors.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "damagedfiles.h"

using namespace app::modGlobalPreferences;

namespace {

const QByteArray Declaration = R"(<?xml version="1.0" encoding="UTF-8" ?>)";

class SharedPreferences : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }

  // The path as the program writes it, with "\" before the file name.
  QString ProgramPath() const { return folder.path() + SharedPreferencesFile; }
  QString NativeFile() const { return folder.path() + "/SharedUserPreferences.xml"; }

  QByteArray FileBytes() const {
    QFile file(NativeFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void WriteFile(const QByteArray& bytes) const {
    QFile file(NativeFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  // What the station dialog's Done sets, in its order.
  void SetStation(const QString& call, const QString& utc, const QString& grid, const QString& longitude,
                  const QString& latitude) {
    SetPreference("OWN_CALL", call, 0);
    SetPreference("OWN_UTC", utc, 0);
    SetPreference("OWN_GRID", grid, 0);
    SetPreference("OWN_LONGITUDE", longitude, 0);
    SetPreference("OWN_LATITUDE", latitude, 1);
  }

  QTemporaryDir folder;
};

TEST_F(SharedPreferences, MissingFileStartsWithDeclarationAndWritesNothing) {
  LoadPreferencesText(ProgramPath());
  EXPECT_EQ(PreferencesText, QString::fromLatin1(Declaration));
  EXPECT_EQ(PreferencesPath, ProgramPath());
  EXPECT_FALSE(QFile::exists(NativeFile()));
}

TEST_F(SharedPreferences, FirstBatchWritesDeclarationAndFiveElementsOnceAtTheEnd) {
  LoadPreferencesText(ProgramPath());
  SetPreference("OWN_CALL", "W1AW", 0);
  EXPECT_FALSE(QFile::exists(NativeFile())) << "only the last setting of a batch saves";
  SetPreference("OWN_UTC", "5", 0);
  SetPreference("OWN_GRID", "FN31", 0);
  SetPreference("OWN_LONGITUDE", "72.5", 0);
  SetPreference("OWN_LATITUDE", "41.5", 1);
  EXPECT_EQ(FileBytes(), Declaration +
                             "\r\n<OWN_CALL>W1AW</OWN_CALL>"
                             "\r\n<OWN_UTC>5</OWN_UTC>"
                             "\r\n<OWN_GRID>FN31</OWN_GRID>"
                             "\r\n<OWN_LONGITUDE>72.5</OWN_LONGITUDE>"
                             "\r\n<OWN_LATITUDE>41.5</OWN_LATITUDE>\r\n");
}

TEST_F(SharedPreferences, SettingAgainReplacesOnlyTheValueInPlace) {
  LoadPreferencesText(ProgramPath());
  SetStation("W1AW", "5", "FN31", "72.5", "41.5");
  SetPreference("OWN_ADDRESS_NAME", "Hiram", 1);

  SetStation("K1ABC/R", "-4", "FN20", "0", "0");
  SetPreference("own_address_name", "A <b> & \"c\"", 1);

  EXPECT_EQ(FileBytes(), Declaration +
                             "\r\n<OWN_CALL>K1ABC/R</OWN_CALL>"
                             "\r\n<OWN_UTC>-4</OWN_UTC>"
                             "\r\n<OWN_GRID>FN20</OWN_GRID>"
                             "\r\n<OWN_LONGITUDE>0</OWN_LONGITUDE>"
                             "\r\n<OWN_LATITUDE>0</OWN_LATITUDE>"
                             "\r\n<OWN_ADDRESS_NAME>A <b> & \"c\"</OWN_ADDRESS_NAME>\r\n");
}

TEST_F(SharedPreferences, LoadingAndSavingUnchangedKeepsEveryByte) {
  const QByteArray utf8 = Declaration +
                          "\r\n<OWN_CALL>W1AW</OWN_CALL>"
                          "\r\n<OWN_ADDRESS_LINE1>Caf\xC3\xA9 \xC5\x81\xC3\xB3"
                          "d\xC5\xBA <1></OWN_ADDRESS_LINE1>\r\n";
  for (const QByteArray& original : {utf8, "\xEF\xBB\xBF" + utf8}) {
    SCOPED_TRACE(original.startsWith('<') ? "UTF-8" : "UTF-8 after a byte-order mark");
    WriteFile(original);
    LoadPreferencesText(ProgramPath());
    SavePreferencesText(ProgramPath());
    EXPECT_EQ(FileBytes(), original);
  }
}

// The file declares UTF-8, and the station's other programs read it so; this program reads it back
// on its next start and keeps every value whole when it saves again.
TEST_F(SharedPreferences, ValuesAreWrittenInUtf8AndReadBackWhole) {
  const QByteArray nameLine = "\r\n<OWN_ADDRESS_NAME>J\xC3\xB6rg \xC5\x81ukasz</OWN_ADDRESS_NAME>";
  LoadPreferencesText(ProgramPath());
  SetPreference("OWN_ADDRESS_NAME", QStringLiteral("J\u00F6rg \u0141ukasz"), 1);
  EXPECT_EQ(FileBytes(), Declaration + nameLine + "\r\n");

  LoadPreferencesText(ProgramPath());
  EXPECT_TRUE(PreferencesText.contains(QStringLiteral(">J\u00F6rg \u0141ukasz<")));
  SetPreference("OWN_CALL", "W1AW", 1);
  EXPECT_EQ(FileBytes(), Declaration + nameLine + "\r\n<OWN_CALL>W1AW</OWN_CALL>\r\n");
}

// The station's other programs, and earlier versions of this one, add lines in the Windows code
// page to the UTF-8 file. Each line is read on its own: one such line leaves the UTF-8 ones whole,
// and the next save writes every value in UTF-8, the same again on the next start.
TEST_F(SharedPreferences, ALineInTheWindowsCodePageLeavesEveryOtherLineWholeAndIsSavedInUtf8) {
  const struct {
    const char* what;
    QByteArray head;
    QByteArray savedHead;
  } files[] = {
      {"after the declaration", Declaration, Declaration},
      {"a byte-order mark before a line in the code page", "\xEF\xBB\xBF<CLUB>Caf\xE9</CLUB>",
       "\xEF\xBB\xBF<CLUB>Caf\xC3\xA9</CLUB>"},
  };
  const QByteArray lines =
      "\r\n<OWN_ADDRESS_NAME>J\xC3\xB6rg \xC5\x81ukasz</OWN_ADDRESS_NAME>"
      "\r\n<OWN_CALL>W1AW</OWN_CALL>"
      "\r\n<OTHER_NAME>J\xF6rg M\xFCller</OTHER_NAME>"
      "\r\n<OTHER_NOTE>\x80 5 \x91QRP\x92 \x93" "field day\x94 \x81\x8D\x8F\x90\x9D</OTHER_NOTE>\n";
  const QByteArray savedLines =
      "\r\n<OWN_ADDRESS_NAME>J\xC3\xB6rg \xC5\x81ukasz</OWN_ADDRESS_NAME>"
      "\r\n<OWN_CALL>K2XY</OWN_CALL>"
      "\r\n<OTHER_NAME>J\xC3\xB6rg M\xC3\xBCller</OTHER_NAME>"
      "\r\n<OTHER_NOTE>\xE2\x82\xAC 5 \xE2\x80\x98QRP\xE2\x80\x99 \xE2\x80\x9C"
      "field day\xE2\x80\x9D \xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D</OTHER_NOTE>\r\n";
  for (const auto& f : files) {
    SCOPED_TRACE(f.what);
    WriteFile(f.head + lines);
    LoadPreferencesText(ProgramPath());
    EXPECT_TRUE(PreferencesText.contains(QStringLiteral(">J\u00F6rg \u0141ukasz<")));
    EXPECT_TRUE(PreferencesText.contains(QStringLiteral(">\u20AC 5 \u2018QRP\u2019 \u201Cfield day\u201D ")));
    SetPreference("OWN_CALL", "K2XY", 1);
    EXPECT_EQ(FileBytes(), f.savedHead + savedLines);

    LoadPreferencesText(ProgramPath());
    SavePreferencesText(ProgramPath());
    EXPECT_EQ(FileBytes(), f.savedHead + savedLines) << "read back as it was saved";
  }
}

// A file saved as "Unicode" by a Windows editor is UTF-16, in either byte order, with its byte-order
// mark or, from other editors, without one: every value is read whole, the station's element is
// replaced where it stands, and the save writes the file in UTF-8, behind a UTF-8 mark where the
// file had one.
TEST_F(SharedPreferences, AUtf16FileWithOrWithoutItsMarkIsReadWholeAndSavedInUtf8) {
  const QString lines = QString::fromLatin1(Declaration) +
                        QStringLiteral("\r\n<OWN_CALL>W1AW</OWN_CALL>"
                                       "\r\n<OWN_ADDRESS_NAME>J\u00F6rg \u0141ukasz</OWN_ADDRESS_NAME>"
                                       "\r\n<PC2_CALL>K1ABC</PC2_CALL>"
                                       "\r\n<PC2_GRID>FN42</PC2_GRID>"
                                       "\r\n<PC3_NAME>\u6F22\u5B57 \U0001F600</PC3_NAME>"
                                       "\r\n<OTHER_NOTE>\u20AC 5 \u201Cfield day\u201D</OTHER_NOTE>"
                                       "\r\n<PC3_UTC>-5</PC3_UTC>\r\n");
  const QByteArray saved = Declaration +
                           "\r\n<OWN_CALL>K2XY</OWN_CALL>"
                           "\r\n<OWN_ADDRESS_NAME>J\xC3\xB6rg \xC5\x81ukasz</OWN_ADDRESS_NAME>"
                           "\r\n<PC2_CALL>K1ABC</PC2_CALL>"
                           "\r\n<PC2_GRID>FN42</PC2_GRID>"
                           "\r\n<PC3_NAME>\xE6\xBC\xA2\xE5\xAD\x97 \xF0\x9F\x98\x80</PC3_NAME>"
                           "\r\n<OTHER_NOTE>\xE2\x82\xAC 5 \xE2\x80\x9C" "field day\xE2\x80\x9D</OTHER_NOTE>"
                           "\r\n<PC3_UTC>-5</PC3_UTC>\r\n";
  for (const auto encoding : {QStringEncoder::Utf16LE, QStringEncoder::Utf16BE}) {
    for (const bool mark : {true, false}) {
      SCOPED_TRACE(encoding == QStringEncoder::Utf16LE ? "little-endian" : "big-endian");
      SCOPED_TRACE(mark ? "with its mark" : "without a mark");
      QStringEncoder utf16(encoding, mark ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
      WriteFile(utf16(lines));
      LoadPreferencesText(ProgramPath());
      SetPreference("OWN_CALL", "K2XY", 1);
      EXPECT_EQ(FileBytes(), (mark ? "\xEF\xBB\xBF" : "") + saved);
    }
  }
}

// A file cut short inside a character of its last line, by a full disk or a copy broken off: the
// line's whole characters are read as they were written and only the cut one is lost, shown as
// U+FFFD. A line that a line end follows was not cut: a character broken there is the code page's.
TEST_F(SharedPreferences, ACharacterCutByTheFilesEndLeavesTheRestOfItsLineWhole) {
  const QByteArray head = Declaration + "\r\n<OWN_CALL>W1AW</OWN_CALL>\r\n";
  const QByteArray savedHead = Declaration + "\r\n<OWN_CALL>K2XY</OWN_CALL>\r\n";
  const auto utf16 = [](QStringEncoder::Encoding encoding, const QString& text) {
    QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
    return QByteArray(encoder(text));
  };
  const QString utf16Head = QString::fromLatin1(head) + QStringLiteral("<PC2_NAME>J\u00F6rg ");
  const struct {
    const char* what;
    QByteArray file;
    QByteArray saved;
  } cases[] = {
      {"a two-byte character cut", head + "<PC2_NAME>J\xC3\xB6rg \xC5",
       savedHead + "<PC2_NAME>J\xC3\xB6rg \xEF\xBF\xBD\r\n"},
      {"a three-byte character cut after two", head + "<PC2_NAME>J\xC3\xB6rg \xE2\x82",
       savedHead + "<PC2_NAME>J\xC3\xB6rg \xEF\xBF\xBD\r\n"},
      {"a four-byte character cut after three", head + "<PC2_NAME>\xE6\xBC\xA2 \xF0\x9F\x98",
       savedHead + "<PC2_NAME>\xE6\xBC\xA2 \xEF\xBF\xBD\r\n"},
      {"UTF-16 with an odd byte count", utf16(QStringEncoder::Utf16LE, utf16Head).chopped(1),
       "\xEF\xBB\xBF" + savedHead + "<PC2_NAME>J\xC3\xB6rg\xEF\xBF\xBD\r\n"},
      {"UTF-16 cut between the halves of a pair",
       utf16(QStringEncoder::Utf16BE, utf16Head + QStringLiteral("\U0001F600")).chopped(2),
       "\xEF\xBB\xBF" + savedHead + "<PC2_NAME>J\xC3\xB6rg \xEF\xBF\xBD\r\n"},
      {"not at the end", head + "<PC2_NAME>J\xC3\xB6rg \xC5\r\n",
       savedHead + "<PC2_NAME>J\xC3\x83\xC2\xB6rg \xC3\x85\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(c.file);
    LoadPreferencesText(ProgramPath());
    SetPreference("OWN_CALL", "K2XY", 1);
    EXPECT_EQ(FileBytes(), c.saved);
  }
}

// A NUL is no character of the file: UTF-16 whose byte order its bytes do not show, a file a crash
// filled with zeros, or no text at all. Read in any code, the next save would write the station's
// other programs' values back as garbage, so the file is refused and left as it is.
TEST_F(SharedPreferences, AFileThatIsNoTextItCanReadIsRefusedAndLeftAsItIs) {
  const auto utf32 = [](const QString& text) {
    return QByteArray(QStringEncoder(QStringEncoder::Utf32LE, QStringEncoder::Flag::WriteBom)(text));
  };
  const struct {
    const char* what;
    QByteArray file;
  } cases[] = {
      {"UTF-16 without a mark, mostly beyond ASCII",
       QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(
           QStringLiteral("<\u6F22>\u5B57\u6F22\u5B57\u6F22\u5B57</\u6F22>")))},
      {"UTF-16 without a mark, with a lone surrogate", QByteArray("<\0A\0>\0\x3D\xD8<\0/\0A\0>\0", 16)},
      {"UTF-32 with its mark", utf32(QString::fromLatin1(Declaration) + "\r\n<OWN_CALL>W1AW</OWN_CALL>")},
      {"a NUL in a UTF-8 file", Declaration + "\r\n<PC2_CALL>K1ABC" + QByteArray(1, '\0') + "</PC2_CALL>\r\n"},
      {"zeros after the last line", Declaration + "\r\n<PC2_CALL>K1ABC</PC2_CALL>\r\n" + QByteArray(4096, '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoadPreferencesText(folder.path() + "\\elsewhere.xml");
    WriteFile(c.file);
    try {
      LoadPreferencesText(ProgramPath());
      ADD_FAILURE() << "read";
    } catch (const platform::RuntimeError& error) {
      EXPECT_EQ(error.Number(), 321);
    }
    EXPECT_EQ(PreferencesPath, folder.path() + "\\elsewhere.xml") << "saves go on where they went";
    EXPECT_EQ(PreferencesText, QString::fromLatin1(Declaration));
    EXPECT_EQ(FileBytes(), c.file);
  }
}

// A file emptied, or left with only its mark, by an editor: the program starts it afresh behind the
// mark it has.
TEST_F(SharedPreferences, AFileOfOnlyAMarkStartsWithTheDeclarationBehindIt) {
  for (const QByteArray& mark : {QByteArray("\xEF\xBB\xBF"), QByteArray("\xFF\xFE"), QByteArray("\xFE\xFF"),
                                 QByteArray("\xEF\xBB\xBF\r\n")}) {
    SCOPED_TRACE(mark.toHex().toStdString());
    WriteFile(mark);
    LoadPreferencesText(ProgramPath());
    SetPreference("OWN_CALL", "W1AW", 1);
    EXPECT_EQ(FileBytes(), "\xEF\xBB\xBF" + Declaration + "\r\n<OWN_CALL>W1AW</OWN_CALL>\r\n");
  }
}

// Only strict UTF-8 is UTF-8: a line with any other byte sequence is in the code page, each byte the
// character it stands for there.
TEST_F(SharedPreferences, ALineThatIsNotStrictUtf8IsInTheCodePage) {
  const struct {
    const char* what;
    QByteArray codePage;
    QByteArray utf8;
  } cases[] = {
      {"letters with accents", "J\xF6rg Caf\xE9</OTHER_APP>\r\n", "J\xC3\xB6rg Caf\xC3\xA9</OTHER_APP>\r\n"},
      {"a lead byte cut short at the file's end", "Caf\xE9", "Caf\xC3\xA9\r\n"},
      {"a continuation byte alone", "\xA9 2024\r\n", "\xC2\xA9 2024\r\n"},
      {"an overlong \"/\"", "\xC0\xAF\r\n", "\xC3\x80\xC2\xAF\r\n"},
      {"a surrogate", "\xED\xA0\x80\r\n", "\xC3\xAD\xC2\xA0\xE2\x82\xAC\r\n"},
      {"past U+10FFFF", "\xF4\x90\x80\x80\r\n", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC\r\n"},
  };
  const QByteArray head = "\r\n<OWN_CALL>W1AW</OWN_CALL>\r\n<OTHER_APP>";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(Declaration + head + c.codePage);
    LoadPreferencesText(ProgramPath());
    SetPreference("OWN_CALL", "K2XY", 1);
    EXPECT_EQ(FileBytes(), Declaration + "\r\n<OWN_CALL>K2XY</OWN_CALL>\r\n<OTHER_APP>" + c.utf8);
  }
}

TEST_F(SharedPreferences, ExistingFileIsEditedWhereItStands) {
  WriteFile(Declaration + "\r\n<OWN_CLUB_NAME>Club</OWN_CLUB_NAME>\r\n<OWN_CALL>W1AW</OWN_CALL>\r\n");
  LoadPreferencesText(ProgramPath());
  SetPreference("OWN_CALL", "N1XYZ", 0);
  SetPreference("OWN_GRID", "FN42", 1);
  EXPECT_EQ(FileBytes(), Declaration +
                             "\r\n<OWN_CLUB_NAME>Club</OWN_CLUB_NAME>"
                             "\r\n<OWN_CALL>N1XYZ</OWN_CALL>"
                             "\r\n<OWN_GRID>FN42</OWN_GRID>\r\n");
}

// Another program may write an element across lines, or a line may have lost its closing tag. Only
// an element that opens and closes on one line is edited in place; otherwise the element is added
// as a new line, which later settings then edit, and no other line is touched.
TEST_F(SharedPreferences, ElementsNotClosedOnTheirLineAreLeftAndTheValueAddedOnANewLine) {
  const struct {
    const char* damage;
    QByteArray file;
  } cases[] = {
      {"closing tag on a later line",
       Declaration + "\r\n<OWN_CALL>\r\nW1A\r\n<OTHER_APP>keep</OTHER_APP>\r\n</OWN_CALL>\r\n<OWN_GRID>FN31</OWN_GRID>\r\n"},
      {"closing tag lost", Declaration + "\r\n<OWN_CALL>W1A\r\n<OTHER_APP>keep</OTHER_APP>\r\n<OWN_GRID>FN31</OWN_GRID>\r\n"},
      {"closing tag lost, another element's on the line",
       Declaration + "\r\n<OWN_CALL>W1A <OWN_GRID>FN31</OWN_GRID>\r\n<OTHER_APP>keep</OTHER_APP>\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    WriteFile(c.file);
    LoadPreferencesText(ProgramPath());
    SetPreference("OWN_CALL", "W1AW", 1);
    EXPECT_EQ(FileBytes(), c.file + "<OWN_CALL>W1AW</OWN_CALL>\r\n");
    SetPreference("OWN_CALL", "K2XY", 1);
    EXPECT_EQ(FileBytes(), c.file + "<OWN_CALL>K2XY</OWN_CALL>\r\n");
  }
}

TEST_F(SharedPreferences, EmptyOrUnterminatedFilesLoadWhole) {
  WriteFile("");
  LoadPreferencesText(ProgramPath());
  EXPECT_EQ(PreferencesText, QString::fromLatin1(Declaration));

  WriteFile(Declaration + "\n<OWN_CALL>W1AW</OWN_CALL>");
  LoadPreferencesText(ProgramPath());
  EXPECT_TRUE(PreferencesText.endsWith("</OWN_CALL>")) << "a file without a final line end keeps its last tag";
}

// A FIFO would block the program for ever, a link to /dev/zero read until memory runs out.
TEST_F(SharedPreferences, OnlyARegularFileOfAtMost4MiBIsRead) {
  ASSERT_EQ(::mkfifo(QFile::encodeName(NativeFile()).constData(), 0600), 0);
  EXPECT_TRUE(FinishesWithoutAWriter(NativeFile(), [this] {
    EXPECT_THROW(LoadPreferencesText(ProgramPath()), platform::RuntimeError);
  }));
  ASSERT_TRUE(QFile::remove(NativeFile()));

  ASSERT_TRUE(QFile::link("/dev/zero", NativeFile()));
  EXPECT_THROW(LoadPreferencesText(ProgramPath()), platform::RuntimeError);
  ASSERT_TRUE(QFile::remove(NativeFile()));

  WriteFile(Declaration + "\r\n<OWN_CALL>W1AW</OWN_CALL>" + QByteArray(4 * 1024 * 1024, ' '));
  try {
    LoadPreferencesText(ProgramPath());
    ADD_FAILURE() << "read";
  } catch (const platform::RuntimeError& error) {
    EXPECT_EQ(error.Number(), 75);
    EXPECT_TRUE(error.Description().contains("larger than 4 MiB")) << error.Description().toStdString();
  }

  const QString target = folder.path() + "/elsewhere.xml";
  ASSERT_TRUE(QFile::rename(NativeFile(), target));
  QFile::resize(target, 4 * 1024 * 1024);
  ASSERT_TRUE(QFile::link(target, NativeFile()));
  LoadPreferencesText(ProgramPath());
  EXPECT_TRUE(PreferencesText.startsWith(Declaration + "\r\n<OWN_CALL>W1AW</OWN_CALL>"))
      << "a link to a regular file of 4 MiB is followed and read";
}

TEST_F(SharedPreferences, SaveIntoMissingFolderThrows) {
  LoadPreferencesText(folder.path() + "\\missing" + SharedPreferencesFile);
  EXPECT_THROW(SetPreference("OWN_CALL", "W1AW", 1), platform::RuntimeError);
}

TEST(CallToFileStem, KeepsLeadingCapitalsAndDigits) {
  const struct {
    const char* call;
    const char* stem;
  } cases[] = {
      {"W1AW", "W1AW"},    {"K1ABC/R", "K1ABC"}, {"VE3/W1AW", "VE3"},  {"w1aw", "YourCall"},
      {"W1aw", "W1"},      {"", "YourCall"},      {"/R", "YourCall"}, {"N1X YZ", "N1X"},
      {"\xC4" "B1", "YourCall"},
  };
  for (const auto& c : cases) EXPECT_EQ(CallToFileStem(QString::fromLatin1(c.call)), c.stem) << c.call;
}

}  // namespace
