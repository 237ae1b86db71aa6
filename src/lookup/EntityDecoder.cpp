#include "lookup/EntityDecoder.h"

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

// The row of the reference that starts at `position`, from row `firstRow` on, or -1. Every
// reference runs from "&" to ";" with neither inside, so at most one matches.
int MatchAt(QStringView text, qsizetype position, std::size_t firstRow) {
    const QStringView rest = text.sliced(position);
    for (std::size_t row = firstRow; row < kReferences.size(); ++row) {
        if (rest.startsWith(kReferences[row].text)) {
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
