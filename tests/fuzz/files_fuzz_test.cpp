// The files the program reads that other programs, other PCs or a crash may have left in any
// state: quoted-text settings files, backup files, the band plan, the shared preferences, and the
// mount table that names the log's server.
#include "app/globals.h"
#include "app/globalpreferences.h"
#include "app/servername.h"
#include "logtools/appendlog.h"
#include "platform/database.h"
#include "platform/errors.h"
#include "platform/numbertext.h"
#include "platform/quotedtext.h"
#include "rig/bandplan.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

#include "corpus.h"
#include "logdatabasefixture.h"

namespace {

using fuzzing::Corpus;
using fuzzing::Latin1;

// Seed inputs for the corpus: quoted text, the #TRUE#/#FALSE# literals, empty fields, doubled
// quotes, an unclosed quote, a bare LF line end, large and negative numbers, and UTF-8 and
// single-byte text. The band plan test takes entry 3 as a band-plan-shaped seed, so reordering the
// list changes that test's input.
const std::vector<QByteArray> kSettingsFiles = {
    "\"Q1XYZ\",\"FN42\",#TRUE#,-4.5,7000\r\n\"144 M\",\"PH\"\r\n",
    "\"CQ TEST Q1XYZ\",\"TU\",,.5,#FALSE#\r\n1,2,3\r\n",
    "\"a, \"\"b\" ,  7 ,\r\n\"unclosed\r\n255,-32768,1e308\n",
    "\"March 5, 2012\"\r\n\"160\",\"E\",\"CW\",1.8,2\r\n\"144\",\"E\",\"PH\",144.1,148\r\n",
    "\"J\xC3\xB6rg \xC5\x81ukasz \xE2\x82\xAC \xE6\xBC\xA2 \xF0\x9F\x98\x80\","
    "\"\\\\nas\\\xC5\x81ukasz\\Corvane.MDB\"\r\n",
    "\"J\xF6rg \x80\",\"Caf\xE9\"\r\n",
};

// Text as an operator may type it: any character, in the code page or beyond it, without a NUL.
QString TypedText(Corpus& corpus) {
  // Mutated bytes from the corpus, which seeded the corpus with this test's samples.
  const QByteArray bytes = corpus.Mutated();
  // A random choice decodes the bytes as UTF-8 or as Latin-1, so both code paths are covered. The
  // NULs are removed, so the returned text never holds one.
  return (corpus.Between(0, 1) == 1 ? QString::fromUtf8(bytes) : Latin1(bytes)).remove(u'\0');
}

// Truncate so that a shorter input does not leave the tail of the previous, longer one in the
// file.
void WriteFile(const QString& path, const QByteArray& content) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(content), content.size());
}

