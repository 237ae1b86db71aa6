// The registry core against a real registry (Wine's, in a throw-away prefix): the store's rules on
// key paths, names, value types, NULs and the ANSI code page. Plain C++ so that it cross-compiles
// without Qt or GoogleTest. run_under_wine.sh then checks the layout it leaves with Wine's reg.

#include "store/windows/AnsiCodePage.h"
#include "store/windows/RegistryCore.h"

#include <cstdio>
#include <string>
#include <vector>

using flickshelf::AnsiToWide;
using flickshelf::RegistryReadString;
using flickshelf::RegistryWriteString;
using flickshelf::WideToAnsi;

namespace {

// Settings are values directly in this key; each movie's record is a subkey named after its file,
// as in kMovie.
const std::string kRoot = "Software\\VB and VBA Program Settings\\Reelnook";
const std::string kMovie = kRoot + "\\Movie.avi";
// The expected bytes further down, such as E9 for é, hold just for this code page, so it is
// checked before the conversions are.
constexpr UINT kWesternCodePage = 1252;

// Counts results instead of stopping at the first failure, so one run reports every broken rule.
// The tests share one object, and its totals become the exit status.
class Checks {
public:
    void Expect(bool ok, const std::string& what) {
        if (ok) {
            ++passed_;
        } else {
            ++failed_;
            std::printf("FAILED: %s\n", what.c_str());
        }
    }

    // Compares the raw bytes, length and NULs included; the escaped form is used for the message
    // alone.
    void ExpectText(const std::string& actual, const std::string& expected,
                    const std::string& what) {
        Expect(actual == expected, what + ": got \"" + Printable(actual) + "\", expected \"" +
                                       Printable(expected) + "\"");
    }

    // The result is meant for main to return: 0 when nothing failed, otherwise 1, however many
    // checks failed.
    int Finish() const {
        std::printf("%d passed, %d failed\n", passed_, failed_);
        return failed_ == 0 ? 0 : 1;
    }

private:
    // Shows bytes outside printable ASCII as \xNN. Without that, a NUL in the text would end the
    // printf output early, and a missing terminator could not be seen.
    static std::string Printable(const std::string& bytes) {
        std::string out;
        // Must be unsigned: as a signed char, E9 would be negative and would print as ffffffe9.
        for (unsigned char c : bytes) {
            if (c >= 0x20 && c < 0x7f) {
                out += static_cast<char>(c);
            } else {
                // An escape takes four characters and its terminator, so eight are enough.
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
                out += escaped;
            }
        }
        // Keeps a very long text from flooding the output; the cut may fall inside an escape.
        return out.size() > 80 ? out.substr(0, 80) + "..." : out;
    }

    int passed_ = 0;
    int failed_ = 0;
};

// Opening doesn't create a key, so asking leaves the registry as it was. Any failure to open
// counts as absent.
bool KeyExists(const std::string& subKey) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

// Takes the name in UTF-16, with no code page conversion on the way, so it shows which characters
// the key name really holds.
bool KeyExistsW(const std::wstring& subKey) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

// The defaults describe a value that isn't there, which is what QueryRaw returns when the key or
// the value is missing.
struct RawValue {
    bool present = false;
    DWORD type = REG_NONE;
    std::string data;
};

// The value as stored, bypassing the core.
RawValue QueryRaw(const std::string& subKey, const std::string& name) {
    RawValue value;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return value;
    }
    // The size isn't known beforehand, so the value is queried twice: with no buffer for its type
    // and size, then with a buffer of that size for the bytes.
    DWORD size = 0;
    if (RegQueryValueExA(key, name.c_str(), nullptr, &value.type, nullptr, &size) ==
        ERROR_SUCCESS) {
        value.data.assign(size, '\0');
        value.present =
            RegQueryValueExA(key, name.c_str(), nullptr, nullptr,
                             reinterpret_cast<BYTE*>(value.data.data()), &size) == ERROR_SUCCESS;
        // The second call writes back how many bytes it delivered. A stored terminator is part of
        // that, so "Arial" comes back as six bytes.
        value.data.resize(size);
    }
    RegCloseKey(key);
    return value;
}

// Writes any type and exactly the bytes given, with no terminator added, to set up values that the
// core would not write itself.
void SetRaw(const std::string& subKey, const std::string& name, DWORD type,
            const std::string& data) {
    HKEY key = nullptr;
    // Opens the key if it exists and creates it otherwise, so a test needs no earlier write.
    RegCreateKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                    nullptr);
    RegSetValueExA(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                   static_cast<DWORD>(data.size()));
    RegCloseKey(key);
}

