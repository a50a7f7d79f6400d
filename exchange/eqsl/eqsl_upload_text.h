#pragma once
#include <QString>
#include <QStringList>

// The texts of one QSO's upload to eQSL and of its reply.
namespace eqsl {

inline constexpr const char *kUrlEqslKey = "UrlEqsl";
inline constexpr const char *kUrlEqslDefault = "https://www.eqsl.cc";
// The service's address as set, without a trailing "/".
QString serviceRoot();

// The message a card carries when the upload gives none.
QString defaultUploadComment();

// "upload <adIF_ver:5>2.1.9", the fields of the log row (columns 1-6), then
// " <EOR>"; a mode that ADIF lists as a submode goes as its ADIF mode and SUBMODE.
QString uploadRecord(const QString &user, const QString &password, const QStringList &row, const QString &comment);
// The request: root + "/qslcard/importADIF.cfm?ADIFdata=" + the record,
// percent-encoded as its Windows-1252 bytes.
QString uploadUrl(const QString &root, const QString &record);

enum class UploadResult { Added, Duplicate, Error };
UploadResult uploadResult(const QString &reply);
// The reply's text between "To: " and "Date:".
QString uploadedTo(const QString &reply);

// Every text from a "<" to the first ">" after it removed; a "<" with no ">"
// after it ends the removal.
QString QuitaEtiquetas(QString text);
// The value of every EQSL_PSWD field and every occurrence of the password
// itself replaced by asterisks.
QString maskPassword(QString text, const QString &password);

} // namespace eqsl
