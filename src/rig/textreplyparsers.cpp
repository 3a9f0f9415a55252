#include "platform/environment.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/quotedtext.h"
#include "rig/replyfields.h"
#include "rig/replyparsers.h"

namespace rig {

namespace {

// FileOpenError's numbers for a file, or a folder on its way, that is not there.
constexpr int kFileNotFound = 53;
constexpr int kPathNotFound = 76;

QString Field(const QByteArray& reply, qsizetype position, qsizetype length) {
  return QString::fromLatin1(Mid(reply, position, length));
}

// Whether the reply holds a character at a position.
bool Reaches(const QByteArray& reply, qsizetype position) { return reply.size() >= position; }

QByteArray Marker(const QString& command, qsizetype length) { return Mid(command, 1, length).toLatin1(); }

bool IsDigitAt(const QByteArray& reply, qsizetype position) {
  const QByteArray character = Mid(reply, position, 1);
  return character.size() == 1 && character[0] >= '0' && character[0] <= '9';
}

// Whether the ";" that ends an answer of the Kenwood and FTdx9000 families stands at a position:
// the two families' answers differ in length, and neither reads as the other's.
bool EndsAt(const QByteArray& reply, qsizetype position) { return Mid(reply, position, 1) == ";"; }

// The mode a rig's mode character stands for: "CW" for one of its CW digits, "PH" for anything
// else, a character that is no digit too.
QString ModeOfCharacter(const QByteArray& reply, qsizetype position, const QByteArray& cwDigits) {
  const QByteArray character = Mid(reply, position, 1);
  return character.size() == 1 && cwDigits.contains(character[0]) ? QStringLiteral("CW") : QStringLiteral("PH");
}

}  // namespace

RigReading ParseKenwoodFrequency(const QByteArray& reply, const QString& frequencyCommand) {
  RigReading reading;
  if (frequencyCommand.size() < 3) return reading;
  const qsizetype p = FindMarker(reply, Marker(frequencyCommand, 2));
  if (p == 0 || !Reaches(reply, p + 13)) return reading;
  reading.frequency = MegahertzFromHzField(Field(reply, p + 2, 11));
  return reading;
}

RigReading ParseKenwoodMode(const QByteArray& reply) {
  RigReading reading;
  const qsizetype p = FindMarker(reply, "MD");
  if (p == 0 || !IsDigitAt(reply, p + 2) || !EndsAt(reply, p + 3)) return reading;
  reading.mode = ModeOfCharacter(reply, p + 2, "37");
  return reading;
}

RigReading ParseKenwoodIF(const QByteArray& reply) {
  RigReading reading;
  const qsizetype p = FindMarker(reply, "IF");
  if (p == 0 || !Reaches(reply, p + 13)) return reading;
  reading.frequency = MegahertzFromHzField(Field(reply, p + 2, 11));
  if (!reading.frequency) return reading;
  if (Reaches(reply, p + 29)) reading.mode = ModeOfCharacter(reply, p + 29, "3");
  const QByteArray vfo = Mid(reply, p + 30, 1);
  if (!vfo.isEmpty() && vfo[0] >= '0' && vfo[0] <= '9') reading.kenwoodVfo = static_cast<std::uint8_t>(vfo[0] - '0');
  return reading;
}

RigReading ParseFTdx9000Reply(const QByteArray& reply, const QString& frequencyCommand, const QString& modeCommand) {
  RigReading reading;
  const qsizetype f = FindMarker(reply, Marker(frequencyCommand, 2));
  // All 8 digits: a reply cut after 7 would read ten times too low.
  if (f != 0 && EndsAt(reply, f + 10)) reading.frequency = MegahertzFromHzField(Field(reply, f + 2, 8));
  const qsizetype m = FindMarker(reply, Marker(modeCommand, 3));
  if (m != 0 && EndsAt(reply, m + 4)) reading.mode = ModeOfCharacter(reply, m + 3, "3");
  return reading;
}

RigReading ParseOrionFrequency(const QByteArray& reply) {
  RigReading reading;
  const qsizetype p = FindMarker(reply, "@AF");
  if (p == 0) return reading;
  const qsizetype end = FindMarker(reply, "\r", p);
  if (end == 0) return reading;
  reading.frequency = MegahertzFromHzField(Field(reply, p + 3, end - p - 3));
  return reading;
}

RigReading ParseOrionMode(const QByteArray& reply) {
  RigReading reading;
  const qsizetype p = FindMarker(reply, "@RMM");
  if (p == 0 || !Reaches(reply, p + 4)) return reading;
  reading.mode = ModeOfCharacter(reply, p + 4, "23");
  return reading;
}

RigReading ReadPegasusFile() {
  const QString path = platform::PegasusFolder() + QStringLiteral("/PEGASUS.OUT");
  QByteArray content;
  try {
    content = platform::ReadRegularFile(path, MaxPegasusOutBytes);
  } catch (const platform::RuntimeError& error) {
    // The control program has not written it yet, or is not installed: nothing to tell.
    if (error.Number() == kFileNotFound || error.Number() == kPathNotFound) return {};
    throw;
  }
  platform::QuotedTextReader file = platform::QuotedTextReader::FromBytes(content);
  if (file.AtEnd()) throw PegasusFileNotWhole(QStringLiteral("Input past end of file"), 62);
  const std::optional<double> megahertz = ReceivedNumber(file.Next());
  if (!megahertz) throw PegasusFileNotWhole(QStringLiteral("Type mismatch"), 13);
  const QString mode = file.Next();
  if (file.ReadPastEnd() || file.LastQuoteUnclosed()) {
    throw PegasusFileNotWhole(QStringLiteral("Input past end of file"), 62);
  }
  RigReading reading;
  reading.frequency = *megahertz;
  reading.mode = mode.isEmpty() || mode == u"CW" ? mode : QStringLiteral("PH");
  return reading;
}

}  // namespace rig
