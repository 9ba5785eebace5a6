// The Library window on a SQLite library in the test's folder: adds (the
// data on show and files), the listing, a removal asked first, copying rows,
// opening a measurement as data, the Site dialog, and a library that cannot
// be opened.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <cstdlib>

#include "data/DataFile.h"
#include "data/FileIO.h"
#include "frame/Commands.h"
#include "frame/SummaryPages.h"
#include "frame_fixture.h"
#include "library/LibraryConnection.h"
#include "library/LibraryStore.h"
#include "ui/dialogs/CSiteDlg.h"
#include "ui/panels/CCompareDlg.h"
#include "ui/panels/CLibraryDlg.h"

namespace acv::test {
namespace {

constexpr TimeStamp kFirst = 1767261600;  // 2026-01-01 10:00:00 UTC

class LibraryWindowTest : public FrameTest {
 protected:
  void SetUp() override {
    unsetenv("ACVLOGGER_DB");
    Frame().Settings().library.url = ui.Path("library.sqlite");
  }

  CDTDoc Download(TimeStamp start, int points) {
    CDTDoc data = StoreData(points, true);
    data.rmsStartTime = start;
    data.trTimes = {start + 5};
    return data;
  }

  void ShowDownload(TimeStamp start, int points) {
    CDTDoc data = Download(start, points);
    Frame().Doc().TakeStoreFamilyFrom(data);
    Frame().Logger().DownloadFinished();
  }

  CLibraryDlg& Window() {
    Frame().OnCommand(cmd::kLibrary);
    CLibraryDlg* w = Frame().Library().Window();
    EXPECT_NE(w, nullptr);
    return *w;
  }

  QString Cell(QTableWidget* table, int row, int column) {
    return table->item(row, column) != nullptr ? table->item(row, column)->text() : QString();
  }
};

TEST_F(LibraryWindowTest, AddsListsCopiesAndRemovesAskingFirst) {
  ShowDownload(kFirst, 30);
  CLibraryDlg& w = Window();
  EXPECT_EQ(w.Sites()->rowCount(), 0);
  EXPECT_TRUE(w.findChild<QLabel*>("libraryLocation")->text().contains("library.sqlite"));

  // No site yet: the data on show go to the one named in the Add dialog.
  ui.prompter.siteChoice = LibrarySiteOffer{"", {}, "North", false};
  Frame().Library().AddDataOnShow();
  ASSERT_EQ(w.Sites()->rowCount(), 1);
  EXPECT_EQ(w.ChosenSite(), "North");
  ASSERT_EQ(w.Measurements()->rowCount(), 1);

  // A data file that overlaps the download by 15 points, and one that is
  // none: each file says what became of it, the good one is added.
  CDTDoc second = Download(kFirst + 15, 30);
  second.formatTag = kTagStore;
  const std::string good = ui.Path("week2.stdata");
  ASSERT_EQ(SaveDataFile(second, good), "");
  ui.prompter.openName = QString::fromStdString(good);
  Frame().Library().AddFiles();
  ASSERT_EQ(ui.prompter.messages.size(), 1);
  EXPECT_EQ(ui.prompter.messages[0].toStdString(),
            "week2.stdata: added 15 points (15 duplicates) to North as measurement 2\n");
  ASSERT_EQ(w.Measurements()->rowCount(), 2);
  EXPECT_EQ(Cell(w.Sites(), 0, 4), "45");  // points, duplicates once
  const std::string bad = ui.Path("notes.stdata");
  ASSERT_EQ(WriteFileWith(bad, [](std::ostream& out) { out << "no data"; }), "");
  ui.prompter.openName = QString::fromStdString(bad);
  Frame().Library().AddFiles();
  ASSERT_EQ(ui.prompter.messages.size(), 2);
  EXPECT_TRUE(ui.prompter.messages[1].startsWith("notes.stdata: not added: "));
  EXPECT_EQ(w.Measurements()->rowCount(), 2);

  // Copy: the column titles, then the selected row, tab-separated.
  w.SelectMeasurement(2);
  const QStringList lines = w.SelectionText().split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith("id\tsite\tkind\tstart\tend\tpoints\tduplicates"))
      << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith("2\tNorth\tstore\t")) << lines[1].toStdString();
  EXPECT_TRUE(lines[1].contains("\t30\t15\t")) << lines[1].toStdString();
  // The hash shows short in the window and goes into the copy whole.
  const int hash = w.Measurements()->columnCount() - 1;
  EXPECT_EQ(w.Measurements()->item(w.Measurements()->currentRow(), hash)->text().size(), 13);
  EXPECT_EQ(lines[1].section('\t', -1).size(), 64) << lines[1].toStdString();

