// Master and slaves as separate program processes on 127.0.0.1.
#include "exchange/lan/lan_account.h"
#include "platform/text_file.h"
#include "support/ports_fixture.h"
#include "support/qstring_print.h"
#include "support/station_process.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each station is a separate program process with its own temporary folder, driven by text
// commands through ask. Replies begin with "ok" or "fail", followed by state words or values.
class LanStationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every station in one test shares these two ports, passed to each StationProcess.
        lanPort = freePort();
        ftpPort = freePort();
    }
    // A station in a fresh program folder whose settings hold these lines.
    StationProcess &station(QStringList settings = {})
    {
        // homes is declared before stations, so stations is destroyed first and each process ends
        // before its folder is removed.
        homes.push_back(std::make_unique<QTemporaryDir>());
        const QString home = homes.back()->path();
        // Every server a test starts listens on loopback only.
        settings.prepend("LANDireccion=127.0.0.1");
        // Prepended after the address line, so the section header ends up first in config.ini.
        settings.prepend("[section 1]");
        EXPECT_TRUE(writeLines(home + "/config.ini", settings));
        stations.push_back(std::make_unique<StationProcess>(home, lanPort, ftpPort));
        QString error;
        EXPECT_TRUE(stations.back()->start(&error)) << error.toStdString();
        return *stations.back();
    }
    // A master with the log book PRUEBA holding one QSO, and that many slaves joined to it.
    void masterWithSlaves(int count)
    {
        master = &station();
        ASSERT_EQ(master->ask("create PRUEBA"), "ok");
        ASSERT_EQ(master->ask("add EA1AAA"), "ok 1");
        ASSERT_TRUE(master->ask("master").startsWith("ok master sync unlocked MASTER ON ("));
        // Only two slave slots exist, so count is 1 or 2.
        StationProcess **slaves[] = {&slave1, &slave2};
        for (int i = 0; i < count; ++i) {
            *slaves[i] = &station();
            // The lower-case name must still join the master's PRUEBA. The reply reports mode,
            // sync and lock state, then the status text.
            ASSERT_EQ((*slaves[i])->ask("slave 127.0.0.1 prueba"), "ok slave sync locked Conectado al MASTER");
        }
        const QString joined = "Esclavo conectado: 127.0.0.1 (total: " + QString::number(count) + ")";
        ASSERT_EQ(master->ask("waitpanel 5 5000 " + joined), "ok " + joined);
    }
    void threeStations() { masterWithSlaves(2); }
    // The QSOs of a station once it holds count of them and nothing more arrives.
    static QStringList settled(StationProcess &s, int count)
    {
        // waitrows blocks on the station for up to 10000 ms. The 300 ms pause then lets a late
        // duplicate arrive before the rows are counted.
        const QString reached = s.ask("waitrows " + QString::number(count) + " 10000");
        EXPECT_EQ(reached, "ok " + QString::number(count)) << s.home().toStdString();
        QThread::msleep(300);
        // Drops the "ok " prefix; the rows come back separated by spaces.
        QStringList rows = s.ask("rows").mid(3).split(u' ', Qt::SkipEmptyParts);
        EXPECT_EQ(rows.size(), count) << "nothing came twice";
        return rows;
    }
    // The same QSOs, each once, on every station.
    void expectEverywhere(int count)
    {
        const QStringList onMaster = settled(*master, count);
        EXPECT_EQ(QSet<QString>(onMaster.begin(), onMaster.end()).size(), count) << onMaster.join(u' ').toStdString();
        // Dereferences both slaves, so this needs masterWithSlaves(2).
        for (StationProcess *s : {slave1, slave2})
            EXPECT_EQ(settled(*s, count), onMaster);
    }
    static QStringList calls(const QStringList &rows)
    {
        QStringList out;
        for (const QString &r : rows)
            out << r.section(u'|', 0, 0);
        return out;
    }

    quint16 lanPort = 0, ftpPort = 0;
    std::vector<std::unique_ptr<QTemporaryDir>> homes;
    std::vector<std::unique_ptr<StationProcess>> stations;
    StationProcess *master = nullptr, *slave1 = nullptr, *slave2 = nullptr;
};