// Counts direct subkeys, so values and deeper levels don't matter; a missing key gives 0. Tests
// compare counts before and after a write, because earlier tests leave their keys behind.
DWORD SubKeyCount(const std::string& subKey) {
    HKEY key = nullptr;
    DWORD count = 0;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr);
        RegCloseKey(key);
    }
    return count;
}

// The same for the values held directly in the key.
DWORD ValueCount(const std::string& subKey) {
    HKEY key = nullptr;
    DWORD count = 0;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr,
                         nullptr, nullptr, nullptr);
        RegCloseKey(key);
    }
    return count;
}

// Must run first, on a registry that has never seen the program.
void FirstRunReadsCreateNothing(Checks& checks) {
    checks.ExpectText(RegistryReadString(HKEY_CURRENT_USER, kRoot, "font"), "",
                      "first run: a setting");
    checks.ExpectText(
        RegistryReadString(HKEY_CURRENT_USER, kRoot + "\\Never Looked Up.avi", "title"), "",
        "first run: a movie value");
    // Looks at the parent of the program's key, so not even a part of the path may have been
    // created by the reads.
    checks.Expect(!KeyExists("Software\\VB and VBA Program Settings"),
                  "first run: reading created no key");
}

void WriteStoresNulTerminatedStringData(Checks& checks) {
    checks.Expect(RegistryWriteString(HKEY_CURRENT_USER, kRoot, "font", "Arial"),
                  "a stored value is told as stored");
    const RawValue font = QueryRaw(kRoot, "font");
    checks.Expect(font.present && font.type == REG_SZ, "font is a REG_SZ value");
    // The length is given because a plain literal would end at its NUL; six bytes are the five
    // letters and the terminator.
    checks.ExpectText(font.data, std::string("Arial\0", 6), "font's stored data");
    checks.ExpectText(RegistryReadString(HKEY_CURRENT_USER, kRoot, "font"), "Arial", "font");

    // A missing value reads as empty too, so the raw query is needed to show that the empty text
    // was really stored, as a single NUL.
    RegistryWriteString(HKEY_CURRENT_USER, kRoot, "last_file", "");
    const RawValue empty = QueryRaw(kRoot, "last_file");
    checks.Expect(empty.present && empty.type == REG_SZ,
                  "the empty text is stored as a REG_SZ value");
    checks.ExpectText(empty.data, std::string("\0", 1), "the empty text's stored data");
    checks.ExpectText(RegistryReadString(HKEY_CURRENT_USER, kRoot, "last_file"), "",
                      "the empty text read back");
}

void NamesAndKeysIgnoreLetterCase(Checks& checks) {
    // Earlier tests have left values here, so the rule is checked as a growth by one.
    const DWORD valuesBefore = ValueCount(kRoot);
    RegistryWriteString(HKEY_CURRENT_USER, kRoot, "Winamp_path", "C:\\old\\winamp.exe");
    checks.ExpectText(RegistryReadString(HKEY_CURRENT_USER, kRoot, "WINAMP_path"),
                      "C:\\old\\winamp.exe", "WINAMP_path reads Winamp_path");
    RegistryWriteString(HKEY_CURRENT_USER, kRoot, "WINAMP_path",
                        "C:\\Program Files\\Winamp\\winamp.exe");
    checks.ExpectText(RegistryReadString(HKEY_CURRENT_USER, kRoot, "Winamp_path"),
                      "C:\\Program Files\\Winamp\\winamp.exe", "WINAMP_path wrote Winamp_path");
    checks.Expect(ValueCount(kRoot) == valuesBefore + 1, "both spellings hold one value");

    // The growth by one further down needs Movie.avi to be new at this point, so tests that write
    // to kMovie must run after this one.
    const DWORD keysBefore = SubKeyCount(kRoot);
    RegistryWriteString(HKEY_CURRENT_USER, kMovie, "title", "The Movie");
    RegistryWriteString(HKEY_CURRENT_USER, kRoot + "\\MOVIE.AVI", "rating", "7.5");
    // A third spelling of the key, and another one of the value name, must still reach the same
    // record.
    checks.ExpectText(RegistryReadString(HKEY_CURRENT_USER, kRoot + "\\movie.Avi", "TITLE"),
                      "The Movie", "a movie record under another spelling");
    checks.ExpectText(RegistryReadString(HKEY_CURRENT_USER, kMovie, "rating"), "7.5",
                      "a value written under another spelling of the movie");
    checks.Expect(SubKeyCount(kRoot) == keysBefore + 1, "both spellings hold one record key");
}

