#pragma once
#include <QString>
#include <functional>

// Which rig Hamlib opens: the settings RigModel, RigPort and RigSpeed.
struct RigTarget
{
    int model = 2;  // Hamlib's network client of rigctld
    QString port;   // host:port for model 2, else the serial device; empty: the model's default
    QString speed;  // empty: the model's default
};

// Reads the three settings through a key reader; absent or unreadable values
// keep the defaults, and model 2 without a port goes to "localhost:4532".
RigTarget rigTargetFromSettings(const std::function<QString(const QString &key)> &leekey);
