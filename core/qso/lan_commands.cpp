/*
 * Sends a text command to the LAN peers. The sync menu must be on and this station must be master
 * or slave. The text goes, encoded with encodeCp1252, from the master to every slave or from a
 * slave to the master, and a failed send is shown in status panel 5.
 */
#include "app/main_window.h"

#include "core/qso/qso_outlets.h"
#include "platform/status_bar.h"
#include "platform/text_decode.h"

#include <QAction>
#include <QMenu>

bool TForm1::compartiendoLan() const
{
    return Sincronizar1->menuAction()->isChecked() && (Master1->isChecked() || Esclavo1->isChecked());
}

void TForm1::enviaComandoLan(const QString &texto, const QString &errorEnvio, bool avisaSinConexion)
{
    // A message carried out for a peer never causes another one.
    if (FProcesandoRemoto || !compartiendoLan())
        return;
    const QByteArray bytes = encodeCp1252(texto);
    QsoOutlets &out = qsoOutlets();
    if (Master1->isChecked()) {
        if (consulta(out.servidorLanActivo) && out.enviaAEsclavos)
            out.enviaAEsclavos(bytes);
        return;
    }
    if (consulta(out.conectadoAlMaster)) {
        // A missing sender counts as a failed send, so the caller's error text is shown in both
        // cases.
        if (!out.enviaAlMaster || !out.enviaAlMaster(bytes))
            StatusBar1->SetPanel(5, errorEnvio);
    } else if (avisaSinConexion) {
        StatusBar1->SetPanel(5, "No conectado al MASTER (no se pudo enviar)");
    }
}
