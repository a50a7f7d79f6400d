#pragma once
#include <QString>
#include <QUrl>

// The web pages of a call at QRZ.com, HamQTH and MyeQSL. Their base
// addresses are the settings UrlWebQRZ, UrlWebHamQTH and UrlWebMyeQSL (the
// last without a default).
enum class CallPage { Qrz, HamQth, MyEqsl };

// Empty when the page's address is not set.
QUrl callPageUrl(CallPage page, const QString &call);
// Opens the page with the desktop's handler; false when its address is not set.
bool openCallPage(CallPage page, const QString &call);
// What status panel 5 says when MyeQSL has no address.
QString noMyEqslAddressText();
