#include "lookup/FieldBounds.h"

namespace flickshelf {

namespace {

void Bound(std::optional<QString>& value, const MovieField& field) {
    if (value) {
        value = WithinFieldBound(field, *value);
    }
}

}  // namespace

FoundRecord WithinBounds(FoundRecord record) {
    for (const MovieField& field : kMovieFields) {
        if (!IsPosterField(field)) {
            Bound(record.*field.recordMember, field);
        }
    }
    return record;
}

}  // namespace flickshelf
