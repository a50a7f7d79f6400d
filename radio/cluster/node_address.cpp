#include "radio/cluster/node_address.h"

NodeAddress defaultClusterNode()
{
    // A public DXSpider node of the shipped list, on the port the client always used.
    return {QStringLiteral("dxfun.com"), 8000};
}

NodeAddress clusterNodeFrom(const QString &setting)
{
    const QString text = setting.trimmed();
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon <= 0)
        return defaultClusterNode();
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    QString host = text.left(colon).trimmed();
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    if (!ok || port == 0 || port > 65535 || host.isEmpty())
        return defaultClusterNode();
    return {host, quint16(port)};
}
