/*
 * Turns the raw bytes of an information file into text, and separately replaces the HTML
 * references that an XML parser would reject. The encoding is settled in steps, from the firmest
 * evidence to the weakest: a byte-order mark, the XML declaration, a trial decoding as UTF-8, and
 * last Windows-1252, which accepts any bytes. The reference step works on text that is already
 * decoded.
 */
#include "lookup/InformationFileText.h"

#include "lookup/EntityDecoder.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <array>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

// The characters of the bytes 0x80 to 0x9F.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
constexpr unsigned char kHighStart = 0x80;

const QByteArray kUtf8Mark("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LittleEndianMark("\xFF\xFE", 2);
const QByteArray kUtf16BigEndianMark("\xFE\xFF", 2);

// A single invalid sequence gives nothing, rather than a text with replacement characters in it,
// so the caller can fall back to another encoding.
std::optional<QString> Decoded(QStringConverter::Encoding encoding, QByteArrayView bytes) {
    QStringDecoder decoder(encoding);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

// The encoding an XML declaration at the start names ("UTF-8", "windows-1252"), lower case.
QString DeclaredEncoding(const QByteArray& content) {
    // Since "[^>]" cannot pass the end of the declaration, an "encoding" further down in the
    // document is not taken for it.
    static const QRegularExpression kDeclaration(
        uR"(^\s*<\?xml[^>]*?\bencoding\s*=\s*["']([A-Za-z0-9._-]+)["'])"_s);
    // The declaration is ASCII in every encoding without a byte-order mark.
    const QRegularExpressionMatch match =
        kDeclaration.match(QString::fromLatin1(content.left(256)));
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

}  // namespace

QString FromWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        // Where char is signed, a byte such as 0xE9 would be negative without this cast. 0x80
        // takes the table's entry 0, while 0xE9 lies past the table and keeps its own value.
        const auto value = static_cast<unsigned char>(byte);
        *out++ = value >= kHighStart && value < kHighStart + kWindows1252High.size()
                     ? QChar(kWindows1252High[value - kHighStart])
                     : QChar(char16_t{value});
    }
    return text;
}

QString InformationFileText(const QByteArray& content) {
    if (content.startsWith(kUtf8Mark)) {
        return QString::fromUtf8(QByteArrayView(content).sliced(kUtf8Mark.size()));
    }
    if (content.startsWith(kUtf16LittleEndianMark)) {
        return QStringDecoder(QStringConverter::Utf16LE)
            .decode(QByteArrayView(content).sliced(kUtf16LittleEndianMark.size()));
    }
    if (content.startsWith(kUtf16BigEndianMark)) {
        return QStringDecoder(QStringConverter::Utf16BE)
            .decode(QByteArrayView(content).sliced(kUtf16BigEndianMark.size()));
    }
    const QString declared = DeclaredEncoding(content);
    if (declared == u"iso-8859-1"_s || declared == u"latin1"_s || declared == u"latin-1"_s) {
        return QString::fromLatin1(content);
    }
    // A file that declares UTF-8 but holds invalid bytes falls through to Windows-1252, and so
    // does one that declares an encoding not named here.
    if (declared.isEmpty() || declared == u"utf-8"_s || declared == u"utf8"_s) {
        if (std::optional<QString> text = Decoded(QStringConverter::Utf8, content)) {
            return *text;
        }
    }
    // Windows-1252 holds a character for nearly every byte, so any file can be read as it.
    return FromWindows1252(content);
}

QString WithNamedReferencesDecoded(const QString& text) {
    static const QRegularExpression kNamedReference(u"&([A-Za-z][A-Za-z0-9]{1,7});"_s);
    // Decoding these would change the markup itself: "&lt;" would become a real "<" before the XML
    // is parsed.
    static const QStringList kXmlNames = {u"amp"_s, u"lt"_s, u"gt"_s, u"quot"_s, u"apos"_s};
    if (!text.contains(u'&')) {
        return text;
    }
    QString decoded;
    decoded.reserve(text.size());
    qsizetype copied = 0;
    QRegularExpressionMatchIterator it = kNamedReference.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QStringView name = match.capturedView(1);
        const QChar character = kXmlNames.contains(name) ? QChar() : NamedCharacter(name);
        // A skipped reference leaves `copied` where it is, so it goes over unchanged with the next
        // piece.
        if (character.isNull()) {
            continue;
        }
        // In "a&nbsp;b" this adds "a", then the character; `copied` becomes 7, and "b" follows
        // after the loop.
        decoded.append(QStringView(text).sliced(copied, match.capturedStart() - copied));
        decoded.append(character);
        copied = match.capturedEnd();
    }
    decoded.append(QStringView(text).sliced(copied));
    return decoded;
}

}  // namespace flickshelf
