#include "app/globalpreferences.h"

#include "platform/asidefile.h"
#include "platform/paths.h"
#include "platform/textencoding.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace app::modGlobalPreferences {

namespace {

const QString LineEnd = QStringLiteral("\r\n");

QString WithoutFinalLineEnd(QString text) {
  if (text.endsWith(LineEnd))
    text.chop(2);
  else if (text.endsWith(QLatin1Char('\n')))
    text.chop(1);
  return text;
}

qsizetype EndOfLine(const QString& text, qsizetype from) {
  static const QRegularExpression lineBreak(QStringLiteral("[\r\n]"));
  const qsizetype lineEnd = text.indexOf(lineBreak, from);
  return lineEnd < 0 ? text.size() : lineEnd;
}

struct ValueSpan {
  qsizetype start;
  qsizetype end;
};

// The value of the first element that opens and closes on one line. Another program may write an
// element across lines, or a line may have lost its closing tag: such lines are left alone, as
// whatever stands up to a closing tag further on holds other programs' values.
std::optional<ValueSpan> ValueOnOneLine(const QString& text, const QString& openingTag, const QString& closingTag) {
  for (qsizetype opening = text.indexOf(openingTag); opening >= 0;) {
    const qsizetype start = opening + openingTag.size();
    const qsizetype lineEnd = EndOfLine(text, start);
    const qsizetype closing = QStringView(text).left(lineEnd).indexOf(closingTag, start);
    if (closing >= 0) return ValueSpan{start, closing};
    opening = text.indexOf(openingTag, lineEnd);
  }
  return std::nullopt;
}

// A line is UTF-8 where it is strict UTF-8, else the Windows code page. Only the file's last line
// can end in a character that a cut file cut short: its characters stay UTF-8.
QString DecodedLine(QByteArrayView line, platform::CutEnd end) {
  if (std::optional<QString> text = platform::FromStrictUtf8(line, end)) return *text;
  return platform::FromWindows1252(line);
}

// The file says it is UTF-8 and is written so, but the station's other programs, and earlier
// versions of this one, add lines in the Windows code page. Each line is read on its own, so one
// such line leaves every other value whole. Line-end bytes never occur within a character of
// either. The file's byte-order mark is kept as text, so a save writes it back, whatever the code
// of the line after it. A file a Windows editor saved as "Unicode" is UTF-16, every line of it; its
// mark, if it has one, is kept too, so a save writes the file in UTF-8 with a UTF-8 mark.
QString DecodedPreferences(QByteArrayView bytes) {
  if (std::optional<QString> text = platform::FromUtf16File(bytes)) return *text;
  static constexpr QByteArrayView byteOrderMark("\xEF\xBB\xBF");
  QString text;
  if (bytes.startsWith(byteOrderMark)) {
    text += QChar(QChar::ByteOrderMark);
    bytes = bytes.sliced(byteOrderMark.size());
  }
  for (qsizetype start = 0;;) {
    qsizetype end = start;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    const bool lastLine = end == bytes.size();
    const platform::CutEnd cut = lastLine ? platform::CutEnd::Possible : platform::CutEnd::Impossible;
    text += DecodedLine(bytes.sliced(start, end - start), cut);
    if (lastLine) return text;
    text += QLatin1Char(bytes[end]);
    start = end + 1;
  }
}

// An empty file, or one of only a byte-order mark, starts with the declaration.
QString WithDeclaration(const QString& text) {
  const QChar mark(QChar::ByteOrderMark);
  if (text.isEmpty()) return DeclarationLine;
  if (text == mark) return mark + DeclarationLine;
  return text;
}

}  // namespace

void LoadPreferencesText(const QString& path) {
  const QString nativePath = platform::NativePath(path);
  QString text;
  if (QFileInfo::exists(nativePath)) {
    text = WithoutFinalLineEnd(DecodedPreferences(platform::ReadRegularFile(nativePath, platform::MaxTextFileBytes)));
    platform::RefuseUnlessText(text);
  }
  PreferencesText = WithDeclaration(text);
  // Only a file that was read, or is not there yet, becomes the one that saves write: what cannot
  // be read is never overwritten.
  PreferencesPath = path;
}

void SavePreferencesText(const QString& path) {
  PreferencesPath = path;
  // Other programs' lines are in this file too: a failed save must leave every one of them.
  platform::WriteFileAside(platform::NativePath(path), (PreferencesText + LineEnd).toUtf8());
}

void SetPreference(const QString& key, const QString& value, std::uint8_t saveNow) {
  const QString tag = key.toUpper();
  const QString openingTag = QLatin1Char('<') + tag + QLatin1Char('>');
  const QString closingTag = QStringLiteral("</") + tag + QLatin1Char('>');
  const std::optional<ValueSpan> span = ValueOnOneLine(PreferencesText, openingTag, closingTag);
  if (span) {
    PreferencesText.replace(span->start, span->end - span->start, value);
  } else {
    PreferencesText += LineEnd + openingTag + value + closingTag;
  }
  // No path: the file found at the start was refused, and said so; it is never written over.
  if (saveNow == 1 && !PreferencesPath.isEmpty()) SavePreferencesText(PreferencesPath);
}

QString CallToFileStem(const QString& call) {
  qsizetype length = 0;
  while (length < call.size()) {
    const QChar c = call[length];
    if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))) break;
    ++length;
  }
  return length == 0 ? QStringLiteral("YourCall") : call.left(length);
}

}  // namespace app::modGlobalPreferences
