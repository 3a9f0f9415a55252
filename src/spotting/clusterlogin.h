#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace spotting {

// A telnet cluster sends spots only after the operator has logged in at its prompt, so a
// connection made again after a drop sends again the operator's login on the last connection,
// byte for byte and as it went then: at once, or once the cluster has sent its first text. The
// login is the first line he sent that is a call sign, or that answered a prompt asking for one
// and is no DX spot; a spot or a command must not go twice. The spots count as back once the
// cluster answers it.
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
  // Prompt: the login waits for the cluster's first text. Answer: the login went, and a line the
  // cluster ends answers it. Text: nothing to send, the cluster's first text with something in it
  // is the spots back.
  enum class Awaiting { Nothing, Prompt, Answer, Text };

  Step SendLogin();
  bool LineEnded();
  bool Answers(QStringView line, std::optional<qsizetype> asked) const;
  bool PromptAsksForLogin() const;
  void LearnPrompt(QStringView line);

  std::optional<QString> line_;  // the operator's login, as sent
  bool afterPrompt_ = false;     // it was sent after the cluster had sent text
  // The cluster asked for it where it was typed: its answer follows its prompt, and what it sends
  // before (a greeting, when the login went first) is no answer.
  bool clusterPrompts_ = false;
  // The connection now.
  QString openLine_;  // the cluster's text since its last line end
  bool clusterSpoke_ = false;  // it has sent text
  bool loginSent_ = false;
  bool learningPrompt_ = false;  // the login was typed here before a prompt asked for it
  bool promptSeen_ = false;      // the cluster has asked for the login
  Awaiting awaiting_ = Awaiting::Nothing;
};

}  // namespace spotting
