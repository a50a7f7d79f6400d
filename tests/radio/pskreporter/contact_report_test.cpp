#include "app/main_window.h"
#include "core/qso/qso_outlets.h"
#include "platform/paths.h"
#include "radio/pskreporter/contact_report.h"
#include "radio/pskreporter/psk_reporter.h"
#include "support/entry_fixture.h"
#include "support/ipfix_collector.h"
#include "support/qstring_print.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ContactReportTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        PskReporter::Timing t;
        t.sendIntervalMs = 200;
        PskReporter::instance().setTiming(t);
        ASSERT_TRUE(ReporterInitialize("127.0.0.1", QString::number(collector.port())));
        QsoOutlets &out = qsoOutlets();
        out.digitalVisible = [] { return true; };
        out.pskReporterActivo = [] { return true; };
        out.ReporterSeenCallsign = [](const PskRemoto &r, const PskLocal &l, int flags) { reportaContacto(r, l, flags); };
        const QString ini = programPath("config.ini");
        Form1->grabakey(ini, "Callsign", "XX9ZZZ");
        Form1->grabakey(ini, "Locator", "IN80");
        Form1->grabakey(ini, "Antena", "Dipolo");
        Form1->ComboBox2->setCurrentText("PSK");
    }
    void TearDown() override
    {
        ReporterUninitialize();
        PskReporter::instance().setTiming({});
        EntryFixture::TearDown();
    }
    IpfixRecord add(const QString &call, const QString &freq, const QString &locator)
    {
        Form1->Edit4->setText(freq);
        Form1->gridsquare = locator;
        Form1->Edit1->setText(call);
        Form1->Edit2->setText("599");
        Form1->Edit3->setText("599");
        const int before = int(collector.messages.size());
        Form1->SpeedButton1->click();
        EXPECT_TRUE(collector.waitFor(before + 1)) << call.toStdString();
        EXPECT_TRUE(collector.problems.isEmpty()) << collector.problems.join("; ").toStdString();
        if (collector.messages.size() <= before || collector.messages.last().senders.isEmpty())
            return {};
        lastReceiver = collector.messages.last().receivers.value(0);
        return collector.messages.last().senders.value(0);
    }
    IpfixCollector collector;
    IpfixRecord lastReceiver;
};

TEST_F(ContactReportTest, TheWorkedStationInHertzWithItsLocator)
{
    struct Case
    {
        const char *call, *freq, *locator;
        quint64 hz;
    };
    for (const Case c : {Case{"XX1ABC", "7.042", "JN11", 7042000}, Case{"XX2BBB", "7030", "IN52", 7030000}}) {
        const IpfixRecord sender = add(c.call, c.freq, c.locator);
        EXPECT_EQ(sender.value("senderCallsign").toString(), QString(c.call));
        EXPECT_EQ(sender.value("frequency").toULongLong(), c.hz) << c.freq;
        EXPECT_EQ(sender.value("senderLocator").toString(), QString(c.locator));
        EXPECT_EQ(sender.value("mode").toString(), "PSK");
        EXPECT_EQ(sender.value("informationSource").toULongLong(), 1u);
        EXPECT_EQ(lastReceiver.value("receiverCallsign").toString(), "XX9ZZZ");
        EXPECT_EQ(lastReceiver.value("receiverLocator").toString(), "IN80");
        EXPECT_EQ(lastReceiver.value("decodingSoftware").toString(), "KJZDesktop" + TForm1::GetAppVersion());
        EXPECT_EQ(lastReceiver.value("antennaInformation").toString(), "Dipolo");
    }
    // The operator, when one is chosen, is the receiver.
    Form1->ComboBox3->addItem("XX8OP");
    Form1->ComboBox3->setCurrentText("XX8OP");
    add("XX3CCC", "7.042", "");
    EXPECT_EQ(lastReceiver.value("receiverCallsign").toString(), "XX8OP");
}

} // namespace