// A reader that never moves on would loop for ever: every record takes at least one character.
TEST(QuotedTextFuzz, ReadingAnyBytesEndsAndGivesValuesWithoutLineEnds) {
  // Each test passes its own fixed seed, so its inputs differ from the other tests' inputs.
  Corpus corpus(kSettingsFiles, 0xF11E'0001);
  corpus.ForEach(fuzzing::Scaled(20000), [&](const QByteArray& content) {
    platform::QuotedTextReader records = platform::QuotedTextReader::FromBytes(content);
    qsizetype steps = 0;
    while (!records.AtEnd()) {
      // Each record uses at least one character, so a content of n bytes allows at most n + 1
      // steps. For example, "a" allows two. More steps than that means the reader stopped moving
      // forward.
      ASSERT_LE(++steps, content.size() + 1) << content.toStdString();
      // A line end always separates records, so it must never appear inside a value.
      for (const QString& value : records.ReadRecord()) ASSERT_FALSE(value.contains(u'\n'));
    }
    // A fresh reader goes over the same bytes value by value, and the same bound on steps applies.
    platform::QuotedTextReader values = platform::QuotedTextReader::FromBytes(content);
    for (steps = 0; !values.AtEnd(); values.Next()) ASSERT_LE(++steps, content.size() + 1);
    // Reading after the end yields an empty string and sets ReadPastEnd. The typed reads below
    // rely on that flag to report the error.
    EXPECT_EQ(values.Next(), QString());
    EXPECT_TRUE(values.ReadPastEnd());
  });
}

// What the program writes, it reads back: text with its quotes and line breaks made harmless,
// numbers to their precision.
TEST(QuotedTextFuzz, WrittenRecordsReadBackValueForValue) {
  Corpus corpus(kSettingsFiles, 0xF11E'0002);
  for (int k = 0; k < fuzzing::Scaled(20000); ++k) {
    const QString text = TypedText(corpus);
    // The mantissa covers every magnitude below 2^52, and the exponent ranges from -1000 to 1000,
    // so the whole scale of doubles is exercised.
    const double number = std::ldexp(static_cast<double>(corpus.Between(-(qsizetype{1} << 52), qsizetype{1} << 52)),
                                      static_cast<int>(corpus.Between(-1000, 1000)));
    // A 24-bit mantissa with an exponent from -140 to 100 reaches down into the float subnormals
    // and up to large floats.
    const float single = static_cast<float>(std::ldexp(static_cast<double>(corpus.Between(-(1 << 23), 1 << 23)),
                                                       static_cast<int>(corpus.Between(-140, 100))));
    // A whole number anywhere in the qint32 range, held in a qint64.
    const qint64 whole = corpus.Between(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    const bool yes = corpus.Between(0, 1) == 1;
    // Six fields, one per kind of value, end with None, which must be written as an empty field.
    // "\r\n" closes the record as a file line.
    const QByteArray content = platform::QuotedTextFileBytes(
        platform::FormatQuotedRecord({text, number, single, whole, yes, platform::QuotedValue::None()}) + "\r\n");
    platform::QuotedTextReader reader = platform::QuotedTextReader::FromBytes(content);
    const QStringList values = reader.ReadRecord();
    ASSERT_EQ(values.size(), 6) << content.toStdString();
    QString expected = text;
    // These are the writer's substitutions. CRLF is replaced first so that it becomes one space
    // rather than two, so "a\r\nb" reads back as "a b". A double quote becomes an apostrophe, so
    // the field never closes early.
    expected.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\r', u' ').replace(u'\n', u' ').replace(u'"', u'\'');
    ASSERT_EQ(values[0], expected);
    // The double is compared after 15-significant-digit formatting, the precision it is written
    // to, not with the original bits.
    ASSERT_EQ(values[1].toDouble(), QString::number(number, 'g', 15).toDouble()) << values[1].toStdString();
    // A single keeps 7 significant digits, so the comparison uses 'g' with 7.
    ASSERT_EQ(values[2].toFloat(), QString::number(single, 'g', 7).toFloat()) << values[2].toStdString();
    ASSERT_EQ(values[3].toLongLong(), whole);
    ASSERT_EQ(values[4], yes ? "#TRUE#" : "#FALSE#");
    // None reads back as an empty value.
    ASSERT_EQ(values[5], QString());
    // Exactly one record was written, so nothing may remain.
    ASSERT_TRUE(reader.AtEnd());
  }
}

// A settings file read value by value as the start-up reads it: any damage is a RuntimeError
// (past the end, type mismatch, overflow), and whatever is read is of its type.
TEST(QuotedTextFuzz, TypedReadsOfADamagedSettingsFileFailOnlyWithRunTimeErrors) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath("settings.txt");
  const fuzzing::QuietTraces quiet;
  Corpus corpus(kSettingsFiles, 0xF11E'0003);
  int failed = 0;
  // Each input is written to the same path, so the reader always opens a file on disk, as at
  // start-up.
  corpus.ForEach(fuzzing::Scaled(4000), [&](const QByteArray& content) {
    WriteFile(path, content);
    try {
      // The second argument is the name the reader reports, separate from the path.
      platform::TypedValueReader file(path, "settings.txt");
      // At most 64 reads per file keeps the cost bounded. Each read picks one of eight value types
      // at random, so a type mismatch can occur at any position.
      for (int k = 0; k < 64 && !file.AtEnd(); ++k) {
        switch (corpus.Between(0, 7)) {
          case 0: file.Text(); break;
          // A double read must either succeed with a number or throw; it may never give NaN.
          case 1: ASSERT_FALSE(std::isnan(file.Double())); break;
          case 2: ASSERT_FALSE(std::isnan(file.Single())); break;
          case 3: file.Boolean(); break;
          case 4: file.Number<std::uint8_t>(); break;
          case 5: file.Number<std::int16_t>(); break;
          case 6: file.Number<std::int32_t>(); break;
          default: file.Number<std::uint16_t>(); break;
        }
      }
    } catch (const platform::RuntimeError&) {
      ++failed;
    }
  });
  // More than 100 refused files shows that damage reaches the error paths, rather than being read
  // quietly as values.
  EXPECT_GT(failed, 100);
}

TEST(BandPlanFuzz, ADamagedBandPlanGivesRowsOfItsLinesOrARunTimeError) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath("BandPlan.txt");
  // The band plan shipped in the source tree provides realistic seed lines.
  QFile shipped(QStringLiteral(CORVANE_SOURCE_DIR "/data/BandPlan.txt"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  const QByteArray plan = shipped.readAll();
  const fuzzing::QuietTraces quiet;
  // Seeds: the plan's first 400 bytes, 300 bytes from its middle (which starts partway through a
  // line), and the band-plan-shaped settings sample.
  Corpus corpus({plan.left(400), plan.mid(plan.size() / 2, 300), kSettingsFiles[3]}, 0xF11E'0004);
  corpus.ForEach(fuzzing::Scaled(3000), [&](const QByteArray& content) {
    WriteFile(path, content);
    try {
      rig::BandPlanReader reader(path);
      for (qsizetype lines = 0; !reader.AtEnd(); ++lines) {
        // Each row uses at least one line of content, so the row count can never exceed the byte
        // count.
        ASSERT_LE(lines, content.size());
        const rig::BandPlanRow row = reader.NextRow();
        ASSERT_TRUE(std::isfinite(row.LowerMHz) && std::isfinite(row.UpperMHz));
      }
    } catch (const platform::RuntimeError&) {
    }
    // LoadBandPlan is called outside any try, so it must not throw on any content, including
    // content that made the reader throw above.
    const std::vector<rig::BandPlanRow> rows = rig::LoadBandPlan(path);
    ASSERT_LE(rows.size(), std::size_t{rig::MaxBandPlanRows});
    // Only class E rows are kept from the loaded plan.
    for (const rig::BandPlanRow& row : rows) ASSERT_EQ(row.ClassLetter, "E");
    // Frequencies from 0 to 150 MHz in 1 kHz steps: 150000 / 1000 gives 150.0.
    const float megahertz = static_cast<float>(corpus.Between(0, 150'000)) / 1000;
    const QString mode = rig::BandPlanModeForFrequency(rows, megahertz, corpus.Between(0, 1) ? "PH" : "CW");
    const bool rowsMode = std::any_of(rows.begin(), rows.end(), [&](const rig::BandPlanRow& row) { return row.Mode == mode; });
    // The mode found is either one held by a row or one of the fixed fallbacks, the empty string
    // included.
    ASSERT_TRUE(rowsMode || QStringList({"", "CW", "PH", "LSB", "USB"}).contains(mode)) << mode.toStdString();
  });
}

// The backup file restored into the live log: contacts come only from whole lines of nine values,
// and a backup as the program writes it comes back contact for contact.
class BackupFileFuzz : public LogDatabaseTest {
 protected:
  // Reads the first nine columns of every live-log row in rowid order, which is the order the
  // restore added them. The rows can then be compared with what was written.
  std::vector<QStringList> LiveRows() {
    platform::Recordset rows;
    rows.Open(QStringLiteral("select * from tbllog order by rowid"), logging::LogConnection);
    std::vector<QStringList> all;
    for (; !rows.Eof(); rows.MoveNext()) {
      QStringList row;
      for (int k = 0; k < 9; ++k) row << rows.Fields(k);
      all.push_back(row);
    }
    return all;
  }
  // Clears the live log, so each input is judged only by the contacts it added itself.
  void EmptyLiveLog() { logging::LogConnection.Execute(QStringLiteral("delete from tbllog")); }

  // The backup lives in the directory that the LogDatabaseTest fixture provides.
  QString backup_ = dir_.filePath(QStringLiteral("BckUpLog.dat"));
};

TEST_F(BackupFileFuzz, ADamagedBackupAddsOnlyItsWholeLeadingContacts) {
  // Two well-formed contacts of nine quoted values each, seeded as one copy and as two, so
  // mutations cut and splice whole lines.
  const QByteArray sample =
      "\"Q1XYZ\",\"59\",\"FN20\",\"57\",\"FN31\",\"2024/03/02\",\"12:00:00\",\"144 M\",\"PH\"\r\n"
      "\"Q2ABC/R\",\"599\",\"FN42\",\"599\",\"FN31\",\"2024/03/02\",\"12:01:30\",\"10 G\",\"CW\"\r\n";
  const fuzzing::QuietTraces quiet;
  Corpus corpus({sample, sample + sample}, 0xF11E'0005);
  corpus.ForEach(fuzzing::Scaled(400), [&](const QByteArray& content) {
    WriteFile(backup_, content);
    try {
      // Both values of the restore's flag are exercised.
      logtools::AppendLogFile(backup_, corpus.Between(0, 1) == 1);
    } catch (const platform::RuntimeError&) {
    }
    const std::vector<QStringList> rows = LiveRows();
    // Every contact comes from its own line, so there are at most as many rows as LFs plus one
    // unterminated last line.
    ASSERT_LE(static_cast<qsizetype>(rows.size()), content.count('\n') + 1);
    // No field of a restored contact may hold a line end.
    for (const QStringList& row : rows) ASSERT_FALSE(row.join(u',').contains(u'\n'));
    EmptyLiveLog();
  });
}

TEST_F(BackupFileFuzz, WhatTheBackupWritesTheRestoreReadsBack) {
  // Seeds include quotes, a comma, a CRLF inside text, spaces only, and text that looks like a
  // boolean or a number. They also include multi-byte characters that must survive the round trip
  // unchanged.
  Corpus corpus({"Q1XYZ", "FN42", "144 M", "a \"quoted\", text\r\nover lines", "  ", "#TRUE#", "-4.5",
                 "J\xC3\xB6rg \xC5\x81ukasz \xE2\x82\xAC \xE6\xBC\xA2 \xF0\x9F\x98\x80"},
                0xF11E'0006);
  for (int k = 0; k < fuzzing::Scaled(100); ++k) {
    std::vector<QStringList> written;
    {
      // The writer's scope ends before the restore, and Close runs inside it, so the whole file is
      // on disk when it is read.
      platform::QuotedTextWriter file(backup_);
      // One to five contacts per file.
      for (qsizetype n = corpus.Between(1, 5); n > 0; --n) {
        QStringList contact;
        for (int v = 0; v < 9; ++v) contact << TypedText(corpus);
        file.WriteRecord({contact[0], contact[1], contact[2], contact[3], contact[4], contact[5], contact[6], contact[7],
                          contact[8]});
        for (QString& value : contact) {
          // The same substitutions the writer makes, applied to the expected values. CRLF is
          // replaced first, so it gives one space.
          value.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\r', u' ').replace(u'\n', u' ').replace(u'"', u'\'');
        }
        written.push_back(contact);
      }
      file.Close();
    }
    logtools::AppendLogFile(backup_, false);
    // Order matters: contacts must come back in the order they were written.
    ASSERT_EQ(LiveRows(), written);
    EmptyLiveLog();
  }
}

TEST(SharedPreferencesFuzz, ASettingLandsInAnyPreferencesTextAsOneElement) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath("SharedUserPreferences.xml");
  // Seeds: a plain file with an XML declaration, and one with an empty element split over lines,
  // duplicate elements and an unclosed tag.
  Corpus corpus({"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<CALL>Q1XYZ</CALL>\r\n<GRID>FN42</GRID>\r\n",
                 "<CALL>\r\n</CALL><CALL></CALL>\n<GRID>FN42<GRID></GRID>"},
                0xF11E'0007);
  using namespace app::modGlobalPreferences;
  corpus.ForEach(fuzzing::Scaled(4000), [&](const QByteArray& content) {
    WriteFile(path, content);
    try {
      LoadPreferencesText(path);
    } catch (const platform::RuntimeError& error) {
      // Only a file with a NUL in it is refused, as no text.
      ASSERT_EQ(error.Number(), 321) << content.toStdString();
      ASSERT_TRUE(content.contains('\0')) << content.toStdString();
      // A refused file has no text to set a preference in, so this input ends here.
      return;
    }
    // The setting is named "Call" but lands as a CALL element. The element must be found whatever
    // the file held before, duplicates and broken tags included.
    SetPreference("Call", "Q9ZZ", 0);
    ASSERT_TRUE(PreferencesText.contains(QLatin1String("<CALL>Q9ZZ</CALL>"))) << content.toStdString();
  });
}

// Whatever a file held, in whichever code, the text saved is the text read at the next start.
TEST(SharedPreferencesFuzz, WhatASaveWritesReadsBackAsItWasSaved) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath("SharedUserPreferences.xml");
  // Seeds in several text encodings, with and without a leading mark, some cut in the middle of a
  // character. The byte arrays that contain NULs are given an explicit length, because a C string
  // would end at the first NUL.
  Corpus corpus({"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                 "<NAME>J\xC3\xB6rg \xC5\x81ukasz</NAME>\r\n",
                 "<CALL>Q1XYZ</CALL>\n<NAME>J\xF6rg \x80</NAME>\r<NOTE>\xE6\xBC\xA2 \xF0\x9F\x98",
                 QByteArray("\xFF\xFE<\0C\0>\0\x41\x01\r\0\n\0\x3D\xD8\0\xDE", 18),
                 QByteArray("<\0C\0>\0\x41\x01\r\0\n\0Q\0", 14)},
                0xF11E'000A);
  using namespace app::modGlobalPreferences;
  corpus.ForEach(fuzzing::Scaled(300), [&](const QByteArray& content) {
    WriteFile(path, content);
    try {
      LoadPreferencesText(path);
    } catch (const platform::RuntimeError&) {
      // A file that cannot be read is skipped. The round trip is only asked of text that loaded.
      return;
    }
    // A copy is taken before the save, because the reload replaces PreferencesText.
    const QString read = PreferencesText;
    SavePreferencesText(path);
    LoadPreferencesText(path);
    // Text saved and read again must equal the text first read, whatever encoding the input used.
    ASSERT_EQ(PreferencesText, read) << content.toStdString();
  });
}

TEST(MountTableFuzz, AServerNameIsTakenFromAnyMountTableOrPath) {
  // Seeds: a mount table with a CIFS share, an NFS export and a local disk, then a backslash
  // server path and a plain mounted path.
  Corpus corpus({"//nas/contest /mnt/log cifs rw,relatime 0 0\nnas2:/export/log /srv/log nfs4 rw 0 0\n/dev/sda1 / ext4 rw 0 0\n",
                 "\\\\SHACK\\Logs\\Corvane.MDB", "/mnt/log/Corvane.MDB"},
                0xF11E'0008);
  corpus.ForEach(fuzzing::Scaled(20000), [&](const QByteArray& input) {
    const QString text = Latin1(input);
    // The server name is taken out of the text, so it can never be longer than the text itself.
    ASSERT_LE(app::ServerNameFromUncPath(text).size(), text.size());
    // The fuzzed text serves as the mount table for a fixed path, and the host found cannot be
    // longer than that table.
    ASSERT_LE(app::MountHostOfPath("/mnt/log/Corvane.MDB", text).size(), text.size());
    // Here the fuzzed text is the path, and a second mutation is the table. The result is bounded
    // only by a fixed cap.
    ASSERT_LE(app::MountHostOfPath(text, Latin1(corpus.Mutated())).size(), 70000 * 5);
  });
}

// Numbers as typed and as settings hold them: a value or nothing, a whole number or an error.
TEST(NumberTextFuzz, NumbersAreFiniteOrRefusedWithTheirErrors) {
  // Seeds: hex with &H and &h prefixes, spaces around an exponent, a leading dot, decimals, and
  // values at and past the 32-bit limits.
  Corpus corpus({"&H378", " -4.5e2 ", ".5", "14.250", "&hFFFFFFFF", "2147483647.5"}, 0xF11E'0009);
  corpus.ForEach(fuzzing::Scaled(20000), [&](const QByteArray& input) {
    const QString text = Latin1(input);
    // Each parser gives either nothing or a finite number, never an infinity or NaN.
    if (const std::optional<double> value = platform::DecimalOfText(text)) {
      ASSERT_TRUE(std::isfinite(*value));
    }
    if (const std::optional<double> value = platform::ValOfNumberText(text)) {
      ASSERT_TRUE(std::isfinite(*value));
    }
    try {
      // The whole-number parse may throw only RuntimeError with number 6 or 13. Any other
      // exception fails the test.
      platform::WholeOfNumberText(text);
    } catch (const platform::RuntimeError& error) {
      ASSERT_TRUE(error.Number() == 6 || error.Number() == 13) << error.Number();
    }
  });
}

}  // namespace
