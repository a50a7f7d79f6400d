/*
 * Lists one box of the eQSL account in a grid, and lets the operator fetch a card or mark log QSOs
 * as confirmed. A box load takes two requests, the box page and then the ADIF file it links to; a
 * card takes the card page and then its image, which goes to the card window. Each chain keeps the
 * m_request value it started with, and a new request, a close, a failure or the time-out raises
 * m_request so that late replies are dropped. Timer1 is the single-shot time-out of the whole
 * chain, and terminado is emitted when a chain succeeds or fails.
 */
#include "exchange/eqsl/eqsl_panel_window.h"

#include "core/grid/grid_sort.h"
#include "core/grid/log_book.h"
#include "core/qso/qso_edit_window.h"
#include "exchange/callbooks/connecting_window.h"
#include "exchange/eqsl/eqsl_account_window.h"
#include "exchange/eqsl/eqsl_card_window.h"
#include "exchange/eqsl/eqsl_inbox.h"
#include "exchange/eqsl/eqsl_upload_text.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/net/http_get.h"
#include "platform/string_grid.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TForm26 *Form26 = nullptr;

namespace {
// Minimum column widths in pixels; ajustaColumnas widens a column past these when its caption or
// its cells need more.
constexpr int kWidths[] = {78, 106, 62, 56, 81, 393};
const QString kTitle = QStringLiteral("ERROR eQSL");

// Every request of the panel: a fresh client, and an end no later than the panel's time-out.
void pide(const QString &url, int timeoutMs, QObject *context, std::function<void(const HttpReply &)> done)
{
    // Example: with Timer1 at 20000 ms the two limits are 10000 and 20000; at 120000 ms they are
    // 10000 and 120000.
    httpGet({url, qMin(10000, timeoutMs), timeoutMs}, context, std::move(done));
}
} // namespace