void OtherTypesReadEmptyAndAreReplaced(Checks& checks) {
    struct Case {
        const char* name;
        DWORD type;
        std::string data;
    };
    // Each case would give itself away if the type were ignored: the DWORD's first byte would read
    // as "*", the others as "abc", "%TEMP%" and "a". The last has the right type but no data at
    // all, not even a terminator.
    const std::vector<Case> cases = {
        {"dword", REG_DWORD, std::string("\x2a\0\0\0", 4)},
        {"binary", REG_BINARY, "abc"},
        {"expand", REG_EXPAND_SZ, std::string("%TEMP%\0", 7)},
        {"multi", REG_MULTI_SZ, std::string("a\0b\0\0", 5)},
        {"nodata", REG_SZ, ""},
    };
    for (const Case& c : cases) {
        SetRaw(kRoot, c.name, c.type, c.data);
        checks.ExpectText(RegistryReadString(HKEY_CURRENT_USER, kRoot, c.name), "",
                          std::string("value '") + c.name + "' before the write");
        // The write must replace the type along with the data; keeping the old type would make the
        // new text read as empty.
        RegistryWriteString(HKEY_CURRENT_USER, kRoot, c.name, "text");
        const RawValue after = QueryRaw(kRoot, c.name);
        checks.Expect(after.type == REG_SZ,
                      std::string("value '") + c.name + "' is a string after the write");
        checks.ExpectText(RegistryReadString(HKEY_CURRENT_USER, kRoot, c.name), "text",
                          std::string("value '") + c.name + "' after the write");
    }
}

void TextEndsBeforeItsFirstNul(Checks& checks) {
    struct Case {
        const char* name;
        std::string data;
        std::string expected;
    };
    // Stored data need not be well formed: it may lack a terminator or hold several NULs. "ab",
    // NUL, "cd", NUL reads as "ab", and data that begins with a NUL reads as empty.
    const std::vector<Case> cases = {
        {"nul_inside", std::string("ab\0cd\0", 6), "ab"},
        {"no_terminator", "abc", "abc"},
        {"terminated", std::string("abc\0", 4), "abc"},
        {"nul_first", std::string("\0abc\0", 5), ""},
    };
    for (const Case& c : cases) {
        SetRaw(kRoot, c.name, REG_SZ, c.data);
        checks.ExpectText(RegistryReadString(HKEY_CURRENT_USER, kRoot, c.name), c.expected,
                          std::string("stored data '") + c.name + "'");
    }

    // Writing and reading differ on purpose here: all five bytes are stored with a terminator, six
    // in all, but reading stops at the first NUL and gives two letters.
    RegistryWriteString(HKEY_CURRENT_USER, kRoot, "written_nul", std::string("ab\0cd", 5));
    checks.ExpectText(QueryRaw(kRoot, "written_nul").data, std::string("ab\0cd\0", 6),
                      "a written NUL is stored with the rest");
    checks.ExpectText(RegistryReadString(HKEY_CURRENT_USER, kRoot, "written_nul"), "ab",
                      "a written NUL ends the text read back");
}

void ShorterWriteLeavesNoTail(Checks& checks) {
    // Long enough that a reader with a small fixed buffer would fail or cut it short.
    const std::string longText(200000, 'r');
    RegistryWriteString(HKEY_CURRENT_USER, kMovie, "reviews", "short");
    RegistryWriteString(HKEY_CURRENT_USER, kMovie, "reviews", longText);
    checks.Expect(RegistryReadString(HKEY_CURRENT_USER, kMovie, "reviews") == longText,
                  "a long text replaces a shorter one whole");
    // After 200000 letters, exactly three bytes must remain. The raw data is checked because
    // reading stops at the NUL and would hide a leftover tail.
    RegistryWriteString(HKEY_CURRENT_USER, kMovie, "reviews", "xy");
    checks.ExpectText(QueryRaw(kMovie, "reviews").data, std::string("xy\0", 3),
                      "a short text's stored data");
    checks.ExpectText(RegistryReadString(HKEY_CURRENT_USER, kMovie, "reviews"), "xy",
                      "a short text replaces a longer one");
}

void MovieNeverLookedUpLeavesNoKey(Checks& checks) {
    const std::string never = kRoot + "\\Never Looked Up.avi";
    checks.ExpectText(RegistryReadString(HKEY_CURRENT_USER, never, "title"), "",
                      "a movie never looked up");
    // Unlike on the first run, the root is there now, so this covers the case of a missing record
    // below an existing key.
    checks.Expect(KeyExists(kRoot), "the root key exists by now");
    checks.Expect(!KeyExists(never), "reading a movie's value left no record key");
}

