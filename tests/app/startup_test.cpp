#include "app/form1.h"
#include "app/frmsplash.h"
#include "app/frmstationid.h"
#include "app/frmvarneklogo.h"
#include "app/globalpreferences.h"
#include "app/globals.h"
#include "logging/logstore.h"
#include "logging/preferences.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/paths.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "damagedfiles.h"
#include "fakehome.h"
#include "keptcurrentfolder.h"
#include "operatorscript.h"
#include "testbound.h"

namespace {

using namespace app;
using platform::Instance;
using platform::IsLoaded;

// A desktop user's home with ~/Documents, and the program started in a program folder of its own.
class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(programFolder.isValid());
    platform::ChDir(programFolder.path());
    home.MakeFolder("Documents");
    // The program folder as installed: the empty log beside the program.
    platform::CreateLogDatabase(programFolder.filePath("Corvane.MDB"));
    // The PC's clock agrees with the offset of a first start: no offer to change it.
    platform::Clock::SetFake(QDateTime(QDate(2024, 1, 20), QTime(14, 0)), 0);
  }
  void TearDown() override {
    logging::LogConnection.Close();
  }

  QString Documents(const QString& relative) const { return home.Path() + "/Documents/Varnek Software/" + relative; }

  // The program started again in the same folders.
  static void Restart() {
    platform::UnloadAll();
    platform::ResetModuleValues();
    logging::LogConnection.Close();
  }

  // Everything under the home, folders and files.
  QStringList HomeTree() const {
    QStringList tree;
    QDirIterator it(home.Path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) tree << it.next();
    tree.sort();
    return tree;
  }

  // Starts the program as main does, as an operator takes it: whenLogoShown runs while the logo
  // window is up, then the logo is clicked away; whenSetUpShown runs while the station set-up
  // dialog is up, then Done takes the station and the installed log. A message box takes its
  // default button: OK, and Yes to "Open existing log?".
  void Start(const std::function<void()>& whenLogoShown = {}, const std::function<void()>& whenSetUpShown = {}) {
    OperatorScript operatorScript;
    operatorScript.When(
        "logo", [] { return IsLoaded<frmVarnekLogo>() && Instance<frmVarnekLogo>().Visible(); },
        [&] {
          if (whenLogoShown) whenLogoShown();
          QTest::mouseClick(Instance<frmVarnekLogo>().Image1.Widget(), Qt::LeftButton);
        });
    operatorScript.When(
        "station set-up", [] { return IsLoaded<frmStationID>() && Instance<frmStationID>().Visible(); },
        [&] {
          if (whenSetUpShown) whenSetUpShown();
          QTest::mouseClick(Instance<frmStationID>().Command1.Widget(), Qt::LeftButton);
        });
    Instance<frmSplash>();
    platform::DoEvents();
    EXPECT_TRUE(operatorScript.Done());
  }

  // The one question of every start.
  void ExpectOpenExistingLogAsked(std::size_t index) const {
    ASSERT_GT(dialogs.MessageBoxes().size(), index);
    EXPECT_EQ(dialogs.MessageBoxes()[index].title, "Open existing log?");
  }

  FakeHome home;
  QTemporaryDir programFolder;
  KeptCurrentFolder currentFolder;
  platform::ScriptedDialogs dialogs;
};

