/*
 * Tests the platform path layer, which maps paths as the program writes them onto native paths:
 * drive letters, backslashes, shares and any letter case. It also tests the current folder,
 * existence checks, folder creation, capped reading of regular files, copying and environment
 * lookup. PathsTest builds a scratch tree in a canonical temporary folder and points share lookup
 * at a fake mount table in which //PC/Share is mounted on "share mount". It makes the tree
 * current, and TearDown puts back the old folder and /proc/mounts so each test starts alike.
 * EnvironmentTest keeps each variable's first value and restores it after the test.
 */
#include "platform/paths.h"

#include "platform/environment.h"
#include "platform/mciwave.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "damagedfiles.h"
#include "sharedfolder.h"

using namespace platform;

namespace {

// A fatal assertion here returns only from this helper, so a failed open logs a failure while the
// calling SetUp goes on; the default content "x" is what later reads expect back.
void Touch(const QString& path, const QByteArray& content = "x") {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(content);
}

// Any open failure yields an empty array, so a missing file compares equal to an empty one.
QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A scratch folder made current for the test: cw.txt, Data/, both cases of one name, and a
// folder standing in for a mounted share.
class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // Expected paths are built from root_, so it is canonical to match what NativePath returns
    // even when the temporary folder's own path runs through a link.
    root_ = QDir(dir_.path()).canonicalPath();
    Touch(root_ + "/cw.txt");
    QDir(root_).mkdir("Data");
    Touch(root_ + "/Data/BandPlan.txt");
    // Two names differing only in case: an exact-case match must win over a case-insensitive one,
    // as the both.txt and BOTH.txt cases check.
    Touch(root_ + "/both.txt", "lower");
    Touch(root_ + "/BOTH.txt", "upper");
    QDir(root_).mkpath("share mount/Logs");
    Touch(root_ + "/share mount/Logs/Corvane.mdb");
    QString mountPoint = root_ + "/share mount";
    // Mount points escape spaces as \040, as /proc/mounts does; only the second line leads into
    // the scratch tree, and the others are a CIFS mount elsewhere and a non-CIFS one.
    Touch(root_ + "/mounts",
          "//otherpc/logs /mnt/other cifs rw 0 0\n"
          "//PC/Share " + mountPoint.replace(" ", "\\040").toUtf8() + " cifs rw,relatime 0 0\n"
          "/dev/sda1 / ext4 rw 0 0\n");
    SetMountTableForTesting(root_ + "/mounts");
    previous_ = QDir::currentPath();
    ChDir(root_);
  }
  void TearDown() override {
    QDir::setCurrent(previous_);
    SetMountTableForTesting("/proc/mounts");
  }

  QTemporaryDir dir_;
  QString root_;
  QString previous_;
};

}  // namespace

// Each case traces one rule: "\\pc\SHARE\logs\corvane.MDB" matches the mounted share in any case
// and then takes the on-disk case Logs/Corvane.mdb, an unmounted share stays //server/...,
// "c:CW.TXT" is drive-relative and so current-folder relative, a missing last part keeps its typed
// case under an existing folder's disk case, ".." collapses, a trailing slash drops and empty
// stays empty.
TEST_F(PathsTest, ProgramPathsBecomeNativePaths) {
  const struct {
    QString written;
    QString expected;
  } cases[] = {
      {"c:\\Pegasus\\PEGASUS.OUT", "/Pegasus/PEGASUS.OUT"},
      {"C:", "/"},
      {"\\\\server\\logs\\Corvane.mdb", "//server/logs/Corvane.mdb"},
      {"\\\\pc\\SHARE\\logs\\corvane.MDB", root_ + "/share mount/Logs/Corvane.mdb"},
      {"\\\\PC\\Share", root_ + "/share mount"},
      {"CW.txt", root_ + "/cw.txt"},
      {"c:CW.TXT", root_ + "/cw.txt"},
      {root_ + "\\CW.txt", root_ + "/cw.txt"},
      {"data\\bandplan.TXT", root_ + "/Data/BandPlan.txt"},
      {"data\\new.txt", root_ + "/Data/new.txt"},
      {"DATA\\NewFolder\\new.txt", root_ + "/Data/NewFolder/new.txt"},
      {"Data\\..\\Cw.txt", root_ + "/cw.txt"},
      {"both.txt", root_ + "/both.txt"},
      {"BOTH.txt", root_ + "/BOTH.txt"},
      {root_ + "/Data/", root_ + "/Data"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NativePath(c.written), c.expected) << c.written.toStdString();
}

// Drive changes to "C" or "/" are accepted and leave the current folder alone, so the following
// relative ChDir still starts from root_.
TEST_F(PathsTest, CurrentFolderFollowsChDirAndIgnoresDrives) {
  ChDrive("C");
  ChDrive("/");
  ChDir("DATA");
  EXPECT_EQ(CurDir(), root_ + "/Data");
  EXPECT_EQ(NativePath("bandplan.txt"), root_ + "/Data/BandPlan.txt");
  ChDir("..");
  EXPECT_EQ(CurDir(), root_);

  // A missing folder raises 76 "Path not found"; a file given as a folder and a drive "1" also
  // throw.
  try {
    ChDir("missing");
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.Number(), 76);
    EXPECT_EQ(e.Description(), "Path not found");
  }
  EXPECT_THROW(ChDir("cw.txt"), RuntimeError);
  EXPECT_THROW(ChDrive("1"), RuntimeError);
}