  // Remove asks; No keeps the measurement, Yes removes it and the list follows.
  ui.prompter.answers = {false};
  Frame().Library().RemoveChosen();
  ASSERT_EQ(ui.prompter.questions.size(), 1);
  EXPECT_TRUE(ui.prompter.questions[0].startsWith("Remove measurement 2 (week2.stdata, "));
  EXPECT_EQ(w.Measurements()->rowCount(), 2);
  ui.prompter.answers = {true};
  Frame().Library().RemoveChosen();
  EXPECT_EQ(w.Measurements()->rowCount(), 1);
  EXPECT_EQ(Cell(w.Sites(), 0, 4), "30");
  EXPECT_EQ(ui.prompter.messages.size(), 2) << ui.prompter.messages.last().toStdString();
}

TEST_F(LibraryWindowTest, OpensAMeasurementAsDataInTheSitesScaling) {
  ShowDownload(kFirst, 30);
  const StoreFamily shown = Frame().Doc().Store();
  CLibraryDlg& w = Window();
  ui.prompter.siteChoice = LibrarySiteOffer{"", {}, "North", false};
  Frame().Library().AddDataOnShow();
  // The next download repeats the first's last 15 points; opened, it still
  // has all of its 30.
  ShowDownload(kFirst + 15, 30);
  Frame().Library().AddDataOnShow();
  ASSERT_EQ(w.Measurements()->rowCount(), 2);

  // The site's CH1 is behind a 20:1 transformer.
  Frame().Library().EditSite();
  auto* dialog = w.findChild<CSiteDlg*>();
  ASSERT_NE(dialog, nullptr);
  dialog->findChild<QLineEdit*>("siteRatio1")->setText("20");
  dialog->findChild<QLineEdit*>("siteNominal")->setText("4600");
  dialog->accept();

  // The download on show is unsaved: Open asks first, and No drops it.
  w.SelectMeasurement(2);
  ui.prompter.answers = {false};
  Frame().Library().OpenChosen();
  EXPECT_EQ(ui.prompter.questions.size(), 1);
  ASSERT_TRUE(ui.prompter.messages.isEmpty()) << ui.prompter.messages.join("|").toStdString();
  const CDTDoc& doc = Frame().Doc();
  EXPECT_EQ(doc.rmsCount, 30);
  EXPECT_EQ(doc.rmsStartTime, kFirst + 15);
  EXPECT_EQ(doc.rmsCh1, std::vector<float>(shown.rmsCh1.begin(), shown.rmsCh1.end()));
  EXPECT_EQ(doc.trCount, 1);
  EXPECT_EQ(doc.scaling[0].ratio, 20.0);

  // The first measurement, with the data now shown from the library: no question.
  w.SelectMeasurement(1);
  Frame().Library().OpenChosen();
  EXPECT_EQ(ui.prompter.questions.size(), 1);
  EXPECT_EQ(Frame().Doc().rmsStartTime, kFirst);
  // The site's units are not the user's: the settings keep theirs, and the
  // next data are shown in them.
  EXPECT_EQ(Frame().Settings().channelScaling, ChannelScaling{});
  ShowDownload(kFirst + 60, 30);
  EXPECT_EQ(Frame().Doc().scaling, ChannelScaling{});
}

TEST_F(LibraryWindowTest, ALibraryThatCannotBeOpenedIsOneMessageAndTheWindowStays) {
  Frame().Settings().library.url = "postgresql://survey:hunter2@127.0.0.1:1/acv";
  CLibraryDlg& w = Window();
  ASSERT_EQ(ui.prompter.messages.size(), 1);
  EXPECT_TRUE(ui.prompter.messages[0].contains("cannot open the library at "));
  EXPECT_FALSE(ui.prompter.messages[0].contains("hunter2"));
  EXPECT_TRUE(w.isVisible());
  Frame().Settings().library.url = ui.Path("library.sqlite");
  Frame().Library().Reload();
  EXPECT_EQ(ui.prompter.messages.size(), 1);
  EXPECT_TRUE(w.findChild<QLabel*>("libraryLocation")->text().startsWith("Library: "));
}

}  // namespace
}  // namespace acv::test

