#pragma once
#include <QString>

// The LAN ports (tests move them through the environment) and settings.
quint16 lanMessagePort();
quint16 lanFilePort();

inline constexpr const char *kLanListenAddressKey = "LANDireccion";
inline constexpr const char *kLanAllowedSlavesKey = "LANEsclavos";
