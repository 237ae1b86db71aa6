#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace flickshelf {

// The text of an information file as the tools and editors that write them encode it: by its
// byte-order mark (UTF-8, UTF-16 in either byte order), else by the encoding its XML declaration
// names, else as UTF-8 when its bytes are valid UTF-8, else as Windows-1252 (what Notepad writes).
QString InformationFileText(const QByteArray& content);

// Bytes read as Windows-1252; the five bytes that code page leaves unassigned stand for
// themselves, as in Latin-1.
QString FromWindows1252(QByteArrayView bytes);

// `text` with every HTML named reference that XML does not know ("&nbsp;", "&eacute;") replaced
// by its character; XML's own five and names the program's table does not hold stay as they are.
QString WithNamedReferencesDecoded(const QString& text);

}  // namespace flickshelf
