#pragma once

#include "store/windows/WindowsApi.h"

#include <string>

namespace flickshelf {

// The two registry primitives of the settings store, on ANSI byte strings (see AnsiCodePage.h).
// Each call opens its key, does its work and closes the key again.

// The REG_SZ value `nameAnsi` of the key `subKeyAnsi` below `root`, up to its first NUL. An absent
// key, an absent value and a value of any other type read as the empty text. Never creates a key.
std::string RegistryReadString(HKEY root, const std::string& subKeyAnsi,
                               const std::string& nameAnsi);

// Stores `textAnsi` and its terminating NUL as the REG_SZ value `nameAnsi` of the key
// `subKeyAnsi` below `root`, creating the key and every missing key on its path. An earlier value
// of that name is replaced whole, whatever its type. True when the value was stored; on failure
// the registry stays as it was.
bool RegistryWriteString(HKEY root, const std::string& subKeyAnsi, const std::string& nameAnsi,
                         const std::string& textAnsi);

}  // namespace flickshelf
