#include <QStringList>

#include <iterator>

#include "rig/hexconversions.h"
#include "rig/replyfields.h"
#include "rig/replyparsers.h"

namespace rig {

namespace {

constexpr char kPreamble = '\xFE';
constexpr char kEndOfFrame = '\xFD';

// Walks the CI-V frames with one command byte in a reply, handing each data byte to `data` and
// each end of frame to `end`; `data` returns false to end the walk.
template <typename OnData, typename OnEnd>
void WalkCivFrames(const QByteArray& reply, char command, OnData data, OnEnd end) {
  enum class State { Empty, GotFirstFE, GotSecondFE, WaitForFD } state = State::Empty;
  for (qsizetype k = 1; k <= reply.size(); ++k) {
    const char byte = Mid(reply, k, 1)[0];
    switch (state) {
      case State::Empty:
        if (byte == kPreamble) state = State::GotFirstFE;
        break;
      case State::GotFirstFE:
        if (byte == kPreamble) {
          k += 2;  // the two addresses, whichever way the frame goes
          state = State::GotSecondFE;
        } else {
          state = State::Empty;
        }
        break;
      case State::GotSecondFE:
        state = byte == command ? State::WaitForFD : State::Empty;
        break;
      case State::WaitForFD:
        if (byte == kEndOfFrame) {
          end();
          state = State::Empty;
        } else if (!data(byte)) {
          return;
        }
        break;
    }
  }
}

// A Yaesu block carries no marker and no check, so line noise or another family's text reads as
// a block too. Every Yaesu block is read by one rule: taken whole or not at all. It reaches its
// mode field, its frequency is one the rig tunes, and the field holds one of the rig's modes. The
// rig window then takes a changed frequency only once the next block agrees (NeedsAgreeingBlocks).

// What a block's mode field holds: one of the rig's modes, with the log's mode for it where the
// log follows it (a data mode leaves the log's mode as it is), or none of the rig's modes.
struct BlockMode {
  bool ofTheRig = false;
  std::optional<QString> logMode;
};

BlockMode LogMode(const char* mode) { return {true, QString::fromLatin1(mode)}; }

// How a block's frequency field is written.
enum class FieldCoding {
  Binary10Hz,            // one binary number of 10 Hz units
  BinaryHz,              // one binary number of Hz
  Bcd10Hz,               // eight decimal digits of 10 Hz, hundreds of MHz first
  Bcd10HzLastByteFirst,  // the same digits, their bytes least significant first
};

struct YaesuBlockFormat {
  qsizetype wholeBytes;  // the block up to its mode field
  qsizetype firstDigit;  // the frequency field: hex digits of the block's hex text
  qsizetype lastDigit;
  FieldCoding coding;
  double lowestMegahertz;  // what the rig tunes
  double highestMegahertz;
  BlockMode (*mode)(const QString& hexText);
};

// The 890, 1000 and 990 read the low digit of byte 8 alike.
BlockMode StatusBlockMode(const QString& hexText) {
  const QString digit = Mid(hexText, 16, 1);
  if (digit == u"2") return LogMode("CW");
  if (digit.size() == 1 && QStringLiteral("0134567").contains(digit)) return LogMode("PH");
  return {};
}

// The 920 takes any mode digit but 1 as "PH".
BlockMode Yaesu920Mode(const QString& hexText) { return LogMode(Mid(hexText, 16, 1) == u"1" ? "CW" : "PH"); }

// The 757's mode byte reads as a decimal number up to its first letter: "0A" is 0, "A0" is 0.
BlockMode Yaesu757Mode(const QString& hexText) {
  static const char* const kModes[] = {"PH", "PH", "CW", "CW", "AM", "FM"};
  int mode = 0;
  for (QChar c : Mid(hexText, 19, 2)) {
    if (c < u'0' || c > u'9') break;
    mode = mode * 10 + (c.unicode() - u'0');
  }
  if (mode >= static_cast<int>(std::size(kModes))) return {};
  return LogMode(kModes[mode]);
}

// The five-byte answer's mode byte. RTTY, DIG (0A) and PKT (0C), the data modes the rig is set to,
// leave the log's mode.
BlockMode FiveByteMode(const QString& hexText) {
  static const QStringList kPhone = QStringLiteral("00 01 04 08 84 88").split(u' ');
  static const QStringList kCw = QStringLiteral("02 03 82 83").split(u' ');
  static const QStringList kData = QStringLiteral("0A 0C").split(u' ');
  const QString mode = Mid(hexText, 9, 2);
  if (kPhone.contains(mode)) return LogMode("PH");
  if (kCw.contains(mode)) return LogMode("CW");
  if (kData.contains(mode)) return {true, std::nullopt};  // a mode of the rig's, none of the log's
  return {};
}

// The 757, 890, 990 (the 1000 D too) and 1000 are HF transceivers, 0.1 to 30 MHz; the 920 adds
// 6 m, up to 56 MHz. The rigs of the five-byte answer reach from HF to UHF and beyond: there the
// field's own reach bounds the frequency. A text's digits and letters put 0x30 or more in the
// first byte of the 757's, 890's, 990's and 920's field, far outside the rig's range; in the
// 1000's and the five-byte answer's a text may read as a frequency the rig tunes, and only the
// next block's disagreeing keeps it out.
constexpr double kLowestMegahertz = 0.1;
constexpr double kHfHighestMegahertz = 30.0;
constexpr double kHfAndSixMetresHighestMegahertz = 56.0;
constexpr double kBcdFieldHighestMegahertz = 999.99999;  // eight digits of 10 Hz
constexpr YaesuBlockFormat kFiveByte{
    5, 1, 8, FieldCoding::Bcd10Hz, kLowestMegahertz, kBcdFieldHighestMegahertz, FiveByteMode};
constexpr YaesuBlockFormat k757{
    10, 11, 18, FieldCoding::Bcd10HzLastByteFirst, kLowestMegahertz, kHfHighestMegahertz, Yaesu757Mode};
constexpr YaesuBlockFormat k890{
    8, 5, 10, FieldCoding::Binary10Hz, kLowestMegahertz, kHfHighestMegahertz, StatusBlockMode};
constexpr YaesuBlockFormat k990{
    8, 3, 8, FieldCoding::Binary10Hz, kLowestMegahertz, kHfHighestMegahertz, StatusBlockMode};
constexpr YaesuBlockFormat k1000{
    8, 4, 9, FieldCoding::Binary10Hz, kLowestMegahertz, kHfHighestMegahertz, StatusBlockMode};
constexpr YaesuBlockFormat k920{
    8, 3, 10, FieldCoding::BinaryHz, kLowestMegahertz, kHfAndSixMetresHighestMegahertz, Yaesu920Mode};

std::optional<double> BlockFrequency(const QString& hexText, const YaesuBlockFormat& format) {
  const QString field = Mid(hexText, format.firstDigit, format.lastDigit - format.firstDigit + 1);
  switch (format.coding) {
    case FieldCoding::Binary10Hz:
    case FieldCoding::BinaryHz: {
      bool ok = false;
      const qulonglong units = field.toULongLong(&ok, 16);
      if (!ok) return std::nullopt;
      const bool hz = format.coding == FieldCoding::BinaryHz;
      return RoundedMegahertz(static_cast<double>(units), hz ? kHzPerMegahertz : kTenHzPerMegahertz);
    }
    case FieldCoding::Bcd10Hz:
    case FieldCoding::Bcd10HzLastByteFirst: {
      const QString digits = format.coding == FieldCoding::Bcd10Hz ? field : ReversedPairs(field);
      const std::optional<double> megahertz = ReceivedNumber(DigitsToFreqText(digits));
      if (!megahertz) return std::nullopt;
      return RoundedMegahertz(*megahertz * kTenHzPerMegahertz, kTenHzPerMegahertz);
    }
  }
  return std::nullopt;
}

RigReading ParseYaesuBlock(const QByteArray& block, const YaesuBlockFormat& format) {
  if (block.size() < format.wholeBytes) return {};
  const QString hexText = Yaesu757Digits(block);
  const std::optional<double> megahertz = BlockFrequency(hexText, format);
  const bool tunable = megahertz && *megahertz >= format.lowestMegahertz && *megahertz <= format.highestMegahertz;
  const BlockMode mode = format.mode(hexText);
  if (!tunable || !mode.ofTheRig) return {};
  RigReading reading;
  reading.frequency = megahertz;
  reading.mode = mode.logMode;
  return reading;
}

}  // namespace

RigReading ParseIcomFrequency(const QByteArray& reply, RigFamily family) {
  RigReading reading;
  QByteArray data;
  QByteArray lastData;
  // The data come least significant byte first: each one goes in front.
  WalkCivFrames(
      reply, '\x03',
      [&](char byte) {
        data.prepend(byte);
        return true;
      },
      // A frame cut short by the end of the reply would read as a wrong frequency: only whole
      // frames count, and an echo, with no data, tells nothing.
      [&] {
        if (!data.isEmpty()) lastData = data;
        data.clear();
      });
  if (lastData.size() != (family == RigFamily::Icom735 ? 4 : 5)) return reading;
  // Ten digits read as MHz with six decimals; the 735's eight as hundreds of its MHz.
  const std::optional<double> number = ReceivedNumber(BcdToFreqText(Yaesu757Digits(lastData)));
  if (!number) return reading;
  reading.frequency = family == RigFamily::Icom735 ? RoundedMegahertz(*number * 1e3, kTenHzPerMegahertz)
                                                   : RoundedMegahertz(*number * kHzPerMegahertz, kHzPerMegahertz);
  return reading;
}

RigReading ParseIcomMode(const QByteArray& reply) {
  RigReading reading;
  WalkCivFrames(
      reply, '\x04',
      [&](char byte) {
        reading.mode = byte == '\x03' ? QStringLiteral("CW") : QStringLiteral("PH");
        return false;
      },
      [] {});
  return reading;
}

// Only a reply of whole 5-byte answers is read, the last one counting: another length is a cut
// answer, noise or another rig's text.
RigReading ParseYaesuReply(const QByteArray& reply) {
  if (reply.isEmpty() || reply.size() % kFiveByte.wholeBytes != 0) return {};
  return ParseYaesuBlock(reply.right(kFiveByte.wholeBytes), kFiveByte);
}

RigReading ParseYaesu890(const QByteArray& reply) { return ParseYaesuBlock(reply, k890); }
RigReading ParseYaesu1000(const QByteArray& reply) { return ParseYaesuBlock(reply, k1000); }
RigReading ParseYaesu990(const QByteArray& reply) { return ParseYaesuBlock(reply, k990); }
RigReading ParseYaesu920(const QByteArray& reply) { return ParseYaesuBlock(reply, k920); }
RigReading ParseYaesu757(const QByteArray& reply) { return ParseYaesuBlock(reply, k757); }

RigReading ParseTenTecPanelA(const QByteArray& reply) {
  RigReading reading;
  // Bytes 2 to 5 whole: a cut reply would read as a frequency a power of 256 too low. The reply
  // opens with the letter of its poll; any other first byte is noise or another rig's answer.
  if (reply.size() < 5 || !reply.startsWith('A')) return reading;
  bool ok = false;
  const qulonglong hz = Mid(Yaesu757Digits(reply), 3, 8).toULongLong(&ok, 16);
  if (ok) reading.frequency = RoundedMegahertz(static_cast<double>(hz), kHzPerMegahertz);
  return reading;
}

RigReading ParseTenTecPanelB(const QByteArray& reply) {
  RigReading reading;
  if (reply.size() < 3 || !reply.startsWith('M')) return reading;
  const QString digit = Mid(Yaesu757Digits(reply), 4, 1);
  if (digit == u"3") reading.mode = QStringLiteral("CW");
  if (digit.size() == 1 && QStringLiteral("0124").contains(digit)) reading.mode = QStringLiteral("PH");
  return reading;
}

}  // namespace rig
