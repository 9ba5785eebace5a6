#include "library/core/LibraryLocation.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace acv {
namespace {

constexpr int kDefaultPostgresPort = 5432;
constexpr const char* kForms =
    "postgresql://USER[:PASSWORD]@HOST[:PORT]/DBNAME, sqlite:///PATH or a file path ending in "
    ".sqlite";

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX escapes to bytes; false on a broken escape or a decoded control
// character (a NUL would cut the name short in the driver).
bool PercentDecode(std::string_view text, std::string* out) {
  out->clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out->push_back(text[i]);
      continue;
    }
    if (i + 2 >= text.size()) return false;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    const char c = static_cast<char>(high * 16 + low);
    if (IsControl(c)) return false;
    out->push_back(c);
    i += 2;
  }
  return true;
}

// Percent-encodes what would end or split a URL part; UTF-8 stays readable.
std::string PercentEncode(std::string_view text, bool keepSlash) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = std::isalnum(byte) != 0 || byte >= 0x80 || c == '-' || c == '.' ||
                       c == '_' || c == '~' || (keepSlash && c == '/');
    if (plain) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0f]);
    }
  }
  return out;
}

std::string Quoted(const std::string& text) {
  return "\"" + WithoutPassword(text) + "\"";
}

bool Fail(std::string* problem, const std::string& text) {
  if (problem != nullptr) *problem = text;
  return false;
}

// A URL scheme: a letter, then letters, digits, '+', '-' or '.'.
bool IsScheme(std::string_view text) {
  if (text.empty() || std::isalpha(static_cast<unsigned char>(text[0])) == 0) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
  });
}

bool ParsePort(std::string_view digits, int* port) {
  if (digits.empty() || digits.size() > 5) return false;
  int value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return false;
  *port = value;
  return true;
}

bool ParsePostgres(const std::string& text, std::string_view rest, LibraryLocation* location,
                   std::string* problem) {
  if (rest.find_first_of("?#") != std::string_view::npos) {
    return Fail(problem, "options after '?' are not supported in " + Quoted(text) +
                             " (the PG... environment variables of PostgreSQL, such as "
                             "PGSSLMODE, apply)");
  }
  const auto slash = rest.find('/');
  if (slash == std::string_view::npos || slash + 1 == rest.size()) {
    return Fail(problem, "no database name in " + Quoted(text) +
                             " (postgresql://USER[:PASSWORD]@HOST[:PORT]/DBNAME)");
  }
  const std::string_view authority = rest.substr(0, slash);
  const std::string_view databasePart = rest.substr(slash + 1);
  if (databasePart.find('/') != std::string_view::npos) {
    return Fail(problem, "a database name has no '/': " + Quoted(text));
  }
  location->engine = LibraryLocation::Engine::Postgres;
  const auto at = authority.rfind('@');
  std::string_view hostPort = authority;
  if (at != std::string_view::npos) {
    const std::string_view userInfo = authority.substr(0, at);
    hostPort = authority.substr(at + 1);
    const auto colon = userInfo.find(':');
    const bool decoded = PercentDecode(userInfo.substr(0, colon), &location->user) &&
                         (colon == std::string_view::npos ||
                          PercentDecode(userInfo.substr(colon + 1), &location->password));
    if (!decoded)
      return Fail(problem, "a broken %-escape in the user or password of " + Quoted(text));
  }
  std::string_view host = hostPort;
  std::string_view port;
  bool hasPort = false;
  if (!hostPort.empty() && hostPort.front() == '[') {
    const auto close = hostPort.find(']');
    const std::string_view after =
        close == std::string_view::npos ? std::string_view{} : hostPort.substr(close + 1);
    if (close == std::string_view::npos || (!after.empty() && after.front() != ':')) {
      return Fail(problem, "a broken [address] in " + Quoted(text));
    }
    host = hostPort.substr(1, close - 1);
    hasPort = !after.empty();
    if (hasPort) port = after.substr(1);
  } else if (const auto colon = hostPort.find(':'); colon != std::string_view::npos) {
    host = hostPort.substr(0, colon);
    port = hostPort.substr(colon + 1);
    hasPort = true;
  }
  if (hasPort && !ParsePort(port, &location->port)) {
    return Fail(problem, "the port \"" + std::string(port) + "\" of " + Quoted(text) +
                             " is not a number from 1 to 65535");
  }
  if (!PercentDecode(host, &location->host) || !PercentDecode(databasePart, &location->database)) {
    return Fail(problem, "a broken %-escape in " + Quoted(text));
  }
  return true;
}

