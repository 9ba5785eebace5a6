// File -> Add to Library... and the add after a download, on a SQLite
// library in the test's folder: what is asked, what is told, and that a
// failure leaves the data and the library as they were.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "data/DataFile.h"
#include "frame/Commands.h"
#include "frame_fixture.h"
#include "graph/CDTView.h"
#include "graph/geometry/ExternalSeries.h"
#include "graph/geometry/SeriesSource.h"
#include "library/LibraryConnection.h"
#include "library/LibraryStore.h"
#include "ui/dialogs/CAddToLibraryDlg.h"

namespace acv::test {
namespace {

class LibraryCommandsTest : public FrameTest {
 protected:
  void SetUp() override {
    // The settings name the library; the caller's environment must not.
    unsetenv("ACVLOGGER_DB");
    libraryPath = ui.Path("survey/library.sqlite");
    Frame().Settings().library.url = libraryPath;
  }

  // Data as a download leaves them: STORE data shown, not saved.
  void ShowDownload(TimeStamp start) {
    CDTDoc data = StoreData(30, true);
    data.rmsStartTime = start;
    data.trTimes = {start + 5};
    Frame().Doc().TakeStoreFamilyFrom(data);
    Frame().Logger().DownloadFinished();
  }

  LibrarySiteOffer Choice(const std::string& site, bool every) {
    LibrarySiteOffer choice;
    choice.site = site;
    choice.addEveryDownload = every;
    return choice;
  }

  std::vector<library::MeasurementRecord> Measurements() {
    LibraryLocation location;
    location.path = libraryPath;
    std::string problem;
    auto connection = LibraryConnection::Open(location, &problem);
    EXPECT_TRUE(connection) << problem;
    if (!connection) return {};
    auto store = library::LibraryStore::Attach(*connection, &problem);
    EXPECT_TRUE(store) << problem;
    return store ? store->Measurements(std::nullopt) : std::vector<library::MeasurementRecord>{};
  }

  std::string Status() { return Frame().statusBar()->currentMessage().toStdString(); }

  std::string libraryPath;
  static constexpr TimeStamp kFirst = 1767261600;  // 2026-01-01 10:00:00 UTC
};

TEST_F(LibraryCommandsTest, AddsTheDataOnShowToTheChosenSiteOnce) {
  ShowDownload(kFirst);
  ui.prompter.siteChoice = Choice("  North feeder ", false);
  Frame().OnCommand(cmd::kAddToLibrary);
  ASSERT_EQ(ui.prompter.siteOffers.size(), 1u);
  EXPECT_EQ(ui.prompter.siteOffers[0].library, libraryPath);
  EXPECT_TRUE(ui.prompter.siteOffers[0].sites.empty());
  EXPECT_TRUE(ui.prompter.messages.isEmpty()) << ui.prompter.messages.join("|").toStdString();
  EXPECT_EQ(Status(), "Library: added 30 points (0 duplicates) to North feeder as measurement 1.");
  const auto stored = Measurements();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].site, "North feeder");
  EXPECT_EQ(stored[0].source.rfind("Untitled download ", 0), 0u) << stored[0].source;
  // Adding is not saving: the window still asks to save the download.
  EXPECT_EQ(Frame().State().dataUnsaved, 1);

  // The same data again: the site is proposed, and they are known.
  Frame().OnCommand(cmd::kAddToLibrary);
  ASSERT_EQ(ui.prompter.siteOffers.size(), 2u);
  EXPECT_EQ(ui.prompter.siteOffers[1].sites, std::vector<std::string>{"North feeder"});
  EXPECT_EQ(ui.prompter.siteOffers[1].site, "North feeder");
  EXPECT_EQ(Status(), "Library: already in the library as measurement 1 of North feeder.");

  // Saved, the file is what the library knows them by.
  ui.prompter.saveName = QString::fromStdString(ui.Path("week1.stdata"));
  Frame().OnCommand(cmd::kSave);
  ui.prompter.siteChoice.reset();  // Cancel
  Frame().OnCommand(cmd::kAddToLibrary);
  EXPECT_EQ(Measurements().size(), 1u);
}

