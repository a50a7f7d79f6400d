/*
 * Tunes from the preset list and from six memory buttons whose values are kept as M1 to M6 in
 * config.ini. A memory button whose caption is still its key is empty. With a connected CAT rig
 * the frequency goes to the rig in Hz; otherwise the main window's frequency, band and mode boxes
 * are set. A right-click menu edits or clears the memory that was pressed.
 */
#include "radio/digital/digital_window.h"

#include "app/main_window.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/radio_group.h"
#include "radio/digital/digital_frequencies.h"
#include "radio/digital/digital_modes.h"
#include "radio/digital/memory_dialog.h"
#include "radio/omnirig/omnirig.h"
#include "radio/rig/ptt_choice_window.h"
#include "radio/rig/rig_panel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {
// "M3" is both memory 3's config key and the caption of an empty memory 3 button.
QString clave(int n)
{
    return "M" + QString::number(n);
}
} // namespace

void TForm11::FrecuenciaChange()
{
    // A running automatic macro is cancelled before the frequency changes.
    if (Timer4->isActive())
        BtnTXClick();
    const bool conectado = Form13 && Form13->conectado == 1 && Form13->OmniRig;
    if (conectado) {
        // With a rig the frequency really changes, so old scanner hits are dropped.
        FLastFreqHit.clear();
        Memo4->clear();
    }
    const auto preset = presetDeItem(Frecuencia->currentText());
    // The prompt or unknown text gives no preset, and nothing changes.
    if (!preset || !Form1)
        return;
    // 7030.0 kHz gives "7030" in the box and 7030000 Hz to the rig.
    const QString khz = QString::number(std::llround(preset->khz));
    if (conectado) {
        Form13->OmniRig->Rig1->SetSimplexMode(std::llround(preset->khz * 1000.0));
    } else {
        Form1->Edit4->setText(khz);
        Form1->ComboBox1->setCurrentText(preset->banda);
        Form1->ComboBox2->setCurrentText(preset->modo);
    }
    // The main frequency box is set in both cases, so the log follows the rig.
    Form1->Edit4->setText(khz);
}

void TForm11::MemoriaClick(int n)
{
    QPushButton *boton = botonMemoria(n);
    if (!boton || !Form1)
        return;
    if (Timer4->isActive())
        BtnTXClick();
    // An empty button opens the memory dialog to store a value instead of tuning.
    if (boton->text() == clave(n)) {
        edicionMemoria() = {boton, clave(n)};
        if (Form39)
            Dialogs::showModal(Form39);
        return;
    }
    // With CAT chosen but not connected, the click does nothing. Without CAT the main window is
    // tuned instead.
    if (Form12 && Form12->RadioGroup1->ItemIndex() == 2) {
        if (!Form13 || Form13->conectado != 1 || !Form13->OmniRig)
            return;
        bool ok = false;
        const double khz = boton->text().toDouble(&ok);
        if (!ok)
            return;
        Form13->OmniRig->Rig1->SetSimplexMode(std::llround(khz * 1000.0));
        // Index 0 is the prompt, so the preset list no longer shows a preset that was not picked.
        Frecuencia->setCurrentIndex(0);
        Form1->ComboBox2->setCurrentText(modoLogDeIndice(CBMode->currentIndex()));
        return;
    }
    bool ok = false;
    // Without CAT only whole kHz are taken: "7030.5" does not parse and nothing changes.
    const qint64 khz = boton->text().toLongLong(&ok);
    if (!ok)
        return;
    const QString banda = bandaDeMemoria(khz);
    if (!banda.isEmpty())
        Form1->ComboBox1->setCurrentText(banda);
    Form1->Edit4->setText(QString::number(khz));
}

void TForm11::memoriaMouseUp(int n, const QPoint &pos)
{
    // The menu opens only when the button released is the one recorded in m_memoriaRaton.
    if (n != m_memoriaRaton)
        return;
    PopupMenu2->popup(pos);
}

void TForm11::Editar1Click()
{
    QPushButton *boton = botonMemoria(m_memoriaRaton);
    if (!boton || !Form39 || !Form1)
        return;
    Form39->Edit1->setText(Form1->leekey(programPath("config.ini"), clave(m_memoriaRaton)));
    Form39->Edit1->selectAll();
    edicionMemoria() = {boton, clave(m_memoriaRaton)};
    Dialogs::showModal(Form39);
}

void TForm11::Borrar1Click()
{
    QPushButton *boton = botonMemoria(m_memoriaRaton);
    if (!boton || !Form1)
        return;
    // An empty value is stored, so FormCreate leaves this button showing its key.
    boton->setText(clave(m_memoriaRaton));
    Form1->grabakey(programPath("config.ini"), clave(m_memoriaRaton), QString());
}
