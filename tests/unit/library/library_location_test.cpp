#include <gtest/gtest.h>

#include "library/core/LibraryLocation.h"

namespace acv {
namespace {

LibraryLocation Postgres(std::string user, std::string password, std::string host, int port,
                         std::string database) {
  LibraryLocation location;
  location.engine = LibraryLocation::Engine::Postgres;
  location.user = std::move(user);
  location.password = std::move(password);
  location.host = std::move(host);
  location.port = port;
  location.database = std::move(database);
  return location;
}

LibraryLocation Sqlite(std::string path) {
  LibraryLocation location;
  location.path = std::move(path);
  return location;
}

TEST(LibraryLocationTest, ReadsEveryFormAndShowsItWithoutThePassword) {
  struct Case {
    std::string text;
    LibraryLocation expected;
    std::string display;
  };
  const Case cases[] = {
      {"postgresql://survey@pq.example.org/acvlogger",
       Postgres("survey", "", "pq.example.org", 5432, "acvlogger"),
       "postgresql://survey@pq.example.org/acvlogger"},
      {"postgresql://survey:s3cret@10.0.0.5:6432/acv",
       Postgres("survey", "s3cret", "10.0.0.5", 6432, "acv"),
       "postgresql://survey@10.0.0.5:6432/acv"},
      // Percent-escapes in user, password and name; an unescaped '@' in the
      // password still ends at the last '@'.
      {"postgres://j%C3%B6rg%40site:p%2Fw@x@db/site%20survey",
       Postgres("jörg@site", "p/w@x", "db", 5432, "site survey"),
       "postgresql://jörg%40site@db/site%20survey"},
      {"  POSTGRESQL://u@[::1]:5433/d\n", Postgres("u", "", "::1", 5433, "d"),
       "postgresql://u@[::1]:5433/d"},
      // No user, no host: the client library's defaults (login name, socket).
      {"postgresql:///acv", Postgres("", "", "", 5432, "acv"), "postgresql:///acv"},
      {"sqlite:///home/me/my%20library.sqlite", Sqlite("/home/me/my library.sqlite"),
       "/home/me/my library.sqlite"},
      {"survey.sqlite", Sqlite("survey.sqlite"), "survey.sqlite"},
      {"Survey.DB", Sqlite("Survey.DB"), "Survey.DB"},
      {"./library", Sqlite("./library"), "./library"},
      {"/data/a%20b.sqlite3", Sqlite("/data/a%20b.sqlite3"), "/data/a%20b.sqlite3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string problem;
    const auto location = ParseLibraryLocation(c.text, &problem);
    ASSERT_TRUE(location) << problem;
    EXPECT_EQ(*location, c.expected);
    EXPECT_EQ(location->Display(), c.display);
    // What is shown reads back as the same place.
    LibraryLocation withoutPassword = c.expected;
    withoutPassword.password.clear();
    EXPECT_EQ(ParseLibraryLocation(location->Display(), &problem), withoutPassword) << problem;
  }
}

TEST(LibraryLocationTest, RefusesWhatIsNoLocationSayingWhyWithoutThePassword) {
  struct Case {
    std::string text;
    std::string why;  // a part of the problem
  };
  const Case cases[] = {
      {"", "no library location given"},
      {"   ", "no library location given"},
      {"postgresql://u:hunter2@host", "no database name"},
      {"postgresql://u:hunter2@host/", "no database name"},
      {"postgresql://u:hunter2@host:99999/d", "port \"99999\""},
      {"postgresql://u:hunter2@host:/d", "port \"\""},
      {"postgresql://u:hunter2@host:54x/d", "port \"54x\""},
      {"postgresql://u:hunter2@host/d/e", "has no '/'"},
      {"postgresql://u:hunt%2@host/d", "broken %-escape"},
      {"postgresql://u:hunter2@host/d%00x", "broken %-escape"},
      {"postgresql://u:hunter2@[::1/d", "broken [address]"},
      {"postgresql://u:hunter2@host/d?sslmode=require&password=hunter2", "PGSSLMODE"},
      {"postgresql://u:hunter2/x@host/d", "has no '/'"},
      {"mysql://u:hunter2@host/d", "no library of the kind \"mysql\""},
      {"sqlite://relative/file.sqlite", "no absolute path"},
      {"sqlite:///data/", "is a folder"},
      {"postgres", "is not a library location"},
      {"lib\tname.sqlite", "control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string problem;
    EXPECT_FALSE(ParseLibraryLocation(c.text, &problem));
    EXPECT_NE(problem.find(c.why), std::string::npos) << problem;
    EXPECT_EQ(problem.find("hunter2"), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
  }
}

TEST(LibraryLocationTest, ChoosesOptionThenEnvironmentThenSettingThenDataHome) {
  struct Case {
    std::string option, environment, setting, dataHome;
    std::string display;  // "" = refused
    std::string why;
  };
  const Case cases[] = {
      {"a.sqlite", "postgresql://u@h/e", "c.sqlite", "/home/me/.local/share", "a.sqlite", ""},
      {"", "postgresql://u@h/e", "c.sqlite", "/x", "postgresql://u@h/e", ""},
      {" ", "", "c.sqlite", "/x", "c.sqlite", ""},
      {"", "", "", "/home/me/.local/share/", "/home/me/.local/share/acvlogger/library.sqlite", ""},
      {"", "", "", "/", "/acvlogger/library.sqlite", ""},
      {"", "", "", "", "", "set XDG_DATA_HOME or HOME"},
      // A faulty text is reported where it came from, not passed over.
      {"", "nonsense", "c.sqlite", "/x", "", "ACVLOGGER_DB: \"nonsense\""},
      {"mysql://h/d", "", "", "/x", "", "--db: "},
      {"", "", "postgresql://u:pw@h/", "/x", "", "the library setting: no database name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option + "|" + c.environment + "|" + c.setting + "|" + c.dataHome);
    std::string problem;
    const auto location =
        ChooseLibraryLocation(c.option, c.environment, c.setting, c.dataHome, &problem);
    if (c.display.empty()) {
      EXPECT_FALSE(location);
      EXPECT_EQ(problem.rfind(c.why, 0) == 0 || problem.find(c.why) != std::string::npos, true)
          << problem;
    } else {
      ASSERT_TRUE(location) << problem;
      EXPECT_EQ(location->Display(), c.display);
    }
  }
}

}  // namespace
}  // namespace acv
