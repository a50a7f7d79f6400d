#include "radio/rig/rig_panel.h"

#include "radio/omnirig/omnirig.h"
#include "radio/rig/rig_bands.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cmath>

void TForm13::ShowTuningFrequency(qint64 f)
{
    Shape4->move(posicionMarcador(f, m_inferior, m_superior), Shape4->y());
    if (!m_paso)
        Panel1->setText(textoKHz(f));
    m_paso = false;
}

void TForm13::sintoniza(qint64 hz)
{
    if (OmniRig && conectado == 1 && hz > 0)
        OmniRig->Rig1->SetSimplexMode(hz);
}

void TForm13::bandaClick(int fila)
{
    const BandaRig &b = bandasRig()[fila];
    Label10->setText(b.botonMax);
    Label9->setText(b.botonMin);
    m_superior = b.botonHasta;
    m_inferior = b.botonDesde;
    Label7->setText(b.banda);
    ShowTuningFrequency(m_recordadas[fila]);
    sintoniza(m_recordadas[fila]);
}

void TForm13::modoClick(QPushButton *boton, int modo)
{
    if (!OmniRig || conectado != 1)
        return;
    OmniRig->Rig1->SetMode(modo);
    Label1->setText(boton->text());
}

void TForm13::pasoClick(int hz)
{
    m_paso = true;
    frecuenciarig += hz;
    ShowTuningFrequency(frecuenciarig);
    sintoniza(frecuenciarig);
}

void TForm13::Shape4MouseDown(int x)
{
    m_arrastre = 1;
    m_xInicio = x;
    Timer1->stop();
}

void TForm13::Shape4MouseMove(int x)
{
    if (m_arrastre != 1)
        return;
    const int left = qBound(8, Shape4->x() + x - m_xInicio, 424);
    Shape4->move(left, Shape4->y());
    Panel1->setText(textoKHz(frecuenciaDeMarcador(left, m_inferior, m_superior)));
}

void TForm13::Shape4MouseUp()
{
    if (m_arrastre != 1)
        return;
    m_arrastre = 0;
    bool ok = false;
    const double khz = Panel1->text().toDouble(&ok);
    if (ok) {
        const qint64 f = qint64(std::nearbyint(khz * 1000.0));
        frecuenciarig = f;
        const int fila = filaDeBanda(Label7->text());
        if (fila >= 0 && bandasRig()[fila].recuerdaArrastre)
            m_recordadas[fila] = f;
        sintoniza(f);
    }
    // The poll goes on only for a connected rig, also when the display held no frequency.
    if (OmniRig && conectado == 1)
        Timer1->start();
}
