#pragma once
#include "entry_fixture.h"
#include "free_port.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <functional>

// Lets events run until the condition holds or the time is up; the condition's last answer.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);

// The entry fixture with the program ports moved to free ports (the tests run
// side by side) and the API switched on as the menu item does.
class PortsFixture : public EntryFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Ticks "Permitir acceso API" with a click on its menu item.
    void switchApi(bool on);
    // One datagram from 127.0.0.1 to the UDP input.
    void sendDatagram(const QByteArray &bytes, const QHostAddress &to = QHostAddress::LocalHost);
    // Waits until the grid has this many rows.
    bool waitRows(int rows, int timeoutMs = 5000);
    QString cell(int col, int row) const;
    int rows() const;
    QString panel(int index) const;

    quint16 udpInPort = 0, apiPort = 0, udpOutPort = 0;
};
