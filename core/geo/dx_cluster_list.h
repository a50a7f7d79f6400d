#pragma once
#include "core/geo/text_table.h"

#include <QStringList>

// The DX-cluster server list of dxclist.qdx: three fields per line, each closed
// by ";" and kept as it stands (column 0 is the name shown). The table ends
// with one extra empty row, which readers leave out.
TextTable parseClusterList(const QStringList &lines);