namespace acv::test {
namespace {

// Compare: two measurements of the site side by side with B - A, and a
// typed span that is none said as such.
TEST_F(LibraryWindowTest, ComparesTwoMeasurementsOfTheSite) {
  ShowDownload(kFirst, 30);
  CLibraryDlg& w = Window();
  ui.prompter.siteChoice = LibrarySiteOffer{"", {}, "North", false};
  Frame().Library().AddDataOnShow();
  CDTDoc later = Download(kFirst + 30, 30);
  for (float& v : later.rmsCh1) v += 2.0f;
  Frame().Doc().TakeStoreFamilyFrom(later);
  Frame().Logger().DownloadFinished();
  Frame().Library().AddDataOnShow();
  ASSERT_EQ(w.Measurements()->rowCount(), 2);

  Frame().Library().OpenCompare();
  CCompareDlg* compare = Frame().Library().CompareWindow();
  ASSERT_NE(compare, nullptr);
  EXPECT_FALSE(compare->findChild<QPushButton*>("comparePdf")->isEnabled())
      << "nothing to put on a page before Compare ran";
  compare->ChooseText(0, "2026-01-01T10:00:00..2026-01-01T10:00:29");
  compare->ChooseText(1, "2026-01-01T10:00:30..2026-01-01T10:00:59");
  Frame().Library().RunCompare();
  ASSERT_TRUE(ui.prompter.messages.isEmpty()) << ui.prompter.messages.join("|").toStdString();
  const QString figures = compare->Text();
  EXPECT_TRUE(figures.contains("B - A")) << figures.toStdString();
  // Every CH1 value 2 V higher after: the mean's difference says so.
  const QStringList lines = figures.split('\n');
  const auto mean = std::find_if(lines.begin(), lines.end(),
                                 [](const QString& l) { return l.startsWith("CH1 V mean"); });
  ASSERT_NE(mean, lines.end()) << figures.toStdString();
  EXPECT_TRUE(mean->trimmed().endsWith("+2.00")) << mean->toStdString();
  // The overlay: both spans from their own start, B's values the later ones.
  const CompareOverlay& overlay = compare->Overlay();
  for (const OverlaySpan& span : overlay.spans) {
    ASSERT_EQ(span.runs.size(), 1u);
    EXPECT_EQ(span.runs[0].offset, 0);
    EXPECT_EQ(span.runs[0].values[0].size(), 30u);
  }
  EXPECT_FLOAT_EQ(overlay.spans[1].runs[0].values[0][0], overlay.spans[0].runs[0].values[0][0] + 2);
  // Figures and overlay on a page, as a PDF file.
  ui.prompter.saveName = QString::fromStdString(ui.Path("compare.pdf"));
  compare->findChild<QPushButton*>("comparePdf")->click();
  ASSERT_TRUE(ui.prompter.messages.isEmpty()) << ui.prompter.messages.join("|").toStdString();
  std::vector<std::uint8_t> pdf;
  ASSERT_EQ(ReadWholeFile(ui.Path("compare.pdf"), pdf, 1 << 24), "");
  EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 4), "%PDF");

  compare->ChooseText(1, "after the bank went in");
  Frame().Library().RunCompare();
  ASSERT_EQ(ui.prompter.messages.size(), 1);
  EXPECT_TRUE(ui.prompter.messages[0].startsWith("Span B: "))
      << ui.prompter.messages[0].toStdString();

  // The Compliance button's verdict: the site's CH1 over both downloads.
  SummaryContent content;
  std::string problem;
  ASSERT_TRUE(Frame().Library().SiteCompliance("North", &content, &problem)) << problem;
  ASSERT_EQ(content.compliance.size(), 1u);
  EXPECT_EQ(content.compliance[0].channel, 0);
  EXPECT_FALSE(content.compliance[0].weeks.empty());
  EXPECT_FALSE(Frame().Library().SiteCompliance("South", &content, &problem));
  EXPECT_NE(problem.find("South"), std::string::npos) << problem;
}

}  // namespace
}  // namespace acv::test