TEST_F(StartUp, LogoFirstThenFoldersAndSharedPreferencesThenBackupThenTheMainWindow) {
  const QString programDir = QDir(programFolder.path()).canonicalPath();
  Start([&] {
    EXPECT_EQ(ProgramDir, programDir);
    EXPECT_EQ(ProgramDrive, "/");
    EXPECT_EQ(DataFolder, "");
    EXPECT_EQ(modGlobalPreferences::PreferencesPath, "");
    EXPECT_FALSE(QFileInfo::exists(Documents("Corvane")));
    EXPECT_FALSE(Instance<frmSplash>().Visible());
    EXPECT_FALSE(IsLoaded<Form1>());
  }, [&] {
    // The main window's load asks for the station once the folders and the shared file are found.
    EXPECT_EQ(platform::NativePath(DataFolder), Documents("Corvane"));
    EXPECT_EQ(platform::NativePath(SharedFolder), Documents("Shared"));
    EXPECT_TRUE(QFileInfo(Documents("Corvane/BACKUP")).isDir());
    EXPECT_FALSE(QFileInfo::exists(home.Path() + "/My Documents"));
    EXPECT_EQ(modGlobalPreferences::PreferencesPath, SharedFolder + "\\SharedUserPreferences.xml");
    EXPECT_EQ(modGlobalPreferences::PreferencesText, modGlobalPreferences::DeclarationLine);
    EXPECT_FALSE(QFileInfo::exists(Documents("Shared/SharedUserPreferences.xml"))) << "written at the first save only";
    EXPECT_EQ(Instance<frmStationID>().Text8.Text(), ProgramDir + "/Corvane.MDB") << "the installed log is offered";
    EXPECT_FALSE(Instance<Form1>().Visible());
  });
  EXPECT_TRUE(QFileInfo::exists(Documents("Shared/SharedUserPreferences.xml"))) << "Done saved the station";

  ASSERT_TRUE(IsLoaded<Form1>());
  EXPECT_TRUE(Instance<Form1>().Visible());
  EXPECT_EQ(ProgramDir, programDir);
  EXPECT_EQ(platform::CurDir(), programDir);
  EXPECT_FALSE(IsLoaded<frmSplash>());
  EXPECT_FALSE(IsLoaded<frmVarnekLogo>());
  EXPECT_EQ(dialogs.MessageBoxes().size(), 1u);
  ExpectOpenExistingLogAsked(0);
}

