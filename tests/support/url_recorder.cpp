#include "url_recorder.h"

#include <QDesktopServices>

UrlRecorder::UrlRecorder(const QString &scheme)
    : m_scheme(scheme)
{
    QDesktopServices::setUrlHandler(scheme, this, "open");
}

UrlRecorder::~UrlRecorder()
{
    QDesktopServices::unsetUrlHandler(m_scheme);
}

QStringList UrlRecorder::opened() const
{
    QStringList out;
    for (const QUrl &u : m_urls)
        out << u.toString(QUrl::FullyEncoded);
    return out;
}

void UrlRecorder::open(const QUrl &url)
{
    m_urls << url;
}
