/*
 * Carries the store's reads and writes to the registry primitives, turning each QString into ANSI
 * bytes on the way in and back on the way out. Characters the code page lacks are stored as "?",
 * so a text may not read back as written.
 */
#include "store/windows/RegistryKeyValueStore.h"

#include "store/windows/AnsiCodePage.h"
#include "store/windows/RegistryCore.h"

#include <string>

namespace flickshelf {

using namespace Qt::StringLiterals;

namespace {

// QString::toStdWString is UTF-16 where wchar_t has 16 bits, as on Windows.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::string ToAnsi(const QString& text) {
    return WideToAnsi(text.toStdWString());
}

QString FromAnsi(const std::string& bytes) {
    return QString::fromStdWString(AnsiToWide(bytes));
}

}  // namespace

QString RegistryKeyValueStore::RegistryReadString(const QString& keyPath,
                                                  const QString& valueName) {
    // The qualifier is needed: the member of the same name hides the free function.
    return FromAnsi(
        flickshelf::RegistryReadString(HKEY_CURRENT_USER, ToAnsi(keyPath), ToAnsi(valueName)));
}

void RegistryKeyValueStore::RegistryWriteString(const QString& keyPath, const QString& valueName,
                                                const QString& text) {
    if (!flickshelf::RegistryWriteString(HKEY_CURRENT_USER, ToAnsi(keyPath), ToAnsi(valueName),
                                         ToAnsi(text))) {
        // The caller gets no result, so a failed write shows only through this report.
        ReportWriteFailure(u"HKEY_CURRENT_USER\\"_s + keyPath);
    }
}

}  // namespace flickshelf
