#pragma once

#include "net/PageSource.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace flickshelf::test {

// Pages served from a table, for tests of the code above the fetcher. Every fetch is recorded
// as "web <address>" or "raw <address>" in order; an address not in the table brings nothing.
class CannedPageSource final : public PageSource {
public:
    void Serve(const QString& address, const QString& response) {
        pages_.insert(address, response);
    }
    // Runs during every fetch, as window events run while a real fetch waits.
    void OnFetch(std::function<void()> hook) { onFetch_ = std::move(hook); }

    const QStringList& fetches() const { return fetches_; }

    QString webgetsource(const QString& url) override { return Fetch(QStringLiteral("web "), url); }
    QString HttpGetRaw(const QString& url) override { return Fetch(QStringLiteral("raw "), url); }

private:
    QString Fetch(const QString& kind, const QString& url) {
        fetches_.append(kind + url);
        if (onFetch_) {
            onFetch_();
        }
        return pages_.value(url);
    }

    QHash<QString, QString> pages_;
    QStringList fetches_;
    std::function<void()> onFetch_;
};

}  // namespace flickshelf::test
