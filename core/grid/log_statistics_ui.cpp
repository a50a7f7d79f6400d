#include "app/main_window.h"

#include "core/grid/log_book.h"
#include "platform/pending_messages.h"
#include "platform/string_grid.h"

#include <QLabel>

void TForm1::Button1Click()
{
    const TEstadisticasLog e = libro->statistics();
    processPendingMessages();
    Label34->setText(QString::number(e.dxcc));
    Label42->setText(QString::number(e.continentes));
    Label37->setText(QString::number(e.qsos));
    Label44->setText(QString::number(e.zonascq));
    Label46->setText(QString::number(e.zonasitu));
}

void TForm1::dameconfirmados()
{
    if (StringGrid1->RowCount() <= 2)
        return;
    const TConfirmados c = libro->confirmed();
    Label58->setText(QString::number(c.eqslRecibida));
    Label59->setText(QString::number(c.tarjetaRecibida));
    Label57->setText(QString::number(c.eqslRecibida + c.tarjetaRecibida));
    Label64->setText(QString::number(c.eqslEnviada));
    Label65->setText(QString::number(c.tarjetaEnviada));
    Label61->setText(QString::number(c.eqslEnviada + c.tarjetaEnviada));
}