TEST_F(LibraryCommandsTest, AFailureSaysWhyAndChangesNothing) {
  ShowDownload(kFirst);
  ui.prompter.siteChoice = Choice("North", false);
  Frame().OnCommand(cmd::kAddToLibrary);
  ASSERT_EQ(Measurements().size(), 1u);

  // The same times with other values: refused whole, the data stay shown.
  CDTDoc changed = StoreData(30, true);
  changed.rmsCh1[7] += 1.0f;
  Frame().Doc().TakeStoreFamilyFrom(changed);
  const StoreFamily shown = Frame().Doc().Store();
  ui.prompter.siteChoice = Choice("North", true);
  Frame().OnCommand(cmd::kAddToLibrary);
  ASSERT_EQ(ui.prompter.messages.size(), 1);
  EXPECT_TRUE(ui.prompter.messages[0].startsWith("The data were not added to the library"));
  EXPECT_EQ(Measurements().size(), 1u);
  EXPECT_EQ(Frame().Doc().Store(), shown);
  EXPECT_EQ(Frame().State().dataUnsaved, 1);
  EXPECT_EQ(Frame().Settings().library.autoAddSite, "") << "the tick took no effect";

  // A library that cannot be opened, with a password in its URL.
  Frame().Settings().library.url = "postgresql://survey:hunter2@127.0.0.1:1/acv";
  Frame().OnCommand(cmd::kAddToLibrary);
  ASSERT_EQ(ui.prompter.messages.size(), 2);
  EXPECT_TRUE(ui.prompter.messages[1].contains(
      "cannot open the library at postgresql://survey@127.0.0.1:1/acv: "));
  EXPECT_FALSE(ui.prompter.messages[1].contains("hunter2"));
  EXPECT_EQ(ui.prompter.siteOffers.size(), 2u) << "no dialog without a library";
}

TEST_F(LibraryCommandsTest, DownloadsGoToTheTickedSiteWithoutAsking) {
  ShowDownload(kFirst);
  EXPECT_EQ(Status(), "Downloaded 30 RMS samples and 1 TR records.");
  ui.prompter.siteChoice = Choice("North", true);
  Frame().OnCommand(cmd::kAddToLibrary);
  EXPECT_EQ(Frame().Settings().library.autoAddSite, "North");

  // The next download overlaps the first by 15 points.
  ShowDownload(kFirst + 15);
  EXPECT_EQ(ui.prompter.siteOffers.size(), 1u);
  EXPECT_EQ(Status(),
            "Downloaded 30 RMS samples and 1 TR records. Library: added 15 points (15 duplicates) "
            "to North as measurement 2.");
  EXPECT_EQ(Measurements().size(), 2u);
  EXPECT_TRUE(ui.prompter.messages.isEmpty()) << ui.prompter.messages.join("|").toStdString();

  // Unticked, downloads are only shown again.
  ui.prompter.siteChoice = Choice("North", false);
  Frame().OnCommand(cmd::kAddToLibrary);
  EXPECT_EQ(Frame().Settings().library.autoAddSite, "");
  ShowDownload(kFirst + 100);
  EXPECT_EQ(Status(), "Downloaded 30 RMS samples and 1 TR records.");
  EXPECT_EQ(Measurements().size(), 2u);
}

// The dialog takes a listed site or a new name, and no name that is none.
TEST_F(LibraryCommandsTest, ASitesDownloadsShowAsOneTimelineWithTheirGap) {
  for (const TimeStamp start : {kFirst, kFirst + 3600}) {
    ShowDownload(start);
    ui.prompter.siteChoice = Choice("North", false);
    Frame().OnCommand(cmd::kAddToLibrary);
  }
  const double interval = Frame().Doc().rmsInterval;
  ui.prompter.itemChoice = QStringLiteral("North");
  Frame().OnCommand(cmd::kSiteTimeline);
  ASSERT_EQ(ui.prompter.itemLists.size(), 1u);
  EXPECT_EQ(ui.prompter.itemLists[0], QStringList{QStringLiteral("North")});
  const CDTDoc& doc = Frame().Doc();
  EXPECT_EQ(doc.rmsStartTime, kFirst);
  EXPECT_EQ(doc.rmsCount, static_cast<std::int32_t>(3600 / interval) + 30);
  EXPECT_TRUE(std::isnan(doc.rmsCh1[30]));  // the hour between the downloads
  EXPECT_FALSE(std::isnan(doc.rmsCh1.back()));
  EXPECT_EQ(Frame().View()->Info().modeText, "SITE North");
  EXPECT_FALSE(Frame().CommandEnabled(cmd::kSave));
  EXPECT_EQ(Frame().State().dataUnsaved, 0);

  // A site the library does not have: told, and the timeline stays.
  EXPECT_FALSE(Frame().ShowSiteTimeline("South", library::SeriesKind::Store));
  EXPECT_TRUE(ui.prompter.messages.last().contains(QStringLiteral("no site named South")));
  EXPECT_EQ(Frame().View()->Info().modeText, "SITE North");

  // New data from the logger leave the site.
  ShowDownload(kFirst);
  EXPECT_EQ(Frame().View()->Info().modeText, "STORE RMS");
  EXPECT_TRUE(Frame().CommandEnabled(cmd::kSave));
}

