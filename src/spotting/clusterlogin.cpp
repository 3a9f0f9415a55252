#include "spotting/clusterlogin.h"

#include "spotting/spotlines.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace spotting {

namespace {

// Enough of the cluster's last text to hold its prompt line.
constexpr qsizetype KeptClusterText = 256;

bool IsLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

// Parts of letters and digits joined by "/" (a prefix or a suffix such as /P), and an optional
// SSID, "-" and one or two digits; one part, the call itself, has three characters or more with
// a letter and a digit, so "sh/dx/10" is no call. Any letter case.
bool IsCallSign(const QString& text) {
  static const QRegularExpression form(QRegularExpression::anchoredPattern(
      QStringLiteral("([A-Za-z0-9]+(?:/[A-Za-z0-9]+)*)(?:-[0-9]{1,2})?")));
  const QRegularExpressionMatch match = form.match(text);
  if (!match.hasMatch()) return false;
  const QList<QStringView> parts = match.capturedView(1).split(u'/');
  return std::any_of(parts.begin(), parts.end(), [](QStringView part) {
    return part.size() >= 3 && std::any_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); }) &&
           std::any_of(part.begin(), part.end(), [](QChar c) { return c.isLetter(); });
  });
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

// The last line of a text that has something in it, ended or not.
QStringView LastFilledLine(QStringView text) {
  qsizetype end = text.size();
  while (end > 0) {
    qsizetype start = end;
    while (start > 0 && !IsLineEnd(text[start - 1])) --start;
    const QStringView line = text.sliced(start, end - start);
    if (!line.trimmed().isEmpty()) return line;
    end = start - 1;
  }
  return {};
}

}  // namespace

ClusterLogin::Step ClusterLogin::Connected(bool resumed) {
  clusterText_.clear();
  loginSent_ = false;
  if (!resumed) {
    line_.reset();
    afterPrompt_ = false;
    awaiting_ = Awaiting::Nothing;
    return {.send = std::nullopt, .answered = true};
  }
  if (!line_) {
    awaiting_ = Awaiting::Answer;
    return {};
  }
  if (afterPrompt_) {
    awaiting_ = Awaiting::Prompt;
    return {};
  }
  return SendLogin();
}

ClusterLogin::Step ClusterLogin::TextArrived(const QString& text) {
  clusterText_ = (clusterText_ + text).right(KeptClusterText);
  switch (awaiting_) {
    case Awaiting::Prompt:
      return SendLogin();
    case Awaiting::LineEnd:
    case Awaiting::Answer:
      return AnswerIn(text);
    case Awaiting::Nothing:
      break;
  }
  return {};
}

ClusterLogin::Step ClusterLogin::SendLogin() {
  loginSent_ = true;
  awaiting_ = Awaiting::LineEnd;
  return {.send = line_};
}

// A cluster may send its prompt in several writes, and the login goes at the first: text up to
// the first line end after the login is the rest of the prompt, even a line of its own after a
// greeting. The answer is text with something in it on a line begun after that.
ClusterLogin::Step ClusterLogin::AnswerIn(QStringView text) {
  for (const QChar c : text) {
    if (awaiting_ == Awaiting::LineEnd) {
      if (IsLineEnd(c)) awaiting_ = Awaiting::Answer;
    } else if (!c.isSpace()) {
      awaiting_ = Awaiting::Nothing;
      return {.send = std::nullopt, .answered = true};
    }
  }
  return {};
}

// The cluster's last line with something in it, ended or not, asks for a login when it names a
// call or a login in any letter case ("login: ", "Please enter your call:", "callsign?"); a DX
// spot that does (a comment "calling CQ") asks for nothing.
bool ClusterLogin::PromptAsksForLogin() const {
  const QString prompt = LastFilledLine(clusterText_).trimmed().toString();
  return !IsDXLine(prompt) &&
         (prompt.contains(u"call", Qt::CaseInsensitive) || prompt.contains(u"login", Qt::CaseInsensitive));
}

// An Enter on a box holding nothing but blanks is no login, nor a spot or a command. A login
// typed while the one sent again waits for the prompt takes its place.
void ClusterLogin::Sent(const QString& text) {
  if (loginSent_) return;
  std::optional<QString> line = FirstLogin(text, PromptAsksForLogin());
  if (!line) return;
  loginSent_ = true;
  line_ = std::move(line);
  afterPrompt_ = !clusterText_.isEmpty();
  if (awaiting_ != Awaiting::Nothing) awaiting_ = Awaiting::LineEnd;
}

}  // namespace spotting
