// The keyer library's exports played by a recorder instead of a device, for the tests of the
// windows that drive the device (keying::FakeTapplink takes RecordedKeyerExports()).
#pragma once

#include "platform/clock.h"

#include <QByteArray>
#include <QFunctionPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

// The library as the window sees it: an open result and version to give, a status to report, and
// every call made, with the characters and the moment each reached it.
struct RecordedKeyer {
  static inline std::int32_t openResult = 0;
  static inline std::uint8_t version = 0x17;
  static inline bool open = false;
  static inline std::int32_t status = 0;
  static inline int room = -1;  // characters the device still takes; -1 without end
  static inline QStringList calls;
  static inline QString characters;
  static inline std::vector<std::uint32_t> characterTimes;

  static void Reset() {
    openResult = 0, version = 0x17, open = false, status = 0, room = -1;
    calls.clear(), characters.clear(), characterTimes.clear();
  }
  static QStringList SettingsSent() {
    QStringList settings;
    for (const QString& call : calls) {
      if (!call.startsWith("tp_open") && !call.startsWith("tp_getstatus") && !call.startsWith("tp_char")) {
        settings << call;
      }
    }
    return settings;
  }

  static std::int32_t Open(std::uint8_t* versionOut, std::int32_t port) {
    calls << QString("tp_open %1").arg(port);
    if (open) return -8;
    if (openResult == 0) {
      *versionOut = version;
      open = true;
    }
    return openResult;
  }
  static std::int32_t Close() {
    const std::int32_t result = Record("tp_close");
    open = false;
    return result;
  }
  static std::int32_t Char(std::int32_t value) {
    if (open && room == 0) return -7;
    if (room > 0) --room;
    characters += QChar(value);
    characterTimes.push_back(platform::TimeGetTime());
    return open ? 0 : -9;
  }
  static std::int32_t GetStatus() { return open ? status : -9; }
  // The device drops what it holds and has room again.
  static std::int32_t ClearBuffer() {
    status = 0;
    return Record("tp_clearbuf");
  }
  static std::int32_t Wpm(std::int32_t v) { return Record(QString("tp_wpm %1").arg(v)); }
  static std::int32_t Weight(std::int32_t v) { return Record(QString("tp_weight %1").arg(v)); }
  static std::int32_t Ratio(std::int32_t v) { return Record(QString("tp_ditdah_ratio %1").arg(v)); }
  static std::int32_t LeadTail(std::int32_t lead, std::int32_t tail) {
    return Record(QString("tp_ptt_leadtail %1 %2").arg(lead).arg(tail));
  }
  static std::int32_t PinConfig(std::int32_t v) { return Record(QString("tp_pincfg %1").arg(v)); }
  static std::int32_t SetMode(std::int32_t v) { return Record(QString("tp_setmode %1").arg(v)); }

  static std::int32_t Record(const QString& call) {
    calls << call;
    return open ? 0 : -9;
  }
};

template <class F>
QFunctionPointer Export(F* function) {
  return reinterpret_cast<QFunctionPointer>(function);
}

// Every export the program takes, each played by the recorder.
inline std::map<QByteArray, QFunctionPointer> RecordedKeyerExports() {
  return {
      {"tp_open", Export(&RecordedKeyer::Open)},
      {"tp_close", Export(&RecordedKeyer::Close)},
      {"tp_char", Export(&RecordedKeyer::Char)},
      {"tp_getstatus", Export(&RecordedKeyer::GetStatus)},
      {"tp_clearbuf", Export(&RecordedKeyer::ClearBuffer)},
      {"tp_backspace", Export(&RecordedKeyer::ClearBuffer)},
      {"tp_wpm", Export(&RecordedKeyer::Wpm)},
      {"tp_weight", Export(&RecordedKeyer::Weight)},
      {"tp_ditdah_ratio", Export(&RecordedKeyer::Ratio)},
      {"tp_ptt_leadtail", Export(&RecordedKeyer::LeadTail)},
      {"tp_pincfg", Export(&RecordedKeyer::PinConfig)},
      {"tp_setmode", Export(&RecordedKeyer::SetMode)},
  };
}
