// acvlogger-cli library: every download of a site kept in one database.
// The commands after the word "library" live in CliLibrary*.cpp.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/CliCommand.h"
#include "cli/CliLibrary.h"

namespace acv::cli {
namespace {

constexpr const char* kCommand = "library";
constexpr const char* kOverview =
    "usage: acvlogger-cli library COMMAND [options]\n\n"
    "The measurement library: every download of a site kept in one database,\n"
    "a SQLite file on this computer by default, or a PostgreSQL database a\n"
    "team shares. Overlapping downloads are merged: a point already stored\n"
    "with the same value is a duplicate and is counted, not stored again; a\n"
    "point at a stored time with another value refuses the whole file. Gaps\n"
    "stay gaps. The data files themselves are never changed.\n\n"
    "Which library: --db URL, else the environment variable ACVLOGGER_DB,\n"
    "else the settings' library, else $XDG_DATA_HOME/acvlogger/library.sqlite.\n"
    "URL forms: postgresql://USER[:PASSWORD]@HOST[:PORT]/DBNAME,\n"
    "sqlite:///ABSOLUTE/PATH, or a file name FILE.sqlite. A team server:\n"
    "  export ACVLOGGER_DB=postgresql://survey@db.example.net/surveys\n"
    "  acvlogger-cli library add week1.stdata --site 'Substation 4'\n\n"
    "commands:\n";
constexpr const char* kExitStatus =
    "\nExit status: 0 done; 1 a failure (the library cannot be opened or\n"
    "written, a file is refused, a check found differences); 2 a usage error.\n";

void PrintHelp() {
  std::fputs(kOverview, stdout);
  for (const LibraryCommand& c : LibraryCommands()) std::printf("  %-10s %s\n", c.name, c.summary);
  std::fputs(kExitStatus, stdout);
  for (const LibraryCommand& c : LibraryCommands())
    std::printf("\nlibrary %s:\n%s", c.name, c.help);
}

int RunLibrary(const std::vector<std::string>& args) {
  std::sort(LibraryCommands().begin(), LibraryCommands().end(),
            [](const LibraryCommand& a, const LibraryCommand& b) {
              return std::string(a.name) < b.name;
            });
  if (args.empty()) {
    PrintUsageProblem(
        kCommand,
        "which library command? (add, sites, site, list, remove, timeline, stats, events,"
        " compliance, profile, compare, check)");
    return kExitUsage;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    PrintHelp();
    return 0;
  }
  for (const LibraryCommand& c : LibraryCommands()) {
    if (args[0] == c.name) return c.run({args.begin() + 1, args.end()});
  }
  PrintUsageProblem(kCommand, "unknown library command '" + args[0] + "'");
  return kExitUsage;
}

const CliRegistrar kRegistrar{kCommand, "the measurement library: sites, their downloads, queries",
                              RunLibrary};

}  // namespace
}  // namespace acv::cli
