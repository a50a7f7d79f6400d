#include "platform/net/transfer_error.h"

QString transferReason(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QString::fromUtf8("no se encuentra el servidor; compruebe su nombre y la conexión a internet");
    case CURLE_COULDNT_CONNECT:
        return QString::fromUtf8("no se puede conectar con el servidor; compruebe el servidor, el puerto y la conexión");
    case CURLE_OPERATION_TIMEDOUT:
        return QString::fromUtf8("el servidor no responde");
    case CURLE_LOGIN_DENIED:
        return QString::fromUtf8("el servidor ha rechazado el usuario o la contraseña");
    case CURLE_PEER_FAILED_VERIFICATION:
        return QString::fromUtf8("el certificado del servidor no es de confianza o no es de ese servidor");
    case CURLE_SSL_CONNECT_ERROR:
        return QString::fromUtf8("no se ha podido establecer la conexión cifrada con el servidor");
    case CURLE_USE_SSL_FAILED:
        return QString::fromUtf8("el servidor no ofrece cifrado (STARTTLS)");
    case CURLE_PARTIAL_FILE:
        return QString::fromUtf8("la transferencia se ha cortado antes de terminar");
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return QString::fromUtf8("la conexión con el servidor se ha interrumpido o el servidor ha rechazado la orden");
    case CURLE_REMOTE_ACCESS_DENIED:
        return QString::fromUtf8("el servidor no permite el acceso a ese fichero o carpeta");
    case CURLE_FTP_COULDNT_RETR_FILE:
        return QString::fromUtf8("el servidor no ha podido entregar el fichero");
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return QString::fromUtf8("el fichero no existe en el servidor");
    case CURLE_UPLOAD_FAILED:
    case CURLE_REMOTE_DISK_FULL:
        return QString::fromUtf8("el servidor no ha aceptado el fichero");
    case CURLE_ABORTED_BY_CALLBACK:
        return QString::fromUtf8("transferencia cancelada");
    default:
        return QString();
    }
}

QString transferError(CURLcode code, const QString &libraryText)
{
    const QString reason = transferReason(code);
    QString library = libraryText.trimmed();
    if (library.isEmpty())
        library = QString::fromUtf8(curl_easy_strerror(code));
    if (reason.isEmpty())
        return library;
    return reason + " (" + library + ")";
}
