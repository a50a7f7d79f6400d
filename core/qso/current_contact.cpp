#include "app/main_window.h"

#include "core/geo/data_window.h"
#include "core/qso/contact_lookup.h"
#include "core/qso/contact_worker.h"
#include "core/geo/geography.h"
#include "core/geo/local_time.h"
#include "platform/paths.h"
#include "platform/string_grid.h"

#include <QLabel>

namespace {
QString oGuiones(const QString &texto)
{
    return texto.isEmpty() ? QStringLiteral("--") : texto;
}
} // namespace

void TForm1::muestraContacto(const QString &prefijo, const QString &nombre, const QString &itu, const QString &cq,
                             const QString &conti, const QString &dxcc, const QString &horaLocal,
                             const QString &locator, const QString &distancia, const QString &rumboInicial,
                             const QString &rumboFinal, const QString &rumboMedio)
{
    Label1->setText(oGuiones(prefijo));
    Label2->setText(oGuiones(nombre));
    Label3->setText(oGuiones(itu));
    Label4->setText(oGuiones(cq));
    Label5->setText(oGuiones(conti));
    Label22->setText(oGuiones(dxcc));
    Label28->setText(oGuiones(horaLocal));
    Label6->setText(oGuiones(locator));
    Label7->setText(oGuiones(distancia));
    Label8->setText(oGuiones(rumboInicial));
    Label24->setText(oGuiones(rumboFinal));
    Label26->setText(oGuiones(rumboMedio));
}

void TForm1::limpiaContacto()
{
    for (QLabel *l : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label22, Label24, Label26,
                      Label28})
        l->setText("--");
}

void TForm1::damedatos(const QString &indi, const QString &banda)
{
    const auto d = datosContacto(indi, banda, Form2->divisiones(), Form2->prefijos());
    if (!d)
        return;
    // The selected row's locator counts only when that row is a QSO with this call.
    const int fila = StringGrid1->Row();
    const bool mismaFila = fila > 0 && fila < StringGrid1->RowCount() - 1
                           && StringGrid1->Cells(1, fila).compare(indi, Qt::CaseInsensitive) == 0;
    const QString locator = locatorDeContacto(mismaFila ? StringGrid1->Cells(24, fila) : QString(), *d);
    const QString ini = programPath("config.ini");
    const DistanciaRumbo dr = CalcDistanciaRumbo(locator, leekey(ini, "Latitud"), leekey(ini, "Longitud"));
    const bool conLocator = locator.size() == 4 || locator.size() == 6;
    muestraContacto(d->prefijo, d->nombre, d->itu, d->cq, d->conti, d->dxcc, HoraLocalDX(d->huso).value_or("--"),
                    conLocator ? locator.toUpper() : QString(), dr.distancia, dr.rumboInicial, dr.rumboFinal,
                    dr.rumboMedio);
}

TDameDatosLocal::TDameDatosLocal(int ARow, const QString &ACall, const QString &ABand)
    : FRow(ARow), FCall(ACall.toUpper()), FBand(ABand)
{
    m_locatorFila = Form1->StringGrid1->Cells(24, ARow);
    const QString ini = programPath("config.ini");
    m_latitud = Form1->leekey(ini, "Latitud");
    m_longitud = Form1->leekey(ini, "Longitud");
    Start();
}

void TDameDatosLocal::Execute()
{
    const datosindi d = datosContacto(FCall, FBand, Form2->divisiones(), Form2->prefijos()).value_or(datosindi{});
    FPrefijo = d.prefijo;
    FNombre = d.nombre;
    FItu = d.itu;
    FCq = d.cq;
    FConti = d.conti;
    FDxcc = d.dxcc;
    FHuso = d.huso;
    FLocator = locatorDeContacto(m_locatorFila, d);
    const DistanciaRumbo dr = CalcDistanciaRumbo(FLocator, m_latitud, m_longitud);
    if (FLocator.size() != 4 && FLocator.size() != 6)
        FLocator.clear();
    FDistancia = dr.distancia;
    FAzimIni = dr.rumboInicial;
    FAzimFin = dr.rumboFinal;
    FAzimMed = dr.rumboMedio;
    Synchronize([this] {
        if (FRow <= 0 || FRow >= Form1->StringGrid1->RowCount())
            return;
        Form1->muestraContacto(FPrefijo, FNombre, FItu, FCq, FConti, FDxcc, HoraLocalDX(FHuso).value_or("--"),
                               FLocator.toUpper(), FDistancia, FAzimIni, FAzimFin, FAzimMed);
    });
}
