#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

// The simple address check: 6 characters or more, one at sign from the second
// character on, a full stop after it and 2 characters or more after the last.
bool validarEmailSimple(const QString &text);

// Text safe inside HTML: & < > " ' escaped.
QString htmlEscape(const QString &text);

// The QSO data the mail tells, from the log row.
struct QslMailData
{
    QString op, call, date, time, band, mode; // columns 12, 1, 3, 2, 4, 5
};

// The HTML body with the card shown inline (content ID "Qsl").
QString qslMailHtml(const QslMailData &data);

// A header value on one line: control characters (CR and LF included) removed.
QString headerText(const QString &text);
// A header value as RFC 2047 encoded words when it is not plain ASCII text.
QByteArray encodedHeaderWords(const QString &text);

struct QslMail
{
    QString fromAddress;
    QString fromName;
    QString to;
    QString subject;
    QString html;
    QByteArray jpeg;
    QDateTime date;
};

// The whole message: multipart/related, the HTML and the picture, CR LF lines.
// Blind copies are envelope recipients only and never appear here.
QByteArray qslMimeMessage(const QslMail &mail);

// The address of the product's page the footer links to.
inline constexpr const char *kProductPage = "https://www.tervalia.org/kjz";
