#include "lookup/FieldBounds.h"

namespace flickshelf {

QString CutToLength(const QString& text, qsizetype limit) {
    if (text.size() <= limit) {
        return text;
    }
    qsizetype length = std::max<qsizetype>(limit, 0);
    if (length > 0 && text.at(length - 1).isHighSurrogate() && text.at(length).isLowSurrogate()) {
        --length;
    }
    return text.first(length);
}

namespace {

void Bound(std::optional<QString>& field, qsizetype limit) {
    if (field && field->size() > limit) {
        field = CutToLength(*field, limit);
    }
}

}  // namespace

TitlePageFields WithinBounds(TitlePageFields fields) {
    Bound(fields.title, kTitleLengthLimit);
    Bound(fields.synopsis, kSynopsisLengthLimit);
    Bound(fields.cast, kCastLengthLimit);
    return fields;
}

}  // namespace flickshelf
