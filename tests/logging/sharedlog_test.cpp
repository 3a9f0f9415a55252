// Several PCs of the station logging into one file at once, each a process of its own (the peer
// program, tests/peers/logpeer.cpp), one of them killed while it logs.

#include "app/form1.h"
#include "app/globals.h"
#include "logdatabasefixture.h"
#include "logging/logstore.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/instances.h"
#include "platform/paths.h"

#include "anotherpc.h"
#include "logpeerprocess.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Takes its list by value and returns it sorted, so lists filled in whatever order the processes
// committed compare equal when they hold the same calls the same number of times.
QStringList Sorted(QStringList calls) {
  calls.sort();
  return calls;
}

// Collects the first field of each row that RowsOnFile reads from the file at path; the tests
// compare these fields with the calls the peers report.
QStringList CallsOnFile(const QString& path) {
  QStringList calls;
  for (const QStringList& row : RowsOnFile(path)) calls << row.value(0);
  return calls;
}

// Keeps only the calls made of the peer's prefix, a K and digits. With prefix PA, "PAK12" is kept,
// but "PBK12" and "W1RACE" are not.
QStringList CallsOf(const QStringList& calls, const Peer& peer) {
  return calls.filter(QRegularExpression(QStringLiteral("^%1K\\d+$").arg(peer.Prefix())));
}

// Reads the in-memory log from slot 1 to LogCount inclusive; slot 0 is never read.
QStringList CallsInMemory() {
  QStringList calls;
  for (std::int32_t slot = 1; slot <= logging::LogCount; ++slot) calls << logging::LogCalls[slot];
  return calls;
}

// The whole file checked, not only what a query happens to read.
void ExpectIntactLog(const QString& path) {
  platform::Connection check;
  ASSERT_NO_THROW(check.Open(path));
  platform::Recordset integrity;
  // SQLite's integrity check walks the whole database file and returns the single row "ok" when it
  // finds nothing wrong.
  integrity.Open(QStringLiteral("pragma integrity_check"), check);
  EXPECT_EQ(integrity.Fields(0), "ok");
}

// Each test gets a fresh log file from LogDatabaseTest at path_, with ProgramDir pointed at its
// folder. dialogs collects every message box this process shows, and form is the main window, made
// without loading it.
class SharedLogTest : public LogDatabaseTest {
 protected:
  void SetUp() override {
    LogDatabaseTest::SetUp();
    // Set only after the base SetUp, which prepares dir_.
    app::ProgramDir = dir_.path();
  }

  platform::ScriptedDialogs dialogs;
  app::Form1& form = platform::InstanceWithoutLoad<app::Form1>();
};

