/*
 * Keeps the global Form24 pointing at the live instance, and clears it on destruction only if it
 * still points there. Open passes its text through QUrl::fromUserInput to the desktop.
 */
#include "app/open_window.h"

#include <QDesktopServices>
#include <QUrl>

TForm24 *Form24 = nullptr;

TForm24::TForm24(QWidget *parent) : QWidget(parent)
{
    setWindowTitle("Imprimir etiquetas");
    Form24 = this;
}

TForm24::~TForm24()
{
    if (Form24 == this)
        Form24 = nullptr;
}

bool TForm24::Open(const QString &sCommand)
{
    return QDesktopServices::openUrl(QUrl::fromUserInput(sCommand));
}