bool ParseSqliteUrl(const std::string& text, std::string_view rest, LibraryLocation* location,
                    std::string* problem) {
  if (rest.empty() || rest.front() != '/') {
    return Fail(problem, Quoted(text) + " names no absolute path (sqlite:///PATH, three slashes)");
  }
  if (!PercentDecode(rest, &location->path)) {
    return Fail(problem, "a broken %-escape in " + Quoted(text));
  }
  return true;
}

}  // namespace

std::string WithoutPassword(const std::string& text) {
  const auto scheme = text.find("://");
  if (scheme == std::string::npos) return text;
  const auto start = scheme + 3;
  std::string out = text;
  // The last '@' ends the user part even when an unescaped '@', '/' or '?'
  // sits in the password: better to hide too much than to print a password.
  const auto at = out.rfind('@');
  if (at != std::string::npos && at >= start) {
    const auto colon = out.find(':', start);
    if (colon < at) out.erase(colon, at - colon);
  }
  const auto query = out.find_first_of("?#", start);
  if (query != std::string::npos) out = out.substr(0, query) + "?...";
  return out;
}

std::string LibraryLocation::Display() const {
  if (engine == Engine::Sqlite) return path;
  std::string out = "postgresql://";
  if (!user.empty()) out += PercentEncode(user, false) + "@";
  out += host.find(':') != std::string::npos ? "[" + host + "]" : PercentEncode(host, false);
  if (port != kDefaultPostgresPort) out += ":" + std::to_string(port);
  return out + "/" + PercentEncode(database, false);
}

std::optional<LibraryLocation> ParseLibraryLocation(const std::string& given,
                                                    std::string* problem) {
  const std::string text = Trimmed(given);
  if (text.empty()) {
    Fail(problem, std::string("no library location given (") + kForms + ")");
    return std::nullopt;
  }
  if (std::any_of(text.begin(), text.end(), IsControl)) {
    Fail(problem, "a control character in the library location " + Quoted(text));
    return std::nullopt;
  }
  LibraryLocation location;
  const auto separator = text.find("://");
  if (separator != std::string::npos && IsScheme(std::string_view(text).substr(0, separator))) {
    const std::string scheme = Lower(std::string_view(text).substr(0, separator));
    const std::string_view rest = std::string_view(text).substr(separator + 3);
    bool parsed = false;
    if (scheme == "postgresql" || scheme == "postgres") {
      parsed = ParsePostgres(text, rest, &location, problem);
    } else if (scheme == "sqlite") {
      parsed = ParseSqliteUrl(text, rest, &location, problem);
    } else {
      parsed = Fail(problem, Quoted(text) + ": no library of the kind \"" + scheme + "\" (give " +
                                 kForms + ")");
    }
    if (!parsed) return std::nullopt;
  } else {
    // A plain path: a word without a '/' or a known ending is more likely a
    // mistyped URL than a file the user wants created in the working folder.
    const std::string lower = Lower(text);
    const bool fileLike = text.find('/') != std::string::npos || EndsWith(lower, ".sqlite") ||
                          EndsWith(lower, ".sqlite3") || EndsWith(lower, ".db");
    if (!fileLike) {
      Fail(problem, Quoted(text) + " is not a library location (give " + kForms + ")");
      return std::nullopt;
    }
    location.path = text;
  }
  if (location.engine == LibraryLocation::Engine::Sqlite && location.path.back() == '/') {
    Fail(problem, Quoted(text) + " is a folder, not a library file");
    return std::nullopt;
  }
  return location;
}

std::optional<LibraryLocation> ChooseLibraryLocation(const std::string& option,
                                                     const std::string& environment,
                                                     const std::string& setting,
                                                     const std::string& dataHome,
                                                     std::string* problem) {
  const std::pair<const std::string*, const char*> sources[] = {
      {&option, "--db"}, {&environment, "ACVLOGGER_DB"}, {&setting, "the library setting"}};
  for (const auto& [text, origin] : sources) {
    if (Trimmed(*text).empty()) continue;
    std::string why;
    auto location = ParseLibraryLocation(*text, &why);
    if (!location) Fail(problem, std::string(origin) + ": " + why);
    return location;
  }
  std::string folder = dataHome;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty()) {
    Fail(problem, "no folder for the library: set XDG_DATA_HOME or HOME, or give --db");
    return std::nullopt;
  }
  LibraryLocation location;
  location.path = (folder == "/" ? "" : folder) + "/acvlogger/library.sqlite";
  return location;
}

}  // namespace acv
