#pragma once
#include <QString>
#include <array>

class CallbookSessions;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The edit window's contact boxes in the order of log columns 19 to 26: name,
// address, second address line, postal code, country, locator, e-mail, QSL via.
using ContactBoxes = std::array<QLineEdit *, 8>;

// "Descargar Info": asks both connected callbooks about the call without
// waiting. A box takes QRZ.com's value, else HamQTH's, and keeps its own when
// no reply that describes the call gives one; a box the operator changed
// meanwhile is left alone, and replies arriving once the window is closed are dropped.
// The memo, when given, gets the replies (without their keys) and HamQTH's progress lines.
void lookUpContactBoxes(const QString &call, const ContactBoxes &boxes, CallbookSessions *sessions, QWidget *window,
                        QPlainTextEdit *memo = nullptr);

// The reply with the text of its session elements removed.
QString withoutSessionKeys(const QByteArray &reply);
