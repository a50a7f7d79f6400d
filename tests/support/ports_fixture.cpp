#include "ports_fixture.h"

#include "app/main_window.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QUdpSocket>

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void PortsFixture::SetUp()
{
    udpInPort = freePort();
    apiPort = freePort();
    udpOutPort = freePort();
    qputenv("KJZ_PORT_UDP_IN", QByteArray::number(udpInPort));
    qputenv("KJZ_PORT_API", QByteArray::number(apiPort));
    qputenv("KJZ_PORT_UDP_OUT", QByteArray::number(udpOutPort));
    EntryFixture::SetUp();
}

void PortsFixture::TearDown()
{
    EntryFixture::TearDown();
    for (const char *v : {"KJZ_PORT_UDP_IN", "KJZ_PORT_API", "KJZ_PORT_UDP_OUT"})
        qunsetenv(v);
}

void PortsFixture::switchApi(bool on)
{
    if (Form1->PermitirQSOExterno1->isChecked() != on) {
        Form1->PermitirQSOExterno1->setEnabled(true);
        Form1->PermitirQSOExterno1->trigger();
    }
}

void PortsFixture::sendDatagram(const QByteArray &bytes, const QHostAddress &to)
{
    QUdpSocket s;
    s.writeDatagram(bytes, to, udpInPort);
}

bool PortsFixture::waitRows(int n, int timeoutMs)
{
    return waitUntil([&] { return Form1->StringGrid1->RowCount() >= n; }, timeoutMs);
}

QString PortsFixture::cell(int col, int row) const
{
    return Form1->StringGrid1->Cells(col, row);
}

int PortsFixture::rows() const
{
    return Form1->StringGrid1->RowCount();
}

QString PortsFixture::panel(int index) const
{
    return Form1->StatusBar1->Panel(index);
}
