/*
 * Mails the shown QSL card and marks its QSO as confirmed. SpeedButton2Click takes the shown row's
 * data, builds the HTML, disables the button and asks the secret store for the SMTP password.
 * enviaCorreo runs when the password arrives: it finds the row again, checks settings and
 * addresses, builds the message with the card as JPEG and hands it to smtpSend. m_sending stays
 * set, and the button stays disabled, until done runs, either on an early return or in the send
 * callback.
 */
#include "printing/qsl/qsl_preview_window.h"

#include "core/grid/log_book.h"
#include "core/qso/qso_edit_window.h"
#include "platform/dialogs.h"
#include "platform/net/smtp_send.h"
#include "platform/settings.h"
#include "platform/secrets/secret_store.h"
#include "platform/string_grid.h"
#include "printing/qsl/mail_settings_window.h"
#include "printing/qsl/qsl_designer_window.h"
#include "printing/qsl/qsl_mail_message.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDateTime>
#include <QPushButton>
#include <cmath>

// At 300 dpi, 140 by 90 mm gives lround(1653.5) = 1654 by lround(1062.99) = 1063 pixels. The image
// is stretched to that size without keeping its aspect ratio, and alpha is dropped before JPEG
// encoding at quality 85.
QByteArray BitmapAJPEG(const QImage &bitmap, int dpi, double widthMm, double heightMm)
{
    const int w = int(std::lround(dpi * widthMm / 25.4));
    const int h = int(std::lround(dpi * heightMm / 25.4));
    const QImage picture =
        bitmap.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 85);
    return jpeg;
}

namespace {
QString setting(const char *key)
{
    return readSetting(QString::fromLatin1(key));
}
} // namespace

void TForm45::SpeedButton2Click()
{
    // A send already in progress makes a second click do nothing.
    if (m_sending)
        return;
    const int row = filaMostrada();
    if (row < 0) {
        Dialogs::showMessage(QString::fromUtf8("El QSO de esta tarjeta ya no está en el log..."));
        return;
    }
    // Everything the send needs is taken now, on this thread.
    TStringGrid *g = m_libro->grid();
    const auto cell = [g, row](int c) { return g->Cells(c, row); };
    // The field order is operator 12, call 1, date 3, time 2, band 4, mode 5.
    const QString html = qslMailHtml({cell(12), cell(1), cell(3), cell(2), cell(4), cell(5)});
    SpeedButton2->setEnabled(false);
    SpeedButton2->setCursor(Qt::BusyCursor);
    m_sending = true;
    secretStore().read(QString::fromLatin1(kSmtpPasswordKey), this, [this, html, row](const QString &password) {
        enviaCorreo(html, row, password);
    });
}

void TForm45::enviaCorreo(const QString &html, int shownRow, const QString &password)
{
    // Every path below calls this exactly once, either before returning or in the smtpSend
    // callback, so the button never stays disabled after a reply.
    const auto done = [this] {
        m_sending = false;
        SpeedButton2->setEnabled(true);
        SpeedButton2->unsetCursor();
    };
    // The QSO may have moved while the keyring answered.
    const int row = findRow(m_libro->cells(), qso, shownRow);
    TStringGrid *g = m_libro->grid();
    // An unfound row reads as empty cells, so the checks below see empty values.
    const auto cell = [g, row](int c) { return row < 0 ? QString() : g->Cells(c, row); };
    const QString host = setting(kSmtpHostKey), port = setting(kSmtpPortKey), from = setting(kSmtpAddressKey);
    // The settings are checked before the row, so an incomplete configuration is reported even
    // when the QSO has gone.
    if (host.trimmed().isEmpty() || port.trimmed().isEmpty() || from.trimmed().isEmpty()
        || password.trimmed().isEmpty()) {
        done();
        Dialogs::showMessage(QString::fromUtf8("La configuración SMTP está incompleta..."));
        Dialogs::showModal(Form55);
        return;
    }
    if (row < 0) {
        done();
        Dialogs::showMessage(QString::fromUtf8("El QSO de esta tarjeta ya no está en el log..."));
        return;
    }
    // The operator also becomes the sender's display name, so it needs at least 3 characters.
    if (cell(12).size() < 3) {
        done();
        Dialogs::showMessage("No existe el campo Operador o no es correcto para este QSO...");
        return;
    }
    // An address with a line break in it is no address.
    const QString to = cell(25);
    // If headerText changes the text, the cell held control characters.
    if (headerText(to) != to || !validarEmailSimple(to)) {
        done();
        Dialogs::showMessage(QString::fromUtf8("No existe ninguna dirección de correo donde enviar la confirmación..."));
        return;
    }
    SmtpMessage m;
    m.recipients << to;
    // A copy setting that is not a number counts as no copy.
    const QString own = headerText(setting("Email"));
    // The own copy is added only as an envelope recipient, never as a header, and only when the
    // copy setting reads exactly as the number 1.
    if (setting(kSmtpCopyKey).toInt() == 1 && Form44->ValidarEmailSimple(own))
        m.recipients << own;

    QslMail mail;
    mail.fromAddress = from;
    mail.fromName = cell(12);
    mail.to = to;
    mail.subject = QString::fromUtf8("Confirmación de QSO con ") + cell(1);
    mail.html = html;
    mail.jpeg = BitmapAJPEG(cardImage(), 300, 140, 90);
    mail.date = QDateTime::currentDateTimeUtc();
    m.message = qslMimeMessage(mail);
    m.host = host.trimmed();
    m.port = port.trimmed().toInt();
    // The port and the plain-sending option together choose the connection security.
    m.security = smtpSecurityForPort(m.port, setting(kSmtpPlainKey) == "1");
    // Only on these ports does the option let the mail go out unencrypted.
    if (smtpSecurityForPort(m.port, true) == SmtpSecurity::StartTlsIfOffered)
        m.noStartTlsAdvice = QString::fromUtf8("para enviar sin cifrar, marque «Permitir envío sin cifrar si el "
                                               "servidor no ofrece STARTTLS» en la configuración del correo");
    m.user = from.trimmed();
    m.password = password;
    m.from = headerText(from.trimmed());
    m.stallSeconds = smtpStallSeconds;
    // The identity, row, call and log are copied into the callback so it does not read this
    // window's later state.
    const RowIdentity id = qso;
    const QString call = cell(1);
    LogBook *libro = m_libro;
    smtpSend(m, this, [done, id, row, call, libro](bool ok, const QString &error) {
        done();
        if (!ok) {
            Dialogs::showMessage("Error enviando correo: " + error);
            return;
        }
        TStringGrid *grid = libro->grid();
        // The log may have changed during the send, so the row is looked up again.
        const int now = findRow(*grid->Model(), id, row);
        if (now < 0) {
            Dialogs::showMessage("Correo enviado correctamente a " + call
                                 + QString::fromUtf8("... El QSO ya no está en el log y no se ha marcado."));
            return;
        }
        // Column 14 gets "Y" and column 16 gets "Email". The log is saved only when rutagrd names
        // a file.
        grid->SetCells(14, now, "Y");
        grid->SetCells(16, now, "Email");
        Form5->CheckBox1->setChecked(true);
        libro->showConfirmed();
        if (!rutagrd.isEmpty())
            libro->save();
        Dialogs::showMessage("Correo enviado correctamente a " + call + "...");
    });
}
