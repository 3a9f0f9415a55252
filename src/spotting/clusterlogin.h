#pragma once

#include <QString>

#include <optional>

namespace spotting {

// A telnet cluster sends spots only after the operator has logged in at its prompt, so a
// connection made again after a drop sends again the first line the operator sent on the last
// connection, byte for byte and as it went then: at once, or once the cluster has sent its
// prompt. Only that line: what follows it may be a spot or a command that must not go twice. The
// spots count as back once the cluster sends text after it.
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
  Step TextArrived();
  // The operator sent text on the connection, its line end included.
  void Sent(const QString& text);

 private:
  enum class Awaiting { Nothing, Prompt, Answer };

  Step SendLogin();

  std::optional<QString> line_;  // the operator's login, as sent
  bool afterPrompt_ = false;     // it was typed after the cluster had sent text
  // The connection now.
  bool textSeen_ = false;
  bool loginSent_ = false;
  Awaiting awaiting_ = Awaiting::Nothing;
};

}  // namespace spotting
