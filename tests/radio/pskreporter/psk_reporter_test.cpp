#include "support/ipfix_collector.h"
#include "support/qstring_print.h"
#include "radio/pskreporter/psk_reporter.h"
#include "radio/pskreporter/report_blocks.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString local(const QString &call = "XX9ZZZ", const QString &antenna = "Dipolo")
{
    return InfoLocalPSKReporter(call, "IN80", "KJZDesktop", " 1.2.3.4", antenna);
}

QString remote(const QString &call, const QString &freq = "14070000", const QString &grid = "IN52",
               const QString &mode = "PSK")
{
    return InfoRemotaPSKReporter(call, mode, freq, grid);
}

class PskReporterTest : public testing::Test
{
protected:
    PskReporterTest()
    {
        PskReporter::Timing t;
        t.sendIntervalMs = 300;
        PskReporter::instance().setTiming(t);
    }
    ~PskReporterTest() override
    {
        ReporterUninitialize();
        PskReporter::instance().setTiming({});
    }
    void start()
    {
        ASSERT_TRUE(ReporterInitialize("127.0.0.1", QString::number(collector.port())));
    }
    IpfixCollector collector;
};

TEST(PskReportBlocks, RemoteBlockIsTheKeyValueTextEndedByTwoNuls)
{
    const QString block = InfoRemotaPSKReporter("XX1ABC", "PSK", "14070000", "IN52");
    const QString expected = QStringLiteral("call") + QChar(0) + "XX1ABC" + QChar(0) + "mode" + QChar(0) + "PSK" +
                             QChar(0) + "freq" + QChar(0) + "14070000" + QChar(0) + "GRIDSQUARE," + QChar(0) +
                             "IN52" + QChar(0) + QChar(0);
    EXPECT_EQ(block, expected);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(block.utf16()), block.size() * 2).size(), 106);
    const QString empty = InfoLocalPSKReporter("XX9ZZZ", "", "KJZDesktop", "", "");
    EXPECT_EQ(empty, QStringLiteral("station_callsign") + QChar(0) + "XX9ZZZ" + QChar(0) + "my_gridsquare" +
                         QChar(0) + QChar(0) + "programid" + QChar(0) + "KJZDesktop" + QChar(0) +
                         "programversion" + QChar(0) + QChar(0) + "my_antenna" + QChar(0) + QChar(0) + QChar(0));
    const auto pairs = readReportBlock(empty);
    ASSERT_TRUE(pairs);
    EXPECT_EQ(pairs->size(), 5);
    EXPECT_EQ(pairs->at(3).first, "programversion");
    EXPECT_TRUE(pairs->at(3).second.isEmpty());
}

