/*
 * Converts bytes to hex digit text and back, and a frequency field's decimal digits to frequency
 * text. ByteToHex builds on NibbleToHex for output; PairsToBytes reads digit pairs through
 * HexValue, giving an empty array as soon as one pair is not hex.
 */
#include "rig/hexconversions.h"

#include "rig/replyfields.h"

namespace rig {

namespace {

QString ByteToHex(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return NibbleToHex(value >> 4) + NibbleToHex(value & 0x0F);
}

// The value of one or two hex digits; -1 when any of them is not hex.
int HexValue(const QString& digits) {
  int value = 0;
  for (QChar c : digits) {
    // Either case reads alike: "fe" is 254.
    const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// Each pair of digits that starts every `step` characters as one byte.
QByteArray PairsToBytes(const QString& text, qsizetype step) {
  QByteArray bytes;
  // A step of 3 skips the blank that BytesToHexText writes after each pair; a step of 2 reads
  // packed digits.
  for (qsizetype k = 1; k <= text.size(); k += step) {
    const int value = HexValue(Mid(text, k, 2));
    if (value < 0) return QByteArray();
    bytes += static_cast<char>(value);
  }
  return bytes;
}

}  // namespace

QString NibbleToHex(int nibble) {
  if (nibble < 0 || nibble > 15) return QString();
  // Values 0 to 15 only; anything else gives an empty string.
  return QString(QChar(nibble < 10 ? u'0' + nibble : u'A' + nibble - 10));
}

QString BytesToHexText(const QByteArray& bytes) {
  QString text;
  text.reserve(bytes.size() * 3);
  // The last byte gets its blank too: FE 03 gives "FE 03 ".
  for (char byte : bytes) text += ByteToHex(byte) + u' ';
  return text;
}

QString Yaesu757Digits(const QByteArray& bytes) {
  QString text;
  text.reserve(bytes.size() * 2);
  for (char byte : bytes) text += ByteToHex(byte);
  return text;
}

QByteArray HexTextToBytes(const QString& hexPairs) { return PairsToBytes(hexPairs, 3); }

QByteArray HexStringToBytes(const QString& hexDigits) { return PairsToBytes(hexDigits, 2); }

QString ReversedPairs(const QString& digits) {
  QString reversed;
  // Pairs from the end, so "123456" gives "563412"; with an odd length the first digit is left
  // out.
  for (qsizetype k = digits.size() - 2; k >= 0; k -= 2) reversed += digits.sliced(k, 2);
  return reversed;
}

QString DigitsToFreqText(const QString& digits) {
  QString text;
  // Zero hundreds and tens of MHz are dropped: "01450000" reads "14.50000".
  if (Mid(digits, 1, 1) != u"0") text += Mid(digits, 1, 1);
  if (Mid(digits, 1, 2) != u"00") text += Mid(digits, 2, 1);
  // The MHz digit stays even when it is zero, so 0.5 MHz reads "0.50000", not "50000".
  return text + Mid(digits, 3, 1) + u'.' + Mid(digits, 4, 5);
}

QString BcdToFreqText(const QString& digits) {
  QString text;
  // Ten digits, four of MHz and six decimals: "0014250000" reads "14.250000".
  if (Mid(digits, 1, 1) != u"0") text += Mid(digits, 1, 1);
  if (Mid(digits, 1, 2) != u"00") text += Mid(digits, 2, 1);
  if (Mid(digits, 1, 3) != u"000") text += Mid(digits, 3, 1);
  return text + Mid(digits, 4, 1) + u'.' + Mid(digits, 5, 6);
}

}  // namespace rig
