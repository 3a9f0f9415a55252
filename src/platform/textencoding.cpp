/*
 * Decodes the bytes of a text file by trying, in turn, UTF-16, UTF-8 after its mark, strict UTF-8
 * that may end in a cut character, and finally the Windows code page, which reads any byte. One
 * table maps the code page's 0x80-0x9F both ways. The UTF-8 helpers check a cut last sequence
 * against strict ranges. ReadUtf16 decodes in one byte order and counts ASCII units, so an
 * unmarked file's order can be judged. RefuseUnlessText works on the decoded text, apart from
 * decoding.
 */
#include "platform/textencoding.h"

#include "platform/errors.h"

#include <QStringDecoder>

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

// The characters of the bytes 0x80-0x9F in the Windows code page; the five it leaves unassigned
// keep their Latin-1 code points.
constexpr char16_t kWindows1252From0x80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                               0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// A character is found by its table index plus 0x80: U+20AC at index 0 gives 0x80. A character
// outside the code page, such as U+0100, gives nothing, and ToWindows1252 writes it as '?'.
std::optional<char> Windows1252Byte(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  const auto* found = std::find(std::begin(kWindows1252From0x80), std::end(kWindows1252From0x80), c);
  if (found == std::end(kWindows1252From0x80)) return std::nullopt;
  return static_cast<char>(0x80 + (found - std::begin(kWindows1252From0x80)));
}