TEST_F(PskReporterTest, ReportsArriveAsIpfixWithThePageTemplates)
{
    start();
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    EXPECT_TRUE(ReporterSeenCallsign(remote("XX1ABC"), local(), 1));
    EXPECT_TRUE(ReporterSeenCallsign(remote("XX2BBB", "7042000", "JN11", "RTTY"), local(), 2));
    ASSERT_TRUE(collector.waitFor(1));
    EXPECT_TRUE(collector.problems.isEmpty()) << collector.problems.join("; ").toStdString();
    const IpfixMessage &m = collector.messages[0];
    EXPECT_EQ(m.version, 10);
    EXPECT_EQ(m.length, m.raw.size());
    EXPECT_EQ(m.sequence, 0u);
    EXPECT_GE(qint64(m.exportTime), before);
    EXPECT_LE(qint64(m.exportTime), QDateTime::currentSecsSinceEpoch());
    EXPECT_EQ(m.setIds.mid(0, 2), (QList<quint16>{3, 2}));

    ASSERT_TRUE(collector.templates.contains(0x9992));
    const IpfixTemplate receiverTemplate = collector.templates.value(0x9992);
    EXPECT_TRUE(receiverTemplate.options);
    QStringList names;
    for (const IpfixField &f : receiverTemplate.fields) {
        names << ipfixFieldName(f);
        EXPECT_EQ(f.enterprise, 30351u);
        EXPECT_EQ(f.length, 0xFFFF);
    }
    EXPECT_EQ(names, (QStringList{"receiverCallsign", "receiverLocator", "decodingSoftware", "antennaInformation"}));
    ASSERT_TRUE(collector.templates.contains(0x9993));
    names.clear();
    for (const IpfixField &f : collector.templates.value(0x9993).fields)
        names << ipfixFieldName(f) + ":" + QString::number(f.length);
    EXPECT_EQ(names, (QStringList{"senderCallsign:65535", "frequency:4", "mode:65535", "senderLocator:65535",
                                  "informationSource:1", "flowStartSeconds:4"}));

    ASSERT_EQ(m.receivers.size(), 1);
    EXPECT_EQ(m.receivers[0].value("receiverCallsign").toString(), "XX9ZZZ");
    EXPECT_EQ(m.receivers[0].value("receiverLocator").toString(), "IN80");
    EXPECT_EQ(m.receivers[0].value("decodingSoftware").toString(), "KJZDesktop 1.2.3.4");
    EXPECT_EQ(m.receivers[0].value("antennaInformation").toString(), "Dipolo");
    ASSERT_EQ(m.senders.size(), 2);
    EXPECT_EQ(m.senders[0].value("senderCallsign").toString(), "XX1ABC");
    EXPECT_EQ(m.senders[0].value("frequency").toULongLong(), 14070000u);
    EXPECT_EQ(m.senders[0].value("mode").toString(), "PSK");
    EXPECT_EQ(m.senders[0].value("senderLocator").toString(), "IN52");
    EXPECT_EQ(m.senders[0].value("informationSource").toULongLong(), 1u);
    EXPECT_GE(qint64(m.senders[0].value("flowStartSeconds").toULongLong()), before);
    EXPECT_EQ(m.senders[1].value("senderCallsign").toString(), "XX2BBB");
    EXPECT_EQ(m.senders[1].value("frequency").toULongLong(), 7042000u);
    EXPECT_EQ(m.senders[1].value("informationSource").toULongLong(), 2u);

    // The next datagram counts the three records sent, from the same domain.
    EXPECT_TRUE(ReporterSeenCallsign(remote("XX3CCC"), local(), 1));
    ASSERT_TRUE(collector.waitFor(2));
    EXPECT_EQ(collector.messages[1].sequence, 3u);
    EXPECT_EQ(collector.messages[1].domain, m.domain);
    EXPECT_TRUE(collector.problems.isEmpty()) << collector.problems.join("; ").toStdString();
}

TEST_F(PskReporterTest, LocatorLeftOutWhenEmptyAndHugeFrequenciesInFiveBytes)
{
    start();
    EXPECT_TRUE(ReporterSeenCallsign(remote("XX1ABC", "10368000000", "IN52"), local(), 1));
    EXPECT_TRUE(ReporterSeenCallsign(remote("XX2BBB", "4294967295", ""), local(), 1));
    EXPECT_TRUE(ReporterSeenCallsign(remote("XX3CCC", "4294967296", ""), local(), 1));
    EXPECT_FALSE(ReporterSeenCallsign(remote("XX4DDD", "2000000000000", ""), local(), 1));
    ASSERT_TRUE(collector.waitFor(1));
    EXPECT_TRUE(collector.problems.isEmpty()) << collector.problems.join("; ").toStdString();
    QMap<QString, IpfixRecord> byCall;
    for (const IpfixRecord &r : collector.messages[0].senders)
        byCall.insert(r.value("senderCallsign").toString(), r);
    ASSERT_EQ(byCall.size(), 3);
    EXPECT_EQ(byCall["XX1ABC"].value("frequency").toULongLong(), 10368000000ull);
    EXPECT_EQ(byCall["XX1ABC"].value("senderLocator").toString(), "IN52");
    EXPECT_EQ(byCall["XX2BBB"].value("frequency").toULongLong(), 4294967295ull);
    EXPECT_FALSE(byCall["XX2BBB"].contains("senderLocator"));
    EXPECT_EQ(byCall["XX3CCC"].value("frequency").toULongLong(), 4294967296ull);
    for (quint16 id : {0x9993, 0x9994, 0x9995, 0x9996})
        EXPECT_TRUE(collector.templates.contains(id)) << id;
}

