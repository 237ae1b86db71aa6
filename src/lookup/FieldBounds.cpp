/*
 * Cuts each text field of a title page to the limit belonging to its value name.
 */
#include "lookup/FieldBounds.h"

#include "store/MovieRecord.h"

namespace flickshelf {

namespace {

// An absent field stays absent instead of becoming an empty text.
void Bound(std::optional<QString>& field, const QString& valueName) {
    if (field) {
        field = WithinValueBound(valueName, *field);
    }
}

}  // namespace

TitlePageFields WithinBounds(TitlePageFields fields) {
    Bound(fields.title, kTitleValue);
    Bound(fields.rating, kRatingValue);
    Bound(fields.synopsis, kSynopsisValue);
    Bound(fields.cast, kCastValue);
    return fields;
}

}  // namespace flickshelf