TEST_F(StartUp, SecondStartCreatesNothingShowsNothingAndReadsTheSharedPreferences) {
  Start({}, [] { QTest::keyClicks(Instance<frmStationID>().Text1.Widget(), "w1aw"); });
  const QByteArray shared = modGlobalPreferences::DeclarationLine.toLatin1() + "\r\n<OWN_CALL>W1AW</OWN_CALL>\r\n";
  QFile file(Documents("Shared/SharedUserPreferences.xml"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(shared);
  file.close();
  const QStringList afterFirst = HomeTree();
  platform::UnloadAll();
  platform::ResetModuleValues();

  Start({}, [&] {
    EXPECT_EQ(modGlobalPreferences::PreferencesText, QString::fromLatin1(shared.chopped(2)));
    EXPECT_EQ(Instance<frmStationID>().Text1.Text(), "W1AW") << "the station as the first start saved it";
  });
  EXPECT_EQ(HomeTree(), afterFirst);
  EXPECT_TRUE(IsLoaded<Form1>());
  EXPECT_EQ(dialogs.MessageBoxes().size(), 2u) << "only the question of each start";
}

// A file too large to be a preferences file, or one that is no text the program can read (UTF-16
// whose byte order its bytes do not show, zeros, UTF-32): the start names it once and never writes
// into it, not even when the set-up records the station.
TEST_F(StartUp, AnUnreadableSharedPreferencesFileIsReportedOnceAndNeverWrittenOver) {
  home.MakeFolder("Documents/Varnek Software/Shared");
  const QString path = Documents("Shared/SharedUserPreferences.xml");
  QByteArray tooLarge(platform::MaxTextFileBytes + 1, ' ');
  const QString text = modGlobalPreferences::DeclarationLine + "\r\n<OWN_CALL>W1AW</OWN_CALL>\r\n";
  const struct {
    const char* what;
    QByteArray file;
    const char* reason;
  } cases[] = {
      {"too large", tooLarge, "larger than 4 MiB"},
      {"UTF-16 without a mark, mostly beyond ASCII",
       QStringEncoder(QStringEncoder::Utf16LE)(
           QStringLiteral("<\u540D>\u6F22\u5B57\u6F22\u5B57\u6F22\u5B57\u6F22\u5B57</\u540D>\r\n")),
       "Invalid file format"},
      {"zeros", QByteArray(4096, '\0'), "Invalid file format"},
      {"UTF-32 without a mark", QStringEncoder(QStringEncoder::Utf32BE)(text), "Invalid file format"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(c.file), c.file.size());
    file.close();

    const std::size_t shown = dialogs.MessageBoxes().size();
    Start();
    ASSERT_EQ(dialogs.MessageBoxes().size(), shown + 2) << "the read is reported, the set-up's record is not";
    EXPECT_EQ(dialogs.MessageBoxes()[shown].title, "File, Network or Install Error.");
    const QString report = dialogs.MessageBoxes()[shown].prompt;
    EXPECT_TRUE(report.contains(c.reason)) << report.toStdString();
    EXPECT_TRUE(report.endsWith("  " + path)) << report.toStdString();
    ExpectOpenExistingLogAsked(shown + 1);
    ASSERT_TRUE(IsLoaded<Form1>()) << "the program starts all the same";
    EXPECT_TRUE(Instance<Form1>().Visible());

    modGlobalPreferences::SetPreference("OWN_CALL", "W1AW", 1);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == c.file) << "left byte for byte";
  }
}

// A shared preferences file that was read, or missing, but cannot be written when the set-up
// records the station (its folder gone meanwhile) is named with what failed.
TEST_F(StartUp, ASharedPreferencesFileTheSetUpCannotWriteIsNamed) {
  Start({}, [&] { ASSERT_TRUE(QDir(Documents("Shared")).removeRecursively()); });
  ASSERT_EQ(dialogs.MessageBoxes().size(), 2u);
  EXPECT_EQ(dialogs.MessageBoxes()[0].title, "File, Network or Install Error.");
  EXPECT_EQ(dialogs.MessageBoxes()[0].prompt, "Path not found  " + Documents("Shared/SharedUserPreferences.xml"));
  ExpectOpenExistingLogAsked(1);
  EXPECT_TRUE(logging::LogConnection.IsOpen()) << "the log is open all the same";
}

// The station preferences file beside the program as the program writes it, and its text.
class StationPreferences : public StartUp {
 protected:
  QString Path() const { return programFolder.filePath("corvaneprf.txt"); }
  QString Text(const logging::PreferenceValues& values) const {
    logging::WritePreferencesFile(Path(), values);
    return QString::fromUtf8(FileContents(Path()));
  }
  void Write(const QByteArray& bytes) const {
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
};

// A preferences file that is no text the program reads: zeros a crash left, UTF-32 an editor saved,
// a NUL in a file otherwise whole, UTF-16 whose byte order its bytes do not show. The start names
// it as the shared file's refusal does and goes on as a first start: the set-up comes with the file
// still as it was found, the log opens, and Done saves the station in a whole file.
TEST_F(StationPreferences, AFileThatIsNoTextIsNamedAndTheStartGoesOnAsAFirstStart) {
  logging::PreferenceValues station;
  station.OwnCall = "W1AW";
  station.PanelView = "View Bands";
  const QString text = Text(station);
  logging::PreferenceValues beyondAscii = station;
  beyondAscii.OwnCall = QString(400, QChar(0x6F22));
  QString withNul = text;
  withNul.insert(withNul.indexOf("W1AW") + 2, QChar(u'\0'));
  const struct {
    const char* what;
    QByteArray file;
  } cases[] = {
      {"zeros", QByteArray(4096, '\0')},
      {"UTF-32 with its mark", QStringEncoder(QStringEncoder::Utf32LE, QStringEncoder::Flag::WriteBom)(text)},
      {"UTF-32 without a mark", QStringEncoder(QStringEncoder::Utf32BE)(text)},
      {"one NUL in a whole file", withNul.toUtf8()},
      {"UTF-16 without a mark, mostly beyond ASCII", QStringEncoder(QStringEncoder::Utf16LE)(Text(beyondAscii))},
  };
  const QString refusal = "Invalid file format (not text in UTF-8, UTF-16 or the Windows code page)  " +
                          QDir(programFolder.path()).canonicalPath() + "/corvaneprf.txt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    Write(c.file);
    const std::size_t shown = dialogs.MessageBoxes().size();
    Start({}, [&] {
      ASSERT_EQ(dialogs.MessageBoxes().size(), shown + 1);
      EXPECT_EQ(dialogs.MessageBoxes()[shown].prompt, refusal);
      EXPECT_EQ(dialogs.MessageBoxes()[shown].title, "File, Network or Install Error.");
      EXPECT_EQ(FileContents(Path()), c.file) << "the file named is left as it was found";
      EXPECT_EQ(Instance<frmStationID>().Text1.Text(), "");
      QTest::keyClicks(Instance<frmStationID>().Text1.Widget(), "k1abc");
    });
    ExpectOpenExistingLogAsked(shown + 1);
    EXPECT_EQ(dialogs.MessageBoxes().size(), shown + 2);
    ASSERT_TRUE(IsLoaded<Form1>());
    EXPECT_TRUE(Instance<Form1>().Visible());
    EXPECT_EQ(Instance<Form1>().Command2.Caption(), "View Grids");
    EXPECT_TRUE(logging::LogConnection.IsOpen());
    EXPECT_EQ(logging::ReadPreferencesFile(Path()).OwnCall, "K1ABC");
  }
}

// UTF-16 holds a NUL byte in every ASCII character: a file in it, with its mark or where its bytes
// show the order, is text and read, as is UTF-8 behind its mark.
TEST_F(StationPreferences, AFileInUtf16OrUtf8IsRead) {
  logging::PreferenceValues station;
  station.OwnCall = "W1AW";
  const QString text = Text(station);
  using Encoder = QStringEncoder;
  const struct {
    const char* what;
    QByteArray file;
  } cases[] = {
      {"UTF-16 LE with its mark", Encoder(Encoder::Utf16LE, Encoder::Flag::WriteBom)(text)},
      {"UTF-16 BE with its mark", Encoder(Encoder::Utf16BE, Encoder::Flag::WriteBom)(text)},
      {"UTF-16 LE without a mark", Encoder(Encoder::Utf16LE)(text)},
      {"UTF-16 BE without a mark", Encoder(Encoder::Utf16BE)(text)},
      {"UTF-8 with its mark", Encoder(Encoder::Utf8, Encoder::Flag::WriteBom)(text)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    Write(c.file);
    const std::size_t shown = dialogs.MessageBoxes().size();
    Start({}, [] { EXPECT_EQ(Instance<frmStationID>().Text1.Text(), "W1AW"); });
    EXPECT_EQ(dialogs.MessageBoxes().size(), shown + 1);
    ExpectOpenExistingLogAsked(shown);
  }
}

// The logo window on its own, as the start-up shows it.
using LogoWindow = StartUp;

TEST_F(LogoWindow, CentredAboveTheMiddleShowsTheBadgeAfterAMomentAndClosesByItself) {
  frmVarnekLogo& logo = Instance<frmVarnekLogo>();
  EXPECT_EQ(logo.Left(), (platform::Screen::Width() - logo.Width()) / 2);
  EXPECT_EQ(logo.Top(), (platform::Screen::Height() - logo.Height()) / 2 - 170);
  EXPECT_EQ(logo.BorderStyle(), platform::BorderNone);
  EXPECT_TRUE(QFileInfo(Documents("Shared")).isDir()) << "the maker's folders are made to look for a picture";
  EXPECT_EQ(logo.Timer1.Interval(), 1900);
  EXPECT_EQ(logo.Timer2.Interval(), 1100);
  EXPECT_TRUE(logo.Timer2.Enabled());
  EXPECT_FALSE(logo.Image2.Visible());

  bool badgeShown = false;
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !IsLoaded<frmVarnekLogo>() || logo.Image2.Visible(); }, peertesting::kBoundMs));
    badgeShown = IsLoaded<frmVarnekLogo>() && logo.Image2.Visible();
  });
  logo.Show(platform::Modal);
  EXPECT_TRUE(badgeShown) << "the badge comes before the window closes";
  EXPECT_FALSE(IsLoaded<frmVarnekLogo>());
}

