// The whole program as main runs it, keying its transmitter, for the tests of the ways out that
// end the process itself:
//
//   keyedstation <program folder> <way out>
//
// In the program folder (which holds the log file Corvane.MDB) it takes the logo and the station
// set-up, chooses phone mode and presses F1, whose file plays (on a player that never ends by
// itself) with the push-to-talk on DTR of port 1 (CORVANE_PORT1 names the device). Then it prints
// "keyed" and takes the way out:
//   exit     File, Exit
//   fatal    exit(1) from the event loop, as a library does that has lost the display
//   signal   nothing: the test sends the signal
//   cw       instead of F1 in phone mode, F1 in CW mode, whose long message is keyed on RTS of
//            port 1; "keyed" comes once RTS first went up. The test may stop and continue the
//            program meanwhile. Once the message has ended or was stopped, every level RTS was asked
//            to take is printed in order, "rts 1 <moment>" up and "rts 0 <moment>" down (the steady
//            clock's nanoseconds), and the program ends by File, Exit.
// With a third argument, a file, every level the DTR line was asked to take is written there,
// "1" up and "0" down, as the process ends by exit().

#include "app/form1.h"
#include "app/program.h"
#include "keying/cwfrm.h"
#include "keying/phonefrm.h"
#include "platform/dialogs.h"
#include "platform/instances.h"
#include "platform/mciwave.h"
#include "platform/paths.h"
#include "platform/serialcontrol.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "programoperator.h"
#include "wavefile.h"

namespace {

using platform::Instance;

// Written as the process ends by exit(): the hook is made before the program's own, so it runs after.
platform::RecordedSerialLines* lines = nullptr;
QString levelsFile;

void WriteLevels() {
  QFile file(levelsFile);
  if (levelsFile.isEmpty() || !file.open(QIODevice::WriteOnly)) return;
  for (const platform::RecordedSerialLines::Level& level : lines->Levels()) {
    if (level.port == 1 && level.line == platform::RecordedSerialLines::Line::Dtr) file.write(level.raised ? "1" : "0");
  }
}

void PressF1WithPushToTalk(app::Form1& form, const QString& wave) {
  keying::PhoneFrm& phone = Instance<keying::PhoneFrm>();
  phone.Text1.SetText(wave);
  phone.Text10.SetText(QStringLiteral("1"));
  phone.Option2.SetValue(true);
  form.mnuPhone.Action()->trigger();
  QApplication::setActiveWindow(form.Widget());
  form.txtCall.SetFocus();
  QTest::keyClick(form.txtCall.Widget(), Qt::Key_F1);
}

bool RtsRaised() {
  using Level = platform::RecordedSerialLines::Level;
  return std::any_of(lines->Levels().begin(), lines->Levels().end(), [](const Level& level) {
    return level.port == 1 && level.line == platform::RecordedSerialLines::Line::Rts && level.raised;
  });
}

void PrintRtsLevels() {
  for (const platform::RecordedSerialLines::Level& level : lines->Levels()) {
    if (level.port != 1 || level.line != platform::RecordedSerialLines::Line::Rts) continue;
    std::printf("rts %d %lld\n", level.raised ? 1 : 0, static_cast<long long>(level.at.time_since_epoch().count()));
  }
  std::fflush(stdout);
}

// The message keys inside the key's handler, with the events running between its characters.
void PressF1WithCW(app::Form1& form) {
  keying::CWFrm& cw = Instance<keying::CWFrm>();
  cw.Text1.SetText(QStringLiteral("PARIS PARIS PARIS PARIS PARIS PARIS PARIS PARIS PARIS PARIS"));
  cw.Text10.SetText(QStringLiteral("1"));
  cw.Text11.SetText(QStringLiteral("20"));
  cw.Option1.SetValue(true);  // RTS
  form.mnuCW.Action()->trigger();
  QApplication::setActiveWindow(form.Widget());
  form.txtCall.SetFocus();
  QTimer firstElement;
  QObject::connect(&firstElement, &QTimer::timeout, [&firstElement] {
    if (!RtsRaised()) return;
    std::puts("keyed");
    std::fflush(stdout);
    firstElement.stop();
  });
  firstElement.start(1);
  QTest::keyClick(form.txtCall.Widget(), Qt::Key_F1);
  PrintRtsLevels();
}

void TakeTheWayOut(app::Form1& form, const QString& way) {
  if (way == QLatin1String("exit")) form.mnuExit.Action()->trigger();
  if (way == QLatin1String("fatal")) std::exit(1);
}

// The operator: through the start-up, then F1 and the way out.
void Operate(ProgramOperator& station, const QString& wave, const QString& way) {
  station.StartUp(QStringLiteral("W9XYZ"), QStringLiteral("EN52"));
  station.Then(&MainWindowFree, [wave, way] {
    app::Form1& form = Instance<app::Form1>();
    if (way == QLatin1String("cw")) {
      PressF1WithCW(form);
      form.mnuExit.Action()->trigger();
      return;
    }
    PressF1WithPushToTalk(form, wave);
    std::puts("keyed");
    std::fflush(stdout);
    TakeTheWayOut(form, way);
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc != 3 && argc != 4) {
    std::fputs("usage: keyedstation <program folder> exit|fatal|signal|cw [levels file]\n", stderr);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  platform::ChDir(folder);
  const QString wave = QDir(folder).filePath(QStringLiteral("F1.wav"));
  if (!WriteWaveFile(wave, 1000)) return 2;
  platform::RecordedSerialLines recorded;
  lines = &recorded;
  if (argc == 4) {
    levelsFile = QString::fromLocal8Bit(argv[3]);
    std::atexit(&WriteLevels);
  }
  platform::ScriptedDialogs dialogs;  // every box takes its default answer
  dialogs.AnswerMessageBox(platform::MsgBoxResult::Yes);  // the log file offered is opened
  platform::ScriptedWavePlayback playback;
  ProgramOperator station;
  Operate(station, wave, QString::fromLocal8Bit(argv[2]));
  return app::RunProgram();
}
