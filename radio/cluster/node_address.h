#pragma once
#include <QString>

// The cluster node the client connects to, from the setting DXClusterNodo
// ("host:port"); an empty or unreadable setting gives the default node.
struct NodeAddress
{
    QString host;
    quint16 port = 0;
};

inline constexpr const char *kClusterNodeKey = "DXClusterNodo";
NodeAddress defaultClusterNode();
NodeAddress clusterNodeFrom(const QString &setting);
