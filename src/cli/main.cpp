// acvlogger-cli: the program's core without windows.
#include <QApplication>
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ProjectVersion.h"
#include "cli/CliCommand.h"
#include "data/FileIO.h"

namespace {

// The subcommands in name order, as the usage lists them.
std::vector<acv::cli::CliEntry> SortedEntries() {
  auto entries = acv::cli::Registry();
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  return entries;
}

void PrintUsage(std::FILE* out) {
  std::fprintf(out,
               "usage: acvlogger-cli SUBCOMMAND [options]\n\n"
               "The AC voltage/current data logger companion, without windows.\n\n"
               "subcommands:\n");
  for (const auto& e : SortedEntries())
    std::fprintf(out, "  %-10s %s\n", e.name.c_str(), e.summary.c_str());
  std::fprintf(out,
               "\n'acvlogger-cli SUBCOMMAND --help' describes one subcommand,\n"
               "'acvlogger-cli --help-all' all of them.\n\n"
               "The measurement library (acvlogger-cli library --help) is the one named by\n"
               "--db URL, else by the environment variable ACVLOGGER_DB, else by the\n"
               "settings, else $XDG_DATA_HOME/acvlogger/library.sqlite. A URL is\n"
               "postgresql://USER[:PASSWORD]@HOST[:PORT]/DBNAME (a team's server),\n"
               "sqlite:///ABSOLUTE/PATH or a file FILE.sqlite.\n");
}

// The usage followed by every subcommand's own help under its name: the
// whole manual on one page (the manual page is made from it).
int PrintAllHelp() {
  PrintUsage(stdout);
  int status = 0;
  for (const auto& e : SortedEntries()) {
    std::printf("\n%s:\n", e.name.c_str());
    std::fflush(stdout);
    status = std::max(status, e.run({"--help"}));
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Reports draw pages and fonts: they need the GUI classes, drawn offscreen
  // so that no display is needed.
  std::unique_ptr<QCoreApplication> app;
  if (!args.empty() && args[0] == "report") {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform's notes (no runtime folder, font fallbacks) are not the
    // user's business: a failure is one line of the subcommand's own.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
      if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
      }
    });
    app = std::make_unique<QApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  QCoreApplication::setApplicationName(QStringLiteral("acvlogger"));
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    PrintUsage(args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  if (args[0] == "--help-all") return PrintAllHelp();
  if (args[0] == "--version") {
    std::printf("acvlogger-cli %s\n", acv::kProjectVersion);
    return 0;
  }
  for (const auto& e : acv::cli::Registry()) {
    if (e.name != args[0]) continue;
    // A file written without all it should keep (its owner, say) is a
    // warning of the subcommand's own, not a failure.
    acv::SetSaveNoticeHandler([name = e.name](const std::string& text) {
      std::fprintf(stderr, "acvlogger-cli %s: warning: %s\n", name.c_str(), text.c_str());
    });
    return e.run(std::vector<std::string>(args.begin() + 1, args.end()));
  }
  std::fprintf(stderr, "acvlogger-cli: unknown subcommand '%s' (try 'acvlogger-cli --help')\n",
               args[0].c_str());
  return acv::cli::kExitUsage;
}
