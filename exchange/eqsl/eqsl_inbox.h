#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class GridModel;

// The eQSL panel's texts: box requests, the replies' cases, the records of
// the downloaded ADIF file, card requests and the marking of log QSOs.
namespace eqsl {

enum class Box { Entrada = 0, Salida = 1, Confirmadas = 2 };

// Q: user, password, the two dates as MM/DD/YYYY and the box's option, each
// value percent-encoded.
QString boxQuery(const QString &user, const QString &password, QDate from, QDate to, Box box);

enum class BoxPage { WrongLogin, NoEntries, File };
BoxPage boxPage(const QString &page);
// The ".ADI file" link: from "downloadedfiles/" to the quote that ends the
// anchor's address; empty when the page has none.
QString adiLink(const QString &page);

// An address taken from a page: resolved against the service root, and
// empty unless it keeps the root's scheme, host and port and has no "..".
QString pageAddress(const QString &root, const QString &path);

// The panel rows (6 columns) of the file's records after "<EOH>".
QList<QStringList> boxRecords(const QString &file);

// The card request of a panel row; empty when column 1 is no "yyyy/mm/dd hh:nn".
QString cardQuery(const QString &user, const QString &password, const QStringList &row);

enum class CardPage { Overload, NotFound, Rejected, Image };
CardPage cardPage(const QString &page);
// The image path of the page: up to "PNG" before an empty alt attribute, else "JPG".
QString cardImagePath(const QString &page);

// "Marcar Todas las Recibidas": the log QSOs matching any panel row ("MFSK"
// taken as "FT4") get "Y" in column 18; the count of those that had not.
int markAllReceived(GridModel &log, const QList<QStringList> &panelRows);
enum class MarkOne { Marked, Already, NotFound };
// "Marcar Recibida": the first log QSO matching the row.
MarkOne markReceived(GridModel &log, const QStringList &panelRow);

} // namespace eqsl