// The checks are kind-specific: FileExists is false for a folder and DirExists false for a file,
// whatever the letter case.
TEST_F(PathsTest, ExistenceIgnoresLetterCase) {
  EXPECT_TRUE(FileExists("CW.TXT"));
  EXPECT_FALSE(FileExists("data"));
  EXPECT_TRUE(DirExists("data"));
  EXPECT_FALSE(DirExists("cw.txt"));
  EXPECT_FALSE(FileExists("nothing.txt"));
}

// Only one level is made: a missing parent fails with 76 rather than being created.
TEST_F(PathsTest, MkDirMakesOneLevelAndReportsFailures) {
  MkDir(root_ + "\\Varnek Software");
  EXPECT_TRUE(QFileInfo(root_ + "/Varnek Software").isDir());

  const struct {
    QString path;
    int number;
  } failures[] = {
      {"varnek software", 75},  // exists, in another letter case
      {"Missing\\Corvane", 76},
      {"", 76},
  };
  for (const auto& f : failures) {
    try {
      MkDir(f.path);
      ADD_FAILURE() << f.path.toStdString();
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.Number(), f.number) << f.path.toStdString();
    }
  }
}

// Readers take only regular files, whole and capped: a FIFO would block for ever and a device
// such as /dev/zero would read until memory runs out.
TEST_F(PathsTest, OnlyRegularFilesUpToTheCapAreRead) {
  // Opening a FIFO for reading blocks until a writer appears, so the refusals run inside
  // FinishesWithoutAWriter, whose result must be true.
  ASSERT_EQ(::mkfifo(QFile::encodeName(root_ + "/fifo").constData(), 0600), 0);
  ASSERT_TRUE(QFile::link("/dev/zero", root_ + "/zero"));
  // 1001 bytes is one over the cap of 1000 used below; the link to it must be measured by its
  // target's size.
  Touch(root_ + "/big.txt", QByteArray(1001, 'x'));
  ASSERT_TRUE(QFile::link(root_ + "/big.txt", root_ + "/big link"));
  const struct {
    const char* name;
    int number;
    const char* reason;
  } refused[] = {
      {"fifo", 75, "is not a regular file"},
      {"zero", 75, "is not a regular file"},
      {"Data", 75, "is not a regular file"},
      {"big.txt", 75, "is larger than 1000 bytes"},
      {"big link", 75, "is larger than 1000 bytes"},
      {"absent.txt", 53, "File not found"},
      {"Absent/cw.txt", 76, "Path not found"},
      {"cw.txt/cw.txt", 76, "Path not found"},
  };
  EXPECT_TRUE(FinishesWithoutAWriter(root_ + "/fifo", [&] {
    for (const auto& r : refused) {
      SCOPED_TRACE(r.name);
      try {
        ReadRegularFile(root_ + '/' + r.name, 1000);
        ADD_FAILURE() << "read";
      } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), r.number);
        EXPECT_TRUE(e.Description().contains(r.reason)) << e.Description().toStdString();
      }
    }
  }));
  // With a cap of 1001 the same link reads whole, and a 1-byte file reads under a cap of 1, so the
  // cap is inclusive.
  EXPECT_EQ(ReadRegularFile(root_ + "/big link", 1001), QByteArray(1001, 'x')) << "a link is followed";
  EXPECT_EQ(ReadRegularFile(root_ + "/cw.txt", 1), "x");
}