TEST_F(PskReporterTest, OneDatagramPerIntervalEachStationOnce)
{
    PskReporter::Timing t;
    t.sendIntervalMs = 1500;
    PskReporter::instance().setTiming(t);
    start();
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(ReporterSeenCallsign(remote(QString("XX%1ABC").arg(i)), local(), 1));
    EXPECT_TRUE(ReporterSeenCallsign(remote("XX1ABC", "7042000"), local(), 1));
    QTest::qWait(500);
    EXPECT_TRUE(collector.messages.isEmpty()) << "sent before the interval";
    ASSERT_TRUE(collector.waitFor(1));
    QTest::qWait(200);
    ASSERT_EQ(collector.messages.size(), 1);
    const auto &senders = collector.messages[0].senders;
    EXPECT_EQ(senders.size(), 10);
    int xx1 = 0;
    for (const IpfixRecord &r : senders)
        if (r.value("senderCallsign") == "XX1ABC") {
            ++xx1;
            EXPECT_EQ(r.value("frequency").toULongLong(), 7042000u);
        }
    EXPECT_EQ(xx1, 1);
    // Nothing pending: nothing sent.
    QTest::qWait(1800);
    EXPECT_EQ(collector.messages.size(), 1);
}

TEST_F(PskReporterTest, FullDatagramsLeaveAtOnceAndUninitializeFlushes)
{
    PskReporter::Timing t;
    t.sendIntervalMs = 60 * 60 * 1000;
    PskReporter::instance().setTiming(t);
    start();
    QTest::qWait(100); // the address is known
    for (int i = 0; i < 120; ++i)
        EXPECT_TRUE(ReporterSeenCallsign(remote(QString("XX%1ABC").arg(i), "14070000", "IN52"), local(), 1));
    ASSERT_TRUE(collector.waitFor(1, 2000));
    const int early = int(collector.messages.size());
    ReporterUninitialize();
    ASSERT_TRUE(collector.waitFor(early + 1, 2000));
    QTest::qWait(100);
    QSet<QString> calls;
    int records = 0;
    quint32 expectedSequence = 0;
    for (const IpfixMessage &m : collector.messages) {
        EXPECT_LE(m.raw.size(), 1400);
        EXPECT_EQ(m.sequence, expectedSequence);
        expectedSequence += quint32(m.receivers.size() + m.senders.size());
        for (const IpfixRecord &r : m.senders)
            calls.insert(r.value("senderCallsign").toString());
        records += int(m.senders.size());
    }
    EXPECT_EQ(records, 120);
    EXPECT_EQ(calls.size(), 120);
    EXPECT_TRUE(collector.problems.isEmpty()) << collector.problems.join("; ").toStdString();
    // Templates go with the first three datagrams only.
    ASSERT_GE(collector.messages.size(), 4);
    for (int i = 0; i < collector.messages.size(); ++i)
        EXPECT_EQ(!collector.messages[i].templates.isEmpty(), i < 3) << i;
    EXPECT_FALSE(ReporterSeenCallsign(remote("XX1ABC"), local(), 1));
}

TEST_F(PskReporterTest, TemplatesAgainAfterTheirInterval)
{
    PskReporter::Timing t;
    t.sendIntervalMs = 200;
    t.templateIntervalMs = 1000;
    t.firstDatagramsWithTemplates = 1;
    PskReporter::instance().setTiming(t);
    start();
    for (int i = 0; i < 8; ++i) {
        ReporterSeenCallsign(remote("XX1ABC"), local(), 1);
        ASSERT_TRUE(collector.waitFor(i + 1));
    }
    QList<bool> withTemplates;
    for (const IpfixMessage &m : collector.messages)
        withTemplates << !m.templates.isEmpty();
    EXPECT_TRUE(withTemplates[0]);
    EXPECT_FALSE(withTemplates[1]);
    EXPECT_GE(withTemplates.count(true), 2);
    EXPECT_LE(withTemplates.count(true), 3);
}

