/*
 * Builds the QSL mail. It provides a loose address check, HTML escaping, and the HTML body listing
 * the QSO and showing the card by content ID. It also provides header cleaning with RFC 2047
 * encoded words, and the full multipart/related message with the HTML and the JPEG as base64
 * parts. qslMailHtml's output is passed in as QslMail::html, and qslMimeMessage sends every header
 * value through headerText, either directly or through encodedHeaderWords and displayName.
 */
#include "printing/qsl/qsl_mail_message.h"

#include <QLocale>
#include <QUrl>
#include <QUuid>

bool validarEmailSimple(const QString &text)
{
    if (text.size() < 6)
        return false;
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at < 1)
        return false;
    const QString domain = text.mid(at + 1);
    if (domain.contains(QLatin1Char('@')) || !domain.contains(QLatin1Char('.')))
        return false;
    return text.size() - 1 - text.lastIndexOf(QLatin1Char('.')) >= 2;
}

QString htmlEscape(const QString &text)
{
    QString out = text.toHtmlEscaped(); // & < > "
    // toHtmlEscaped leaves the single quote alone, so it is escaped here.
    out.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return out;
}

QString qslMailHtml(const QslMailData &d)
{
    QString h;
    h += QString::fromUtf8("<html><head><style>  .documento {    width: 140mm;    height: 90mm;    border: 1px solid "
                           "#000;    display: block;  }</style></head>");
    h += QString::fromUtf8("<p>Este correo contiene una tarjeta QSL de confirmaci&oacute;n de un QSO que usted ha "
                           "realizado acorde a los siguientes datos:</p>");
    h += QString::fromUtf8(
        "<table style=\"width: 58.8583%; border-collapse: collapse; border-style: none;\" border=\"0\"><tbody>");
    // The labels are fixed ASCII; only the QSO values pass through htmlEscape.
    const QPair<const char *, QString> rows[] = {{"De:", d.op},      {"Para:", d.call}, {"Fecha:", d.date},
                                                 {"Hora:", d.time},  {"Banda:", d.band}, {"Modo:", d.mode}};
    for (const auto &[label, value] : rows)
        h += QStringLiteral("<tr><td style=\"width: 21.6535%;\">%1</td><td style=\"width: 37.2048%;\">%2</td></tr>")
                 .arg(QString::fromLatin1(label), htmlEscape(value));
    h += QStringLiteral("</tbody></table>");
    h += QString::fromUtf8("<br><p>A continuaci&oacute;n se muestra la tarjeta QSL:</p>");
    // "cid:Qsl" matches the image part's Content-ID <Qsl> in qslMimeMessage.
    h += QStringLiteral("<img src=\"cid:Qsl\" class=\"documento\" alt=\"\">");
    h += QString::fromUtf8("<br><br><p>Puede responder a este email para corresponder con su confirmación.</p>");
    h += QString::fromUtf8("<p>Esta confirmaci&oacute;n ha sido generada y enviada a trav&eacute;s del ")
         + QStringLiteral("<a href=\"%1\" target=\"_blank\">KJZDesktop</a></p>").arg(QLatin1String(kProductPage));
    h += QStringLiteral("</body></html>");
    return h;
}

QString headerText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Dropping everything below 0x20 (CR, LF, tab), DEL, the other control characters and the
    // Unicode line and paragraph separators keeps the value on a single header line.
    for (const QChar c : text)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f && c.category() != QChar::Other_Control
            && c != QChar::LineSeparator && c != QChar::ParagraphSeparator)
            out += c;
    return out;
}

