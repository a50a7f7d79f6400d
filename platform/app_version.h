#pragma once
#include <QString>

// The version as the title, the exported files and the peers show it: " 1.2.3".
inline QString appVersion()
{
    return QStringLiteral(" " KJZ_VERSION);
}
