#include "exchange/callbooks/call_pages.h"
#include "platform/ini_file.h"
#include "platform/paths.h"

#include <QDesktopServices>

namespace {
QString base(CallPage page)
{
    static const char *const keys[] = {"UrlWebQRZ", "UrlWebHamQTH", "UrlWebMyeQSL"};
    static const char *const defaults[] = {"https://www.qrz.com", "https://www.hamqth.com", ""};
    const int i = int(page);
    const QString value = IniFile(programPath("config.ini")).value(QString::fromLatin1(keys[i])).trimmed();
    return value.isEmpty() ? QString::fromLatin1(defaults[i]) : value;
}
} // namespace

QUrl callPageUrl(CallPage page, const QString &call)
{
    const QString root = base(page);
    if (root.isEmpty())
        return QUrl();
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(call.trimmed()));
    static const char *const paths[] = {"/db/", "/", "/qrzinfo.php?call="};
    return QUrl(root + QLatin1String(paths[int(page)]) + encoded, QUrl::StrictMode);
}

bool openCallPage(CallPage page, const QString &call)
{
    const QUrl url = callPageUrl(page, call);
    if (url.isEmpty())
        return false;
    QDesktopServices::openUrl(url);
    return true;
}

QString noMyEqslAddressText()
{
    return QStringLiteral("No hay dirección de MyeQSL (UrlWebMyeQSL)");
}