// A site longer than the window holds stays in the library: drawn from its
// envelope, with the same points as the site read whole.
// A library that went away while its series is shown: no point reads.
class UnreadableSeries final : public ExternalSeries {
 public:
  explicit UnreadableSeries(std::shared_ptr<const ExternalSeries> inner)
      : inner_(std::move(inner)) {}
  std::int64_t Count() const override { return inner_->Count(); }
  bool Present(int channel) const override { return inner_->Present(channel); }
  float Value(int, std::int64_t) const override { return std::numeric_limits<float>::quiet_NaN(); }
  const MinMaxPyramid& Pyramid(int channel) const override { return inner_->Pyramid(channel); }
  std::int64_t Lead() const override { return inner_->Lead(); }
  std::string Failure() const override { return "the server closed the connection"; }

 private:
  std::shared_ptr<const ExternalSeries> inner_;
};

TEST_F(LibraryCommandsTest, ATimelineTooLongToHoldIsDrawnFromTheLibrary) {
  for (const TimeStamp start : {kFirst, kFirst + 3600}) {
    ShowDownload(start);
    ui.prompter.siteChoice = Choice("North", false);
    Frame().OnCommand(cmd::kAddToLibrary);
  }
  ASSERT_TRUE(Frame().ShowSiteTimeline("North", library::SeriesKind::Store));
  const CDTDoc whole = Frame().Doc();
  Frame().SetMostSitePointsInMemory(10);
  ASSERT_TRUE(Frame().ShowSiteTimeline("North", library::SeriesKind::Store));
  const CDTDoc& doc = Frame().Doc();
  ASSERT_NE(doc.rmsExternal, nullptr);
  EXPECT_TRUE(doc.rmsCh1.empty());
  EXPECT_EQ(doc.rmsCount, whole.rmsCount);
  EXPECT_EQ(doc.rmsStartTime, whole.rmsStartTime);
  const SeriesSource read(doc, GraphMode::StoreRms);
  for (std::int64_t p = 0; p < whole.rmsCount; ++p) {
    const float expected = whole.rmsCh1[static_cast<std::size_t>(p)];
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(read.Value(0, p))) << p;
    } else {
      EXPECT_EQ(read.Value(0, p), expected) << p;
    }
  }
  EXPECT_EQ(doc.rmsExternal->Failure(), "");
  EXPECT_EQ(doc.rmsMaxTextCh1, whole.rmsMaxTextCh1);
  EXPECT_EQ(doc.rmsMinTextCh1, whole.rmsMinTextCh1);
  EXPECT_EQ(doc.rmsMaxTextCh2, whole.rmsMaxTextCh2);
  EXPECT_EQ(doc.rmsMinTextCh2, whole.rmsMinTextCh2);
  EXPECT_EQ(Frame().View()->Info().modeText, "SITE North");
  EXPECT_NE(Status().find("Drawn from the library"), std::string::npos) << Status();
  EXPECT_FALSE(Frame().CommandEnabled(cmd::kStatistics));
  EXPECT_TRUE(Frame().CommandEnabled(cmd::kDataList));
  EXPECT_FALSE(Frame().View()->grab().isNull());

  // Points that cannot be read are left out of the graph, and the status
  // line says why.
  Frame().Doc().rmsExternal = std::make_shared<UnreadableSeries>(doc.rmsExternal);
  Frame().View()->ShowSpan(0, 5);
  Frame().View()->grab();
  EXPECT_EQ(Status(),
            "Some points could not be read from the library and are not drawn: "
            "the server closed the connection");

  // New data from the logger replace it, and the library is let go.
  ShowDownload(kFirst);
  EXPECT_EQ(Frame().Doc().rmsExternal, nullptr);
  EXPECT_TRUE(Frame().CommandEnabled(cmd::kStatistics));
}

TEST(AddToLibraryDialog, OffersTheSitesAndTakesOnlyAValidName) {
  App();
  LibrarySiteOffer offer;
  offer.library = "/home/me/.local/share/acvlogger/library.sqlite";
  offer.sites = {"North", "South"};
  offer.site = "South";
  CAddToLibraryDlg dialog(offer, nullptr);
  auto* site = dialog.findChild<QComboBox*>("siteBox");
  auto* add = dialog.findChild<QPushButton*>("addButton");
  auto* every = dialog.findChild<QCheckBox*>("everyDownload");
  ASSERT_TRUE(site && add && every);
  EXPECT_EQ(site->count(), 2);
  EXPECT_EQ(site->currentText(), "South");
  EXPECT_TRUE(add->isEnabled());
  site->setEditText("   ");
  EXPECT_FALSE(add->isEnabled());
  EXPECT_FALSE(dialog.findChild<QLabel*>("siteProblem")->text().isEmpty());
  site->setEditText(" East ");
  every->setChecked(true);
  EXPECT_TRUE(add->isEnabled());
  EXPECT_EQ(dialog.Choice().site, "East");
  EXPECT_TRUE(dialog.Choice().addEveryDownload);
}

}  // namespace
}  // namespace acv::test
