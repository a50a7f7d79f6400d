#include "radio/omnirig/rig_target.h"

RigTarget rigTargetFromSettings(const std::function<QString(const QString &)> &leekey)
{
    RigTarget t;
    bool ok = false;
    const int model = leekey("RigModel").trimmed().toInt(&ok);
    if (ok && model > 0)
        t.model = model;
    t.port = leekey("RigPort").trimmed();
    if (t.port.isEmpty() && t.model == 2)
        t.port = QStringLiteral("localhost:4532");
    t.speed = leekey("RigSpeed").trimmed();
    return t;
}
