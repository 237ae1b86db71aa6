#include "lookup/EntityDecoder.h"

#include <algorithm>
#include <array>

namespace flickshelf {

namespace {

struct Reference {
    QStringView text;
    QStringView replacement;
};

// In the order they are applied.
constexpr std::array<Reference, 22> kReferences{{
    {u"&#xE9;", u"\u00E9"}, {u"&#xE1;", u"\u00E1"}, {u"&#xF3;", u"\u00F3"}, {u"&#xED;", u"\u00ED"},
    {u"&#xE7;", u"\u00E7"}, {u"&#xF6;", u"\u00F6"}, {u"&#xF1;", u"\u00F1"}, {u"&#xEB;", u"\u00EB"},
    {u"&#x26;", u"&"},      {u"&#x27;", u"'"},      {u"&#xE8;", u"\u00E8"}, {u"&#133;", u"..."},
    {u"&#39;", u"'"},       {u"&#xF4;", u"\u00F4"}, {u"&#xB7;", u"\u00B7"}, {u"&#xE5;", u"\u00E5"},
    {u"&#xE4;", u"\u00E4"}, {u"&#xFB;", u"\u00FB"}, {u"&#xFC;", u"\u00FC"}, {u"&#xD4;", u"\u00D4"},
    {u"&quot;", u"\""},     {u"&#x22;", u"\""},
}};

// The reference whose "&" is produced by an earlier one and so starts a second reference.
constexpr std::size_t kAmpersandRow = 8;

constexpr QChar kAmpersand = u'&';

struct NamedReference {
    QStringView name;
    char16_t character;
};

// HTML's named references of Latin-1 and of punctuation, in the order of their names.
constexpr std::array<NamedReference, 126> kNamedReferences{{
    {u"AElig", 0x00C6},  {u"Aacute", 0x00C1}, {u"Acirc", 0x00C2},  {u"Agrave", 0x00C0},
    {u"Aring", 0x00C5},  {u"Atilde", 0x00C3}, {u"Auml", 0x00C4},   {u"Ccedil", 0x00C7},
    {u"Dagger", 0x2021}, {u"ETH", 0x00D0},    {u"Eacute", 0x00C9}, {u"Ecirc", 0x00CA},
    {u"Egrave", 0x00C8}, {u"Euml", 0x00CB},   {u"Iacute", 0x00CD}, {u"Icirc", 0x00CE},
    {u"Igrave", 0x00CC}, {u"Iuml", 0x00CF},   {u"Ntilde", 0x00D1}, {u"OElig", 0x0152},
    {u"Oacute", 0x00D3}, {u"Ocirc", 0x00D4},  {u"Ograve", 0x00D2}, {u"Oslash", 0x00D8},
    {u"Otilde", 0x00D5}, {u"Ouml", 0x00D6},   {u"Prime", 0x2033},  {u"Scaron", 0x0160},
    {u"THORN", 0x00DE},  {u"Uacute", 0x00DA}, {u"Ucirc", 0x00DB},  {u"Ugrave", 0x00D9},
    {u"Uuml", 0x00DC},   {u"Yacute", 0x00DD}, {u"Yuml", 0x0178},   {u"aacute", 0x00E1},
    {u"acirc", 0x00E2},  {u"acute", 0x00B4},  {u"aelig", 0x00E6},  {u"agrave", 0x00E0},
    {u"aring", 0x00E5},  {u"atilde", 0x00E3}, {u"auml", 0x00E4},   {u"bdquo", 0x201E},
    {u"brvbar", 0x00A6}, {u"bull", 0x2022},   {u"ccedil", 0x00E7}, {u"cedil", 0x00B8},
    {u"cent", 0x00A2},   {u"circ", 0x02C6},   {u"copy", 0x00A9},   {u"curren", 0x00A4},
    {u"dagger", 0x2020}, {u"deg", 0x00B0},    {u"divide", 0x00F7}, {u"eacute", 0x00E9},
    {u"ecirc", 0x00EA},  {u"egrave", 0x00E8}, {u"emsp", 0x2003},   {u"ensp", 0x2002},
    {u"eth", 0x00F0},    {u"euml", 0x00EB},   {u"euro", 0x20AC},   {u"fnof", 0x0192},
    {u"frac12", 0x00BD}, {u"frac14", 0x00BC}, {u"frac34", 0x00BE}, {u"hellip", 0x2026},
    {u"iacute", 0x00ED}, {u"icirc", 0x00EE},  {u"iexcl", 0x00A1},  {u"igrave", 0x00EC},
    {u"iquest", 0x00BF}, {u"iuml", 0x00EF},   {u"laquo", 0x00AB},  {u"ldquo", 0x201C},
    {u"lsaquo", 0x2039}, {u"lsquo", 0x2018},  {u"macr", 0x00AF},   {u"mdash", 0x2014},
    {u"micro", 0x00B5},  {u"middot", 0x00B7}, {u"nbsp", 0x00A0},   {u"ndash", 0x2013},
    {u"not", 0x00AC},    {u"ntilde", 0x00F1}, {u"oacute", 0x00F3}, {u"ocirc", 0x00F4},
    {u"oelig", 0x0153},  {u"ograve", 0x00F2}, {u"ordf", 0x00AA},   {u"ordm", 0x00BA},
    {u"oslash", 0x00F8}, {u"otilde", 0x00F5}, {u"ouml", 0x00F6},   {u"para", 0x00B6},
    {u"permil", 0x2030}, {u"plusmn", 0x00B1}, {u"pound", 0x00A3},  {u"prime", 0x2032},
    {u"raquo", 0x00BB},  {u"rdquo", 0x201D},  {u"reg", 0x00AE},    {u"rsaquo", 0x203A},
    {u"rsquo", 0x2019},  {u"sbquo", 0x201A},  {u"scaron", 0x0161}, {u"sect", 0x00A7},
    {u"shy", 0x00AD},    {u"sup1", 0x00B9},   {u"sup2", 0x00B2},   {u"sup3", 0x00B3},
    {u"szlig", 0x00DF},  {u"thinsp", 0x2009}, {u"thorn", 0x00FE},  {u"tilde", 0x02DC},
    {u"times", 0x00D7},  {u"trade", 0x2122},  {u"uacute", 0x00FA}, {u"ucirc", 0x00FB},
    {u"ugrave", 0x00F9}, {u"uml", 0x00A8},    {u"uuml", 0x00FC},   {u"yacute", 0x00FD},
    {u"yen", 0x00A5},    {u"yuml", 0x00FF},
}};

// The row of the reference that starts at `position`, from row `firstRow` on, or -1. Every
// reference runs from "&" to ";" with neither inside, so at most one matches.
int MatchAt(QStringView text, qsizetype position, std::size_t firstRow) {
    const QStringView rest = text.sliced(position);
    for (std::size_t row = firstRow; row < kReferences.size(); ++row) {
        // Every reference is at least five long; its third character tells most rows apart.
        const QStringView reference = kReferences[row].text;
        if (rest.size() >= reference.size() && rest[2] == reference[2] &&
            rest.first(reference.size()) == reference) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

// Like MatchAt for a reference that starts with an "&" produced just before `position`.
int MatchAfterProducedAmpersand(QStringView text, qsizetype position) {
    const QStringView rest = text.sliced(position);
    for (std::size_t row = kAmpersandRow + 1; row < kReferences.size(); ++row) {
        if (rest.startsWith(kReferences[row].text.sliced(1))) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

// Every reference has one of these right after its "&"; most "&" of a page are followed by
// something else and are passed over without comparing the table.
bool CanStartReference(QStringView text, qsizetype ampersand) {
    if (ampersand + 1 >= text.size()) {
        return false;
    }
    const QChar second = text[ampersand + 1];
    return second == u'#' || second == u'q';
}

}  // namespace

QChar NamedCharacter(QStringView name) {
    const auto found = std::lower_bound(
        kNamedReferences.begin(), kNamedReferences.end(), name,
        [](const NamedReference& row, QStringView wanted) { return row.name < wanted; });
    if (found == kNamedReferences.end() || found->name != name) {
        return {};
    }
    return QChar(found->character);
}

// One pass instead of one per reference. References never overlap one another, and replacement
// characters never form part of a reference, except the "&" of "&#x26;", which can start a
// reference of a later row together with the text that follows it; that is the only chain.
QString DecodeEntities(const QString& text, const EventPump& pump) {
    const QStringView view(text);
    qsizetype next = view.indexOf(kAmpersand);
    if (next < 0) {
        return text;
    }
    QString decoded;
    decoded.reserve(text.size());
    qsizetype copied = 0;
    qsizetype pumpedAt = 0;
    while (next >= 0) {
        if (next - pumpedAt >= kDecodeStretch) {
            Pump(pump);
            pumpedAt = next;
        }
        const int row = CanStartReference(view, next) ? MatchAt(view, next, 0) : -1;
        if (row < 0) {
            next = view.indexOf(kAmpersand, next + 1);
            continue;
        }
        decoded.append(view.sliced(copied, next - copied));
        qsizetype after = next + kReferences[row].text.size();
        QStringView replacement = kReferences[row].replacement;
        if (static_cast<std::size_t>(row) == kAmpersandRow) {
            const int chained = MatchAfterProducedAmpersand(view, after);
            if (chained >= 0) {
                replacement = kReferences[chained].replacement;
                after += kReferences[chained].text.size() - 1;
            }
        }
        decoded.append(replacement);
        copied = after;
        next = view.indexOf(kAmpersand, after);
    }
    decoded.append(view.sliced(copied));
    return decoded;
}

}  // namespace flickshelf
