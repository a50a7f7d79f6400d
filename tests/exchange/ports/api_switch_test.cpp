#include "app/main_window.h"
#include "exchange/ports/udp_output.h"
#include "platform/status_bar.h"
#include "support/ports_fixture.h"
#include "support/qt_printers.h"

#include <QAction>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

namespace {

const char *const kFailure = "No se puede activar el sistema API para interactuar con otros programas (JTDX, WSJTD, "
                             "etc...). Compruebe que el firewall no este bloqueando el KJZDestop.";

class ApiSwitchTest : public PortsFixture
{
protected:
    bool apiAnswers(const QHostAddress &at = QHostAddress::LocalHost)
    {
        QTcpSocket s;
        s.connectToHost(at, apiPort);
        return s.waitForConnected(1000);
    }
    // A record that is logged arrives within seconds; one that is not is looked for a while.
    bool recordLogged(const QHostAddress &to = QHostAddress::LocalHost, int timeoutMs = 5000)
    {
        const int before = rows();
        sendDatagram("<CALL:4>EA1A <EOR>", to);
        return waitRows(before + 1, timeoutMs);
    }
    bool recordIgnored(const QHostAddress &to = QHostAddress::LocalHost) { return !recordLogged(to, 700); }
    QString setting(const char *key) { return Form1->leekey("", key); }
};

TEST_F(ApiSwitchTest, TheMenuItemSwitchesBothPorts)
{
    switchApi(true);
    EXPECT_EQ(panel(4), "API Escuchando");
    EXPECT_EQ(setting("QSOExterno"), "TRUE");
    EXPECT_TRUE(apiAnswers());
    EXPECT_TRUE(recordLogged());
    switchApi(false);
    EXPECT_EQ(panel(4), "API Desactivado");
    EXPECT_EQ(setting("QSOExterno"), "FALSE");
    EXPECT_FALSE(apiAnswers());
    EXPECT_TRUE(recordIgnored());
}

TEST_F(ApiSwitchTest, ClosingTheProgramClosesEveryPort)
{
    switchApi(true);
    Form1->EnviaUDP1->trigger();
    ASSERT_TRUE(apiAnswers());
    emit Form1->closingConfirmed();
    EXPECT_FALSE(apiAnswers());
    EXPECT_TRUE(recordIgnored());
    EXPECT_FALSE(Form1->IdUDPClient1->active());
}

TEST_F(ApiSwitchTest, APortInUseSwitchesBothOff)
{
    for (bool holdUdp : {true, false}) {
        QUdpSocket udp;
        QTcpServer tcp;
        if (holdUdp)
            ASSERT_TRUE(udp.bind(QHostAddress::LocalHost, udpInPort, QAbstractSocket::DontShareAddress));
        else
            ASSERT_TRUE(tcp.listen(QHostAddress::LocalHost, apiPort));
        dialogs->clear();
        switchApi(true);
        EXPECT_EQ(dialogs->texts(), QStringList({kFailure})) << holdUdp;
        EXPECT_FALSE(Form1->PermitirQSOExterno1->isChecked()) << holdUdp;
        EXPECT_EQ(panel(4), "API Desactivado") << holdUdp;
        if (holdUdp)
            EXPECT_FALSE(apiAnswers());
        else
            EXPECT_TRUE(recordIgnored());
    }
}

TEST_F(ApiSwitchTest, OpeningALogBookWithTheApiAllowedStartsIt)
{
    Form1->grabakey("", "QSOExterno", "TRUE");
    Form1->activaLibro();
    EXPECT_TRUE(Form1->PermitirQSOExterno1->isChecked());
    EXPECT_EQ(panel(4), "API Escuchando");
    EXPECT_TRUE(apiAnswers());
    // Opening another one while the ports listen is no failure.
    dialogs->clear();
    Form1->activaLibro();
    EXPECT_TRUE(dialogs->texts().isEmpty());
    EXPECT_TRUE(apiAnswers());
}

QHostAddress otherAddress()
{
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        if (!(i.flags() & QNetworkInterface::IsUp) || (i.flags() & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &e : i.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol && !e.ip().isLoopback())
                return e.ip();
    }
    return {};
}

TEST_F(ApiSwitchTest, OnlyLoopbackAndAllowedSendersAreHeard)
{
    const QHostAddress other = otherAddress();
    if (other.isNull())
        GTEST_SKIP() << "no address other than loopback";
    switchApi(true);
    EXPECT_FALSE(apiAnswers(other));
    EXPECT_TRUE(recordIgnored(other));

    // Listening everywhere: a sender on that address is heard only once allowed.
    switchApi(false);
    Form1->grabakey("", "APIDireccion", "0.0.0.0");
    switchApi(true);
    QTcpSocket s;
    s.connectToHost(other, apiPort);
    ASSERT_TRUE(s.waitForConnected(1000));
    EXPECT_TRUE(waitUntil([&] { return s.state() == QAbstractSocket::UnconnectedState; }, 2000));
    EXPECT_TRUE(recordIgnored(other));
    switchApi(false);
    Form1->grabakey("", "APIRemitentes", other.toString() + ", 10.9.9.9");
    switchApi(true);
    EXPECT_TRUE(recordLogged(other));
}

} // namespace
