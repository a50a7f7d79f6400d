// The "PSK RMAP" group of the digital-mode window: reporting on and off, the
// CQ report, the map, and the contact report the main window's add makes.
#include "radio/digital/digital_window.h"

#include "app/main_window.h"
#include "app/open_window.h"
#include "core/qso/qso_outlets.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/paths.h"
#include "radio/pskreporter/contact_report.h"
#include "radio/pskreporter/psk_reporter.h"
#include "radio/pskreporter/report_blocks.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

const char kServidorDefecto[] = "report.pskreporter.info";
const char kPuertoDefecto[] = "4739";
const char kMapa[] = "https://pskreporter.info/pskmap.html";

QString ajuste(const char *clave, const char *defecto)
{
    const QString valor = Form1 ? Form1->leekey(programPath("config.ini"), clave).trimmed() : QString();
    return valor.isEmpty() ? QString::fromLatin1(defecto) : valor;
}

void sinAcceso()
{
    Dialogs::showMessage("No se ha podido acceder al PSKReporterMap...");
}

} // namespace

void TForm11::ReporterSetup()
{
    onEvent(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    onEvent(SpeedButton15, &QPushButton::clicked, this, [this] { SpeedButton15Click(); });
    onEvent(&PskReporter::instance(), &PskReporter::initializationFailed, this, [] { sinAcceso(); });
    qsoOutlets().ReporterSeenCallsign = [](const PskRemoto &remoto, const PskLocal &local, int flags) {
        reportaContacto(remoto, local, flags);
    };
    // Created with reporting off: clearing the box stopped it.
    if (!CheckBox1->isChecked())
        ReporterUninitialize();
}

void TForm11::CheckBox1Click()
{
    if (CheckBox1->isChecked())
        reporterInicia();
    else
        ReporterUninitialize();
}

void TForm11::SpeedButton15Click()
{
    if (Form24)
        Form24->Open(kMapa);
}

void TForm11::reporterInicia()
{
    if (!ReporterInitialize(ajuste("PSKReporterServidor", kServidorDefecto), ajuste("PSKReporterPuerto", kPuertoDefecto)))
        sinAcceso();
}

void TForm11::reporterPara()
{
    ReporterUninitialize();
}

void TForm11::enviapskrporter(const QString &de, const QString &para, const QString &modo, const QString &freq,
                              const QString &miloc, const QString &suloc, const QString &mensaje)
{
    const QString local = InfoLocalPSKReporter(de, miloc, "KJZDesktop", TForm1::GetAppVersion(), mensaje);
    const QString remota = InfoRemotaPSKReporter(para, modo, freq, suloc);
    if (!ReporterSeenCallsign(remota, local, 2))
        Dialogs::showMessage("No se ha podido enviar el reporte a PSKReporterMap...");
}
