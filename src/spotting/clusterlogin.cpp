#include "spotting/clusterlogin.h"

#include "spotting/spotlines.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <utility>

namespace spotting {

namespace {

// Enough of a line of the cluster's to hold a prompt and the login's echo after it.
constexpr qsizetype KeptLineText = 256;

bool IsLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

bool HasText(QStringView text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// A prefix with a letter and a digit, then a suffix of letters ("Q1ABC", "9Q1AA", "2Q0XYZ"),
// with at most one portable part before or after it ("Q2/Q1ABC", "Q1ABC/P") and an optional SSID,
// "-" and one or two digits; any letter case. "sh/dx/70cm" and "Q1ABC/P/M" are none.
bool IsCallSign(const QString& text) {
  static const QString call = QStringLiteral("[A-Z0-9]{0,3}[A-Z][0-9]+[A-Z]+");
  static const QString portable = QStringLiteral("[A-Z0-9]{1,4}");
  static const QRegularExpression form(
      QRegularExpression::anchoredPattern(
          QStringLiteral("(?:%2/%1|%1(?:/%2)?)(?:-[0-9]{1,2})?").arg(call, portable)),
      QRegularExpression::CaseInsensitiveOption);
  return form.match(text).hasMatch();
}

// A DX spot typed at a prompt for a call is a slip, not a login.
bool IsLogin(const QString& line, bool promptAsks) {
  const QString text = line.trimmed();
  return !text.isEmpty() && (IsCallSign(text) || (promptAsks && !IsDXLine(text)));
}

// The first line of a text sent that is a login, with its own line end (CR LF, CR or LF): a text
// pasted into the send box sends a line at each of its own breaks.
std::optional<QString> FirstLogin(const QString& sent, bool promptAsks) {
  qsizetype start = 0;
  while (start < sent.size()) {
    qsizetype end = start;
    while (end < sent.size() && !IsLineEnd(sent[end])) ++end;
    if (end + 1 < sent.size() && sent[end] == u'\r' && sent[end + 1] == u'\n') ++end;
    const qsizetype next = std::min(end + 1, sent.size());
    const QString line = sent.mid(start, next - start);
    if (IsLogin(line, promptAsks)) return line;
    start = next;
  }
  return std::nullopt;
}

// Where a line of the cluster's names a call or a login ("login: ", "Please enter your call:",
// "callsign? "), in any letter case; a DX spot that does ("calling CQ") asks for nothing.
std::optional<qsizetype> LoginAsked(QStringView line) {
  if (IsDXLine(line.trimmed())) return std::nullopt;
  std::optional<qsizetype> first;
  for (const QStringView word : {QStringView(u"call"), QStringView(u"login")}) {
    const qsizetype at = line.indexOf(word, 0, Qt::CaseInsensitive);
    if (at >= 0 && (!first || at < *first)) first = at;
  }
  return first;
}

// What follows a prompt on its own line: the text after the first ':', '?' or '>' from where it
// asks; none without one, since the line is all prompt then.
QStringView AfterPrompt(QStringView line, qsizetype asked) {
  constexpr std::array<QChar, 3> ends{u':', u'?', u'>'};
  for (qsizetype i = asked; i < line.size(); ++i) {
    if (std::find(ends.begin(), ends.end(), line[i]) != ends.end()) return line.sliced(i + 1);
  }
  return {};
}

bool AsksForPassword(QStringView line) { return line.contains(u"password", Qt::CaseInsensitive); }

// A cluster's spot, as it sends them only to a connection logged in; a greeting may begin with "DX".
bool IsSpot(QStringView line) { return line.startsWith(u"DX de ", Qt::CaseInsensitive); }

}  // namespace

ClusterLogin::Step ClusterLogin::Connected(bool resumed) {
  openLine_.clear();
  clusterSpoke_ = false;
  loginSent_ = false;
  learningPrompt_ = false;
  promptSeen_ = false;
  if (!resumed) {
    line_.reset();
    afterPrompt_ = false;
    clusterPrompts_ = false;
    awaiting_ = Awaiting::Nothing;
    return {.send = std::nullopt, .answered = true};
  }
  if (!line_) {
    awaiting_ = Awaiting::Text;
    return {};
  }
  if (afterPrompt_) {
    awaiting_ = Awaiting::Prompt;
    return {};
  }
  return SendLogin();
}

// The cluster's text is taken a line at a time, each line whole once it ends. What ended before
// the login went is no answer, and the login goes after the text that brought it.
ClusterLogin::Step ClusterLogin::TextArrived(const QString& text) {
  clusterSpoke_ = true;
  Step step;
  if (awaiting_ == Awaiting::Text && !text.trimmed().isEmpty()) {
    awaiting_ = Awaiting::Nothing;
    step.answered = true;
  }
  for (const QChar c : text) {
    if (IsLineEnd(c)) {
      step.answered = LineEnded() || step.answered;
    } else if (openLine_.size() < KeptLineText) {
      openLine_ += c;
    }
  }
  LearnPrompt(openLine_);
  if (awaiting_ == Awaiting::Prompt) return SendLogin();
  return step;
}

ClusterLogin::Step ClusterLogin::SendLogin() {
  loginSent_ = true;
  awaiting_ = Awaiting::Answer;
  return {.send = line_};
}

bool ClusterLogin::LineEnded() {
  const QString line = std::exchange(openLine_, QString());
  const std::optional<qsizetype> asked = LoginAsked(line);
  LearnPrompt(line);
  const bool answers = awaiting_ == Awaiting::Answer && Answers(line, asked);
  if (asked) promptSeen_ = true;
  if (answers) awaiting_ = Awaiting::Nothing;
  return answers;
}

// A line ended after the login went answers it when something is left of it once its prompt for
// a call or a login is taken off (the answer may end the prompt's own line), other than the
// login's echo; a password prompt is no answer, since the login waits for the password. A cluster
// that asks for the login answers only from its prompt's line on, or with a spot.
bool ClusterLogin::Answers(QStringView line, std::optional<qsizetype> asked) const {
  if (IsSpot(line)) return true;
  if (!asked && clusterPrompts_ && !promptSeen_) return false;
  const QStringView reply = asked ? AfterPrompt(line, *asked) : line;
  return HasText(reply) && !AsksForPassword(line) &&
         reply.trimmed().compare(QStringView(*line_).trimmed(), Qt::CaseInsensitive) != 0;
}

// A prompt is the cluster's text after its last line end, waiting for an answer; a line it has
// ended, such as an announcement that names a call, asks for nothing.
bool ClusterLogin::PromptAsksForLogin() const { return LoginAsked(openLine_).has_value(); }

// A login typed before the cluster asked for it (a cluster that reads what was typed ahead prompts
// and answers at once) learns that it does from what it sends until the operator sends again: a
// line that asks for a call or a login, whole or not.
void ClusterLogin::LearnPrompt(QStringView line) {
  if (learningPrompt_ && LoginAsked(line)) clusterPrompts_ = true;
}

// An Enter on a box holding nothing but blanks is no login, nor a spot or a command. A login
// typed while the one sent again waits for the prompt takes its place.
void ClusterLogin::Sent(const QString& text) {
  learningPrompt_ = false;
  if (loginSent_) return;
  const bool promptAsks = PromptAsksForLogin();
  std::optional<QString> line = FirstLogin(text, promptAsks);
  if (!line) return;
  loginSent_ = true;
  line_ = std::move(line);
  afterPrompt_ = clusterSpoke_;
  clusterPrompts_ = promptAsks;
  learningPrompt_ = !promptAsks;
  if (awaiting_ != Awaiting::Nothing) awaiting_ = Awaiting::Answer;
}

}  // namespace spotting
