#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects what the program writes to its logging categories (the error output) while it lives,
// each message as "category: text".
class CapturedMessages {
 public:
  CapturedMessages() : previous_(qInstallMessageHandler(&Capture)) { Messages().clear(); }
  ~CapturedMessages() { qInstallMessageHandler(previous_); }
  CapturedMessages(const CapturedMessages&) = delete;
  CapturedMessages& operator=(const CapturedMessages&) = delete;

  static QStringList& Messages() {
    static QStringList messages;
    return messages;
  }

 private:
  static void Capture(QtMsgType, const QMessageLogContext& context, const QString& message) {
    Messages() << QString::fromUtf8(context.category) + QStringLiteral(": ") + message;
  }
  QtMessageHandler previous_;
};
