#include "platform/net/transfer_error.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

TEST(TransferError, SpanishReasonFirstThenTheLibrarysText)
{
    const struct
    {
        CURLcode code;
        const char *library;
        const char *text;
    } cases[] = {
        {CURLE_PARTIAL_FILE, "transfer closed with 3791925 bytes remaining to read",
         "la transferencia se ha cortado antes de terminar (transfer closed with 3791925 bytes remaining to read)"},
        {CURLE_USE_SSL_FAILED, "STARTTLS not supported.",
         "el servidor no ofrece cifrado (STARTTLS) (STARTTLS not supported.)"},
        {CURLE_PEER_FAILED_VERIFICATION, "SSL certificate problem: self-signed certificate",
         "el certificado del servidor no es de confianza o no es de ese servidor (SSL certificate problem: "
         "self-signed certificate)"},
        {CURLE_LOGIN_DENIED, "Access denied: 530",
         "el servidor ha rechazado el usuario o la contraseña (Access denied: 530)"},
        {CURLE_COULDNT_RESOLVE_HOST, "Could not resolve host: smtp.invalid",
         "no se encuentra el servidor; compruebe su nombre y la conexión a internet (Could not resolve host: "
         "smtp.invalid)"},
        {CURLE_COULDNT_CONNECT, "Failed to connect to 127.0.0.1 port 9: Connection refused",
         "no se puede conectar con el servidor; compruebe el servidor, el puerto y la conexión (Failed to connect "
         "to 127.0.0.1 port 9: Connection refused)"},
        {CURLE_OPERATION_TIMEDOUT, "Operation timed out after 30000 milliseconds",
         "el servidor no responde (Operation timed out after 30000 milliseconds)"},
        {CURLE_FTP_COULDNT_RETR_FILE, "RETR response: 426",
         "el servidor no ha podido entregar el fichero (RETR response: 426)"},
        // An empty error buffer: the library's text for the code.
        {CURLE_REMOTE_FILE_NOT_FOUND, "", "el fichero no existe en el servidor (Remote file not found)"},
        // No reason a user can act on: the library's text alone, trimmed.
        {CURLE_BAD_FUNCTION_ARGUMENT, "bad argument\n", "bad argument"},
        {CURLE_OUT_OF_MEMORY, "", "Out of memory"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(transferError(c.code, QString::fromUtf8(c.library)), QString::fromUtf8(c.text));
    }
}

} // namespace