// The length of the UTF-8 sequence a byte starts; 0 for ASCII, a continuation byte, or a byte that
// starts no strict sequence.
int SequenceLength(unsigned char lead) {
  // 0xC0 and 0xC1 would only start overlong two-byte forms, and 0xF5 and above would pass
  // U+10FFFF, so they count as 0.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Whether the bytes, fewer than their lead byte calls for, start a strict character: the second
// byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
bool StartsStrictCharacter(QByteArrayView bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  // Bytes already as long as their sequence are not cut short. A lead of length 0 always fails
  // here, since the size is at least 1.
  if (bytes.size() >= SequenceLength(lead)) return false;
  if (bytes.size() >= 2) {
    const auto second = static_cast<unsigned char>(bytes[1]);
    // E0 needs a second byte of at least A0, F0 at least 90, ED at most 9F and F4 at most 8F. For
    // example, E0 80 is rejected as overlong.
    const unsigned char lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (second < lowest || second > highest) return false;
  }
  // Only a cut four-byte character has a third byte to check.
  return bytes.size() < 3 || IsContinuation(static_cast<unsigned char>(bytes[2]));
}

// Where a character cut short by the end of the bytes starts, if one is there.
std::optional<qsizetype> CutCharacterStart(QByteArrayView bytes) {
  // A cut character keeps at most three bytes, so the scan goes back at most three. It stops at
  // the first byte that is not a continuation.
  for (qsizetype start = bytes.size() - 1; start >= 0 && start >= bytes.size() - 3; --start) {
    if (!IsContinuation(static_cast<unsigned char>(bytes[start]))) {
      if (StartsStrictCharacter(bytes.sliced(start))) return start;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<QString> FromWholeUtf8(QByteArrayView bytes) {
  // Stateless makes a sequence cut at the end an error instead of being held back.
  // ConvertInitialBom keeps a leading mark as U+FEFF.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  QString text = utf8(bytes);
  if (utf8.hasError()) return std::nullopt;
  return text;
}

enum class ByteOrder { LittleEndian, BigEndian };

struct Utf16Reading {
  QString text;
  bool strict = true;  // no NUL, every surrogate paired
  qsizetype asciiUnits = 0;
};

char16_t CodeUnit(QByteArrayView bytes, qsizetype unit, ByteOrder order) {
  const auto first = static_cast<unsigned char>(bytes[2 * unit]);
  const auto second = static_cast<unsigned char>(bytes[2 * unit + 1]);
  return order == ByteOrder::LittleEndian ? static_cast<char16_t>(first | second << 8)
                                          : static_cast<char16_t>(first << 8 | second);
}

Utf16Reading ReadUtf16(QByteArrayView bytes, ByteOrder order) {
  Utf16Reading reading;
  const qsizetype units = bytes.size() / 2;
  // The extra slot is for a U+FFFD that an odd byte adds.
  reading.text.reserve(units + 1);
  for (qsizetype i = 0; i < units; ++i) {
    const char16_t unit = CodeUnit(bytes, i, order);
    if (QChar::isHighSurrogate(unit) && i + 1 < units && QChar::isLowSurrogate(CodeUnit(bytes, i + 1, order))) {
      reading.text += QChar(unit);
      reading.text += QChar(CodeUnit(bytes, ++i, order));
    } else if (QChar::isHighSurrogate(unit) && i + 1 == units) {
      reading.text += QChar(QChar::ReplacementCharacter);  // its pair cut off by the end
    } else if (QChar::isSurrogate(unit)) {
      reading.strict = false;
      reading.text += QChar(QChar::ReplacementCharacter);
    } else {
      // A NUL clears strict. Only units from 1 to 0x7F count as ASCII.
      reading.strict = reading.strict && unit != 0;
      if (unit > 0 && unit < 0x80) ++reading.asciiUnits;
      reading.text += QChar(unit);
    }
  }
  if (bytes.size() % 2 != 0) reading.text += QChar(QChar::ReplacementCharacter);  // half a unit
  return reading;
}

}  // namespace

QString FromWindows1252(QByteArrayView bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    text[i] = QChar(byte >= 0x80 && byte < 0xA0 ? kWindows1252From0x80[byte - 0x80] : char16_t{byte});
  }
  return text;
}

QByteArray ToWindows1252(QStringView text) {
  QByteArray bytes(text.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i) bytes[i] = Windows1252Byte(text[i].unicode()).value_or('?');
  return bytes;
}

std::optional<QString> FromStrictUtf8(QByteArrayView bytes, CutEnd end) {
  if (std::optional<QString> text = FromWholeUtf8(bytes)) return text;
  if (end == CutEnd::Impossible) return std::nullopt;
  const std::optional<qsizetype> cut = CutCharacterStart(bytes);
  if (!cut) return std::nullopt;
  // For "abc" followed by C3, the bytes before the cut are ASCII only, so nothing is returned and
  // the code page reads "abcÃ".
  const QByteArrayView whole = bytes.first(*cut);
  const bool beyondAscii = std::any_of(whole.begin(), whole.end(), [](char byte) { return (byte & 0x80) != 0; });
  std::optional<QString> text = FromWholeUtf8(whole);
  if (!text || !beyondAscii) return std::nullopt;
  return *text + QChar(QChar::ReplacementCharacter);
}

std::optional<QString> FromUtf16File(QByteArrayView bytes) {
  const QChar mark(QChar::ByteOrderMark);
  if (bytes.startsWith("\xFF\xFE")) return mark + ReadUtf16(bytes.sliced(2), ByteOrder::LittleEndian).text;
  if (bytes.startsWith("\xFE\xFF")) return mark + ReadUtf16(bytes.sliced(2), ByteOrder::BigEndian).text;
  // An ASCII character in UTF-16 has a NUL byte: text without one is no unmarked UTF-16.
  if (!bytes.contains('\0')) return std::nullopt;
  for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
    Utf16Reading reading = ReadUtf16(bytes, order);
    // Little-endian is tried first. "A\0B\0" read little-endian gives 2 ASCII units of 2, and 4 >
    // 2 passes; read big-endian, its units would be 0x4100 and 0x4200.
    if (reading.strict && reading.asciiUnits * 2 > bytes.size() / 2) return std::move(reading.text);
  }
  return std::nullopt;
}

QString TextOfFile(QByteArrayView bytes) {
  if (std::optional<QString> text = FromUtf16File(bytes)) {
    // Only a marked file starts with U+FEFF here.
    if (text->startsWith(QChar(QChar::ByteOrderMark))) text->remove(0, 1);
    return *std::move(text);
  }
  static constexpr QByteArrayView byteOrderMark("\xEF\xBB\xBF");
  // After a UTF-8 mark the rest is decoded leniently, so invalid sequences become U+FFFD rather
  // than falling back to the code page.
  if (bytes.startsWith(byteOrderMark)) return QString::fromUtf8(bytes.sliced(byteOrderMark.size()));
  if (std::optional<QString> text = FromStrictUtf8(bytes, CutEnd::Possible)) return *std::move(text);
  // This is the last resort and it never fails.
  return FromWindows1252(bytes);
}

void RefuseUnlessText(QStringView text) {
  if (text.contains(QChar(u'\0'))) {
    throw RuntimeError(QStringLiteral("Invalid file format (not text in UTF-8, UTF-16 or the Windows code page)"),
                       InvalidFileFormatError);
  }
}

}  // namespace platform
