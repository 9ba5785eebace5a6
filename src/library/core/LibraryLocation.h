#pragma once
// Where the measurement library lives: a SQLite file or a PostgreSQL
// database, as the user names it in --db, ACVLOGGER_DB or the settings.
// Parsing and choosing need no database, so they sit below the Qt layer.
#include <optional>
#include <string>

namespace acv {

struct LibraryLocation {
  enum class Engine { Sqlite, Postgres };
  Engine engine = Engine::Sqlite;
  std::string path;  // SQLite: the database file
  // PostgreSQL: an empty user or host leaves the choice to the client
  // library (the login name; the local socket).
  std::string user, password, host, database;
  int port = 5432;

  // The location as a URL for messages and listings, never with the password.
  // It reads back through ParseLibraryLocation to the same location, less
  // the password.
  std::string Display() const;

  bool operator==(const LibraryLocation&) const = default;
};

// What --db, ACVLOGGER_DB or the settings hold: "postgresql://USER[:PASSWORD]@HOST[:PORT]/DBNAME"
// (percent-decoding of user/password/dbname), "sqlite:///ABSOLUTE/PATH", or a plain file path
// "FILE.sqlite". nullopt + *problem (one line, naming the text without its password) when it is
// none of these.
std::optional<LibraryLocation> ParseLibraryLocation(const std::string& text, std::string* problem);

// The one rule of which library is used: the --db option, else ACVLOGGER_DB, else the settings'
// URL, else <dataHome>/acvlogger/library.sqlite (dataHome = $XDG_DATA_HOME or ~/.local/share as
// the caller finds it). A problem names where the faulty text came from.
std::optional<LibraryLocation> ChooseLibraryLocation(const std::string& option,
                                                     const std::string& environment,
                                                     const std::string& setting,
                                                     const std::string& dataHome,
                                                     std::string* problem);

// The text with the password of a URL left out, and anything after '?'
// hidden: safe to print whatever the text is.
std::string WithoutPassword(const std::string& text);

}  // namespace acv