TEST_F(SharedLogTest, PcsLoggingAtOnceStoreEachContactOnceAndAllSeeEveryRowAfterTheirNextPoll) {
  // Each writer tries 30 contacts. The victim is given a million so that it is still logging when
  // it is killed, after its tenth stored contact.
  constexpr int ContactsEach = 30;
  constexpr int StoredBeforeTheKill = 10;
  // One three-minute deadline is shared by every wait below, so a hung peer fails the test rather
  // than stalling it.
  const QDeadlineTimer deadline(std::chrono::minutes(3));
  std::vector<std::unique_ptr<Peer>> writers;
  for (const char* prefix : {"PA", "PB", "PC"}) writers.push_back(std::make_unique<Peer>(path_, prefix, ContactsEach));
  Peer victim(path_, QStringLiteral("PV"), 1'000'000);
  std::vector<Peer*> everyone = {&victim};
  for (const auto& writer : writers) everyone.push_back(writer.get());
  form.WorkList();  // this process is a PC of the station too

  // All peers must report ready before any gets go, so they start logging together and compete for
  // the file.
  for (Peer* peer : everyone) ASSERT_TRUE(peer->WaitForLine("ready", deadline)) << peer->Prefix().toStdString();
  for (Peer* peer : everyone) peer->Send("go");
  // The kill waits until the victim has stored at least 10 contacts. Some of its rows must then be
  // on file, and the contact it was writing may have been cut off mid-way.
  ASSERT_TRUE(victim.WaitUntil([&] { return victim.Stored().size() >= StoredBeforeTheKill; }, deadline));
  victim.Kill();
  for (const auto& writer : writers) {
    ASSERT_TRUE(writer->WaitForLine("done", deadline)) << writer->Prefix().toStdString();
  }

  ExpectIntactLog(path_);
  const QStringList calls = CallsOnFile(path_);
  // A set of the calls that is smaller than the list means some call has more than one row.
  EXPECT_EQ(QSet<QString>(calls.begin(), calls.end()).size(), calls.size()) << "a contact stored twice";
  for (const auto& writer : writers) {
    SCOPED_TRACE(writer->Prefix().toStdString());
    EXPECT_FALSE(writer->Stored().isEmpty());
    // Each contact a writer tried ends as stored or failed, 30 in all; failures may happen, but at
    // least one contact must be stored.
    EXPECT_EQ(writer->Stored().size() + writer->Failed().size(), ContactsEach);
    EXPECT_EQ(Sorted(CallsOf(calls, *writer)), Sorted(writer->Stored()))
        << "every stored contact has its row, and no other row is there";
  }
  // The victim's rows are checked more loosely. Every call it reported stored must be on file, no
  // failed one may be, and at most one more row is allowed. For example, 12 reported stored allows
  // 12 or 13 rows.
  const QStringList victimRows = CallsOf(calls, victim);
  for (const QString& call : victim.Stored()) {
    EXPECT_TRUE(victimRows.contains(call)) << call.toStdString() << " lost";
  }
  for (const QString& call : victim.Failed()) EXPECT_FALSE(victimRows.contains(call)) << call.toStdString();
  EXPECT_LE(victimRows.size(), victim.Stored().size() + 1) << "only the contact it was logging when killed may be extra";

  for (const auto& writer : writers) {
    SCOPED_TRACE(writer->Prefix().toStdString());
    // Each writer is told to poll and then to print its log. What it prints must equal every row
    // on file, including those of the other writers and of the killed victim.
    writer->Send("poll");
    ASSERT_TRUE(writer->WaitUntil([&] { return writer->HasPrintedLog(); }, deadline));
    EXPECT_EQ(Sorted(writer->LogAfterPoll()), Sorted(calls));
  }
  // A tick of the main window's Timer3 serves as this process's poll; its in-memory log must then
  // hold exactly the calls on file.
  form.Timer3.Tick();
  EXPECT_EQ(Sorted(CallsInMemory()), Sorted(calls));
  // No message box may have come up in this process during any of it.
  EXPECT_TRUE(dialogs.MessageBoxes().empty());
}

// Two PCs commit the same call at once, round after round: each reads the file for the dupe under
// the write lock it then inserts under, so the call is stored once and the other PC refuses it as
// a dupe.
TEST_F(SharedLogTest, TwoPcsCommittingTheSameCallAtOnceStoreItOnceAndTheOtherFindsADupe) {
  // 30 rounds, each with a fresh call W<n>RACE, so no round can find its dupe in a row from an
  // earlier round.
  constexpr int Rounds = 30;
  const QDeadlineTimer deadline(std::chrono::minutes(3));
  // Given 0 as their contact count, these peers log only the calls sent to them in log commands.
  Peer first(path_, QStringLiteral("PA"), 0);
  Peer second(path_, QStringLiteral("PB"), 0);
  for (Peer* peer : {&first, &second}) ASSERT_TRUE(peer->WaitForLine("ready", deadline));

  for (int round = 1; round <= Rounds; ++round) {
    const QString call = QStringLiteral("W%1RACE").arg(round);
    // Both log commands go out back to back, before either peer is waited on, so the two commits
    // overlap.
    first.Send("log " + call.toLatin1());
    second.Send("log " + call.toLatin1());
    // Waits until each peer has committed the call, whether as stored or as a dupe, before the
    // next round starts.
    for (Peer* peer : {&first, &second}) {
      ASSERT_TRUE(peer->WaitUntil([&] { return peer->HasCommitted(call); }, deadline)) << call.toStdString();
    }
  }

  const QStringList calls = CallsOnFile(path_);
  for (int round = 1; round <= Rounds; ++round) {
    const QString call = QStringLiteral("W%1RACE").arg(round);
    SCOPED_TRACE(call.toStdString());
    // Exactly one row, one peer reporting it stored and the other a dupe. For example, if PA
    // stores W7RACE, PB must refuse it.
    EXPECT_EQ(calls.count(call), 1);
    EXPECT_EQ(first.Stored().count(call) + second.Stored().count(call), 1);
    EXPECT_EQ(first.Dupes().count(call) + second.Dupes().count(call), 1);
  }
}

}  // namespace
