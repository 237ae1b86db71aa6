#pragma once

#include <QString>

namespace flickshelf {

// Where one secret of the program is kept: the desktop's keychain, or a stand-in in tests.
class SecretStore {
public:
    enum class Status {
        Done,         // read, written or removed
        NotFound,     // the store answered and holds no such secret
        Unavailable,  // no store answered
    };
    struct Reading {
        Status status = Status::Unavailable;
        QString secret;
    };

    virtual ~SecretStore() = default;
    virtual Reading Read() = 0;
    virtual Status Write(const QString& secret) = 0;
    virtual Status Remove() = 0;
};

}  // namespace flickshelf
