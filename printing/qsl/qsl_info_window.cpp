/*
 * Builds a small read-only dialog explaining what the card designer's custom fields accept: either
 * free text printed as is, or one of the listed log column names. The newest instance is kept in
 * the global Form52, and mostrar shows it modally.
 */
#include "printing/qsl/qsl_info_window.h"

#include "platform/dialogs.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TForm52 *Form52 = nullptr;

TForm52::TForm52(QWidget *parent)
    : QDialog(parent)
{
    // Each construction overwrites the global, so it points at the latest dialog built.
    Form52 = this;
    setWindowTitle("Info");
    auto *layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QString::fromUtf8(
        "Los campos personalizados admiten un texto libre, que se imprime tal cual, o el nombre de una de "
        "estas columnas del log, escrito exactamente así:\n\n"
        "Dirección 2\nPaís\nC.P.\n\n"
        "Con el nombre de una columna se imprime el dato de esa columna del QSO seleccionado."));
    layout->addWidget(Memo1);
    resize(360, 220);
}

void TForm52::mostrar()
{
    Dialogs::showModal(this);
}
