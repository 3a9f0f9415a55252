/*
 * Saves and restores the station and main-window settings as one value per line in the quoted-text
 * format. CurrentPreferences gathers the module values, plus the panel view caption the caller
 * passes, into a PreferenceValues, and WritePreferencesFile writes it in field order.
 * ReadPreferencesFile reads the values back in that same order, and TakePreferences copies them
 * into the module values. The writer's list, the reader's calls and both initializer lists follow
 * the struct's field order, so a new field needs a matching line at the same position in each.
 */
#include "logging/preferences.h"

#include "app/folders.h"
#include "app/form1.h"
#include "app/globals.h"
#include "logging/globals.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/quotedtext.h"
#include "platform/trace.h"
#include "rig/globals.h"

#include <QFileInfo>

namespace logging {

namespace {

// The path is joined with a backslash, as the program writes paths; NativePath converts it
// wherever the file system is asked directly.
QString PreferencesFilePath() { return app::ProgramDir + QStringLiteral("\\") + PreferencesFileName; }

}  // namespace

void WritePreferencesFile(const QString& path, const PreferenceValues& v) {
  const std::initializer_list<platform::QuotedValue> lines = {
      v.OwnCall,      v.OwnGrid,         v.UtcOffset,          v.CurrentMode,     v.CurrentBand,    v.StoredOnTime,
      v.ContestType,  v.RstRecord,       v.FormSize,           v.Rover,           v.OwnLongitude,   v.OwnLatitude,
      v.PanelView,    v.WorkedGridColor, v.RemainingGridColor, v.LogFilePath,     v.RefreshRate,    v.VoiceNavigation,
      v.RigType,      v.TaskBarDisplay,  v.ListPrevious};
  platform::QuotedTextWriter writer(path);
  // Each value is written as a record of its own, so each takes one line, which is how the reader
  // takes them back one by one.
  for (const platform::QuotedValue& line : lines) writer.WriteRecord({line});
  writer.Close();
}

PreferenceValues ReadPreferencesFile(const QString& path) {
  PreferenceValues v;
  // A first start has no file yet: it starts from the values above and writes them at its first save.
  if (!QFileInfo::exists(platform::NativePath(path))) return v;
  // Each call takes the next value in the file, so the call's type must match the field written at
  // that position; the third value, for example, is read as a Single into UtcOffset.
  platform::TypedValueReader file(path, PreferencesFileName);
  v.OwnCall = file.Text();
  v.OwnGrid = file.Text();
  v.UtcOffset = file.Single();
  v.CurrentMode = file.Text();
  v.CurrentBand = file.Text();
  v.StoredOnTime = file.Single();
  // A number that does not fit the byte, such as 256, throws instead of being cut down to fit.
  v.ContestType = file.Number<std::uint8_t>();
  v.RstRecord = file.Number<std::uint8_t>();
  v.FormSize = file.Number<std::uint8_t>();
  v.Rover = file.Number<std::uint8_t>();
  v.OwnLongitude = file.Double();
  v.OwnLatitude = file.Double();
  // PanelView is returned to the caller but is not stored by TakePreferences.
  v.PanelView = file.Text();
  v.WorkedGridColor = file.Number<std::int32_t>();
  v.RemainingGridColor = file.Number<std::int32_t>();
  v.LogFilePath = file.Text();
  v.RefreshRate = file.Single();
  v.VoiceNavigation = file.Number<std::uint8_t>();
  v.RigType = file.Text();
  v.TaskBarDisplay = file.Number<std::uint8_t>();
  v.ListPrevious = file.Number<std::uint8_t>();
  return v;
}

PreferenceValues CurrentPreferences(const QString& panelView) {
  // Aggregate initialization fills the fields in declaration order, with panelView at the
  // thirteenth position, matching PanelView.
  return {app::OwnCall,      app::OwnGrid,         app::UtcOffset,        CurrentMode,         CurrentBand,
          StoredOnTime,      app::ContestType,     RstRecord,             app::FormSize,       app::Rover,
          app::OwnLongitude, app::OwnLatitude,     panelView,             WorkedGridColor,     RemainingGridColor,
          app::LogFilePath,  RefreshRate,          VoiceNavigation,       rig::RigType,        app::TaskBarDisplay,
          ListPrevious};
}

// PanelView is skipped here because it has no module value; ReadPreferences returns it instead.
void TakePreferences(const PreferenceValues& v) {
  app::OwnCall = v.OwnCall;
  app::OwnGrid = v.OwnGrid;
  app::UtcOffset = v.UtcOffset;
  CurrentMode = v.CurrentMode;
  CurrentBand = v.CurrentBand;
  StoredOnTime = v.StoredOnTime;
  app::ContestType = v.ContestType;
  RstRecord = v.RstRecord;
  app::FormSize = v.FormSize;
  app::Rover = v.Rover;
  app::OwnLongitude = v.OwnLongitude;
  app::OwnLatitude = v.OwnLatitude;
  WorkedGridColor = v.WorkedGridColor;
  RemainingGridColor = v.RemainingGridColor;
  app::LogFilePath = v.LogFilePath;
  RefreshRate = v.RefreshRate;
  VoiceNavigation = v.VoiceNavigation;
  rig::RigType = v.RigType;
  app::TaskBarDisplay = v.TaskBarDisplay;
  ListPrevious = v.ListPrevious;
}

}  // namespace logging

namespace app {

// Writes the whole preferences file from the current values. A file that cannot be written is
// reported once and the program goes on with its values in memory; the old file stays whole, as
// does a refused one until the set-up is done.
void Form1::SavePref() {
  // A refused file is neither written nor reported, so it stays exactly as it was found.
  if (logging::PreferencesFileRefused == 1) return;
  const QString path = logging::PreferencesFilePath();
  try {
    SelectProgramFolder();
    // The caption of Command2 is what gets stored as the panel view.
    logging::WritePreferencesFile(path, logging::CurrentPreferences(Command2.Caption()));
  } catch (const platform::RuntimeError& error) {
    platform::TraceError(lcLogging, error);
    // The box shows the error's description followed by the file's native path, so the operator
    // sees which file failed.
    platform::MsgBox(error.Description() + QStringLiteral("  ") + platform::NativePath(path),
                     platform::MsgBoxStyle::OKOnly, QStringLiteral("File, Network or Install Error."));
  }
}

QString Form1::ReadPreferences() {
  SelectProgramFolder();
  // A file that exists but cannot be read throws out of this method uncaught, before any module
  // value is changed.
  const logging::PreferenceValues values = logging::ReadPreferencesFile(logging::PreferencesFilePath());
  logging::TakePreferences(values);
  // A saved 0 leaves the menu item as it already is; it does not clear the check.
  if (values.ListPrevious == 1) mnuListPrevious.SetChecked(true);
  return values.PanelView;
}

}  // namespace app