TEST_F(LanStationsTest, EveryChangeAtAnyStationReachesEveryOtherOnce)
{
    threeStations();
    EXPECT_EQ(calls(settled(*slave1, 1)), QStringList{"EA1AAA"}) << "the downloaded log book is open";

    // add answers with the station's new QSO count, here 2.
    ASSERT_EQ(slave1->ask("add EA2BBB"), "ok 2");
    expectEverywhere(2);
    ASSERT_EQ(master->ask("add EA3CCC"), "ok 3");
    expectEverywhere(3);
    ASSERT_EQ(slave2->ask("add EA4DDD"), "ok 4");
    expectEverywhere(4);
    EXPECT_EQ(calls(settled(*slave1, 4)), (QStringList{"EA1AAA", "EA2BBB", "EA3CCC", "EA4DDD"}));

    // edit answers with the new call; delete, further down, answers with the QSOs left.
    ASSERT_EQ(slave1->ask("edit 2 EA2XYZ"), "ok EA2XYZ");
    ASSERT_EQ(slave2->ask("edit 3 EA3XYZ"), "ok EA3XYZ");
    QThread::msleep(300);
    expectEverywhere(4);
    EXPECT_EQ(calls(settled(*master, 4)), (QStringList{"EA1AAA", "EA2XYZ", "EA3XYZ", "EA4DDD"}));

    ASSERT_EQ(slave1->ask("delete 1"), "ok 3");
    expectEverywhere(3);
    ASSERT_EQ(master->ask("delete 3"), "ok 2");
    expectEverywhere(2);
    EXPECT_EQ(calls(settled(*slave2, 2)), (QStringList{"EA2XYZ", "EA3XYZ"}));

    // The award is given in lower case, and the other stations record it upper-cased in
    // diplomas.kjz.
    ASSERT_EQ(slave1->ask("award iota"), "ok");
    for (StationProcess *s : {master, slave2}) {
        const QString awards = s->home() + "/diplomas.kjz";
        EXPECT_TRUE(waitUntil([&] { return readLines(awards).contains("IOTA"); })) << s->home().toStdString();
    }
}

TEST_F(LanStationsTest, QsosAddedAtOnceOnEveryStationLandOnceEverywhere)
{
    threeStations();
    const QStringList prefixes{"EA1M", "EA2S", "EA3S"};
    StationProcess *all[] = {master, slave1, slave2};
    for (int i = 0; i < 3; ++i)
        all[i]->send("addmany " + prefixes[i] + " 40");
    for (StationProcess *s : all)
        EXPECT_TRUE(s->reply().startsWith("ok "));
    // The one QSO from the master's setup, plus 40 from each station: 121.
    const int total = 1 + 3 * 40;
    QStringList first;
    for (StationProcess *s : all) {
        QStringList got = calls(settled(*s, total));
        // Sorted before comparing, since arrival order differs between stations.
        got.sort();
        EXPECT_EQ(QSet<QString>(got.begin(), got.end()).size(), total) << s->home().toStdString();
        if (first.isEmpty())
            first = got;
        EXPECT_EQ(got, first) << s->home().toStdString();
    }
}

TEST_F(LanStationsTest, AStationThatGoesIsReportedAndTheOthersGoOn)
{
    threeStations();
    slave1->kill();
    // The master reports the loss and remains master with sync on.
    EXPECT_EQ(master->ask("waitpanel 5 10000 Esclavo desconectado: 127.0.0.1 (total: 1)"),
              "ok Esclavo desconectado: 127.0.0.1 (total: 1)");
    EXPECT_TRUE(master->ask("state").startsWith("ok master sync"));
    ASSERT_EQ(master->ask("add EA3CCC"), "ok 2");
    EXPECT_EQ(calls(settled(*slave2, 2)), (QStringList{"EA1AAA", "EA3CCC"}));

    master->kill();
    EXPECT_EQ(slave2->ask("waitpanel 5 10000 Desconectado del MASTER"), "ok Desconectado del MASTER");
    // Once its master dies, the slave is off, unsynchronised and unlocked.
    EXPECT_EQ(slave2->ask("state"), "ok off nosync unlocked Desconectado del MASTER");
}

