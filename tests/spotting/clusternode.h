// A telnet DX cluster node for tests, on a loopback port of its own, that sends spots only to a
// connection that has logged in.
#pragma once

#include "reservedport.h"

#include <QByteArray>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace peertesting {

// It sends its prompt as each connection comes (none when the prompt is empty), takes the first
// whole line with something in it as the login and answers it with its welcome once it has
// prompted, and from then on passes on the spots it is given; a spot given before is held for the
// answer. The port stays its own while it does not listen, so it can refuse and come back. One
// connection at a time: a new one replaces the last. GUI thread; its waits run the event loop,
// with a bound.
class SimulatedClusterNode {
 public:
  SimulatedClusterNode();  // throws std::runtime_error when it cannot listen
  ~SimulatedClusterNode();
  SimulatedClusterNode(const SimulatedClusterNode&) = delete;
  SimulatedClusterNode& operator=(const SimulatedClusterNode&) = delete;

  int Port() const { return port_.Port(); }

  // Each is true when what it waits for came within the bound.
  bool WaitForConnections(int count);  // connections taken since the start
  bool WaitForLogin();                 // on the connection now
  bool WaitUntilGone();                // the connection now ended, by either end

  int Connections() const { return connections_; }
  // What the connection now sent, and what it had sent when the prompt went.
  QByteArray Received() const { return received_; }
  QByteArray ReceivedBeforePrompt() const { return beforePrompt_; }
  bool LoggedIn() const { return loggedIn_; }

  // To the connection now.
  void Prompt();  // the prompt held back by holdPrompt
  void Answer();  // the login's answer held back by holdAnswer
  void Send(const QByteArray& bytes);
  void Spot(const QByteArray& line);
  void Drop();
  // From now on a connection is refused, until Listen() takes them again on the same port; false
  // when the system refuses.
  void StopListening() { server_.close(); }
  bool Listen() { return port_.ListenOn(server_); }

  QByteArray prompt = "login: ";
  bool holdPrompt = false;  // the prompt waits for Prompt()
  bool holdAnswer = false;  // the answer to the login waits for Answer()

 private:
  void TakeConnection();
  void Receive();
  void AnswerWhenDue();
  QByteArray Login() const;  // empty until a line with something in it is whole

  ReservedPort port_;
  QTcpServer server_;
  QPointer<QTcpSocket> client_;
  int connections_ = 0;
  QByteArray received_;
  QByteArray beforePrompt_;
  bool prompted_ = false;
  bool loggedIn_ = false;
  QByteArray heldSpots_;
};

}  // namespace peertesting
