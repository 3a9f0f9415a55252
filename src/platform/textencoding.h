#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// How the program tells the code of a text file that it, the Windows program, another program or
// an editor wrote, and writes text in the Windows program's code page.
namespace platform {

// Bytes in the Windows code page (Windows-1252), the code page of the Windows program's files:
// 0x80-0x9F are its typographic characters, except the five it leaves unassigned, which keep their
// Latin-1 code points; from 0xA0 on it is Latin-1. Every byte reads as a character.
QString FromWindows1252(QByteArrayView bytes);

// The text in the Windows code page, byte for byte as FromWindows1252 reads it back; each UTF-16
// code unit the code page lacks is written as "?".
QByteArray ToWindows1252(QStringView text);

// Whether the last bytes may be a character that the end of a cut file cut short.
enum class CutEnd { Impossible, Possible };

// The text of bytes that are strict UTF-8 (no overlong form, no surrogate, nothing past U+10FFFF),
// or nothing. A byte-order mark is kept as the character U+FEFF. With CutEnd::Possible, a strict
// start of a character cut short by the end of the bytes reads as U+FFFD, provided the bytes
// before it hold a character beyond ASCII: after ASCII alone a last byte such as 0xE9 is as likely
// the code page's "é", as the Windows program writes it.
std::optional<QString> FromStrictUtf8(QByteArrayView bytes, CutEnd end);

// The text of a UTF-16 file, or nothing for bytes that are not UTF-16. A file with a byte-order
// mark is UTF-16 in its order, the mark kept as U+FEFF and a lone surrogate read as U+FFFD. A file
// without one is UTF-16 only where its code units show the order beyond doubt, as the text of the
// program's files is mostly ASCII: more than half of them ASCII characters in one order, none NUL,
// every surrogate paired. Either way a half code unit or a high surrogate cut off by the end reads
// as U+FFFD.
std::optional<QString> FromUtf16File(QByteArrayView bytes);

// The text of a file the program reads whole, without its mark. UTF-16, and UTF-8 after its mark,
// are what they say. Other bytes are UTF-8 only where all of them are strict UTF-8 (but for a last
// character that a cut file cut short), as mark-free UTF-8 written by the program is, else the
// Windows code page.
QString TextOfFile(QByteArrayView bytes);

// The number of the error for a file that is no text the program reads.
inline constexpr int InvalidFileFormatError = 321;

// A NUL is no character of a text file: it is UTF-16 whose order its bytes do not show, or no text
// at all (zeros a crash left, UTF-32). Read in any code, a save would write its values back as
// garbage. Throws RuntimeError InvalidFileFormatError "Invalid file format (not text in UTF-8,
// UTF-16 or the Windows code page)" when the text read holds one.
void RefuseUnlessText(QStringView text);

}  // namespace platform
