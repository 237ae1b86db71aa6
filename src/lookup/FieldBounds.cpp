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

FoundRecord WithinBounds(FoundRecord record) {
    for (const MovieField& field : kMovieFields) {
        if (!IsPosterField(field)) {
            Bound(record.*field.recordMember, field.lengthLimit);
        }
    }
    return record;
}

}  // namespace flickshelf
