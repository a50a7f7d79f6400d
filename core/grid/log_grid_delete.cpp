#include "app/main_window.h"

#include "core/grid/log_book.h"
#include "core/qso/qso_outlets.h"
#include "core/grid/row_identity.h"
#include "exchange/fields/command_fields.h"
#include "platform/dialogs.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"

#include <QAction>
#include <QFrame>
#include <QMenu>

QString TForm1::adif(const QString &tipo, const QString &dato)
{
    return adifField(tipo, dato);
}

void TForm1::DeleteRow(TStringGrid *grid, int ARow)
{
    if (ARow >= 0 && ARow < grid->RowCount())
        grid->Model()->DeleteRow(ARow);
}

void TForm1::EliminarQSO1Click()
{
    const int asked = StringGrid1->Row();
    if (asked < 1 || asked > StringGrid1->RowCount() - 2)
        return;
    const RowIdentity qso = rowIdentity(*StringGrid1->Model(), asked);
    if (!Dialogs::askYesNo(QString::fromUtf8("¿De verdad quieres borrar este contacto?")))
        return;
    // Rows may have moved while the question was open.
    const int fila = findRow(*StringGrid1->Model(), qso, asked);
    if (fila < 0) {
        Dialogs::showMessage(QString::fromUtf8("El contacto ya no está en el log."));
        return;
    }
    DeleteRow(StringGrid1, fila);
    if (StringGrid1->RowCount() > 2)
        StringGrid1->SetRow(StringGrid1->RowCount() - 2);
    Button1Click();
    dameconfirmados();
    enviaComandoLan(eliminarMessage(fila), "Error enviando al MASTER", true);
    if (Panel11->isVisible())
        RecalcularPuntos1->trigger();
    libro->saveLater();
}

void TForm1::ReEnumerarlog1Click()
{
    if (esEsclavo() || consulta(qsoOutlets().servidorLanActivo)) {
        Dialogs::showMessage("En modo Master o Esclavo no puedes...");
        return;
    }
    Dialogs::showMessage(QString::fromUtf8(
        "Si re-enumeras el log los esclavos deberán de reconectarse de nuevo de forma manual..."));
    const int row = StringGrid1->Row();
    if (row < 1 || row > StringGrid1->RowCount() - 2)
        return;
    GridModel *grid = StringGrid1->Model();
    grid->BeginUpdate();
    for (int r = 1; r <= grid->RowCount() - 2; ++r)
        grid->SetCells(0, r, QStringLiteral("%1").arg(r, 5, 10, QLatin1Char('0')));
    grid->EndUpdate();
    StringGrid1->SetRow(row);
}
