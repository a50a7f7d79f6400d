#include "app/main_window.h"

#include "core/qso/qso_outlets.h"
#include "platform/status_bar.h"
#include "platform/text_decode.h"

#include <QAction>
#include <QMenu>

void TForm1::enviaComandoLan(const QString &texto, const QString &errorEnvio, bool avisaSinConexion)
{
    // A message carried out for a peer never causes another one.
    if (FProcesandoRemoto || !Sincronizar1->menuAction()->isChecked())
        return;
    const QByteArray bytes = encodeCp1252(texto);
    QsoOutlets &out = qsoOutlets();
    if (Master1->isChecked()) {
        if (consulta(out.servidorLanActivo) && out.enviaAEsclavos)
            out.enviaAEsclavos(bytes);
        return;
    }
    if (!Esclavo1->isChecked())
        return;
    if (consulta(out.conectadoAlMaster)) {
        if (!out.enviaAlMaster || !out.enviaAlMaster(bytes))
            StatusBar1->SetPanel(5, errorEnvio);
    } else if (avisaSinConexion) {
        StatusBar1->SetPanel(5, "No conectado al MASTER (no se pudo enviar)");
    }
}