// Where the system refuses to follow another user's link in a shared sticky folder
// (fs.protected_symlinks), a reader says the file is refused, not that it or its folder is
// missing, wherever the link leads; where the protection is off, the link is followed.
TEST_F(PathsTest, AFileReadThroughALinkTheSystemRefusesToFollowIsRefused) {
  if (!MayPlantForAnotherUser()) GTEST_SKIP() << "only root can make another user's link";
  // The sysctl is read through the reader under test; "0" means the protection is off.
  const bool protectedLinks = ReadRegularFile("/proc/sys/fs/protected_symlinks", 16).trimmed() != "0";
  QTemporaryDir shared;
  ShareFolder(shared.path());
  const QString link = shared.filePath("PEGASUS.OUT");
  for (const QString& leadsTo : {root_ + "/cw.txt", root_ + "/Absent/cw.txt"}) {
    SCOPED_TRACE(leadsTo.toStdString());
    QFile::remove(link);
    PlantLink(leadsTo, link, kAnotherUser);
    try {
      EXPECT_EQ(ReadRegularFile(link, 1000), "x");
      EXPECT_FALSE(protectedLinks) << "followed";
    } catch (const RuntimeError& e) {
      // With the protection on, both targets give 70; with it off, a link into a missing folder
      // gives 53, not 76.
      EXPECT_EQ(e.Number(), protectedLinks ? 70 : 53) << e.Description().toStdString();
    }
    if (protectedLinks) {  // a voice message's file is read apart from the settings
      try {
        WaveFileLength(link);
        ADD_FAILURE() << "followed";
      } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), 70) << e.Description().toStdString();
      }
    }
  }
}

// Both names resolve case-insensitively: "DATA\ARCHIVE.MDB" overwrites Data/archive.mdb with the
// contents of BOTH.txt, not both.txt.
TEST_F(PathsTest, FileCopyReplacesTheDestination) {
  Touch(root_ + "/Data/archive.mdb", "old");
  FileCopy("BOTH.txt", "DATA\\ARCHIVE.MDB");
  EXPECT_EQ(Contents(root_ + "/Data/archive.mdb"), "upper");
  FileCopy("cw.txt", "cw.txt");  // onto itself: no harm done
  EXPECT_EQ(Contents(root_ + "/cw.txt"), "x");

  try {
    FileCopy("absent.mdb", "Data\\copy.mdb");
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.Number(), 53);
    EXPECT_EQ(e.Description(), "File not found");
  }
  EXPECT_THROW(FileCopy("cw.txt", "NoFolder\\copy.txt"), RuntimeError);
}

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvironmentTest : public ::testing::Test {
 protected:
  // Only the first value per name is saved, so setting a variable twice still restores the value
  // from before the test.
  void Set(const char* name, const char* value) {
    if (!saved_.contains(name)) saved_[name] = qgetenv(name);
    if (value) {
      qputenv(name, value);
    } else {
      qunsetenv(name);
    }
  }
  // A null saved value marks a variable that was unset and is unset again; any other saved value,
  // empty included, is put back.
  void TearDown() override {
    for (auto it = saved_.cbegin(); it != saved_.cend(); ++it) {
      if (it.value().isNull()) {
        qunsetenv(it.key().constData());
      } else {
        qputenv(it.key().constData(), it.value());
      }
    }
  }

 private:
  QMap<QByteArray, QByteArray> saved_;
};

}  // namespace

// Names are looked up in any case ("AppData"). With USERPROFILE unset or empty it falls back to
// HOME, and APPDATA to XDG_CONFIG_HOME, else HOME + "/.config". An unknown name gives "".
TEST_F(EnvironmentTest, ProfileAndAppDataFallBackToHomeAndConfig) {
  Set("HOME", "/home/op");
  Set("USERPROFILE", nullptr);
  Set("APPDATA", nullptr);
  Set("XDG_CONFIG_HOME", nullptr);
  Set("CORVANE_TEST_VALUE", "42");
  EXPECT_EQ(Environ("USERPROFILE"), "/home/op");
  EXPECT_EQ(Environ("AppData"), "/home/op/.config");
  EXPECT_EQ(Environ("CORVANE_TEST_VALUE"), "42");
  EXPECT_EQ(Environ("CORVANE_TEST_UNSET"), "");

  Set("XDG_CONFIG_HOME", "/xdg");
  EXPECT_EQ(Environ("APPDATA"), "/xdg");

  Set("USERPROFILE", "/profiles/op");
  Set("APPDATA", "/profiles/op/AppData");
  EXPECT_EQ(Environ("USERPROFILE"), "/profiles/op");
  EXPECT_EQ(Environ("APPDATA"), "/profiles/op/AppData");

  Set("USERPROFILE", "");  // empty counts as unset
  EXPECT_EQ(Environ("USERPROFILE"), "/home/op");
}