TForm26::TForm26(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    Form26 = this;
    setWindowTitle("Panel de eQSL");
    auto *layout = new QVBoxLayout(this);

    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel("Logueado como: ", this));
    Label2 = new QLabel("---", this);
    header->addWidget(Label2);
    header->addStretch();
    layout->addLayout(header);

    auto *options = new QHBoxLayout;
    options->addWidget(new QLabel(QString::fromUtf8("Opciones del Buzón:"), this));
    options->addWidget(new QLabel("Desde", this));
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat("dd/MM/yyyy");
    DateTimePicker1->setMinimumDate(QDate(2020, 1, 1));
    // The first load asks from the first day of the previous year onward.
    DateTimePicker1->setDate(QDate(QDate::currentDate().year() - 1, 1, 1));
    options->addWidget(DateTimePicker1);
    options->addWidget(new QLabel("Hasta", this));
    DateTimePicker2 = new QDateEdit(this);
    DateTimePicker2->setCalendarPopup(true);
    DateTimePicker2->setDisplayFormat("dd/MM/yyyy");
    DateTimePicker2->setMaximumDate(QDate(2099, 12, 31));
    DateTimePicker2->setDate(QDate(2040, 12, 31));
    options->addWidget(DateTimePicker2);
    options->addWidget(new QLabel(QString::fromUtf8("Buzón"), this));
    ComboBox2 = new QComboBox(this);
    ComboBox2->addItems({"Entrada", "Salida", "Confirmadas"});
    options->addWidget(ComboBox2);
    Button1 = new QPushButton("Marcar Todas las Recibidas", this);
    Button1->setToolTip("Comprueba y marca todas las confirmadas....");
    Button1->setAutoDefault(false);
    Button1->setEnabled(false);
    options->addWidget(Button1);
    options->addStretch();
    layout->addLayout(options);

    auto *captions = new QHBoxLayout;
    captions->setSpacing(0);
    const char *names[] = {"Distintivo", "Fecha/Hora", "Banda", "Modo", "RST Rc./En.", "Comentarios"};
    for (int c = 0; c < 6; ++c) {
        auto *l = new QLabel(QString::fromUtf8(names[c]), this);
        captions->addWidget(l);
        m_captions << l;
    }
    captions->addStretch();
    layout->addLayout(captions);

    // The grid has no fixed row and a hidden header; the caption labels above it act as the
    // header, and ajustaColumnas keeps them at the columns' widths.
    StringGrid1 = new TStringGrid(this, 6, 1);
    StringGrid1->Model()->SetFixedRows(0);
    StringGrid1->horizontalHeader()->hide();
    ajustaColumnas();
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    StringGrid1->setMinimumSize(800, 320);
    layout->addWidget(StringGrid1, 1);

    layout->addWidget(new QLabel(QString::fromUtf8("Seleccione una opción para ver sus buzones..."), this));
    layout->addWidget(new QLabel(
        QString::fromUtf8("Puede descargar la QSL o marcar como confirmado con el botón derecho del ratón..."), this));
    layout->addWidget(new QLabel("Si la carga se prolonga, ajuste las fechas...", this));
    Label14 = new QLabel(this);
    Label14->hide();
    layout->addWidget(Label14);

    Timer1 = new QTimer(this);
    // Starts at 20 s; a Salida load sets it to 120 s.
    Timer1->setInterval(20000);
    Timer1->setSingleShot(true);
    PopupMenu1 = new QMenu(this);
    DescargarTarjeta1 = PopupMenu1->addAction("&Descargar Tarjeta");
    MarcarRecibida1 = PopupMenu1->addAction("Marcar Recibida");

    DateTimePicker1->installEventFilter(this);
    DateTimePicker2->installEventFilter(this);
    onEvent(ComboBox2, &QComboBox::activated, this, [this](int index) {
        // Choosing the box already loaded does not load it again; activated is emitted only for
        // the user's choices, so the index set in FormShow does not trigger it.
        if (index != m_box)
            cargabuzon();
    });
    onEvent(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    onEvent(StringGrid1, &TStringGrid::DblClick, this, [this] { StringGrid1DblClick(); });
    onEvent(StringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The card and mark actions are offered only for the confirmed box.
        if (ComboBox2->currentIndex() == int(eqsl::Box::Confirmadas))
            PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(pos));
    });
    onEvent(DescargarTarjeta1, &QAction::triggered, this, [this] { DescargarTarjeta1Click(); });
    onEvent(MarcarRecibida1, &QAction::triggered, this, [this] { MarcarRecibida1Click(); });
    onEvent(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

bool TForm26::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DateTimePicker1 || watched == DateTimePicker2) {
        // Only the operator moving on counts, not a message or the calendar taking the focus.
        if (event->type() == QEvent::FocusOut && isVisible()) {
            const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
            // setFocus from the Enter key below carries OtherFocusReason, so Enter alone moves to
            // the grid without reloading.
            if (why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::MouseFocusReason
                || why == Qt::ShortcutFocusReason)
                guarded([this] { cargabuzon(); })();
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                StringGrid1->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm26::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm26::closeEvent(QCloseEvent *event)
{
    FormCloseQuery();
    event->accept();
}

QString TForm26::user() const
{
    // The login is read from the account window's boxes, so Form25 must exist, and their current
    // text is used even before "Guardar".
    return Form25->Edit1->text();
}

QString TForm26::password() const
{
    return Form25->Edit2->text();
}

void TForm26::FormShow()
{
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    // Each opening starts from the inbox and loads it at once.
    ComboBox2->setCurrentIndex(int(eqsl::Box::Entrada));
    cargabuzon();
}

void TForm26::FormCloseQuery()
{
    Timer1->stop();
    // Raising the stamp drops any reply still on its way, so nothing fills the grid or opens a
    // card after closing.
    ++m_request;
    if (Form43)
        Form43->hide();
    Label14->hide();
}

void TForm26::cargabuzon()
{
    // m_box records which box this load is for, so choosing it again in the combo box is ignored.
    m_box = ComboBox2->currentIndex();
    const auto box = eqsl::Box(m_box);
    const QString query = eqsl::boxQuery(user(), password(), DateTimePicker1->date(), DateTimePicker2->date(), box);
    QString path;
    if (box == eqsl::Box::Salida) {
        Button1->setEnabled(false);
        Label14->setText("Descargando OutBox...");
        Timer1->setInterval(120000);
        path = "/qslcard/downloadadif.cfm";
    } else {
        Button1->setEnabled(box == eqsl::Box::Confirmadas);
        Label14->setText("Descargando Inbox...");
        path = "/qslcard/DownloadInBox.cfm";
    }
    Label14->show();
    Form43->showNow();
    Timer1->start();
    // Timer1 is running before the request leaves, and raising the stamp drops any reply of an
    // earlier chain.
    const int request = ++m_request;
    pide(eqsl::serviceRoot() + path + query, Timer1->interval(), this, [this, request](const HttpReply &reply) {
        // A failed request is told by the time-out.
        if (reply.ok)
            boxReply(request, QString::fromUtf8(reply.body));
    });
    Label2->setText(user());
    // The request has already gone out with the empty user; the account window opens modally so
    // that one can be entered.
    if (user().isEmpty())
        Dialogs::showModal(Form25);
}

void TForm26::boxReply(int request, const QString &page)
{
    if (request != m_request)
        return;
    switch (eqsl::boxPage(page)) {
    case eqsl::BoxPage::WrongLogin:
        // A wrong login ends the chain and closes the panel through reject.
        Timer1->stop();
        Form43->hide();
        Label14->hide();
        Dialogs::showMessage("Error recibiendo desde eQSL.\nComprueba usuario y contraseña...");
        ++m_request;
        emit terminado();
        reject();
        return;
    case eqsl::BoxPage::NoEntries:
        // With no entries the grid keeps whatever it listed before.
        Timer1->stop();
        Dialogs::showMessage("No se han encontrado QSOs.\nComprueba la fecha \"Desde\" de las opciones del buzón...");
        Label14->hide();
        Form43->hide();
        emit terminado();
        return;
    case eqsl::BoxPage::File:
        break;
    }
    // A file page without a usable link, or with one pointing away from the service's host, ends
    // the chain as the time-out does.
    const QString url = eqsl::pageAddress(eqsl::serviceRoot(), eqsl::adiLink(page));
    if (url.isEmpty()) {
        falla();
        return;
    }
    // The second request keeps the same stamp, and Timer1, still running from cargabuzon, covers
    // both requests.
    pide(url, Timer1->interval(), this, [this, request](const HttpReply &reply) {
        if (reply.ok)
            fileReply(request, QString::fromLatin1(reply.body));
    });
}

void TForm26::fileReply(int request, const QString &file)
{
    if (request != m_request)
        return;
    limpiaimporta();
    importaadif(file);
    // Column 1 holds "yyyy/mm/dd hh:nn", so its text order follows the time order.
    sortGrid(*StringGrid1->Model(), 1, false);
    Timer1->stop();
    Form43->hide();
    emit terminado();
}

void TForm26::limpiaimporta()
{
    GridModel *g = StringGrid1->Model();
    g->BeginUpdate();
    g->ClearCells();
    g->SetRowCount(1);
    g->EndUpdate();
}

void TForm26::importaadif(const QString &file)
{
    const QList<QStringList> rows = eqsl::boxRecords(file);
    GridModel *g = StringGrid1->Model();
    g->BeginUpdate();
    // One row more than the records: the last row stays blank, and esRegistro and Button1Click
    // leave it out. Example: 3 records give 4 rows, with the records in rows 0 to 2.
    g->SetRowCount(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r)
        g->SetRowCells(r, rows[r]);
    g->SetRowCells(int(rows.size()), QStringList(6));
    g->EndUpdate();
    ajustaColumnas();
    Label14->hide();
}

void TForm26::ajustaColumnas()
{
    // The given widths at least; wider where a caption or a cell needs it, the caption above its column.
    const QAbstractItemView *vista = StringGrid1;
    for (int c = 0; c < 6; ++c) {
        // Example: if the comments caption needs 80 pixels and the longest comment 450, column 5
        // becomes max(393, 80, 450) = 450, and its caption label is fixed at 450 too.
        const int ancho = std::max({kWidths[c], m_captions[c]->sizeHint().width(), vista->sizeHintForColumn(c)});
        StringGrid1->SetColWidths(c, ancho);
        m_captions[c]->setFixedWidth(ancho);
    }
}

bool TForm26::esRegistro(int row) const
{
    // The row must be a record, not the trailing blank row, and the grid must have a current cell.
    return row >= 0 && row < StringGrid1->RowCount() - 1 && StringGrid1->currentIndex().isValid();
}

void TForm26::StringGrid1DblClick()
{
    if (ComboBox2->currentIndex() != int(eqsl::Box::Confirmadas))
        return;
    pideTarjeta();
}

void TForm26::DescargarTarjeta1Click()
{
    pideTarjeta();
}

void TForm26::pideTarjeta()
{
    const int row = StringGrid1->Row();
    if (!esRegistro(row))
        return;
    const QString query = eqsl::cardQuery(user(), password(), StringGrid1->Model()->Rows(row));
    if (query.isEmpty())
        return;
    Label14->setText("Descargando eQSL...");
    Label14->show();
    Form43->showNow();
    Timer1->start();
    // The address is kept for the overload retries, and the retry count starts again from zero for
    // each card.
    m_cardUrl = eqsl::serviceRoot() + "/qslcard/GeteQSL.cfm" + query;
    m_overloads = 0;
    const int request = ++m_request;
    pide(m_cardUrl, Timer1->interval(), this, [this, request](const HttpReply &reply) {
        if (reply.ok)
            cardReply(request, QString::fromUtf8(reply.body));
    });
}

void TForm26::cardReply(int request, const QString &page)
{
    if (request != m_request)
        return;
    Timer1->stop();
    switch (eqsl::cardPage(page)) {
    case eqsl::CardPage::Overload:
        // At most six retries, so a card gets seven requests before the overload message; Timer1
        // stays stopped during each pause and restarts with the new request.
        if (m_overloads < 6) {
            ++m_overloads;
            // A pause on a timer: the window goes on answering meanwhile.
            QTimer::singleShot(retryPauseMs, this, guarded([this, request] {
                // A close, a time-out or a newer request during the pause has raised the stamp,
                // and the retry is then dropped.
                if (request != m_request)
                    return;
                Timer1->start();
                pide(m_cardUrl, Timer1->interval(), this, [this, request](const HttpReply &reply) {
                    if (reply.ok)
                        cardReply(request, QString::fromUtf8(reply.body));
                });
            }));
            return;
        }
        Form27->close();
        Label14->hide();
        Dialogs::error(QString::fromUtf8("Error recibiendo desde eQSL, sobrecarga del servidor remoto, inténtelo más "
                                         "tarde..."),
                       kTitle);
        Form43->hide();
        emit terminado();
        return;
    case eqsl::CardPage::NotFound:
        Form27->close();
        Label14->hide();
        Dialogs::error("Error desde eQSL, no se ha podido encontrar la entrada...", kTitle);
        Form43->hide();
        emit terminado();
        return;
    case eqsl::CardPage::Rejected:
        Form27->close();
        Label14->hide();
        Dialogs::information("Este QSO no ha sido aceptado por el destinatario...", "INFO eQSL");
        Form43->hide();
        emit terminado();
        return;
    case eqsl::CardPage::Image:
        break;
    }
    const QString url = eqsl::pageAddress(eqsl::serviceRoot(), eqsl::cardImagePath(page));
    if (url.isEmpty()) {
        falla();
        return;
    }
    Timer1->start();
    // Unlike the other steps, a failed image request is passed on, so it fails at once through
    // falla instead of waiting for Timer1.
    pide(url, Timer1->interval(), this,
         [this, request](const HttpReply &reply) { imageReply(request, reply.ok, reply.body); });
}

void TForm26::imageReply(int request, bool ok, const QByteArray &bytes)
{
    if (request != m_request)
        return;
    if (!ok || !Form27->muestraTarjeta(bytes)) {
        falla();
        return;
    }
    Timer1->stop();
    Label14->hide();
    // terminado is emitted before the card window is shown modally.
    emit terminado();
    Dialogs::showModal(Form27);
}

// A reply that cannot be used ends the request as its time-out does.
void TForm26::falla()
{
    Timer1Timer();
}

void TForm26::Timer1Timer()
{
    // The stamp is raised first, so any reply arriving after the error is dropped; the card window
    // is closed and the connecting window hidden whichever chain was running.
    ++m_request;
    Timer1->stop();
    Label14->hide();
    Form27->close();
    Form43->hide();
    Dialogs::error(QString::fromUtf8("Error recibiendo desde eQSL, compruebe su conexión a Internet o inténtelo más "
                                     "tarde..."),
                   kTitle);
    emit terminado();
}

void TForm26::Button1Click()
{
    if (ComboBox2->currentIndex() != int(eqsl::Box::Confirmadas))
        return;
    QList<QStringList> rows;
    const GridModel *g = StringGrid1->Model();
    // Every grid row except the trailing blank one is passed on.
    for (int r = 0; r < g->RowCount() - 1; ++r)
        rows << g->Rows(r);
    const int count = eqsl::markAllReceived(libro->cells(), rows);
    // The confirmed check box is set only when a QSO was newly marked, but the view is refreshed
    // and the log saved every time.
    if (count > 0)
        Form5->CheckBox4->setChecked(true);
    libro->showConfirmed();
    libro->save();
    Dialogs::showMessage("Se han marcado " + QString::number(count) + " nuevos QSOs confirmados.");
}

void TForm26::MarcarRecibida1Click()
{
    const int row = StringGrid1->Row();
    // A log of two rows or fewer has no row that markReceived compares, so the action returns
    // without a message.
    if (!esRegistro(row) || libro->cells().RowCount() <= 2)
        return;
    switch (eqsl::markReceived(libro->cells(), StringGrid1->Model()->Rows(row))) {
    case eqsl::MarkOne::Marked:
        Form5->CheckBox4->setChecked(true);
        libro->showConfirmed();
        libro->save();
        Dialogs::showMessage("El QSO ha sido marcado como confirmado mediante eQSL...");
        return;
    case eqsl::MarkOne::Already:
        // An already confirmed QSO only sets the check box; the log is not saved again.
        Form5->CheckBox4->setChecked(true);
        Dialogs::showMessage("El QSO ya estaba confirmado...");
        return;
    case eqsl::MarkOne::NotFound:
        Dialogs::showMessage("No se ha podido localizar el QSO...");
        return;
    }
}