TEST_F(PskReporterTest, StationsOfDifferentReceiversGoInTheirOwnDatagrams)
{
    start();
    ReporterSeenCallsign(remote("XX1ABC"), local("XX9ZZZ", "Dipolo"), 1);
    ReporterSeenCallsign(remote("XX9ZZZ"), local("XX9ZZZ", "CQ de XX9ZZZ in IN80"), 2);
    ASSERT_TRUE(collector.waitFor(2));
    QStringList pairs;
    for (const IpfixMessage &m : collector.messages) {
        ASSERT_EQ(m.receivers.size(), 1);
        ASSERT_EQ(m.senders.size(), 1);
        pairs << m.receivers[0].value("antennaInformation").toString() + "/" +
                     m.senders[0].value("senderCallsign").toString();
    }
    pairs.sort();
    EXPECT_EQ(pairs, (QStringList{"CQ de XX9ZZZ in IN80/XX9ZZZ", "Dipolo/XX1ABC"}));
}

TEST_F(PskReporterTest, RefusedReports)
{
    EXPECT_FALSE(ReporterSeenCallsign(remote("XX1ABC"), local(), 1)) << "not started";
    EXPECT_FALSE(ReporterInitialize("", "4739"));
    EXPECT_FALSE(ReporterInitialize("127.0.0.1", "puerto"));
    EXPECT_FALSE(ReporterInitialize("127.0.0.1", "70000"));
    start();
    const QString noGrid = QStringLiteral("call") + QChar(0) + "XX1ABC" + QChar(0) + "mode" + QChar(0) + "PSK" +
                           QChar(0) + "freq" + QChar(0) + "14070000" + QChar(0) + QChar(0);
    EXPECT_FALSE(ReporterSeenCallsign(noGrid, local(), 1));
    EXPECT_FALSE(ReporterSeenCallsign(remote("XX1ABC"), remote("XX1ABC"), 1));
    EXPECT_FALSE(ReporterSeenCallsign(remote("XX1ABC").chopped(1), local(), 1));
    EXPECT_FALSE(ReporterSeenCallsign(QString(), local(), 1));
    EXPECT_FALSE(ReporterSeenCallsign(remote(""), local(), 1));
    EXPECT_FALSE(ReporterSeenCallsign(remote("XX1ABC", "7.042000"), local(), 1));
    EXPECT_FALSE(ReporterSeenCallsign(remote("XX1ABC", ""), local(), 1));
    EXPECT_FALSE(ReporterSeenCallsign(remote("XX1ABC"), local(""), 1));
    EXPECT_TRUE(ReporterSeenCallsign(remote("XX1ABC"), local(), 1));
}

TEST_F(PskReporterTest, UnknownHostIsToldWithoutWaiting)
{
    QSignalSpy failed(&PskReporter::instance(), &PskReporter::initializationFailed);
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(ReporterInitialize("no-such-host.invalid", "4739"));
    EXPECT_LT(t.elapsed(), 100);
    // Reports wait for the name meanwhile.
    EXPECT_TRUE(ReporterSeenCallsign(remote("XX1ABC"), local(), 1));
    ASSERT_TRUE(failed.wait(10000));
    EXPECT_FALSE(PskReporter::instance().started());
    EXPECT_FALSE(ReporterSeenCallsign(remote("XX1ABC"), local(), 1));
}

TEST_F(PskReporterTest, NobodyListeningBreaksNothing)
{
    quint16 closedPort;
    {
        IpfixCollector gone;
        closedPort = gone.port();
    }
    ASSERT_TRUE(ReporterInitialize("127.0.0.1", QString::number(closedPort)));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(ReporterSeenCallsign(remote("XX1ABC"), local(), 1));
        QTest::qWait(400);
    }
    EXPECT_TRUE(PskReporter::instance().started());
    // Started again towards a listener, it reports as before.
    start();
    EXPECT_TRUE(ReporterSeenCallsign(remote("XX2BBB"), local(), 1));
    ASSERT_TRUE(collector.waitFor(1));
    EXPECT_EQ(collector.messages.last().senders.value(0).value("senderCallsign").toString(), "XX2BBB");
}

} // namespace