void TextsPassThroughTheAnsiCodePage(Checks& checks) {
    checks.Expect(
        GetACP() == kWesternCodePage,
        "the test runs under the Western ANSI code page (got " + std::to_string(GetACP()) + ")");
    // The letter é is U+00E9 in UTF-16 and the single byte E9 in this code page.
    checks.ExpectText(WideToAnsi(L"Am\u00e9lie"), "Am\xe9lie", "a Western letter");
    checks.Expect(AnsiToWide("Am\xe9lie") == L"Am\u00e9lie", "a Western letter read back");
    checks.ExpectText(WideToAnsi(L"\u4e2d\u6587"), "??", "letters the code page lacks");
    // Windows' best-fit conversion would turn this character into a real backslash, which
    // separates keys in a path; it has to become a question mark instead.
    checks.ExpectText(WideToAnsi(L"A\uff3cB"), "A?B", "a fullwidth reverse solidus");
    // The conversion must go by the text's length, not stop at the first NUL: three characters
    // give three bytes.
    checks.ExpectText(WideToAnsi(std::wstring(L"a\0b", 3)), std::string("a\0b", 3),
                      "an embedded NUL to ANSI");
    checks.Expect(AnsiToWide(std::string("a\0b", 3)) == std::wstring(L"a\0b", 3),
                  "an embedded NUL from ANSI");
    // The Windows conversion functions report failure for a length of zero, so the empty text is a
    // case of its own.
    checks.ExpectText(WideToAnsi(L""), "", "the empty text to ANSI");
    checks.Expect(AnsiToWide("").empty(), "the empty text from ANSI");

    // The registry holds the converted name, as any other program sees it.
    RegistryWriteString(HKEY_CURRENT_USER, kRoot + "\\" + WideToAnsi(L"Am\u00e9lie.avi"), "title",
                        WideToAnsi(L"Le Fabuleux Destin d'Am\u00e9lie Poulain"));
    checks.Expect(KeyExistsW(L"Software\\VB and VBA Program Settings\\Reelnook\\Am\u00e9lie.avi"),
                  "a record key named in the code page");
    // The full round trip: UTF-16 to ANSI bytes, into the registry, out again and back to UTF-16.
    checks.Expect(AnsiToWide(RegistryReadString(
                      HKEY_CURRENT_USER, kRoot + "\\" + WideToAnsi(L"Am\u00e9lie.avi"), "title")) ==
                      L"Le Fabuleux Destin d'Am\u00e9lie Poulain",
                  "a text in the code page read back");

    const DWORD keysBefore = SubKeyCount(kRoot);
    RegistryWriteString(HKEY_CURRENT_USER, kRoot + "\\" + WideToAnsi(L"A\uff3cB.avi"), "title",
                        "Look-alike");
    // Had the look-alike become a backslash, there would be a key "A" with "B.avi" inside it;
    // instead one key named "A?B.avi" must appear.
    checks.Expect(SubKeyCount(kRoot) == keysBefore + 1 && KeyExists(kRoot + "\\A?B.avi") &&
                      !KeyExists(kRoot + "\\A"),
                  "a look-alike of the separator names one record key, not a nested one");
}

// A key name may hold at most 255 characters: a movie file named longer cannot get a record key.
void WriteThatCannotBeStoredSaysSo(Checks& checks) {
    // The name has 304 characters, 300 letters and ".avi", which is over the limit.
    const std::string longKey = kRoot + "\\" + std::string(300, 'x') + ".avi";
    // The core must report this through its return value, so that a caller can tell that the text
    // was not kept.
    checks.Expect(!RegistryWriteString(HKEY_CURRENT_USER, longKey, "title", "Too Long"),
                  "a write whose key cannot be made is told as failed");
    checks.Expect(!KeyExists(longKey), "the failed write left no key");
}

}  // namespace

// The tests share one registry and don't clean up, so their order matters: the first needs it
// untouched, the test of letter case needs kMovie still unwritten, and the test of a movie never
// looked up needs the root to exist. What they leave behind is also what the script inspects
// afterwards.
int main() {
    Checks checks;
    FirstRunReadsCreateNothing(checks);
    WriteStoresNulTerminatedStringData(checks);
    NamesAndKeysIgnoreLetterCase(checks);
    OtherTypesReadEmptyAndAreReplaced(checks);
    TextEndsBeforeItsFirstNul(checks);
    ShorterWriteLeavesNoTail(checks);
    MovieNeverLookedUpLeavesNoKey(checks);
    TextsPassThroughTheAnsiCodePage(checks);
    WriteThatCannotBeStoredSaysSo(checks);
    return checks.Finish();
}
