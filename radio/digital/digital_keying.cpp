/*
 * Runs the keying side of the digital-mode window: the TX, TUNE and modem PTT events decide when
 * the transmitter is keyed and what the TX/RX indicator shows. When CAT (item 2 of Form12's radio
 * group) is chosen, the rig must be connected through Form13, and the modem is only put in
 * transmit after the rig twice reports receive. Otherwise the modem is put in transmit at once and
 * its OnPTT event reaches VARIPTT. VARIPTT keys or unkeys through Form12::teclea, whose callback
 * reports whether that worked. TUNE sends a tone for 20 ticks of Timer2 and then ends it through
 * BtnTXClick.
 */
#include "radio/digital/digital_window.h"

#include "platform/dialogs.h"
#include "platform/radio_group.h"
#include "radio/digital/indicators.h"
#include "radio/digital/macro_set.h"
#include "radio/modem/tmmvari.h"
#include "radio/omnirig/omnirig.h"
#include "radio/omnirig/rig_bits.h"
#include "radio/rig/ptt_choice_window.h"
#include "radio/rig/rig_panel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {
bool catElegido()
{
    // CAT counts as chosen only while the PTT choice window exists and its radio group has item 2
    // selected.
    return Form12 && Form12->RadioGroup1->ItemIndex() == 2;
}

bool rigConectado()
{
    // A rig is usable only when Form13 exists, reports conectado == 1 and holds an OmniRig object.
    return Form13 && Form13->conectado == 1 && Form13->OmniRig;
}
} // namespace

// Gives a null pointer when there is no PTT choice window, so callers must check the result before
// closing the port.
SerialPtt *TForm11::ComPort1() const
{
    return Form12 ? Form12->puertoSerie() : nullptr;
}

void TForm11::muestraRecepcion()
{
    Label7->setText("RX");
    Shape1->SetColor(colorBgr(0x00FF00));
}

// A nonzero wTX shows TX and sets m_teclado before the keying result is known. A zero wTX changes
// the indicator only after the unkey succeeds.
void TForm11::VARIPTT(int wTX)
{
    if (!Form12)
        return;
    // Keying completes later; the QPointer turns each callback into a no-op if the window is gone
    // by then.
    QPointer<TForm11> self(this);
    if (wTX != 0) {
        Label7->setText("TX");
        Shape1->SetColor(colorBgr(0x0000FF));
        m_teclado = true;
        Form12->teclea(true, [self](bool bien) {
            if (!self || bien)
                return;
            // The transmitter did not key: the station stays in receive.
            self->m_teclado = false;
            self->VARI->set_bTX(false);
            self->muestraRecepcion();
        });
        return;
    }
    Form12->teclea(false, [self](bool bien) {
        if (!self || !bien)
            return;
        self->m_teclado = false;
        self->muestraRecepcion();
    });
}

void TForm11::BtnTXClick()
{
    // Timer4 running means an automatic macro 1 countdown is active, so TX works as CANCEL. It
    // stops the countdown, restores macro 1's colours and asks the modem back to receive.
    if (Timer4->isActive()) {
        RestAuto();
        restauraMacro1DesdeFichero();
        VARI->set_bReqRX(true);
        BtnTX->setText("TX");
        m_contadorAuto = 0;
        return;
    }
    // While transmitting, the unsent text is dropped and receive is requested. Timer2 is stopped
    // so a running tune countdown cannot call back in here.
    if (VARI->bTX()) {
        RichEdit2->clear();
        VARI->set_bReqRX(true);
        Timer2->stop();
        if (!Form12)
            return;
        QPointer<TForm11> self(this);
        Form12->teclea(false, [self](bool bien) {
            if (self && bien)
                self->muestraRecepcion();
        });
        return;
    }
    // CAT chosen but no rig connected: nothing is keyed and the operator is told to open CAT
    // control first.
    if (catElegido() && !rigConectado()) {
        Dialogs::showMessage("Antes debe de abrir el control del CAT...");
        return;
    }
    // A new over starts sending from the first character of the send box.
    m_indiceTx = 0;
    Timer2->stop();
    if (!catElegido()) {
        VARI->set_bTX(true);
        return;
    }
    // Only a rig that reads receive twice is keyed by the modem.
    QPointer<TForm11> self(this);
    TRigX *rig = Form13->OmniRig->Rig1;
    // The nested requests both have to answer RigBit::Rx with no error. Any error or other state
    // leaves the modem out of transmit.
    rig->RequestTx([self, rig](int primero, const QString &error) {
        if (!self || !error.isEmpty() || primero != RigBit::Rx)
            return;
        rig->RequestTx([self](int segundo, const QString &error2) {
            if (self && error2.isEmpty() && segundo == RigBit::Rx)
                self->VARI->set_bTX(true);
        });
    });
}

// Returns false only when CAT is chosen and the rig is not connected. Macro handlers stop on
// false. When the modem is idle the rig is also set to receive.
bool TForm11::compruebaCat()
{
    if (!catElegido())
        return true;
    if (!rigConectado()) {
        Dialogs::showMessage("Antes debe de abrir el control del CAT...");
        return false;
    }
    if (!VARI->bTX())
        Form13->OmniRig->Rig1->SetTx(RigBit::Rx);
    return true;
}

void TForm11::BtnTuneClick()
{
    // BtnTX reads "TX" only in the idle state set by VARITxState, so a tune starts only from
    // receive. Any other caption makes TUNE ask for receive instead.
    if (BtnTX->text() == u"TX") {
        m_tune = 20;
        BtnTune->setText("20");
        Timer2->start();
        VARI->SendTone();
        return;
    }
    VARI->set_bReqRX(true);
}

void TForm11::Timer2Timer()
{
    // Runs once per Timer2 tick. From 20 the button shows 19 down to 0, and at 0 the tone is ended
    // the way the TX button ends it.
    --m_tune;
    BtnTune->setText(QString::number(m_tune));
    if (m_tune <= 0) {
        Timer2->stop();
        BtnTXClick();
    }
}
