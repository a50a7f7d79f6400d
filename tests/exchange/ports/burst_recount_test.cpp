#include "app/main_window.h"
#include "core/geo/data_window.h"
#include "core/grid/log_statistics.h"
#include "core/logbook/score_keeper.h"
#include "core/qso/new_qso_row.h"
#include "platform/ini_file.h"
#include "platform/string_grid.h"
#include "platform/worker.h"
#include "support/log_book_fixture.h"
#include "support/ports_fixture.h"
#include "support/qt_printers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>

namespace {

class BurstRecountTest : public LogBookTest
{
protected:
    void SetUp() override
    {
        LogBookTest::SetUp();
        NewLog log = scoredContest();
        log.multiEa = "1";
        log.distritos = true;
        log.distritosEa = true;
        openWithQsos(log, {{"00001", "EA1AAA", "10:00", "2024/03/05", "20M", "SSB", "59", "59 LE", "EA"},
                           {"00002", "DL1ABC", "10:01", "2024/03/05", "20M", "SSB", "59", "59", "DL"},
                           {"00007", "W1AW", "10:02", "2024/03/05", "40M", "CW", "599", "599", "K"}});
        // Records carry no exchange: a log book without one takes them all.
        Form1->intercambio.clear();
    }
    void TearDown() override
    {
        Form1->hide();
        LogBookTest::TearDown();
    }
};

QByteArray record(const QString &call, const QString &band, const QString &time, const QByteArray &freq = {})
{
    const QByteArray c = call.toLatin1(), b = band.toLatin1();
    return "<call:" + QByteArray::number(c.size()) + ">" + c + " <band:" + QByteArray::number(b.size()) + ">" + b
           + " <mode:3>FT8 <rst_sent:3>-10 <rst_rcvd:3>-12 <qso_date:8>20240305 <time_on:6>" + time.toLatin1()
           + (freq.isEmpty() ? QByteArray() : " <freq:" + QByteArray::number(freq.size()) + ">" + freq) + " <EOR>";
}

scoring::ScoreSheet sheetOf(const TStringGrid &grid)
{
    scoring::ScoreSheet s;
    for (int c = 0; c < scoring::ScoreSheet::kCols; ++c)
        for (int r = 0; r < scoring::ScoreSheet::kRows; ++r)
            s.setCell(c, r, grid.Cells(c, r));
    return s;
}

// A burst of UDP records, queued faster than they are added, gives what adding
// them one by one with every figure counted over the whole log gives: the
// serials, the statistics panel, the score after each add (the parameters file
// keeps the one before the last rescoring) and the saved grid file.
TEST_F(BurstRecountTest, ABurstGivesWhatAFullRecountAfterEachAddGives)
{
    ASSERT_TRUE(Form1->Panel11->isVisible());
    GridModel &grid = *Form1->StringGrid1->Model();
    GridModel whole(grid.ColCount(), grid.RowCount());
    for (int r = 0; r < grid.RowCount(); ++r)
        whole.SetRowCells(r, grid.Rows(r));
    scoring::ScoreSheet sheet = sheetOf(*Form1->StringGrid2);
    const int before = grid.RowCount();

    const QStringList calls{"EA1BBB", "DL1ABC", "EA1BBB", "W1XYZ", "VE3AA", "EC1CCC", "DL1ABC", "JA0YY",
                            "EA4DDD", "W2AB",   "EA1BBB", "F5ABC", "VE3BB", "EA6AB",  "DL2XX"};
    const QStringList bands{"20m", "20m", "20m", "40m", "15m", "40m", "40m", "20m",
                            "15m", "20m", "40m", "10m", "15m", "20m", "80m"};
    for (int i = 0; i < calls.size(); ++i)
        Form1->IdUDPServer1UDPRead(record(calls[i], bands[i], QString("1015%1").arg(i, 2, 10, QChar('0'))));
    ASSERT_TRUE(waitUntil([&] { return grid.RowCount() == before + calls.size(); }, 20000));
    Worker::waitForAll();

    const auto entity = [](const QString &call) -> std::optional<QString> {
        const DatosPrefijoResult r = Form2->prefijos().DatosPrefijo(call);
        return r.error.isEmpty() ? std::optional<QString>(r.datos.dxcc) : std::nullopt;
    };
    const scoring::Params params{Form1->puntosea, Form1->puntosdx,  Form1->multidx,    Form1->multimatricula,
                                 Form1->multiea,  Form1->distritos, Form1->distritosea};
    scoring::ScoreSheet beforeLast;
    for (int i = 0; i < calls.size(); ++i) {
        const int t = whole.RowCount() - 1;
        QStringList row = grid.Rows(t);
        EXPECT_EQ(row[1], calls[i]);
        EXPECT_EQ(row[0], textoSerial(serialMasAlto(whole) + 1)) << i;
        whole.SetRowCells(t, row);
        whole.SetRowCount(t + 2);
        whole.SetCells(0, t + 1, ">>");
        beforeLast = sheet;
        sheet = scoring::rescore(sheet, scoring::scoringRows(whole), entity, params);
    }
    for (int c = 0; c < scoring::ScoreSheet::kCols; ++c)
        for (int r = 0; r < scoring::ScoreSheet::kRows; ++r)
            EXPECT_EQ(Form1->StringGrid2->Cells(c, r), sheet.cell(c, r)) << c << "," << r;
    EXPECT_EQ(Form1->Label67->text(), sheet.label());

    const TEstadisticasLog e = EstadisticasLog(whole);
    EXPECT_EQ(Form1->Label37->text(), QString::number(e.qsos));
    EXPECT_EQ(Form1->Label34->text(), QString::number(e.dxcc));
    EXPECT_EQ(Form1->Label42->text(), QString::number(e.continentes));
    EXPECT_EQ(Form1->Label44->text(), QString::number(e.zonascq));
    EXPECT_EQ(Form1->Label46->text(), QString::number(e.zonasitu));

    const QStringList zqe = fileLines("logs/CONCURSO.zqe");
    ASSERT_GE(zqe.size(), 51);
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(zqe[25 + c], beforeLast.cell(c, 0)) << c;
    for (int c = 1; c <= 8; ++c) {
        EXPECT_EQ(zqe[33 + c], beforeLast.cell(c, 1)) << c;
        EXPECT_EQ(zqe[42 + c], beforeLast.cell(c, 2)) << c;
    }

    TStringGrid recounted(nullptr, whole.ColCount(), whole.RowCount());
    for (int r = 0; r < whole.RowCount(); ++r)
        recounted.Model()->SetRowCells(r, whole.Rows(r));
    for (int c = 0; c < whole.ColCount(); ++c)
        recounted.SetColWidths(c, Form1->StringGrid1->ColWidths(c));
    ASSERT_TRUE(Form1->SaveStringGrid(&recounted, homePath("recounted.grd")));
    QFile saved(homePath("logs/CONCURSO.grd")), expected(homePath("recounted.grd"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), expected.readAll());
}

// Each record sets the frequency box, whose text the next start takes back:
// config.ini is not rewritten for every record, and holds the last one's.
TEST_F(BurstRecountTest, ABurstRewritesTheFrequencySettingAtMostOnceASecond)
{
    GridModel &grid = *Form1->StringGrid1->Model();
    const int before = grid.RowCount();
    constexpr int kRecords = 60;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kRecords; ++i)
        Form1->IdUDPServer1UDPRead(record("EA1B" + QString::number(i), "20m", "101500",
                                          "14.0" + QByteArray::number(10 + i)));
    const QString last = "14.0" + QString::number(10 + kRecords - 1);
    QStringList seen;
    const auto watch = [&] {
        const QString v = IniFile(homePath("config.ini")).value("LastFreq");
        if (seen.isEmpty() || seen.last() != v)
            seen << v;
        return v == last;
    };
    ASSERT_TRUE(waitUntil([&] { return watch() && grid.RowCount() == before + kRecords; }, 20000));
    EXPECT_EQ(Form1->leekey(QString(), "LastFreq"), last);
    EXPECT_LE(seen.size(), clock.elapsed() / 1000 + 3) << seen.join(' ').toStdString();
}

} // namespace
