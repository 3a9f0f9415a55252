#include "spotting/clusterlogin.h"

namespace spotting {

ClusterLogin::Step ClusterLogin::Connected(bool resumed) {
  if (!resumed) {
    *this = ClusterLogin();
    return {.send = std::nullopt, .answered = true};
  }
  textSeen_ = false;
  loginSent_ = false;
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
void ClusterLogin::Sent(const QString& line) {
  if (loginSent_ || line.trimmed().isEmpty()) return;
  loginSent_ = true;
  line_ = line;
  afterPrompt_ = textSeen_;
  if (awaiting_ == Awaiting::Prompt) awaiting_ = Awaiting::Answer;
}

}  // namespace spotting