TEST_F(LogoWindow, TheMakersPictureReplacesTheLogoStaysLongerAndNeverShowsTheBadge) {
  home.MakeFolder("Documents/Varnek Software/Shared");
  QImage picture(200, 100, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  ASSERT_TRUE(picture.save(Documents("Shared/splash.jpg"), "JPG"));

  frmVarnekLogo& logo = Instance<frmVarnekLogo>();
  EXPECT_EQ(logo.Image1.Picture().size(), QSize(200, 100));
  EXPECT_EQ(logo.Timer1.Interval(), 2700);
  EXPECT_TRUE(logo.Timer1.Enabled());
  EXPECT_FALSE(logo.Timer2.Enabled());

  bool badgeShown = false;
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !IsLoaded<frmVarnekLogo>() || logo.Image2.Visible(); }, peertesting::kBoundMs));
    badgeShown = IsLoaded<frmVarnekLogo>();
  });
  logo.Show(platform::Modal);
  EXPECT_FALSE(badgeShown);
  EXPECT_FALSE(IsLoaded<frmVarnekLogo>()) << "closed by itself";
}

TEST_F(LogoWindow, APictureThatCannotBeReadLeavesTheBuiltInLogo) {
  home.MakeFolder("Documents/Varnek Software/Shared");
  QFile file(Documents("Shared/splash.jpg"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a picture");
  file.close();

  frmVarnekLogo& logo = Instance<frmVarnekLogo>();
  EXPECT_FALSE(logo.Image1.Picture().isNull());
  EXPECT_EQ(logo.Timer1.Interval(), 1900);
  EXPECT_TRUE(logo.Timer2.Enabled());
}

}  // namespace
