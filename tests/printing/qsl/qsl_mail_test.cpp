#include "qsl_fixture.h"

#include "core/qso/qso_edit_window.h"
#include "platform/secrets/memory_secret_store.h"
#include "platform/secrets/secret_store.h"
#include "platform/net/smtp_send.h"
#include "printing/qsl/mail_settings_window.h"
#include "support/settle.h"
#include "support/smtp_stand_in.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTimer>

namespace {

// One part of a received message, its headers and its body decoded.
struct MimePart
{
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

// Folded lines are joined first: each CR LF followed by a space or tab becomes one space, so a
// continued value reads as one. Lines are then split at LF, and trimmed drops the CR. A line
// without a colon, or starting with one, is skipped. A repeated name keeps only its last value.
QMap<QByteArray, QByteArray> headersOf(const QByteArray &block)
{
    QMap<QByteArray, QByteArray> out;
    QByteArray unfolded = block;
    unfolded.replace("\r\n ", " ").replace("\r\n\t", " ");
    for (const QByteArray &line : unfolded.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            out.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    return out;
}

struct ParsedMail
{
    QMap<QByteArray, QByteArray> headers;
    QList<MimePart> parts;
};

// The headers end at the first blank line, and the boundary comes from the quoted boundary
// parameter of Content-Type. Each part runs from just after its boundary line's CR LF to the next
// boundary. Its headers end at its own blank line, and its body is Base64-decoded. The walk stops
// at the closing boundary, the one followed by "--".
ParsedMail parse(const QByteArray &data)
{
    ParsedMail m;
    const qsizetype end = data.indexOf("\r\n\r\n");
    m.headers = headersOf(data.left(end));
    const QRegularExpression b("boundary=\"([^\"]+)\"");
    const QByteArray boundary = "--" + b.match(QString::fromLatin1(m.headers.value("content-type"))).captured(1).toLatin1();
    const QList<QByteArray> chunks = data.mid(end + 4).split('\n');
    QByteArray body = data.mid(end + 4);
    qsizetype at = body.indexOf(boundary);
    while (at >= 0) {
        const qsizetype start = at + boundary.size();
        if (body.mid(start, 2) == "--")
            break;
        const qsizetype next = body.indexOf(boundary, start);
        const QByteArray part = body.mid(start + 2, next - start - 2);
        const qsizetype split = part.indexOf("\r\n\r\n");
        MimePart p;
        p.headers = headersOf(part.left(split));
        p.body = QByteArray::fromBase64(part.mid(split + 4));
        m.parts << p;
        at = next;
    }
    return m;
}

// Only UTF-8 Base64 encoded words are decoded. Their texts are joined, dropping any spaces or
// folds between words. A value with no encoded word is returned as it is.
QString decodedWords(const QByteArray &value)
{
    QString out;
    const QRegularExpression word("=\\?UTF-8\\?B\\?([^?]*)\\?=");
    auto it = word.globalMatch(QString::fromLatin1(value));
    if (!it.hasNext())
        return QString::fromUtf8(value);
    while (it.hasNext())
        out += QString::fromUtf8(QByteArray::fromBase64(it.next().captured(1).toLatin1()));
    return out;
}

// Polls every 20 ms with QTest::qWait, so timers and sockets keep running, for at most ms
// milliseconds. It then fails the test if the condition is still false.
void waitUntil(const std::function<bool()> &condition, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < ms)
        QTest::qWait(20);
    ASSERT_TRUE(condition());
}

void waitFor(const bool &flag)
{
    // The flag is taken by reference, so the loop sees a change made later by a callback.
    waitUntil([&flag] { return flag; });
}

class QslMailTest : public QslTest
{
protected:
    void SetUp() override
    {
        // The in-memory store and the environment variable are both set before QslTest::SetUp, so
        // they are in place when the program starts.
        auto store = std::make_unique<MemorySecretStore>();
        setSecretStore(std::move(store));
        qputenv("KJZ_CA_FILE", HttpsStandIn::caFile().toUtf8());
        QslTest::SetUp();
        // CheckBox2 puts the call on the card before the designer opens.
        Form44->CheckBox2->setChecked(true);
        openDesigner();
    }
    void TearDown() override
    {
        qunsetenv("KJZ_CA_FILE");
        QslTest::TearDown();
    }
    // The mail settings as the operator saves them in "Configuración Correo".
    void configure(quint16 port, const QString &password = "secreto", bool copy = false)
    {
        // The settings window opens modally. The handler shows it, fills the host, port, sender,
        // password and copy box, and saves with SpeedButton1.
        dialogs->onModal([=](QWidget *w) {
            w->show();
            waitUntil([] { return Form55->passwordReady(); }); // the keyring answers after the window shows
            Form55->Edit1->setText("localhost");
            Form55->Edit2->setText(QString::number(port));
            Form55->Edit3->setText("yo@ejemplo.es");
            Form55->Edit4->setText(password);
            Form55->CheckBox1->setChecked(copy);
            Form55->SpeedButton1->click();
            return 0;
        });
        Form1->Correo1->trigger();
    }
    // Presses "Enviar y Confirmar por Email" and waits for the send to end, the event loop running.
    void send(int waitMs = 20000)
    {
        Form45->SpeedButton2->click();
        QElapsedTimer t;
        t.start();
        // Polls while the preview reports a send in progress. The assertion fails the test if it
        // is still sending after waitMs.
        while (Form45->sending() && t.elapsed() < waitMs)
            QTest::qWait(20);
        ASSERT_FALSE(Form45->sending());
    }
    // Columns 14 and 16 of the row, joined by "/". A fresh QSO reads "N/" and a mailed one
    // "Y/Email".
    QString marks(int row = 1) const
    {
        return Form1->StringGrid1->Cells(14, row) + "/" + Form1->StringGrid1->Cells(16, row);
    }
    QString savedMarks() const
    {
        const QStringList lines = readLines(homePath("logs/log.grd"));
        // With no saved log, or one too short to hold the counts and widths, the result is an
        // empty string.
        if (lines.size() < 10)
            return QString();
        // Column by column after 3 counts and 30 widths: column c, row r at 33 + c * rows + r.
        const int rows = lines[1].toInt();
        return lines.value(33 + 14 * rows + 1) + "/" + lines.value(33 + 16 * rows + 1);
    }
};

// The full path: one encrypted login, one mail to the QSO's address, and both marks set in the
// grid and on disk. The message must be multipart/related, with an HTML part and the card as an
// inline JPEG that has Content-ID <Qsl>.
TEST_F(QslMailTest, StartTlsSendsOneMailWithTheCardAndMarksTheQso)
{
    SmtpStandIn server(SmtpStandIn::Mode::StartTls);
    configure(server.port());
    send();
    ASSERT_EQ(server.mails().size(), 1) << texts().join("|").toStdString();
    EXPECT_EQ(texts().last(), "Correo enviado correctamente a EA1ABC...");
    EXPECT_EQ(marks(), "Y/Email");
    EXPECT_EQ(savedMarks(), "Y/Email");
    EXPECT_TRUE(Form5->CheckBox1->isChecked());
    ASSERT_EQ(server.logins().size(), 1);
    EXPECT_TRUE(server.logins()[0].encrypted);

    const SmtpStandIn::Mail mail = server.mails()[0];
    EXPECT_EQ(mail.from, "yo@ejemplo.es");
    EXPECT_EQ(mail.recipients, QStringList{"juan@ejemplo.es"});
    const ParsedMail m = parse(mail.data);
    EXPECT_TRUE(m.headers.value("content-type").startsWith("multipart/related; type=\"text/html\""));
    EXPECT_EQ(decodedWords(m.headers.value("subject")), QString::fromUtf8("Confirmación de QSO con EA1ABC"));
    EXPECT_TRUE(m.headers.value("from").endsWith("<yo@ejemplo.es>"));
    EXPECT_TRUE(m.headers.value("from").contains("PEPE"));
    EXPECT_EQ(m.headers.value("to"), "<juan@ejemplo.es>");
    EXPECT_TRUE(m.headers.contains("date"));
    EXPECT_TRUE(m.headers.contains("message-id"));
    EXPECT_FALSE(m.headers.contains("bcc"));
    ASSERT_EQ(m.parts.size(), 2);
    EXPECT_EQ(m.parts[0].headers.value("content-type"), "text/html; charset=utf-8");
    const QString html = QString::fromUtf8(m.parts[0].body);
    EXPECT_TRUE(html.contains("<td style=\"width: 37.2048%;\">EA1ABC</td>"));
    EXPECT_TRUE(html.contains("href=\"https://www.tervalia.org/kjz\""));
    EXPECT_EQ(m.parts[1].headers.value("content-id"), "<Qsl>");
    EXPECT_TRUE(m.parts[1].headers.value("content-disposition").startsWith("inline"));
    EXPECT_TRUE(m.parts[1].headers.value("content-disposition").contains("qsl.jpg"));
    const QImage card = QImage::fromData(m.parts[1].body, "JPG");
    // The card image sent is 1654 × 1063 pixels.
    EXPECT_EQ(card.size(), QSize(1654, 1063));

    // After a restart the marks are there and no password is in the settings file.
    restartProgram();
    EXPECT_FALSE(readLines(homePath("config.ini")).join("\n").contains("secreto"));
    EXPECT_FALSE(readLines(homePath("config.ini")).join("\n").contains("PasswordSMTP"));
}

TEST_F(QslMailTest, TheTransportSpeaksImplicitTls)
{
    SmtpStandIn server(SmtpStandIn::Mode::ImplicitTls);
    // smtpSend is called directly, without the preview's checks, to test the transport on its own.
    SmtpMessage m;
    m.host = "localhost";
    m.port = server.port();
    m.security = SmtpSecurity::ImplicitTls;
    m.user = "yo@ejemplo.es";
    m.password = "secreto";
    m.from = "yo@ejemplo.es";
    m.recipients << "juan@ejemplo.es";
    // The body holds a line with a single dot. The server must receive it unchanged, so the sender
    // has to double the dot and the server has to remove the extra one.
    m.message = "Subject: x\r\n\r\nhola\r\n.\r\nmas\r\n";
    bool done = false, sent = false;
    QString error;
    smtpSend(m, Form45, [&](bool ok, const QString &e) {
        done = true;
        sent = ok;
        error = e;
    });
    waitFor(done);
    EXPECT_TRUE(sent) << error.toStdString();
    ASSERT_EQ(server.logins().size(), 1);
    EXPECT_TRUE(server.logins()[0].encrypted);
    ASSERT_EQ(server.mails().size(), 1);
    EXPECT_TRUE(server.mails()[0].data.contains("hola\r\n.\r\nmas")) << "dot-stuffing undone";

    // The same server spoken to as STARTTLS: no password crosses.
    m.security = SmtpSecurity::StartTls;
    // STARTTLS against the implicit-TLS server cannot succeed, and the 2-second stall limit keeps
    // the wait short. The login count staying at 1 shows the second attempt never logged in.
    m.stallSeconds = 2;
    done = false;
    smtpSend(m, Form45, [&](bool ok, const QString &) {
        done = true;
        sent = ok;
    });
    waitFor(done);
    EXPECT_FALSE(sent);
    EXPECT_EQ(server.logins().size(), 1);
}

// "Error enviando correo: ", the reason in Spanish, then the library's own text in brackets.
void expectMailError(const QString &text, const QString &reason)
{
    const QString start = "Error enviando correo: " + reason;
    EXPECT_TRUE(text.startsWith(start)) << text.toStdString();
    // The rest of the text must be a space and a bracketed detail that ends the text.
    EXPECT_TRUE(QRegularExpression(" \\(.+\\)$").match(text.mid(start.size())).hasMatch()) << text.toStdString();
}

// Each case is a server that either offers no STARTTLS or presents a certificate that is untrusted
// or for another host. In every case no login or mail reaches the server, the QSO stays unmarked
// and no log file is saved.
TEST_F(QslMailTest, RefusedBeforeThePasswordIsSent)
{
    const QString noTls = QString::fromUtf8("el servidor no ofrece cifrado (STARTTLS); para enviar sin cifrar, marque "
                                            "«Permitir envío sin cifrar si el servidor no ofrece STARTTLS»");
    const QString untrusted = QString::fromUtf8("el certificado del servidor no es de confianza");
    const struct
    {
        SmtpStandIn::Mode mode;
        HttpsStandIn::Certificate certificate;
        QString reason;
    } cases[] = {{SmtpStandIn::Mode::NoStartTls, HttpsStandIn::Certificate::Trusted, noTls},
                 {SmtpStandIn::Mode::StartTls, HttpsStandIn::Certificate::Untrusted, untrusted},
                 {SmtpStandIn::Mode::StartTls, HttpsStandIn::Certificate::OtherHost, untrusted}};
    for (const auto &c : cases) {
        SmtpStandIn server(c.mode, c.certificate);
        configure(server.port());
        dialogs->clear();
        send();
        EXPECT_EQ(server.logins().size(), 0);
        EXPECT_EQ(server.mails().size(), 0);
        ASSERT_FALSE(texts().isEmpty());
        expectMailError(texts().last(), c.reason);
        EXPECT_EQ(marks(), "N/");
        EXPECT_FALSE(QFile::exists(homePath("logs/log.grd")));
    }
}

TEST_F(QslMailTest, AWrongPasswordOrNoServerMarksNothingAndSaysWhy)
{
    SmtpStandIn server(SmtpStandIn::Mode::StartTls);
    // The wrong password still reaches the server as a login, which the server refuses, so no mail
    // follows.
    configure(server.port(), "otra");
    send();
    ASSERT_EQ(server.logins().size(), 1);
    EXPECT_EQ(server.mails().size(), 0);
    expectMailError(texts().last(), QString::fromUtf8("el servidor ha rechazado el usuario o la contraseña"));
    EXPECT_EQ(marks(), "N/");

    // Nothing listens on the port any more.
    QTcpServer closed;
    // Listening and then closing at once gives a local port that nothing listens on.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    configure(port);
    send();
    expectMailError(texts().last(), QString::fromUtf8("no se puede conectar con el servidor"));
    EXPECT_EQ(marks(), "N/");
}

TEST_F(QslMailTest, ASilentServerFailsAfterTheLimitWhileTheWindowsStayAlive)
{
    SmtpStandIn server(SmtpStandIn::Mode::Silent);
    configure(server.port());
    // A 2-second stall limit keeps the test short. The elapsed time of at least 1.5 s shows that
    // the send waited for the limit rather than failing early.
    Form45->smtpStallSeconds = 2;
    Form45->SpeedButton2->click();
    // While the send runs, the button is disabled and shows a busy cursor; it is enabled again
    // once the send ends.
    EXPECT_FALSE(Form45->SpeedButton2->isEnabled());
    EXPECT_EQ(Form45->SpeedButton2->cursor().shape(), Qt::BusyCursor);
    // The event loop runs meanwhile: a timer fires.
    bool ticked = false;
    QTimer::singleShot(100, [&ticked] { ticked = true; });
    QElapsedTimer t;
    t.start();
    while (Form45->sending() && t.elapsed() < 15000)
        QTest::qWait(20);
    EXPECT_TRUE(ticked);
    EXPECT_FALSE(Form45->sending());
    EXPECT_GE(t.elapsed(), 1500);
    EXPECT_TRUE(Form45->SpeedButton2->isEnabled());
    EXPECT_TRUE(texts().last().startsWith("Error enviando correo: "));
    EXPECT_EQ(marks(), "N/");
}

TEST_F(QslMailTest, ClosingTheProgramEndsASendAtOnce)
{
    SmtpStandIn server(SmtpStandIn::Mode::Silent);
    configure(server.port());
    Form45->SpeedButton2->click();
    QElapsedTimer t;
    t.start();
    // Waiting for the connection ensures that stopSmtpSends finds a send in progress.
    while (server.connections() == 0 && t.elapsed() < 10000)
        QTest::qWait(20);
    ASSERT_EQ(server.connections(), 1);
    t.restart();
    stopSmtpSends(); // what the program does when it quits
    while (Form45->sending() && t.elapsed() < 10000)
        QTest::qWait(20);
    EXPECT_FALSE(Form45->sending());
    EXPECT_LT(t.elapsed(), 5000) << "the 30 s stall limit was not waited for";
    EXPECT_EQ(marks(), "N/");
}

// With the copy option on, the address under the Email key becomes a second envelope recipient. It
// does not appear anywhere in the message data.
TEST_F(QslMailTest, TheBlindCopyIsAnEnvelopeRecipientOnly)
{
    SmtpStandIn server(SmtpStandIn::Mode::StartTls);
    Form1->grabakey(homePath("config.ini"), "Email", "estacion@ejemplo.es");
    configure(server.port(), "secreto", true);
    send();
    ASSERT_EQ(server.mails().size(), 1);
    EXPECT_EQ(server.mails()[0].recipients, (QStringList{"juan@ejemplo.es", "estacion@ejemplo.es"}));
    EXPECT_FALSE(server.mails()[0].data.contains("estacion@"));

    // A copy setting that is not a number sends no copy.
    Form1->grabakey(homePath("config.ini"), "RecibirCopiaSMTP", "si");
    send();
    ASSERT_EQ(server.mails().size(), 2);
    EXPECT_EQ(server.mails()[1].recipients, QStringList{"juan@ejemplo.es"});
}

TEST_F(QslMailTest, LineBreaksInTheCellsAddNoHeaderNorRecipient)
{
    SmtpStandIn server(SmtpStandIn::Mode::StartTls);
    configure(server.port());
    TStringGrid *g = Form1->StringGrid1;
    // The call cell and the operator cell each carry a CR LF and a header line, and the mode cell
    // carries HTML markup.
    g->SetCells(1, 1, "EA1ABC\r\nBcc: espia@malo.es");
    g->SetCells(12, 1, "PEPE\r\nX-Extra: 1");
    g->SetCells(5, 1, "<script>SSB</script>");
    Form45->FormShow();
    send();
    ASSERT_EQ(server.mails().size(), 1) << texts().join("|").toStdString();
    const SmtpStandIn::Mail mail = server.mails()[0];
    EXPECT_EQ(mail.recipients.size(), 1);
    const ParsedMail m = parse(mail.data);
    EXPECT_FALSE(m.headers.contains("bcc"));
    EXPECT_FALSE(m.headers.contains("x-extra"));
    EXPECT_FALSE(m.headers.contains("cc"));
    const QString html = QString::fromUtf8(m.parts.value(0).body);
    EXPECT_TRUE(html.contains("&lt;script&gt;SSB&lt;/script&gt;"));
    EXPECT_FALSE(html.contains("<script>"));

    // In the address, a line break makes it no address at all.
    g->SetCells(25, 1, "juan@ejemplo.es\r\nX-Cc: otro");
    send();
    EXPECT_EQ(texts().last(), QString::fromUtf8("No existe ninguna dirección de correo donde enviar la confirmación..."));
    EXPECT_EQ(server.mails().size(), 1);
}

// Each missing piece stops the send before any connection is made. Missing settings bring up the
// settings window along with a message. An operator cell of "PE" is rejected, and an address
// without a dot after the @ fails the simple check.
TEST_F(QslMailTest, TheSendStopsOnMissingData)
{
    SmtpStandIn server(SmtpStandIn::Mode::StartTls);
    // Nothing configured: the message and the settings window.
    bool settingsShown = false;
    dialogs->onModal([&settingsShown](QWidget *w) {
        settingsShown = w == Form55;
        return 0;
    });
    send();
    EXPECT_TRUE(settingsShown);
    EXPECT_EQ(texts().last(), QString::fromUtf8("La configuración SMTP está incompleta..."));

    configure(server.port());
    TStringGrid *g = Form1->StringGrid1;
    g->SetCells(12, 1, "PE");
    send();
    EXPECT_EQ(texts().last(), "No existe el campo Operador o no es correcto para este QSO...");
    g->SetCells(12, 1, "PEPE");
    g->SetCells(25, 1, "juan@ejemplo");
    send();
    EXPECT_EQ(texts().last(), QString::fromUtf8("No existe ninguna dirección de correo donde enviar la confirmación..."));
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(marks(), "N/");
}

// The rows swap while the mail is on its way. The mail still goes to the QSO on the card, and the
// mark follows that QSO to row 2, leaving row 1 unmarked.
TEST_F(QslMailTest, TheMailGoesToTheQsoOfTheCardEvenAfterASort)
{
    SmtpStandIn server(SmtpStandIn::Mode::StartTls);
    configure(server.port());
    Form45->smtpStallSeconds = 5;
    Form45->SpeedButton2->click();
    // The rows change places while the mail is on its way.
    TStringGrid *g = Form1->StringGrid1;
    QStringList first, second;
    for (int c = 0; c < 30; ++c)
        first << g->Cells(c, 1), second << g->Cells(c, 2);
    g->Model()->SetRowCells(1, second);
    g->Model()->SetRowCells(2, first);
    QElapsedTimer t;
    t.start();
    while (Form45->sending() && t.elapsed() < 20000)
        QTest::qWait(20);
    ASSERT_EQ(server.mails().size(), 1);
    EXPECT_EQ(server.mails()[0].recipients, QStringList{"juan@ejemplo.es"});
    EXPECT_EQ(marks(2), "Y/Email");
    EXPECT_EQ(marks(1), "N/");
}

// The server waits 500 ms before accepting the data, which is long enough to overwrite row 1 with
// row 2 and drop a row. The send still reports success, but with the QSO gone no row is marked and
// no log is saved.
TEST_F(QslMailTest, AQsoDeletedDuringTheSendIsNotMarked)
{
    SmtpStandIn server(SmtpStandIn::Mode::StartTls);
    server.setDataReplyDelay(500);
    configure(server.port());
    Form45->SpeedButton2->click();
    waitUntil([&server] { return server.mails().size() == 1; });
    // The QSO goes while the server has yet to say the mail is taken.
    TStringGrid *g = Form1->StringGrid1;
    for (int c = 0; c < 30; ++c)
        g->SetCells(c, 1, g->Cells(c, 2));
    // The ">>" cell moves up to the new last row before the grid is cut to 3 rows.
    g->SetCells(0, 2, ">>");
    g->SetRowCount(3);
    waitUntil([] { return !Form45->sending(); });
    EXPECT_TRUE(texts().last().startsWith("Correo enviado correctamente a EA1ABC...")) << texts().last().toStdString();
    EXPECT_EQ(marks(1), "N/");
    EXPECT_FALSE(QFile::exists(homePath("logs/log.grd")));
}

TEST_F(QslMailTest, SettingsWindowKeepsThePasswordInTheStoreOnly)
{
    // No server listens on 2525 here; only the stored settings are checked.
    configure(2525, "clave secreta");
    settle(); // the keyring's answers
    const QString ini = readLines(homePath("config.ini")).join("\n");
    EXPECT_TRUE(ini.contains("SMTP=localhost"));
    EXPECT_TRUE(ini.contains("PuertoSMTP=2525"));
    EXPECT_TRUE(ini.contains("CorreoSMTP=yo@ejemplo.es"));
    // A copy option saved as off reads 0.
    EXPECT_TRUE(ini.contains("RecibirCopiaSMTP=0"));
    EXPECT_FALSE(ini.contains("clave"));
    QString shown;
    dialogs->onModal([&shown](QWidget *w) {
        w->show();
        waitUntil([] { return Form55->passwordReady(); });
        shown = Form55->Edit4->text();
        EXPECT_EQ(Form55->Edit4->echoMode(), QLineEdit::Password);
        Form55->Edit2->clear();
        // Letters typed into the port edit are not kept; after the keys 5a8x71 the edit holds 587.
        QTest::keyClicks(Form55->Edit2, "5a8x71");
        EXPECT_EQ(Form55->Edit2->text(), "587");
        w->close();
        return 0;
    });
    Form1->Correo1->trigger();
    // The saved password comes back from the store into the masked field.
    EXPECT_EQ(shown, "clave secreta");
}

} // namespace
