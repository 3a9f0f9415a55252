/*
 * Writes the in-memory log as quoted-text records for the sibling logger, and builds the
 * tab-separated text of the contact list for the clipboard.
 */
#include "logtools/siblingexport.h"

#include "logging/logstore.h"
#include "logtools/exportfile.h"
#include "platform/quotedtext.h"

namespace logtools {

void WriteSiblingLoggerFile(const QString& path, std::uint8_t contestType) {
  using platform::QuotedValue;
  const QString contest = ContestName(contestType);
  // A contest type with an empty name gets the same None value as the unused columns.
  const QuotedValue contestValue = contest.isEmpty() ? QuotedValue::None() : QuotedValue(contest);
  const QuotedValue none = QuotedValue::None();
  // The sibling logger reads only the Windows code page.
  platform::QuotedTextWriter file(path, platform::BeyondCodePage::Question);
  const auto text = [](const QString& value) { return QuotedValue(OneLineText(value)); };
  // Slots run from 1 to LogCount inclusive, so a LogCount of 0 writes a file with no records.
  for (std::int32_t slot = 1; slot <= logging::LogCount; ++slot) {
    // The band keeps only its first three characters, trimmed, so "50 M" is written as "50".
    file.WriteRecord({text(logging::LogCalls[slot]), text(logging::LogDate[slot]),
                      text(logging::LogBand[slot].left(3).trimmed()), text(logging::LogMode[slot]), none,
                      text(logging::LogTime[slot]), text(logging::LogRstSent[slot]), text(logging::LogRstRcvd[slot]),
                      none, none, none, none, text(logging::LogGridRcvd[slot]), none, none, contestValue});
  }
  file.Close();
}

QString ContactListClipboardText(const QStringList& headers, const std::vector<QStringList>& rows) {
  const QString lineEnd = QStringLiteral("\r\n");
  QString text = headers.join(u'\t') + lineEnd;
  for (const QStringList& row : rows) {
    // The header count sets the width of every row: cells past it are dropped, and missing cells
    // come back empty from value().
    for (qsizetype column = 0; column < headers.size(); ++column) {
      text += row.value(column);
      // With three headers, a row is written as cell0, Tab, cell1, Tab, cell2, CR LF.
      text += column < headers.size() - 1 ? QStringLiteral("\t") : lineEnd;
    }
  }
  return text;
}

}  // namespace logtools