TEST_F(LanStationsTest, AStationKilledInsideTheImportsSaveStartsWithoutItsTemporaryFile)
{
    StationProcess &s = station();
    ASSERT_EQ(s.ask("create PRUEBA"), "ok");
    const QString logs = s.home() + "/logs";
    const QStringList pair = QDir(logs).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(pair, (QStringList{"PRUEBA.grd", "PRUEBA.zqe"}));
    const QStringList empty = readLines(logs + "/PRUEBA.grd");
    // Enough QSOs that the log book outgrows the limit: the save ends half way.
    QByteArray adif("<EOH>\r\n");
    for (int i = 0; i < 20000; ++i)
        adif += "<CALL:7>EA" + QByteArray::number(10000 + i) + " <QSO_DATE:8>20240316 <TIME_ON:4>1100 <BAND:3>20M "
                "<MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 <EOR>\r\n";
    QFile file(s.home() + "/grande.adi");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(adif);
    file.close();
    // With a 1000000-byte limit, the 20000-QSO log book can't be saved whole.
    ASSERT_EQ(s.ask("filelimit 1000000"), "ok");
    // An empty reply means the station gave no answer to the import.
    EXPECT_EQ(s.ask("import " + file.fileName(), 120000), QString()) << "the import saved whole";
    QStringList left = QDir(logs).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : pair)
        left.removeOne(name);
    ASSERT_EQ(left.size(), 1) << left.join(' ').toStdString();
    // Exactly one temporary file, named after the grid with six letters or digits and ".kjztmp",
    // is left beside the pair.
    EXPECT_TRUE(QRegularExpression("^PRUEBA\\.grd\\.[A-Za-z0-9]{6}\\.kjztmp$").match(left[0]).hasMatch())
        << left[0].toStdString();

    // Started again: the log book as it was, nothing beside it.
    StationProcess again(s.home(), lanPort, ftpPort);
    QString error;
    ASSERT_TRUE(again.start(&error)) << error.toStdString();
    // A restart in the same folder removes the temporary file and keeps the grid as it was before
    // the import.
    EXPECT_EQ(QDir(logs).entryList(QDir::Files | QDir::Hidden), pair);
    EXPECT_EQ(readLines(logs + "/PRUEBA.grd"), empty);
    EXPECT_EQ(again.ask("open PRUEBA"), "ok 0");
}