QByteArray encodedHeaderWords(const QString &text)
{
    const QString clean = headerText(text);
    bool plain = true;
    for (const QChar c : clean)
        if (c.unicode() > 0x7e)
            plain = false;
    // After headerText every character is at least 0x20, so this is printable ASCII and goes out
    // unencoded.
    if (plain)
        return clean.toLatin1();
    // Encoded words of at most 75 characters, never splitting a character.
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < clean.size(); ++i) {
        // A surrogate pair is taken together so that a chunk boundary never falls inside a
        // character.
        qsizetype len = clean.at(i).isHighSurrogate() && i + 1 < clean.size() ? 2 : 1;
        const QByteArray bytes = clean.mid(i, len).toUtf8();
        i += len - 1;
        // 45 bytes encode to 60 base64 characters, and "=?UTF-8?B?" plus "?=" adds 12, giving at
        // most 72. A character is at most 4 bytes, so flushing before it overflows keeps every
        // chunk at 45 bytes or fewer.
        if (chunk.size() + bytes.size() > 45) {
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty())
        words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
    // Joining with CR LF and a space folds the header, with one encoded word per line.
    return words.join("\r\n ");
}

namespace {

// Produces base64 in lines of 76 characters, each ending in CR LF. For example, 100 bytes give 136
// characters, split into lines of 76 and 60. Empty data gives nothing.
QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray b = data.toBase64();
    QByteArray out;
    out.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76)
        out += b.mid(i, 76) + "\r\n";
    return out;
}

// An empty name gives nothing, leaving "From: <address>". Encoded words go out as they are, while
// plain text is quoted with backslashes and quotes escaped, so Ana "EA" becomes "Ana \"EA\""
// followed by a space.
QByteArray displayName(const QString &name)
{
    const QString clean = headerText(name);
    if (clean.isEmpty())
        return QByteArray();
    const QByteArray words = encodedHeaderWords(clean);
    if (words.startsWith("=?"))
        return words + " ";
    QByteArray quoted = words;
    quoted.replace("\\", "\\\\").replace("\"", "\\\"");
    return "\"" + quoted + "\" ";
}

} // namespace

QByteArray qslMimeMessage(const QslMail &mail)
{
    // Boundary lines start with "-" and contain "_", neither of which is a base64 character, so no
    // encoded body line can match one.
    const QByteArray boundary = "=_kjz_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    const QString from = headerText(mail.fromAddress);
    const qsizetype at = from.lastIndexOf(QLatin1Char('@'));
    // The domain comes from the text after the last at sign, converted to ASCII form. A missing at
    // sign, or an empty conversion result as checked below, falls back to localhost.
    const QByteArray domain = at >= 0 ? QUrl::toAce(from.mid(at + 1)) : QByteArray("localhost");
    const QDateTime date = mail.date.toUTC();

    QByteArray m;
    // The C locale gives English day and month names whatever the user's language, and the UTC
    // conversion above makes +0000 correct.
    m += "Date: " + QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")).toLatin1() + " +0000\r\n";
    m += "From: " + displayName(mail.fromName) + "<" + from.toUtf8() + ">\r\n";
    m += "To: <" + headerText(mail.to).toUtf8() + ">\r\n";
    m += "Subject: " + encodedHeaderWords(mail.subject) + "\r\n";
    m += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::Id128) + "@" + (domain.isEmpty() ? "localhost" : domain)
         + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/related; type=\"text/html\"; boundary=\"" + boundary + "\"\r\n";
    m += "\r\n";
    m += "--" + boundary + "\r\n";
    m += "Content-Type: text/html; charset=utf-8\r\n";
    m += "Content-Transfer-Encoding: base64\r\n\r\n";
    m += base64Lines(mail.html.toUtf8());
    // The HTML comes first, so the related image part follows it and is referenced by cid.
    m += "--" + boundary + "\r\n";
    m += "Content-Type: image/jpeg; name=\"qsl.jpg\"\r\n";
    m += "Content-Transfer-Encoding: base64\r\n";
    m += "Content-ID: <Qsl>\r\n";
    m += "Content-Disposition: inline; filename=\"qsl.jpg\"\r\n\r\n";
    m += base64Lines(mail.jpeg);
    m += "--" + boundary + "--\r\n";
    return m;
}
