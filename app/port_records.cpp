#include "app/main_window.h"

#include "exchange/fields/upper_case.h"
#include "exchange/ports/selector_items.h"
#include "exchange/ports/udp_record.h"
#include "platform/status_bar.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
// The selectors hold fixed lists: a value that is no item leaves them as they
// are, and the add takes the record's own value.
void muestraSiEsElemento(QComboBox *selector, const QString &texto)
{
    const int i = selector->findText(texto, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i >= 0)
        selector->setCurrentIndex(i);
}
} // namespace

void TForm1::ProcesarQSODesdeCadenaUDP(const QString &Datos)
{
    const QString texto = mayusculas(Datos + QStringLiteral("\r\n"));
    vaciaPendientes();
    const UdpRecord r = readUdpRecord(texto, elementos(ComboBox1), elementos(ComboBox2));
    if (!r.error.isEmpty()) {
        StatusBar1->SetPanel(5, "Registro UDP ignorado: " + r.error);
        return;
    }
    Edit1->setText(r.call);
    if (r.band) {
        muestraSiEsElemento(ComboBox1, *r.band);
        bandasocket = *r.band;
    }
    if (r.freq) {
        Edit4->setText(*r.freq);
        freqsocket = *r.freq;
    }
    freqRegistroSocket = true;
    if (r.mode) {
        muestraSiEsElemento(ComboBox2, *r.mode);
        modosocket = *r.mode;
    }
    if (r.date)
        fechasocket = *r.date;
    if (r.time)
        horasocket = *r.time;
    if (r.rstSent) {
        Edit3->setText(*r.rstSent);
        rstEnviadoSocket = true;
    }
    if (r.rstRcvd) {
        Edit2->setText(*r.rstRcvd);
        rstRecibidoSocket = true;
    }
    if (r.gridsquare)
        gridsquare = *r.gridsquare;
    if (r.comment)
        comment = *r.comment;
    SpeedButton1Click();
}