TEST_F(LanStationsTest, TheMasterChangingItsLogBookSendsItsSlavesAwayAndNoQsoCrosses)
{
    const struct
    {
        const char *name;
        QStringList before; // on the master, before it shares RED2
        QString change;
    } cases[] = {
        {"opened from the chooser", {"create OTRO"}, "choose OTRO.zqe"},
        {"created", {}, "create OTRO"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        master = &station();
        for (const QString &command : c.before)
            ASSERT_TRUE(master->ask(command).startsWith("ok")) << command.toStdString();
        ASSERT_EQ(master->ask("create RED2"), "ok");
        ASSERT_EQ(master->ask("add EA1AAA"), "ok 1");
        ASSERT_TRUE(master->ask("master").startsWith("ok "));
        slave1 = &station();
        ASSERT_TRUE(slave1->ask("slave 127.0.0.1 RED2").startsWith("ok "));
        ASSERT_TRUE(master->ask("waitpanel 5 5000 Esclavo conectado: 127.0.0.1 (total: 1)").startsWith("ok "));

        // Opening another log book from the chooser or creating one turns the master off, and its
        // slave receives the change-of-log message.
        EXPECT_TRUE(master->ask(c.change).startsWith("ok"));
        EXPECT_TRUE(master->ask("state").startsWith("ok off nosync"));
        EXPECT_EQ(slave1->ask("waitpanel 5 10000 Desconectado del MASTER"), "ok Desconectado del MASTER");
        EXPECT_TRUE(slave1->ask("state").startsWith("ok off nosync unlocked"));
        EXPECT_TRUE(slave1->ask("messages").contains("Te has desconectado del MASTER porque ha cambiado de log..."));

        // The slave's next QSO stays in its own RED2: nothing reaches the master's OTRO or RED2.
        ASSERT_EQ(slave1->ask("add EA2BBB"), "ok 2");
        QThread::msleep(500);
        // A bare "ok" means the master's open log book OTRO has no rows.
        EXPECT_EQ(master->ask("rows"), "ok") << "OTRO";
        ASSERT_TRUE(master->ask("choose RED2.zqe").startsWith("ok "));
        EXPECT_EQ(calls(settled(*master, 1)), QStringList{"EA1AAA"});
        // Ends this case's processes before the next case starts new ones on the same ports.
        stations.clear();
    }
}

TEST_F(LanStationsTest, EveryStationKeepsTheSameTextAfterAnAddOrAnEditOnEitherSide)
{
    masterWithSlaves(1);
    // What the interpreter reads is upper-cased, accented letters too; a line break stays one.
    const struct
    {
        const char *name;
        StationProcess *who;
        QString command;
        int row;
        QString comment;
    } cases[] = {
        {"added on the slave", slave1, "note qué tal", 2, "QUÉ TAL"},
        {"added on the master", master, "note tnx qso", 3, "TNX QSO"},
        {"edited on the slave", slave1, "comment 1 gud dx|see u at ñandú", 1, "GUD DX\\nSEE U AT ÑANDÚ"},
        {"edited on the master", master, "comment 2 hello again", 2, "HELLO AGAIN"},
    };
    int qsos = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.who->ask(c.command).startsWith("ok")) << c.command.toStdString();
        // The note becomes the comment of the QSO added next; the bare note command is then sent
        // before the case continues.
        if (c.command.startsWith("note")) {
            ASSERT_EQ(c.who->ask("add EA" + QString::number(qsos + 1) + "XX"),
                      "ok " + QString::number(qsos + 1));
            ++qsos;
            // A permanent comment on a station also replaces the comments its peers send.
            ASSERT_EQ(c.who->ask("note"), "ok");
        }
        settled(*master, qsos);
        settled(*slave1, qsos);
        const QString cells = "cells " + QString::number(c.row);
        QString onMaster, onSlave;
        EXPECT_TRUE(waitUntil([&] {
            onMaster = master->ask(cells);
            onSlave = slave1->ask(cells);
            return onMaster.contains(c.comment) && onSlave.contains(c.comment);
        }));
        EXPECT_EQ(onMaster, onSlave);
        // The comment is column 27 of the tab-separated cells that follow "ok ".
        EXPECT_EQ(onMaster.mid(3).split(u'\t').value(27), c.comment) << onMaster.toStdString();
    }
}

TEST_F(LanStationsTest, AChangedLanPasswordMovesIntoTheStoreAndOnlyItLetsASlaveIn)
{
    const QStringList account{"LanPass=clave-nueva"};
    master = &station(account);
    ASSERT_EQ(master->ask("create PRUEBA"), "ok");
    ASSERT_TRUE(master->ask("master").startsWith("ok "));
    slave1 = &station(account);
    EXPECT_TRUE(slave1->ask("slave 127.0.0.1 PRUEBA").startsWith("ok slave sync locked"));
    for (StationProcess *s : {master, slave1})
        EXPECT_FALSE(readLines(s->home() + "/config.ini").join(u'\n').contains(kLanPassKey)) << s->home().toStdString();

    slave2 = &station();
    // Without the changed password the third station can't download, fails to join, and the master
    // still counts one slave.
    EXPECT_TRUE(slave2->ask("slave 127.0.0.1 PRUEBA").startsWith("fail off nosync unlocked"));
    EXPECT_TRUE(slave2->ask("messages").contains("Error descargando log por FTP: "));
    EXPECT_EQ(master->ask("panel 5"), "ok Esclavo conectado: 127.0.0.1 (total: 1)");
}

} // namespace
