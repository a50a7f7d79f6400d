#include "core/geo/data_window.h"

#include "app/startup.h"
#include "core/geo/cb_statistics_window.h"

#include "support/app_fixture.h"
#include "support/qstring_print.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <thread>
#include <vector>

namespace {

const QStringList kPrefijos{
    "Spain:14:37:EU:40.32:3.43:-1.0:EA:EA;",
    "Canary Islands:33:36:AF:28.32:15.85:0.0:EA8:EA8;",
    "France:14:27:EU:46.00:-2.00:-1.0:F:F;",
    "Broken:14:27:EU:4x.1:-2.00:-1.0:BR:XX9;",
};
const QStringList kDivisiones{"30,Spain,EU,IN80", "14,France,EU,JN18"};
const QStringList kServidores{"DXFUN;dxfun.com;8000;", "VE7CC;dxc.ve7cc.net;23;"};

class DataWindowTest : public AppFixture
{
protected:
    DataWindowTest() { createLater = true; }

    void SetUp() override
    {
        AppFixture::SetUp();
        writeConfig({"Callsign=EA1ZZ", "Name=Ana", "Locator=IN73AA", "Latitud=43.021", "Longitud=-5.958"});
        writeTable("dxfile.dat", kPrefijos);
        writeTable("divisiones.csv", kDivisiones);
        writeTable("dxclist.qdx", kServidores);
    }

    void writeTable(const QString &name, const QStringList &lines)
    {
        ASSERT_TRUE(writeLines(homePath(name), lines));
    }
};

TEST_F(DataWindowTest, EachUnreadableFileEmptiesOnlyItsOwnTableAndIsNamedInOneWarning)
{
    enum Damage { Missing, Folder };
    struct Case {
        QString file;
        Damage damage;
        int prefixRows, divisionRows, serverRows;
    };
    // Prefix and division tables keep one empty row, the server list its extra one.
    const Case cases[] = {
        {"dxfile.dat", Missing, 1, 2, 3},
        {"divisiones.csv", Folder, 4, 1, 3},
        {"dxclist.qdx", Missing, 4, 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        writeTable("dxfile.dat", kPrefijos);
        writeTable("divisiones.csv", kDivisiones);
        writeTable("dxclist.qdx", kServidores);
        QFile::remove(homePath(c.file));
        if (c.damage == Folder)
            ASSERT_TRUE(QDir(home.path()).mkdir(c.file));

        startProgram();
        ASSERT_EQ(startupTexts.size(), 1);
        EXPECT_TRUE(startupTexts[0].contains(c.file));
        for (const QString other : {"dxfile.dat", "divisiones.csv", "dxclist.qdx"})
            if (other != c.file)
                EXPECT_FALSE(startupTexts[0].contains(other + ":"));
        EXPECT_EQ(Form2->StringGrid1->RowCount(), c.prefixRows);
        EXPECT_EQ(Form2->StringGrid3->RowCount(), c.divisionRows);
        EXPECT_EQ(Form2->StringGrid2->RowCount(), c.serverRows);
        // The start goes on: every later window is there.
        EXPECT_NE(Form35, nullptr);

        destroyWindows();
        started = false;
        if (c.damage == Folder)
            QDir(home.path()).rmdir(c.file);
    }
}

TEST_F(DataWindowTest, TablesLoadedWholeGiveTheLookupsWithoutAWarning)
{
    startProgram();
    EXPECT_TRUE(startupTexts.isEmpty());
    EXPECT_EQ(Form2->StringGrid2->Cells(0, 1), "VE7CC");
    EXPECT_EQ(Form2->DatosPrefijo("ea8zzz").nombre, "Canary Islands");
    EXPECT_EQ(Form2->DatosPrefijo("EA1ZZ").longi, "-3.43");
    EXPECT_EQ(Form2->DatosPrefijoRaw("EA1ZZ").longi, "3.43");
    const datosindi cb = Form2->DatosDivisionCB("30ZZ999");
    EXPECT_EQ(cb.nombre, "Spain");
    EXPECT_EQ(cb.huso, "1.0");
    EXPECT_EQ(Form2->NumeroDivision("161ZZ001"), 161);
}

TEST_F(DataWindowTest, ShortAndBlankLinesLoadAsRowsAndTheGoodRowsStillAnswer)
{
    writeTable("dxfile.dat", {"Spain:14:37", "", QString::fromUtf8("\x01\x02garbage;;;:"), kPrefijos[2]});
    writeTable("divisiones.csv", {"30", "14,France,EU,JN18"});
    writeTable("dxclist.qdx", {"DXFUN;dxfun.com;8000"});
    startProgram();
    EXPECT_TRUE(startupTexts.isEmpty());
    EXPECT_EQ(Form2->StringGrid1->RowCount(), 4);
    EXPECT_EQ(Form2->DatosPrefijo("F5ZZ").nombre, "France");
    EXPECT_EQ(Form2->DatosPrefijo("EA1ZZ").nombre, QString());
    EXPECT_EQ(Form2->DatosDivisionCB("30AB").nombre, QString());
    EXPECT_EQ(Form2->DatosDivisionCB("14AB").nombre, "France");
    EXPECT_EQ(Form2->StringGrid2->Cells(1, 0), "dxfun.com");
    EXPECT_EQ(Form2->StringGrid2->Cells(2, 0), QString());
}

TEST_F(DataWindowTest, BadPositionCellAndBadOffsetReachTheCallerAsLookupErrors)
{
    startProgram();
    try {
        Form2->DatosPrefijo("XX9AB");
        FAIL() << "no error";
    } catch (const LookupError &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Latitud inválida en Form2.StringGrid1 fila 3: '4x.1'"));
    }
    EXPECT_EQ(Form2->DatosPrefijoRaw("XX9AB").lati, "4x.1");
    EXPECT_THROW(TForm2::HoraLocalDX("abc"), LookupError);
    EXPECT_EQ(TForm2::HoraLocalDX("0").size(), 5);
}

TEST_F(DataWindowTest, LookupsFromWorkerThreadsGiveTheSameAnswers)
{
    startProgram();
    const QStringList calls{"EA1ZZ", "ea8zzz", "F5ZZ", "K1ZZ", "30ZZ999"};
    QStringList expected;
    for (const QString &call : calls)
        expected << Form2->DatosPrefijo(call).locator + Form2->DatosDivisionCB(call).nombre
                        + Form2->DatosPrefijoRaw(call).dxcc;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 4000; ++i) {
                const int k = i % calls.size();
                const QString got = Form2->DatosPrefijo(calls[k]).locator + Form2->DatosDivisionCB(calls[k]).nombre
                                    + Form2->DatosPrefijoRaw(calls[k]).dxcc;
                if (got != expected[k])
                    ++wrong;
            }
        });
    for (int i = 0; i < 4000; ++i)
        EXPECT_EQ(Form2->DatosPrefijo("EA1ZZ").dxcc, "EA");
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
