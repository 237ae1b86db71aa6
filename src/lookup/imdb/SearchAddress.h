#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace flickshelf {

// The text searched for a list item: the item's text without a final suffix of the default movie
// file types (".avi", any letter case).
QString SearchTitleOf(const QString& itemText);
// The item's text without the longest of `movieSuffixes` that ends it (letter case ignored).
QString SearchTitleOf(const QString& itemText, const QStringList& movieSuffixes);

// The search engine's query text: every space becomes "+", nothing else is changed or escaped.
QString SearchQueryOf(const QString& searchTitle);

// The full address of the search engine's result page for a title.
QString SearchAddressOf(const QString& searchTitle);

// The movie's title page address picked out of a search result page: "http://www." and the
// database link up to the next double quote, cut back to its last "/". Nothing when the result
// holds no database link, when no double quote closes it, or when the link is not a safe address.
std::optional<QString> FindTitlePageAddress(const QString& searchResult);

// True when an address can go into a request line as it stands: not empty, and no space or
// control character that would end the request line or add header lines to the request.
bool IsSafeRequestAddress(const QString& address);

}  // namespace flickshelf
