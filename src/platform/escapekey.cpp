#include "platform/escapekey.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QtGui/qguiapplication_platform.h>

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <optional>
#include <utility>

namespace platform {

namespace {

// Plain values: set before main by the static registration, read on the GUI thread.
EscapeHook escapeHook = nullptr;
bool escapeStoppedSomething = false;
// Whether the Esc held down now stopped something when pressed: its repeats say so too.
bool heldEscapeStopped = false;

// An Esc the display connection ran the hook for, kept until Qt hands on the same press.
struct EscapeOnDisplay {
  quint64 time;
  bool stopped;
};
std::optional<EscapeOnDisplay> escapeOnDisplay;

bool RunHook() { return escapeHook != nullptr && escapeHook(); }

// What an Esc press stopped: the hook runs once for each press, on the display connection if it saw
// the press first. A repeat of a held Esc that stopped something stopped it too.
bool StopForPress(const QKeyEvent& key) {
  bool stopped = false;
  if (escapeOnDisplay && escapeOnDisplay->time == key.timestamp()) {
    stopped = std::exchange(escapeOnDisplay, std::nullopt)->stopped;
  } else {
    stopped = RunHook();
  }
  heldEscapeStopped = stopped || (key.isAutoRepeat() && heldEscapeStopped);
  return heldEscapeStopped;
}

// Sees every key press of the application before any window or control does, and on X every key
// press the display sends before Qt looks at it. A drag in progress takes every key through an
// application filter of its own, installed after this one and so asked first, and Qt drops a key
// for a window a modal one blocks before any filter: the display connection sees both. An Esc runs
// the hook, then is handed on in full from here, so the window's handlers run while the hook's
// answer is known. Qt hands a key a control does not take on to its parents, each time through
// this filter: the Esc being handed on passes. Another Esc pressed meanwhile, in a box its handling
// opened, is an event of its own and stops again.
class EscapeWatch : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit EscapeWatch(QCoreApplication* application) : QObject(application) {
    application->installEventFilter(this);
    application->installNativeEventFilter(this);
  }
  ~EscapeWatch() override {
    if (keySymbols_ != nullptr) xcb_key_symbols_free(keySymbols_);
  }
  EscapeWatch(const EscapeWatch&) = delete;
  EscapeWatch& operator=(const EscapeWatch&) = delete;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || event == handedOn_ || !watched->isWidgetType()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape) return false;
    const QScopedValueRollback<const QEvent*> handingOn(handedOn_, event);
    const QScopedValueRollback<bool> stopped(escapeStoppedSomething, StopForPress(*key));
    QCoreApplication::instance()->notify(watched, event);
    // Handled in full: Qt must not hand it to the parents a second time.
    event->accept();
    return true;
  }

  // The X key press itself goes on to Qt untouched: the window, the drag or the menu still take it.
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const auto type = event->response_type & ~0x80;
    if (type == XCB_KEY_PRESS) {
      const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
      if (KeySymbolOf(press->detail) == XK_Escape) escapeOnDisplay = EscapeOnDisplay{press->time, RunHook()};
    } else if (type == XCB_MAPPING_NOTIFY && keySymbols_ != nullptr) {
      auto* mapping = reinterpret_cast<xcb_mapping_notify_event_t*>(const_cast<xcb_generic_event_t*>(event));
      xcb_refresh_keyboard_mapping(keySymbols_, mapping);
    }
    return false;
  }

 private:
  // The key's symbol without modifiers, from the display's keyboard map, read on the first key.
  xcb_keysym_t KeySymbolOf(xcb_keycode_t code) {
    if (keySymbols_ == nullptr) {
      const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
      if (x11 == nullptr) return XCB_NO_SYMBOL;
      keySymbols_ = xcb_key_symbols_alloc(x11->connection());
    }
    return xcb_key_symbols_get_keysym(keySymbols_, code, 0);
  }

  const QEvent* handedOn_ = nullptr;
  xcb_key_symbols_t* keySymbols_ = nullptr;
};

// Every chooser is drawn by Qt, never by the desktop's own toolkit: a chooser a desktop theme draws
// takes its keys on a display connection of its own, which neither filter above sees.
void WatchEscapeKeys() {
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  new EscapeWatch(QCoreApplication::instance());
}

}  // namespace

// Every application the program or a test makes gets the watch as it is built.
Q_COREAPP_STARTUP_FUNCTION(WatchEscapeKeys)

EscapeHook SetEscapeHook(EscapeHook hook) { return std::exchange(escapeHook, hook); }

bool EscapeStoppedSomething() { return escapeStoppedSomething; }

}  // namespace platform
