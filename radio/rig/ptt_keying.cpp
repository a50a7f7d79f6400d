#include "radio/rig/ptt_choice_window.h"

#include "platform/dialogs.h"
#include "platform/radio_group.h"
#include "radio/omnirig/omnirig.h"
#include "radio/omnirig/rig_bits.h"
#include "radio/rig/rig_panel.h"
#include "radio/rig/serial_ptt.h"

#include <QComboBox>

void TForm12::teclea(bool transmitir, std::function<void(bool)> done)
{
    const auto answer = [&done](bool bien) {
        if (done)
            done(bien);
    };
    switch (RadioGroup1->ItemIndex()) {
    case 1: {
        if (transmitir) {
            const QString puerto = ComboBox1->currentText();
            const QString error =
                m_serie->key(puerto, ComboBox2->currentIndex() == 0 ? SerialLine::DTR : SerialLine::RTS);
            if (!error.isEmpty()) {
                Dialogs::error("No se puede activar el PTT en el puerto serie \"" + puerto + "\": " + error);
                answer(false);
                return;
            }
        } else {
            const QString puerto = m_serie->device();
            const QString error = m_serie->unkey();
            if (!error.isEmpty()) {
                Dialogs::error("No se ha podido liberar el PTT del puerto serie \"" + puerto + "\": " + error
                               + ". El puerto se ha cerrado.");
                answer(false);
                return;
            }
        }
        answer(true);
        return;
    }
    case 2:
        if (Form13 && Form13->conectado == 1 && Form13->OmniRig) {
            Form13->OmniRig->Rig1->SetTx(transmitir ? RigBit::Tx : RigBit::Rx,
                                         [transmitir, done](const QString &error) {
                                             if (!error.isEmpty())
                                                 Dialogs::error(QString(transmitir
                                                                            ? "No se puede pasar el transceptor a transmisión: "
                                                                            : "No se puede pasar el transceptor a recepción: ")
                                                                + error);
                                             if (done)
                                                 done(error.isEmpty());
                                         });
            return;
        }
        answer(true);
        return;
    default:
        // The radio's VOX keys it.
        answer(true);
    }
}
