#include "exchange/eqsl/eqsl_upload_text.h"

#include "exchange/fields/adif_modes.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/text_decode.h"

#include <QRegularExpression>
#include <QUrl>

namespace eqsl {

namespace {
QString field(const QString &name, const QString &value)
{
    return " <" + name + ':' + QString::number(value.size()) + '>' + value;
}
} // namespace

QString serviceRoot()
{
    QString root = IniFile(programPath("config.ini")).value(QString::fromLatin1(kUrlEqslKey)).trimmed();
    if (root.isEmpty())
        root = QString::fromLatin1(kUrlEqslDefault);
    while (root.endsWith(u'/'))
        root.chop(1);
    return root;
}

QString defaultUploadComment()
{
    return QStringLiteral("Thank You for this QSO, 73");
}

QString uploadRecord(const QString &user, const QString &password, const QStringList &row, const QString &comment)
{
    const auto cell = [&row](int c) { return row.value(c); };
    QString text = QStringLiteral("upload <adIF_ver:5>2.1.9");
    text += field("EQSL_USER", user);
    text += field("EQSL_PSWD", password);
    text += field("PROGRAMID", "KJZ Desktop");
    text += field("BAND", cell(4));
    text += field("CALL", cell(1));
    if (const QString adif = adifModeOfSubmode(cell(5)); !adif.isEmpty())
        text += field("MODE", adif) + field("SUBMODE", cell(5));
    else
        text += field("MODE", cell(5));
    text += field("QSO_DATE", QString(cell(3)).remove(u'/'));
    text += field("TIME_ON", QString(cell(2)).remove(u':'));
    text += field("RST_SENT", cell(6));
    text += field("QSLMSG", comment.isEmpty() ? defaultUploadComment() : comment);
    text += " <EOR>";
    return text;
}

QString uploadUrl(const QString &root, const QString &record)
{
    // Every byte but the unreserved ones as %XX, so a character's length is one byte.
    const QByteArray bytes = encodeCp1252(record);
    QString encoded;
    encoded.reserve(bytes.size() * 3);
    static const char hex[] = "0123456789ABCDEF";
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.'
            || b == '_' || b == '~') {
            encoded += QChar(b);
        } else {
            encoded += u'%';
            encoded += QChar(hex[b >> 4]);
            encoded += QChar(hex[b & 15]);
        }
    }
    return root + "/qslcard/importADIF.cfm?ADIFdata=" + encoded;
}

UploadResult uploadResult(const QString &reply)
{
    if (reply.contains(QLatin1String(" Result: 1 out of 1 records added")))
        return UploadResult::Added;
    if (reply.contains(QLatin1String("Bad record: Duplicate")))
        return UploadResult::Duplicate;
    return UploadResult::Error;
}

QString uploadedTo(const QString &reply)
{
    const qsizetype to = reply.indexOf(QLatin1String("To: "));
    if (to < 0)
        return QString();
    const qsizetype from = to + 4;
    const qsizetype date = reply.indexOf(QLatin1String("Date:"), from);
    return (date < 0 ? reply.mid(from) : reply.mid(from, date - from)).trimmed();
}

QString QuitaEtiquetas(QString text)
{
    qsizetype open = text.indexOf(u'<');
    while (open >= 0) {
        const qsizetype close = text.indexOf(u'>', open);
        if (close < 0)
            break;
        text.remove(open, close - open + 1);
        open = text.indexOf(u'<');
    }
    return text;
}

QString maskPassword(QString text, const QString &password)
{
    // "<EQSL_PSWD:n>value": the n characters that follow.
    static const QRegularExpression tag(QStringLiteral("<EQSL_PSWD:(\\d+)(?::\\w)?>"),
                                        QRegularExpression::CaseInsensitiveOption);
    qsizetype from = 0;
    for (QRegularExpressionMatch m = tag.match(text, from); m.hasMatch(); m = tag.match(text, from)) {
        const qsizetype start = m.capturedEnd();
        const qsizetype n = qMin<qsizetype>(m.captured(1).toLongLong(), text.size() - start);
        text.replace(start, n, QString(n, u'*'));
        from = start + n;
    }
    // "EQSL_PSWD=value" up to the next separator.
    static const QRegularExpression query(QStringLiteral("(EQSL_PSWD=)[^&\\s<]*"),
                                          QRegularExpression::CaseInsensitiveOption);
    text.replace(query, QStringLiteral("\\1****"));
    if (!password.isEmpty()) {
        text.replace(password, QString(password.size(), u'*'));
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(password));
        if (encoded != password)
            text.replace(encoded, QStringLiteral("****"));
    }
    return text;
}

} // namespace eqsl
