#include "store/windows/RegistryCore.h"

#include <algorithm>

namespace flickshelf {

namespace {

// Type and size first, then the data into a buffer of that size.
std::string QueryStringValue(HKEY key, const std::string& nameAnsi) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExA(key, nameAnsi.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ || size == 0) {
        return {};
    }
    std::string buffer(size, '\0');
    DWORD received = size;
    if (RegQueryValueExA(key, nameAnsi.c_str(), nullptr, nullptr,
                         reinterpret_cast<BYTE*>(buffer.data()), &received) != ERROR_SUCCESS) {
        return {};
    }
    // The size asked for first may exceed what arrives: only received bytes are data.
    buffer.resize(std::min<size_t>(received, buffer.size()));
    // Data stored with or without its terminating NUL reads the same.
    return buffer.substr(0, buffer.find('\0'));
}

}  // namespace

std::string RegistryReadString(HKEY root, const std::string& subKeyAnsi,
                               const std::string& nameAnsi) {
    HKEY key = nullptr;
    // An absent key reads as the empty text; the queries never see an unopened handle.
    if (RegOpenKeyExA(root, subKeyAnsi.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return {};
    }
    std::string text = QueryStringValue(key, nameAnsi);
    RegCloseKey(key);
    return text;
}

bool RegistryWriteString(HKEY root, const std::string& subKeyAnsi, const std::string& nameAnsi,
                         const std::string& textAnsi) {
    if (textAnsi.size() >= MAXDWORD) {
        return false;
    }
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, subKeyAnsi.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // c_str() ends in the terminating NUL, which the stored size includes.
    const LSTATUS set = RegSetValueExA(key, nameAnsi.c_str(), 0, REG_SZ,
                                       reinterpret_cast<const BYTE*>(textAnsi.c_str()),
                                       static_cast<DWORD>(textAnsi.size() + 1));
    RegCloseKey(key);
    return set == ERROR_SUCCESS;
}

}  // namespace flickshelf
