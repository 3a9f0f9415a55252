#include "platform/escapekey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include <utility>

namespace platform {

namespace {

// Plain values: set before main by the static registration, read on the GUI thread.
EscapeHook escapeHook = nullptr;
bool escapeStoppedSomething = false;

// Sees every key press of the application before any window or control does. An Esc runs the hook,
// then is handed on in full from here, so the window's handlers run while the hook's answer is
// known. Qt hands a key a control does not take on to its parents, each time through this filter:
// the Esc being handed on passes. Another Esc pressed meanwhile, in a box its handling opened,
// is an event of its own and stops again.
class EscapeWatch : public QObject {
 public:
  explicit EscapeWatch(QObject* application) : QObject(application) { application->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || event == handedOn_ || !watched->isWidgetType()) return false;
    if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
    const QScopedValueRollback<const QEvent*> handingOn(handedOn_, event);
    const QScopedValueRollback<bool> stopped(escapeStoppedSomething, escapeHook != nullptr && escapeHook());
    QCoreApplication::instance()->notify(watched, event);
    // Handled in full: Qt must not hand it to the parents a second time.
    event->accept();
    return true;
  }

 private:
  const QEvent* handedOn_ = nullptr;
};

void WatchEscapeKeys() { new EscapeWatch(QCoreApplication::instance()); }

}  // namespace

// Every application the program or a test makes gets the watch as it is built.
Q_COREAPP_STARTUP_FUNCTION(WatchEscapeKeys)

EscapeHook SetEscapeHook(EscapeHook hook) { return std::exchange(escapeHook, hook); }

bool EscapeStoppedSomething() { return escapeStoppedSomething; }

}  // namespace platform
