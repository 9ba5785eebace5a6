// Opening the library on both engines, and the ways opening fails.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <fstream>

#include "TestLibrary.h"
#include "library/LibraryConnection.h"

namespace acv::test {
namespace {

bool Exec(const QSqlDatabase& database, const QString& statement) {
  QSqlQuery query(database);
  const bool done = query.exec(statement);
  if (!done)
    ADD_FAILURE() << statement.toStdString() << ": " << query.lastError().text().toStdString();
  return done;
}

int Count(const QSqlDatabase& database, const QString& table) {
  QSqlQuery query(database);
  if (!query.exec("SELECT COUNT(*) FROM " + table) || !query.next()) return -1;
  return query.value(0).toInt();
}

LibraryLocation SqliteAt(const QString& path) {
  LibraryLocation location;
  location.path = path.toStdString();
  return location;
}

TEST(LibraryConnectionTest, OpensAFreshLibraryThatKeepsWhatIsWrittenAndLeavesNoName) {
  QString name;
  {
    auto connection = OpenFreshTestLibrary();
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->IsPostgres(), TestEngineIsPostgres());
    const QSqlDatabase database = connection->Database();
    name = database.connectionName();
    ASSERT_TRUE(Exec(database, "CREATE TABLE site (id INTEGER PRIMARY KEY, name TEXT NOT NULL)"));
    ASSERT_TRUE(Exec(database, "INSERT INTO site (id, name) VALUES (1, 'North feeder')"));
    EXPECT_EQ(Count(database, "site"), 1);
  }
  EXPECT_FALSE(QSqlDatabase::contains(name));
}

TEST(LibraryConnectionTest, RefusesAServerItCannotReachWithoutShowingThePassword) {
  if (TestEngineIsPostgres()) GTEST_SKIP() << "the same in either run";
  EnsureLibraryTestApplication();
  std::string problem;
  const auto location = ParseLibraryLocation("postgresql://u:hunter2@127.0.0.1:1/x", &problem);
  ASSERT_TRUE(location);
  EXPECT_FALSE(LibraryConnection::Open(*location, &problem));
  EXPECT_EQ(problem.rfind("cannot open the library at postgresql://u@127.0.0.1:1/x: ", 0), 0u)
      << problem;
  EXPECT_GT(problem.size(),
            std::string("cannot open the library at postgresql://u@127.0.0.1:1/x: ").size());
  EXPECT_EQ(problem.find("hunter2"), std::string::npos) << problem;
  EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
}

TEST(LibraryConnectionTest, RefusesAnUnknownUserOfTheServerWithoutShowingThePassword) {
  if (!TestEngineIsPostgres()) GTEST_SKIP() << "needs the test server";
  EnsureLibraryTestApplication();
  auto location = TestServerLocation();
  ASSERT_TRUE(location);
  location->user = "nobody_here";
  location->password = "hunter2";
  std::string problem;
  EXPECT_FALSE(LibraryConnection::Open(*location, &problem));
  EXPECT_NE(problem.find("nobody_here"), std::string::npos) << problem;
  EXPECT_EQ(problem.find("hunter2"), std::string::npos) << problem;
}

TEST(LibraryConnectionTest, RefusesSqlitePathsItCannotUseWithOneLine) {
  if (TestEngineIsPostgres()) GTEST_SKIP() << "SQLite only";
  EnsureLibraryTestApplication();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  {
    std::ofstream(folder.filePath("plain-file").toStdString()) << "not a folder";
    std::ofstream(folder.filePath("notes.sqlite").toStdString())
        << std::string(4096, 'x') << "a text file that is no database";
  }
  struct Case {
    QString path;
    std::string why;
  };
  // Root may write anywhere: these fail for everyone.
  const Case cases[] = {
      {folder.filePath("plain-file/library.sqlite"), "cannot create the folder"},
      {folder.path(), "it is a folder"},
      {folder.filePath("notes.sqlite"), "not a database"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    std::string problem;
    EXPECT_FALSE(LibraryConnection::Open(SqliteAt(c.path), &problem));
    EXPECT_EQ(problem.rfind("cannot open the library at " + c.path.toStdString() + ": ", 0), 0u)
        << problem;
    EXPECT_NE(problem.find(c.why), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
  }
}

TEST(LibraryConnectionTest, TwoConnectionsShareOneSqliteFile) {
  if (TestEngineIsPostgres()) GTEST_SKIP() << "SQLite only";
  EnsureLibraryTestApplication();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The folder of a new library is made on the way.
  const LibraryLocation location = SqliteAt(folder.filePath("survey/2026/library.sqlite"));
  std::string problem;
  auto writer = LibraryConnection::Open(location, &problem);
  auto reader = LibraryConnection::Open(location, &problem);
  ASSERT_TRUE(writer && reader) << problem;
  QSqlDatabase w = writer->Database();
  QSqlDatabase r = reader->Database();
  ASSERT_TRUE(Exec(w, "CREATE TABLE site (id INTEGER PRIMARY KEY)"));
  ASSERT_TRUE(Exec(w,
                   "CREATE TABLE measurement (id INTEGER PRIMARY KEY, "
                   "site_id INTEGER NOT NULL REFERENCES site(id))"));
  ASSERT_TRUE(Exec(w, "INSERT INTO site (id) VALUES (1)"));

  // A reader is not held up by a write under way, and sees it once committed.
  ASSERT_TRUE(w.transaction());
  ASSERT_TRUE(Exec(w, "INSERT INTO measurement (site_id) VALUES (1)"));
  EXPECT_EQ(Count(r, "measurement"), 0);
  ASSERT_TRUE(w.commit());
  EXPECT_EQ(Count(r, "measurement"), 1);

  // Either connection may write; references are enforced on both.
  ASSERT_TRUE(Exec(r, "INSERT INTO measurement (site_id) VALUES (1)"));
  EXPECT_EQ(Count(w, "measurement"), 2);
  QSqlQuery orphan(r);
  EXPECT_FALSE(orphan.exec("INSERT INTO measurement (site_id) VALUES (7)"));
}

}  // namespace
}  // namespace acv::test
