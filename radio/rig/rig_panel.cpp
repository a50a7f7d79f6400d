#include "radio/rig/rig_panel.h"

#include "app/main_window.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/status_bar.h"
#include "radio/omnirig/omnirig.h"
#include "radio/rig/band_selector.h"
#include "radio/rig/rig_bands.h"
#include "radio/rig/rig_outlets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {
// The panel's own words for a rig it cannot reach.
const QString kErrorCat = QStringLiteral("Error al iniciar CAT, compruebe su equipo de radio...");
} // namespace

void TForm13::conectaClick()
{
    // The operator's click ends the automatic reconnection.
    if (m_reconexion->isActive()) {
        m_reconexion->stop();
        KillRigControl();
    }
    if (!conecta->isChecked()) {
        desconecta();
        return;
    }
    // Already connected or connecting: one client is enough.
    if (OmniRig)
        return;
    Timer2->start();
    CreateRigControl();
}

void TForm13::CreateRigControl()
{
    abreCliente([this](const QString &error) { conexionHecha(error); });
}

void TForm13::abreCliente(std::function<void(const QString &)> hecho)
{
    const QString ini = programPath("config.ini");
    OmniRig = new TOmniRigX(rigTargetFromSettings([&ini](const QString &key) { return Form1->leekey(ini, key); }),
                            this);
    // The answer comes only while this client lives.
    OmniRig->Connect(std::move(hecho));
}

bool TForm13::aceptaCliente()
{
    OmniRig->OnRigTypeChange = [this] { RigTypeChange(); };
    OmniRig->OnStatusChange = [this] { RigStatusChange(); };
    OmniRig->OnParamsChange = [this] { RigParamsChange(); };
    const int version = OmniRig->InterfaceVersion();
    return version >= 257 && version <= 409;
}

void TForm13::conexionHecha(const QString &error)
{
    if (error.isEmpty()) {
        if (aceptaCliente()) {
            enMarcha();
            return;
        }
    } else {
        // What failed reads in the panel; the cause follows, whole in its tooltip.
        Form1->StatusBar1->SetPanel(5, "Error al iniciar CAT: " + error);
    }
    KillRigControl();
    conecta->setChecked(false);
    desconecta();
}

void TForm13::enMarcha()
{
    m_fallos = 0;
    m_ultimaRespuesta.start();
    Timer1->start();
    conectado = 1;
    colorConecta(0x8080FF);
    conecta->setText("Desconectar");
    Timer2->stop();
}

void TForm13::KillRigControl()
{
    // The client's thread returns a transmitter it keyed to receive and closes the rig.
    delete OmniRig;
    OmniRig = nullptr;
    Timer1->stop();
    conectado = 0;
}

void TForm13::desconecta()
{
    KillRigControl();
    colorConecta(0x80FFFF);
    conecta->setText("Conectar");
    Timer2->stop();
    devuelveEntrada();
}

void TForm13::devuelveEntrada()
{
    guardaLastFreq(true);
    quitaBandaTemporal(Form1->ComboBox1);
    Form1->Edit4->setEnabled(true);
    Form1->ComboBox1->setEnabled(true);
}

void TForm13::pierdeRig()
{
    if (conectado != 1)
        return;
    KillRigControl();
    conecta->setChecked(false);
    colorConecta(0x80FFFF);
    conecta->setText("Conectar");
    // The last frequency is not the rig's any more.
    Panel1->setText("----");
    devuelveEntrada();
    Form1->StatusBar1->SetPanel(5, kErrorCat);
    m_reconexion->start();
}

void TForm13::reintentaConexion()
{
    // One attempt at a time: a rig server that holds the connection answers late.
    if (OmniRig)
        return;
    abreCliente([this](const QString &error) { reconexionHecha(error); });
}

void TForm13::reconexionHecha(const QString &error)
{
    if (!error.isEmpty() || !aceptaCliente()) {
        KillRigControl();
        return;
    }
    // Back only once the rig itself answers, not just its server.
    OmniRig->Rig1->Poll([this](const QString &lectura) {
        if (!lectura.isEmpty()) {
            KillRigControl();
            return;
        }
        m_reconexion->stop();
        conecta->setChecked(true);
        enMarcha();
        if (Form1->StatusBar1->Panel(5) == kErrorCat)
            Form1->StatusBar1->SetPanel(5, QString());
        muestraLectura(OmniRig->Rig1->Freq(), OmniRig->Rig1->Mode());
    });
}

void TForm13::Timer2Timer()
{
    KillRigControl();
    colorConecta(0x80FFFF);
    conecta->setText("Connect");
    Timer2->stop();
    Dialogs::error(kErrorCat, "ERROR eQSL");
}

void TForm13::Timer1Timer()
{
    if (!OmniRig)
        return;
    // A poll still out (a slow rig) makes this tick pass: reads never queue up.
    const bool pedida = OmniRig->Rig1->Poll([this](const QString &error) { lecturaHecha(error); });
    if (!pedida && m_ultimaRespuesta.elapsed() >= kSinRespuestaMs)
        pierdeRig();
}

void TForm13::lecturaHecha(const QString &error)
{
    m_ultimaRespuesta.start();
    if (!error.isEmpty()) {
        if (++m_fallos >= kFallosSeguidos)
            pierdeRig();
        return;
    }
    m_fallos = 0;
    if (conectado == 1 && Timer1->isActive())
        muestraLectura(OmniRig->Rig1->Freq(), OmniRig->Rig1->Mode());
}

void TForm13::muestraLectura(qint64 f, int modo)
{
    frecuenciarig = f;
    if (m_anterior != 0 && m_anterior != f && rigOutlets().limpiaHits)
        rigOutlets().limpiaHits();
    m_anterior = f;
    Label1->setText(RigModeToText(modo));
    m_superior = f + 100000;
    m_inferior = f - 100000;
    Label7->setText("OUT");
    Label10->setText(QString::number(m_superior / 1000));
    Label9->setText(QString::number(m_inferior / 1000));
    Form1->Edit4->setEnabled(false);
    Form1->ComboBox1->setEnabled(false);
    const int fila = filaDeFrecuencia(f);
    if (fila >= 0) {
        const BandaRig &b = bandasRig()[fila];
        m_superior = b.hasta;
        m_inferior = b.desde;
        Label7->setText(b.banda);
        Label10->setText(b.max);
        Label9->setText(b.min);
    }
    Panel1->setText(textoKHz(f));
    if (f > 0)
        ShowTuningFrequency(f);
    muestraBandaDelRig(Form1->ComboBox1, Label7->text());
    const QString texto = frecuenciaPrincipal(Label7->text(), f);
    if (Form1->Edit4->text() != texto) {
        Form1->Edit4->setText(texto);
        m_lastFreqPendiente = true;
    }
    guardaLastFreq(false);
}

void TForm13::guardaLastFreq(bool ahora)
{
    if (!m_lastFreqPendiente)
        return;
    if (!ahora && m_lastFreqEscrita.isValid() && m_lastFreqEscrita.elapsed() < 1000)
        return;
    Form1->grabakey(programPath("config.ini"), "LastFreq", Form1->Edit4->text());
    m_lastFreqPendiente = false;
    m_lastFreqEscrita.start();
}
