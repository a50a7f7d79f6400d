#include "platform/net/tls_trust.h"

#include <QFile>
#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace {

CURLcode addCertificates(CURL *, void *sslContext, void *pem)
{
    const QByteArray &text = *static_cast<const QByteArray *>(pem);
    BIO *bio = BIO_new_mem_buf(text.constData(), int(text.size()));
    if (!bio)
        return CURLE_SSL_CACERT_BADFILE;
    X509_STORE *store = SSL_CTX_get_cert_store(static_cast<SSL_CTX *>(sslContext));
    while (X509 *cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        X509_STORE_add_cert(store, cert);
        X509_free(cert);
    }
    BIO_free(bio);
    return CURLE_OK;
}

} // namespace

QByteArray extraCertificates()
{
    const QString file = qEnvironmentVariable("KJZ_CA_FILE");
    if (file.isEmpty())
        return {};
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void trustExtraCertificates(void *curl, const QByteArray *pem)
{
    if (!pem || pem->isEmpty())
        return;
    curl_easy_setopt(static_cast<CURL *>(curl), CURLOPT_SSL_CTX_FUNCTION, addCertificates);
    curl_easy_setopt(static_cast<CURL *>(curl), CURLOPT_SSL_CTX_DATA, pem);
}
