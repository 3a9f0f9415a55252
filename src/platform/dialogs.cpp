/*
 * Shows message boxes, input boxes, file dialogs and color dialogs through Qt, or, while a
 * ScriptedDialogs object exists, answers them from queued answers and records each dialog that
 * would have been shown. The file-level pointer script picks between the two paths: the
 * ScriptedDialogs constructor sets it, its destructor clears it, and every entry point checks it
 * first. A message box style is a bit field: the low three bits pick the buttons, bits 4 to 6 pick
 * the icon, and bits 8 and 9 pick the default button. File filters written as
 * "description|patterns|..." pairs become Qt name filters. On a cancelled common dialog,
 * RuntimeError is thrown only when CancelError is set.
 */
#include "platform/dialogs.h"

#include "platform/color.h"
#include "platform/errors.h"
#include "platform/keyboardreturn.h"
#include "platform/paths.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>

namespace platform {

// Answers queue first in, first out per dialog kind and are consumed in the order the dialogs come
// up. A nullopt entry stands for Cancel.
struct ScriptedDialogs::State {
  std::deque<int> messageBoxAnswers;
  std::deque<std::optional<QString>> inputBoxAnswers;
  std::deque<std::optional<QString>> fileAnswers;
  std::deque<std::optional<std::int32_t>> colorAnswers;
  std::vector<MessageBoxShown> messageBoxes;
  std::vector<InputBoxShown> inputBoxes;
  std::vector<CommonDialogShown> commonDialogs;
  int beeps = 0;
};

namespace {

// Non-null only while the single ScriptedDialogs lives, pointing into that object's state.
ScriptedDialogs::State* script = nullptr;

const QString kProgramTitle = QStringLiteral("Corvane");

// An empty title becomes the program title, both on screen and in the recorded dialog.
QString TitleShown(const QString& title) { return title.isEmpty() ? kProgramTitle : title; }

template <typename Answer>
std::optional<Answer> TakeAnswer(std::deque<Answer>& answers) {
  // Stays empty when the queue is empty, so the caller falls back to its default. For the
  // optional-valued queues the result nests: an empty outer value means nothing was queued, and an
  // empty inner value means a queued Cancel.
  std::optional<Answer> answer;
  if (!answers.empty()) {
    answer.emplace(std::move(answers.front()));
    answers.pop_front();
  }
  return answer;
}

// ---- message box ----

struct ButtonChoice {
  // The value MsgBox returns, paired with the Qt button that stands for it on screen.
  int result;
  QMessageBox::StandardButton button;
};

std::vector<ButtonChoice> ButtonsOf(int style) {
  using B = QMessageBox;
  // Order matters: DefaultButtonOf indexes this list, and ShowMessageBox uses its last entry when
  // the box closes without a button. Any value not listed gives a lone OK.
  switch (style & 7) {
    case MsgBoxStyle::OKCancel:
      return {{MsgBoxResult::OK, B::Ok}, {MsgBoxResult::Cancel, B::Cancel}};
    case MsgBoxStyle::AbortRetryIgnore:
      return {{MsgBoxResult::Abort, B::Abort}, {MsgBoxResult::Retry, B::Retry}, {MsgBoxResult::Ignore, B::Ignore}};
    case MsgBoxStyle::YesNoCancel:
      return {{MsgBoxResult::Yes, B::Yes}, {MsgBoxResult::No, B::No}, {MsgBoxResult::Cancel, B::Cancel}};
    case MsgBoxStyle::YesNo:
      return {{MsgBoxResult::Yes, B::Yes}, {MsgBoxResult::No, B::No}};
    case MsgBoxStyle::RetryCancel:
      return {{MsgBoxResult::Retry, B::Retry}, {MsgBoxResult::Cancel, B::Cancel}};
    default:
      return {{MsgBoxResult::OK, B::Ok}};
  }
}

ButtonChoice DefaultButtonOf(int style) {
  const auto buttons = ButtonsOf(style);
  // Example: 0x100 on YesNoCancel gives index 1, so No is the default. 0x200 on YesNo gives index
  // 2, which is past the two buttons, so Yes is the default.
  const std::size_t index = (style >> 8) & 3;
  return index < buttons.size() ? buttons[index] : buttons.front();
}

QMessageBox::Icon IconOf(int style) {
  // Only bits 4 to 6 count; any other value in them gives no icon.
  switch (style & 0x70) {
    case MsgBoxStyle::Critical: return QMessageBox::Critical;
    case MsgBoxStyle::Question: return QMessageBox::Question;
    case MsgBoxStyle::Exclamation: return QMessageBox::Warning;
    case MsgBoxStyle::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// CRLF is replaced before lone CR so that each CRLF becomes one line break, not two.
QString DisplayedText(QString text) { return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n'); }

int ShowMessageBox(const QString& prompt, int style, const QString& title) {
  KeyboardReturn keyboardReturn;
  const auto buttons = ButtonsOf(style);
  QMessageBox box(IconOf(style), title, DisplayedText(prompt), QMessageBox::NoButton, QApplication::activeWindow());
  for (const ButtonChoice& choice : buttons) box.addButton(choice.button);
  box.setDefaultButton(DefaultButtonOf(style).button);
  // With standard buttons, exec returns the pressed StandardButton value, and the loop below
  // matches it against the choices.
  const int pressed = box.exec();
  for (const ButtonChoice& choice : buttons) {
    if (choice.button == pressed) return choice.result;
  }
  return buttons.back().result;  // closed without a button: the last one is the way out
}

int ScriptedMessageBoxAnswer(int style) {
  const auto answer = TakeAnswer(script->messageBoxAnswers);
  // With nothing queued, the default button's result is returned, as MsgBox would return it for
  // the default button.
  if (!answer) return DefaultButtonOf(style).result;
  const auto buttons = ButtonsOf(style);
  const bool offered = std::any_of(buttons.begin(), buttons.end(), [&](const ButtonChoice& c) { return c.result == *answer; });
  // A queued answer that the style's buttons cannot produce aborts the process instead of
  // returning it.
  if (!offered) qFatal("Scripted message box answer %d is not a button of style %d", *answer, style);
  return *answer;
}

// ---- input box ----

QString ShowInputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  KeyboardReturn keyboardReturn;
  QInputDialog dialog(QApplication::activeWindow());
  dialog.setWindowTitle(title);
  dialog.setLabelText(DisplayedText(prompt));
  // A long prompt wraps, as a message box's does, so the box and its buttons stay on the screen.
  if (auto* label = dialog.findChild<QLabel*>()) label->setWordWrap(true);
  dialog.setTextValue(defaultText);
  // Cancel returns an empty string, so the caller cannot tell it from accepted empty text.
  return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

// ---- common dialog ----

QStringList PatternsOf(const QString& patternText) {
  // Semicolons, whitespace or both separate patterns, and empty pieces are dropped: "*.adi;
  // *.adif" gives "*.adi" and "*.adif".
  static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
  return patternText.split(separators, Qt::SkipEmptyParts);
}

// Qt matches patterns with letter case; the files may be named in either case.
QStringList WithBothCases(const QStringList& patterns) {
  QStringList all;
  for (const QString& pattern : patterns) {
    // Duplicates are skipped and first-seen order is kept: "*.Adi" gives "*.Adi *.adi *.ADI", and
    // "*.*" stays "*.*".
    for (const QString& variant : {pattern, pattern.toLower(), pattern.toUpper()}) {
      if (!all.contains(variant)) all << variant;
    }
  }
  return all;
}

// "ADIF Files (*.adi)" loses its "(*.adi)", which the Qt filter adds back with more patterns.
QString WithoutOwnPatterns(const QString& description, const QStringList& patterns) {
  static const QRegularExpression trailingGroup(QStringLiteral("\\(([^()]*)\\)$"));
  const auto match = trailingGroup.match(description);
  // The group is removed only when it lists exactly the filter's patterns, in the same order.
  // "ADIF (*.adi)" with "*.adi" becomes "ADIF"; "ADIF (*.adx)" is kept whole.
  if (!match.hasMatch() || PatternsOf(match.captured(1)) != patterns) return description;
  return description.left(match.capturedStart()).trimmed();
}

CommonDialogShown RecordOf(const CommonDialog& dialog, CommonDialogKind kind) {
  // Taken before any answer is applied, so the record holds the FileName and FilterIndex the
  // dialog started with.
  return {kind, dialog.DialogTitle, dialog.Filter, dialog.FilterIndex, dialog.FileName,
          dialog.InitDir, dialog.Flags, dialog.Color};
}

bool HasFolderPart(const QString& programPath) { return programPath.contains('\\') || programPath.contains('/'); }

void PlaceFileDialog(QFileDialog& fileDialog, const CommonDialog& dialog) {
  // A FileName that contains a folder decides the starting folder, and InitDir is then ignored.
  if (HasFolderPart(dialog.FileName)) {
    const QFileInfo initial(NativePath(dialog.FileName));
    fileDialog.setDirectory(initial.path());
    fileDialog.selectFile(initial.fileName());
    return;
  }
  if (!dialog.InitDir.isEmpty()) fileDialog.setDirectory(NativePath(dialog.InitDir));
  if (!dialog.FileName.isEmpty()) fileDialog.selectFile(dialog.FileName);
}

// Returns the chosen native path and the 1-based filter chosen, or nothing on Cancel.
std::optional<std::pair<QString, int>> ShowFileDialog(const CommonDialog& dialog, CommonDialogKind kind) {
  KeyboardReturn keyboardReturn;
  QFileDialog fileDialog(QApplication::activeWindow(), dialog.DialogTitle);
  const QStringList filters = QtNameFilters(dialog.Filter);
  if (!filters.isEmpty()) {
    fileDialog.setNameFilters(filters);
    // FilterIndex is 1-based and clamped: 0 or less selects the first filter, and 5 with three
    // filters selects the third.
    fileDialog.selectNameFilter(filters.value(qBound(1, dialog.FilterIndex, int(filters.size())) - 1));
  }
  PlaceFileDialog(fileDialog, dialog);
  if (kind == CommonDialogKind::Save) {
    fileDialog.setAcceptMode(QFileDialog::AcceptSave);
    fileDialog.setDefaultSuffix(dialog.DefaultExt);
    // Overwriting asks for confirmation only when the OverwritePrompt flag is set.
    fileDialog.setOption(QFileDialog::DontConfirmOverwrite, !(dialog.Flags & CommonDialogFlags::OverwritePrompt));
  } else {
    fileDialog.setFileMode(QFileDialog::ExistingFile);
  }
  // An accepted dialog with no selected file counts as Cancel.
  if (fileDialog.exec() != QDialog::Accepted || fileDialog.selectedFiles().isEmpty()) return std::nullopt;
  // indexOf gives -1 for a filter not in the list, which becomes 0, and then the caller's
  // FilterIndex is kept.
  const int chosenFilter = int(filters.indexOf(fileDialog.selectedNameFilter())) + 1;
  return std::make_pair(fileDialog.selectedFiles().front(), chosenFilter > 0 ? chosenFilter : dialog.FilterIndex);
}

std::optional<std::pair<QString, int>> FileAnswer(const CommonDialog& dialog, CommonDialogKind kind) {
  if (!script) return ShowFileDialog(dialog, kind);
  script->commonDialogs.push_back(RecordOf(dialog, kind));
  // The dialog is recorded before the answer is taken. An empty queue and a queued Cancel both
  // become nullopt here, and a scripted file keeps the dialog's FilterIndex.
  const auto answer = TakeAnswer(script->fileAnswers).value_or(std::nullopt);
  if (!answer) return std::nullopt;
  return std::make_pair(*answer, dialog.FilterIndex);
}

std::optional<std::int32_t> ColorAnswer(const CommonDialog& dialog) {
  if (script) {
    script->commonDialogs.push_back(RecordOf(dialog, CommonDialogKind::Color));
    // As with files, an empty queue counts as Cancel.
    return TakeAnswer(script->colorAnswers).value_or(std::nullopt);
  }
  KeyboardReturn keyboardReturn;
  QColorDialog colorDialog(ToQColor(dialog.Color), QApplication::activeWindow());
  colorDialog.setWindowTitle(dialog.DialogTitle);
  if (colorDialog.exec() != QDialog::Accepted) return std::nullopt;
  return FromQColor(colorDialog.selectedColor());
}

}  // namespace

void ShowWriteFailureOnce(std::uint8_t& shown, const QString& file, const QString& reason, const QString& nativePath,
                          const QString& title) {
  // The caller owns the flag: the first call sets it to 1 before showing the box, and later calls
  // do nothing until the caller sets it back to 0.
  if (shown != 0) return;
  shown = 1;
  MsgBox(file + QStringLiteral(" could not be written: ") + reason + QStringLiteral("  ") + nativePath,
         MsgBoxStyle::OKOnly, title);
}

int MsgBox(const QString& prompt, int style, const QString& title) {
  const QString shownTitle = TitleShown(title);
  if (!script) return ShowMessageBox(prompt, style, shownTitle);
  const int answer = ScriptedMessageBoxAnswer(style);
  // Recorded with the title shown and the answer given, after the answer has been checked against
  // the style.
  script->messageBoxes.push_back({prompt, style, shownTitle, answer});
  return answer;
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  const QString shownTitle = TitleShown(title);
  if (!script) return ShowInputBox(prompt, shownTitle, defaultText);
  // An empty queue gives defaultText, as an accepted box with its text left unchanged would. A
  // queued Cancel gives an empty string, as ShowInputBox does.
  const QString answer = TakeAnswer(script->inputBoxAnswers).value_or(defaultText).value_or(QString());
  script->inputBoxes.push_back({prompt, shownTitle, defaultText, answer});
  return answer;
}

void Beep() {
  if (script) {
    // While scripted, beeps are only counted.
    ++script->beeps;
  } else {
    QApplication::beep();
  }
}

namespace Clipboard {
// None of these check script, so scripted runs use the system clipboard too.
void Clear() { QGuiApplication::clipboard()->clear(); }
void SetText(const QString& text) { QGuiApplication::clipboard()->setText(text); }
QString GetText() { return QGuiApplication::clipboard()->text(); }
}  // namespace Clipboard

QStringList QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList filters;
  // Pieces pair up as description then patterns, and an unpaired last piece is ignored. "ADIF
  // Files (*.adi)|*.adi|All|*.*" gives "ADIF Files (*.adi *.ADI)" and "All (*.*)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QStringList patterns = PatternsOf(parts[i + 1]);
    const QString description = WithoutOwnPatterns(parts[i].trimmed(), patterns);
    const QString group = '(' + WithBothCases(patterns).join(' ') + ')';
    // An empty description leaves just the parenthesised patterns.
    filters << (description.isEmpty() ? group : description + ' ' + group);
  }
  return filters;
}

void CommonDialog::ShowOpen() { ShowFile(CommonDialogKind::Open); }

void CommonDialog::ShowSave() { ShowFile(CommonDialogKind::Save); }

void CommonDialog::ShowFile(CommonDialogKind kind) {
  const auto chosen = FileAnswer(*this, kind);
  // Cancel clears FileName but leaves FilterIndex as it was.
  if (!chosen) {
    FileName.clear();
    // RaiseCancelError returns quietly unless CancelError is set, so a cancel then looks like a
    // normal return with an empty FileName.
    return RaiseCancelError();
  }
  FileName = chosen->first;
  FilterIndex = chosen->second;
}

void CommonDialog::ShowColor() {
  const auto chosen = ColorAnswer(*this);
  // On Cancel, Color keeps its earlier value.
  if (!chosen) return RaiseCancelError();
  Color = *chosen;
}

void CommonDialog::RaiseCancelError() const {
  if (CancelError) throw RuntimeError(QStringLiteral("Cancel was selected."), CancelSelectedError);
}

ScriptedDialogs::ScriptedDialogs() : state_(std::make_unique<State>()) {
  // Only one script may exist: a second one aborts the process, since both would share the single
  // pointer.
  if (script) qFatal("ScriptedDialogs: only one script at a time");
  // The pointer refers to state owned by this object, and the destructor clears it.
  script = state_.get();
}

ScriptedDialogs::~ScriptedDialogs() { script = nullptr; }

// Each answer joins the end of its kind's queue, and the dialogs consume them in order.
void ScriptedDialogs::AnswerMessageBox(int answer) { state_->messageBoxAnswers.push_back(answer); }
void ScriptedDialogs::AnswerInputBox(const QString& text) { state_->inputBoxAnswers.emplace_back(text); }
void ScriptedDialogs::CancelInputBox() { state_->inputBoxAnswers.emplace_back(std::nullopt); }
void ScriptedDialogs::ChooseFile(const QString& path) { state_->fileAnswers.emplace_back(path); }
void ScriptedDialogs::CancelFileDialog() { state_->fileAnswers.emplace_back(std::nullopt); }
void ScriptedDialogs::ChooseColor(std::int32_t color) { state_->colorAnswers.emplace_back(color); }
void ScriptedDialogs::CancelColorDialog() { state_->colorAnswers.emplace_back(std::nullopt); }

// These references point into this object's state and are valid only while it lives.
const std::vector<MessageBoxShown>& ScriptedDialogs::MessageBoxes() const { return state_->messageBoxes; }
const std::vector<InputBoxShown>& ScriptedDialogs::InputBoxes() const { return state_->inputBoxes; }
const std::vector<CommonDialogShown>& ScriptedDialogs::CommonDialogs() const { return state_->commonDialogs; }
int ScriptedDialogs::Beeps() const { return state_->beeps; }

}  // namespace platform
