// The program with the digital-mode window on a loopback air, and a second
// station (a bare modem) on the same air.
#pragma once
#include "rig_fixture.h"

#include "radio/modem/loopback_audio.h"
#include "radio/modem/tmmvari.h"

#include <QString>

class DigitalFixture : public RigPanelFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The window's modems get the air as their sound card, then "Modos Digitales".
    void openWindow();
    // The other station on mode and speed, listening and sending on carrier.
    void tuneOther(int mode, double speed, int carrier = 1000);
    // The other station sends the text and returns to receive.
    void otherSends(const QString &text, double maxSeconds = 60);
    // Runs the air until the window's modem is back in receive.
    bool runUntilReceiving(double maxSeconds = 60);
    void run(double seconds) { air.run(seconds); }
    // What the window's receive box shows.
    QString received() const;
    // Text of the macro memo k in the editor.
    void setMacro(int k, const QString &text);

    kjz::modem::LoopbackChannel air;
    TMMVARI other;
    QString otherReceived;
    QString otherText;
    int otherNext = 0;
};
