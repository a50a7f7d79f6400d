#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// The shared network routines. Every request is asynchronous: the caller's
// function gets the result on the user-interface thread ("error" or empty on
// any failure) and nothing waits on that thread. URLs and error texts of these
// requests carry secrets and are never logged or shown.

// False only when the system reports no connection; no backend, or an unknown
// state, counts as connected.
bool hayinternet();
// For tests: hayinternet() answers false while forced.
void setInternetForcedOff(bool off);

// HamQTH session identifier of the account, or "error". Base address: setting UrlHamQTH.
void damesesionhamqth(const QString &user, const QString &password, QObject *context,
                      std::function<void(const QString &)> done);
// QRZ.com session key of the account, or "error". Base address: setting UrlQRZ.
void dameclaveqrz(const QString &user, const QString &password, QObject *context,
                  std::function<void(const QString &)> done);
// The texts of the first elements with these tags in the XML document at the
// URL, in the order of the tags; each empty when missing or on any failure.
// One request, parsed once.
void dametagxml(const QStringList &tags, const QString &url, QObject *context,
                std::function<void(const QStringList &)> done);
// The body of the reply as UTF-8 text, or empty.
void leeurl(const QString &url, QObject *context, std::function<void(const QString &)> done);

// The first IPv4 address of an interface that is up, running and not
// loopback; "127.0.0.1" when there is none.
QString dameiplocal();

// The texts of the first elements (by local name, letter case kept) with these
// tags; all empty when the document cannot be read up to them. Reads no DTD and
// fetches no external entity.
QStringList xmlElementTexts(const QByteArray &xml, const QStringList &tags);

// Settings keys and defaults of the callbook services' addresses.
inline constexpr const char *kUrlHamQthKey = "UrlHamQTH";
inline constexpr const char *kUrlHamQthDefault = "https://www.hamqth.com";
inline constexpr const char *kUrlQrzKey = "UrlQRZ";
inline constexpr const char *kUrlQrzDefault = "https://xmldata.qrz.com";
