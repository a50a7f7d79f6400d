#include "app/main_window.h"
#include "core/grid/grid_save_turn.h"
#include "exchange/ports/received_texts.h"
#include "platform/string_grid.h"
#include "platform/text_file.h"
#include "platform/worker.h"
#include "support/log_book_fixture.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

QString udpRecord(const QString &call)
{
    return "<call:" + QString::number(call.size()) + ">" + call
           + " <band:3>20M <mode:3>FT8 <rst_sent:3>-10 <rst_rcvd:3>-12 <qso_date:8>20240305 <time_on:6>101500 <EOR>";
}

class LogGridOpeningTest : public LogBookTest
{
};

// The log book is read while the window goes on with its events; a record
// that arrives meanwhile must neither reach the log about to be replaced nor
// be lost when the one read takes its place, even when both are the same file.
TEST_F(LogGridOpeningTest, ARecordArrivingWhileTheFileIsReadGoesIntoTheLogBookOpened)
{
    createLog(NewLog{});
    writeGrid("logs/PRUEBA.grd", {{"00001", "EA1AAA", "10:00", "2024/03/05", "20M", "SSB", "59", "59"},
                                  {"00002", "DL1ABC", "10:01", "2024/03/05", "40M", "CW", "599", "599"}});
    Form1->AbreLog("PRUEBA");
    ASSERT_EQ(Form1->StringGrid1->RowCount(), 4);

    // A save of the file under way holds the reading until the record has arrived.
    auto save = std::make_unique<GridSaveTurn>(rutagrd);
    bool arrived = false;
    int rowsMeanwhile = -1;
    QTimer::singleShot(0, [&] {
        arrived = true;
        rowsMeanwhile = Form1->StringGrid1->RowCount();
        ReceivedTexts::add(ReceivedTexts::Kind::Record, udpRecord("EA5ZZ"));
        save.reset();
    });
    Form1->AbreLog("PRUEBA");
    ASSERT_TRUE(arrived);
    // Meanwhile the open log book stayed whole: no half-read rows.
    EXPECT_EQ(rowsMeanwhile, 4);
    EXPECT_EQ(Form1->Label49->text(), "PRUEBA");

    ASSERT_TRUE(QTest::qWaitFor([] { return Form1->StringGrid1->RowCount() == 5; }, 10000));
    EXPECT_EQ(Form1->StringGrid1->Cells(1, 3), "EA5ZZ");
    EXPECT_EQ(Form1->StringGrid1->Cells(1, 1), "EA1AAA");
    Worker::waitForAll();
    EXPECT_TRUE(readLines(homePath("logs/PRUEBA.grd")).contains("EA5ZZ"));
}

} // namespace
