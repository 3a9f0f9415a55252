// The cost of reloading a large shared log into the main window (the select, the comparison of the
// log held with the rows read, the in-memory log, the tallies and the ten band lists) against a
// bare SQLite read of the same rows in the same order (also the reload after a reopen), and of a
// poll that finds no change against its reads alone. The reload must stay within three times the
// bare read; the poll must cost no more than its reads.

#include "benchsupport.h"

#include "app/form1.h"
#include "app/globals.h"
#include "logging/globals.h"
#include "logging/logstore.h"
#include "logging/logtable.h"
#include "platform/dialogs.h"
#include "platform/instances.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <vector>

namespace {

// The main window of one PC on the log of the given size, loaded once.
class Station {
 public:
  explicit Station(int contacts) {
    app::ProgramDir = QDir::currentPath();
    logging::LogConnection.Open(LogFileWith(contacts).Path());
    form_.Show();
    form_.WorkList();
  }
  ~Station() {
    logging::LogConnection.Close();
    logging::ClearLogStore();
    platform::UnloadAll();
  }
  app::Form1& Form() { return form_; }
  bool Failed() const { return !dialogs_.MessageBoxes().empty(); }

 private:
  platform::ScriptedDialogs dialogs_;
  app::Form1& form_ = platform::InstanceWithoutLoad<app::Form1>();
};

void BM_Reload(benchmark::State& state) {
  Station station(static_cast<int>(state.range(0)));
  for (auto _ : state) station.Form().mnuopen2();
  if (station.Failed() || logging::LogCount != state.range(0)) state.SkipWithError("the reload failed");
}
BENCHMARK(BM_Reload)->Arg(14000)->Unit(benchmark::kMillisecond);

// The reload that follows a reopen of the log also compares the log held with the file.
void BM_ReloadAfterReopen(benchmark::State& state) {
  Station station(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    logging::LogReopenedUnread = 1;
    station.Form().mnuopen2();
  }
  if (station.Failed() || logging::LogCount != state.range(0)) state.SkipWithError("the reload failed");
}
BENCHMARK(BM_ReloadAfterReopen)->Arg(14000)->Unit(benchmark::kMillisecond);

// A reload that finds a contact of another PC deleted keeps it in a file of its own first.
void BM_ReloadKeepingAContactDeletedElsewhere(benchmark::State& state) {
  Station station(static_cast<int>(state.range(0)));
  const QString startFolder = QDir::currentPath();
  QTemporaryDir programFolder;  // the files kept go here
  app::ProgramDir = programFolder.path();
  const logging::LogContact deleted{"K0DEL", "59", "FN20", "57", "FN31", "2024/03/02", "12:00:00", "144 M", "PH", -1};
  for (auto _ : state) {
    logging::AppendContact(deleted);  // held, and no longer in the file
    station.Form().mnuopen2();
  }
  if (station.Failed() || logging::LogCount != state.range(0)) state.SkipWithError("the reload failed");
  QDir::setCurrent(startFolder);
}
BENCHMARK(BM_ReloadKeepingAContactDeletedElsewhere)->Arg(14000)->Unit(benchmark::kMillisecond);

// The test for another log where other PCs deleted both rows known at the table's ends: the rows
// the log held are looked for among all of the table's.
void BM_AnotherLogTestWithBothEndsDeleted(benchmark::State& state) {
  Station station(static_cast<int>(state.range(0)));
  bool another = false;
  for (auto _ : state) {
    logging::KnownLogEnds = {logging::RowMark{-1, {}, {}}, logging::RowMark{-2, {}, {}}};
    another = logging::HoldsAnotherLog();
  }
  if (another) state.SkipWithError("taken for another log");
}
BENCHMARK(BM_AnotherLogTestWithBothEndsDeleted)->Arg(14000)->Unit(benchmark::kMillisecond);

void BM_BareRead(benchmark::State& state) {
  sqlite3* db = LogFileWith(static_cast<int>(state.range(0))).Open();
  // Prepared once, as the program keeps its statements.
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "select * from tbllog order by flddate, fldtime", -1, &select, nullptr);
  for (auto _ : state) {
    std::size_t bytes = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
      for (int column = 0; column < 9; ++column) {
        benchmark::DoNotOptimize(sqlite3_column_text(select, column));
        bytes += static_cast<std::size_t>(sqlite3_column_bytes(select, column));
      }
    }
    sqlite3_reset(select);
    benchmark::DoNotOptimize(bytes);
  }
  sqlite3_finalize(select);
  sqlite3_close_v2(db);
}
BENCHMARK(BM_BareRead)->Arg(14000)->Unit(benchmark::kMillisecond);

void BM_PollWithoutChange(benchmark::State& state) {
  Station station(static_cast<int>(state.range(0)));
  for (auto _ : state) station.Form().FileSize();
  if (station.Failed() || logging::ReloadPending != 0) state.SkipWithError("the poll saw a change");
}
BENCHMARK(BM_PollWithoutChange)->Arg(14000)->Unit(benchmark::kMicrosecond);

// The poll's own reads, bare: the file's identity and header before each statement, the rows known
// at the table's ends, the count and the last row. The whole file's check is the poll's once a
// minute only, as BM_WholeFileCheck times it.
void BM_BareQueries(benchmark::State& state) {
  const LogFile& log = LogFileWith(static_cast<int>(state.range(0)));
  sqlite3* db = log.Open();
  const char* const statements[] = {"select rowid, flddate, fldtime from tbllog where rowid in (1, 14000)",
                                    "select count(*) as fsizeold from tbllog",
                                    "select rowid, flddate, fldtime from tbllog order by rowid desc limit 1"};
  std::vector<sqlite3_stmt*> prepared;
  for (const char* sql : statements) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    prepared.push_back(statement);
  }
  const QByteArray path = QFile::encodeName(log.Path());
  sqlite3_file* file = nullptr;
  sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file);
  for (auto _ : state) {
    struct stat status {};
    benchmark::DoNotOptimize(::stat(path.constData(), &status));
    for (sqlite3_stmt* statement : prepared) {
      char header[16];
      benchmark::DoNotOptimize(::stat(path.constData(), &status));
      benchmark::DoNotOptimize(file->pMethods->xRead(file, header, sizeof header, 24));
      while (sqlite3_step(statement) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int64(statement, 0));
      sqlite3_reset(statement);
    }
  }
  for (sqlite3_stmt* statement : prepared) sqlite3_finalize(statement);
  sqlite3_close_v2(db);
}
BENCHMARK(BM_BareQueries)->Arg(14000)->Unit(benchmark::kMicrosecond);

void BM_WholeFileCheck(benchmark::State& state) {
  sqlite3* db = LogFileWith(static_cast<int>(state.range(0))).Open();
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(db, "pragma quick_check(1)", -1, &check, nullptr);
  for (auto _ : state) {
    while (sqlite3_step(check) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(check, 0));
    sqlite3_reset(check);
  }
  sqlite3_finalize(check);
  sqlite3_close_v2(db);
}
BENCHMARK(BM_WholeFileCheck)->Arg(14000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
