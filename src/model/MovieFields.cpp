/*
 * Both lookups walk kMovieFields, so its row order decides their results.
 */
#include "model/MovieFields.h"

namespace flickshelf {

QStringList ListedValueNames() {
    QStringList names;
    for (const MovieField& field : kMovieFields) {
        if (field.listColumn != ListColumn::None) {
            names.append(field.valueName);
        }
    }
    return names;
}

const MovieField& SectionFieldOf(PaneTab tab) {
    const MovieField* last = nullptr;
    for (const MovieField& field : kMovieFields) {
        if (field.tab == tab) {
            // No early exit: for PaneTab::Plot the synopsis row matches first, then the plot row
            // replaces it.
            last = &field;
        }
    }
    Q_ASSERT(last != nullptr);
    return *last;
}

}  // namespace flickshelf
