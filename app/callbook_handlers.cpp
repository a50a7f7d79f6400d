#include "app/main_window.h"
#include "exchange/callbooks/bulk_lookup_window.h"
#include "exchange/callbooks/call_pages.h"
#include "platform/dialogs.h"
#include "platform/status_bar.h"

#include <QComboBox>
#include <QLineEdit>

void TForm1::DescargaMasivadeQRZ1Click()
{
    if (!Dialogs::askYesNo(QString::fromUtf8("Dependiendo de la cantidad de QSOs este proceso puede tardar y una vez "
                                             "haya comenzado no se podrá detener hasta que finalice. ¿Deseas "
                                             "continuar?...")))
        return;
    Form47->show();
}

void TForm1::SpeedButton10Click()
{
    const CallPage page = ComboBox1->currentText() == QLatin1String("11M") ? CallPage::MyEqsl : CallPage::Qrz;
    if (!openCallPage(page, Edit1->text()))
        StatusBar1->SetPanel(5, noMyEqslAddressText());
}
