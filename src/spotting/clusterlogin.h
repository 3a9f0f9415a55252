#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace spotting {

// A telnet cluster sends spots only after the operator has logged in at its prompt, so a
// connection made again after a drop sends again the operator's login on the last connection,
// byte for byte and as it went then: at once, or once the cluster has sent its prompt. The login
// is the first line he sent that is a call sign, or that answered a prompt asking for one and is
// no DX spot; a spot or a command must not go twice. The spots count as back once the cluster
// answers it.
class ClusterLogin {
 public:
  // What the window does next.
  struct Step {
    std::optional<QString> send;  // the login, to send now
    bool answered = false;        // the cluster answered: its spots are back
  };

  // A connection made. Resumed: made again after the source dropped while meant open; otherwise
  // the operator opened it and logs in himself.
  Step Connected(bool resumed);
  // The cluster sent text on the connection.
  Step TextArrived(const QString& text);
  // The operator sent text on the connection, its line end included.
  void Sent(const QString& text);

 private:
  // Prompt: the login waits for the cluster's first text. LineEnd: the login went, and what
  // comes until the cluster ends a line is the rest of its prompt. Answer: the cluster's next
  // text with something in it answers.
  enum class Awaiting { Nothing, Prompt, LineEnd, Answer };

  Step SendLogin();
  Step AnswerIn(QStringView text);
  bool PromptAsksForLogin() const;

  std::optional<QString> line_;  // the operator's login, as sent
  bool afterPrompt_ = false;     // it was sent after the cluster had sent text
  // The connection now.
  QString clusterText_;  // the last of the cluster's text, where its prompt stands
  bool loginSent_ = false;
  Awaiting awaiting_ = Awaiting::Nothing;
};

}  // namespace spotting
