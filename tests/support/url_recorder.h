#pragma once
#include <QList>
#include <QObject>
#include <QUrl>

// Takes the place of the desktop's handler of a URL scheme while it lives,
// and keeps what QDesktopServices::openUrl was given.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    explicit UrlRecorder(const QString &scheme);
    ~UrlRecorder() override;

    QStringList opened() const;

public slots:
    void open(const QUrl &url);

private:
    QString m_scheme;
    QList<QUrl> m_urls;
};
