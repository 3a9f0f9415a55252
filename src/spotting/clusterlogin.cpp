#include "spotting/clusterlogin.h"

#include <algorithm>
#include <utility>

namespace spotting {

namespace {

// The first line of a text sent that has something in it, with its own line end (CR LF, CR or
// LF): a text pasted into the send box sends a line at each of its own breaks.
std::optional<QString> FirstFilledLine(const QString& sent) {
  qsizetype start = 0;
  while (start < sent.size()) {
    qsizetype end = start;
    while (end < sent.size() && sent[end] != u'\r' && sent[end] != u'\n') ++end;
    if (end + 1 < sent.size() && sent[end] == u'\r' && sent[end + 1] == u'\n') ++end;
    const qsizetype next = std::min(end + 1, sent.size());
    const QString line = sent.mid(start, next - start);
    if (!line.trimmed().isEmpty()) return line;
    start = next;
  }
  return std::nullopt;
}

}  // namespace

ClusterLogin::Step ClusterLogin::Connected(bool resumed) {
  textSeen_ = false;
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

ClusterLogin::Step ClusterLogin::TextArrived() {
  textSeen_ = true;
  switch (awaiting_) {
    case Awaiting::Prompt:
      return SendLogin();
    case Awaiting::Answer:
      awaiting_ = Awaiting::Nothing;
      return {.send = std::nullopt, .answered = true};
    case Awaiting::Nothing:
      break;
  }
  return {};
}

ClusterLogin::Step ClusterLogin::SendLogin() {
  loginSent_ = true;
  awaiting_ = Awaiting::Answer;
  return {.send = line_};
}

// An Enter on a box holding nothing but blanks is no login. A line typed while the login waits
// for the prompt takes its place.
void ClusterLogin::Sent(const QString& text) {
  if (loginSent_) return;
  std::optional<QString> line = FirstFilledLine(text);
  if (!line) return;
  loginSent_ = true;
  line_ = std::move(line);
  afterPrompt_ = textSeen_;
  if (awaiting_ == Awaiting::Prompt) awaiting_ = Awaiting::Answer;
}

}  // namespace spotting
