/*
 * Plays a cluster node on a reserved loopback port for the tests. The constructor listens and
 * routes each new connection to TakeConnection, which replaces any earlier socket and resets the
 * per-connection state. Incoming bytes pile up in received_ through Receive. AnswerWhenDue sends
 * the welcome once the node has prompted, is not holding its answer, and a whole non-blank line
 * has come. Spots given before that answer wait in heldSpots_ and go out right after the welcome.
 */
#include "clusternode.h"

#include "testbound.h"

#include <QList>
#include <QTest>

#include <stdexcept>

namespace peertesting {

SimulatedClusterNode::SimulatedClusterNode() {
  if (!Listen()) throw std::runtime_error("The simulated cluster node cannot listen");
  QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { TakeConnection(); });
}

SimulatedClusterNode::~SimulatedClusterNode() { delete client_; }

void SimulatedClusterNode::TakeConnection() {
  // Drains every pending connection in one signal; each replaces the last, so only the newest
  // stays as client_ and the earlier ones are deleted here.
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    delete client_;
    client_ = socket;
    ++connections_;
    received_.clear();
    beforePrompt_.clear();
    prompted_ = false;
    loggedIn_ = false;
    QObject::connect(socket, &QIODevice::readyRead, socket, [this] { Receive(); });
    if (!holdPrompt) Prompt();
  }
}

void SimulatedClusterNode::Receive() {
  received_ += client_->readAll();
  AnswerWhenDue();
}

// A login typed before the prompt waits for it, as the node reads it only after prompting.
void SimulatedClusterNode::AnswerWhenDue() {
  if (prompted_ && !loggedIn_ && !holdAnswer && !Login().isEmpty()) Answer();
}

QByteArray SimulatedClusterNode::Login() const {
  QList<QByteArray> lines = received_.split('\n');
  // split always gives a last element for the bytes after the final '\n', empty when the data ends
  // with one; dropping it keeps finished lines only, e.g. "Q1ABC\r\nsec" leaves {"Q1ABC\r"} and
  // trimmed gives "Q1ABC".
  lines.removeLast();  // not whole yet
  for (const QByteArray& line : lines) {
    if (!line.trimmed().isEmpty()) return line.trimmed();
  }
  return {};
}

// Whatever the connection sent before is taken first, so that it counts as sent before the prompt.
void SimulatedClusterNode::Prompt() {
  if (!client_) throw std::logic_error("The simulated cluster node has no connection to prompt");
  // A zero timeout polls without blocking, so bytes already on their way are counted before
  // beforePrompt_ is taken.
  client_->waitForReadyRead(0);
  Receive();
  beforePrompt_ = received_;
  Send(prompt);
  prompted_ = true;
  AnswerWhenDue();
}

void SimulatedClusterNode::Answer() {
  loggedIn_ = true;
  Send("Hello " + Login() + ", this is Q9NODE\r\n" + heldSpots_);
  heldSpots_.clear();
}

void SimulatedClusterNode::Send(const QByteArray& bytes) {
  if (!client_) throw std::logic_error("The simulated cluster node has no connection to send to");
  if (bytes.isEmpty()) return;
  client_->write(bytes);
  client_->flush();
}

void SimulatedClusterNode::Spot(const QByteArray& line) {
  // A spot goes out at once only to a logged-in socket that is still connected; otherwise it is
  // kept and sent after the next answer.
  if (loggedIn_ && client_->state() == QAbstractSocket::ConnectedState) {
    Send(line);
  } else {
    heldSpots_ += line;
  }
}

void SimulatedClusterNode::Drop() {
  if (client_) client_->disconnectFromHost();
}

bool SimulatedClusterNode::WaitForConnections(int count) {
  return QTest::qWaitFor([this, count] { return connections_ >= count; }, kBoundMs);
}

bool SimulatedClusterNode::WaitForLogin() {
  return QTest::qWaitFor([this] { return !Login().isEmpty(); }, kBoundMs);
}

bool SimulatedClusterNode::WaitUntilGone() {
  return QTest::qWaitFor([this] { return !client_ || client_->state() == QAbstractSocket::UnconnectedState; },
                         kBoundMs);
}

}  // namespace peertesting
